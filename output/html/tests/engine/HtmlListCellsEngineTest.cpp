// List cells published as HTML, bound from their column's first cell
// (pages formatted for HTML) against the same report formatted the full way
// (every cell made and sized through its layout object): every file of the
// two runs holds the same bytes. The order lines of the sample on SQLite,
// in a list over several pages, with the variations that decide how a
// cell is made: groups, a conditional format, word wrap, a fixed height,
// borders and backgrounds, a table of contents by column, meta tags.
#include "EngineQueryFixture.h"

#include "output/html/HtmlPublisher.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"

#include "../HtmlTestSupport.h"

#include "layout/model/AtCond.h"
#include "layout/model/AtCondFormat.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/ReportInstanceFactory.h"
#include "layout/model/tests/LayoutModelTestSupport.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "query/mediators/ReportQueryMediator.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace sqlq;

namespace {

namespace fs = std::filesystem;

// A report whose pages can be formatted the full way although HTML is
// published: the publisher's flag is read through the root.
class SwitchedReport : public AtRepFr {
public:
    SwitchedReport() : AtRepFr(AtRepFr::NewReport{}) {}
    BOOL FormatsCellsForHtml() override { return m_bBound && AtRepFr::FormatsCellsForHtml(); }
    bool m_bBound = true;
};

class HtmlListCells : public EngineQueryTest {
public:
    // The cases' layouts reach the fixture's helpers.
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_pPrevious = SetTextInstanceFactory(nullptr);
        InstallInstanceServices();
        m_pQuery = new AtPowerQuery;  // the list's mediator owns it
        m_pQuery->SetOptionB(1);
        m_pRegion = AddColumn(*m_pQuery, "Regions", "Region Name");
        m_pLine = AddColumn(*m_pQuery, "Product Lines", "Line Name");
        m_pOrder = AddColumn(*m_pQuery, "Orders", "Order Id");
        m_pDate = AddColumn(*m_pQuery, "Orders", "Order Date");
        m_pQuantity = AddColumn(*m_pQuery, "Order Lines", "Quantity");
        m_pPrice = AddColumn(*m_pQuery, "Products", "Unit Price");

        m_pReport = std::make_unique<SwitchedReport>();
        m_pReport->SetMargins(RECT{0, 0, 0, 0});
        m_pReport->SetPageSize(SIZE{1800, 1400});
        m_pReport->GetHeaderFrame()->SetSize(SIZE{1800, 60});
        m_pReport->GetFooterFrame()->SetSize(SIZE{1800, 0});
        m_pList = new AtListFr(SIZE{1700, 1300});
        m_pReport->GetBodyFrame()->AddChild(m_pList, SIZE{50, 0});
        m_pList->BindQuery(m_pQuery);
        CObList columns;
        for (AtQCol* pColumn : {m_pRegion, m_pLine, m_pOrder, m_pDate, m_pQuantity, m_pPrice}) {
            // Taller than a line: a cell of one line comes out at the line's height.
            auto* pText = new AtTextFr(SIZE{260, 80}, ReportQColMediator(pColumn), FALSE);
            pText->SetFont(m_text.font);
            columns.AddTail(pText);
        }
        m_pList->InsertObjects(columns, TRUE);
        CLine grid;
        grid.SetStyleAndColour(1, 0x000000);
        m_pList->CopyGridLine(grid);
        m_pList->SetGridFlags(TRUE, FALSE, TRUE, TRUE);
    }
    void TearDown() override {
        if (m_pList != nullptr) m_pList->GetQueryMediator()->DeleteQuery();
        m_pList = nullptr;
        m_pReport.reset();
        SetTextInstanceFactory(m_pPrevious);
        EngineQueryTest::TearDown();
    }
    AtTextFr& Body(int nColumn) { return *static_cast<AtTextFr*>(m_pList->GetColumnAt(nColumn)->GetBody()); }
    void GroupByRegion() {
        Group(*m_pQuery, m_pRegion);
        m_pList->AddGroupFrame(ReportQColMediator(m_pRegion), TRUE);
        m_pList->AddGroupFrame(ReportQColMediator(m_pRegion), FALSE);
        for (BOOL bHeader : {TRUE, FALSE}) m_pList->FindGroupFrameAt(m_pRegion->GetLevel(), bHeader)->SetHeight(50);
        auto* pName = new AtTextFr(SIZE{600, 50}, ReportQColMediator(m_pRegion), FALSE);
        pName->SetFont(m_text.font);
        m_pList->FindGroupFrameAt(m_pRegion->GetLevel(), TRUE)->AddChild(pName, SIZE{0, 0});
    }
    // A format of the column's body that holds for a quantity above 5.
    void BoldAboveFive(AtTextFr& body) {
        auto* pFormat = new AtCondFormat(m_pQuantity->GetExpression()->GetName(), "Bold");
        AtCond holder(m_pQuantity);
        CObList holders;
        holders.AddTail(&holder);
        pFormat->IsValidFor(holders, *m_pList->GetQueryMediator());
        body.AddConditionalFormat(pFormat);
    }

    // Every file of a run, by name.
    std::map<std::string, std::string> Publish(const std::function<void(HtmlPublisher&)>& options, bool bBound,
                                               const std::string& name) {
        m_pReport->m_bBound = bBound;
        const fs::path folder = htmltest::NewFolder(name + (bBound ? "-bound" : "-full"));
        HtmlPublisher publisher(*m_pReport, "Order lines", HtmlReportInfo{"orders", "sample", fs::path()});
        publisher.SetGeneratorText("test");
        EXPECT_TRUE(publisher.SetToPage(8));
        if (options) options(publisher);
        publisher.Publish(folder, "orders");
        EXPECT_GT(publisher.GetPagesWritten(), 2u);
        return htmltest::FolderFiles(folder);
    }

    laytest::FakeServices m_services;
    insttest::DrawingTextServices m_text;
    std::unique_ptr<SwitchedReport> m_pReport;
    AtPowerQuery* m_pQuery = nullptr;
    AtListFr* m_pList = nullptr;
    AtQCol *m_pRegion = nullptr, *m_pLine = nullptr, *m_pOrder = nullptr, *m_pDate = nullptr,
           *m_pQuantity = nullptr, *m_pPrice = nullptr;

private:
    TextInstanceFactory* m_pPrevious = nullptr;
};

TEST_P(HtmlListCells, CellsBoundFromTheirColumnWriteTheBytesOfTheFullCells) {
    struct Case {
        const char* name;
        std::function<void(HtmlListCells&)> layout;
        std::function<void(HtmlPublisher&)> options;
    };
    const std::vector<Case> cases = {
        {"plain", nullptr, nullptr},
        {"one-line-of-the-font",
         [](HtmlListCells& t) {
             // Grown to their one line, as a list's columns are laid out.
             for (int n = 0; n < 6; ++n) {
                 t.Body(n).SetHorizontalMode(SIZE_MODE_CONTENT);
                 t.Body(n).SetVerticalMode(SIZE_MODE_GROW);
             }
             // A border's room rounds at each place on the page.
             AtBorder border;
             border.SetAll(3, 0x0000FF);
             t.Body(2).SetBorder(border);
             t.GroupByRegion();
         },
         nullptr},
        {"grouped", [](HtmlListCells& t) { t.GroupByRegion(); }, nullptr},
        {"conditional-format", [](HtmlListCells& t) { t.BoldAboveFive(t.Body(4)); }, nullptr},
        {"word-wrap",
         [](HtmlListCells& t) {
             // Measured lines: a narrow line name wraps on some rows.
             AtTextFr& line = t.Body(1);
             line.SetMultiLine(TRUE);
             line.SetWordWrap(TRUE);
             line.SetVerticalMode(SIZE_MODE_GROW);
             line.SetWidthOnly(120);
         },
         nullptr},
        {"multi-line-fixed-height",
         [](HtmlListCells& t) {
             t.Body(0).SetMultiLine(TRUE);
             t.Body(0).SetVerticalMode(SIZE_MODE_FIXED);
             t.Body(0).SetHeightOnly(90);
             t.Body(5).SetVerticalMode(SIZE_MODE_FIXED);
         },
         nullptr},
        {"borders-and-backgrounds",
         [](HtmlListCells& t) {
             AtBorder border;
             border.SetAll(1, 0x0000FF);
             t.Body(2).SetBorder(border);
             AtBorder wide;
             wide.SetAll(3, 0x00FF00);
             t.Body(3).SetBorder(wide);
             AtPattrn pattern;
             pattern.Set(1, 0xC0C0C0, 0xFFFFFF);
             t.Body(4).SetPattern(pattern);
         },
         nullptr},
        {"toc-by-column", [](HtmlListCells& t) { t.GroupByRegion(); },
         [this](HtmlPublisher& publisher) {
             publisher.AddTocColumn(ReportQColMediator(m_pRegion));
             publisher.AddTocColumn(ReportQColMediator(m_pOrder));
         }},
        {"meta-tags", nullptr, [](HtmlPublisher& publisher) { publisher.SetExportMetaTags(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        if (c.layout) c.layout(*this);
        if (HasFatalFailure()) return;
        const auto bound = Publish(c.options, true, c.name);
        const auto full = Publish(c.options, false, c.name);
        ASSERT_EQ(bound.size(), full.size());
        for (const auto& [file, bytes] : full) {
            ASSERT_EQ(bound.count(file), 1u) << file;
            EXPECT_TRUE(bound.at(file) == bytes) << file << " differs";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, HtmlListCells, ::testing::Values("SQLite"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
