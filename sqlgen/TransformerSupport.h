// What the transformers of the pipeline share: the questions they ask of
// the aggregates of an expression (in the terms the transformers use: an
// aggregate that follows the result order is an implicit running one, a
// ranking aggregate needs its rows ranked within their group, a prefilter
// aggregate is computed before the summary filter applies), deep copies of
// request nodes, and small readers of selects.
#pragma once

#include <vector>

#include "CExprAggr.h"
#include "CRqtSpecSelect.h"

class CRqtSpecTableReference;
class CSqlGroupSpec;

// ---- aggregates ----
CExprAggr* AsAggregate(CRqtSpecNode* pNode);
CExpr* AsExpression(CRqtSpecNode* pNode);
// A running aggregate accumulating in the order the statement delivers.
BOOL FollowsResultOrder(const CExprAggr& aggregate);
// Stops following the result order: it keeps running over an order of its
// own (which the sort-by transformer gives it).
void ClearResultOrder(CExprAggr& aggregate);
// Rank, percentile, n-tile and tertile.
BOOL IsRankingAggregate(const CExprAggr& aggregate);
BOOL ContainsRankingAggregate(const CExpr* pNode);
BOOL ContainsResultOrderAggregate(const CExpr* pNode);
// An aggregate without the prefilter flag somewhere in the node.
BOOL ContainsAfterFilterAggregate(const CExpr* pNode);
// No node of the expression, itself included, is an aggregate without the
// prefilter flag.
BOOL IsPrefilterOnly(const CExpr* pNode);
// A running aggregate with a running form that is set.
BOOL IsRunningAggregate(const CExpr* pNode);
// Every aggregate of the tree, node before operands, nested ones included.
void CollectAllAggregates(CExpr* pNode, std::vector<CExprAggr*>& list);
// The node with its top parenthesis nodes skipped.
CExpr* SkipParentheses(CExpr* pNode);

// ---- copies ----
// A deep copy through a memory archive; a failed copy is an archive error.
CRqtSpecNode* CopyRequestNode(const CRqtSpecNode* pNode);
template <class T>
T* CopyRequestNodeAs(const T* pNode) {
    return static_cast<T*>(CopyRequestNode(pNode));
}

// ---- selects ----
// The table references of the select's FROM list, in order.
void CollectTableReferences(const CRqtSpecSelect& select, std::vector<CRqtSpecTableReference*>& list);
// The selects of the plain entries over derived tables, in order.
void CollectDerivedSelects(const CRqtSpecSelect& select, std::vector<CRqtSpecSelect*>& list);
// The number of columns, and column i (null past the end or without a
// projection).
int ColumnCount(const CRqtSpecSelect& select);
CDerivedColumn* ColumnAt(const CRqtSpecSelect& select, int nIndex);
// A new select with eight slots, a new projection and a new FROM list, the
// given DISTINCT flag and no owning query.
CRqtSpecSelect* NewSelect(BOOL bDistinct);

// Puts a node made for the purpose in place of pNode wherever
// CRqtSpecComposite::ReplaceInParents does; the new node is deleted when no
// holder took it.
void ReplaceInParentsByNew(CRqtSpecNode* pNode, CRqtSpecNode* pNew, CRqtSpecNode* pExcluded);

// Deletes the grouping specifications (with their uses) and empties the list.
void DeleteGroupSpecs(std::vector<CSqlGroupSpec*>& specs);

// Deletes the specifications the list still holds when it goes out of scope.
struct GroupSpecsCleanup {
    std::vector<CSqlGroupSpec*>& specs;
    ~GroupSpecsCleanup() { DeleteGroupSpecs(specs); }
};

// A copy of the column's result name, or null.
CExpr* NameCopyOf(const CDerivedColumn* pColumn);
