/*
 * Holds the face, style and size of one chart text while its font is edited, and translates
 * between these stored values and the combo entries. The choice and scroll methods change the
 * values and set m_bChanged, without which TakeInto leaves the chart text alone. PreviewFont works
 * out a LOGFONT from the current values and changes nothing.
 */
#include "dialogs/format/model/GraphFontModel.h"

#include "NlsInfo.h"
#include "ZelTextIds.h"
#include "charts/AtGraphParts.h"

#include <cstring>

namespace fmtdlg {

namespace {

// The codes are bits, 16 for italic and 32 for bold, so 48 is both. Their order must match
// kStyleTexts, since one entry number indexes both arrays.
constexpr int kStyleCodes[GraphFontState::kStyles] = {0, 16, 32, 48};
constexpr UINT kFaceTexts[GraphFontState::kFaces] = {IDS_GRAPH_FACE_1, IDS_GRAPH_FACE_2, IDS_GRAPH_FACE_3,
                                                     IDS_GRAPH_FACE_4};
constexpr UINT kStyleTexts[GraphFontState::kStyles] = {IDS_FONT_STYLE_REGULAR, IDS_FONT_STYLE_ITALIC,
                                                       IDS_FONT_STYLE_BOLD, IDS_FONT_STYLE_BOLD_ITALIC};
// The face names of the fresh description, by face index 0 to 4.
const char* const kFaceNames[] = {"Swiss", "Rmn", "Swiss", "Modern", "Script"};

bool IsStyleCode(int nStyle) {
    for (int code : kStyleCodes)
        if (code == nStyle) return true;
    return false;
}

void CopyFaceName(LOGFONT& font, const char* pName) {
    // Clearing the whole field and copying at most LF_FACESIZE - 1 characters keeps the name
    // terminated, however long it is.
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::strncpy(font.lfFaceName, pName, LF_FACESIZE - 1);
}

}  // namespace

// Each value is checked by itself: (7, 32, 0) gives face 2, style 32 and size 0.
GraphFontState::GraphFontState(int nFace, int nStyle, int nSize) {
    if (nFace >= 1 && nFace <= kFaces) m_nFace = nFace;
    if (IsStyleCode(nStyle)) m_nStyle = nStyle;
    if (nSize >= 1 && nSize <= kLargestSize) m_nSize = nSize;
}

GraphFontState::GraphFontState(const AtGraphText& text) : GraphFontState(text.GetFace(), text.GetStyle(), text.GetSize()) {
    m_text = text.GetText();
}

int GraphFontState::FaceEntry() const { return m_nFace >= 1 && m_nFace <= kFaces ? m_nFace - 1 : 0; }

int GraphFontState::StyleEntry() const {
    for (int i = 0; i < kStyles; ++i)
        if (kStyleCodes[i] == m_nStyle) return i;
    return 0;
}

UINT GraphFontState::FaceTextId(int nEntry) { return nEntry >= 0 && nEntry < kFaces ? kFaceTexts[nEntry] : 0; }
UINT GraphFontState::StyleTextId(int nEntry) { return nEntry >= 0 && nEntry < kStyles ? kStyleTexts[nEntry] : 0; }

void GraphFontState::ChooseFace(int nEntry) {
    if (nEntry < 0 || nEntry >= kFaces) return;
    m_nFace = nEntry + 1;
    m_bChanged = true;
}

void GraphFontState::ChooseStyle(int nEntry) {
    if (nEntry < 0 || nEntry >= kStyles) return;
    m_nStyle = kStyleCodes[nEntry];
    m_bChanged = true;
}

void GraphFontState::LineUp() {
    if (m_nSize < kLargestSize) ++m_nSize;
    m_bChanged = true;
}

void GraphFontState::LineDown() {
    // The default size 0 stays 0 here; LineUp leads from it to 1.
    if (m_nSize > 1) --m_nSize;
    m_bChanged = true;
}

LOGFONT GraphFontState::PreviewFont(bool bMultiByte, const CString& faceText) const {
    LOGFONT font{};
    if (bMultiByte) {
        GetDefaultLogFont(&font);
        CopyFaceName(font, faceText.GetString());
    } else {
        font.lfWeight = 400;
        // Faces count from 1 and index the table directly; entry 0 serves any face out of range.
        CopyFaceName(font, kFaceNames[m_nFace >= 0 && m_nFace <= kFaces ? m_nFace : 0]);
    }
    // Size 5 gives height 30. This and the lines below must follow the branch above, where the
    // default font would overwrite them.
    font.lfHeight = 2 * m_nSize + 20;
    if ((m_nStyle & 16) != 0) font.lfItalic = 1;
    if ((m_nStyle & 32) != 0) font.lfWeight = 700;
    // The low bits hold the pitch and the high four bits the family, so face 2 gives 0x22.
    font.lfPitchAndFamily = m_nFace >= 1 && m_nFace <= kFaces ? static_cast<BYTE>(0x02 + 0x10 * m_nFace) : 0x02;
    return font;
}

bool GraphFontState::TakeInto(AtGraphText& text) const {
    if (!m_bChanged) return false;
    text.SetFace(m_nFace);
    text.SetStyle(m_nStyle);
    text.SetSize(m_nSize);
    return true;
}

}  // namespace fmtdlg
