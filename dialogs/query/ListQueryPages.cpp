#include "ListQueryPages.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AtColumnRef.h"
#include "ArchiveMode.h"
#include "Cloning.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "expreditor/model/ExprEdit.h"
#include "ColumnKinds.h"
#include "ColumnVisitors.h"
#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQRef.h"
#include "AtQCol.h"
#include "AtQueryBuilder.h"
#include "data/errors/QueryExeError.h"
#include "CrosstabMetaQuery.h"
#include "ListMetaQuery.h"
#include "MetaQuery.h"
#include "MetaQueryConverter.h"
#include "ClipboardData.h"
#include "ZelClipboard.h"
#include "ZelService.h"
#include "QueryCatalogSession.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/report/AnnotationServer.h"
#include "dialogs/catalog/CatalogTrees.h"
#include "dialogs/query/AddJoinDialog.h"
#include "dialogs/query/CatalogViewControls.h"
#include "dialogs/query/CrosstabDialogs.h"
#include "dialogs/query/EditDefinitionDialog.h"
#include "dialogs/query/ExpressionEditorDialogs.h"
#include "dialogs/query/QueryDialog.h"
#include "dialogs/query/model/GroupPageModel.h"
#include "dialogs/query/model/ProfileStatistics.h"
#include "dialogs/query/model/QueryEditModel.h"
#include "dialogs/query/model/SortPageDrag.h"
#include "controls/BitmapButtons.h"
#include "controls/DialogPictures.h"
#include "controls/Lists.h"
#include "controls/ZelTreeCtrl.h"
#include "GroupingItem.h"

namespace querydlg {

namespace {

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
wxString Utf8(const CString& text) { return wxString::FromUTF8(text.GetString()); }

constexpr int kBlobType = 8;

// The meta-query's columns as the items an expression editor offers.
std::vector<ExprDataItem> MetaQueryItems(const MetaQuery& metaQuery) {
    std::vector<ExprDataItem> items;
    std::vector<LONG> ids;
    metaQuery.GetColumnIds(ids);
    for (LONG nId : ids) {
        const Column column = metaQuery.GetColumn(nId);
        ExprDataItem item;
        item.own = TRUE;
        item.columnId = nId;
        item.text = column.GetName();
        // A column the dialog added has no query column yet: the editor
        // refers to the meta-query's column, which the query builder turns
        // into the query column it writes.
        item.makeColumnRef = [column]() -> AtValue* {
            return new AtColumnRef(column.GetBody(), nullptr, column.GetName(), 0);
        };
        items.push_back(item);
    }
    return items;
}

ExprEditContext EditorContext(MetaQuery& metaQuery, AtCatList* pCatalogRoot, bool bHasReport) {
    ExprEditContext context;
    context.query = metaQuery.GetQuery();
    context.hasCatalog = pCatalogRoot != nullptr;
    context.catalogFolders = pCatalogRoot;
    context.hasReportDocument = bHasReport ? TRUE : FALSE;
    return context;
}

}  // namespace

ExpressionEditorSetup MetaQueryEditorSetup(MetaQuery& metaQuery, AtCatList* pCatalogRoot, bool bHasReport) {
    ExpressionEditorSetup setup;
    setup.context = EditorContext(metaQuery, pCatalogRoot, bHasReport);
    setup.items = MetaQueryItems(metaQuery);
    return setup;
}

namespace {

wxButton* AddButton(wxWindow* pParent, wxSizer* pSizer, int nId, UINT nText) {
    auto* pButton = new wxButton(pParent, nId, Text(nText));
    pSizer->Add(pButton, 0, wxEXPAND | wxBOTTOM, 4);
    return pButton;
}

// ------------------------------------------------------------------ Data

class DataPage : public QuerySheetPage {
public:
    DataPage(wxWindow* pParent, IWxModalRunner& runner, QueryEditModel& model, const DataPageSetup& setup)
        : QuerySheetPage(pParent), m_runner(runner), m_model(model), m_setup(setup) {
        auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
        auto* pItems = new wxBoxSizer(wxVERTICAL);
        // The items come from the catalog's folders or from the local data
        // files of a folder (each file a folder of its columns).
        m_pView = std::make_unique<CatalogViewControls>(
            *this, runner, *pItems, CatalogViewIds{kDataSourceId, kDataFolderId, kDataFolderPathId});
        m_pItemTree = new CatalogItemTree(this, kDataItemTreeId, setup.pCatalogRoot, wxSize(220, 240));
        m_pView->Attach(*m_pItemTree);
        pItems->Add(m_pItemTree, 1, wxEXPAND | wxALL, 8);
        pSizer->Add(pItems, 1, wxEXPAND);
        auto* pButtons = new wxBoxSizer(wxVERTICAL);
        m_pAdd = AddButton(this, pButtons, kDataAddId, IDS_QUERY_DATA_ADD);
        m_pRemove = AddButton(this, pButtons, kDataRemoveId, IDS_QUERY_DATA_REMOVE);
        m_pCalculation = AddButton(this, pButtons, kDataCalculationId, IDS_QUERY_DATA_CALCULATION);
        m_pSummary = AddButton(this, pButtons, kDataSummaryId, IDS_QUERY_DATA_SUMMARY);
        m_pEdit = AddButton(this, pButtons, kDataEditId, IDS_QUERY_DATA_EDIT_DEFINITION);
        m_pMark = AddButton(this, pButtons, kDataMarkId, IDS_QUERY_DATA_MARK);
        m_pUp = AddButton(this, pButtons, kDataUpId, IDS_QUERY_DATA_UP);
        m_pDown = AddButton(this, pButtons, kDataDownId, IDS_QUERY_DATA_DOWN);
        m_pConvert = AddButton(this, pButtons, kDataConvertId, IDS_QUERY_DATA_CONVERT);
        m_pJoin = AddButton(this, pButtons, kDataJoinId, IDS_QUERY_DATA_ADD_JOIN);
        pSizer->Add(pButtons, 0, wxALL, 8);
        // The columns: a drag reorders them, with Ctrl held it copies them,
        // and items of the item tree dropped here become columns where they
        // fall. Marked columns show in bold; the columns bound into a
        // placeholder hang under it.
        m_pList = new CZelTreeCtrl<ColumnImpl>(this, kDataListId, wxDefaultPosition, wxSize(220, 240));
        m_pList->SetDragDropOptions(true, true, false, true, false);
        pSizer->Add(m_pList, 1, wxEXPAND | wxALL, 8);
        SetSizer(pSizer);
        Wire();
    }

    void OnSetActive() override { Refill(); }

private:
    void Wire() {
        m_pAdd->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddSelectedItems(); });
        m_pItemTree->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this](ZelTreeEvent& event) {
            m_pList->Book().ClearSelection();
            UpdateButtons();
            event.Skip();
        });
        m_pItemTree->Bind(ZEL_EVT_TREE_ITEM_DBLCLICKED, [this](ZelTreeEvent& event) {
            // A folder opens and closes; an item becomes a column.
            if (AddableSelection()) AddSelectedItems();
            event.Skip();
        });
        m_pItemTree->Bind(ZEL_EVT_TREE_ITEM_DROPPED, [this](ZelTreeEvent& event) {
            // Items dropped on the columns become columns where they fell.
            if (event.GetTree() == m_pItemTree && event.GetTree()->GetTargetWindow() == m_pList) {
                m_model.DropCatalogItems(m_pItemTree->SelectedNodes(), DropTargetId());
                m_pItemTree->Book().ClearSelection();
                CallAfter([this] { Refill(); });
            }
            event.Skip();
        });
        m_pList->Bind(ZEL_EVT_TREE_ITEM_DROPPED, [this](ZelTreeEvent& event) { ColumnsDropped(event); });
        m_pList->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this](ZelTreeEvent& event) {
            m_pItemTree->Book().ClearSelection();
            CallAfter([this] { UpdateButtons(); });
            event.Skip();
        });
        m_pList->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            CallAfter([this] { UpdateButtons(); });
            event.Skip();
        });
        // A double click marks or unmarks the columns.
        m_pList->Bind(ZEL_EVT_TREE_ITEM_DBLCLICKED, [this](ZelTreeEvent&) { ToggleMarks(); });
        // The Delete key removes what the Remove button would.
        m_pList->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            if (event.GetKeyCode() != WXK_DELETE) {
                event.Skip();
                return;
            }
            if (m_pRemove->IsEnabled()) RemoveSelected();
        });
        // F2 asks the annotation service about the item chosen in the item
        // tree, else about the first chosen column; the key then goes on.
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
            if (event.GetKeyCode() == WXK_F2) RequestAnnotationOfSelection();
            event.Skip();
        });
        m_pRemove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveSelected(); });
        m_pCalculation->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { NewCalculation(); });
        m_pSummary->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { NewSummary(); });
        m_pEdit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditDefinition(); });
        m_pMark->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ToggleMarks(); });
        m_pUp->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveSelected(-1); });
        m_pDown->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveSelected(1); });
        m_pConvert->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_model.GetMetaQuery().SetModified(TRUE);
            if (m_setup.convertToCrosstab) m_setup.convertToCrosstab();
        });
        m_pJoin->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddJoin(); });
    }

    // The catalog whose tables the query's own joins connect.
    CatFile* JoinCatalog() { return m_model.GetQuery().GetCatalogSession().GetCatFile(); }

    // Add Join: the add-join dialog over the catalog's tables, the
    // catalog's joins and the query's own; a new join of two tables that
    // neither joins yet becomes one of the query's, marked as the query's
    // own, when the sheet's OK writes the edit back.
    void AddJoin() {
        CatFile* pCatalog = JoinCatalog();
        if (pCatalog == nullptr) return;
        auto* pRoot = pCatalog->GetRoot<AtRoot>(CATFILE_LOAD_IF_MISSING);
        const auto* pCatalogJoins = pCatalog->GetMap<AtMap>(CATFILE_LOAD_IF_MISSING);
        MetaQuery& metaQuery = m_model.GetMetaQuery();
        AtPath edited;
        AddJoinModel joins(metaQuery.GetJoinPaths(), edited, pCatalogJoins, CollectDatabaseTables(pRoot));
        ExprEditContext context;
        context.query = &m_model.GetQuery();
        context.hasDatabase = TRUE;
        context.databaseRoot = pRoot;
        bool bNewPath = false;
        AddJoinTables tables;
        tables.pRoot = pRoot;
        tables.pMap = pCatalog->GetMap<AtMap>(CATFILE_LOAD_IF_MISSING);
        AtQuery* pQuery = &m_model.GetQuery();
        tables.queryTables = [pQuery](CObList& list) { pQuery->GetTables(list); };
        if (!RunAddJoinDialog(this, m_runner, joins, context, bNewPath, tables) || !bNewPath) return;
        AtPath* pJoin = CloneAs<AtPath>(&edited, ZEL_ARCHIVE_COPY_SHARED_REFS);
        if (pJoin == nullptr) return;
        pJoin->SetQueryEdited(TRUE);
        metaQuery.GetJoinPaths().AddTail(pJoin);
        metaQuery.SetModified(TRUE);
    }

    // Columns of the query leave it; bound columns leave their
    // placeholders.
    void RemoveSelected() {
        for (LONG nId : SelectedIds(true)) m_model.RemoveColumn(nId);
        Refill();
    }

    void ToggleMarks() {
        // Only the query's own columns carry marks.
        const std::vector<LONG> selected = SelectedIds();
        if (selected.empty() || AnyBoundSelected() || AnyFixed(selected)) return;
        m_model.ToggleMarks(selected);
        Refill();
    }

    // The column under the pointer at a drop on the columns (-1: none).
    LONG DropTargetId() const {
        const TreeItem target = m_pList->GetDropTargetItem();
        ColumnImpl* pBody = target != kNoTreeItem ? m_pList->GetObject(target) : nullptr;
        return pBody != nullptr ? Column(pBody).GetId() : ColumnIds::Null;
    }

    // A drag from the columns onto them: the selection (or the dragged
    // column alone when it is not selected) moves, or with Ctrl held at
    // the drop is copied, to where it fell.
    void ColumnsDropped(ZelTreeEvent& event) {
        if (event.GetTree() != m_pList || !m_pList->CanDrop()) return;
        const bool bCopy = m_pList->GetCopyMode();
        m_pList->SetCopyMode(false);
        ColumnImpl* pDragged = m_pList->GetObject(event.GetItem());
        if (pDragged == nullptr) return;
        const LONG nDragged = Column(pDragged).GetId();
        std::vector<LONG> dragged = SelectedIds(true);
        if (std::find(dragged.begin(), dragged.end(), nDragged) == dragged.end()) dragged = {nDragged};
        m_model.DropColumns(dragged, DropTargetId(), bCopy);
        CallAfter([this] { Refill(); });
    }

    void RequestAnnotationOfSelection() {
        const std::vector<AtNode*> items = m_pItemTree->SelectedNodes();
        if (!items.empty()) {
            RequestAnnotation(items.front());
            return;
        }
        const std::vector<LONG> selected = SelectedIds(true);
        if (selected.empty()) return;
        const Column column = m_model.ShownColumn(selected.front());
        RequestColumnAnnotation(column.GetExpression(), column.GetName());
    }

    bool AddableSelection() const {
        for (AtNode* pNode : m_pItemTree->SelectedNodes())
            if (QueryEditModel::CanAddItem(*pNode)) return true;
        return false;
    }

    void AddSelectedItems() {
        if (m_model.AddCatalogItems(m_pItemTree->SelectedNodes()).empty()) return;
        m_pItemTree->Book().ClearSelection();
        Refill();
    }

    // A calculation named in the editor over the query's columns, appended.
    // With one expression item chosen in the item tree it starts as a
    // reference to that item (a summary chosen then sums the item).
    void NewCalculation() {
        std::unique_ptr<AtExpr, void (*)(AtExpr*)> pStart(nullptr, [](AtExpr* p) {
            if (p != nullptr) p->Release();
        });
        const std::vector<AtNode*> chosen = m_pItemTree->SelectedNodes();
        if (chosen.size() == 1)
            if (auto* pItem = dynamic_cast<AtExpr*>(chosen.front())) {
                pStart.reset(new AtExpr(new AtQCatRef(pItem), nullptr, "", 0));
                pStart->SetKind(AtExpr::KindCalculation);
                pStart->Parse();
            }
        ExpressionEditorSetup setup;
        setup.expression = pStart.get();
        setup.context = EditorContext(m_model.GetMetaQuery(), m_setup.pCatalogRoot, m_setup.bHasReport);
        setup.items = MetaQueryItems(m_model.GetMetaQuery());
        setup.caption = ZelGetString(IDS_NEW_CALCULATION_CAPTION);
        setup.namingString = IDS_NEW_CALCULATION_CAPTION;
        setup.kind = AtExpr::KindCalculation;
        CNamedExpressionEditorDlg dialog(this, m_runner, setup, FALSE);
        if (m_runner.Run(dialog, "query-calculation") != wxID_OK) return;
        std::unique_ptr<AtExpr> pExpression = dialog.GetExpression();
        if (!pExpression) return;
        m_model.AddCalculation(pExpression.release());
        Refill();
    }

    // The one catalog item chosen, when it can become a column.
    AtNode* SingleAddableItem() const {
        const std::vector<AtNode*> chosen = m_pItemTree->SelectedNodes();
        return chosen.size() == 1 && QueryEditModel::CanAddItem(*chosen.front()) ? chosen.front() : nullptr;
    }

    // A summary of the chosen catalog item (its sum, count, ...), appended
    // as a new calculation.
    void NewSummary() {
        AtNode* pNode = SingleAddableItem();
        auto* pItem = dynamic_cast<AtExpr*>(pNode);
        if (pItem == nullptr || !m_setup.summarize) return;
        m_model.GetMetaQuery().SetModified(TRUE);
        AtQCatRef reference(pItem);
        std::unique_ptr<AtExpr> pSummary = m_setup.summarize(*this, reference);
        if (!pSummary) return;
        m_model.AddCalculation(pSummary.release());
        m_pItemTree->Book().ClearSelection();
        Refill();
    }

    // The selected column's expression in the editor; OK puts the edited
    // copy in its place.
    void EditDefinition() {
        const std::vector<LONG> selected = SelectedIds(true);
        if (selected.size() != 1) return;
        const LONG nId = selected.front();
        const Column column = m_model.ShownColumn(nId);
        if (column.IsNull() || column.GetExpression() == nullptr) return;
        ExpressionEditorSetup setup;
        setup.expression = column.GetExpression();
        setup.context = EditorContext(m_model.GetMetaQuery(), m_setup.pCatalogRoot, m_setup.bHasReport);
        setup.items = MetaQueryItems(m_model.GetMetaQuery());
        setup.caption = ZelGetString(IDS_QUERY_DATA_EDIT_DEFINITION_CAPTION);
        setup.kind = column.GetExpression()->GetKind();
        CEditDefinitionDlg dialog(this, m_runner, setup, m_model.GetMetaQuery(), nId);
        if (m_runner.Run(dialog, "query-edit-definition") != wxID_OK) return;
        std::unique_ptr<AtExpr> pExpression = dialog.GetExpression();
        if (!pExpression) return;
        // The expression first: the level list files the column as the
        // grouping model sees the new expression.
        if (m_model.EditColumnDefinition(nId, pExpression.release())) dialog.Levels().Apply();
        Refill();
        SelectIds(selected);
        UpdateButtons();
    }

    // Each selected column one place up or down, the selection kept.
    void MoveSelected(int nStep) {
        std::vector<LONG> selected = SelectedIds();
        if (selected.empty()) return;
        std::vector<LONG> order;
        for (const ColumnEntry& entry : m_columns) order.push_back(entry.nId);
        if (nStep < 0) {
            for (LONG nId : selected) {
                auto it = std::find(order.begin(), order.end(), nId);
                if (it == order.begin()) return;
                m_model.MoveColumn(nId, *(it - 1));
                std::iter_swap(it, it - 1);
            }
        } else {
            for (auto r = selected.rbegin(); r != selected.rend(); ++r) {
                auto it = std::find(order.begin(), order.end(), *r);
                if (it + 1 == order.end()) return;
                const LONG nBefore = it + 2 == order.end() ? -1 : *(it + 2);
                m_model.MoveColumn(*r, nBefore);
                std::iter_swap(it, it + 1);
            }
        }
        Refill();
        SelectIds(selected);
        UpdateButtons();
    }

    // The ids of the selected columns of the query, in display order; with
    // bBound also of the selected bound columns that may leave their
    // placeholders (the model's column edits take the query's own only).
    std::vector<LONG> SelectedIds(bool bBound = false) const {
        std::vector<ColumnImpl*> bodies;
        m_pList->GetSelectedObjects(bodies);
        std::vector<LONG> ids;
        for (ColumnImpl* pBody : bodies) {
            const LONG nId = Column(pBody).GetId();
            if (m_model.GetMetaQuery().HasColumn(nId) || (bBound && m_model.IsUnbindable(nId))) ids.push_back(nId);
        }
        return ids;
    }
    // Whether a selected row is a column bound into a placeholder.
    bool AnyBoundSelected() const { return SelectedRowCount() != SelectedIds().size(); }
    size_t SelectedRowCount() const {
        std::vector<ColumnImpl*> bodies;
        m_pList->GetSelectedObjects(bodies);
        return bodies.size();
    }
    void SelectIds(const std::vector<LONG>& ids) {
        TreeItemBook& book = m_pList->Book();
        for (LONG nId : ids) {
            const TreeItem item = book.FindItem(m_model.ShownColumn(nId).GetBody());
            if (item != kNoTreeItem) book.SetSelected(item, true);
        }
    }

    void Refill() {
        m_columns = m_model.Columns();
        // The tree's rows point at the columns' bodies: the page keeps a
        // handle on each until the next refill, so that a column an edit
        // took out (a bound column dragged out of its placeholder, say)
        // stays readable while the tree still shows it.
        std::vector<Column> previous;
        previous.swap(m_shown);
        m_pList->BeginRefill();
        for (const ColumnEntry& entry : m_columns) {
            m_shown.push_back(m_model.GetMetaQuery().GetColumn(entry.nId));
            ColumnImpl* pBody = m_shown.back().GetBody();
            TreeInsertSpec insert;
            insert.object = pBody;
            insert.text = entry.name;
            insert.draggable = true;
            insert.expandState = kTreeExpanded;
            // A marked column gets a frame in the report when the edit is written.
            insert.bold = m_model.IsMarked(entry.nId);
            m_pList->InsertItem(insert);
            InsertBoundColumns(pBody);
        }
        m_pList->EndRefill();
        m_pList->ExpandAll();
        UpdateButtons();
        // OK waits for every placeholder that must be bound; the list may
        // become a crosstab when it then shows two columns and the report
        // shows it as a list.
        const QueryEditModel::Completeness completeness = m_model.CheckCompleteness();
        m_pConvert->Enable(completeness.bComplete && m_setup.bListFrame && completeness.nShown > 1 &&
                           m_setup.convertToCrosstab != nullptr);
        if (m_setup.enableOk) m_setup.enableOk(completeness.bComplete);
    }

    // The columns bound into the placeholder, under it (a calculated
    // placeholder's expansions too, which follow their placeholder and are
    // not dragged).
    void InsertBoundColumns(ColumnImpl* pPlaceholder) {
        for (const Column& bound : m_model.BoundColumns(Column(pPlaceholder).GetId())) {
            TreeInsertSpec child;
            child.object = bound.GetBody();
            child.parentObject = pPlaceholder;
            child.text = bound.GetName().GetString();
            child.draggable = m_model.IsUnbindable(bound.GetId());
            m_pList->InsertItem(child);
            m_shown.push_back(bound);
        }
    }

    // A placeholder of a template-based query is fixed: it is neither
    // edited, marked nor removed here.
    bool AnyFixed(const std::vector<LONG>& ids) const {
        return std::any_of(ids.begin(), ids.end(), [this](LONG nId) {
            const ColumnInfoVisitor info(m_model.GetMetaQuery().GetColumn(nId));
            return info.IsPlaceHolder() || info.IsCalculation();
        });
    }

    // A bound column alone may be edited or taken out of its placeholder
    // (Remove); marks are the query's own columns'. The expansions of a
    // calculated placeholder are fixed, as the placeholder is.
    void UpdateButtons() {
        const std::vector<LONG> selected = SelectedIds();
        const size_t nRemovable = SelectedIds(true).size();
        const bool bBound = AnyBoundSelected();
        const bool bFixed = AnyFixed(selected) || nRemovable != SelectedRowCount();
        m_pAdd->Enable(AddableSelection());
        m_pSummary->Enable(m_setup.summarize != nullptr && dynamic_cast<AtExpr*>(SingleAddableItem()) != nullptr);
        m_pEdit->Enable(SelectedRowCount() == 1 && nRemovable == 1 && !bFixed);
        m_pMark->Enable(!selected.empty() && !bBound && !bFixed);
        m_pRemove->Enable(nRemovable > 0 && !bFixed);
        m_pUp->Enable(!selected.empty());
        m_pDown->Enable(!selected.empty());
        m_pJoin->Enable(JoinCatalog() != nullptr);
    }

    IWxModalRunner& m_runner;
    QueryEditModel& m_model;
    DataPageSetup m_setup;
    std::vector<ColumnEntry> m_columns;
    std::vector<Column> m_shown;
    CatalogItemTree* m_pItemTree = nullptr;
    std::unique_ptr<CatalogViewControls> m_pView;
    CZelTreeCtrl<ColumnImpl>* m_pList = nullptr;
    wxButton* m_pAdd = nullptr;
    wxButton* m_pRemove = nullptr;
    wxButton* m_pCalculation = nullptr;
    wxButton* m_pSummary = nullptr;
    wxButton* m_pEdit = nullptr;
    wxButton* m_pMark = nullptr;
    wxButton* m_pUp = nullptr;
    wxButton* m_pDown = nullptr;
    wxButton* m_pJoin = nullptr;
    wxButton* m_pConvert = nullptr;
};

// ------------------------------------------------------------------ Sort

// The columns in sort order with their directions. In a list query a drag
// puts the sorted columns in another order, within the limits the grouping
// sets (a crosstab's order is its edges'); Up and Down do the same a
// place at a time.
class SortPage : public QuerySheetPage {
public:
    SortPage(wxWindow* pParent, StructuredMetaQuery& metaQuery) : QuerySheetPage(pParent), m_metaQuery(metaQuery) {
        auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
        m_pList = new CZelTreeCtrl<ColumnImpl>(this, kSortListId, wxDefaultPosition, wxSize(300, 220));
        const bool bList = dynamic_cast<ListMetaQuery*>(&metaQuery) != nullptr;
        m_pList->SetDragDropOptions(bList, bList, false, bList, false);
        pSizer->Add(m_pList, 1, wxEXPAND | wxALL, 8);
        auto* pButtons = new wxBoxSizer(wxVERTICAL);
        m_pAscending = AddButton(this, pButtons, kSortAscendingId, IDS_QUERY_SORT_ASCENDING);
        m_pDescending = AddButton(this, pButtons, kSortDescendingId, IDS_QUERY_SORT_DESCENDING);
        m_pNone = AddButton(this, pButtons, kSortNoneId, IDS_QUERY_SORT_NONE);
        m_pUp = AddButton(this, pButtons, kSortUpId, IDS_QUERY_DATA_UP);
        m_pDown = AddButton(this, pButtons, kSortDownId, IDS_QUERY_DATA_DOWN);
        pSizer->Add(pButtons, 0, wxALL, 8);
        SetSizer(pSizer);
        m_pList->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this](ZelTreeEvent& event) {
            CallAfter([this] { UpdateButtons(); });
            event.Skip();
        });
        m_pList->Bind(ZEL_EVT_TREE_ITEM_DBLCLICKED, [this](ZelTreeEvent&) { SetDirection(1); });
        // While a drag runs the pointer tells whether the dragged column may
        // go before the column under it.
        m_pList->Bind(ZEL_EVT_TREE_ITEM_CAN_DRAG, [this](ZelTreeEvent& event) {
            const TreeItem under = m_pList->HitItem(event.GetPoint());
            const LONG nTarget = IdAt(under);
            event.SetAnswer(nTarget != ColumnIds::Null && CanMoveSortEntryBefore(m_metaQuery, IdAt(event.GetItem()), nTarget)
                                ? 0
                                : 1);
        });
        m_pList->Bind(ZEL_EVT_TREE_ITEM_DROPPED, [this](ZelTreeEvent& event) {
            if (event.GetTree() != m_pList || !m_pList->CanDrop()) return;
            const LONG nTarget = IdAt(m_pList->GetDropTargetItem());
            if (nTarget == ColumnIds::Null) return;
            std::vector<LONG> dragged = SelectedIds();
            const LONG nDragged = IdAt(event.GetItem());
            if (std::find(dragged.begin(), dragged.end(), nDragged) == dragged.end()) dragged = {nDragged};
            DropSortEntries(m_metaQuery, dragged, nTarget);
            CallAfter([this, dragged] { Refill(dragged); });
        });
        m_pAscending->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetDirection(1); });
        m_pDescending->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetDirection(2); });
        m_pNone->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetDirection(0); });
        m_pUp->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Move(-1); });
        m_pDown->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Move(1); });
    }

    void OnSetActive() override { Refill({}); }

private:
    MetaQuerySortList& Sorts() { return m_metaQuery.GetSortList(); }

    LONG IdAt(TreeItem item) const {
        ColumnImpl* pBody = item != kNoTreeItem ? m_pList->GetObject(item) : nullptr;
        return pBody != nullptr ? Column(pBody).GetId() : ColumnIds::Null;
    }

    // An unsorted column that gets a direction goes behind the sorted ones;
    // a sorted one only changes its direction; no sort sends a column that
    // is not a group to the end unsorted (a group keeps its direction).
    void SetDirection(int nDirection) {
        const std::vector<LONG> selected = SelectedIds();
        if (selected.empty()) return;
        m_metaQuery.SetModified(TRUE);
        for (LONG nId : selected) {
            const int nWas = Sorts().GetDirection(nId);
            if (nDirection == 0) {
                if (m_metaQuery.IsGroupingLevel(nId)) continue;
                Sorts().Remove(nId);
                Sorts().Append(nId, 0);
                continue;
            }
            Sorts().SetDirection(nId, nDirection);
            if (nWas == 0) Sorts().MoveToEndOfSorted(nId);
        }
        Refill(selected);
    }

    // A sorted column one place up or down among the sorted columns.
    void Move(int nStep) {
        const std::vector<LONG> selected = SelectedIds();
        if (selected.size() != 1) return;
        const LONG nId = selected.front();
        if (Sorts().GetDirection(nId) == 0) return;
        const std::vector<MetaQuerySortList::Entry> entries = VisibleEntries();
        size_t n = 0;
        while (n < entries.size() && entries[n].first != nId) ++n;
        if (nStep < 0 && n > 0) {
            Sorts().MoveBefore(nId, entries[n - 1].first);
        } else if (nStep > 0 && n + 1 < entries.size() && entries[n + 1].second != 0) {
            Sorts().MoveBefore(entries[n + 1].first, nId);
        } else {
            return;
        }
        m_metaQuery.SetModified(TRUE);
        Refill(selected);
    }

    std::vector<MetaQuerySortList::Entry> VisibleEntries() {
        std::vector<MetaQuerySortList::Entry> entries;
        for (const MetaQuerySortList::Entry& entry : Sorts().GetEntries()) {
            const Column column = m_metaQuery.GetColumn(entry.first);
            if (column.IsNull()) continue;
            const AtExpr* pExpr = column.GetExpression();
            if (pExpr != nullptr && pExpr->GetDataType() == kBlobType) continue;
            entries.push_back(entry);
        }
        return entries;
    }

    // Each row shows the column's name and its direction, a tab apart.
    void Refill(const std::vector<LONG>& selected) {
        static const UINT kDirections[3] = {IDS_QUERY_SORT_NONE, IDS_QUERY_SORT_ASCENDING, IDS_QUERY_SORT_DESCENDING};
        m_pList->BeginRefill();
        for (const auto& [nId, nDirection] : VisibleEntries()) {
            const Column column = m_metaQuery.GetColumn(nId);
            TreeInsertSpec insert;
            insert.object = column.GetBody();
            insert.text = std::string(column.GetName().GetString()) + "\t" +
                          ZelGetString(kDirections[nDirection >= 0 && nDirection <= 2 ? nDirection : 0]);
            insert.draggable = true;
            m_pList->InsertItem(insert);
        }
        m_pList->EndRefill();
        TreeItemBook& book = m_pList->Book();
        for (LONG nId : selected) {
            const TreeItem item = book.FindItem(m_metaQuery.GetColumn(nId).GetBody());
            if (item != kNoTreeItem) book.SetSelected(item, true);
        }
        UpdateButtons();
    }

    std::vector<LONG> SelectedIds() const {
        std::vector<ColumnImpl*> bodies;
        m_pList->GetSelectedObjects(bodies);
        std::vector<LONG> ids;
        for (ColumnImpl* pBody : bodies) ids.push_back(Column(pBody).GetId());
        return ids;
    }

    void UpdateButtons() {
        const bool bAny = !SelectedIds().empty();
        for (wxButton* pButton : {m_pAscending, m_pDescending, m_pNone, m_pUp, m_pDown}) pButton->Enable(bAny);
    }

    StructuredMetaQuery& m_metaQuery;
    CZelTreeCtrl<ColumnImpl>* m_pList = nullptr;
    wxButton* m_pAscending = nullptr;
    wxButton* m_pDescending = nullptr;
    wxButton* m_pNone = nullptr;
    wxButton* m_pUp = nullptr;
    wxButton* m_pDown = nullptr;
};

// ------------------------------------------------------------------ Group

// The grouping levels with their associated columns below them, then the
// other columns; Group/Ungroup and Associate/Make Detail act on the
// selection, a drag inside the tree reorders levels and associates
// columns, and the smart grouping box lets the summaries find their levels.
class GroupPage : public QuerySheetPage {
public:
    GroupPage(wxWindow* pParent, MetaQuery& metaQuery)
        : QuerySheetPage(pParent), m_metaQuery(metaQuery), m_model(metaQuery) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        pSizer->Add(new wxStaticText(this, wxID_ANY, Text(IDS_QUERY_GROUP_LABEL)), 0, wxLEFT | wxTOP, 8);
        auto* pRow = new wxBoxSizer(wxHORIZONTAL);
        m_pTree = new CZelTreeCtrl<ZelGroupingItem>(this, kGroupTreeId, wxDefaultPosition, wxSize(320, 200));
        m_pTree->SetDragDropOptions(true, true, false, true, false);
        pRow->Add(m_pTree, 1, wxEXPAND | wxALL, 8);
        auto* pButtons = new wxBoxSizer(wxVERTICAL);
        m_pGroup = AddButton(this, pButtons, kGroupGroupId, IDS_QUERY_GROUP_GROUP);
        m_pAssociate = AddButton(this, pButtons, kGroupAssociateId, IDS_QUERY_GROUP_ASSOCIATE);
        pRow->Add(pButtons, 0, wxALL, 8);
        pSizer->Add(pRow, 1, wxEXPAND);
        m_pSmart = new wxCheckBox(this, kGroupSmartId, Text(IDS_QUERY_GROUP_SMART));
        pSizer->Add(m_pSmart, 0, wxALL, 8);
        // A typed-in statement groups as it is written.
        m_pSmart->Show(dynamic_cast<ListMetaQuery*>(&metaQuery) != nullptr);
        SetSizer(pSizer);
        m_pTree->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this](ZelTreeEvent& event) {
            CallAfter([this] { UpdateButtons(); });
            event.Skip();
        });
        m_pTree->Bind(ZEL_EVT_TREE_ITEM_DBLCLICKED, [this](ZelTreeEvent&) { GroupOrUngroup(); });
        m_pTree->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            CallAfter([this] { UpdateButtons(); });
            event.Skip();
        });
        m_pTree->Bind(ZEL_EVT_TREE_ITEM_DROPPED, [this](ZelTreeEvent& event) { Dropped(event); });
        m_pGroup->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { GroupOrUngroup(); });
        m_pAssociate->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_model.AssociateButton(SelectedIds(), m_bAssociateCaption);
            RefillTree();
        });
        m_pSmart->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            m_model.ToggleSmartGrouping();
            RefillTree();
        });
    }
    void OnSetActive() override { RefillTree(); }
    bool OnKillActive() override {
        m_pTree->BeginRefill();
        m_pTree->EndRefill();
        return true;
    }

private:
    void GroupOrUngroup() {
        m_model.GroupButton(SelectedIds(), m_bGroupCaption);
        RefillTree();
    }

    // A drag from this tree only: the selection onto the row under the
    // pointer, or onto empty room below the rows.
    void Dropped(ZelTreeEvent& event) {
        if (event.GetTree() != m_pTree || !m_pTree->CanDrop()) return;
        ZelGroupingItem* pDragged = m_pTree->GetObject(event.GetItem());
        if (pDragged == nullptr) return;
        const TreeItem target = m_pTree->GetDropTargetItem();
        ZelGroupingItem* pTarget = target != kNoTreeItem ? m_pTree->GetObject(target) : nullptr;
        m_model.Drop(SelectedIds(), pDragged->GetColumnId(), pTarget != nullptr ? pTarget->GetColumnId() : -1);
        CallAfter([this] { RefillTree(); });
    }

    std::vector<LONG> SelectedIds() const {
        std::vector<ZelGroupingItem*> items;
        m_pTree->GetSelectedObjects(items);
        std::vector<LONG> ids;
        for (ZelGroupingItem* pItem : items) ids.push_back(pItem->GetColumnId());
        return ids;
    }

    void RefillTree() {
        m_pSmart->SetValue(m_metaQuery.IsSmartGrouping() != FALSE);
        m_pTree->BeginRefill();
        for (const GroupPageModel::Row& row : m_model.Rows()) {
            TreeInsertSpec insert;
            insert.object = row.pItem;
            insert.parentObject = row.pParent;
            insert.text = row.text;
            insert.image = insert.expandedImage = row.nImage;
            insert.expandState = kTreeExpanded;
            insert.draggable = true;
            m_pTree->InsertItem(insert);
        }
        m_pTree->EndRefill();
        m_pTree->ExpandAll();
        UpdateButtons();
    }

    void UpdateButtons() {
        using Caption = GroupPageModel::Caption;
        const GroupPageModel::Buttons buttons = m_model.ButtonsFor(SelectedIds());
        if (buttons.group != Caption::Unchanged) {
            m_bGroupCaption = buttons.group == Caption::Group;
            m_pGroup->SetLabel(Text(m_bGroupCaption ? IDS_QUERY_GROUP_GROUP : IDS_QUERY_GROUP_UNGROUP));
        }
        if (buttons.associate != Caption::Unchanged) {
            m_bAssociateCaption = buttons.associate == Caption::Associate;
            m_pAssociate->SetLabel(Text(m_bAssociateCaption ? IDS_QUERY_GROUP_ASSOCIATE : IDS_QUERY_GROUP_MAKE_DETAIL));
        }
        m_pGroup->Enable(buttons.bGroupEnabled);
        m_pAssociate->Enable(buttons.bAssociateEnabled);
    }

    MetaQuery& m_metaQuery;
    GroupPageModel m_model;
    CZelTreeCtrl<ZelGroupingItem>* m_pTree = nullptr;
    wxButton* m_pGroup = nullptr;
    wxButton* m_pAssociate = nullptr;
    wxCheckBox* m_pSmart = nullptr;
    // What the buttons do now: Group (else Ungroup), Associate (else Make Detail).
    bool m_bGroupCaption = true;
    bool m_bAssociateCaption = true;
};

// ------------------------------------------------------------------ Filter

class FilterPage : public QuerySheetPage {
public:
    FilterPage(wxWindow* pParent, IWxModalRunner& runner, StructuredMetaQuery& metaQuery, const FilterPageSetup& setup)
        : QuerySheetPage(pParent), m_runner(runner), m_metaQuery(metaQuery),
          m_pCrosstab(dynamic_cast<CrosstabMetaQuery*>(&metaQuery)), m_bTemplate(setup.bTemplateColumns) {
        m_nKinds = m_pCrosstab != nullptr ? 4 : 2;
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        auto* pTop = new wxBoxSizer(wxHORIZONTAL);
        m_pKind = new wxChoice(this, kFilterKindId);
        static const UINT kNames[4] = {IDS_QUERY_FILTER_DETAIL, IDS_QUERY_FILTER_SUMMARY, IDS_QUERY_FILTER_XTAB_DETAIL,
                                       IDS_QUERY_FILTER_XTAB_SUMMARY};
        for (int n = 0; n < m_nKinds; ++n) m_pKind->Append(Text(kNames[n]));
        m_pKind->SetSelection(0);
        pTop->Add(m_pKind, 1, wxRIGHT, 8);
        m_pOff = new wxCheckBox(this, kFilterOffId, Text(IDS_QUERY_FILTER_OFF));
        pTop->Add(m_pOff, 0, wxALIGN_CENTER_VERTICAL);
        pSizer->Add(pTop, 0, wxEXPAND | wxALL, 8);
        const ExprEditContext context = EditorContext(metaQuery, setup.pCatalogRoot, setup.bHasReport);
        for (int n = 0; n < m_nKinds; ++n) {
            // Kinds 0 and 2 are conditions on rows, 1 and 3 on summaries.
            const int nExprKind = n % 2 == 0 ? AtExpr::KindFilter : AtExpr::KindCondition;
            m_editors[static_cast<size_t>(n)] =
                new ExprEditorPanel(this, runner, context, metaQuery.GetFilterSet().GetFilter(n), nExprKind, TRUE);
            m_editors[static_cast<size_t>(n)]->SetId(kFilterEditorId + n);
            m_editors[static_cast<size_t>(n)]->Editor().SetDataItems(MetaQueryItems(metaQuery));
            pSizer->Add(m_editors[static_cast<size_t>(n)], 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
            // One editor shows at a time: the sheet, sized before any page
            // is shown, takes the room of one (a crosstab's four stacked
            // made it taller than the screen, its buttons out of reach).
            if (n > 0) m_editors[static_cast<size_t>(n)]->Hide();
        }
        m_pGovernor = new wxCheckBox(this, kFilterGovernorId, Text(IDS_QUERY_FILTER_GOVERNOR));
        pSizer->Add(m_pGovernor, 0, wxALL, 8);
        SetSizer(pSizer);
        m_pKind->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowFilter(m_pKind->GetSelection()); });
        m_pOff->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            const int nKind = m_pKind->GetSelection();
            m_metaQuery.SetModified(TRUE);
            m_metaQuery.GetFilterSet().SetDisabled(nKind, m_pOff->GetValue() ? TRUE : FALSE);
        });
        m_pGovernor->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            m_metaQuery.SetModified(TRUE);
            m_metaQuery.GetFilterSet().SetOptionLimitIsOne(m_pGovernor->GetValue() ? 1 : 0);
            if (m_pGovernor->GetValue()) ZelMessageBoxById(IDS_QUERY_FILTER_GOVERNOR_WARNING, MB_ICONEXCLAMATION);
        });
    }

    void OnSetActive() override {
        // The crosstab's own filters name what its last build made; nothing
        // is built on the way in.
        const bool bCrosstabNames = RefreshCrosstabNames(false);
        for (int n = 0; n < m_nKinds; ++n) {
            ExprEditorPanel& editor = *m_editors[static_cast<size_t>(n)];
            editor.Editor().SetDataItems(n >= 2 && bCrosstabNames ? m_crosstabItems : MetaQueryItems(m_metaQuery));
            editor.Editor().SetExpression(m_metaQuery.GetFilterSet().GetFilter(n));
            editor.Editor().SetModified(FALSE);
            editor.ShowEditorState();
        }
        m_pGovernor->SetValue(m_metaQuery.GetFilterSet().GetOptionLimitIsOne() != 0);
        ShowFilter(m_pKind->GetSelection());
    }

    // Every filter must be complete; the edited ones go back into the
    // meta-query, the first incomplete one is shown.
    bool OnKillActive() override {
        bool bEdited = false;
        for (int n = 0; n < m_nKinds; ++n) {
            ExprEditorPanel& editor = *m_editors[static_cast<size_t>(n)];
            bEdited = bEdited || editor.Editor().GetModified() != FALSE;
            if (editor.Editor().IsValid(FALSE)) continue;
            m_pKind->SetSelection(n);
            ShowFilter(n);
            editor.Editor().IsValid(TRUE);
            ZelMessageBeep(MB_ICONSTOP);
            return false;
        }
        if (!bEdited) return true;
        m_metaQuery.SetModified(TRUE);
        for (int n = 0; n < m_nKinds; ++n) {
            ExprEditorPanel& editor = *m_editors[static_cast<size_t>(n)];
            if (!editor.Editor().GetModified()) continue;
            AtExpr* pFilter = editor.Editor().DetachExpression();
            m_metaQuery.GetFilterSet().SetFilter(n, pFilter);
            editor.Editor().SetExpression(m_metaQuery.GetFilterSet().GetFilter(n));
            editor.Editor().SetModified(FALSE);
            editor.ShowEditorState();
        }
        return true;
    }

private:
    void ShowFilter(int nKind) {
        if (nKind < 0) nKind = 0;
        // A crosstab's own filters work on its result: when its edges
        // changed since it was last built, it is built first (with its
        // progress), so that they name the crosstab's columns as they are.
        if (nKind >= 2 && RefreshCrosstabNames(true))
            for (int n = 2; n < m_nKinds; ++n) m_editors[static_cast<size_t>(n)]->Editor().SetDataItems(m_crosstabItems);
        for (int n = 0; n < m_nKinds; ++n) m_editors[static_cast<size_t>(n)]->Show(n == nKind);
        m_pOff->SetValue(m_metaQuery.GetFilterSet().IsDisabled(nKind) != FALSE);
        Layout();
    }

    // The names of a crosstab's own filters: the columns of the query its
    // last build made, which a build started here (bRunAllowed) makes
    // anew while its edges changed since (not for a template's
    // placeholders, which are built with the report). A cancelled build
    // leaves the filters no names. True when the names were made again.
    bool RefreshCrosstabNames(bool bRunAllowed) {
        if (m_pCrosstab == nullptr) return false;
        AtQuery* pSource = nullptr;
        if (m_pCrosstab->HasLayoutChanged() && bRunAllowed && !m_bTemplate) {
            pSource = RunCrosstabBuild(this, m_runner, *m_pCrosstab);
            if (pSource == nullptr) {
                m_crosstabItems.clear();
                m_bCrosstabNamed = true;
                return true;
            }
        } else if (m_pCrosstab->GetReplacementQuery() != nullptr && m_pCrosstab->GetReplacementQuery() != m_pSource) {
            pSource = m_pCrosstab->GetReplacementQuery();
        }
        if (pSource == nullptr && m_bCrosstabNamed) return false;
        if (pSource != nullptr) m_pSource = pSource;
        m_crosstabItems = MetaQueryItems(m_metaQuery);
        m_bCrosstabNamed = true;
        return true;
    }

    IWxModalRunner& m_runner;
    StructuredMetaQuery& m_metaQuery;
    CrosstabMetaQuery* m_pCrosstab = nullptr;  // the meta-query when it is a crosstab
    bool m_bTemplate = false;
    // The crosstab's build the names come from (not owned), and the names.
    AtQuery* m_pSource = nullptr;
    std::vector<ExprDataItem> m_crosstabItems;
    bool m_bCrosstabNamed = false;
    int m_nKinds = 2;
    wxChoice* m_pKind = nullptr;
    wxCheckBox* m_pOff = nullptr;
    wxCheckBox* m_pGovernor = nullptr;
    std::array<ExprEditorPanel*, 4> m_editors{};
};

// ------------------------------------------------------------------ Profile

// The values of one column of a run: how many rows hold one, the
// smallest and the largest (numbers compared as numbers).
struct ColumnValues {
    int nValues = 0;
    std::string smallest, largest;
    double dSmallest = 0, dLargest = 0;
};

bool ReadsAsNumber(const std::string& text, double& rValue) {
    if (text.empty()) return false;
    char* pEnd = nullptr;
    rValue = std::strtod(text.c_str(), &pEnd);
    return pEnd != nullptr && *pEnd == '\0';
}

class ProfilePage : public QuerySheetPage {
public:
    enum class View { Sql, Data, Columns };

    ProfilePage(wxWindow* pParent, MetaQuery& metaQuery, ProfilePageSetup setup)
        : QuerySheetPage(pParent), m_metaQuery(metaQuery), m_setup(std::move(setup)) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        // The view choice, and the run every view shows the results of.
        auto* pTop = new wxBoxSizer(wxHORIZONTAL);
        const std::array<std::pair<int, UINT>, 3> kViews = {{{kProfileViewSqlId, IDS_QUERY_PROFILE_VIEW_SQL},
                                                             {kProfileViewDataId, IDS_QUERY_PROFILE_VIEW_DATA},
                                                             {kProfileViewColumnsId, IDS_QUERY_PROFILE_VIEW_COLUMNS}}};
        for (size_t n = 0; n < kViews.size(); ++n) {
            m_views[n] = new wxRadioButton(this, kViews[n].first, Text(kViews[n].second), wxDefaultPosition,
                                           wxDefaultSize, n == 0 ? wxRB_GROUP : 0);
            pTop->Add(m_views[n], 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 8);
            m_views[n]->Bind(wxEVT_RADIOBUTTON, [this, n](wxCommandEvent&) { ShowView(static_cast<View>(n)); });
        }
        m_pRun = new wxButton(this, kProfileRunId, Text(IDS_QUERY_PROFILE_RUN));
        pTop->Add(m_pRun, 0, wxLEFT | wxRIGHT, 8);
        m_pRows = new wxStaticText(this, kProfileRowsId, Text(IDS_QUERY_PROFILE_NOT_RUN));
        pTop->Add(m_pRows, 1, wxALIGN_CENTER_VERTICAL);
        pSizer->Add(pTop, 0, wxEXPAND | wxALL, 8);
        // The SQL view (which also holds the text shown instead of any view
        // while the query has placeholders).
        m_pSql = new wxTextCtrl(this, kProfileSqlId, wxEmptyString, wxDefaultPosition, wxSize(460, 200),
                                wxTE_MULTILINE | wxTE_READONLY);
        pSizer->Add(m_pSql, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
        auto* pSqlButtons = new wxBoxSizer(wxHORIZONTAL);
        m_pCopy = new wxButton(this, kProfileCopyId, Text(IDS_QUERY_PROFILE_COPY));
        m_pConvert = new wxButton(this, kProfileConvertId, Text(IDS_QUERY_PROFILE_CONVERT));
        m_pConvertCall = new wxButton(this, kProfileConvertCallId, Text(IDS_QUERY_PROFILE_CONVERT_CALL));
        for (wxButton* pButton : {m_pCopy, m_pConvert, m_pConvertCall}) pSqlButtons->Add(pButton, 0, wxRIGHT, 4);
        pSizer->Add(pSqlButtons, 0, wxALL, 8);
        // The Data view: one row of the run at a time, column by column.
        auto* pSteps = new wxBoxSizer(wxHORIZONTAL);
        // The steps are picture buttons, what they do in their tips.
        struct Step {
            int nId;
            ButtonGlyph glyph;
            UINT nText;
        };
        const std::array<Step, 4> kSteps = {{{kProfileFirstId, ButtonGlyph::FirstRow, IDS_QUERY_PROFILE_FIRST},
                                             {kProfilePreviousId, ButtonGlyph::PreviousRow, IDS_QUERY_PROFILE_PREVIOUS},
                                             {kProfileNextId, ButtonGlyph::NextRow, IDS_QUERY_PROFILE_NEXT},
                                             {kProfileLastId, ButtonGlyph::LastRow, IDS_QUERY_PROFILE_LAST}}};
        constexpr int kStepCell = 24;
        for (size_t n = 0; n < kSteps.size(); ++n) {
            m_steps[n] = new TavBitmapButton(this, kSteps[n].nId);
            m_steps[n]->LoadBitmaps(ZelButtonStrip(kSteps[n].glyph, kStepCell, kStepCell), kStepCell,
                                    ButtonCells::WithDefaults(0));
            m_steps[n]->SizeToContent();
            m_steps[n]->SetToolTip(Text(kSteps[n].nText));
            m_steps[n]->Disable();
            pSteps->Add(m_steps[n], 0, wxRIGHT, 4);
        }
        m_pPosition = new wxStaticText(this, kProfilePositionId, wxEmptyString);
        pSteps->Add(m_pPosition, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
        pSizer->Add(pSteps, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
        // The record list's double click reaches the page as a list box's
        // double-click command, which shows the selected value in full.
        m_pRecord = new CNotifyListCtrl(this, kProfileRecordId, wxLC_REPORT | wxLC_SINGLE_SEL);
        m_pRecord->SetInitialSize(wxSize(460, 200));
        m_pRecord->AppendColumn(Text(IDS_QUERY_PROFILE_COLUMN));
        m_pRecord->AppendColumn(Text(IDS_QUERY_PROFILE_VALUE));
        pSizer->Add(m_pRecord, 1, wxEXPAND | wxALL, 8);
        // The Columns view: the result columns as the database described
        // them, and after a run what the run holds of each.
        m_pColumns = new wxListCtrl(this, kProfileColumnsId, wxDefaultPosition, wxSize(460, 200), wxLC_REPORT);
        const UINT kHeadings[] = {IDS_QUERY_PROFILE_COLUMN,    IDS_QUERY_PROFILE_QUALIFIED_NAME,
                                  IDS_QUERY_PROFILE_TYPE,      IDS_QUERY_PROFILE_SIZE,
                                  IDS_QUERY_PROFILE_SCALE,     IDS_QUERY_PROFILE_PRECISION,
                                  IDS_QUERY_PROFILE_VALUES,    IDS_QUERY_PROFILE_SMALLEST,
                                  IDS_QUERY_PROFILE_LARGEST};
        for (UINT nHeading : kHeadings) m_pColumns->AppendColumn(Text(nHeading));
        pSizer->Add(m_pColumns, 1, wxEXPAND | wxALL, 8);
        // What earlier runs of the report's query fetched and took (every view).
        m_pRowStatistics = new wxStaticText(this, kProfileRowStatisticsId, wxEmptyString);
        m_pTimeStatistics = new wxStaticText(this, kProfileTimeStatisticsId, wxEmptyString);
        pSizer->Add(m_pRowStatistics, 0, wxLEFT | wxRIGHT, 8);
        pSizer->Add(m_pTimeStatistics, 0, wxALL, 8);
        SetSizer(pSizer);
        m_pRun->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Run(); });
        m_pCopy->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CopySql(); });
        m_pConvert->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // The whole generated statement when Ctrl, Alt and Shift are held,
            // the query's own text otherwise.
            const wxMouseState keys = wxGetMouseState();
            const bool bGenerated = keys.ControlDown() && keys.AltDown() && keys.ShiftDown();
            Convert(bGenerated ? SqlConversion::Generated : SqlConversion::SourceText);
        });
        m_pConvertCall->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Convert(SqlConversion::ProcedureCall); });
        m_steps[0]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowRecord(0); });
        m_steps[1]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowRecord(m_dwRecord - 1); });
        m_steps[2]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowRecord(m_dwRecord + 1); });
        m_steps[3]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowRecord(m_dwRows - 1); });
        m_pRecord->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { ShowDetail(m_pRecord->GetSingleSelection()); });
        ShowView(View::Data);
    }

    // The SQL of the edit as it stands, from the working copy of the query;
    // the page opens on its Data view. A crosstab whose edges changed since
    // it was last built is built first, with its progress; a build the user
    // cancelled leaves the page without a query.
    void OnSetActive() override {
        // The edits on the other pages may have changed the query: its
        // columns are listed again when the Columns view is shown next.
        m_bColumnsFilled = false;
        if (m_setup.bPlaceholders) {
            // A query of placeholders has nothing to send or show yet: it is
            // never built here.
            m_pSql->ChangeValue(Text(IDS_QUERY_PROFILE_PLACEHOLDERS));
            m_pRun->Disable();
        } else {
            TakeCrosstabBuild();
            m_pRun->Enable(m_bQueryReady);
            m_pSql->ChangeValue(m_bQueryReady ? Utf8(SqlText()) : wxString());
        }
        ShowStatistics();
        ShowView(View::Data);
        if (!m_bQueryReady) {
            m_pColumns->DeleteAllItems();
            m_pRunQuery = nullptr;
            m_dwRows = 0;
            ShowRecord(0);
            m_pPosition->SetLabel(Text(IDS_QUERY_PROFILE_NO_ROWS));
        }
    }

private:
    // A crosstab's working query, built again through the sheet's build
    // when its edges changed since the last build.
    void TakeCrosstabBuild() {
        auto* pCrosstab = dynamic_cast<CrosstabMetaQuery*>(&m_metaQuery);
        if (pCrosstab == nullptr) {
            m_bQueryReady = true;
            return;
        }
        if (!pCrosstab->HasLayoutChanged()) {
            // Nothing to build again: the last build stands (another page
            // may have made it), else the working copy is made as it is.
            if (pCrosstab->GetReplacementQuery() != nullptr) m_pShown = pCrosstab->GetReplacementQuery();
            if (m_pShown == nullptr) m_pShown = AtQueryBuilder::Instance().BuildQuery(m_metaQuery);
            m_bQueryReady = m_pShown != nullptr;
            return;
        }
        m_bQueryReady = false;
        m_pShown = m_setup.buildCrosstab ? m_setup.buildCrosstab(m_metaQuery)
                                         : AtQueryBuilder::Instance().BuildQuery(m_metaQuery);
        m_bQueryReady = m_pShown != nullptr;
        // The run that was shown came from the query before.
        m_pRunQuery = nullptr;
        m_dwRows = 0;
    }

    CString SqlText() {
        AtQuery* pQuery = WorkingQuery();
        if (pQuery == nullptr) return ZelGetString(IDS_QUERY_SQL_FAILED);
        CString sql;
        if (auto* pList = dynamic_cast<AtPowerQuery*>(pQuery)) {
            CObList errors;
            const BOOL bOk = pList->GenerateSql(sql, &errors);
            while (!errors.IsEmpty()) delete errors.RemoveHead();
            if (!bOk) return ZelGetString(IDS_QUERY_SQL_FAILED);
        } else {
            sql = m_metaQuery.GetSqlText();
        }
        sql.TrimRight();
        return sql;
    }

    AtQuery* WorkingQuery() {
        // A crosstab's is the one its last build made (none after a build
        // that was cancelled).
        if (dynamic_cast<CrosstabMetaQuery*>(&m_metaQuery) != nullptr) return m_bQueryReady ? m_pShown : nullptr;
        // The copy stays the meta-query's: it pairs the meta-query's columns
        // with the copy's columns from now on.
        return AtQueryBuilder::Instance().BuildQuery(m_metaQuery);
    }

    // The conversion into typed-in SQL is offered for what the sheet can
    // convert (a list query) unless its rows come from a snapshot file.
    bool CanConvert() const {
        if (!m_setup.convertToSql || m_setup.bPlaceholders) return false;
        AtQuery* pQuery = m_metaQuery.GetQuery();
        return pQuery == nullptr || pQuery->GetDataSourceKind() != 1;
    }

    void ShowView(View view) {
        const bool bSql = view == View::Sql, bData = view == View::Data, bColumns = view == View::Columns;
        m_views[static_cast<size_t>(view)]->SetValue(true);
        const bool bShown = !m_setup.bPlaceholders;
        m_pSql->Show(bSql || !bShown);
        m_pCopy->Show(bSql && bShown);
        m_pConvert->Show(bSql && CanConvert());
        m_pConvertCall->Show(bSql && CanConvert());
        for (TavBitmapButton* pStep : m_steps) pStep->Show(bData && bShown);
        m_pPosition->Show(bData && bShown);
        m_pRecord->Show(bData && bShown);
        m_pColumns->Show(bColumns && bShown);
        Layout();
        if (bColumns && bShown && !m_bColumnsFilled) FillColumns();
    }

    // The query whose statement reaches the database: a crosstab's inner
    // query (and that one's, when it is a crosstab in turn).
    static AtQuery& InnermostSource(AtQuery& query) {
        AtQuery* pQuery = &query;
        while (auto* pPower = dynamic_cast<AtPowerQuery*>(pQuery)) {
            AtQuery* pInner = pPower->GetInnerQuery();
            if (pInner == nullptr || pInner == pQuery) break;
            pQuery = pInner;
        }
        return *pQuery;
    }

    // The database's reason the query did not prepare or run, in the
    // page's run line.
    void ShowFailure(AtQuery& query) {
        CString reason;
        CObList& errors = query.GetErrorList();
        if (!errors.IsEmpty()) static_cast<QueryExeError*>(errors.GetHead())->GetMessageText(reason);
        CString text;
        AfxFormatString1(text, IDS_QUERY_PROFILE_FAILED, reason);
        m_pRows->SetLabel(Utf8(text));
    }

    // The Columns view, filled once for each query the page shows: one
    // line per result column. After a run the columns are the run's, with
    // what it fetched of each; before one they are those of the statement
    // the database reads, which it describes first when the open catalog
    // takes reports made now (nothing is fetched for that).
    void FillColumns() {
        m_bColumnsFilled = true;
        m_pColumns->DeleteAllItems();
        AtQuery* pListed = m_pRunQuery;
        if (pListed == nullptr && m_bQueryReady) {
            AtQuery* pQuery = WorkingQuery();
            if (pQuery != nullptr) {
                pListed = &InnermostSource(*pQuery);
                if (m_setup.describeColumns && m_setup.describeColumns()) {
                    wxBusyCursor busy;
                    if (!pListed->PrepareIgnoringState()) ShowFailure(*pListed);
                }
            }
        }
        if (pListed != nullptr) {
            CObList columns;
            pListed->GetReportColumns(columns);
            long nLine = 0;
            for (POSITION pos = columns.GetHeadPosition(); pos != nullptr; ++nLine) {
                auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
                m_pColumns->InsertItem(nLine, Utf8(ProfileCellText(pColumn->GetName())));
                std::vector<wxString> cells = {Utf8(pColumn->GetQualifiedName()),
                                               Utf8(ProfileSqlTypeName(pColumn->GetSqlType())),
                                               wxString::Format("%u", static_cast<unsigned>(pColumn->GetBufferLength())),
                                               wxString::Format("%i", pColumn->GetScale()),
                                               wxString::Format("%i", pColumn->GetPrecision())};
                if (pListed == m_pRunQuery) {
                    const ColumnValues values = ValuesOf(*pColumn, m_dwRows);
                    cells.push_back(wxString::Format("%d", values.nValues));
                    cells.push_back(wxString::FromUTF8(values.smallest.c_str()));
                    cells.push_back(wxString::FromUTF8(values.largest.c_str()));
                }
                for (size_t c = 0; c < cells.size(); ++c) m_pColumns->SetItem(nLine, static_cast<int>(c + 1), cells[c]);
            }
        }
        // Each list column as wide as its widest entry or heading, and a margin.
        constexpr int kMargin = 14;
        for (int c = 0; c < m_pColumns->GetColumnCount(); ++c) {
            wxListItem heading;
            heading.SetMask(wxLIST_MASK_TEXT);
            m_pColumns->GetColumn(c, heading);
            int nWidth = m_pColumns->GetTextExtent(heading.GetText()).x;
            for (long n = 0; n < m_pColumns->GetItemCount(); ++n)
                nWidth = std::max(nWidth, m_pColumns->GetTextExtent(m_pColumns->GetItemText(n, c)).x);
            m_pColumns->SetColumnWidth(c, nWidth + kMargin);
        }
    }

    void ShowStatistics() {
        AtQuery* pQuery = m_metaQuery.GetSourceQuery();
        m_pRowStatistics->SetLabel(pQuery != nullptr ? Utf8(ProfileRowsText(pQuery->GetRowStatistics())) : wxString());
        m_pTimeStatistics->SetLabel(pQuery != nullptr ? Utf8(ProfileTimeText(pQuery->GetExecutionStatistics()))
                                                      : wxString());
    }

    // The statement, or the part of it the user selected, as plain text.
    // Without a clipboard (or when another program holds it) nothing is
    // copied.
    void CopySql() {
        wxString text = m_pSql->GetStringSelection();
        if (text.empty()) text = m_pSql->GetValue();
        if (text.empty()) return;
        IZelClipboard* pClipboard = ZelService<IZelClipboard>::Find();
        if (pClipboard == nullptr || !pClipboard->CanOpen()) return;
        ClipboardData data;
        data.SetText(text.utf8_string());
        pClipboard->Put(data);
    }

    void Convert(WORD wMode) {
        m_metaQuery.SetModified(TRUE);
        m_setup.convertToSql(wMode);
    }

    // The text of a column in a row of the run, formatted as the record
    // view shows it (before any cut).
    static CString ValueText(const AtQCol& column, DWORD dwRow) {
        CString text;
        if (!column.IsNull(dwRow)) column.FormatValue(dwRow, text, CString("BRN_SQL"));
        return text;
    }

    // The run's row n, each column's value beside its name; the steps
    // offer what lies before and after it.
    void ShowRecord(DWORD dwRow) {
        m_pRecord->DeleteAllItems();
        const bool bAny = m_pRunQuery != nullptr && m_dwRows > 0 && dwRow < m_dwRows;
        if (bAny) {
            m_dwRecord = dwRow;
            CObList columns;
            m_pRunQuery->GetReportColumns(columns);
            long nLine = 0;
            for (POSITION pos = columns.GetHeadPosition(); pos != nullptr; ++nLine) {
                const auto* pColumn = static_cast<const AtQCol*>(columns.GetNext(pos));
                m_pRecord->InsertItem(nLine, Utf8(ProfileCellText(pColumn->GetName())));
                m_pRecord->SetItem(nLine, 1, Utf8(ProfileCellText(ValueText(*pColumn, dwRow))));
            }
            CString position;
            AfxFormatString2(position, IDS_QUERY_PROFILE_POSITION, std::to_string(dwRow + 1).c_str(),
                             std::to_string(m_dwRows).c_str());
            m_pPosition->SetLabel(Utf8(position));
            for (int c = 0; c < 2; ++c) m_pRecord->SetColumnWidth(c, wxLIST_AUTOSIZE);
        } else {
            m_pPosition->SetLabel(m_pRunQuery != nullptr ? Text(IDS_QUERY_PROFILE_NO_ROWS) : wxString());
        }
        m_steps[0]->Enable(bAny && m_dwRecord > 0);
        m_steps[1]->Enable(bAny && m_dwRecord > 0);
        m_steps[2]->Enable(bAny && m_dwRecord + 1 < m_dwRows);
        m_steps[3]->Enable(bAny && m_dwRecord + 1 < m_dwRows);
    }

    // A double click on a line of the record view: its column's value in
    // the shown row, whole, in the detail window.
    void ShowDetail(long nLine) {
        if (m_pRunQuery == nullptr || !m_setup.showDetail || nLine < 0) return;
        CObList columns;
        m_pRunQuery->GetReportColumns(columns);
        POSITION pos = columns.FindIndex(nLine);
        if (pos == nullptr) return;
        const auto* pColumn = static_cast<const AtQCol*>(columns.GetAt(pos));
        m_setup.showDetail(*this, pColumn->GetName().GetString(), ValueText(*pColumn, m_dwRecord).GetString());
    }

    void Run() {
        AtQuery* pQuery = WorkingQuery();
        m_pColumns->DeleteAllItems();
        m_bColumnsFilled = false;
        m_pRunQuery = nullptr;
        m_dwRows = 0;
        ShowRecord(0);
        if (pQuery == nullptr) return;
        wxBusyCursor busy;
        pQuery->Invalidate(TRUE);
        if (!pQuery->Execute(FALSE, FALSE)) {
            ShowFailure(*pQuery);
            return;
        }
        DWORD dwLast = 0;
        pQuery->FetchAllRows(dwLast);
        const DWORD dwRows = pQuery->GetFetchedRowCount();
        m_pRunQuery = pQuery;
        m_dwRows = dwRows;
        ShowRecord(0);
        CString text;
        AfxFormatString1(text, IDS_QUERY_PROFILE_ROWS, std::to_string(dwRows).c_str());
        m_pRows->SetLabel(Utf8(text));
        FillColumns();
    }

    static ColumnValues ValuesOf(const AtQCol& column, DWORD dwRows) {
        ColumnValues values;
        bool bNumbers = true;
        std::vector<std::string> texts;
        for (DWORD r = 0; r < dwRows; ++r) {
            if (column.IsNull(r)) continue;
            texts.emplace_back(ValueText(column, r).GetString());
            double d = 0;
            bNumbers = bNumbers && ReadsAsNumber(texts.back(), d);
        }
        values.nValues = static_cast<int>(texts.size());
        for (const std::string& text : texts) {
            double d = 0;
            const bool bFirst = &text == &texts.front();
            if (bNumbers) {
                ReadsAsNumber(text, d);
                if (bFirst || d < values.dSmallest) values.dSmallest = d, values.smallest = text;
                if (bFirst || d > values.dLargest) values.dLargest = d, values.largest = text;
            } else {
                if (bFirst || text < values.smallest) values.smallest = text;
                if (bFirst || text > values.largest) values.largest = text;
            }
        }
        return values;
    }

    MetaQuery& m_metaQuery;
    ProfilePageSetup m_setup;
    std::array<wxRadioButton*, 3> m_views{};
    wxTextCtrl* m_pSql = nullptr;
    wxButton* m_pCopy = nullptr;
    wxButton* m_pConvert = nullptr;
    wxButton* m_pConvertCall = nullptr;
    wxButton* m_pRun = nullptr;
    wxStaticText* m_pRows = nullptr;
    wxListCtrl* m_pColumns = nullptr;
    std::array<TavBitmapButton*, 4> m_steps{};
    wxStaticText* m_pPosition = nullptr;
    CNotifyListCtrl* m_pRecord = nullptr;
    wxStaticText* m_pRowStatistics = nullptr;
    wxStaticText* m_pTimeStatistics = nullptr;
    // A crosstab's query as its last build made it (not owned: the
    // meta-query's working copy), and whether there is one to show.
    AtQuery* m_pShown = nullptr;
    bool m_bQueryReady = true;
    // The Columns view holds the lines of the query shown.
    bool m_bColumnsFilled = false;
    // The query of the last run (the meta-query's working copy), its rows
    // and the row the record view shows.
    AtQuery* m_pRunQuery = nullptr;
    DWORD m_dwRows = 0;
    DWORD m_dwRecord = 0;
};

}  // namespace

QuerySheetPage* MakeDataPage(wxWindow* pParent, IWxModalRunner& runner, QueryEditModel& model, const DataPageSetup& setup) {
    return new DataPage(pParent, runner, model, setup);
}
QuerySheetPage* MakeSortPage(wxWindow* pParent, StructuredMetaQuery& metaQuery) { return new SortPage(pParent, metaQuery); }
QuerySheetPage* MakeGroupPage(wxWindow* pParent, MetaQuery& metaQuery) { return new GroupPage(pParent, metaQuery); }
QuerySheetPage* MakeFilterPage(wxWindow* pParent, IWxModalRunner& runner, StructuredMetaQuery& metaQuery,
                               const FilterPageSetup& setup) {
    return new FilterPage(pParent, runner, metaQuery, setup);
}
QuerySheetPage* MakeProfilePage(wxWindow* pParent, MetaQuery& metaQuery, const ProfilePageSetup& setup) {
    return new ProfilePage(pParent, metaQuery, setup);
}

}  // namespace querydlg
