// The view's retrieval, prompt, schedule and snapshot commands over the
// list report (and a subreport with a query of its own): which queries are
// asked, when the query runs again, the snapshot switch and its dialog,
// Ctrl or a fixed column list turning retrieval into the query dialog, and
// the schedule program started with its arguments as they are.
#include "view/commands/RetrieveCommands.h"
#include "view/commands/SelectionCommands.h"

#include "ViewQueryCommandsFixture.h"
#include "output/instances/tests/InTextFrTestSupport.h"

#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <string>
#include <vector>

namespace vqtest {
namespace {

using namespace viewcmd;

TEST_F(QueryCommandsTest, AskingPromptsAgainAsksEveryQueryWithNothingSelectedAndRetrievesOnOneAnswer) {
    AtTextFr* pInner = nullptr;
    AtFormFr* pSub = AddSubreport("Orders", &pInner);
    const AtQuery* pReportQuery = &Query();
    const AtQuery* pSubQuery = pSub->GetQueryMediator()->GetBoundQuery();
    // Nobody answers: no run.
    RunRetrieveCommand(kAskPromptsAgain, Target(), host);
    EXPECT_EQ(host.prompted, (std::vector<const AtQuery*>{pReportQuery, pSubQuery}));
    EXPECT_TRUE(m_document.hints.empty());
    // The second answers: one run, the report not marked changed.
    host.prompted.clear();
    host.promptAnswers = {FALSE, TRUE};
    RunRetrieveCommand(kAskPromptsAgain, Target(), host);
    EXPECT_EQ(host.prompted.size(), 2u);
    EXPECT_EQ(m_document.hints, (std::vector<int>{kHintRebuild}));
    EXPECT_FALSE(m_document.bModified);
    EXPECT_EQ(host.features, (std::vector<std::string>{"+26", "-26", "+26", "-26"}));
    // With a selection only its query is asked, and the selection goes.
    host.prompted.clear();
    host.promptAnswers = {TRUE};
    Select({pInner});
    RunRetrieveCommand(kAskPromptsAgain, Target(), host);
    EXPECT_EQ(host.prompted, (std::vector<const AtQuery*>{pSubQuery}));
    EXPECT_TRUE(m_selection.IsEmpty());
    // The prompt manager runs on the selected query.
    host.promptAnswers = {TRUE};
    RunRetrieveCommand(kManagePrompts, Target(), host);
    EXPECT_TRUE(host.managed.back());
    EXPECT_EQ(m_document.hints.size(), 3u);
}

TEST_F(QueryCommandsTest, TheSnapshotCommandSwitchesALiveReportWithoutADialogAndAsksOnASnapshot) {
    ReportQueryMediator& frame = *m_pReport->GetQueryMediator();
    ASSERT_EQ(frame.GetDataSourceKind(), kDataSourceLive);
    EXPECT_TRUE(IsRetrieveCommandEnabled(kSnapshot, Target(), host));
    EXPECT_FALSE(IsRetrieveCommandChecked(kSnapshot, Target(), host));
    RunRetrieveCommand(kSnapshot, Target(), host);
    EXPECT_EQ(host.snapshotDialogs, 0);
    EXPECT_EQ(frame.GetDataSourceKind(), kDataSourceSnapshot);
    EXPECT_TRUE(host.bSnapshot);
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_DATA_SOURCE));
    EXPECT_TRUE(m_document.bModified);
    EXPECT_EQ(host.queryStates.back().first, kDataSourceSnapshot);
    EXPECT_EQ(host.features, (std::vector<std::string>{"+23", "-23"}));
    EXPECT_TRUE(IsRetrieveCommandChecked(kSnapshot, Target(), host));

    // Cancel, then a choice the dialog does not offer: nothing.
    host.snapshotAnswers = {-1, 7, kSnapshotRefresh, kSnapshotGoLive};
    RunRetrieveCommand(kSnapshot, Target(), host);
    RunRetrieveCommand(kSnapshot, Target(), host);
    EXPECT_EQ(m_undo.UndoCount(), 1);
    // The default choice refreshes and stays a snapshot.
    RunRetrieveCommand(kSnapshot, Target(), host);
    EXPECT_EQ(frame.GetDataSourceKind(), kDataSourceSnapshot);
    EXPECT_EQ(m_undo.UndoCount(), 2);
    // Live data again.
    RunRetrieveCommand(kSnapshot, Target(), host);
    EXPECT_EQ(frame.GetDataSourceKind(), kDataSourceLive);
    EXPECT_FALSE(host.bSnapshot);
    EXPECT_EQ(host.snapshotDialogs, 4);
    EXPECT_EQ(m_undo.UndoCount(), 3);
}

TEST_F(QueryCommandsTest, TheSnapshotCommandNeedsTheGovernorAndOneQuery) {
    host.governor.bImposed = false;
    EXPECT_FALSE(IsRetrieveCommandEnabled(kSnapshot, Target(), host));
    host.governor.bImposed = true;
    EXPECT_TRUE(IsRetrieveCommandEnabled(kSnapshot, Target(), host));
    // A snapshot of a report of another catalog cannot be refreshed here.
    m_pReport->GetQueryMediator()->SetDataSourceKind(kDataSourceSnapshot, FALSE);
    host.governor.bCompatibleStamp = false;
    EXPECT_FALSE(IsRetrieveCommandEnabled(kSnapshot, Target(), host));
    host.governor.bCompatibleStamp = true;
    AddSubreport("Orders");
    EXPECT_FALSE(IsRetrieveCommandEnabled(kSnapshot, Target(), host));
}

TEST_F(QueryCommandsTest, RetrieveOrEditOpensTheProfilePageWithCtrlOrAFixedColumnList) {
    RunRetrieveCommand(kRetrieveOrEdit, Target(), host);
    EXPECT_TRUE(host.edits.empty());
    EXPECT_EQ(m_document.hints, (std::vector<int>{kHintRebuild}));
    RunRetrieveCommand(kRetrieveOrEdit, Target(true), host);
    ASSERT_EQ(host.edits.size(), 1u);
    EXPECT_EQ(host.edits[0].nPage, 5);
    m_pReport->GetQueryMediator()->SetColumnListFixed(TRUE);
    RunRetrieveCommand(kRetrieveOrEdit, Target(), host);
    EXPECT_EQ(host.edits.size(), 2u);
    EXPECT_EQ(m_document.hints.size(), 1u);
    // A fixed column list cannot be retrieved as it stands.
    EXPECT_FALSE(IsRetrieveCommandEnabled(kRetrieve, Target(), host));
    m_pReport->GetQueryMediator()->SetColumnListFixed(FALSE);
    EXPECT_TRUE(IsRetrieveCommandEnabled(kRetrieve, Target(), host));
    host.bCanRetrieve = FALSE;
    EXPECT_FALSE(IsRetrieveCommandEnabled(kRetrieve, Target(), host));
}

TEST_F(QueryCommandsTest, ScheduleSavesFirstAndStartsTheProgramWithItsArgumentsApart) {
    host.scheduleProgram = "/opt/tools/zelschedule";
    host.runningName = "Zelvorant Application; rm -rf ~";
    host.bModified = TRUE;
    // No to saving: nothing.
    host.messageAnswers = {IDNO};
    RunRetrieveCommand(kSchedule, Target(), host);
    EXPECT_TRUE(host.started.empty());
    EXPECT_EQ(host.messageArguments.back(), "Sales");
    // A save that fails: nothing either.
    host.bSaveWorks = FALSE;
    host.messageAnswers = {IDYES};
    RunRetrieveCommand(kSchedule, Target(), host);
    EXPECT_TRUE(host.started.empty());
    host.bSaveWorks = TRUE;
    host.messageAnswers = {IDYES};
    RunRetrieveCommand(kSchedule, Target(), host);
    ASSERT_EQ(host.started.size(), 1u);
    EXPECT_EQ(host.started[0], (std::vector<std::string>{"/opt/tools/zelschedule",
                                                         ZelGetString(IDS_SCHEDULE_ARGUMENT_RUNNING),
                                                         "Zelvorant Application; rm -rf ~",
                                                         ZelGetString(IDS_SCHEDULE_ARGUMENT_REPORT),
                                                         "/reports/sales.zmr"}));
    // The program ends with a failure later: its reason is shown in words.
    {
        ZelRecordingPresenter boxes;
        ZelScopedMessagePresenter scope(&boxes);
        ASSERT_TRUE(host.startedFailed);
        host.startedFailed("the program crontab cannot be found");
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "The schedule could not be set: the program crontab cannot be found");
        EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    }
    // Without a running object, and without the program.
    host.runningName = CString();
    RunRetrieveCommand(kSchedule, Target(), host);
    EXPECT_EQ(host.started[1].size(), 4u);
    host.scheduleProgram = CString();
    EXPECT_FALSE(IsRetrieveCommandEnabled(kSchedule, Target(), host));
    RunRetrieveCommand(kSchedule, Target(), host);
    EXPECT_EQ(host.messages.back(), static_cast<UINT>(IDS_COMPANION_NOT_FOUND));
    EXPECT_EQ(host.started.size(), 2u);
    host.scheduleProgram = "/opt/tools/zelschedule";
    host.bTemplate = TRUE;
    EXPECT_FALSE(IsRetrieveCommandEnabled(kSchedule, Target(), host));
}

}  // namespace
}  // namespace vqtest

namespace vqtest {
namespace {

using namespace viewcmd;

// The selected query's retrieval switch (Selection's check item): on for a
// new list query; off, a view's update leaves a query that waits for its
// data unrun, and a retrieval still runs it for its own update and leaves
// the switch off; on again, the update runs it. The switch is saved with
// the report, so switching marks the report changed; it is offered only
// while the layout may change and the query's columns are not fixed.
TEST_F(QueryCommandsTest, TheRetrievalSwitchKeepsTheViewsUpdatesFromRunningTheQuery) {
    // The view formats its page: its texts measured on the drawing layer.
    insttest::DrawingTextServices text;
    ReportQueryMediator& mediator = *m_pReport->GetQueryMediator();
    CommandState state = GetRetrievalSwitchState(Target());
    EXPECT_TRUE(state.bEnabled);
    EXPECT_TRUE(state.bChecked);
    ToggleRetrievalSwitch(Target());
    EXPECT_FALSE(mediator.GetRetrievalFlag());
    EXPECT_FALSE(GetRetrievalSwitchState(Target()).bChecked);
    EXPECT_TRUE(m_document.bModified);

    m_document.bPending = TRUE;
    m_pView->OnUpdate(kHintRebuild);
    EXPECT_EQ(m_document.nRuns, 0);
    std::vector<BOOL> seen;
    m_document.onUpdate = [&](int) { seen.push_back(mediator.GetRetrievalFlag()); };
    RetrieveQuery(Target(), TRUE);
    EXPECT_EQ(seen, std::vector<BOOL>{TRUE});
    EXPECT_FALSE(mediator.GetRetrievalFlag());
    // Rows held: nothing waits, the update goes on as ever.
    m_document.bPending = FALSE;
    m_pView->OnUpdate(kHintRebuild);
    EXPECT_EQ(m_document.nRuns, 1);

    ToggleRetrievalSwitch(Target());
    m_document.bPending = TRUE;
    m_pView->OnUpdate(kHintRebuild);
    EXPECT_GE(m_document.nRuns, 2);

    m_document.bEditAllowed = FALSE;
    EXPECT_FALSE(GetRetrievalSwitchState(Target()).bEnabled);
    m_document.bEditAllowed = TRUE;
    mediator.SetColumnListFixed(TRUE);
    EXPECT_FALSE(GetRetrievalSwitchState(Target()).bEnabled);
    mediator.SetColumnListFixed(FALSE);
}

}  // namespace
}  // namespace vqtest
