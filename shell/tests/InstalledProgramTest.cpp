// The program as `make install` leaves it: the build installed into a
// folder of the test's own (the same step `make install` runs, on the tree
// the tests were built in, stripped so that the copy stays small), then the
// installed programs started. Everything the menus load from the program's
// folder is there: the database-controller plug-in of Catalog > Databases,
// which the installed program loads by the name it asks for, the
// companion program Query > Schedule starts, and the report templates.
#include "ZelProduct.h"
#include "ZelRunProgram.h"
#include "ZelTestFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <string>

// The toolkit under the plug-in keeps its type systems and caches until the
// process ends; nothing of that passes through the program's code.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libfontconfig.so\n";
}

namespace {

namespace fs = std::filesystem;

TEST(InstalledProgramTest, TheInstalledProgramFindsThePlugInAndTheCompanionTheMenusNeed) {
    zeltest::TempFolder prefix("installed");
    ASSERT_TRUE(prefix.Ok());
    const zeltest::ProgramRun install = zeltest::RunProgram(
        {ZEL_CMAKE_COMMAND, "--install", ZEL_BUILD_DIR, "--prefix", prefix.Path(), "--strip"});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    const fs::path folder = fs::path(prefix.Path()) / "lib" / "zelvorant";

    // The installed program starts (through the command on the prefix's
    // bin, as a user types it).
    const zeltest::ProgramRun version = zeltest::RunProgram({prefix.Path() + "/bin/zelvorant", "--version"});
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_NE(version.out.find(ZelGetProductName()), std::string::npos) << version.out;

    // Catalog > Databases: the plug-in under the name the program looks for
    // it by, with its entry.
    const fs::path controller = folder / "libQuorvane.so";
    ASSERT_TRUE(fs::is_regular_file(controller)) << controller;
    void* pLibrary = dlopen(controller.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(pLibrary, nullptr) << dlerror();
    EXPECT_NE(dlsym(pLibrary, "GetQuorvaneler"), nullptr);
    // Left loaded: the toolkit it brings keeps what it set up until the
    // process ends.

    // Query > Schedule: the companion program beside the program, which
    // runs from there.
    const fs::path companion = folder / "zelmacro";
    ASSERT_TRUE(fs::is_regular_file(companion)) << companion;
    const zeltest::ProgramRun help = zeltest::RunProgram({companion.string(), "--help"});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out.rfind("usage: zelmacro", 0), 0u) << help.out;

    // File > New and the Welcome dialog's new report: the templates of both
    // papers, each a list and a crosstab.
    for (const char* lpszPaper : {"Letter", "A4"})
        for (const char* lpszName : {"List.zmt", "Crosstab.zmt"}) {
            const fs::path path = folder / "templates" / lpszPaper / "Standard" / lpszName;
            EXPECT_TRUE(fs::is_regular_file(path)) << path;
        }

    // No plug-in or program of the tests goes with the product.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.rfind("Test", 0), std::string::npos) << name;
        EXPECT_EQ(name.find("crash_probe"), std::string::npos) << name;
        EXPECT_EQ(name.find("testlib"), std::string::npos) << name;
    }
}

}  // namespace
