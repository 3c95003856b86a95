// The Generate Reports dialog on the virtual X server, over the sample
// catalog and a recording host: a table chosen in the list becomes one
// report saved in the folder chosen with Browse, named after the table in
// lower case; Cancel turns into Close after the run, and closing keeps the
// folder for the next time.
#include "SampleQueryFixture.h"

#include <wx/button.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DialogButtons.h"
#include "WxModal.h"
#include "WxToolkit.h"
#include "ZelStrings.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "controls/FolderPicker.h"
#include "controls/HierListBox.h"
#include "dialogs/catalog/GenerateReportsDialog.h"
#include "dialogs/catalog/model/ReportGeneration.h"

namespace {

// Takes the place of a live modal loop: the dialog goes to the step stored under its name, and
// what the step returns becomes the dialog's result.
class StepRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override {
        names.push_back(name);
        auto it = steps.find(name);
        // A dialog with no step is cancelled at once, so an unexpected one cannot leave the test
        // waiting for input; its name is still in the list.
        return it != steps.end() ? it->second(dialog) : wxID_CANCEL;
    }
    std::map<std::string, std::function<int(wxDialog&)>> steps;
    std::vector<std::string> names;
};

// Answers the run without files or message boxes and keeps what it was asked to do, so the checks
// can compare it after the dialog has returned.
class RecordingHost : public catdlg::IReportGenerationHost {
public:
    bool ChooseTemplate(UINT, const std::string& insert, std::string& rTemplatePath) override {
        titleInsert = insert;
        rTemplatePath = "list.zmt";
        return true;
    }
    int LoadTemplate(const std::string&) override { return 1; }
    bool BuildReport(AtTable& table, const std::vector<AtMeta*>& columns) override {
        built.push_back(&table);
        columnCount = columns.size();
        return true;
    }
    bool SaveReport(const std::string& path) override {
        saved.push_back(path);
        return true;
    }
    // No file exists and names come back unchanged, so the path that reaches SaveReport is not
    // altered by this host.
    bool FileExists(const std::string&) override { return false; }
    std::string MakeUniqueFileName(const std::string& path) override { return path; }
    int AskNameConflict(const std::string&) override { return catdlg::kCancelRun; }
    int Message(UINT nTextId, UINT, const std::string&, const std::string&) override {
        messages.push_back(nTextId);
        return IDOK;
    }
    std::string titleInsert;
    std::vector<AtTable*> built;
    // Starts at a count the test does not expect, so the later check for 0 holds only if
    // BuildReport was called.
    size_t columnCount = 99;
    std::vector<std::string> saved;
    std::vector<UINT> messages;
};

TEST(GenerateReportsWindowTest, ATableChosenBecomesOneReportInTheBrowsedFolderKeptAtClose) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
    std::string why;
    ASSERT_TRUE(ZelWxStart(why)) << why;
    CatFile catalog;
    ASSERT_EQ(catalog.Open(sqlq::SampleCatalogPath().c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    CObList tables;
    catalog.GetRoot()->CollectTables(tables);
    ASSERT_FALSE(tables.IsEmpty());
    auto* pTable = static_cast<AtTable*>(tables.GetHead());
    CString tableName;
    pTable->GetFileSafeName(tableName);
    zeltest::TempFolder folder("zel-generate-window");

    StepRunner runner;
    RecordingHost host;
    // Starts true, so the check for false fails if the dialog's step never ran.
    bool bGenerateBeforeChoice = true;
    wxString closeLabel;
    // Runs nested: the Browse press in the step below brings the folder dialog to the same runner,
    // which finds this step by name.
    runner.steps["browse-folder"] = [&](wxDialog& dialog) {
        dynamic_cast<ZelFolderDialog&>(dialog).ChooseFolder(wxString::FromUTF8(folder.Path()));
        return wxID_OK;
    };
    runner.steps["generate-reports"] = [&](wxDialog& dialog) {
        // Read before a table is selected; after SelectObject the state would no longer show what
        // the dialog starts with.
        bGenerateBeforeChoice = dialog.FindWindow(kGenerateButtonId)->IsEnabled();
        PressDialogButton(dialog, kGenerateBrowseId);
        dynamic_cast<HierListBox*>(dialog.FindWindow(kGenerateListId))->SelectObject(pTable);
        PressDialogButton(dialog, kGenerateButtonId);
        // Copied between the run and the closing press, since the label changes with the run and
        // the button belongs to the dialog.
        closeLabel = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL))->GetLabel();
        PressDialogButton(dialog, wxID_CANCEL);
        return wxID_CANCEL;
    };
    RunGenerateReports(nullptr, runner, catalog, host);
    EXPECT_FALSE(bGenerateBeforeChoice);
    ASSERT_EQ(host.built, (std::vector<AtTable*>{pTable}));
    EXPECT_EQ(host.columnCount, 0u);  // all the table's columns
    std::string fileName(tableName.GetString());
    // Lower-cases byte by byte, so "Orders" is compared as "orders"; the cast to unsigned char is
    // needed because tolower is undefined for negative char values other than EOF.
    for (char& c : fileName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_EQ(host.saved.size(), 1u);
    EXPECT_EQ(std::filesystem::path(host.saved[0]).parent_path().string(), folder.Path());
    // The stem leaves out the extension, so "orders.xyz" would match "orders" and the test does
    // not fix the file type.
    EXPECT_EQ(std::filesystem::path(host.saved[0]).stem().string(), fileName);
    EXPECT_EQ(host.messages, (std::vector<UINT>{IDS_GENERATE_DONE_ONE}));
    EXPECT_EQ(closeLabel.utf8_string(), ZelGetString(IDS_GENERATE_CLOSE));
    // Asked after the dialog has returned, so the folder must outlive it.
    EXPECT_EQ(GenerateReportsStartFolder(), folder.Path());
    catalog.Close();
}

}  // namespace
