// The folder picker through a test's modal runner: the folder it opens on
// and what comes back on OK and on Cancel.
#include "controls/tests/ControlsWindowTest.h"


#include <unistd.h>

#include <climits>
#include <filesystem>

#include "WxModal.h"
#include "controls/FolderPicker.h"

namespace {

// Answers the folder browser: notes the folder it opened on, picks one.
class FolderRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override {
        names.push_back(name);
        auto* pDirs = dynamic_cast<ZelFolderDialog*>(&dialog);
        if (pDirs == nullptr) return wxID_CANCEL;
        openedOn = std::string(pDirs->GetStartFolder().utf8_str());
        if (!choose.empty()) pDirs->ChooseFolder(wxString::FromUTF8(choose));
        return answer;
    }
    std::vector<std::string> names;
    std::string openedOn;
    std::string choose;
    int answer = wxID_OK;
};

}  // namespace

TEST_F(ControlsWindowTest, TheFolderPickerOpensOnItsFolderAndGivesTheChoiceBack) {
    const std::filesystem::path base = std::filesystem::temp_directory_path() / ("zel-folder-picker-" + std::to_string(getpid()));
    std::filesystem::create_directories(base / "chosen");
    FolderRunner runner;
    {
        CBrowseFolderDialog picker(nullptr, base.c_str(), "Report folder", runner);
        runner.choose = (base / "chosen").string();
        ASSERT_EQ(picker.DoModal(), IDOK);
        EXPECT_EQ(picker.GetPath(), (base / "chosen").string());
        EXPECT_EQ(runner.openedOn, base.string());
        EXPECT_EQ(runner.names, (std::vector<std::string>{"browse-folder"}));
    }
    {
        runner.answer = wxID_CANCEL;
        CBrowseFolderDialog picker(nullptr, base.c_str(), "Report folder", runner);
        EXPECT_EQ(picker.DoModal(), IDCANCEL);
        EXPECT_EQ(picker.GetPath(), base.string());  // still the starting folder
    }
    {
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        CBrowseFolderDialog picker(nullptr, nullptr, "Folder", runner);
        EXPECT_EQ(picker.GetPath(), cwd);
    }
    {
        // A starting folder that is not there: the browser's own first
        // folder; the choice still comes back.
        runner.answer = wxID_OK;
        CBrowseFolderDialog picker(nullptr, (base / "missing").c_str(), "Folder", runner);
        ASSERT_EQ(picker.DoModal(), IDOK);
        EXPECT_NE(runner.openedOn, (base / "missing").string());
        EXPECT_EQ(picker.GetPath(), (base / "chosen").string());
    }
    std::filesystem::remove_all(base);
}
