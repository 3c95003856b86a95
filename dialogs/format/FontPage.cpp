// The Format sheet's font page: face, style, size, colour, strike-out and
// underline of the selected text frames, written straight into the sheet's
// working font. A value the frames do not share shows as nothing chosen (a
// third state for the check boxes) until the user chooses one.
#include "dialogs/format/FormatSheet.h"

#include <wx/checkbox.h>
#include <wx/stattext.h>

#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/Pickers.h"
#include "dialogs/format/FormatPreviewBox.h"

namespace {

constexpr UINT kFontHelpId = 307;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

// Mixed is tested first; otherwise it would count as an ordinary flag value and show as a plain
// tick.
wxCheckBoxState CheckState(BYTE nFlag) {
    if (nFlag == fmtdlg::kFontFlagMixed) return wxCHK_UNDETERMINED;
    return nFlag != 0 ? wxCHK_CHECKED : wxCHK_UNCHECKED;
}

}  // namespace

// Fills the controls from the working font first and binds the handlers afterwards. Each handler
// puts the choice into m_state and then calls ShowInPreview, which reads the font back from there.
D_Font::D_Font(CZelDialog& owner, fmtdlg::WorkingFont& font, FormatPreviewBox* pPreview)
    : D_Sub(owner, fmtdlg::kPageFont, kFontHelpId), m_state(font), m_pPreview(pPreview) {
    new wxStaticText(this, wxID_ANY, Text(IDS_FONT_FACE_LABEL), wxPoint(10, 8));
    m_pFace = new CFaceComboBox(this, IDC_FONT_FACE);
    m_pFace->SetSize(10, 28, 170, -1);
    new wxStaticText(this, wxID_ANY, Text(IDS_FONT_STYLE_LABEL), wxPoint(190, 8));
    m_pStyle = new CStyleComboBox(this, IDC_FONT_STYLE, m_pFace);
    m_pStyle->SetSize(190, 28, 110, -1);
    new wxStaticText(this, wxID_ANY, Text(IDS_FONT_SIZE_LABEL), wxPoint(310, 8));
    m_pSize = new CSizeComboBox(this, IDC_FONT_SIZE);
    m_pSize->SetSize(310, 28, 60, -1);
    new wxStaticText(this, wxID_ANY, Text(IDS_BORDER_COLOUR_LABEL), wxPoint(10, 74));
    m_pColour = new CColourNameComboBox(this, IDC_FONT_COLOUR);
    m_pColour->SetSize(10, 94, 170, -1);
    // wxCHK_3STATE lets the code show the undetermined state; without
    // wxCHK_ALLOW_3RD_STATE_FOR_USER the user's clicks do not lead to it.
    m_pStrikeOut = new wxCheckBox(this, IDC_FONT_STRIKEOUT, Text(IDS_FONT_STRIKEOUT), wxPoint(190, 80), wxDefaultSize,
                                  wxCHK_3STATE);
    m_pUnderline = new wxCheckBox(this, IDC_FONT_UNDERLINE, Text(IDS_FONT_UNDERLINE), wxPoint(190, 106), wxDefaultSize,
                                  wxCHK_3STATE);

    const fmtdlg::WorkingFont& working = m_state.Font();
    m_pFace->FillList();
    if (working.IsFaceMixed()) m_pFace->SetSelection(wxNOT_FOUND);
    else m_pFace->SelectValue(working.FaceName());
    // Has to come after the face is selected, because the size list is filled for the face combo's
    // current value.
    FillForFace();
    m_pColour->SelectValue(working.colour);
    m_pStrikeOut->Set3StateValue(CheckState(working.logFont.lfStrikeOut));
    m_pUnderline->Set3StateValue(CheckState(working.logFont.lfUnderline));

    m_pFace->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        // The state takes the face before the lists are filled again, and the character set goes
        // with it. FillForFace then selects the size and style the state holds, so they are looked
        // up in the new face's lists.
        m_state.ChooseFace(m_pFace->GetSelectedValue(), m_pFace->GetSelectedCharSet());
        FillForFace();
        ShowInPreview();
    });
    m_pStyle->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        int nWeight = 0;
        BYTE nItalic = 0;
        // One style entry stands for weight and italic together; both come back through the
        // reference arguments and are set in one step.
        m_pStyle->GetSelectedStyle(nWeight, nItalic);
        m_state.ChooseStyle(nWeight, nItalic);
        ShowInPreview();
    });
    m_pSize->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        m_state.ChooseSize(m_pSize->GetSelectedValue());
        ShowInPreview();
    });
    m_pColour->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        m_state.ChooseColour(m_pColour->GetSelectedValue());
        ShowInPreview();
    });
    // A click on an undecided box decides it.
    m_pStrikeOut->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // A box still undetermined after the click becomes unchecked, and the next line then
        // stores strike-out as off. From here on the frames share a value.
        if (m_pStrikeOut->Get3StateValue() == wxCHK_UNDETERMINED) m_pStrikeOut->Set3StateValue(wxCHK_UNCHECKED);
        m_state.SetStrikeOut(m_pStrikeOut->Get3StateValue() == wxCHK_CHECKED);
        ShowInPreview();
    });
    m_pUnderline->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        if (m_pUnderline->Get3StateValue() == wxCHK_UNDETERMINED) m_pUnderline->Set3StateValue(wxCHK_UNCHECKED);
        m_state.SetUnderline(m_pUnderline->Get3StateValue() == wxCHK_CHECKED);
        ShowInPreview();
    });
}

// Gives the preview a font without mixed marks. The replacements are made in local copies, so the
// working font keeps its marks and untouched values still count as not shared.
void D_Font::ShowInPreview() {
    // Values the frames do not share show as the preview's plain ones.
    const fmtdlg::WorkingFont& working = m_state.Font();
    LOGFONT font = working.logFont;
    // 400 is the normal weight. With a mixed weight and a shared size of 12, the preview shows 12
    // points at normal weight; only a mixed size falls back to 10.
    if (font.lfWeight == fmtdlg::kFontWeightMixed) font.lfWeight = 400;
    for (BYTE* pFlag : {&font.lfItalic, &font.lfUnderline, &font.lfStrikeOut})
        if (*pFlag == fmtdlg::kFontFlagMixed) *pFlag = 0;
    const int nPoints = working.nPointSize == fmtdlg::kFontSizeMixed ? 10 : working.nPointSize;
    // Colour 0 is black.
    const COLORREF colour = working.colour == fmtdlg::kFontColourMixed ? 0 : working.colour;
    ChangePreview(m_pPreview, [&](fmtdlg::FormatPreview& preview) {
        preview.SetFont(font, nPoints);
        preview.SetTextColour(colour);
    });
}

// Called at the start and after each change of face. It only fills and selects; the size and style
// in the state are not changed, even if the new face's lists lack them.
void D_Font::FillForFace() {
    // The sizes and styles belong to the face chosen.
    const fmtdlg::WorkingFont& working = m_state.Font();
    // The size combo needs the face name before FillList. The style combo was given the face combo
    // when it was made, so it gets no name here.
    m_pSize->SetFaceName(m_pFace->GetSelectedValue());
    m_pSize->FillList();
    m_pSize->SelectValue(working.nPointSize);
    m_pStyle->FillList();
    // One mixed part is enough to leave the style open, as an entry names both: if the frames are
    // all bold but only some are italic, no entry fits them all.
    const bool bStyleMixed =
        working.logFont.lfWeight == fmtdlg::kFontWeightMixed || working.logFont.lfItalic == fmtdlg::kFontFlagMixed;
    if (bStyleMixed) m_pStyle->SetSelection(wxNOT_FOUND);
    else m_pStyle->SelectStyle(working.logFont.lfWeight, working.logFont.lfItalic);
}
