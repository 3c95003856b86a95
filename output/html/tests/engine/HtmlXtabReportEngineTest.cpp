// The sample crosstab report (the revenue by region, order year and product
// line) published as HTML on SQLite and PostgreSQL: the file set matches one
// golden folder byte for byte on both engines, every file is well formed,
// the title rows nest the lines under their years with row and column
// spans, and every data row's cells are the plain SQL pivot's sums as the
// cells format them.
#include "output/instances/tests/engine/XtabSampleReport.h"

#include "output/html/HtmlPublisher.h"
#include "output/instances/tests/InTextFrTestSupport.h"

#include "../HtmlTestSupport.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/tests/LayoutModelTestSupport.h"

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The table rows that open with the line, each as its cells' texts.
std::vector<std::vector<std::string>> Rows(const std::string& html, const std::string& opening) {
    const std::string begin = "\r\n" + opening + "\r\n";
    std::vector<std::vector<std::string>> rows;
    for (size_t at = html.find(begin); at != std::string::npos; at = html.find(begin, at)) {
        at += begin.size();
        const size_t end = html.find("</tr>", at);
        rows.push_back(htmltest::FontTexts(html.substr(at, end - at)));
        at = end;
    }
    return rows;
}

// The spans of the title cell showing the text: "rowspan colspan", each 1
// when not written.
std::string SpansOf(const std::string& html, const std::string& text) {
    const std::regex cell("<td( rowspan=(\\d+))?( colspan=(\\d+))?[^>]*><font [^>]*>" + text + "</font>");
    std::smatch match;
    if (!std::regex_search(html, match, cell)) return "none";
    return (match[2].matched ? match[2].str() : "1") + " " + (match[4].matched ? match[4].str() : "1");
}

class HtmlXtabReport : public insttest::XtabSampleTest {
protected:
    void SetUp() override {
        XtabSampleTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        std::unique_ptr<AtListFr> list = MakeRevenueCrosstab(m_text.font, m_nCells);
        if (list == nullptr) return;
        m_report.SetMargins(RECT{0, 0, 0, 0});
        // Wide enough for every cell on one panel.
        m_report.SetPageSize(SIZE{list->GetWidth() + 200, 1400});
        m_report.GetHeaderFrame()->SetSize(SIZE{list->GetWidth() + 200, 50});
        m_report.GetFooterFrame()->SetSize(SIZE{list->GetWidth() + 200, 50});
        CLine grid;
        grid.SetStyleAndColour(1, 0x000000);
        list->CopyGridLine(grid);
        list->SetGridFlags(TRUE, FALSE, TRUE, TRUE);
        m_pList = list.release();
        m_report.GetBodyFrame()->AddChild(m_pList, SIZE{100, 0});
    }
    void TearDown() override {
        if (m_pList != nullptr) m_pList->GetQueryMediator()->DeleteQuery();
        fs::remove_all(m_folder);
        XtabSampleTest::TearDown();
    }

    laytest::FakeServices m_services;
    insttest::DrawingTextServices m_text;
    AtRepFr m_report{AtRepFr::NewReport{}};
    AtListFr* m_pList = nullptr;
    int m_nCells = 0;
    fs::path m_folder = htmltest::NewFolder(std::string("xtab-report-") + GetParam());
};

TEST_P(HtmlXtabReport, TheFilesMatchTheGoldenFolderAndTheCellsThePlainPivot) {
    ASSERT_NE(m_pList, nullptr);
    HtmlPublisher publisher(m_report, "Revenue", HtmlReportInfo{"revenue", "sample", fs::path()});
    publisher.SetGeneratorText("test");
    publisher.Publish(m_folder, "xtab");
    ASSERT_EQ(publisher.GetPagesWritten(), 1u);
    htmltest::ExpectGoldenFolder(m_folder, "xtab-report");
    htmltest::ExpectValidHtml(m_folder);
    const std::string body = htmltest::ReadFile(m_folder / "xtabb1.htm");

    // The heads of the cell columns: each leaf's year and line.
    const auto heads = CellHeads(*m_pList);
    ASSERT_EQ(heads.size(), static_cast<size_t>(m_nCells));
    std::vector<std::string> years;
    for (const auto& head : heads)
        if (years.empty() || years.back() != head.first) years.push_back(head.first);

    // Two title rows: the region's title over both and the years over their
    // lines, then the lines.
    const auto titles = Rows(body, "<tr>");
    ASSERT_EQ(titles.size(), 2u);
    std::vector<std::string> level1{"Region"}, level2;
    level1.insert(level1.end(), years.begin(), years.end());
    for (const auto& head : heads) level2.push_back(head.second);
    EXPECT_EQ(titles[0], level1);
    EXPECT_EQ(titles[1], level2);
    EXPECT_EQ(SpansOf(body, "Region"), "2 1");
    for (const std::string& year : years) {
        const auto nLines = std::count_if(heads.begin(), heads.end(), [&](const auto& h) { return h.first == year; });
        EXPECT_EQ(SpansOf(body, year), "1 " + std::to_string(nLines)) << year;
    }

    // One data row per region: its code, then the formatted sums.
    const Pivot pivot = PlainPivot();
    const auto rows = Rows(body, "<tr valign=\"top\">");
    ASSERT_EQ(rows.size(), pivot.size());
    size_t nRow = 0;
    for (const auto& [region, byHead] : pivot) {
        SCOPED_TRACE(region);
        const auto& cells = rows[nRow++];
        ASSERT_EQ(cells.size(), heads.size() + 1);
        std::string code = cells[0];
        code.erase(code.find_last_not_of(' ') + 1);
        EXPECT_EQ(code, region);
        for (size_t c = 0; c < heads.size(); ++c) {
            const std::string want = FormattedCell(*m_pList, byHead, heads[c]);
            EXPECT_EQ(cells[c + 1], want.empty() ? "&nbsp;" : want) << heads[c].first << " " << heads[c].second;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, HtmlXtabReport, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
