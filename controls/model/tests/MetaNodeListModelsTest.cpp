// The catalog side of the Tables dialog over a node tree without a
// database: the levels without choice stepped through with the path shown,
// removed nodes left out, the three pages' texts, key and not-found marks,
// and local-data levels kept off the qualification page.
#include "controls/model/MetaNodeListModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/model/MetaListModels.h"

namespace {

std::string Shown(const HierListModel& list) {
    std::string out;
    for (int i = 0; i < list.GetCount(); ++i)
        out += (out.empty() ? "" : " | ") + list.GetItemText(i) + (list.IsItemOpen(i) ? "+" : "");
    return out;
}

std::vector<int> Images(const HierListModel& list, int index) {
    std::vector<int> images;
    list.GetObjectImages(list.GetItemObject(index), list.IsItemOpen(index), images);
    return images;
}

// Sales DB -> SALES -> ORDERS (ID key, PRICE), CUSTOMERS (NAME)
class MetaDestListTest : public ::testing::Test {
protected:
    void SetUp() override {
        pDb = tree.AddNewNode("Sales DB", META_KIND_DATABASE, 0, FALSE, nullptr, nullptr);
        pSchema = tree.AddNewNode("SALES", META_KIND_SCHEMA, 0, FALSE, pDb, nullptr);
        pOrders = tree.AddNewNode("ORDERS", META_KIND_TABLE, 0, FALSE, pSchema, nullptr);
        pId = tree.AddNewNode("ID", META_KIND_COLUMN, 4, FALSE, pOrders, nullptr);
        tree.AddNewNode("PRICE", META_KIND_COLUMN, 8, FALSE, pOrders, nullptr);
        pCustomers = tree.AddNewNode("CUSTOMERS", META_KIND_TABLE, 0, FALSE, pSchema, nullptr);
        tree.AddNewNode("NAME", META_KIND_COLUMN, 1, FALSE, pCustomers, nullptr);
        pId->SetKey(1);
    }
    MetaDestListModel::TopSource Top() {
        return [this] { return tree.GetTopNodes(); };
    }

    // A table without columns must not reach for a database here.
    MetaSqlEnvironmentScope m_none{nullptr};
    MetaTree tree;
    MetaTreeNode* pDb = nullptr;
    MetaTreeNode* pSchema = nullptr;
    MetaTreeNode* pOrders = nullptr;
    MetaTreeNode* pId = nullptr;
    MetaTreeNode* pCustomers = nullptr;
};

TEST_F(MetaDestListTest, TheEditPageOpensThePathToTheTablesAndMarksKeysAndNodesNotFound) {
    MetaDestListModel list(true, META_DEST_NAMES, Top());
    list.Rebuild();
    EXPECT_EQ(Shown(list), "Sales DB+ | SALES+ | ORDERS | CUSTOMERS");
    EXPECT_EQ(list.GetItemKind(2), META_KIND_TABLE);
    EXPECT_EQ(Images(list, 0), std::vector<int>{kCellDatabase});
    EXPECT_EQ(Images(list, 1), std::vector<int>{kCellSchemaLevel});
    EXPECT_EQ(Images(list, 2), std::vector<int>{kCellTable});

    // A table opens on its columns; the key column carries its mark.
    list.SetSel(2, true);
    ASSERT_TRUE(list.ToggleSelected());
    EXPECT_EQ(Shown(list), "Sales DB+ | SALES+ | ORDERS+ | ID | PRICE");
    EXPECT_EQ(Images(list, 3), (std::vector<int>{kCellColumn, kCellKeyMark}));
    EXPECT_EQ(Images(list, 4), std::vector<int>{kCellColumn});
    // The opened table stays selected; a click on the key column alone.
    list.ClearSelection();
    list.SetSel(3, true);
    EXPECT_EQ(list.GetSelectedNodes(), std::vector<MetaTreeNode*>{pId});

    // Checked against the database and not found: tables and other nodes
    // get their own marks.
    pOrders->SetValid(0);
    pSchema->SetValid(0);
    list.Rebuild();
    EXPECT_EQ(Images(list, 1), (std::vector<int>{kCellSchemaLevel, kCellNodeNotFoundMark}));
    EXPECT_EQ(Images(list, 2), (std::vector<int>{kCellTable, kCellTableNotFoundMark}));

    // A node marked removed is not listed; a level left with one table
    // still opens on it.
    pCustomers->SetState(META_NODE_REMOVED);
    list.Rebuild();
    EXPECT_EQ(Shown(list), "Sales DB+ | SALES+ | ORDERS");
}

TEST_F(MetaDestListTest, TheQualificationAndWeightPagesNameTablesTheirWayAndOpenNone) {
    // Local files sit beside the database: the edit page has two top
    // entries, the qualification page leaves the local level out.
    MetaTreeNode* pLocal = tree.AddNewNode("Local data", META_KIND_LOCAL_DATABASE, 0, FALSE, nullptr, nullptr);
    tree.AddNewNode("q1.zmb", META_KIND_TABLE, 0, FALSE, pLocal, nullptr);
    pOrders->SetQualificationLevels(1);
    pCustomers->SetWeight(12);
    struct Case {
        MetaDestTextMode mode;
        const char* lpszShown;
    };
    const Case cases[] = {
        {META_DEST_NAMES, "Sales DB | Local data"},
        {META_DEST_QUALIFIED, "Sales DB+ | SALES+ | ORDERS (SALES.ORDERS) | CUSTOMERS (SALES.CUSTOMERS)"},
        {META_DEST_WEIGHTED, "Sales DB | Local data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        MetaDestListModel list(true, c.mode, Top());
        list.Rebuild();
        EXPECT_EQ(Shown(list), c.lpszShown);
        if (c.mode == META_DEST_NAMES) {
            EXPECT_EQ(Images(list, 1), std::vector<int>{kCellFileLevel});
        }
        EXPECT_EQ(list.IsExpandable(pOrders), c.mode == META_DEST_NAMES);
    }
    // The weight page opens the database on its levels and shows weights.
    MetaDestListModel weights(true, META_DEST_WEIGHTED, Top());
    weights.ShowObject(pSchema, true, false);
    EXPECT_EQ(Shown(weights), "Sales DB+ | SALES+ | ORDERS   (5) | CUSTOMERS   (12)");
}

}  // namespace
