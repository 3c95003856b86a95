/*
 * Builds, copies, resolves and releases the SQL expression nodes of query columns and works out
 * the group levels those nodes read. BuildResolvedSqlNode is the common route: it takes a column's
 * fresh node, resolves its for-lists and hands the result to the caller, who ends it with
 * ReleaseSqlNode. ComputeSqlGroupLevel follows that route and then searches the reduced tree for
 * its deepest level. The AtQCol methods at the end fill lists with the nodes of the query's group
 * columns, taken in level order.
 */
#include "QueryColumnSql.h"

#include <algorithm>
#include <vector>

#include "AtQCol.h"
#include "AtQuery.h"
#include "CExprAggr.h"
#include "CollLists.h"
#include "SqlGroupAnalyzer.h"
#include "CExpr.h"
#include "CExprStructural.h"
#include "NotBuilt.h"

void SetSqlNodeColumn(CExpr* pNode, AtQCol* pColumn) {
    if (pNode != nullptr) pNode->SetSourceColumn(pColumn);
}

CExpr* MakeDeferredSqlNode(AtQCol* pColumn) { return new CExprDeferred(pColumn); }

AtQCol* DeferredSqlNodeColumn(CExpr* pNode) {
    auto* pDeferred = dynamic_cast<CExprDeferred*>(pNode);
    return pDeferred != nullptr ? dynamic_cast<AtQCol*>(pDeferred->GetSourceColumn()) : nullptr;
}

CExpr* CopySqlNode(const CExpr* pNode) { return pNode != nullptr ? pNode->DeepCopy() : nullptr; }

// A node that still has a parent is left alone, so this may be called on a node that has meanwhile
// become part of a larger tree.
void ReleaseSqlNode(CExpr* pNode) {
    if (pNode != nullptr && pNode->HasNoParents()) delete pNode;
}

CExpr* BuildResolvedSqlNode(AtQCol* pColumn, int nMode) {
    CExpr* pNode = pColumn != nullptr ? pColumn->BuildSqlExpression() : nullptr;
    if (pNode == nullptr) return nullptr;
    CExpr* pRoot = ResolveForLists(pNode, nMode);
    // ResolveForLists may answer the node itself or a different root. Only in the second case is
    // the first node let go, and it survives even then if the new tree holds it as a child.
    if (pRoot != pNode) ReleaseSqlNode(pNode);
    return pRoot;
}

BOOL SqlNodeHoldsPercentage(const CExpr* pNode) { return HasPercentageAggregate(pNode); }

BOOL SqlNodeHoldsAggregate(const CExpr* pNode) { return pNode != nullptr && pNode->ContainsAggregate(); }

BOOL AnalyzeSqlGroupLevels(AtQCol* pColumn, CExpr* pNode, int& rnLowestLevel) {
    (void)pColumn;
    // This value stays when there are no grouping items or the analysis does not apply, so callers
    // must not read it as a real level. Items at levels 3 and 1 give 1.
    rnLowestLevel = 32767;
    MSqlGrpExprAnalyzer analyzer;
    std::vector<CSqlGroupSpec*> specs;
    // Frees the collected specs on both returns, including the early TRUE, which can leave some in
    // the vector.
    struct Cleanup {
        std::vector<CSqlGroupSpec*>& specs;
        ~Cleanup() {
            for (CSqlGroupSpec* pSpec : specs) delete pSpec;
        }
    } cleanup{specs};
    if (analyzer.CollectGroupSpecs(pNode, specs)) return TRUE;
    for (const CSqlGroupSpec* pSpec : specs) rnLowestLevel = std::min<int>(rnLowestLevel, pSpec->GetLevel());
    return FALSE;
}

int ComputeSqlGroupLevel(AtQCol* pColumn, BOOL bKeepOwn, BOOL& rbUndetermined) {
    rbUndetermined = FALSE;
    // The aggregates reduced for grouping (their for-lists resolved), then
    // the deepest group level the node reads.
    CExpr* pReduced = BuildResolvedSqlNode(pColumn, bKeepOwn ? 1 : 0);
    if (pReduced == nullptr) {
        rbUndetermined = TRUE;
        return 0;
    }
    struct NodeGuard {
        CExpr* p;
        ~NodeGuard() { ReleaseSqlNode(p); }
    } guard{pReduced};
    GroupLevelAnalysis analysis;
    FindDeepestGroupLevel(pReduced, analysis);
    // Level 0 counts as an answer only when the analysis also names a column. Level 2 without a
    // column is determined, unless detail was read.
    rbUndetermined = analysis.bDetail || (analysis.pColumn == nullptr && analysis.nLevel == 0);
    return analysis.nLevel;
}

// ---- the column as SQL generation reads it -------------------------------------------------------

void AtQCol::BuildSqlGroupExpressions(int nLevel, CObList& list) {
    if (m_pQuery == nullptr) return;
    std::vector<AtQCol*> levels;
    m_pQuery->GetGroupColumnsByLevel(levels);
    // Both bounds are needed because nLevel may exceed the number of groups: nLevel 3 with two
    // groups adds at most two nodes.
    for (int i = 0; i < nLevel && i < static_cast<int>(levels.size()); ++i)
        if (levels[static_cast<size_t>(i)] != nullptr)
            if (CExpr* pNode = levels[static_cast<size_t>(i)]->BuildSqlExpression()) list.AddTail(pNode);
}

void AtQCol::CollectSqlGroupExpressions(CObList& list, int nArgument) {
    (void)nArgument;
    if (m_pQuery == nullptr) return;
    std::vector<AtQCol*> levels;
    m_pQuery->GetGroupColumnsByLevel(levels);
    for (int i = 0; i < m_nLevel && i < static_cast<int>(levels.size()); ++i) {
        AtQCol* pGroup = levels[static_cast<size_t>(i)];
        // A column that is itself a group leaves itself out here, unlike in
        // BuildSqlGroupExpressions.
        if (pGroup == nullptr || pGroup == this) continue;
        if (CExpr* pNode = pGroup->BuildSqlExpression()) list.AddTail(pNode);
    }
}

BOOL AtQCol::IsRunningCandidate() const {
    return m_nPlacements1 == 0 && m_nDetailPlacements == 0 && IsSummary() && m_nGroupingKind != QColGrouping::Grouped;
}
