// Inserting objects into the main job's saved report as a user does, under
// the virtual X server with the X server's own input: the program started
// as the shell starts it on the report (its logon and its order-year prompt
// answered in their dialogs), at the main window's own size. In screen
// layout, Insert > Picture and Insert > Graph with a rectangle dragged in the
// room right of the list, which lies beyond the printed page where the
// list's columns leave no room: each is refused with the reason and the
// list's values show as before. In page layout, where the list fills the
// page body: a picture drawn on the list's rows is refused with the reason
// and is no column, a drag in the top margin is told why nothing goes there,
// and a picture drawn in the page header stands there where and as large as
// drawn, on the screen and in the report published as PDF.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ProductServices.h"
#include "SampleCatalog.h"
#include "SampleDatabase.h"
#include "WxPaintBridge.h"
#include "WxToolkit.h"
#include "ZelRunProgram.h"
#include "app/ReportDocument.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/ClipInsertCommands.h"
#include "app/frames/MainFrame.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/tests/InsertByHand.h"
#include "app/frames/tests/ScriptedUser.h"
#include "app/frames/tests/ShellStartedProgram.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "catalog/metareader/ConnectInfo.h"
#include "charts/AtGraph.h"
#include "dialogs/catalog/model/CatalogLogon.h"
#include "dialogs/query/ExpressionEditorDialogs.h"
#include "expreditor/ExprEditCtrl.h"
#include "dialogs/format/GraphSheet.h"
#include "dialogs/format/ObjectKindSheets.h"
#include "dialogs/format/model/GraphDataModel.h"
#include "layout/model/AtColTitles.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepBMP.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"
#include "platform/brannoc/tests/BrnTestDb.h"
#include "platform/gdi/tests/GdiTestSupport.h"
#include "platform/wxui/tests/RealInput.h"
#include "platform/wxui/tests/WindowGoldens.h"
#include "prompts/dialogs/RunPromptDialog.h"
#include "query/AtQCol.h"
#include "query/AtQuery.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "view/ReportView.h"
#include "view/PlacingHandlers.h"
#include "view/ReportViewInput.h"

namespace fs = std::filesystem;

namespace {

// The inserted picture's one colour.
constexpr unsigned char kPictureRed = 200, kPictureGreen = 30, kPictureBlue = 40;

// The program as the shell starts it on the report the main job saved.
struct InsertRoadProgram : ShellStartedProgram {
    BrnTestDb sqlite;
    fs::path folder;
    std::string report;
    std::string catalog;
    std::string picture;
    std::string why;
    bool bStarted = false;

    InsertRoadProgram() {
        folder = PrepareHome("insert-road");
        InstallProductServices();
        if (!sqlite.Create("SQLite", why)) return;
        const fs::path job = folder / "job";
        const zeltest::ProgramRun run = zeltest::RunProgram(
            {std::string(ZEL_TEST_BIN_DIR) + "/zelsample", "--answer", "2021", sqlite.connect, job.string()});
        if (run.status != 0) {
            why = "the main job failed: " + run.err;
            return;
        }
        report = (job / "sample-report.zmr").string();
        catalog = (job / SAMPLE_CATALOG_FILE).string();
        picture = (folder / "mark.bmp").string();
        if (!insertbyhand::WriteOneColourPicture(picture, kPictureRed, kPictureGreen, kPictureBlue)) {
            why = "the picture file was not written";
            return;
        }
        // This computer knows the job's database (a question of its own
        // otherwise).
        AddDefinitionFromConnectInfo(ConnectInfo(SqliteSampleDatabase(sqlite.connect).DefinitionName().c_str(),
                                                 sqlite.connect.c_str(), "", "SL", ""));
        bStarted = Start({"-NoSplash", report});
        if (!bStarted) why = "the program did not start";
    }
    ~InsertRoadProgram() {
        for (ChildFrame* pWindow : std::vector<ChildFrame*>(windows.Reports().Windows()))
            pWindow->Document().SetModifiedFlag(FALSE);
        Exit();
        sqlite.Destroy();
    }

    ChildFrame* ReportWindow() {
        const auto& all = windows.Reports().Windows();
        return all.empty() ? nullptr : all.front();
    }
};

class InsertRoadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("FONTCONFIG_FILE", ZEL_GDI_FONTS_CONF, 1);
        if (std::getenv("DISPLAY") == nullptr) return;
        std::string error;
        ASSERT_TRUE(ZelWxStart(error)) << error;
        ScriptedUser::Input();
        WindowTestProgram<InsertRoadProgram>::Start("the program did not start");
    }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<InsertRoadProgram>::Get(), nullptr);
        ASSERT_TRUE(P().bStarted) << P().why;
    }
    static InsertRoadProgram& P() { return *WindowTestProgram<InsertRoadProgram>::Get(); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<InsertRoadProgram>::Ending);

using namespace insertbyhand;

// The first page of the PDF drawn at 96 dots per inch.
wxImage PdfFirstPage(const fs::path& pdf) {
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

// The report's window: at the first call the start's dialogs answered as
// the user answers them (the logon, its class preselected, and the order
// year); null when it does not show.
ChildFrame* OpenedReport(InsertRoadProgram& program) {
    static bool s_bAnswered = false;
    if (s_bAnswered) return program.ReportWindow();
    s_bAnswered = true;
    ScriptedUser user;
    // The start's dialogs: the logon (its class preselected) and the
    // order year.
    user.Step("the logon", [&] {
        return user.ClickButtonOf(wxString::FromUTF8(catdlg::CatalogLogonCaption(program.catalog)), "OK");
    });
    user.Step("the order year typed", [&] {
        wxDialog* pPrompt = ScriptedUser::ShownDialog("Enter Prompt Values");
        auto* pYear = pPrompt != nullptr ? dynamic_cast<wxTextCtrl*>(pPrompt->FindWindow(RunPromptDialog::InputId(0))) : nullptr;
        if (pYear == nullptr) return false;
        if (pYear->GetValue() == "2021") return true;
        user.Click(*pYear);
        user.Key('a', wxMOD_CONTROL);
        user.Type("2021");
        return false;
    });
    user.Step("the prompt's OK", [&] { return user.ClickButtonOf("Enter Prompt Values", "OK"); });
    user.Step("the report's first page", [&] {
        ChildFrame* pWindow = program.ReportWindow();
        return pWindow != nullptr && pWindow->View().HasPage() && pWindow->View().IsShownOnScreen();
    });
    if (!user.Run(120000)) {
        ADD_FAILURE() << user.Failure();
        return nullptr;
    }
    ZelWxPump(500);
    return program.ReportWindow();
}

// The page rectangles of the list's cells (its values and titles) on the
// page shown.
std::vector<CRect> ListCells(ChildFrame& window, AtRepObj* pList) {
    std::vector<CRect> cells;
    InRepFr* pPage = window.View().Core()->GetCurrentPageInstance();
    InRepObj* pInstance = pPage != nullptr ? pPage->FindInstance(pList, 0) : nullptr;
    if (pInstance == nullptr) return cells;
    std::vector<InRepObj*> all;
    pInstance->CollectInstances(all);
    for (InRepObj* pCell : all)
        if (pCell->IsKindOf(RUNTIME_CLASS(InTextFr))) cells.emplace_back(pCell->GetPageRect());
    return cells;
}

// How many of the cells the rectangle covers.
int CellsCovered(const std::vector<CRect>& cells, const CRect& rect) {
    int n = 0;
    for (const CRect& cell : cells) {
        CRect both;
        if (both.IntersectRect(cell, rect)) ++n;
    }
    return n;
}

// The desktop's message box the placing shows: its text read, then closed
// by Return as a user closes it. Empty while none shows.
std::string CloseShownMessage(ScriptedUser& user) {
    GtkWindow* pMessage = ScriptedUser::ShownDesktopDialog(false);
    if (pMessage == nullptr) return std::string();
    const std::string text = ScriptedUser::DesktopDialogText(pMessage);
    user.PointAt(pMessage);
    user.Key(WXK_RETURN);
    return text;
}

// Screen layout, the room right of the sample report's list: it lies
// beyond the printed page, and within the page the list's columns leave no
// room, so the picture and the chart drawn there are refused with the
// reason; neither becomes a column or stands over the list's values, which
// show as before (Mid West's revenue and orders).
TEST_F(InsertRoadTest, APictureOrAChartDrawnRightOfTheListInScreenLayoutIsRefusedWithTheReason) {
    ASSERT_NE(OpenedReport(P()), nullptr);
    ChildFrame& window = *P().ReportWindow();
    ReportPageView& view = window.View();
    AtRepFr& report = *Report(window);
    const std::vector<wxWindow*> frames{P().windows.GetMainFrame(), &window};
    if (view.Core()->IsPageLayout()) {
        ASSERT_TRUE(realinput::ChooseMenuItem(frames, 'v', ID_VIEW_SCREEN_LAYOUT));
        ASSERT_TRUE(ZelWxPumpUntil([&] { return !view.Core()->IsPageLayout() && view.HasPage(); }, 10000));
        ZelWxPump(500);
    }
    view.UndoStack().Clear();
    CObList bodyChildren;
    report.GetBodyFrame()->GetChildren(bodyChildren);
    auto* pList = dynamic_cast<AtListFr*>(static_cast<CObject*>(bodyChildren.GetHead()));
    ASSERT_NE(pList, nullptr);
    const INT_PTR nColumns = pList->GetColumns().GetCount();
    const CRect list = PageRectOf(window, pList);
    const CRect page(view.Core()->GetCurrentPageInstance()->GetPageRect());
    const int nBandLeft = (list.right + 40 + 49) / 50 * 50;
    ASSERT_GT(static_cast<int>(page.right) - 20 - nBandLeft, 900) << "no room right of the list in the window";
    ASSERT_GT(nBandLeft + 300, report.GetWidth()) << "the band lies within the printed page";
    const wxImage before = ScreenOf(view);

    struct Case {
        int nCommand;
        CRect band;
    };
    for (const Case& drawn : {Case{41017, CRect(nBandLeft, list.top + 50, nBandLeft + 300, list.top + 250)},
                              Case{41019, CRect(nBandLeft, list.top + 300, nBandLeft + 900, list.top + 1000)}}) {
        ASSERT_TRUE(realinput::ChooseMenuItem(frames, 'i', ClipInsertMenuId(drawn.nCommand)));
        ASSERT_TRUE(ZelWxPumpUntil([&] { return dynamic_cast<DropHdlr*>(&view.Input()->Handler()) != nullptr; }, 30000));
        std::string refusal;
        ScriptedUser user;
        AddDrag(user, window, [&] { return drawn.band; });
        user.Step("the refusal read and closed", [&] { return !(refusal = CloseShownMessage(user)).empty(); });
        ASSERT_TRUE(user.Run(30000)) << user.Failure();
        EXPECT_NE(refusal.find("right edge of the printed page"), std::string::npos) << refusal;
        EXPECT_NE(refusal.find("hide"), std::string::npos) << refusal;
        ASSERT_TRUE(ZelWxPumpUntil([&] { return dynamic_cast<DropHdlr*>(&view.Input()->Handler()) == nullptr; }, 10000));
    }
    // Nothing placed (no sheet was asked for), no column, no step; the
    // list's values as they were.
    EXPECT_TRUE(ObjectsOf<AtRepBMP>(window).empty());
    EXPECT_TRUE(ObjectsOf<AtGraph>(window).empty());
    EXPECT_EQ(pList->GetColumns().GetCount(), nColumns);
    EXPECT_EQ(view.UndoStack().UndoCount(), 0);
    const wxImage after = ScreenOf(view);
    const wxPoint listCorner = ScreenPointOf(window, list.TopLeft()) - view.ClientToScreen(wxPoint(0, 0));
    const wxRect values(listCorner.x, listCorner.y, std::min(after.GetWidth(), 560) - listCorner.x, 200);
    EXPECT_GT(InkShare(after, values), 0.02);
    EXPECT_NEAR(InkShare(after, values), InkShare(before, values), 0.005) << "the list's values changed on the screen";
    window.Document().SetModifiedFlag(FALSE);
}

// Page layout, where the sample report's list fills the page body: a
// picture drawn on the list's rows is refused with the reason (it would
// hide their values) and is no column; one drawn in the page header beside
// the title stands there where and as large as drawn, and prints there; a
// drag in the top margin places nothing and says why.
TEST_F(InsertRoadTest, InPageLayoutAPictureGoesInThePartItIsDrawnInAndNeverOverTheListsValues) {
    ASSERT_NE(OpenedReport(P()), nullptr);
    ChildFrame& window = *P().ReportWindow();
    ReportPageView& view = window.View();
    AtRepFr& report = *Report(window);
    const std::vector<wxWindow*> frames{P().windows.GetMainFrame(), &window};
    if (!view.Core()->IsPageLayout()) {
        ASSERT_TRUE(realinput::ChooseMenuItem(frames, 'v', ID_VIEW_PAGE_LAYOUT));
        ASSERT_TRUE(ZelWxPumpUntil([&] { return view.Core()->IsPageLayout() && view.HasPage(); }, 10000));
        ZelWxPump(500);
    }
    view.UndoStack().Clear();
    ASSERT_TRUE(ObjectsOf<AtRepBMP>(window).empty());
    CObList bodyChildren;
    report.GetBodyFrame()->GetChildren(bodyChildren);
    auto* pList = dynamic_cast<AtListFr*>(static_cast<CObject*>(bodyChildren.GetHead()));
    ASSERT_NE(pList, nullptr);
    const INT_PTR nColumns = pList->GetColumns().GetCount();
    const CRect list = PageRectOf(window, pList);
    const CRect header = PageRectOf(window, report.GetHeaderFrame());
    ASSERT_EQ(list, PageRectOf(window, report.GetBodyFrame())) << "the list fills the page body";
    ASSERT_GT(header.Height(), 100);

    // On the list's rows, below its titles.
    const CRect onRows(list.left + 600, list.top + 300, list.left + 900, list.top + 500);
    ASSERT_TRUE(realinput::ChooseMenuItem(frames, 'i', ClipInsertMenuId(41017)));
    ASSERT_TRUE(ZelWxPumpUntil([&] { return dynamic_cast<DropHdlr*>(&view.Input()->Handler()) != nullptr; }, 30000));
    std::string refusal;
    ScriptedUser overRows;
    AddDrag(overRows, window, [&] { return onRows; });
    overRows.Step("the refusal read and closed", [&] { return !(refusal = CloseShownMessage(overRows)).empty(); });
    ASSERT_TRUE(overRows.Run(30000)) << overRows.Failure();
    EXPECT_NE(refusal.find("\"Picture"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("hide"), std::string::npos) << refusal;
    ASSERT_TRUE(ZelWxPumpUntil([&] { return dynamic_cast<DropHdlr*>(&view.Input()->Handler()) == nullptr; }, 10000));
    EXPECT_TRUE(ObjectsOf<AtRepBMP>(window).empty());
    EXPECT_EQ(pList->GetColumns().GetCount(), nColumns);
    EXPECT_EQ(view.UndoStack().UndoCount(), 0);

    // A drag in the top margin: nothing placed, and the reason.
    const int nMargin = report.GetMargin(MARGIN_TOP);
    ASSERT_GT(nMargin, 80);
    const CRect inMargin(header.left + 300, header.top - nMargin * 3 / 4, header.left + 600, header.top - nMargin / 4);
    ASSERT_TRUE(realinput::ChooseMenuItem(frames, 'i', ClipInsertMenuId(41017)));
    ASSERT_TRUE(ZelWxPumpUntil([&] { return dynamic_cast<DropHdlr*>(&view.Input()->Handler()) != nullptr; }, 30000));
    std::string margin;
    ScriptedUser inTheMargin;
    AddDrag(inTheMargin, window, [&] { return inMargin; });
    inTheMargin.Step("the reason read and closed", [&] { return !(margin = CloseShownMessage(inTheMargin)).empty(); });
    ASSERT_TRUE(inTheMargin.Run(30000)) << inTheMargin.Failure();
    EXPECT_NE(margin.find("margin"), std::string::npos) << margin;
    EXPECT_TRUE(ObjectsOf<AtRepBMP>(window).empty());

    // In the page header, above the title: the header takes it.
    // The picture's own shape (60 by 40), so that it fills the band.
    const CRect inHeader(header.left + 1000, header.top, header.left + 1075, header.top + 50);
    ASSERT_TRUE(realinput::ChooseMenuItem(frames, 'i', ClipInsertMenuId(41017)));
    ASSERT_TRUE(ZelWxPumpUntil([&] { return dynamic_cast<DropHdlr*>(&view.Input()->Handler()) != nullptr; }, 30000));
    ScriptedUser insertPicture;
    AddPictureInsertion(insertPicture, window, [&] { return inHeader; }, P().picture);
    ASSERT_TRUE(insertPicture.Run(60000)) << insertPicture.Failure();
    AtRepBMP* pPicture = ObjectsOf<AtRepBMP>(window).front();
    EXPECT_EQ(pPicture->GetParent(), report.GetHeaderFrame());
    const CRect placedRect = PageRectOf(window, pPicture);
    EXPECT_EQ(placedRect, inHeader) << placedRect.left << "," << placedRect.top << " " << placedRect.Width() << "x"
                                    << placedRect.Height() << " drawn " << inHeader.left << "," << inHeader.top << " "
                                    << inHeader.Width() << "x" << inHeader.Height();
    EXPECT_EQ(pList->GetColumns().GetCount(), nColumns);
    EXPECT_EQ(CellsCovered(ListCells(window, pList), PageRectOf(window, pPicture)), 0);
    ExpectMatchesGolden(ScreenOf(view), "insert-road-page-layout-header-picture");

    // The PDF (the road of File > Save As, PDF chosen) prints it there.
    const fs::path pdf = P().folder / "inserted.pdf";
    fs::remove(pdf);
    ASSERT_TRUE(window.Document().PublishPdf(CString(pdf.string().c_str()), CZelDoc::OpenContext{}));
    const wxImage printed = PdfFirstPage(pdf);
    ASSERT_TRUE(printed.IsOk());
    auto px = [](int n) { return n * 96 / 254; };
    const CRect placed = PageRectOf(window, pPicture);
    const wxPoint centre(px(report.GetMargin(MARGIN_LEFT) + placed.CenterPoint().x),
                         px(report.GetMargin(MARGIN_TOP) + placed.CenterPoint().y));
    ASSERT_TRUE(wxRect(0, 0, printed.GetWidth(), printed.GetHeight()).Contains(centre));
    EXPECT_NEAR(printed.GetRed(centre.x, centre.y), kPictureRed, 30);
    EXPECT_NEAR(printed.GetGreen(centre.x, centre.y), kPictureGreen, 30);
    EXPECT_NEAR(printed.GetBlue(centre.x, centre.y), kPictureBlue, 30);

    // Edit > Undo takes it back.
    ASSERT_TRUE(realinput::ChooseMenuItem(frames, 'e', ID_EDIT_UNDO_STEP));
    ASSERT_TRUE(ZelWxPumpUntil([&] { return ObjectsOf<AtRepBMP>(window).empty() && view.HasPage(); }, 10000));
    window.Document().SetModifiedFlag(FALSE);
}

// The palette row that shows the text (a folder's "+ " left out).
int PaletteRowOf(wxListBox& palette, const wxString& text) {
    for (unsigned n = 0; n < palette.GetCount(); ++n) {
        wxString row = palette.GetString(n).Strip(wxString::both);
        if (row.StartsWith("+ ") || row.StartsWith("- ")) row = row.Mid(2);
        if (row == text) return static_cast<int>(n);
    }
    return -1;
}

// A double click on a row of the list as it shows on the screen; false
// while the row is out of view.
bool DoubleClickRow(ScriptedUser& user, wxListBox& list, int nRow) {
    int nTop = -1, nBottom = -1;
    for (int y = 0; y < list.GetClientSize().y; ++y)
        if (list.HitTest(wxPoint(10, y)) == nRow) {
            if (nTop < 0) nTop = y;
            nBottom = y;
        }
    if (nTop < 0) {
        list.EnsureVisible(nRow);
        return false;
    }
    user.PointAt(list.ClientToScreen(wxPoint(10, (nTop + nBottom) / 2)));
    ScriptedUser::Input().MouseDblClick();
    return true;
}

// Not passing yet: a calculation placed in the list becomes a column of the
// width the list keeps for its kind of column, and its wider values show as
// fill characters.
TEST_F(InsertRoadTest, ACalculationsFrameFitsItsValueAndThePdfPrintsIt) {
    ChildFrame* pWindow = P().ReportWindow();
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    ReportPageView& view = window.View();
    AtRepFr& report = *Report(window);
    const std::vector<wxWindow*> frames{P().windows.GetMainFrame(), &window};
    // Screen layout, as the report opened.
    if (view.Core()->IsPageLayout()) {
        ASSERT_TRUE(realinput::ChooseMenuItem(frames, 'v', ID_VIEW_SCREEN_LAYOUT));
        ASSERT_TRUE(ZelWxPumpUntil([&] { return !view.Core()->IsPageLayout() && view.HasPage(); }, 10000));
    }
    const int nSteps = view.UndoStack().UndoCount();
    const INT_PTR nColumns = report.GetQueryOfMediator()->GetColumnList().GetCount();
    CObList bodyChildren;
    report.GetBodyFrame()->GetChildren(bodyChildren);
    const CRect list = PageRectOf(window, static_cast<AtRepObj*>(static_cast<CObject*>(bodyChildren.GetHead())));
    const CRect page(view.Core()->GetCurrentPageInstance()->GetPageRect());
    const CPoint at(list.right - 20, list.top + 300);

    // Insert > Calculation, a click in the body, the revenue as the
    // calculation, OK.
    ASSERT_TRUE(realinput::ChooseMenuItem(frames, 'i', ClipInsertMenuId(40027)));
    ASSERT_TRUE(ZelWxPumpUntil([&] { return dynamic_cast<CalcHdlr*>(&view.Input()->Handler()) != nullptr; }, 30000));
    ScriptedUser user;
    user.Step("the click in the body", [&] {
        user.Click(ScreenPointOf(window, at));
        return true;
    });
    user.Step("the revenue in the expression", [&] {
        auto* pDialog = ShownSheet<CNamedExpressionEditorDlg>();
        if (pDialog == nullptr) return false;
        if (pDialog->Editor().GetEditCtrl().GetEdit().GetValue().Contains("Revenue")) return true;
        wxListBox& palette = pDialog->Editor().GetPalette();
        int nRow = PaletteRowOf(palette, "Revenue");
        // The items lie in the folder of their query.
        if (nRow < 0)
            for (unsigned n = 0; n < palette.GetCount() && nRow < 0; ++n)
                if (palette.GetString(n).Strip(wxString::both).StartsWith("+ ")) nRow = static_cast<int>(n);
        if (nRow >= 0) DoubleClickRow(user, palette, nRow);
        return false;
    });
    user.Step("the calculation's OK", [&] {
        auto* pDialog = ShownSheet<CNamedExpressionEditorDlg>();
        wxWindow* pOk = pDialog != nullptr ? pDialog->FindWindow(wxID_OK) : nullptr;
        if (pOk == nullptr || !pOk->IsEnabled()) return false;
        user.Click(*pOk);
        return true;
    });
    user.Step("the calculation placed", [&] { return view.UndoStack().UndoCount() > nSteps && view.HasPage(); });
    ASSERT_TRUE(user.Run(60000)) << user.Failure();
    ZelWxPump(500);
    // The frame that shows the new column's values.
    AtQuery* pQuery = report.GetQueryOfMediator();
    ASSERT_EQ(pQuery->GetColumnList().GetCount(), nColumns + 1);
    auto* pColumn = static_cast<AtQCol*>(pQuery->GetColumnList().GetTail());
    AtTextFr* pFrame = nullptr;
    for (AtTextFr* pText : ObjectsOf<AtTextFr>(window)) {
        if (dynamic_cast<AtColumnTitles*>(pText->GetParent()) != nullptr) continue;  // its title
        QMedList columns;
        pText->CollectColumnMediators(columns, FALSE, 0);
        if (!columns.IsEmpty() && columns.MediatorAt(columns.GetHeadPosition())->GetQCol() == pColumn) pFrame = pText;
    }
    ASSERT_NE(pFrame, nullptr);
    // Every value as drawn on the page: whole, no fill characters. The
    // window paints first, so that the values' verdicts are the screen's.
    view.Refresh();
    view.Update();
    ZelWxPump(300);
    std::vector<InRepObj*> instances;
    view.Core()->GetCurrentPageInstance()->CollectInstancesOf(pFrame, instances);
    ASSERT_FALSE(instances.empty());
    std::string value;
    int nOverflowing = 0;
    CDC& dc = view.Core()->GetViewDC();
    for (InRepObj* pAt : instances)
        if (auto* pText = dynamic_cast<InTextFr*>(pAt)) {
            const std::string shown = pText->GetDisplayText(dc).GetString();
            if (value.empty()) value = shown;
            if (pText->IsOverflowing()) ++nOverflowing;
        }
    view.Core()->ReleaseViewDC();
    ASSERT_FALSE(value.empty());
    EXPECT_EQ(nOverflowing, 0) << "of " << instances.size() << " values; the frame is " << pFrame->GetWidth() << " wide" << " mode " << pFrame->GetHorizontalMode() << " role " << int(pFrame->GetFormatRole()) << " sample " << pFrame->GetSampleRows();

    // The PDF holds the value too.
    const fs::path pdf = P().folder / "calculation.pdf";
    fs::remove(pdf);
    ASSERT_TRUE(window.Document().PublishPdf(CString(pdf.string().c_str()), CZelDoc::OpenContext{}));
    const zeltest::ProgramRun text = zeltest::RunProgram({"/usr/bin/pdftotext", "-layout", pdf.string(), "-"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find(value), std::string::npos) << "the PDF lacks " << value << ":\n" << text.out;
    window.Document().SetModifiedFlag(FALSE);
}

}  // namespace

