#include "NativePath.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(NativePath, MapsStoredFormsToPosix) {
    unsetenv("ZEL_DRIVE_C");
    unsetenv("ZEL_UNC_ROOT");
    struct Case {
        const char* stored;
        const char* native;
    } cases[] = {
        {"C:\\Catalogs\\sales.cat", "/Catalogs/sales.cat"},
        {"c:/x/y", "/x/y"},
        {"C:rel\\file", "/rel/file"},
        {"\\\\host\\share\\a.rep", "/net/host/share/a.rep"},
        {"/tmp/already/posix", "/tmp/already/posix"},
        {"relative\\name.cat", "relative/name.cat"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ZelNativePath(c.stored), c.native) << c.stored;
}

TEST(NativePath, DriveAndUncRootsComeFromTheEnvironment) {
    setenv("ZEL_DRIVE_D", "/srv/data", 1);
    setenv("ZEL_UNC_ROOT", "/mnt/", 1);
    EXPECT_EQ(ZelNativePath("d:\\reports\\q.rep"), "/srv/data/reports/q.rep");
    EXPECT_EQ(ZelNativePath("\\\\fs\\pub\\x"), "/mnt/fs/pub/x");
    unsetenv("ZEL_DRIVE_D");
    unsetenv("ZEL_UNC_ROOT");
}

TEST(NativePath, RecognisesWindowsForms) {
    EXPECT_TRUE(ZelIsWindowsFormPath("C:\\a"));
    EXPECT_TRUE(ZelIsWindowsFormPath("\\\\h\\s"));
    EXPECT_FALSE(ZelIsWindowsFormPath("/a/b"));
    EXPECT_FALSE(ZelIsWindowsFormPath("\\single"));
}
