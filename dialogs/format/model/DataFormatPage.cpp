/*
 * Splits a format pattern into editable boxes and rebuilds the format from them after an edit. The
 * constructor takes the stored form and fills the boxes with the display form; SetBoxText changes
 * a box and calls Build, which writes display text back into m_format. SectionOfBox is the one
 * mapping between boxes and pattern sections, used for both reading and writing.
 */
#include "dialogs/format/model/DataFormatPage.h"

#include "layout/format/FormatPatternParsers.h"
#include "layout/format/PredefinedPatterns.h"

namespace fmtdlg {

namespace {

bool IsNamedText(const CString& text) {
    return text == GetGeneralFormatName(TRUE) || text == GetCurrencyFormatName(TRUE);
}

}  // namespace

DataFormatPageState::DataFormatPageState(int nKind, const CString& storedPattern)
    : m_format(nKind, FALSE, storedPattern) {
    CString sections[4];
    SplitPatternSections(m_format.GetPatternText(TRUE), sections);
    m_boxes[0] = sections[0];
    if (!IsNamedText(sections[0]))
        for (int nBox = 1; nBox < BoxCount(); ++nBox) m_boxes[static_cast<size_t>(nBox)] = sections[SectionOfBox(nBox)];
}

int DataFormatPageState::SectionOfBox(int nBox) const {
    if (IsFourSectionKind()) return nBox;
    // In a two-box kind, box 1 maps to section 3, so sections 1 and 2 have no box and Build writes
    // them empty.
    return nBox == 0 ? 0 : 3;
}

std::vector<CString> DataFormatPageState::BoxPatterns(int nBox) const {
    return BuildPredefinedPatterns(Kind(), SectionOfBox(nBox));
}

bool DataFormatPageState::IsFirstNamed() const { return m_boxes[0].IsEmpty() || IsNamedText(m_boxes[0]); }

void DataFormatPageState::SetBoxText(int nBox, const CString& text) {
    if (nBox < 0 || nBox >= BoxCount()) return;
    // The text is stored first because IsFirstNamed reads box 0.
    m_boxes[static_cast<size_t>(nBox)] = text;
    if (nBox == 0 && IsFirstNamed())
        for (size_t n = 1; n < m_boxes.size(); ++n) m_boxes[n].Empty();
    Build();
}

void DataFormatPageState::Build() {
    const CString& first = m_boxes[0];
    // A named format is set as one whole pattern, without the quoting that sections get. An empty
    // first box does not count as named here and goes through the sections.
    if (IsNamedText(first)) {
        m_format.SetPattern(Kind(), TRUE, first);
        return;
    }
    CString sections[4];
    sections[0] = QuoteLiteralSection(first);
    for (int nBox = 1; nBox < BoxCount(); ++nBox)
        sections[SectionOfBox(nBox)] = QuoteLiteralSection(m_boxes[static_cast<size_t>(nBox)]);
    for (int nSection = 0; nSection < 4; ++nSection) m_format.SetSection(nSection, TRUE, sections[nSection]);
}

}  // namespace fmtdlg
