// The Tables dialog's nodes against the sample database: columns and key
// marks of new tables fetched on demand, the validity check of existing
// catalog tables, and the qualifiers of unsettled levels.
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "MetaReaderTestSupport.h"
#include "catalog/metareader/MetaTreeNode.h"

namespace {

class MetaTreeDb : public ::testing::TestWithParam<const char*> {
protected:
    // The node under which the sample's tables sit: the database on SQLite,
    // the test schema on PostgreSQL.
    static MetaTreeNode* TableParent(MetaTree& tree, AttachedSampleDb& sample) {
        MetaTreeNode* pDb = tree.AddNewNode("Sample", META_KIND_DATABASE, 0, FALSE, nullptr, nullptr);
        return sample.IsPg() ? tree.AddNewNode(sample.db.schema.c_str(), META_KIND_SCHEMA, 0, FALSE, pDb, nullptr) : pDb;
    }
    static AtParent* TableParent(AtRoot& root, AttachedSampleDb& sample) {
        auto* pDb = new AtDBase("Sample", sample.db.connect.c_str(), "", sample.db.code.c_str(), "", &root);
        if (!sample.IsPg()) return pDb;
        return new AtTblParent(sample.db.schema.c_str(), pDb, AT_LEVEL_SCHEMA);
    }
};

TEST_P(MetaTreeDb, NewTablesFetchTheirColumnsOnce) {
    AttachedSampleDb sample;
    ATTACH_SAMPLE_OR_RETURN(sample, GetParam());
    MetaTree tree;
    MetaTreeNode* pParent = TableParent(tree, sample);
    MetaTreeNode* pLines = tree.AddNewNode("order_lines", META_KIND_TABLE, 0, FALSE, pParent, nullptr);
    MetaTreeNode* pMissing = tree.AddNewNode("no_such_table", META_KIND_TABLE, 0, FALSE, pParent, nullptr);
    MetaTreeNode* pRegions = tree.AddNewNode("regions", META_KIND_TABLE, 0, FALSE, pParent, nullptr);
    CString catalog, schema;
    pLines->GetCatalogQualifier(catalog);
    pLines->GetSchemaQualifier(schema);
    EXPECT_TRUE(catalog.IsEmpty());
    EXPECT_STREQ(schema, sample.IsPg() ? sample.db.schema.c_str() : "");

    MetaNodeList* pColumns = pLines->GetChildren();
    ASSERT_NE(pColumns, nullptr);
    ASSERT_FALSE(pColumns->empty());
    EXPECT_STREQ(pColumns->front()->GetName(), "order_id");
    EXPECT_EQ(pColumns->front()->GetKind(), META_KIND_COLUMN);
    EXPECT_EQ(pColumns->front()->GetDataType(), BRN_TYPE_INTEGER);
    int nKeys = 0;
    for (auto& p : *pColumns) nKeys += static_cast<int>(p->IsKey());
    EXPECT_EQ(nKeys, 3);

    ASSERT_NE(pMissing->GetChildren(), nullptr);
    EXPECT_TRUE(pMissing->GetChildren()->empty());
    const int nRequests = sample.env.keptOpen + sample.env.mayDetach;
    pMissing->GetChildren();
    EXPECT_EQ(sample.env.keptOpen + sample.env.mayDetach, nRequests) << "fetched only once";

    EXPECT_TRUE(pRegions->NeedsColumns());
    tree.FetchAllColumns();
    EXPECT_FALSE(pRegions->NeedsColumns());
    EXPECT_EQ(pRegions->CountLiveChildren(), 2);

    // Without key information no column is marked.
    sample.env.forced = "9";
    MetaTreeNode* pOrders = tree.AddNewNode("orders", META_KIND_TABLE, 0, FALSE, pParent, nullptr);
    for (auto& p : *pOrders->GetChildren()) EXPECT_EQ(p->IsKey(), 0u) << p->GetName().GetString();
}

TEST_P(MetaTreeDb, ValidationMarksChangedColumnsAndMissingLevels) {
    AttachedSampleDb sample;
    ATTACH_SAMPLE_OR_RETURN(sample, GetParam());
    // The catalog's copy of the regions table, with the database's types.
    MetaTree probe;
    MetaTreeNode* pProbe = probe.AddNewNode("regions", META_KIND_TABLE, 0, FALSE, TableParent(probe, sample), nullptr);
    ASSERT_NE(pProbe->GetChildren(), nullptr);
    ASSERT_EQ(pProbe->CountLiveChildren(), 2);
    AtRoot root;
    auto* pTable = new AtDbTable("regions", TableParent(root, sample));
    std::vector<AtColumn*> columns;
    for (auto& p : *pProbe->GetChildren()) columns.push_back(new AtColumn(p->GetName(), pTable, p->GetDataType()));

    MetaTree tree;
    tree.RebuildFrom(&root);
    EXPECT_TRUE(MetaTree::ValidateAll(tree.GetTopNodes()));
    EXPECT_EQ(tree.FirstDatabase()->GetValid(), 1u);

    columns[1]->SetType(static_cast<WORD>(columns[1]->GetType() + 1));
    tree.RebuildFrom(&root);
    EXPECT_FALSE(MetaTree::ValidateAll(tree.GetTopNodes()));
    MetaTreeNode* pParentNode = tree.FirstDatabase();
    if (sample.IsPg()) pParentNode = pParentNode->GetChildren()->front().get();
    MetaTreeNode* pTableNode = pParentNode->GetChildren()->front().get();
    EXPECT_EQ(pTableNode->GetValid(), 0u);
    EXPECT_EQ((*pTableNode->GetChildren())[0]->GetValid(), 1u);
    EXPECT_EQ((*pTableNode->GetChildren())[1]->GetValid(), 0u);

    // A table without a qualifying level where the database has schemas
    // in use cannot be told apart: the whole subtree is invalid.
    AtRoot flat;
    auto* pFlatDb = new AtDBase("Sample", "", "", sample.db.code.c_str(), "", &flat);
    auto* pFlatTable = new AtDbTable("regions", pFlatDb);
    for (AtColumn* p : columns) new AtColumn(p->GetName(), pFlatTable, p->GetType());
    MetaTree flatTree;
    flatTree.RebuildFrom(&flat);
    const BOOL bFlatValid = MetaTree::ValidateAll(flatTree.GetTopNodes());
    MetaTreeNode* pFlatNode = flatTree.FirstDatabase()->GetChildren()->front().get();
    if (sample.IsPg()) {
        EXPECT_FALSE(bFlatValid);
        EXPECT_EQ(pFlatNode->GetValid(), 0u);
        EXPECT_EQ(pFlatNode->GetChildren()->front()->GetValid(), 0u);
    } else {
        EXPECT_FALSE(bFlatValid) << "the second column's type was changed";
        EXPECT_EQ(pFlatNode->GetChildren()->front()->GetValid(), 1u);
    }

    // No database: everything is invalid.
    MetaSqlEnvironmentScope none(nullptr);
    tree.RebuildFrom(&root);
    EXPECT_FALSE(MetaTree::ValidateAll(tree.GetTopNodes()));
    EXPECT_EQ(tree.FirstDatabase()->GetValid(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Engines, MetaTreeDb, ::testing::Values("SQLite", "PostgreSQL", "SQLiteOdbc"));

// A level whose role is not settled, directly under a database with tables
// below it: a schema where the database has schemas, else a catalog.
TEST(MetaTreeQualifiers, UnsettledLevelsFollowTheDatabase) {
    AttachedSampleDb sample;
    ATTACH_SAMPLE_OR_RETURN(sample, "SQLite");
    MetaTree tree;
    MetaTreeNode* pDb = tree.AddNewNode("Sample", META_KIND_DATABASE, 0, FALSE, nullptr, nullptr);
    MetaTreeNode* pLevel = tree.AddNewNode("L", META_KIND_LEVEL, 0, FALSE, pDb, nullptr);
    MetaTreeNode* pTable = tree.AddNewNode("T", META_KIND_TABLE, 0, FALSE, pLevel, nullptr);
    auto qualifiers = [&](MetaTreeNode* p) {
        CString catalog, schema;
        p->GetCatalogQualifier(catalog);
        p->GetSchemaQualifier(schema);
        return std::string(catalog.GetString()) + "|" + schema.GetString();
    };
    sample.env.hidden = "12";
    EXPECT_EQ(qualifiers(pTable), "L|");
    sample.env.forced = "2";
    sample.env.hidden = "1";
    EXPECT_EQ(qualifiers(pTable), "|L");
    // Two unsettled levels read as catalog and schema.
    MetaTreeNode* pInner = tree.AddNewNode("M", META_KIND_LEVEL, 0, FALSE, pDb, nullptr);
    MetaTreeNode* pInnerLevel = tree.AddNewNode("N", META_KIND_LEVEL, 0, FALSE, pInner, nullptr);
    MetaTreeNode* pInnerTable = tree.AddNewNode("U", META_KIND_TABLE, 0, FALSE, pInnerLevel, nullptr);
    EXPECT_EQ(qualifiers(pInnerTable), "M|N");
}

}  // namespace

namespace {

// A synonym's columns come from a request of its own (exact name) and
// carry the synonym mark in the node tree.
TEST(MetaSynonyms, SynonymsAreReadOneByOne) {
    AttachedSampleDb sample;
    ATTACH_SAMPLE_OR_RETURN(sample, "SQLite");
    sample.env.forced = "6";
    MetaDataReader reader;
    reader.ReadFeatures();
    MetaRecordList* pTop = reader.ReadTree(FALSE);
    ASSERT_NE(pTop, nullptr);
    MetaRecord* pRegions = FindMetaRecord(*pTop, "regions");
    MetaRecord* pOrders = FindMetaRecord(*pTop, "orders");
    ASSERT_TRUE(pRegions && pOrders);
    pRegions->dwSynonym = 1;
    const int nBefore = sample.env.mayDetach;
    reader.ReadColumns({pOrders, pRegions});
    // orders: columns and keys; the synonym: columns and keys of its own.
    EXPECT_EQ(sample.env.mayDetach - nBefore, 4);
    ASSERT_TRUE(pRegions->children);
    EXPECT_EQ(pRegions->children->size(), 2u);
    EXPECT_EQ(pRegions->children->front()->dwKey, 1u);

    MetaTree tree;
    MetaTreeNode* pDb = tree.AddNewNode("Sample", META_KIND_DATABASE, 0, FALSE, nullptr, nullptr);
    MetaTreeNode* pSynonym = tree.AddNewNode("regions", META_KIND_TABLE, 0, TRUE, pDb, nullptr);
    EXPECT_TRUE(pSynonym->IsSynonym());
    ASSERT_NE(pSynonym->GetChildren(), nullptr);
    ASSERT_EQ(pSynonym->CountLiveChildren(), 2);
    EXPECT_EQ(pSynonym->GetChildren()->front()->GetSynonymMark(), 1u);
    EXPECT_EQ(pSynonym->GetChildren()->front()->IsKey(), 1u);
    EXPECT_TRUE(MetaTree::ValidateAll(tree.GetTopNodes()));
}

}  // namespace
