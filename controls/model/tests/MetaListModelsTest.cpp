// The catalog dialogs' hierarchical lists over a small metadata tree: what
// each lists at its top, the texts and the cells it draws.
#include "controls/model/MetaListModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AtExpr.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/testsupport/CatalogTestSupport.h"

namespace {

// Joins the listed texts with single spaces and puts "+" behind each open entry, so one string
// checks order, texts and open state together. A name may hold a space itself: "SALESDB Local
// data" stands for two entries, not three.
std::string Shown(const HierListModel& list) {
    std::string out;
    for (int i = 0; i < list.GetCount(); ++i)
        out += (out.empty() ? "" : " ") + list.GetItemText(i) + (list.IsItemOpen(i) ? "+" : "");
    return out;
}

// Passes the entry's own open state on, because the cells can depend on it: the creator class
// draws kCellClosedParentMark while closed and loses it once open.
std::vector<int> Images(const HierListModel& list, int index) {
    std::vector<int> images;
    list.GetObjectImages(list.GetItemObject(index), list.IsItemOpen(index), images);
    return images;
}

// ToggleSelected works on the current selection, so the entry has to be selected first. A failed
// ASSERT_TRUE leaves only this helper; the calling test is marked failed but runs on.
void OpenAt(HierListModel& list, int index) {
    list.SetCurSel(index);
    ASSERT_TRUE(list.ToggleSelected());
}

// SALESDB -> NORTH -> SALES -> ORDERS (ID, PRICE), CUSTOMERS (ID, NAME)
class MetaListsTest : public ::testing::Test {
protected:
    // The source captures the fixture and reads the root anew on each call, so a list made with it
    // must not be used after the fixture is gone. The tests keep their lists as locals, which end
    // first.
    AtMetaListModel::RootSource Root() {
        return [this] { return tree.root.get(); };
    }
    SampleTree tree;
};

// SALESDB, NORTH and SALES each offer one member only, so Rebuild descends through all three and
// stops at SALES, where two tables give the first real choice.
TEST_F(MetaListsTest, ALevelWithoutChoiceIsSteppedThroughToTheTables) {
    AtMetaListModel list(false, false, Root());
    list.Rebuild();
    EXPECT_EQ(Shown(list), "ORDERS CUSTOMERS");
    EXPECT_EQ(list.GetItemKind(0), 7);
    EXPECT_FALSE(list.IsExpandable(list.GetItemObject(0)));  // no columns shown
    EXPECT_EQ(Images(list, 0), std::vector<int>{kCellTable});
    // Going up lists the schema's parent level with the schema in it.
    list.ShowObject(tree.sales, false, true);
    EXPECT_EQ(Shown(list), "SALESDB+ NORTH+ SALES");
    EXPECT_EQ(Images(list, 0), std::vector<int>{kCellDatabase});
    EXPECT_EQ(Images(list, 2), std::vector<int>{kCellSchemaLevel});
}

// Opening a table narrows the list to that table and its columns, so CUSTOMERS disappears at the
// first step and returns when ORDERS is closed again.
TEST_F(MetaListsTest, ColumnsShownUnderAnOpenedTable) {
    AtMetaListModel list(true, true, Root());
    list.Rebuild();
    OpenAt(list, 0);
    EXPECT_EQ(Shown(list), "ORDERS+ ID PRICE");
    EXPECT_EQ(list.GetItemKind(1), 8);
    EXPECT_EQ(Images(list, 1), std::vector<int>{kCellColumn});
    // The opened table is selected: a double click closes it again.
    EXPECT_TRUE(list.OnDoubleClick());
    EXPECT_EQ(Shown(list), "ORDERS CUSTOMERS");
}

TEST_F(MetaListsTest, TwoTopMembersAreListedAndLocalTablesShowTheirFileName) {
    // A second member under the root creates a choice at the very top, so the descent stops there
    // and SALESDB is listed closed instead of being stepped through.
    auto* local = new AtTblParent("Local data", tree.root.get(), "", "", "");
    auto* file = new AtDbTable("C:\\data\\q1.old", local);
    AtMetaListModel list(false, false, Root());
    list.Rebuild();
    EXPECT_EQ(Shown(list), "SALESDB Local data");
    EXPECT_EQ(Images(list, 1), std::vector<int>{kCellFileLevel});
    OpenAt(list, 1);
    // Only the file name is shown, without its folder and with the extension .zmb in place of the
    // stored one: "C:\data\q1.old" reads "q1.zmb".
    EXPECT_EQ(Shown(list), "Local data+ q1.zmb");
    file->SetAlias("Quarter");
    // The alias shows up without a Rebuild, since the text is fetched from the table when asked
    // for.
    EXPECT_EQ(list.GetItemText(1), "Quarter (q1.zmb)");
}

TEST_F(MetaListsTest, TableAccessMarksDeniedAndFilteredObjectsAndListsWhatTheParentMayReach) {
    AtUserProfile creator("Creator", nullptr);
    auto* sales = new AtUserProfile("Sales", nullptr);
    // Sales has to hang under Creator, because the list for Sales also depends on what its parent
    // class is denied or has filtered.
    ASSERT_TRUE(creator.AddChildProfile(sales));
    sales->SetMetaPermitted(tree.orders, FALSE);
    creator.SetTableFilter(tree.customers, new AtExpr());

    TableAccessListModel list(true, Root());
    list.SetUserClass(sales);
    list.Rebuild();
    EXPECT_EQ(Shown(list), "SALESDB+ NORTH+ SALES+ ORDERS CUSTOMERS");  // the path stays listed
    EXPECT_EQ(Images(list, 3), (std::vector<int>{kCellTable, kCellDeniedMark}));
    // The filter was set on Creator, not on Sales: the child class shows a filter it takes over
    // from its parent.
    EXPECT_EQ(Images(list, 4), (std::vector<int>{kCellTable, kCellFilterMark}));

    // What the parent class is denied is not listed; one table left: the
    // path ends at it.
    creator.SetMetaPermitted(tree.customers, FALSE);
    // The rights changed after the list was filled, so it is filled again before the check. ORDERS
    // stays although Sales is denied it, because only a denial at the parent removes an entry.
    list.Rebuild();
    EXPECT_EQ(Shown(list), "SALESDB+ NORTH+ SALES+ ORDERS+");
}

// The entry index alone does not tell a table from a joined table: with Orders open, entry 1 is
// Customers as a partner in the join, no longer the top-level table of the first Shown check.
TEST_F(MetaListsTest, JoinListShowsEachTablesJoinsAsLeaves) {
    AtMap map;
    AtPath* pJoin = map.NewJoin(tree.orders, tree.customers);
    ASSERT_NE(pJoin, nullptr);
    JoinListModel list(false, tree.root.get(), &map);
    list.Rebuild();
    EXPECT_EQ(Shown(list), "Orders Customers");
    OpenAt(list, 0);
    EXPECT_EQ(Shown(list), "Orders+ Customers");
    EXPECT_TRUE(list.IsJoinedTableEntry(1));
    EXPECT_EQ(list.GetEntryPath(1), pJoin);
    EXPECT_EQ(Images(list, 1), std::vector<int>{kCellJoinedWithoutCondition});
    EXPECT_EQ(list.GetCurrentOpenObject(), tree.orders);
    // A joined table cannot open: its double click reaches the dialog.
    list.SetCurSel(1);
    EXPECT_FALSE(list.OnDoubleClick());
    // The list stands on Orders, so the pair seen from Customers has no entry. The selection
    // starts on entry 1, which makes the move to entry 0 visible.
    list.SelectJoin(tree.customers, tree.orders);  // not listed: the first entry
    EXPECT_EQ(list.GetCurSel(), 0);
    list.RemoveJoin(pJoin);
    // Orders stays open with nothing under it; losing its last join does not lead back to the list
    // of all tables.
    EXPECT_EQ(Shown(list), "Orders+");
    EXPECT_EQ(list.FindJoinedNode(tree.customers, tree.orders), nullptr);
    // An index that names no entry yields the root object rather than null.
    EXPECT_EQ(list.GetEntryObjectOrRoot(-1), tree.root.get());
}

// The second argument is the position to insert at. Customers at 0 pushes Orders down to 1, then
// Items at 1 lands between the two. The results of AddTable and RemoveTable tell whether the list
// changed.
TEST_F(MetaListsTest, SelectTableListKeepsEachTableOnce) {
    SelectTableListModel list(true);
    EXPECT_TRUE(list.AddTable(tree.orders, 0));  // past the entries: appended
    EXPECT_TRUE(list.AddTable(tree.customers, 0));
    EXPECT_FALSE(list.AddTable(tree.orders, 0));  // already listed: nothing changes
    EXPECT_EQ(Shown(list), "Customers Orders");
    auto* pOther = new AtDbTable("ITEMS", tree.sales);
    EXPECT_TRUE(list.AddTable(pOther, 1));
    EXPECT_EQ(Shown(list), "Customers Items Orders");
    EXPECT_TRUE(list.RemoveTable(tree.customers));
    EXPECT_FALSE(list.RemoveTable(tree.customers));
    EXPECT_EQ(Shown(list), "Items Orders");
}

TEST_F(MetaListsTest, TableListShowsTheTablesOfTheDatabase) {
    // With the database as root, the levels below it are not listed; its tables appear directly.
    TableListModel list(false, tree.db);
    list.Rebuild();
    EXPECT_EQ(Shown(list), "Orders Customers");
    EXPECT_EQ(list.GetParentObject(tree.north), nullptr);  // the database is the list's root
}

TEST(UserClassListTest, ClassesWithTheirMarks) {
    AtUserProfile creator("Creator", nullptr);
    auto* a = new AtUserProfile("Analysts", nullptr);
    auto* b = new AtUserProfile("Buyers", nullptr);
    ASSERT_TRUE(creator.AddChildProfile(a));
    ASSERT_TRUE(creator.AddChildProfile(b));
    // A child class turns Analysts into a parent class with the closed mark, while Buyers stays a
    // leaf and shows only the mark that comes from its flag.
    ASSERT_TRUE(a->AddChildProfile(new AtUserProfile("Juniors", nullptr)));
    b->SetFlags(AtUserProfile::OPTION_FROM_MASTER, TRUE);

    UserClassListModel list(false, nullptr);
    // SetRoot fills the list itself, so no Rebuild follows.
    list.SetRoot(&creator, true);
    EXPECT_EQ(Shown(list), "Creator");
    EXPECT_EQ(Images(list, 0), (std::vector<int>{kCellCreatorClass, kCellClosedParentMark}));
    OpenAt(list, 0);
    EXPECT_EQ(Shown(list), "Creator+ Analysts Buyers");
    EXPECT_EQ(Images(list, 0), std::vector<int>{kCellCreatorClass});
    EXPECT_EQ(Images(list, 1), (std::vector<int>{kCellParentClass, kCellClosedParentMark}));
    EXPECT_EQ(Images(list, 2), (std::vector<int>{kCellLeafClass, kCellUserClassMark}));
}

TEST(MetaObjectKindTest, KindsAndTheSimpleTableRule) {
    SampleTree tree;
    auto* unsettled = new AtTblParent("U", tree.db, AT_LEVEL_UNSETTLED);
    auto* folder = new AtTblParent("F", tree.root.get(), AT_LEVEL_LOCAL_FOLDER);
    struct Case {
        const AtMeta* pMeta;
        int kind;
        int cell;
    };
    // An unsettled level counts as a schema level, kind 6. The cell is coarser than the kind:
    // kinds 1, 5 and 8 share kCellLevel. The column gets that cell from this function too,
    // although the list of columns draws kCellColumn.
    for (const Case& c : {Case{tree.root.get(), 1, kCellLevel}, Case{tree.db, 2, kCellDatabase},
                          Case{tree.north, 5, kCellLevel}, Case{tree.sales, 6, kCellSchemaLevel},
                          Case{unsettled, 6, kCellSchemaLevel}, Case{folder, 4, kCellFileLevel},
                          Case{tree.orders, 7, kCellTable}, Case{tree.price, 8, kCellLevel}}) {
        EXPECT_EQ(MetaObjectKind(c.pMeta), c.kind) << c.pMeta->GetName();
        EXPECT_EQ(MetaImageForObject(c.pMeta), c.cell) << c.pMeta->GetName();
    }
}

}  // namespace
