// The report view's mouse and keys without a window, over a report of two
// boxes in its body: the selection tool's clicks with Ctrl and Shift and its
// band, the click distance, resizing through the tracker's handles (and
// Escape), the plain tool of a layout that may not be edited, auto-scrolling
// of a drag that leaves the view, the Ctrl key's state, and the highlight
// painted over the page.
#include "view/ReportViewInput.h"

#include "view/PlacingHandlers.h"
#include "view/ZoomCommands.h"

#include "NotBuilt.h"

#include "ZelTextIds.h"

#include "output/instances/InRepFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/PageTestReport.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

class FakeDocument : public IReportViewDocument {
public:
    BOOL GetScreenMode() const override { return screen; }
    void SetScreenReport(BOOL bScreen) override { screen = bScreen; }
    BOOL RunReportQueries() override { return TRUE; }
    BOOL HasPendingQuery() const override { return FALSE; }
    BOOL IsLayoutEditAllowed() const override { return editAllowed; }
    void SetModifiedFlag(BOOL bModified) override { modified = bModified; }
    void UpdateAllViews(int nHint) override {
        hints.push_back(nHint);
        if (pView != nullptr) pView->OnUpdate(nHint);
    }
    BOOL screen = TRUE;
    BOOL editAllowed = TRUE;
    BOOL modified = FALSE;
    std::vector<int> hints;
    ReportView* pView = nullptr;
};

class FakeHost : public IReportViewHost {
public:
    void InvalidateView() override {}
    void EnablePageButtons(bool) override {}
};

class FakeUndo : public IReportViewUndo {
public:
    void PushUndo(UINT nTextId, BOOL) override { pushed.push_back(nTextId); }
    std::vector<UINT> pushed;
};

// The window: the client area lies at (100, 100) on a 1920 by 1080 screen.
class FakeWindow : public IViewInputWindow {
public:
    void SetCapture() override { captured = true; }
    void ReleaseCapture() override { captured = false; }
    bool HasCapture() const override { return captured; }
    void StartTimer(UINT nId, UINT nPeriod) override {
        timer = nId;
        period = nPeriod;
    }
    void KillTimer(UINT) override { timer = 0; }
    void SetCursor(UINT nCursorId) override { cursor = nCursorId; }
    CPoint ClientToScreen(CPoint point) const override { return CPoint(point.x + 100, point.y + 100); }
    CPoint GetCursorPos() const override { return cursorPos; }
    ReportView::ScreenExtent GetScreenExtent() const override { return {1920, 1040, 20}; }
    void RepaintFeedback() override { ++repaints; }
    void ShowContextMenu(const std::vector<AtRepObj*>& objects, CPoint) override { menus.push_back(objects.size()); }
    bool captured = false;
    CPoint cursorPos;
    UINT timer = 0;
    UINT period = 0;
    UINT cursor = 0;
    int repaints = 0;
    std::vector<size_t> menus;
};

class ReportViewInputTest : public ::testing::Test {
protected:
    ReportViewInputTest() { InstallInstanceServices(); }
    ~ReportViewInputTest() override { Close(); }

    // A 1000 by 800 report whose body holds the boxes A (300 by 200 at 50,
    // 50) and B (300 by 200 at 500, 50).
    void Open(BOOL bScreen, SIZE page = SIZE{1000, 800}) {
        Close();
        m_document.screen = bScreen;
        m_pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
        m_pReport->SetMargins(RECT{0, 0, 0, 0});
        m_pReport->SetPageSize(page);
        m_pReport->BindQuery(insttest::QueryWithRows(1));
        m_pA = insttest::BorderedBox(300, 200, RGB(0x20, 0x20, 0x80));
        m_pB = insttest::BorderedBox(300, 200, RGB(0x20, 0x80, 0x20));
        m_pReport->GetBodyFrame()->AddChild(m_pA, SIZE{50, 50});
        m_pReport->GetBodyFrame()->AddChild(m_pB, SIZE{500, 50});
        m_defaults.hasDefaultPrinter = true;
        m_pView = std::make_unique<ReportView>(*m_pReport, m_document, m_host, m_printers, m_defaults, CSize(16, 16));
        m_document.pView = m_pView.get();
        m_pView->SetClientRect(CRect(0, 0, 800, 600), 16);
        m_pView->OnInitialUpdate();
        m_pView->OnUpdate(kHintRebuild);
        m_pInput = std::make_unique<ReportViewInput>(*m_pView, m_document, m_window);
        m_pInput->SetUndo(&m_undo);
    }
    void Close() {
        m_pInput.reset();
        m_document.pView = nullptr;
        m_pView.reset();
    }

    // The page rectangle of the object's instance on the page shown.
    CRect PageRectOf(AtRepObj* pObject) const {
        std::vector<InRepObj*> list;
        m_pView->GetCurrentPageInstance()->CollectInstancesOf(pObject, list);
        EXPECT_EQ(list.size(), 1u);
        return list.empty() ? CRect() : CRect(list.front()->GetPageRect());
    }
    CRect DeviceRectOf(AtRepObj* pObject) const {
        CRect rect = PageRectOf(pObject);
        const CPoint topLeft = m_pInput->ToDevice(rect.TopLeft());
        const CPoint bottomRight = m_pInput->ToDevice(rect.BottomRight());
        return CRect(topLeft, bottomRight);
    }
    CPoint CenterOf(AtRepObj* pObject) const { return DeviceRectOf(pObject).CenterPoint(); }

    void Click(CPoint point, UINT nFlags = 0, CPoint release = CPoint(-1, -1)) {
        if (release.x == -1 && release.y == -1) release = point;
        m_pInput->OnLButtonDown(nFlags | kMouseLeft, point);
        m_pInput->OnMouseMove(nFlags | kMouseLeft, release);
        m_pInput->OnLButtonUp(nFlags, release);
    }
    bool Selected(AtRepObj* pObject) const { return m_pInput->Selection().FindRange(pObject) != nullptr; }

    insttest::PlainLayoutServices m_services;
    FakeDocument m_document;
    FakeHost m_host;
    FakeUndo m_undo;
    FakeWindow m_window;
    ViewPrinterCache m_printers{ReferencePrinterFactory()};
    ViewPrinterDefaults m_defaults;
    std::unique_ptr<AtRepFr> m_pReport;
    AtRepObj* m_pA = nullptr;
    AtRepObj* m_pB = nullptr;
    std::unique_ptr<ReportView> m_pView;
    std::unique_ptr<ReportViewInput> m_pInput;
};

TEST_F(ReportViewInputTest, ClicksSelectCtrlTogglesAndABandSelectsWhatItMeets) {
    Open(TRUE);
    Click(CenterOf(m_pA));
    EXPECT_TRUE(Selected(m_pA));
    EXPECT_EQ(m_pInput->Selection().GetCount(), 1);
    EXPECT_FALSE(m_window.captured);
    // The tool stays the selection tool (a new one after the button-up).
    EXPECT_TRUE(m_pInput->IsSelectToolChecked());

    Click(CenterOf(m_pB), kMouseCtrl);
    EXPECT_TRUE(Selected(m_pA));
    EXPECT_TRUE(Selected(m_pB));
    Click(CenterOf(m_pA), kMouseCtrl);
    EXPECT_FALSE(Selected(m_pA));
    EXPECT_TRUE(Selected(m_pB));

    // A plain click elsewhere on the page selects what is there instead.
    const CRect a = DeviceRectOf(m_pA);
    Click(CPoint(a.right + 5, a.bottom + 40));
    EXPECT_FALSE(Selected(m_pA));
    EXPECT_FALSE(Selected(m_pB));
    // Shift with nothing selected is a plain click.
    m_pInput->Selection().Clear();
    Click(CenterOf(m_pA), kMouseShift);
    EXPECT_TRUE(Selected(m_pA));
    EXPECT_EQ(m_pInput->Selection().GetCount(), 1);

    // A band from above A's top-left corner across into B.
    const CRect b = DeviceRectOf(m_pB);
    Click(CPoint(a.left - 5, a.top - 5), 0, CPoint(b.left + 10, b.top + 10));
    EXPECT_TRUE(Selected(m_pA));
    EXPECT_TRUE(Selected(m_pB));
    // A band wholly inside A selects neither box.
    Click(CPoint(a.left + 10, a.top + 10), 0, CPoint(a.left + 40, a.top + 40));
    EXPECT_FALSE(Selected(m_pA));
    EXPECT_FALSE(Selected(m_pB));
}

// Shift-click extends the selection over every object of the frame that
// lies wholly between the selected one and the clicked one.
TEST_F(ReportViewInputTest, ShiftClickExtendsTheSelectionOverWhatLiesBetween) {
    Open(TRUE);
    AtRepObj* pBetween = insttest::BorderedBox(80, 80, RGB(0x80, 0x20, 0x20));
    AtRepObj* pBelow = insttest::BorderedBox(80, 80, RGB(0x80, 0x80, 0x20));
    m_pReport->GetBodyFrame()->AddChild(pBetween, SIZE{380, 100});
    m_pReport->GetBodyFrame()->AddChild(pBelow, SIZE{380, 400});
    m_pView->OnUpdate(kHintRebuild);
    Click(CenterOf(m_pA));
    Click(CenterOf(m_pB), kMouseShift);
    EXPECT_TRUE(Selected(m_pA));
    EXPECT_TRUE(Selected(m_pB));
    EXPECT_TRUE(Selected(pBetween));
    // Outside the run of the two boxes: left alone.
    EXPECT_FALSE(Selected(pBelow));
    EXPECT_EQ(m_pInput->Selection().GetCount(), 3);
}

TEST_F(ReportViewInputTest, AMoveWithinTheClickDistanceIsAClick) {
    Open(TRUE);
    const CPoint at = CenterOf(m_pA);
    // 4 pixels is a click (A selected); 5 a band inside A (nothing).
    Click(at, 0, CPoint(at.x + 4, at.y));
    EXPECT_TRUE(Selected(m_pA));
    Click(at, 0, CPoint(at.x, at.y + 5));
    EXPECT_FALSE(Selected(m_pA));
    // The band showed while the button was down and is gone after.
    m_pInput->OnLButtonDown(kMouseLeft, at);
    m_pInput->OnMouseMove(kMouseLeft, CPoint(at.x + 30, at.y + 30));
    CRect band;
    EXPECT_TRUE(m_pInput->Handler().GetShownBand(band));
    EXPECT_EQ(band.Width() > 0, true);
    m_pInput->OnKeyDown(kVkEscape, false);
    EXPECT_FALSE(m_pInput->Handler().GetShownBand(band));
    m_pInput->OnLButtonUp(0, CPoint(at.x + 30, at.y + 30));
    // A button-up without its press delivers nothing.
    m_pInput->Selection().Clear();
    m_pInput->OnLButtonUp(0, at);
    EXPECT_TRUE(m_pInput->Selection().IsEmpty());
}

TEST_F(ReportViewInputTest, AHandleResizesTheSelectedObjectWithAnUndoStep) {
    Open(TRUE);
    Click(CenterOf(m_pA));
    ASSERT_TRUE(Selected(m_pA));
    const CRect before = PageRectOf(m_pA);
    const CRect device = DeviceRectOf(m_pA);
    // The right handle: only the width changes.
    const CPoint right(device.right - 2, device.CenterPoint().y);
    m_pInput->OnLButtonDown(kMouseLeft, right);
    auto* pTool = dynamic_cast<SelHdlr*>(&m_pInput->Handler());
    ASSERT_NE(pTool, nullptr);
    ASSERT_TRUE(pTool->IsResizing());
    EXPECT_TRUE(m_window.captured);
    m_pInput->OnMouseMove(kMouseLeft, CPoint(right.x + 40, right.y + 25));
    m_pInput->OnLButtonUp(0, CPoint(right.x + 40, right.y + 25));
    EXPECT_FALSE(m_window.captured);
    EXPECT_EQ(m_undo.pushed, std::vector<UINT>{IDS_UNDO_RESIZE});
    ASSERT_FALSE(m_document.hints.empty());
    EXPECT_EQ(m_document.hints.back(), kHintRebuild);
    const CRect wider = PageRectOf(m_pA);
    EXPECT_NEAR(wider.Width() - before.Width(), m_pInput->ToLogicalSize(CSize(40, 0)).cx, 2);
    EXPECT_EQ(wider.Height(), before.Height());
    EXPECT_EQ(wider.TopLeft(), before.TopLeft());

    // The top-left corner: both sides move, and the box moves in its form.
    m_pInput->Selection().Clear();
    Click(CenterOf(m_pA));
    const CRect corner = DeviceRectOf(m_pA);
    m_pInput->OnLButtonDown(kMouseLeft, CPoint(corner.left + 1, corner.top + 1));
    m_pInput->OnMouseMove(kMouseLeft, CPoint(corner.left - 9, corner.top - 9));
    m_pInput->OnLButtonUp(0, CPoint(corner.left - 9, corner.top - 9));
    const CRect moved = PageRectOf(m_pA);
    EXPECT_LT(moved.left, wider.left);
    EXPECT_LT(moved.top, wider.top);
    EXPECT_NEAR(moved.right, wider.right, 3);
    EXPECT_NEAR(moved.bottom, wider.bottom, 3);

    // Escape in the middle of a resize leaves the box as it was.
    m_undo.pushed.clear();
    m_pInput->Selection().Clear();
    Click(CenterOf(m_pA));
    const CRect last = DeviceRectOf(m_pA);
    m_pInput->OnLButtonDown(kMouseLeft, CPoint(last.CenterPoint().x, last.bottom - 2));
    m_pInput->OnMouseMove(kMouseLeft, CPoint(last.CenterPoint().x, last.bottom + 50));
    m_pInput->OnKeyDown(kVkEscape, false);
    m_pInput->OnLButtonUp(0, CPoint(last.CenterPoint().x, last.bottom + 50));
    EXPECT_EQ(PageRectOf(m_pA), moved);
    EXPECT_TRUE(m_undo.pushed.empty());
    EXPECT_FALSE(m_window.captured);
}

TEST_F(ReportViewInputTest, ALayoutThatMayNotBeEditedGetsThePlainToolAtEachPress) {
    Open(TRUE);
    m_document.editAllowed = FALSE;
    EXPECT_FALSE(m_pInput->IsSelectToolEnabled());
    m_pInput->OnLButtonDown(kMouseLeft, CenterOf(m_pA));
    EXPECT_FALSE(m_pInput->Handler().IsKindOf(RUNTIME_CLASS(SelHdlr)));
    EXPECT_TRUE(m_window.captured);
    m_pInput->OnLButtonUp(0, CenterOf(m_pA));
    EXPECT_TRUE(m_pInput->Selection().IsEmpty());
    // Its button-up still brings the selection tool, which the next press
    // replaces again.
    EXPECT_TRUE(m_pInput->Handler().IsKindOf(RUNTIME_CLASS(SelHdlr)));
    m_pInput->OnLButtonDown(kMouseLeft, CenterOf(m_pA));
    EXPECT_FALSE(m_pInput->Handler().IsKindOf(RUNTIME_CLASS(SelHdlr)));
    m_pInput->OnLButtonUp(0, CenterOf(m_pA));
}

TEST_F(ReportViewInputTest, ADragLeavingTheViewScrollsInPageLayoutOnly) {
    Open(TRUE);
    const CPoint at = CenterOf(m_pA);
    m_pInput->OnLButtonDown(kMouseLeft, at);
    m_pInput->OnMouseMove(kMouseLeft, CPoint(at.x, 700));
    EXPECT_EQ(m_window.timer, 0u);
    m_pInput->OnLButtonUp(0, CPoint(at.x, 700));

    // A sheet taller than the window.
    Open(FALSE, SIZE{2000, 2600});
    ASSERT_TRUE(m_pView->IsPageLayout());
    const CPoint inside = CenterOf(m_pA);
    m_pInput->OnLButtonDown(kMouseLeft, inside);
    m_pInput->OnMouseMove(kMouseLeft, CPoint(inside.x + 60, inside.y + 60));
    CRect band;
    EXPECT_TRUE(m_pInput->Handler().GetShownBand(band));
    // Below the view: the band hides and the timer runs every 100 ms.
    m_pInput->OnMouseMove(kMouseLeft, CPoint(inside.x, 650));
    EXPECT_EQ(m_window.timer, kAutoScrollTimer);
    EXPECT_EQ(m_window.period, kAutoScrollPeriod);
    EXPECT_FALSE(m_pInput->Handler().GetShownBand(band));
    const CPoint before = m_pView->Scroll().DevicePosition();
    m_pInput->OnTimer(kAutoScrollTimer, CPoint(inside.x, 650));
    EXPECT_GT(m_pView->Scroll().DevicePosition().y, before.y);
    // Back inside: the timer stops and the band shows again.
    m_pInput->OnMouseMove(kMouseLeft, CPoint(inside.x + 60, inside.y + 60));
    EXPECT_EQ(m_window.timer, 0u);
    EXPECT_TRUE(m_pInput->Handler().GetShownBand(band));
    m_pInput->OnLButtonUp(0, CPoint(inside.x + 60, inside.y + 60));
}

TEST_F(ReportViewInputTest, KeysToggleTheCtrlStateAndScrollThePageLayout) {
    Open(FALSE, SIZE{2000, 2600});
    m_pInput->OnKeyDown(kVkControl, true);
    EXPECT_TRUE(m_pInput->IsCtrlState());
    // An auto-repeated key-down changes nothing.
    m_pInput->OnKeyDown(kVkControl, true);
    EXPECT_TRUE(m_pInput->IsCtrlState());
    m_pInput->OnKeyUp(kVkControl);
    EXPECT_FALSE(m_pInput->IsCtrlState());

    const CPoint top = m_pView->Scroll().DevicePosition();
    m_pInput->OnKeyDown(kVkDown, false);
    EXPECT_GT(m_pView->Scroll().DevicePosition().y, top.y);
    m_pInput->OnKeyDown(kVkHome, false);
    EXPECT_EQ(m_pView->Scroll().DevicePosition().y, top.y);
    // Screen layout has nothing to scroll.
    Open(TRUE);
    m_pInput->OnKeyDown(kVkDown, false);
    EXPECT_EQ(m_pView->Scroll().DevicePosition(), CPoint(0, 0));
}

TEST_F(ReportViewInputTest, TheRightButtonKeepsASelectionItIsInAndShowsTheMenu) {
    Open(TRUE);
    Click(CenterOf(m_pA));
    Click(CenterOf(m_pB), kMouseCtrl);
    m_pInput->OnRButtonDown(kMouseRight, CenterOf(m_pA));
    m_pInput->OnRButtonUp(0, CenterOf(m_pA));
    EXPECT_EQ(m_window.menus, std::vector<size_t>{2});
    EXPECT_TRUE(Selected(m_pB));
    // Outside the selection: what is under the point is selected first.
    m_pInput->Selection().Clear();
    Click(CenterOf(m_pA));
    m_pInput->OnRButtonDown(kMouseRight, CenterOf(m_pB));
    m_pInput->OnRButtonUp(0, CenterOf(m_pB));
    EXPECT_TRUE(Selected(m_pB));
    EXPECT_FALSE(Selected(m_pA));
    EXPECT_EQ(m_window.menus.back(), 1u);
}

TEST_F(ReportViewInputTest, TheHighlightAndTheHandlesArePaintedOverThePage) {
    Open(TRUE);
    Click(CenterOf(m_pA));
    auto image = CDC::CreateImage(800, 600);
    m_pView->SetFeedbackHook([&](CDC& dc) { m_pInput->DrawFeedback(dc); });
    m_pView->Draw(*image);
    cairo_surface_t* surface = image->GetSurface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    auto pixel = [&](CPoint p) {
        return *reinterpret_cast<const uint32_t*>(data + p.y * cairo_image_surface_get_stride(surface) + p.x * 4) & 0xFFFFFF;
    };
    // The white inside of A turns dark grey; B's stays white.
    EXPECT_EQ(pixel(CenterOf(m_pA)), 0x3F3F3Fu);
    EXPECT_EQ(pixel(CenterOf(m_pB)), 0xFFFFFFu);
    ASSERT_NE(m_pInput->Selection().GetTracker(), nullptr);
}

}  // namespace

namespace {

TEST_F(ReportViewInputTest, EscapeSelectReportAndSelectParent) {
    Open(TRUE);
    Click(CenterOf(m_pA));
    ASSERT_TRUE(Selected(m_pA));
    // A's frame is the body, which lies in the report frame: its parent can
    // be selected; the body's parent is the report frame, whose cannot.
    EXPECT_TRUE(m_pInput->CanSelectParent());
    m_pInput->OnSelectParent();
    EXPECT_FALSE(Selected(m_pA));
    EXPECT_TRUE(Selected(m_pReport->GetBodyFrame()));
    EXPECT_FALSE(m_pInput->CanSelectParent());

    // Escape in the middle of a band: the selection goes, the plain band
    // tool gives way to the selection tool, the views repaint, and the
    // button-up that follows delivers nothing.
    m_pInput->SetHandler(std::make_unique<RatHdlr>());
    m_pInput->OnLButtonDown(kMouseLeft, CenterOf(m_pA));
    m_document.hints.clear();
    m_pInput->OnKeyDown(kVkEscape, false);
    EXPECT_TRUE(m_pInput->Selection().IsEmpty());
    EXPECT_TRUE(m_pInput->IsSelectToolChecked());
    EXPECT_FALSE(m_window.captured);
    EXPECT_EQ(m_document.hints, std::vector<int>{kHintRepaint});
    m_pInput->OnLButtonUp(0, CenterOf(m_pA));
    EXPECT_TRUE(m_pInput->Selection().IsEmpty());

    m_pInput->OnSelectReport();
    EXPECT_TRUE(Selected(m_pReport.get()));
    EXPECT_EQ(m_pInput->Selection().GetCount(), 1);
    EXPECT_FALSE(m_pInput->IsSingleTextInstanceSelected());
}

}  // namespace

namespace {

// The body's objects.
int BodyChildCount(AtRepFr& report) {
    CObList children;
    report.GetBodyFrame()->GetChildren(children);
    return static_cast<int>(children.GetCount());
}

TEST_F(ReportViewInputTest, APlacingToolPutsItsObjectAtTheClickOrIntoTheBand) {
    Open(TRUE);
    const CRect a = DeviceRectOf(m_pA);
    auto tool = [&](int cx, int cy) {
        std::vector<std::unique_ptr<AtRepObj>> objects;
        objects.emplace_back(insttest::BorderedBox(cx, cy, RGB(0x80, 0x20, 0x20)));
        m_window.cursorPos = CPoint(a.left, a.bottom + 30);
        m_pInput->SetHandler(std::make_unique<ROHdlr>(*m_pInput, 34434, std::move(objects), 1006));
    };
    // The cursor shows at once that the box can go where the cursor is.
    tool(100, 80);
    EXPECT_EQ(m_window.cursor, 1006u);
    EXPECT_TRUE(m_pInput->IsInsertToolActive(34434));
    EXPECT_TRUE(m_window.captured);
    const int nBefore = BodyChildCount(*m_pReport);
    Click(CPoint(a.left, a.bottom + 30));
    EXPECT_EQ(BodyChildCount(*m_pReport), nBefore + 1);
    EXPECT_EQ(m_undo.pushed, std::vector<UINT>{IDS_UNDO_PLACE});
    EXPECT_EQ(m_document.hints.back(), kHintRebuild);
    // One placement, then the selection tool again.
    EXPECT_TRUE(m_pInput->IsSelectToolChecked());
    EXPECT_FALSE(m_pInput->IsInsertToolActive(34434));

    // A band gives the box its size.
    tool(100, 80);
    const CPoint from(a.left + 200, a.bottom + 30);
    Click(from, 0, CPoint(from.x + 40, from.y + 30));
    EXPECT_EQ(BodyChildCount(*m_pReport), nBefore + 2);
    CObList children;
    m_pReport->GetBodyFrame()->GetChildren(children);
    const CSize band = m_pInput->ToLogicalSize(CSize(40, 30));
    const SIZE placed = static_cast<AtRepObj*>(children.GetTail())->GetSize();
    EXPECT_NEAR(placed.cx, band.cx, 3);
    EXPECT_NEAR(placed.cy, band.cy, 3);

    // A press outside the view returns to the selection tool and discards
    // the box.
    m_undo.pushed.clear();
    tool(100, 80);
    m_pInput->OnLButtonDown(kMouseLeft, CPoint(790, 620));
    EXPECT_TRUE(m_pInput->IsSelectToolChecked());
    m_pInput->OnLButtonUp(0, CPoint(790, 620));
    EXPECT_EQ(BodyChildCount(*m_pReport), nBefore + 2);
    EXPECT_TRUE(m_undo.pushed.empty());
}

}  // namespace

namespace {

TEST_F(ReportViewInputTest, ZoomCommandsStepWithinTheirLimitsWithAnUndoStep) {
    Open(FALSE);
    auto zoom = [&](UINT nCommand) { RunZoomCommand(*m_pView, m_document, &m_undo, nCommand, false); };
    struct Case {
        int from;
        UINT command;
        bool enabled;
        int to;
    };
    const Case cases[] = {{100, kCommandZoomIn, true, 125}, {175, kCommandZoomIn, true, 200}, {176, kCommandZoomIn, false, 176},
                          {45, kCommandZoomOut, true, 20},  {44, kCommandZoomOut, false, 44},  {150, kCommandZoomActualSize, true, 100}};
    for (const Case& c : cases) {
        m_pView->SetZoom(ReportZoom{kZoomPercent, c.from});
        EXPECT_EQ(IsZoomCommandEnabled(*m_pView, c.command), c.enabled) << c.from;
        if (c.enabled) zoom(c.command);
        EXPECT_EQ(m_pView->GetZoom(), (ReportZoom{kZoomPercent, c.to})) << c.from;
    }
    EXPECT_EQ(m_undo.pushed.size(), 4u);
    EXPECT_EQ(m_undo.pushed.front(), static_cast<UINT>(IDS_UNDO_ZOOM));
    zoom(kCommandZoomFitWidth);
    EXPECT_EQ(m_pView->GetZoom().mode, kZoomFitWidth);
    zoom(kCommandZoomFitPage);
    EXPECT_EQ(m_pView->GetZoom().mode, kZoomFitPage);
    EXPECT_EQ(m_pView->Scroll().DevicePosition().y, 0);
    // A layout that may not be edited is not marked modified by a zoom.
    m_document.modified = TRUE;
    m_document.editAllowed = FALSE;
    zoom(kCommandZoomActualSize);
    EXPECT_FALSE(m_document.modified);
    // With Ctrl the report dialog's zoom page opens instead.
    EXPECT_THROW(RunZoomCommand(*m_pView, m_document, &m_undo, kCommandZoomIn, true), ZelNotBuiltException);
}

}  // namespace

namespace {

TEST_F(ReportViewInputTest, ADropToolShowsTheFrameThatWouldTakeItsObjects) {
    Open(TRUE);
    std::vector<std::unique_ptr<AtRepObj>> objects;
    objects.emplace_back(insttest::BorderedBox(100, 80, RGB(0x80, 0x20, 0x20)));
    const CRect a = DeviceRectOf(m_pA);
    const CPoint below(a.left, a.bottom + 30);
    m_window.cursorPos = below;
    m_pInput->SetHandler(std::make_unique<DropHdlr>(*m_pInput, 34434, std::move(objects), 1006));
    auto* pDrop = dynamic_cast<DropHdlr*>(&m_pInput->Handler());
    ASSERT_NE(pDrop, nullptr);
    // No button down: the body under the cursor shows the feedback.
    const int nRepaints = m_window.repaints;
    m_pInput->OnMouseMove(0, below);
    EXPECT_EQ(pDrop->GetTarget(), m_pReport->GetBodyFrame());
    EXPECT_GT(m_window.repaints, nRepaints);
    CRect target;
    EXPECT_TRUE(pDrop->GetTargetRect(*m_pInput, target));
    // A move with the button down leaves the target as it is; the click
    // lets go of it and places the box.
    m_pInput->OnLButtonDown(kMouseLeft, below);
    m_pInput->OnLButtonUp(0, below);
    EXPECT_EQ(m_undo.pushed, std::vector<UINT>{IDS_UNDO_PLACE});
    EXPECT_TRUE(m_pInput->IsSelectToolChecked());
}

}  // namespace
