// Query columns deleted from a report take their drill-through with them:
// the drill paths that drill from or link one of them, the report columns
// that stand for them, and the drill filter of the report's query when it
// filters on one of them (the user is told, message 33903); the rest stays.
#include "layout/model/AtRepFr.h"

#include "LayoutModelTestSupport.h"

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "CExprStructural.h"
#include "PromptLayer.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/model/OwnedObList.h"
#include "prompts/drill/DrillDownPath.h"
#include "prompts/drill/DrillFilter.h"
#include "prompts/drill/DrillFilterBuilder.h"
#include "prompts/drill/DrillFilterParser.h"
#include "prompts/drill/DrillValueList.h"
#include "prompts/drill/ReportColumn.h"
#include "query/mediators/ReportQueryMediator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A query column whose SQL is a fixed column text (a drill filter builds
// its conditions' SQL).
class SqlColumn : public AtQCol {
public:
    SqlColumn(int nSqlType, const char* lpszName, const char* lpszSql) : AtQCol(nSqlType, lpszName, 0), m_sql(lpszSql) {}
    CExpr* BuildSqlExpression() override {
        auto* pColumn = new CExprDbCol;
        pColumn->InitText(m_sql);
        return pColumn;
    }

private:
    CString m_sql;
};

struct RecordingMessages : IZelMessagePresenter {
    int Show(const char* text, const char*, UINT, UINT) override {
        texts.emplace_back(text);
        return IDOK;
    }
    std::vector<std::string> texts;
};

class ReportDrillUpkeepTest : public ::testing::Test {
protected:
    ReportDrillUpkeepTest() {
        InstallPromptLayer();
        m_pQuery = dynamic_cast<AtPowerQuery*>(m_report.GetQueryMediator()->GetQuery());
        for (AtQCol* pColumn : {m_pCountry, m_pYear}) {
            m_pQuery->AddColumn(pColumn, -1, FALSE, FALSE);
            m_columns.AddTail(pColumn);
        }
        // A target drilled from the country, its values linked by it.
        auto* pPath = new DrillDownPath;
        pPath->SetTargetPath("orders.zmr");
        CObList links;
        links.AddTail(MakeReportColumn(*m_pCountry));
        pPath->SetLinkedColumns(links);
        pPath->SetDrillColumn(MakeReportColumn(*m_pCountry));
        pPath->AddRef();
        m_report.GetDrillPaths().AddTail(pPath);
        m_report.GetReportColumns().AddTail(MakeReportColumn(*m_pCountry));
        m_report.GetReportColumns().AddTail(MakeReportColumn(*m_pYear));
        // The report opened by a drill-through, filtered on the country.
        DrillFilterParser parser;
        std::vector<DrillFilterElement> elements;
        EXPECT_EQ(parser.Parse("[\"Country\"=\"France\"]", elements), 0);
        CObList* pValues = MakeDrillValueList(elements);
        DrillFilterBuilder builder;
        m_pQuery->SetDrillFilter(builder.Build(*pValues, nullptr, nullptr, m_columns));
        DeleteDrillValueList(pValues);
        m_pPrevious = ZelSetMessagePresenter(&m_messages);
    }
    ~ReportDrillUpkeepTest() override { ZelSetMessagePresenter(m_pPrevious); }

    void Delete(AtQCol* pColumn) {
        CObList removed;
        removed.AddTail(pColumn);
        m_report.RemoveQueryColumns(removed);
    }

    laytest::FakeServices m_services;
    AtRepFr m_report{AtRepFr::NewReport{}};
    AtPowerQuery* m_pQuery = nullptr;
    SqlColumn* m_pCountry = new SqlColumn(1, "Country", "C.\"country\"");
    SqlColumn* m_pYear = new SqlColumn(5, "Year", "O.\"year\"");
    CObList m_columns;
    RecordingMessages m_messages;
    IZelMessagePresenter* m_pPrevious = nullptr;
};

TEST_F(ReportDrillUpkeepTest, AnotherColumnsDeletionLeavesTheDrillThroughAsItIs) {
    ASSERT_NE(m_pQuery->GetDrillFilter(), nullptr);
    Delete(m_pYear);
    EXPECT_EQ(m_report.GetDrillPaths().GetCount(), 1);
    EXPECT_EQ(m_report.GetReportColumns().GetCount(), 1);
    EXPECT_NE(m_pQuery->GetDrillFilter(), nullptr);
    EXPECT_TRUE(m_messages.texts.empty());
}

TEST_F(ReportDrillUpkeepTest, TheDrillColumnsDeletionTakesItsPathsAndItsFilterAndTellsTheUser) {
    Delete(m_pCountry);
    EXPECT_EQ(m_report.GetDrillPaths().GetCount(), 0);
    ASSERT_EQ(m_report.GetReportColumns().GetCount(), 1);
    EXPECT_EQ(static_cast<ReportColumn*>(m_report.GetReportColumns().GetHead())->GetName(), "Year");
    EXPECT_EQ(m_pQuery->GetDrillFilter(), nullptr);
    EXPECT_EQ(m_messages.texts, std::vector<std::string>{ZelGetString(IDS_DRILL_FILTER_REMOVED)});
}

}  // namespace
