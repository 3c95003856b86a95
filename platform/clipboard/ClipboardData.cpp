/*
 * Keeps the formats in a plain list searched from the front, with at most one entry per format
 * number. Set upholds that rule, which lets the lookups stop at their first match.
 */
#include "ClipboardData.h"

#include "ClipboardFormats.h"

#include <algorithm>

void ClipboardData::Set(UINT nFormat, Bytes bytes) {
    for (auto& entry : m_entries)
        if (entry.first == nFormat) {
            // Replaced inside the entry, not removed and appended, so the format keeps its rank in
            // the source's preference.
            entry.second = std::move(bytes);
            return;
        }
    m_entries.emplace_back(nFormat, std::move(bytes));
}

void ClipboardData::SetText(const std::string& text) {
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    Set(CF_TEXT, std::move(bytes));
}

BOOL ClipboardData::Has(UINT nFormat) const { return Get(nFormat) != nullptr ? TRUE : FALSE; }

// The pointer leads into the stored entry, so a later Set, Remove or Clear can leave it dangling.
const ClipboardData::Bytes* ClipboardData::Get(UINT nFormat) const {
    for (const auto& entry : m_entries)
        if (entry.first == nFormat) return &entry.second;
    return nullptr;
}

std::string ClipboardData::GetText() const {
    const Bytes* pText = Get(CF_TEXT);
    if (pText == nullptr) return std::string();
    // Without a NUL the search returns the end, so the whole entry becomes the text.
    const auto end = std::find(pText->begin(), pText->end(), std::uint8_t{0});
    return std::string(pText->begin(), end);
}

void ClipboardData::Remove(UINT nFormat) {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [nFormat](const auto& entry) { return entry.first == nFormat; }),
                    m_entries.end());
}

std::vector<UINT> ClipboardData::GetFormats() const {
    std::vector<UINT> formats;
    formats.reserve(m_entries.size());
    for (const auto& entry : m_entries) formats.push_back(entry.first);
    return formats;
}
