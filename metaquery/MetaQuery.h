// MetaQuery: the editable form of one report query that the query dialog
// works on. A builder makes it from an AtQuery (MetaQueryBuilder.h), the
// dialog's pages edit it - columns, grouping and summaries, filters, sort
// order, prompts, access and data-source settings - and a writer puts it
// back into a working copy of the query (AtQueryBuilder.h). It never runs
// SQL and is never stored.
//
// Kinds: StructuredMetaQuery (queries made of catalog columns) with
// ListMetaQuery (list and grouped queries, ListMetaQuery.h) and
// CrosstabMetaQuery (CrosstabMetaQuery.h); SQLMetaQuery (typed-in SQL,
// SQLMetaQuery.h).
//
// Ownership: the meta-query owns its columns (handles), its grouping
// models, filter set, settings, sort list and query root. It never owns a
// query: the source query is the report's, and the replacement query (the
// working copy made on the first write-back) belongs to the dialog driver,
// which puts it in the report or deletes it.
//
// Every editable part keeps a change count that only grows; GetChangeCount
// is their sum, so a page compares it before and after an edit.
#pragma once

#include <list>
#include <map>
#include <vector>

#include "AtPromptHolder.h"
#include "AtQRef.h"
#include "Column.h"
#include "GroupingModel.h"
#include "MetaQueryParts.h"
#include "MetaQuerySortList.h"
#include "PromptOwners.h"
#include "wintypes.h"

class AtQuery;
class CObject;

class MetaQuery {
public:
    MetaQuery();
    MetaQuery(const MetaQuery&) = delete;
    MetaQuery& operator=(const MetaQuery&) = delete;
    virtual ~MetaQuery();

    // ---- the virtual operations of every kind
    virtual CString GetSqlText() const = 0;
    virtual LONG GetChangeCount() const;
    virtual GroupingModel* GetSecondGroupingModel() { return &m_secondGroupingModel; }
    // Every column id in ascending order (a list meta-query: its column
    // order), appended.
    virtual void GetColumnIds(std::vector<LONG>& ids) const;
    virtual BOOL GroupColumn(LONG nId) = 0;
    virtual BOOL UngroupColumn(LONG nId) = 0;
    virtual BOOL AssociateColumn(LONG nId, LONG nLevelId) = 0;
    virtual BOOL MakeDetail(LONG nId) = 0;
    virtual void SetGroupingEnabled(BOOL bFlag) = 0;
    virtual BOOL IsGroupingEnabled() const = 0;
    virtual BOOL IsGroupingLevel(LONG nId) const = 0;
    // The column id of the level the column's item sits under (reserved
    // ids possible).
    virtual LONG GetLevelOf(LONG nId) const = 0;
    virtual GroupingItem GetGroupingItem(LONG nId) const = 0;
    // The grouping model's own item: its innermost level.
    virtual GroupingItem GetBaseItem() const = 0;
    virtual GroupingItem GetNamedLevelItem() const = 0;
    virtual BOOL MoveLevel(LONG nId, LONG nTargetId) = 0;
    virtual int GetSortKind(LONG nId) const = 0;
    virtual BOOL IsAllowed(LONG nId) const = 0;
    virtual BOOL IsAllowedAt(LONG nId) const = 0;
    virtual BOOL IsAllowedPair(LONG nId, LONG nOtherId) const = 0;
    // Points every prompt token whose prompt the map replaces at the
    // replacement: 1 when nothing was remapped, 0 when a token was.
    virtual int RemapPrompts(const PromptExchange& promptMap);
    // What kind of meta-query the prompt manager is bound to.
    virtual IPromptMetaQuery::Kind GetPromptKind() const = 0;

    // ---- members
    AccessSettings& GetAccessSettings() { return m_accessSettings; }
    const AccessSettings& GetAccessSettings() const { return m_accessSettings; }
    GroupingModel& GetGroupingModel() { return m_groupingModel; }
    const GroupingModel& GetGroupingModel() const { return m_groupingModel; }
    const MetaQueryColumnTable& GetColumnTable() const { return m_columns; }

    // Copies of the holders into the caller's list; replacing them by
    // copies of those of a list.
    void GetPromptHolders(AtPromptHolder::List& list) const { list = m_promptHolders; }
    const AtPromptHolder::List& GetPromptHolderList() const { return m_promptHolders; }
    void SetPromptHolders(const AtPromptHolder::List& list) { m_promptHolders = list; }

    // The column of an id; the null column when the id has none.
    Column GetColumn(LONG nId) const;
    // Stores the column under its id and answers the id.
    LONG AddColumn(const Column& column);
    // Takes the column out and answers it; every reference of the other
    // columns to it gives way to a copy of its expression first. The null
    // column when the id has none.
    Column RemoveColumn(LONG nId);
    BOOL HasColumn(LONG nId) const { return m_columns.count(nId) != 0; }

    AtQuery* GetQuery() const { return m_pReplacementQuery != nullptr ? m_pReplacementQuery : m_pSourceQuery; }
    AtQuery* GetSourceQuery() const { return m_pSourceQuery; }
    void SetSourceQuery(AtQuery* pQuery) { m_pSourceQuery = pQuery; }
    AtQuery* GetReplacementQuery() const { return m_pReplacementQuery; }
    void SetReplacementQuery(AtQuery* pQuery) { m_pReplacementQuery = pQuery; }
    // Maps the n-th item of the first list to the n-th of the second.
    void SetColumnItemMap(const std::vector<CObject*>& sourceItems, const std::vector<CObject*>& copiedItems);
    const std::map<CObject*, CObject*>& GetColumnItemMap() const { return m_itemMap; }

    // The query's own joins between two tables (AtPath copies the
    // meta-query owns): made from the query's join objects, added to by the
    // query dialog, written back into the query's join objects.
    CObList& GetJoinPaths() { return m_joinPaths; }
    const CObList& GetJoinPaths() const { return m_joinPaths; }
    // Copies of the AtPath objects of the list (others are left out).
    void CopyJoinPaths(const CObList& joins);

    BOOL IsModified() const { return m_bModified; }
    void SetModified(BOOL bFlag) { m_bModified = bFlag ? 1 : 0; }
    // Smart grouping: the summaries find their levels themselves (each at
    // the grouping column it is associated with, else the innermost level).
    // The builder sets it when every summary of the query is placed so; an
    // explicit placement on the Group page switches it off.
    BOOL IsSmartGrouping() const { return m_bSmartGrouping; }
    void SetSmartGrouping(BOOL bFlag) { m_bSmartGrouping = bFlag ? 1 : 0; }
    BOOL HaveColumnsChanged() const { return m_bColumnsChanged; }
    void SetColumnsChanged(BOOL bFlag) { m_bColumnsChanged = bFlag ? 1 : 0; }
    void IncrementChangeCount() { ++m_nChangeCount; }

protected:
    MetaQueryColumnTable& GetColumnTableForEdit() { return m_columns; }

private:
    LONG m_nChangeCount = 0;
    CObList m_joinPaths;
    GroupingModel m_secondGroupingModel;
    AccessSettings m_accessSettings;
    AtPromptHolder::List m_promptHolders;
    GroupingModel m_groupingModel;
    MetaQueryColumnTable m_columns;
    AtQuery* m_pSourceQuery = nullptr;
    AtQuery* m_pReplacementQuery = nullptr;
    BYTE m_bColumnsChanged = 0;
    std::map<CObject*, CObject*> m_itemMap;
    BYTE m_bModified = 0;
    BYTE m_bSmartGrouping = 1;
};

// A query made of catalog columns: list, grouped and crosstab queries.
class StructuredMetaQuery : public MetaQuery {
public:
    StructuredMetaQuery();
    ~StructuredMetaQuery() override;

    CString GetSqlText() const override { return CString(); }
    LONG GetChangeCount() const override;
    BOOL GroupColumn(LONG nId) override;
    BOOL UngroupColumn(LONG nId) override;
    BOOL AssociateColumn(LONG nId, LONG nLevelId) override;
    BOOL MakeDetail(LONG nId) override;
    void SetGroupingEnabled(BOOL bFlag) override { GetGroupingModel().SetGroupingFlag(bFlag); }
    BOOL IsGroupingEnabled() const override { return GetGroupingModel().GetGroupingFlag(); }
    BOOL IsGroupingLevel(LONG nId) const override;
    LONG GetLevelOf(LONG nId) const override;
    GroupingItem GetGroupingItem(LONG nId) const override { return GetGroupingModel().GetItem(nId); }
    GroupingItem GetBaseItem() const override { return GetGroupingModel().GetInnermostLevel(); }
    GroupingItem GetNamedLevelItem() const override { return GetGroupingModel().GetNamedLevelItem(); }
    BOOL MoveLevel(LONG nId, LONG nTargetId) override;
    int GetSortKind(LONG nId) const override { return m_sortList.GetDirection(nId); }
    BOOL IsAllowed(LONG) const override { return TRUE; }
    BOOL IsAllowedAt(LONG) const override { return TRUE; }
    BOOL IsAllowedPair(LONG, LONG) const override { return TRUE; }
    int RemapPrompts(const PromptExchange& promptMap) override;
    IPromptMetaQuery::Kind GetPromptKind() const override { return IPromptMetaQuery::ListMetaQuery; }

    QueryFilterSet& GetFilterSet() { return m_filterSet; }
    const QueryFilterSet& GetFilterSet() const { return m_filterSet; }
    DataSourceSettings& GetDataSourceSettings() { return m_dataSourceSettings; }
    const DataSourceSettings& GetDataSourceSettings() const { return m_dataSourceSettings; }
    MetaQuerySortList& GetSortList() { return m_sortList; }
    const MetaQuerySortList& GetSortList() const { return m_sortList; }
    BOOL IsTemplate() const { return m_bTemplate; }
    void SetTemplate(BOOL bFlag) { m_bTemplate = bFlag ? 1 : 0; }
    void MarkColumn(LONG nId) { m_markedColumnIds.push_back(nId); }
    void UnmarkColumn(LONG nId);
    BOOL IsMarked(LONG nId) const;
    const std::list<LONG>& GetMarkedColumnIds() const { return m_markedColumnIds; }
    void ClearMarkedColumns() { m_markedColumnIds.clear(); }
    // Adds each child of the root to the meta-query's own root unless it is
    // there; what the meta-query's root holds is owned by it.
    void AdoptQueryRootItems(AtQRoot& root);
    AtQRoot& GetQueryRoot() { return m_queryRoot; }
    void IncrementStructuredChangeCount() { ++m_nStructuredChangeCount; }

private:
    BYTE m_bTemplate = 0;
    LONG m_nStructuredChangeCount = 0;
    QueryFilterSet m_filterSet;
    DataSourceSettings m_dataSourceSettings;
    MetaQuerySortList m_sortList;
    std::list<LONG> m_markedColumnIds;
    AtQRoot m_queryRoot;
};

// Re-points the prompt tokens of the expression whose prompts the map
// replaces; TRUE when a token changed.
BOOL RemapExpressionPrompts(AtExpr* pExpr, const PromptExchange& promptMap);
// Re-points the prompt tokens of the expressions (nulls skipped) whose
// prompts have copies in the map to those copies.
class PromptCopyMap;
void RemapPromptsToCopies(const std::vector<AtExpr*>& expressions, const PromptCopyMap& copies);
