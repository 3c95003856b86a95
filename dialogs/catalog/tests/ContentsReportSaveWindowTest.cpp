// The catalog contents report's save dialog on the virtual X server: the
// options dialog writes its boxes only on OK, and the save dialog answers
// the chosen file with the report's extension added when it has none.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "WxModal.h"
#include "WxToolkit.h"
#include "dialogs/catalog/ContentsReportSaveDialog.h"

namespace {

// Stands in for the user: the name a dialog is run under picks the handler, and the handler's
// result is handed back as that dialog's return code.
class AnsweringRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override {
        asked.push_back(name);
        auto it = handlers.find(name);
        // A name with no handler answers Cancel, so a test gets a cancelled dialog by leaving its
        // entry out or erasing it.
        return it == handlers.end() ? static_cast<int>(wxID_CANCEL) : it->second(dialog);
    }
    std::map<std::string, std::function<int(wxDialog&)>> handlers;
    std::vector<std::string> asked;
};

class ContentsReportSaveWindowTest : public ::testing::Test {
protected:
    // A skip or a failed assertion here keeps the test body from running, so no window is built
    // without a started toolkit.
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
    }
};

}  // namespace

TEST_F(ContentsReportSaveWindowTest, TheOptionsChangeOnlyOnOkAndTheChosenFileGetsTheExtension) {
    AnsweringRunner runner;
    CcrOptions options;
    // Captured by reference: the same handler cancels on the first run and accepts on the second,
    // once this is set to wxID_OK.
    int nAnswer = wxID_CANCEL;
    runner.handlers["contents-report-options"] = [&](wxDialog& dialog) {
        dynamic_cast<wxCheckBox*>(dialog.FindWindow(kCcrOptionsJoinsId))->SetValue(false);
        dynamic_cast<wxCheckBox*>(dialog.FindWindow(kCcrOptionsUserClassesId))->SetValue(false);
        return nAnswer;
    };
    EXPECT_FALSE(RunCcrOptions(nullptr, runner, options));
    // The handler has already cleared the box by now, so a value still true shows that Cancel left
    // the options alone.
    EXPECT_TRUE(options.bJoins);
    nAnswer = wxID_OK;
    ASSERT_TRUE(RunCcrOptions(nullptr, runner, options));
    EXPECT_FALSE(options.bJoins);
    // The handler never touches the boxes for tables and folders, so these two must come through
    // OK with their default of true.
    EXPECT_TRUE(options.bTables);
    EXPECT_TRUE(options.bFolders);
    EXPECT_FALSE(options.bUserClasses);

    bool bSaveMode = false, bAsksBeforeReplacing = false;
    runner.handlers["contents-report-save"] = [&](wxDialog& dialog) {
        auto& files = dynamic_cast<wxFileDialog&>(dialog);
        bSaveMode = files.HasFlag(wxFD_SAVE) && !files.HasFlag(wxFD_FILE_MUST_EXIST);
        bAsksBeforeReplacing = files.HasFlag(wxFD_OVERWRITE_PROMPT);
        // The name has no extension, so "sales" must come back as "sales.txt" below.
        files.SetPath("/tmp/zel-contents/sales");
        return static_cast<int>(wxID_OK);
    };
    WxCcrSaveDialog save(runner, nullptr);
    CatalogContentsReport report(nullptr);
    CString path;
    ASSERT_TRUE(save.AskForFile(report, path, options));
    EXPECT_TRUE(bSaveMode);
    EXPECT_TRUE(bAsksBeforeReplacing);
    EXPECT_EQ(std::string(path.GetString()), "/tmp/zel-contents/sales.txt");
    // With its handler gone the save dialog is answered with wxID_CANCEL, and AskForFile must
    // report that no file was chosen.
    runner.handlers.erase("contents-report-save");
    EXPECT_FALSE(save.AskForFile(report, path, options));
}
