// The desktop program's configuration, started as `zelvorant <report file>`
// on the virtual X server the test runner starts (scripts/with-xvfb.sh):
// while its windows run every service of base/ZelServiceList.h has its
// form, the window-only ones too; and the report on the command line, a
// grouped form report saved in screen layout, shows one region at a time
// with the navigation panels of its forms in the view, whose Next button,
// clicked with the mouse, shows the next region; a report with a conditional
// format and a report style, opened where the program's style list lacks
// the style, brings it and publishes the same first page as a run without
// windows does (the golden of app/tests/StyledReportTest.cpp).
//
// A program of its own: the command line is read once per process.
#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ProductServices.h"
#include "ReportDocumentUi.h"
#include "SampleCatalog.h"
#include "SampleCatalogSession.h"
#include "SampleDatabase.h"
#include "SampleFormReport.h"
#include "SampleStyledReport.h"
#include "ZelRunProgram.h"
#include "ZelServiceTable.h"
#include "app/AppInstance.h"
#include "app/ApplicationStyles.h"
#include "app/CatalogSessionUi.h"
#include "app/ReportDocument.h"
#include "app/ZelApp.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/DesktopAppWindows.h"
#include "app/frames/DesktopPrinterDevice.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/tests/SavedFormReport.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "app/tests/PublishedPageGolden.h"
#include "automation/AppAutoStartup.h"
#include "controls/FormCtrl.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"
#include "platform/brannoc/tests/BrnTestDb.h"
#include "view/ReportView.h"
#include "WxToolkit.h"

namespace fs = std::filesystem;

namespace {

using zeltest::SaveFormReport;

// Every dialog the program would show is recorded and cancelled: the test
// waits on no window.
class CancellingRunner : public IWxModalRunner {
public:
    int Run(wxDialog&, const std::string& name) override {
        asked.push_back(name);
        return wxID_CANCEL;
    }
    std::vector<std::string> asked;
};

struct DesktopProgram {
    BrnTestDb sqlite;
    fs::path folder;
    std::string report;
    std::string why;
    CancellingRunner runner;
    DesktopAppWindows windows;
    LocalInstanceChannel instances;
    DesktopPrinterDevice printer;
    HeadlessCatalogSessionUi sessionUi;
    // The parts the shipped program starts with (deliverables), its
    // automation among them.
    ProgramAutomation automation;
    std::unique_ptr<CZelApp> app;
    bool bStarted = false;

    DesktopProgram() {
        folder = fs::path(std::getenv("XDG_CONFIG_HOME")) / "desktop-services";
        fs::create_directories(folder);
        setenv("ZEL_SECURITY_FILE", (folder / "security.txt").c_str(), 1);
        setenv("ZEL_SITE_KEY_FILE", (folder / "site.key").c_str(), 1);
        if (!sqlite.Create("SQLite", why)) return;
        // The main job writes the catalog; the form report is saved over it.
        const zeltest::ProgramRun job = zeltest::RunProgram(
            {std::string(ZEL_TEST_BIN_DIR) + "/zelsample", "--answer", "2021", sqlite.connect, folder.string()});
        if (job.status != 0) {
            why = "the main job failed: " + job.err;
            return;
        }
        report = (folder / "regions.zmr").string();
        {
            InstallProductServices();
            if (!SaveFormReport((folder / SAMPLE_CATALOG_FILE).string(), sqlite.connect, report, why)) return;
        }
        windows.SetModalRunner(&runner);
        LogonDialogAnswer logon;
        logon.ok = true;
        logon.userClass = "User";
        logon.connect = true;
        sessionUi.logonAnswers.push_back(logon);
        app = std::make_unique<CZelApp>(APP_START_NORMAL,
                                        AppParts{windows, instances, printer, sessionUi, windows.Reports(), nullptr, &automation});
        bStarted = app->InitInstance({"-NoSplash", report}) != FALSE;
    }
    ~DesktopProgram() {
        if (app) app->ExitInstance();
        app.reset();
        sqlite.Destroy();
    }
};

class DesktopServicesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("FONTCONFIG_FILE", ZEL_GDI_FONTS_CONF, 1);
        WindowTestProgram<DesktopProgram>::Start("the program did not start");
    }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<DesktopProgram>::Get(), nullptr);
        ASSERT_TRUE(P().why.empty()) << P().why;
        ASSERT_TRUE(P().bStarted);
    }
    DesktopProgram& P() { return *WindowTestProgram<DesktopProgram>::Get(); }

    // The report's window once it shows its page.
    ChildFrame* ReportWindow() {
        if (!ZelWxPumpUntil([&] { return !P().windows.Reports().Windows().empty(); }, 20000)) {
            ADD_FAILURE() << "no report window; dialogs asked for: " << ::testing::PrintToString(P().runner.asked);
            return nullptr;
        }
        ChildFrame* pWindow = P().windows.Reports().Windows().front();
        if (!ZelWxPumpUntil([&] { return pWindow->View().HasPage(); }, 10000)) {
            ADD_FAILURE() << "no page; dialogs asked for: " << ::testing::PrintToString(P().runner.asked);
            return nullptr;
        }
        return pWindow;
    }
    static std::string PageText(ReportPageView& view) {
        std::string text;
        std::vector<InRepObj*> pending;
        if (view.Core() != nullptr && view.Core()->GetCurrentPageInstance() != nullptr)
            pending.push_back(view.Core()->GetCurrentPageInstance());
        while (!pending.empty()) {
            InRepObj* p = pending.back();
            pending.pop_back();
            if (auto* pText = dynamic_cast<InTextFr*>(p)) text += std::string(pText->GetText().GetString()) + "\n";
            std::vector<InRepObj*> children;
            p->GetChildArray(children);
            pending.insert(pending.end(), children.begin(), children.end());
        }
        return text;
    }
    static std::vector<FormCtrl*> Panels(ReportPageView& view) {
        std::vector<FormCtrl*> panels;
        for (wxWindow* pChild : view.GetChildren())
            if (auto* pPanel = dynamic_cast<FormCtrl*>(pChild); pPanel != nullptr && pPanel->IsShown())
                panels.push_back(pPanel);
        return panels;
    }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<DesktopProgram>::Ending);

}  // namespace

TEST_F(DesktopServicesTest, EveryListedServiceIsInstalledWhileTheWindowsRun) {
    ASSERT_NE(ReportWindow(), nullptr);
    const ZelServiceTable& table = ZelServices();
    std::vector<std::string> missing;
    for (std::size_t nSlot = 0; nSlot < ZelServiceIds::kListedCount; ++nSlot)
        if (table.Find(nSlot) == nullptr) missing.emplace_back(table.GetName(nSlot));
    EXPECT_TRUE(missing.empty()) << "installed by nothing in the desktop program: " << ::testing::PrintToString(missing);
}

TEST_F(DesktopServicesTest, TheNextButtonOfTheRegionsPanelShowsTheNextRegion) {
    ChildFrame* pWindow = ReportWindow();
    ASSERT_NE(pWindow, nullptr);
    ReportPageView& view = pWindow->View();
    ASSERT_TRUE(pWindow->Document().GetScreenMode());
    const std::string first = PageText(view);
    ASSERT_NE(first.find("Mid West"), std::string::npos) << first;
    EXPECT_EQ(first.find("North East"), std::string::npos) << first;

    // A panel for the region's form and one for the line's form inside it;
    // the region's stands lower, at its taller form's lower-right corner.
    // Drawing the page puts each panel at its form's lower-right corner.
    ASSERT_TRUE(ZelWxPumpUntil(
        [&] {
            const std::vector<FormCtrl*> shown = Panels(view);
            return shown.size() == 2 && shown[0]->GetPosition() != shown[1]->GetPosition();
        },
        5000));
    std::vector<FormCtrl*> panels = Panels(view);
    FormCtrl* pRegions = panels[0]->GetPosition().y > panels[1]->GetPosition().y ? panels[0] : panels[1];
    wxWindow* pNext = pRegions->FindWindow(FormCtrl::kFirstId + 2);
    ASSERT_NE(pNext, nullptr);
    ASSERT_TRUE(pNext->IsEnabled());

    wxUIActionSimulator user;
    user.MouseMove(pNext->GetScreenPosition() + wxPoint(pNext->GetSize().GetWidth() / 2, pNext->GetSize().GetHeight() / 2));
    user.MouseClick();
    ASSERT_TRUE(ZelWxPumpUntil([&] { return PageText(view).find("North East") != std::string::npos; }, 10000))
        << PageText(view);
    EXPECT_EQ(PageText(view).find("Mid West"), std::string::npos);
}

TEST_F(DesktopServicesTest, AStyledReportPublishesFromItsWindowTheSamePageAsWithoutWindows) {
    ASSERT_NE(ReportWindow(), nullptr);
    StyleList& styles = ApplicationStyleList();
    if (styles.Find(SAMPLE_LARGE_STYLE) == nullptr) {
        ASSERT_TRUE(FindApplicationStyles()->OfferStyle(SampleLargeOrderStyle()));
    }
    std::unique_ptr<AtRepFr> pBuilt;
    std::string why;
    ASSERT_TRUE(BuildSampleStyledReport(P().app->Session().Catalog(), pBuilt, why)) << why;
    const std::string path = (P().folder / "large-orders.zmr").string();
    {
        RecordingReportDocumentUi ui;
        ui.saveAsAnswers.push_back({TRUE, path.c_str(), REPORT_SAVE_REPORT, FALSE, CString()});
        ui.saveWithDataAnswers.push_back(IDNO);
        CZelDoc::OpenContext context = P().windows.Reports().DocumentContext();
        context.pUi = &ui;
        CZelDoc doc;
        ASSERT_TRUE(doc.OnNewDocument(context));
        doc.SetReport(pBuilt.release());
        ASSERT_TRUE(doc.OnFileSave(context));
        doc.OnCloseDocument();
    }
    // Another machine: the program's list does not hold the style.
    styles.Remove(styles.Find(SAMPLE_LARGE_STYLE));
    StyleList::DeleteFromProfile(SAMPLE_LARGE_STYLE);

    ChildFrame* pWindow = P().windows.Reports().OpenReport(path);
    ASSERT_NE(pWindow, nullptr);
    ASSERT_TRUE(ZelWxPumpUntil([&] { return pWindow->View().HasPage(); }, 10000));
    EXPECT_NE(styles.Find(SAMPLE_LARGE_STYLE), nullptr);
    const std::string pdf = (P().folder / "large-orders.pdf").string();
    ASSERT_TRUE(pWindow->Document().PublishPdf(pdf.c_str(), P().windows.Reports().DocumentContext()));
    apptest::ExpectFirstPageMatchesGolden(pdf, "large-order-lines");
    pWindow->Document().SetModifiedFlag(FALSE);
    pWindow->Close(true);
}
