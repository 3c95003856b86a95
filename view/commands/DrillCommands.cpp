/*
 * Works out which drill-through targets fit the selected cell, opens them, starts the target
 * editor and shows the report's drill filter. UpdateDrillDown stores the fitting target paths and
 * the flags in the DrillViewState; RunDrillCommand later turns a menu id into an index into those
 * paths, so an update has to come before a listed target is run. Both read the selection afresh
 * through CellOf and match its column against the report's drill paths with ForEachFittingPath.
 * Windows and dialogs are reached through the host, undo steps and the modified flag through the
 * target.
 */
#include "view/commands/DrillCommands.h"

#include "view/ViewCommandTarget.h"
#include "view/commands/DrillThroughMenu.h"
#include "view/commands/QueryEditCommands.h"
#include "view/commands/ViewQueryHost.h"

#include "AtQCol.h"
#include "CollLists.h"
#include "layout/model/AtRepFr.h"
#include "prompts/drill/DrillDownPath.h"
#include "prompts/drill/DrillFilter.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ZelMessageBox.h"
#include "ZelTextIds.h"

namespace viewcmd {
namespace {

// The selected cell: one column mediator and one row.
struct SelectedCell {
    int nColumns = 0;
    AtQCol* pColumn = nullptr;
    CString columnName;
    bool bOneRow = false;
    DWORD dwRow = 0;
};

// nColumns is the full count, but pColumn and columnName come from the first column alone, so
// callers check nColumns for 1 before they rely on them. pColumn may still be null then and is
// checked as well.
SelectedCell CellOf(const ViewCommandTarget& target) {
    SelectedCell cell;
    QMedList columns;
    CollectSelectedColumns(target, columns);
    cell.nColumns = static_cast<int>(columns.GetCount());
    if (cell.nColumns >= 1) {
        const ReportQColMediator& c = *columns.MediatorAt(columns.GetHeadPosition());
        cell.pColumn = c.GetQCol();
        cell.columnName = c.GetName();
    }
    DWORD dwFirst = 0;
    DWORD dwLast = 0;
    // A span of rows 4 to 4 gives bOneRow with dwRow 4. A span of 4 to 6, or no span, leaves
    // bOneRow false, and the 0 in dwRow is then not a row to use.
    if (target.Selection().GetRowSpan(dwFirst, dwLast) && dwFirst == dwLast) {
        cell.bOneRow = true;
        cell.dwRow = dwFirst;
    }
    return cell;
}

// Calls visit for the paths that match the column, in the order of the report's list, until visit
// answers false. Entries that are not a DrillDownPath are skipped.
template <class Visit>
void ForEachFittingPath(const ViewCommandTarget& target, AtQCol& column, Visit visit) {
    CObList& paths = target.Report().GetDrillPaths();
    for (POSITION pos = paths.GetHeadPosition(); pos != nullptr;) {
        auto* pPath = dynamic_cast<DrillDownPath*>(paths.GetNext(pos));
        if (pPath != nullptr && pPath->MatchesColumn(column) && !visit(*pPath)) return;
    }
}

// Opens one path for the row: a report target after its undo step, a
// query-definition file without one.
void OpenPath(const ViewCommandTarget& target, IViewQueryHost& host, const DrillDownPath& path,
              const SelectedCell& cell) {
    if (path.IsQueryDefinition()) {
        host.OpenQueryDefinitionTarget(path.GetTargetPath(), cell.dwRow, cell.columnName);
        return;
    }
    target.PushUndo(IDS_UNDO_DRILL_THROUGH);
    host.OpenDrillTarget(path.GetTargetPath(), cell.dwRow);
}

// An empty columnName opens the editor with no column preselected. Only IDOK marks the document as
// modified.
void Customize(const ViewCommandTarget& target, IViewQueryHost& host, const CString& columnName) {
    if (host.CustomizeDrillTargets(columnName) == IDOK) target.Document().SetModifiedFlag(TRUE);
}

void DrillDown(const ViewCommandTarget& target, IViewQueryHost& host, const DrillViewState& state) {
    // While the spots are shown the selection is the one they made, not a cell to drill from.
    if (state.bSpotsShown) return;
    if (!target.HasSelection()) {
        if (host.CanEditDrillTargets() && !host.IsTemplate()) Customize(target, host, CString());
        return;
    }
    const SelectedCell cell = CellOf(target);
    if (cell.nColumns != 1 || cell.pColumn == nullptr) return;
    bool bMatched = false;
    // The first fitting path in list order opens and ends the walk. When the selection is not a
    // single row, nothing opens, but bMatched is still set.
    ForEachFittingPath(target, *cell.pColumn, [&](const DrillDownPath& path) {
        bMatched = true;
        if (!cell.bOneRow) return true;
        OpenPath(target, host, path, cell);
        return false;
    });
    // No target yet: the editor with the column preselected, when the
    // cell's value has a report column to drill from.
    if (!bMatched && cell.bOneRow && host.CanEditDrillTargets() && !host.IsTemplate() &&
        IsReportColumnValue(target, *cell.pColumn, cell.dwRow))
        Customize(target, host, cell.columnName);
}

void DrillToListedTarget(const ViewCommandTarget& target, IViewQueryHost& host, const DrillViewState& state,
                         size_t nIndex) {
    // The id ranges allow indexes 0 to 9 whatever the number of targets: with three targets, 3 to
    // 9 end here.
    if (nIndex >= state.targets.size()) return;
    const SelectedCell cell = CellOf(target);
    if (cell.nColumns != 1 || cell.pColumn == nullptr) return;
    const CString& wanted = state.targets[nIndex];
    // The stored path is looked up again among the paths that fit the cell selected now. An entry
    // left from an earlier selection therefore opens nothing unless it fits this cell too.
    ForEachFittingPath(target, *cell.pColumn, [&](const DrillDownPath& path) {
        if (path.GetTargetPath() == wanted && cell.bOneRow) OpenPath(target, host, path, cell);
        return true;
    });
}

// Answers null when the report has no query mediator, no bound query or no DrillFilter; the
// callers take null as a report without conditions.
DrillFilter* ReportDrillFilter(const ViewCommandTarget& target) {
    ReportQueryMediator* m = target.Report().GetQueryMediator();
    if (m == nullptr || m->GetBoundQuery() == nullptr) return nullptr;
    return dynamic_cast<DrillFilter*>(m->GetDrillFilterOfData());
}

std::vector<CString> Lines(const CStringList& list) {
    std::vector<CString> lines;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) lines.push_back(list.GetNext(pos));
    return lines;
}

void ShowDrillFilter(const ViewCommandTarget& target, IViewQueryHost& host) {
    DrillFilter* pFilter = ReportDrillFilter(target);
    if (pFilter == nullptr || (!pFilter->HasConditions() && !pFilter->HasDroppedValues())) return;
    CStringList applied;
    CStringList dropped;
    if (pFilter->HasConditions()) pFilter->GetAppliedLines(applied);
    if (pFilter->HasDroppedValues()) pFilter->GetDroppedLines(dropped);
    // The report's warning about dropped values is the dialog's box; a
    // change is the report's, saved with it.
    AtRepFr& report = target.Report();
    // Both values are brought to TRUE or FALSE so that the comparison below sees a real change
    // only, not two different nonzero values.
    const BOOL bOption = report.GetDrillOption() ? TRUE : FALSE;
    const BOOL bNew = host.ShowDrillFilter(Lines(applied), Lines(dropped), bOption) ? TRUE : FALSE;
    if (bNew == bOption) return;
    report.SetDrillOption(bNew);
    target.Document().SetModifiedFlag(TRUE);
}

}  // namespace

bool HasDrillFilterConditions(const ViewCommandTarget& target) {
    DrillFilter* pFilter = ReportDrillFilter(target);
    return pFilter != nullptr && (pFilter->HasConditions() || pFilter->HasDroppedValues());
}

bool IsDrillCommand(UINT nCommand) {
    switch (nCommand) {
        case kDrillDown:
        case kDrillDownButton:
        case kCustomizeDrill:
        case kCustomizeDrillButton:
        case kDrillFilterInfo:
        case kDrillFilterInfoButton:
            return true;
        default:
            return (nCommand >= kDrillButtonTargetFirst && nCommand <= kDrillButtonTargetLast) ||
                   (nCommand >= kDrillMenuTargetFirst && nCommand <= kDrillMenuTargetLast);
    }
}

bool UpdateDrillDown(const ViewCommandTarget& target, IViewQueryHost& host, DrillViewState& state) {
    // The flags are reset before the first return, so that those of an earlier selection do not
    // outlive it. The target list is handled separately on each way out.
    state.bUnavailable = false;
    state.bSeveralColumns = false;
    // The targets of the last update stay as they are while the spots hold the selection.
    if (state.bSpotsShown) return true;
    const bool bEditing = host.CanEditDrillTargets() != FALSE;
    if (!target.HasSelection()) {
        state.targets.clear();
        return bEditing || HasDrillFilterConditions(target);
    }
    const SelectedCell cell = CellOf(target);
    state.bSeveralColumns = cell.nColumns > 1;
    if (cell.nColumns != 1 || !cell.bOneRow || cell.pColumn == nullptr) {
        // The old targets are not cleared here. bUnavailable is what tells a reader of the state
        // that they do not belong to this selection.
        state.bUnavailable = true;
        return false;
    }
    state.targets.clear();
    ForEachFittingPath(target, *cell.pColumn, [&](const DrillDownPath& path) {
        state.targets.push_back(path.GetTargetPath());
        return true;
    });
    // Without editing, the command needs something to open or show: a fitting target or a drill
    // filter.
    if (!bEditing) return !state.targets.empty() || HasDrillFilterConditions(target);
    // With editing allowed the cell can get a target when its value has a
    // report column, except in a template.
    return !host.IsTemplate() && IsReportColumnValue(target, *cell.pColumn, cell.dwRow);
}

bool IsDrillCommandEnabled(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host,
                           DrillViewState& state) {
    switch (nCommand) {
        case kDrillDown:
        case kDrillDownButton:
        case kCustomizeDrillButton:
            return UpdateDrillDown(target, host, state);
        case kCustomizeDrill:
            // bSeveralColumns is read as the last UpdateDrillDown left it; the selection is not
            // examined here.
            return host.CanEditDrillTargets() && !state.bSeveralColumns;
        case kDrillFilterInfo:
            return HasDrillFilterConditions(target);
        default:
            return true;
    }
}

void RunDrillCommand(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host, DrillViewState& state) {
    // The offset from the first id is the index into the state's targets: 40662 on the button's
    // menu and 40672 on the Drill popup both give 2, the third target.
    if (nCommand >= kDrillButtonTargetFirst && nCommand <= kDrillButtonTargetLast) {
        DrillToListedTarget(target, host, state, nCommand - kDrillButtonTargetFirst);
        return;
    }
    if (nCommand >= kDrillMenuTargetFirst && nCommand <= kDrillMenuTargetLast) {
        DrillToListedTarget(target, host, state, nCommand - kDrillMenuTargetFirst);
        return;
    }
    if (nCommand == kDrillFilterInfo || nCommand == kDrillFilterInfoButton) {
        ShowDrillFilter(target, host);
        return;
    }
    // Listed targets and the filter dialog have returned above, so this scope covers only the
    // drill-down itself and the target editor, until the function ends.
    ViewFeatureScope feature(host, viewfeature::kDrillDown);
    if (nCommand == kDrillDown || nCommand == kDrillDownButton) {
        DrillDown(target, host, state);
        return;
    }
    // The target editor.
    if (!target.HasSelection()) {
        if (host.CanEditDrillTargets() && !host.IsTemplate()) Customize(target, host, CString());
        return;
    }
    const SelectedCell cell = CellOf(target);
    // The row does not matter here: one column over several rows also opens the editor, with that
    // column's name.
    if (cell.nColumns == 1 && !host.IsTemplate()) Customize(target, host, cell.columnName);
}

}  // namespace viewcmd
