// The binding of the database-controller plug-in (Catalog > Databases): the
// program's one binding finds the plug-in beside the program and hands out
// its controller; a library that is not there is told with its name, and
// the next use loads it once it is there; a library without the entry is
// told the same way and hands out nothing.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"
#include "app/DatabaseControllerBinding.h"

namespace fs = std::filesystem;

namespace {

// A binding of a file of the test's choosing.
class BindingOf : public CQuorvanelerDll {
public:
    explicit BindingOf(const std::string& path) : CQuorvanelerDll(path.c_str()) {}
};

class DatabaseControllerBindingTest : public ::testing::Test {
protected:
    // The toolkit's libraries the plug-in brings stay loaded for the whole
    // program, as the desktop program holds them: unloaded with the plug-in
    // they would leave what their initialisers made.
    static void SetUpTestSuite() {
        static void* pPinned = dlopen(ZEL_DATABASE_CONTROLLER_PLUGIN, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(pPinned, nullptr) << dlerror();
    }
    ZelRecordingPresenter boxes;
    ZelScopedMessagePresenter presenter{&boxes};
    zeltest::TempFolder folder;
};

TEST_F(DatabaseControllerBindingTest, TheProgramsBindingHandsOutThePluginsController) {
    CQuorvanelerDll& binding = CQuorvanelerDll::Instance();
    EXPECT_EQ(&CQuorvanelerDll::Instance(), &binding);
    ZelDatabaseController* pController = binding.GetController();
    ASSERT_NE(pController, nullptr) << (boxes.Boxes().empty() ? std::string() : boxes.Boxes().front().text);
    ASSERT_NE(pController->ops, nullptr);
    // Without the program's functions the controller shows nothing.
    EXPECT_EQ(pController->ops->run(pController, nullptr, nullptr, ""), 0);
    pController->ops->finish(pController);
    pController->ops->destroy(pController);
    EXPECT_TRUE(boxes.Boxes().empty());
    // Freed at shut-down, the next use makes a binding again.
    CQuorvanelerDll::FreeInstance();
    pController = CQuorvanelerDll::Instance().GetController();
    ASSERT_NE(pController, nullptr);
    pController->ops->destroy(pController);
    CQuorvanelerDll::FreeInstance();
}

TEST_F(DatabaseControllerBindingTest, AMissingLibraryIsToldAndLoadedOnceItIsThere) {
    const fs::path plugin(ZEL_DATABASE_CONTROLLER_PLUGIN);
    const fs::path path = fs::path(folder.Path()) / plugin.filename();
    BindingOf binding(path.string());
    EXPECT_EQ(binding.GetController(), nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes().front().text.find(path.string()), std::string::npos) << boxes.Boxes().front().text;
    EXPECT_FALSE(binding.IsLoaded());
    // Every use tries again: once the library is there it loads.
    fs::copy_file(plugin, path);
    ZelDatabaseController* pController = binding.GetController();
    ASSERT_NE(pController, nullptr);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    pController->ops->destroy(pController);
}

TEST_F(DatabaseControllerBindingTest, ALibraryWithoutTheEntryIsToldAndHandsOutNothing) {
    // A library of the program's that is no controller.
    const fs::path other = fs::path(folder.Path()) / "libNotAController.so";
    fs::copy_file(ZEL_WEB_QUERY_TEST_PLUGIN, other);
    BindingOf binding(other.string());
    EXPECT_EQ(binding.GetController(), nullptr);
    EXPECT_TRUE(binding.IsLoaded());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes().front().text.find(other.string()), std::string::npos) << boxes.Boxes().front().text;
}

}  // namespace
