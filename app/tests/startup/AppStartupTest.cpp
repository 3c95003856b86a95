// The application object's start-up and shut-down, headless: the steps run
// in their order (the windows record what is asked of them), the switches
// that end a start end it before anything is made, a second instance hands
// its file over, and a failed start releases only what it made.
#include "app/ZelApp.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PrefFolders.h"
#include "PrefRecentLists.h"
#include "PrefStore.h"
#include "ZelRegistry.h"
#include "ZelProduct.h"
#include "PromptServices.h"
#include "app/AppInstance.h"
#include "app/CatalogDocuments.h"
#include "app/CatalogSession.h"
#include "app/CatalogSessionUi.h"
#include "app/RecentFileLabel.h"
#include "app/ReportSourceOpener.h"
#include "query/snapshot/ReportSourceOpener.h"

namespace fs = std::filesystem;

namespace {

// Runs the application object through whole starts and shut-downs without windows, with fakes for
// instance channel and printer and a trace that collects the steps by name. The fixture lends the
// same parts to each application a test makes, so a test sets the fakes, calls InitInstance,
// compares the trace and calls ExitInstance. Starts that end early or fail are checked by the
// steps that are absent. The remaining tests cover recent files and their menu labels, paper and
// printer defaults, the real instance lock and the state shared through free functions.
class FakeInstanceChannel : public IInstanceChannel {
public:
    bool bAllowsMultiple = false;
    bool bAnotherRuns = false;
    int nWritten = -1;  // -1 nothing written, else 0 or 1
    std::vector<std::string> handedFiles;

    bool AllowsMultipleInstances() override { return bAllowsMultiple; }
    void WriteMultipleInstances(bool bAllow) override { nWritten = bAllow ? 1 : 0; }
    bool TryLockFirstInstance() override { return !bAnotherRuns; }
    void HandToFirstInstance(const std::string& file) override { handedFiles.push_back(file); }
};

// Sizes are in tenths of a millimetre: 2100 by 2970 is 210 by 297 mm. The custom size differs from
// the looked-up one, so a test can tell which of the two calls supplied the result.
class FakePrinter : public IPrinterDevice {
public:
    bool bHasPrinter = false;
    int nPaper = 9;
    bool bKnowsPaper = true;
    bool HasDefaultPrinter() override { return bHasPrinter; }
    int GetPaperCode() override { return nPaper; }
    void GetCustomSize(int& w, int& l) override { w = 1000, l = 2000; }
    // Ignores the code it is asked for and gives one size for any paper, or refuses them all when
    // bKnowsPaper is off.
    bool GetPaperSize(int, int& w, int& l) override {
        if (!bKnowsPaper) return false;
        w = 2100, l = 2970;
        return true;
    }
};

class AppStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Inside the test program's own configuration folder.
        m_temp = fs::path(std::getenv("XDG_CONFIG_HOME")) / "appstart";
        fs::create_directories(m_temp / "tmp");
        fs::create_directories(m_temp / "data");
        // Set before an application exists, because a start deletes work files in the temporary
        // folder and must find the test's own folder there.
        setenv("TMPDIR", (m_temp / "tmp").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_temp / "data").c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        // The error code form keeps a failed removal from throwing out of the teardown.
        fs::remove_all(m_temp, ec);
    }

    // Applications made one after the other in a test share these fakes and the trace. Flags and
    // recorded steps therefore carry over until the test resets them.
    AppParts Parts() { return AppParts{windows, instances, printer, sessionUi, documents, &trace}; }

    fs::path m_temp;
    AppTrace trace;
    // Takes the trace in its initialiser, so it has to stay declared after it.
    HeadlessAppWindows windows{trace};
    FakeInstanceChannel instances;
    FakePrinter printer;
    HeadlessCatalogSessionUi sessionUi;
    NoCatalogDocuments documents;
};

// The steps of an ordinary start up to the main frame. A start with multiple instances allowed
// leaves out the instance lock.
const std::vector<std::string> kStartSteps = {
    "configure database definitions",
    "parse command line",
    "take instance lock",
    "register window class",
    "create preferences",
    "load locale settings",
    "reload preferences",
    "install services",
    "cache preferences",
    "create document template",
    "read printer defaults",
    "create main frame",
};

// The first list is taken by value, so the shared constant stays unchanged.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(AppStartupTest, AnInteractiveStartAndItsShutDownRunInOrder) {
    // Work files of the program go at start; other files, and a link that
    // looks like a work file, stay.
    const fs::path tmp = m_temp / "tmp";
    std::ofstream(tmp / "~zel1.tmp") << "old";
    std::ofstream(tmp / "keep.txt") << "mine";
    // The link's name fits the work-file pattern but its target is a user's file; the checks below
    // want both link and target kept.
    fs::create_symlink(tmp / "keep.txt", tmp / "~zel2.tmp");
    // Stops the test before a start could delete by a pattern that points outside the test folder.
    ASSERT_EQ(PrefGetTempFilePattern(), CString((tmp / "~zel*.tmp").c_str()));
    {
        CZelApp app(APP_START_NORMAL, Parts());
        EXPECT_EQ(GetZelApplication(), &app);
        ASSERT_TRUE(app.InitInstance({"report.zmr"}));
        EXPECT_TRUE(app.IsStartupComplete());
        EXPECT_TRUE(app.IsInteractive());
        EXPECT_TRUE(app.ShowsStartupDialog());  // the preference's default
        // Prompts and snapshot tables reach reports through the program's
        // report sources, not through defaults that are not built.
        EXPECT_NE(dynamic_cast<ReportSourceServices*>(&GetPromptServices()), nullptr);
        EXPECT_NE(dynamic_cast<ReportSourceServices*>(&GetReportSourceOpener()), nullptr);
        EXPECT_FALSE(fs::exists(tmp / "~zel1.tmp"));
        EXPECT_TRUE(fs::exists(tmp / "keep.txt"));
        EXPECT_TRUE(fs::is_symlink(tmp / "~zel2.tmp"));

        // Made after the clean-up of the start, so its absence later proves that shut-down cleans
        // a second time.
        std::ofstream(tmp / "~zel3.tmp") << "made while running";
        EXPECT_EQ(app.ExitInstance(), 0);
        EXPECT_FALSE(fs::exists(tmp / "~zel3.tmp"));
    }
    // The constructor publishes the application and the destructor withdraws it, which is why the
    // block has to close first.
    EXPECT_EQ(GetZelApplication(), nullptr);
    const std::vector<std::string> expected = Concat(kStartSteps, {
                                                                      "show splash",
                                                                      "delete work files",
                                                                      "read recent files",
                                                                      "look for the tool programs",
                                                                      "open audit session",
                                                                      "install crash filter",
                                                                      "start security session",
                                                                      "show main frame",
                                                                      "post open command-line file",
                                                                      "interactive start",
                                                                      // shut-down
                                                                      "end audit session",
                                                                      "save recent files",
                                                                      "delete work files",
                                                                      "purge report statistics",
                                                                      "end security session",
                                                                      "unregister window class",
                                                                      "end services",
                                                                  });
    // Comparing the full list catches a moved, missing or additional step alike, including the
    // second "delete work files" at shut-down.
    EXPECT_EQ(trace.steps, expected);
}

TEST_F(AppStartupTest, TheRecentFileListKeepsFourAndIsWrittenBack) {
    // The test writes the stored list before an application exists, so it has to create the
    // preferences itself.
    PrefCreate();
    CStringArray stored;
    for (const char* name : {"/r/a.zmr", "/r/b.zmr", "/r/c.zmr", "/r/d.zmr", "/r/e.zmr", "/r/f.zmr"}) stored.Add(name);
    // Six names are stored, but the start takes over just the first four.
    PrefWriteRecentFiles(stored, TRUE);
    {
        CZelApp app(APP_START_NORMAL, Parts());
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(app.GetRecentFiles(), (std::vector<std::string>{"/r/a.zmr", "/r/b.zmr", "/r/c.zmr", "/r/d.zmr"}));
        // A name already listed moves to the front: a, b, c, d becomes c, a, b, d. The new name
        // then gives new, c, a, b, and d drops off the end.
        app.AddRecentFile("/r/c.zmr");
        app.AddRecentFile("/r/new.zmr");
        app.ExitInstance();
    }
    CStringArray read;
    PrefReadRecentFiles(read);
    ASSERT_EQ(read.GetSize(), 4);
    EXPECT_EQ(read[0], CString("/r/new.zmr"));
    EXPECT_EQ(read[1], CString("/r/c.zmr"));
    EXPECT_EQ(read[3], CString("/r/b.zmr"));
}

// A relative path goes on the list as the absolute path of the file it
// names; a file taken off stays off after the next start.
TEST_F(AppStartupTest, RecentFilesAreAbsoluteAndAFileTakenOffStaysOff) {
    PrefCreate();
    {
        CZelApp app(APP_START_NORMAL, Parts());
        ASSERT_TRUE(app.InitInstance({}));
        for (const char* name : {"/r/a.zmr", "/r/b.zmr", "/r/c.zmr"}) app.AddRecentFile(name);
        // Neither the folder nor the file is created here; the name is still made absolute and its
        // ".." removed.
        app.AddRecentFile("sub/../d.zmr");
        EXPECT_EQ(app.GetRecentFiles().front(), (fs::current_path() / "d.zmr").string());
        // Writes b to the stored list before it is removed, so a shut-down that failed to write
        // the shorter list would bring it back at the next start.
        app.SaveRecentFiles();
        app.RemoveRecentFile("/r/b.zmr");
        app.ExitInstance();
    }
    CZelApp again(APP_START_NORMAL, Parts());
    ASSERT_TRUE(again.InitInstance({}));
    // Each added file goes to the front, giving d, c, b, a; without b that leaves d, c, a.
    EXPECT_EQ(again.GetRecentFiles(),
              (std::vector<std::string>{(fs::current_path() / "d.zmr").string(), "/r/c.zmr", "/r/a.zmr"}));
    again.ExitInstance();
}

// Folders in the middle give way to "..." and those next to the file name stay if they fit.
// "/srv/R&D/reports/quarterly-q4.zmr" has 33 characters and would still have 33 with R&D replaced,
// so "reports" goes as well. A very long file name stands alone. An ampersand that remains is
// doubled, since a menu reads a single one as the mark of a shortcut key.
TEST(RecentFileLabelTest, LongPathsKeepTheirFileNameAndFirstFolder) {
    struct Case {
        const char* path;
        const char* label;
    } cases[] = {
        {"/r/a.zmr", "&1 /r/a.zmr"},
        {"/home/ann/reports/2021/sales/by-region.zmr", "&1 /home/.../sales/by-region.zmr"},
        {"/home/ann/reports/a-very-long-report-name-indeed.zmr", "&1 a-very-long-report-name-indeed.zmr"},
        {"/srv/R&D/reports/quarterly-q4.zmr", "&1 /srv/.../quarterly-q4.zmr"},
        {"/srv/R&D/q4.zmr", "&1 /srv/R&&D/q4.zmr"},
    };
    for (const Case& c : cases) EXPECT_EQ(RecentFileMenuLabel(0, c.path), c.label) << c.path;
    // The index counts from 0 and the shown number from 1.
    EXPECT_EQ(RecentFileMenuLabel(3, "/r/a.zmr"), "&4 /r/a.zmr");
}

TEST_F(AppStartupTest, AutomatedAndEmbeddedStartsShowNoMainFrame) {
    struct Case {
        std::vector<std::string> args;
        const char* end;
        // An embedded start still counts as interactive, unlike an automated one, although neither
        // shows the main frame.
        bool interactive;
        int splashes;  // "clg" does not clear the splash switch
    };
    const Case cases[] = {
        {{"-Automation"}, "automated start", false, 0},
        {{"-clg", "7"}, "automated start", false, 1},
        {{"-Embedding", "report.zmr"}, "embedded start", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        // The trace outlives the application of the previous turn, and the splash count below
        // would include its steps.
        trace.steps.clear();
        CZelApp app(APP_START_NORMAL, Parts());
        ASSERT_TRUE(app.InitInstance(c.args));
        EXPECT_EQ(trace.steps.back(), c.end);
        EXPECT_EQ(std::count(trace.steps.begin(), trace.steps.end(), "show main frame"), 0);
        EXPECT_EQ(std::count(trace.steps.begin(), trace.steps.end(), "show splash"), c.splashes);
        // IsInteractive returns a BOOL, so it is turned into a bool before the two are compared.
        EXPECT_EQ(app.IsInteractive() != FALSE, c.interactive);
        if (c.args[0] == "-clg") {
            // The parser puts the argument after "-clg" in the file name; the start has to take it
            // out again, or "7" would be treated as a report to open.
            EXPECT_TRUE(app.GetCommandLine().m_strFileName.empty());
        }
        app.ExitInstance();
    }
}

TEST_F(AppStartupTest, SwitchesThatEndTheStartEndItBeforeAnythingIsMade) {
    {
        CZelApp app(APP_START_NORMAL, Parts());
        // The later switch wins, so "/mi" writes 1. The start returns false right after that,
        // before the instance lock is tried.
        EXPECT_FALSE(app.InitInstance({"-SI", "/mi"}));
        EXPECT_EQ(instances.nWritten, 1);
        app.ExitInstance();
    }
    // ExitInstance may follow a start that ended early. It traces the end of the audit session
    // even though none was opened, and nothing else.
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"configure database definitions", "parse command line", "write multiple instances",
                                                     "end audit session"}));
    // MI writes its setting also while another instance runs.
    instances.bAnotherRuns = true;
    {
        CZelApp app(APP_START_NORMAL, Parts());
        // The order is reversed here, so the setting goes from 1 to 0 and the check cannot pass on
        // the value left by the first start.
        EXPECT_FALSE(app.InitInstance({"-MI", "-si"}));
        EXPECT_EQ(instances.nWritten, 0);
    }
    trace.steps.clear();
    {
        CZelApp app(APP_START_NORMAL, Parts());
        EXPECT_FALSE(app.InitInstance({"-RegServer", "/UNREGSERVER"}));
        app.ExitInstance();
    }
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"configure database definitions", "parse command line",
                                                     "unregister desktop entries",
                                                     "end audit session"}));
}

TEST_F(AppStartupTest, ASecondInstanceHandsItsFileToTheFirstAndEnds) {
    instances.bAnotherRuns = true;
    CZelApp app(APP_START_NORMAL, Parts());
    EXPECT_FALSE(app.InitInstance({"/home/user/report.zmr"}));
    // The file is passed on exactly once, and the false result tells the caller to end this
    // instance.
    EXPECT_EQ(instances.handedFiles, std::vector<std::string>{"/home/user/report.zmr"});
    EXPECT_EQ(trace.steps.back(), "hand file to first instance");
    // With multiple instances allowed the lock is not even asked for.
    instances.bAllowsMultiple = true;
    trace.steps.clear();
    CZelApp second(APP_START_NORMAL, Parts());
    // Another instance is still marked as running, so this start could not succeed if it tried the
    // lock.
    EXPECT_TRUE(second.InitInstance({}));
    EXPECT_EQ(std::count(trace.steps.begin(), trace.steps.end(), "take instance lock"), 0);
    second.ExitInstance();
}

TEST_F(AppStartupTest, AFailedStartReleasesOnlyWhatItMade) {
    // Creating the main frame is the last of the common steps, so the services are already
    // installed when the start fails.
    windows.bMainFrameFails = true;
    CZelApp app(APP_START_NORMAL, Parts());
    EXPECT_FALSE(app.InitInstance({}));
    EXPECT_FALSE(app.IsStartupComplete());
    trace.steps.clear();
    app.ExitInstance();
    // Recent files and the security session come after the main frame in a start, so a failed one
    // neither saves the list nor ends that session.
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"end audit session", "end services"}));
}

// A page size finds the printer's paper of that size, within a millimetre
// and upright, or none.
TEST(ReportPaper, APageSizeFindsThePrintersPaperOfThatSize) {
    // Knows two papers by code and refuses the others, which makes the search pass over codes
    // without a size.
    struct Papers : FakePrinter {
        std::vector<int> asked;
        bool GetPaperSize(int nCode, int& w, int& l) override {
            asked.push_back(nCode);
            // The comma operator sets both sizes and then returns true.
            if (nCode == 1) return w = 2159, l = 2794, true;
            if (nCode == 9) return w = 2100, l = 2970, true;
            return false;
        }
    } papers;
    const struct {
        int nWidth, nLength, nCode;
    } cases[] = {{2100, 2970, 9}, {2105, 2965, 9}, {2159, 2794, 1}, {2112, 2970, 0}, {2970, 2100, 0}, {0, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(FindPaperCode(papers, c.nWidth, c.nLength), c.nCode) << c.nWidth << "x" << c.nLength;

}

TEST_F(AppStartupTest, PrinterDefaultsWithoutAPrinterAndWithAnUnknownPaper) {
    // With no printer the fallback is 2159 by 2794, with 36 pixels per unit in both directions.
    AppPrinterDefaults none = ReadPrinterDefaults(printer);
    EXPECT_FALSE(none.bHasPrinter);
    EXPECT_EQ(none.nWidth, 2159);
    EXPECT_EQ(none.nLength, 2794);
    EXPECT_EQ(none.nPixelsPerUnitX, 36);
    EXPECT_EQ(none.nPixelsPerUnitY, 36);
    // Settings under the product's key replace the values they hold.
    const std::string key = ZelGetProductRegistryKey() + "\\Zelvorant Web Reports\\PrinterDevice";
    // One value of each pair is written and the other left out, to show that a missing value keeps
    // its own fallback.
    ASSERT_TRUE(ZelRegWriteDword(HKEY_CURRENT_USER, key, "xStandardPageSize", 2100));
    ASSERT_TRUE(ZelRegWriteDword(HKEY_CURRENT_USER, key, "yDevPixelsPerUnit", 72));
    none = ReadPrinterDefaults(printer);
    EXPECT_EQ(none.nWidth, 2100);
    EXPECT_EQ(none.nLength, 2794);
    EXPECT_EQ(none.nPixelsPerUnitX, 36);
    EXPECT_EQ(none.nPixelsPerUnitY, 72);
    // The registry outlasts the test, so the values are removed before the printer cases and
    // before other tests read them.
    ZelRegDeleteTree(HKEY_CURRENT_USER, key.c_str());

    printer.bHasPrinter = true;
    const AppPrinterDefaults a4 = ReadPrinterDefaults(printer);
    EXPECT_EQ(a4.nPaper, 9);
    EXPECT_EQ(a4.nWidth, 2100);
    EXPECT_EQ(a4.nLength, 2970);
    printer.bKnowsPaper = false;
    // The printer still reports code 9 but has no size for it, so both code and size fall back to
    // letter.
    const AppPrinterDefaults unknown = ReadPrinterDefaults(printer);
    EXPECT_EQ(unknown.nPaper, APP_PAPER_LETTER);
    EXPECT_EQ(unknown.nWidth, 2159);
    EXPECT_EQ(unknown.nLength, 2794);
    // The size lookup is still refused at this point, so 1000 by 2000 can come just from
    // GetCustomSize.
    printer.nPaper = APP_PAPER_CUSTOM;
    const AppPrinterDefaults custom = ReadPrinterDefaults(printer);
    EXPECT_EQ(custom.nWidth, 1000);
    EXPECT_EQ(custom.nLength, 2000);
}

TEST_F(AppStartupTest, TheInstanceLockIsHeldByOneChannelAtATime) {
    // Moves the lock into the test folder, away from the one a running copy of the program would
    // hold.
    setenv("XDG_RUNTIME_DIR", m_temp.c_str(), 1);
    {
        LocalInstanceChannel first;
        ASSERT_TRUE(first.TryLockFirstInstance());
        // Both channels live in one process, so the lock has to belong to the channel. A lock
        // owned by the process, such as an fcntl record lock, would be granted a second time.
        LocalInstanceChannel second;
        EXPECT_FALSE(second.TryLockFirstInstance());
    }
    // The first channel has gone out of scope, and its destructor must have released the lock for
    // this one to get it.
    LocalInstanceChannel third;
    EXPECT_TRUE(third.TryLockFirstInstance());
    unsetenv("XDG_RUNTIME_DIR");
    // The setting round-trips through the registry.
    LocalInstanceChannel channel;
    // Both values are written in turn, because one alone could match the default and pass without
    // having been stored.
    channel.WriteMultipleInstances(true);
    EXPECT_TRUE(channel.AllowsMultipleInstances());
    channel.WriteMultipleInstances(false);
    EXPECT_FALSE(channel.AllowsMultipleInstances());
}

TEST_F(AppStartupTest, SharedStateKeepsItsBounds) {
    // The start kind takes effect in the constructor; InitInstance is not called in this test.
    CZelApp app(APP_START_READ_ONLY, Parts());
    EXPECT_TRUE(AppIsReadOnlyMode());
    EXPECT_EQ(AppGetActiveCatalog(), &app.GetCatalog());
    app.SetInPlaceActive(false);
    EXPECT_FALSE(app.IsInPlaceActive());
    app.SetInPlaceActive(true);
    EXPECT_TRUE(app.IsInPlaceActive());
    app.SetPreviewKind(3);
    EXPECT_EQ(app.GetPreviewKind(), 3);
    // A kind out of range is stored as -1 and does not leave the earlier 3 in place.
    app.SetPreviewKind(9);
    EXPECT_EQ(app.GetPreviewKind(), -1);
    AppSetBackgroundQuery(TRUE);
    EXPECT_TRUE(AppIsBackgroundQuery());
    // Set on the application and read through its session, so the two must share one value.
    app.SetInteractive(FALSE);
    EXPECT_FALSE(app.Session().IsInteractive());
}

}  // namespace
