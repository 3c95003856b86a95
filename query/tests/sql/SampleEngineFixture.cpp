/*
 * Connects the query road to a fresh sample database on the engine the test names, and takes it
 * down again after the test. The plain connection is attached first, so a skipped engine stops
 * setup before a database is created. Teardown lets go of the environment before it destroys the
 * database.
 */
#include "SampleEngineFixture.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "PromptLayer.h"
#include "catalog/metareader/ConnectInfo.h"

namespace sqlq {

void SampleEngineQueryTest::SetUp() {
    SampleQueryTest::SetUp();
    // A fatal failure in the base's SetUp returns only from that function, so it is checked here.
    if (HasFatalFailure()) return;
    bool bSkipped = false;
    const bool bAttached = m_oracle.Attach(GetParam(), bSkipped);
    if (bSkipped) GTEST_SKIP() << "PostgreSQL is not configured";
    ASSERT_TRUE(bAttached);
    std::string why;
    ASSERT_TRUE(m_db.Create(GetParam(), why)) << why;
    // The function definitions' cache stays out of the user's folder.
    m_cache = (std::filesystem::temp_directory_path() / ("zel-sample-engine-" + std::to_string(getpid()))).string();
    setenv("XDG_CACHE_HOME", m_cache.c_str(), 1);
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
    // Empty when SetUp stopped before it set the variable.
    if (!m_cache.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_cache, ec);
        unsetenv("XDG_CACHE_HOME");
    }
    m_db.Destroy();
    SampleQueryTest::TearDown();
}

}  // namespace sqlq
