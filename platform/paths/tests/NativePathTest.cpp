/*
 * Checks the mapping of stored paths to POSIX paths, the environment roots and the test for one
 * same file. The mapping tests set or clear the variables they depend on, because those are shared
 * by the whole process. The last test works on real files in a temporary folder named after the
 * process id.
 */
#include "NativePath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

TEST(NativePath, MapsStoredFormsToPosix) {
    // A drive or UNC root set on the machine would change the expected results.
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
    // The closing slash is deliberate: the result must hold one slash after "/mnt", not two.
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

TEST(NativePath, TwoPathsAreOneFileOnlyByTheirLettersOrTheFileSystem) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("zel-same-path-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "sub");
    // Both names can exist side by side only where the file system tells case apart.
    for (const char* name : {"report.zmr", "Report.zmr"}) std::ofstream(folder / name) << name;
    const std::string lower = (folder / "report.zmr").string();
    const std::string upper = (folder / "Report.zmr").string();
    EXPECT_TRUE(ZelIsSamePath(lower, lower));
    // Two files here, whose names differ only by case.
    EXPECT_FALSE(ZelIsSamePath(lower, upper));
    // One file by two spellings of its folder, and by a link.
    EXPECT_TRUE(ZelIsSamePath(lower, (folder / "sub" / ".." / "report.zmr").string()));
    // The link's text differs from the target, so only the file system's answer can make them
    // equal.
    std::filesystem::create_symlink(lower, folder / "link.zmr");
    EXPECT_TRUE(ZelIsSamePath((folder / "link.zmr").string(), lower));
    // Names of no file are the same only letter for letter.
    EXPECT_TRUE(ZelIsSamePath("/none/a.zmr", "\\none\\a.zmr"));
    // Neither file exists, so the text alone decides.
    EXPECT_FALSE(ZelIsSamePath("/none/a.zmr", "/none/A.zmr"));
    EXPECT_FALSE(ZelIsSamePath("", lower));
    std::filesystem::remove_all(folder);
}
