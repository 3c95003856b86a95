#include "ZelConfigPaths.h"
#include "ZelRegistry.h"
#include "ZelSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include "ZelTestFolder.h"

namespace {

class ProductTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.Ok());
        m_root = m_temp.Path();
        setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
        unsetenv("ZEL_MACHINE_CONFIG");
        ZelRegResetCache();
    }
    void TearDown() override {
        ZelRegResetCache();
    }
    zeltest::TempFolder m_temp{"zelsup"};
    std::string m_root;
};

TEST_F(ProductTest, FilesLiveInTheConfigFolders) {
    EXPECT_EQ(ZelGetProductIniPath(), m_root + "/zelvorant/zelvorant.ini");
    EXPECT_EQ(ZelGetProgramsIniPath(), m_root + "/zelvorant/zelprog.ini");
    EXPECT_EQ(ZelGetGlobalIniPath(), m_root + "/zelvorant/machine/zeldbdefs.ini");
    setenv("ZEL_MACHINE_CONFIG", "/srv/zel", 1);
    EXPECT_EQ(ZelGetGlobalIniPath(), "/srv/zel/zeldbdefs.ini");
    unsetenv("ZEL_MACHINE_CONFIG");

    // The program folder is the executable's unless start-up names another.
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_EQ(ZelGetProgramFolder(), exe);
    EXPECT_EQ(ZelGetProgramsFolderSlash(), exe + "/");
    EXPECT_EQ(ZelGetDocumentationFolder(), exe + "/doc");
}

TEST_F(ProductTest, LogAppendsOneLinePerCall) {
    ZelSupportLog("Clone - Exception encountered - AtFolder");
    ZelSupportLog("two\nlines");
    std::ifstream in(ZelGetSupportLogPath());
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("] Clone - Exception encountered - AtFolder"), std::string::npos);
    EXPECT_NE(lines[1].find("] two lines"), std::string::npos);
}

TEST_F(ProductTest, VersionInformation) {
    ASSERT_EQ(ZelSupportInit(nullptr), ZEL_SUPPORT_OK);
    ZelVersionInfo* res = ZelVersionInfoCreate(ZelGetResourceModule());
    ZelVersionInfo* app = ZelVersionInfoCreate(nullptr);
    EXPECT_EQ(HIWORD(ZelVersionInfoGetVersion(res)), 6);
    EXPECT_EQ(LOWORD(ZelVersionInfoGetVersion(res)), 0);
    EXPECT_STREQ(ZelVersionInfoGetText(app, ZEL_VI_PRODUCT_NAME), "Zelvorant");
    EXPECT_LE(std::string(ZelVersionInfoGetText(app, ZEL_VI_VERSION)).size(), 11u);
    EXPECT_LE(std::string(ZelVersionInfoGetText(app, ZEL_VI_FILE_SIGNATURE)).size(), 11u);
    EXPECT_STREQ(ZelVersionInfoGetText(app, 999), "");
    EXPECT_STREQ(ZelVersionInfoGetText(nullptr, ZEL_VI_VERSION), "");
    ZelVersionInfoDelete(res);
    ZelVersionInfoDelete(app);

    std::string t = "About %PRODUCT% %VERSION% by %COMPANY%, 100%";
    ZelReplaceProductPlaceholders(t);
    EXPECT_EQ(t, "About Zelvorant 6.0.15972 by Tavrin, 100%");
}

TEST_F(ProductTest, RegistryKeysAndMultipleInstances) {
    EXPECT_EQ(ZelGetProductFullRegistryKey(), ZelGetProductRegistryKey() + "\\" + ZelGetProductRegistrySubKey());
    const CLSID clsid = {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    EXPECT_EQ(ZelClsidToText(clsid), "{12345678-9ABC-DEF0-0123-456789ABCDEF}");
    EXPECT_FALSE(ZelAllowsMultipleInstances(clsid));
    ASSERT_TRUE(ZelRegWriteString(HKEY_CLASSES_ROOT, "CLSID\\" + ZelClsidToText(clsid) + "\\ProgID", "", "Zel.App.1"));
    ASSERT_TRUE(ZelRegWriteDword(HKEY_CLASSES_ROOT, "Zel.App.1\\Settings", "Multiple Instances", 0));
    EXPECT_FALSE(ZelAllowsMultipleInstances(clsid));
    ASSERT_TRUE(ZelRegWriteDword(HKEY_CLASSES_ROOT, "Zel.App.1\\Settings", "Multiple Instances", 1));
    EXPECT_TRUE(ZelAllowsMultipleInstances(clsid));
}

}  // namespace
