// The idle pass and the command-line file: where the file is looked for,
// what a macro, a catalog and a report each lead to, and what an idle pass
// hands on.
#include "app/AppIdle.h"
#include "app/AppStartupFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "PrefStore.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "app/AppInstance.h"
#include "app/CatalogDocuments.h"
#include "app/CatalogSessionUi.h"
#include "app/ZelApp.h"
#include "HeadlessAppParts.h"

namespace {

// Drives the handling of the command-line file and the idle pass against fakes that answer from
// plain fields and log the calls made to them. A start through the fixture supplies the
// application, OpenCommandLineFile then decides between catalog, report, macro and missing file,
// and a macro is left pending in the application until RunIdlePass posts it. The logs are compared
// in order, so the tests clear them between phases. The last test stands apart and resolves a
// document name against the real file system.
class FakeFileHost : public IStartupFileHost {
public:
    std::set<std::string> files;
    std::set<std::string> catalogs;
    bool bEmptyCatalog = false;
    std::vector<std::string> asked;  // "exists <path>", "open catalog <path>", ...

    bool FileExists(const std::string& path) override {
        // Logged before the answer is known, so the probes that fail show up too and the search
        // order can be compared.
        asked.push_back("exists " + path);
        return files.count(path) != 0;
    }
    bool IsCatalogFile(const std::string& path) override { return catalogs.count(path) != 0; }
    bool OpenCatalog(const std::string& path) override {
        asked.push_back("open catalog " + path);
        return true;
    }
    bool IsOpenCatalogEmpty() override { return bEmptyCatalog; }
    void OfferNewCatalog(const std::string& path) override { asked.push_back("new catalog " + path); }
    void ShowStartupChoice() override { asked.push_back("startup choice"); }
    void OpenReport(const std::string& path) override { asked.push_back("open report " + path); }

    // Matches the whole entry, path included; a catalog opened under another path counts as 0.
    int Count(const std::string& what) const { return static_cast<int>(std::count(asked.begin(), asked.end(), what)); }
};

class AppFileTest : public HeadlessStartTest {
protected:
    FakeFileHost host;
    // The last member is a colon-separated list with an empty entry in the middle. That entry must
    // yield no probe: the expected log goes straight from /srv/a to /srv/b.
    const CommandLineFileFolders folders{"/opt/zel/bin", "/home/u/catalogs", "/srv/a::/srv/b"};
};

TEST_F(AppFileTest, ANameWithoutAFolderIsLookedForInOrderAndOneWithAFolderIsNot) {
    // The file exists just in the last folder, which forces the search through the name as given,
    // the program folder, the catalog folder and then the list.
    host.files = {"/srv/b/sales.zmr"};
    std::string path;
    ASSERT_TRUE(LocateCommandLineFile("sales.zmr", folders, host, path));
    EXPECT_EQ(path, "/srv/b/sales.zmr");
    EXPECT_EQ(host.asked, (std::vector<std::string>{"exists sales.zmr", "exists /opt/zel/bin/sales.zmr",
                                                    "exists /home/u/catalogs/sales.zmr", "exists /srv/a/sales.zmr",
                                                    "exists /srv/b/sales.zmr"}));
    host.asked.clear();
    // A name that carries a folder gets one probe as it stands, so the failure comes without a
    // look at the other folders.
    EXPECT_FALSE(LocateCommandLineFile("old/sales.zmr", folders, host, path));
    EXPECT_EQ(host.asked, std::vector<std::string>{"exists old/sales.zmr"});
}

TEST_F(AppFileTest, ACatalogShowsTheStartUpChoiceAndAReportDoesNot) {
    host.files = {"/home/u/catalogs/shop.zmc", "/srv/a/sales.zmr"};
    host.catalogs = {"/home/u/catalogs/shop.zmc"};
    {
        CZelApp& app = Started({"shop.zmc"});
        EXPECT_EQ(OpenCommandLineFile(app, host, folders), CommandLineFileOutcome::CatalogOpened);
        EXPECT_EQ(host.Count("open catalog /home/u/catalogs/shop.zmc"), 1);
        EXPECT_EQ(host.Count("startup choice"), 1);
        EXPECT_EQ(host.Count("new catalog /home/u/catalogs/shop.zmc"), 0);
        // The host has already shown the start-up choice for the catalog, so the application's own
        // dialog is switched off.
        EXPECT_FALSE(app.ShowsStartupDialog());
        app.ExitInstance();
        // Ends the first application before the fixture starts another; the enclosing block keeps
        // its reference from being used afterwards.
        m_pApp.reset();
    }
    host.asked.clear();
    CZelApp& app = Started({"sales.zmr"});
    EXPECT_EQ(OpenCommandLineFile(app, host, folders), CommandLineFileOutcome::ReportOpened);
    EXPECT_EQ(host.Count("open report /srv/a/sales.zmr"), 1);
    EXPECT_EQ(host.Count("startup choice"), 0);
}

TEST_F(AppFileTest, AnEmptyCatalogIsOfferedAsANewOne) {
    host.files = {"empty.zmc"};
    host.catalogs = {"empty.zmc"};
    host.bEmptyCatalog = true;
    CZelApp& app = Started({"empty.zmc"});
    // An empty catalog is opened first and then offered as a new one, and the outcome stays
    // CatalogOpened.
    EXPECT_EQ(OpenCommandLineFile(app, host, folders), CommandLineFileOutcome::CatalogOpened);
    EXPECT_EQ(host.Count("new catalog empty.zmc"), 1);
}

TEST_F(AppFileTest, AMacroWaitsForTheIdlePassAndAMissingFileIsTold) {
    // The blanks before the name are deliberate: the pending file below is expected without them.
    CZelApp& app = Started({"-m", "  run.zmm"});
    EXPECT_EQ(OpenCommandLineFile(app, host, folders), CommandLineFileOutcome::MacroPending);
    // Not searched for, not opened, no start-up choice.
    EXPECT_TRUE(host.asked.empty());
    EXPECT_TRUE(app.HasPendingAction());
    EXPECT_EQ(app.GetPendingFile(), "run.zmm");
    // The message for a missing macro is stored with the pending action, because the file is not
    // looked for at this point.
    EXPECT_EQ(app.GetPendingMissingMessage(), static_cast<UINT>(IDS_APP_MACRO_FILE_NOT_FOUND));
    EXPECT_FALSE(app.ShowsStartupDialog());
    app.ExitInstance();
    m_pApp.reset();

    // No files are set in the host, so every probe fails; the user is told once and the start-up
    // dialog stays available.
    CZelApp& other = Started({"missing.zmr"});
    EXPECT_EQ(OpenCommandLineFile(other, host, folders), CommandLineFileOutcome::NotFound);
    EXPECT_EQ(windows.messages, std::vector<UINT>{IDS_APP_COMMAND_LINE_FILE_NOT_FOUND});
    EXPECT_TRUE(other.ShowsStartupDialog());
}

class FakeIdleHost : public IIdleHost {
public:
    bool bChartLoaded = true, bCtrl = false, bOverToolBar = false, bActiveReport = false;
    std::vector<std::string> done;
    bool IsChartEngineLoaded() override { return bChartLoaded; }
    void ReportChartEngineLost() override { done.push_back("chart lost"); }
    bool IsCtrlDown() override { return bCtrl; }
    bool IsPointerOverToolBar() override { return bOverToolBar; }
    void SendCtrlKey(bool bDown) override { done.push_back(bDown ? "key down" : "key up"); }
    bool HasActiveReport() override { return bActiveReport; }
    void UpdateActiveReportStatus() override { done.push_back("report status"); }
    void ClearStatusQueryPanes() override { done.push_back("clear panes"); }
};

TEST_F(AppFileTest, AnIdlePassHandsOnWhatChanged) {
    CZelApp& app = Started({"-m", "run.zmm"});
    OpenCommandLineFile(app, host, folders);
    FakeIdleHost idle;
    AppIdleState& state = app.IdleState();
    // The loss of the chart engine is reported when the library counts as initialised but the
    // engine is no longer loaded, so both sides are set up here.
    state.bChartLibraryInitialised = true;
    idle.bChartLoaded = false;
    idle.bCtrl = true;
    idle.bOverToolBar = true;
    // Drops the steps of the start itself, leaving just what the idle passes trace.
    trace.steps.clear();
    RunIdlePass(app, state, idle);
    EXPECT_EQ(trace.steps, std::vector<std::string>{"post pending macro"});
    EXPECT_EQ(idle.done, (std::vector<std::string>{"chart lost", "key down", "clear panes"}));
    EXPECT_TRUE(state.bChartLibraryUnavailable);
    // Nothing changed: no second macro run, no key; Ctrl released away from
    // the tool bars only changes the state.
    idle.done.clear();
    // Same input as before: the macro is no longer pending, and the lost engine and the held key
    // are already in the state, so just the panes are cleared.
    RunIdlePass(app, state, idle);
    idle.bCtrl = false;
    idle.bOverToolBar = false;
    idle.bActiveReport = true;
    RunIdlePass(app, state, idle);
    EXPECT_EQ(trace.steps.size(), 1u);
    // One entry from each of the last two passes. The release sends no "key up" because the
    // pointer has left the tool bars.
    EXPECT_EQ(idle.done, (std::vector<std::string>{"clear panes", "report status"}));
    EXPECT_FALSE(state.bCtrlDown);
}

}  // namespace

namespace {

TEST(AppDocumentFileTest, ARelativeNameIsResolvedAgainstTheCurrentFolderAndAMissingOneIsTold) {
    // The process id keeps test programs that run at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zel-docfile-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "sales.zmr") << "report";
    // The current folder belongs to the whole process, so it is kept here and put back before the
    // temporary folder is removed.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    ZelRecordingPresenter boxes;
    // Message boxes go to the recorder while this object lives. The recorder is declared first and
    // so is destroyed after it.
    ZelScopedMessagePresenter scope(&boxes);
    EXPECT_EQ(std::filesystem::path(ResolveDocumentFile("sales.zmr")), folder / "sales.zmr");
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(ResolveDocumentFile("missing.zmr"), "");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The message must name the resolved path, not the bare name that was passed in.
    EXPECT_NE(boxes.Boxes()[0].text.find((folder / "missing.zmr").string()), std::string::npos)
        << boxes.Boxes()[0].text;
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);
}

}  // namespace
