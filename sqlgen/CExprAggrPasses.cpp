// The searches and passes over the aggregates of an expression tree: the
// first aggregate that passes a test, the outermost aggregates into a list,
// the running marks, the deepest group level an expression reads and the
// for-list resolution pass that the query runs over a column's tree.
#include <algorithm>

#include "CExprAggr.h"
#include "CollLists.h"

namespace {

// Null for a null node or one of another class, so callers can test the answer directly. The const
// is cast away because MarkImplicitRunning changes the node through this pointer and the tests
// take a non-const reference.
CExprAggr* AsAggregate(const CExpr* pNode) {
    return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CExprAggr)) ? const_cast<CExprAggr*>(static_cast<const CExprAggr*>(pNode))
                                                                         : nullptr;
}

}  // namespace

BOOL FindAggregate(const CExpr* pNode, CExprAggr** ppFound, AggregateTest test) {
    if (pNode == nullptr) return FALSE;
    if (CExprAggr* pAggregate = AsAggregate(pNode); pAggregate != nullptr && (test == nullptr || test(*pAggregate))) {
        // Written only on a hit, so callers that return the pointer start it at null.
        if (ppFound != nullptr) *ppFound = pAggregate;
        return TRUE;
    }
    for (int i = 0; i < pNode->GetOperandCount(); ++i)
        if (FindAggregate(pNode->GetOperand(i), ppFound, test)) return TRUE;
    return FALSE;
}

BOOL CollectAggregates(const CExpr* pNode, CRqtSpecComposite& list, AggregateTest test) {
    if (pNode == nullptr) return FALSE;
    if (CExprAggr* pAggregate = AsAggregate(pNode)) {
        // A failed test ends the descent here, unlike in FindAggregate: an aggregate nested in one
        // that fails is not collected. One that is already in the list answers FALSE too, so TRUE
        // means the list grew.
        if ((test != nullptr && !test(*pAggregate)) || list.IsChild(pAggregate)) return FALSE;
        list.AddChild(pAggregate);
        return TRUE;
    }
    BOOL bAdded = FALSE;
    // No early exit on a hit: the remaining operands may hold further aggregates to add.
    for (int i = 0; i < pNode->GetOperandCount(); ++i)
        if (CollectAggregates(pNode->GetOperand(i), list, test)) bAdded = TRUE;
    return bAdded;
}

BOOL HasAggregate(const CExpr* pNode) { return FindAggregate(pNode, nullptr, nullptr); }

BOOL HasStarForListAggregate(const CExpr* pNode) {
    return FindAggregate(pNode, nullptr, [](CExprAggr& a) -> BOOL { return a.HasStarForList(); });
}

BOOL HasPercentageAggregate(const CExpr* pNode) {
    return FindAggregate(pNode, nullptr, [](CExprAggr& a) -> BOOL { return a.IsKindOf(RUNTIME_CLASS(CExprAggrPercentage)); });
}

BOOL HasImplicitRunningAggregate(const CExpr* pNode) {
    return FindAggregate(pNode, nullptr, [](CExprAggr& a) -> BOOL { return a.IsImplicitRunning(); });
}

CExprAggr* FindRunningAggregate(const CExpr* pNode) {
    CExprAggr* pFound = nullptr;
    FindAggregate(pNode, &pFound, [](CExprAggr& a) -> BOOL { return a.IsRunning(); });
    return pFound;
}

// An outer aggregate that the database computes does not hide an inner one that it does not: the
// search goes on into the operands of each aggregate that fails the test.
CExprAggr* FindNonDatabaseAggregate(const CExpr* pNode) {
    CExprAggr* pFound = nullptr;
    FindAggregate(pNode, &pFound, [](CExprAggr& a) -> BOOL { return !a.IsDatabaseComputed(); });
    return pFound;
}

BOOL HasProgramOnlyAggregate(const CExpr* pNode) {
    return FindAggregate(pNode, nullptr, [](CExprAggr& a) -> BOOL { return a.MustComputeInProgram(); });
}

BOOL HasCompleteGroupAggregate(const CExpr* pNode) {
    return FindAggregate(pNode, nullptr, [](CExprAggr& a) -> BOOL { return a.NeedsCompleteGroup(); });
}

BOOL HasNestedAggregateInside(const CExpr* pNode) {
    return FindAggregate(pNode, nullptr, [](CExprAggr& a) -> BOOL { return a.HasNestedAggregate(); });
}

BOOL HasPlainAggregate(const CExpr* pNode) {
    return FindAggregate(pNode, nullptr, [](CExprAggr& a) -> BOOL { return a.IsPlainAggregate(); });
}

CExprAggr* FindAggregateWithComputedGrouping(const CExpr* pNode) {
    CExprAggr* pFound = nullptr;
    FindAggregate(pNode, &pFound, [](CExprAggr& a) -> BOOL { return a.HasComputedGroupingItem(); });
    return pFound;
}

BOOL CollectNestingAggregates(const CExpr* pNode, CRqtSpecComposite& list, BOOL bOnlyNested) {
    if (bOnlyNested) return CollectAggregates(pNode, list, [](CExprAggr& a) -> BOOL { return a.HasOnlyNestedAggregates(); });
    return CollectAggregates(pNode, list, [](CExprAggr& a) -> BOOL { return a.HasNestedAggregate(); });
}

// Asks each node through the virtual IsPlainAggregate, so a node that is not a CExprAggr can
// answer TRUE as well; HasPlainAggregate puts the question to aggregates alone.
BOOL ContainsPlainAggregate(const CExpr* pNode) {
    if (pNode == nullptr) return FALSE;
    if (pNode->IsPlainAggregate()) return TRUE;
    for (int i = 0; i < pNode->GetOperandCount(); ++i)
        if (ContainsPlainAggregate(pNode->GetOperand(i))) return TRUE;
    return FALSE;
}

void MarkImplicitRunning(CExpr* pNode, BOOL bOn, BOOL bAll) {
    if (pNode == nullptr) return;
    if (CExprAggr* pAggregate = AsAggregate(pNode)) {
        // Without bAll, a prefiltered aggregate is passed FALSE, which can clear an earlier mark
        // rather than leave it. With bOn FALSE the value is FALSE for each aggregate reached.
        pAggregate->SetRunning(bOn && (bAll || pAggregate->IsPlainAggregate()));
        return;
    }
    for (int i = 0; i < pNode->GetOperandCount(); ++i) MarkImplicitRunning(pNode->GetOperand(i), bOn, bAll);
}

// ---- the deepest group level ---------------------------------------------------------------------

namespace {

void FoundAt(ISqlQueryColumn& column, GroupLevelAnalysis& analysis) {
    analysis.bAssociated = column.GetSqlGroupingKind() == 2;
    analysis.pColumn = &column;
    analysis.nLevel = column.GetSqlGroupLevel();
}

}  // namespace

void FindDeepestGroupLevel(const CExpr* pNode, GroupLevelAnalysis& analysis) {
    if (pNode == nullptr) return;
    // Parentheses are looked through before any source column is asked for, so the level comes
    // from the content and not from a column attached to the parentheses.
    if (pNode->IsKindOf(RUNTIME_CLASS(CExprParenthesis))) {
        FindDeepestGroupLevel(pNode->GetOperand(0), analysis);
        return;
    }
    ISqlQueryColumn* pColumn = pNode->GetSourceQueryColumn();
    if (CExprAggr* pAggregate = AsAggregate(pNode)) {
        // The level of a within-group aggregate is that of its argument; its own source column is
        // not consulted.
        if (pAggregate->IsWithinGroupAggregate()) {
            FindDeepestGroupLevel(pAggregate->GetExpression(), analysis);
            return;
        }
        // Other aggregates are not searched inside, so the detail values they read do not set
        // bDetail. One without a source column, or not deeper than the level found so far, leaves
        // the analysis unchanged.
        if (pColumn == nullptr || analysis.nLevel >= pColumn->GetSqlGroupLevel()) return;
        // With a for-list present, the column's level counts only if that list agrees with the
        // group expressions of the level; otherwise the aggregate groups by something else and
        // says nothing about the level.
        if (pColumn->GetSqlFlags() == 0 && pColumn->GetSqlQueryIdentity() != nullptr && pAggregate->GetForList() != nullptr) {
            CObList levels;
            pColumn->BuildSqlGroupExpressions(pColumn->GetSqlGroupLevel(), levels);
            CExprColList list;
            list.SetItems(levels);
            if (!ListsPrefixEquivalent(&list, pAggregate->GetForList())) return;
        }
        FoundAt(*pColumn, analysis);
        return;
    }
    if (pColumn == nullptr) {
        const int n = pNode->GetOperandCount();
        if (n == 0) {
            // A leaf without a source column is either a constant, which fits any level, or a
            // value that may differ from row to row.
            if (!pNode->IsConstant()) analysis.bDetail = TRUE;
            return;
        }
        // An if/case has every second operand read, beginning with the first: of five operands, 0,
        // 2 and 4 count towards the level and 1 and 3 are passed over.
        const bool bIfCase = pNode->IsKindOf(RUNTIME_CLASS(CExprIfCase));
        for (int i = 0; i < n; i += bIfCase ? 2 : 1) FindDeepestGroupLevel(pNode->GetOperand(i), analysis);
        return;
    }
    if (pColumn->GetSqlGroupLevel() == 0) {
        if (!HasAggregate(pNode) && pColumn->GetSqlEffectiveLevelMode() == 0) analysis.bDetail = TRUE;
        return;
    }
    // An equal level does not replace the column found first: after a level 2 column, another of
    // level 2 is ignored and one of level 3 takes over.
    if (analysis.nLevel >= pColumn->GetSqlGroupLevel()) return;
    FoundAt(*pColumn, analysis);
}

// ---- for-list resolution -------------------------------------------------------------------------

namespace {

// What the pass hands down the tree. A node with a source column changes it for its own subtree,
// and the saved copy is put back before its siblings are visited.
struct ResolutionContext {
    ISqlQueryColumn* pColumn = nullptr;
    CExprColList* pGrouping = nullptr;  // owned by the level that made it
    BOOL bKindZeroUses = FALSE;
    int nArgument = 0;
    int nLevel = 0;
};

CExpr* ResolvePass(CExpr* pNode, ResolutionContext& context) {
    if (pNode == nullptr) return nullptr;
    CExprAggr* pAggregate = AsAggregate(pNode);
    ISqlQueryColumn* pColumn = pNode->GetSourceQueryColumn();
    // An aggregate without a column of its own is treated as part of the surrounding column when
    // that one is of grouping kind 1, so that its group list is shortened below.
    if (pColumn == nullptr && pAggregate != nullptr && context.pColumn != nullptr &&
        context.pColumn->GetSqlGroupingKind() == 1)
        pColumn = context.pColumn;
    // The subtree of a column that is no summary is left as it stands, aggregates inside it
    // included.
    if (pColumn != nullptr && !pColumn->IsSqlSummary()) return pNode;

    const ResolutionContext saved = context;
    // Owns the list that context.pGrouping points to while the operands are resolved, so it has to
    // live until the context is restored at the end.
    CExprHolder grouping;
    if (pColumn != nullptr) {
        context.pColumn = pColumn;
        auto* pList = new CExprColList;
        grouping.Reset(pList);
        CObList items;
        pColumn->CollectSqlGroupExpressions(items, context.nArgument);
        pList->SetItems(items);
        context.pGrouping = pList;
        const BOOL bGrouped = pColumn->GetSqlGroupingKind() == 1;
        if (context.nLevel == 0 && bGrouped) context.nLevel = pColumn->GetSqlGroupLevel();
        context.bKindZeroUses = pColumn->HasSqlKindZeroUses();
        if (bGrouped && pAggregate != nullptr) {
            context.nLevel = std::min(pColumn->GetSqlGroupLevel(), context.nLevel);
            // An aggregate inside a grouping column can use just the levels around that column: at
            // level 3, a list of three or more columns is cut to two, and at level 1 to none. A
            // list shorter than the level is left alone.
            if (pList->GetOperandCount() >= context.nLevel && context.nLevel > 0)
                pList->SetOperandCount(context.nLevel - 1);
        }
    }
    CExpr* pResult = pNode;
    if (pAggregate != nullptr && pAggregate->NeedsForListResolution()) {
        CExprColList none;
        pResult = pAggregate->ResolveForList(context.pGrouping != nullptr ? *context.pGrouping : none, context.pColumn,
                                             context.bKindZeroUses, context.nLevel);
    }
    // The loop walks the result, not the original node, so the sums of a rewritten percentage pass
    // through here as well.
    for (int i = 0; i < pResult->GetOperandCount(); ++i) {
        CExpr* pOperand = pResult->GetOperand(i);
        if (pOperand == nullptr) continue;
        CExpr* pNew = ResolvePass(pOperand, context);
        if (pNew != pOperand) pResult->SetOperand(i, pNew);
    }
    // Runs after the operands are resolved, because the at-list is derived from the lists of the
    // aggregates nested in the expression.
    if (CExprAggr* pResolved = AsAggregate(pResult)) pResolved->AnalyzeLevels(context.nLevel);
    if (pColumn != nullptr) context = saved;
    return pResult;
}

}  // namespace

CExpr* ResolveForLists(CExpr* pNode, int nArgument) {
    ResolutionContext context;
    CExprColList empty;
    // Aggregates met before any column has supplied group columns are resolved against this empty
    // list. It is a local that outlives the whole pass.
    context.pGrouping = &empty;
    context.nArgument = nArgument;
    return ResolvePass(pNode, context);
}
