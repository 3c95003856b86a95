// Find in list columns over a headless view of a list of one number column
// (rows 5, 13, 7, 30, 3): the comparison rules, the search from the
// selected cell round the end of the list (the starting row is not tested
// again), the not-found path, and what the selection must be to search.
#include "view/commands/FindCommands.h"

#include "view/ReportView.h"
#include "view/ViewCommandTarget.h"
#include "view/tests/CommandTestSupport.h"

#include "AtExpr.h"
#include "AtQCol.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/PageTestReport.h"
#include "query/mediators/ReportQColMediator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(MatchFindTextTest, WholeWordMatchCaseAndTrailingBlanks) {
    struct Case {
        const char* find;
        bool bWhole;
        bool bCase;
        const char* cell;
        bool bMatch;
    };
    const Case cases[] = {
        // Blanks only, not whole word: the pattern empties and matches all.
        {"   ", false, false, "North", true},
        // Whole word keeps a trailing blank: only that exact text matches.
        {"North ", true, true, "North", false},
        {"North ", true, true, "North ", true},
        {"North ", false, true, "Far North", true},
        // Without match case a capital pattern is found inside a text.
        {"NORTH", false, false, "far north east", true},
        {"NORTH", false, true, "far north east", false},
        // With whole word the whole text must equal it, in any case.
        {"NORTH", true, false, "north", true},
        {"NORTH", true, false, "north east", false},
        // Non-ASCII letters compare without case too.
        {"ÄRGER", false, false, "kein ärger", true},
        {"", false, false, "anything", false},
    };
    for (const Case& c : cases) {
        ViewFindSettings settings;
        settings.SetFindParameters(true, c.bWhole, c.bCase, c.find);
        EXPECT_EQ(MatchFindText(settings, c.cell), c.bMatch) << "'" << c.find << "' in '" << c.cell << "'";
    }
    // An explicit pattern stands in for the find text.
    ViewFindSettings settings;
    EXPECT_TRUE(MatchFindText(settings, "abc", "b"));
}

class FakeFindHost : public IFindCommandHost {
public:
    void ShowNotFound(const CString& text) override {
        notFound.push_back(text);
        repeatAllowedDuringMessage = pSettings != nullptr && pSettings->bRepeatAllowed;
    }
    void RememberFailure() override { ++failures; }
    // Goes on for that many questions, then stops the search.
    bool GoOn() override { return ++asked <= goOnFor; }
    std::vector<CString> notFound;
    int failures = 0;
    int asked = 0;
    int goOnFor = 1 << 30;
    ViewFindSettings* pSettings = nullptr;
    bool repeatAllowedDuringMessage = true;
};

// The query's one number column over the rows' values, not grouped.
AtQCol* AddValueColumn(AtQuery& query) {
    AtQCol* pColumn = insttest::AddGroupedColumn(query);
    pColumn->SetLevelMode(QColGrouping::Detail, 0, FALSE);
    return pColumn;
}

class FindCommandsTest : public ::testing::Test {
protected:
    FindCommandsTest() {
        InstallInstanceServices();
        m_pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
        m_pReport->SetMargins(RECT{0, 0, 0, 0});
        m_pReport->SetPageSize(SIZE{1000, 800});
        AtPowerQuery* pQuery = insttest::QueryWithValues({5, 13, 7, 30, 3});
        m_pReport->BindQuery(pQuery);
        AtQCol* pColumn = AddValueColumn(*pQuery);
        m_pList = new AtListFr(SIZE{800, 600});
        m_pReport->GetBodyFrame()->AddChild(m_pList, SIZE{0, 0});
        m_pCell = new AtTextFr(SIZE{200, 40}, ReportQColMediator(pColumn), FALSE);
        m_pList->AddColumn(m_pCell, nullptr);
        m_pBox = insttest::BorderedBox(100, 50, RGB(0, 0, 0));
        m_pReport->GetBodyFrame()->AddChild(m_pBox, SIZE{850, 0});
        m_defaults.hasDefaultPrinter = true;
        m_pView = std::make_unique<ReportView>(*m_pReport, m_document, m_viewHost, m_printers, m_defaults, CSize(16, 16));
        m_pView->SetClientRect(CRect(0, 0, 800, 600), 16);
        m_pView->OnInitialUpdate();
        m_pView->OnUpdate(kHintRebuild);
        m_selection.SetView(m_pView.get());
        m_host.pSettings = &m_settings;
    }
    ViewCommandTarget Target() { return ViewCommandTarget(*m_pView, m_selection, m_undo, m_document); }
    DWORD SelectedRow() const {
        DWORD dwFirst = 0, dwLast = 0;
        EXPECT_TRUE(m_selection.GetRowSpan(dwFirst, dwLast));
        return dwFirst;
    }

    insttest::PlainLayoutServices m_services;
    insttest::DrawingTextServices m_text;
    viewtest::RecordingDocument m_document;
    viewtest::QuietViewHost m_viewHost;
    FakeFindHost m_host;
    ViewPrinterCache m_printers{ReferencePrinterFactory()};
    ViewPrinterDefaults m_defaults;
    std::unique_ptr<AtRepFr> m_pReport;
    AtListFr* m_pList = nullptr;
    AtTextFr* m_pCell = nullptr;
    AtRepObj* m_pBox = nullptr;
    std::unique_ptr<ReportView> m_pView;
    InstanceSelection m_selection;
    Undo m_undo;
    ViewFindSettings m_settings;
};

TEST_F(FindCommandsTest, TheSearchGoesRoundTheEndAndNeverTestsTheStartingRowAgain) {
    struct Case {
        DWORD dwStart;
        bool bDown;
        bool bWhole;
        const char* find;
        bool bFound;
        DWORD dwFound;
    };
    const Case cases[] = {
        {0, true, false, "3", true, 1},   // 13
        {1, true, false, "3", true, 3},   // 30
        {3, true, false, "3", true, 4},   // 3
        {4, true, false, "3", true, 1},   // round the end
        {0, false, false, "3", true, 4},  // upwards round the start
        {4, true, true, "3", false, 0},   // only the starting row equals it
        {2, true, false, "7", false, 0},
    };
    for (const Case& c : cases) {
        ViewFindSettings settings;
        settings.SetFindParameters(c.bDown, c.bWhole, false, c.find);
        DWORD dwFound = 99;
        EXPECT_EQ(FindRowInList(*m_pList, *m_pCell, c.dwStart, settings, dwFound) == RowSearch::kFound, c.bFound) << c.dwStart << " " << c.find;
        if (c.bFound) {
            EXPECT_EQ(dwFound, c.dwFound) << c.dwStart << " " << c.find;
        }
    }
}

TEST_F(FindCommandsTest, SelectingACellMakesItsTextTheFindTextAndRepeatFindsTheNextRow) {
    // A box is no list column; nothing selected is neither.
    m_selection.SelectAllOf(m_pBox);
    EXPECT_FALSE(CanFind(Target(), m_settings));
    m_selection.Clear();
    EXPECT_FALSE(CanFind(Target(), m_settings));
    // A whole column can be searched and keeps the find text.
    m_settings.findText = "kept";
    m_selection.SelectAllOf(m_pCell);
    EXPECT_TRUE(CanFind(Target(), m_settings));
    EXPECT_EQ(m_settings.findText, CString("kept"));

    // Row 4 shows "3": selecting it makes "3" the find text, and the
    // search (as F3 before the dialog was ever open) finds row 1's 13.
    m_selection.Clear();
    m_selection.SelectInstance(m_pCell, 4);
    ASSERT_TRUE(CanFind(Target(), m_settings));
    EXPECT_EQ(m_settings.findText, CString("3"));
    EXPECT_TRUE(FindNext(Target(), m_settings, m_host));
    EXPECT_EQ(SelectedRow(), 1u);
    EXPECT_TRUE(m_host.notFound.empty());

    // No other row shows 7: the user is told, the selection stays.
    m_settings.SetFindParameters(true, false, false, "7");
    m_selection.Clear();
    m_selection.SelectInstance(m_pCell, 2);
    EXPECT_FALSE(FindNext(Target(), m_settings, m_host));
    EXPECT_EQ(m_host.notFound, std::vector<CString>{CString("7")});
    EXPECT_EQ(m_host.failures, 1);
    EXPECT_FALSE(m_host.repeatAllowedDuringMessage);
    EXPECT_TRUE(m_settings.bRepeatAllowed);
    EXPECT_EQ(SelectedRow(), 2u);
}

// A stop (the dialog's Stop while rows are fetched or compared) ends the
// search as a success: the selection stays and nobody is told that nothing
// was found; the host is asked at every row.
TEST_F(FindCommandsTest, AStoppedSearchKeepsTheSelectionAndSaysNothing) {
    m_settings.SetFindParameters(true, false, false, "3");
    m_selection.SelectInstance(m_pCell, 0);
    // Stopped after the fetch (4 further rows), before row 1's "13" is
    // compared.
    m_host.goOnFor = 4;
    EXPECT_TRUE(FindNext(Target(), m_settings, m_host));
    EXPECT_EQ(SelectedRow(), 0u);
    EXPECT_TRUE(m_host.notFound.empty());
    EXPECT_EQ(m_host.failures, 0);
    // Stopped while fetching.
    m_host.asked = 0;
    m_host.goOnFor = 1;
    DWORD dwFound = 99;
    EXPECT_EQ(FindRowInList(*m_pList, *m_pCell, 0, m_settings, dwFound, [&] { return m_host.GoOn(); }),
              RowSearch::kStopped);
    // Going on finds it, having asked for every fetched and compared row.
    m_host.asked = 0;
    m_host.goOnFor = 1 << 30;
    EXPECT_EQ(FindRowInList(*m_pList, *m_pCell, 0, m_settings, dwFound, [&] { return m_host.GoOn(); }),
              RowSearch::kFound);
    EXPECT_EQ(dwFound, 1u);
    EXPECT_EQ(m_host.asked, 5);
}

TEST_F(FindCommandsTest, ASelectionWithoutACellOfAListFindsNothingAndSaysNothing) {
    m_settings.findText = "3";
    m_selection.SelectAllOf(m_pBox);
    EXPECT_FALSE(FindNext(Target(), m_settings, m_host));
    m_selection.Clear();
    EXPECT_FALSE(FindNext(Target(), m_settings, m_host));
    EXPECT_TRUE(m_host.notFound.empty());
}

}  // namespace
