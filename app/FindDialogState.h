// The find dialog's state without its window: the find buffer of 128
// characters (the text beyond its first 127 is kept by the edit box only),
// the search direction and flags, the remembered failed search, and when
// Find Next is offered. The report view searches; this state only decides.
#pragma once

#include <string>

// The flag bits of the dialog's notification.
constexpr unsigned FR_DOWN = 0x01;
constexpr unsigned FR_WHOLEWORD = 0x02;
constexpr unsigned FR_MATCHCASE = 0x04;
constexpr unsigned FR_FINDNEXT = 0x08;
constexpr unsigned FR_DIALOGTERM = 0x40;

class FindDialogState {
public:
    static constexpr std::size_t kBufferSize = 128;

    // A non-empty text fills the buffer (its first 127 characters, whole
    // UTF-8 sequences only) and the edit box (all of it); an empty one
    // leaves the buffer and empties the box.
    void SetFindText(const std::string& text);
    const std::string& GetBuffer() const { return m_buffer; }
    const std::string& GetEditText() const { return m_edit; }
    // What the user typed into the box.
    void SetEditText(const std::string& text) { m_edit = text; }

    unsigned GetFlags() const { return m_flags; }
    bool IsSearchDown() const { return (m_flags & FR_DOWN) != 0; }
    // The Up and Down buttons; answer whether the text must be taken from
    // the view again (only after a failed search).
    bool SetSearchDown(bool bDown);

    // After a search that found nothing.
    void RememberNotFound();
    bool IsNotFound() const { return m_bNotFound; }
    // The Find command brings the dialog up afresh.
    void ResetNotFound() { m_bNotFound = false; }
    // The failed search is forgotten when the direction changed, or (on a
    // click into the dialog) the text.
    void ForgetNotFoundIfDirectionChanged();
    void ForgetNotFoundIfTextChanged();

private:
    std::string m_buffer;
    std::string m_edit;
    unsigned m_flags = FR_DOWN;
    bool m_bNotFound = false;
    bool m_bNotFoundDown = false;
    std::string m_strNotFoundText;
};
