#include "ReportWizardDialog.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "WxModal.h"
#include "ZelTextIds.h"
#include "prompts/dialogs/PromptDialogSupport.h"

namespace {

wxString ItemText(const WizardCatalogItem& item) { return wxString::FromUTF8(item.folder + " / " + item.name); }

// The grouping list offers the chosen items, in column order; shown holds
// the item index of each of its lines.
void ShowGroupChoices(wxCheckListBox& items, wxCheckListBox& groups, const std::vector<WizardCatalogItem>& all,
                      std::vector<std::size_t>& shown) {
    std::vector<std::size_t> grouped;
    for (unsigned i = 0; i < groups.GetCount(); ++i)
        if (groups.IsChecked(i)) grouped.push_back(shown[i]);
    groups.Clear();
    shown.clear();
    for (unsigned i = 0; i < items.GetCount(); ++i) {
        if (!items.IsChecked(i)) continue;
        const int nLine = groups.Append(ItemText(all[i]));
        shown.push_back(i);
        for (std::size_t g : grouped)
            if (g == i) groups.Check(static_cast<unsigned>(nLine));
    }
}

}  // namespace

int RunReportWizardDialog(wxWindow* pParent, IWxModalRunner& runner, const std::vector<WizardCatalogItem>& items,
                          ReportWizardAnswer& answer) {
    wxDialog dialog(pParent, wxID_ANY, PromptDialogText(IDS_REPORT_WIZARD_CAPTION), wxDefaultPosition,
                    wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(new wxStaticText(&dialog, wxID_ANY, PromptDialogText(IDS_REPORT_WIZARD_TITLE_LABEL)), 0,
                wxLEFT | wxRIGHT | wxTOP, 8);
    auto* pTitle = new wxTextCtrl(&dialog, ID_REPORT_WIZARD_TITLE, wxString::FromUTF8(answer.title));
    pSizer->Add(pTitle, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* pList = new wxRadioButton(&dialog, ID_REPORT_WIZARD_LIST, PromptDialogText(IDS_REPORT_WIZARD_LIST),
                                    wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    auto* pCrosstab =
        new wxRadioButton(&dialog, ID_REPORT_WIZARD_CROSSTAB, PromptDialogText(IDS_REPORT_WIZARD_CROSSTAB));
    pList->SetValue(true);
    pCrosstab->Enable(false);
    auto* pKind = new wxBoxSizer(wxHORIZONTAL);
    pKind->Add(pList, 0, wxRIGHT, 16);
    pKind->Add(pCrosstab);
    pSizer->Add(pKind, 0, wxALL, 8);

    wxArrayString texts;
    for (const WizardCatalogItem& item : items) texts.Add(ItemText(item));
    auto* pLists = new wxBoxSizer(wxHORIZONTAL);
    auto* pLeft = new wxBoxSizer(wxVERTICAL);
    pLeft->Add(new wxStaticText(&dialog, wxID_ANY, PromptDialogText(IDS_REPORT_WIZARD_ITEMS_LABEL)));
    auto* pItems = new wxCheckListBox(&dialog, ID_REPORT_WIZARD_ITEMS, wxDefaultPosition, wxSize(280, 260), texts);
    pLeft->Add(pItems, 1, wxEXPAND);
    auto* pRight = new wxBoxSizer(wxVERTICAL);
    pRight->Add(new wxStaticText(&dialog, wxID_ANY, PromptDialogText(IDS_REPORT_WIZARD_GROUPS_LABEL)));
    auto* pGroups = new wxCheckListBox(&dialog, ID_REPORT_WIZARD_GROUPS, wxDefaultPosition, wxSize(280, 260));
    pRight->Add(pGroups, 1, wxEXPAND);
    pLists->Add(pLeft, 1, wxEXPAND | wxRIGHT, 8);
    pLists->Add(pRight, 1, wxEXPAND);
    pSizer->Add(pLists, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
    pButtons->AddStretchSpacer();
    pButtons->Add(new wxButton(&dialog, wxID_CANCEL), 0, wxRIGHT, 16);
    auto* pFinish = new wxButton(&dialog, ID_REPORT_WIZARD_FINISH, PromptDialogText(IDS_REPORT_WIZARD_FINISH));
    pButtons->Add(pFinish);
    pSizer->Add(pButtons, 0, wxEXPAND | wxALL, 8);
    dialog.SetSizerAndFit(pSizer);
    dialog.CentreOnParent();

    // Finish needs a column; the grouping follows the chosen columns.
    std::vector<std::size_t> shown;
    auto update = [&] {
        ShowGroupChoices(*pItems, *pGroups, items, shown);
        pFinish->Enable(!shown.empty());
        if (!shown.empty()) pFinish->SetDefault();
    };
    update();
    pItems->Bind(wxEVT_CHECKLISTBOX, [&](wxCommandEvent&) { update(); });
    pFinish->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        if (shown.empty()) return;
        answer.title = pTitle->GetValue().utf8_string();
        answer.choices = WizardReportChoices();
        answer.choices.nKind = WizardReportChoices::List;
        for (std::size_t nIndex : shown) answer.choices.items.push_back(items[nIndex].pItem);
        for (unsigned i = 0; i < pGroups->GetCount(); ++i)
            if (pGroups->IsChecked(i)) answer.choices.grouped.push_back(i);
        EndPromptDialog(dialog, wxID_OK);
    });
    const int nCode = runner.Run(dialog, "report-wizard");
    return nCode == wxID_OK ? wxID_OK : wxID_CANCEL;
}
