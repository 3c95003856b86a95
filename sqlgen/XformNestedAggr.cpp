/*
 * Splits a select whose columns hold aggregates over aggregates into a chain of nested selects.
 * The controller pairs each nesting aggregate with its column in two parallel lists, which the
 * transformer takes over as its work list. Each pass of Transform puts a new select above
 * m_pSelect, pushes the parts of the chosen aggregates down as inner columns and lifts the columns
 * themselves. Pushed parts that nest again join the end of the list, so passes repeat on the same
 * inner select until the list is empty. Both lists must change together, entry by entry.
 */
#include "XformNestedAggr.h"

#include <memory>
#include <vector>

#include "CExprAggr.h"
#include "CExprROrdering.h"
#include "CRqtSpecClauses.h"
#include "SqlGroupAnalyzer.h"
#include "TransformerSupport.h"

IMPLEMENT_DYNAMIC(CRqtXformerNestedAggr, CVerticalTransformer)

namespace {

struct NestedCandidate : TransformationCandidate {
    using TransformationCandidate::TransformationCandidate;
    // Freed with the candidate unless the transformer's constructor releases them.
    std::unique_ptr<CompositePtrRqt> aggregates{new CompositePtrRqt};
    std::unique_ptr<CompositePtrRqt> columns{new CompositePtrRqt};
};

// Some aggregate of the outer columns reads the name.
BOOL AggregateReadsName(const CRqtSpecProject& outer, const CExpr* pName) {
    for (int i = 0; i < outer.GetColumnCount(); ++i) {
        CDerivedColumn* pColumn = outer.GetColumn(i);
        if (pColumn == nullptr) continue;
        std::vector<CExprAggr*> aggregates;
        CollectAllAggregates(pColumn->GetExpression(), aggregates);
        for (CExprAggr* pAggregate : aggregates) {
            // The lambda gets itself as a parameter so that it can recurse. The search starts at
            // the aggregate, so a reference to the name outside an aggregate does not count.
            auto reads = [&](auto& self, const CExpr* pNode) -> BOOL {
                if (pNode == nullptr) return FALSE;
                if (pNode->IsColumnReference() && IsEquivalentExpr(pNode, pName)) return TRUE;
                for (int k = 0; k < pNode->GetOperandCount(); ++k)
                    if (self(self, pNode->GetOperand(k))) return TRUE;
                return FALSE;
            };
            if (reads(reads, pAggregate)) return TRUE;
        }
    }
    return FALSE;
}

}  // namespace

// ---- the controller --------------------------------------------------------------------------------

BOOL CRqtXCtlrNestedAggr::FindNestedAggregates(const CRqtSpecNode& node, CompositePtrRqt& aggregates,
                                               CompositePtrRqt& columns) {
    const auto* pSelect = dynamic_cast<const CRqtSpecSelect*>(&node);
    if (pSelect == nullptr) return FALSE;
    for (int i = 0; i < ::ColumnCount(*pSelect); ++i) {
        CDerivedColumn* pColumn = ::ColumnAt(*pSelect, i);
        if (pColumn == nullptr) continue;
        // One column entry per aggregate keeps the lists parallel: if a column adds two aggregates
        // to a list of 3, k takes the values 3 and 4 and the column is added twice.
        const int nBefore = aggregates.GetChildCount();
        CollectNestingAggregates(pColumn->GetExpression(), aggregates, FALSE);
        for (int k = nBefore; k < aggregates.GetChildCount(); ++k) columns.AddChild(pColumn);
    }
    return aggregates.GetChildCount() > 0;
}

void CRqtXCtlrNestedAggr::Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) {
    pNode->VisitChildren(*this, pContext);
    NestedCandidate candidate(pNode, this);
    if (FindNestedAggregates(*pNode, *candidate.aggregates, *candidate.columns)) Queue(candidate, pContext);
}

CRqtTransformer* CRqtXCtlrNestedAggr::CreateTransformer(TransformationCandidate& candidate) {
    return new CRqtXformerNestedAggr(candidate, GetPriority());
}

// ---- the transformer -----------------------------------------------------------------------------------

CRqtXformerNestedAggr::CRqtXformerNestedAggr(TransformationCandidate& candidate, WORD nPriority)
    : CVerticalTransformer(candidate.pController, nPriority),
      m_pSelect(static_cast<CRqtSpecSelect*>(candidate.pNode)) {
    // The downcast relies on Analyze having built a NestedCandidate. After the release the
    // destructor of this object deletes the lists.
    auto& found = static_cast<NestedCandidate&>(candidate);
    m_pAggregates = found.aggregates.release();
    m_pColumns = found.columns.release();
    SetWholeExpressionMatching(TRUE);
}

CRqtXformerNestedAggr::~CRqtXformerNestedAggr() {
    delete m_pAggregates;
    delete m_pColumns;
}

CExprAggr* CRqtXformerNestedAggr::AggregateAt(int nIndex) const {
    return AsAggregate(m_pAggregates->GetChild(nIndex));
}

CDerivedColumn* CRqtXformerNestedAggr::ColumnAt(int nIndex) const {
    return static_cast<CDerivedColumn*>(m_pColumns->GetChild(nIndex));
}

// Index i must name the same aggregate and column pair in both lists, so entries are swapped,
// removed and appended through these helpers.
void CRqtXformerNestedAggr::SwapEntries(int i, int j) {
    m_pAggregates->SwapChildren(i, j);
    m_pColumns->SwapChildren(i, j);
}

void CRqtXformerNestedAggr::RemoveEntry(int nIndex) {
    m_pAggregates->RemoveChildAt(nIndex);
    m_pColumns->RemoveChildAt(nIndex);
}

void CRqtXformerNestedAggr::AppendEntry(CExprAggr* pAggregate, CDerivedColumn* pColumn) {
    m_pAggregates->AddChild(pAggregate);
    m_pColumns->AddChild(pColumn);
}

void CRqtXformerNestedAggr::Transform() {
    while (m_pColumns->GetChildCount() > 0) {
        const int nLast = m_pColumns->GetChildCount() - 1;
        int i = nLast;
        // Aggregates whose own argument still nests are gathered at the end, from i + 1 on. With
        // three entries of which just entry 0 nests deeper, it swaps with entry 2, i ends at 1 and
        // the pass begins at 2; the other two wait for a later pass.
        for (int j = nLast; j >= 0; --j) {
            CExprAggr* pAggregate = AggregateAt(j);
            if (pAggregate == nullptr || !HasNestedAggregateInside(pAggregate->GetExpression())) continue;
            if (i != j) SwapEntries(i, j);
            --i;
        }
        // If no entry was gathered, i still equals nLast and the pass takes the whole list. If all
        // were, i is -1 and the start is 0 as well.
        NestOnce(i == nLast ? 0 : i + 1);
    }
}

// Works off the entries from nFirst to the end and leaves one more select above S. m_pSelect stays
// the inner one, so the select of a later pass goes between it and the one made here.
void CRqtXformerNestedAggr::NestOnce(int nFirst) {
    CRqtSpecSelect& S = *m_pSelect;
    CRqtSpecProject* pP = S.GetProjection();
    CRqtSpecSelect* pOuter = NewSelect(S.IsDistinct());
    CRqtHandle keeper;
    keeper.AddChild(pOuter);
    ProjectNamesOf(*pOuter, S);
    MoveOrderByUp(S, *pOuter);
    CRqtSpecProject& Q = *pOuter->GetProjection();

    // Going down from the end keeps the entries below b in place when entry b is removed. Entries
    // that PushDownItem appends lie behind b and are left for a later pass.
    for (int b = m_pColumns->GetChildCount() - 1; b >= nFirst; --b) {
        CDerivedColumn* pColumn = ColumnAt(b);
        CExprAggr* pAggregate = AggregateAt(b);
        // A null column marks an entry that PushDownItem has cancelled; it is removed without
        // further work.
        if (pColumn != nullptr && pP != nullptr) {
            CDerivedColumn* pDefined = pP->FindColumnByName(pColumn->GetName());
            if (pDefined != nullptr && pAggregate != nullptr &&
                HasNestedAggregateInside(pDefined->GetExpression()))
                RewriteNestedAggregate(pAggregate, S, b);
            // Each column is lifted once, after all its aggregates.
            if (pDefined != nullptr && (b == nFirst || ColumnAt(b - 1) != pColumn))
                LiftColumn(pColumn, *pP, Q);
        }
        RemoveEntry(b);
    }
    // Running aggregates follow the rows of the outer level.
    for (int i = pP != nullptr ? pP->GetColumnCount() - 1 : -1; i >= 0; --i) {
        CDerivedColumn* pColumn = pP->GetColumn(i);
        // A running aggregate stays below when it nests itself or when an aggregate now in Q reads
        // its name, since its value must then exist before the outer select computes.
        if (pColumn == nullptr || !IsRunningAggregate(pColumn->GetExpression()) ||
            AsAggregate(pColumn->GetExpression())->HasNestedAggregate() ||
            AggregateReadsName(Q, pColumn->GetName()))
            continue;
        LiftColumn(pColumn, *pP, Q);
    }
    pOuter->GetFromList()->AddDerivedTable(&S);
    // The outer select was created with this flag. Dropping equal rows in the inner select as well
    // would change what the outer aggregates see.
    S.SetDistinct(FALSE);
    // The outer FROM list holds S by now and has to keep it, hence the third argument; replacing S
    // there would make the outer select contain itself.
    CRqtSpecComposite::ReplaceInParents(&S, pOuter, pOuter->GetFromList());
}

// Turns the list entries and sort keys into names of inner columns and gathers the grouping found
// in the FOR entries in G. The argument comes last, because its treatment depends on whether G
// describes the whole FOR list.
void CRqtXformerNestedAggr::RewriteNestedAggregate(CExprAggr* pAggregate, CRqtSpecSelect& S, int nIndex) {
    // The aggregate stays alive through the rewrite, whoever holds it.
    CRqtHandle keeper;
    keeper.AddChild(pAggregate);
    BOOL bFlat = S.IsFlatSelect();
    CSqlGroupSpec G;
    std::vector<CSqlGroupSpec*> specs;
    GroupSpecsCleanup cleanup{specs};

    if (CExpr* pFor = pAggregate->GetForList()) {
        auto* pNew = new CExprColList;
        CExprHolder newList(pNew);
        CObList items;
        MSqlGrpExprAnalyzer analyzer;
        for (int i = 0; i < pFor->GetOperandCount(); ++i) {
            CExpr* pEntry = pFor->GetOperand(i);
            if (pEntry == nullptr) continue;
            if (bFlat) {
                analyzer.CollectGroupSpecs(pEntry, specs);
                CSqlGroupSpec* pMerged = nullptr;
                // One entry without a common list clears bFlat for the rest of the method, which
                // rules out the split below. The remaining entries are still pushed down.
                if (!MSqlGrpExprAnalyzer::FindCommonGroupList(specs, pMerged)) {
                    bFlat = FALSE;
                } else if (pMerged != nullptr) {
                    MSqlGrpExprAnalyzer::AddMissingGroupingExpressions(G, *pMerged);
                    delete pMerged;
                }
            }
            DeleteGroupSpecs(specs);
            items.AddTail(NameCopyOf(PushDownItem(S, pEntry, nIndex)));
        }
        pNew->SetItems(items);
        pAggregate->SetForList(newList.Release());
    }
    if (CExpr* pAt = pAggregate->GetAtList()) {
        auto* pNew = new CExprColList;
        CExprHolder newList(pNew);
        CObList items;
        for (int i = 0; i < pAt->GetOperandCount(); ++i)
            if (CExpr* pEntry = pAt->GetOperand(i))
                items.AddTail(NameCopyOf(PushDownItem(S, pEntry, nIndex)));
        pNew->SetItems(items);
        pAggregate->SetAtList(newList.Release());
    }
    if (CExprROrderedBy* pOrdering = pAggregate->GetOrdering())
        for (int i = 0; i < pOrdering->GetSpecCount(); ++i)
            if (CExprRSortSpec* pKey = pOrdering->GetSpec(i);
                pKey != nullptr && pKey->GetExpression() != nullptr)
                pKey->SetOperand(0, NameCopyOf(PushDownItem(S, pKey->GetExpression(), nIndex)));

    const BOOL bOneSpec = bFlat && pAggregate->GetForList() != nullptr && G.GetOperandCount() > 0;
    CExpr* pX = pAggregate->GetExpression();
    if (pX != nullptr && pX->IsKindOf(RUNTIME_CLASS(CExprParenthesis)) && pX->GetOperand(0) != nullptr)
        pX = pX->GetOperand(0);
    // A plain argument is split, partly aggregated in the inner select, if one known grouping
    // exists and the argument is not itself a grouping item. Otherwise it is pushed down whole and
    // the aggregate reads its name.
    if (pX != nullptr && !HasAggregate(pX) && !pAggregate->MustComputeInProgram() &&
        !pAggregate->NeedsRowsBelowGroups() && bOneSpec && !FindEquivalentItem(&G, pX, nullptr)) {
        auto* pTemporary = new CRqtSpecGroupBy;
        // The clause stands in S just for the length of the split, which is handed S, and is taken
        // out directly afterwards.
        S.SetSlot(CRqtSpecSelect::GROUP_BY, pTemporary);
        pTemporary->CopyColumnsFrom(G);
        CExpr* pSplit = pAggregate->SplitForInnerSelect(S, nullptr, CExprAggr::SPLIT_NESTED);
        S.SetSlot(CRqtSpecSelect::GROUP_BY, nullptr);
        // A count or an average answers a new node: it takes the place of
        // the original, which would go on aggregating its own argument.
        if (pSplit != nullptr && pSplit != pAggregate) ReplaceInParentsByNew(pAggregate, pSplit, nullptr);
        return;
    }
    if (pX != nullptr) pAggregate->SetExpression(NameCopyOf(PushDownItem(S, pX, nIndex)));
}

// Answers the inner column for the expression and keeps the work list in step: a new column gets
// one entry for each nesting aggregate collected from it. A null column leaves the list unchanged.
CDerivedColumn* CRqtXformerNestedAggr::PushDownItem(CRqtSpecSelect& S, CExpr* pExpression, int nIndex) {
    BOOL bReused = FALSE;
    CDerivedColumn* pColumn = S.AddColumn(pExpression, nullptr, FALSE, bReused);
    if (pColumn == nullptr) return nullptr;
    if (bReused && HasNestedAggregateInside(pColumn->GetExpression())) {
        // The pending work on that column moves behind the current pass.
        for (int j = 0; j < nIndex && j < m_pColumns->GetChildCount(); ++j) {
            if (ColumnAt(j) != pColumn) continue;
            // With nIndex 3 and the column at entries 1 and 2, both pairs are appended and their
            // old column slots become null, so the running pass skips them. Removing the slots
            // instead would shift the index that NestOnce is using.
            AppendEntry(AggregateAt(j), pColumn);
            m_pColumns->SetChild(j, nullptr);
        }
    } else if (!bReused) {
        const int nBefore = m_pAggregates->GetChildCount();
        CollectNestingAggregates(pColumn->GetExpression(), *m_pAggregates, FALSE);
        for (int k = nBefore; k < m_pAggregates->GetChildCount(); ++k) m_pColumns->AddChild(pColumn);
    }
    return pColumn;
}
