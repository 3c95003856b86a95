// Import Web Query runs the web-query library's entry, frees the library
// again, and writes a missing library or a failure to the support log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "ZelTestFolder.h"
#include "app/WebQueryImport.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WebQueryImport, RunsTheLibrarysEntryAndLogsWhatFails) {
    zeltest::TempFolder folder;
    const std::string mark = folder.Path() + "/mark.txt";
    setenv("ZEL_WEBQUERY_MARK", mark.c_str(), 1);
    const std::string log = ZelGetSupportLogPath();
    const size_t nLogBefore = ReadFile(log).size();

    EXPECT_TRUE(RunWebQueryImport("libzel_webquery_test_plugin.so"));
    EXPECT_EQ(ReadFile(mark), "imported\n");

    // The library the program names is not shipped: its absence is logged
    // with its name, and nothing is shown.
    EXPECT_FALSE(RunWebQueryImport());
    std::string added = ReadFile(log).substr(nLogBefore);
    EXPECT_NE(added.find(ZelGetString(IDS_WEB_QUERY_LIBRARY)), std::string::npos) << added;

    // A failure inside the library is logged, and the library freed.
    setenv("ZEL_WEBQUERY_FAIL", "1", 1);
    EXPECT_FALSE(RunWebQueryImport("libzel_webquery_test_plugin.so"));
    unsetenv("ZEL_WEBQUERY_FAIL");
    added = ReadFile(log).substr(nLogBefore);
    EXPECT_NE(added.find(ZelGetString(IDS_WEB_QUERY_FAILED)), std::string::npos) << added;
    EXPECT_TRUE(RunWebQueryImport("libzel_webquery_test_plugin.so"));
    EXPECT_EQ(ReadFile(mark), "imported\nimported\n");
    unsetenv("ZEL_WEBQUERY_MARK");
}

}  // namespace
