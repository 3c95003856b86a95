// What the layout asks of its query when it follows a changed query: the
// query's state flags and the check of its references before the layout's
// placements are recorded again, the group levels recomputed from those
// placements, and the mediator's own lists cleaned of removed columns.
#include "ReportQueryMediator.h"

#include "AtQCol.h"
#include "AtQuery.h"

#include <algorithm>
#include <vector>

namespace {

// A null column counts as not listed, so RemoveConditionsOn keeps a condition that has no column.
// The mediator made here is just a search key for Find.
BOOL InList(const QMedList& list, AtQCol* pColumn) {
    return pColumn != nullptr && list.Find(ReportQColMediator(pColumn)) != nullptr;
}

void ForEachColumn(AtQuery& query, void (*pAction)(AtQCol&)) {
    CObList& columns = query.GetColumnList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) pAction(*static_cast<AtQCol*>(columns.GetNext(pos)));
}

}  // namespace

BOOL ReportQueryMediator::IsModified() const { return Bound().NeedsRebuild(); }

BOOL ReportQueryMediator::GetStoredFlag() const { return Bound().IsPrepared(); }

BOOL ReportQueryMediator::PrepareQuery(int& rnResult, BOOL bForce) const {
    return Bound().PrepareReferences(rnResult, bForce);
}

// The result is TRUE whether or not a level moved; a change shows in the query's own state
// instead.
BOOL ReportQueryMediator::RefreshGroupLevels() const {
    AtQuery& query = Bound();
    BOOL bChanged = FALSE;
    CObList& columns = query.GetColumnList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        // These three values must be read before RecomputeAssociation overwrites them, or the
        // comparison below would find no change.
        const int nKind = pColumn->GetGroupingKind();
        const int nLevel = pColumn->GetLevel();
        const int nAssociation = pColumn->GetAssociationMode();
        pColumn->RecomputeAssociation();
        if (pColumn->GetGroupingKind() != nKind || pColumn->GetLevel() != nLevel ||
            pColumn->GetAssociationMode() != nAssociation)
            bChanged = TRUE;
    }
    // One call after the loop serves however many columns changed. A query whose levels all came
    // out the same is not invalidated.
    if (bChanged) query.InvalidateForChange();
    return TRUE;
}

void ReportQueryMediator::ResetColumnUses() const {
    ForEachColumn(Bound(), [](AtQCol& column) { column.ResetPlacements(); });
}

void ReportQueryMediator::RemoveConditionsOn(const QMedList& columns) {
    for (POSITION pos = m_conditions.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on to the next node, so the position to remove is kept first and the
        // walk survives the removal.
        const POSITION here = pos;
        CObject* pCondition = m_conditions.GetNext(pos);
        auto* pHolder = dynamic_cast<IQueryCondition*>(pCondition);
        // Objects that are not condition holders stay in the list.
        if (pHolder == nullptr || !InList(columns, pHolder->GetConditionColumn())) continue;
        m_conditions.RemoveAt(here);
        delete pCondition;
    }
}

// With A, B and C cached and B listed, FALSE leaves A and C, while TRUE leaves just B.
void ReportQueryMediator::DropCachedColumns(const QMedList& columns, BOOL bKeepListed) {
    for (POSITION pos = m_columnCache.GetHeadPosition(); pos != nullptr;) {
        const POSITION here = pos;
        auto* pMediator = static_cast<ReportQColMediator*>(m_columnCache.GetNext(pos));
        const BOOL bListed = pMediator->FindInMediatorList(columns) != nullptr;
        // bListed is exactly 0 or 1, so bKeepListed must be TRUE or FALSE too; some other nonzero
        // value would match neither and empty the cache.
        if (bListed == bKeepListed) continue;
        m_columnCache.RemoveAt(here);
        delete pMediator;
    }
}

void ReportQueryMediator::ApplyItemList(const QMedList& items) const {
    // The local list holds plain column pointers, and its end deletes no column.
    CObList columns;
    CollectQCols(items, columns);
    Query().MarkColumns(columns);
}
