// The crosstab title band laid out for list instances without a database:
// the panels of a crosstab wider than the page each start with the row
// heading's title, a column wider than the page gets a panel of its own,
// the level and the upper half under a point, the drop rules of the
// crosstab list, and the band's HTML rows with their spans.
#include "output/instances/InListFr.h"
#include "output/instances/InXListFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/InstanceHtmlTestSupport.h"
#include "output/instances/tests/RecordedSelection.h"

#include "layout/model/AtDetail.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtXColTitles.h"
#include "layout/model/AtXTitle.h"
#include "layout/model/tests/LayoutModelTestSupport.h"
#include "query/mediators/ReportQColMediator.h"

#include "AtQCol.h"
#include "GdiDC.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

class XtabBandLayout : public ::testing::Test {
protected:
    void SetUp() override {
        InstallInstanceServices();
        m_pList = m_root.Add(new AtListFr(SIZE{1000, 600}));
        m_pList->CopyGridLine(CLine());  // no grid: no gaps
        m_pBand = new AtXColumnTitles(TRUE);
        m_pList->AddColumn(m_pBand, nullptr);
    }
    AtTextFr* Text(const char* lpszPath, int nWidth, BYTE byRole) {
        auto pColumn = std::make_unique<AtQCol>(12, lpszPath, 20);
        pColumn->SetPathText(lpszPath);
        pColumn->SetFlags(byRole != 0 ? 1 : 0);
        auto* pText = new AtTextFr(SIZE{nWidth, 40}, ReportQColMediator(pColumn.get()), FALSE);
        pText->SetFont(m_text.font);
        pText->SetFormatRole(byRole);
        pText->SetKindCode(1);
        m_columns.push_back(std::move(pColumn));
        return pText;
    }
    AtDetail* RowHeading() {
        AtDetail* p = m_pList->AddColumn(Text("Region", 200, 0), nullptr);
        p->SetNameAndFixed("Region", TRUE);
        return p;
    }
    AtDetail* Cell(const char* lpszPath, int nWidth = 300) { return m_pList->AddColumn(Text(lpszPath, nWidth, 3), nullptr); }

    // The band's instance over a list instance whose panel starts at the
    // column: "Region Y(0 1)" for its titles, level by level.
    std::string Panel(AtDetail* pFirst, int nPagingMode) {
        InXListFr list(m_dc.get(), m_pList, POINT{0, 0}, 0, nullptr);
        list.SetFirstColumn(pFirst);
        DWORD dwRow = 0;
        std::unique_ptr<InRepObj> pInst(m_pBand->CreateInstance(m_dc.get(), SIZE{0, 0}, &dwRow, &list, nPagingMode, 0));
        auto* pBand = dynamic_cast<InXColumnTitles*>(pInst.get());
        if (pBand == nullptr) return "no band";
        std::string out;
        for (int nLevel = 1; nLevel <= m_pBand->GetMaxLevel(); ++nLevel) {
            std::vector<InRepObj*> level;
            pBand->CollectLevel(nLevel, level);
            if (nLevel > 1) out += " /";
            for (InRepObj* p : level) {
                CString heading = static_cast<AtXTitleFr*>(p->GetLayoutObject())->GetHeading();
                out += (out.empty() ? "" : " ") + std::string(heading.GetString()) + "@" +
                       std::to_string(p->GetPosition().x);
            }
        }
        return out;
    }

    laytest::FakeServices m_services;
    insttest::DrawingTextServices m_text;
    laytest::FakeReportFrame m_root;  // page layout
    std::unique_ptr<CDC> m_dc = CDC::CreateImage(400, 400);
    std::vector<std::unique_ptr<AtQCol>> m_columns;
    AtListFr* m_pList = nullptr;
    AtXColumnTitles* m_pBand = nullptr;
};

TEST_F(XtabBandLayout, EveryPanelRepeatsTheRowHeadingTitle) {
    AtDetail* pRegion = RowHeading();
    std::vector<AtDetail*> cells;
    for (const char* p : {"Y|0", "Y|1", "Y|2", "Y|3", "Y|4"}) cells.push_back(Cell(p));
    EXPECT_EQ(Panel(pRegion, 0), "Region@0 Y@200 / 0@200 1@500");
    EXPECT_EQ(m_pBand->GetTitles().GetCount(), 6);  // three panels: Region Y(..) each
    // The next panels start with a repeat copy of the row heading, as the
    // rows place one at the left of each panel.
    AtDetail* pCopy = m_pList->InsertRepeatCopy(*pRegion, cells[2]);
    EXPECT_EQ(Panel(pCopy, 2), "Region@0 Y@200 / 2@200 3@500");
    AtDetail* pCopy2 = m_pList->InsertRepeatCopy(*pRegion, cells[4]);
    EXPECT_EQ(Panel(pCopy2, 2), "Region@0 Y@200 / 4@200");
}

TEST_F(XtabBandLayout, AColumnWiderThanThePageGetsAPanelOfItsOwn) {
    AtDetail* pRegion = RowHeading();
    Cell("A|x");
    AtDetail* pWide = Cell("B|y", 1500);
    AtDetail* pLast = Cell("C|z");
    EXPECT_EQ(Panel(pRegion, 0), "Region@0 A@200 / x@200");
    EXPECT_EQ(Panel(m_pList->InsertRepeatCopy(*pRegion, pWide), 2), "Region@0 B@200 / y@200");
    EXPECT_EQ(Panel(m_pList->InsertRepeatCopy(*pRegion, pLast), 2), "Region@0 C@200 / z@200");
}

TEST_F(XtabBandLayout, LevelsAndUpperHalvesUnderAPoint) {
    AtDetail* pRegion = RowHeading();
    Cell("A|x");
    Cell("A|y");
    InXListFr list(m_dc.get(), m_pList, POINT{0, 0}, 0, nullptr);
    list.SetFirstColumn(pRegion);
    DWORD dwRow = 0;
    std::unique_ptr<InRepObj> pInst(m_pBand->CreateInstance(m_dc.get(), SIZE{0, 0}, &dwRow, &list, 0, 0));
    auto* pBand = dynamic_cast<InXColumnTitles*>(pInst.get());
    ASSERT_NE(pBand, nullptr);
    std::vector<InRepObj*> inner;
    pBand->CollectLevel(2, inner);
    ASSERT_EQ(inner.size(), 2u);
    const POINT top = inner[1]->GetPosition();
    const int h = inner[1]->GetHeight();
    ASSERT_GT(top.y, 0);
    ASSERT_GT(h, 4);
    // The band is as high as its two levels.
    EXPECT_EQ(pBand->GetHeight() - pBand->GetInsets().top - pBand->GetInsets().bottom, top.y + h);
    EXPECT_EQ(pBand->GetLevelAt(top.y - 1), 1);
    EXPECT_EQ(pBand->GetLevelAt(top.y + 1), 1);  // the row heading spans both levels and comes first
    EXPECT_TRUE(pBand->IsInTitleUpperHalf(POINT{top.x + 5, top.y + 1}));
    EXPECT_FALSE(pBand->IsInTitleUpperHalf(POINT{top.x + 5, top.y + h - 1}));
    EXPECT_EQ(pBand->NearestTitle(POINT{top.x + 10, top.y + 2}), inner[1]);
    EXPECT_EQ(pBand->GetLevelAt(top.y + h + 50), 0);

    // How far separators run: the first inner title's reaches through its
    // outer title to the band's top, a later one only over its own level.
    const int h1 = m_pBand->GetLevelHeight(m_dc.get(), 1);
    const int h2 = m_pBand->GetLevelHeight(m_dc.get(), 2);
    EXPECT_EQ(h1, top.y);
    auto* pA = static_cast<AtXTitleFr*>(m_pBand->GetTitleAt(1));
    auto* pX = static_cast<AtXTitleFr*>(inner[0]->GetLayoutObject());
    auto* pY = static_cast<AtXTitleFr*>(inner[1]->GetLayoutObject());
    ASSERT_EQ(pX->GetOuterTitle(), pA);
    EXPECT_EQ(pX->GetOffsetInOuter(m_dc.get()), h1 + h2);
    EXPECT_EQ(pY->GetOffsetInOuter(m_dc.get()), h2);
    EXPECT_EQ(pA->GetOffsetInOuter(m_dc.get()), h1);
    EXPECT_EQ(pX->GetTitleOffset(m_dc.get()), h1 + h2);
    EXPECT_EQ(pA->GetTitleOffset(m_dc.get()), h1);

    // Drops: new columns only as text frames without a role; title levels
    // only as crosstab titles.
    CObList texts;
    std::unique_ptr<AtTextFr> pPlain(new AtTextFr(SIZE{100, 40}));
    texts.AddTail(pPlain.get());
    int nMode = 1;
    EXPECT_TRUE(InXListFr::CanDropObjects(nMode, texts));
    pPlain->SetFormatRole(2);
    EXPECT_FALSE(InXListFr::CanDropObjects(nMode, texts));
    nMode = 2;
    EXPECT_TRUE(InXListFr::CanDropObjects(nMode, texts));
    EXPECT_EQ(nMode, 0);
}

// A crosstab's column zone is the upper half of each heading, and a press
// there stays the heading's own; the strip at its left edge beside the
// titles takes every title (the row heading's title, first, spans every
// level, so the level there is the first).
TEST_F(XtabBandLayout, TheHeadingsUpperHalvesAreTheColumnZoneAndTheLeftEdgeTakesTheTitles) {
    AtDetail* pRegion = RowHeading();
    Cell("A|x");
    Cell("A|y");
    InXListFr list(m_dc.get(), m_pList, POINT{0, 0}, 0, nullptr);
    list.SetFirstColumn(pRegion);
    DWORD dwRow = 0;
    auto* pBand = dynamic_cast<InXColumnTitles*>(m_pBand->CreateInstance(m_dc.get(), SIZE{0, 0}, &dwRow, &list, 0, 0));
    ASSERT_NE(pBand, nullptr);
    list.SetTitleBand(pBand);
    const SIZE bar{20, 18};
    list.SetSelectionZoneBar(bar);
    std::vector<InRepObj*> inner;
    pBand->CollectLevel(2, inner);
    ASSERT_EQ(inner.size(), 2u);
    // A point of a title instance in the list's client space, and the same
    // point as the press gets it (the parent's space).
    POINT bandOrigin{0, 0};
    pBand->ToClientPoint(bandOrigin);
    POINT listOrigin{0, 0};
    list.ToClientPoint(listOrigin);
    auto inList = [&](const InRepObj& title, int dx, int dy) {
        return POINT{title.GetPosition().x + dx - bandOrigin.x, title.GetPosition().y + dy - bandOrigin.y};
    };
    auto press = [&](const POINT& client) {
        RecordedSelection selection;
        EXPECT_TRUE(list.OnLButtonDown(selection, POINT{client.x - listOrigin.x, client.y - listOrigin.y}));
        return selection;
    };
    const InRepObj& y = *inner[1];
    int nZone = -1;
    EXPECT_TRUE(list.HitSelectionZone(inList(y, 5, 1), bar, nZone));
    EXPECT_EQ(nZone, LIST_ZONE_COLUMN);
    EXPECT_FALSE(list.HitSelectionZone(inList(y, 5, y.GetHeight() - 2), bar, nZone));
    // The press in the upper half selects that heading, not its column.
    using Picked = std::pair<AtRepObj*, DWORD>;
    const RecordedSelection heading = press(inList(y, 5, 1));
    EXPECT_TRUE(heading.objects.empty());
    ASSERT_EQ(heading.instances.size(), 1u);
    EXPECT_EQ(heading.instances[0].first, y.GetLayoutObject());

    // The left edge in the row heading title's lower half: every title.
    InRepObj& region = *pBand->GetChild(0);
    auto* pRegionTitle = dynamic_cast<AtXTitleFr*>(region.GetLayoutObject());
    ASSERT_NE(pRegionTitle, nullptr);
    ASSERT_EQ(pRegionTitle->GetHeading(), "Region");
    const POINT edge = inList(region, 3, region.GetHeight() - 2);
    EXPECT_TRUE(list.HitSelectionZone(edge, bar, nZone));
    EXPECT_EQ(nZone, LIST_ZONE_ROW);
    const RecordedSelection titles = press(edge);
    std::vector<AtRepObj*> every;
    for (int n = 0; n < pBand->GetChildCount(); ++n) every.push_back(pBand->GetChild(n)->GetLayoutObject());
    EXPECT_EQ(every.size(), 4u);
    EXPECT_EQ(titles.objects, every);
    EXPECT_FALSE(titles.bRows);
    // In its upper half the press is the row heading title's own.
    const RecordedSelection own = press(inList(region, 3, 1));
    EXPECT_EQ(own.instances, (std::vector<Picked>{{region.GetLayoutObject(), region.GetKey()}}));
}

// Three levels: one HTML row each; the row heading spans all three rows,
// a title its leaves' columns, and a span of 1 writes nothing.
TEST_F(XtabBandLayout, TheHtmlHasARowPerLevelWithTheTitlesSpans) {
    AtDetail* pRegion = RowHeading();
    for (const char* p : {"A|p|x", "A|p|y", "A|q|z", "B|r|w"}) Cell(p, 100);
    InXListFr list(m_dc.get(), m_pList, POINT{0, 0}, 0, nullptr);
    list.SetFirstColumn(pRegion);
    DWORD dwRow = 0;
    std::unique_ptr<InRepObj> pInst(m_pBand->CreateInstance(m_dc.get(), SIZE{0, 0}, &dwRow, &list, 0, 0));
    ASSERT_NE(dynamic_cast<InXColumnTitles*>(pInst.get()), nullptr);
    ASSERT_EQ(m_pBand->GetMaxLevel(), 3);
    insttest::RecordingWriter writer;
    pInst->WriteHtmlCell(writer);
    // Each cell as its spans and its text: "<td rowspan=3 ...>Region" as
    // "3,1 Region".
    std::string rows;
    const std::string html = writer.out.str();
    const std::regex cell("<tr>\\n|<td( rowspan=(\\d+))?( colspan=(\\d+))?[^>]*><font [^>]*>([^<]*)</font>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), cell); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (m[0] == "<tr>\n") {
            rows += rows.empty() ? "|" : " |";
            continue;
        }
        rows += " " + (m[2].matched ? m[2].str() : "1") + "," + (m[4].matched ? m[4].str() : "1") + " " + m[5].str();
    }
    EXPECT_EQ(rows, "| 3,1 Region 1,3 A 1,1 B | 1,2 p 1,1 q 1,1 r | 1,1 x 1,1 y 1,1 z 1,1 w");
    EXPECT_EQ(std::count(html.begin(), html.end(), '\n'), 3 + 3 + 10);  // <tr>, </tr>, a line per cell
}

}  // namespace
