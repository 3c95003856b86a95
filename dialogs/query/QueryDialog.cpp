#include "QueryDialog.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <functional>
#include <vector>

#include "WxModal.h"
#include "AtPowerQuery.h"
#include "ListMetaQuery.h"
#include "NotBuilt.h"
#include "QueryCatalogSession.h"
#include "dialogs/query/CrosstabPage.h"
#include "dialogs/query/QueryAccessPages.h"
#include "dialogs/query/SnapshotDataPage.h"
#include "dialogs/catalog/CatalogTrees.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/query/model/QueryEditModel.h"

namespace querydlg {

namespace {

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
wxString Utf8(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

const Comparison kComparisons[] = {Comparison::Equal,   Comparison::NotEqual, Comparison::Less,
                                   Comparison::LessEqual, Comparison::Greater, Comparison::GreaterEqual};
const char* const kComparisonTexts[] = {"=", "<>", "<", "<=", ">", ">="};

// The sheet: the pages share the model and are filled again from it
// whenever another page changed it, as they are shown.
class QueryDialog : public wxDialog, private IAccessPageSheet {
public:
    QueryDialog(wxWindow* pParent, QueryEditModel& model, QueryPage startPage, AtCatList* pCatalogRoot)
        : wxDialog(pParent, wxID_ANY, Text(IDS_QUERY_DIALOG_TITLE), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_model(model),
          m_pCatalogRoot(pCatalogRoot),
          m_accessModel(model.GetMetaQuery(), *this, model.GetQuery().GetCatalogSession().GetCatFile() != nullptr),
          m_dataSourceModel(model.GetMetaQuery()) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pBook = new wxNotebook(this, kQueryNotebookId);
        m_pBook->AddPage(MakeDataPage(), Text(IDS_QUERY_PAGE_DATA));
        m_pBook->AddPage(MakeGroupPage(), Text(IDS_QUERY_PAGE_GROUP));
        m_pBook->AddPage(MakeFilterPage(), Text(IDS_QUERY_PAGE_FILTER));
        m_pBook->AddPage(MakeSortPage(), Text(IDS_QUERY_PAGE_SORT));
        m_pBook->AddPage(MakeSqlPage(), Text(IDS_QUERY_PAGE_SQL));
        m_pAccessPage = new AccessPagePanel(m_pBook, m_accessModel);
        m_pBook->AddPage(m_pAccessPage, Text(IDS_QUERY_PAGE_ACCESS));
        m_pBook->AddPage(new DataSourcePagePanel(m_pBook, m_dataSourceModel), Text(IDS_QUERY_PAGE_DATA_SOURCE));
        pSizer->Add(m_pBook, 1, wxEXPAND | wxALL, 8);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizerAndFit(pSizer);
        m_pBook->SetSelection(static_cast<size_t>(startPage));
        m_pBook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
            // The access page is left or shown as a page of a property sheet.
            const int nAccess = static_cast<int>(QueryPage::Access);
            if (event.GetOldSelection() == nAccess) m_pAccessPage->OnKillActive();
            if (event.GetSelection() == nAccess) m_pAccessPage->OnSetActive();
            Refill();
            event.Skip();
        });
        Refill();
        CentreOnParent();
    }

private:
    // A list query's sheet keeps its pages whatever the access mode: it has
    // no calculation placement to move, and its pages are filled again from
    // the model as they are shown.
    void OnAccessModeChanged() override {}
    void PostQueryConversion(int) override {
        CallAfter([this] { Refill(); });
    }

    // Every list of every page, from the model.
    void Refill() {
        m_columns = m_model.Columns();
        m_pDataList->Clear();
        m_pGroupList->Clear();
        m_pFilterColumn->Clear();
        m_pSortColumn->Clear();
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const wxString name = Utf8(m_columns[i].name);
            m_pDataList->Append(name);
            m_pGroupList->Append(name);
            m_pGroupList->Check(static_cast<unsigned>(i), m_columns[i].bGrouped);
            m_pFilterColumn->Append(name);
            m_pSortColumn->Append(name);
        }
        if (!m_columns.empty()) {
            m_pFilterColumn->SetSelection(0);
            m_pSortColumn->SetSelection(0);
        }
        ShowSortOfSelection();
        // The SQL needs the working copy of the query; it is made only once
        // the SQL page is shown.
        if (m_pBook->GetSelection() != static_cast<int>(QueryPage::Sql)) return;
        std::string sql;
        if (m_model.GeneratedSql(sql))
            m_pSqlText->ChangeValue(Utf8(sql));
        else
            m_pSqlText->ChangeValue(Text(IDS_QUERY_SQL_FAILED) + " " + Utf8(sql));
    }

    LONG SelectedId(int nSelection) const {
        return nSelection >= 0 && static_cast<size_t>(nSelection) < m_columns.size() ? m_columns[nSelection].nId : -1;
    }

    void ShowSortOfSelection() {
        const LONG nId = SelectedId(m_pSortColumn->GetSelection());
        int nDirection = 0;
        for (const ColumnEntry& entry : m_columns)
            if (entry.nId == nId) nDirection = entry.nSortDirection;
        m_pSortDirection->SetSelection(nDirection);
    }

    // The catalog's items on the left, the query's columns on the right:
    // Add, a double click on an item or a drag of items onto the columns
    // makes columns of the chosen items.
    wxPanel* MakeDataPage() {
        auto* pPage = new wxPanel(m_pBook);
        auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
        auto* pItems = new wxBoxSizer(wxVERTICAL);
        m_pItemTree = new CatalogItemTree(pPage, kDataItemTreeId, m_pCatalogRoot, wxSize(220, 200));
        m_pAdd = new wxButton(pPage, kDataAddId, Text(IDS_QUERY_DATA_ADD));
        m_pAdd->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddSelectedItems(); });
        m_pItemTree->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this](ZelTreeEvent& event) {
            ShowItemButtons();
            event.Skip();
        });
        m_pItemTree->Bind(ZEL_EVT_TREE_ITEM_DBLCLICKED, [this](ZelTreeEvent& event) {
            // A folder opens and closes; an item becomes a column.
            if (AddableSelection()) AddSelectedItems();
            event.Skip();
        });
        m_pItemTree->Bind(ZEL_EVT_TREE_ITEM_DROPPED, [this](ZelTreeEvent& event) {
            // The columns' list is no tree: a drop there arrives as a drop
            // outside every tree, told apart by the point it ended on.
            if (wxFindWindowAtPoint(wxGetMousePosition()) == m_pDataList) AddSelectedItems();
            event.Skip();
        });
        pItems->Add(m_pItemTree, 1, wxEXPAND | wxALL, 8);
        pItems->Add(m_pAdd, 0, wxLEFT | wxBOTTOM, 8);
        auto* pColumns = new wxBoxSizer(wxVERTICAL);
        m_pDataList = new wxListBox(pPage, kDataListId, wxDefaultPosition, wxSize(240, 200));
        auto* pRemove = new wxButton(pPage, kDataRemoveId, Text(IDS_QUERY_DATA_REMOVE));
        pRemove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            if (m_model.RemoveColumn(SelectedId(m_pDataList->GetSelection()))) Refill();
        });
        pColumns->Add(m_pDataList, 1, wxEXPAND | wxALL, 8);
        pColumns->Add(pRemove, 0, wxLEFT | wxBOTTOM, 8);
        pSizer->Add(pItems, 1, wxEXPAND);
        pSizer->Add(pColumns, 1, wxEXPAND);
        pPage->SetSizer(pSizer);
        m_pAdd->Enable(false);
        return pPage;
    }

    bool AddableSelection() const {
        for (AtNode* pNode : m_pItemTree->SelectedNodes())
            if (QueryEditModel::CanAddItem(*pNode)) return true;
        return false;
    }

    void ShowItemButtons() { m_pAdd->Enable(AddableSelection()); }

    // The new columns, then the neutral state: nothing chosen on the left.
    void AddSelectedItems() {
        if (m_model.AddCatalogItems(m_pItemTree->SelectedNodes()).empty()) return;
        m_pItemTree->Book().ClearSelection();
        m_pAdd->Enable(false);
        Refill();
    }

    wxPanel* MakeGroupPage() {
        auto* pPage = new wxPanel(m_pBook);
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        pSizer->Add(new wxStaticText(pPage, wxID_ANY, Text(IDS_QUERY_GROUP_LABEL)), 0, wxLEFT | wxTOP, 8);
        m_pGroupList = new wxCheckListBox(pPage, kGroupListId, wxDefaultPosition, wxSize(320, 160));
        m_pGroupList->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) {
            const int nItem = event.GetInt();
            m_model.SetGrouped(SelectedId(nItem), m_pGroupList->IsChecked(static_cast<unsigned>(nItem)));
            Refill();
        });
        pSizer->Add(m_pGroupList, 1, wxEXPAND | wxALL, 8);
        pPage->SetSizer(pSizer);
        return pPage;
    }

    wxPanel* MakeFilterPage() {
        auto* pPage = new wxPanel(m_pBook);
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        auto* pRow = new wxBoxSizer(wxHORIZONTAL);
        m_pFilterColumn = new wxChoice(pPage, kFilterColumnId);
        m_pFilterComparison = new wxChoice(pPage, kFilterComparisonId);
        for (const char* lpszText : kComparisonTexts) m_pFilterComparison->Append(lpszText);
        m_pFilterComparison->SetSelection(0);
        m_pFilterValue = new wxTextCtrl(pPage, kFilterValueId, wxEmptyString, wxDefaultPosition, wxSize(140, -1));
        pRow->Add(m_pFilterColumn, 1, wxRIGHT, 4);
        pRow->Add(m_pFilterComparison, 0, wxRIGHT, 4);
        pRow->Add(m_pFilterValue, 1);
        auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
        auto* pApply = new wxButton(pPage, kFilterApplyId, Text(IDS_QUERY_FILTER_APPLY));
        auto* pClear = new wxButton(pPage, kFilterClearId, Text(IDS_QUERY_FILTER_CLEAR));
        pApply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            const int nComparison = m_pFilterComparison->GetSelection();
            if (nComparison < 0) return;
            if (m_model.SetDetailFilter(SelectedId(m_pFilterColumn->GetSelection()), kComparisons[nComparison],
                                        m_pFilterValue->GetValue().utf8_string()))
                Refill();
        });
        pClear->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_model.ClearDetailFilter();
            Refill();
        });
        pButtons->Add(pApply, 0, wxRIGHT, 4);
        pButtons->Add(pClear);
        m_pFilterText = new wxStaticText(pPage, kFilterTextId, wxEmptyString);
        pSizer->Add(pRow, 0, wxEXPAND | wxALL, 8);
        pSizer->Add(pButtons, 0, wxLEFT | wxRIGHT, 8);
        pSizer->Add(m_pFilterText, 0, wxALL, 8);
        pPage->SetSizer(pSizer);
        return pPage;
    }

    wxPanel* MakeSortPage() {
        auto* pPage = new wxPanel(m_pBook);
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pSortColumn = new wxChoice(pPage, kSortColumnId);
        const wxString directions[] = {Text(IDS_QUERY_SORT_NONE), Text(IDS_QUERY_SORT_ASCENDING),
                                       Text(IDS_QUERY_SORT_DESCENDING)};
        m_pSortDirection = new wxRadioBox(pPage, kSortDirectionId, wxEmptyString, wxDefaultPosition, wxDefaultSize, 3,
                                          directions, 1);
        m_pSortColumn->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowSortOfSelection(); });
        m_pSortDirection->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) {
            const int nColumn = m_pSortColumn->GetSelection();
            if (m_model.SetSortDirection(SelectedId(nColumn), m_pSortDirection->GetSelection())) {
                Refill();
                m_pSortColumn->SetSelection(nColumn);
                ShowSortOfSelection();
            }
        });
        pSizer->Add(m_pSortColumn, 0, wxEXPAND | wxALL, 8);
        pSizer->Add(m_pSortDirection, 0, wxALL, 8);
        pPage->SetSizer(pSizer);
        return pPage;
    }

    wxPanel* MakeSqlPage() {
        auto* pPage = new wxPanel(m_pBook);
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pSqlText = new wxTextCtrl(pPage, kSqlTextId, wxEmptyString, wxDefaultPosition, wxSize(420, 200),
                                    wxTE_MULTILINE | wxTE_READONLY);
        pSizer->Add(m_pSqlText, 1, wxEXPAND | wxALL, 8);
        pPage->SetSizer(pSizer);
        return pPage;
    }

    QueryEditModel& m_model;
    AtCatList* m_pCatalogRoot;
    AccessPageModel m_accessModel;
    DataSourcePageModel m_dataSourceModel;
    AccessPagePanel* m_pAccessPage = nullptr;
    std::vector<ColumnEntry> m_columns;
    wxNotebook* m_pBook = nullptr;
    CatalogItemTree* m_pItemTree = nullptr;
    wxButton* m_pAdd = nullptr;
    wxListBox* m_pDataList = nullptr;
    wxCheckListBox* m_pGroupList = nullptr;
    wxChoice* m_pFilterColumn = nullptr;
    wxChoice* m_pFilterComparison = nullptr;
    wxTextCtrl* m_pFilterValue = nullptr;
    wxStaticText* m_pFilterText = nullptr;
    wxChoice* m_pSortColumn = nullptr;
    wxRadioBox* m_pSortDirection = nullptr;
    wxTextCtrl* m_pSqlText = nullptr;
};

}  // namespace

QueryEditModel::Applied RunQueryDialog(wxWindow* pParent, IWxModalRunner& runner, QueryEditModel& model,
                                       QueryPage startPage, AtCatList* pCatalogRoot) {
    QueryDialog dialog(pParent, model, startPage, pCatalogRoot);
    JoinSnapshotDataPage(dialog, runner, model);
    if (runner.Run(dialog, "query-dialog") != wxID_OK) return QueryEditModel::Applied::Nothing;
    return model.Apply();
}

QueryEditModel::Applied EditListQuery(wxWindow* pParent, IWxModalRunner& runner, AtPowerQuery& query,
                                      QueryPage startPage, const QueryAppliedStep& afterApply,
                                      AtCatList* pCatalogRoot) {
    // A crosstab query is edited on its Crosstab page (CrosstabPage.h). The
    // caller's step takes a list edit: a working copy of the crosstab,
    // which only that step could put in the report's place, would be lost.
    if (query.IsXtabQuery())
        return EditCrosstabQuery(
            pParent, runner, query,
            [](CrosstabEditModel&, QueryEditModel::Applied applied) {
                if (applied == QueryEditModel::Applied::IntoWorkingCopy) ZEL_NOT_BUILT();
            },
            pCatalogRoot);
    QueryEditModel model(query);
    const QueryEditModel::Applied applied = RunQueryDialog(pParent, runner, model, startPage, pCatalogRoot);
    if (applied != QueryEditModel::Applied::Nothing && afterApply) afterApply(model, applied);
    return applied;
}

}  // namespace querydlg
