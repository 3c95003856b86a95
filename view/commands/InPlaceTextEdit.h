// The in-place text editor's model: the text of one text frame instance as
// a chain of tokens, one per segment of the frame, so that literal text can
// be typed while column values, prompts and system values stay whole. A
// character typed into an editable token (a literal, a column title) goes
// into it; typed anywhere else it becomes new literal text, unless the
// frame is a column title, whose text changes only inside its editable
// tokens. Deleting removes whole tokens that are not editable. Enter breaks
// the line of a multi-line frame only.
//
// Commit writes the tokens back into the frame's segments as one undo step
// and has the views format again; a text that did not change records
// nothing. A change that reaches the report before the editing ends (a
// value's new format, a pasted value's column joining the query) records
// that one step first, so that a single Undo takes the whole edit back.
//
// Positions are characters (UTF-8 sequences) of the whole text, selections
// half-open [start, end). User-interface thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <memory>
#include <string>
#include <vector>

class AtTextFr;
class AtTextSeg;
class ViewCommandTarget;

class InPlaceTextEdit {
public:
    struct Token {
        AtTextSeg* pSegment = nullptr;  // null for typed text
        std::string text;
        bool bEditable = false;
    };

    // The frame's tokens for the row; bFreeText false for a column title.
    InPlaceTextEdit(AtTextFr& frame, DWORD dwKey, bool bFreeText);
    ~InPlaceTextEdit();
    InPlaceTextEdit(const InPlaceTextEdit&) = delete;
    InPlaceTextEdit& operator=(const InPlaceTextEdit&) = delete;

    AtTextFr& Frame() const { return m_frame; }
    const std::vector<Token>& Tokens() const { return m_tokens; }
    std::string Text() const;
    int Length() const;
    bool IsMultiLine() const;
    // The tokens differ from those the editor began with.
    bool IsChanged() const;

    // Typed text in place of the selection; false when it was refused
    // (outside editable tokens of a title, Enter on one line). The caret
    // goes after the inserted text.
    bool Type(int nStart, int nEnd, const std::string& text);
    // Copied segments (column values, prompts, literals) pasted in place of
    // the selection as whole tokens showing the row's texts; the editor
    // keeps them until Commit gives them to the frame. False (nothing
    // changed) for a column title or nothing to paste.
    bool PasteSegments(int nStart, int nEnd, std::vector<std::unique_ptr<AtTextSeg>> segments);
    // Whether pasted segments can go in at all (not into a column title).
    bool AcceptsPastedSegments() const { return m_bFreeText; }
    // Text of another program pasted as typed text; a single-line frame
    // takes its lines joined by blanks.
    bool PasteText(int nStart, int nEnd, const std::string& text);
    // Backspace (bForward false) and Delete: the selection, or the
    // character before (after) the caret; a token that is not editable
    // goes whole. Answers the caret.
    int Delete(int nStart, int nEnd, bool bForward);
    int Caret() const { return m_nCaret; }
    // The token at the position: the one it lies in, or ends (-1: none).
    int TokenAt(int nPosition) const;
    int TokenStart(int nIndex) const;

    // The segment of the token that the selection covers exactly, null
    // otherwise (or for typed text).
    AtTextSeg* SelectedSegment(int nStart, int nEnd) const;
    // The segment's text changed outside the editor (a value's format): its
    // token shows it again.
    void RefreshSegment(AtTextSeg* pSegment);
    // The value's display pattern: the edit's step first, then the segment
    // takes the pattern and its token shows the value so formatted.
    void FormatSegment(const ViewCommandTarget& target, AtTextSeg& segment, const CString& pattern);
    // The segments of the tokens that lie whole within the selection and
    // are not typed text (values, prompts, system values): what a copy of
    // the selection carries beside its text.
    std::vector<AtTextSeg*> SegmentsWithin(int nStart, int nEnd) const;

    // The edit's one undo step, recorded now (once) because something is
    // about to change in the report before the editing ends.
    void RecordStep(const ViewCommandTarget& target);
    bool IsStepRecorded() const { return m_bStepRecorded; }

    // One undo step (unless recorded already) and the tokens into the
    // frame's segments, then the views format again; false (and nothing
    // recorded) when unchanged and no step was recorded.
    bool Commit(const ViewCommandTarget& target);

private:
    // Removes [start, end): whole tokens that are not editable, the
    // characters of editable ones.
    void RemoveRange(int nStart, int nEnd);
    // Where new tokens go for the position: the index among the tokens
    // (after a token that is not editable when the position lies inside
    // it); nPosition becomes the position of that index.
    size_t InsertionIndex(int& nPosition) const;

    AtTextFr& m_frame;
    DWORD m_dwKey = 0;
    // Pasted segments not yet given to the frame.
    std::vector<std::unique_ptr<AtTextSeg>> m_pasted;
    bool m_bFormatChanged = false;
    bool m_bStepRecorded = false;
    bool m_bFreeText;
    std::vector<Token> m_tokens;
    std::vector<Token> m_initial;
    int m_nCaret = 0;
};
