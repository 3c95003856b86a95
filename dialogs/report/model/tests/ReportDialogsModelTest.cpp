// The small report dialogs without windows: the kinds Insert Other offers
// and what choosing one does, the report's queries as the queries dialog
// lists them, the name-conflict decisions of a Generate Reports run, the
// upgrade question's confirmation and the placeholder edit.
#include "dialogs/report/model/InsertOther.h"
#include "dialogs/report/model/NameConflict.h"
#include "dialogs/report/model/ReportQueries.h"
#include "dialogs/report/model/ReportUpgrade.h"
#include "dialogs/report/model/TemplatePlaceholder.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "query/mediators/ReportQueryMediator.h"

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "PrefAccessors.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The public fields script the view's answers, and a test changes them between calls on the same
// view. Every kind passed to CreateInsertObjects lands in created, so a kind missing there was
// turned down earlier.
class FakeInsertView : public IInsertOtherView {
public:
    BOOL IsLayoutEditAllowed() override { return layoutEditable; }
    BOOL IsTypedInSqlQuery() override { return typedIn; }
    BOOL IsChartLibraryGone() override { return chartsGone; }
    BOOL CreateInsertObjects(UINT kind, CObList&) override {
        created.push_back(kind);
        // These two kinds play an insertion that makes nothing. The push above runs first, so they
        // are still recorded as attempted.
        return kind != 34438 && kind != 34458;
    }
    void AddRecentInsertKind(UINT kind) override { AddRecentKind(recent, kind); }

    BOOL layoutEditable = TRUE;
    BOOL typedIn = FALSE;
    BOOL chartsGone = FALSE;
    std::vector<UINT> created;
    std::vector<UINT> recent;
};

bool Has(const std::vector<UINT>& kinds, UINT kind) { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); }

}  // namespace

TEST(InsertOtherTest, TheDataKindsNeedAnEditableLayoutAndAStructuredQuery) {
    FakeInsertView view;
    EXPECT_EQ(InsertOtherKinds(view).size(), 29u);
    view.typedIn = TRUE;
    const std::vector<UINT> typedIn = InsertOtherKinds(view);
    // A typed-in query takes exactly two kinds from the 29, the two named below.
    EXPECT_EQ(typedIn.size(), 27u);
    EXPECT_FALSE(Has(typedIn, 34439));
    EXPECT_FALSE(Has(typedIn, 34458));
    // The query goes back to structured before the layout is locked, so the second 27 comes from
    // the locked layout alone.
    view.typedIn = FALSE;
    view.layoutEditable = FALSE;
    EXPECT_EQ(InsertOtherKinds(view).size(), 27u);
}

TEST(InsertOtherTest, ChoosingAKindInsertsItAndKeepsTheRecentOnes) {
    ZelRecordingPresenter boxes;
    // The presenter has to stand before any kind is chosen, because the missing chart library is
    // reported in a message box that the test reads back.
    ZelScopedMessagePresenter scope(&boxes);
    FakeInsertView view;
    CObList objects;
    EXPECT_EQ(ChooseInsertKind(view, 34444, objects), IDOK);  // a system text
    EXPECT_EQ(ChooseInsertKind(view, 34431, objects), IDOK);  // a list frame: not recent
    EXPECT_EQ(ChooseInsertKind(view, 34438, objects), IDCANCEL);  // made nothing
    // One check covers the three calls above: 34431 succeeded and 34438 failed, yet neither was
    // remembered, so success alone does not make a kind recent.
    EXPECT_EQ(view.recent, std::vector<UINT>{34444});
    view.chartsGone = TRUE;
    EXPECT_EQ(ChooseInsertKind(view, 34435, objects), IDCANCEL);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, ZelGetString(IDS_INSERT_NO_CHART_LIBRARY));
    // The refusal comes before the view is asked to create anything, which is why the kind never
    // reached created.
    EXPECT_FALSE(Has(view.created, 34435));

    std::vector<UINT> recent;
    // Twelve different kinds go into a list that holds at most ten. Adding 34445 once more must
    // leave it in front and present once, with the length still ten.
    for (UINT kind = 34441; kind <= 34452; ++kind) AddRecentKind(recent, kind);
    AddRecentKind(recent, 34445);
    ASSERT_EQ(recent.size(), 10u);
    EXPECT_EQ(recent.front(), 34445u);
    EXPECT_EQ(std::count(recent.begin(), recent.end(), 34445u), 1);
}

TEST(ReportQueriesTest, EachQueryIsListedOnceByItsFirstOwner) {
    AtRepFr report(AtRepFr::NewReport{});
    {
        const std::vector<ReportQueryEntry> own = ListReportQueries(report);
        ASSERT_EQ(own.size(), 1u);
        // While the report has no name, its own query is listed under a stock text. Once SetName
        // has run, the same entry reads "Sales".
        EXPECT_EQ(std::string(own[0].text.GetString()), ZelGetString(IDS_REPORT_FRAME_QUERY_NAME));
        EXPECT_EQ(own[0].mediator, report.GetQueryMediator());
    }
    report.SetName(CString("Sales"));
    auto* pFirst = new AtListFr;
    auto* pSecond = new AtListFr;
    report.GetBodyFrame()->AddChild(pFirst, SIZE{0, 0});
    report.GetBodyFrame()->AddChild(pSecond, SIZE{0, 0});
    pFirst->SetName(CString("Orders"));
    pSecond->SetName(CString("Orders again"));
    ASSERT_EQ(pFirst->GetQueryMediator()->CreatePowerQuery(FALSE), 1);
    // Both lists now hold one query, so with the report's own there are three owners but two
    // queries, and two entries are expected.
    pSecond->GetQueryMediator()->TakeQueryOf(*pFirst->GetQueryMediator());

    const std::vector<ReportQueryEntry> entries = ListReportQueries(report);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(std::string(entries[0].text.GetString()), "Sales");
    EXPECT_EQ(std::string(entries[1].text.GetString()), "Orders");
    // The largest size_t cannot be the index of an entry, so it marks an entry without a parent.
    EXPECT_EQ(entries[1].parent, static_cast<size_t>(-1));
    // The second list lets go of the shared query before the report is destroyed, leaving the
    // first as the only one of the two lists that holds it.
    pSecond->GetQueryMediator()->SetQuery(nullptr);
}

// The first argument is the chosen option (0 overwrite, 1 skip, 2 new name), and the second is the
// box that extends the answer to the remaining files.
TEST(NameConflictTest, AnswersFollowTheChoiceAndTheBox) {
    EXPECT_EQ(NameConflictResult(0, FALSE), NAME_CONFLICT_OVERWRITE);
    EXPECT_EQ(NameConflictResult(0, TRUE), NAME_CONFLICT_OVERWRITE_ALL);
    EXPECT_EQ(NameConflictResult(1, TRUE), NAME_CONFLICT_SKIP_ALL);
    EXPECT_EQ(NameConflictResult(2, FALSE), NAME_CONFLICT_NEW_NAME);
}

TEST(NameConflictTest, AGenerateRunAsksOnlyForFilesThatExist) {
    zeltest::TempFolder folder;
    ASSERT_TRUE(folder.Ok());
    auto make = [&folder](const char* name) {
        const std::string path = folder.Path() + "/" + name;
        // The temporary stream closes at the end of this statement, so the file is on disk before
        // its path is used.
        std::ofstream(path) << "x";
        return CString(path.c_str());
    };
    const CString a = make("a.zmr");
    const CString b = make("b.zmr");
    const CString missing = CString((folder.Path() + "/c.zmr").c_str());

    std::vector<std::string> asked;
    int answer = NAME_CONFLICT_SKIP_ALL;
    // The callback captures answer by reference, so assigning to answer later changes what the
    // next question returns.
    NameConflictRun skipAll([&](const CString& p) {
        asked.push_back(p.GetString());
        return answer;
    });
    CString path = a;
    EXPECT_FALSE(skipAll.Decide(path));
    path = missing;
    EXPECT_TRUE(skipAll.Decide(path));  // skip all skips only existing files
    path = b;
    EXPECT_FALSE(skipAll.Decide(path));
    // Only a.zmr led to a question. The remembered answer settled b.zmr, and the missing file
    // needed none.
    EXPECT_EQ(asked.size(), 1u);

    asked.clear();
    answer = NAME_CONFLICT_NEW_NAME;
    // A fresh run is needed here, since the first one would go on applying its remembered skip.
    NameConflictRun newName([&](const CString& p) {
        asked.push_back(p.GetString());
        return answer;
    });
    path = a;
    EXPECT_TRUE(newName.Decide(path));
    // Decide rewrites the path it is given: the number goes before the extension, so a.zmr becomes
    // "a (2).zmr".
    EXPECT_EQ(std::string(path.GetString()), folder.Path() + "/a (2).zmr");
    answer = NAME_CONFLICT_CANCELLED;
    path = b;
    EXPECT_FALSE(newName.Decide(path));
    // A new name counts for one file only, so b.zmr is asked about again, and cancelling there
    // refuses the file.
    EXPECT_EQ(asked.size(), 2u);
}

TEST(ReportUpgradeTest, TurningTheQuestionOffIsConfirmed) {
    ZelRecordingPresenter boxes;
    ZelScopedMessagePresenter scope(&boxes);
    // The preference outlives this test, so its value is kept here and put back at the end.
    const int before = PrefGetReportUpgradeChoice();

    ReportUpgradeQuestion asking;
    EXPECT_TRUE(asking.Accept());
    EXPECT_TRUE(boxes.Boxes().empty());

    ReportUpgradeQuestion question;
    question.choice = REPORT_UPGRADE_TO_CURRENT;
    question.askAgain = FALSE;
    // The answer is queued before Accept, because the box is shown and answered inside that call.
    boxes.Answer(IDNO);
    EXPECT_FALSE(question.Accept());
    // Answering No turns asking back on and leaves the preference alone. That is why askAgain is
    // cleared again before the second try.
    EXPECT_TRUE(question.askAgain);
    EXPECT_EQ(boxes.Boxes().back().text, ZelGetString(IDS_UPGRADE_CONFIRM_UPGRADE));
    EXPECT_EQ(PrefGetReportUpgradeChoice(), before);

    question.askAgain = FALSE;
    boxes.Answer(IDYES);
    EXPECT_TRUE(question.Accept());
    EXPECT_EQ(PrefGetReportUpgradeChoice(), 0);  // later opens upgrade
    PrefSetReportUpgradeChoice(before, TRUE);
}

TEST(TemplatePlaceholderTest, TheNameIsTrimmedAndABooleanTypeKept) {
    AtPowerQuery query;
    auto* pColumn = new AtQCol(1, "Flag", "Pick a flag");
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    TemplatePlaceholderEdit edit = TemplatePlaceholderEdit::FromColumn(*pColumn, query);
    EXPECT_EQ(std::string(edit.name.GetString()), "Flag");
    EXPECT_FALSE(edit.typeLocked);
    // A name of only spaces and a tab is empty once trimmed, and an empty name cannot be accepted.
    edit.name = " \t ";
    EXPECT_FALSE(edit.CanAccept());
    edit.name = "  Active  ";
    edit.multiple = TRUE;
    ASSERT_TRUE(edit.CanAccept());
    // The column changes only here: it gets the trimmed name and the mark for several columns.
    edit.ApplyTo(*pColumn);
    EXPECT_EQ(std::string(pColumn->GetDatabaseName().GetString()), "Active");
    EXPECT_EQ(pColumn->GetDescribedType(), 1);  // boolean is not offered, and kept
    EXPECT_TRUE(pColumn->IsMultiValued());

    const auto choices = PlaceholderTypeChoices();
    ASSERT_EQ(choices.size(), 7u);
    // The first member of each choice is the data type. With 1 missing from all seven, a boolean
    // survives only because the edit carries the column's type through.
    for (const auto& choice : choices) EXPECT_NE(choice.first, 1);
}
