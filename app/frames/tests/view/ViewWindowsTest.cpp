// The report window's rulers and the main window's status bar on the
// virtual X server the test runner starts (scripts/with-xvfb.sh): the
// rulers appear along a view and follow its zoom and the mouse; a long
// count of pages shows the activity state with its Cancel button, the
// windows keep repainting while it runs, and a click on Cancel ends it.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "GdiDC.h"
#include "ProcessController.h"
#include "ZelAppContext.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/frames/RulerWindows.h"
#include "app/frames/ViewStatusBarWindow.h"
#include "app/frames/tests/LongWorkCancel.h"
#include "view/ViewMapping.h"
#include "view/ViewPrinterCache.h"
#include "WxPaintBridge.h"
#include "WxToolkit.h"

namespace {

// A view that prepares its DC at a zoom, as the report view does, hands it
// to its rulers and counts its paints.
class ZoomedView : public wxWindow {
public:
    explicit ZoomedView(wxWindow* pParent) : wxWindow(pParent, wxID_ANY) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &ZoomedView::OnPaint, this);
    }
    void SetZoom(int nZoom) {
        m_nZoom = nZoom;
        Refresh();
    }

    ViewRulers* pRulers = nullptr;
    int paints = 0;

private:
    void OnPaint(wxPaintEvent&) {
        wxPaintDC paint(this);
        ++paints;
        std::unique_ptr<CDC> pDC = ZelAttachWindowDC(paint);
        if (!pDC) return;
        const wxSize size = GetClientSize();
        pDC->FillRect(RECT{0, 0, size.GetWidth(), size.GetHeight()}, CBrush(RGB(255, 255, 255)));
        ViewPrinterDefaults defaults;
        defaults.hasDefaultPrinter = true;
        SetReportMapping(*pDC, m_nZoom, defaults);
        pDC->SetViewportOrg(kPageLeft, kPageTop);
        if (pRulers != nullptr) pRulers->UpdateFromDC(*pDC, POINT{0, 0});
    }

    int m_nZoom = 100;

public:
    static constexpr int kPageLeft = 30;
    static constexpr int kPageTop = 12;
};

bool Pump(const std::function<bool()>& done, int nMilliseconds = 5000) { return ZelWxPumpUntil(done, nMilliseconds); }

bool IsDark(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) < 0x60 && image.GetGreen(x, y) < 0x60 && image.GetBlue(x, y) < 0x60;
}

class ViewWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("FONTCONFIG_FILE", ZEL_GDI_FONTS_CONF, 1);
        if (!ZelResourcesLoaded()) ZelSupportInit(nullptr);
    }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
    }
};

}  // namespace

TEST_F(ViewWindowsTest, TheRulersAppearAlongTheViewAndFollowItsZoomAndTheMouse) {
    auto* pFrame = new wxFrame(nullptr, wxID_ANY, "rulers", wxPoint(0, 0), wxSize(640, 480));
    auto* pView = new ZoomedView(pFrame);
    auto pRulers = std::make_unique<ViewRulers>(pFrame, pView, true, true);
    ViewRulers& rulers = *pRulers;
    pView->pRulers = &rulers;
    pFrame->Show();
    ASSERT_TRUE(Pump([&] { return pView->paints > 0 && rulers.Top().IsShownOnScreen(); }));
    Pump([] { return false; }, 200);

    // Along the top and the left of the view, 23 pixels thick.
    constexpr int kThick = ViewRulers::kThickness;
    EXPECT_EQ(wxPoint(kThick, 0), rulers.Top().GetPosition());
    EXPECT_EQ(kThick, rulers.Top().GetSize().GetHeight());
    EXPECT_EQ(wxPoint(0, kThick), rulers.Left().GetPosition());
    EXPECT_EQ(kThick, rulers.Left().GetSize().GetWidth());
    EXPECT_EQ(wxPoint(kThick, kThick), pView->GetPosition());

    // At 100 percent: an inch of the screen's mapping, its first whole
    // inch tick where the page's inch 1 lies in the view.
    const int scale100 = rulers.Top().Ruler().GetScale();
    EXPECT_NEAR(96, scale100, 3);
    EXPECT_EQ(ZoomedView::kPageLeft, rulers.Top().Ruler().GetOffset());
    EXPECT_EQ(ZoomedView::kPageTop, rulers.Left().Ruler().GetOffset());
    wxImage shot;
    ASSERT_TRUE(ZelCaptureWindow(rulers.Top(), shot));
    const int inch1 = ZoomedView::kPageLeft + scale100;
    EXPECT_TRUE(IsDark(shot, inch1, 10));
    EXPECT_TRUE(IsDark(shot, ZoomedView::kPageLeft, 10));
    EXPECT_FALSE(IsDark(shot, inch1 + scale100 / 2 + 3, 10));  // between ticks

    // At 200 percent the inch doubles.
    pView->SetZoom(200);
    ASSERT_TRUE(Pump([&] { return rulers.Top().Ruler().GetScale() != scale100; }));
    Pump([] { return false; }, 200);
    const int scale200 = rulers.Top().Ruler().GetScale();
    EXPECT_NEAR(2 * scale100, scale200, 2);
    ASSERT_TRUE(ZelCaptureWindow(rulers.Top(), shot));
    EXPECT_TRUE(IsDark(shot, ZoomedView::kPageLeft + scale200, 10));
    // The whole inch runs up to the top, the half inch stops short of it.
    EXPECT_TRUE(IsDark(shot, ZoomedView::kPageLeft + scale200, 3));
    EXPECT_TRUE(IsDark(shot, ZoomedView::kPageLeft + scale200 / 2, 10));
    EXPECT_FALSE(IsDark(shot, ZoomedView::kPageLeft + scale200 / 2, 3));

    // The mouse over the view moves both marks.
    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition(wxPoint(100, 60));
    move.SetEventObject(pView);
    pView->GetEventHandler()->ProcessEvent(move);
    EXPECT_EQ(100, rulers.Top().Ruler().GetCursorMark());
    EXPECT_EQ(60, rulers.Left().Ruler().GetCursorMark());

    // Hidden, the view takes their room.
    EXPECT_TRUE(rulers.ShowRulers(false));
    EXPECT_FALSE(rulers.Top().IsShown());
    EXPECT_EQ(wxPoint(0, 0), pView->GetPosition());
    pView->pRulers = nullptr;
    pRulers.reset();
    pFrame->Destroy();
    Pump([] { return false; }, 100);
}

// The count of pages: every page takes a while (the test's stand-in for a
// long report), shows its number and asks whether to go on.
int CountPagesSlowly(int nPages) {
    ProcessControllerScope scope(ProcessControllerInfo(1, TRUE, TRUE, TRUE, nullptr, 0));
    for (int nPage = 1; nPage <= nPages; ++nPage) {
        ShowProcessStatus(("Page " + std::to_string(nPage)).c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!ContinueProcess()) return nPage;
    }
    return nPages;
}

TEST_F(ViewWindowsTest, CancelStopsALongCountOfPagesWhileTheWindowRepaints) {
    InteractiveScope interactive(TRUE);
    auto* pFrame = new wxFrame(nullptr, wxID_ANY, "status", wxPoint(0, 0), wxSize(800, 400));
    auto* pView = new ZoomedView(pFrame);
    auto* pBar = new ViewStatusBarWindow(pFrame);
    pFrame->SetStatusBar(pBar);
    pFrame->Show();
    ASSERT_TRUE(Pump([&] { return pView->paints > 0; }));
    Pump([] { return false; }, 200);
    CZelStatusBar& bar = pBar->ZelBar();
    ASSERT_EQ(&bar, StatusBarHandle().Get());
    EXPECT_EQ(CZelStatusBar::kReportState, bar.GetShownState());

    constexpr int kPages = 2000;  // about 10 s and more without Cancel
    int nCounted = 0;
    const LongWorkObservation seen =
        RunAndCancelLongWork(*pBar, *pView, pView->paints, [&] { nCounted = CountPagesSlowly(kPages); });

    EXPECT_TRUE(seen.activityShown);
    EXPECT_TRUE(seen.buttonShown);
    EXPECT_EQ(0u, seen.activityText.rfind("Page ", 0)) << seen.activityText;
    EXPECT_GT(seen.paintsDuring, 0) << "the view did not repaint while the pages were counted";
    EXPECT_TRUE(seen.clicked);
    EXPECT_LT(nCounted, kPages) << "Cancel did not stop the count";
    // Afterwards the report state, without the button.
    EXPECT_EQ(CZelStatusBar::kReportState, bar.GetShownState());
    EXPECT_EQ(nullptr, pBar->GetCancelButton());
    pFrame->Destroy();
    Pump([] { return false; }, 100);
    EXPECT_EQ(nullptr, StatusBarHandle().Get());
}
