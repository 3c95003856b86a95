// The Tables dialog's node tree without a database: names and display
// texts, qualification and weight limits, removing nodes, key toggling,
// renaming a local-data folder and merging reader records.
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "catalog/metareader/MetaTreeNode.h"

#include <gtest/gtest.h>

namespace {

// GetDisplayName fills a CString it is given; returning that by value lets an expectation stay on
// one line, and the temporary lives until the comparison is done.
CString Display(const MetaTreeNode& node) {
    CString text;
    node.GetDisplayName(text);
    return text;
}
CString Qualified(const MetaTreeNode& node) {
    CString text;
    node.GetQualifiedDisplayName(text);
    return text;
}

// A columns-less table must not reach for a database in these tests.
class NoDatabase : public ::testing::Test {
protected:
    // As a fixture member this is constructed before each test body and destroyed after it, so
    // trees are built, changed and torn down with no environment set.
    MetaSqlEnvironmentScope m_none{nullptr};
};

TEST_F(NoDatabase, NamesDisplayTextsAndQualification) {
    MetaTree tree;
    MetaTreeNode* pDb = tree.AddNewNode("Sales DB", META_KIND_DATABASE, 0, FALSE, nullptr, nullptr);
    MetaTreeNode* pSchema = tree.AddNewNode("SALES", META_KIND_SCHEMA, 0, FALSE, pDb, nullptr);
    // The last argument is the alias. With one, the display text is the alias followed by the name
    // in parentheses, and GetMatchName answers the alias rather than ORDERS.
    MetaTreeNode* pTable = tree.AddNewNode("ORDERS", META_KIND_TABLE, 0, FALSE, pSchema, "O1");
    MetaTreeNode* pEmpty = tree.AddNewNode("", META_KIND_TABLE, 0, FALSE, pSchema, nullptr);

    EXPECT_STREQ(pDb->GetDefinitionName(), "Sales DB");
    // An empty name reads back as a single blank, not as an empty string.
    EXPECT_STREQ(pEmpty->GetName(), " ");
    EXPECT_STREQ(Display(*pTable), "O1 (ORDERS)");
    EXPECT_STREQ(pTable->GetMatchName(), "O1");
    // The table is the third node on its path, yet its depth is 1: SALES can qualify its name, the
    // database does not count. A new table starts fully qualified, so it shows SALES.ORDERS.
    EXPECT_EQ(pTable->GetDepth(), 1);
    EXPECT_STREQ(Qualified(*pTable), "O1 (ORDERS) (SALES.ORDERS)");
    // FALSE takes one level away, TRUE gives it back. Going from 1 to 0 turns SALES.ORDERS into
    // ORDERS; at 0 nothing more can be removed, and at 1, the depth, nothing more can be added.
    pTable->ChangeQualification(FALSE);
    EXPECT_EQ(pTable->GetQualificationLevels(), 0);
    EXPECT_STREQ(Qualified(*pTable), "O1 (ORDERS) (ORDERS)");
    EXPECT_TRUE(pTable->CanQualifyMore());
    EXPECT_FALSE(pTable->CanQualifyLess());
    pTable->ChangeQualification(TRUE);
    EXPECT_EQ(pTable->GetQualificationLevels(), 1);
    EXPECT_STREQ(Qualified(*pTable), "O1 (ORDERS) (SALES.ORDERS)");
    EXPECT_FALSE(pTable->CanQualifyMore());

    EXPECT_EQ(pTable->GetWeight(), META_WEIGHT_DEFAULT);
    // Starts one below the maximum and raises twice through the database node: the first step
    // reaches the limit, the second must stay there. It also shows that a container passes the
    // change down to the tables beneath it.
    pTable->SetWeight(META_WEIGHT_MAX - 1);
    pDb->ChangeWeight(TRUE);
    pDb->ChangeWeight(TRUE);
    EXPECT_EQ(pTable->GetWeight(), META_WEIGHT_MAX);
    EXPECT_TRUE(pSchema->CanDecreaseWeight());
    // The same at the lower end: 2 becomes 1, and the second decrease leaves it at 1, the value
    // the weighted display text shows in its last parentheses.
    pTable->SetWeight(2);
    pTable->ChangeWeight(FALSE);
    pTable->ChangeWeight(FALSE);
    EXPECT_EQ(pTable->GetWeight(), META_WEIGHT_MIN);
    CString weighted;
    pTable->GetWeightedDisplayName(weighted);
    EXPECT_STREQ(weighted, "O1 (ORDERS)   (1)");
}

TEST_F(NoDatabase, ExistingNodesAnswerByTheirObjects) {
    AtRoot root;
    auto* pDb = new AtDBase("Sample", "sample.db", "", "SL", "", &root);
    // Each object is attached to its parent by its constructor, so RebuildFrom can reach all of
    // them from the root; the test deletes none of them itself.
    auto* pSchema = new AtTblParent("SALES", pDb, AT_LEVEL_SCHEMA);
    auto* pTable = new AtDbTable("ORDERS", pSchema, FALSE, "O1");
    pTable->SetWeight(7);
    auto* pColumn = new AtColumn("ID", pTable, 5);
    pColumn->SetKey(TRUE);
    new AtTblParent("NEW", pDb, AT_LEVEL_UNSETTLED);

    MetaTree tree;
    tree.RebuildFrom(&root);
    MetaTreeNode* pDbNode = tree.FirstDatabase();
    ASSERT_NE(pDbNode, nullptr);
    EXPECT_STREQ(pDbNode->GetDefinitionName(), "Sample");
    // The last argument asks for an exact match of case. Further down, "o1" finds the table
    // through its alias O1 when it is FALSE and finds nothing when it is TRUE.
    MetaTreeNode* pSchemaNode = MetaTree::FindByName(pDbNode->GetChildren(), "SALES", TRUE);
    ASSERT_NE(pSchemaNode, nullptr);
    EXPECT_EQ(pSchemaNode->GetKind(), META_KIND_SCHEMA);
    EXPECT_EQ(MetaTree::FindByName(pDbNode->GetChildren(), "NEW", TRUE)->GetKind(), META_KIND_LEVEL);
    MetaTreeNode* pTableNode = MetaTree::FindByName(pSchemaNode->GetChildren(), "o1", FALSE);
    ASSERT_NE(pTableNode, nullptr);
    EXPECT_EQ(MetaTree::FindByName(pSchemaNode->GetChildren(), "o1", TRUE), nullptr);
    EXPECT_EQ(pTableNode->GetWeight(), 7);
    EXPECT_TRUE(pTableNode->HasAlias());
    EXPECT_STREQ(Display(*pTableNode), "O1 (ORDERS)");
    MetaTreeNode* pColumnNode = pTableNode->GetChildren()->front().get();
    EXPECT_EQ(pColumnNode->IsKey(), 1u);
    EXPECT_EQ(pColumnNode->GetDataType(), 5);
    EXPECT_STREQ(Display(*pColumnNode), "ID");

    CObList columns;
    // Collects the catalog's own AtColumn objects rather than nodes, hence the comparison by
    // pointer.
    pDbNode->CollectColumns(columns);
    ASSERT_EQ(columns.GetCount(), 1);
    EXPECT_EQ(columns.GetHead(), pColumn);

    // Renaming touches only the node; changing case renames the objects
    // below at once, the node's own object not.
    pTableNode->Rename("ORDERS2", "O2");
    EXPECT_STREQ(pTableNode->GetName(), "ORDERS2");
    EXPECT_STREQ(pTable->GetName(), "ORDERS");
    // 0 selects lower case. The table object becomes "orders" and not "orders2": the new case is
    // applied to the object's own name, and the name given to the node by Rename does not leak
    // into it.
    pSchemaNode->ChangeCase(0);
    EXPECT_STREQ(pTable->GetName(), "orders");
    EXPECT_STREQ(pColumn->GetName(), "id");
    EXPECT_STREQ(pSchema->GetName(), "SALES");
}

TEST_F(NoDatabase, RemovingNodesClimbsThroughEmptyContainers) {
    AtRoot root;
    auto* pDb = new AtDBase("Sample", "", "", "SL", "", &root);
    auto* pKeep = new AtTblParent("KEEP", pDb, AT_LEVEL_SCHEMA);
    new AtDbTable("A", pKeep);
    auto* pGone = new AtTblParent("GONE", pDb, AT_LEVEL_SCHEMA);
    new AtDbTable("B", pGone);

    MetaTree tree;
    tree.RebuildFrom(&root);
    MetaTreeNode* pDbNode = tree.FirstDatabase();
    MetaTreeNode* pGoneNode = MetaTree::FindByName(pDbNode->GetChildren(), "GONE", TRUE);
    MetaTreeNode* pB = pGoneNode->GetChildren()->front().get();
    // A new table never expanded: removing it must not fetch its columns.
    MetaTreeNode* pNew = tree.AddNewNode("C", META_KIND_TABLE, 0, FALSE, pGoneNode, nullptr);
    EXPECT_TRUE(MetaTree::HasNewNodes(tree.GetTopNodes()));

    // With both tables gone, GONE has no live child and is removed too; the climb stops at the
    // database because KEEP still has a table. The result is that surviving ancestor. pNew is
    // deleted by this call and must not be used afterwards, while pB is only marked and can still
    // be asked.
    EXPECT_EQ(tree.RemoveNodes({pNew, pB}), pDbNode);
    EXPECT_EQ(pB->GetState(), META_NODE_REMOVED);
    EXPECT_EQ(pGoneNode->GetState(), META_NODE_REMOVED);
    EXPECT_EQ(pGoneNode->GetChildren()->size(), 1u) << "the new table is deleted, the existing one marked";
    EXPECT_FALSE(MetaTree::HasNewNodes(tree.GetTopNodes()));
    // Removed nodes stay in the child list, so live children have to be counted separately: only
    // KEEP is left. FindByName passes over removed nodes as well.
    EXPECT_EQ(pDbNode->CountLiveChildren(), 1);
    EXPECT_EQ(MetaTree::FindByName(pDbNode->GetChildren(), "GONE", TRUE), nullptr);
    // A removed node no longer answers with its object's name: the name reads as a blank and the
    // display text is empty.
    EXPECT_STREQ(pB->GetName(), " ");
    EXPECT_STREQ(Display(*pB), "");

    // Removing the last table of the last schema reaches the top.
    MetaTreeNode* pKeepNode = MetaTree::FindByName(pDbNode->GetChildren(), "KEEP", TRUE);
    // A null result means that no ancestor survived: KEEP empties, and then the database does.
    EXPECT_EQ(tree.RemoveNodes({pKeepNode->GetChildren()->front().get()}), nullptr);
    EXPECT_EQ(pDbNode->GetState(), META_NODE_REMOVED);
}

TEST_F(NoDatabase, ToggleKeysFollowsTheLastColumn) {
    MetaTree tree;
    MetaTreeNode* pTable = tree.AddNewNode("T", META_KIND_TABLE, 0, FALSE, nullptr, nullptr);
    // An empty list of its own counts as columns already read, so adding children has nothing to
    // fetch.
    pTable->SetChildren(std::make_unique<MetaNodeList>());
    MetaTreeNode* pA = pTable->AddNewChild("A", META_KIND_COLUMN, 5, FALSE, nullptr);
    MetaTreeNode* pB = pTable->AddNewChild("B", META_KIND_COLUMN, 5, FALSE, nullptr);
    pB->SetKey(1);
    // B is last and is a key, so both marks are cleared although A had none; had A decided, both
    // would now be set. On the second call B is unmarked, so both become keys and the sum is 2.
    MetaTree::ToggleKeys({pA, pB});
    EXPECT_EQ(pA->IsKey() + pB->IsKey(), 0u);
    MetaTree::ToggleKeys({pA, pB});
    EXPECT_EQ(pA->IsKey() + pB->IsKey(), 2u);
    // An empty selection has no last column to follow and must simply do nothing.
    MetaTree::ToggleKeys({});
}

TEST_F(NoDatabase, RenamingALocalFolderMovesItsTables) {
    MetaTree tree;
    MetaTreeNode* pFolder = tree.AddNewNode("C:\\data", META_KIND_LOCAL_FOLDER, 0, FALSE, nullptr, nullptr);
    MetaTreeNode* pTable = tree.AddNewNode("C:\\data\\sales.zmb", META_KIND_TABLE, 0, FALSE, pFolder, "S");
    pTable->SetChildren(std::make_unique<MetaNodeList>());
    // The result is a pointer that can be null, so it is checked before it is dereferenced below.
    // For a table in a local folder the node's name is the whole path, and the display text uses
    // the file name instead.
    ASSERT_NE(pTable->GetFileDisplayName(), nullptr);
    EXPECT_STREQ(*pTable->GetFileDisplayName(), "sales.zmb");
    EXPECT_STREQ(Display(*pTable), "S (sales.zmb)");
    // Renaming the folder replaces the leading path in each table's name, C:\data by D:\new here,
    // and leaves the file name and the alias S as they are.
    pFolder->Rename("D:\\new", nullptr);
    EXPECT_STREQ(pTable->GetName(), "D:\\new\\sales.zmb");
    EXPECT_STREQ(pTable->GetMatchName(), "S");
    CString local;
    // Drops the folder and replaces the extension: D:\x\sales.old gives sales.zmb.
    LocalTableName("D:\\x\\sales.old", local);
    EXPECT_STREQ(local, "sales.zmb");
}

TEST_F(NoDatabase, MergingTheSameRecordsTwiceAddsNothing) {
    MetaRecord schema("SALES", META_KIND_SCHEMA, nullptr);
    schema.children = std::make_unique<MetaRecordList>();
    schema.children->push_back(std::make_unique<MetaRecord>("ORDERS", META_KIND_TABLE, &schema));
    MetaRecord* pOrders = schema.children->back().get();
    pOrders->children = std::make_unique<MetaRecordList>();
    pOrders->children->push_back(std::make_unique<MetaRecord>("ID", META_KIND_COLUMN, pOrders));
    pOrders->children->back()->dwKey = 1;
    pOrders->children->back()->wDataType = 5;
    schema.children->push_back(std::make_unique<MetaRecord>("orders", META_KIND_TABLE, &schema));
    // The second table differs from the first only by case. Its empty column list marks it as
    // read.
    schema.children->back()->children = std::make_unique<MetaRecordList>();

    MetaRecordList records;
    records.push_back(std::make_unique<MetaRecord>("SALES", META_KIND_SCHEMA, nullptr));
    // Moving the list leaves the tables' parent pointers aimed at the local record, so the loop
    // below points them at the new owner. The column's parent stays valid, since its table record
    // does not move in memory.
    records.front()->children = std::move(schema.children);
    for (auto& p : *records.front()->children) p->pParent = records.front().get();

    MetaDataReader reader;
    MetaTree tree;
    // The records begin at the schema; the tree makes the database node from the name passed in.
    EXPECT_TRUE(tree.AddRecords("Sample", FALSE, records, reader));
    MetaTreeNode* pDb = tree.FirstDatabase();
    ASSERT_NE(pDb, nullptr);
    EXPECT_STREQ(pDb->GetName(), "Sample");
    MetaTreeNode* pSchema = MetaTree::FindByName(pDb->GetChildren(), "SALES", TRUE);
    ASSERT_NE(pSchema, nullptr);
    ASSERT_EQ(pSchema->GetChildren()->size(), 2u) << "names are told apart by case";
    MetaTreeNode* pTable = MetaTree::FindByName(pSchema->GetChildren(), "ORDERS", TRUE);
    ASSERT_EQ(pTable->GetChildren()->size(), 1u);
    EXPECT_EQ(pTable->GetChildren()->front()->IsKey(), 1u);
    EXPECT_EQ(pTable->GetChildren()->front()->GetDataType(), 5);

    // pSchema and pTable are used again after this merge, so it must reuse the existing nodes and
    // not replace them.
    EXPECT_TRUE(tree.AddRecords("Sample", FALSE, records, reader));
    EXPECT_EQ(tree.GetTopNodes()->size(), 1u);
    EXPECT_EQ(pSchema->GetChildren()->size(), 2u);
    EXPECT_EQ(pTable->GetChildren()->size(), 1u);

    // The same table under an alias that is taken already is refused.
    EXPECT_TRUE(tree.AddRecord("Sample", FALSE, (*records.front()->children)[0].get(), reader, "O1"));
    // The call before succeeds although ORDERS is in the tree already, because the alias makes it
    // a separate entry; only the repeated alias is turned down.
    EXPECT_FALSE(tree.AddRecord("Sample", FALSE, (*records.front()->children)[0].get(), reader, "O1"));
}

}  // namespace
