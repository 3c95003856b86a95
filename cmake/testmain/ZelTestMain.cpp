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

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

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
    return RUN_ALL_TESTS();
}
