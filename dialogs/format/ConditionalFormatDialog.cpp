/*
 * Shows the conditional-format lines and lets the user choose styles, reorder lines and open the
 * conditions and styles dialogs. The model holds the lines and the selection; a button or list
 * handler calls the model and then redraws the controls from it. ShowLines ends in UpdateControls,
 * so enabling follows after each redraw. RunConditionalFormatDialog ties model, nested dialogs and
 * window together and writes the formats back only on OK.
 */
#include "dialogs/format/ConditionalFormatDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/format/StylesDialog.h"
#include "layout/props/StyleList.h"
#include "dialogs/query/ConditionDialogs.h"

namespace {

constexpr UINT kCondFormatTemplate = 315;
// A condition name gets the room of this many average characters.
constexpr int kNameRoomChars = 20;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
wxString Wx(const CString& text) { return wxString::FromUTF8(text.GetString()); }

}  // namespace

D_CondFormat::D_CondFormat(wxWindow* pParent, fmtdlg::CondFormatModel& model, fmtdlg::ICondFormatDialogs& dialogs)
    : CZelDialog(pParent, kCondFormatTemplate, Text(IDS_COND_FORMAT_TITLE)), m_model(model), m_dialogs(dialogs) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(new wxStaticText(this, wxID_ANY, Text(IDS_COND_FORMAT_LIST_LABEL)), 0, wxLEFT | wxTOP | wxRIGHT, 8);
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    m_pLines = new wxListBox(this, IDC_COND_FORMAT_LINES, wxDefaultPosition, wxSize(320, 180), 0, nullptr,
                             wxLB_EXTENDED);
    pRow->Add(m_pLines, 1, wxEXPAND | wxALL, 8);
    auto* pButtons = new wxBoxSizer(wxVERTICAL);
    // The order here is the order of the buttons from top to bottom. UpdateControls looks some of
    // them up by id without a null test, so they must exist before the first ShowLines.
    const std::pair<int, UINT> buttons[] = {{IDC_COND_FORMAT_CONDITIONS, IDS_COND_FORMAT_CONDITIONS},
                                            {IDC_COND_FORMAT_STYLES, IDS_COND_FORMAT_STYLES},
                                            {IDC_COND_FORMAT_NO_STYLE, IDS_COND_FORMAT_NO_STYLE},
                                            {IDC_COND_FORMAT_UP, IDS_COND_FORMAT_UP},
                                            {IDC_COND_FORMAT_DOWN, IDS_COND_FORMAT_DOWN}};
    for (const auto& [nId, nText] : buttons) pButtons->Add(new wxButton(this, nId, Text(nText)), 0, wxEXPAND | wxBOTTOM, 4);
    pRow->Add(pButtons, 0, wxALL, 8);
    pSizer->Add(pRow, 1, wxEXPAND);
    auto* pStyleRow = new wxBoxSizer(wxHORIZONTAL);
    pStyleRow->Add(new wxStaticText(this, wxID_ANY, Text(IDS_COND_FORMAT_STYLE_LABEL)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_pStyles = new wxChoice(this, IDC_COND_FORMAT_STYLE_LIST);
    pStyleRow->Add(m_pStyles, 1);
    pSizer->Add(pStyleRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    pSizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(pSizer);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // EndModal is meant for a dialog shown with ShowModal; when the dialog is driven without a
        // modal loop, only the return code is set.
        if (IsModal()) EndModal(wxID_OK);
        else SetReturnCode(wxID_OK);
    }, wxID_OK);
    m_pLines->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { SelectLines(); });
    m_pStyles->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ChooseStyle(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditConditions(); }, IDC_COND_FORMAT_CONDITIONS);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditStyles(); }, IDC_COND_FORMAT_STYLES);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { NoStyleForAll(); }, IDC_COND_FORMAT_NO_STYLE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Move(-1); }, IDC_COND_FORMAT_UP);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Move(1); }, IDC_COND_FORMAT_DOWN);
    // The styles come first: ShowLines ends by selecting an entry in the style list, which must be
    // filled by then.
    ShowStyles();
    ShowLines();
}

void D_CondFormat::ShowLines() {
    // At least 1, so that the widths passed to LineText never become zero. With an average
    // character of 7 pixels, a condition name gets 20 * 7 = 140 pixels.
    const int nAverage = std::max(1, m_pLines->GetCharWidth());
    auto measure = [this](const CString& text) { return m_pLines->GetTextExtent(Wx(text)).GetWidth(); };
    m_pLines->Clear();
    for (int i = 0; i < static_cast<int>(m_model.Lines().size()); ++i)
        m_pLines->Append(Wx(m_model.LineText(i, kNameRoomChars * nAverage, nAverage, measure)));
    // Clear has dropped the list box's selection, so it is set again from the model. SetSelection
    // sends no event, so SelectLines does not run from here.
    for (int nLine : m_model.SelectedLines()) m_pLines->SetSelection(nLine);
    UpdateControls();
}

// Emptying the list also loses its selection; a caller has to follow with ShowLines or
// UpdateControls to set it again.
void D_CondFormat::ShowStyles() {
    m_pStyles->Clear();
    for (const CString& entry : m_model.StyleEntries()) m_pStyles->Append(Wx(entry));
}

void D_CondFormat::UpdateControls() {
    m_pStyles->SetSelection(m_model.StyleSelection());
    m_pStyles->Enable(m_model.IsStyleListEnabled());
    FindWindow(IDC_COND_FORMAT_CONDITIONS)->Enable(m_model.CanEditConditions());
    FindWindow(IDC_COND_FORMAT_UP)->Enable(m_model.SelectedLines().size() == 1 && m_model.SelectedLines().front() > 0);
    FindWindow(IDC_COND_FORMAT_DOWN)->Enable(m_model.SelectedLines().size() == 1 &&
                                             m_model.SelectedLines().front() + 1 < static_cast<int>(m_model.Lines().size()));
}

// Takes the whole extended selection over into the model. The line texts stay as they are, so
// updating the controls is enough.
void D_CondFormat::SelectLines() {
    wxArrayInt selections;
    m_pLines->GetSelections(selections);
    m_model.SelectLines(std::vector<int>(selections.begin(), selections.end()));
    UpdateControls();
}

void D_CondFormat::ChooseStyle() {
    // The position is passed as it is, so the model has to count its entries as StyleEntries
    // listed them.
    m_model.ChooseStyle(m_pStyles->GetSelection());
    ShowLines();
}

void D_CondFormat::Move(int nStep) {
    if (m_model.SelectedLines().size() != 1) return;
    const int nFrom = m_model.SelectedLines().front();
    m_model.MoveLine(nFrom, nFrom + nStep);
    ShowLines();
}

void D_CondFormat::EditConditions() {
    m_model.EditConditions(m_dialogs);
    ShowLines();
}

// The style entries may have changed, so the style list is filled again before ShowLines selects
// in it.
void D_CondFormat::EditStyles() {
    m_model.EditStyles(m_dialogs);
    ShowStyles();
    ShowLines();
}

void D_CondFormat::NoStyleForAll() {
    m_model.NoStyleForAll();
    ShowLines();
}

// Builds a new conditions model for each call and adds its renames, old name to new name, to the
// caller's map; an entry for the same old name is replaced. The result comes from the model's
// IsChanged, not from how the dialog was closed.
bool WxCondFormatDialogs::EditConditions(std::map<CString, CString>& renames) {
    querydlg::ConditionsModel model(m_mediator, m_pReport);
    querydlg::WxConditionDialogs dialogs(m_pParent, m_runner, m_pFolders);
    querydlg::RunConditionsDialog(m_pParent, m_runner, model, dialogs);
    for (const auto& [oldName, newName] : model.GetRenames()) renames[CString(oldName)] = CString(newName);
    return model.IsChanged();
}

// Works on the same StyleList that RunConditionalFormatDialog gives to the model.
void WxCondFormatDialogs::EditStyles() { RunStylesDialog(m_pParent, m_runner, m_styles, {}, nullptr, m_defaultFont, {}); }

bool RunConditionalFormatDialog(wxWindow* pParent, IWxModalRunner& runner, ReportQueryMediator& mediator,
                                StyleList& styles, CObList& formats, IReportViewUndo* pUndo,
                                AtRepObj* pReport, AtCatList* pFolders, const AtFont& defaultFont,
                                bool* pConditionsChanged) {
    // The order of these objects matters: the dialog keeps references to model and dialogs, and
    // locals are destroyed in reverse, so the window goes first.
    fmtdlg::MediatorConditions conditions(mediator);
    fmtdlg::CondFormatModel model(conditions, styles, formats);
    WxCondFormatDialogs dialogs(pParent, runner, mediator, pReport, pFolders, styles, defaultFont);
    D_CondFormat dialog(pParent, model, dialogs);
    const bool bOk = runner.Run(dialog, "conditional-format") == wxID_OK;
    if (bOk) model.WriteInto(formats, pUndo);
    // Set for Cancel as well as OK, since the conditions dialog may have been run before the user
    // cancelled.
    if (pConditionsChanged != nullptr) *pConditionsChanged = model.ConditionsChanged();
    return bOk;
}
