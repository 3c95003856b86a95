/*
 * Keeps a copy of the last data put. While marked busy it refuses changes and shows no formats,
 * but the contents stay and reappear afterwards.
 */
#include "MemoryClipboard.h"

BOOL MemoryClipboard::Put(const ClipboardData& data) {
    // A refused put is not counted and keeps the earlier contents.
    if (m_bBusy || data.IsEmpty()) return FALSE;
    m_contents = data;
    ++m_nPuts;
    return TRUE;
}

BOOL MemoryClipboard::IsFormatAvailable(UINT nFormat) { return !m_bBusy && m_contents.Has(nFormat) ? TRUE : FALSE; }

std::vector<UINT> MemoryClipboard::GetAvailableFormats() {
    if (m_bBusy) return {};
    return m_contents.GetFormats();
}

BOOL MemoryClipboard::Take(UINT nFormat, ClipboardData::Bytes& bytes) {
    const ClipboardData::Bytes* pBytes = m_bBusy ? nullptr : m_contents.Get(nFormat);
    // On failure the caller's bytes are left untouched.
    if (pBytes == nullptr) return FALSE;
    bytes = *pBytes;
    return TRUE;
}

BOOL MemoryClipboard::Empty() {
    if (m_bBusy) return FALSE;
    m_contents.Clear();
    return TRUE;
}
