/*
 * Carries out the ascending and descending sort commands on the selected columns and decides when
 * sorting and grouping are enabled. A run goes from the command number to an order, then either to
 * the removal of the query's sorts, when no column is selected, or to new sort positions for the
 * columns. Positions form one sequence per query, starting at 1, and a lower one sorts earlier.
 * The enabling tests share one walk over the selection and differ in the columns they refuse. Both
 * paths that change the query record their undo step first and finish with a rebuild of the views.
 */
#include "view/commands/SortCommands.h"

#include "view/ViewCommandTarget.h"
#include "view/commands/QueryEditCommands.h"
#include "view/commands/ViewQueryHost.h"

#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ZelMessageBox.h"
#include "ZelTextIds.h"

namespace viewcmd {
namespace {

bool IsBound(const ReportQueryMediator* p) { return p != nullptr && p->GetQuery() != nullptr; }

// The highest sort position is one byte in the query's stored form.
constexpr int kMaxSortPosition = 255;

// True for an empty list too, so the caller must deal with an empty selection before asking.
bool AllHaveOrder(const QMedList& columns, int nOrder) {
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
        if (static_cast<ReportQColMediator*>(columns.GetNext(pos))->GetSortOrder() != nOrder) return false;
    return true;
}

// An associated column always sorts before the grouped column of its
// level: where the grouped one sorts earlier, the two swap positions, each
// keeping its order.
void SortAssociatedBeforeGrouped(const ReportQueryMediator& m) {
    QMedList all;
    m.GetColumns(all);
    for (POSITION pos = all.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator& c = *all.MediatorAt(pos);
        all.GetNext(pos);
        if (c.GetSortOrder() == kSortNone || c.GetLevelMode() != 2) continue;
        ReportQColMediator g;
        if (!m.FindGroupColumnAtLevel(c, g) || !g.IsBound() || g.GetSortOrder() == kSortNone) continue;
        // Both positions are read before either is written, since the swap needs the old values:
        // an associated column at 4 and its grouped column at 1 end up at 1 and 4.
        const int nC = c.GetSortPosition();
        const int nG = g.GetSortPosition();
        if (nG >= nC) continue;
        c.SetSort(c.GetSortOrder(), nG);
        g.SetSort(g.GetSortOrder(), nC);
        m.InvalidateForChange();
    }
}

void RemoveAllSorts(const ViewCommandTarget& target, IViewQueryHost& host, const ReportQueryMediator& m) {
    int nLowest = 0;
    int nHighest = 0;
    m.GetSortPositionRange(nLowest, nHighest);
    const bool bSeveral = CollectQueryUsers(target).size() > 1;
    // A highest position of 0 means nothing is sorted. The question is still put when several
    // users of the query are found.
    if (nHighest == 0 && !bSeveral) return;
    const UINT nText = bSeveral ? IDS_ASK_REMOVE_SORTS_SEVERAL : IDS_ASK_REMOVE_SORTS;
    if (host.MessageBox(nText, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    target.PushUndo(IDS_UNDO_SORT);
    // Only the selected query loses its sorting, whichever question it was.
    m.UnsortAbove(0);
    target.UpdateAllViews(kHintRebuild);
}

}  // namespace

// Walks the selected objects: every one refers to a column, resolves to the
// first one's query, and refers to no column the rule refuses.
bool SelectionColumnsPass(const ViewCommandTarget& target, const ColumnRefusal& refuses) {
    ReportQueryMediator* pFirst = nullptr;
    // A separate flag is needed because null is a possible query for the first object; the later
    // ones must then resolve to null as well. An empty selection passes.
    bool bFirst = true;
    for (AtRepObj* pObject : target.SelectedObjects()) {
        QMedList columns;
        pObject->CollectColumnMediators(columns, FALSE, 0);
        if (columns.IsEmpty()) return false;
        ReportQueryMediator* p = pObject->FindQueryMediator();
        if (bFirst) {
            pFirst = p;
            bFirst = false;
        } else if (p != pFirst) {
            return false;
        }
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
            if (refuses(p, *static_cast<ReportQColMediator*>(columns.GetNext(pos)))) return false;
    }
    return true;
}

bool PassesSortBaseRule(const ViewCommandTarget& target) {
    if (!target.Document().IsLayoutEditAllowed()) return false;
    ReportQueryMediator* m = GetSelectedQueryFrame(target);
    // The bound test has to come first, as the calls after it dereference the mediator.
    if (!IsBound(m) || !m->IsPowerQuery() || m->HasRemoteSnapshot()) return false;
    const InstanceSelection& selection = target.Selection();
    return !selection.AnyOfClass(RUNTIME_CLASS(AtListFr)) && !selection.AnyShowsReportValue();
}

bool IsSortEnabled(const ViewCommandTarget& target) {
    if (!PassesSortBaseRule(target)) return false;
    // The query handed to the rule can be null, hence the bound test. In a crosstab query only
    // columns whose flags are 0 can be sorted.
    return SelectionColumnsPass(target, [](ReportQueryMediator* p, const ReportQColMediator& c) {
        if (c.GetDataType() == kUnsortableDataType) return true;
        return IsBound(p) && p->IsXtabQuery() && c.GetFlags() != 0;
    });
}

bool IsGroupEnabled(const ViewCommandTarget& target) {
    if (!target.Document().IsLayoutEditAllowed()) return false;
    const InstanceSelection& selection = target.Selection();
    if (selection.AnyOfClass(RUNTIME_CLASS(AtListFr)) || selection.AnyShowsReportValue()) return false;
    // With nothing selected the report's own query decides: only a bound crosstab query disables
    // grouping, so a report without a query leaves it enabled.
    if (!target.HasSelection()) {
        ReportQueryMediator* pFrame = target.Report().GetQueryMediator();
        return !(IsBound(pFrame) && pFrame->IsXtabQuery());
    }
    return SelectionColumnsPass(target, [](ReportQueryMediator* p, const ReportQColMediator& c) {
        return (IsBound(p) && p->IsXtabQuery()) || c.GetDataType() == kUnsortableDataType;
    });
}

void SortSelection(const ViewCommandTarget& target, IViewQueryHost& host, int nOrder) {
    ReportQueryMediator* m = GetSelectedQueryFrame(target);
    if (!IsBound(m)) return;
    QMedList columns;
    CollectSelectedColumns(target, columns);
    if (columns.IsEmpty()) {
        RemoveAllSorts(target, host, *m);
        return;
    }
    // Leaves before the undo step is recorded, so repeating a sort adds nothing to the undo list.
    if (AllHaveOrder(columns, nOrder)) return;
    target.PushUndo(IDS_UNDO_SORT);
    int nLowest = 0;
    int nNext = 0;
    // New sorts go after the existing ones: with a highest position of 3, two unsorted columns get
    // 4 and 5. An unsorted query starts at 1.
    m->GetSortPositionRange(nLowest, nNext);
    ++nNext;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator& c = *columns.MediatorAt(pos);
        columns.GetNext(pos);
        // A column already sorted the other way changes its order only and keeps its position, so
        // its rank among the sorts stays the same.
        if (c.GetSortOrder() != kSortNone) {
            if (c.GetSortOrder() == nOrder) continue;
            c.SetSort(nOrder, c.GetSortPosition());
        } else {
            // Past the last position a byte can hold the column stays
            // unsorted rather than wrap round to the front.
            if (nNext > kMaxSortPosition) continue;
            c.SetSort(nOrder, nNext++);
        }
        m->InvalidateForChange();
    }
    // Must follow the loop, because a newly sorted associated column is appended at the end and
    // may land behind its grouped column.
    SortAssociatedBeforeGrouped(*m);
    target.Selection().Clear();
    target.UpdateAllViews(kHintRebuild);
}

bool IsSortCommand(UINT nCommand) { return nCommand == kSortAscending || nCommand == kSortDescending; }

void RunSortCommand(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host) {
    // With Ctrl held the sort page opens instead, and neither order is applied directly.
    if (target.IsCtrlDown()) {
        RunQueryEditCommand(kQuerySortPage, target, host);
        return;
    }
    const bool bUp = nCommand == kSortAscending;
    ViewFeatureScope feature(host, bUp ? viewfeature::kQueryEdit : viewfeature::kQueryDirectEdit);
    SortSelection(target, host, bUp ? kSortUp : kSortDown);
}

}  // namespace viewcmd
