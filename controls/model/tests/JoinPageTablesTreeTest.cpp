// The join page's tables tree: its two folders, the tables under them and
// the joins of a table, filled as they open.
#include "controls/model/JoinPageTablesTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/testsupport/CatalogTestSupport.h"

namespace {

// Joins the texts of the direct children in tree order, so one comparison covers number, order and
// duplicates. Deeper levels are left out, and an item without children gives an empty string.
std::string Children(const TreeItemBook& tree, TreeItem item) {
    std::string out;
    for (TreeItem child : tree.GetChildren(item)) out += (out.empty() ? "" : ", ") + tree.GetItemText(child);
    return out;
}

// SALESDB -> NORTH -> SALES -> ORDERS, CUSTOMERS; beside SALESDB a second
// database with ITEMS; the map joins ORDERS with CUSTOMERS.
class JoinPageTablesTreeTest : public ::testing::Test {
protected:
    JoinPageTablesTreeTest() {
        auto* other = new AtDBase("STOCKDB", "phys", "host", "DB", "sec", tree.root.get());
        items = new AtDbTable("ITEMS", other);
        map.NewJoin(tree.orders, tree.customers);
    }
    // Looks at direct children only and returns the first match, so a text listed twice gives the
    // earlier item. Without a match the result is kNoTreeItem, so a folder has to be expanded
    // before its tables are looked up.
    TreeItem Find(TreeItem parent, const std::string& text) const {
        for (TreeItem child : book.GetChildren(parent))
            if (book.GetItemText(child) == text) return child;
        return kNoTreeItem;
    }

    // Declared before the map, so it is built first and destroyed last: the map's join refers to
    // tables that belong to this tree.
    SampleTree tree;
    AtDbTable* items;
    AtMap map;
    // The tests pass the book's address to a local PathsTreeUtil, which is gone before the fixture
    // destroys the book.
    TreeItemBook book;
};

TEST_F(JoinPageTablesTreeTest, WithoutACatalogNothingIsRegisteredOrInserted) {
    PathsTreeUtil tables(nullptr, nullptr, {}, &book);
    EXPECT_FALSE(tables.HasCatalog());
    tables.Populate();
    EXPECT_EQ(book.GetRoot(), kNoTreeItem);
    EXPECT_TRUE(tables.GetCatalogTables().empty());
}

TEST_F(JoinPageTablesTreeTest, TheFoldersListTheQueryTablesAndEveryCatalogTable) {
    PathsTreeUtil tables(tree.root.get(), &map,
                         [this](CObList& list) {
                             list.AddTail(tree.orders);
                             list.AddTail(tree.orders);  // listed twice: shown twice
                         },
                         &book);
    tables.Populate();
    const TreeItem queryTables = book.GetRoot();
    ASSERT_NE(queryTables, kNoTreeItem);
    const TreeItem catalogTables = book.GetNextSibling(queryTables);
    EXPECT_EQ(book.GetItemText(queryTables), ZelGetString(IDS_JOINPAGE_QUERY_TABLES));
    EXPECT_EQ(book.GetItemText(catalogTables), ZelGetString(IDS_JOINPAGE_CATALOG_TABLES));
    EXPECT_TRUE(book.IsBold(queryTables));
    // "Query Tables" opens at once and fills itself.
    EXPECT_TRUE(book.IsExpanded(queryTables));
    EXPECT_EQ(Children(book, queryTables), "ORDERS, ORDERS");
    EXPECT_FALSE(book.IsExpanded(catalogTables));

    // A folder gets its items when it opens, so this call has to come before its children are
    // read.
    book.Expand(catalogTables, kTreeExpanded);
    // Every table of every database and level, in metadata order.
    EXPECT_EQ(Children(book, catalogTables), "ORDERS, CUSTOMERS, ITEMS");
    EXPECT_EQ(book.GetImage(Find(catalogTables, "ITEMS")), PathsTreeUtil::kTableImage);
}

TEST_F(JoinPageTablesTreeTest, ATableShowsItsJoinsAndATableWithoutJoinsStaysEmpty) {
    // Even with no query callback the first folder is inserted, which is why the catalog folder is
    // still found as the root's next sibling.
    PathsTreeUtil tables(tree.root.get(), &map, {}, &book);
    tables.Populate();
    const TreeItem catalogTables = book.GetNextSibling(book.GetRoot());
    book.Expand(catalogTables, kTreeExpanded);
    const TreeItem orders = Find(catalogTables, "ORDERS");
    book.Expand(orders, kTreeExpanded);
    // Exactly one join is required before front() is called, which must not be used on an empty
    // list.
    ASSERT_EQ(book.GetChildren(orders).size(), 1u);
    const TreeItem join = book.GetChildren(orders).front();
    EXPECT_EQ(book.GetImage(join), PathsTreeUtil::kJoinImage);
    // The cast is unchecked: it relies on the book holding a PathsTreeNode as this item's object.
    auto* pJoin = static_cast<PathsTreeNode*>(book.GetObject(join));
    ASSERT_NE(pJoin, nullptr);
    ASSERT_NE(pJoin->pPath, nullptr);
    EXPECT_NE(pJoin->pPath, map.FindEntry(tree.orders, tree.customers));  // a copy of the map's entry
    EXPECT_TRUE(pJoin->pPath->ConnectsTables(tree.orders, tree.customers));
    // The join knows both its tables (the metadata copy's), listed first.
    ASSERT_NE(pJoin->pTable, nullptr);
    ASSERT_NE(pJoin->pJoinedTable, nullptr);
    // Compared by name and not by address, because these tables belong to the metadata copy and
    // need not be the fixture's own objects.
    EXPECT_EQ(std::string(pJoin->pTable->GetName()), "ORDERS");
    EXPECT_EQ(std::string(pJoin->pJoinedTable->GetName()), "CUSTOMERS");

    const TreeItem itemsItem = Find(catalogTables, "ITEMS");
    book.Expand(itemsItem, kTreeExpanded);
    EXPECT_TRUE(book.GetChildren(itemsItem).empty());
    EXPECT_FALSE(book.ItemHasChildren(itemsItem));
}

TEST_F(JoinPageTablesTreeTest, RefreshQueryTablesReadsTheQueryAgain) {
    AtTable* pUsed = tree.orders;
    // The callback captures pUsed by reference, so the assignment below changes what the next
    // reading of the query delivers; a capture by value would keep giving ORDERS.
    PathsTreeUtil tables(tree.root.get(), &map, [&pUsed](CObList& list) { list.AddTail(pUsed); }, &book);
    EXPECT_EQ(tables.GetQueryTables(), std::vector<AtTable*>{tree.orders});
    pUsed = tree.customers;
    tables.RefreshQueryTables();
    // The list holds CUSTOMERS alone: a refresh replaces the earlier ORDERS and does not append to
    // it.
    EXPECT_EQ(tables.GetQueryTables(), std::vector<AtTable*>{tree.customers});
}

}  // namespace
