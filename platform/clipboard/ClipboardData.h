// ClipboardData: what one copy or one drag offers, format by format, in the
// order the source offered them (a reader that takes the first format it
// knows sees the source's preference). Each format's bytes are rendered
// when they are put: nothing is rendered later on request, so a source
// that changes afterwards cannot change what was copied.
//
// Bytes are carried as they are; a CF_TEXT entry holds its terminating NUL
// as the source wrote it.
#pragma once

#include "wintypes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ClipboardData {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Puts a format's bytes; a format put again replaces its bytes and
    // keeps its place.
    void Set(UINT nFormat, Bytes bytes);
    // CF_TEXT from a text: its bytes and one NUL.
    void SetText(const std::string& text);
    BOOL Has(UINT nFormat) const;
    // The bytes of a format, null when it is not offered.
    const Bytes* Get(UINT nFormat) const;
    // The CF_TEXT bytes up to their first NUL (all of them without one);
    // empty when there is no text.
    std::string GetText() const;
    void Remove(UINT nFormat);
    // Every format in the order offered.
    std::vector<UINT> GetFormats() const;
    BOOL IsEmpty() const { return m_entries.empty() ? TRUE : FALSE; }
    void Clear() { m_entries.clear(); }

private:
    std::vector<std::pair<UINT, Bytes>> m_entries;
};
