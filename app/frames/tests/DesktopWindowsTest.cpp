// The program's windows, started as the program starts them, on the virtual
// X server the test runner starts (scripts/with-xvfb.sh): the sample catalog
// given on the command line opens (its logon answered by the session's
// headless form, the start-up choice by this test's dialog runner), a
// report handed over by a second start of the real program opens in a
// report window, and the window tree (titles, menus, enabled commands) and
// a screenshot of the main frame are checked against what they must be.
//
// One start per process (the toolkit and the preferences start once), so
// the tests run in order on one program.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Exceptions.h"
#include "ProcessController.h"
#include "ProductServices.h"
#include "SampleCatalog.h"
#include "ZelMessageBox.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "FileLocationPreferences.h"
#include "PrefAccessors.h"
#include "app/AppInstance.h"
#include "app/ErrorLog.h"
#include "app/CatalogSession.h"
#include "app/CatalogSessionUi.h"
#include "app/ReportDocument.h"
#include "app/ReportFile.h"
#include "app/ZelApp.h"
#include "app/frames/AppDialogs.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/DesktopAppWindows.h"
#include "app/frames/DesktopPrinterDevice.h"
#include "app/frames/FileDialogs.h"
#include "app/frames/FrameCommands.h"
#include "app/frames/MainFrame.h"
#include "app/frames/PageCountCommand.h"
#include "app/frames/PrintCommands.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/SplashWindow.h"
#include "app/frames/RulerWindows.h"
#include "app/frames/ViewStatusBarWindow.h"
#include "layout/model/AtRect.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "platform/brannoc/tests/BrnTestDb.h"
#include "WxPaintBridge.h"
#include "WxToolkit.h"
#include "ZelRunProgram.h"
#include "app/frames/tests/LongWorkCancel.h"
#include "app/frames/tests/WindowGoldens.h"

namespace fs = std::filesystem;

namespace {

// Answers every dialog without showing it, and remembers what was asked.
class TestRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override {
        asked.push_back(name);
        if (onRun) onRun(name);
        if (name == "open-report" || name == "save-as" || name == "open-catalog") {
            auto& files = static_cast<wxFileDialog&>(dialog);
            offeredName = files.GetFilename().utf8_string();
            offeredFilter = files.GetWildcard().utf8_string();
            if (nextPath.empty()) return wxID_CANCEL;
            files.SetPath(wxString::FromUTF8(nextPath));
            files.SetFilterIndex(nextType);
            nextPath.clear();
            return wxID_OK;
        }
        if (name == "about") {
            auto* pProduct = dynamic_cast<wxStaticText*>(dialog.FindWindow(10972));
            aboutProduct = pProduct != nullptr ? pProduct->GetLabel().utf8_string() : "";
        }
        if (name == "message") messages.push_back(static_cast<wxMessageDialog&>(dialog).GetMessage().utf8_string());
        if (name == "error-details") {
            // The user asks for the details before closing.
            wxWindow* pButton = dialog.FindWindow(ID_ERROR_DETAILS_BUTTON);
            wxCommandEvent click(wxEVT_BUTTON, ID_ERROR_DETAILS_BUTTON);
            click.SetEventObject(pButton);
            if (pButton != nullptr) pButton->GetEventHandler()->ProcessEvent(click);
            wxWindow* pDetails = dialog.FindWindow(ID_ERROR_DETAILS_TEXT);
            detailsShown = pDetails != nullptr && pDetails->IsShown();
        }
        return name == "message" ? wxID_OK : wxID_CANCEL;
    }
    int Count(const std::string& name) const { return static_cast<int>(std::count(asked.begin(), asked.end(), name)); }

    std::vector<std::string> asked;
    std::vector<std::string> messages;
    std::string nextPath;
    int nextType = 0;
    // What the last file dialog proposed.
    std::string offeredName;
    std::string offeredFilter;
    std::string aboutProduct;
    bool detailsShown = false;
    // Called with each dialog's name before it is answered.
    std::function<void(const std::string&)> onRun;
};

// A report without data on the catalog (its path and creation time): a
// header with a framed title and a box.
void WriteSampleReport(const std::string& path, const std::string& catalog, DWORD dwCatalogStamp) {
    ReportFileContents contents;
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    contents.pReport = pReport;
    pReport->SetMargins(RECT{100, 100, 100, 100});
    pReport->SetPageSize(SIZE{2159, 2794});
    AtFormFr& header = *pReport->GetHeaderFrame();
    header.SetSize(SIZE{1959, 300});
    auto* pBox = new AtRect;
    pBox->SetSize(SIZE{1900, 240});
    AtBorder border;
    border.SetAll(1, RGB(0x20, 0x20, 0x80));
    pBox->SetBorder(border);
    AtPattrn pattern;
    pattern.Set(1, RGB(0xE0, 0xF0, 0xFF), RGB(0xE0, 0xF0, 0xFF));
    pBox->SetPattern(pattern);
    header.AddChild(pBox, SIZE{20, 20});
    auto* pTitle = new AtTextFr(SIZE{1200, 100}, CString("Quarterly revenue"));
    pTitle->SetSize(SIZE{1200, 100});
    header.AddChild(pTitle, SIZE{60, 80});
    ReportFileHeader fileHeader;
    fileHeader.SetVersionText("Zelvorant test");
    fileHeader.strLinkTarget = catalog.c_str();
    fileHeader.dwCatalogStamp = dwCatalogStamp;
    ASSERT_EQ(WriteReportFile(path.c_str(), fileHeader, contents), REPORT_FILE_OK);
}

// The labels of the menu bar and of each menu's items, with "-" for a
// disabled item, as the menus show them now.
std::string MenuTree(wxFrame& frame) {
    wxMenuBar* pBar = frame.GetMenuBar();
    if (pBar == nullptr) return "";
    frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    std::ostringstream tree;
    for (size_t i = 0; i < pBar->GetMenuCount(); ++i) {
        wxMenu* pMenu = pBar->GetMenu(i);
        pMenu->UpdateUI(&frame);
        tree << wxMenuItem::GetLabelText(pBar->GetMenuLabel(i)).utf8_string() << ":";
        for (wxMenuItem* pItem : pMenu->GetMenuItems()) {
            if (pItem->IsSeparator()) continue;
            tree << " " << (pItem->IsEnabled() ? "" : "-") << pItem->GetItemLabelText().utf8_string();
        }
        tree << "\n";
    }
    return tree.str();
}

bool Pump(const std::function<bool()>& done, int nMilliseconds = 10000) { return ZelWxPumpUntil(done, nMilliseconds); }

// The main frame's pixels once everything queued was drawn.
wxImage Screenshot(wxFrame& frame) {
    frame.SetSize(640, 480);
    Pump([] { return false; }, 500);
    frame.Refresh();
    frame.Update();
    Pump([] { return false; }, 300);
    wxImage shot;
    EXPECT_TRUE(ZelCaptureWindow(frame, shot));
    return shot;
}

// The program under test, started once for the whole program.
struct DesktopProgram {
    BrnTestDb sqlite;
    fs::path folder;
    std::string catalog;
    std::string report;
    TestRunner runner;
    DesktopAppWindows windows;
    LocalInstanceChannel instances;
    DesktopPrinterDevice printer;
    HeadlessCatalogSessionUi sessionUi;
    std::unique_ptr<CZelApp> app;
    bool bStarted = false;

    DesktopProgram() {
        folder = fs::path(std::getenv("XDG_CONFIG_HOME")) / "desktop";
        fs::create_directories(folder);
        setenv("ZEL_SECURITY_FILE", (folder / "security.txt").c_str(), 1);
        setenv("ZEL_SITE_KEY_FILE", (folder / "site.key").c_str(), 1);
        InstallProductServices();
        std::string why;
        if (!sqlite.Create("SQLite", why)) return;
        SampleCatalogOptions options;
        options.createTime = 1700000000;
        std::ostringstream log;
        catalog = BuildSampleCatalog(sqlite.connect, folder.string(), options, log).catalogPath;
        windows.SetModalRunner(&runner);
        LogonDialogAnswer logon;
        logon.ok = true;
        logon.userClass = "User";
        sessionUi.logonAnswers.push_back(logon);
        app = std::make_unique<CZelApp>(APP_START_NORMAL,
                                        AppParts{windows, instances, printer, sessionUi, windows.Reports()});
        bStarted = app->InitInstance({"-NoSplash", catalog}) != FALSE;
        // Text frames take the services the start installed.
        report = (folder / "quarterly.zmr").string();
        if (bStarted) WriteSampleReport(report, catalog, static_cast<DWORD>(options.createTime));
    }
    ~DesktopProgram() {
        if (app) app->ExitInstance();
        app.reset();
        sqlite.Destroy();
    }
    CMainFrame& Frame() { return *windows.GetMainFrame(); }
};

DesktopProgram* g_pProgram = nullptr;

class DesktopWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The faces and the theme that pixels depend on, before the toolkit
        // starts.
        setenv("FONTCONFIG_FILE", ZEL_GDI_FONTS_CONF, 1);
        if (g_pProgram != nullptr) return;
        try {
            g_pProgram = new DesktopProgram;
        } catch (const CException& e) {
            FAIL() << "the program did not start: " << e.GetErrorMessageText().GetString();
        }
    }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(g_pProgram, nullptr);
        ASSERT_TRUE(g_pProgram->bStarted);
        ASSERT_NE(g_pProgram->windows.GetMainFrame(), nullptr);
    }
    DesktopProgram& P() { return *g_pProgram; }
};

class ProgramEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        delete g_pProgram;
        g_pProgram = nullptr;
    }
};

const ::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new ProgramEnvironment);

}  // namespace

TEST_F(DesktopWindowsTest, TheCatalogOnTheCommandLineOpensAndTheStartUpChoiceIsOffered) {
    ASSERT_TRUE(Pump([&] { return P().app->Session().IsCatalogOpen() && P().runner.Count("startup-choice") == 1; }));
    // Closed without a choice: nothing else opened, and the dialog shows at
    // the next start as before.
    EXPECT_TRUE(P().windows.Reports().Windows().empty());
    Pump([] { return false; }, 300);
    CMainFrame& frame = P().Frame();
    EXPECT_EQ(frame.GetTitle().utf8_string(), ZelGetProductName());
    EXPECT_EQ(MenuTree(frame), "File: New Report Open Report... Exit\n"
                               "Catalog: Open Catalog... Close Catalog\n"
                               "Help: About Zelvorant...\n");
    // The report state, with the idle prompt while no report is open, and
    // the catalog's name.
    CZelStatusBar& bar = frame.StatusBar().ZelBar();
    EXPECT_EQ(&bar, StatusBarHandle().Get());
    EXPECT_EQ(bar.GetShownState(), CZelStatusBar::kReportState);
    EXPECT_EQ(frame.StatusBar().Bar().GetPaneText(CZelStatusBar::kReportState, CZelStatusBar::kTitlePane),
              ZelGetString(IDS_STATUS_READY));
    EXPECT_EQ(frame.StatusBar().Bar().GetPaneText(CZelStatusBar::kReportState, CZelStatusBar::kCatalogPane),
              fs::path(P().catalog).filename().string());
}

TEST_F(DesktopWindowsTest, TheMainFrameLooksAsItsGolden) {
    ExpectMatchesGolden(Screenshot(P().Frame()), "main-frame");
}

TEST_F(DesktopWindowsTest, ASecondStartHandsItsReportToTheFirst) {
    // The real program, started again with the report: it finds this one
    // running, hands the file over and ends.
    const std::string program = std::string(ZEL_TEST_BIN_DIR) + "/zelvorant";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(program.c_str(), program.c_str(), "--run-mode", "3", "-NoSplash", P().report.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    bool bEnded = false;
    ASSERT_TRUE(Pump([&] { return bEnded || (bEnded = waitpid(child, &status, WNOHANG) == child); }, 30000));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    ASSERT_TRUE(Pump([&] {
        P().windows.TakeInstanceRequests();
        return P().windows.Reports().Windows().size() == 1;
    }));
    ChildFrame& window = *P().windows.Reports().Windows().front();
    EXPECT_EQ(window.GetTitle().utf8_string(), "quarterly.zmr");
    EXPECT_EQ(window.Document().GetPathName().GetString(), P().report);
    Pump([] { return false; }, 300);
    EXPECT_EQ(P().Frame().GetTitle().utf8_string(), std::string(ZelGetProductName()) + " - [quarterly.zmr]");
    EXPECT_TRUE(window.View().HasPage());
    EXPECT_EQ(MenuTree(window), "File: New Report Open Report... Close Save Save As... Print... Print Preview "
                                "Print Setup... Exit\n"
                                "Catalog: Open Catalog... Close Catalog\n"
                                "Window: Next Window\n"
                                "Help: About Zelvorant...\n");
}

TEST_F(DesktopWindowsTest, TheReportWindowShowsItsFirstPage) {
    ASSERT_EQ(P().windows.Reports().Windows().size(), 1u);
    ExpectMatchesGolden(Screenshot(P().Frame()), "main-frame-report");
}

TEST_F(DesktopWindowsTest, TheStatusBarShowsTheActiveReportsTitle) {
    ASSERT_EQ(P().windows.Reports().Windows().size(), 1u);
    Pump([] { return false; }, 200);
    EXPECT_EQ(P().Frame().StatusBar().Bar().GetPaneText(CZelStatusBar::kReportState, CZelStatusBar::kTitlePane),
              "quarterly.zmr");
}

TEST_F(DesktopWindowsTest, TheRulersCommandSwitchesTheRulersAndKeepsThePreference) {
    ASSERT_EQ(P().windows.Reports().Windows().size(), 1u);
    ChildFrame& window = *P().windows.Reports().Windows().front();
    const bool bShown = window.Rulers().AreShown();
    for (bool bExpected : {!bShown, bShown}) {
        P().Frame().RunCommand(ID_VIEW_RULERS);
        EXPECT_EQ(window.Rulers().AreShown(), bExpected);
        EXPECT_EQ(window.Rulers().Top().IsShown(), bExpected);
        EXPECT_EQ(PrefGetShowRulers(), bExpected ? 1 : 0);
    }
}

TEST_F(DesktopWindowsTest, ALongPageCountShowsTheActivityStateAndCancelStopsIt) {
    ASSERT_EQ(P().windows.Reports().Windows().size(), 1u);
    ChildFrame& window = *P().windows.Reports().Windows().front();
    ViewStatusBarWindow& statusWindow = P().Frame().StatusBar();
    CZelStatusBar& bar = statusWindow.ZelBar();
    int nPaints = 0;
    auto counted = [&](wxPaintEvent& event) {
        ++nPaints;
        event.Skip();
    };
    window.View().Bind(wxEVT_PAINT, counted);
    Pump([] { return false; }, 200);

    // The one page of the report takes long (up to 10 s without Cancel).
    bool bStoppedEarly = false;
    SetPageCountStepHook([&] {
        for (int i = 0; i < 2000; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (!ContinueProcess()) {
                bStoppedEarly = true;
                return;
            }
        }
    });
    WORD wPages = 0;
    const LongWorkObservation seen =
        RunAndCancelLongWork(statusWindow, window.View(), nPaints, [&] { wPages = CountPagesWithStatus(window.Document()); });
    SetPageCountStepHook(nullptr);
    window.View().Unbind(wxEVT_PAINT, counted);

    EXPECT_TRUE(seen.activityShown);
    EXPECT_TRUE(seen.buttonShown);
    EXPECT_EQ(seen.activityText, ZelInsertTexts(ZelGetString(IDS_REPORT_COUNTING_PAGES), "1"));
    EXPECT_GT(seen.paintsDuring, 0) << "the report window did not repaint while the pages were counted";
    EXPECT_TRUE(seen.clicked);
    EXPECT_TRUE(bStoppedEarly) << "Cancel did not stop the count";
    EXPECT_EQ(wPages, 0);
    EXPECT_LT(seen.seconds, 8.0);
    // Afterwards the report state again, without the button; and counted
    // without the hook, the report has its one page.
    EXPECT_EQ(bar.GetShownState(), CZelStatusBar::kReportState);
    EXPECT_EQ(statusWindow.GetCancelButton(), nullptr);
    EXPECT_EQ(CountPagesWithStatus(window.Document()), 1);
}

TEST_F(DesktopWindowsTest, PrintAndPrintPreviewAskForTheReportWindowAndPrintIsOffWhileAPreviewShows) {
    ASSERT_EQ(P().windows.Reports().Windows().size(), 1u);
    const int nPrint = P().runner.Count("print");
    const int nPreview = P().runner.Count("print-preview");
    std::vector<std::string> offered;
    P().runner.onRun = [&](const std::string& name) {
        if (name == "print-preview")
            offered.push_back(std::string(P().Frame().IsCommandEnabled(ID_FILE_PRINT) ? "print" : "-print") +
                              (P().Frame().IsCommandEnabled(ID_FILE_PRINT_PREVIEW) ? " preview" : " -preview"));
    };
    // Both closed without printing (the runner cancels).
    P().Frame().RunCommand(ID_FILE_PRINT);
    P().Frame().RunCommand(ID_FILE_PRINT_PREVIEW);
    P().runner.onRun = nullptr;
    EXPECT_EQ(P().runner.Count("print"), nPrint + 1);
    EXPECT_EQ(P().runner.Count("print-preview"), nPreview + 1);
    EXPECT_EQ(offered, std::vector<std::string>{"-print -preview"});
    EXPECT_TRUE(P().Frame().IsCommandEnabled(ID_FILE_PRINT));
    // Print Setup is not built: told, nothing else happens.
    const std::size_t nMessages = P().runner.messages.size();
    P().Frame().RunCommand(ID_FILE_PRINT_SETUP);
    ASSERT_EQ(P().runner.messages.size(), nMessages + 1);
    EXPECT_NE(P().runner.messages.back().find("not built"), std::string::npos) << P().runner.messages.back();
}

TEST_F(DesktopWindowsTest, FileOpenTakesANameWithoutItsExtensionAndRefusesWhatIsNoReport) {
    const std::size_t nBefore = P().windows.Reports().Windows().size();
    const std::size_t nMessages = P().runner.messages.size();
    // Not a report: told, nothing opens.
    const std::string text = (P().folder / "notes.zmr").string();
    std::ofstream(text) << "not a compound file";
    P().runner.nextPath = text;
    P().Frame().RunCommand(ID_FILE_OPEN);
    ASSERT_EQ(P().runner.messages.size(), nMessages + 1) << ::testing::PrintToString(P().runner.messages);
    EXPECT_EQ(P().windows.Reports().Windows().size(), nBefore);
    // The report's name without ".zmr": the type's extension is tried; the
    // open report comes forward rather than opening twice.
    P().runner.nextPath = (P().folder / "quarterly").string();
    P().Frame().RunCommand(ID_FILE_OPEN);
    EXPECT_EQ(P().runner.messages.size(), nMessages + 1);
    EXPECT_EQ(P().windows.Reports().Windows().size(), nBefore);
    EXPECT_EQ(P().runner.Count("open-report"), 2);
}

TEST_F(DesktopWindowsTest, AboutShowsTheProductAndCloseTakesTheReportWindowAway) {
    P().Frame().RunCommand(ID_APP_ABOUT);
    // The product's name, and its subtitle after it.
    EXPECT_EQ(P().runner.aboutProduct.rfind(ZelGetProductName(), 0), 0u) << P().runner.aboutProduct;
    ASSERT_FALSE(P().windows.Reports().Windows().empty());
    P().Frame().RunCommand(ID_FILE_CLOSE);
    ASSERT_TRUE(Pump([&] { return P().windows.Reports().Windows().empty(); }));
    Pump([] { return false; }, 300);
    EXPECT_EQ(P().Frame().GetTitle().utf8_string(), ZelGetProductName());
    EXPECT_FALSE(P().Frame().IsCommandEnabled(ID_FILE_SAVE_AS));
}

TEST_F(DesktopWindowsTest, DroppedFilesOpenInOrderAndOneWithoutAHeaderIsTold) {
    const std::size_t nMessages = P().runner.messages.size();
    const std::string other = (P().folder / "other.zmr").string();
    fs::copy_file(P().report, other, fs::copy_options::overwrite_existing);
    const std::string broken = (P().folder / "broken.zmr").string();
    std::ofstream(broken) << "no header here";
    P().Frame().OpenDroppedFiles({broken, other});
    EXPECT_EQ(P().runner.messages.size(), nMessages + 1);
    ASSERT_EQ(P().windows.Reports().Windows().size(), 1u);
    EXPECT_EQ(P().windows.Reports().Windows().front()->GetDocumentTitle(), "other.zmr");
    P().Frame().RunCommand(ID_FILE_CLOSE);
    ASSERT_TRUE(Pump([&] { return P().windows.Reports().Windows().empty(); }));
}

TEST_F(DesktopWindowsTest, SaveAsOffersTheDocumentsTypesAndGivesANameWithoutExtensionItsType) {
    std::string lastFolder;
    ReportSaveAsRequest request;
    request.proposedName = P().report.c_str();
    request.kinds = {REPORT_SAVE_REPORT, REPORT_SAVE_TEMPLATE, REPORT_SAVE_PDF};
    ReportSaveAsAnswer answer;
    P().runner.nextPath = (P().folder / "copy").string();
    P().runner.nextType = 1;
    ASSERT_TRUE(AskSaveAsPath(&P().Frame(), P().runner, request, lastFolder, answer));
    EXPECT_EQ(P().runner.offeredName, "quarterly.zmr");
    EXPECT_EQ(P().runner.offeredFilter, "Reports (*.zmr)|*.zmr|Templates (*.zmt)|*.zmt|PDF (*.pdf)|*.pdf");
    EXPECT_EQ(std::string(answer.path.GetString()), (P().folder / "copy.zmt").string());
    EXPECT_EQ(answer.nKind, REPORT_SAVE_TEMPLATE);
    EXPECT_EQ(lastFolder, P().folder.string());
    // The third type is the PDF, whatever its place.
    P().runner.nextPath = (P().folder / "copy").string();
    P().runner.nextType = 2;
    ASSERT_TRUE(AskSaveAsPath(&P().Frame(), P().runner, request, lastFolder, answer));
    EXPECT_EQ(answer.nKind, REPORT_SAVE_PDF);
    EXPECT_EQ(std::string(answer.path.GetString()), (P().folder / "copy.pdf").string());
    // Cancelled: nothing chosen.
    EXPECT_FALSE(AskSaveAsPath(&P().Frame(), P().runner, request, lastFolder, answer));
}

TEST_F(DesktopWindowsTest, TheErrorDetailsShowOnRequestAndGoToTheErrorLog) {
    // The log lies in the catalog folder (here none is set: the working
    // folder).
    const fs::path log = fs::path(ErrorLogPath());
    ASSERT_EQ(log, fs::path(PrefGetCatalogDirectory().GetString()) / "zelvrant.log");
    std::error_code ec;
    fs::remove(log, ec);
    ShowErrorDetails(&P().Frame(), P().runner, "The statement failed.", "SELECT 1 FROM nowhere: no such table");
    EXPECT_TRUE(P().runner.detailsShown);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "SELECT 1 FROM nowhere: no such table");
    fs::remove(log, ec);
}

TEST_F(DesktopWindowsTest, TheSplashGoesAtAKeyAndOffersTheStartUpChoice) {
    const auto splash = [] {
        for (wxWindow* pWindow : wxTopLevelWindows)
            if (auto* pSplash = dynamic_cast<SplashWindow*>(pWindow)) return pSplash;
        return static_cast<SplashWindow*>(nullptr);
    };
    P().app->SetShowStartupDialog(true);
    PrefSetShowStartupDialog(1, TRUE);
    PrefSetStartupAction(0, TRUE);
    const int nOffered = P().runner.Count("startup-choice");
    P().windows.ShowSplash();
    SplashWindow* pSplash = splash();
    ASSERT_NE(pSplash, nullptr);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.SetEventObject(pSplash);
    pSplash->GetEventHandler()->ProcessEvent(key);
    ASSERT_TRUE(Pump([&] { return splash() == nullptr; }));
    EXPECT_EQ(P().runner.Count("startup-choice"), nOffered + 1);
}

namespace {

// File > Open of a path through the dialog; the window of that report.
ChildFrame* OpenThroughTheMenu(DesktopProgram& program, const std::string& path) {
    program.runner.nextPath = path;
    program.Frame().RunCommand(ID_FILE_OPEN);
    return program.windows.Reports().FindByPath(path);
}

void CloseEveryReport(DesktopProgram& program) {
    while (!program.windows.Reports().Windows().empty()) {
        program.windows.Reports().Windows().front()->Activate();
        const std::size_t nBefore = program.windows.Reports().Windows().size();
        program.Frame().RunCommand(ID_FILE_CLOSE);
        ASSERT_TRUE(Pump([&] { return program.windows.Reports().Windows().size() < nBefore; }));
    }
}

// The title frame of the sample report.
AtTextFr* TitleFrame(CZelDoc& document);

// Its text as typed.
std::string TitleText(CZelDoc& document) {
    AtTextFr* pTitle = TitleFrame(document);
    CString text;
    if (pTitle != nullptr) pTitle->CopyLiteralText(text);
    return text.GetString();
}

// The window once it was drawn (its first page is formatted for that).
bool Drawn(ChildFrame& window) {
    window.Refresh();
    window.Update();
    return Pump([&] { return window.View().HasPage(); }, 3000);
}

AtTextFr* TitleFrame(CZelDoc& document) {
    auto* pReport = dynamic_cast<AtRepFr*>(document.GetReport());
    if (pReport == nullptr) return nullptr;
    CObList children;
    pReport->GetHeaderFrame()->GetChildren(children);
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
        if (auto* pText = dynamic_cast<AtTextFr*>(children.GetNext(pos))) return pText;
    return nullptr;
}

}  // namespace

TEST_F(DesktopWindowsTest, SaveAsWritesANewFileThatReopensWithItsTitleAndFirstPage) {
    CloseEveryReport(P());
    ChildFrame* pWindow = OpenThroughTheMenu(P(), P().report);
    ASSERT_NE(pWindow, nullptr);
    const auto original = fs::last_write_time(P().report);
    const std::string renamed = (P().folder / "renamed.zmr").string();
    P().runner.nextPath = (P().folder / "renamed").string();
    P().runner.nextType = 0;
    P().Frame().RunCommand(ID_FILE_SAVE_AS);
    // The report's own types, then the exports.
    EXPECT_EQ(P().runner.offeredName, "quarterly.zmr");
    EXPECT_EQ(P().runner.offeredFilter.rfind("Reports (*.zmr)|*.zmr|Templates (*.zmt)|*.zmt|", 0), 0u)
        << P().runner.offeredFilter;
    // The window follows the document to its new file; the old file is
    // left as it was.
    EXPECT_EQ(std::string(pWindow->Document().GetPathName().GetString()), renamed);
    EXPECT_EQ(pWindow->GetTitle().utf8_string(), "renamed.zmr");
    EXPECT_EQ(fs::last_write_time(P().report), original);
    CloseEveryReport(P());

    pWindow = OpenThroughTheMenu(P(), renamed);
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetTitle().utf8_string(), "renamed.zmr");
    EXPECT_TRUE(Drawn(*pWindow));
    EXPECT_EQ(TitleText(pWindow->Document()), "Quarterly revenue");
    CloseEveryReport(P());
}

TEST_F(DesktopWindowsTest, SaveAfterAChangeCommitsTheFileInPlace) {
    const std::string renamed = (P().folder / "renamed.zmr").string();
    ASSERT_TRUE(fs::exists(renamed));
    ChildFrame* pWindow = OpenThroughTheMenu(P(), renamed);
    ASSERT_NE(pWindow, nullptr);
    auto* pReport = dynamic_cast<AtRepFr*>(pWindow->Document().GetReport());
    ASSERT_NE(pReport, nullptr);
    ASSERT_EQ(pReport->GetMargin(MARGIN_LEFT), 100);
    pReport->SetMargins(RECT{250, 100, 100, 100});
    pWindow->Document().SetModifiedFlag(TRUE);
    const auto before = fs::last_write_time(renamed);
    const int nSaveAs = P().runner.Count("save-as");
    P().Frame().RunCommand(ID_FILE_SAVE);
    // Saved under its own name: no dialog, nothing left to ask at close.
    EXPECT_EQ(P().runner.Count("save-as"), nSaveAs);
    EXPECT_FALSE(pWindow->Document().IsModified());
    EXPECT_NE(fs::last_write_time(renamed), before);
    EXPECT_EQ(std::string(pWindow->Document().GetPathName().GetString()), renamed);
    CloseEveryReport(P());

    pWindow = OpenThroughTheMenu(P(), renamed);
    ASSERT_NE(pWindow, nullptr);
    pReport = dynamic_cast<AtRepFr*>(pWindow->Document().GetReport());
    ASSERT_NE(pReport, nullptr);
    EXPECT_EQ(pReport->GetMargin(MARGIN_LEFT), 250);
    EXPECT_EQ(TitleText(pWindow->Document()), "Quarterly revenue");
    EXPECT_TRUE(Drawn(*pWindow));
    CloseEveryReport(P());
}

TEST_F(DesktopWindowsTest, ASaveAsTypeThatFailsIsToldAndTheReportStaysOpen) {
    ChildFrame* pWindow = OpenThroughTheMenu(P(), P().report);
    ASSERT_NE(pWindow, nullptr);
    const std::size_t nMessages = P().runner.messages.size();
    // The fourth type is the export filter beside the program, which this
    // dialog does not name yet: the export is refused.
    P().runner.nextPath = (P().folder / "sheet").string();
    P().runner.nextType = 3;
    P().Frame().RunCommand(ID_FILE_SAVE_AS);
    ASSERT_EQ(P().runner.messages.size(), nMessages + 1);
    EXPECT_FALSE(fs::exists(P().folder / "sheet.xlsx"));
    ASSERT_EQ(P().windows.Reports().Windows().size(), 1u);
    EXPECT_EQ(std::string(pWindow->Document().GetPathName().GetString()), P().report);
    CloseEveryReport(P());
}

TEST_F(DesktopWindowsTest, NewGivesAnUntitledReportWindowThatSaveAsksToName) {
    ASSERT_TRUE(P().windows.Reports().Windows().empty());
    // The start-up choice of a template asks through the File-New sheet,
    // which is not built: told, nothing opens.
    const std::size_t nMessages = P().runner.messages.size();
    static_cast<IStartupChoiceHost&>(P().Frame()).NewReport(true);
    ASSERT_EQ(P().runner.messages.size(), nMessages + 1);
    EXPECT_NE(P().runner.messages.back().find("not built"), std::string::npos) << P().runner.messages.back();
    EXPECT_TRUE(P().windows.Reports().Windows().empty());
    // The choice of a new report without a template is File > New.
    static_cast<IStartupChoiceHost&>(P().Frame()).NewReport(false);
    ASSERT_EQ(P().windows.Reports().Windows().size(), 1u);
    ChildFrame& window = *P().windows.Reports().Windows().front();
    EXPECT_EQ(window.GetTitle().utf8_string(), ZelGetString(IDS_UNTITLED));
    EXPECT_TRUE(window.Document().GetPathName().IsEmpty());
    EXPECT_FALSE(window.Document().IsTemplate());
    Pump([] { return false; }, 300);
    EXPECT_EQ(P().Frame().GetTitle().utf8_string(),
              std::string(ZelGetProductName()) + " - [" + ZelGetString(IDS_UNTITLED) + "]");
    // Never saved: Save asks for a name, proposing the title.
    const std::string named = (P().folder / "fresh.zmr").string();
    P().runner.nextPath = named;
    P().runner.nextType = 0;
    P().Frame().RunCommand(ID_FILE_SAVE);
    EXPECT_EQ(P().runner.offeredName, std::string(ZelGetString(IDS_UNTITLED)) + ".zmr");
    EXPECT_EQ(window.GetTitle().utf8_string(), "fresh.zmr");
    CloseEveryReport(P());
    ChildFrame* pReopened = OpenThroughTheMenu(P(), named);
    ASSERT_NE(pReopened, nullptr);
    EXPECT_EQ(pReopened->GetTitle().utf8_string(), "fresh.zmr");
    CloseEveryReport(P());
}

// The report the main job saves, opened in the program: its catalog (the
// job's, not the one open) is opened with the report, and the window's
// first page looks as its golden. The golden is the window's own, not the
// list report's of the publishing tests: that one is another report (the
// order lines list, with its rows), and a report window draws the layout
// of the first page without running the report's query (a saved report
// keeps no prompt answer, and nothing asks for one yet), so the job's
// title, column titles, region band and totals show without rows.
TEST_F(DesktopWindowsTest, TheMainJobsSavedReportOpensOnItsFirstPage) {
    CloseEveryReport(P());
    const std::string out = (P().folder / "job").string();
    const zeltest::ProgramRun job =
        zeltest::RunProgram({std::string(ZEL_TEST_BIN_DIR) + "/zelsample", "--answer", "2021", P().sqlite.connect, out});
    ASSERT_EQ(job.status, 0) << job.out << job.err;
    const std::string report = out + "/sample-report.zmr";
    ASSERT_NE(job.out.find("Open the report in the program: zelvorant " + report), std::string::npos) << job.out;
    LogonDialogAnswer logon;
    logon.ok = true;
    logon.userClass = "User";
    logon.connect = true;
    P().sessionUi.logonAnswers.push_back(logon);
    ChildFrame* pWindow = OpenThroughTheMenu(P(), report);
    ASSERT_NE(pWindow, nullptr) << ::testing::PrintToString(P().runner.messages);
    EXPECT_EQ(fs::path(P().app->Session().GetCatalogPath().GetString()), fs::path(out) / "sample.cat");
    ASSERT_TRUE(Drawn(*pWindow));
    EXPECT_EQ(pWindow->GetTitle().utf8_string(), "sample-report.zmr");
    ExpectMatchesGolden(Screenshot(P().Frame()), "main-frame-sample-report");
    CloseEveryReport(P());
}
