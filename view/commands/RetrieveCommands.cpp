/*
 * Runs queries again and switches the report's query between live data and a snapshot.
 * RunRetrieveCommand dispatches; the retrieve and prompt commands end in RetrieveQuery, which
 * drops the query's results and lets the view update fetch new ones. These commands start from the
 * query the selection means, while the snapshot command works on the report's own query whatever
 * is selected. Enabling and check marks are worked out anew from the target and the host at each
 * call.
 */
#include "view/commands/RetrieveCommands.h"

#include "view/ViewCommandTarget.h"
#include "view/commands/QueryEditCommands.h"
#include "view/commands/ViewQueryHost.h"

#include "layout/model/AtRepFr.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <set>

namespace viewcmd {
namespace {

// Null both when the report has no mediator and when its mediator has no bound query, so callers
// need one test only. The selection plays no part here, unlike in GetSelectedQueryFrame.
ReportQueryMediator* ReportQueryFrame(const ViewCommandTarget& target) {
    ReportQueryMediator* p = target.Report().GetQueryMediator();
    return p != nullptr && p->GetBoundQuery() != nullptr ? p : nullptr;
}

// The distinct mediators of the report bound to a query, breadth-first
// from the report.
std::vector<ReportQueryMediator*> ReportQueryMediators(const ViewCommandTarget& target) {
    std::vector<ReportQueryMediator*> mediators;
    std::set<const AtQuery*> seen;
    std::vector<IQueryMediatorHost*> level{&target.Report()};
    while (!level.empty()) {
        std::vector<IQueryMediatorHost*> next;
        for (IQueryMediatorHost* pHost : level) {
            ReportQueryMediator& own = pHost->GetOwnQueryMediator();
            // Duplicates are told by the query, not by the mediator: when two hosts share a query,
            // the one nearer the report is kept, and its user is asked for prompts once.
            if (own.GetBoundQuery() != nullptr && seen.insert(own.GetBoundQuery()).second)
                mediators.push_back(&own);
            // Children are visited even when the host has no query of its own. The same list is
            // passed for every host of the level, so the call must add to it rather than replace
            // it.
            pHost->GetChildHosts(next);
        }
        level.swap(next);
    }
    return mediators;
}

bool ReportHasFixedColumns(const ViewCommandTarget& target) {
    ReportQueryMediator* p = ReportQueryFrame(target);
    return p != nullptr && p->IsColumnListFixed();
}

// Takes null, so callers can pass the selected query unchecked. The kinds 1 and 4 keep the
// retrieve commands enabled even while the host says it cannot retrieve.
bool IsLocalKind(const ReportQueryMediator* p) {
    if (p == nullptr || p->GetQuery() == nullptr) return false;
    const int nKind = p->GetDataSourceKind();
    return nKind == kDataSourceSnapshot || nKind == kDataSourceOther;
}

// After new answers: the query runs again, keeping its prepared statement
// when only parameter values changed.
void RetrieveAfterPrompts(const ViewCommandTarget& target, BOOL bHasParameters) {
    RetrieveQuery(target, bHasParameters ? FALSE : TRUE);
}

void AskPromptsAgain(const ViewCommandTarget& target, IViewQueryHost& host) {
    ReportQueryMediator* pSelected = GetSelectedQueryFrame(target);
    // Read before any prompt is asked, and from the selected query alone, even when several
    // queries are asked below.
    const BOOL bHasParameters = pSelected != nullptr ? host.HasParameterVariables(*pSelected) : FALSE;
    std::vector<ReportQueryMediator*> asked;
    if (target.HasSelection()) {
        if (pSelected != nullptr) asked.push_back(pSelected);
    } else {
        asked = ReportQueryMediators(target);
    }
    bool bAnswered = false;
    for (ReportQueryMediator* p : asked) {
        // A refused prompt does not stop the others: with three queries and one answered, the
        // report still runs again. Only when none is answered does the command end without effect.
        if (!host.AskQueryPrompts(*p, false)) continue;
        // A drill-through filter builds its condition from the query's
        // filters at every run, so it takes the new answers as it stands.
        bAnswered = true;
    }
    if (!bAnswered) return;
    // RetrieveQuery looks the selection up again, so once it is cleared the run starts from the
    // report's query.
    target.Selection().Clear();
    RetrieveAfterPrompts(target, bHasParameters);
}

void ManagePrompts(const ViewCommandTarget& target, IViewQueryHost& host) {
    ReportQueryMediator* p = GetSelectedQueryFrame(target);
    if (p == nullptr) return;
    const BOOL bHasParameters = host.HasParameterVariables(*p);
    if (host.AskQueryPrompts(*p, true)) RetrieveAfterPrompts(target, bHasParameters);
}

void RetrieveOrEdit(const ViewCommandTarget& target, IViewQueryHost& host, RetrieveKeys keys) {
    const bool bFixed = ReportHasFixedColumns(target);
    ReportQueryMediator* p = GetSelectedQueryFrame(target);
    // Tested before the fixed columns and Ctrl, so Alt on a crosstab runs the query even where the
    // plain command would open the query dialog.
    if (p != nullptr && p->IsXtabQuery() && keys.bAlt) {
        // The crosstab is made again from its inner query's new rows.
        ReportQueryMediator inner = p->GetInnerQueryMediator();
        if (inner.GetBoundQuery() != nullptr) inner.Invalidate(FALSE);
        p->Invalidate(TRUE);
        RetrieveQuery(target, TRUE);
        return;
    }
    // A fixed column list or Ctrl turns the command into the query dialog at its profile page;
    // nothing is retrieved here.
    if (bFixed || target.IsCtrlDown()) {
        RunQueryEditCommand(kQueryProfilePage, target, host);
        return;
    }
    ViewFeatureScope feature(host, viewfeature::kQueryRetrieve);
    RetrieveQuery(target, TRUE);
}

void Schedule(const ViewCommandTarget& target, IViewQueryHost& host) {
    ViewFeatureScope feature(host, viewfeature::kReportSchedule);
    if (host.IsModified()) {
        // Any answer but Yes ends the command, since the program would otherwise read a file that
        // lacks the changes.
        if (host.MessageBox(IDS_REPORT_SAVE_CHANGES, MB_YESNO | MB_ICONQUESTION, host.GetTitle()) != IDYES) return;
        // The modified flag is tested again because a save that reports success may still leave
        // changes unsaved.
        if (!host.SaveDocument() || host.IsModified()) return;
    }
    const CString program = host.FindScheduleProgram();
    if (program.IsEmpty()) {
        host.MessageBox(IDS_COMPANION_NOT_FOUND, MB_OK | MB_ICONSTOP, ZelGetString(IDS_MACRO_RUNNER_FILE));
        return;
    }
    // The arguments go to the program as they are: no command line is
    // built that a shell could read otherwise.
    std::vector<CString> arguments;
    // With a running object the list has four entries: the switch, the name, the report switch and
    // the path. Without one it has three.
    const CString running = host.GetRunningObjectName();
    if (!running.IsEmpty()) {
        arguments.emplace_back(ZelGetString(IDS_SCHEDULE_ARGUMENT_RUNNING));
        arguments.push_back(running);
    } else {
        arguments.emplace_back(ZelGetString(IDS_SCHEDULE_ARGUMENT_ALONE));
    }
    // The schedule program runs the report as saved: it gets the file.
    arguments.emplace_back(ZelGetString(IDS_SCHEDULE_ARGUMENT_REPORT));
    arguments.push_back(host.GetPathName());
    // The schedule program says nothing to the user itself: when it cannot
    // set the schedule, its reason is shown here. The box comes when the
    // program has ended, after this command and maybe its window are gone,
    // so it goes through the support library's presenter, not the host.
    const auto onFailed = [](const CString& why) {
        ZelMessageBoxById(IDS_SCHEDULE_NOT_SET, MB_OK | MB_ICONSTOP, why.GetString());
    };
    // A program that does not start is reported here at once; one that starts and then fails
    // reports through onFailed.
    if (!host.StartProgram(program, arguments, onFailed))
        host.MessageBox(IDS_COMPANION_NOT_FOUND, MB_OK | MB_ICONSTOP, program);
    (void)target;
}

void Snapshot(const ViewCommandTarget& target, IViewQueryHost& host) {
    ReportQueryMediator* p = ReportQueryFrame(target);
    if (p == nullptr) return;
    // A remote snapshot takes this branch too, although its kind may already be the snapshot one:
    // it is replaced by a local one without a dialog. The dialog comes only for a report that
    // already reads its local snapshot.
    if (p->GetDataSourceKind() != kDataSourceSnapshot || p->HasRemoteSnapshot()) {
        // The undo step is pushed before the kind changes, so that it holds the old data source.
        target.PushUndo(IDS_UNDO_DATA_SOURCE);
        ViewFeatureScope feature(host, viewfeature::kQueryDirectEdit);
        p->SetDataSourceKind(kDataSourceSnapshot, FALSE);
        host.SetSnapshot(TRUE);
    } else {
        ViewFeatureScope feature(host, viewfeature::kQueryEdit);
        const int nChoice = host.RunSnapshotDialog();
        if (nChoice == kSnapshotRefresh) {
            target.PushUndo(IDS_UNDO_DATA_SOURCE);
            // The snapshot is taken again the next time the data is needed.
            p->Invalidate(TRUE);
        } else if (nChoice == kSnapshotGoLive) {
            target.PushUndo(IDS_UNDO_DATA_SOURCE);
            p->SetDataSourceKind(kDataSourceLive, TRUE);
            host.SetSnapshot(FALSE);
        } else {
            // Leaving the dialog without a choice pushes no undo step and refreshes nothing.
            return;
        }
    }
    target.Report().RefreshChildren();
    target.UpdateAllViews(kHintRebuild);
    host.ShowQueryState(p->GetDataSourceKind(), p->HasRemoteSnapshot());
}

}  // namespace

void RetrieveQuery(const ViewCommandTarget& target, BOOL bUnprepare) {
    ReportQueryMediator* p = GetSelectedQueryFrame(target);
    if (p == nullptr) return;
    p->Invalidate(FALSE);
    // Must follow Invalidate, which takes the prepared state away along with the results; set
    // earlier, the mark would be lost.
    if (!bUnprepare) p->SetPrepared(TRUE);
    target.Report().RefreshChildren();
    // Running again changes nothing of the report: it is not marked changed.
    // A query whose retrieval is off runs for this update alone.
    const BOOL bRetrieving = p->GetRetrievalFlag();
    if (!bRetrieving) p->SetRetrievalFlag(TRUE);
    target.Document().UpdateAllViews(kHintRebuild);
    // The old setting comes back right after the update, so the query has to run inside
    // UpdateAllViews and not later. An early return between the two calls would leave retrieval
    // switched on.
    if (!bRetrieving) p->SetRetrievalFlag(FALSE);
    target.UndoSteps().DiscardCurrentState();
}

bool IsRetrieveCommand(UINT nCommand) {
    switch (nCommand) {
        case kRetrieve:
        case kRetrieveOrEdit:
        case kAskPromptsAgain:
        case kManagePrompts:
        case kSchedule:
        case kSnapshot:
            return true;
        default:
            return false;
    }
}

bool IsRetrieveCommandEnabled(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host) {
    ReportQueryMediator* pSelected = GetSelectedQueryFrame(target);
    switch (nCommand) {
        case kRetrieve:
            // Fixed columns disable the plain command only; kRetrieveOrEdit stays available
            // because it then opens the query dialog.
            if (ReportHasFixedColumns(target)) return false;
            return host.CanRetrieve() || IsLocalKind(pSelected);
        case kRetrieveOrEdit:
            return host.CanRetrieve() || IsLocalKind(pSelected);
        case kAskPromptsAgain:
            return pSelected != nullptr && host.HasPromptsToAsk(*pSelected);
        case kManagePrompts:
            // Does not look at the query; ManagePrompts itself returns when there is none.
            return target.Document().IsLayoutEditAllowed() != FALSE;
        case kSchedule: {
            ReportQueryMediator* pFrame = ReportQueryFrame(target);
            // The program is searched for last, so the search is skipped for templates and remote
            // snapshots.
            return !host.IsTemplate() && !(pFrame != nullptr && pFrame->HasRemoteSnapshot()) &&
                   !host.FindScheduleProgram().IsEmpty();
        }
        case kSnapshot: {
            ReportQueryMediator* pFrame = ReportQueryFrame(target);
            // A report with two or more queries cannot be switched here, because Snapshot changes
            // the report's query alone.
            if (pFrame == nullptr || CollectQueryUsers(target).size() > 1) return false;
            const SnapshotGovernor setting = host.EvaluateSnapshotSetting(*pFrame);
            // A live query needs no compatible stamp. One of kind 4 with the three other flags set
            // but no compatible stamp stays disabled.
            return setting.bHasValue && setting.bHasLimit && setting.bImposed &&
                   (pFrame->GetDataSourceKind() == kDataSourceLive || setting.bCompatibleStamp);
        }
        default:
            return false;
    }
}

bool IsRetrieveCommandChecked(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host) {
    if (nCommand != kSnapshot) return false;
    ReportQueryMediator* pFrame = ReportQueryFrame(target);
    if (pFrame == nullptr) return false;
    return host.EvaluateSnapshotSetting(*pFrame).bHasValue && pFrame->GetDataSourceKind() == kDataSourceSnapshot &&
           !pFrame->HasRemoteSnapshot();
}

// Does not test whether the command is enabled; the caller has to. Schedule and Snapshot open
// their feature scopes themselves, as Snapshot's feature depends on the branch it takes.
void RunRetrieveCommand(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host, RetrieveKeys keys) {
    switch (nCommand) {
        case kRetrieve: {
            ViewFeatureScope feature(host, viewfeature::kQueryRetrieve);
            RetrieveQuery(target, TRUE);
            break;
        }
        case kRetrieveOrEdit: {
            ViewFeatureScope feature(host, viewfeature::kApplyTemplate);
            RetrieveOrEdit(target, host, keys);
            break;
        }
        case kAskPromptsAgain: {
            ViewFeatureScope feature(host, viewfeature::kQueryPrompts);
            AskPromptsAgain(target, host);
            break;
        }
        case kManagePrompts: {
            ViewFeatureScope feature(host, viewfeature::kQueryPrompts);
            ManagePrompts(target, host);
            break;
        }
        case kSchedule:
            Schedule(target, host);
            break;
        case kSnapshot:
            Snapshot(target, host);
            break;
        default:
            break;
    }
}

}  // namespace viewcmd
