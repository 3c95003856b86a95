// Crosstab titles and their band: the forest built from the columns'
// heading paths (only consecutive equal names share a title), the role
// bytes of leaves and nested titles, spans, widths, the panel split with the
// row headings repeated, the renumbering of the level formats, and the
// stored form through its build gate.
#include "layout/model/AtDetail.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/AtXColTitles.h"
#include "layout/model/AtXTitle.h"
#include "layout/model/XtabDefaultFormat.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "layout/model/tests/LayoutModelTestSupport.h"
#include "layout/model/tests/TextFrameTestSupport.h"
#include "query/mediators/ReportQColMediator.h"

#include "AtQCol.h"
#include "BuildNumbers.h"
#include "ZelArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// "A(x y) B" for a forest: each title's heading, its inner titles in
// brackets.
std::string Shape(const CObList& titles) {
    std::string out;
    for (POSITION pos = titles.GetHeadPosition(); pos != nullptr;) {
        auto* pTitle = static_cast<AtXTitleFr*>(titles.GetNext(pos));
        if (!out.empty()) out += ' ';
        out += pTitle->GetHeading().GetString();
        if (auto* pNested = dynamic_cast<AtXNestedTitleFr*>(pTitle)) out += "(" + Shape(pNested->GetInnerTitles()) + ")";
    }
    return out;
}

class XtabTitles : public ::testing::Test {
protected:
    XtabTitles() {
        m_pList = m_root.Add(new AtListFr(SIZE{2000, 300}));
        m_pBand = new AtXColumnTitles(TRUE);
        m_pList->AddColumn(m_pBand, nullptr);  // the list's band from now on
    }

    // A cell column whose heading path is the text ("|" separates the
    // edge values), its body of the role and width.
    AtDetail* Cell(const char* lpszPath, BYTE byRole = 3, int nWidth = 300) {
        auto pColumn = std::make_unique<AtQCol>(12, lpszPath, 20);
        pColumn->SetPathText(lpszPath);
        pColumn->SetFlags(1);
        auto* pText = new AtTextFr(SIZE{nWidth, 40}, ReportQColMediator(pColumn.get()), FALSE);
        pText->SetFormatRole(byRole);
        m_columns.push_back(std::move(pColumn));
        return m_pList->AddColumn(pText, nullptr);
    }
    // A row-heading column: a plain text column without a role.
    AtDetail* RowHeading(const char* lpszName, int nWidth) {
        auto pColumn = std::make_unique<AtQCol>(12, lpszName, 20);
        auto* pText = new AtTextFr(SIZE{nWidth, 40}, ReportQColMediator(pColumn.get()), FALSE);
        pText->SetKindCode(1);
        m_columns.push_back(std::move(pColumn));
        AtDetail* pColumnEntry = m_pList->AddColumn(pText, nullptr);
        pColumnEntry->SetNameAndFixed(lpszName, TRUE);
        return pColumnEntry;
    }
    void ClearColumns() {
        while (m_pList->GetColumnCount() > 0) {
            std::unique_ptr<AtRepObj> pBody(m_pList->GetColumnAt(0)->GetBody());
            m_pList->RemoveChild(pBody.get());
        }
    }
    // The band's titles rebuilt from every column.
    const CObList& Rebuild() {
        m_pBand->SyncWithColumns(*m_pList, 0, 0);
        return m_pBand->GetTitles();
    }
    AtXTitleFr* Top(int n) { return static_cast<AtXTitleFr*>(m_pBand->GetTitles().GetAt(m_pBand->GetTitles().FindIndex(n))); }
    static AtXTitleFr* Inner(AtXTitleFr* pTitle, int n) {
        const CObList& inner = static_cast<AtXNestedTitleFr*>(pTitle)->GetInnerTitles();
        return static_cast<AtXTitleFr*>(inner.GetAt(inner.FindIndex(n)));
    }

    laytest::FakeServices m_services;
    laytest::FakeTextServices m_text;
    std::vector<std::unique_ptr<AtQCol>> m_columns;
    laytest::FakeReportFrame m_root;
    AtListFr* m_pList = nullptr;
    AtXColumnTitles* m_pBand = nullptr;
};

TEST_F(XtabTitles, OnlyConsecutiveEqualNamesShareANestedTitle) {
    struct Case {
        std::vector<const char*> paths;
        const char* shape;
    };
    const Case cases[] = {
        {{"A|x", "A|y"}, "A(x y)"},
        {{"A|x", "B|y", "A|z"}, "A(x) B(y) A(z)"},
        {{"x"}, "x"},
        // Runs of separators count as one, and none make pieces at the ends.
        {{"||A||x|", "A|y"}, "A(x y)"},
        {{"P|A|x", "P|A|y", "P|z"}, "P(A(x y) z)"},
        // The last piece always makes a leaf of its own.
        {{"A|x", "A|x"}, "A(x x)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        ClearColumns();
        std::vector<AtDetail*> entries;
        for (const char* p : c.paths) entries.push_back(Cell(p));
        EXPECT_EQ(Shape(Rebuild()), c.shape);
        // The leaves head the columns in order, every title's parent is the
        // band, and each column finds its title.
        CObList leaves;
        for (POSITION pos = m_pBand->GetTitles().GetHeadPosition(); pos != nullptr;)
            static_cast<AtXTitleFr*>(m_pBand->GetTitles().GetNext(pos))->CollectTitles(leaves);
        ASSERT_EQ(leaves.GetCount(), static_cast<INT_PTR>(entries.size()));
        size_t n = 0;
        for (POSITION pos = leaves.GetHeadPosition(); pos != nullptr; ++n) {
            auto* pLeaf = static_cast<AtXTitleFr*>(leaves.GetNext(pos));
            EXPECT_EQ(pLeaf->GetTitledEntry(), entries[n]);
            EXPECT_EQ(pLeaf->GetParent(), m_pBand);
            EXPECT_EQ(m_pBand->FindTitleEntry(entries[n]), pLeaf);
        }
    }
}

TEST_F(XtabTitles, NestedTitlesTakeRolesFromElevenUp) {
    // P over (A over roles 3 and 5) and a leaf of a role-12 column.
    Cell("P|A|x", 3);
    Cell("P|A|y", 5);
    Cell("Q|B|z", 12);
    Rebuild();
    AtXTitleFr* pP = Top(0);
    AtXTitleFr* pA = Inner(pP, 0);
    EXPECT_EQ(Shape(m_pBand->GetTitles()), "P(A(x y)) Q(B(z))");
    EXPECT_EQ(pA->GetFormatRole(), 11);
    EXPECT_EQ(pP->GetFormatRole(), 12);
    AtXTitleFr* pB = Inner(Top(1), 0);
    EXPECT_EQ(Inner(pB, 0)->GetFormatRole(), 13);  // a role above 10 is stored plus 1
    EXPECT_EQ(pB->GetFormatRole(), 14);
    EXPECT_EQ(Top(1)->GetFormatRole(), 15);
    // Related titles: same level, depth and role.
    CObList related;
    m_pBand->CollectRelated(related, Inner(pA, 0));
    EXPECT_EQ(related.GetCount(), 1);
    EXPECT_TRUE(pA->HasRoleTitle());
    EXPECT_FALSE(pB->HasRoleTitle());
}

TEST_F(XtabTitles, SpansLevelsAndWidthsAtDepthThree) {
    AtDetail* pX = Cell("P|A|x", 3, 300);
    Cell("P|A|y", 3, 200);
    Cell("P|z", 3, 100);
    Cell("w", 3, 400);
    Rebuild();
    for (POSITION pos = m_pBand->GetTitles().GetHeadPosition(); pos != nullptr;)
        static_cast<AtXTitleFr*>(m_pBand->GetTitles().GetNext(pos))->SetInnerGap(10);
    AtXTitleFr* pP = Top(0);
    AtXTitleFr* pA = Inner(pP, 0);
    AtXTitleFr* pZ = Inner(pP, 1);
    AtXTitleFr* pW = Top(1);
    EXPECT_EQ(m_pBand->GetMaxLevel(), 3);
    struct Span {
        AtXTitleFr* pTitle;
        int nLevel, nSpan, nLeaves, nDepth;
    };
    for (const Span& s : {Span{Inner(pA, 0), 3, 1, 1, 1}, Span{pZ, 2, 2, 1, 1}, Span{pW, 1, 3, 1, 1},
                          Span{pA, 2, 1, 2, 2}, Span{pP, 1, 1, 3, 3}}) {
        SCOPED_TRACE(s.pTitle->GetHeading().GetString());
        EXPECT_EQ(s.pTitle->GetNestingLevel(), s.nLevel);
        EXPECT_EQ(s.pTitle->GetLevelSpan(), s.nSpan);
        EXPECT_EQ(s.pTitle->GetLeafCount(), s.nLeaves);
        EXPECT_EQ(s.pTitle->GetDepth(), s.nDepth);
    }
    // By level: P w, A z, x y.
    std::string byLevel;
    for (int n = 0; AtTitleFr* pTitle = m_pBand->GetTitleAt(n); ++n)
        byLevel += static_cast<AtXTitleFr*>(pTitle)->GetHeading().GetString();
    EXPECT_EQ(byLevel, "PwAzxy");
    EXPECT_EQ(m_pBand->GetTitleAt(-1), nullptr);
    // Widths: a leaf its column's, a nested title the sum plus the gaps.
    EXPECT_EQ(pA->GetTitleWidth(nullptr), 300 + 200 + 10);
    EXPECT_EQ(pP->GetTitleWidth(nullptr), 510 + 100 + 10);
    EXPECT_EQ(m_pBand->FindTitlePosition(pX), m_pBand->GetTitles().GetHeadPosition());
}

TEST_F(XtabTitles, AHiddenOnlyInnerTitleLeavesItsNestedTitleWithoutWidth) {
    AtDetail* pX = Cell("A|x", 3, 300);
    Cell("B|y", 3, 300);
    pX->GetBody()->SetHidden(TRUE);
    Rebuild();
    EXPECT_EQ(Inner(Top(0), 0)->GetTitleWidth(nullptr), 0);
    EXPECT_EQ(Top(0)->GetTitleWidth(nullptr), 0);
    EXPECT_TRUE(Top(0)->IsOwnerHidden());
    EXPECT_EQ(Top(1)->GetTitleWidth(nullptr), 300);
}

TEST_F(XtabTitles, PanelsRepeatTheRowHeadingAndAnOverwideColumnStandsAlone) {
    XtabPanelMetrics metrics;
    metrics.nListWidth = 1000;
    metrics.columnWidth = [](AtDetail& column) { return column.GetBody()->GetWidth(); };
    struct Case {
        const char* name;
        std::vector<int> cells;
        bool bRowHeading;
        const char* panels;
    };
    const Case cases[] = {
        {"two cells a panel", {300, 300, 300, 300, 300}, true, "R01|R23|R4"},
        {"an over-wide cell", {300, 1500, 300}, true, "R0|R1|R2"},
        {"an over-wide cell alone", {1500}, false, "0"},
        {"everything fits", {100, 100}, true, "R01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearColumns();
        std::vector<AtDetail*> cells;
        AtDetail* pRow = c.bRowHeading ? RowHeading("R", 200) : nullptr;
        for (int nWidth : c.cells) cells.push_back(Cell(("Y|" + std::to_string(cells.size())).c_str(), 3, nWidth));
        std::string got;
        for (const auto& panel : AtXColumnTitles::DividePanels(m_pList->GetColumns(), metrics)) {
            if (!got.empty()) got += '|';
            for (AtDetail* p : panel)
                got += p == pRow ? std::string("R")
                                 : std::to_string(std::find(cells.begin(), cells.end(), p) - cells.begin());
        }
        EXPECT_EQ(got, c.panels);
    }
    // The split builds the titles of every panel: the row heading gets a
    // title in each, the cells' year one nested title per panel.
    m_pBand->SplitIntoPanels(metrics, 0, 0);
    EXPECT_EQ(Shape(m_pBand->GetTitles()), "R Y(0 1)");
    ClearColumns();
    RowHeading("R", 200);
    for (int n = 0; n < 5; ++n) Cell(("Y|" + std::to_string(n)).c_str(), 3, 300);
    m_pBand->SplitIntoPanels(metrics, 0, 0);
    EXPECT_EQ(Shape(m_pBand->GetTitles()), "R Y(0 1) R Y(2 3) R Y(4)");
    EXPECT_FALSE(m_pBand->NeedsRebuild());
    // Below the first row of pages the split stays.
    m_pBand->SplitIntoPanels(metrics, 1, 0);
    EXPECT_EQ(m_pBand->GetTitles().GetCount(), 6);
}

TEST_F(XtabTitles, AClickSelectsTheTitlesGroupAndASecondClickItsColumns) {
    class Selection : public IReportSelection {
    public:
        void AddObject(AtRepObj* pObject) override { objects.push_back(pObject); }
        std::vector<AtRepObj*> objects;
    } selection;
    AtDetail* pX = Cell("A|x");
    AtDetail* pY = Cell("A|y");
    AtDetail* pZ = Cell("B|z");
    Rebuild();
    AtXTitleFr* pA = Top(0);
    AtXTitleFr* pB = Top(1);
    // A and B: same level, depth and role, one group.
    pA->SelectTitleGroup(selection, FALSE);
    EXPECT_TRUE(pA->IsGroupSelected() && pB->IsGroupSelected());
    EXPECT_EQ(selection.objects, (std::vector<AtRepObj*>{pX->GetBody(), pY->GetBody()}));
    EXPECT_FALSE(pX->GetBody()->IsDefaultFormatLinked());  // a group of two: no link
    selection.objects.clear();
    pA->SelectTitleGroup(selection, FALSE);
    EXPECT_FALSE(pA->IsGroupSelected() || pB->IsGroupSelected());
    EXPECT_EQ(selection.objects, (std::vector<AtRepObj*>{pX->GetBody(), pY->GetBody(), pZ->GetBody()}));
    EXPECT_TRUE(pZ->GetBody()->IsDefaultFormatLinked());
}

TEST_F(XtabTitles, FormatsGivenToTitlesHoldForTheTitlesOfLaterBuilds) {
    Cell("A|x");
    Cell("A|y");
    Rebuild();
    // A border given to a year-level title (linked, as a group selection
    // leaves it) is recorded under its role and level, and the titles of
    // the next build take it; its width is not recorded.
    AtXTitleFr* pA = Top(0);
    pA->SetDefaultFormatLink(TRUE);
    AtBorder border;
    border.SetAll(3, 0x0000FF);
    pA->SetBorder(border);
    pA->SetWidth(777);
    ASSERT_EQ(m_pBand->GetDefaultFormats().GetCount(), 1);
    auto* pEntry = static_cast<XtabDefaultFormat*>(m_pBand->GetDefaultFormats().GetHead());
    EXPECT_EQ(pEntry->GetRole(), 11);
    EXPECT_EQ(pEntry->GetLevel(), 1);
    EXPECT_EQ(pEntry->GetWidth(), 0);
    ClearColumns();
    Cell("B|z");
    Cell("C|w", 5);
    Rebuild();
    EXPECT_EQ(Shape(m_pBand->GetTitles()), "B(z) C(w)");
    EXPECT_TRUE(Top(0)->GetBorder(nullptr, FALSE).IsEqual(border));
    EXPECT_TRUE(Top(1)->GetBorder(nullptr, FALSE).IsEqual(border));  // role 11 as well
    EXPECT_FALSE(Inner(Top(0), 0)->GetBorder(nullptr, FALSE).IsEqual(border));

    // Pending title formats of a pivot: the level's titles over cells copy
    // the source's format and the level format is kept.
    CObList sources;
    auto* pSource = new AtTextFr(SIZE{100, 40}, CString("source"));
    AtPattrn pattern;
    pattern.Set(1, 0x00FF00, 0xFFFFFF);
    pSource->SetPattern(pattern);
    sources.AddTail(pSource);
    m_pBand->SetInsertionLevel(1);  // the sources format level 2
    m_pBand->ApplyPendingTitleFormats(sources);
    EXPECT_TRUE(sources.IsEmpty());
    EXPECT_EQ(Inner(Top(0), 0)->GetPattern(nullptr, FALSE).GetForeground(), 0x00FF00u);
    XtabDefaultFormat* pLevel = m_pBand->FindLevelFormat(2);
    ASSERT_NE(pLevel, nullptr);
    ASSERT_NE(pLevel->GetPattern(), nullptr);
    EXPECT_EQ(pLevel->GetPattern()->GetForeground(), 0x00FF00u);
}

TEST_F(XtabTitles, ShiftingLevelsRenumbersTheBandsDefaultFormats) {
    Cell("P|A|x", 3);
    Rebuild();
    AtXTitleFr* pP = Top(0);
    AtXTitleFr* pA = Inner(pP, 0);
    AtXTitleFr* pX = Inner(pA, 0);
    struct Case {
        int nLevel, nDelta;
        const char* after;  // role/level of each entry, in table order
    };
    const Case cases[] = {
        {2, 1, "13/1 11/3 3/4"},
        {3, -1, "11/1 3/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        m_pBand->ClearDefaultFormats();
        for (AtXTitleFr* pTitle : {pP, pA, pX}) m_pBand->AddDefaultFormat(pTitle);
        m_pBand->ShiftLevelFormats(c.nLevel, c.nDelta);
        std::string got;
        for (POSITION pos = m_pBand->GetDefaultFormats().GetHeadPosition(); pos != nullptr;) {
            auto* pEntry = static_cast<XtabDefaultFormat*>(m_pBand->GetDefaultFormats().GetNext(pos));
            if (!got.empty()) got += ' ';
            got += std::to_string(pEntry->GetRole()) + "/" + std::to_string(pEntry->GetLevel());
        }
        EXPECT_EQ(got, c.after);
    }
}

TEST_F(XtabTitles, TheForestReadsBackWithItsOuterLinksAndValuePatterns) {
    Cell("A|x");
    Cell("A|y");
    Rebuild();
    Inner(Top(0), 1)->SetText("0.00");
    // The cells' query columns belong to no query here: stored unbound.
    for (int n = 0; n < m_pList->GetColumnCount(); ++n) {
        auto* pBody = static_cast<AtTextFr*>(m_pList->GetColumnAt(n)->GetBody());
        for (POSITION pos = pBody->GetSegments().GetHeadPosition(); pos != nullptr;)
            static_cast<AtTextSeg*>(pBody->GetSegments().GetNext(pos))->GetColumnMediator().SetQCol(nullptr);
    }
    const zeltest::Bytes bytes = zeltest::StoreObject(m_pList);
    const auto pRead = laytest::ReadReportObject<AtListFr>(bytes);
    ASSERT_NE(pRead, nullptr);
    auto* pBand = dynamic_cast<AtXColumnTitles*>(pRead->GetTitleBand());
    ASSERT_NE(pBand, nullptr);
    EXPECT_EQ(Shape(pBand->GetTitles()), "A(x y)");
    auto* pA = static_cast<AtXTitleFr*>(pBand->GetTitles().GetHead());
    AtXTitleFr* pY = Inner(pA, 1);
    EXPECT_EQ(pY->GetOuterTitle(), pA);
    EXPECT_EQ(pY->GetParent(), pBand);
    EXPECT_EQ(pY->GetText(), "0.00");
    EXPECT_EQ(pY->GetNestingLevel(), 2);
    EXPECT_EQ(zeltest::StoreObject(pRead.get()), bytes);

    // A title of a file older than build 15894 has no pattern.
    AtXTitleFr lone("2021", nullptr);
    lone.SetText("0000");
    zeltest::Bytes one = zeltest::StoreObject(&lone);
    const auto pNow = laytest::ReadReportObject<AtXTitleFr>(one);
    ASSERT_NE(pNow, nullptr);
    EXPECT_EQ(pNow->GetText(), "0000");
    one.resize(one.size() - 5);  // the pattern's length byte and its 4 characters
    const auto pOld = laytest::ReadReportObject<AtXTitleFr>(one, ZEL_BUILD_XTITLE_VALUE_PATTERN - 1);
    ASSERT_NE(pOld, nullptr);
    EXPECT_EQ(pOld->GetText(), "");
    EXPECT_EQ(pOld->GetHeading(), "2021");
}

}  // namespace
