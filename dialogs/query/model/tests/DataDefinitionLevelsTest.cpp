// The level list of a report query column's data definition: which
// columns show it, the entries a summary and a plain column get over the
// query's group levels, how typing an aggregate switches the list, and what
// OK does to the column's grouping and to the query's grouping switch.
#include "SampleQueryFixture.h"

#include <memory>

#include "AtExpr.h"
#include "Cloning.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/query/model/DataDefinitionLevels.h"

using namespace sqlq;

namespace {

class DataDefinitionLevelsTest : public SampleQueryTest {
protected:
    // Region code grouped, the credit limit on the detail rows and its total
    // for each region.
    void SetUp() override {
        SampleQueryTest::SetUp();
        m_pRegion = AddColumn(m_query, "Customers", "Region Code");
        m_pLimit = AddColumn(m_query, "Customers", "Credit Limit");
        Group(m_query, m_pRegion);
        m_pTotal = AddAggregate(m_query, Tok(TokId::Sum), m_pLimit);
        m_pTotal->ResetPlacements();
        m_pTotal->AddPlacement(1, m_pRegion);
    }
    static CString Text(UINT nId) { return ZelGetString(nId); }

    AtPowerQuery m_query;
    AtQCol* m_pRegion = nullptr;
    AtQCol* m_pLimit = nullptr;
    AtQCol* m_pTotal = nullptr;
};

TEST_F(DataDefinitionLevelsTest, OnlyAColumnNeitherGroupedNorOnTheDetailRowsHasTheList) {
    EXPECT_FALSE(DataDefinitionLevels(*m_pRegion, &m_query).IsUsed());
    // The credit limit is one of the detail rows' key columns.
    m_pLimit->SetDetailColumn(TRUE);
    EXPECT_FALSE(DataDefinitionLevels(*m_pLimit, &m_query).IsUsed());
    DataDefinitionLevels levels(*m_pTotal, &m_query);
    ASSERT_TRUE(levels.IsUsed());
    // Nothing to list without a query of list levels.
    EXPECT_FALSE(DataDefinitionLevels(*m_pTotal, nullptr).IsUsed());
}

TEST_F(DataDefinitionLevelsTest, ASummaryListsItsNaturalLevelTheReportAndEachGroupLevel) {
    DataDefinitionLevels levels(*m_pTotal, &m_query);
    ASSERT_TRUE(levels.IsUsed());
    ASSERT_TRUE(levels.OnExpressionChanged(true));
    ASSERT_EQ(levels.GetEntries().size(), 3u);
    EXPECT_EQ(levels.GetEntries()[1], Text(IDS_QCOL_LEVEL_REPORT));
    EXPECT_EQ(levels.GetEntries()[2], m_pRegion->GetName());
    // Typing the aggregate away turns the list into the plain column's.
    ASSERT_TRUE(levels.OnExpressionChanged(false));
    ASSERT_EQ(levels.GetEntries().size(), 2u);
    EXPECT_EQ(levels.GetEntries()[0], Text(IDS_DATADEF_LEVEL_DETAIL));
    EXPECT_EQ(levels.GetEntries()[1], m_pRegion->GetName());
    // An unchanged plain expression leaves the list alone; a summary refills it.
    EXPECT_FALSE(levels.OnExpressionChanged(false));
    EXPECT_TRUE(levels.OnExpressionChanged(true));
    EXPECT_EQ(levels.GetEntries().size(), 3u);
}

TEST_F(DataDefinitionLevelsTest, ChoosingAnEntryGivesItsState) {
    struct Case {
        bool bSummary;
        int nEntry;
        int nState;
        int nLevel;
    };
    for (const Case& c : {Case{true, 1, 0, -1}, Case{true, 2, 1, 1}, Case{false, 0, 0, -1}, Case{false, 1, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << "summary " << c.bSummary << " entry " << c.nEntry);
        DataDefinitionLevels levels(*m_pTotal, &m_query);
        ASSERT_TRUE(levels.OnExpressionChanged(c.bSummary));
        // Start from another entry, so that the choice is a change.
        levels.OnLevelChanged(c.nEntry == 0 ? 1 : 0);
        levels.OnLevelChanged(c.nEntry);
        EXPECT_EQ(levels.GetSelection(), c.nEntry);
        EXPECT_EQ(levels.GetState(), c.nState);
        if (c.nLevel >= 0) {
            EXPECT_EQ(levels.GetLevel(), c.nLevel);
        }
    }
}

TEST_F(DataDefinitionLevelsTest, OkWritesTheExpressionAndAssociatesTheChosenLevel) {
    DataDefinitionLevels levels(*m_pTotal, &m_query);
    ASSERT_TRUE(levels.OnExpressionChanged(true));
    levels.OnLevelChanged(1);
    levels.OnLevelChanged(2);
    auto pEdited = std::unique_ptr<AtExpr>(static_cast<AtExpr*>(Clone(m_pTotal->GetExpression(), 2)));
    AtExpr* pRaw = pEdited.get();
    levels.Apply(std::move(pEdited), TRUE);
    EXPECT_EQ(m_pTotal->GetExpression(), pRaw);
    EXPECT_TRUE(m_pTotal->GetExpression()->GetAggregateOption());
    EXPECT_EQ(m_pTotal->GetGroupingKind(), QColGrouping::Associated);
    EXPECT_EQ(m_pTotal->GetLevel(), 1);
}

TEST_F(DataDefinitionLevelsTest, OkUngroupsAReportWideSummary) {
    m_query.AssociateColumn(m_pTotal, 1);
    DataDefinitionLevels levels(*m_pTotal, &m_query);
    ASSERT_TRUE(levels.OnExpressionChanged(true));
    ASSERT_EQ(levels.GetSelection(), 2);
    levels.OnLevelChanged(0);
    // For the whole report, at the named level of the column's own name.
    ASSERT_TRUE(levels.GetState() == 2 || levels.GetState() == 3);
    levels.Apply(nullptr, FALSE);
    EXPECT_EQ(m_pTotal->GetGroupingKind(), QColGrouping::Detail);
}

TEST_F(DataDefinitionLevelsTest, ALevelChosenUnderTheGroupingSwitchTurnsItOff) {
    m_query.SetAutoAssociation(TRUE);
    ASSERT_TRUE(m_query.IsAutoAssociationOn());
    {
        // A plain column keeps the automatic entry: the switch stays on.
        DataDefinitionLevels levels(*m_pTotal, &m_query);
        ASSERT_TRUE(levels.OnExpressionChanged(false));
        ASSERT_EQ(levels.GetEntries().size(), 3u);
        EXPECT_EQ(levels.GetEntries()[1], Text(IDS_DATADEF_LEVEL_AUTOMATIC));
        EXPECT_EQ(levels.GetSelection(), 1);
        levels.Apply(nullptr, FALSE);
        EXPECT_TRUE(m_query.IsAutoAssociationOn());
    }
    DataDefinitionLevels levels(*m_pTotal, &m_query);
    ASSERT_TRUE(levels.OnExpressionChanged(false));
    levels.OnLevelChanged(2);
    levels.Apply(nullptr, FALSE);
    EXPECT_FALSE(m_query.IsAutoAssociationOn());
    EXPECT_EQ(m_pTotal->GetLevel(), 1);
}

}  // namespace
