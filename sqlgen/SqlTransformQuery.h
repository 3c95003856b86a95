// What the transformers of the pipeline need of the query that built a
// select (the query model implements it; a select made by a transformer has
// no query). Nodes answered are new and owned by the caller.
#pragma once

#include "CRqtSpecSelect.h"

class CObList;
class CRqtSpecJoin;
class CRqtSpecTable;

class ISqlTransformQuery : public ISqlOwningQuery {
public:
    // The query's processing level is not unrestricted.
    virtual BOOL IsSqlProcessingRestricted() = 0;
    // Its results come from a snapshot source.
    virtual BOOL ReadsSqlSnapshotSource() = 0;
    // The option of a list query that the summary filter's levels follow.
    virtual BOOL GetSqlSummaryFilterOption() = 0;
    // The number of group levels, and new SQL nodes of the grouped column
    // of each level, in level order (a level without one gives nothing).
    virtual int GetSqlGroupLevelCount() = 0;
    virtual void BuildSqlGroupColumns(CObList& list) = 0;

    // ---- the crosstab variant of the SQL grouping ----
    // The tables the query reads (a crosstab query: its snapshot table
    // first), not owned.
    virtual void CollectSqlSourceTables(CObList& tables) = 0;
    // The FROM entry that reads the table, and a column reference to its
    // first column.
    virtual CRqtSpecTable* MakeSqlTableEntry(CObject* pTable) = 0;
    virtual CExpr* MakeSqlFirstColumnReference(CObject* pTable) = 0;
    // The FROM list that joins the tables along the catalog's joins (its
    // governor messages are dropped).
    virtual CRqtSpecJoin* BuildSqlJoinList(const CObList& tables) = 0;
};

// The select's query as the transformers see it, or null.
inline ISqlTransformQuery* TransformQueryOf(const CRqtSpecSelect& select) {
    return dynamic_cast<ISqlTransformQuery*>(select.GetQuery());
}
