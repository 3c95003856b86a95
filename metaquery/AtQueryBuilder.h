// Writing a meta-query back into a query: the entry points the query
// dialog uses (AtQueryBuilder) - BuildQuery for the working copy a page
// needs while the dialog is open (to show SQL, run or edit joins), and
// ApplyMetaQuery for the query that ends up in the report when the dialog
// closes with OK - and the layered writers that run the write steps:
// AtQueryAccessBuilder (prompts, access settings, the column sub-steps'
// interface), AtQueryStructuredBuilder (queries made of catalog columns)
// and AtPowerQueryBuilder (list and grouped queries).
//
// Meta-query columns find their query columns through the session's column
// map, which the build filled (MetaQueryBuilder.h). Writing the columns
// brings the query's column list into the state the meta-query describes:
// existing query columns take their columns' current expressions, new
// columns (and the bound columns of placeholders, the expansions of
// calculated placeholders) get new query columns, which are queued on
// AddedQueryColumns; the query columns that no longer belong are taken out
// and queued on DiscardedQueryColumns, which the dialog driver deletes when
// the edit ends; column references become query-column references again.
//
// User-interface thread only; the map and the two lists serve one write at
// a time.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "AtQueryBuilderBase.h"
#include "CollLists.h"
#include "Column.h"
#include "ColumnVisitors.h"
#include "wintypes.h"

class AtColumnRef;
class AtExpr;
class AtPowerQuery;
class AtQCol;
class ColumnMap;
class GroupingModel;
class ListMetaQuery;
class MetaQuery;
class StructuredMetaQuery;

class DiscardedQueryColumns;

// Takes the column out of the query it belongs to; it belongs to none
// afterwards (the caller keeps it).
void TakeOutOfQuery(AtQuery& query, AtQCol* q);
// The list of discarded query columns for a new write: what earlier
// writes of the edit took out of their queries stays listed (only the list
// leads the driver to delete it).
DiscardedQueryColumns& StartDiscarding();
// Lists the column for the dialog driver to delete, once.
void QueueDiscarded(DiscardedQueryColumns& discarded, AtQCol* q);
// Every column reference of the expression for which queryColumnFor
// answers a query column becomes a reference to that query column (the
// first reference left that names the query column's column gives way);
// the others stay.
void ReplaceColumnReferences(AtExpr& expr, const ColumnMap& map,
                             const std::function<AtQCol*(const AtColumnRef&)>& queryColumnFor);
// Ungroups the query, then makes the model's grouping levels its levels
// and places the other items' query columns (queryColumnOf: the query
// column of a meta-query column id, null when none). A typed-in query's
// automatic summaries are never moved to the detail rows for their
// expressions' sake.
void WriteGroupingModel(GroupingModel& model, AtQuery& query, const std::function<AtQCol*(LONG)>& queryColumnOf,
                        BOOL bTypedSql);

class AtQueryBuilder {
public:
    static AtQueryBuilder& Instance();

    // A new writer for the kind of the query; null for a query of no known
    // kind.
    static std::unique_ptr<AtQueryBuilderBase> BuilderFor(AtQuery* pQuery, MetaQuery* pMetaQuery, ColumnMap& map);
    // The meta-query's working copy of its query with the meta-query
    // written into it; the copy is made on the first call and stays the
    // meta-query's replacement query (the caller does not own it).
    AtQuery* BuildQuery(MetaQuery& metaQuery);
    // Writes the meta-query into the query; the writer stays held until the
    // next call.
    void ApplyMetaQuery(AtQuery* pQuery, MetaQuery& metaQuery, ColumnMap& map);

private:
    static void Run(AtQueryBuilderBase& writer);
};

class AtQueryAccessBuilder : public AtQueryBuilderBase {
public:
    explicit AtQueryAccessBuilder(ColumnMap& map) : m_map(map) {}

    void WritePrompts() override;
    void WriteAccessSettings() override;

    virtual AtQuery* GetQuery() const = 0;
    virtual MetaQuery* GetMetaQuery() const = 0;

    // ---- the column sub-steps
    virtual void WriteQueryColumns() = 0;
    virtual void RebindAllExpressions() = 0;
    virtual void ApplyQueuedItems() = 0;
    virtual void UpdateExpressions() = 0;
    virtual void VisitWritableColumns(ColumnVisitor& visitor) = 0;
    virtual void CollectNewItems(ReportQColVisitor& visitor) = 0;
    virtual void CollectRemovedItems() = 0;
    virtual void RebindColumnExpression(AtQCol* pColumn) = 0;
    // pList: the query columns a reference may be matched against by
    // identifier or name (null: none).
    virtual void RebindExpression(AtExpr* pExpr, const CObList* pList) = 0;
    virtual void RemoveQueuedItems(AtQuery& query) { (void)query; }
    virtual void AddQueuedItems(AtQuery& query) = 0;

    ColumnMap& GetColumnMap() const { return m_map; }

protected:
    ColumnMap& m_map;
    // The query columns made for each column during this write, and the one
    // new query column of each column that got one (report writes only).
    QueryColumnsOfColumns m_queryColumnsOfColumns;
    ColumnPairs m_columnPairs;
};

class AtQueryStructuredBuilder : public AtQueryAccessBuilder {
public:
    using AtQueryAccessBuilder::AtQueryAccessBuilder;

    void WriteFilters() override;
    void WritePrompts() override;
    void WriteSortOrder() override;
    void WriteDataSource() override;
    void Finish() override;

    void WriteQueryColumns() override;
    void RebindAllExpressions() override;
    void ApplyQueuedItems() override;
    void UpdateExpressions() override;
    void VisitWritableColumns(ColumnVisitor& visitor) override;
    void CollectNewItems(ReportQColVisitor& visitor) override;
    void CollectRemovedItems() override;
    void RebindColumnExpression(AtQCol* pColumn) override;
    void RebindExpression(AtExpr* pExpr, const CObList* pList) override;
    void AddQueuedItems(AtQuery& query) override;

    virtual AtPowerQuery* GetStructuredQuery() const = 0;
    virtual StructuredMetaQuery* GetStructuredMetaQuery() const = 0;
    virtual void MarkUsedItems(const std::vector<LONG>& ids) { (void)ids; }
    virtual void OrderQueryColumns() {}

protected:
    BOOL IsTemplate() const;
    // The items added to the meta-query's root while editing move into the
    // query's root.
    void MoveOwnedRootItems(AtPowerQuery& query);
    // The query column of a column's first bound column (a placeholder) or
    // of the column itself: the map's, else the one made in this write.
    AtQCol* FindQueryItemForColumn(const Column& column) const;
};

class AtPowerQueryBuilder : public AtQueryStructuredBuilder {
public:
    AtPowerQueryBuilder(AtPowerQuery* pQuery, ListMetaQuery* pMetaQuery, ColumnMap& map);

    void Begin() override;
    void WriteColumns() override;
    void WriteGrouping() override;
    AtQuery* GetTargetQuery() const override;
    AtQuery* GetQuery() const override;
    MetaQuery* GetMetaQuery() const override;
    AtPowerQuery* GetStructuredQuery() const override { return m_pQuery; }
    StructuredMetaQuery* GetStructuredMetaQuery() const override;

    void CollectRemovedItems() override;
    void RemoveQueuedItems(AtQuery& query) override;
    void MarkUsedItems(const std::vector<LONG>& ids) override;
    void OrderQueryColumns() override;

    // The query column of the column: the map's, else the one made for it
    // in this write; null when there is none.
    AtQCol* FindQueryColumn(const Column& column) const;

private:
    // Queues every query column whose expression uses one of the columns.
    void DiscardDependentColumns(const std::vector<LONG>& ids);

    AtPowerQuery* m_pQuery;
    ListMetaQuery* m_pMetaQuery;
};
