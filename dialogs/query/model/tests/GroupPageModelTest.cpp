// The Group page without windows: the buttons a selection offers, the
// levels and associations the buttons and drags make, smart grouping given
// up by any placement by hand and put back by its box, and the grouped rows
// a reordered query then sends on SQLite and PostgreSQL.
#include "EngineQueryFixture.h"

#include <string>

#include "ListMetaQuery.h"
#include "MetaQuerySession.h"
#include "dialogs/query/model/GroupPageModel.h"
#include "dialogs/query/model/QueryEditModel.h"

using namespace sqlq;
using querydlg::GroupPageModel;
using querydlg::QueryEditModel;
using Caption = GroupPageModel::Caption;
using Selection = GroupPageModel::Selection;

namespace {

LONG IdOf(QueryEditModel& model, const char* lpszName) {
    for (const auto& entry : model.Columns())
        if (entry.name == lpszName) return entry.nId;
    ADD_FAILURE() << "no column " << lpszName;
    return -1;
}

// The tree as text: one line per row, a row below a level indented.
std::vector<std::string> Tree(const GroupPageModel& page) {
    std::vector<std::string> lines;
    for (const GroupPageModel::Row& row : page.Rows()) lines.push_back((row.pParent ? "  " : "") + row.text);
    return lines;
}

class GroupPageModelTest : public SampleQueryTest {
protected:
    void SetUp() override {
        SampleQueryTest::SetUp();
        m_pRegion = AddColumn(m_query, "Regions", "Region Name");
        m_pLine = AddColumn(m_query, "Product Lines", "Line Name");
        m_pQuantity = AddColumn(m_query, "Order Lines", "Quantity");
    }
    AtPowerQuery m_query;
    MetaQuerySessionScope m_session;
    AtQCol* m_pRegion = nullptr;
    AtQCol* m_pLine = nullptr;
    AtQCol* m_pQuantity = nullptr;
};

TEST_F(GroupPageModelTest, TheButtonsFollowTheSelectionAndMakeLevelsAndAssociations) {
    QueryEditModel edit(m_query);
    GroupPageModel page(edit.GetMetaQuery());
    const LONG nRegion = IdOf(edit, "Region Name"), nLine = IdOf(edit, "Line Name");
    const LONG nQuantity = IdOf(edit, "Quantity");

    // No level yet: a column may be grouped but not associated.
    EXPECT_EQ(page.Classify({}), Selection::None);
    EXPECT_EQ(page.Classify({nRegion}), Selection::NoLevels);
    GroupPageModel::Buttons buttons = page.ButtonsFor({});
    EXPECT_FALSE(buttons.bGroupEnabled);
    EXPECT_EQ(buttons.group, Caption::Unchanged);
    buttons = page.ButtonsFor({nRegion});
    EXPECT_TRUE(buttons.bGroupEnabled);
    EXPECT_EQ(buttons.group, Caption::Group);
    EXPECT_FALSE(buttons.bAssociateEnabled);

    page.GroupButton({nRegion, nLine}, true);
    EXPECT_TRUE(edit.GetMetaQuery().IsModified());
    EXPECT_EQ(Tree(page), (std::vector<std::string>{"Region Name", "Line Name", "Quantity"}));
    // Levels only: Ungroup, and nothing to associate.
    buttons = page.ButtonsFor({nRegion, nLine});
    EXPECT_EQ(buttons.group, Caption::Ungroup);
    EXPECT_FALSE(buttons.bAssociateEnabled);
    // A detail column: Associate takes it to the innermost level.
    buttons = page.ButtonsFor({nQuantity});
    EXPECT_EQ(buttons.associate, Caption::Associate);
    EXPECT_TRUE(buttons.bAssociateEnabled);
    page.AssociateButton({nQuantity}, true);
    EXPECT_EQ(Tree(page), (std::vector<std::string>{"Region Name", "Line Name", "  Quantity"}));
    EXPECT_EQ(page.Classify({nQuantity}), Selection::Associated);
    EXPECT_EQ(page.ButtonsFor({nQuantity}).associate, Caption::MakeDetail);
    // A level with a column: a mixture offers Group and Associate.
    EXPECT_EQ(page.Classify({nLine, nQuantity}), Selection::Mixed);
    EXPECT_EQ(page.ButtonsFor({nLine, nQuantity}).group, Caption::Group);
    page.AssociateButton({nQuantity}, false);
    EXPECT_EQ(Tree(page), (std::vector<std::string>{"Region Name", "Line Name", "Quantity"}));
    // A column dropped on a level is associated with it.
    page.Drop({nQuantity}, nQuantity, nRegion);
    EXPECT_EQ(Tree(page), (std::vector<std::string>{"Region Name", "  Quantity", "Line Name"}));
    page.GroupButton({nRegion}, false);
    EXPECT_EQ(page.Classify({nRegion}), Selection::NotAssociated);
}

TEST_F(GroupPageModelTest, LevelsDraggedOntoALevelMoveInSelectionOrderOutwardAndReverseInward) {
    AtQCol* pCity = AddColumn(m_query, "Customers", "City");
    QueryEditModel edit(m_query);
    GroupPageModel page(edit.GetMetaQuery());
    const LONG nRegion = IdOf(edit, "Region Name"), nLine = IdOf(edit, "Line Name"), nCity = IdOf(edit, "City");
    page.GroupButton({nRegion, nLine, nCity}, true);
    ASSERT_EQ(Tree(page), (std::vector<std::string>{"Region Name", "Line Name", "City", "Quantity"}));
    // Outward: line then city onto the region, the line first.
    page.Drop({nLine, nCity}, nCity, nRegion);
    EXPECT_EQ(Tree(page), (std::vector<std::string>{"Line Name", "City", "Region Name", "Quantity"}));
    // Inward: line and city onto the region, the city moved first.
    page.Drop({nLine, nCity}, nLine, nRegion);
    EXPECT_EQ(Tree(page), (std::vector<std::string>{"Region Name", "Line Name", "City", "Quantity"}));
    // Onto the level the selection starts at: nothing moves.
    page.Drop({nLine, nCity}, nLine, nLine);
    EXPECT_EQ(Tree(page), (std::vector<std::string>{"Region Name", "Line Name", "City", "Quantity"}));
    (void)pCity;
}

TEST_F(GroupPageModelTest, PlacingByHandEndsSmartGroupingAndItsBoxPutsTheSummaryBack) {
    Group(m_query, m_pRegion);
    Group(m_query, m_pLine);
    // Placed in the detail rows, the sum follows the innermost level as the
    // query associates it by itself (a sum left unassociated would total
    // the whole report).
    AtQCol* pSum = AddAggregate(m_query, Tok(TokId::Sum), m_pQuantity);
    pSum->SetLevelMode(QColGrouping::Detail, 0, TRUE);
    ASSERT_EQ(pSum->GetAssociationMode(), QColAssociation::Automatic);
    ASSERT_EQ(pSum->GetLevel(), 2);
    QueryEditModel edit(m_query);
    ListMetaQuery& metaQuery = edit.GetMetaQuery();
    GroupPageModel page(metaQuery);
    ASSERT_TRUE(metaQuery.IsSmartGrouping());
    // The box switches it off and on.
    page.ToggleSmartGrouping();
    EXPECT_FALSE(metaQuery.IsSmartGrouping());
    page.ToggleSmartGrouping();
    ASSERT_TRUE(metaQuery.IsSmartGrouping());
    LONG nTotal = -1;
    for (const auto& entry : edit.Columns())
        if (entry.nId != IdOf(edit, "Region Name") && entry.nId != IdOf(edit, "Line Name") &&
            entry.nId != IdOf(edit, "Quantity"))
            nTotal = entry.nId;
    ASSERT_GE(nTotal, 0);
    const LONG nRegion = IdOf(edit, "Region Name"), nLine = IdOf(edit, "Line Name");
    // The summary sits at the innermost level by itself.
    EXPECT_EQ(metaQuery.GetLevelOf(nTotal), nLine);
    // Dropped on the region: computed per region, and smart grouping is off.
    page.Drop({nTotal}, nTotal, nRegion);
    EXPECT_EQ(metaQuery.GetLevelOf(nTotal), nRegion);
    EXPECT_FALSE(metaQuery.IsSmartGrouping());
    // The box on again: the summary goes back where it belongs.
    page.ToggleSmartGrouping();
    EXPECT_TRUE(metaQuery.IsSmartGrouping());
    EXPECT_EQ(metaQuery.GetLevelOf(nTotal), nLine);
    // Group, Ungroup and Make detail give it up too.
    for (int n = 0; n < 3; ++n) {
        if (!metaQuery.IsSmartGrouping()) page.ToggleSmartGrouping();
        ASSERT_TRUE(metaQuery.IsSmartGrouping()) << n;
        if (n == 0) page.GroupButton({IdOf(edit, "Quantity")}, true);
        if (n == 1) page.GroupButton({IdOf(edit, "Quantity")}, false);
        if (n == 2) page.AssociateButton({nTotal}, false);
        EXPECT_FALSE(metaQuery.IsSmartGrouping()) << n;
    }
}

// The levels reordered on the page reach the rows: line names first, then
// the regions within each line.
class GroupPageEngineTest : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        AddColumn(m_query, "Regions", "Region Name");
        AddColumn(m_query, "Product Lines", "Line Name");
        AddColumn(m_query, "Order Lines", "Quantity");
    }
    void TearDown() override {
        m_pCopy.reset();
        m_query.ClearResult();
        m_query.CloseResult();
        EngineQueryTest::TearDown();
    }
    MetaQuerySessionScope m_session;
    AtPowerQuery m_query;
    std::unique_ptr<AtQuery> m_pCopy;
};

TEST_P(GroupPageEngineTest, AGroupLevelDraggedOutwardSortsTheRowsByItFirst) {
    {
        QueryEditModel edit(m_query);
        GroupPageModel page(edit.GetMetaQuery());
        const LONG nRegion = IdOf(edit, "Region Name"), nLine = IdOf(edit, "Line Name");
        page.GroupButton({nRegion, nLine}, true);
        page.Drop({nLine}, nLine, nRegion);
        ASSERT_EQ(Tree(page), (std::vector<std::string>{"Line Name", "Region Name", "Quantity"}));
        const QueryEditModel::Applied applied = edit.Apply();
        ASSERT_NE(applied, QueryEditModel::Applied::Nothing);
        if (applied == QueryEditModel::Applied::IntoWorkingCopy) m_pCopy = edit.TakeWorkingCopy();
    }
    AtQuery& query = m_pCopy ? *m_pCopy : static_cast<AtQuery&>(m_query);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    // The group keys in row order (the quantities within a group come in
    // no order the statement fixes).
    EngineRows keys;
    for (const auto& row : AllRows(query)) keys.push_back({row[0], row[1]});
    EXPECT_TRUE(SameRows(keys, m_oracle.Rows("SELECT r.region_name, pl.line_name FROM regions r "
                                             "JOIN customers c ON c.region_code = r.region_code "
                                             "JOIN orders o ON o.customer_id = c.customer_id "
                                             "JOIN order_lines ol ON ol.order_id = o.order_id "
                                             "JOIN products p ON p.product_id = ol.product_id "
                                             "JOIN product_lines pl ON pl.line_id = p.line_id "
                                             "ORDER BY pl.line_name, r.region_name")));
}

INSTANTIATE_TEST_SUITE_P(Engines, GroupPageEngineTest, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
