// The view's value filter commands over a subreport whose query holds rows
// of one number column: between takes the smallest and the largest of the
// selected values in the column's order (whatever their number and order),
// equal values go once, no selected rows and no filters to remove leave no
// undo step, Ctrl turns the quick filter into the query dialog's filter
// page, the value-entry and pick-list dialogs get the selection's values
// and the picked bounds go lower first by their value.
#include "view/commands/ValueFilterCommands.h"

#include "ViewQueryCommandsFixture.h"

#include "AtExpr.h"
#include "ZelTextIds.h"
#include "output/instances/tests/RowsQueryFake.h"

#include <string>
#include <vector>

namespace vqtest {
namespace {

using namespace viewcmd;

class ValueFilterTest : public QueryCommandsTest {
protected:
    ValueFilterTest() {
        m_pForm = new AtFormFr(SIZE{800, 400});
        m_pReport->GetBodyFrame()->AddChild(m_pForm, SIZE{10, 100});
        m_pForm->SetUniqueName("Amounts", CString());
        m_pQuery = insttest::QueryWithValues({30, 10, 20, 30, 100, 5});
        m_pForm->BindQuery(m_pQuery);
        AtQCol* pColumn = insttest::AddGroupedColumn(*m_pQuery);
        pColumn->SetLevelMode(QColGrouping::Detail, 0, FALSE);
        m_pCell = new AtTextFr(SIZE{400, 40}, ReportQColMediator(pColumn), FALSE);
        m_pForm->AddChild(m_pCell, SIZE{10, 10});
    }
    std::string Filter() {
        AtExpr* pFilter = m_pQuery->GetDetailFilter();
        if (pFilter == nullptr) return "";
        CString text;
        pFilter->GetDisplayText(text);
        return text.GetString();
    }
    void SelectRows(DWORD dwFirst, DWORD dwLast) {
        m_selection.Clear();
        m_selection.SelectRange(m_pCell, dwFirst, dwLast);
    }

    AtFormFr* m_pForm = nullptr;
    AtPowerQuery* m_pQuery = nullptr;
    AtTextFr* m_pCell = nullptr;
};

TEST_F(ValueFilterTest, BetweenTakesTheSmallestAndLargestSelectedValues) {
    // Rows 0 and 1 hold 30 and 10.
    SelectRows(0, 1);
    RunValueFilterCommand(kFilterBetween, Target(), host);
    const std::string two = Filter();
    EXPECT_NE(two.find("10"), std::string::npos) << two;
    EXPECT_LT(two.find("10"), two.find("30")) << two;
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_FILTER));
    EXPECT_TRUE(m_selection.IsEmpty());
    // Six rows in no order: 5 to 100, by value (not 100 before 20 as text).
    m_pQuery->SetDetailFilter(nullptr, TRUE);
    SelectRows(0, 5);
    RunValueFilterCommand(kFilterBetween, Target(), host);
    const std::string six = Filter();
    EXPECT_NE(six.find("5"), std::string::npos) << six;
    EXPECT_NE(six.find("100"), std::string::npos) << six;
    EXPECT_EQ(six.find("30"), std::string::npos) << six;
    EXPECT_LT(six.find("5"), six.find("100")) << six;
}

TEST_F(ValueFilterTest, EqualValuesGoOnceAndNothingSelectedMeansNothingToFilter) {
    // 30 at rows 0 and 3; the list holds it once.
    m_selection.Clear();
    m_selection.SelectInstance(m_pCell, 0);
    m_selection.SelectInstance(m_pCell, 3);
    RunValueFilterCommand(kFilterSelectionFirst, Target(), host);
    const std::string once = Filter();
    EXPECT_NE(once.find("30"), std::string::npos) << once;
    EXPECT_EQ(once.find("30"), once.rfind("30")) << once;
    EXPECT_EQ(m_undo.UndoCount(), 1);
    // The whole object without rows: no rows, no step.
    m_selection.Clear();
    m_selection.SelectAllOf(m_pCell);
    RunValueFilterCommand(kFilterBetween, Target(), host);
    EXPECT_EQ(m_undo.UndoCount(), 1);
}

TEST_F(ValueFilterTest, TheQuickFilterWithNothingSelectedOnAnUnfilteredReportChangesNothing) {
    // The report holds two queries, so the question names the selected one;
    // with no filter to remove OK changes nothing.
    RunValueFilterCommand(kQuickFilter, Target(), host);
    EXPECT_EQ(host.messages, (std::vector<UINT>{IDS_ASK_REMOVE_FILTERS_SEVERAL}));
    EXPECT_EQ(m_undo.UndoCount(), 0);
    EXPECT_TRUE(m_document.hints.empty());
    // A cell: equal to its value.
    SelectRows(1, 1);
    EXPECT_TRUE(IsValueFilterCommandEnabled(kQuickFilter, Target()));
    RunValueFilterCommand(kQuickFilter, Target(), host);
    EXPECT_NE(Filter().find("10"), std::string::npos);
    EXPECT_EQ(m_undo.UndoCount(), 1);
    // Ctrl: the query dialog at the filter page, no filter.
    SelectRows(2, 2);
    RunValueFilterCommand(kQuickFilter, Target(true), host);
    ASSERT_EQ(host.edits.size(), 1u);
    EXPECT_EQ(host.edits[0].nPage, 3);
    EXPECT_EQ(m_undo.UndoCount(), 1);
}

TEST_F(ValueFilterTest, TheDialogsStartFromTheSelectionAndPickedBoundsGoLowerFirst) {
    SelectRows(0, 2);
    host.entryAnswers.push_back({"12", "40"});
    RunValueFilterCommand(kFilterEnterFirst, Target(), host);
    ASSERT_EQ(host.entryCalls.size(), 1u);
    EXPECT_EQ(host.entryCalls[0].nKind, kEntryTwoValues);
    EXPECT_EQ(host.entryCalls[0].first, "30");
    EXPECT_EQ(host.entryCalls[0].second, "20");
    EXPECT_NE(Filter().find("12"), std::string::npos);
    // The list kind joins the start values by line.
    SelectRows(0, 2);
    RunValueFilterCommand(kFilterEnterFirst + kOpInList, Target(), host);
    EXPECT_EQ(host.entryCalls.back().nKind, kEntryList);
    EXPECT_EQ(host.entryCalls.back().first, "30\r\n10\r\n20");
    // Cancel: nothing more.
    EXPECT_EQ(m_undo.UndoCount(), 1);

    m_pQuery->SetDetailFilter(nullptr, TRUE);
    SelectRows(0, 5);
    host.pickAnswers.push_back({"100", "20"});
    RunValueFilterCommand(kFilterPickFirst, Target(), host);
    ASSERT_EQ(host.pickCalls.size(), 1u);
    EXPECT_EQ(host.pickCalls[0].first, 2);
    // Five distinct values of six rows.
    EXPECT_EQ(host.pickCalls[0].second, 5u);
    const std::string picked = Filter();
    EXPECT_LT(picked.find("20"), picked.find("100")) << picked;
}

}  // namespace
}  // namespace vqtest
