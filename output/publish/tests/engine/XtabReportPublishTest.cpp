// The sample crosstab report (the revenue by region, order year and product
// line) published as PDF on SQLite and PostgreSQL: the document's text
// holds the title rows (the years over their lines) and, on each region's
// line, the plain SQL pivot's sums in column order as the cells format
// them, and nothing more; every cell of the page shows its whole text;
// pdfinfo shows its page count, paper and title,
// pdffonts every font embedded, and each page rendered back is the page as
// the drawing layer draws it (against its golden).
#include "output/instances/tests/engine/XtabSampleReport.h"

#include "output/instances/InListFr.h"
#include "output/instances/PageIterMech.h"
#include "output/publish/PublishReport.h"
#include "output/publish/tests/PdfToolChecks.h"

#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/InstanceTestSupport.h"
#include "output/instances/tests/PlainLayoutServices.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtRepFr.h"

#include "ZelRunProgram.h"
#include "ZelTestFolder.h"

#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>

namespace {

// The first list instance in the instance tree.
InListFr* FindList(InRepObj& instance) {
    if (auto* pList = dynamic_cast<InListFr*>(&instance)) return pList;
    InFrame* pFrame = instance.AsFrame();
    for (int n = 0; pFrame != nullptr && n < pFrame->GetChildCount(); ++n)
        if (InListFr* pList = pFrame->GetChild(n) != nullptr ? FindList(*pFrame->GetChild(n)) : nullptr) return pList;
    return nullptr;
}

// The words of a line of text (runs of blanks between them).
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

class XtabReportPublish : public insttest::XtabSampleTest {
protected:
    void SetUp() override {
        XtabSampleTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        std::unique_ptr<AtListFr> list = MakeRevenueCrosstab(m_text.font, m_nCells);
        if (list == nullptr) return;
        // Wide enough for every cell on one panel.
        const int nWidth = list->GetWidth() + 120;
        m_report.SetPageSize(SIZE{nWidth, 1200});
        m_report.SetMargins(RECT{60, 40, 60, 40});
        m_pList = list.release();
        m_report.GetBodyFrame()->AddChild(m_pList, SIZE{0, 0});
    }
    void TearDown() override {
        if (m_pList != nullptr) m_pList->GetQueryMediator()->DeleteQuery();
        XtabSampleTest::TearDown();
    }

    insttest::PlainLayoutServices m_layout;
    insttest::DrawingTextServices m_text;
    AtRepFr m_report{AtRepFr::NewReport{}};
    AtListFr* m_pList = nullptr;
    int m_nCells = 0;
    zeltest::TempFolder m_folder{"xtabpublish"};
};

TEST_P(XtabReportPublish, ThePdfTextHoldsTheTitlesAndThePlainPivotsFormattedSums) {
    if (!pdftest::HavePoppler()) GTEST_SKIP() << "poppler-utils are missing (scripts/install-deps.sh)";
    ASSERT_NE(m_pList, nullptr);
    // Formatted on an image of the paper at 96 dpi, the pages are those
    // drawn on it.
    const SIZE paper = m_report.GetPageSize();
    std::unique_ptr<CDC> pImage = insttest::TenthMmImage(static_cast<int>(std::lround(paper.cx * 96 / 254.0)),
                                                         static_cast<int>(std::lround(paper.cy * 96 / 254.0)));
    const std::string path = m_folder.File("revenue.pdf");
    ReportPublishRequest request;
    request.format = PublishFormat::Pdf;
    request.path = path;
    request.pFormatDC = pImage.get();
    request.nPdfResolution = 96;
    request.title = "Revenue";
    CString error;
    ASSERT_TRUE(PublishReportToFile(m_report, request, error)) << error.GetString();
    const zeltest::ProgramRun text = zeltest::RunProgram({"/usr/bin/pdftotext", "-layout", path, "-"});
    ASSERT_EQ(text.status, 0) << text.err;

    const auto heads = CellHeads(*m_pList);
    ASSERT_EQ(heads.size(), static_cast<size_t>(m_nCells));
    std::vector<std::string> years;
    std::string lines;  // the line titles in column order, without blanks
    for (const auto& head : heads) {
        if (years.empty() || years.back() != head.first) years.push_back(head.first);
        for (const std::string& word : Words(head.second)) lines += word;
    }

    const Pivot pivot = PlainPivot();
    std::map<std::string, std::vector<std::string>> want;
    for (const auto& [region, byHead] : pivot) {
        std::vector<std::string>& cells = want[region];
        for (const auto& head : heads) {
            const std::string cell = FormattedCell(*m_pList, byHead, head);
            if (!cell.empty()) cells.push_back(cell);  // an empty cell leaves only blanks
        }
    }
    // The title rows: "Region" and the years on one line, then the line
    // titles (narrower than their texts, so that the text's lines need not
    // keep them apart: compared without blanks); then each region's line.
    std::map<std::string, std::vector<std::string>> got;
    std::vector<std::string> yearLine;
    std::string lineTitles;
    bool bInTitles = false;
    std::istringstream in(text.out);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        if (words.front() == "Region") {
            yearLine.assign(words.begin() + 1, words.end());
            bInTitles = true;
        } else if (pivot.count(words.front()) != 0) {
            bInTitles = false;
            EXPECT_EQ(got.count(words.front()), 0u) << "a second line of " << words.front();
            got[words.front()].assign(words.begin() + 1, words.end());
        } else if (bInTitles) {
            for (const std::string& word : words) lineTitles += word;
        }
    }
    EXPECT_EQ(yearLine, years);
    EXPECT_EQ(lineTitles, lines) << text.out;
    EXPECT_EQ(got, want);

    {
        // The cells show their whole texts on the pages published.
        PageIterMech pages(m_report, pImage.get(), 65535, 0);
        pages.First();
        ASSERT_FALSE(pages.IsDone());
        InListFr* pList = FindList(*pages.Current());
        ASSERT_NE(pList, nullptr);
        ExpectCellTextsWhole(*pList, *pImage);
    }
    const int nPages = pdftest::ExpectPdfPagesAsDrawn(m_report, path, *pImage, paper, POINT{60, 40}, "xtab-report",
                                                      64, static_cast<int>(std::lround(paper.cx * 96 / 254.0)) * 454 / 200);
    EXPECT_GE(nPages, 1);
    pdftest::ExpectPdfInfo(path, nPages, paper, "Revenue");
    pdftest::ExpectFontsEmbedded(path);
}

INSTANTIATE_TEST_SUITE_P(Engines, XtabReportPublish, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
