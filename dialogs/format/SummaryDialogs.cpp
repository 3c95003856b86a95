/*
 * Runs two small dialogs: one picks a kind of summary and builds expressions for a set of values,
 * the other asks a question with two answers. The summary dialog holds no results itself. Choosing
 * a kind and typing a name go straight into a SummaryModel owned by the calling function, and OK
 * asks that model to build. Only after the dialog has ended with OK are the expressions taken out
 * of the model, so Cancel yields an empty list.
 */
#include "dialogs/format/SummaryDialogs.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <vector>

#include "AtExpr.h"
#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/DialogPictures.h"

namespace {

constexpr UINT kSummaryTemplate = 934;
constexpr UINT kSnapshotTemplate = 602;
constexpr int kSnapshotIcon = 11003;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
wxString Wx(const CString& text) { return wxString::FromUTF8(text.GetString()); }

// EndModal may be called only while a modal loop runs; otherwise just the return code is set.
void EndWith(wxDialog& dialog, int nCode) {
    if (dialog.IsModal()) dialog.EndModal(nCode);
    else dialog.SetReturnCode(nCode);
}

}  // namespace

D_SmartSummary::D_SmartSummary(wxWindow* pParent, fmtdlg::SummaryModel& model)
    : CZelDialog(pParent, kSummaryTemplate, Wx(model.Caption())), m_model(model) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pKinds = new wxBoxSizer(wxHORIZONTAL);
    // In the order of the SummaryKind values, because the index is cast to a kind below and also
    // picks the tooltip and the picture strip.
    const UINT texts[] = {IDS_SUMMARY_KIND_SUM, IDS_SUMMARY_KIND_MIN,   IDS_SUMMARY_KIND_MAX,
                          IDS_SUMMARY_KIND_AVG, IDS_SUMMARY_KIND_COUNT, IDS_SUMMARY_KIND_PERCENTAGE};
    // The kinds are a group of picture radio buttons, one width for all,
    // none current until the user chooses.
    int nCellWidth = 0;
    {
        // The widest label sets the width of every button: if the widest text measures 62 pixels,
        // each cell is 78. The block releases the device context as soon as the measuring is done.
        wxClientDC measure(this);
        measure.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        for (UINT nText : texts) nCellWidth = std::max(nCellWidth, measure.GetTextExtent(Text(nText)).x + 16);
    }
    constexpr int kCellHeight = 26;
    std::vector<wxBitmap> strips;
    for (UINT nText : texts) strips.push_back(ZelLabelRadioStrip(Text(nText), nCellWidth, kCellHeight));
    // Attach must come before the loop, which gets its buttons from this group through KindButton.
    m_kinds.Attach(this, static_cast<unsigned>(fmtdlg::kSummaryKindButtons.front()),
                   static_cast<unsigned>(fmtdlg::kSummaryKindButtons.back()), nCellWidth, strips);
    for (int i = 0; i < fmtdlg::kSummaryKindCount; ++i) {
        const auto kind = static_cast<fmtdlg::SummaryKind>(i);
        RadioBitmap& button = KindButton(kind);
        button.Enable(model.IsKindEnabled(kind));
        button.SetToolTip(Text(texts[i]));
        pKinds->Add(&button, 0, wxRIGHT, 4);
        Bind(wxEVT_BUTTON, [this, kind](wxCommandEvent&) { Choose(kind); }, button.GetId());
    }
    pSizer->Add(pKinds, 0, wxALL, 8);
    auto* pNameRow = new wxBoxSizer(wxHORIZONTAL);
    auto* pLabel = new wxStaticText(this, IDC_SUMMARY_NAME_LABEL, Text(IDS_SUMMARY_NAME_LABEL));
    m_pName = new wxTextCtrl(this, IDC_SUMMARY_NAME, Wx(model.name), wxDefaultPosition, wxSize(260, -1));
    pNameRow->Add(pLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    pNameRow->Add(m_pName, 1);
    pSizer->Add(pNameRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    // The name can be edited only when the model stands for a single value.
    pLabel->Enable(model.IsSingle());
    m_pName->Enable(model.IsSingle());
    m_pName->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_model.name = CString(m_pName->GetValue().utf8_str().data()); });
    pSizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(pSizer);
    // The handler does not skip the event, so wxDialog's own OK handling does not run and a failed
    // build leaves the dialog open.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryOk(); }, wxID_OK);
}

// Uses the kind as an index into the group; at() throws if the kind has no button.
RadioBitmap& D_SmartSummary::KindButton(fmtdlg::SummaryKind kind) const {
    return *m_kinds.GetButtons().at(static_cast<size_t>(kind));
}

bool D_SmartSummary::IsChosen(fmtdlg::SummaryKind kind) const {
    return m_kinds.GetCurrent() == KindButton(kind).GetValue();
}

// A disabled kind is refused before anything changes. The model chooses first, so that the name
// box then shows the name as the model has it. ChangeValue sends no text event, so this name is
// not written back as if it had been typed.
void D_SmartSummary::Choose(fmtdlg::SummaryKind kind) {
    if (!m_model.IsKindEnabled(kind)) return;
    m_model.Choose(kind);
    m_kinds.Select(KindButton(kind).GetValue());
    if (m_model.IsSingle()) m_pName->ChangeValue(Wx(m_model.name));
}

bool D_SmartSummary::TryOk() {
    if (!m_model.Build()) return false;
    EndWith(*this, wxID_OK);
    return true;
}

D_Snapshot::D_Snapshot(wxWindow* pParent) : CZelDialog(pParent, kSnapshotTemplate, Text(IDS_SNAPSHOT_TITLE)) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pTop = new wxBoxSizer(wxHORIZONTAL);
    pTop->Add(new wxStaticBitmap(this, kSnapshotIcon, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)),
              0, wxRIGHT, 8);
    pTop->Add(new wxStaticText(this, wxID_ANY, Text(IDS_SNAPSHOT_QUESTION)), 1, wxALIGN_CENTER_VERTICAL);
    pSizer->Add(pTop, 0, wxALL, 8);
    // wxRB_GROUP starts a new group and the second button, without that style, joins it, so
    // checking one clears the other.
    m_pFirst = new wxRadioButton(this, IDC_SNAPSHOT_FIRST, Text(IDS_SNAPSHOT_CHOICE_FIRST), wxDefaultPosition,
                                 wxDefaultSize, wxRB_GROUP);
    m_pSecond = new wxRadioButton(this, IDC_SNAPSHOT_SECOND, Text(IDS_SNAPSHOT_CHOICE_SECOND));
    m_pFirst->SetValue(true);
    pSizer->Add(m_pFirst, 0, wxLEFT | wxRIGHT, 16);
    pSizer->Add(m_pSecond, 0, wxLEFT | wxRIGHT | wxTOP, 16);
    pSizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(pSizer);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(*this, wxID_OK); }, wxID_OK);
}

int D_Snapshot::GetChoice() const { return m_pFirst->GetValue() ? 0 : 1; }

std::vector<std::unique_ptr<AtExpr>> RunSmartSummaryDialog(wxWindow* pParent, IWxModalRunner& runner,
                                                           const std::vector<AtValue*>& values,
                                                           const AtExprToken** ppLastToken) {
    fmtdlg::SummaryModel model(values);
    D_SmartSummary dialog(pParent, model);
    const bool bOk = runner.Run(dialog, "smart-summary") == wxID_OK;
    // The token is read before TakeResults hands the expressions over. It points into the last of
    // them, so the caller may use it only as long as that expression lives. On Cancel the caller's
    // pointer is set to null and does not keep an old value.
    if (ppLastToken != nullptr) *ppLastToken = bOk ? model.LastSummaryToken() : nullptr;
    return bOk ? model.TakeResults() : std::vector<std::unique_ptr<AtExpr>>{};
}

int RunSnapshotDialog(wxWindow* pParent, IWxModalRunner& runner) {
    D_Snapshot dialog(pParent);
    return runner.Run(dialog, "snapshot-choice") == wxID_OK ? dialog.GetChoice() : -1;
}
