/*
 * Builds the pages on which a crosstab query is edited, and the sheet that can hold them. A shared
 * base page shows three edge trees and two summary boxes read from the meta-query, and turns drags
 * between the trees into lists of column ids. Two panels add a page model each: one picks items
 * from the catalog, the other from two item templates. Button clicks and drops go to the model,
 * which calls back through a privately inherited host interface to open editors or enable OK; the
 * trees are then refilled from the meta-query. The functions at the end hand the pages to another
 * sheet, or run this one and apply its result.
 */
#include "CrosstabPage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "AtExpr.h"
#include "CrosstabMetaQuery.h"
#include "NotBuilt.h"
#include "controls/BitmapButtons.h"
#include "controls/DialogPictures.h"
#include "controls/TransparentBitmaps.h"
#include "controls/ZelTreeCtrl.h"
#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/catalog/CatalogTrees.h"
#include "dialogs/query/CalculationPlacementDialog.h"
#include "dialogs/query/CatalogViewControls.h"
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

// Check values are 0 for clear, 1 for checked and 2 for the third state; a number other than 1 or
// 2 shows as clear.
wxCheckBoxState BoxState(int nCheck) {
    return nCheck == 1 ? wxCHK_CHECKED : nCheck == 2 ? wxCHK_UNDETERMINED : wxCHK_UNCHECKED;
}
// The inverse of BoxState for 0, 1 and 2, so a state read from a box and passed through both comes
// back unchanged.
int CheckOf(wxCheckBoxState state) { return state == wxCHK_CHECKED ? 1 : state == wxCHK_UNDETERMINED ? 2 : 0; }

// A page of the crosstab sheet, shown and left as a property page, with
// the three trees of the crosstab (rows, columns, cells; bound columns
// under their placeholders) and the row and column summary boxes that both
// crosstab pages show. A drag inside a tree or from one to another goes to
// the page's model; Ctrl held at the drop copies.
class CrosstabSheetPage : public QuerySheetPage {
public:
    // Builds no controls. A derived page must call AddEdges in its constructor before ShowEdges,
    // SelectedIds or EdgeOf is used, since the tree and box pointers are null until then.
    CrosstabSheetPage(wxWindow* pParent, CrosstabMetaQuery& metaQuery)
        : QuerySheetPage(pParent), m_metaQuery(metaQuery) {}

protected:
    // The page is the button's parent and so owns it; the sizer just places it. The click handler
    // is bound later, in the derived page's Wire.
    wxButton* AddButton(wxBoxSizer* pSizer, int nId, UINT nText) {
        auto* pButton = new wxButton(this, nId, Text(nText));
        pSizer->Add(pButton, 0, wxEXPAND | wxBOTTOM, 4);
        return pButton;
    }
    // The buttons that add to an edge are pictures (24 pixels a cell) with
    // what they do beside them and in their tip.
    TavBitmapButton* AddPictureButton(wxBoxSizer* pSizer, int nId, ButtonGlyph glyph, UINT nText) {
        constexpr int kCell = 24;
        auto* pButton = new TavBitmapButton(this, nId);
        pButton->LoadBitmaps(ZelButtonStrip(glyph, kCell, kCell), kCell, ButtonCells::WithDefaults(0));
        pButton->SizeToContent();
        pButton->SetToolTip(Text(nText));
        auto* pRow = new wxBoxSizer(wxHORIZONTAL);
        pRow->Add(pButton, 0, wxALIGN_CENTER_VERTICAL);
        pRow->Add(new wxStaticText(this, wxID_ANY, Text(nText)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
        pSizer->Add(pRow, 0, wxBOTTOM, 4);
        return pButton;
    }
    // The lists (rows, columns, cells) and the boxes (rows, columns) by
    // their ids, in a column of their own.
    // Each box has its picture before it: a click on the picture hands the
    // focus on to the box.
    void AddEdges(wxBoxSizer* pSizer, const std::array<int, 3>& listIds, const std::array<int, 2>& boxIds,
                  const std::array<int, 2>& pictureIds) {
        // Titles, trees and CrosstabList values share one index: 0 rows, 1 columns, 2 cells.
        // ShowEdges and EdgeDropped cast that index straight to CrosstabList, so the order here
        // and in the id arrays must follow the enum.
        static const UINT kTitles[3] = {IDS_XTAB_PAGE_ROWS, IDS_XTAB_PAGE_COLUMNS, IDS_XTAB_PAGE_CELLS};
        static const UINT kBoxes[2] = {IDS_XTAB_ROW_SUMMARIES, IDS_XTAB_COLUMN_SUMMARIES};
        auto* pColumn = new wxBoxSizer(wxVERTICAL);
        for (size_t n = 0; n < m_lists.size(); ++n) {
            pColumn->Add(new wxStaticText(this, wxID_ANY, Text(kTitles[n])), 0, wxLEFT | wxTOP, 4);
            m_lists[n] = new CZelTreeCtrl<CrosstabTreeEntry>(this, listIds[n], wxDefaultPosition, wxSize(200, 80));
            m_lists[n]->SetDragDropOptions(true, true, false, true, false);
            pColumn->Add(m_lists[n], 1, wxEXPAND | wxALL, 4);
            // The handler captures n by value because it runs long after the loop has ended.
            m_lists[n]->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this, n](ZelTreeEvent& event) {
                // One tree's selection at a time.
                for (size_t other = 0; other < m_lists.size(); ++other)
                    if (other != n) m_lists[other]->Book().ClearSelection();
                // Deferred until the click has been dealt with, so the page reads the selection
                // the click leaves behind, not the one before it.
                CallAfter([this, n] { OnEdgeSelected(n); });
                event.Skip();
            });
            // Each tree reports the drops of drags that began in it. The source is therefore taken
            // from the event, and the target has to be asked of the source tree.
            m_lists[n]->Bind(ZEL_EVT_TREE_ITEM_DROPPED, [this](ZelTreeEvent& event) { EdgeDropped(event); });
        }
        for (size_t n = 0; n < m_boxes.size(); ++n) {
            auto* pRow = new wxBoxSizer(wxHORIZONTAL);
            m_pictures[n] = new TransBitmapStatic(this, pictureIds[n], ZelCrosstabSummaryPicture(n == 0));
            pRow->Add(m_pictures[n], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
            m_boxes[n] = new wxCheckBox(this, boxIds[n], Text(kBoxes[n]), wxDefaultPosition, wxDefaultSize,
                                        wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER);
            pRow->Add(m_boxes[n], 0, wxALIGN_CENTER_VERTICAL);
            pColumn->Add(pRow, 0, wxALL, 4);
            m_boxes[n]->Bind(wxEVT_CHECKBOX, [this, n](wxCommandEvent&) {
                const CrosstabList edge = n == 0 ? CrosstabList::Rows : CrosstabList::Columns;
                // The box has already moved to its next state when this event arrives. That state
                // goes to ClickEdgeSummaries, and what it returns is written back, so the
                // summaries and not the click decide what the box finally shows. Setting the state
                // in code raises no new click event.
                m_boxes[n]->Set3StateValue(
                    BoxState(ClickEdgeSummaries(m_metaQuery, edge, CheckOf(m_boxes[n]->Get3StateValue()))));
            });
        }
        pSizer->Add(pColumn, 1, wxEXPAND | wxALL, 4);
    }
    // The trees and boxes from the meta-query; bound columns under their
    // placeholders.
    void ShowEdges() {
        // The boxes are worked out anew together with the trees, so a change of columns that
        // alters the summary state shows up after the same call.
        for (size_t n = 0; n < m_lists.size(); ++n) {
            m_lists[n]->BeginRefill();
            // The tree items point at the elements of this vector. Assigning it destroys the old
            // entries, so it stays inside the BeginRefill and EndRefill pair, and the vector must
            // not grow or be reordered until the next refill.
            m_entries[n] = CrosstabTreeEntries(m_metaQuery, static_cast<CrosstabList>(n));
            // Taken by reference on purpose: the address stored in the item must be that of the
            // vector's element, not of a copy that ends with the loop pass.
            for (CrosstabTreeEntry& entry : m_entries[n]) {
                TreeInsertSpec insert;
                insert.object = &entry;
                // Null for an entry whose parent id is -1 or is not among this edge's entries; a
                // bound column gets its placeholder's entry here.
                insert.parentObject = EntryOf(n, entry.nParentId);
                insert.text = entry.text;
                insert.expandState = kTreeExpanded;
                insert.draggable = true;
                m_lists[n]->InsertItem(insert);
            }
            m_lists[n]->EndRefill();
            m_lists[n]->ExpandAll();
        }
        m_boxes[0]->Set3StateValue(BoxState(EdgeSummaryCheck(m_metaQuery, CrosstabList::Rows)));
        m_boxes[1]->Set3StateValue(BoxState(EdgeSummaryCheck(m_metaQuery, CrosstabList::Columns)));
    }
    void ClearEdgeSelections() {
        for (CZelTreeCtrl<CrosstabTreeEntry>* pList : m_lists) pList->Book().ClearSelection();
    }
    // The ids of the tree's selected entries, in display order.
    std::vector<LONG> SelectedIds(size_t n) const {
        // Hands out ids rather than entry pointers, because the pointers die at the next ShowEdges
        // while the ids can be carried across a change of the model.
        std::vector<CrosstabTreeEntry*> entries;
        m_lists[n]->GetSelectedObjects(entries);
        std::vector<LONG> ids;
        for (const CrosstabTreeEntry* pEntry : entries) ids.push_back(pEntry->nId);
        return ids;
    }
    // The edge tree (0 rows, 1 columns, 2 cells) the window is, or -1.
    int EdgeOf(const wxWindow* pWindow) const {
        // Compares addresses, so a null window, or one that is not an edge tree of this page,
        // gives -1.
        for (size_t n = 0; n < m_lists.size(); ++n)
            if (pWindow == m_lists[n]) return static_cast<int>(n);
        return -1;
    }
    // The id of the entry under the pointer at a drop on the edge tree
    // (-1: none).
    LONG DropTargetId(size_t n) const {
        // The tree dropped on is asked here, not the one the drag came from. A drop on empty space
        // and an item without an object both count as no target.
        const TreeItem target = m_lists[n]->GetDropTargetItem();
        const CrosstabTreeEntry* pEntry = target != kNoTreeItem ? m_lists[n]->GetObject(target) : nullptr;
        return pEntry != nullptr ? pEntry->nId : ColumnIds::Null;
    }
    // A tree's selection changed (the others' are cleared).
    virtual void OnEdgeSelected(size_t n) = 0;
    // A drag from one edge tree dropped on an edge tree: the dragged ids
    // (the selection, or the dragged entry alone when it is not selected),
    // the target's entry id (-1: none), Ctrl held at the drop.
    virtual void OnEdgeDrop(CrosstabList source, const std::vector<LONG>& ids, CrosstabList target, LONG nTargetId,
                            bool bCopy) = 0;

    CrosstabMetaQuery& m_metaQuery;

private:
    // The pointer returned is good until m_entries[n] is assigned again.
    CrosstabTreeEntry* EntryOf(size_t n, LONG nId) {
        if (nId == -1) return nullptr;
        for (CrosstabTreeEntry& entry : m_entries[n])
            if (entry.nId == nId) return &entry;
        return nullptr;
    }

    // Turns a drop into plain ids and list values before calling the page, so OnEdgeDrop needs
    // nothing from the event or from the entries.
    void EdgeDropped(ZelTreeEvent& event) {
        ZelTreeWindow* pSource = event.GetTree();
        const int nSource = EdgeOf(pSource);
        const int nTarget = pSource != nullptr ? EdgeOf(pSource->GetTargetWindow()) : -1;
        // A drop that does not both start and end on edge trees of this page changes nothing.
        if (nSource < 0 || nTarget < 0) return;
        CZelTreeCtrl<CrosstabTreeEntry>& source = *m_lists[static_cast<size_t>(nSource)];
        // The copy flag stays on the source tree after the drag, so it is read first and then
        // cleared; otherwise the next drop could still count as a copy.
        const bool bCopy = source.GetCopyMode();
        source.SetCopyMode(false);
        const CrosstabTreeEntry* pDragged = source.GetObject(event.GetItem());
        if (pDragged == nullptr) return;
        std::vector<LONG> ids = SelectedIds(static_cast<size_t>(nSource));
        // With entries 3 and 5 selected, dragging 5 moves both, while dragging an unselected 8
        // moves 8 alone and leaves 3 and 5 where they are.
        if (std::find(ids.begin(), ids.end(), pDragged->nId) == ids.end()) ids = {pDragged->nId};
        const LONG nTargetId = DropTargetId(static_cast<size_t>(nTarget));
        OnEdgeDrop(static_cast<CrosstabList>(nSource), ids, static_cast<CrosstabList>(nTarget), nTargetId, bCopy);
    }

    // The trees, boxes and pictures are child windows that wxWidgets deletes with the page; these
    // pointers do not own them.
    std::array<CZelTreeCtrl<CrosstabTreeEntry>*, 3> m_lists{};
    // Storage behind the trees' items, one vector for each edge; see ShowEdges for how long the
    // addresses hold.
    std::array<std::vector<CrosstabTreeEntry>, 3> m_entries;
    std::array<wxCheckBox*, 2> m_boxes{};
    std::array<TransBitmapStatic*, 2> m_pictures{};
};

class CrosstabPagePanel : public CrosstabSheetPage, private ICrosstabPageHost {
public:
    // The model is given this page as its host before m_enableOk and m_convert are initialized,
    // since members are set up in the order they are declared. Its constructor must therefore not
    // call back into the host.
    CrosstabPagePanel(wxWindow* pParent, IWxModalRunner& runner, CrosstabMetaQuery& metaQuery, bool bTemplate,
                      AtCatList* pCatalogRoot, std::function<void(bool)> enableOk, std::function<void()> convert = {})
        : CrosstabSheetPage(pParent, metaQuery),
          m_runner(runner),
          m_model(metaQuery, *this, bTemplate),
          m_enableOk(std::move(enableOk)),
          m_convert(std::move(convert)) {
        auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
        auto* pLeft = new wxBoxSizer(wxVERTICAL);
        // The catalog's items, or the columns of a folder's local data files.
        m_pView = std::make_unique<CatalogViewControls>(
            *this, runner, *pLeft,
            CatalogViewIds{PC::CatalogView, PC::FolderButton, PC::FolderPath, PC::WholeCatalogText, IDS_XTAB_PAGE_CATALOG});
        m_pCatalog = new CatalogItemTree(this, PC::CatalogTree, pCatalogRoot, wxSize(200, 260));
        // The buttons depend on what is picked in the catalog, so the view gets a callback to
        // refresh them.
        m_pView->Attach(*m_pCatalog, [this] { UpdateButtons(); });
        pLeft->Add(m_pCatalog, 1, wxEXPAND | wxALL, 8);
        pSizer->Add(pLeft, 1, wxEXPAND);

        auto* pMiddle = new wxBoxSizer(wxVERTICAL);
        // The index of an add button is also its target edge: Wire passes it through ListAt, so 0
        // must stay rows, 1 columns and 2 cells.
        m_buttons[0] = AddPictureButton(pMiddle, PC::AddToRows, ButtonGlyph::AddToRows, IDS_XTAB_ADD_ROWS);
        m_buttons[1] = AddPictureButton(pMiddle, PC::AddToColumns, ButtonGlyph::AddToColumns, IDS_XTAB_ADD_COLUMNS);
        m_buttons[2] = AddPictureButton(pMiddle, PC::AddToCells, ButtonGlyph::AddToCells, IDS_XTAB_ADD_CELLS);
        m_pNew = AddPictureButton(pMiddle, PC::NewCalculation, ButtonGlyph::NewCalculation, IDS_XTAB_NEW_CALCULATION);
        m_pEdit = AddButton(pMiddle, PC::EditDefinition, IDS_XTAB_EDIT_DEFINITION);
        m_pRemove = AddButton(pMiddle, PC::Remove, IDS_XTAB_REMOVE);
        m_pSummarization = AddButton(pMiddle, PC::Summarization, IDS_XTAB_SUMMARIZATION);
        m_pAdvanced = AddButton(pMiddle, PC::Advanced, IDS_XTAB_ADVANCED);
        m_pConvert = AddButton(pMiddle, PC::Convert, IDS_XTAB_CONVERT);
        // A template keeps its crosstab form and its own columns.
        m_pAdvanced->Show(!m_model.IsTemplate());
        m_pConvert->Show(!m_model.IsTemplate());
        pSizer->Add(pMiddle, 0, wxALL, 8);

        AddEdges(pSizer, {PC::Rows, PC::Columns, PC::Cells}, {PC::RowSummaries, PC::ColumnSummaries},
                 {PC::RowSummariesPicture, PC::ColumnSummariesPicture});
        SetSizer(pSizer);
        // Comes last because it binds handlers to controls through pointers that are null until
        // the lines above have run.
        Wire();
    }

    // The model is activated before the trees are filled, so they show the state it leaves behind.
    void OnSetActive() override {
        m_model.Activate();
        Refill();
    }
    // Tells the model the page is being left and never refuses it.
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
        // Both checks matter: the callback may have been passed empty, and the convert button is
        // null until the constructor has created it. OK and Convert are enabled together, as both
        // need a complete crosstab.
        if (m_enableOk) m_enableOk(bEnable);
        if (m_pConvert != nullptr) m_pConvert->Enable(bEnable);
    }
    // The sheet turns the crosstab into a list query once the page's own
    // handler returned.
    void PostConversion() override {
        // Without a callback, as in CrosstabQueryDialog, the request ends here.
        if (m_convert) m_convert();
    }
    // Nothing to do: the handlers that add, edit, remove or drop columns follow the model call
    // with a Refill, which reads the edges again.
    void NoteColumnsChanged(const ColumnList&) override {}

    ColumnList Referable() const {
        // Gathers rows, then columns, then cells, and looks each id up in the meta-query on every
        // call, so an editor is offered the columns as they stand when it opens.
        ColumnList columns;
        for (CrosstabList list : {CrosstabList::Rows, CrosstabList::Columns, CrosstabList::Cells})
            for (LONG nId : m_model.Ids(list)) columns.push_back(m_model.GetMetaQuery().GetColumn(nId));
        return columns;
    }


    static CrosstabList ListAt(size_t n) { return static_cast<CrosstabList>(n); }
    void OnEdgeSelected(size_t) override { UpdateButtons(); }
    void OnEdgeDrop(CrosstabList source, const std::vector<LONG>& ids, CrosstabList target, LONG nTargetId,
                    bool bCopy) override {
        m_model.Drop(source, ids, target, nTargetId, bCopy);
        // The source tree is still handling its drop here. Refilling at once would replace the
        // entries under it, so the model changes now and the trees follow from the event loop.
        CallAfter([this] { Refill(); });
    }

    void Wire() {
        for (size_t n = 0; n < m_buttons.size(); ++n)
            m_buttons[n]->Bind(wxEVT_BUTTON, [this, n](wxCommandEvent&) {
                // A button click comes from outside the trees, so they can be refilled at once,
                // without the delay that a drop needs.
                m_model.AddCatalogItems(ListAt(n), m_pCatalog->SelectedNodes());
                Refill();
            });
        // While the view is being chosen nothing is picked to add, remove or
        // edit; a new calculation needs no pick.
        m_pView->Choice().Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
            ShowButtons(CrosstabPageButtons{});
            m_pCatalog->Refresh();
            event.Skip();
        });
        m_pCatalog->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this](ZelTreeEvent& event) {
            // Once the edges have no selection, Selection returns no ids and UpdateButtons goes by
            // the catalog pick.
            ClearEdgeSelections();
            UpdateButtons();
            event.Skip();
        });
        // Catalog items dropped on an edge: bound into the placeholder they
        // fell on, else added to that edge.
        m_pCatalog->Bind(ZEL_EVT_TREE_ITEM_DROPPED, [this](ZelTreeEvent& event) {
            // Gives -1 when the catalog items were dropped anywhere but on an edge tree; nothing
            // is added then.
            const int nTarget = event.GetTree() == m_pCatalog ? EdgeOf(m_pCatalog->GetTargetWindow()) : -1;
            if (nTarget >= 0) {
                m_model.AddCatalogItems(ListAt(static_cast<size_t>(nTarget)), m_pCatalog->SelectedNodes(), true,
                                        DropTargetId(static_cast<size_t>(nTarget)));
                // Cleared after the model has been given the nodes, since SelectedNodes reads this
                // same selection.
                m_pCatalog->Book().ClearSelection();
                CallAfter([this] { Refill(); });
            }
            event.Skip();
        });
        m_pNew->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_model.NewCalculation(m_pCatalog->SelectedNodes());
            Refill();
        });
        m_pEdit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            const auto [list, ids] = Selection();
            // A definition is edited for exactly one column; with none or several selected the
            // click just refills the page.
            if (ids.size() == 1) m_model.EditDefinition(list, ids.front());
            Refill();
        });
        m_pRemove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            const auto [list, ids] = Selection();
            // The whole selection goes in one call. With nothing selected the model gets Rows and
            // an empty list.
            m_model.Remove(list, ids);
            Refill();
        });
        m_pSummarization->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            const auto [list, ids] = Selection();
            // Takes a single cell; a selected row or column is passed over even when it is the
            // only one.
            if (list == CrosstabList::Cells && ids.size() == 1) m_model.Summarization(ids.front());
            Refill();
        });
        m_pAdvanced->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_model.Advanced();
            Refill();
        });
        // No Refill follows, unlike in the other handlers: what comes after a conversion is up to
        // the sheet, which PostConversion calls.
        m_pConvert->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.Convert(); });
    }

    // The list with a selection (cells first, then columns, then rows) and
    // its selected ids.
    std::pair<CrosstabList, std::vector<LONG>> Selection() const {
        // A click in one tree clears the other two, so normally one tree at most has a selection;
        // the order decides if several do.
        for (CrosstabList list : {CrosstabList::Cells, CrosstabList::Columns, CrosstabList::Rows}) {
            std::vector<LONG> ids = SelectedIds(static_cast<size_t>(list));
            if (!ids.empty()) return {list, ids};
        }
        // Rows is just a filler here. Callers must look at the ids, not the list, to see whether
        // anything is selected.
        return {CrosstabList::Rows, {}};
    }

    // Run after each change of the model. The buttons come last because they depend on the
    // selection in the trees, which ShowEdges has just filled again.
    void Refill() {
        ShowEdges();
        m_model.UpdateCompleteness();
        UpdateButtons();
    }

    void UpdateButtons() {
        const auto [list, ids] = Selection();
        // An edge selection outweighs the catalog. Clicking an edge leaves the catalog pick
        // standing, so the nodes are held back here; otherwise the model would be given both at
        // once.
        ShowButtons(m_model.ButtonsFor(ids.empty() ? m_pCatalog->SelectedNodes() : std::vector<AtNode*>{}, list, ids));
    }
    void ShowButtons(const CrosstabPageButtons& buttons) {
        for (TavBitmapButton* pButton : m_buttons) pButton->Enable(buttons.bAdd);
        m_pNew->Enable(buttons.bNewCalculation);
        m_pRemove->Enable(buttons.bRemove);
        m_pEdit->Enable(buttons.bEditDefinition);
        m_pSummarization->Enable(buttons.bSummarization);
        // Not part of the buttons passed in: the model is asked each time, so this button is right
        // even when the others are switched off while the view is being chosen.
        m_pAdvanced->Enable(m_model.CanOpenAdvanced());
    }

    IWxModalRunner& m_runner;
    CrosstabPageModel m_model;
    std::function<void(bool)> m_enableOk;
    std::function<void()> m_convert;
    // Owned by the page through this pointer, while the raw pointers below refer to child windows
    // that wxWidgets deletes.
    std::unique_ptr<CatalogViewControls> m_pView;
    CatalogItemTree* m_pCatalog = nullptr;
    std::array<TavBitmapButton*, 3> m_buttons{};
    TavBitmapButton* m_pNew = nullptr;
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
        // The item templates: chosen for the add buttons, or dragged onto an
        // edge (appended there whatever item they fall on).
        m_pTemplates = new CZelTreeCtrl<const ItemTemplate>(this, TC::Templates, wxDefaultPosition, wxSize(180, 80));
        m_pTemplates->SetDragDropOptions(true, false, false, false, false);
        // Runs parallel to kTemplates: text 0 names the placeholder, text 1 the calculation. A new
        // template needs an entry in both arrays.
        const std::array<UINT, 2> kTemplateTexts = {IDS_XTAB_TEMPLATE_PLACEHOLDER, IDS_XTAB_TEMPLATE_CALCULATION};
        for (size_t n = 0; n < kTemplates.size(); ++n) {
            TreeInsertSpec insert;
            // The cast only fits the pointer into the insert record. The tree is typed on const
            // ItemTemplate and kTemplates is constexpr, so nothing may write through it; being
            // static, the array outlives the items that point at it.
            insert.object = const_cast<ItemTemplate*>(&kTemplates[n]);
            insert.text = ZelGetString(kTemplateTexts[n]);
            insert.draggable = true;
            m_pTemplates->InsertItem(insert);
        }
        pLeft->Add(m_pTemplates, 1, wxEXPAND | wxALL, 8);
        pSizer->Add(pLeft, 1, wxEXPAND);
        auto* pMiddle = new wxBoxSizer(wxVERTICAL);
        m_adds[0] = AddPictureButton(pMiddle, TC::AddToRows, ButtonGlyph::AddToRows, IDS_XTAB_ADD_ROWS);
        m_adds[1] = AddPictureButton(pMiddle, TC::AddToColumns, ButtonGlyph::AddToColumns, IDS_XTAB_ADD_COLUMNS);
        m_adds[2] = AddPictureButton(pMiddle, TC::AddToCells, ButtonGlyph::AddToCells, IDS_XTAB_ADD_CELLS);
        m_pEdit = AddButton(pMiddle, TC::Edit, IDS_XTAB_EDIT_DEFINITION);
        m_pRemove = AddButton(pMiddle, TC::Remove, IDS_XTAB_REMOVE);
        m_pConvert = AddButton(pMiddle, TC::Convert, IDS_XTAB_CONVERT);
        pSizer->Add(pMiddle, 0, wxALL, 8);
        AddEdges(pSizer, {TC::Rows, TC::Columns, TC::Cells}, {TC::RowTotals, TC::ColumnTotals},
                 {TC::RowTotalsPicture, TC::ColumnTotalsPicture});
        SetSizer(pSizer);
        Wire();
    }

    void OnSetActive() override {
        m_model.Activate();
        Refill();
        // This page's Refill does not check completeness, unlike the catalog page's, so OK and
        // Convert are brought up to date here when the page is shown.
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
    // The model can cause a refill while one of its own calls is still running. Handlers must
    // therefore keep ids, not entry pointers, across a model call, because the refill replaces the
    // entries.
    void ColumnsChanged(ColumnChange, const Column&) override { Refill(); }
    void OnEdgeSelected(size_t n) override {
        // Remembers which edge Remove and Edit act on. The template selection is dropped at the
        // same time, which turns the add buttons off, so a template and an edge entry are not both
        // chosen.
        m_nActive = static_cast<int>(n);
        m_pTemplates->Book().ClearSelection();
        UpdateButtons();
    }
    // The chosen item template, or null.
    const ItemTemplate* ChosenTemplate() const {
        std::vector<const ItemTemplate*> chosen;
        m_pTemplates->GetSelectedObjects(chosen);
        // Takes the first if several are selected.
        return chosen.empty() ? nullptr : chosen.front();
    }
    void OnEdgeDrop(CrosstabList source, const std::vector<LONG>& ids, CrosstabList target, LONG nTargetId,
                    bool bCopy) override {
        m_model.Drop(source, ids, target, nTargetId, bCopy);
        // After a drop no edge counts as active, so Remove and Edit stay off until an entry is
        // clicked again.
        m_nActive = -1;
        CallAfter([this] { Refill(); });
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
                // Read at the click, not when the handler is bound, so the button adds the
                // template chosen at that moment.
                const ItemTemplate* pTemplate = ChosenTemplate();
                if (pTemplate == nullptr) return;
                m_model.AddFromTemplate(*pTemplate, static_cast<CrosstabList>(n));
                Refill();
            });
        m_pTemplates->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this](ZelTreeEvent& event) {
            m_nActive = -1;
            ClearEdgeSelections();
            // Delayed because ChosenTemplate reads this tree's selection, which should already
            // reflect the click.
            CallAfter([this] { UpdateButtons(); });
            event.Skip();
        });
        m_pTemplates->Bind(ZEL_EVT_TREE_ITEM_DROPPED, [this](ZelTreeEvent& event) {
            const int nTarget = event.GetTree() == m_pTemplates ? EdgeOf(m_pTemplates->GetTargetWindow()) : -1;
            const ItemTemplate* pTemplate = m_pTemplates->GetObject(event.GetItem());
            if (nTarget < 0 || pTemplate == nullptr) return;
            // Copied by value, as are the captures below, because the event is gone by the time
            // the delayed call runs. The entry under the pointer is not looked up, since a
            // template is added to the edge as a whole.
            const ItemTemplate dropped = *pTemplate;
            // The editor the template opens runs once the drag has ended.
            CallAfter([this, dropped, nTarget] {
                m_model.AddFromTemplate(dropped, static_cast<CrosstabList>(nTarget));
                Refill();
            });
        });
        m_pRemove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            if (m_nActive < 0) return;
            m_model.Remove(static_cast<CrosstabList>(m_nActive), ActiveSelection());
            Refill();
        });
        m_pEdit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            const std::vector<LONG> ids = ActiveSelection();
            // Edit takes one id, the first; UpdateButtons enables the button for exactly one
            // selected entry.
            if (m_nActive >= 0 && !ids.empty()) m_model.Edit(static_cast<CrosstabList>(m_nActive), ids.front());
            Refill();
        });
        m_pConvert->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.Convert(); });
    }

    std::vector<LONG> ActiveSelection() const {
        // The test must come before the cast: -1 as a size_t would be a huge index into the trees.
        return m_nActive < 0 ? std::vector<LONG>{} : SelectedIds(static_cast<size_t>(m_nActive));
    }

    void Refill() {
        ShowEdges();
        UpdateButtons();
    }

    // With a template chosen, the add buttons are on and the other two off, as no edge is active.
    // With two entries selected on the active edge, Remove is on and Edit off.
    void UpdateButtons() {
        const bool bTemplate = ChosenTemplate() != nullptr;
        for (TavBitmapButton* pButton : m_adds) pButton->Enable(bTemplate);
        const std::vector<LONG> ids = ActiveSelection();
        m_pRemove->Enable(!ids.empty());
        m_pEdit->Enable(ids.size() == 1);
    }

    IWxModalRunner& m_runner;
    CrosstabTemplatePageModel m_model;
    std::function<void(bool)> m_enableOk;
    std::function<void()> m_convert;
    static constexpr std::array<ItemTemplate, 2> kTemplates = {ItemTemplate::Placeholder, ItemTemplate::Calculation};
    CZelTreeCtrl<const ItemTemplate>* m_pTemplates = nullptr;
    std::array<TavBitmapButton*, 3> m_adds{};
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
        // Looks the OK button up at each call, because the pages are created before the button
        // sizer. Until that button exists the lookup gives null and the call does nothing.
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
        // The first page is activated by hand: the page-change handler is bound after the pages
        // were added. It also has to follow the button sizer, so that the completeness check finds
        // the OK button. The crosstab page is added in every case, so front() has an element.
        m_pages.front()->OnSetActive();
        m_pBook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
            // The old page is left before the new one is activated, so the new page reads the
            // meta-query after the other model has finished with it. A selection of -1 means no
            // page and is skipped.
            if (event.GetOldSelection() >= 0) m_pages[static_cast<size_t>(event.GetOldSelection())]->OnKillActive();
            if (event.GetSelection() >= 0) m_pages[static_cast<size_t>(event.GetSelection())]->OnSetActive();
            event.Skip();
        });
        // Leaving the sheet by OK leaves the page first.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // OK on the open page raises no page change, so its model would not be told that it is
            // being left without this call.
            const int nPage = m_pBook->GetSelection();
            if (nPage >= 0) m_pages[static_cast<size_t>(nPage)]->OnKillActive();
            EndDialogWith(*this, wxID_OK);
        }, wxID_OK);
        CentreOnParent();
    }

private:
    // Pages go into the notebook and the vector in the same order, which lets a notebook selection
    // serve as an index into m_pages.
    void AddPage(CrosstabSheetPage* pPage, UINT nTitle) {
        m_pBook->AddPage(pPage, Text(nTitle));
        m_pages.push_back(pPage);
    }

    wxNotebook* m_pBook = nullptr;
    // Borrowed pointers: the pages are children of the notebook, which deletes them.
    std::vector<CrosstabSheetPage*> m_pages;
};

}  // namespace

// The pages are created as children of pBook, which owns them, and come paired with the text ids
// of their titles. They are neither added to the book nor activated here, so the caller must do
// both and call OnSetActive and OnKillActive as pages change.
std::vector<std::pair<QuerySheetPage*, UINT>> MakeCrosstabPages(wxWindow* pBook, IWxModalRunner& runner,
                                                               CrosstabMetaQuery& metaQuery, bool bTemplate,
                                                               AtCatList* pCatalogRoot, const CrosstabPageHooks& hooks) {
    std::vector<std::pair<QuerySheetPage*, UINT>> pages;
    // A template yields two pages with its own page first; any other crosstab yields the crosstab
    // page alone.
    if (bTemplate)
        pages.emplace_back(new CrosstabTemplatePanel(pBook, runner, metaQuery, hooks.enableOk, hooks.convertToList),
                           IDS_XTAB_TEMPLATE_TITLE);
    pages.emplace_back(
        new CrosstabPagePanel(pBook, runner, metaQuery, bTemplate, pCatalogRoot, hooks.enableOk, hooks.convertToList),
        IDS_XTAB_PAGE_TITLE);
    return pages;
}

// The pages work directly on metaQuery while the sheet is open; the result just says whether it
// ended with OK.
bool RunCrosstabSheet(wxWindow* pParent, IWxModalRunner& runner, CrosstabMetaQuery& metaQuery, bool bTemplate,
                      AtCatList* pCatalogRoot) {
    CrosstabQueryDialog dialog(pParent, runner, metaQuery, bTemplate, pCatalogRoot);
    return runner.Run(dialog, "query-dialog") == wxID_OK;
}

QueryEditModel::Applied RunCrosstabQueryDialog(wxWindow* pParent, IWxModalRunner& runner, CrosstabEditModel& model,
                                               AtCatList* pCatalogRoot) {
    // Apply is reached through OK alone; any other way of closing the sheet reports Nothing and
    // leaves the model unapplied.
    if (!RunCrosstabSheet(pParent, runner, model.GetMetaQuery(), model.IsTemplate(), pCatalogRoot))
        return QueryEditModel::Applied::Nothing;
    return model.Apply();
}

QueryEditModel::Applied EditCrosstabQuery(wxWindow* pParent, IWxModalRunner& runner, AtPowerQuery& query,
                                          const CrosstabAppliedStep& afterApply, AtCatList* pCatalogRoot) {
    CrosstabEditModel model(query);
    const QueryEditModel::Applied applied = RunCrosstabQueryDialog(pParent, runner, model, pCatalogRoot);
    // Runs while the edit model still exists. The model is local to this call, so the step must
    // not keep a reference to it. An empty step is allowed, and a result of Nothing skips it.
    if (applied != QueryEditModel::Applied::Nothing && afterApply) afterApply(model, applied);
    return applied;
}

}  // namespace querydlg
