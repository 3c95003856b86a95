// The database definition kept with a query-definition file: written to the
// registry only when the security service's definition of that name agrees.
#include "ReportDocDefinitions.h"

#include "DefnEntryManager.h"
#include "catalog/metareader/ConnectInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Binary mode leaves line endings untranslated, so comparing two reads compares the stored bytes.
// A file that cannot be opened gives an empty string, not a failure.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The match is on the last three characters, not on an extension: "zQd" passes without a dot,
// while "qd" and the empty path are too short and must give false.
TEST(QueryDefinitionDatabase, PathsEndingInZqdInAnyCaseAreQueryDefinitions) {
    EXPECT_TRUE(IsQueryDefinitionPath("/out/sales.zqd"));
    EXPECT_TRUE(IsQueryDefinitionPath("/out/SALES.ZQD"));
    EXPECT_TRUE(IsQueryDefinitionPath("zQd"));
    EXPECT_FALSE(IsQueryDefinitionPath("/out/sales.zqd.txt"));
    EXPECT_FALSE(IsQueryDefinitionPath("qd"));
    EXPECT_FALSE(IsQueryDefinitionPath(""));
}

TEST(QueryDefinitionDatabase, TheRegistryIsWrittenOnlyWhenTheSecondDefinitionAgrees) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zel-docs-zqd-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "databases.ini";
    // A security text still in clear: a commit seals it, so a write shows.
    {
        std::ofstream out(file);
        out << "[Connection - Sales]\nCode=SQ\nHost=h1\nPhysical=/data/sales.db\nSecurity=user\n";
    }
    ASSERT_TRUE(CDefnEntryManager::Get().Initialize(TRUE, file.c_str()));
    // Taken after Initialize, so that only writes made by the calls below can show as a
    // difference.
    const std::string before = Read(file);

    // Each of these two differs from the registry entry in a single field: the physical path here,
    // the host ("h1;x" against "h1") in the next.
    const ConnectInfo other("Sales", "/data/other.db", "h1", "SQ", "user");
    const ConnectInfo shifted("Sales", "/data/sales.db", "h1;x", "SQ", "user");
    EXPECT_FALSE(KeepDatabaseDefinitionForQueryFile("Sales", &other));
    EXPECT_FALSE(KeepDatabaseDefinitionForQueryFile("Sales", &shifted));
    EXPECT_FALSE(KeepDatabaseDefinitionForQueryFile("Sales", nullptr));
    // The registry has no entry of this name, so there is nothing to keep even though a second
    // definition is passed.
    EXPECT_FALSE(KeepDatabaseDefinitionForQueryFile("Missing", &other));
    EXPECT_EQ(Read(file), before);

    // The name differs from the registry's in case only, which still counts as agreement.
    const ConnectInfo same("sales", "/data/sales.db", "h1", "SQ", "user");
    EXPECT_TRUE(KeepDatabaseDefinitionForQueryFile("Sales", &same));
    EXPECT_NE(Read(file), before);
    std::unique_ptr<ConnectInfo> kept(CreateConnectInfoFromDefinition("Sales"));
    ASSERT_NE(kept, nullptr);
    EXPECT_STREQ(kept->GetPhysical(), "/data/sales.db");
    // The security text reads back in clear although the commit changed how the file holds it.
    EXPECT_STREQ(kept->GetSecurity(), "user");

    // Without a security service logged on there is no second definition.
    EXPECT_EQ(FindSecurityServiceDefinition("Sales"), nullptr);
    // The manager is shared through Get(), so it is pointed away from databases.ini before the
    // folder is deleted.
    CDefnEntryManager::Get().Initialize(TRUE, (folder / "unused.ini").c_str());
    std::filesystem::remove_all(folder);
}
