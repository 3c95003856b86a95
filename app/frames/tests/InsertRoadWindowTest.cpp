// Inserting objects into the main job's saved report as a user does, under
// the virtual X server with the X server's own input: the program started
// as the shell starts it on the report (its logon and its order-year prompt
// answered in their dialogs), at the main window's own size. Insert >
// Picture, a rectangle dragged in the empty room right of the list, a file
// typed into the picture sheet, OK; Insert > Graph the same way with the
// revenue charted. After each the view shows the list's rows without being
// told to paint again (the screen is read as it stands), each object stands
// where and as large as it was drawn, moved into the page where it was
// drawn beyond the page's edge, and the report published as PDF (the File >
// Save As road) shows both there.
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

TEST_F(InsertRoadTest, APictureAndAGraphDrawnBesideTheListStandWhereDrawnOnScreenAndInThePdf) {
    ScriptedUser user;
    // The start's dialogs: the logon (its class preselected) and the
    // order year.
    user.Step("the logon", [&] {
        return user.ClickButtonOf(wxString::FromUTF8(catdlg::CatalogLogonCaption(P().catalog)), "OK");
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
        ChildFrame* pWindow = P().ReportWindow();
        return pWindow != nullptr && pWindow->View().HasPage() && pWindow->View().IsShownOnScreen();
    });
    ASSERT_TRUE(user.Run(120000)) << user.Failure();
    ChildFrame& window = *P().ReportWindow();
    ReportPageView& view = window.View();
    ZelWxPump(500);
    AtRepFr& report = *Report(window);
    ASSERT_EQ(ObjectsOf<AtRepBMP>(window).size(), 0u);
    const std::vector<wxWindow*> frames{P().windows.GetMainFrame(), &window};

    // The list's rows and the room right of it, on the page shown.
    CObList bodyChildren;
    report.GetBodyFrame()->GetChildren(bodyChildren);
    auto* pList = dynamic_cast<AtRepObj*>(static_cast<CObject*>(bodyChildren.GetHead()));
    ASSERT_NE(pList, nullptr);
    const CRect list = PageRectOf(window, pList);
    ASSERT_FALSE(list.IsRectEmpty());
    const wxPoint listRows = ScreenPointOf(window, list.TopLeft()) - view.ClientToScreen(wxPoint(0, 0));
    const wxRect rowsOnScreen(listRows.x + 4, listRows.y + 4, 200, 160);
    const wxImage before = ScreenOf(view);
    ASSERT_GT(InkShare(before, rowsOnScreen), 0.02) << "the list's rows do not show before any insertion";

    // Bands right of the list, inside the window's page (screen layout
    // shows no page edge there: they lie beyond the printed page's).
    const CRect page(view.Core()->GetCurrentPageInstance()->GetPageRect());
    // On the layout grid, which the band's sides are rounded to.
    const int nBandLeft = (list.right + 40 + 49) / 50 * 50;
    const int nBandWidth = std::min(300, static_cast<int>(page.right) - 20 - nBandLeft);
    ASSERT_GT(nBandWidth, 100) << "no room right of the list in the window";
    const CRect pictureBand(nBandLeft, list.top + 50, nBandLeft + nBandWidth / 50 * 50, list.top + 250);
    const CRect graphBand(nBandLeft, list.top + 300, nBandLeft + nBandWidth / 50 * 50, list.top + 600);
    const int nPageWidth = report.GetWidth();
    ASSERT_GT(pictureBand.right, nPageWidth) << "the band lies within the printed page";

    // Insert > Picture, the band dragged, the file typed, OK.
    ASSERT_TRUE(realinput::ChooseMenuItem(frames, 'i', ClipInsertMenuId(41017)));
    ASSERT_TRUE(ZelWxPumpUntil([&] { return dynamic_cast<DropHdlr*>(&view.Input()->Handler()) != nullptr; }, 30000));
    ScriptedUser insertPicture;
    AddPictureInsertion(insertPicture, window, [&] { return pictureBand; }, P().picture);
    ASSERT_TRUE(insertPicture.Run(60000)) << insertPicture.Failure();
    // The screen as it stands: the list's rows, not a white window.
    EXPECT_GT(InkShare(ScreenOf(view), rowsOnScreen), 0.02) << "the view went white after the picture";
    AtRepBMP* pPicture = ObjectsOf<AtRepBMP>(window).front();
    const CRect pictureRect = PageRectOf(window, pPicture);
    // As large as drawn, at the height drawn, moved left into the page.
    EXPECT_EQ(pictureRect.Size(), pictureBand.Size());
    EXPECT_NEAR(pictureRect.top, pictureBand.top, 13);
    EXPECT_LE(pictureRect.right, nPageWidth);
    EXPECT_GT(pictureRect.right, nPageWidth - 30);
    // In the body, beside the rows it was drawn at (screen layout shows the
    // body alone), not in the report frame over the page header.
    EXPECT_EQ(pPicture->GetParent(), report.GetBodyFrame());
    const CRect screenBody = PageRectOf(window, report.GetBodyFrame());

    // Insert > Graph, the band dragged, the revenue charted, OK.
    ASSERT_TRUE(realinput::ChooseMenuItem(frames, 'i', ClipInsertMenuId(41019)));
    ASSERT_TRUE(ZelWxPumpUntil([&] { return dynamic_cast<DropHdlr*>(&view.Input()->Handler()) != nullptr; }, 30000));
    ScriptedUser insertGraph;
    AddGraphInsertion(insertGraph, window, [&] { return graphBand; }, "Revenue");
    ASSERT_TRUE(insertGraph.Run(60000)) << insertGraph.Failure();
    const wxImage afterGraph = ScreenOf(view);
    EXPECT_GT(InkShare(afterGraph, rowsOnScreen), 0.02) << "the view went white after the graph";
    AtGraph* pGraph = ObjectsOf<AtGraph>(window).front();
    const CRect graphRect = PageRectOf(window, pGraph);
    EXPECT_EQ(graphRect.Size(), graphBand.Size());
    EXPECT_NEAR(graphRect.top, graphBand.top, 13);
    EXPECT_LE(graphRect.right, nPageWidth);
    ExpectMatchesGolden(afterGraph, "insert-road-picture-and-graph");

    // View > Page Layout shows both within the page.
    ASSERT_TRUE(realinput::ChooseMenuItem(frames, 'v', ID_VIEW_PAGE_LAYOUT));
    ASSERT_TRUE(ZelWxPumpUntil([&] { return view.Core()->IsPageLayout() && view.HasPage(); }, 10000));
    ZelWxPump(500);
    const CRect printedPicture = PageRectOf(window, pPicture);
    const CRect printedGraph = PageRectOf(window, pGraph);
    EXPECT_EQ(printedPicture.Size(), pictureBand.Size());
    EXPECT_EQ(printedGraph.Size(), graphBand.Size());
    const CRect printedBody = PageRectOf(window, report.GetBodyFrame());
    EXPECT_EQ(printedPicture.top - printedBody.top, pictureRect.top - screenBody.top);
    EXPECT_EQ(printedGraph.top - printedBody.top, graphRect.top - screenBody.top);
    EXPECT_EQ(printedPicture.left, pictureRect.left);

    // The PDF (the road of File > Save As, PDF chosen): the picture's
    // colour and the chart's ink where page layout puts them.
    const fs::path pdf = P().folder / "inserted.pdf";
    fs::remove(pdf);
    ASSERT_TRUE(window.Document().PublishPdf(CString(pdf.string().c_str()), CZelDoc::OpenContext{}));
    const wxImage printed = PdfFirstPage(pdf);
    ASSERT_TRUE(printed.IsOk());
    auto toPixels = [&](const CRect& r) {
        const int nLeft = report.GetMargin(MARGIN_LEFT), nTop = report.GetMargin(MARGIN_TOP);
        auto px = [](int n) { return n * 96 / 254; };
        return wxRect(wxPoint(px(nLeft + r.left), px(nTop + r.top)), wxPoint(px(nLeft + r.right), px(nTop + r.bottom)));
    };
    const wxRect picturePixels = toPixels(printedPicture);
    const wxPoint centre(picturePixels.x + picturePixels.width / 2, picturePixels.y + picturePixels.height / 2);
    ASSERT_TRUE(wxRect(0, 0, printed.GetWidth(), printed.GetHeight()).Contains(centre));
    EXPECT_NEAR(printed.GetRed(centre.x, centre.y), kPictureRed, 30);
    EXPECT_NEAR(printed.GetGreen(centre.x, centre.y), kPictureGreen, 30);
    EXPECT_NEAR(printed.GetBlue(centre.x, centre.y), kPictureBlue, 30);
    EXPECT_GT(InkShare(printed, toPixels(printedGraph)), 0.05) << "the chart is not printed";
    // The page's top-left corner keeps the title, not the picture.
    EXPECT_NE(printed.GetRed(toPixels(CRect(0, 0, 40, 40)).x + 4, toPixels(CRect(0, 0, 40, 40)).y + 4), kPictureRed);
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
