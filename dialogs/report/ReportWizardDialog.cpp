#include "ReportWizardDialog.h"

#include <algorithm>
#include <iterator>

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "WxModal.h"
#include "dialogs/report/model/WizardCrosstabEdges.h"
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

// The crosstab page: the three edge lists, each with its add button, and Remove.
struct CrosstabPage {
    wxBoxSizer* pSizer = nullptr;
    wxListBox* lists[3] = {};
    wxButton* adds[3] = {};
    wxButton* pRemove = nullptr;
};

CrosstabPage MakeCrosstabPage(wxDialog& dialog) {
    CrosstabPage page;
    page.pSizer = new wxBoxSizer(wxVERTICAL);
    const struct {
        UINT nLabel, nAdd;
        int nList, nAddId;
    } edges[3] = {
        {IDS_REPORT_WIZARD_ROWS_LABEL, IDS_REPORT_WIZARD_ADD_ROWS, ID_REPORT_WIZARD_ROWS, ID_REPORT_WIZARD_ADD_ROWS},
        {IDS_REPORT_WIZARD_COLUMNS_LABEL, IDS_REPORT_WIZARD_ADD_COLUMNS, ID_REPORT_WIZARD_COLUMNS,
         ID_REPORT_WIZARD_ADD_COLUMNS},
        {IDS_REPORT_WIZARD_CELLS_LABEL, IDS_REPORT_WIZARD_ADD_CELLS, ID_REPORT_WIZARD_CELLS, ID_REPORT_WIZARD_ADD_CELLS},
    };
    for (int n = 0; n < 3; ++n) {
        auto* pRow = new wxBoxSizer(wxHORIZONTAL);
        pRow->Add(new wxStaticText(&dialog, wxID_ANY, PromptDialogText(edges[n].nLabel)), 1, wxALIGN_BOTTOM);
        page.adds[n] = new wxButton(&dialog, edges[n].nAddId, PromptDialogText(edges[n].nAdd));
        pRow->Add(page.adds[n]);
        page.pSizer->Add(pRow, 0, wxEXPAND | wxTOP, n == 0 ? 0 : 4);
        page.lists[n] = new wxListBox(&dialog, edges[n].nList, wxDefaultPosition, wxSize(280, 70));
        page.pSizer->Add(page.lists[n], 1, wxEXPAND);
    }
    page.pRemove = new wxButton(&dialog, ID_REPORT_WIZARD_REMOVE, PromptDialogText(IDS_REPORT_WIZARD_REMOVE));
    page.pSizer->Add(page.pRemove, 0, wxALIGN_RIGHT | wxTOP, 4);
    return page;
}

void ShowEdges(CrosstabPage& page, const WizardCrosstabEdges& edges, const std::vector<WizardCatalogItem>& all) {
    // Refilled on every change; a selection stays while its line exists.
    for (int n = 0; n < 3; ++n) {
        const int nSelected = page.lists[n]->GetSelection();
        page.lists[n]->Clear();
        for (std::size_t nItem : edges.Of(static_cast<WizardCrosstabEdges::Edge>(n)))
            page.lists[n]->Append(ItemText(all[nItem]));
        if (nSelected != wxNOT_FOUND && static_cast<unsigned>(nSelected) < page.lists[n]->GetCount())
            page.lists[n]->SetSelection(nSelected);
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
    CrosstabPage page = MakeCrosstabPage(dialog);
    pLists->Add(pLeft, 1, wxEXPAND | wxRIGHT, 8);
    pLists->Add(pRight, 1, wxEXPAND);
    pLists->Add(page.pSizer, 1, wxEXPAND);
    pSizer->Add(pLists, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
    pButtons->AddStretchSpacer();
    pButtons->Add(new wxButton(&dialog, wxID_CANCEL), 0, wxRIGHT, 16);
    auto* pFinish = new wxButton(&dialog, ID_REPORT_WIZARD_FINISH, PromptDialogText(IDS_REPORT_WIZARD_FINISH));
    pButtons->Add(pFinish);
    pSizer->Add(pButtons, 0, wxEXPAND | wxALL, 8);
    dialog.SetSizerAndFit(pSizer);
    dialog.CentreOnParent();

    // Finish needs a list column, or a complete crosstab; the grouping
    // follows the chosen columns.
    std::vector<std::size_t> shown;
    WizardCrosstabEdges edges;
    auto canFinish = [&] { return pCrosstab->GetValue() ? edges.IsComplete() : !shown.empty(); };
    auto update = [&] {
        const bool bCrosstab = pCrosstab->GetValue();
        ShowGroupChoices(*pItems, *pGroups, items, shown);
        ShowEdges(page, edges, items);
        pLists->Show(pRight, !bCrosstab, true);
        pLists->Show(page.pSizer, bCrosstab, true);
        const bool bSelected = pItems->GetSelection() != wxNOT_FOUND &&
                               !edges.Holds(static_cast<std::size_t>(pItems->GetSelection()));
        for (int n = 0; n < 3; ++n)
            page.adds[n]->Enable(bSelected && edges.CanAdd(static_cast<WizardCrosstabEdges::Edge>(n)));
        page.pRemove->Enable(std::any_of(std::begin(page.lists), std::end(page.lists),
                                         [](wxListBox* p) { return p->GetSelection() != wxNOT_FOUND; }));
        pFinish->Enable(canFinish());
        if (canFinish()) pFinish->SetDefault();
        dialog.Layout();
    };
    update();
    pItems->Bind(wxEVT_CHECKLISTBOX, [&](wxCommandEvent&) { update(); });
    pItems->Bind(wxEVT_LISTBOX, [&](wxCommandEvent&) { update(); });
    pList->Bind(wxEVT_RADIOBUTTON, [&](wxCommandEvent&) { update(); });
    pCrosstab->Bind(wxEVT_RADIOBUTTON, [&](wxCommandEvent&) { update(); });
    for (int n = 0; n < 3; ++n) {
        page.lists[n]->Bind(wxEVT_LISTBOX, [&](wxCommandEvent&) { update(); });
        page.adds[n]->Bind(wxEVT_BUTTON, [&, n](wxCommandEvent&) {
            const int nLine = pItems->GetSelection();
            if (nLine == wxNOT_FOUND) return;
            edges.Add(static_cast<std::size_t>(nLine), static_cast<WizardCrosstabEdges::Edge>(n));
            update();
        });
    }
    page.pRemove->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        // The first edge list with a selection, in the order rows, columns, cells.
        for (int n = 0; n < 3; ++n) {
            const int nLine = page.lists[n]->GetSelection();
            if (nLine == wxNOT_FOUND) continue;
            edges.Remove(edges.Of(static_cast<WizardCrosstabEdges::Edge>(n))[static_cast<std::size_t>(nLine)]);
            page.lists[n]->SetSelection(wxNOT_FOUND);
            break;
        }
        update();
    });
    pFinish->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        if (!canFinish()) return;
        answer.title = pTitle->GetValue().utf8_string();
        if (pCrosstab->GetValue()) {
            std::vector<AtExpr*> catalogItems;
            for (const WizardCatalogItem& item : items) catalogItems.push_back(item.pItem);
            answer.choices = edges.Choices(catalogItems);
        } else {
            answer.choices = WizardReportChoices();
            answer.choices.nKind = WizardReportChoices::List;
            for (std::size_t nIndex : shown) answer.choices.items.push_back(items[nIndex].pItem);
            for (unsigned i = 0; i < pGroups->GetCount(); ++i)
                if (pGroups->IsChecked(i)) answer.choices.grouped.push_back(i);
        }
        EndPromptDialog(dialog, wxID_OK);
    });
    const int nCode = runner.Run(dialog, "report-wizard");
    return nCode == wxID_OK ? wxID_OK : wxID_CANCEL;
}
