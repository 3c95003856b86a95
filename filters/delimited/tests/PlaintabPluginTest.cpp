// The filter as the program meets it: the plug-in loaded with dlopen, its
// version block, and files it writes read back by an independent CSV reader
// (Python's csv module) into exactly the rows it was given.
#include "platform/support/ExportFilterAbi.h"
#include "filters/delimited/BufferedFile.h"

#include "ZelFileSizeLimit.h"
#include "PlaintabPlugin.h"
#include "ZelCsvReadBack.h"
#include "ZelTestFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Reads the plug-in's exported table up to the entry whose key is null. If the symbol is not found
// the pointer is null and the map comes back empty.
std::map<std::string, std::string> VersionBlock(const PlaintabPlugin& plugin) {
    std::map<std::string, std::string> block;
    auto* entries = static_cast<const ExportVersionEntry*>(plugin.Entry<void*>(EXPORT_VERSION_BLOCK_SYMBOL));
    for (; entries && entries->key; ++entries) block[entries->key] = entries->value;
    return block;
}

TEST(PlaintabPluginTest, DescribesItselfThroughItsVersionBlock) {
    PlaintabPlugin plugin;
    ASSERT_TRUE(plugin.Loaded()) << dlerror();
    auto block = VersionBlock(plugin);
    // Looking up a key the block lacks gives an empty string, so a missing entry fails the
    // comparison instead of throwing.
    EXPECT_EQ(block["FilterString"], "Delimited ASCII (*.CSV)|*.csv|");
    EXPECT_EQ(block["MandatoryData"], "+");
    EXPECT_EQ(block["Options"], "+");
    EXPECT_EQ(block["InternalName"], "Plaintab");
    for (const char* entry : {"Export_Options", "Export_Params4Automation", "Export_Initialize", "Export_DatabaseInfo",
                              "Export_ColumnHeader", "Export_ColumnCell", "Export_Terminate", "Export_GetErrors"})
        EXPECT_NE(plugin.Entry<void*>(entry), nullptr) << entry;
    // Nothing but the entry points and the version block is seen from outside.
    EXPECT_EQ(plugin.Entry<void*>("_ZN21DelimitedExportFilter10InitializeEPKciPiP16ExportFilterInfo"), nullptr);
}

TEST(PlaintabPluginTest, EveryCombinationReadsBackIntoTheRowsItWasGiven) {
    PlaintabPlugin plugin;
    ASSERT_TRUE(plugin.Loaded()) << dlerror();
    // Entry casts the address to the given type without a check, so each Fn type must be the one
    // that belongs to the entry's name.
    auto params = plugin.Entry<ExportParams4AutomationFn>("Export_Params4Automation");
    auto initialize = plugin.Entry<ExportInitializeFn>("Export_Initialize");
    auto databaseInfo = plugin.Entry<ExportDatabaseInfoFn>("Export_DatabaseInfo");
    auto header = plugin.Entry<ExportColumnHeaderFn>("Export_ColumnHeader");
    auto cell = plugin.Entry<ExportColumnCellFn>("Export_ColumnCell");
    auto terminate = plugin.Entry<ExportTerminateFn>("Export_Terminate");
    // Entry answers null for a name it does not find; the test stops here rather than call through
    // such a pointer.
    ASSERT_TRUE(params && initialize && databaseInfo && header && cell && terminate);

    const std::vector<std::string> titles = {"Region Name", "Revenue", "Note"};
    const std::vector<int32_t> types = {0, 2, 0};
    // The cells hold commas, a semicolon, a tab, quotes, line breaks, non-ASCII letters and empty
    // text, so which fields need quotes changes with the delimiter in use.
    const std::vector<std::vector<std::string>> rows = {
        {"North East", "15780.495", "plain"},
        {"Mid, West", "1,5", "say \"hi\""},
        {"Pacific", "-3", "two\nlines"},
        {"Zoë; Ångström", "0", "cr\r\nlf"},
        {"", "", "tab\there"},
    };
    zeltest::TempFolder folder("zel-plaintab");
    int n = 0;
    // 2 * 2 * 4 * 4 = 64 exports through one loaded plug-in, whose settings last from one to the
    // next. Round 4 of the line ends passes 0, which keeps the LF set in round 3.
    for (int headings : {0, 1})
        for (int quoting : {0, -1})
            for (const char* delimiter : {",", ";", "\t", "|"})
                for (int lineEnd : {1, 2, 3, 4}) {
                    // 1..3 set LF CR, CR and LF; 4 is invalid and keeps the
                    // previous one: CR LF is reached by a fresh 0 below.
                    params(headings, quoting, delimiter, lineEnd == 4 ? 0 : lineEnd);
                    // The counter gives each export a file of its own, so nothing left from an
                    // earlier combination can be read back.
                    const std::string path = folder.File("export" + std::to_string(n++) + ".csv");
                    int32_t mode = -1;
                    ExportFilterInfo info{};
                    ASSERT_EQ(initialize(path.c_str(), 3, &mode, &info), 1);
                    ASSERT_EQ(databaseInfo("db", "catalog", "report"), 1);
                    for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(header(i, titles[i].c_str(), types[i], 10, 0, 0), 1);
                    for (const auto& row : rows)
                        for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(cell(i, row[i].c_str()), 1);
                    terminate(&info);
                    ASSERT_EQ(info.errors, 0);

                    std::vector<std::vector<std::string>> expected;
                    // To the reader the heading line is just the first row, so it is expected
                    // ahead of the data when headings are on.
                    if (headings) expected.push_back(titles);
                    expected.insert(expected.end(), rows.begin(), rows.end());
                    // The reader is told only the delimiter. Quoting and line ends it must work
                    // out from the file, so the same rows are expected whatever those two settings
                    // are.
                    const auto readBack = zeltest::ReadCsvWithPython(path, delimiter);
                    ASSERT_TRUE(readBack.ok) << readBack.error;
                    EXPECT_EQ(readBack.rows, expected)
                        << "headings " << headings << ", quoting " << quoting << ", delimiter '" << delimiter
                        << "', line end " << lineEnd;
                }
}

TEST(PlaintabPluginTest, AFailedWriteIsReportedThroughGetErrors) {
    PlaintabPlugin plugin;
    ASSERT_TRUE(plugin.Loaded()) << dlerror();
    auto initialize = plugin.Entry<ExportInitializeFn>("Export_Initialize");
    auto header = plugin.Entry<ExportColumnHeaderFn>("Export_ColumnHeader");
    auto cell = plugin.Entry<ExportColumnCellFn>("Export_ColumnCell");
    auto getErrors = plugin.Entry<ExportGetErrorsFn>("Export_GetErrors");
    auto options = plugin.Entry<ExportOptionsFn>("Export_Options");
    zeltest::TempFolder folder("zel-plaintab");
    int32_t mode = -1;
    ExportFilterInfo info{};
    ZelFileSizeLimit full(0);
    // A size limit of 0 still lets an empty file be created, so the start succeeds and the failure
    // waits for the first bytes that reach the disk.
    ASSERT_EQ(initialize(folder.File("full.csv").c_str(), 1, &mode, &info), 1);
    ASSERT_EQ(header(0, "A", 0, 1, 0, 0), 1);
    // More than the write buffer holds, so the cell reaches the file at once.
    const std::string big(CWriteBuffer::kCapacity + 1, 'x');
    EXPECT_EQ(cell(0, big.c_str()), 0);
    int32_t errors = 0;
    // Asked before any Terminate: the error must be readable as soon as the cell has failed.
    getErrors(&errors);
    EXPECT_EQ(errors, EXPORT_ERROR_DISK_FULL);
    // -1 stands apart from the dialog's own answers, 1 for options taken and 0 for none.
    EXPECT_EQ(options(nullptr), -1) << "without a started toolkit no dialog can be made";
}

}  // namespace
