// The fixture of the tests that run queries over the sample catalog on
// SQLite and PostgreSQL, and the comparison of fetched rows with the rows
// of a plain query.
#pragma once

#include "SampleQueryFixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "../../../sqlgen/tests/EngineTestSupport.h"
#include "AtTypeInPrompt.h"
#include "PromptLayer.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"
#include "QueryPlainValueFormat.h"
#include "ZelSupport.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtGovernor.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/metareader/ConnectInfo.h"
#include "data/errors/QueryExeError.h"
#include "query/resource/QueryResource.h"
#include "data/sql/SqlEnvironment.h"

namespace sqlq {

// Numbers compare by value (the engines write 30000, 30000.0 or
// 30000.000000), everything else as text.
inline bool SameValue(const std::string& a, const std::string& b) {
    if (a == b) return true;
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA);
    const double y = std::strtod(b.c_str(), &endB);
    return !a.empty() && !b.empty() && *endA == '\0' && *endB == '\0' && x == y;
}

inline ::testing::AssertionResult SameRows(const EngineRows& got, const EngineRows& want) {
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

// A test over the sample catalog on one engine (the test's parameter,
// "SQLite" or "PostgreSQL"): the process's SQL environment is attached
// to a fresh copy of the sample database, the prompt layer is installed,
// and a plain engine connection (m_oracle) gives the expected rows.
class EngineQueryTest : public SampleQueryTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The data layer's run resources are installed before a derived
    // fixture's members are made: a query that is a member of the fixture
    // takes its resource when it is constructed, and one made before the
    // factory keeps the plain resource, without a statement, so its runs
    // would fetch nothing.
    EngineQueryTest() { m_previousFactory = SetQueryRunResourceFactory(&CreateQueryResource); }
    ~EngineQueryTest() override { SetQueryRunResourceFactory(m_previousFactory); }
    // The engine of the test: its parameter, unless a fixture whose
    // parameter is another choice names it.
    virtual std::string Engine() const { return GetParam(); }
    void SetUp() override {
        SampleQueryTest::SetUp();
        if (HasFatalFailure()) return;
        const std::string engine = Engine();
        if (engine == "PostgreSQL" && std::getenv("ZEL_PG_START_FAILED") != nullptr)
            FAIL() << "the PostgreSQL test server did not start (scripts/pg-test-server.sh)";
        std::string why;
        if (!m_db.Create(engine, why)) {
            if (engine == "PostgreSQL" && !BrnTestDb::PgAvailable()) GTEST_SKIP() << why;
            if (engine == "SQLiteOdbc" && !BrnTestDb::SqliteOdbcAvailable()) GTEST_SKIP() << why;
            FAIL() << why;
        }
        bool bSkipped = false;
        ASSERT_TRUE(m_oracle.Attach(engine, bSkipped));
        m_cache = (std::filesystem::temp_directory_path() / ("zel-qexec-" + std::to_string(getpid()))).string();
        setenv("XDG_CACHE_HOME", m_cache.c_str(), 1);
        // The queries' statements work on the process's environment,
        // attached to the sample database.
        m_env = GetSqlEnvironment();
        ASSERT_FALSE(m_env.IsEmpty());
        int nCode = 0;
        const ConnectInfo definition("Sample", m_db.connect.c_str(), "LOCAL", m_db.code.c_str(), "");
        ASSERT_TRUE(m_env->Connect(nullptr, definition, m_db.user.c_str(), m_db.password.c_str(), &nCode));
        m_env->SetDatabaseAttached(TRUE);
        InstallPromptLayer();
        m_app.SetInteractive(FALSE);
    }
    void TearDown() override {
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

    AtGovernor& Governor() { return m_catalog.GetCatalogAdmin()->GetActiveProfile()->GetGovernor(); }

    // The report columns' values of every fetched row, as plain texts
    // ("NULL" for a missing value).
    static EngineRows FetchedRows(AtQuery& query) {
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
    // Every row of the query's result, fetched to its end.
    static EngineRows AllRows(AtQuery& query) {
        DWORD dwLast = 0;
        query.FetchAllRows(dwLast);
        return FetchedRows(query);
    }
    // A new type-in prompt among the query's prompts (3 text, 2 number;
    // without a value when lpszValue is null).
    static AtPromptHolder AddQueryPrompt(AtQuery& query, const char* lpszName, int nType, const char* lpszValue) {
        AtPromptHolder holder(new AtTypeInPrompt);
        holder->SetName(lpszName);
        holder->SetDataType(nType);
        if (lpszValue != nullptr) holder->SetValueText(lpszValue);
        AtQueryPromptOwner owner(query);
        PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
        manager.AddPrompt(holder);
        return holder;
    }
    static std::vector<int> Codes(AtQuery& query) {
        std::vector<int> codes;
        CObList& errors = query.GetErrorList();
        for (POSITION pos = errors.GetHeadPosition(); pos != nullptr;)
            codes.push_back(static_cast<const QueryExeError*>(errors.GetNext(pos))->GetCodeValue());
        return codes;
    }

    BrnTestDb m_db;
    SampleEngine m_oracle;
    SqlEnvironmentHandle m_env;
    QueryRunResourceFactory m_previousFactory = nullptr;
    std::string m_cache;
    ZelRecordingPresenter m_presenter;
    ZelScopedMessagePresenter m_presenterScope{&m_presenter};
};

}  // namespace sqlq
