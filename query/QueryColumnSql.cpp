#include "QueryColumnSql.h"

#include "ArchiveMode.h"
#include "AtQCol.h"
#include "CExpr.h"
#include "Cloning.h"
#include "QueryNotBuilt.h"

void SetSqlNodeColumn(CExpr* pNode, AtQCol* pColumn) {
    if (pNode != nullptr) pNode->SetSourceColumn(pColumn);
}

CExpr* MakeDeferredSqlNode(AtQCol* pColumn) {
    (void)pColumn;
    ThrowQueryLayerNotBuilt("deferred SQL node of a query column (SQL generation)");
}

// No node stands for a column while deferred nodes cannot be made.
AtQCol* DeferredSqlNodeColumn(CExpr* pNode) {
    (void)pNode;
    return nullptr;
}

CExpr* CopySqlNode(const CExpr* pNode) { return CloneAs(pNode, ZEL_ARCHIVE_DEEP_COPY); }

void ReleaseSqlNode(CExpr* pNode) {
    if (pNode != nullptr && pNode->HasNoParents()) delete pNode;
}

BOOL SqlNodeHoldsPercentage(const CExpr* pNode) {
    (void)pNode;
    ThrowQueryLayerNotBuilt("percentage aggregate test of SQL nodes (SQL generation)");
}

BOOL SqlNodeHoldsAggregate(const CExpr* pNode) {
    if (pNode == nullptr) return FALSE;
    if (pNode->GetAggregateFlag()) return TRUE;
    for (int i = 0; i < pNode->GetOperandCount(); ++i)
        if (SqlNodeHoldsAggregate(pNode->GetOperand(i))) return TRUE;
    return FALSE;
}

BOOL AnalyzeSqlGroupLevels(AtQCol* pColumn, CExpr* pNode, int& rnLowestLevel) {
    (void)pColumn;
    (void)pNode;
    rnLowestLevel = 0;
    ThrowQueryLayerNotBuilt("grouping analysis of a column's SQL node (SQL generation)");
}

int ComputeSqlGroupLevel(AtQCol* pColumn, BOOL bKeepOwn, BOOL& rbUndetermined) {
    (void)pColumn;
    (void)bKeepOwn;
    rbUndetermined = FALSE;
    ThrowQueryLayerNotBuilt("group level of an extended aggregate (SQL generation)");
}
