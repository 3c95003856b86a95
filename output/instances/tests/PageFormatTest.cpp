// Report pages: the page-position rules and the one reformat of a last page
// or panel, the header, body and footer geometry, the page trees and images
// of the first page, the next page down, the next panel across and the same
// page again over a query fake of 95 rows, page iteration with its skip and
// last row, the page cache, the zoom, the report frame's stored form and
// the report-columns text.
#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/PageCache.h"
#include "output/instances/PageIterMech.h"
#include "output/instances/PageLayout.h"

#include "InTextFrTestSupport.h"
#include "PageTestReport.h"
#include "TextGolden.h"

#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextRPT.h"
#include "layout/model/RPTProxy.h"
#include "prompts/drill/ReportColumn.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ArchiveMode.h"
#include "MFCArchive.h"
#include "ZelArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using insttest::PageReportOptions;
using insttest::PageTestReport;

// ---- the page-position rules ----

TEST(PagePosition, TheSixRules) {
    struct Case {
        BOOL first, last, lastPanel;
        WORD down, across;
        WORD downBits, acrossBits;
        BOOL excluded;
    };
    const Case cases[] = {
        // Down: not on the first page.
        {TRUE, FALSE, FALSE, 0, 0, PAGE_NOT_FIRST, 0, TRUE},
        {FALSE, FALSE, FALSE, 1, 0, PAGE_NOT_FIRST, 0, FALSE},
        // A one-page report: the first page is also the last; the last-page
        // rule does not apply to it.
        {TRUE, TRUE, FALSE, 0, 0, PAGE_NOT_LAST, 0, FALSE},
        {FALSE, TRUE, FALSE, 3, 0, PAGE_NOT_LAST, 0, TRUE},
        {FALSE, FALSE, FALSE, 3, 0, PAGE_NOT_LAST, 0, FALSE},
        // Middle pages: below the first and not the last.
        {FALSE, FALSE, FALSE, 2, 0, PAGE_NOT_MIDDLE, 0, TRUE},
        {FALSE, TRUE, FALSE, 2, 0, PAGE_NOT_MIDDLE, 0, FALSE},
        {TRUE, FALSE, FALSE, 0, 0, PAGE_NOT_MIDDLE, 0, FALSE},
        // Across: the first panel, the last panel right of the first, the
        // panels between.
        {TRUE, FALSE, FALSE, 0, 0, 0, PAGE_NOT_FIRST, TRUE},
        {TRUE, FALSE, FALSE, 0, 1, 0, PAGE_NOT_FIRST, FALSE},
        {TRUE, FALSE, TRUE, 0, 1, 0, PAGE_NOT_LAST, TRUE},
        {TRUE, FALSE, TRUE, 0, 0, 0, PAGE_NOT_LAST, FALSE},
        {TRUE, FALSE, FALSE, 0, 2, 0, PAGE_NOT_MIDDLE, TRUE},
        {TRUE, FALSE, TRUE, 0, 2, 0, PAGE_NOT_MIDDLE, FALSE},
        {TRUE, FALSE, FALSE, 0, 0, 0, PAGE_NOT_MIDDLE, FALSE},
        // No bits, no exclusion.
        {TRUE, TRUE, TRUE, 0, 0, 0, 0, FALSE},
    };
    for (const Case& c : cases) {
        ReportPagingState state;
        state.bFirstPage = c.first;
        state.bLastPage = c.last;
        state.bLastPanel = c.lastPanel;
        state.wPageDown = c.down;
        state.wPanelAcross = c.across;
        SCOPED_TRACE(::testing::Message() << "first " << c.first << " last " << c.last << " lastPanel "
                                          << c.lastPanel << " down " << c.down << " across " << c.across
                                          << " bits " << c.downBits << "/" << c.acrossBits);
        EXPECT_EQ(IsExcludedOnPage(state, c.downBits, c.acrossBits), c.excluded);
    }
}

TEST(PagePosition, ALastPageOrPanelIsFormattedOnceMore) {
    struct Case {
        BOOL first, last, lastPanel;
        WORD across;
        BOOL again;
    };
    const Case cases[] = {
        {FALSE, TRUE, FALSE, 0, TRUE},   // a last page below the first
        {TRUE, TRUE, FALSE, 0, FALSE},   // the first page never for the down direction
        {FALSE, FALSE, FALSE, 0, FALSE}, // a middle page
        {TRUE, FALSE, TRUE, 1, TRUE},    // a last panel right of the first
        {TRUE, FALSE, TRUE, 0, FALSE},   // panel 0 never, whatever the across flags
        {TRUE, FALSE, FALSE, 2, FALSE},  // a middle panel
    };
    for (const Case& c : cases) {
        ReportPagingState state;
        state.bFirstPage = c.first;
        state.bLastPage = c.last;
        state.bLastPanel = c.lastPanel;
        state.wPanelAcross = c.across;
        EXPECT_EQ(NeedsLastPageReformat(state), c.again)
            << "first " << c.first << " last " << c.last << " lastPanel " << c.lastPanel << " across " << c.across;
    }
}

// ---- formatting pages ----

// A text form of a page's instance tree: kind, rectangle, key, text.
void DumpInstance(std::ostringstream& out, InRepObj& instance, int nDepth) {
    const POINT at = instance.GetPosition();
    const SIZE size = instance.GetSize();
    out << std::string(static_cast<size_t>(nDepth) * 2, ' ') << instance.GetRuntimeClass()->m_lpszClassName << " ("
        << at.x << "," << at.y << " " << size.cx << "x" << size.cy << ") key " << instance.GetKey();
    if (auto* pText = dynamic_cast<InTextFr*>(&instance)) out << " \"" << pText->GetText().GetString() << "\"";
    if (auto* pPage = dynamic_cast<InRepFr*>(&instance)) {
        CString text;
        pPage->GetPageText(text);
        out << " page " << text.GetString() << (pPage->HasMoreDown() ? " more-down" : "")
            << (pPage->HasMoreAcross() ? " more-across" : "");
    }
    out << "\n";
    if (auto* pFrame = dynamic_cast<InFixedFr*>(&instance))
        for (int i = 0; i < pFrame->GetChildCount(); ++i) DumpInstance(out, *pFrame->GetChild(i), nDepth + 1);
}

std::string Dump(InRepFr& page) {
    std::ostringstream out;
    DumpInstance(out, page, 0);
    return out.str();
}


class PageFormatTest : public insttest::DrawingTest {
protected:
    PageFormatTest() {
        m_pPrevious = SetTextInstanceFactory(nullptr);
        InstallInstanceServices();
        m_font = insttest::DrawingTextServices::MakeFont("Arial", 10);
    }
    ~PageFormatTest() override { SetTextInstanceFactory(m_pPrevious); }

    std::unique_ptr<PageTestReport> Report(UINT nRows, bool bAcross, bool bTexts = true) {
        PageReportOptions options;
        options.nRows = nRows;
        options.bAcross = bAcross;
        options.bTexts = bTexts;
        options.pFont = &m_font;
        return std::make_unique<PageTestReport>(options);
    }
    std::unique_ptr<InRepFr> Format(PageTestReport& r, int nMode, InRepFr* pPrevious) {
        const DWORD dwKey = pPrevious != nullptr ? pPrevious->GetKey() : 0;
        return std::unique_ptr<InRepFr>(FormatReportPage(r.report, m_pDC.get(), dwKey, nMode, pPrevious));
    }
    static std::string PageText(InRepFr& page) {
        CString text;
        page.GetPageText(text);
        return text.GetString();
    }
    static InRepObj* First(InRepFr& page, AtRepObj* pObject) {
        std::vector<InRepObj*> found;
        page.CollectInstancesOf(pObject, found);
        return found.empty() ? nullptr : found.front();
    }

    static bool Shows(InRepFr& page, AtRepObj* pObject) { return First(page, pObject) != nullptr; }
    insttest::PlainLayoutServices m_layout;
    insttest::DrawingTextServices m_text;
    AtFont m_font;
    std::unique_ptr<CDC> m_pDC = insttest::TenthMmImage(378, 303);

private:
    TextInstanceFactory* m_pPrevious = nullptr;
};

TEST_F(PageFormatTest, HeaderBodyAndFooterShareThePage) {
    auto r = Report(95, false, false);
    auto pPage = Format(*r, FORM_PAGE_FIRST, nullptr);
    SIZE offset{};
    ASSERT_TRUE(r->report.GetChildOffset(r->report.GetBodyFrame(), offset));
    EXPECT_EQ(offset.cy, 100);
    EXPECT_EQ(r->report.GetBodyFrame()->GetHeight(), 620);
    ASSERT_TRUE(r->report.GetChildOffset(r->report.GetFooterFrame(), offset));
    EXPECT_EQ(offset.cy, 720);
    EXPECT_EQ(r->report.GetLastBodyHeight(), 620);

    // A hidden header takes no room.
    r->report.GetHeaderFrame()->SetHidden(TRUE);
    pPage = Format(*r, FORM_PAGE_FIRST, nullptr);
    EXPECT_EQ(r->report.GetBodyFrame()->GetHeight(), 720);
    r->report.GetHeaderFrame()->SetHidden(FALSE);

    // Moving the body down by 100 grows the header and, the body keeping the
    // height of the last formatting, shrinks the footer (not below 0).
    pPage = Format(*r, FORM_PAGE_FIRST, nullptr);
    r->report.MoveChildBy(r->report.GetBodyFrame(), SIZE{0, 100});
    EXPECT_EQ(r->report.GetHeaderFrame()->GetHeight(), 200);
    EXPECT_EQ(r->report.GetFooterFrame()->GetHeight(), 0);
    // A footer taller than the page left below the header gets what is left.
    r->report.GetFooterFrame()->SetSize(SIZE{1000, 700});
    pPage = Format(*r, FORM_PAGE_FIRST, nullptr);
    ASSERT_TRUE(r->report.GetChildOffset(r->report.GetFooterFrame(), offset));
    EXPECT_EQ(offset.cy, 200);
    EXPECT_EQ(r->report.GetFooterFrame()->GetHeight(), 600);
    EXPECT_EQ(r->report.GetBodyFrame()->GetHeight(), 0);
}

TEST_F(PageFormatTest, PagesNumberDownAndAcrossAndEndAfterTheLastRow) {
    auto r = Report(95, true, false);
    auto pFirst = Format(*r, FORM_PAGE_FIRST, nullptr);
    EXPECT_EQ(PageText(*pFirst), "1");
    EXPECT_TRUE(pFirst->HasMoreDown());
    EXPECT_TRUE(pFirst->HasMoreAcross());
    auto pPanel = Format(*r, FORM_PAGE_NEXT_ACROSS, pFirst.get());
    EXPECT_EQ(PageText(*pPanel), "1b");
    EXPECT_FALSE(pPanel->HasMoreAcross());
    EXPECT_TRUE(pPanel->HasMoreDown());  // the row below continues

    // 95 rows at 15 a page: 7 page rows; the row of the last key.
    std::unique_ptr<InRepFr> pRow = std::move(pFirst);
    int nRows = 1;
    while (pRow->HasMoreDown()) {
        pRow = Format(*r, FORM_PAGE_NEXT_DOWN, pRow.get());
        ++nRows;
    }
    EXPECT_EQ(nRows, 7);
    EXPECT_EQ(PageText(*pRow), "7");
    DWORD dwHighest = 0;
    ASSERT_TRUE(pRow->GetHighestKey(dwHighest));
    EXPECT_EQ(dwHighest, 94u);

    // A restart numbers the next page down from 1 again.
    auto pAgain = Format(*r, FORM_PAGE_FIRST, nullptr);
    r->report.RequestPageNumberRestart();
    auto pRestarted = Format(*r, FORM_PAGE_NEXT_DOWN, pAgain.get());
    EXPECT_EQ(PageText(*pRestarted), "1");
    EXPECT_EQ(r->report.GetPagingState().nDownSteps, 1);
}

TEST_F(PageFormatTest, OnlyALastPageOrPanelWithPositionRulesIsFormattedTwice) {
    auto r = Report(30, true);  // two page rows of two panels
    AtFormFr& body = *r->report.GetBodyFrame();
    int& made = r->pStrip->made;

    auto pFirst = Format(*r, FORM_PAGE_FIRST, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(Shows(*pFirst, r->pContinued));
    EXPECT_FALSE(Shows(*pFirst, r->pEnd));  // the first page is not last here
    EXPECT_TRUE(Shows(*pFirst, r->pMore));

    // Panel 1b is the row's last panel: once more, without "more right".
    made = 0;
    auto pPanel = Format(*r, FORM_PAGE_NEXT_ACROSS, pFirst.get());
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(Shows(*pPanel, r->pMore));

    // Page 2 is the last page: once more; "end of report" shows, "continued"
    // too.
    made = 0;
    auto pSecond = Format(*r, FORM_PAGE_NEXT_DOWN, pFirst.get());
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(Shows(*pSecond, r->pEnd));
    EXPECT_TRUE(Shows(*pSecond, r->pContinued));
    EXPECT_FALSE(pSecond->HasMoreDown());

    // Without position rules on the page nothing is formatted twice.
    for (AtTextFr* p : {r->pContinued, r->pEnd, r->pMore}) {
        p->SetDownSuppression(0);
        p->SetAcrossSuppression(0);
    }
    made = 0;
    auto pPlain = Format(*r, FORM_PAGE_NEXT_DOWN, pFirst.get());
    EXPECT_EQ(made, 1);
    (void)body;
}

TEST_F(PageFormatTest, AOnePageReportShowsItsLastPageObjectsButNotItsNotFirstOnes) {
    auto r = Report(10, false);
    r->pEnd->SetDownSuppression(PAGE_NOT_LAST);
    auto pPage = Format(*r, FORM_PAGE_FIRST, nullptr);
    EXPECT_FALSE(pPage->HasMoreDown());
    EXPECT_TRUE(Shows(*pPage, r->pEnd));
    EXPECT_FALSE(Shows(*pPage, r->pContinued));
}

TEST_F(PageFormatTest, PageTreesAndImagesOfTheFourModes) {
    auto r = Report(95, true);
    auto pFirst = Format(*r, FORM_PAGE_FIRST, nullptr);
    auto pAcross = Format(*r, FORM_PAGE_NEXT_ACROSS, pFirst.get());
    auto pDown = Format(*r, FORM_PAGE_NEXT_DOWN, pFirst.get());
    auto pSame = Format(*r, FORM_PAGE_SAME, pDown.get());
    EXPECT_EQ(Dump(*pSame), Dump(*pDown));
    // Formatting the same page twice from the same data gives the same page.
    auto pFirstAgain = Format(*r, FORM_PAGE_FIRST, nullptr);
    EXPECT_EQ(Dump(*pFirstAgain), Dump(*pFirst));

    std::unique_ptr<InRepFr> pLast = Format(*r, FORM_PAGE_FIRST, nullptr);
    while (pLast->HasMoreDown()) pLast = Format(*r, FORM_PAGE_NEXT_DOWN, pLast.get());

    const std::pair<const char*, InRepFr*> pages[] = {
        {"page-mode0-first", pFirst.get()},
        {"page-mode2-across", pAcross.get()},
        {"page-mode1-down", pDown.get()},
        {"page-mode3-same", pSame.get()},
        {"page-last", pLast.get()},
    };
    for (const auto& [name, pPage] : pages) {
        SCOPED_TRACE(name);
        insttest::ExpectMatchesTextGolden(Dump(*pPage), name);
        auto pImage = insttest::TenthMmImage(378, 303);
        pPage->Draw(pImage.get());
        gditest::ExpectMatchesGolden(*pImage, name);
    }
}

// ---- page iteration and the page cache ----

std::vector<std::string> Walk(PageIterMech& pages) {
    std::vector<std::string> texts;
    for (pages.First(); !pages.IsDone(); pages.Next()) {
        CString text;
        pages.Current()->GetPageText(text);
        texts.emplace_back(text.GetString());
    }
    return texts;
}

TEST_F(PageFormatTest, IterationSkipsRowsAndStopsAfterTheLastRow) {
    using Texts = std::vector<std::string>;
    {
        auto r = Report(10, false, false);
        PageIterMech all(r->report, m_pDC.get(), 100, 0);
        EXPECT_EQ(Walk(all), (Texts{"1"}));
        PageIterMech skipped(r->report, m_pDC.get(), 100, 1);
        EXPECT_EQ(Walk(skipped), Texts{});
    }
    // Three page rows of two panels, the last row 1: rows 0 and 1, and
    // nothing formatted below row 1.
    auto r = Report(45, true, false);
    PageIterMech two(r->report, m_pDC.get(), 1, 0);
    r->pStrip->made = 0;
    EXPECT_EQ(Walk(two), (Texts{"1", "1b", "2", "2b"}));
    EXPECT_EQ(r->pStrip->made, 4);
    PageIterMech fromSecond(r->report, m_pDC.get(), 100, 1);
    EXPECT_EQ(Walk(fromSecond), (Texts{"2", "2b", "3", "3b"}));
    // A page row with one panel that does not continue across.
    auto single = Report(20, false, false);
    PageIterMech one(single->report, m_pDC.get(), 100, 0);
    EXPECT_EQ(Walk(one), (Texts{"1", "2"}));
}

TEST_F(PageFormatTest, IterationTellsAStopAtItsLastRowFromTheReportsEnd) {
    // Three page rows of two panels (rows 0 to 2).
    auto r = Report(45, true, false);
    struct Case {
        int nLastRow;
        int nSkip;
        size_t nPanels;
        bool bStopped;
    };
    for (const Case& c : {Case{0, 0, 2, true}, Case{1, 0, 4, true}, Case{2, 0, 6, false}, Case{100, 0, 6, false},
                          Case{1, 1, 2, true}, Case{100, 5, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "last row " << c.nLastRow << ", skip " << c.nSkip);
        PageIterMech pages(r->report, m_pDC.get(), c.nLastRow, c.nSkip);
        EXPECT_EQ(Walk(pages).size(), c.nPanels);
        EXPECT_EQ(pages.StoppedAtLastRow(), c.bStopped);
    }
}

TEST_F(PageFormatTest, TheCacheFormatsRowsWhenAskedAndRemembersWhereEachStarts) {
    auto r = Report(95, true, false);
    PageCache cache(r->report, m_pDC.get());
    InRepFr* pPage = cache.GetPage(2, 1);
    ASSERT_NE(pPage, nullptr);
    CString text;
    pPage->GetPageText(text);
    EXPECT_EQ(std::string(text.GetString()), "3b");
    // Rows up to the one asked for, no further.
    EXPECT_EQ(cache.GetKnownRowCount(), 3);
    EXPECT_FALSE(cache.IsComplete());
    EXPECT_EQ(cache.GetRowStartKey(1), 15u);
    EXPECT_EQ(cache.GetRowStartKey(2), 30u);
    EXPECT_EQ(cache.GetPanelCount(2), 2);
    EXPECT_EQ(cache.GetPage(0, 0), cache.GetPage(0, 0));
    EXPECT_EQ(cache.GetPage(0, 2), nullptr);
    EXPECT_EQ(cache.GetPage(7, 0), nullptr);
    EXPECT_TRUE(cache.IsComplete());
    EXPECT_EQ(cache.GetKnownRowCount(), 7);
    EXPECT_EQ(cache.GetRowStartKey(6), 90u);
}

// ---- zoom and page texts ----

class ZoomView : public IReportViewState {
public:
    BOOL IsShowingGuides() override { return FALSE; }
    BOOL IsPrinting() override { return FALSE; }
    void ScrollToTopAndInvalidate() override { ++scrolled; }
    void UpdateAllViewsRelayout() override { ++relaid; }
    int scrolled = 0;
    int relaid = 0;
};

TEST_F(PageFormatTest, ZoomingAPageSetsTheReportsZoomWithinItsLimits) {
    auto r = Report(10, false, false);
    auto pPage = Format(*r, FORM_PAGE_FIRST, nullptr);
    ZoomView view;
    pPage->ZoomTo(&view, ZOOM_FIT_WIDTH, 80);
    EXPECT_EQ(r->report.GetZoomMode(), ZOOM_FIT_WIDTH);
    EXPECT_EQ(r->report.GetZoomPercent(), 80);
    EXPECT_EQ(view.scrolled, 1);
    pPage->ZoomBy(&view, 150);
    EXPECT_EQ(r->report.GetZoomPercent(), 200);
    EXPECT_EQ(r->report.GetZoomMode(), ZOOM_PERCENT);
    pPage->ZoomBy(&view, -500);
    EXPECT_EQ(r->report.GetZoomPercent(), 20);
    r->report.SetScreenLayout(TRUE);
    pPage->ZoomBy(&view, 10);
    EXPECT_EQ(view.relaid, 1);
}

// ---- two open copies of a report ----

TEST_F(PageFormatTest, TwoReportFramesKeepTheirOwnReportValueProxies) {
    auto first = Report(10, false, false);
    auto second = Report(10, false, false);
    AtQuery* pFirstQuery = first->report.GetQueryMediator()->GetBoundQuery();
    AtQuery* pSecondQuery = second->report.GetQueryMediator()->GetBoundQuery();
    // The same layout in both copies: a report-level total of the column.
    std::vector<AtTextRPT*> segments;
    for (auto* p : {first.get(), second.get()}) {
        AtQuery& query = *p->report.GetQueryMediator()->GetBoundQuery();
        AtQCol* pColumn = insttest::AddGroupedColumn(query);
        AtTextFr* pTotal = insttest::NewText(SIZE{200, 50}, "", &m_font);
        segments.push_back(new AtTextRPT(ReportQColMediator(pColumn)));
        pTotal->AddSegment(segments.back());
        p->report.GetFooterFrame()->AddChild(pTotal, SIZE{300, 15});
        auto pPage = Format(*p, FORM_PAGE_FIRST, nullptr);
        ASSERT_NE(First(*pPage, pTotal), nullptr);
    }
    ASSERT_NE(segments[0]->GetProxy(), nullptr);
    ASSERT_NE(segments[1]->GetProxy(), nullptr);
    EXPECT_NE(segments[0]->GetProxy(), segments[1]->GetProxy());
    ASSERT_NE(ReportValueProxies::Find(pFirstQuery), nullptr);
    ASSERT_NE(ReportValueProxies::Find(pSecondQuery), nullptr);
    EXPECT_EQ(ReportValueProxies::Find(pFirstQuery)->GetCount(), 1);
    EXPECT_EQ(ReportValueProxies::Find(pSecondQuery)->GetCount(), 1);
    EXPECT_EQ(segments[1]->GetProxy()->GetUseCount(), 1);
    // The first copy closed: the second keeps its proxy.
    first.reset();
    EXPECT_EQ(ReportValueProxies::Find(pSecondQuery)->GetCount(), 1);
    EXPECT_EQ(segments[1]->GetProxy()->GetUseCount(), 1);
}

// ---- screen layout ----

class ClientView : public IReportViewState {
public:
    BOOL IsShowingGuides() override { return FALSE; }
    BOOL IsPrinting() override { return FALSE; }
    SIZE GetClientExtent(CDC*) override { return SIZE{900, 500}; }
};

TEST_F(PageFormatTest, InScreenLayoutTheBodyFillsTheViewAndNothingIsSuppressed) {
    auto r = Report(95, false);
    ClientView view;
    r->report.SetView(&view);
    r->report.SetScreenLayout(TRUE);
    // A data-bound form on the screen needs the record navigator of the
    // dialog controls: the cells show the first row here.
    r->pCell->SetGroupBinding(0, nullptr);
    AtRect* pNotFirst = insttest::BorderedBox(10, 10, 0);
    pNotFirst->SetDownSuppression(PAGE_NOT_FIRST);
    r->report.GetBodyFrame()->AddChild(pNotFirst, SIZE{0, 600});
    auto pPage = Format(*r, FORM_PAGE_FIRST, nullptr);
    EXPECT_EQ(pPage->GetSize().cy, 500);
    EXPECT_EQ(r->report.GetBodyFrame()->GetHeight(), 500);
    EXPECT_EQ(r->report.GetScreenPageExtent().cx, 900);
    EXPECT_TRUE(Shows(*pPage, pNotFirst));
    EXPECT_FALSE(Shows(*pPage, r->report.GetHeaderFrame()));
    EXPECT_FALSE(Shows(*pPage, r->report.GetFooterFrame()));
    EXPECT_TRUE(pPage->IsScreenLayoutPage());
}

// The report's page 1000 by 800 without margins, over a query fake of n
// rows; its body holds a list 700 high of boxes 60 high, one column per
// width, the first nKeys of them key columns. bodies: the columns' boxes.
AtListFr* AddBoxList(AtRepFr& report, UINT nRows, const std::vector<int>& widths, int nKeys,
                     std::vector<AtRepObj*>& bodies) {
    report.SetMargins(RECT{0, 0, 0, 0});
    report.SetPageSize(SIZE{1000, 800});
    report.BindQuery(insttest::QueryWithRows(nRows));
    auto* pList = new AtListFr(SIZE{1000, 700});
    pList->CopyGridLine(CLine());
    for (int nWidth : widths) {
        bodies.push_back(insttest::BorderedBox(nWidth, 60, RGB(0, 0, 0)));
        if (static_cast<int>(bodies.size()) <= nKeys) bodies.back()->SetKindCode(1);
        pList->AddColumn(bodies.back(), nullptr);
    }
    report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
    return pList;
}

// A list of five columns 300 wide on a page 1000 wide: every page row has
// three panels, each with the two key columns at its left (copies on the
// second and third) and the same rows; the pages below continue the list
// and the rows of the first panels hold every row once.
TEST_F(PageFormatTest, AListWiderThanThePageGivesEveryPageRowItsPanels) {
    AtRepFr report{AtRepFr::NewReport{}};
    std::vector<AtRepObj*> bodies;
    AtListFr* pList = AddBoxList(report, 30, {300, 300, 300, 300, 300}, 2, bodies);
    const std::vector<std::vector<AtRepObj*>> panels = {
        {bodies[0], bodies[1], bodies[2]}, {bodies[0], bodies[1], bodies[3]}, {bodies[0], bodies[1], bodies[4]}};
    PageIterMech pages(report, m_pDC.get(), 100, 0);
    std::vector<DWORD> rows;           // the rows of the first panels
    std::vector<DWORD> rowsOfPanel0;   // the current page row's
    int nPanel = 0;
    int nPageRow = -1;
    for (pages.First(); !pages.IsDone(); pages.Next()) {
        if (pages.GetRow() != nPageRow) {
            if (nPageRow >= 0) {
                EXPECT_EQ(nPanel, 3) << "page row " << nPageRow;
            }
            nPageRow = pages.GetRow();
            nPanel = 0;
        }
        auto* pInst = dynamic_cast<InListFr*>(First(*pages.Current(), pList));
        ASSERT_NE(pInst, nullptr);
        ASSERT_LT(nPanel, 3);
        std::vector<DWORD> keys;
        for (size_t n = 0; n < pInst->GetBandCount(); ++n) {
            auto* pRow = dynamic_cast<RowInst*>(pInst->GetBand(n));
            ASSERT_NE(pRow, nullptr);
            keys.push_back(pRow->GetKey());
            std::vector<AtRepObj*> shown;
            for (InRepObj* pCell : pRow->GetCells()) shown.push_back(pCell->GetLayoutObject());
            EXPECT_EQ(shown, panels[static_cast<size_t>(nPanel)]) << "row " << pRow->GetKey() << " panel " << nPanel;
        }
        ASSERT_FALSE(keys.empty());
        if (nPanel == 0) {
            rowsOfPanel0 = keys;
            rows.insert(rows.end(), keys.begin(), keys.end());
        } else {
            EXPECT_EQ(keys, rowsOfPanel0) << "panel " << nPanel;
        }
        EXPECT_EQ(pages.Current()->IsMoreAcross(), nPanel < 2);
        ++nPanel;
    }
    EXPECT_EQ(nPanel, 3);
    EXPECT_GT(nPageRow, 0);
    std::vector<DWORD> all(30);
    for (DWORD n = 0; n < 30; ++n) all[n] = n;
    EXPECT_EQ(rows, all);
}

// A column wider than the page has a panel of its own, and the panels go
// on to the columns after it.
TEST_F(PageFormatTest, AColumnWiderThanThePageGetsAPanelOfItsOwn) {
    AtRepFr report{AtRepFr::NewReport{}};
    std::vector<AtRepObj*> bodies;
    AtListFr* pList = AddBoxList(report, 3, {300, 1200, 300}, 0, bodies);
    PageIterMech pages(report, m_pDC.get(), 100, 0);
    std::vector<std::vector<AtRepObj*>> panels;
    for (pages.First(); !pages.IsDone() && panels.size() < 10; pages.Next()) {
        auto* pInst = dynamic_cast<InListFr*>(First(*pages.Current(), pList));
        ASSERT_NE(pInst, nullptr);
        auto* pRow = dynamic_cast<RowInst*>(pInst->GetFirstBand());
        ASSERT_NE(pRow, nullptr);
        panels.emplace_back();
        for (InRepObj* pCell : pRow->GetCells()) panels.back().push_back(pCell->GetLayoutObject());
    }
    EXPECT_EQ(panels, (std::vector<std::vector<AtRepObj*>>{{bodies[0]}, {bodies[1]}, {bodies[2]}}));
}

}  // namespace

namespace {

// A rectangle whose instance fails to form after a number of instances
// (a failing query, no memory).
class FailingRect : public AtRect {
public:
    explicit FailingRect(int nFailAt) : m_nFailAt(nFailAt) { SetSize(SIZE{50, 20}); }
    InRepObj* CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nMode,
                             int nExtra) override {
        if (++made == m_nFailAt) throw std::runtime_error("the instance cannot be formed");
        return AtRect::CreateInstance(pDC, room, pRow, pParent, nMode, nExtra);
    }
    int made = 0;

private:
    int m_nFailAt;
};

// A page whose forming fails part way leaves nothing behind (the leak
// checker sees every instance made before the failure deleted), and the
// report forms the same page again once the object forms.
TEST_F(PageFormatTest, APageThatFailsToFormDeletesWhatItMadeSoFar) {
    struct Case {
        const char* where;
        int nFailAt;
    };
    const Case cases[] = {{"header", 1}, {"cell", 1}, {"cell", 8}, {"footer", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " " + std::to_string(c.nFailAt));
        auto r = Report(95, false);
        auto* pFailing = new FailingRect(c.nFailAt);
        const std::string where = c.where;
        AtFormFr* pParent = where == "header" ? r->report.GetHeaderFrame()
                            : where == "footer" ? r->report.GetFooterFrame()
                                                : r->pCell;
        pParent->AddChild(pFailing, SIZE{0, 0});
        EXPECT_THROW(Format(*r, FORM_PAGE_FIRST, nullptr), std::runtime_error);
        auto pPage = Format(*r, FORM_PAGE_FIRST, nullptr);
        ASSERT_NE(pPage, nullptr);
        std::vector<InRepObj*> instances;
        pPage->CollectInstancesOf(pFailing, instances);
        EXPECT_EQ(instances.size(), where == "cell" ? 15u : 1u);
    }
}

}  // namespace
