#include "QueryColumnSql.h"

#include "AtQCol.h"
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

void ReleaseSqlNode(CExpr* pNode) {
    if (pNode != nullptr && pNode->HasNoParents()) delete pNode;
}

BOOL SqlNodeHoldsPercentage(const CExpr* pNode) {
    (void)pNode;
    // Not built yet: percentage aggregate test of SQL nodes (SQL generation).
    ZEL_NOT_BUILT();
}

BOOL SqlNodeHoldsAggregate(const CExpr* pNode) { return pNode != nullptr && pNode->ContainsAggregate(); }

BOOL AnalyzeSqlGroupLevels(AtQCol* pColumn, CExpr* pNode, int& rnLowestLevel) {
    (void)pColumn;
    (void)pNode;
    rnLowestLevel = 0;
    // Not built yet: grouping analysis of a column's SQL node (SQL generation).
    ZEL_NOT_BUILT();
}

int ComputeSqlGroupLevel(AtQCol* pColumn, BOOL bKeepOwn, BOOL& rbUndetermined) {
    (void)pColumn;
    (void)bKeepOwn;
    rbUndetermined = FALSE;
    // Not built yet: group level of an extended aggregate (SQL generation).
    ZEL_NOT_BUILT();
}
