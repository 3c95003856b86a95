// What the windows decide without a window: the main frame's title, its
// placement kept in the preferences, the three deferred steps of the start,
// the start-up choice, the status bar's states and panes (drawn on an
// image), the error log, the names the file dialogs choose, and the hand-
// over of a later start's file to the first instance.
#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GdiDC.h"
#include "GdiObjects.h"
#include "PrefAccessors.h"
#include "PrefFolders.h"
#include "PrefStore.h"
#include "ZelTextIds.h"
#include "app/AppInstance.h"
#include "app/CatalogDocuments.h"
#include "app/CatalogSessionUi.h"
#include "app/ErrorLog.h"
#include "app/FindDialogState.h"
#include "app/MainFrameSteps.h"
#include "app/ReportDocumentUi.h"
#include "app/ReportFileDialogRules.h"
#include "app/StartupChoice.h"
#include "app/StatusBarPanes.h"
#include "app/ZelApp.h"
#include "HeadlessAppParts.h"

namespace fs = std::filesystem;

namespace {

class StepHost : public IDeferredStepHost, public IStartupChoiceHost {
public:
    bool bSqlEnvironment = true, bCatalogOpen = false, bCtrl = false, bConfirm = false;
    std::set<std::string> files;
    std::vector<std::string> done;
    StartupChoiceAnswer answer;

    bool HasSqlEnvironment() override { return bSqlEnvironment; }
    void OpenCommandLineFile() override { done.push_back("command-line file"); }
    bool IsCatalogOpen() override { return bCatalogOpen; }
    void PostStartupAction() override { done.push_back("post start-up action"); }
    bool IsCtrlDown() override { return bCtrl; }
    bool FileExists(const std::string& path) override { return files.count(path) != 0; }
    void OpenCatalogFile(const std::string& path) override { done.push_back("open catalog " + path); }
    void ReportPathError(const std::string& path) override { done.push_back("path error " + path); }
    void ShowInvocationDialog() override { done.push_back("start-up choice"); }
    void RunMacro(const std::string& path, UINT nMessage) override {
        done.push_back("macro " + path + " " + std::to_string(nMessage));
    }
    bool ConfirmReportMacro(const std::string& report, const std::string& path) override {
        done.push_back("confirm " + report + " " + path);
        return bConfirm;
    }
    StartupChoiceAnswer AskStartupChoice(const StartupChoiceRequest&) override {
        done.push_back("asked");
        return answer;
    }
    void NewReport(bool bAsk) override { done.push_back(bAsk ? "new report asking" : "new report"); }
    void OpenReportCommand() override { done.push_back("file open"); }
};

class MainWindowStepsTest : public HeadlessStartTest {
protected:
    StepHost host;
};

}  // namespace

TEST_F(MainWindowStepsTest, TitleAndPlacementKeptInThePreferences) {
    Started({});
    EXPECT_EQ(MainFrameTitle("Zelvorant", nullptr), "Zelvorant");
    const std::string report = "sales.zmr";
    EXPECT_EQ(MainFrameTitle("Zelvorant", &report), "Zelvorant - [sales.zmr]");
    // Four zeros leave the default place; a restore stores the rectangle.
    PrefSetFramePlacement(POINT{0, 0}, SIZE{0, 0}, TRUE);
    EXPECT_FALSE(InitialFramePlacement(1920, 1080, 20).has_value());
    StoreFramePlacement(FrameSizeKind::Restored, RECT{10, 20, 810, 620});
    EXPECT_EQ(PrefGetStartMaximized(), 0);
    const std::optional<RECT> placement = InitialFramePlacement(1920, 1080, 20);
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->left, 10);
    EXPECT_EQ(placement->top, 20);
    EXPECT_EQ(placement->right, 800);
    EXPECT_EQ(placement->bottom, 600);
    // Minimising stores nothing; maximising keeps the last normal rectangle.
    StoreFramePlacement(FrameSizeKind::Minimized, RECT{0, 0, 50, 50});
    StoreFramePlacement(FrameSizeKind::Maximized, RECT{0, 0, 1920, 1080});
    EXPECT_EQ(PrefGetStartMaximized(), 1);
    EXPECT_EQ(InitialFramePlacement(1920, 1080, 20)->right, 800);
}

TEST_F(MainWindowStepsTest, TheDeferredStepsOfTheStart) {
    CZelApp& app = Started({});
    // No SQL environment: nothing at all.
    host.bSqlEnvironment = false;
    RunCommandLineFileStep(app, host);
    EXPECT_TRUE(host.done.empty());
    // Without an open catalog the start-up action follows; the start-up
    // file is scheduled as a macro run when the preference asks for it.
    host.bSqlEnvironment = true;
    PrefSetRunStartupFile(1, TRUE);
    PrefSetStartupFile("start.zmm", TRUE);
    RunCommandLineFileStep(app, host);
    EXPECT_EQ(host.done, (std::vector<std::string>{"command-line file", "post start-up action"}));
    EXPECT_TRUE(app.HasPendingAction());
    EXPECT_EQ(app.GetPendingFile(), "start.zmm");
    PrefSetRunStartupFile(0, TRUE);

    // Ctrl held: the macro run is skipped and the request stays cleared.
    host.done.clear();
    host.bCtrl = true;
    app.ClearPendingAction();
    RunPendingMacroStep(app, host);
    RunStartupActionStep(host);
    EXPECT_TRUE(host.done.empty());
    EXPECT_FALSE(app.HasPendingAction());
    host.bCtrl = false;
    app.SetPendingMacro("start.zmm", IDS_APP_MACRO_FILE_NOT_FOUND);
    RunPendingMacroStep(app, host);
    EXPECT_EQ(host.done, std::vector<std::string>{"macro start.zmm " + std::to_string(IDS_APP_MACRO_FILE_NOT_FOUND)});
    EXPECT_TRUE(app.GetPendingFile().empty());

    // A report's start macro runs only once the host confirms it; refused,
    // it is dropped all the same. The user's own macro is not asked about.
    for (const bool bConfirm : {false, true}) {
        host.done.clear();
        host.bConfirm = bConfirm;
        app.SetPendingStartMacro("/r/start.zmac", IDS_REPORT_START_MACRO_NOT_FOUND, "/r/sales.zmr");
        RunPendingMacroStep(app, host);
        std::vector<std::string> expected{"confirm /r/sales.zmr /r/start.zmac"};
        if (bConfirm) expected.push_back("macro /r/start.zmac " + std::to_string(IDS_REPORT_START_MACRO_NOT_FOUND));
        EXPECT_EQ(host.done, expected);
        EXPECT_TRUE(app.GetPendingFile().empty());
        EXPECT_TRUE(app.GetPendingMacroReport().empty());
    }

    // The start-up action: 1 the last catalog, 2 the start-up catalog; a
    // missing file is reported and the choice still follows.
    struct Case {
        int nAction;
        std::string last, startup;
        std::vector<std::string> done;
    };
    host.files = {"/c/last.zmc", "/c/start.zmc"};
    const Case cases[] = {
        {1, "/c/last.zmc", "", {"open catalog /c/last.zmc", "start-up choice"}},
        {2, "/c/last.zmc", "/c/start.zmc", {"open catalog /c/start.zmc", "start-up choice"}},
        {1, "", "", {"path error ", "start-up choice"}},
        {2, "", "/c/gone.zmc", {"path error /c/gone.zmc", "start-up choice"}},
        {0, "/c/last.zmc", "", {"start-up choice"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nAction);
        host.done.clear();
        PrefSetStartupAction(c.nAction, TRUE);
        PrefSetLastCatalog(c.last.c_str(), TRUE);
        PrefSetStartupCatalog(c.startup.c_str(), TRUE);
        RunStartupActionStep(host);
        EXPECT_EQ(host.done, c.done);
    }
    PrefSetStartupAction(0, TRUE);
}

TEST_F(MainWindowStepsTest, TheStartUpChoiceIsOfferedOnceAndWritesItsBox) {
    CZelApp& app = Started({});
    PrefSetShowStartupDialog(1, TRUE);
    app.SetShowStartupDialog(true);
    host.answer = StartupChoiceAnswer{true, STARTUP_CHOICE_OPEN_REPORT, true};
    EXPECT_TRUE(ShowInvocationDialog(app, host));
    EXPECT_EQ(host.done, (std::vector<std::string>{"asked", "file open"}));
    // Do not show again: written at once, and not offered again this run.
    EXPECT_EQ(PrefGetShowStartupDialog(), 0);
    EXPECT_FALSE(ShowInvocationDialog(app, host));
    // Cancelled: the box is still written, nothing starts.
    PrefSetShowStartupDialog(1, TRUE);
    app.SetShowStartupDialog(true);
    host.done.clear();
    host.answer = StartupChoiceAnswer{false, STARTUP_CHOICE_NEW_REPORT, false};
    EXPECT_TRUE(ShowInvocationDialog(app, host));
    EXPECT_EQ(host.done, std::vector<std::string>{"asked"});
    EXPECT_EQ(PrefGetShowStartupDialog(), 1);
}

namespace {

class FakeSurface : public IStatusBarSurface {
public:
    bool bRefuse = false;
    std::vector<std::pair<DWORD, int>> panes;
    std::vector<RECT> invalidated;
    int nUpdates = 0;
    bool SetPanes(const std::vector<std::pair<DWORD, int>>& p) override {
        if (bRefuse) return false;
        panes = p;
        return true;
    }
    void SetPane(int n, DWORD s, int w) override { panes[static_cast<size_t>(n)] = {s, w}; }
    RECT GetPaneRect(int n) override { return RECT{n * 100, 0, n * 100 + 100, 20}; }
    void Invalidate(const RECT& r) override { invalidated.push_back(r); }
    void Update() override { ++nUpdates; }
};

COLORREF PixelAt(const CDC& dc, int x, int y) {
    cairo_surface_t* s = dc.GetSurface();
    cairo_surface_flush(s);
    const unsigned char* p = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + 4 * x;
    return RGB(p[2], p[1], p[0]);
}

}  // namespace

TEST(StatusBarPanesTest, StatesPanesAndTheirKinds) {
    FakeSurface surface;
    CTavStatusBar bar(surface);
    // A new bar: one stretched, empty text pane.
    ASSERT_EQ(surface.panes.size(), 1u);
    EXPECT_EQ(surface.panes[0].first, SBPS_TEXT | SBPS_STRETCH);
    EXPECT_EQ(bar.GetPaneText(0, 0), "");

    // Style changes: the kind decides what the pane keeps.
    struct Case {
        DWORD to;
        std::string text;
        int value;
    };
    const Case cases[] = {{0x18000000, "kept", -1}, {0x20000000, "", -1}, {0x88000000, "", 0}};
    for (const Case& c : cases) {
        CPane pane;
        pane.SetText("kept", 0);
        pane.SetStyle(c.to);
        EXPECT_EQ(pane.GetText(), c.text);
        EXPECT_EQ(pane.GetValue(), c.value);
    }

    ASSERT_TRUE(bar.SetStateCount(2));
    ASSERT_TRUE(bar.SetPaneCount(1, 3));
    bar.SetPaneStyle(1, 1, SBPS_PERCENT, 100);
    bar.SetPaneStyle(1, 2, SBPS_MARKER, 100);
    // A pane setter of the wrong kind changes nothing.
    EXPECT_FALSE(bar.SetPaneText(1, 1, "no", 0));
    EXPECT_FALSE(bar.SetPanePercent(1, 0, 10));
    // A state not shown changes without repainting.
    surface.invalidated.clear();
    EXPECT_TRUE(bar.SetPanePercent(1, 1, 50));
    EXPECT_TRUE(surface.invalidated.empty());
    ASSERT_TRUE(bar.SetState(1));
    EXPECT_EQ(surface.panes.size(), 3u);
    // 101 is refused but still repaints.
    surface.invalidated.clear();
    EXPECT_FALSE(bar.SetPanePercent(1, 1, 101));
    EXPECT_EQ(bar.GetPaneValue(1, 1), 50);
    EXPECT_EQ(surface.invalidated.size(), 1u);
    // A marker move repaints its old and its new place.
    surface.invalidated.clear();
    EXPECT_TRUE(bar.SetPaneMarker(1, 2, 40, 0));
    ASSERT_EQ(surface.invalidated.size(), 2u);
    EXPECT_EQ(surface.invalidated[1].left, 200 + 40 - CTavStatusBar::kMarkerWidth / 2 - 1);
    // Width 0 reaches the shown bar; the stored width stays.
    bar.SetPaneStyle(1, 1, SBPS_PERCENT, 0);
    EXPECT_EQ(surface.panes[1].second, 0);
    DWORD dwStyle = 0;
    int nWidth = 0;
    EXPECT_EQ(bar.GetPaneStyle(1, 1, dwStyle, nWidth), 100);
    // A refused set of panes: FALSE, and the state has changed anyway.
    surface.bRefuse = true;
    EXPECT_FALSE(bar.SetState(0));
    EXPECT_EQ(bar.GetState(), 0);
}

TEST(StatusBarPanesTest, APercentBarAndAMarkerAreDrawnWhereTheyBelong) {
    FakeSurface surface;
    CTavStatusBar bar(surface);
    bar.SetPaneCount(0, 2);
    bar.SetPaneStyle(0, 0, SBPS_PERCENT, 100);
    bar.SetPaneStyle(0, 1, SBPS_MARKER, 100);
    bar.SetPanePercent(0, 0, 50);
    bar.SetPaneMarker(0, 1, 0, 0);
    auto pDC = CDC::CreateImage(200, 20);
    bar.DrawItem(*pDC, 0, RECT{0, 0, 100, 20}, nullptr);
    bar.DrawItem(*pDC, 1, RECT{100, 0, 200, 20}, nullptr);
    const COLORREF blue = RGB(0, 0, 255), white = RGB(255, 255, 255);
    // 50 pixels from the left edge, one pixel short at top and bottom.
    EXPECT_EQ(PixelAt(*pDC, 0, 10), blue);
    EXPECT_EQ(PixelAt(*pDC, 49, 10), blue);
    EXPECT_EQ(PixelAt(*pDC, 50, 10), white);
    EXPECT_EQ(PixelAt(*pDC, 10, 0), white);
    EXPECT_EQ(PixelAt(*pDC, 10, 19), white);
    // A marker at 0: its centre on the pane's left edge, its left half
    // clipped away.
    EXPECT_NE(PixelAt(*pDC, 102, 8), white);
    EXPECT_EQ(PixelAt(*pDC, 98, 8), white);
}

TEST(StatusBarPanesTest, AnImagePaneDrawsThePictureOfItsIdAtItsLeftEdge) {
    FakeSurface surface;
    CTavStatusBar bar(surface);
    bar.SetPaneCount(0, 2);
    bar.SetPaneStyle(0, 1, SBPS_IMAGE, 40);
    // Only image panes take a picture, and only one the program draws.
    EXPECT_FALSE(bar.SetPaneImage(0, 0, 125));
    EXPECT_FALSE(bar.SetPaneImage(0, 1, 9999));
    surface.invalidated.clear();
    ASSERT_TRUE(bar.SetPaneImage(0, 1, 125));
    // The pane takes the picture's width less 2, and repaints while shown.
    DWORD dwStyle = 0;
    int nWidth = 0;
    bar.GetPaneStyle(0, 1, dwStyle, nWidth);
    EXPECT_EQ(nWidth, 14);
    EXPECT_FALSE(surface.invalidated.empty());
    const COLORREF white = RGB(255, 255, 255);
    // Each picture differs from the others and leaves the pane beside it
    // alone.
    std::vector<std::vector<COLORREF>> drawn;
    for (UINT nId : {123u, 125u, 131u, 132u, 133u, 138u}) {
        ASSERT_TRUE(bar.SetPaneImage(0, 1, nId));
        auto pDC = CDC::CreateImage(140, 22);
        bar.DrawItem(*pDC, 1, RECT{100, 0, 140, 22}, nullptr);
        std::vector<COLORREF> pixels;
        int nInk = 0;
        for (int y = 0; y < 22; ++y)
            for (int x = 100; x < 140; ++x) {
                pixels.push_back(PixelAt(*pDC, x, y));
                if (pixels.back() != white) ++nInk;
            }
        EXPECT_GT(nInk, 20) << nId;
        EXPECT_EQ(PixelAt(*pDC, 99, 10), white);
        // Nothing past the picture's 16 pixels (from the inset edge).
        EXPECT_EQ(PixelAt(*pDC, 118, 10), white) << nId;
        for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_TRUE(drawn[i] != pixels) << nId << " looks as picture " << i;
        drawn.push_back(pixels);
    }
}

TEST(ErrorLogTest, RecordsAreSeparatedAndALockedLogGetsNothing) {
    const fs::path folder = fs::path(std::getenv("XDG_CONFIG_HOME")) / "errorlog";
    fs::create_directories(folder);
    const std::string path = (folder / "zelvrant.log").string();
    EXPECT_TRUE(AppendToErrorLogAt(path, "first"));
    EXPECT_TRUE(AppendToErrorLogAt(path, "second"));
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), "first\r\n\r\n============================\r\n\r\nsecond");
    // Another program holds it: nothing is written.
    const int fd = open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    EXPECT_FALSE(AppendToErrorLogAt(path, "third"));
    close(fd);
    EXPECT_EQ(fs::file_size(path), read.str().size());
    EXPECT_FALSE(AppendToErrorLogAt((folder / "no/such/zelvrant.log").string(), "x"));
}

TEST(ReportFileDialogRulesTest, TypedNamesTypesAndExtensions) {
    const std::vector<FileDialogType> types =
        ParseFileDialogFilter("Reports (*.zmr)|*.zmr|Templates (*.zmt)|*.zmt|All Files (*.*)|*.*||");
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[1].Extension(), "zmt");
    EXPECT_EQ(types[2].Extension(), "");
    const std::set<std::string> files = {"/r/sales.zmr", "/r/link.lnk"};
    const auto exists = [&](const std::string& p) { return files.count(p) != 0; };
    const auto target = [](const std::string& p) { return p == "/r/link.lnk" ? std::string("/t/x.ZMR") : ""; };
    EXPECT_EQ(ResolveOpenedFile("/r/sales.zmr", "zmr", exists, target), "/r/sales.zmr");
    EXPECT_EQ(ResolveOpenedFile("/r/sales", "zmr", exists, target), "/r/sales.zmr");
    EXPECT_EQ(ResolveOpenedFile("/r/link", "zmr", exists, target), "/r/link.lnk");
    EXPECT_EQ(ResolveOpenedFile("/r/link", "zmt", exists, target), "");
    EXPECT_EQ(ResolveOpenedFile("/r/none", "zmr", exists, target), "");
    EXPECT_EQ(NameWithTypeExtension("/r/new", "zmr"), "/r/new.zmr");
    // Whatever is typed, the name Save As writes under is one of the type.
    const std::vector<std::string> offered = {"zmr", "zmt", "zmb", "xlsx", "pdf"};
    EXPECT_EQ(NameWithTypeExtension("/r/new.txt", "zmr"), "/r/new.txt.zmr");
    EXPECT_EQ(NameWithTypeExtension("/r/q1.zmr", "pdf", offered), "/r/q1.pdf");
    EXPECT_EQ(NameWithTypeExtension("/r/q1.ZMT", "xlsx", offered), "/r/q1.xlsx");
    EXPECT_EQ(NameWithTypeExtension("/r/q1.PDF", "pdf", offered), "/r/q1.PDF");
    EXPECT_EQ(NameWithTypeExtension("/r/q1.2026", "pdf", offered), "/r/q1.2026.pdf");
    EXPECT_EQ(NameWithTypeExtension("/r.d/new", "zmr", offered), "/r.d/new.zmr");
    EXPECT_EQ(NameWithTypeExtension("/r/.zmr", "pdf", offered), "/r/.zmr.pdf");
    EXPECT_EQ(NameForChangedType("/r/old/q1.zmr", "txt"), "q1.txt");
}

TEST(ReportFileDialogRulesTest, TheSaveWithDataBoxIsOfferedForReportsOnACatalogUnlessImposed) {
    // Offered, ticked by the user, kept while another type is shown.
    SaveWithDataBox box(false, false, true);
    EXPECT_TRUE(box.IsEnabled());
    box.SetTicked(true);
    box.SetKind(REPORT_SAVE_TEMPLATE);
    EXPECT_FALSE(box.IsEnabled());
    EXPECT_FALSE(box.Result());
    box.SetTicked(false);  // refused while disabled
    box.SetKind(REPORT_SAVE_REPORT);
    EXPECT_TRUE(box.Result());
    // Without a catalog: never.
    SaveWithDataBox noCatalog(true, false, false);
    EXPECT_FALSE(noCatalog.IsEnabled());
    EXPECT_FALSE(noCatalog.Result());
    // Imposed by the governor: the governor's choice for every type.
    SaveWithDataBox imposed(true, true, true);
    imposed.SetTicked(false);
    EXPECT_FALSE(imposed.IsEnabled());
    EXPECT_TRUE(imposed.Result());
    imposed.SetKind(REPORT_SAVE_PDF);
    EXPECT_TRUE(imposed.Result());
}

TEST(InstanceHandOverTest, ALaterStartsFileReachesTheListenerMadeAbsolute) {
    const fs::path runtime = fs::path(std::getenv("XDG_CONFIG_HOME")) / "runtime";
    fs::create_directories(runtime);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // Nobody listens yet: the file cannot be handed over.
    EXPECT_FALSE(SendInstanceRequest("a.zmr"));
    {
        InstanceRequestListener listener;
        ASSERT_TRUE(listener.Listen());
        // Only the user may reach it.
        EXPECT_EQ(fs::status(InstanceRequestListener::SocketPath()).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_TRUE(SendInstanceRequest("/r/sales.zmr"));
        EXPECT_TRUE(SendInstanceRequest("relative.zmr"));
        EXPECT_TRUE(SendInstanceRequest(""));
        EXPECT_FALSE(SendInstanceRequest("two\nlines"));
        EXPECT_EQ(listener.TakeRequests(),
                  (std::vector<std::string>{"/r/sales.zmr", (fs::current_path() / "relative.zmr").string(), ""}));
        EXPECT_TRUE(listener.TakeRequests().empty());
    }
    // The socket goes with the listener.
    EXPECT_FALSE(fs::exists(InstanceRequestListener::SocketPath()));
    unsetenv("XDG_RUNTIME_DIR");
}

TEST(FindDialogStateTest, TheBufferTheDirectionAndTheFailedSearch) {
    FindDialogState state;
    const std::string longText(200, 'x');
    state.SetFindText(longText);
    EXPECT_EQ(state.GetBuffer(), std::string(127, 'x'));
    EXPECT_EQ(state.GetEditText(), longText);
    // A character is never cut: the buffer ends before it.
    state.SetFindText(std::string(126, 'a') + "\xC3\xA4" + "b");
    EXPECT_EQ(state.GetBuffer(), std::string(126, 'a'));
    // An empty text keeps the buffer and empties the box.
    state.SetFindText("");
    EXPECT_EQ(state.GetBuffer(), std::string(126, 'a'));
    EXPECT_EQ(state.GetEditText(), "");

    // Changing the direction without a failed search asks for nothing.
    EXPECT_FALSE(state.SetSearchDown(false));
    state.SetEditText("north");
    state.RememberNotFound();
    // After one, the direction change refreshes, and forgets it only when
    // the direction really differs.
    EXPECT_TRUE(state.SetSearchDown(false));
    state.ForgetNotFoundIfDirectionChanged();
    EXPECT_TRUE(state.IsNotFound());
    state.SetSearchDown(true);
    state.ForgetNotFoundIfDirectionChanged();
    EXPECT_FALSE(state.IsNotFound());
    // A changed text forgets it too (case counts).
    state.RememberNotFound();
    state.SetEditText("North");
    state.ForgetNotFoundIfTextChanged();
    EXPECT_FALSE(state.IsNotFound());
}
