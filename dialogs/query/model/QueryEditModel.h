// The query dialog's pages without windows: one edit of a list query as a
// meta-query (the Data page's columns, the Group page's levels, the Filter
// page's detail filter, the Sort page's directions), the SQL the edit
// generates (the SQL page, over a working copy of the query), and the
// apply step that writes the meta-query back into the query when the
// dialog closes with OK.
//
// One model lives for one run of the dialog, on the user-interface thread.
// Its destructor ends the build: the column map is emptied and the query
// columns that writing took out are deleted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Column.h"
#include "wintypes.h"

class AtExpr;
class AtNode;
class AtQuery;
class AtPowerQuery;
class IGovernedDocument;
class ListMetaQuery;
class MetaQuery;

namespace querydlg {

// One column of the Data page's list, in the query's column order.
struct ColumnEntry {
    LONG nId = -1;
    std::string name;
    bool bGrouped = false;
    int nSortDirection = 0;  // 0 none, 1 ascending, 2 descending
};

// The comparisons the Filter page offers.
enum class Comparison { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

class QueryEditModel {
public:
    // Builds the meta-query of the query (the query stays the caller's).
    // Throws std::runtime_error when the query is of no kind the dialog
    // edits.
    explicit QueryEditModel(AtPowerQuery& query, IGovernedDocument* pDocument = nullptr);
    // The pages of a sheet that holds the meta-query itself: the model
    // edits it and ends nothing when it goes (the sheet's owner does).
    explicit QueryEditModel(ListMetaQuery& metaQuery);
    ~QueryEditModel();
    QueryEditModel(const QueryEditModel&) = delete;
    QueryEditModel& operator=(const QueryEditModel&) = delete;

    ListMetaQuery& GetMetaQuery() { return *m_pMetaQuery; }
    // The query the edit works on: the working copy a page made, else the
    // query the meta-query was built from.
    AtPowerQuery& GetQuery() { return *m_pQuery; }
    bool IsModified() const;

    // ---- Data page
    std::vector<ColumnEntry> Columns() const;
    // A new column over a catalog column item (not owned: the catalog's),
    // before the column of the id or last when the id is -1; its id.
    LONG AddCatalogColumn(AtExpr& item, LONG nBeforeId = -1);
    // Whether a catalog item of the item tree can become a column: a
    // catalog column, or an item that is one reference or a calculation.
    static bool CanAddItem(const AtNode& item);
    // Add, a double click or a drop of the item tree's selection: every item
    // that can become a column does, in order; the first placeholder that
    // takes the first of them (from the query's start) is the target, each
    // binding into the first placeholder from the target on that takes it;
    // the rest go last. The ids of the new columns (none for an empty
    // selection or one without such items).
    std::vector<LONG> AddCatalogItems(const std::vector<AtNode*>& items);
    // A drop of the item tree's selection onto the column list, on the
    // column of the target id (-1: below the columns). Onto a placeholder
    // each item binds into the first placeholder from the target on that
    // takes it (the rest go last); onto any other column the items go
    // before it. The ids of the new columns.
    std::vector<LONG> DropCatalogItems(const std::vector<AtNode*>& items, LONG nTargetId);
    // A drag inside the column list: the dragged ids in display order onto
    // the column of the target id (-1: below the columns). With bCopy (Ctrl
    // held at the drop) copies named "Copy of ..." are placed as dropped
    // items are (placeholders are not copied). Otherwise the columns move
    // before the target, or onto a placeholder that takes one: the
    // placeholder binds a copy of it and the column leaves the list; a drag
    // that holds a placeholder moves nothing. A dragged bound column leaves
    // its placeholder, and a copy of it is placed as a dropped item is; a
    // move onto a bound column changes nothing. The ids of new columns.
    std::vector<LONG> DropColumns(const std::vector<LONG>& ids, LONG nTargetId, bool bCopy);
    // A column of the query leaves it; a column bound into a placeholder is
    // unbound (the placeholder stays). False when neither has the id, and
    // for the expansions of a calculated placeholder, which follow their
    // placeholders alone.
    bool RemoveColumn(LONG nId);

    // ---- Data page: the placeholders' bound columns, shown under them.
    // The columns bound into the placeholder of the id (a calculated
    // placeholder's expansions), in their order; none for other columns.
    std::vector<Column> BoundColumns(LONG nPlaceholderId) const;
    // The column of the id: the query's own, else one bound into a
    // placeholder; the null column when none has it.
    Column ShownColumn(LONG nId) const;
    // Whether the id is a column bound into a placeholder that a user may
    // take out of it (not an expansion of a calculated placeholder).
    bool IsUnbindable(LONG nId) const;
    // Whether OK may end the edit: every placeholder that must be bound
    // (a direct one) is; and how many columns the query then shows (a
    // placeholder counts its bound columns, a calculated placeholder
    // nothing), which the conversion into a crosstab needs to be two.
    struct Completeness {
        bool bComplete = true;
        size_t nShown = 0;
    };
    Completeness CheckCompleteness() const;

    // ---- Group page: false when the grouping refuses the column.
    bool SetGrouped(LONG nId, bool bGrouped);

    // ---- Filter page: the detail filter "column comparison value"; the
    // value is a constant of the statement (a number when it reads as one
    // and the column holds numbers, else a text), never SQL text. False for
    // an unknown column.
    bool SetDetailFilter(LONG nId, Comparison comparison, const std::string& value);
    void ClearDetailFilter();
    bool HasDetailFilter() const;

    // ---- Sort page
    bool SetSortDirection(LONG nId, int nDirection);

    // ---- SQL page: the SQL the query generates with the edit written into
    // the working copy of the query (made on first use, kept for the edit);
    // false with the reason in sql when generating fails.
    bool GeneratedSql(std::string& sql);

    // ---- OK: writes the meta-query into the query when it changed. Once a
    // page made the working copy, the edit is written into the copy
    // instead, and the copy is the query to go on with: the caller moves the
    // report's bindings to it (the column remap pairs the columns) and puts
    // it in place of the query it started from.
    enum class Applied { Nothing, IntoQuery, IntoWorkingCopy };
    Applied Apply();
    // The working copy, or null; TakeWorkingCopy hands it over to the
    // caller (the model deletes one it still holds when it goes).
    AtQuery* GetWorkingCopy() const;
    std::unique_ptr<AtQuery> TakeWorkingCopy();

    // ---- Data page: a new column over a calculation (the model takes the
    // expression), appended and marked for the layout; its id.
    LONG AddCalculation(AtExpr* pExpression);
    // A column's definition edited: the expression (taken, its kind
    // settled) in place of the column's; the grouping and the sort follow
    // the column's new kind (a summary finds its level); a column bound
    // into a placeholder takes it as it is. False, and the expression
    // deleted, when no column of the query (or bound column) has the id.
    bool EditColumnDefinition(LONG nId, AtExpr* pExpression);
    // Marks the unmarked columns and unmarks the others (a marked column
    // gets a frame in the report when the edit is written).
    void ToggleMarks(const std::vector<LONG>& ids);
    bool IsMarked(LONG nId) const;
    // Moves the column before the column of the id (-1: to the end).
    bool MoveColumn(LONG nId, LONG nBeforeId);
    // ---- Filter page: the filter of a kind (0 detail, 1 summary), the
    // model takes it (null clears it).
    void SetFilter(int nKind, AtExpr* pFilter);

private:
    // The columns placed with the target as the drops place them.
    std::vector<LONG> PlaceColumns(const std::vector<Column>& columns, const Column& target);
    // What a drop on the row of the id aims at: the query's column, or the
    // placeholder a bound column is bound into; else the null column.
    Column DropTarget(LONG nTargetId) const;
    // The placeholder (not a calculated one) the column of the id is bound
    // into; the null column when none.
    Column PlaceholderHolding(LONG nId) const;

    AtPowerQuery* m_pQuery;
    std::unique_ptr<ListMetaQuery> m_pOwned;
    ListMetaQuery* m_pMetaQuery;
};

// What every edit of a query as a meta-query shares (the list query's
// and the crosstab's): the meta-query built from the query (the caller
// owns it), the apply step of OK, and the end of the build.
MetaQuery* BuildEditedMetaQuery(AtPowerQuery& query, IGovernedDocument* pDocument);
QueryEditModel::Applied ApplyMetaQueryEdit(MetaQuery& metaQuery, AtQuery& query);
// The working copy a page built, or null.
AtQuery* EditWorkingCopy(const MetaQuery& metaQuery, const AtQuery& query);
// Deletes the working copy (the edit's, never the report's) and empties
// the builder's column map and lists; after the meta-query went.
void EndMetaQueryEdit(AtQuery* pWorkingCopy);

}  // namespace querydlg
