// The layout following the columns of its queries: text frames for new
// columns (a removed frame of a related column serving as their model),
// summary frames under a list column, removing the objects of removed
// columns, following a query that was edited or pivoted, the grouping
// association of conditions, the check of a binding after an edit, and
// moving a layout to another query.
//
// Every operation first turns the caller's column list (column mediators or
// query columns) into an owned list of column mediators.
#include "layout/model/AtRepObj.h"

#include "AtQCol.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtFrame.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ArchiveMode.h"
#include "Cloning.h"
#include "DetailSpec.h"
#include "EnvHelpers.h"
#include "NotBuilt.h"
#include "ProcessController.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The size of a text frame made for a column that has no model.
constexpr SIZE kNewColumnFrameSize{300, 300};

// The head alone decides for the whole list, so a caller must not mix mediators and query columns.
// The empty test comes first because an empty list has no head to look at.
QMedList AsMediators(const CObList& columns) {
    if (columns.IsEmpty() || dynamic_cast<ReportQColMediator*>(columns.GetHead()) != nullptr) return QMedList(columns);
    return MakeQMedList(columns);
}

// Text flags 2 and 1 say right and centre; anything else aligns left.
int HorizontalAlignmentOf(DWORD dwTextFlags) {
    // Right is tested first, so flags with both bits set (3) still give right.
    if ((dwTextFlags & 2) != 0) return ALIGN_HORZ_RIGHT;
    if ((dwTextFlags & 1) != 0) return ALIGN_HORZ_CENTRE;
    return ALIGN_HORZ_LEFT;
}

// Only the horizontal side refers to the object; the vertical side stays free, which leaves the
// placing from top to bottom to the insertion.
AtAlign AlignedAgainst(int nHorizontal, AtRepObj* pReference) {
    AtAlign align;
    align.Set(nHorizontal, ALIGN_REF_OBJECT, pReference, ALIGN_VERT_NONE, ALIGN_REF_NONE);
    return align;
}

// The activity controller for the length of a rebuild of the layout.
ProcessControllerInfo ActivityController() { return ProcessControllerInfo(1, TRUE, TRUE, TRUE, nullptr, 0); }

// A segment's column is hit by a removal when it, or its associated column,
// is in the removed list (the text frame's own rule).
BOOL IsHitBy(const ReportQColMediator& column, const QMedList& removed) {
    // The direct test comes first and spares the lookup of the associated column; a column whose
    // associated column is unbound is hit only directly.
    if (column.FindInMediatorList(removed) != nullptr) return TRUE;
    ReportQColMediator associated;
    column.GetAssociatedColumn(associated);
    return associated.IsBound() && associated.FindInMediatorList(removed) != nullptr;
}

// Text frames that show removed columns beside columns that stay lose only
// the removed part now, so that dropping the objects of removed columns
// keeps what they show of the others.
void TrimMixedTextFrames(AtRepObj& top, const QMedList& removed) {
    // The objects are gathered before anything is changed, so the walk runs over this list and not
    // over the tree.
    CObList objects;
    top.CollectObjects(objects);
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        auto* pText = dynamic_cast<AtTextFr*>(objects.GetNext(pos));
        if (pText == nullptr) continue;
        QMedList columns;
        pText->CollectColumnMediators(columns, FALSE, 0);
        BOOL bRemoved = FALSE;
        BOOL bKept = FALSE;
        for (POSITION c = columns.GetHeadPosition(); c != nullptr;) {
            const ReportQColMediator* pColumn = columns.MediatorAt(c);
            columns.GetNext(c);
            // Unbound columns count neither as removed nor as kept.
            if (!pColumn->IsBound()) continue;
            (IsHitBy(*pColumn, removed) ? bRemoved : bKept) = TRUE;
        }
        // With A removed, a frame showing A and B loses A's part here. A frame showing only A is
        // passed over and left to the caller's own RemoveColumnReferences, which can list it for
        // dropping.
        if (!bRemoved || !bKept) continue;
        CObList none;
        pText->RemoveColumnReferences(removed, none, TRUE);
    }
}

// Both mediators bound to the same column.
bool SameBound(const ReportQColMediator& a, const ReportQColMediator& b) { return a.IsBound() && b.IsBound() && a == b; }

// A copy of the reuse candidate showing the new column in place of its
// related one; null when the candidate does not serve.
AtTextFr* CopyAsModel(AtTextFr& candidate, ReportQColMediator& column) {
    // The map starts with every shown column standing for itself; the first related one is then
    // pointed at the new column. Its keys point into this list, so the list has to outlive the
    // map.
    QMedList shown;
    candidate.CollectColumnMediators(shown, FALSE, 0);
    ReportQColMediator associatedOfNew;
    if (column.IsBound()) column.GetAssociatedColumn(associatedOfNew);
    ReportColumnRemap map;
    const ReportQColMediator* pMatched = nullptr;
    for (POSITION pos = shown.GetHeadPosition(); pos != nullptr;) {
        ReportQColMediator* pShown = shown.MediatorAt(pos);
        shown.GetNext(pos);
        map[pShown] = pShown;
        if (pMatched != nullptr || !pShown->IsBound()) continue;
        ReportQColMediator associatedOfShown;
        pShown->GetAssociatedColumn(associatedOfShown);
        // Three relations make a candidate serve: it shows the new column's associated column, it
        // shows a column whose associated column is the new one, or both share one associated
        // column. Unbound mediators never match, so two columns without an association are not
        // taken for related.
        if (SameBound(associatedOfNew, *pShown) || SameBound(column, associatedOfShown) ||
            SameBound(associatedOfNew, associatedOfShown)) {
            pMatched = pShown;
            map[pShown] = &column;
        }
    }
    if (pMatched == nullptr) return nullptr;
    auto* pCopy = dynamic_cast<AtTextFr*>(Clone(&candidate, ZEL_ARCHIVE_REPORT_OBJECT_COPY));
    if (pCopy == nullptr) return nullptr;
    for (const auto& [pShown, pTo] : map) {
        // What the candidate shows besides the matched column is taken out of the copy one by one,
        // so the new frame shows the new column alone. The candidate itself stays unchanged.
        if (pShown == pMatched) continue;
        QMedList one;
        one.AddColumn(*pShown);
        CObList none;
        // TRUE rules the candidate out: the copy is still owned here, so it is deleted, and the
        // caller goes on to its next candidate.
        if (pCopy->RemoveColumnReferences(one, none, TRUE)) {
            delete pCopy;
            return nullptr;
        }
    }
    // Remapping follows the removals, which still have to find the old columns in the copy.
    pCopy->RemapReferencesDeep(map);
    return pCopy;
}

}  // namespace

void RebuildReportNames(AtRepObj& inReport) {
    if (auto* pReport = dynamic_cast<AtRepFr*>(inReport.GetReportFrame())) pReport->RebuildNameIndex();
}

// Takes the objects out of the layout for good and leaves the caller's list empty, so that no
// pointer to a deleted object remains in it. Null entries are skipped.
void DeleteFromReport(AtRepObj& inReport, CObList& objects) {
    CObList unique;
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        CObject* p = objects.GetNext(pos);
        // An object can be listed more than once; without this test the loop below would delete it
        // twice.
        if (p != nullptr && unique.Find(p) == nullptr) unique.AddTail(p);
    }
    objects.RemoveAll();
    if (unique.IsEmpty()) return;
    if (auto* pReport = dynamic_cast<AtRepFr*>(inReport.GetReportFrame())) {
        pReport->RemoveDeleted(unique);
        return;
    }
    for (POSITION pos = unique.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = static_cast<AtRepObj*>(unique.GetNext(pos));
        // Without a report frame at the root, the object is unlinked from its parent first, so
        // that the parent keeps no pointer to it.
        if (AtFrame* pParent = pObject->GetParent()) pParent->RemoveChild(pObject);
        delete pObject;
    }
}

// ---- text frames for columns ------------------------------------------------------------------------

void AtRepObj::AddColumnFrames(const CObList& columns, AtFrame* pTarget, const CString& pattern, CObList* pReuse,
                               BOOL bInsertFlag) {
    // For each column the candidates in pReuse are tried in order and the first that yields a copy
    // is the model; without one a plain frame is made. The candidates stay in pReuse and in the
    // layout, so deleting them remains the caller's task.
    QMedList list = AsMediators(columns);
    AtFrame* pInto = pTarget != nullptr ? pTarget : GetDataFrame();
    if (pInto == nullptr) return;
    // Adapting a new frame to its parent chooses its size modes and reads
    // no device context, so none is made (there is no report view to lend
    // its own).
    CDC* const pDC = nullptr;
    CObList toInsert;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        ReportQColMediator& column = *list.MediatorAt(pos);
        list.GetNext(pos);
        AtRepObj* pMade = nullptr;
        // A set pMade ends the search, also after the continue below, so a column gets one frame
        // at most.
        for (POSITION r = pReuse != nullptr ? pReuse->GetHeadPosition() : nullptr; r != nullptr && pMade == nullptr;) {
            auto* pCandidate = dynamic_cast<AtTextFr*>(pReuse->GetNext(r));
            if (pCandidate == nullptr) continue;
            AtTextFr* pCopy = CopyAsModel(*pCandidate, column);
            if (pCopy == nullptr) continue;
            pMade = pCopy;
            AtFrame* pBeside = pCandidate->GetParent();
            auto* pForm = dynamic_cast<AtFormFr*>(pBeside);
            if (pBeside == nullptr || (pForm != nullptr && pInto->IsListFrame()) || pForm == nullptr) {
                // A copy of a frame that left the layout, or of a form's
                // frame going into a list, goes where new frames go; a list
                // column's frame has no form to be aligned in either.
                toInsert.AddTail(pCopy);
                continue;
            }
            const DWORD dwFlags = pCopy->GetTextFlags();
            pCopy->SetAlignment(dwFlags);
            pCopy->SetAlign(AlignedAgainst(HorizontalAlignmentOf(dwFlags), this));
            CObList one;
            one.AddTail(pCopy);
            pForm->InsertAligned(one);
        }
        if (pMade == nullptr) {
            auto* pNew = new AtTextFr(kNewColumnFrameSize, column, FALSE);
            pNew->AdaptToParent(pDC, pInto);
            // The pattern is applied to plain new frames only; a copy keeps the text it took from
            // its model.
            if (!pattern.IsEmpty()) pNew->SetText(pattern);
            toInsert.AddTail(pNew);
            pMade = pNew;
        }
        // Copies and new frames alike take the role from the new column's flags, so a copy does
        // not keep its model's role. An unbound column gives 0.
        pMade->SetFormatRole(column.IsBound() ? column.GetFlags() : 0);
    }
    if (!toInsert.IsEmpty() && !pInto->InsertObjects(toInsert, bInsertFlag)) {
        // What the target refused is not part of the layout.
        for (POSITION pos = toInsert.GetHeadPosition(); pos != nullptr;) {
            auto* pObject = static_cast<AtRepObj*>(toInsert.GetNext(pos));
            // A frame that did get a parent belongs to that parent by now and must not be deleted
            // here.
            if (pObject->GetParent() == nullptr) delete pObject;
        }
    }
    RebuildReportNames(*this);
}

// Works only on an object that sits directly in a list frame; elsewhere it does nothing. Each
// column's frame goes into the footer of its group or of the whole list and is aligned to this
// object.
void AtRepObj::InsertListColumns(const CObList& columns, const CObList* pGrouping, const CString& pattern) {
    auto* pList = dynamic_cast<AtListFr*>(GetParent());
    if (pList == nullptr) return;
    QMedList list = AsMediators(columns);
    QMedList grouping = pGrouping != nullptr ? AsMediators(*pGrouping) : QMedList();
    CDC* const pDC = nullptr;  // see AddColumnFrames
    auto* pAnchor = dynamic_cast<AtTextFr*>(this);
    POSITION g = grouping.GetHeadPosition();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator& column = *list.MediatorAt(pos);
        list.GetNext(pos);
        // Columns and groupings are paired by position. When the groupings run out, the rest go to
        // the list's footer: with two columns and one grouping, the first lands in the group's
        // frame and the second in the footer.
        const ReportQColMediator* pGroup = g != nullptr ? grouping.MediatorAt(g) : nullptr;
        if (g != nullptr) grouping.GetNext(g);
        AtFormFr* pTarget = nullptr;
        if (pGroup != nullptr && pGroup->IsBound()) {
            // The frame is looked up again after it was added, and a column that still has no
            // target is skipped below before anything is allocated for it.
            if (pList->FindGroupFrameFor(*pGroup, FALSE) == nullptr) pList->AddGroupFrame(*pGroup, FALSE);
            pTarget = pList->FindGroupFrameFor(*pGroup, FALSE);
        } else {
            if (pList->GetFooterObject() == nullptr) pList->CreateFooterBand();
            pTarget = pList->GetFooterObject();
        }
        if (pTarget == nullptr) continue;
        auto* pNew = new AtTextFr(kNewColumnFrameSize, column, FALSE);
        int nHorizontal = ALIGN_HORZ_RIGHT;
        if (pAnchor != nullptr) {
            const DWORD dwFlags = pAnchor->GetTextFlags();
            // Right is the default and also what flag 2 means, so only the other cases change it:
            // flags 1 give centre, flags 0 give left.
            if ((dwFlags & 2) == 0) nHorizontal = (dwFlags & 1) != 0 ? ALIGN_HORZ_CENTRE : ALIGN_HORZ_LEFT;
            pNew->SetAlignment(dwFlags);
            // The role comes from the column this frame shows, not from the new one, so the
            // summary is formatted like the values above it. Without a sole bound column the role
            // is 0.
            const ReportQColMediator sole = pAnchor->GetSoleColumnMediator();
            pNew->SetFormatRole(sole.IsBound() ? sole.GetFlags() : 0);
        }
        if (!pattern.IsEmpty()) pNew->SetText(pattern);
        pNew->SetAlign(AlignedAgainst(nHorizontal, this));
        CObList one;
        one.AddTail(pNew);
        pTarget->InsertAligned(one);
        // Here the frame is adapted after it was inserted, whereas AddColumnFrames adapts it
        // before.
        pNew->AdaptToParent(pDC, pTarget);
        if (IsCrosstabBound()) pTarget->ApplyDefaultFormat(pNew);
    }
    RebuildReportNames(*this);
}

// ---- removing and following columns ------------------------------------------------------------------

void AtRepObj::RemoveQueryColumns(const CObList& columns) {
    // Conditions go first, then the references in the layout, then the objects left without
    // content. The list is an owned one, so it can still be read for the drill-through step after
    // the objects are deleted.
    const QMedList list = AsMediators(columns);
    m_pQueryMediator->RemoveConditionsOn(list);
    CObList doomed;
    RemoveColumnReferences(list, doomed, TRUE);
    DeleteFromReport(*this, doomed);
    // The drill-through targets and the drill filter of the deleted
    // columns go with them.
    if (auto* pReport = dynamic_cast<AtRepFr*>(GetReportFrame())) {
        CObList queryColumns;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr; list.GetNext(pos))
            if (AtQCol* pColumn = list.MediatorAt(pos)->GetQCol()) queryColumns.AddTail(pColumn);
        pReport->RemoveColumnsAndDrillFilter(queryColumns);
    }
}

// Sorts the columns into three groups by their ids: matched ones are remapped, old ones without a
// partner lose their references, and new ones without a partner get frames. The mediator may be
// this object's own, as it is when a crosstab is reverted or columns are replaced.
void AtRepObj::SyncWithQueryColumns(ReportQueryMediator& mediator, const QMedList& oldColumns) {
    QMedList fresh;
    mediator.GetColumns(fresh);
    mediator.GetExtraColumns(fresh);

    // Old columns matched to new ones of the same identity.
    QMedList unmatched;
    ReportColumnRemap matched;
    // The map holds bare pointers, and a matched column is removed from fresh at once, so these
    // copies keep the targets alive until the remapping is done.
    std::vector<std::unique_ptr<ReportQColMediator>> copies;
    for (POSITION pos = oldColumns.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator* pOld = oldColumns.MediatorAt(pos);
        oldColumns.GetNext(pos);
        // Every old column counts as unmatched at first. It goes in at the head so that RemoveHead
        // below takes out exactly this one when a match is found.
        unmatched.AddColumnAtHead(*pOld);
        if (!pOld->IsBound()) continue;
        for (POSITION n = fresh.GetHeadPosition(); n != nullptr; fresh.GetNext(n)) {
            ReportQColMediator* pNew = fresh.MediatorAt(n);
            if (!pNew->IsBound() || !(pNew->GetColumnId() == pOld->GetColumnId())) continue;
            // A marked new column is taken off the list and gets no frame here, while its old
            // counterpart stays unmatched. If only the old one is marked, both stay listed: the
            // old is dropped and the new gets a frame.
            if (pNew->IsMarked()) {
                // The query dialog's driver places the marked column itself.
                fresh.RemoveAt(n);
            } else if (!pOld->IsMarked()) {
                copies.push_back(std::make_unique<ReportQColMediator>(*pNew));
                matched[pOld] = copies.back().get();
                unmatched.RemoveHead();
                fresh.RemoveAt(n);
            }
            // The search has to end here, because n may have just been removed and can no longer
            // be advanced.
            break;
        }
    }

    m_pQueryMediator->DropCachedColumns(unmatched, FALSE);
    // Mixed frames are trimmed before the general removal, which could otherwise list them for
    // dropping together with the columns they should keep.
    TrimMixedTextFrames(*this, unmatched);
    CObList toDrop;
    // The listed objects are not deleted yet, since AddColumnFrames below uses them as models for
    // the new columns.
    RemoveColumnReferences(unmatched, toDrop, FALSE);
    RemapReferencesDeep(matched);

    m_pQueryMediator->TakeQueryOf(mediator);
    QMedList extra;
    mediator.GetExtraColumns(extra);
    m_pQueryMediator->DropCachedColumns(extra, TRUE);

    const BOOL bCrosstab = mediator.IsXtabQuery();
    AddColumnFrames(fresh, nullptr, CString(), &toDrop, bCrosstab);

    // Retired columns are released only now, when the references in the layout have been removed
    // or remapped.
    mediator.PurgeRetiredColumns();
    if (bCrosstab) mediator.GetInnerQueryMediator().PurgeRetiredColumns();

    // The models are deleted after their last use. The binding is checked again only when objects
    // were dropped.
    if (!toDrop.IsEmpty()) {
        DeleteFromReport(*this, toDrop);
        ValidateQueryBinding(nullptr);
    }
}

void AtRepObj::InsertQueryColumns(const CObList& columns, const CObList* pDetailItems, const CObList* pGrouping,
                                  BYTE byAddedLevel, BYTE byKeptLevel, BOOL bInnerQuery) {
    ReportQueryMediator target(this, 0);
    // An object without a bound query passes the call up unchanged until an ancestor has one; at
    // the top of the tree it ends without effect.
    if (target.GetBoundQuery() == nullptr) {
        if (m_pParent != nullptr)
            m_pParent->InsertQueryColumns(columns, pDetailItems, pGrouping, byAddedLevel, byKeptLevel, bInnerQuery);
        return;
    }
    const QMedList added = AsMediators(columns);
    const BOOL bCrosstab = target.IsXtabQuery();
    ReportQueryMediator inner;
    // The local mediator gives the inner query's mediator a place to live while the reference is
    // in use. Only the grouping is read through it; all else goes through the target.
    ReportQueryMediator& groups = bCrosstab && bInnerQuery ? (inner = target.GetInnerQueryMediator()) : target;
    QMedList oldColumns;
    // Recorded before the query is pivoted, because the sync needs the columns the layout still
    // refers to.
    target.GetColumns(oldColumns);
    target.GetExtraColumns(oldColumns);

    // No added columns means undoing the pivot: a crosstab goes back to its inner query, and a
    // plain query stays as it is.
    if (added.IsEmpty()) {
        if (!bCrosstab) return;
        // The own mediator owns the crosstab, so it is the one that hands
        // it back; the crosstab's columns stay retired until the layout
        // followed.
        target.ApplyItemList(QMedList());
        m_pQueryMediator->RevertToInnerQuery();
        SyncWithQueryColumns(*m_pQueryMediator, oldColumns);
        return;
    }
    // The grouping that stays: the given one, else every grouped column
    // that is not being pivoted.
    QMedList kept;
    if (pGrouping != nullptr) {
        kept = AsMediators(*pGrouping);
    } else {
        QMedList grouped;
        groups.GetGroupedColumns(grouped);
        for (POSITION pos = grouped.GetHeadPosition(); pos != nullptr;) {
            const ReportQColMediator* pColumn = grouped.MediatorAt(pos);
            grouped.GetNext(pos);
            // With groups A, B and C and B being pivoted, A and C are kept; B must not stand on
            // both sides.
            if (pColumn->FindInMediatorList(added) == nullptr) kept.AddColumn(*pColumn);
        }
    }
    // The order is kept columns first, then added ones: two kept and one added give {kept, kept,
    // added} levels. Every cell gets this same vector.
    std::vector<BYTE> levels(static_cast<size_t>(kept.GetCount()), byKeptLevel);
    levels.insert(levels.end(), static_cast<size_t>(added.GetCount()), byAddedLevel);

    CObList cells;  // DetailSpec*, the crosstab takes them
    if (bCrosstab) {
        // A crosstab keeps its cells: copies go into the rebuild.
        CObList& specs = target.GetCellSpecs();
        // Copies are needed because the rebuild takes or deletes what it is given, while the
        // originals still belong to the present crosstab.
        for (POSITION pos = specs.GetHeadPosition(); pos != nullptr;)
            if (auto* pSpec = dynamic_cast<DetailSpec*>(specs.GetNext(pos))) cells.AddTail(new DetailSpec(*pSpec));
    } else if (pDetailItems != nullptr) {
        const QMedList items = AsMediators(*pDetailItems);
        for (POSITION pos = items.GetHeadPosition(); pos != nullptr;) {
            const ReportQColMediator* pItem = items.MediatorAt(pos);
            items.GetNext(pos);
            // Items of data type 2 are summed; those of any other type can only be counted.
            const int nKind = pItem->GetDataType() == 2 ? XtabAggregate::Sum : XtabAggregate::Count;
            cells.AddTail(new DetailSpec(pItem->GetQCol(), levels, 1, nKind, byAddedLevel, byKeptLevel, nullptr, 0));
        }
        target.ApplyItemList(items);
    }
    {
        ProcessControllerScope activity(ActivityController());
        ReportQueryMediator made;
        if (bCrosstab) {
            // The crosstab is rebuilt in place (it takes or deletes the cells).
            made = m_pQueryMediator->UpdateCrosstab(kept, added, cells, FALSE);
        } else if (!m_pQueryMediator->MakeCrosstab(kept, added, cells, &made)) {
            while (!cells.IsEmpty()) delete cells.RemoveHead();
            return;
        }
        SyncWithQueryColumns(made, oldColumns);
    }
    // The levels are written once more into the specs the mediator holds after the sync, so that
    // kept cells of a rebuilt crosstab follow the new grouping too.
    CObList& specs = m_pQueryMediator->GetCellSpecs();
    for (POSITION pos = specs.GetHeadPosition(); pos != nullptr;)
        if (auto* pSpec = dynamic_cast<DetailSpec*>(specs.GetNext(pos))) pSpec->CopyLevels(levels);
}

// The nearest object upwards that has a query does the work. Its own mediator already holds the
// new columns; the caller supplies those from before the change.
void AtRepObj::ReplaceQueryColumns(const CObList& previous) {
    if (!m_pQueryMediator->IsQuery(nullptr)) {
        if (m_pParent != nullptr) m_pParent->ReplaceQueryColumns(previous);
        return;
    }
    RebindLayoutColumns(*m_pQueryMediator, AsMediators(previous));
}

void AtRepObj::RebindLayoutColumns(ReportQueryMediator& mediator, const QMedList& before) {
    ProcessControllerScope activity(ActivityController());
    SyncWithQueryColumns(mediator, before);
}

// ---- grouping association, checking, moving ----------------------------------------------------------

void AtRepObj::SetGroupAssociation(BOOL, const ReportQColMediator&) {
    // Both parameters are ignored here: the group is worked out from the columns this object
    // shows, and only the condition columns of its formats get a use recorded.
    if (!HasConditionalFormats()) return;
    QMedList shown;
    CollectColumnMediators(shown, FALSE, 0);
    // 254 serves as the mark for no level found, so only lower levels count.
    int nLowest = 254;
    for (POSITION pos = shown.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator* pColumn = shown.MediatorAt(pos);
        shown.GetNext(pos);
        if (pColumn->IsBound()) nLowest = std::min(nLowest, pColumn->GetLevel());
    }
    ReportQueryMediator* pMediator = FindQueryMediator();
    if (nLowest == 254 || nLowest == 0 || pMediator == nullptr) return;
    QMedList byLevel;
    pMediator->GetGroupColumnsByLevel(byLevel);
    // Levels count from 1 and the list from 0: columns of levels 3 and 2 give 2 as the lowest,
    // hence index 1, the second group. A level beyond the list gives no position and ends the
    // call.
    POSITION at = byLevel.FindIndex(nLowest - 1);
    if (at == nullptr) return;
    const ReportQColMediator& group = *byLevel.MediatorAt(at);
    for (POSITION pos = GetConditionalFormats().GetHeadPosition(); pos != nullptr;) {
        auto* pFormat = dynamic_cast<IReportConditionalFormat*>(GetConditionalFormats().GetNext(pos));
        AtQCol* pCondition = pFormat != nullptr ? pFormat->GetConditionColumn() : nullptr;
        if (pCondition != nullptr) ReportQColMediator(pCondition).AddUse(1, group);
    }
}

// Text frames record the given column directly for each bound column they show, instead of
// deriving a group as the base does.
void AtTextFr::SetGroupAssociation(BOOL bLevel, const ReportQColMediator& column) {
    QMedList shown;
    CollectColumnMediators(shown, FALSE, 0);
    for (POSITION pos = shown.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator* pShown = shown.MediatorAt(pos);
        shown.GetNext(pos);
        if (pShown->IsBound()) pShown->AddUse(bLevel, column);
    }
}

BOOL AtRepObj::ValidateQueryBinding(void*) {
    // Objects without a query of their own, or whose query is not a power query, have nothing to
    // check and pass.
    if (!m_pQueryMediator->IsQuery(nullptr) || !m_pQueryMediator->IsPowerQuery()) return TRUE;
    // Both flags are read before the preparation, so they tell the state in which the query
    // arrived.
    const BOOL bModified = m_pQueryMediator->IsModified();
    const BOOL bStored = m_pQueryMediator->GetStoredFlag();
    int nResult = 0;
    if (m_pQueryMediator->PrepareQuery(nResult, !bStored)) {
        ZelWaitCursorScope wait;
        // The placements are recorded again from the whole layout of the
        // query, so the old ones go first.
        m_pQueryMediator->ResetColumnUses();
        SetGroupAssociation(TRUE, ReportQColMediator());
        // A prepared query can still fail here, as the result of the level refresh is the one
        // handed back.
        return m_pQueryMediator->RefreshGroupLevels();
    }
    // A stored query that nobody modified fails silently; the caller learns of it only from the
    // FALSE.
    if (bModified || !bStored) m_pQueryMediator->ShowErrors();
    return FALSE;
}

// Pairs old columns with new ones, remaps the paired ones, removes the old rest and makes frames
// for the new rest. FALSE comes back only when this object is not bound to the old query.
BOOL AtRepObj::MoveToQuery(ReportQueryMediator& newMediator, ReportQueryMediator& oldMediator,
                           ReportColumnRemap& columns) {
    if (newMediator.GetQuery() == oldMediator.GetQuery()) return TRUE;
    if (!m_pQueryMediator->IsBoundTo(oldMediator.GetQuery())) return FALSE;
    QMedList oldColumns;
    oldMediator.GetColumns(oldColumns);
    oldMediator.GetExtraColumns(oldColumns);
    // Between a crosstab and a plain query no pairing is tried; the sync matches by column id, and
    // the caller's map is not used.
    if (newMediator.IsXtabQuery() != oldMediator.IsXtabQuery()) {
        SyncWithQueryColumns(newMediator, oldColumns);
        return TRUE;
    }
    QMedList newColumns;
    newMediator.GetColumns(newColumns);
    newMediator.GetExtraColumns(newColumns);

    // The pairs own copies of both sides.
    std::vector<std::unique_ptr<ReportQColMediator>> owned;
    ReportColumnRemap pairs;
    auto addPair = [&](const ReportQColMediator& from, const ReportQColMediator& to) {
        owned.push_back(std::make_unique<ReportQColMediator>(from));
        const ReportQColMediator* pKey = owned.back().get();
        owned.push_back(std::make_unique<ReportQColMediator>(to));
        pairs[pKey] = owned.back().get();
    };
    auto dropFrom = [](QMedList& list, const ReportQColMediator& column) {
        if (POSITION pos = list.Find(column)) list.RemoveAt(pos);
    };
    // Without a map from the caller the pairs are guessed, groups first by their rank, then the
    // remaining columns by data type.
    if (columns.empty()) {
        auto byLevel = [](const ReportQueryMediator& mediator) {
            QMedList grouped;
            mediator.GetGroupedColumns(grouped);
            std::vector<ReportQColMediator> sorted;
            for (POSITION pos = grouped.GetHeadPosition(); pos != nullptr;) {
                sorted.push_back(*grouped.MediatorAt(pos));
                grouped.GetNext(pos);
            }
            // The stable sort keeps groups of equal level in the order the query gave them, so the
            // pairing is repeatable.
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const ReportQColMediator& a, const ReportQColMediator& b) { return a.GetLevel() < b.GetLevel(); });
            return sorted;
        };
        const std::vector<ReportQColMediator> oldGroups = byLevel(oldMediator);
        const std::vector<ReportQColMediator> newGroups = byLevel(newMediator);
        for (size_t i = 0; i < oldGroups.size() && i < newGroups.size(); ++i) {
            // Groups of unequal type use up their rank without being paired: if the first groups
            // differ, the second old one is still compared with the second new one. Both stay
            // listed for the pass by type.
            if (oldGroups[i].GetDataType() != newGroups[i].GetDataType()) continue;
            addPair(oldGroups[i], newGroups[i]);
            dropFrom(oldColumns, oldGroups[i]);
            dropFrom(newColumns, newGroups[i]);
        }
        for (POSITION pos = oldColumns.GetHeadPosition(); pos != nullptr;) {
            // The position is kept because pos has moved on by the time the column is removed;
            // removing at pos would take the next one.
            const POSITION here = pos;
            const ReportQColMediator old = *oldColumns.MediatorAt(pos);
            oldColumns.GetNext(pos);
            const int nType = old.GetDataType();
            POSITION found = nullptr;
            // The first column of the same type wins. The step moves n on once more after a hit,
            // which is why the position is kept in found.
            for (POSITION n = newColumns.GetHeadPosition(); n != nullptr && found == nullptr; newColumns.GetNext(n))
                if (newColumns.MediatorAt(n)->GetDataType() == nType) found = n;
            // An old column of type 0 accepts the first column left, whatever its type. With no
            // new columns left even this finds nothing, and the old column is removed below.
            if (found == nullptr && nType == 0) found = newColumns.GetHeadPosition();
            if (found == nullptr) continue;
            addPair(old, *newColumns.MediatorAt(found));
            oldColumns.RemoveAt(here);
            newColumns.RemoveAt(found);
        }
    } else {
        for (const auto& [pFrom, pTo] : columns) {
            if (pFrom == nullptr || pTo == nullptr) continue;
            addPair(*pFrom, *pTo);
            POSITION o = oldColumns.Find(*pFrom);
            POSITION n = newColumns.Find(*pTo);
            if (o != nullptr && n != nullptr) {
                oldColumns.RemoveAt(o);
                newColumns.RemoveAt(n);
            }
        }
    }

    // Runs while the mediator still holds the old query, since the conditions on the leftover
    // columns have to be taken out of that one.
    RemoveQueryColumns(oldColumns);
    AtRepObj* pRoot = GetReportFrame();
    (pRoot != nullptr ? pRoot : this)->RemapReferencesDeep(pairs);
    m_pQueryMediator->TakeQueryOf(newMediator);
    AddColumnFrames(newColumns, nullptr, CString(), nullptr, FALSE);
    // Prompt segments are bound to the query itself and not to its columns, so the column map does
    // not reach them.
    RebindPromptSegments(newMediator.GetQuery());
    return TRUE;
}
