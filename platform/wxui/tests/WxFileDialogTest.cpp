// The common file dialog under the virtual X server: a save dialog whose name
// was set just before it was answered leaves nothing of its chooser behind
// that fires after it is gone (under scripts/with-xvfb.sh a toolkit critical
// ends the program).
#include "WxFileDialog.h"
#include "WxModal.h"
#include "ToolkitStartedTest.h"
#include "WxToolkit.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>

#include <filesystem>
#include <string>

namespace {

// Answers the file dialog at once, not shown, with the path it was given.
class SettingRunner : public IWxModalRunner {
public:
    explicit SettingRunner(std::string path) : m_path(std::move(path)) {}
    int Run(wxDialog& dialog, const std::string&) override {
        dynamic_cast<wxFileDialog&>(dialog).SetPath(wxString::FromUTF8(m_path));
        return wxID_OK;
    }

private:
    std::string m_path;
};

// Controls of the caller's own, which a dialog answered unshown never makes.
class NoControls : public IZelFileDialogControls {
public:
    void AddControls(wxFileDialogCustomize&) override {}
    void TypeChanged(int) override {}
    void TakeValues() override {}
};

class WxFileDialogTest : public ToolkitStartedTest {};

}  // namespace

TEST_F(WxFileDialogTest, ASaveDialogClosedRightAfterItsNameWasSetLeavesNoTimerBehind) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zel-file-dialog-test";
    std::filesystem::create_directories(folder);
    ZelFileDialogRequest request;
    request.bOpen = false;
    request.bMustExist = false;
    request.folder = folder.string();
    request.fileName = "first";
    request.filter = "Text files (*.txt)|*.txt||";
    NoControls controls;
    request.pControls = &controls;
    SettingRunner runner((folder / "missing" / "second").string());
    ZelFileDialogAnswer answer;
    ASSERT_TRUE(ZelRunFileDialog(nullptr, request, runner, "save", answer));
    EXPECT_EQ(answer.path, (folder / "missing" / "second").string());
    // Longer than the chooser's own delay after a change of its name box.
    ZelWxPump(1000);
    std::filesystem::remove_all(folder);
}
