// What a drag on the Sort page may move, over a grouped query: a column
// only among the columns of its own level, never a group column, never an
// unsorted one, and onto an unsorted column only while it is the one left.
#include "EngineQueryFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ListMetaQuery.h"
#include "MetaQuerySession.h"
#include "MetaQuerySortList.h"
#include "dialogs/query/model/GroupPageModel.h"
#include "dialogs/query/model/QueryEditModel.h"
#include "dialogs/query/model/SortPageDrag.h"

using namespace sqlq;
using querydlg::CanMoveSortEntryBefore;
using querydlg::DropSortEntries;
using querydlg::GroupPageModel;
using querydlg::QueryEditModel;

namespace {

class SortPageDragTest : public SampleQueryTest {
protected:
    void SetUp() override {
        SampleQueryTest::SetUp();
        for (const auto& [folder, item] : std::vector<std::pair<const char*, const char*>>{
                 {"Regions", "Region Name"}, {"Order Lines", "Quantity"}, {"Products", "Unit Price"},
                 {"Customers", "City"}, {"Customers", "Company Name"}})
            AddColumn(m_query, folder, item);
    }
    static LONG IdOf(QueryEditModel& model, const char* lpszName) {
        for (const auto& entry : model.Columns())
            if (entry.name == lpszName) return entry.nId;
        ADD_FAILURE() << "no column " << lpszName;
        return -1;
    }
    static std::vector<std::string> Order(QueryEditModel& model) {
        std::vector<std::string> names;
        for (const MetaQuerySortList::Entry& entry : model.GetMetaQuery().GetSortList().GetEntries())
            names.emplace_back(model.GetMetaQuery().GetColumn(entry.first).GetName().GetString());
        return names;
    }
    AtPowerQuery m_query;
    MetaQuerySessionScope m_session;
};

TEST_F(SortPageDragTest, AColumnMovesOnlyAmongTheColumnsOfItsLevel) {
    QueryEditModel edit(m_query);
    ListMetaQuery& mq = edit.GetMetaQuery();
    GroupPageModel group(mq);
    const LONG nRegion = IdOf(edit, "Region Name"), nQuantity = IdOf(edit, "Quantity");
    const LONG nPrice = IdOf(edit, "Unit Price"), nCity = IdOf(edit, "City"), nCompany = IdOf(edit, "Company Name");
    // Region Name a level with Quantity under it; the rest detail rows.
    group.GroupButton({nRegion}, true);
    group.AssociateButton({nQuantity}, true);
    for (LONG nId : {nRegion, nQuantity, nPrice, nCity}) ASSERT_TRUE(edit.SetSortDirection(nId, 1));
    ASSERT_EQ(mq.GetSortList().GetDirection(nCompany), 0);

    struct Case {
        LONG nMoved, nTarget;
        bool bAllowed;
        const char* lpszWhy;
    };
    const Case cases[] = {
        {nQuantity, nRegion, true, "an associated column onto its own level"},
        {nQuantity, nPrice, false, "an associated column onto a detail column"},
        {nPrice, nQuantity, false, "a detail column onto an associated one"},
        {nPrice, nRegion, false, "a detail column onto a group column"},
        {nRegion, nPrice, false, "a group column"},
        {nCity, nPrice, true, "a detail column onto a sorted detail column"},
        {nPrice, nCompany, true, "onto the one unsorted column"},
        {nCompany, nPrice, false, "an unsorted column"},
    };
    for (const Case& c : cases) EXPECT_EQ(CanMoveSortEntryBefore(mq, c.nMoved, c.nTarget), c.bAllowed) << c.lpszWhy;

    // Two unsorted columns: neither may be a target.
    ASSERT_TRUE(edit.SetSortDirection(nCity, 0));
    EXPECT_FALSE(CanMoveSortEntryBefore(mq, nPrice, nCompany));

    // A drop moves the columns that may move, and only those.
    ASSERT_TRUE(edit.SetSortDirection(nCity, 1));
    const std::vector<std::string> before = Order(edit);
    mq.SetModified(FALSE);
    EXPECT_FALSE(DropSortEntries(mq, {nRegion}, nPrice));
    EXPECT_TRUE(mq.IsModified());
    EXPECT_EQ(Order(edit), before);
    EXPECT_TRUE(DropSortEntries(mq, {nCity, nRegion}, nPrice));
    const std::vector<std::string> after = Order(edit);
    const auto at = [&](const char* lpszName) { return std::find(after.begin(), after.end(), lpszName) - after.begin(); };
    EXPECT_EQ(at("City") + 1, at("Unit Price"));
    EXPECT_LT(at("Region Name"), at("City"));
}

}  // namespace
