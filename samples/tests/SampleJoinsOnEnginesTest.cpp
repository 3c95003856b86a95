// The FROM lists of the sample catalog's joins, built through the join
// paths and the program's own conversion of their conditions, run on SQLite
// and on PostgreSQL: each returns the number of rows that a plain query
// written here counts on one table (a key join finds exactly the child rows
// whose key is set).
#include "SampleCatalog.h"

#include "CExprStructural.h"
#include "CRqtSpecSelect.h"
#include "SqlGenerationRun.h"
#include "ZelAppContext.h"
#include "ZelTestFolder.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/joins/JoinPath.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "platform/brannoc/tests/BrnTestDb.h"
#include "../../sqlgen/tests/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct JoinCase {
    std::vector<const char*> tables;
    int nOuterJoinType;  // set on the first join of the path (0: as proposed)
    const char* lpszOracle;
};

// The catalog the sample job writes for the SQLite sample database, open
// as the catalog in use.
class SampleCatalogFile {
public:
    bool Open(const std::string& databasePath) {
        SampleCatalogOptions options;
        options.createTime = 1700000000;
        std::ostringstream log;
        const SampleCatalogResult result = BuildSampleCatalog(databasePath, m_folder.Path(), options, log);
        if (result.catalogPath.empty()) {
            ADD_FAILURE() << log.str();
            return false;
        }
        if (m_file.Open(result.catalogPath.c_str(), CATFILE_MODE_SHARED_READ, TRUE) != CATFILE_OPEN_OK) {
            ADD_FAILURE() << "the sample catalog could not be opened";
            return false;
        }
        m_pPrevious = GetZelApp()->GetOpenCatalog();
        GetZelApp()->SetOpenCatalog(&m_file);
        m_bInUse = true;
        return m_file.GetRoot(CATFILE_LOAD_IF_MISSING) != nullptr && m_file.GetMap(CATFILE_LOAD_IF_MISSING) != nullptr;
    }
    ~SampleCatalogFile() {
        if (m_bInUse) GetZelApp()->SetOpenCatalog(m_pPrevious);
    }

    AtTable* Table(const char* lpszName) {
        CObList tables;
        m_file.GetRoot()->CollectTables(tables);
        for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) {
            auto* pTable = dynamic_cast<AtTable*>(tables.GetNext(pos));
            if (pTable != nullptr && pTable->GetName() == lpszName) return pTable;
        }
        return nullptr;
    }

    // SELECT COUNT(*) over the FROM list that joins the tables.
    std::string CountStatement(const JoinCase& c) {
        CObList tables;
        WORD wNumber = 0;
        for (const char* lpszName : c.tables) {
            AtTable* pTable = Table(lpszName);
            EXPECT_NE(pTable, nullptr) << lpszName;
            if (pTable == nullptr) return std::string();
            pTable->SetCorrelationNumber(++wNumber);
            tables.AddTail(pTable);
        }
        AtMap* pMap = m_file.GetMap();
        if (c.nOuterJoinType != 0) {
            AtPath* pPath = pMap->FindEntry(Table(c.tables[0]), Table(c.tables[1]));
            EXPECT_NE(pPath, nullptr);
            if (pPath != nullptr) pPath->SetJoinType(c.nOuterJoinType);
        }
        JoinPath path(m_file.GetRoot(), pMap, tables);
        SqlGenerationRun run;
        SqlGenerationScope scope(run);
        auto* pSelect = new CRqtSpecSelect;
        std::unique_ptr<CRqtSpecSelect> select(pSelect);
        pSelect->Init(FALSE, path.BuildJoinSpec(tables, TRUE, TRUE));
        auto* pCount = new CExprOpaque;
        pCount->SetSqlText("COUNT(*)", TRUE);
        BOOL bReused = FALSE;
        pSelect->AddColumn(pCount, nullptr, TRUE, bReused);
        CString text;
        pSelect->GenerateSql(text);
        if (c.nOuterJoinType != 0) {
            if (AtPath* pPath = pMap->FindEntry(Table(c.tables[0]), Table(c.tables[1]))) pPath->SetJoinType(0);
        }
        return std::string(text);
    }

private:
    zeltest::TempFolder m_folder{"sample-joins"};
    CatFile m_file;
    IZelCatalogInUse* m_pPrevious = nullptr;
    bool m_bInUse = false;
};

const std::vector<JoinCase>& Cases() {
    static const std::vector<JoinCase> cases = {
        {{"customers", "orders"}, 0, "SELECT COUNT(*) FROM orders"},
        {{"customers", "regions"}, 0, "SELECT COUNT(*) FROM customers"},
        {{"customers", "sales_staff"}, 0, "SELECT COUNT(*) FROM customers WHERE staff_id IS NOT NULL"},
        {{"order_lines", "orders"}, 0, "SELECT COUNT(*) FROM order_lines"},
        {{"order_lines", "products"}, 0, "SELECT COUNT(*) FROM order_lines"},
        {{"orders", "sales_staff"}, 0, "SELECT COUNT(*) FROM orders WHERE staff_id IS NOT NULL"},
        {{"product_lines", "products"}, 0, "SELECT COUNT(*) FROM products"},
        {{"regions", "sales_staff"}, 0, "SELECT COUNT(*) FROM sales_staff"},
        // The customers keep the rows without a staff member in an outer join.
        {{"customers", "sales_staff"}, 1, "SELECT COUNT(*) FROM customers"},
        {{"order_lines", "products", "product_lines"}, 0, "SELECT COUNT(*) FROM order_lines"},
    };
    return cases;
}

class SampleJoinsOnEngines : public ::testing::TestWithParam<const char*> {};

TEST_P(SampleJoinsOnEngines, FromListsCountTheRowsOfTheirKeys) {
    ZelAppContext app;
    ZelAppScope appScope(&app);
    // The catalog is always read from the SQLite sample; its statements
    // run on the engine of the test.
    BrnTestDb sqlite;
    std::string why;
    ASSERT_TRUE(sqlite.Create("SQLite", why)) << why;
    SampleCatalogFile catalog;
    ASSERT_TRUE(catalog.Open(sqlite.connect));
    SampleEngine engine;
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    for (const JoinCase& c : Cases()) {
        const std::string sql = catalog.CountStatement(c);
        ASSERT_FALSE(sql.empty());
        // Every join brings its condition: in WHERE, or in the ON part.
        EXPECT_TRUE(sql.find("WHERE (T") != std::string::npos || sql.find(" ON T") != std::string::npos) << sql;
        EXPECT_EQ(engine.Rows(sql), engine.Rows(c.lpszOracle)) << sql;
    }
    sqlite.Destroy();
}

INSTANTIATE_TEST_SUITE_P(Engines, SampleJoinsOnEngines, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
