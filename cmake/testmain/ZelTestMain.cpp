// Entry point of every test program. Before any test runs it gives the process
// a configuration folder and a cache folder of its own (so no test reads or
// writes the user's settings or caches, and test programs running in parallel
// never share one) and makes the source and output folders known through the
// environment. Before the first test it installs the product's forms of the
// process-wide services of the layers the program links (the form of this
// main that cmake/ZelTargets.cmake chooses for it), as the product's start
// installs them; a test that means a fake installs it for its scope.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#if ZEL_TEST_MAIN_BASE
#include "BaseServices.h"
#endif
#if ZEL_TEST_MAIN_SQL_HOST
#include "data/sql/SqlEnvironmentHost.h"
#endif
#if ZEL_TEST_MAIN_REPORT_LAYOUT
#include "layout/model/ReportLayoutServices.h"
#endif

namespace {

class ConfigFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zeltest-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) {
            folder_ = made;
            setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
            setenv("XDG_CACHE_HOME", (folder_ + "/cache").c_str(), 1);
        }
        setenv("ZEL_SOURCE_DIR", ZEL_TEST_SOURCE_DIR, 0);
        setenv("ZEL_BIN_DIR", ZEL_TEST_BIN_DIR, 0);
    }
    void TearDown() override {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }

private:
    std::string folder_;
};

// CTest counts a test as skipped when its output holds the framework's
// "[  SKIPPED ]" line (the rule its test discovery sets). The framework also
// skips, with that line, every test of a suite whose set-up failed (an
// exception in SetUpTestSuite), which would hide the failure. This printer
// stands in front of the framework's own: the tests of such a suite are
// printed as failed, and a run that holds one ends with a summary that names
// the broken suites instead of a list of skipped tests; everything else the
// framework's printer prints as it does.
class SetUpFailurePrinter : public ::testing::TestEventListener {
public:
    explicit SetUpFailurePrinter(::testing::TestEventListener* pDefault) : m_pDefault(pDefault) {}
    ~SetUpFailurePrinter() override { delete m_pDefault; }

    void OnTestProgramStart(const ::testing::UnitTest& u) override { m_pDefault->OnTestProgramStart(u); }
    void OnTestIterationStart(const ::testing::UnitTest& u, int n) override { m_pDefault->OnTestIterationStart(u, n); }
    void OnEnvironmentsSetUpStart(const ::testing::UnitTest& u) override { m_pDefault->OnEnvironmentsSetUpStart(u); }
    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest& u) override { m_pDefault->OnEnvironmentsSetUpEnd(u); }
    void OnTestSuiteStart(const ::testing::TestSuite& s) override { m_pDefault->OnTestSuiteStart(s); }
    void OnTestStart(const ::testing::TestInfo& t) override {
        if (!SuiteSetUpFailed()) m_pDefault->OnTestStart(t);
    }
    void OnTestPartResult(const ::testing::TestPartResult& r) override { m_pDefault->OnTestPartResult(r); }
    void OnTestEnd(const ::testing::TestInfo& t) override {
        if (!(t.result()->Skipped() && SuiteSetUpFailed())) return m_pDefault->OnTestEnd(t);
        std::printf("[  FAILED  ] %s.%s (not run: the set-up of its suite failed)\n", t.test_suite_name(), t.name());
        std::fflush(stdout);
        m_brokenSuites.emplace_back(t.test_suite_name());
    }
    void OnTestSuiteEnd(const ::testing::TestSuite& s) override { m_pDefault->OnTestSuiteEnd(s); }
    void OnEnvironmentsTearDownStart(const ::testing::UnitTest& u) override { m_pDefault->OnEnvironmentsTearDownStart(u); }
    void OnEnvironmentsTearDownEnd(const ::testing::UnitTest& u) override { m_pDefault->OnEnvironmentsTearDownEnd(u); }
    void OnTestIterationEnd(const ::testing::UnitTest& u, int n) override {
        if (m_brokenSuites.empty()) return m_pDefault->OnTestIterationEnd(u, n);
        std::printf("[==========] %d tests from %d test suites ran.\n", u.test_to_run_count(), u.test_suite_to_run_count());
        for (const std::string& suite : m_brokenSuites)
            std::printf("[  FAILED  ] %s: SetUpTestSuite failed; its tests did not run\n", suite.c_str());
        std::fflush(stdout);
    }
    void OnTestProgramEnd(const ::testing::UnitTest& u) override { m_pDefault->OnTestProgramEnd(u); }

private:
    static bool SuiteSetUpFailed() {
        const ::testing::TestSuite* pSuite = ::testing::UnitTest::GetInstance()->current_test_suite();
        return pSuite != nullptr && pSuite->ad_hoc_test_result().Failed();
    }

    ::testing::TestEventListener* m_pDefault;
    std::vector<std::string> m_brokenSuites;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    // Before any environment's set-up: those of the test supports may reach
    // these services already.
#if ZEL_TEST_MAIN_BASE
    InstallBaseServices();
#endif
#if ZEL_TEST_MAIN_SQL_HOST
    InstallSqlEnvironmentHost();
#endif
#if ZEL_TEST_MAIN_REPORT_LAYOUT
    InstallReportLayoutServices();
#endif
    ::testing::AddGlobalTestEnvironment(new ConfigFolderEnvironment);
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    if (::testing::TestEventListener* pDefault = listeners.Release(listeners.default_result_printer()))
        listeners.Append(new SetUpFailurePrinter(pDefault));
    return RUN_ALL_TESTS();
}
