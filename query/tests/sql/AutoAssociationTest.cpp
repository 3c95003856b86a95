// The automatic association of a list query's summary columns with its group
// levels: off for a new query whatever the new-list-query preference says,
// and while it is on, a generation run ungroups the group columns that no
// report object shows and associates a total with the level of its for-list.
#include "SampleQueryFixture.h"

#include "PrefAccessors.h"

using namespace sqlq;

namespace {

class AutoAssociation : public SampleQueryTest {
protected:
    // Region code grouped and shown in its own group band, the credit limit
    // in the detail band, and the total of the credit limit for each region
    // shown in the region's group band.
    void Build(AtPowerQuery& query, BOOL bRegionShownInItsBand) {
        m_pRegion = AddColumn(query, "Customers", "Region Code");
        m_pLimit = AddColumn(query, "Customers", "Credit Limit");
        Group(query, m_pRegion);
        if (bRegionShownInItsBand) m_pRegion->AddPlacement(1, m_pRegion);
        m_pTotal = AddAggregate(query, Tok(TokId::Sum), m_pLimit, {m_pRegion});
        m_pTotal->ResetPlacements();
        m_pTotal->AddPlacement(1, m_pRegion);
    }

    AtQCol* m_pRegion = nullptr;
    AtQCol* m_pLimit = nullptr;
    AtQCol* m_pTotal = nullptr;
};

TEST_F(AutoAssociation, IsOffForANewQueryWhateverThePreference) {
    const int nPrevious = PrefGetNewListQueryOption();
    for (int nPreference : {0, 1}) {
        PrefSetNewListQueryOption(nPreference, FALSE);
        AtPowerQuery query;
        EXPECT_EQ(query.GetPreferenceFlag(), nPreference != 0);
        EXPECT_FALSE(query.IsAutoAssociationOn());
        Build(query, FALSE);
        ASSERT_EQ(Sql(query).rfind("<failed>", 0), std::string::npos);
        // Untouched: the group column stays grouped although nothing shows it
        // in its band, and the total keeps its own level.
        EXPECT_EQ(m_pRegion->GetGroupingKind(), QColGrouping::Grouped);
        EXPECT_EQ(m_pTotal->GetGroupingKind(), QColGrouping::Detail);
    }
    PrefSetNewListQueryOption(nPrevious, FALSE);
}

TEST_F(AutoAssociation, AssociatesATotalWithTheLevelOfItsForList) {
    AtPowerQuery query;
    Build(query, TRUE);
    query.SetAutoAssociation(TRUE);
    ASSERT_TRUE(query.IsAutoAssociationOn());
    ASSERT_EQ(Sql(query).rfind("<failed>", 0), std::string::npos);
    EXPECT_EQ(m_pRegion->GetGroupingKind(), QColGrouping::Grouped);
    EXPECT_EQ(m_pTotal->GetGroupingKind(), QColGrouping::Associated);
    EXPECT_EQ(m_pTotal->GetLevel(), 1);
    EXPECT_EQ(m_pLimit->GetGroupingKind(), QColGrouping::Detail);
}

TEST_F(AutoAssociation, UngroupsAGroupColumnThatNoBandShows) {
    // Nothing shows the region in its band and no other column is shown
    // in the region's band.
    AtPowerQuery query;
    AtQCol* pRegion = AddColumn(query, "Customers", "Region Code");
    AddColumn(query, "Customers", "Credit Limit");
    Group(query, pRegion);
    ASSERT_EQ(query.GetMaxGroupLevel(), 1);
    query.SetAutoAssociation(TRUE);
    ASSERT_EQ(Sql(query).rfind("<failed>", 0), std::string::npos);
    EXPECT_NE(pRegion->GetGroupingKind(), QColGrouping::Grouped);
    EXPECT_EQ(query.GetMaxGroupLevel(), 0);
}

}  // namespace
