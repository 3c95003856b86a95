// The engine of the masked picture edit (CPicEdit): a mask whose positions
// are literals (shown and skipped) or placeholders that admit one class of
// characters and show the prompt character while empty, the text shown, the
// selection, and what each key and character does to them. The edit window
// (controls/PicEdit.h) hands its keys and characters here and shows the
// display text and the selection afterwards; everything it must do beyond
// that (beep, copy, move the focus) comes back as an outcome.
//
// Positions count characters (one UTF-8 sequence is one character), as the
// edit window's positions do.
#pragma once

#include <string>
#include <vector>

class PicMask {
public:
    // The letters that are placeholders in a mask, and the escape that makes
    // the next mask character a literal.
    static constexpr const char* kPlaceholderLetters = "9ANLUX";
    static constexpr char32_t kEscape = U'/';

    // What the window must do after a key or a character.
    struct Outcome {
        bool beep = false;          // refused input: the warning beep
        bool copy = false;          // copy the selection to the clipboard (before any change)
        bool nextControl = false;   // move the focus to the next dialog control
        bool previousControl = false;
        bool passOn = false;        // the key goes to the edit's own handling
    };

    enum class Key { Backspace, Delete, Home, End, Left, Right, Insert, C, X, Other };

    // ---- the mask and the data ----------------------------------------
    // Stores the mask (converted to its internal form), resets the display to
    // the empty prompt text and puts the caret on the first editable position.
    void SetMaskText(const std::string& mask);
    // One of the predefined masks 0 to 6; false (the mask unchanged) otherwise.
    bool SetMask(int id);
    // Ignored when NUL; placeholders that show the old prompt show the new.
    void SetPromptChar(char32_t prompt);
    char32_t GetPromptChar() const { return m_prompt; }

    // Fills the placeholders from a text; literal positions consume a text
    // character only when it equals the literal, so "2021-05-07" and
    // "20210507" fill the mask "9999-99-99" alike. Always true.
    bool SetData(const std::string& text);
    // Fills from start on, literal positions skipped without consuming; start
    // 0 first clears the data. False when start lies outside the mask.
    bool SetDataAt(const std::string& text, int start);
    // The placeholders' characters in order, empty ones as blanks; with trim,
    // trailing blanks removed.
    std::string GetDataString(bool trim) const;
    void ClearData();

    // The text the window shows, one character per mask position.
    std::string GetDisplayText() const;
    int GetMaskLength() const { return static_cast<int>(m_mask.size()); }
    bool IsPlaceholder(int position) const;
    // Admits c at position (converting its case for L and U); false at a
    // literal, beyond the mask or for NUL.
    bool IsCharValid(int position, char32_t& c) const;

    // ---- positions and the selection ----------------------------------
    int NextEditablePos(int position) const;
    int PrevEditablePos(int position) const;
    // Moves the selection (direction 1 forward, -1 backward, extra selection
    // length); answers the new editable position or -1.
    int MoveCaret(int position, int direction, int extra, Outcome* pOutcome = nullptr);
    void SetSelection(int start, int end);
    int GetSelectionStart() const { return m_selStart; }
    int GetSelectionEnd() const { return m_selEnd; }
    bool HasSelection() const { return m_selStart != m_selEnd; }

    // Inserts c at position, pushing the data behind it one placeholder on;
    // false when there is no room (the last editable position holds data).
    bool PushChar(int position, char32_t c);
    // Closes the gap between to and from: the data from `from` on moves to
    // `to` and the placeholders left over are emptied.
    void PullChar(int from, int to);
    // -1 for a bad range; in insert mode pulls the data back, else empties
    // the placeholders of [start, end). Answers start.
    int ClearDataRange(int start, int end);

    // ---- input ----------------------------------------------------------
    Outcome OnKeyDown(Key key, bool shift, bool ctrl);
    Outcome OnChar(char32_t c);
    // Focus arrives: the caret on the first editable position when focus
    // comes from a click or select-on-focus is off, else everything selected.
    void OnSetFocus(bool byMouse);

    // Options.
    bool autoTab = false;
    bool selectOnFocus = true;
    bool insertAllowed = false;
    bool insertMode = false;

private:
    struct Position {
        char32_t ch = 0;         // the literal, or the placeholder letter
        bool placeholder = false;
    };
    bool IsLiteralAt(int position) const { return position >= 0 && position < GetMaskLength() && !m_mask[position].placeholder; }
    void ResetDisplay();
    int LastEditablePos() const { return PrevEditablePos(GetMaskLength()); }

    std::vector<Position> m_mask;
    std::u32string m_display;   // one character per mask position
    char32_t m_prompt = U' ';
    int m_selStart = 0;
    int m_selEnd = 0;
    bool m_keyHandled = false;
};
