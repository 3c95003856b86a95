// The road a new user takes, walked with the keyboard and the mouse under
// the virtual X server (real input events through the X server): the
// program starts with no file; the Welcome dialog's "Create a new report"
// asks for the catalog (typed into the file chooser) and the logon (its
// class preselected); the new report starts from the program's list
// template, so the report wizard lays it out: a title typed, three catalog
// items added on its Data page, Finish; the report is a list of three
// columns on pages of their own size with every customer's row, titled in
// the template's title frame, and nothing tells of a template without a
// place for the data; Catalog > User
// Classes is left with Escape; Edit > Query opens over the report (which
// crashed the program after that Cancel); File > Save writes the report;
// File > Exit ends the program. The report's first page, as the program
// prints it, is the golden "newcomer-road-page".
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/image.h>
#include <wx/treectrl.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ProductServices.h"
#include "SampleCatalog.h"
#include "SampleDatabase.h"
#include "WxToolkit.h"
#include "app/ReportExportDocument.h"
#include "app/ReportOpen.h"
#include "app/ZelApp.h"
#include "app/ReportDocument.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/tests/InsertByHand.h"
#include "output/instances/InTextFr.h"
#include "app/frames/tests/SampleDialogInput.h"
#include "app/frames/tests/ScriptedUser.h"
#include "app/frames/tests/ShellStartedProgram.h"
#include "app/frames/tests/ToolkitMessages.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "catalog/metareader/ConnectInfo.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/catalog/CatalogTrees.h"
#include "dialogs/query/QueryDialog.h"
#include "dialogs/report/ReportWizardDialog.h"
#include "layout/model/AtListFr.h"
#include "app/frames/ClipInsertCommands.h"
#include "app/frames/MainFrame.h"
#include "view/PlacingHandlers.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "query/mediators/ReportQueryMediator.h"
#include "output/publish/PdfPublisher.h"
#include "platform/brannoc/tests/BrnTestDb.h"
#include "platform/gdi/tests/GdiTestSupport.h"
#include "platform/wxui/tests/WindowGoldens.h"

namespace fs = std::filesystem;

namespace {

const char* const kReportTitle = "Customers";
// The inserted picture's one colour.
constexpr unsigned char kPictureRed = 200, kPictureGreen = 30, kPictureBlue = 40;

// The program as the shell starts it: its own windows, dialogs and catalog
// dialogs (nothing answered in code), on the sample catalog of a new SQLite
// database, whose definition this computer has.
struct NewcomerProgram : ShellStartedProgram {
    // Every toolkit warning from before the program starts to its end.
    ToolkitMessages messages;
    BrnTestDb sqlite;
    fs::path folder;
    std::string catalog;
    std::string picture;
    std::string why;
    bool bStarted = false;

    NewcomerProgram() {
        folder = PrepareHome("newcomer");
        picture = (folder / "mark.bmp").string();
        if (!insertbyhand::WriteOneColourPicture(picture, kPictureRed, kPictureGreen, kPictureBlue)) {
            why = "the picture file was not written";
            return;
        }
        InstallProductServices();
        if (!sqlite.Create("SQLite", why)) return;
        std::ostringstream log;
        catalog = BuildSampleCatalog(sqlite.connect, folder.string(), SampleCatalogOptions(), log).catalogPath;
        if (catalog.empty()) {
            why = "the sample catalog was not built: " + log.str();
            return;
        }
        // The computer knows the catalog's database (a new user's first
        // catalog would ask to add it, a question of its own).
        AddDefinitionFromConnectInfo(
            ConnectInfo(SqliteSampleDatabase(sqlite.connect).DefinitionName().c_str(), sqlite.connect.c_str(), "", "SL", ""));
        bStarted = Start({"-NoSplash"});
        if (!bStarted) why = "the program did not start";
    }
    ~NewcomerProgram() {
        Exit();
        sqlite.Destroy();
    }

    ChildFrame* ReportWindow() {
        const auto& all = windows.Reports().Windows();
        return all.empty() ? nullptr : all.front();
    }
};

class NewcomerRoadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("FONTCONFIG_FILE", ZEL_GDI_FONTS_CONF, 1);
        if (std::getenv("DISPLAY") == nullptr) return;
        std::string error;
        ASSERT_TRUE(ZelWxStart(error)) << error;
        // The hands are made before the program posts its first dialog.
        ScriptedUser::Input();
        WindowTestProgram<NewcomerProgram>::Start("the program did not start");
    }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<NewcomerProgram>::Get(), nullptr);
        ASSERT_TRUE(P().bStarted) << P().why;
    }
    NewcomerProgram& P() { return *WindowTestProgram<NewcomerProgram>::Get(); }

    // Insert > Picture and Insert > Graph drawn right of the new list, each
    // seen on the screen with the list's rows; Edit > Undo twice brings the
    // report back as it was, its rows shown without a new run.
    void InsertAndUndo() {
        using namespace insertbyhand;
        ChildFrame* pShown = P().ReportWindow();
        ASSERT_NE(pShown, nullptr);
        ChildFrame& window = *pShown;
        ReportPageView& view = window.View();
        // The main window as large as the screen, as a user makes it for
        // room beside the list.
        P().windows.GetMainFrame()->SetSize(wxGetClientDisplayRect());
        ZelWxPumpUntil([&] { return false; }, 1000);
        ASSERT_TRUE(ZelWxPumpUntil([&] { return view.HasPage(); }, 10000));
        const std::vector<wxWindow*> frames{P().windows.GetMainFrame(), &window};
        // View > Screen Layout: the window's room beside the list.
        if (view.Core()->IsPageLayout()) {
            ASSERT_TRUE(realinput::ChooseMenuItemByKeys(*P().windows.GetMainFrame(), frames, 'v', ID_VIEW_SCREEN_LAYOUT));
            ASSERT_TRUE(ZelWxPumpUntil([&] { return !view.Core()->IsPageLayout() && view.HasPage(); }, 10000));
            ZelWxPump(500);
        }
        AtRepFr& report = *Report(window);
        auto* pList = dynamic_cast<AtRepObj*>(report.GetDataFrame());
        ASSERT_NE(pList, nullptr);
        const CRect list = PageRectOf(window, pList);
        ASSERT_FALSE(list.IsRectEmpty());
        const wxPoint listRows = ScreenPointOf(window, list.TopLeft()) - view.ClientToScreen(wxPoint(0, 0));
        const wxRect rowsOnScreen(listRows.x + 4, listRows.y + 4, 200, 120);
        ASSERT_GT(InkShare(ScreenOf(view), rowsOnScreen), 0.02) << "the new report's rows do not show";
        const int nSteps = view.UndoStack().UndoCount();

        // Bands in the room right of the list, on the layout grid.
        const CRect page(view.Core()->GetCurrentPageInstance()->GetPageRect());
        const int nBandLeft = (list.right + 40 + 49) / 50 * 50;
        const int nBandWidth = std::min(300, static_cast<int>(page.right) - 20 - nBandLeft) / 50 * 50;
        ASSERT_GE(nBandWidth, 100) << "no room right of the list: the list " << list.left << ".." << list.right
                                   << ", the page " << page.left << ".." << page.right;
        const CRect pictureBand(nBandLeft, list.top + 50, nBandLeft + nBandWidth, list.top + 250);
        const CRect graphBand(nBandLeft, list.top + 300, nBandLeft + nBandWidth, list.top + 600);

        ASSERT_TRUE(realinput::ChooseMenuItemByKeys(*P().windows.GetMainFrame(), frames, 'i', ClipInsertMenuId(41017)));
        ASSERT_TRUE(ZelWxPumpUntil([&] { return dynamic_cast<DropHdlr*>(&view.Input()->Handler()) != nullptr; }, 30000));
        ScriptedUser insertPicture;
        AddPictureInsertion(insertPicture, window, [&] { return pictureBand; }, P().picture);
        ASSERT_TRUE(insertPicture.Run(60000)) << insertPicture.Failure();
        const wxImage withPicture = ScreenOf(view);
        EXPECT_GT(InkShare(withPicture, rowsOnScreen), 0.02) << "the view went white after the picture";
        const CRect pictureRect = PageRectOf(window, ObjectsOf<AtRepBMP>(window).front());
        // As large as drawn, at the height drawn, moved left into the
        // printed page only as far as its edge, and over no value of the
        // list's three columns.
        const int nPageWidth = report.GetWidth();
        EXPECT_EQ(pictureRect.Size(), pictureBand.Size());
        EXPECT_EQ(pictureRect.top, pictureBand.top);
        EXPECT_EQ(pictureRect.left, std::min<LONG>(pictureBand.left, (nPageWidth - pictureBand.Width()) / 50 * 50));
        // The page's instances of the list as they stand (a placing
        // formats the page again).
        auto coversValues = [&view, pList](const CRect& rect) {
            std::vector<InRepObj*> listInstances;
            view.Core()->GetCurrentPageInstance()->FindInstance(pList, 0)->CollectInstances(listInstances);
            for (InRepObj* pCell : listInstances) {
                CRect both;
                if (pCell->IsKindOf(RUNTIME_CLASS(InTextFr)) && both.IntersectRect(CRect(pCell->GetPageRect()), rect)) return true;
            }
            return false;
        };
        EXPECT_FALSE(coversValues(pictureRect));
        const wxPoint pictureCentre = ScreenPointOf(window, pictureRect.CenterPoint()) - view.ClientToScreen(wxPoint(0, 0));
        ASSERT_TRUE(wxRect(withPicture.GetSize()).Contains(pictureCentre));
        EXPECT_NEAR(withPicture.GetRed(pictureCentre.x, pictureCentre.y), kPictureRed, 30) << "the picture does not show";

        ASSERT_TRUE(realinput::ChooseMenuItemByKeys(*P().windows.GetMainFrame(), frames, 'i', ClipInsertMenuId(41019)));
        ASSERT_TRUE(ZelWxPumpUntil([&] { return dynamic_cast<DropHdlr*>(&view.Input()->Handler()) != nullptr; }, 30000));
        ScriptedUser insertGraph;
        AddGraphInsertion(insertGraph, window, [&] { return graphBand; }, "Credit Limit");
        ASSERT_TRUE(insertGraph.Run(60000)) << insertGraph.Failure();
        const wxImage withGraph = ScreenOf(view);
        EXPECT_GT(InkShare(withGraph, rowsOnScreen), 0.02) << "the view went white after the graph";
        const CRect graphRect = PageRectOf(window, ObjectsOf<AtGraph>(window).front());
        EXPECT_EQ(graphRect.Size(), graphBand.Size());
        EXPECT_EQ(graphRect.top, graphBand.top);
        EXPECT_FALSE(coversValues(graphRect));
        const wxPoint graphCorner = ScreenPointOf(window, graphRect.TopLeft()) - view.ClientToScreen(wxPoint(0, 0));
        const wxPoint graphEnd = ScreenPointOf(window, graphRect.BottomRight()) - view.ClientToScreen(wxPoint(0, 0));
        EXPECT_GT(InkShare(withGraph, wxRect(graphCorner, graphEnd)), 0.05) << "the graph does not show";

        // Edit > Undo, twice: the graph goes, then the picture; the rows stay.
        for (int n = 0; n < 2; ++n) {
            const int nBefore = view.UndoStack().UndoCount();
            ASSERT_TRUE(realinput::ChooseMenuItemByKeys(*P().windows.GetMainFrame(), frames, 'e', ID_EDIT_UNDO_STEP));
            ASSERT_TRUE(ZelWxPumpUntil([&] { return view.UndoStack().UndoCount() < nBefore && view.HasPage(); }, 10000));
        }
        EXPECT_EQ(view.UndoStack().UndoCount(), nSteps);
        EXPECT_TRUE(ObjectsOf<AtRepBMP>(window).empty());
        EXPECT_TRUE(ObjectsOf<AtGraph>(window).empty());
        EXPECT_GT(InkShare(ScreenOf(view), rowsOnScreen), 0.02) << "the rows went with the undone insertions";
    }
};

// The page as the program prints it: the report published as its document
// publishes it (in page layout, whatever the window shows), its first page
// drawn back at 96 dots per inch.
wxImage FirstPrintedPage(CZelDoc& document, AtRepFr& report, const fs::path& pdf) {
    ReportExportDocument exports(document, CZelDoc::OpenContext{});
    BuiltInRenderingVisitorFactory factory;
    PdfPublisher publisher(report, factory, &exports);
    publisher.Reset();
    CString error;
    EXPECT_TRUE(publisher.Publish(pdf.string(), PdfPublishOptions{}, error)) << error.GetString();
    cairo_surface_t* pPage = gditest::RenderPdfPage(pdf.string(), 96, 1);
    if (pPage == nullptr) return wxImage();
    const int w = cairo_image_surface_get_width(pPage), h = cairo_image_surface_get_height(pPage);
    wxImage image(w, h);
    const unsigned char* pData = cairo_image_surface_get_data(pPage);
    const int stride = cairo_image_surface_get_stride(pPage);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* px = pData + y * stride + 4 * x;
            image.SetRGB(x, y, px[2], px[1], px[0]);
        }
    cairo_surface_destroy(pPage);
    return image;
}

TEST_F(NewcomerRoadTest, FromTheWelcomeDialogToASavedReportAndOut) {
    ScriptedUser user;
    const fs::path saved = P().folder / "first-report.zmr";
    const std::vector<wxString> items = {"Company Name", "City", "Credit Limit"};
    std::string logonClass;

    user.Step("the Welcome dialog", [&] { return user.ClickButtonOf("Welcome to Zelvorant", "Create a new report"); });
    // Ctrl+L opens the chooser's location field; the path typed there,
    // Return opens it.
    user.Step("the catalog's file chooser", [&] {
        GtkWindow* pChooser = ScriptedUser::ShownDesktopDialog(true);
        if (pChooser == nullptr) return false;
        std::string shown;
        if (ScriptedUser::FocusedEntryText(pChooser, shown)) return true;
        user.PointAt(pChooser);
        user.Key('l', wxMOD_CONTROL);
        return false;
    });
    user.Step("typing the catalog's path", [&] {
        GtkWindow* pChooser = ScriptedUser::ShownDesktopDialog(true);
        if (pChooser == nullptr || !user.TypeIntoFocusedEntry(pChooser, P().catalog)) return false;
        user.Key(WXK_RETURN);
        return true;
    });
    user.Step("the logon", [&] {
        wxDialog* pLogon = ScriptedUser::ShownDialog(wxString::FromUTF8(catdlg::CatalogLogonCaption(P().catalog)));
        if (pLogon == nullptr) return false;
        // The class is there to take (the catalog's first), not to type.
        if (auto* pClass = dynamic_cast<wxComboBox*>(pLogon->FindWindow(kLogonClassId)))
            logonClass = pClass->GetValue().utf8_string();
        return user.ClickButtonOf(wxString::FromUTF8(catdlg::CatalogLogonCaption(P().catalog)), "OK");
    });
    // The program's list template is the default: the report wizard lays
    // the new report out. Its title typed, then on past the Kind page to
    // the Data page, where three of Customers' items are added.
    const wxString wizardCaption = wxString::FromUTF8(ZelGetString(IDS_REPORT_WIZARD_CAPTION));
    const auto wizardOn = [&](ReportWizardPage page) -> wxDialog* {
        wxDialog* pWizard = ScriptedUser::ShownDialog(wizardCaption);
        return pWizard != nullptr && ShownReportWizardPage(*pWizard) == page ? pWizard : nullptr;
    };
    const auto clickIn = [&](wxDialog& dialog, int nId) {
        wxWindow* pControl = dialog.FindWindow(nId);
        if (pControl == nullptr || !pControl->IsEnabled() || !pControl->IsShownOnScreen()) return false;
        user.Click(*pControl);
        return true;
    };
    user.Step("the wizard's title", [&] {
        wxDialog* pWizard = wizardOn(ReportWizardPage::Title);
        auto* pTitle = pWizard != nullptr ? dynamic_cast<wxTextCtrl*>(pWizard->FindWindow(ID_REPORT_WIZARD_TITLE)) : nullptr;
        if (pTitle == nullptr || !pTitle->IsShownOnScreen()) return false;
        if (pTitle->GetValue() == kReportTitle) return true;
        user.Click(*pTitle);
        user.Key('a', wxMOD_CONTROL);
        user.Type(kReportTitle);
        return false;
    });
    user.Step("Next to the Kind page", [&] {
        wxDialog* pWizard = wizardOn(ReportWizardPage::Title);
        return pWizard != nullptr && clickIn(*pWizard, ID_REPORT_WIZARD_NEXT);
    });
    user.Step("a list, Next to the Data page", [&] {
        wxDialog* pWizard = wizardOn(ReportWizardPage::Kind);
        auto* pList = pWizard != nullptr ? dynamic_cast<wxRadioButton*>(pWizard->FindWindow(ID_REPORT_WIZARD_LIST)) : nullptr;
        if (pList == nullptr || !pList->GetValue()) return false;
        return clickIn(*pWizard, ID_REPORT_WIZARD_NEXT);
    });
    for (const wxString& item : items) {
        user.Step("the item " + item.utf8_string(), [&, item] {
            wxDialog* pWizard = wizardOn(ReportWizardPage::Data);
            auto* pTree =
                pWizard != nullptr ? dynamic_cast<ZelTreeWindow*>(pWizard->FindWindow(ID_REPORT_WIZARD_DATA_CATALOG)) : nullptr;
            if (pTree == nullptr || !pTree->IsShownOnScreen()) return false;
            const wxTreeItemId found = sampleinput::CatalogTreeItem(*pTree, "Customers", item.utf8_string());
            return found.IsOk() && realinput::ClickTreeItem(*pTree, found);
        });
        user.Step("Add for " + item.utf8_string(), [&] {
            wxDialog* pWizard = wizardOn(ReportWizardPage::Data);
            return pWizard != nullptr && clickIn(*pWizard, ID_REPORT_WIZARD_DATA_ADD);
        });
    }
    user.Step("Finish", [&] {
        wxDialog* pWizard = wizardOn(ReportWizardPage::Data);
        return pWizard != nullptr && clickIn(*pWizard, ID_REPORT_WIZARD_FINISH);
    });
    user.Step("the report's first page", [&] {
        ChildFrame* pWindow = P().ReportWindow();
        return pWindow != nullptr && ScriptedUser::ShownDialog(wizardCaption) == nullptr &&
               !pWindow->Document().m_bFirstActivation && pWindow->View().HasPage();
    });
    ASSERT_TRUE(user.Run(180000)) << user.Failure();
    InsertAndUndo();

    ScriptedUser after;
    // Catalog > User Classes..., by its mnemonics, left with Escape.
    after.Step("the Catalog menu", [&] {
        after.PointAt(*P().windows.GetMainWindow());
        after.Key('c', wxMOD_ALT);
        return true;
    });
    after.Pause(500);
    after.Step("User Classes in the menu", [&] {
        after.Key('u');
        return true;
    });
    after.Step("the User Classes dialog", [&] {
        wxDialog* pClasses = ScriptedUser::ShownDialog("User Classes");
        if (pClasses == nullptr) return false;
        after.PointAt(*pClasses);
        after.Key(WXK_ESCAPE);
        return true;
    });
    after.Step("the User Classes dialog gone", [&] { return ScriptedUser::ShownDialog("User Classes") == nullptr; });
    // Edit > Query...: over the report whose catalog items the Cancel kept.
    after.Step("the Edit menu", [&] {
        after.PointAt(*P().windows.GetMainWindow());
        after.Key('e', wxMOD_ALT);
        return true;
    });
    after.Pause(500);
    after.Step("Query in the menu", [&] {
        after.Key('q');
        return true;
    });
    after.Step("OK of the query dialog again", [&] { return after.ClickButtonOf("Query", "OK"); });
    after.Step("the report shown again", [&] {
        ChildFrame* pWindow = P().ReportWindow();
        return pWindow != nullptr && ScriptedUser::ShownDialog("Query") == nullptr && pWindow->View().HasPage();
    });
    // File > Save: the Save As chooser takes the file's name.
    after.Step("Save", [&] {
        after.PointAt(*P().windows.GetMainWindow());
        after.Key('s', wxMOD_CONTROL);
        return true;
    });
    auto lastReturn = std::chrono::steady_clock::now();
    after.Step("the Save As chooser", [&] {
        GtkWindow* pChooser = ScriptedUser::ShownDesktopDialog(true);
        if (pChooser == nullptr || !after.TypeIntoFocusedEntry(pChooser, saved.string())) return false;
        after.Key(WXK_RETURN);
        lastReturn = std::chrono::steady_clock::now();
        return true;
    });
    after.Step("the saved file", [&] {
        // A question about the rows (kept with the report, or not) is
        // answered by its default.
        if (GtkWindow* pQuestion = ScriptedUser::ShownDesktopDialog(false)) {
            after.PointAt(pQuestion);
            after.Key(WXK_RETURN);
        }
        // A Return the chooser's entry spent on its completion leaves the
        // chooser open with the name typed: a person presses it again.
        if (GtkWindow* pChooser = ScriptedUser::ShownDesktopDialog(true);
            pChooser != nullptr && std::chrono::steady_clock::now() - lastReturn > std::chrono::seconds(3)) {
            std::string shown;
            if (ScriptedUser::FocusedEntryText(pChooser, shown) && shown == saved.string()) {
                after.PointAt(pChooser);
                after.Key(WXK_RETURN);
                lastReturn = std::chrono::steady_clock::now();
            }
        }
        ChildFrame* pWindow = P().ReportWindow();
        return fs::exists(saved) && pWindow != nullptr && !pWindow->Document().IsModified();
    });

    ASSERT_TRUE(after.Run(180000)) << after.Failure();
    EXPECT_EQ(logonClass, "Creator");
    // No word about a template without a place for the data: the program's
    // own has one.
    EXPECT_EQ(ScriptedUser::ShownDesktopDialog(false), nullptr);

    // The list of three columns, each as wide as its values need.
    ChildFrame* pWindow = P().ReportWindow();
    ASSERT_NE(pWindow, nullptr);
    auto* pReport = dynamic_cast<AtRepFr*>(pWindow->Document().GetReport());
    ASSERT_NE(pReport, nullptr);
    auto* pList = dynamic_cast<AtListFr*>(pReport->GetDataFrame());
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->GetColumns().GetCount(), 3);
    EXPECT_GT(pList->GetWidth(), 1000) << "the list takes the page's width";
    // Its rows: every customer of the database.
    ReportQueryMediator* pMediator = pWindow->Document().GetQueryFrame();
    ASSERT_NE(pMediator, nullptr);
    DWORD dwLast = 0;
    pMediator->FetchAllRows(dwLast);
    std::string why;
    const sampleinput::Rows customers = sampleinput::PlainRows(P().sqlite, "SELECT COUNT(*) FROM customers", why);
    ASSERT_EQ(customers.size(), 1u) << why;
    EXPECT_EQ(std::to_string(pMediator->GetFetchedRowCount()), customers[0][0]);
    EXPECT_GT(pMediator->GetFetchedRowCount(), 0u);
    // The wizard's title in the template's title frame.
    CObList frames;
    pReport->CollectFrames(frames);
    bool bTitled = false;
    for (POSITION pos = frames.GetHeadPosition(); pos != nullptr;) {
        auto* pText = dynamic_cast<AtTextFr*>(static_cast<CObject*>(frames.GetNext(pos)));
        if (pText == nullptr || pText->GetName() != ZelGetString(IDS_TITLE_FRAME_NAME)) continue;
        for (POSITION at = pText->GetSegments().GetHeadPosition(); at != nullptr;)
            if (auto* pLiteral = dynamic_cast<AtTextTxt*>(static_cast<CObject*>(pText->GetSegments().GetNext(at))))
                bTitled = bTitled || pLiteral->GetLiteral() == kReportTitle;
    }
    EXPECT_TRUE(bTitled);
    ExpectMatchesGolden(FirstPrintedPage(pWindow->Document(), *pReport, P().folder / "first-report.pdf"),
                        "newcomer-road-page");

    // File > Exit: the program ends, the saved report opens again.
    ScriptedUser leaving;
    leaving.Step("Exit", [&] {
        leaving.PointAt(*P().windows.GetMainWindow());
        leaving.Key('q', wxMOD_CONTROL);
        return true;
    });
    leaving.Step("the main window gone", [&] { return P().windows.GetMainWindow() == nullptr; });
    ASSERT_TRUE(leaving.Run(30000)) << leaving.Failure();
    EXPECT_TRUE(P().windows.Reports().Windows().empty());
    EXPECT_EQ(GetReportFileKind(saved.string().c_str()), REPORT_FILE_KIND_PLAIN);
    // Nothing on the whole road made the toolkit warn.
    EXPECT_TRUE(P().messages.Lines().empty()) << P().messages.Text();
}

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<NewcomerProgram>::Ending);

}  // namespace
