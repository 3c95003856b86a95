// The data definition dialog of a report query column on the virtual X
// server, over the sample catalog on SQLite and PostgreSQL: the level list
// shows only for a summary neither grouped nor on the detail rows, OK
// writes the chosen level and the aggregate option into the column, and
// Cancel leaves the column's expression as it was.
#include <wx/checkbox.h>
#include <wx/choice.h>

#include "AtExpr.h"
#include "QueryDialogsTestSupport.h"
#include "ZelTextIds.h"
#include "dialogs/query/DataDefinitionDialog.h"

using namespace sqlq;
using querydlgtest::Control;
using querydlgtest::Press;
using querydlgtest::Send;

namespace {

class DataDefinitionDialogTest : public querydlgtest::QueryWindowTest {
protected:
    void SetUp() override {
        QueryWindowTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_pRegion = AddColumn(m_query, "Customers", "Region Code");
        m_pLimit = AddColumn(m_query, "Customers", "Credit Limit");
        Group(m_query, m_pRegion);
        m_pTotal = AddAggregate(m_query, Tok(TokId::Sum), m_pLimit);
    }
    void TearDown() override {
        m_query.ClearResult();
        m_query.CloseResult();
        QueryWindowTest::TearDown();
    }

    AtQCol* m_pRegion = nullptr;
    AtQCol* m_pLimit = nullptr;
    AtQCol* m_pTotal = nullptr;
};

TEST_P(DataDefinitionDialogTest, OkAssociatesTheSummaryWithTheChosenLevel) {
    m_runner.handlers["data-definition"] = [&](wxDialog& dialog) {
        wxChoice& levels = Control<wxChoice>(dialog, ID_DATADEF_LEVELS);
        EXPECT_TRUE(levels.IsShown());
        EXPECT_EQ(levels.GetCount(), 3u);
        EXPECT_EQ(levels.GetString(2).utf8_string(), std::string(m_pRegion->GetName().GetString()));
        levels.SetSelection(2);
        Send(dialog, ID_DATADEF_LEVELS, wxEVT_CHOICE, 2);
        Control<wxCheckBox>(dialog, ID_DATADEF_AGGREGATE_OPTION).SetValue(true);
        Press(dialog, wxID_OK);
        return dialog.GetReturnCode();
    };
    ASSERT_TRUE(RunDataDefinitionDialog(nullptr, m_runner, *m_pTotal, &m_query, TRUE));
    EXPECT_EQ(m_pTotal->GetGroupingKind(), QColGrouping::Associated);
    EXPECT_EQ(m_pTotal->GetLevel(), 1);
    EXPECT_TRUE(m_pTotal->GetExpression()->GetAggregateOption());
    // The query still runs with the summary at the region's level.
    EXPECT_EQ(Sql(m_query).rfind("<failed>", 0), std::string::npos);
}

TEST_P(DataDefinitionDialogTest, ADetailColumnHasNoLevelListAndCancelKeepsTheExpression) {
    m_pLimit->SetDetailColumn(TRUE);
    const AtExpr* pBefore = m_pLimit->GetExpression();
    m_runner.handlers["data-definition"] = [&](wxDialog& dialog) {
        EXPECT_FALSE(Control<wxChoice>(dialog, ID_DATADEF_LEVELS).IsShown());
        return static_cast<int>(wxID_CANCEL);
    };
    EXPECT_FALSE(RunDataDefinitionDialog(nullptr, m_runner, *m_pLimit, &m_query, TRUE));
    EXPECT_EQ(m_pLimit->GetExpression(), pBefore);
}

INSTANTIATE_TEST_SUITE_P(Engines, DataDefinitionDialogTest, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
