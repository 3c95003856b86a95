// What the query column needs of the SQL expression nodes: marking a node
// with its column, deferred nodes that stand for a column, copies and
// release of nodes, and the aggregate tests and group-level analysis of a
// column's node. One file, so that the column's own code stays apart from
// SQL generation; the column's side of the level analysis (AtQCol's
// ISqlQueryColumn part) is here too.
#pragma once

#include "wintypes.h"

class AtQCol;
class CExpr;

// Marks the node as built for the column.
void SetSqlNodeColumn(CExpr* pNode, AtQCol* pColumn);
// A new node that stands for the column until its own node is needed.
CExpr* MakeDeferredSqlNode(AtQCol* pColumn);
// The column a deferred node stands for; null for any other node.
AtQCol* DeferredSqlNodeColumn(CExpr* pNode);
// A copy of a node (owned by the caller).
CExpr* CopySqlNode(const CExpr* pNode);
// Deletes a node nothing holds (null does nothing).
void ReleaseSqlNode(CExpr* pNode);
// The column's SQL node (AtQCol::BuildSqlExpression) with the for-lists of
// its aggregates resolved (ResolveForLists in nMode); owned by the caller,
// null when the column has no node.
CExpr* BuildResolvedSqlNode(AtQCol* pColumn, int nMode);
// The node holds a percentage aggregate / any aggregate.
BOOL SqlNodeHoldsPercentage(const CExpr* pNode);
BOOL SqlNodeHoldsAggregate(const CExpr* pNode);
// The grouping analysis of a column's node: TRUE when the analysis does
// not apply; otherwise the lowest level among its grouping items.
BOOL AnalyzeSqlGroupLevels(AtQCol* pColumn, CExpr* pNode, int& rnLowestLevel);
// The level at which the request generator computes a column with an
// extended aggregate, and whether that level is undetermined.
int ComputeSqlGroupLevel(AtQCol* pColumn, BOOL bKeepOwn, BOOL& rbUndetermined);
