#include "CrosstabPage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <array>
#include <vector>

#include "AtExpr.h"
#include "CrosstabMetaQuery.h"
#include "NotBuilt.h"
#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/catalog/CatalogTrees.h"
#include "dialogs/query/CalculationPlacementDialog.h"
#include "dialogs/query/CrosstabDialogs.h"
#include "dialogs/query/DialogEnd.h"
#include "dialogs/query/QuerySheetPage.h"
#include "dialogs/query/model/CrosstabPageModel.h"
#include "dialogs/query/PlaceholderColumnDialog.h"
#include "dialogs/query/model/CrosstabTemplatePageModel.h"

namespace querydlg {

namespace {

namespace PC = XtabPageControl;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

wxCheckBoxState BoxState(int nCheck) {
    return nCheck == 1 ? wxCHK_CHECKED : nCheck == 2 ? wxCHK_UNDETERMINED : wxCHK_UNCHECKED;
}
int CheckOf(wxCheckBoxState state) { return state == wxCHK_CHECKED ? 1 : state == wxCHK_UNDETERMINED ? 2 : 0; }

// A page of the crosstab sheet, shown and left as a property page, with
// the three lists of the crosstab (rows, columns, cells) and the row and
// column summary boxes that both crosstab pages show.
class CrosstabSheetPage : public QuerySheetPage {
public:
    CrosstabSheetPage(wxWindow* pParent, CrosstabMetaQuery& metaQuery)
        : QuerySheetPage(pParent), m_metaQuery(metaQuery) {}

protected:
    wxButton* AddButton(wxBoxSizer* pSizer, int nId, UINT nText) {
        auto* pButton = new wxButton(this, nId, Text(nText));
        pSizer->Add(pButton, 0, wxEXPAND | wxBOTTOM, 4);
        return pButton;
    }
    // The lists (rows, columns, cells) and the boxes (rows, columns) by
    // their ids, in a column of their own.
    void AddEdges(wxBoxSizer* pSizer, const std::array<int, 3>& listIds, const std::array<int, 2>& boxIds) {
        static const UINT kTitles[3] = {IDS_XTAB_PAGE_ROWS, IDS_XTAB_PAGE_COLUMNS, IDS_XTAB_PAGE_CELLS};
        static const UINT kBoxes[2] = {IDS_XTAB_ROW_SUMMARIES, IDS_XTAB_COLUMN_SUMMARIES};
        auto* pColumn = new wxBoxSizer(wxVERTICAL);
        for (size_t n = 0; n < m_lists.size(); ++n) {
            pColumn->Add(new wxStaticText(this, wxID_ANY, Text(kTitles[n])), 0, wxLEFT | wxTOP, 4);
            m_lists[n] = new wxListBox(this, listIds[n], wxDefaultPosition, wxSize(200, 80), 0, nullptr, wxLB_EXTENDED);
            pColumn->Add(m_lists[n], 1, wxEXPAND | wxALL, 4);
            m_lists[n]->Bind(wxEVT_LISTBOX, [this, n](wxCommandEvent&) {
                // One list's selection at a time.
                for (size_t other = 0; other < m_lists.size(); ++other)
                    if (other != n) m_lists[other]->SetSelection(wxNOT_FOUND);
                OnEdgeSelected(n);
            });
        }
        for (size_t n = 0; n < m_boxes.size(); ++n) {
            m_boxes[n] = new wxCheckBox(this, boxIds[n], Text(kBoxes[n]), wxDefaultPosition, wxDefaultSize,
                                        wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER);
            pColumn->Add(m_boxes[n], 0, wxALL, 4);
            m_boxes[n]->Bind(wxEVT_CHECKBOX, [this, n](wxCommandEvent&) {
                const CrosstabList edge = n == 0 ? CrosstabList::Rows : CrosstabList::Columns;
                m_boxes[n]->Set3StateValue(
                    BoxState(ClickEdgeSummaries(m_metaQuery, edge, CheckOf(m_boxes[n]->Get3StateValue()))));
            });
        }
        pSizer->Add(pColumn, 1, wxEXPAND | wxALL, 4);
    }
    // The lists and boxes from the meta-query; bound columns indented
    // under their placeholders.
    void ShowEdges() {
        for (size_t n = 0; n < m_lists.size(); ++n) {
            m_entries[n] = CrosstabTreeEntries(m_metaQuery, static_cast<CrosstabList>(n));
            m_lists[n]->Clear();
            for (const CrosstabTreeEntry& entry : m_entries[n])
                m_lists[n]->Append((entry.nParentId != -1 ? wxString("    ") : wxString()) +
                                   wxString::FromUTF8(entry.text.c_str()));
        }
        m_boxes[0]->Set3StateValue(BoxState(EdgeSummaryCheck(m_metaQuery, CrosstabList::Rows)));
        m_boxes[1]->Set3StateValue(BoxState(EdgeSummaryCheck(m_metaQuery, CrosstabList::Columns)));
    }
    void ClearEdgeSelections() {
        for (wxListBox* pList : m_lists) pList->SetSelection(wxNOT_FOUND);
    }
    // The ids of the list's selected entries.
    std::vector<LONG> SelectedIds(size_t n) const {
        wxArrayInt selections;
        m_lists[n]->GetSelections(selections);
        std::vector<LONG> ids;
        for (int nItem : selections)
            if (static_cast<size_t>(nItem) < m_entries[n].size()) ids.push_back(m_entries[n][static_cast<size_t>(nItem)].nId);
        return ids;
    }
    // A list's selection changed (the others' are cleared).
    virtual void OnEdgeSelected(size_t n) = 0;

    CrosstabMetaQuery& m_metaQuery;

private:
    std::array<wxListBox*, 3> m_lists{};
    std::array<std::vector<CrosstabTreeEntry>, 3> m_entries;
    std::array<wxCheckBox*, 2> m_boxes{};
};

class CrosstabPagePanel : public CrosstabSheetPage, private ICrosstabPageHost {
public:
    CrosstabPagePanel(wxWindow* pParent, IWxModalRunner& runner, CrosstabMetaQuery& metaQuery, bool bTemplate,
                      AtCatList* pCatalogRoot, std::function<void(bool)> enableOk, std::function<void()> convert = {})
        : CrosstabSheetPage(pParent, metaQuery),
          m_runner(runner),
          m_model(metaQuery, *this, bTemplate),
          m_enableOk(std::move(enableOk)),
          m_convert(std::move(convert)) {
        auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
        auto* pLeft = new wxBoxSizer(wxVERTICAL);
        pLeft->Add(new wxStaticText(this, wxID_ANY, Text(IDS_XTAB_PAGE_CATALOG)), 0, wxLEFT | wxTOP, 8);
        m_pCatalog = new CatalogItemTree(this, PC::CatalogTree, pCatalogRoot, wxSize(200, 260));
        pLeft->Add(m_pCatalog, 1, wxEXPAND | wxALL, 8);
        pSizer->Add(pLeft, 1, wxEXPAND);

        auto* pMiddle = new wxBoxSizer(wxVERTICAL);
        m_buttons[0] = AddButton(pMiddle, PC::AddToRows, IDS_XTAB_ADD_ROWS);
        m_buttons[1] = AddButton(pMiddle, PC::AddToColumns, IDS_XTAB_ADD_COLUMNS);
        m_buttons[2] = AddButton(pMiddle, PC::AddToCells, IDS_XTAB_ADD_CELLS);
        m_pNew = AddButton(pMiddle, PC::NewCalculation, IDS_XTAB_NEW_CALCULATION);
        m_pEdit = AddButton(pMiddle, PC::EditDefinition, IDS_XTAB_EDIT_DEFINITION);
        m_pRemove = AddButton(pMiddle, PC::Remove, IDS_XTAB_REMOVE);
        m_pSummarization = AddButton(pMiddle, PC::Summarization, IDS_XTAB_SUMMARIZATION);
        m_pAdvanced = AddButton(pMiddle, PC::Advanced, IDS_XTAB_ADVANCED);
        m_pConvert = AddButton(pMiddle, PC::Convert, IDS_XTAB_CONVERT);
        // A template keeps its crosstab form and its own columns.
        m_pAdvanced->Show(!m_model.IsTemplate());
        m_pConvert->Show(!m_model.IsTemplate());
        pSizer->Add(pMiddle, 0, wxALL, 8);

        AddEdges(pSizer, {PC::Rows, PC::Columns, PC::Cells}, {PC::RowSummaries, PC::ColumnSummaries});
        SetSizer(pSizer);
        Wire();
    }

    void OnSetActive() override {
        m_model.Activate();
        Refill();
    }
    bool OnKillActive() override {
        m_model.Leave();
        return true;
    }

private:
    // ---- what the page opens
    std::unique_ptr<AtExpr> RunNewCalculation(const AtExpr*) override {
        return RunCrosstabCalculationEditor(this, m_runner, Referable());
    }
    std::optional<CalculationPlacement> AskPlacement() override { return AskCalculationPlacement(this, m_runner); }
    bool RunEditDefinition(const Column& column) override {
        return RunCrosstabDefinitionEditor(this, m_runner, column, Referable());
    }
    bool RunAdvanced(CrosstabMetaQuery& metaQuery) override {
        return RunAdvancedCrosstab(this, m_runner, metaQuery, AdvancedLaunch::FromCrosstabPage);
    }
    bool RunSummarization(CrosstabMetaQuery& metaQuery, const Column& cell) override {
        return RunCrosstabSummarization(this, m_runner, metaQuery, cell);
    }
    void EnableOK(bool bEnable) override {
        if (m_enableOk) m_enableOk(bEnable);
        if (m_pConvert != nullptr) m_pConvert->Enable(bEnable);
    }
    // The sheet turns the crosstab into a list query once the page's own
    // handler returned.
    void PostConversion() override {
        if (m_convert) m_convert();
    }
    void NoteColumnsChanged(const ColumnList&) override {}

    ColumnList Referable() const {
        ColumnList columns;
        for (CrosstabList list : {CrosstabList::Rows, CrosstabList::Columns, CrosstabList::Cells})
            for (LONG nId : m_model.Ids(list)) columns.push_back(m_model.GetMetaQuery().GetColumn(nId));
        return columns;
    }


    static CrosstabList ListAt(size_t n) { return static_cast<CrosstabList>(n); }
    void OnEdgeSelected(size_t) override { UpdateButtons(); }

    void Wire() {
        for (size_t n = 0; n < m_buttons.size(); ++n)
            m_buttons[n]->Bind(wxEVT_BUTTON, [this, n](wxCommandEvent&) {
                m_model.AddCatalogItems(ListAt(n), m_pCatalog->SelectedNodes());
                Refill();
            });
        m_pCatalog->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this](ZelTreeEvent& event) {
            ClearEdgeSelections();
            UpdateButtons();
            event.Skip();
        });
        m_pNew->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_model.NewCalculation(m_pCatalog->SelectedNodes());
            Refill();
        });
        m_pEdit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            const auto [list, ids] = Selection();
            if (ids.size() == 1) m_model.EditDefinition(list, ids.front());
            Refill();
        });
        m_pRemove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            const auto [list, ids] = Selection();
            m_model.Remove(list, ids);
            Refill();
        });
        m_pSummarization->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            const auto [list, ids] = Selection();
            if (list == CrosstabList::Cells && ids.size() == 1) m_model.Summarization(ids.front());
            Refill();
        });
        m_pAdvanced->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_model.Advanced();
            Refill();
        });
        m_pConvert->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.Convert(); });
    }

    // The list with a selection (cells first, then columns, then rows) and
    // its selected ids.
    std::pair<CrosstabList, std::vector<LONG>> Selection() const {
        for (CrosstabList list : {CrosstabList::Cells, CrosstabList::Columns, CrosstabList::Rows}) {
            std::vector<LONG> ids = SelectedIds(static_cast<size_t>(list));
            if (!ids.empty()) return {list, ids};
        }
        return {CrosstabList::Rows, {}};
    }

    void Refill() {
        ShowEdges();
        m_model.UpdateCompleteness();
        UpdateButtons();
    }

    void UpdateButtons() {
        const auto [list, ids] = Selection();
        const CrosstabPageButtons buttons = m_model.ButtonsFor(ids.empty() ? m_pCatalog->SelectedNodes() : std::vector<AtNode*>{},
                                                               list, ids);
        for (wxButton* pButton : m_buttons) pButton->Enable(buttons.bAdd);
        m_pNew->Enable(buttons.bNewCalculation);
        m_pRemove->Enable(buttons.bRemove);
        m_pEdit->Enable(buttons.bEditDefinition);
        m_pSummarization->Enable(buttons.bSummarization);
        m_pAdvanced->Enable(m_model.CanOpenAdvanced());
    }

    IWxModalRunner& m_runner;
    CrosstabPageModel m_model;
    std::function<void(bool)> m_enableOk;
    std::function<void()> m_convert;
    CatalogItemTree* m_pCatalog = nullptr;
    std::array<wxButton*, 3> m_buttons{};
    wxButton* m_pNew = nullptr;
    wxButton* m_pEdit = nullptr;
    wxButton* m_pRemove = nullptr;
    wxButton* m_pSummarization = nullptr;
    wxButton* m_pAdvanced = nullptr;
    wxButton* m_pConvert = nullptr;
};

// The template page: the two item templates and the three edges of a
// crosstab template.
class CrosstabTemplatePanel : public CrosstabSheetPage, private ICrosstabTemplateHost {
public:
    CrosstabTemplatePanel(wxWindow* pParent, IWxModalRunner& runner, CrosstabMetaQuery& metaQuery,
                          std::function<void(bool)> enableOk, std::function<void()> convert = {})
        : CrosstabSheetPage(pParent, metaQuery),
          m_runner(runner),
          m_model(metaQuery, *this),
          m_enableOk(std::move(enableOk)),
          m_convert(std::move(convert)) {
        namespace TC = XtabTemplateControl;
        auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
        auto* pLeft = new wxBoxSizer(wxVERTICAL);
        pLeft->Add(new wxStaticText(this, TC::Hint, Text(IDS_XTAB_TEMPLATE_HINT)), 0, wxALL, 8);
        m_pTemplates = new wxListBox(this, TC::Templates, wxDefaultPosition, wxSize(180, 80));
        m_pTemplates->Append(Text(IDS_XTAB_TEMPLATE_PLACEHOLDER));
        m_pTemplates->Append(Text(IDS_XTAB_TEMPLATE_CALCULATION));
        pLeft->Add(m_pTemplates, 1, wxEXPAND | wxALL, 8);
        pSizer->Add(pLeft, 1, wxEXPAND);
        auto* pMiddle = new wxBoxSizer(wxVERTICAL);
        m_adds[0] = AddButton(pMiddle, TC::AddToRows, IDS_XTAB_ADD_ROWS);
        m_adds[1] = AddButton(pMiddle, TC::AddToColumns, IDS_XTAB_ADD_COLUMNS);
        m_adds[2] = AddButton(pMiddle, TC::AddToCells, IDS_XTAB_ADD_CELLS);
        m_pEdit = AddButton(pMiddle, TC::Edit, IDS_XTAB_EDIT_DEFINITION);
        m_pRemove = AddButton(pMiddle, TC::Remove, IDS_XTAB_REMOVE);
        m_pConvert = AddButton(pMiddle, TC::Convert, IDS_XTAB_CONVERT);
        pSizer->Add(pMiddle, 0, wxALL, 8);
        AddEdges(pSizer, {TC::Rows, TC::Columns, TC::Cells}, {TC::RowTotals, TC::ColumnTotals});
        SetSizer(pSizer);
        Wire();
    }

    void OnSetActive() override {
        m_model.Activate();
        Refill();
        m_model.UpdateCompleteness();
    }
    bool OnKillActive() override {
        m_model.Leave();
        return true;
    }

private:
    std::optional<Column> RunPlaceholderEdit(const Column& placeholder) override {
        return RunPlaceholderColumnDialog(this, m_runner, placeholder, &m_model.GetMetaQuery());
    }
    std::unique_ptr<AtExpr> RunNewCalculation() override {
        return RunCrosstabCalculationEditor(this, m_runner, EdgeColumns());
    }
    bool RunEditDefinition(const Column& column) override {
        return RunCrosstabDefinitionEditor(this, m_runner, column, EdgeColumns());
    }
    void EnableOK(bool bEnable) override {
        if (m_enableOk) m_enableOk(bEnable);
        if (m_pConvert != nullptr) m_pConvert->Enable(bEnable);
    }
    void PostConversion() override {
        if (m_convert) m_convert();
    }
    void ColumnsChanged(ColumnChange, const Column&) override { Refill(); }
    void OnEdgeSelected(size_t n) override {
        m_nActive = static_cast<int>(n);
        m_pTemplates->SetSelection(wxNOT_FOUND);
        UpdateButtons();
    }

    ColumnList EdgeColumns() const {
        ColumnList columns;
        for (CrosstabList list : {CrosstabList::Rows, CrosstabList::Columns, CrosstabList::Cells})
            for (LONG nId : m_model.Ids(list)) columns.push_back(m_model.GetMetaQuery().GetColumn(nId));
        return columns;
    }


    void Wire() {
        for (size_t n = 0; n < m_adds.size(); ++n)
            m_adds[n]->Bind(wxEVT_BUTTON, [this, n](wxCommandEvent&) {
                const int nTemplate = m_pTemplates->GetSelection();
                if (nTemplate == wxNOT_FOUND) return;
                m_model.AddFromTemplate(static_cast<ItemTemplate>(nTemplate), static_cast<CrosstabList>(n));
                Refill();
            });
        m_pTemplates->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
            m_nActive = -1;
            ClearEdgeSelections();
            UpdateButtons();
        });
        m_pRemove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            if (m_nActive < 0) return;
            m_model.Remove(static_cast<CrosstabList>(m_nActive), ActiveSelection());
            Refill();
        });
        m_pEdit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            const std::vector<LONG> ids = ActiveSelection();
            if (m_nActive >= 0 && !ids.empty()) m_model.Edit(static_cast<CrosstabList>(m_nActive), ids.front());
            Refill();
        });
        m_pConvert->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.Convert(); });
    }

    std::vector<LONG> ActiveSelection() const {
        return m_nActive < 0 ? std::vector<LONG>{} : SelectedIds(static_cast<size_t>(m_nActive));
    }

    void Refill() {
        ShowEdges();
        UpdateButtons();
    }

    void UpdateButtons() {
        const bool bTemplate = m_pTemplates->GetSelection() != wxNOT_FOUND;
        for (wxButton* pButton : m_adds) pButton->Enable(bTemplate);
        const std::vector<LONG> ids = ActiveSelection();
        m_pRemove->Enable(!ids.empty());
        m_pEdit->Enable(ids.size() == 1);
    }

    IWxModalRunner& m_runner;
    CrosstabTemplatePageModel m_model;
    std::function<void(bool)> m_enableOk;
    std::function<void()> m_convert;
    wxListBox* m_pTemplates = nullptr;
    std::array<wxButton*, 3> m_adds{};
    wxButton* m_pEdit = nullptr;
    wxButton* m_pRemove = nullptr;
    wxButton* m_pConvert = nullptr;
    int m_nActive = -1;  // the edge list with the selection, -1 the templates
};

// The sheet of a crosstab query: its Crosstab page.
class CrosstabQueryDialog : public wxDialog {
public:
    CrosstabQueryDialog(wxWindow* pParent, IWxModalRunner& runner, CrosstabMetaQuery& metaQuery, bool bTemplate,
                        AtCatList* pCatalogRoot)
        : wxDialog(pParent, wxID_ANY, Text(IDS_QUERY_DIALOG_TITLE), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pBook = new wxNotebook(this, XtabTemplateControl::Sheet);
        const auto enableOk = [this](bool bEnable) {
            if (wxWindow* pOk = FindWindow(wxID_OK)) pOk->Enable(bEnable);
        };
        // A template's own page comes first.
        if (bTemplate) AddPage(new CrosstabTemplatePanel(m_pBook, runner, metaQuery, enableOk), IDS_XTAB_TEMPLATE_TITLE);
        AddPage(new CrosstabPagePanel(m_pBook, runner, metaQuery, bTemplate, pCatalogRoot, enableOk),
                IDS_XTAB_PAGE_TITLE);
        pSizer->Add(m_pBook, 1, wxEXPAND | wxALL, 8);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizerAndFit(pSizer);
        m_pages.front()->OnSetActive();
        m_pBook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
            if (event.GetOldSelection() >= 0) m_pages[static_cast<size_t>(event.GetOldSelection())]->OnKillActive();
            if (event.GetSelection() >= 0) m_pages[static_cast<size_t>(event.GetSelection())]->OnSetActive();
            event.Skip();
        });
        // Leaving the sheet by OK leaves the page first.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            const int nPage = m_pBook->GetSelection();
            if (nPage >= 0) m_pages[static_cast<size_t>(nPage)]->OnKillActive();
            EndDialogWith(*this, wxID_OK);
        }, wxID_OK);
        CentreOnParent();
    }

private:
    void AddPage(CrosstabSheetPage* pPage, UINT nTitle) {
        m_pBook->AddPage(pPage, Text(nTitle));
        m_pages.push_back(pPage);
    }

    wxNotebook* m_pBook = nullptr;
    std::vector<CrosstabSheetPage*> m_pages;
};

}  // namespace

std::vector<std::pair<QuerySheetPage*, UINT>> MakeCrosstabPages(wxWindow* pBook, IWxModalRunner& runner,
                                                               CrosstabMetaQuery& metaQuery, bool bTemplate,
                                                               AtCatList* pCatalogRoot, const CrosstabPageHooks& hooks) {
    std::vector<std::pair<QuerySheetPage*, UINT>> pages;
    if (bTemplate)
        pages.emplace_back(new CrosstabTemplatePanel(pBook, runner, metaQuery, hooks.enableOk, hooks.convertToList),
                           IDS_XTAB_TEMPLATE_TITLE);
    pages.emplace_back(
        new CrosstabPagePanel(pBook, runner, metaQuery, bTemplate, pCatalogRoot, hooks.enableOk, hooks.convertToList),
        IDS_XTAB_PAGE_TITLE);
    return pages;
}

bool RunCrosstabSheet(wxWindow* pParent, IWxModalRunner& runner, CrosstabMetaQuery& metaQuery, bool bTemplate,
                      AtCatList* pCatalogRoot) {
    CrosstabQueryDialog dialog(pParent, runner, metaQuery, bTemplate, pCatalogRoot);
    return runner.Run(dialog, "query-dialog") == wxID_OK;
}

QueryEditModel::Applied RunCrosstabQueryDialog(wxWindow* pParent, IWxModalRunner& runner, CrosstabEditModel& model,
                                               AtCatList* pCatalogRoot) {
    if (!RunCrosstabSheet(pParent, runner, model.GetMetaQuery(), model.IsTemplate(), pCatalogRoot))
        return QueryEditModel::Applied::Nothing;
    return model.Apply();
}

QueryEditModel::Applied EditCrosstabQuery(wxWindow* pParent, IWxModalRunner& runner, AtPowerQuery& query,
                                          const CrosstabAppliedStep& afterApply, AtCatList* pCatalogRoot) {
    CrosstabEditModel model(query);
    const QueryEditModel::Applied applied = RunCrosstabQueryDialog(pParent, runner, model, pCatalogRoot);
    if (applied != QueryEditModel::Applied::Nothing && afterApply) afterApply(model, applied);
    return applied;
}

}  // namespace querydlg
