/*
 * Tests whether a query's columns and conditions can be rebuilt over a snapshot's columns, and
 * keeps what is left to apply. Analyze drives the work: Prepare loads the snapshot query's columns
 * and projection, Translate tries each column expression of the query, and MatchConjuncts compares
 * the conditions of both sides piece by piece. Conditions the snapshot has not applied are
 * translated and joined into the local detail and summary filters. The outcome is cached in member
 * flags, so GetLocalFilters and IsSortRedundant can call Analyze first at no extra cost.
 */
#include "ExprExpert.h"

#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "CCondExpr.h"
#include "CExprAggr.h"
#include "CExprStructural.h"
#include "CRqtSpecClauses.h"
#include "CRqtSpecSelect.h"
#include "QuerySnapshotTable.h"

namespace {

// Owns the nodes of a list of conjuncts.
struct ConjunctList {
    // The list holds plain pointers and Clear releases what they point to. Removing a node from
    // the list therefore hands it to whoever removed it, and copying is disabled because two lists
    // would release the same nodes.
    CObList nodes;
    ConjunctList() = default;
    ConjunctList(const ConjunctList&) = delete;
    ConjunctList& operator=(const ConjunctList&) = delete;
    ~ConjunctList() { Clear(); }
    void Clear() {
        while (!nodes.IsEmpty()) CExprHolder discard(static_cast<CExpr*>(nodes.RemoveHead()));
    }
};

CExpr* AsExpression(CRqtSpecNode* pNode) { return dynamic_cast<CExpr*>(pNode); }

// The conjuncts of the condition (copies), after bringing it into
// conjunctive form.
void SplitConjuncts(const CExpr* pCondition, ConjunctList& list) {
    if (pCondition == nullptr) return;
    // Conjunctive form exposes more separate conditions: (a AND b) OR c becomes (a OR c) AND (b OR
    // c), which gives two conjuncts to match. If no converted tree comes back, the original
    // condition is split as it stands.
    CExprHolder conjunctive(pCondition->ToConjunctiveForm());
    (conjunctive ? conjunctive.Get() : pCondition)->CollectConjuncts(list.nodes);
}

bool HasEquivalent(const CObList& list, const CExpr* pNode) {
    // Compares by meaning through IsEquivalentExpr, since the two sides are separately built trees
    // and never share nodes.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        if (IsEquivalentExpr(static_cast<const CExpr*>(list.GetNext(pos)), pNode)) return true;
    return false;
}

// The conjunction of the list's nodes (taken), built pairwise into a
// balanced tree; null for an empty list.
CExpr* MakeConjunction(CObList& list) {
    std::vector<CExpr*> level;
    while (!list.IsEmpty()) level.push_back(static_cast<CExpr*>(list.RemoveHead()));
    if (level.empty()) return nullptr;
    // Each pass joins neighbours and halves the level: five conjuncts a to e become ab, cd, e,
    // then abcd, e, then one root. The depth grows with the logarithm of the count, which keeps
    // recursive walks shallow.
    while (level.size() > 1) {
        std::vector<CExpr*> next;
        for (size_t i = 0; i + 1 < level.size(); i += 2) {
            auto* pAnd = new CCondExprAnd;
            pAnd->Init(level[i], level[i + 1]);
            next.push_back(pAnd);
        }
        // An odd last node moves up unchanged, otherwise its condition would be lost.
        if (level.size() % 2 != 0) next.push_back(level.back());
        level.swap(next);
    }
    return level.front();
}

// The query's detail and summary condition trees as its request would
// carry them (the current user's row conditions among the detail ones).
void BuildConditionTrees(AtPowerQuery& query, CExprHolder& detail, CExprHolder& summary) {
    CObList tables;
    query.GetTables(tables);
    CRqtSpecZelGroupBy groupSpec;
    // Both filters are released when this function ends, so the conditions are handed out as deep
    // copies. An output holder stays untouched when its filter is missing or has no expression as
    // condition.
    std::unique_ptr<CRqtSpecDataFilter> pDetail(query.BuildDataFilter(tables, groupSpec));
    std::unique_ptr<CRqtSpecSummaryFilter> pSummary(query.BuildSummaryFilter(tables));
    if (pDetail != nullptr)
        if (CExpr* pCondition = AsExpression(pDetail->GetCondition())) detail.Reset(pCondition->DeepCopy());
    if (pSummary != nullptr)
        if (CExpr* pCondition = AsExpression(pSummary->GetCondition())) summary.Reset(pCondition->DeepCopy());
}

// An aggregate node anywhere in the tree (an aggregate's own
// ContainsAggregate answers a narrower question).
bool HoldsAggregate(const CExpr* pNode, int nDepth = 0) {
    // The depth limit ends the walk even if deferred nodes lead back to themselves; anything
    // deeper than 256 counts as holding no aggregate.
    if (pNode == nullptr || nDepth > 256) return false;
    if (dynamic_cast<const CExprAggr*>(pNode) != nullptr) return true;
    if (const auto* pDeferred = dynamic_cast<const CExprDeferred*>(pNode))
        return HoldsAggregate(pDeferred->Resolve(), nDepth + 1);
    for (int i = 0; i < pNode->GetOperandCount(); ++i)
        if (HoldsAggregate(pNode->GetOperand(i), nDepth + 1)) return true;
    return false;
}

bool ListHasAggregate(const CObList& list) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        if (HoldsAggregate(static_cast<const CExpr*>(list.GetNext(pos)))) return true;
    return false;
}

}  // namespace

ExprExpert::ExprExpert(AtPowerQuery& query, CObject* pSnapshotTable)
    : m_pSnapshot(QuerySnapshotOf(pSnapshotTable)), m_query(query) {
    // Worked out here because Translate reads the flag before it reuses an aggregate column.
    // Without a snapshot it stays FALSE.
    m_bFiltersDiffer = m_pSnapshot != nullptr && ComputeFiltersDiffer(query, m_pSnapshot);
}

ExprExpert::~ExprExpert() {
    // Until a caller takes the filters they belong to this object, so pointers obtained without
    // bTake are valid only as long as it lives.
    if (!m_bFiltersTaken) {
        CExprHolder detail(m_pLocalDetail);
        CExprHolder summary(m_pLocalSummary);
    }
}

BOOL ExprExpert::ComputeFiltersDiffer(AtPowerQuery& query, IQuerySnapshotTable* pSnapshot) {
    // A drill-through filter is applied to the query's own rows.
    if (query.HasDrillFilter()) return TRUE;
    AtExpr* pOwn = query.GetDetailFilter();
    const bool bOwn = pOwn != nullptr && !pOwn->IsEmpty();
    // A remote snapshot holds the rows the server kept: they were taken
    // without the query's detail filter.
    if (pSnapshot->IsRemoteSnapshot()) return bOwn ? TRUE : FALSE;
    auto* pSource = dynamic_cast<AtPowerQuery*>(pSnapshot->GetSourceQuery());
    AtExpr* pTheirs = pSource != nullptr ? pSource->GetDetailFilter() : nullptr;
    const bool bTheirs = pTheirs != nullptr && !pTheirs->IsEmpty();
    // The cheap answers come first: no filter on either side, a filter on one side only, then the
    // same query or filter object. Only two distinct filters are built into expressions and
    // compared.
    if (!bOwn && !bTheirs) return FALSE;
    if (bOwn != bTheirs) return TRUE;
    if (pSource == &query || pOwn == pTheirs) return FALSE;
    CExprHolder own(pOwn->BuildRequestExpr());
    CExprHolder theirs(pTheirs->BuildRequestExpr());
    // If neither filter yields an expression they count as equal; if just one does, they differ.
    if (!own || !theirs) return own || theirs ? TRUE : FALSE;
    return IsEquivalentExpr(own.Get(), theirs.Get()) ? FALSE : TRUE;
}

BOOL ExprExpert::Prepare() {
    // The flag is set before the work, so a failed attempt is not repeated. Later calls read the
    // outcome from the projection pointer, which is set only on success.
    if (m_bPrepared) return m_pSnapshotProjection != nullptr;
    m_bPrepared = TRUE;
    if (m_pSnapshot == nullptr) return FALSE;
    m_pSnapshotQuery = dynamic_cast<AtPowerQuery*>(m_pSnapshot->GetSourceQuery());
    if (m_pSnapshotQuery == nullptr) return FALSE;
    m_pSnapshotQuery->GetReportColumns(m_snapshotColumns);
    m_pSnapshotProjection.reset(m_pSnapshotQuery->BuildScratchProjection(nullptr));
    return m_pSnapshotProjection != nullptr;
}

// Tries the whole expression against the snapshot's columns first, then copies a constant, follows
// a deferred node, or rebuilds the node from translated operands. With differing filters SUM(a)
// skips the first step and becomes SUM over the snapshot's column for a, if there is one.
CExpr* ExprExpert::Translate(const CExpr* pExpression) {
    if (pExpression == nullptr || !m_query.UsesSnapshotSource() || !Prepare()) return nullptr;
    CExprHolder result;
    // A column of the snapshot that holds the same value; an aggregate only
    // while both queries aggregate the same rows.
    const bool bAggregate = dynamic_cast<const CExprAggr*>(pExpression) != nullptr;
    if (!(bAggregate && m_bFiltersDiffer) && !pExpression->IsConstant()) {
        POSITION column = m_snapshotColumns.GetHeadPosition();
        // Projection index and list position must advance together, so GetNext runs before any of
        // the checks that skip a column.
        for (int i = 0; i < m_pSnapshotProjection->GetColumnCount() && column != nullptr; ++i) {
            auto* pColumn = dynamic_cast<AtQCol*>(m_snapshotColumns.GetNext(column));
            const CDerivedColumn* pItem = m_pSnapshotProjection->GetColumn(i);
            if (pColumn == nullptr || pItem == nullptr) continue;
            // A report column that the snapshot table does not hold cannot be referred to, even if
            // its expression matches.
            if (m_pSnapshot->FindColumnFor(pColumn->GetObjectID()) == nullptr) continue;
            if (!IsEquivalentExpr(pItem->GetExpression(), pExpression)) continue;
            result.Reset(m_pSnapshot->MakeColumnReference(&pColumn->GetObjectID()));
            if (result) break;
        }
    }
    if (!result && pExpression->IsConstant()) result.Reset(pExpression->DeepCopy());
    if (!result) {
        const CExpr* pSource = pExpression;
        if (const auto* pDeferred = dynamic_cast<const CExprDeferred*>(pExpression)) {
            pSource = pDeferred->Resolve();
            if (pSource == nullptr) return nullptr;
        }
        if (pSource != pExpression) {
            result.Reset(Translate(pSource));
        } else if (pSource->GetOperandCount() > 0 || dynamic_cast<const CExprColList*>(pSource) != nullptr) {
            result.Reset(pSource->BareCopy());
            for (int i = 0; i < pSource->GetOperandCount(); ++i) {
                const CExpr* pOperand = pSource->GetOperand(i);
                if (pOperand == nullptr) continue;
                CExpr* pTranslated = Translate(pOperand);
                // One operand that cannot be translated fails the whole expression; the holder
                // then releases the partly built copy.
                if (pTranslated == nullptr) return nullptr;
                result->SetOperand(i, pTranslated);
            }
        } else if (m_query.ComputeDataSourceKind() == 1) {
            // The rows always come from this snapshot: the column made from
            // the same query column.
            if (const auto* pColumn = dynamic_cast<const AtQCol*>(pExpression->GetSourceColumn()))
                result.Reset(m_pSnapshot->MakeColumnReference(&pColumn->GetObjectID()));
        }
    }
    // Set last, so that the outer expression's source column replaces the one a recursive call
    // gave the resolved node.
    if (result) result->SetSourceColumn(pExpression->GetSourceColumn());
    return result.Release();
}

BOOL ExprExpert::MatchConjuncts(const CObList& snapshotList, const CObList& queryList, CObList& result) {
    // A snapshot condition the query lacks has removed rows the query needs, so nothing can be
    // recovered. With snapshot {a > 1} and query {a > 1, b = 2} the result is {b = 2}; with query
    // {b = 2} alone the answer is FALSE.
    for (POSITION pos = snapshotList.GetHeadPosition(); pos != nullptr;)
        if (!HasEquivalent(queryList, static_cast<const CExpr*>(snapshotList.GetNext(pos)))) return FALSE;
    for (POSITION pos = queryList.GetHeadPosition(); pos != nullptr;) {
        const auto* pConjunct = static_cast<const CExpr*>(queryList.GetNext(pos));
        if (HasEquivalent(snapshotList, pConjunct)) continue;
        CExpr* pTranslated = Translate(pConjunct);
        // Conditions translated so far are released, so a FALSE answer leaves the result list
        // empty.
        if (pTranslated == nullptr) {
            while (!result.IsEmpty()) CExprHolder discard(static_cast<CExpr*>(result.RemoveHead()));
            return FALSE;
        }
        result.AddTail(pTranslated);
    }
    return TRUE;
}

BOOL ExprExpert::Analyze() {
    if (m_bAnalysed) return m_bUsable;
    // Set before the checks: an early return leaves m_bUsable FALSE, and that is what later calls
    // answer.
    m_bAnalysed = TRUE;
    // Prepare comes last because it builds a projection. Its success guarantees the snapshot query
    // and projection that the code below uses unchecked.
    if (!m_query.UsesSnapshotSource() || m_pSnapshot == nullptr || !m_pSnapshot->HasData() || !Prepare()) return FALSE;
    // Distinct rows cannot give back the rows that were merged.
    if (m_pSnapshotQuery->GetDistinctSetting() && !m_query.GetDistinctSetting()) return FALSE;

    BOOL bAggregated = FALSE;
    std::unique_ptr<CRqtSpecProject> pOwn(m_query.BuildScratchProjection(nullptr));
    if (pOwn == nullptr) return FALSE;
    for (int i = 0; i < pOwn->GetColumnCount(); ++i) {
        const CDerivedColumn* pItem = pOwn->GetColumn(i);
        const CExpr* pExpression = pItem != nullptr ? pItem->GetExpression() : nullptr;
        if (pExpression == nullptr) return FALSE;
        // Two different facts are noted here. If SUM(x) is itself a snapshot column, the query is
        // aggregated but its translation is a plain column reference; only an aggregate that
        // survives translation calls for aggregating the snapshot's rows again.
        if (HoldsAggregate(pExpression)) bAggregated = TRUE;
        CExprHolder translated(Translate(pExpression));
        if (!translated) return FALSE;
        if (HoldsAggregate(translated.Get())) m_bLocalAggregation = TRUE;
    }

    ConjunctList queryDetail, querySummary, snapshotDetail, snapshotSummary;
    {
        CExprHolder detail, summary;
        BuildConditionTrees(m_query, detail, summary);
        SplitConjuncts(detail.Get(), queryDetail);
        SplitConjuncts(summary.Get(), querySummary);
        if (HoldsAggregate(summary.Get())) bAggregated = TRUE;
    }
    // For a remote snapshot or a drill filter the snapshot's lists stay empty, so no condition
    // counts as already applied and all of the query's own must be translated.
    if (!m_pSnapshot->IsRemoteSnapshot() && !m_query.HasDrillFilter()) {
        CExprHolder detail, summary;
        BuildConditionTrees(*m_pSnapshotQuery, detail, summary);
        SplitConjuncts(detail.Get(), snapshotDetail);
        SplitConjuncts(summary.Get(), snapshotSummary);
    }
    if (m_query.ComputeDataSourceKind() == 1) {
        // The query always reads this snapshot: its conditions hold for it.
        for (POSITION pos = snapshotDetail.nodes.GetTailPosition(); pos != nullptr;)
            queryDetail.nodes.AddHead(static_cast<CExpr*>(snapshotDetail.nodes.GetPrev(pos))->DeepCopy());
        for (POSITION pos = snapshotSummary.nodes.GetTailPosition(); pos != nullptr;)
            querySummary.nodes.AddHead(static_cast<CExpr*>(snapshotSummary.nodes.GetPrev(pos))->DeepCopy());
    }

    ConjunctList localDetail, localSummary;
    // With aggregates, detail conditions apply before grouping and summary conditions after it, so
    // each kind is matched only with its own. Without them both kinds test the same rows and are
    // pooled, and a snapshot summary condition may match a detail condition of the query.
    if (bAggregated) {
        m_bFiltersMapped = MatchConjuncts(snapshotDetail.nodes, queryDetail.nodes, localDetail.nodes) &&
                           MatchConjuncts(snapshotSummary.nodes, querySummary.nodes, localSummary.nodes);
        if (m_bFiltersMapped && ListHasAggregate(localSummary.nodes)) m_bLocalAggregation = TRUE;
    } else {
        ConjunctList allSnapshot, allQuery;
        for (ConjunctList* pFrom : {&snapshotDetail, &snapshotSummary})
            while (!pFrom->nodes.IsEmpty()) allSnapshot.nodes.AddTail(pFrom->nodes.RemoveHead());
        for (ConjunctList* pFrom : {&queryDetail, &querySummary})
            while (!pFrom->nodes.IsEmpty()) allQuery.nodes.AddTail(pFrom->nodes.RemoveHead());
        m_bFiltersMapped = MatchConjuncts(allSnapshot.nodes, allQuery.nodes, localDetail.nodes);
    }
    if (m_bFiltersMapped) {
        // Joining empties the lists and moves their nodes into the members. A null filter here
        // means that nothing is left to apply, which still counts as mapped.
        m_pLocalDetail = MakeConjunction(localDetail.nodes);
        m_pLocalSummary = MakeConjunction(localSummary.nodes);
    }
    m_bUsable = m_bFiltersMapped;
    return m_bUsable;
}

BOOL ExprExpert::GetLocalFilters(CExpr*& rpDetail, CExpr*& rpSummary, BOOL bTake) {
    Analyze();
    // Once the filters have been taken, later calls hand out null for both, so no second caller
    // can release them; the answer itself stays the same.
    rpDetail = m_bFiltersTaken ? nullptr : m_pLocalDetail;
    rpSummary = m_bFiltersTaken ? nullptr : m_pLocalSummary;
    if (bTake) m_bFiltersTaken = TRUE;
    return m_bFiltersMapped;
}

BOOL ExprExpert::IsSortRedundant(const CRqtSpecOrderBy* pOrderBy) {
    // A successful Analyze also guarantees the snapshot query and projection used below. Grouping
    // again or removing duplicates need not keep the order of the rows.
    if (!Analyze() || m_bLocalAggregation || m_query.GetDistinctSetting()) return FALSE;
    // When every column sits at a level the rows are grouped again.
    CObList columns;
    m_query.GetReportColumns(columns);
    // A query without report columns does not count as having all of them at levels.
    bool bAllAtLevels = !columns.IsEmpty();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        const int nMode = static_cast<AtQCol*>(columns.GetNext(pos))->GetEffectiveLevelMode();
        if (nMode != 1 && nMode != 2) bAllAtLevels = false;
    }
    if (bAllAtLevels) return FALSE;
    std::unique_ptr<CRqtSpecOrderBy> pTheirs(m_pSnapshotQuery->BuildOrderBy(m_pSnapshotProjection.get(), FALSE));
    // Two missing sort orders agree; if just one is missing, the sort has to stay.
    if (pTheirs == nullptr || pOrderBy == nullptr) return pTheirs == nullptr && pOrderBy == nullptr;
    return pTheirs->IsEquivalentTo(*pOrderBy);
}
