// The metadata reader against the sample database on SQLite, PostgreSQL and
// the SQLite file through the SQLite ODBC driver (the driver's catalog functions):
// levels, tables and views, columns in row order with their types, key
// marks, the retrieval conditions, names that hold quotes, and column
// batches of at most 254 tables.
#include "catalog/metareader/MetaDataReader.h"
#include "MetaReaderTestSupport.h"

#include <algorithm>

namespace {

std::vector<std::string> Names(const MetaRecordList* pList) {
    std::vector<std::string> names;
    if (pList != nullptr)
        for (const auto& p : *pList) names.emplace_back(p->name.GetString());
    return names;
}

class MetaReaderDb : public ::testing::TestWithParam<const char*> {
protected:
    // The records of the sample's tables: the top list on SQLite, the test
    // schema's tables on PostgreSQL.
    MetaRecordList* SampleTables(AttachedSampleDb& sample, MetaDataReader& reader) {
        MetaRecordList* pTop = reader.ReadTree(FALSE);
        if (pTop == nullptr) return nullptr;
        if (!sample.IsPg()) return pTop;
        MetaRecord* pSchema = FindMetaRecord(*pTop, sample.db.schema.c_str());
        if (pSchema == nullptr) return nullptr;
        EXPECT_EQ(pSchema->kind, META_KIND_SCHEMA);
        return reader.GetTables(pSchema);
    }
    MetaRecord* Table(MetaRecordList* pList, const char* lpszName) {
        return pList != nullptr ? FindMetaRecord(*pList, lpszName) : nullptr;
    }
    static std::vector<std::string> Keys(const MetaRecord* pTable) {
        std::vector<std::string> keys;
        if (pTable->children)
            for (const auto& p : *pTable->children)
                if (p->dwKey) keys.emplace_back(p->name.GetString());
        std::sort(keys.begin(), keys.end());
        return keys;
    }
};

TEST_P(MetaReaderDb, ReadsTheLevelsOfTheDatabase) {
    AttachedSampleDb sample;
    ATTACH_SAMPLE_OR_RETURN(sample, GetParam());
    MetaDataReader reader;
    reader.ReadFeatures();
    MetaRecordList* pTables = SampleTables(sample, reader);
    ASSERT_NE(pTables, nullptr);
    EXPECT_EQ(Names(pTables), (std::vector<std::string>{"customers", "order_lines", "orders", "product_lines",
                                                         "products", "regions", "sales_staff"}));
    EXPECT_FALSE(reader.HasCatalogLevel(TRUE));
    EXPECT_EQ(reader.HasSchemaLevel(TRUE), sample.IsPg() ? TRUE : FALSE);
    for (const auto& p : *pTables) {
        EXPECT_EQ(p->kind, META_KIND_TABLE);
        EXPECT_EQ(p->dwSynonym, 0u);
        EXPECT_FALSE(p->children) << "columns are read only on demand";
    }
    if (sample.IsPg()) {
        // Opening every schema reads its tables; the test schema keeps the
        // list it had.
        MetaRecordList* pTop = reader.GetTopRecords();
        ASSERT_NE(pTop, nullptr);
        reader.ExpandAll(*pTop);
        for (const auto& p : *pTop) EXPECT_TRUE(p->children || p->name != sample.db.schema.c_str());
        EXPECT_EQ(FindMetaRecord(*pTop, sample.db.schema.c_str())->children.get(), pTables);
    }
    // No database attached: nothing is read and nothing changes.
    MetaSqlEnvironmentScope none(nullptr);
    MetaDataReader detached;
    EXPECT_EQ(detached.ReadTree(FALSE), nullptr);
    MetaDataFeatures schemas;
    schemas.bSchemas = TRUE;
    detached.SetFeatures(schemas);
    EXPECT_EQ(detached.ReadSchemas(FALSE, nullptr), META_READ_NOT_ATTACHED);
    EXPECT_EQ(detached.GetTopRecords(), nullptr);
}

TEST_P(MetaReaderDb, ReadsColumnsKeysAndViewsWithQuotedNames) {
    AttachedSampleDb sample;
    ATTACH_SAMPLE_OR_RETURN(sample, GetParam());
    std::string error;
    ASSERT_TRUE(sample.db.RunScript("CREATE VIEW big_orders AS SELECT order_id, customer_id FROM orders; "
                                    "CREATE TABLE \"it's\" (a INT NOT NULL PRIMARY KEY, b INT);",
                                    error))
        << error;
    MetaDataReader reader;
    reader.ReadFeatures();
    MetaRecordList* pTables = SampleTables(sample, reader);
    MetaRecord* pOrders = Table(pTables, "orders");
    MetaRecord* pLines = Table(pTables, "order_lines");
    MetaRecord* pView = Table(pTables, "big_orders");
    MetaRecord* pQuoted = Table(pTables, "it's");
    ASSERT_TRUE(pOrders && pLines && pView && pQuoted);

    reader.ReadColumns({pOrders, pLines, pView, pQuoted});
    ASSERT_TRUE(pOrders->children);
    EXPECT_EQ(Names(pOrders->children.get()).front(), "order_id");
    EXPECT_EQ(pOrders->children->front()->wDataType, BRN_TYPE_INTEGER);
    EXPECT_EQ(pOrders->children->front()->kind, META_KIND_COLUMN);
    EXPECT_EQ(pOrders->children->front()->pParent, pOrders);
    EXPECT_EQ(Keys(pLines), (std::vector<std::string>{"line_no", "order_id", "product_id"}));
    EXPECT_EQ(Names(pView->children.get()), (std::vector<std::string>{"order_id", "customer_id"}));
    EXPECT_TRUE(Keys(pView).empty());
    // A quote inside a name stays part of the name.
    EXPECT_EQ(Names(pQuoted->children.get()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Keys(pQuoted), (std::vector<std::string>{"a"}));

    // A database without key information: no index request, no key mark.
    sample.env.forced = "9";
    MetaDataReader noKeys;
    noKeys.ReadFeatures();
    MetaRecordList* pAgain = SampleTables(sample, noKeys);
    MetaRecord* pLines2 = Table(pAgain, "order_lines");
    ASSERT_NE(pLines2, nullptr);
    const int nClosedBefore = sample.env.mayDetach;
    noKeys.ReadColumns({pLines2});
    EXPECT_EQ(sample.env.mayDetach - nClosedBefore, 1) << "only the columns request";
    ASSERT_TRUE(pLines2->children);
    EXPECT_EQ(pLines2->children->size(), pLines->children->size());
    EXPECT_TRUE(Keys(pLines2).empty());
}

TEST_P(MetaReaderDb, RetrievalConditionsNarrowTheTables) {
    AttachedSampleDb sample;
    ATTACH_SAMPLE_OR_RETURN(sample, GetParam());
    MetaDataReader reader;
    reader.GetConditions().m_nConditionOn = 1;
    reader.GetConditions().m_nMode = RETR_BEGINS_WITH;
    reader.GetConditions().m_pattern = "ORDER";
    reader.GetConditions().m_nCaseSensitive = 0;
    reader.ReadFeatures();
    EXPECT_EQ(Names(SampleTables(sample, reader)), (std::vector<std::string>{"order_lines", "orders"}));
}

TEST_P(MetaReaderDb, ColumnsComeInBatchesOf254Tables) {
    AttachedSampleDb sample;
    ATTACH_SAMPLE_OR_RETURN(sample, GetParam());
    std::string script, error;
    for (int i = 0; i < 300; ++i)
        script += "CREATE TABLE t" + std::to_string(1000 + i) + " (id INT NOT NULL PRIMARY KEY, v INT);";
    ASSERT_TRUE(sample.db.RunScript(script, error)) << error;
    MetaDataReader reader;
    reader.ReadFeatures();
    MetaRecordList* pTables = SampleTables(sample, reader);
    ASSERT_NE(pTables, nullptr);
    std::vector<MetaRecord*> many;
    for (auto& p : *pTables)
        if (p->name.GetAt(0) == 't' && p->name.GetLength() == 5) many.push_back(p.get());
    ASSERT_EQ(many.size(), 300u);

    const int nBefore = sample.env.mayDetach;
    reader.ReadColumns(many);
    // Two column requests (254 and 46 names), each with one key request.
    EXPECT_EQ(sample.env.mayDetach - nBefore, 4);
    for (MetaRecord* p : many) {
        ASSERT_TRUE(p->children) << p->name.GetString();
        ASSERT_EQ(Names(p->children.get()), (std::vector<std::string>{"id", "v"})) << p->name.GetString();
        EXPECT_EQ(Keys(p), (std::vector<std::string>{"id"}));
    }

    // Without keys of several tables in one request: one key request per
    // table.
    sample.env.hidden = "5";
    MetaDataReader single;
    single.ReadFeatures();
    MetaRecordList* pAgain = SampleTables(sample, single);
    MetaRecord* pA = Table(pAgain, "t1000");
    MetaRecord* pB = Table(pAgain, "t1001");
    ASSERT_TRUE(pA && pB);
    const int nSingleBefore = sample.env.mayDetach;
    single.ReadColumns({pA, pB});
    EXPECT_EQ(sample.env.mayDetach - nSingleBefore, 3);
    EXPECT_EQ(Keys(pB), (std::vector<std::string>{"id"}));
}

TEST_P(MetaReaderDb, ASecondTableOfTheSameNameGetsNoColumns) {
    AttachedSampleDb sample;
    ATTACH_SAMPLE_OR_RETURN(sample, GetParam());
    MetaDataReader reader;
    reader.ReadFeatures();
    MetaRecord* pRegions = Table(SampleTables(sample, reader), "regions");
    ASSERT_NE(pRegions, nullptr);
    MetaRecord twin("regions", META_KIND_TABLE, pRegions->pParent);
    reader.ReadColumns({pRegions, &twin});
    ASSERT_TRUE(pRegions->children);
    EXPECT_FALSE(pRegions->children->empty());
    EXPECT_FALSE(twin.children);
}

INSTANTIATE_TEST_SUITE_P(Engines, MetaReaderDb, ::testing::Values("SQLite", "PostgreSQL", "SQLiteOdbc"));

TEST(MetaNameList, QuotesEveryNameAndDoublesQuotesInside) {
    EXPECT_STREQ(QuoteMetaName("it's"), "'it''s'");
    EXPECT_STREQ(MakeMetaNameList({"a", "b'c"}), "'a','b''c'");
    EXPECT_EQ(BrnMetaData::SplitNameList(MakeMetaNameList({"x' OR '1'='1", "y"})),
              (std::vector<std::string>{"x' OR '1'='1", "y"}));
    EXPECT_EQ(GetNameListMode(1), static_cast<DWORD>(META_NAMES_ONE));
    EXPECT_EQ(GetNameListMode(2), static_cast<DWORD>(META_NAMES_SEVERAL));
}

}  // namespace
