// A crosstab report over the sample catalog on SQLite and PostgreSQL: the
// revenue by region (rows) and by order year and product line (two column
// levels), run through the crosstab query and formatted as page 1 of a
// crosstab list. The titles nest the lines under their years; every cell
// shows the plain SQL pivot's revenue formatted with the cell's display
// format; the page's tree and its picture match their goldens; every cell
// shows its whole text on pixels and on tenths of a millimetre.
#include "output/instances/tests/engine/XtabSampleReport.h"

#include "output/instances/InListFr.h"
#include "output/instances/InTextFr.h"
#include "output/instances/InXListFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/InstanceTestSupport.h"

#include "layout/format/DisplayValueFormat.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/AtXColTitles.h"
#include "layout/model/AtXTitle.h"
#include "layout/model/ReportInstanceFactory.h"
#include "layout/model/tests/LayoutModelTestSupport.h"
#include "query/mediators/ReportQueryMediator.h"

#include "DetailSpec.h"
#include "GdiObjects.h"
#include "query/xtab/AtXtabQuery.h"
#include "platform/gdi/tests/GdiTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace sqlq;

namespace {

// A text golden: written once with ZEL_WRITE_GOLDENS=1, compared after.
void ExpectMatchesTextGolden(const std::string& text, const std::string& name) {
    const std::string path = std::string(ZEL_GOLDEN_DIR) + "/" + name + ".txt";
    if (std::getenv("ZEL_WRITE_GOLDENS") != nullptr) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no golden " << path << " (make it with ZEL_WRITE_GOLDENS=1)";
    std::ostringstream want;
    want << in.rdbuf();
    EXPECT_EQ(text, want.str()) << "golden " << path;
}

class XtabReportPage : public insttest::XtabSampleTest {
protected:
    void SetUp() override {
        XtabSampleTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_temporaryFiles = std::make_unique<TemporaryFilesFolder>("zel-xtab-page");
        m_text.border.SetAll(1, 0x000000);
    }
    void TearDown() override {
        DropReport();
        m_temporaryFiles.reset();
        XtabSampleTest::TearDown();
    }

    // The crosstab of the revenue by region and by year and line, run, in
    // the fake report frame.
    void BuildReport() {
        std::unique_ptr<AtListFr> list = MakeRevenueCrosstab(m_text.font, m_nCells);
        if (list == nullptr) return;
        m_root.Add(list.release());
        m_pListFrame = static_cast<AtListFr*>(m_root.children.back());
    }

    void DropReport() {
        if (m_pListFrame != nullptr) m_pListFrame->GetQueryMediator()->DeleteQuery();
        m_pListFrame = nullptr;
        for (AtRepObj* p : m_root.children) delete p;
        m_root.children.clear();
    }

    static std::string TextOf(InRepObj* pInstance) {
        auto* pText = dynamic_cast<InTextFr*>(pInstance);
        std::string text = pText != nullptr ? std::string(pText->GetText().GetString()) : "?";
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    laytest::FakeServices m_services;
    insttest::DrawingTextServices m_text;
    laytest::FakeReportFrame m_root;
    std::unique_ptr<CDC> m_dc = CDC::CreateImage(800, 800);
    AtListFr* m_pListFrame = nullptr;
    int m_nCells = 0;
    std::unique_ptr<TemporaryFilesFolder> m_temporaryFiles;
};

TEST_P(XtabReportPage, PageOneShowsThePlainPivotUnderNestedYearAndLineTitles) {
    BuildReport();
    ASSERT_NE(m_pListFrame, nullptr);
    ASSERT_GT(m_nCells, 4);
    auto* pBand = dynamic_cast<AtXColumnTitles*>(m_pListFrame->GetTitleBand());
    ASSERT_NE(pBand, nullptr) << "a crosstab list gets the crosstab band";
    std::unique_ptr<InListFr> pPage(static_cast<InListFr*>(
        m_pListFrame->FormatListInstance(m_dc.get(), POINT{0, 0}, 0, nullptr, FORM_PAGE_FIRST, nullptr)));
    ASSERT_NE(pPage, nullptr);
    ASSERT_NE(dynamic_cast<InXListFr*>(pPage.get()), nullptr);
    auto* pTitles = dynamic_cast<InXColumnTitles*>(pPage->GetTitleBand());
    ASSERT_NE(pTitles, nullptr);
    EXPECT_EQ(pBand->GetMaxLevel(), 2);

    // The tree: the titles level by level with their places, then the rows.
    std::ostringstream tree;
    for (int nLevel = 1; nLevel <= 2; ++nLevel) {
        std::vector<InRepObj*> level;
        pTitles->CollectLevel(nLevel, level);
        tree << "level " << nLevel << ":";
        for (InRepObj* p : level)
            tree << " [" << TextOf(p) << " x=" << p->GetPosition().x << " y=" << p->GetPosition().y
                 << " w=" << p->GetWidth() << "]";
        tree << '\n';
    }
    // Each cell's leaf names its line, its year the nested title above it.
    std::vector<std::pair<std::string, std::string>> heads;
    for (int n = 1; n < m_pListFrame->GetColumnCount(); ++n) {
        auto* pLeaf = static_cast<AtXTitleFr*>(pBand->FindTitleEntry(m_pListFrame->GetColumnAt(n)));
        ASSERT_NE(pLeaf, nullptr);
        ASSERT_NE(pLeaf->GetOuterTitle(), nullptr);
        heads.emplace_back(pLeaf->GetOuterTitle()->GetHeading().GetString(), pLeaf->GetHeading().GetString());
        EXPECT_EQ(pLeaf->GetFormatRole(), 1);
        EXPECT_EQ(pLeaf->GetOuterTitle()->GetFormatRole(), 11);
    }
    const auto pivot = PlainPivot();
    ASSERT_EQ(pPage->GetBandCount(), pivot.size());
    size_t nRow = 0;
    for (const auto& [region, byHead] : pivot) {
        SCOPED_TRACE(region);
        auto* pRow = dynamic_cast<RowInst*>(pPage->GetBand(nRow++));
        ASSERT_NE(pRow, nullptr);
        ASSERT_EQ(pRow->GetCells().size(), heads.size() + 1);
        EXPECT_EQ(TextOf(pRow->GetCells()[0]), region);
        tree << "row " << pRow->GetKey() << ": " << region;
        for (size_t c = 0; c < heads.size(); ++c) {
            const std::string want = FormattedCell(*m_pListFrame, byHead, heads[c]);
            EXPECT_EQ(TextOf(pRow->GetCells()[c + 1]), want) << heads[c].first << " " << heads[c].second;
            tree << " | " << TextOf(pRow->GetCells()[c + 1]);
        }
        tree << '\n';
    }
    ExpectMatchesTextGolden(tree.str(), "xtab-page1-tree");

    const int nWidth = pPage->GetWidth();
    std::unique_ptr<CDC> pImage = CDC::CreateImage(nWidth, 300);
    pImage->FillRect(RECT{0, 0, nWidth, 300}, CBrush(0xFFFFFF));
    pPage->Draw(pImage.get());
    gditest::ExpectMatchesGolden(*pImage, "xtab-page1");
}

// Every cell shows its whole text on the screen's pixels and on the tenths
// of a millimetre that pages are formatted in, at two zooms: a layout unit
// is a different length on each, and the rows follow the texts' heights.
TEST_P(XtabReportPage, EveryCellShowsItsWholeTextOnEachMapping) {
    struct Mapping {
        const char* name;
        std::unique_ptr<CDC> (*make)();
    };
    const Mapping mappings[] = {
        {"pixels", [] { return CDC::CreateImage(800, 800); }},
        {"tenths of a millimetre", [] { return insttest::TenthMmImage(800, 800); }},
        {"tenths of a millimetre at 200%", [] { return insttest::TenthMmImage(800, 800, 200); }},
    };
    for (const Mapping& mapping : mappings) {
        SCOPED_TRACE(mapping.name);
        // A new list each time: a frame keeps the font of the device it
        // was first formatted on.
        DropReport();
        BuildReport();
        ASSERT_NE(m_pListFrame, nullptr);
        std::unique_ptr<CDC> pDC = mapping.make();
        std::unique_ptr<InListFr> pPage(static_cast<InListFr*>(
            m_pListFrame->FormatListInstance(pDC.get(), POINT{0, 0}, 0, nullptr, FORM_PAGE_FIRST, nullptr)));
        ASSERT_NE(pPage, nullptr);
        ExpectCellTextsWhole(*pPage, *pDC);
    }
}

// A value format pattern on a year's title: the heading is made again from
// the year through it, and the pattern outlives the rebuild of the titles
// when the page is formatted again.
TEST_P(XtabReportPage, AYearTitleShowsItsValueThroughItsPattern) {
    BuildReport();
    ASSERT_NE(m_pListFrame, nullptr);
    auto* pBand = dynamic_cast<AtXColumnTitles*>(m_pListFrame->GetTitleBand());
    ASSERT_NE(pBand, nullptr);
    std::unique_ptr<InListFr> pFirst(static_cast<InListFr*>(
        m_pListFrame->FormatListInstance(m_dc.get(), POINT{0, 0}, 0, nullptr, FORM_PAGE_FIRST, nullptr)));
    auto* pYear = static_cast<AtXTitleFr*>(pBand->FindTitleEntry(m_pListFrame->GetColumnAt(1)))->GetOuterTitle();
    ASSERT_NE(pYear, nullptr);
    const std::string year = pYear->GetHeading().GetString();
    EXPECT_EQ(pYear->GetValueType(), 0);  // a number
    EXPECT_EQ(std::string(pYear->GetValueAsLiteral().GetString()), year);
    pYear->SetText("0.0");
    std::unique_ptr<InListFr> pAgain(static_cast<InListFr*>(
        m_pListFrame->FormatListInstance(m_dc.get(), POINT{0, 0}, 0, nullptr, FORM_PAGE_FIRST, nullptr)));
    auto* pNewYear = static_cast<AtXTitleFr*>(pBand->FindTitleEntry(m_pListFrame->GetColumnAt(1)))->GetOuterTitle();
    ASSERT_NE(pNewYear, nullptr);
    EXPECT_EQ(pNewYear->GetText(), "0.0");
    std::vector<InRepObj*> years;
    static_cast<InXColumnTitles*>(pAgain->GetTitleBand())->CollectLevel(1, years);
    ASSERT_GT(years.size(), 1u);
    EXPECT_EQ(TextOf(years[1]), year + ".0");
    EXPECT_EQ(std::string(pNewYear->GetHeading().GetString()), year + ".0");
}

INSTANTIATE_TEST_SUITE_P(Engines, XtabReportPage, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
