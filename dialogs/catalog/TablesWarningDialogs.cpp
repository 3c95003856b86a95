/*
 * Builds four small modal dialogs, fills them from a model or from the arguments, and hands each
 * to the modal runner under a fixed name. Where controls depend on one another, an event changes
 * the model first and a local refresh then writes the model's state back, so the rules on what is
 * enabled stay in the model. OK goes through one shared handler that keeps the dialog open while
 * its check refuses. The handlers refer to locals of the running function, so they are valid only
 * until that function returns.
 */
#include "TablesWarningDialogs.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/catalog/model/CatalogUpgradeChoice.h"
#include "dialogs/catalog/model/ImpactWarningText.h"
#include "dialogs/catalog/model/RetrieveTablesModel.h"

namespace {

// Program strings are taken as UTF-8; FromUTF8 gives an empty string for bytes that are not valid
// UTF-8.
wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }

// OK runs the check; the dialog ends only when it answers true.
void BindOk(wxDialog& dialog, std::function<bool()> check) {
    // The handler does not skip the event, so the standard wxDialog handling of OK, which would
    // close the dialog unasked, does not run. The check is copied into the handler because BindOk
    // returns long before the button is pressed.
    dialog.Bind(wxEVT_BUTTON, [&dialog, check](wxCommandEvent&) {
        if (!check()) return;
        // EndModal may only be called on a dialog inside ShowModal. A runner can also send the OK
        // event to a dialog it never showed; then the return code alone records the answer.
        if (dialog.IsModal()) dialog.EndModal(wxID_OK);
        else dialog.SetReturnCode(wxID_OK);
    }, wxID_OK);
}

}  // namespace

// ---- impact warning ---------------------------------------------------------------------

BOOL WxImpactWarning::Confirm(const CatalogImpact& impact) {
    const catdlg::ImpactWarningText text(impact);
    // The parent is asked for at each warning, not stored, so the dialog hangs on whatever window
    // the function names at that moment. A null function gives a null parent.
    wxDialog dialog(m_parent != nullptr ? m_parent() : nullptr, wxID_ANY, Text(IDS_IMPACT_WARNING_TITLE));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    pRow->Add(new wxStaticBitmap(&dialog, kImpactIconId, wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX)), 0,
              wxALL, 8);
    // The text keeps its CR LF line ends in the file's form; the control
    // shows lines.
    wxString shown = wxString::FromUTF8(text.GetText().GetString());
    shown.Replace("\r\n", "\n");
    auto* pText = new wxTextCtrl(&dialog, kImpactTextId, shown, wxDefaultPosition, wxSize(360, 200),
                                 wxTE_MULTILINE | wxTE_READONLY);
    pRow->Add(pText, 1, wxEXPAND | wxALL, 8);
    pSizer->Add(pRow, 1, wxEXPAND);
    pSizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
    dialog.SetSizerAndFit(pSizer);
    // There is nothing to check here, so OK ends the dialog at once.
    BindOk(dialog, [] { return true; });
    // Only wxID_OK confirms; any other way out of the dialog counts as a refusal.
    return m_runner.Run(dialog, "impact-warning") == wxID_OK;
}

// ---- retrieval conditions --------------------------------------------------------------------

bool RunRetrieveTables(wxWindow* pParent, IWxModalRunner& runner, RetrConditions& conditions,
                       const MetaDataFeatures& features) {
    catdlg::RetrieveTablesModel model(conditions, features);
    wxDialog dialog(pParent, wxID_ANY, Text(IDS_RETRIEVE_TABLES_TITLE));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    // One row per owner, each box labelled with the kind it retrieves.
    auto* pGrid = new wxFlexGridSizer(4, wxSize(12, 6));
    // The order of the kinds is the column order, and the column number k is what the model gets,
    // so the two must stay in step.
    const UINT kinds[3] = {IDS_RETRIEVE_KIND_1, IDS_RETRIEVE_KIND_2, IDS_RETRIEVE_KIND_3};
    wxCheckBox* cells[2][3] = {};
    for (int r = 0; r < 2; ++r) {
        pGrid->Add(new wxStaticText(&dialog, wxID_ANY, Text(r == 0 ? IDS_RETRIEVE_OWNER_1 : IDS_RETRIEVE_OWNER_2)),
                   0, wxALIGN_CENTER_VERTICAL);
        for (int k = 0; k < 3; ++k) {
            // Ids run row by row from kRetrieveGridFirstId: the last box, r = 1 and k = 2, gets
            // 10304 + 3 + 2 = 10309.
            cells[r][k] = new wxCheckBox(&dialog, kRetrieveGridFirstId + r * 3 + k, Text(kinds[k]));
            pGrid->Add(cells[r][k]);
        }
    }
    pSizer->Add(pGrid, 0, wxALL, 8);
    // wxRB_GROUP opens a radio group, and the filter button made next joins it for want of the
    // flag. Another radio button created in between would join too.
    auto* pAll = new wxRadioButton(&dialog, kRetrieveAllId, Text(IDS_RETRIEVE_ALL_NAMES), wxDefaultPosition,
                                   wxDefaultSize, wxRB_GROUP);
    auto* pFilter = new wxRadioButton(&dialog, kRetrieveFilterId, Text(IDS_RETRIEVE_FILTER_NAMES));
    auto* pMode = new wxChoice(&dialog, kRetrieveModeId);
    // The position in this list is used as the model's mode number, both when it is shown and when
    // it is read back. The text ids must therefore be consecutive and in mode order.
    for (UINT id = IDS_MATCH_BEGINS_WITH; id <= IDS_MATCH_SORTS_BEFORE; ++id) pMode->Append(Text(id));
    auto* pText = new wxTextCtrl(&dialog, kRetrieveTextId);
    auto* pCase = new wxCheckBox(&dialog, kRetrieveCaseId, Text(IDS_RETRIEVE_CASE));
    pSizer->Add(pAll, 0, wxLEFT | wxRIGHT, 8);
    pSizer->Add(pFilter, 0, wxLEFT | wxRIGHT | wxTOP, 8);
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    pRow->Add(pMode, 0, wxRIGHT, 8);
    pRow->Add(pText, 1);
    pSizer->Add(pRow, 0, wxEXPAND | wxALL, 8);
    pSizer->Add(pCase, 0, wxLEFT | wxRIGHT, 8);
    pSizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
    dialog.SetSizerAndFit(pSizer);

    // Rewrites everything that can depend on another control. It runs after each cell or radio
    // change because one change may alter the state of other boxes or of OK. Setting these values
    // from code sends no events, so the handlers are not entered again.
    const auto refresh = [&] {
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 3; ++k) {
                cells[r][k]->SetValue(model.IsCellChecked(r, k) != FALSE);
                cells[r][k]->Enable(model.IsCellEnabled(r, k) != FALSE);
            }
        const bool bFilter = model.IsFilterOn() != FALSE;
        pAll->SetValue(!bFilter);
        pFilter->SetValue(bFilter);
        for (wxWindow* p : {static_cast<wxWindow*>(pMode), static_cast<wxWindow*>(pText), static_cast<wxWindow*>(pCase)})
            p->Enable(bFilter);
        // The lookup relies on CreateButtonSizer having made the OK button already; refresh must
        // not run before that.
        dialog.FindWindow(wxID_OK)->Enable(model.IsOkEnabled() != FALSE);
    };
    // Mode, text and case are loaded once, outside refresh, and go back to the model only at OK.
    // Were refresh to set them, ticking a grid box would throw away text just typed.
    pMode->SetSelection(model.GetMode());
    pText->ChangeValue(wxString::FromUTF8(model.GetFilterText().GetString()));
    pCase->SetValue(model.IsCaseSensitive() != FALSE);
    refresh();
    // Each handler needs its own copies of r and k, since the loop variables are gone when the
    // event comes.
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 3; ++k)
            cells[r][k]->Bind(wxEVT_CHECKBOX, [&, r, k](wxCommandEvent&) {
                model.ToggleCell(r, k);
                refresh();
            });
    pAll->Bind(wxEVT_RADIOBUTTON, [&](wxCommandEvent&) { model.SetFilterOn(FALSE); refresh(); });
    pFilter->Bind(wxEVT_RADIOBUTTON, [&](wxCommandEvent&) { model.SetFilterOn(TRUE); refresh(); });
    BindOk(dialog, [&] {
        // A choice without a selection reports -1, which is stored as mode 0. All three values
        // must reach the model before Ok judges them; when Ok refuses, the dialog stays open.
        model.SetMode(pMode->GetSelection() < 0 ? 0 : pMode->GetSelection());
        model.SetFilterText(pText->GetValue().utf8_string().c_str());
        model.SetCaseSensitive(pCase->GetValue());
        return model.Ok() != FALSE;
    });
    return runner.Run(dialog, "retrieve-tables") == wxID_OK;
}

// ---- catalog upgrade --------------------------------------------------------------------------

namespace {

// Handed to the model's Ok as its question to the user; any answer but Yes counts as no.
BOOL ConfirmNeverAsk() { return ZelMessageBoxById(IDS_ASK_NEVER_UPGRADE, MB_YESNO | MB_ICONEXCLAMATION) == IDYES; }

}  // namespace

// nChoice and bAskAgain are written only on the way out after an accepted OK, so a cancelled
// dialog leaves the caller's values as they were. Null texts are shown as empty ones.
bool RunCatalogUpgrade(wxWindow* pParent, IWxModalRunner& runner, const char* lpszFile, const char* lpszMessage,
                       int& nChoice, BOOL& bAskAgain) {
    catdlg::CatalogUpgradeChoice choice;
    wxDialog dialog(pParent, wxID_ANY, Text(IDS_UPGRADE_TITLE));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(new wxStaticText(&dialog, kUpgradeFileId, wxString::FromUTF8(lpszFile != nullptr ? lpszFile : "")), 0,
                wxALL, 8);
    pSizer->Add(new wxStaticText(&dialog, kUpgradeMessageId, wxString::FromUTF8(lpszMessage != nullptr ? lpszMessage : "")),
                0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    auto* pAsIs = new wxRadioButton(&dialog, kUpgradeOpenAsIsId, Text(IDS_UPGRADE_OPEN_AS_IS), wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP);
    auto* pNow = new wxRadioButton(&dialog, kUpgradeNowId, Text(IDS_UPGRADE_NOW));
    auto* pAsk = new wxCheckBox(&dialog, kUpgradeAskAgainId, Text(IDS_UPGRADE_ASK_AGAIN));
    for (wxWindow* p : {static_cast<wxWindow*>(pAsIs), static_cast<wxWindow*>(pNow), static_cast<wxWindow*>(pAsk)})
        pSizer->Add(p, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    pSizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
    dialog.SetSizerAndFit(pSizer);
    // Brings the controls in line with the model; the ask-again box is enabled or disabled here,
    // so it must run after each change of the radio choice.
    const auto refresh = [&] {
        pAsIs->SetValue(choice.IsOpenAsIs() != FALSE);
        pNow->SetValue(choice.IsOpenAsIs() == FALSE);
        pAsk->SetValue(choice.IsAskAgainChecked() != FALSE);
        pAsk->Enable(choice.IsAskAgainEnabled() != FALSE);
    };
    refresh();
    pAsIs->Bind(wxEVT_RADIOBUTTON, [&](wxCommandEvent&) { choice.ChooseOpenAsIs(); refresh(); });
    pNow->Bind(wxEVT_RADIOBUTTON, [&](wxCommandEvent&) { choice.ChooseUpgradeNow(); refresh(); });
    pAsk->Bind(wxEVT_CHECKBOX, [&](wxCommandEvent&) { choice.SetAskAgain(pAsk->GetValue()); });
    BindOk(dialog, [&] {
        const bool bClose = choice.Ok(&ConfirmNeverAsk) != FALSE;
        // After a refusal the controls are loaded from the model again, and the focus goes to the
        // ask-again box, which the refused answer concerned.
        if (!bClose) {
            refresh();
            pAsk->SetFocus();
        }
        return bClose;
    });
    // A pressed OK button has already run choice.Ok, so the choice is set and the loop ends in its
    // first round. It goes round again only when the runner answered OK by itself and the check
    // then refused.
    for (;;) {
        if (runner.Run(dialog, "catalog-upgrade") != wxID_OK) return false;
        if (choice.GetChoice() != catdlg::UPGRADE_NOT_CHOSEN) break;
        // A runner that answers without showing sets the controls alone:
        // they are read, and OK's check runs, as the button runs it.
        if (pAsIs->GetValue())
            choice.ChooseOpenAsIs();
        else
            choice.ChooseUpgradeNow();
        // The radio choice is put in first, so this test answers for the new choice; the value of
        // a disabled box is ignored.
        if (choice.IsAskAgainEnabled()) choice.SetAskAgain(pAsk->GetValue());
        if (choice.Ok(&ConfirmNeverAsk)) break;
        refresh();
    }
    nChoice = choice.GetChoice();
    bAskAgain = choice.GetAskAgain();
    return true;
}

// ---- column name -------------------------------------------------------------------------------

bool RunColumnName(wxWindow* pParent, IWxModalRunner& runner, CString& rName, const AtColumn& column) {
    wxDialog dialog(pParent, wxID_ANY, Text(IDS_COLUMN_NAME_TITLE));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pName = new wxTextCtrl(&dialog, kColumnNameId, wxString::FromUTF8(rName.GetString()), wxDefaultPosition,
                                 wxSize(300, -1));
    pSizer->Add(pName, 0, wxEXPAND | wxALL, 8);
    pSizer->Add(new wxStaticText(&dialog, kColumnDescriptionId,
                                 wxString::FromUTF8(catdlg::DescribeCatalogColumn(column).GetString())),
                0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    pSizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
    dialog.SetSizerAndFit(pSizer);
    // The check writes into a copy. rName changes only after the runner reports OK, so cancelling
    // keeps the old name.
    CString edited = rName;
    // A name that AcceptColumnName turns down leaves the dialog open for another try.
    BindOk(dialog, [&] { return catdlg::AcceptColumnName(pName->GetValue().utf8_string().c_str(), edited) != FALSE; });
    if (runner.Run(dialog, "column-name") != wxID_OK) return false;
    rName = edited;
    return true;
}
