// The editing form of a typed-in SQL query (AtTypeInQuery): the statement
// as one text (a prompt reference written as the prompt's name between
// question marks, every question mark of the name doubled), the columns the
// database described as meta-query columns, their grouping and the query's
// prompts. SQLMetaQueryBuilder builds it from the query;
// AtTypeInSQLQueryBuilder writes it back. The SQL page test-prepares the
// text (TestPrepare: prepared by the engine, never run) and then re-reads
// the described columns and grouping (RefreshFromQuery).
//
// User-interface thread only.
#pragma once

#include "AtQueryBuilder.h"
#include "CString.h"
#include "MetaQuery.h"
#include "MetaQueryBuilder.h"
#include "wintypes.h"

class AtTypeInQuery;

class SQLMetaQuery : public MetaQuery {
public:
    SQLMetaQuery() = default;

    CString GetSqlText() const override { return m_sqlText; }
    LONG GetChangeCount() const override { return MetaQuery::GetChangeCount() + m_nEditCount; }
    BOOL GroupColumn(LONG nId) override;
    BOOL UngroupColumn(LONG nId) override;
    BOOL AssociateColumn(LONG nId, LONG nLevelId) override;
    BOOL MakeDetail(LONG nId) override;
    void SetGroupingEnabled(BOOL) override {}
    BOOL IsGroupingEnabled() const override { return FALSE; }
    BOOL IsGroupingLevel(LONG nId) const override;
    LONG GetLevelOf(LONG nId) const override;
    GroupingItem GetGroupingItem(LONG nId) const override { return GetGroupingModel().GetItem(nId); }
    GroupingItem GetBaseItem() const override { return GetGroupingModel().GetInnermostLevel(); }
    GroupingItem GetNamedLevelItem() const override { return GetGroupingModel().GetNamedLevelItem(); }
    BOOL MoveLevel(LONG nId, LONG nTargetId) override;
    // A typed-in query keeps no sort list.
    int GetSortKind(LONG) const override { return 0; }
    BOOL IsAllowed(LONG) const override { return TRUE; }
    BOOL IsAllowedAt(LONG) const override { return TRUE; }
    BOOL IsAllowedPair(LONG, LONG) const override { return TRUE; }
    IPromptMetaQuery::Kind GetPromptKind() const override { return IPromptMetaQuery::SqlMetaQuery; }

    void SetSqlText(const char* lpszText) { m_sqlText = lpszText; }
    // The SQL page saw the text change.
    void CountEdit() { ++m_nEditCount; }
    // Stores the column and answers its id (the place is the table's).
    LONG AddColumn(const Column& column, LONG nBeforeId = -1);

    // TRUE when the query written from the meta-query is prepared by the
    // database; nothing is run. Prompts without an answer take a sample
    // value of their type meanwhile.
    BOOL TestPrepare();
    // After a successful TestPrepare: the described columns and their
    // grouping.
    void RefreshFromQuery();
    void RefreshColumns();
    void RebuildGrouping();

    // The words behind the query's unwrapped-text and procedure-call flags.
    int GetStatementKind() const { return m_nStatementKind; }
    void SetStatementKind(int nKind) { m_nStatementKind = nKind; }
    BYTE GetStatementOption() const { return m_bStatementOption; }
    void SetStatementOption(BYTE bOption) { m_bStatementOption = bOption; }

private:
    CString m_sqlText;
    LONG m_nEditCount = 0;
    int m_nStatementKind = 0;
    BYTE m_bStatementOption = 0;
};

// The SQL text of a typed-in query's statement, as the SQL page shows it.
CString TypedSqlTextOf(const AtTypeInQuery& query);

class SQLMetaQueryBuilder : public AccessBuilder {
public:
    explicit SQLMetaQueryBuilder(const MetaQueryBuildRequest& request);
    ~SQLMetaQueryBuilder() override;

    void BuildProperties() override;
    void BuildColumns() override;
    void BuildFilters() override {}
    void BuildSortOrder() override {}
    void BuildDataSourceSettings() override {}
    MetaQuery* DetachMetaQuery() override;
    MetaQuery* GetMetaQuery() const override { return m_pMetaQuery; }
    AtQuery* GetQuery() const override;

private:
    AtTypeInQuery* m_pQuery;     // not owned
    SQLMetaQuery* m_pMetaQuery;  // owned until detached
};

class AtTypeInSQLQueryBuilder : public AtQueryAccessBuilder {
public:
    AtTypeInSQLQueryBuilder(AtTypeInQuery* pQuery, SQLMetaQuery* pMetaQuery, ColumnMap& map);

    void Begin() override;
    void WriteColumns() override { WriteQueryColumns(); }
    void WriteFilters() override {}
    void WritePrompts() override {}
    void WriteGrouping() override;
    void WriteSortOrder() override {}
    void WriteDataSource() override {}
    AtQuery* GetTargetQuery() const override;
    void Finish() override {}
    AtQuery* GetQuery() const override;
    MetaQuery* GetMetaQuery() const override { return m_pMetaQuery; }

    void WriteQueryColumns() override { UpdateExpressions(); }
    void RebindAllExpressions() override;
    void ApplyQueuedItems() override;
    // Each query column takes a copy of its column's expression; then the
    // column references turn back into query-column references.
    void UpdateExpressions() override;
    void VisitWritableColumns(ColumnVisitor& visitor) override;
    void CollectNewItems(ReportQColVisitor& visitor) override;
    void CollectRemovedItems() override;
    void RebindColumnExpression(AtQCol* pColumn) override;
    void RebindExpression(AtExpr* pExpr, const CObList* pList) override;
    void RemoveQueuedItems(AtQuery& query) override;
    void AddQueuedItems(AtQuery& query) override;

private:
    AtTypeInQuery* m_pQuery;     // not owned
    SQLMetaQuery* m_pMetaQuery;  // not owned
};
