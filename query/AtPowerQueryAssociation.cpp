// The automatic association of a list query's summary columns with the
// group levels whose grouping columns match their aggregates' for-lists,
// worked out at the start of every generation run while the query's
// association switch is on; when the report shows summaries beside detail
// values, the eligible detail columns are grouped first. The same level computation
// also serves a column asking for its natural level.
#include <algorithm>
#include <vector>

#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "CExprAggr.h"
#include "QColList.h"
#include "QueryColumnSql.h"
#include "QueryRequestSupport.h"
#include "SqlGroupAnalyzer.h"

namespace {

// Each column once, the columns it refers to (depth first) before it.
void AddWithDependencies(AtQCol* pColumn, std::vector<AtQCol*>& closure, int nDepth) {
    // A column enters the closure only after its references, so a circular reference is not caught
    // here; the depth limit of 64 below ends it instead.
    if (pColumn == nullptr || std::find(closure.begin(), closure.end(), pColumn) != closure.end()) return;
    if (pColumn->GetExpression() != nullptr && nDepth < 64) {
        std::vector<AtQCol*> referenced;
        pColumn->GetExpression()->CollectReferencedValues(referenced);
        for (AtQCol* pOther : referenced)
            if (pOther != pColumn) AddWithDependencies(pOther, closure, nDepth + 1);
    }
    // Looked up again because a circular reference may have added this very column during the
    // recursion above.
    if (std::find(closure.begin(), closure.end(), pColumn) == closure.end()) closure.push_back(pColumn);
}

}  // namespace

void AtPowerQuery::SetAutoAssociation(BOOL bOn) {
    // Reduced to 0 or 1 so that two different non-zero BOOLs do not count as a change and
    // invalidate the query.
    const int nNew = bOn ? 1 : 0;
    if (nNew == m_bAutoAssociation) return;
    m_bAutoAssociation = nNew;
    m_bAssociationDone = FALSE;
    Invalidate(TRUE);
}

BOOL AtPowerQuery::IsAutoAssociationOn() const {
    return m_bAutoAssociation != 0 && GetQueryUse() != QueryUse::XtabInner && !IsXtabQuery();
}

// Candidates are gathered before the first is ungrouped, so each is judged by the grouping as it
// stood at the start.
void AtPowerQuery::UngroupNeedlessColumns() {
    std::vector<AtQCol*> needless;
    ForEachQCol(GetOwnColumns(), [&](AtQCol* c) {
        if (c->GetGroupingKind() == QColGrouping::Grouped && (c->GetLevel() == 0 || c->IsGroupWithoutPlacements()))
            needless.push_back(c);
    });
    for (AtQCol* pColumn : needless) UngroupColumn(pColumn, FALSE);
    NormalizeGrouping();
}

// Returns the last column grouped, which with bFirstOnly is the first eligible one, or null when
// none qualified.
AtQCol* AtPowerQuery::GroupEligibleColumns(BOOL bFirstOnly) {
    AtQCol* pLast = nullptr;
    std::vector<AtQCol*> columns;
    ForEachQCol(GetOwnColumns(), [&](AtQCol* c) { columns.push_back(c); });
    for (AtQCol* pColumn : columns) {
        if (pColumn->GetGroupingKind() == QColGrouping::Grouped || pColumn->IsSummary()) continue;
        if (pColumn->GetDataType() == 8 || pColumn->GetQuery() == nullptr) continue;
        GroupColumn(pColumn, 0, FALSE);
        pLast = pColumn;
        if (bFirstOnly) break;
    }
    NormalizeGrouping();
    return pLast;
}

AtQCol* AtPowerQuery::GroupFirstEligibleColumn() { return IsAutoAssociationOn() ? GroupEligibleColumns(TRUE) : nullptr; }

void AtPowerQuery::AssociateSummaryColumns() {
    // A finished association is reused only while the results are still valid; either condition
    // failing brings a full new pass.
    if (!IsAutoAssociationOn() || (m_bAssociationDone && IsResultsValid())) return;
    CObList columns;
    GetReportColumns(columns);
    // Resets the busy flag on every way out, exceptions included.
    struct Busy {
        BOOL& flag;
        explicit Busy(BOOL& f) : flag(f) { flag = TRUE; }
        ~Busy() { flag = FALSE; }
    } busy(m_bAssociationBusy);

    // Grouping must be settled before any level is computed, since ComputeNaturalLevel compares
    // for-lists with the group columns as they stand then.
    UngroupNeedlessColumns();
    BOOL bSummaryInDetail = FALSE;
    ForEachQCol(columns, [&](AtQCol* c) {
        if (c->HasKindZeroUses() && c->HasAggregateThroughReferences()) bSummaryInDetail = TRUE;
    });
    if (bSummaryInDetail) GroupEligibleColumns(FALSE);

    std::vector<AtQCol*> closure;
    // Referenced columns come first in the closure, so they get their level before the columns
    // built on them, even when the report does not show them.
    ForEachQCol(columns, [&](AtQCol* c) { AddWithDependencies(c, closure, 0); });
    for (AtQCol* pColumn : closure) {
        CExpr* pRoot = BuildResolvedSqlNode(pColumn, 1);
        if (pRoot == nullptr) continue;
        struct Guard {
            CExpr* p;
            ~Guard() { ReleaseSqlNode(p); }
        } guard{pRoot};
        AssociateSummaryColumn(pColumn, pRoot);
    }
    // Reached only when the whole pass succeeded; after an exception the next run starts over.
    m_bAssociationDone = TRUE;
}

void AtPowerQuery::AssociateSummaryColumn(AtQCol* pColumn, CExpr* pNode) {
    if (pColumn->IsAggregate()) {
        pColumn->SetLevelMode(QColGrouping::Detail, 0, TRUE);
        return;
    }
    BOOL bOverall = FALSE;
    BOOL bMatched = FALSE;
    // Level 0 leaves the column's mode as it is; the overall and matched results are not used
    // here.
    const BYTE nLevel = ComputeNaturalLevel(*this, pNode, bOverall, bMatched);
    if (nLevel != 0) pColumn->SetLevelMode(QColGrouping::Associated, nLevel, TRUE);
}

// Finds the deciding for-list, turns it into a group level, then adjusts that level if the node
// contains an aggregate. A null node, or one without a deciding context, gives level 0 with
// rbOverall set.
BYTE ComputeNaturalLevel(AtPowerQuery& query, CExpr* pNode, BOOL& rbOverall, BOOL& rbMatched) {
    rbOverall = FALSE;
    rbMatched = TRUE;
    MSqlGrpExprAnalyzer analyzer;
    std::vector<CSqlGroupSpec*> contexts;
    struct Cleanup {
        std::vector<CSqlGroupSpec*>& specs;
        ~Cleanup() {
            for (CSqlGroupSpec* pSpec : specs) delete pSpec;
        }
    } cleanup{contexts};
    if (pNode != nullptr) analyzer.CollectGroupSpecs(pNode, contexts);
    auto* pSource = pNode != nullptr ? dynamic_cast<AtQCol*>(pNode->GetSourceColumn()) : nullptr;

    const CSqlGroupSpec* pDeciding = nullptr;
    BOOL bFromScan = FALSE;
    // A single context decides whatever its level, even 32767.
    if (contexts.size() == 1) {
        pDeciding = contexts.front();
    } else {
        for (const CSqlGroupSpec* pSpec : contexts) {
            // Among several, the highest level wins, and 32767 takes part only if the source
            // column has kind-zero uses. Levels 1, 3 and 32767 thus give 32767 with such uses and
            // 3 without.
            if (pSpec->GetLevel() == 32767 && !(pSource != nullptr && pSource->HasKindZeroUses())) continue;
            if (pDeciding == nullptr || pSpec->GetLevel() > pDeciding->GetLevel()) pDeciding = pSpec;
        }
        bFromScan = pDeciding != nullptr;
    }
    if (pDeciding == nullptr) {
        rbOverall = TRUE;
        return 0;
    }
    const int nMaxGroup = query.GetMaxGroupLevel();
    const int L = pDeciding->GetLevel();
    int nResult = 0;
    if (L == 0) {
        rbOverall = HasPercentageAggregate(pNode) ? nMaxGroup > 0 : TRUE;
    } else if (L == 32767) {
        rbOverall = FALSE;
    } else {
        // A for-list longer than the number of group levels cannot match, and stopping here also
        // keeps the lookup by level below within the existing levels.
        if (nMaxGroup < L) {
            rbMatched = FALSE;
        } else {
            std::vector<AtQCol*> levels;
            query.GetGroupColumnsByLevel(levels);
            // Levels are compared in order from the first, so the same columns grouped in another
            // order do not match.
            for (int k = 1; k <= L && rbMatched; ++k) {
                AtQCol* pGroup = levels[static_cast<size_t>(k - 1)];
                CExpr* pGroupNode = pGroup != nullptr ? pGroup->BuildSqlExpression() : nullptr;
                rbMatched = pGroupNode != nullptr && IsEquivalentExpr(pGroupNode, pDeciding->GetOperand(k - 1));
                ReleaseSqlNode(pGroupNode);
            }
        }
        // With three group levels and a for-list of two, a match gives 2 and a mismatch falls back
        // to 3.
        nResult = rbMatched ? (L & 0xFF) : nMaxGroup;
    }
    if (pNode != nullptr && pNode->ContainsAggregate()) {
        const int r = nResult & 0xFF;
        if (r == 0 && rbOverall) {
            // An overall aggregate moves to level 1 once groups exist, unless its column is
            // already associated at level zero or has no users.
            const BOOL bKeep = pSource != nullptr && (pSource->IsAssociatedAtLevelZero() || pSource->HasNoUsers());
            if (!bKeep && nMaxGroup != 0) {
                nResult = 1;
                rbOverall = FALSE;
            }
        } else if ((r == 0 && !rbOverall) || r >= nMaxGroup) {
            // Covers results at the deepest level and those at 0 that are not overall. A detail or
            // unused column beside other plain columns goes to 0; otherwise a 0 becomes the
            // deepest level.
            const BOOL bDetailUse = pSource != nullptr && (pSource->HasKindZeroUses() || pSource->GetUseCount() == 0);
            if (bDetailUse && query.HasOtherPlainColumn(pSource)) {
                nResult = 0;
                rbOverall = FALSE;
            } else if (nResult == 0 && !rbOverall) {
                nResult = nMaxGroup;
            }
        } else if (!bFromScan) {
            // A single context above the deepest level goes one level deeper: with three groups, 1
            // becomes 2. A level chosen among several contexts stays.
            ++nResult;
        }
    }
    return static_cast<BYTE>(nResult & 0xFF);
}
