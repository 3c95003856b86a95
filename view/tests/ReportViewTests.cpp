// The report view without a window, over the page-test report of the
// instance tests (15 query rows a page, optionally two panels a page row):
// the steps between pages and panels, the updates that rebuild or keep the
// displayed page, the layout switch with its enable rule, the zoom in both
// layouts, and the drawing of the sheet and the page on an image.
#include "view/ReportView.h"
#include "view/UndoStack.h"

#include "ZelTextIds.h"

#include "output/instances/InRepFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/PageTestReport.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using insttest::PageReportOptions;
using insttest::PageTestReport;

// An image pixel as the drawing layer's colour.
COLORREF Pixel(const CDC& dc, int x, int y) {
    cairo_surface_t* surface = dc.GetSurface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const uint32_t argb = *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface) + x * 4);
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

class FakeDocument : public IReportViewDocument {
public:
    BOOL GetScreenMode() const override { return screen; }
    void SetScreenReport(BOOL bScreen) override { screen = bScreen; }
    BOOL RunReportQueries() override {
        ++runs;
        return ready;
    }
    BOOL HasPendingQuery() const override { return pending; }
    BOOL IsLayoutEditAllowed() const override { return editAllowed; }
    void SetModifiedFlag(BOOL bModified) override { modified = bModified; }
    void UpdateAllViews(int nHint) override {
        hints.push_back(nHint);
        if (pView != nullptr) pView->OnUpdate(nHint);
    }
    BOOL screen = FALSE;
    BOOL ready = TRUE;
    BOOL pending = FALSE;
    BOOL editAllowed = TRUE;
    BOOL modified = FALSE;
    int runs = 0;
    std::vector<int> hints;
    ReportView* pView = nullptr;
};

class FakeHost : public IReportViewHost {
public:
    void InvalidateView() override { ++invalidated; }
    void InvalidateRect(const CRect& rect) override { rects.push_back(rect); }
    void EnablePageButtons(bool bOn) override { buttons = bOn; }
    int invalidated = 0;
    std::vector<CRect> rects;
    bool buttons = false;
};

class FakeUndo : public IReportViewUndo {
public:
    void PushUndo(UINT nTextId, BOOL) override { pushed.push_back(nTextId); }
    std::vector<UINT> pushed;
};

class ReportViewTest : public ::testing::Test {
protected:
    ReportViewTest() { InstallInstanceServices(); }

    // A view of a report of nRows query rows in the document's layout, its
    // window 800 by 600 pixels, before its first update.
    void Open(UINT nRows, bool bAcross, bool bPrinter = true) {
        Close();
        PageReportOptions options;
        options.nRows = nRows;
        options.bAcross = bAcross;
        m_pReport = std::make_unique<PageTestReport>(options);
        Bind(m_pReport->report, bPrinter);
    }
    // A report whose body holds one framed box (repeating cells need the
    // screen layout's record navigator), over a query of one row.
    void OpenPlain(bool bPrinter = true) {
        Close();
        m_pPlain = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
        m_pPlain->SetMargins(RECT{0, 0, 0, 0});
        m_pPlain->SetPageSize(SIZE{1000, 800});
        m_pPlain->BindQuery(insttest::QueryWithRows(1));
        m_pPlain->GetBodyFrame()->AddChild(insttest::BorderedBox(500, 300, RGB(0x20, 0x20, 0x80)), SIZE{20, 20});
        Bind(*m_pPlain, bPrinter);
    }
    // The view goes before its report.
    void Close() {
        m_document.pView = nullptr;
        m_pView.reset();
    }
    void Bind(AtRepFr& report, bool bPrinter) {
        m_defaults.hasDefaultPrinter = bPrinter;
        m_pView = std::make_unique<ReportView>(report, m_document, m_host, m_printers, m_defaults, CSize(16, 16));
        m_document.pView = m_pView.get();
        m_pView->SetClientRect(CRect(0, 0, 800, 600), 16);
        m_pView->OnInitialUpdate();
    }
    ~ReportViewTest() override { Close(); }

    std::string Shown() const {
        InRepFr* pPage = m_pView->GetCurrentPageInstance();
        if (pPage == nullptr) return "none";
        CString text;
        pPage->GetPageText(text);
        return text.GetString();
    }

    insttest::PlainLayoutServices m_services;
    FakeDocument m_document;
    FakeHost m_host;
    ViewPrinterCache m_printers{ReferencePrinterFactory()};
    ViewPrinterDefaults m_defaults;
    std::unique_ptr<PageTestReport> m_pReport;
    std::unique_ptr<AtRepFr> m_pPlain;
    std::unique_ptr<ReportView> m_pView;
};

TEST_F(ReportViewTest, StepsThroughPagesAndPanelsFormattingOnDemand) {
    Open(95, true);  // 7 page rows of 2 panels
    // Nothing before the first update.
    EXPECT_EQ(Shown(), "none");
    EXPECT_FALSE(m_pView->NextPage());
    m_pView->OnUpdate(kHintRebuild);
    EXPECT_EQ(Shown(), "1");
    EXPECT_EQ(m_pView->GetPageRowCount(), 1);
    // Page layout formats every panel of a row with it.
    EXPECT_NE(m_pView->GetPageInstanceAt(0, 1), nullptr);

    enum Op { kPrevious, kNext, kPreviousPanel, kNextPanel, kFirst, kLast, kGoTo };
    struct Step {
        Op op;
        int nRow;  // for kGoTo
        bool bChanged;
        const char* shown;
    };
    const Step steps[] = {
        {kPrevious, 0, false, "1"},      {kPreviousPanel, 0, false, "1"}, {kNextPanel, 0, true, "1b"},
        {kNextPanel, 0, false, "1b"},    {kNext, 0, true, "2b"},           {kLast, 0, true, "7b"},
        {kNext, 0, false, "7b"},         {kGoTo, 2, true, "3b"},           {kPreviousPanel, 0, true, "3"},
        {kFirst, 0, true, "1"},          {kFirst, 0, false, "1"},          {kGoTo, 99, true, "7"},
        {kGoTo, -1, false, "7"},         {kPrevious, 0, true, "6"},
    };
    for (const Step& step : steps) {
        bool bChanged = false;
        switch (step.op) {
        case kPrevious: bChanged = m_pView->PreviousPage(); break;
        case kNext: bChanged = m_pView->NextPage(); break;
        case kPreviousPanel: bChanged = m_pView->PreviousPanel(); break;
        case kNextPanel: bChanged = m_pView->NextPanel(); break;
        case kFirst: bChanged = m_pView->FirstPage(); break;
        case kLast: bChanged = m_pView->LastPage(); break;
        case kGoTo: bChanged = m_pView->GoToPage(step.nRow); break;
        }
        EXPECT_EQ(bChanged, step.bChanged) << "step to " << step.shown;
        EXPECT_EQ(Shown(), step.shown);
    }
    EXPECT_EQ(m_pView->GetPageRowCount(), 7);
}

TEST_F(ReportViewTest, ARebuildKeepsThePageUnlessTheDataMustComeAgain) {
    Open(95, false);
    m_pView->OnUpdate(kHintRebuild);
    ASSERT_TRUE(m_pView->GoToPage(3));
    InRepFr* pBefore = m_pView->GetCurrentPageInstance();
    const int nInvalidated = m_host.invalidated;
    // Formatted again down to the page shown.
    m_pView->OnUpdate(kHintRebuild);
    EXPECT_EQ(Shown(), "4");
    EXPECT_EQ(m_pView->GetPageRowCount(), 4);
    EXPECT_NE(m_pView->GetCurrentPageInstance(), pBefore);
    EXPECT_GT(m_host.invalidated, nInvalidated);
    EXPECT_TRUE(m_pView->IsDrawn());
    EXPECT_FALSE(m_pView->IsUpdating());
    // From the first page: hint 4, a query that still needs data, a query
    // that could not be made ready.
    m_pView->OnUpdate(kHintRebuildFromStart);
    EXPECT_EQ(Shown(), "1");
    EXPECT_EQ(m_pView->GetPageRowCount(), 1);
    m_pView->GoToPage(2);
    m_document.pending = TRUE;
    m_pView->OnUpdate(kHintRebuild);
    EXPECT_EQ(Shown(), "1");
    m_document.pending = FALSE;
    m_pView->GoToPage(2);
    m_document.ready = FALSE;
    m_pView->OnUpdate(kHintRebuildNoServerItems);
    EXPECT_EQ(Shown(), "1");
    // A repaint formats nothing.
    InRepFr* pShown = m_pView->GetCurrentPageInstance();
    m_pView->OnUpdate(kHintRepaint);
    m_pView->OnUpdate(9);
    EXPECT_EQ(m_pView->GetCurrentPageInstance(), pShown);
}

// The undo stack's document over the view's report: a restore only
// records the hint it asks for.
class SnapshotDocument : public IUndoDocument {
public:
    explicit SnapshotDocument(AtRepFr& report) : m_report(report) {}
    BOOL GetScreenMode() const override { return FALSE; }
    void SetScreenReport(BOOL) override {}
    AtRepFr* GetReport() override { return &m_report; }
    void SetReport(AtRepFr* pReport) override { restored.reset(pReport); }
    void SetModifiedFlag(BOOL) override {}
    BOOL HasPathName() const override { return TRUE; }
    BOOL IsLayoutEditAllowed() const override { return TRUE; }
    void ViewsAfterRestore(bool, int nHint) override { hints.push_back(nHint); }
    void DeleteContents() override {}
    std::unique_ptr<AtRepFr> restored;
    std::vector<int> hints;

private:
    AtRepFr& m_report;
};

TEST_F(ReportViewTest, RowsFetchedAgainAfterAnUndoStepMakeItsRestoreFetchAgain) {
    // A change that makes the query fetch again (a summary added), then
    // Undo: the restored layout must not show the rows of the changed one.
    struct Case {
        BOOL pending;
        int nRestoreHint;
    };
    for (const Case& c : {Case{TRUE, kHintRebuild}, Case{FALSE, kHintResized}}) {
        OpenPlain();
        m_pView->OnUpdate(kHintRebuild);
        SnapshotDocument document(*m_pPlain);
        Undo steps;
        steps.SetDocument(&document);
        m_pView->SetUndoSteps(&steps);
        steps.PushEvent(IDS_UNDO_ADD_SUMMARY, TRUE);
        m_document.pending = c.pending;
        m_pView->OnUpdate(kHintRebuild);
        m_document.pending = FALSE;
        m_pView->SetUndoSteps(nullptr);
        steps.UndoLastStep();
        ASSERT_EQ(document.hints.size(), 1u);
        EXPECT_EQ(document.hints.front(), c.nRestoreHint) << "pending " << c.pending;
        Close();
    }
}

TEST_F(ReportViewTest, AChangedObjectRepaintsItsInstancesOnly) {
    Open(30, false);
    m_pView->OnUpdate(kHintRebuild);
    const int nInvalidated = m_host.invalidated;
    std::vector<AtRepObj*> changed{m_pReport->pCell};
    m_pView->OnUpdate(kHintObjectsChanged, &changed);
    // The cell repeats 3 across by 5 down on the page.
    ASSERT_EQ(m_host.rects.size(), 15u);
    EXPECT_EQ(m_host.invalidated, nInvalidated);
    for (const CRect& rect : m_host.rects) EXPECT_GT(rect.Width(), 0);
}

TEST_F(ReportViewTest, TheLayoutSwitchNeedsAPrinterAndRebuildsForTheOtherLayout) {
    m_document.screen = TRUE;
    OpenPlain(false);
    FakeUndo undo;
    m_pView->SetUndo(&undo);
    m_pView->OnUpdate(kHintRebuild);
    EXPECT_FALSE(m_pView->IsPageLayout());
    EXPECT_FALSE(m_host.buttons);
    // Without a default printer page layout cannot be chosen.
    EXPECT_FALSE(m_pView->CanChoosePageLayout());
    m_pView->OnPageLayout();
    EXPECT_TRUE(m_document.screen);
    EXPECT_TRUE(undo.pushed.empty());

    OpenPlain();
    m_pView->SetUndo(&undo);
    m_pView->OnUpdate(kHintRebuild);
    // The screen layout's page is the window: 800 by 600 pixels at the
    // report's 100 percent.
    RECT page{};
    m_pView->GetCurrentPageInstance()->GetRect(page);
    EXPECT_GT(page.right - page.left, 1000);
    m_document.hints.clear();
    m_pView->OnPageLayout();
    EXPECT_FALSE(m_document.screen);
    EXPECT_TRUE(m_pView->IsPageLayout());
    EXPECT_TRUE(m_host.buttons);
    EXPECT_EQ(m_document.hints, std::vector<int>{kHintRebuild});
    EXPECT_EQ(undo.pushed, std::vector<UINT>{IDS_UNDO_LAYOUT_CHANGE});
    EXPECT_TRUE(m_document.modified);
    EXPECT_EQ(Shown(), "1");
    // Formatted as the sheet: the printer's page (its pixels back in
    // tenths of a millimetre lose a little).
    m_pView->GetCurrentPageInstance()->GetRect(page);
    EXPECT_NEAR(page.right - page.left, 1000, 1);
    EXPECT_NEAR(page.bottom - page.top, 800, 1);
    EXPECT_GT(m_pView->Scroll().TotalDevice().cy, 0);
    // Once more: nothing.
    m_pView->OnPageLayout();
    EXPECT_EQ(undo.pushed.size(), 1u);

    // A report whose layout may not be edited switches without being
    // marked changed.
    m_document.editAllowed = FALSE;
    m_pView->OnScreenLayout();
    EXPECT_TRUE(m_document.screen);
    EXPECT_FALSE(m_host.buttons);
    EXPECT_FALSE(m_document.modified);
    EXPECT_EQ(undo.pushed.size(), 2u);
}

TEST_F(ReportViewTest, AResizeInScreenLayoutFormatsTheShownPageAgainInPlace) {
    m_document.screen = TRUE;
    OpenPlain();
    m_pView->OnUpdate(kHintRebuild);
    ASSERT_NE(m_pView->GetCurrentPageInstance(), nullptr);
    InRepFr* pBefore = m_pView->GetCurrentPageInstance();
    RECT before{};
    m_pView->GetCurrentPageInstance()->GetRect(before);
    m_pView->SetClientRect(CRect(0, 0, 400, 600), 16);
    m_pView->OnUpdate(kHintResized);
    RECT after{};
    ASSERT_NE(m_pView->GetCurrentPageInstance(), nullptr);
    m_pView->GetCurrentPageInstance()->GetRect(after);
    EXPECT_EQ(m_pView->GetPageRow(), 0);
    EXPECT_NE(m_pView->GetCurrentPageInstance(), pBefore);
    EXPECT_EQ((after.right - after.left) * 2, before.right - before.left);
}

TEST_F(ReportViewTest, ZoomScalesTheSheetInPageLayoutAndReformatsInScreenLayout) {
    Open(95, false);
    m_pView->OnUpdate(kHintRebuild);
    m_pView->GoToPage(1);
    InRepFr* pShown = m_pView->GetCurrentPageInstance();
    auto pImage = CDC::CreateImage(800, 600);
    m_pView->Draw(*pImage);
    const CSize total100 = m_pView->Scroll().TotalDevice();
    m_pView->Scroll().OnVScroll(SB_PAGEDOWN, 0);
    m_host.invalidated = 0;

    // Page layout: the pages stay, the view goes to the top and repaints.
    m_pView->SetZoom(ReportZoom{kZoomPercent, 200});
    EXPECT_EQ(m_pView->GetZoom(), (ReportZoom{kZoomPercent, 200}));
    EXPECT_EQ(m_pView->GetCurrentPageInstance(), pShown);
    EXPECT_EQ(m_pView->Scroll().DevicePosition(), CPoint(0, 0));
    EXPECT_EQ(m_host.invalidated, 1);
    m_pView->Draw(*pImage);
    const CSize total200 = m_pView->Scroll().TotalDevice();
    EXPECT_NEAR(total200.cx - 40, 2 * (total100.cx - 40), 4);
    // Within the report's limits.
    m_pView->SetZoom(ReportZoom{kZoomPercent, 500});
    EXPECT_EQ(m_pView->GetZoom().percent, 200);
    // Fitting the width leaves 20 pixels each side of the page area.
    m_pView->SetClientRect(CRect(0, 0, 500, 600), 16);
    m_pView->SetZoom(ReportZoom{kZoomFitWidth, 100});
    m_pView->Draw(*pImage);
    const int nPageWidth = MulDiv(1000, 37, 100);  // 0.1 mm at 37 pixels a centimetre (the 96-dpi screen)
    EXPECT_EQ(m_pView->GetZoom(), (ReportZoom{kZoomFitWidth, (500 - 15 - 40) * 100 / nPageWidth}));

    // Screen layout formats its page for the new zoom.
    m_document.screen = TRUE;
    OpenPlain();
    m_pView->OnUpdate(kHintRebuild);
    m_document.hints.clear();
    m_pView->SetZoom(ReportZoom{kZoomPercent, 50});
    EXPECT_EQ(m_document.hints, std::vector<int>{kHintRebuild});
}

TEST_F(ReportViewTest, DrawsTheSheetAndThePageOnTheWorkspace) {
    Open(30, false);
    m_pView->OnUpdate(kHintRebuild);
    auto pImage = CDC::CreateImage(800, 600);
    m_pView->Draw(*pImage);
    EXPECT_TRUE(m_pView->IsDrawn());
    // The workspace in the corner, the sheet 20 pixels in, and the header's
    // navy box on the sheet (the report has no margins).
    EXPECT_EQ(Pixel(*pImage, 5, 5), kViewWorkspaceColour);
    bool bNavy = false;
    for (int y = 0; y < 200 && !bNavy; ++y)
        for (int x = 0; x < 800 && !bNavy; ++x) bNavy = Pixel(*pImage, x, y) == RGB(0x20, 0x20, 0x80);
    EXPECT_TRUE(bNavy);
    // A suppressed view draws nothing.
    auto pBlank = CDC::CreateImage(800, 600);
    m_pView->SetSuppressDraw(true);
    m_pView->Draw(*pBlank);
    EXPECT_EQ(Pixel(*pBlank, 5, 5), RGB(255, 255, 255));
}

}  // namespace

namespace {

TEST_F(ReportViewTest, AutoScrollCodesAtAndBeyondTheEdges) {
    Open(30, false);
    const CRect view(100, 100, 500, 400);  // screen coordinates
    const ReportView::ScreenExtent screen{1024, 700, 20};
    struct Case {
        int nZoomMode;
        CPoint pt;
        int h, v;
    };
    const int up = SB_LINEUP, down = SB_LINEDOWN, none = kNoScroll;
    const Case cases[] = {
        {kZoomPercent, {300, 200}, none, none},   // inside
        {kZoomPercent, {50, 200}, up, none},      // left of it
        {kZoomPercent, {500, 200}, down, none},   // right of it
        {kZoomPercent, {300, 99}, none, up},      // above
        {kZoomPercent, {300, 450}, none, down},   // below
        {kZoomPercent, {50, 450}, up, down},      // both
        {kZoomPercent, {0, 0}, up, up},           // the screen's first pixel
        {kZoomPercent, {1023, 200}, down, none},  // the screen's last column
        {kZoomPercent, {300, 719}, none, down},   // the full screen's height and a caption, less 1
        {kZoomFitWidth, {50, 450}, none, down},   // a fitted width does not scroll across
        {kZoomFitPage, {50, 450}, none, none},    // a fitted page not at all
    };
    for (const Case& c : cases) {
        m_pReport->report.SetZoom(c.nZoomMode, 100);
        WORD wCode = 0;
        const BOOL bScrolls = m_pView->GetAutoScrollCode(c.pt, view, screen, &wCode);
        EXPECT_EQ(wCode, ScrollCodeWord(c.h, c.v)) << c.pt.x << "," << c.pt.y << " zoom mode " << c.nZoomMode;
        EXPECT_EQ(bScrolls != FALSE, c.h != none || c.v != none);
    }
    // Screen layout: no scrolling, the word untouched.
    m_document.screen = TRUE;
    m_pReport->report.SetZoom(kZoomPercent, 100);
    WORD wCode = 0x1234;
    EXPECT_FALSE(m_pView->GetAutoScrollCode(CPoint(0, 0), view, screen, &wCode));
    EXPECT_EQ(wCode, 0x1234);
}

}  // namespace

// The window measures the sheet before it paints, as the paint will draw
// it: a fitted zoom, the scroll sizes of page layout and the DC its rulers
// follow come from the measure, never from a paint (which only draws: its
// window sets no bars from it).
TEST_F(ReportViewTest, TheSheetIsMeasuredAsAPaintDrawsItAndOnlyTheMeasureTellsTheRulers) {
    Open(95, false);
    m_pView->OnUpdate(kHintRebuild);
    std::vector<std::pair<CSize, POINT>> prepared;
    m_pView->SetPreparedDCHook([&](const CDC& dc, POINT origin) { prepared.emplace_back(dc.GetViewportExt(), origin); });
    m_pView->SetClientRect(CRect(0, 0, 300, 250), 16);
    m_pView->SetZoom(ReportZoom{kZoomPercent, 150});
    m_pView->MeasureForPaint();
    m_pView->Scroll().OnVScroll(SB_PAGEDOWN, 0);
    m_pView->MeasureForPaint();
    ASSERT_EQ(prepared.size(), 2u);
    prepared.erase(prepared.begin());
    const CSize measured = m_pView->Scroll().TotalDevice();
    const CPoint position = m_pView->Scroll().DevicePosition();
    EXPECT_GT(measured.cy, 250);
    EXPECT_GT(position.y, 0);
    auto pImage = CDC::CreateImage(800, 600);
    m_pView->Draw(*pImage);
    EXPECT_EQ(prepared.size(), 1u);
    EXPECT_EQ(m_pView->Scroll().TotalDevice(), measured);
    EXPECT_EQ(m_pView->Scroll().DevicePosition(), position);
    // The same DC again, whatever the measuring context did meanwhile.
    m_pView->GetViewDC();
    m_pView->ReleaseViewDC();
    m_pView->MeasureForPaint();
    ASSERT_EQ(prepared.size(), 2u);
    EXPECT_EQ(prepared[1].first, prepared[0].first);
    EXPECT_EQ(prepared[1].second.x, prepared[0].second.x);
    EXPECT_EQ(prepared[1].second.y, prepared[0].second.y);

    // A fitted width takes its percentage from the measure.
    m_pView->SetClientRect(CRect(0, 0, 500, 600), 16);
    m_pView->SetZoom(ReportZoom{kZoomFitWidth, 100});
    m_pView->MeasureForPaint();
    const int nPageWidth = MulDiv(1000, 37, 100);
    EXPECT_EQ(m_pView->GetZoom(), (ReportZoom{kZoomFitWidth, (500 - 15 - 40) * 100 / nPageWidth}));
}
