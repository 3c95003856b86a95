/*
 * Keeps a find dialog's text, direction and last failed search, forgetting the failure once text
 * or direction differs from it.
 */
#include "FindDialogState.h"

void FindDialogState::SetFindText(const std::string& text) {
    m_edit = text;
    // An empty field leaves the previous search text in the buffer.
    if (text.empty()) return;
    std::size_t n = text.size() < kBufferSize - 1 ? text.size() : kBufferSize - 1;
    // Never cut inside a character: back up to the start of a sequence.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    m_buffer = text.substr(0, n);
}

bool FindDialogState::SetSearchDown(bool bDown) {
    if (bDown)
        m_flags |= FR_DOWN;
    else
        m_flags &= ~FR_DOWN;
    return m_bNotFound;
}

void FindDialogState::RememberNotFound() {
    m_bNotFoundDown = IsSearchDown();
    // The whole field is kept, not the shortened buffer, because ForgetNotFoundIfTextChanged
    // compares with the field.
    m_strNotFoundText = m_edit;
    m_bNotFound = true;
}

void FindDialogState::ForgetNotFoundIfDirectionChanged() {
    if (m_bNotFound && IsSearchDown() != m_bNotFoundDown) m_bNotFound = false;
}

void FindDialogState::ForgetNotFoundIfTextChanged() {
    if (m_bNotFound && m_edit != m_strNotFoundText) m_bNotFound = false;
}
