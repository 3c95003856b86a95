#include "SampleQueryFixture.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "AtExprStructuralTokens.h"
#include "SampleCatalog.h"
#include "ZelTestFolder.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtFolder.h"
#include "PromptLayer.h"
#include "QueryPlainValueFormat.h"
#include "catalog/metareader/ConnectInfo.h"
#include "data/errors/QueryExeError.h"
#include "data/memory/TableBuffer.h"
#include "data/resource/QueryResource.h"

namespace sqlq {

const std::string& SampleCatalogPath() {
    // Built once per program from the SQLite sample; the folder lives as
    // long as the program.
    static zeltest::TempFolder folder{"sample-queries"};
    static const std::string path = [] {
        BrnTestDb sqlite;
        std::string why;
        if (!sqlite.Create("SQLite", why)) return std::string();
        SampleCatalogOptions options;
        options.createTime = 1700000000;
        std::ostringstream log;
        const SampleCatalogResult result = BuildSampleCatalog(sqlite.connect, folder.Path(), options, log);
        sqlite.Destroy();
        return result.catalogPath;
    }();
    return path;
}

AtExprToken* ColumnToken(AtQCol* pColumn) { return new AtExprAtValue(new AtQRef(pColumn)); }
AtExprToken* ItemToken(AtExpr* pItem) { return new AtExprAtValue(new AtQCatRef(pItem)); }
AtExprToken* Tok(int nId) { return CreateExprToken(nId); }
AtExprToken* Num(const char* lpszValue) { return new AtExprNumberConstant(lpszValue); }
AtExprToken* Str(const char* lpszValue) { return new AtExprStringConstant(lpszValue); }

AtExpr* MakeExpr(int nKind, std::initializer_list<AtExprToken*> tokens) {
    auto* pExpr = new AtExpr(nKind);
    for (AtExprToken* pToken : tokens) pExpr->AddToken(pToken);
    pExpr->Parse();
    return pExpr;
}

AtCatalogAdmin* CatalogGovernorApplication::GetOpenCatalogAdmin() {
    return m_catalog.IsOpen() ? m_catalog.GetCatalogAdmin(CATFILE_LOAD_IF_MISSING) : nullptr;
}

void SampleQueryTest::SetUp() {
    const std::string& path = SampleCatalogPath();
    ASSERT_FALSE(path.empty());
    ASSERT_EQ(m_catalog.Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    m_app.SetOpenCatalog(&m_catalog);
    ASSERT_NE(m_catalog.GetRoot(CATFILE_LOAD_IF_MISSING), nullptr);
    AtCatalogAdmin* pAdmin = m_catalog.GetCatalogAdmin(CATFILE_LOAD_IF_MISSING);
    ASSERT_NE(pAdmin, nullptr);
    if (!pAdmin->HasActiveProfile()) pAdmin->SetActiveProfile(AtCatalogAdmin::CreatorName(), "");
    m_settings.Install(&m_governorApp);
    SetSettingStateTable(&m_settings);
}

void SampleQueryTest::TearDown() {
    SetSettingStateTable(nullptr);
    m_app.SetOpenCatalog(nullptr);
    if (m_catalog.IsOpen()) m_catalog.Close();
}

AtExpr* SampleQueryTest::Item(const char* lpszFolder, const char* lpszItem) {
    AtCatList* pList = m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING);
    if (pList == nullptr) return nullptr;
    for (POSITION pos = pList->GetChildren().GetHeadPosition(); pos != nullptr;) {
        auto* pFolder = dynamic_cast<AtFolder*>(pList->GetChildren().GetNext(pos));
        if (pFolder == nullptr || pFolder->GetName() != lpszFolder) continue;
        for (POSITION p = pFolder->GetChildren().GetHeadPosition(); p != nullptr;) {
            auto* pItem = dynamic_cast<AtExpr*>(pFolder->GetChildren().GetNext(p));
            if (pItem != nullptr && pItem->GetName() == lpszItem) return pItem;
        }
    }
    return nullptr;
}

AtQCol* SampleQueryTest::AddColumn(AtPowerQuery& query, const char* lpszFolder, const char* lpszItem) {
    AtExpr* pItem = Item(lpszFolder, lpszItem);
    EXPECT_NE(pItem, nullptr) << lpszFolder << " / " << lpszItem;
    auto* pExpr = new AtExpr(new AtQCatRef(pItem), nullptr, lpszItem, 0);
    pExpr->Parse();
    auto* pColumn = new AtQCol(pExpr);
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    pColumn->AddPlacement(0, nullptr);
    return pColumn;
}

AtQCol* SampleQueryTest::AddAggregate(AtPowerQuery& query, AtExprToken* pAggregate, AtQCol* pOf,
                                      std::vector<AtQCol*> forColumns) {
    auto* pExpr = new AtExpr(pAggregate, pOf, forColumns.empty() ? nullptr : &forColumns);
    auto* pColumn = new AtQCol(pExpr);
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    pColumn->AddPlacement(0, nullptr);
    return pColumn;
}

void SampleQueryTest::Group(AtPowerQuery& query, AtQCol* pColumn) { query.GroupColumn(pColumn, 0, TRUE); }

std::string SampleQueryTest::Sql(AtPowerQuery& query, CObList* pErrors) {
    CString text;
    CObList own;
    const BOOL bOk = query.GenerateSql(text, pErrors != nullptr ? pErrors : &own);
    while (!own.IsEmpty()) delete own.RemoveHead();
    if (!bOk) return "<failed> " + std::string(text);
    return std::string(text);
}

namespace {

bool SameValue(const std::string& a, const std::string& b) {
    if (a == b) return true;
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA);
    const double y = std::strtod(b.c_str(), &endB);
    return !a.empty() && !b.empty() && *endA == '\0' && *endB == '\0' && x == y;
}

}  // namespace

::testing::AssertionResult SameRows(const EngineRows& got, const EngineRows& want) {
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " rows, " << want.size() << " expected";
    for (size_t r = 0; r < got.size(); ++r) {
        if (got[r].size() != want[r].size()) return ::testing::AssertionFailure() << "row " << r << " has other columns";
        for (size_t c = 0; c < got[r].size(); ++c)
            if (!SameValue(got[r][c], want[r][c]))
                return ::testing::AssertionFailure()
                       << "row " << r << " column " << c << ": " << got[r][c] << " where " << want[r][c] << " expected";
    }
    return ::testing::AssertionSuccess();
}

void SampleEngineQueryTest::SetUp() {
    SampleQueryTest::SetUp();
    if (HasFatalFailure()) return;
    if (std::string(GetParam()) == "PostgreSQL" && std::getenv("ZEL_PG_START_FAILED") != nullptr)
        FAIL() << "the PostgreSQL test server did not start (scripts/pg-test-server.sh)";
    std::string why;
    if (!m_db.Create(GetParam(), why)) {
        if (std::string(GetParam()) == "PostgreSQL" && !BrnTestDb::PgAvailable()) GTEST_SKIP() << why;
        FAIL() << why;
    }
    bool bSkipped = false;
    ASSERT_TRUE(m_oracle.Attach(GetParam(), bSkipped));
    m_cache = (std::filesystem::temp_directory_path() / ("zel-qexec-" + std::to_string(getpid()))).string();
    setenv("XDG_CACHE_HOME", m_cache.c_str(), 1);
    // The queries' statements work on the process's environment, attached
    // to the sample database.
    m_env = GetSqlEnvironment();
    ASSERT_FALSE(m_env.IsEmpty());
    int nCode = 0;
    const ConnectInfo definition("Sample", m_db.connect.c_str(), "LOCAL", m_db.code.c_str(), "");
    ASSERT_TRUE(m_env->Connect(nullptr, definition, m_db.user.c_str(), m_db.password.c_str(), &nCode));
    m_env->SetDatabaseAttached(TRUE);
    m_previousFactory = SetQueryRunResourceFactory(&CreateQueryResource);
    InstallPromptLayer();
    m_app.SetInteractive(FALSE);
}

void SampleEngineQueryTest::TearDown() {
    SetQueryRunResourceFactory(m_previousFactory);
    m_env = SqlEnvironmentHandle();
    DestroySqlEnvironment();
    if (!m_cache.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_cache, ec);
        unsetenv("XDG_CACHE_HOME");
    }
    m_db.Destroy();
    SampleQueryTest::TearDown();
}

EngineRows SampleEngineQueryTest::FetchedRows(AtQuery& query) {
    CObList columns;
    query.GetReportColumns(columns);
    EngineRows rows;
    for (DWORD r = 0; r < query.GetFetchedRowCount(); ++r) {
        std::vector<std::string> row;
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
            const auto* pColumn = static_cast<const AtQCol*>(columns.GetNext(pos));
            BOOL bNull = TRUE;
            pColumn->GetValuePointer(r, bNull, CTableBuffer::kRead);
            row.push_back(bNull ? std::string("NULL") : std::string(PlainValueText(*pColumn, r)));
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<int> SampleEngineQueryTest::Codes(AtQuery& query) {
    std::vector<int> codes;
    CObList& errors = query.GetErrorList();
    for (POSITION pos = errors.GetHeadPosition(); pos != nullptr;)
        codes.push_back(static_cast<const QueryExeError*>(errors.GetNext(pos))->GetCodeValue());
    return codes;
}

}  // namespace sqlq
