// The query dialog's crosstab page without windows: which columns make the
// rows, the columns and the cells of a crosstab meta-query, catalog items
// added to them by buttons or drops, columns moved and copied between and
// within the three lists, placeholders of a template bound as matching
// columns arrive, the row and column summaries of every cell, new
// calculations placed by the user, and whether the crosstab is complete
// enough for OK. Every step edits the meta-query at once and marks it
// modified; the sheet throws the meta-query away on Cancel.
//
// What the page opens (the expression and definition editors, the
// placement question, the advanced options, the summarization of a cell)
// and what it tells the sheet go through ICrosstabPageHost.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Column.h"
#include "dialogs/query/model/CrosstabEdges.h"
#include "dialogs/query/model/DataSourcePageModel.h"

class AtExpr;
class AtNode;
class CrosstabMetaQuery;

namespace querydlg {

class ICrosstabPageHost {
public:
    virtual ~ICrosstabPageHost() = default;
    // The named expression editor on a new calculation starting from the
    // expression (null: empty; borrowed); the edited expression, or null
    // after Cancel.
    virtual std::unique_ptr<AtExpr> RunNewCalculation(const AtExpr* pStart) = 0;
    // Where the new calculation goes; nothing after Cancel.
    virtual std::optional<CalculationPlacement> AskPlacement() = 0;
    // The definition editor on the column; true after OK.
    virtual bool RunEditDefinition(const Column& column) = 0;
    // The advanced crosstab options from the page; true after OK.
    virtual bool RunAdvanced(CrosstabMetaQuery& metaQuery) = 0;
    // The summarization of one cell; true after OK.
    virtual bool RunSummarization(CrosstabMetaQuery& metaQuery, const Column& cell) = 0;
    // The sheet's OK button.
    virtual void EnableOK(bool bEnable) = 0;
    // "Query Conversion" with 1: the sheet turns the crosstab into a list.
    virtual void PostConversion() = 0;
    // The sheet's map of the report's query columns learns of the columns.
    virtual void NoteColumnsChanged(const ColumnList& columns) = 0;
};

// The page's buttons as the selections leave them.
struct CrosstabPageButtons {
    bool bAdd = false;  // add to rows, columns, cells
    bool bNewCalculation = true;
    bool bRemove = false;
    bool bEditDefinition = false;
    bool bSummarization = false;
};

class CrosstabPageModel {
public:
    // bTemplate: the query holds placeholders (the sheet says so); Convert
    // and Advanced are hidden then. Clears the layout-changed flag.
    CrosstabPageModel(CrosstabMetaQuery& metaQuery, ICrosstabPageHost& host, bool bTemplate);

    CrosstabMetaQuery& GetMetaQuery() const { return m_metaQuery; }
    std::vector<LONG> Ids(CrosstabList list) const { return CrosstabListIds(m_metaQuery, list); }
    std::vector<CrosstabTreeEntry> Entries(CrosstabList list) const { return CrosstabTreeEntries(m_metaQuery, list); }

    // ---- the page shown and left
    void Activate();
    void Leave();

    // ---- the two summary boxes: 0 unchecked, 1 checked, 2 some cells only
    int RowSummaryCheck() const;
    int ColumnSummaryCheck() const;
    // The state the box took by the click; an indeterminate box becomes
    // unchecked. Answers the state the box shows.
    int ClickRowSummaries(int nClickedState);
    int ClickColumnSummaries(int nClickedState);

    // ---- adding catalog items (button adds bind placeholders always; a
    // drop binds only onto a target item). The ids of the columns bound or
    // added (none for an item the list refuses).
    static bool CanAddCatalogItem(const AtNode& node);
    std::vector<LONG> AddCatalogItems(CrosstabList list, const std::vector<AtNode*>& items, bool bDrop = false,
                                      LONG nTargetId = -1);

    // ---- drags between and within the lists: the dragged ids of the
    // source, the target list and its item (-1 none), Ctrl at the drop.
    void Drop(CrosstabList source, const std::vector<LONG>& ids, CrosstabList target, LONG nTargetId, bool bCopy);

    // ---- Remove (and the Delete key): placeholders stay, bound columns
    // leave their placeholder.
    void Remove(CrosstabList list, const std::vector<LONG>& ids);

    // ---- the dialogs the page opens
    void NewCalculation(const std::vector<AtNode*>& catalogSelection);
    void EditDefinition(CrosstabList list, LONG nId);
    void Advanced();
    void Summarization(LONG nCellId);
    void Convert();

    // ---- states
    bool IsComplete() const;
    bool CanOpenAdvanced() const;
    bool IsTemplate() const { return m_bTemplate; }
    // The buttons after a click: the catalog tree's selection, then the
    // selection of the one column list that has one (empty ids: none).
    CrosstabPageButtons ButtonsFor(const std::vector<AtNode*>& catalogSelection, CrosstabList list,
                                   const std::vector<LONG>& selectedIds) const;
    // OK and Convert follow completeness.
    void UpdateCompleteness();
    bool IsConvertEnabled() const { return m_bConvertEnabled; }

private:
    Column ColumnOf(CrosstabList list, LONG nId) const;
    Column FindBindingPlaceholder(CrosstabList list, const Column& column, LONG nTargetId) const;
    Column PlaceholderHolding(CrosstabList list, LONG nBoundId) const;
    // The ids of the columns bound or added go to pPlaced when given.
    bool AddColumns(CrosstabList list, const ColumnList& columns, bool bBindingAllowed, LONG nTargetId,
                    std::vector<LONG>* pPlaced = nullptr);
    void Append(CrosstabList list, const Column& column, LONG nTargetId);
    void MoveWithin(CrosstabList list, const std::vector<LONG>& ids, LONG nTargetId);
    void RemoveColumns(CrosstabList list, const std::vector<LONG>& ids);
    void Bind(const Column& placeholder, const Column& column);
    void Unbind(const Column& placeholder, const Column& column);
    void Note(const Column& column);
    int Slots(CrosstabList list) const;
    bool HasUnboundDirectPlaceholder(CrosstabList list) const;

    CrosstabMetaQuery& m_metaQuery;
    ICrosstabPageHost& m_host;
    bool m_bTemplate;
    bool m_bConvertEnabled = false;
};

}  // namespace querydlg
