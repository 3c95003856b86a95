/*
 * Holds the lists and conditions of a drill filter from the time a builder or a stream supplies
 * them until it frees them. The display and column queries read the line lists, while a run gets a
 * copy of a stored condition, merged where needed with the target filter's rebuilt one. Since the
 * lists share values, freeing and loading both gather what the lists reach into sets before
 * acting. Loading clears the old content, reads in the order of storing and then claims the
 * objects in the archive; a failure there leaves the filter empty and throws.
 */
#include "DrillFilter.h"

#include "AtExpr.h"
#include "AtQCol.h"
#include "CCondExpr.h"
#include "DrillFilterBuilder.h"
#include "DrillFilterLines.h"
#include "DrillValueList.h"
#include "Exceptions.h"
#include "MFCArchive.h"
#include "PromptValueExpr.h"

#include <set>

IMPLEMENT_SERIAL(DrillFilter, ZelObject, 0)

namespace {

// A null list on either side gives FALSE even when the other holds elements. With both present,
// one element on one side is enough.
BOOL BothExistOneHolds(const CObList* pFirst, const CObList* pSecond) {
    return pFirst != nullptr && pSecond != nullptr && (!pFirst->IsEmpty() || !pSecond->IsEmpty());
}

BOOL BindsColumn(const CObList& list, const AtQCol& column) {
    std::vector<PromptValueExpr*> values;
    FlattenDrillValues(list, values);
    // Columns are compared by address, so an equal copy of the column does not match.
    for (const PromptValueExpr* pValue : values)
        if (pValue->GetColumn() == &column) return TRUE;
    return FALSE;
}

std::vector<DrillFilterElement> ElementsOf(const CObList* pList) {
    std::vector<DrillFilterElement> elements;
    if (pList != nullptr) AppendDrillFilterElements(*pList, elements);
    return elements;
}

// Every list reachable from the roots (each once, whatever the shape) and
// every other object in them.
void CollectReachable(CObList* pList, std::set<CObList*>& rLists, std::set<CObject*>& rOthers) {
    // The set insert doubles as the stop: a list met before is not walked again, so shared lists
    // and cycles end here.
    if (pList == nullptr || !rLists.insert(pList).second) return;
    for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
        CObject* pElement = pList->GetNext(pos);
        if (CObList* pNested = AsDrillValueList(pElement))
            CollectReachable(pNested, rLists, rOthers);
        else if (pElement != nullptr)
            rOthers.insert(pElement);
    }
}

// Claims in the archive, for the filter, the lists and values that a list
// read from a stream reaches (a value may stand in several lists; a list
// only in one place). FALSE when a list is reached twice, an element is
// neither a value nor a list, or something is owned by another reader:
// what was claimed is then the filter's to free, and nothing else.
BOOL ClaimLoaded(MFCArchive& ar, CObList* pList, BOOL bTop, std::set<CObject*>& rMine) {
    if (pList == nullptr) return TRUE;
    // Catches a list met a second time, be it a root or nested, before the archive is asked about
    // it.
    if (rMine.count(pList) != 0) return FALSE;
    // A top list has no index in the stream: nothing else can hold it.
    if (!bTop) {
        if (ar.IsClaimed(pList)) return FALSE;
        ar.ClaimOwnership(pList);
    }
    // Entered before its elements are walked, so that a list containing itself is recognised on
    // the way down instead of recursing forever.
    rMine.insert(pList);
    BOOL bSound = TRUE;
    for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
        CObject* pElement = pList->GetNext(pos);
        if (CObList* pNested = AsDrillValueList(pElement)) {
            // A failure is noted but the walk goes on, because the caller needs the full set of
            // claimed objects to free them afterwards.
            if (!ClaimLoaded(ar, pNested, FALSE, rMine)) bSound = FALSE;
        } else if (AsDrillValue(pElement) == nullptr) {
            bSound = FALSE;
        } else if (rMine.count(pElement) == 0) {
            // Asked only for values not yet in the set: a value standing in two lists was claimed
            // by this walk the first time, and would otherwise look like another reader's.
            if (ar.IsClaimed(pElement)) {
                bSound = FALSE;
            } else {
                ar.ClaimOwnership(pElement);
                rMine.insert(pElement);
            }
        }
    }
    return bSound;
}

CExpr* MergedCondition(const CExpr* pNewCondition, AtExpr* pFilter) {
    if (pFilter == nullptr || !HoldsDrillPrompt(*pFilter))
        return pNewCondition != nullptr ? pNewCondition->DeepCopy() : nullptr;
    // Built outside the builder's marker mode, so the prompts contribute their answers here and
    // not value markers.
    CExprHolder rebuilt(pFilter->BuildRequestExpr());
    // The and node takes its operands over, so it gets a copy and the filter's stored condition
    // stays intact for the next run.
    CExprHolder copy(pNewCondition != nullptr ? pNewCondition->DeepCopy() : nullptr);
    CExprHolder both(MakeAnd(rebuilt.Release(), copy.Release()));
    return both ? SimplifyCondition(both.Get()) : nullptr;
}

}  // namespace

DrillFilter::DrillFilter(const Parts& parts)
    : m_pValues(parts.pValues),
      m_pDetailFilter(parts.pDetailFilter),
      m_pSummaryFilter(parts.pSummaryFilter),
      m_pAppliedDetail(parts.pAppliedDetail),
      m_pDroppedDetail(parts.pDroppedDetail),
      m_pAppliedSummary(parts.pAppliedSummary),
      m_pDroppedSummary(parts.pDroppedSummary),
      m_pWorking(parts.pWorking) {
    m_newDetail.Reset(parts.pNewDetail);
    m_newSummary.Reset(parts.pNewSummary);
}

DrillFilter::~DrillFilter() { FreeAll(); }

// Gathers first and deletes afterwards, since the roots overlap. A value dropped on both sides is
// reached through three roots, the two dropped lists and the working copy, yet stands once in the
// set and is freed once.
void DrillFilter::FreeAll() {
    m_newDetail.Reset(nullptr);
    m_newSummary.Reset(nullptr);
    std::set<CObList*> lists;
    std::set<CObject*> others;
    for (CObList* pRoot : {m_pValues, m_pAppliedDetail, m_pDroppedDetail, m_pAppliedSummary, m_pDroppedSummary,
                           m_pWorking})
        CollectReachable(pRoot, lists, others);
    // All lists are emptied before one is deleted, so no list is left pointing at a freed one.
    // RemoveAll drops the pointers and leaves the elements alone.
    for (CObList* pList : lists) pList->RemoveAll();
    for (CObList* pList : lists) delete pList;
    for (CObject* pObject : others) {
        // Reference-counted objects give up one reference; the others are deleted outright.
        if (auto* pCounted = dynamic_cast<ZelObject*>(pObject))
            pCounted->Release();
        else
            delete pObject;
    }
    // Cleared so that a further call finds nothing: a failed load calls this before and after
    // reading, and the destructor calls it again.
    m_pValues = m_pAppliedDetail = m_pDroppedDetail = m_pAppliedSummary = m_pDroppedSummary = m_pWorking = nullptr;
    m_pDetailFilter = m_pSummaryFilter = nullptr;
}

BOOL DrillFilter::HasConditions() const { return BothExistOneHolds(m_pAppliedDetail, m_pAppliedSummary); }

BOOL DrillFilter::HasDroppedValues() const { return BothExistOneHolds(m_pDroppedDetail, m_pDroppedSummary); }

BOOL DrillFilter::IsColumnFiltered(const AtQCol& column) const {
    // HasConditions must come first: it guarantees that both lists exist before they are
    // dereferenced.
    return HasConditions() && (BindsColumn(*m_pAppliedDetail, column) || BindsColumn(*m_pAppliedSummary, column));
}

void DrillFilter::GetLines(CStringList& rLines, const CObList& values, BOOL bConnectors, int nLevel) {
    std::vector<DrillFilterElement> elements;
    AppendDrillFilterElements(values, elements);
    std::vector<DrillLinePart> parts;
    WalkDrillFilterLines(parts, elements, bConnectors != FALSE, nLevel);
    AppendDrillFilterLines(rLines, parts);
}

void DrillFilter::GetAppliedLines(CStringList& rLines) const {
    // One walk over both sides, so that one connector joins them.
    const std::vector<DrillFilterElement> detail = ElementsOf(m_pAppliedDetail);
    const std::vector<DrillFilterElement> summary = ElementsOf(m_pAppliedSummary);
    std::vector<DrillLinePart> parts;
    WalkDrillFilterLines(parts, detail, true);
    WalkDrillFilterLines(parts, summary, true);
    AppendDrillFilterLines(rLines, parts);
}

void DrillFilter::GetDroppedLines(CStringList& rLines) const {
    // Each side is walked separately and without connectors, and its lines are added after those
    // already in the list.
    if (m_pDroppedDetail != nullptr) GetLines(rLines, *m_pDroppedDetail, FALSE);
    if (m_pDroppedSummary != nullptr) GetLines(rLines, *m_pDroppedSummary, FALSE);
}

void DrillFilter::GetAppliedValues(std::vector<DrillFilterElement>& rDetail,
                                   std::vector<DrillFilterElement>& rSummary) const {
    // Replaces what the caller's vectors held; a missing list gives an empty vector.
    rDetail = ElementsOf(m_pAppliedDetail);
    rSummary = ElementsOf(m_pAppliedSummary);
}

CExpr* DrillFilter::BuildDetailCondition(AtExpr* pFilter) const { return MergedCondition(m_newDetail.Get(), pFilter); }

CExpr* DrillFilter::BuildSummaryCondition(AtExpr* pFilter) const {
    return MergedCondition(m_newSummary.Get(), pFilter);
}

void DrillFilter::CollectTables(CObList& rTables) const {
    if (m_newDetail) m_newDetail->CollectColumns(rTables);
    if (m_newSummary) m_newSummary->CollectColumns(rTables);
}

void DrillFilter::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        WriteOwnedObList(ar, m_pValues);
        ar.WriteObject(m_newDetail.Get());
        ar.WriteObject(m_newSummary.Get());
        // The order here must match the reading loop below. The working copy is not written, so
        // after a load it stays null and the values are reached through the stored lists alone.
        for (const CObList* pList : {m_pAppliedDetail, m_pDroppedDetail, m_pAppliedSummary, m_pDroppedSummary})
            WriteOwnedObList(ar, pList);
        return;
    }
    FreeAll();
    // Taken before the first read, so that objects made by this read can be told from older ones.
    const size_t nMark = ar.GetLoadMark();
    try {
        ReadOwnedObList(ar, m_pValues);
        m_newDetail.Reset(static_cast<CExpr*>(ar.ReadOwnedObject(RUNTIME_CLASS(CExpr))));
        m_newSummary.Reset(static_cast<CExpr*>(ar.ReadOwnedObject(RUNTIME_CLASS(CExpr))));
        for (CObList** ppList : {&m_pAppliedDetail, &m_pDroppedDetail, &m_pAppliedSummary, &m_pDroppedSummary})
            ReadOwnedObList(ar, *ppList);
    } catch (...) {
        // Even a partial read is claimed first: this takes foreign objects out of the lists, so
        // that FreeAll does not delete them. The result does not matter, as the first exception is
        // passed on.
        AdoptLoaded(ar, nMark);
        FreeAll();
        throw;
    }
    if (!AdoptLoaded(ar, nMark)) {
        FreeAll();
        AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
    }
}

BOOL DrillFilter::AdoptLoaded(MFCArchive& ar, size_t nMark) {
    std::set<CObject*> mine;
    BOOL bSound = TRUE;
    // All roots are claimed even after one has failed, since FreeAll will walk all of them.
    for (CObList* pRoot : {m_pValues, m_pAppliedDetail, m_pDroppedDetail, m_pAppliedSummary, m_pDroppedSummary})
        if (!ClaimLoaded(ar, pRoot, TRUE, mine)) bSound = FALSE;
    // Objects made by this read that nobody took: the filter frees them.
    std::set<CObject*> strays;
    for (CObject* pObject : mine) {
        // A value's column belongs to the query read before the filter,
        // which claimed it.
        const auto* pValue = DYNAMIC_DOWNCAST(PromptValueExpr, pObject);
        AtQCol* pColumn = pValue != nullptr ? pValue->GetColumn() : nullptr;
        if (pColumn == nullptr || ar.IsClaimed(pColumn)) continue;
        bSound = FALSE;
        // An unclaimed column from before the mark is left alone. The set keeps a column shared by
        // several values from being freed twice.
        if (ar.IsLoadedSince(nMark, pColumn)) strays.insert(pColumn);
    }
    if (!bSound) {
        // Whatever else the lists reach is taken out of them.
        std::set<CObList*> lists;
        std::set<CObject*> others;
        for (CObList* pRoot : {m_pValues, m_pAppliedDetail, m_pDroppedDetail, m_pAppliedSummary, m_pDroppedSummary})
            CollectReachable(pRoot, lists, others);
        for (CObList* pList : lists) {
            // A list that was not claimed belongs to another reader, so its content is not
            // touched.
            if (mine.count(pList) == 0) continue;
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                // GetNext moves on before the removal, which invalidates only the position kept
                // here.
                const POSITION here = pos;
                CObject* pElement = pList->GetNext(pos);
                // Claimed elements stay, even a list reached twice, because FreeAll copes with
                // repeats. Null elements are never in the set and are removed too.
                if (mine.count(pElement) != 0) continue;
                pList->RemoveAt(here);
                if (pElement != nullptr && !ar.IsClaimed(pElement) && ar.IsLoadedSince(nMark, pElement))
                    strays.insert(pElement);
            }
        }
    }
    for (CObject* pStray : strays) {
        // The archive drops its record of the object while the pointer is still valid, before the
        // object is released.
        ar.ForgetObject(pStray);
        if (auto* pCounted = dynamic_cast<ZelObject*>(pStray))
            pCounted->Release();
        else
            delete pStray;
    }
    return bSound;
}
