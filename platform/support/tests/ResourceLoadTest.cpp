#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include "ZelTestFolder.h"

namespace {

// The tests and the resource libraries are built into one folder.
std::string BinDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

class ResourceLoadTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Leave the real texts loaded for whatever runs next in this process.
        ZelSupportInit(BinDir().c_str());
    }
    std::string TempFolder() { return m_temp.Path(); }
    zeltest::TempFolder m_temp{"zelres"};
};

TEST_F(ResourceLoadTest, LoadsTheTableOfVersionSix) {
    ASSERT_EQ(ZelSupportInit(BinDir().c_str()), ZEL_SUPPORT_OK);
    EXPECT_TRUE(ZelResourcesLoaded());
    EXPECT_EQ(ZelGetResourceVersion(), MAKELONG(0, 6));
    EXPECT_STRNE(ZelGetString(IDS_APP_TITLE), "");
    EXPECT_TRUE(ZelHasString(IDS_UNIQUE_NAME_SUFFIX));
    EXPECT_STREQ(ZelGetString(65000), "");  // unknown number
    EXPECT_FALSE(ZelHasString(65000));
    char buf[8];
    EXPECT_FALSE(ZelLoadString(65000, buf, sizeof buf));
    EXPECT_STREQ(buf, "");
    EXPECT_FALSE(ZelLoadString(IDS_APP_TITLE, nullptr, 8));
    // A short buffer gets the start of the text.
    const std::string full = ZelGetString(IDS_APP_TITLE);
    char small[4];
    EXPECT_TRUE(ZelLoadString(IDS_APP_TITLE, small, sizeof small));
    EXPECT_EQ(std::string(small), full.substr(0, 3));
}

TEST_F(ResourceLoadTest, ShortBufferNeverCutsACharacter) {
    ASSERT_EQ(ZelSupportInit((BinDir() + "/test-resources/utf8").c_str()), ZEL_SUPPORT_OK);
    struct Case {
        int size;
        const char* want;
    } cases[] = {{2, "h"}, {3, "h"}, {4, "h\xc3\xa9"}, {1, ""}, {64, "h\xc3\xa9llo"}};
    for (const Case& c : cases) {
        char buf[64];
        EXPECT_TRUE(ZelLoadString(1, buf, c.size)) << c.size;
        EXPECT_STREQ(buf, c.want) << c.size;
    }
}

TEST_F(ResourceLoadTest, TextsStayValidAcrossReloads) {
    ASSERT_EQ(ZelSupportInit(BinDir().c_str()), ZEL_SUPPORT_OK);
    const char* before = ZelGetString(IDS_APP_TITLE);
    std::string copy = before;
    ASSERT_EQ(ZelSupportInit(BinDir().c_str()), ZEL_SUPPORT_OK);
    ZelSupportShutdown();
    EXPECT_EQ(std::string(before), copy);
    EXPECT_FALSE(ZelResourcesLoaded());
}

TEST_F(ResourceLoadTest, RefusesMissingBrokenAndOtherVersions) {
    std::string empty = TempFolder();
    std::string junk = empty + "/junk";
    std::filesystem::create_directories(junk);
    std::ofstream(junk + "/" + ZelGetResourceLibraryName()) << "not a shared library";
    struct Case {
        std::string folder;
        int result;
        const char* says;
    } cases[] = {
        {empty, ZEL_SUPPORT_RES_MISSING, "missing"},
        {junk, ZEL_SUPPORT_RES_NOT_LOADABLE, "cannot be loaded"},
        {BinDir() + "/test-resources/no-table", ZEL_SUPPORT_RES_NOT_LOADABLE, "no valid text table"},
        {BinDir() + "/test-resources/other-version", ZEL_SUPPORT_RES_WRONG_VERSION, "version 5.1"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ZelSupportInit(BinDir().c_str()), ZEL_SUPPORT_OK);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(ZelSupportInit(c.folder.c_str()), c.result) << c.folder;
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // The earlier copy was freed, and no text of a refused library is used.
        EXPECT_FALSE(ZelResourcesLoaded());
        EXPECT_EQ(ZelGetResourceModule(), nullptr);
        EXPECT_STREQ(ZelGetString(IDS_SECOND_CLASS_NAME), "");
    }
}

TEST_F(ResourceLoadTest, NeverLoadsFromTheCurrentFolder) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ZelSupportLoadResourceLibrary(ZelGetResourceLibraryName().c_str()), ZEL_SUPPORT_RES_NOT_LOADABLE);
    EXPECT_EQ(ZelSupportLoadResourceLibrary(nullptr), ZEL_SUPPORT_RES_NOT_LOADABLE);
    const std::string folder = ZelGetProgramFolder();
    EXPECT_EQ(ZelSupportInit("bin"), ZEL_SUPPORT_RES_NOT_LOADABLE);
    EXPECT_EQ(ZelGetProgramFolder(), folder);
    ::testing::internal::GetCapturedStderr();
}

}  // namespace
