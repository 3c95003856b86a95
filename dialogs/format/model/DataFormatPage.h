// The data-format page's model: the display pattern of one format kind
// edited in up to four combo boxes. Kinds 0 (number) and 5 (interval) show
// four sections (positive, negative, zero, missing); every other kind shows
// its first section and, in the second box, its missing-value section.
// "General" or "Currency" (their display names) in the first box, or an
// empty first box, leaves the other boxes empty and disabled; an empty first
// box also refuses OK. Every edit builds the format again from the boxes:
// each box's text is escaped so that it means itself (a ";" gets a
// backslash, an open quote is closed, a lone trailing escape character is
// escaped), and the format's stored pattern then goes to the sheet.
#pragma once

#include "CString.h"
#include "layout/format/AtDataFormat.h"

#include <array>
#include <vector>

namespace fmtdlg {

class DataFormatPageState {
public:
    // The pattern in its stored form, as the sheet keeps it.
    DataFormatPageState(int nKind, const CString& storedPattern);

    int Kind() const { return m_format.GetDataType(); }
    bool IsFourSectionKind() const { return Kind() == FORMAT_KIND_NUMBER || Kind() == FORMAT_KIND_INTERVAL; }
    // The boxes the page shows: four, or two for the other kinds.
    int BoxCount() const { return IsFourSectionKind() ? 4 : 2; }
    // The section a box edits (the second box of a two-box kind edits the
    // missing-value section).
    int SectionOfBox(int nBox) const;
    // The predefined patterns a box offers.
    std::vector<CString> BoxPatterns(int nBox) const;

    const CString& BoxText(int nBox) const { return m_boxes[static_cast<size_t>(nBox)]; }
    bool IsFirstNamed() const;
    bool IsBoxEnabled(int nBox) const { return nBox == 0 || !IsFirstNamed(); }
    bool IsOkEnabled() const { return !m_boxes[0].IsEmpty(); }

    // A box's text changed (chosen or typed); the format is built again.
    void SetBoxText(int nBox, const CString& text);
    const AtDataFormat& Format() const { return m_format; }
    CString StoredPattern() const { return m_format.GetPatternText(FALSE); }

private:
    void Build();

    AtDataFormat m_format;
    std::array<CString, 4> m_boxes;
};

}  // namespace fmtdlg
