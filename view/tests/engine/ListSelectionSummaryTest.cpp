// Selection > Summaries on the revenue column of the sample's grouped
// revenue list (by region and product line, a region footer that already
// shows the region's revenue under the revenue column): the summaries are
// added as the command adds them, and the list formed again. Each group
// footer then prints its own group's average (plain SQL's AVG of the
// group's rows) and the list's footer the average of every row, and no new
// summary text covers a text the footer already had.
#include "output/instances/tests/engine/ListEngineTest.h"

#include "AtExprAggregateTokens.h"
#include "SampleQuery.h"

#include "layout/model/AtDetail.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/props/AtAlign.h"
#include "output/instances/InListFr.h"
#include "output/instances/InTextFr.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"
#include "view/commands/SelectionSummaryLayout.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kColumnWidth = 300;

class ListSelectionSummary : public insttest::ListEngineTest {
protected:
    void SetUp() override {
        ListEngineTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_pList = AddRevenueList(m_columns, kColumnWidth);
        ASSERT_NE(m_pList, nullptr);
        ASSERT_EQ(m_columns.GetCount(), 5);
        // As in the sample report: the region's total stands under the
        // revenue column, aligned to its cells.
        AtFormFr* pFooter = m_pList->FindGroupFrameAt(Column(0)->GetLevel(), FALSE);
        ASSERT_NE(pFooter, nullptr);
        auto* pTotal = Text(Column(4), kColumnWidth);
        AtAlign align;
        align.Set(ALIGN_HORZ_RIGHT, ALIGN_REF_OBJECT, m_pList->GetColumnAt(2)->GetBody(), 0, 0);
        pTotal->SetAlign(align);
        pFooter->AddChild(pTotal, SIZE{0, 0});
    }
    AtQCol* Column(int n) { return static_cast<AtQCol*>(m_columns.GetAt(m_columns.FindIndex(n))); }

    // Every text of the list's group bands and footer, before the command.
    std::set<const AtRepObj*> BandTexts() {
        std::set<const AtRepObj*> texts;
        CObList bands;
        for (int nLevel = 1; nLevel <= 2; ++nLevel)
            if (AtFormFr* pBand = m_pList->FindGroupFrameAt(nLevel, FALSE)) bands.AddTail(pBand);
        if (m_pList->GetFooterObject() != nullptr) bands.AddTail(m_pList->GetFooterObject());
        for (POSITION pos = bands.GetHeadPosition(); pos != nullptr;) {
            CObList children;
            static_cast<AtFormFr*>(bands.GetNext(pos))->GetChildren(children);
            for (POSITION at = children.GetHeadPosition(); at != nullptr;)
                texts.insert(static_cast<AtRepObj*>(children.GetNext(at)));
        }
        return texts;
    }

    CObList m_columns;  // the query's report columns, not owned
    AtListFr* m_pList = nullptr;
};

// One footer band as formed: its level (1 region, 2 line, 0 the list's footer), the new
// summary's text and whether it covers one of the band's other texts.
struct FormedFooter {
    int nLevel = 0;
    std::string summary;
    int nSummaries = 0;
    bool bCovers = false;
};

TEST_P(ListSelectionSummary, AverageGivesEachFooterItsOwnGroupsAverageBesideTheTextsThere) {
    const std::set<const AtRepObj*> before = BandTexts();
    auto* pRevenueText = dynamic_cast<AtTextFr*>(m_pList->GetColumnAt(2)->GetBody());
    ASSERT_NE(pRevenueText, nullptr);
    const ReportQColMediator revenue(Column(2));
    SelectionSummaryLayout layout(*pRevenueText, revenue);
    AtExprAggrAvg average;
    m_pList->GetQueryMediator()->AddSummaryColumns(layout, revenue, &average);

    std::vector<FormedFooter> footers;
    std::vector<std::unique_ptr<InListFr>> pages;
    for (int nPage = 0; nPage < 40; ++nPage) {
        pages.emplace_back(static_cast<InListFr*>(m_pList->FormatListInstance(
            m_dc.get(), POINT{0, 0}, 0, nullptr, nPage == 0 ? FORM_PAGE_FIRST : FORM_PAGE_NEXT_DOWN,
            pages.empty() ? nullptr : pages.back().get())));
        ASSERT_NE(pages.back(), nullptr);
        InListFr& list = *pages.back();
        for (size_t n = 0; n < list.GetBandCount(); ++n) {
            ListInst& band = *list.GetBand(n);
            if (band.IsRow() || static_cast<HFInst&>(band).IsHeader()) continue;
            auto& group = static_cast<HFInst&>(band);
            FormedFooter footer;
            const AtFormFr* pFrame = group.GetBandFrame();
            footer.nLevel = pFrame == m_pList->FindGroupFrameAt(Column(0)->GetLevel(), FALSE)   ? 1
                            : pFrame == m_pList->FindGroupFrameAt(Column(1)->GetLevel(), FALSE) ? 2
                            : pFrame == m_pList->GetFooterObject()                               ? 0
                                                                                                 : -1;
            std::vector<InRepObj*> inside;
            group.CollectInstances(inside);
            std::vector<RECT> old;
            std::vector<RECT> added;
            for (InRepObj* p : inside) {
                auto* pText = dynamic_cast<InTextFr*>(p);
                if (pText == nullptr) continue;
                if (before.count(p->GetLayoutObject()) != 0) {
                    old.push_back(p->GetBounds());
                } else {
                    added.push_back(p->GetBounds());
                    footer.summary = pText->GetText().GetString();
                    ++footer.nSummaries;
                }
            }
            for (const RECT& a : added)
                for (const RECT& o : old)
                    if (a.left < o.right && o.left < a.right && a.top < o.bottom && o.top < a.bottom)
                        footer.bCovers = true;
            footers.push_back(footer);
        }
        if (list.IsAtEnd()) break;
    }

    // Plain SQL: a line footer after each row, a region footer after the
    // region's last row, then the list's footer.
    struct Expected {
        int nLevel;
        std::string key;
        double dValue;
    };
    std::vector<Expected> expected;
    const std::vector<std::vector<std::string>> rows = m_oracle.Rows(PlainRevenueSql(2021));
    ASSERT_FALSE(rows.empty());
    double dAll = 0;
    double dRegion = 0;
    int nRegionRows = 0;
    for (size_t n = 0; n < rows.size(); ++n) {
        const double d = std::stod(rows[n][2]);
        expected.push_back({2, rows[n][0] + " / " + rows[n][1], d});
        dAll += d;
        dRegion += d;
        ++nRegionRows;
        if (n + 1 == rows.size() || rows[n + 1][0] != rows[n][0]) {
            expected.push_back({1, rows[n][0], dRegion / nRegionRows});
            dRegion = 0;
            nRegionRows = 0;
        }
    }
    expected.push_back({0, "the whole list", dAll / static_cast<double>(rows.size())});

    ASSERT_EQ(footers.size(), expected.size());
    for (size_t n = 0; n < expected.size(); ++n) {
        SCOPED_TRACE(expected[n].key);
        EXPECT_EQ(footers[n].nLevel, expected[n].nLevel);
        ASSERT_EQ(footers[n].nSummaries, 1);
        const double dShown = std::stod(footers[n].summary);
        EXPECT_LE(std::abs(dShown - expected[n].dValue), 1e-6 * std::abs(expected[n].dValue) + 0.005)
            << footers[n].summary << " vs " << expected[n].dValue;
        EXPECT_FALSE(footers[n].bCovers) << "the average is drawn over a text the footer had";
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ListSelectionSummary, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
