// A crosstab report saved with its data over the sample database: the pivot
// goes into the report's file, and the reopened report reads those rows
// without running the crosstab's list query again.
#include "SampleCatalogReportTest.h"

#include "AtExprTokenFactory.h"
#include "DetailSpec.h"
#include "ExprTokenIds.h"
#include "data/snapfile/SnapshotFileReader.h"
#include "layout/model/AtRepFr.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"
#include "query/xtab/AtXtabQuery.h"

namespace apptest {
namespace {

class ReportCrosstabDataTest : public SampleCatalogReportTest {
protected:
    // The quantity of each region (rows) and product line (columns), with
    // no subtotals; the report's query is the crosstab, run.
    std::unique_ptr<CZelDoc> NewCrosstabReport() {
        auto pDoc = std::make_unique<CZelDoc>();
        EXPECT_TRUE(pDoc->OnNewDocument(m_context));
        auto* pReport = new AtRepFr(AtRepFr::NewReport{});
        pDoc->SetReport(pReport);
        ReportQueryMediator& own = *pReport->GetQueryMediator();
        auto* pList = static_cast<AtPowerQuery*>(own.GetQuery());
        pList->SetOptionB(1);
        AtQCol* pRegion = AddItemColumn(*pList, "Regions", "Region Name");
        AtQCol* pLine = AddItemColumn(*pList, "Product Lines", "Line Name");
        // The summed quantity reads the lines' quantity, which is not shown.
        AtQCol* pQuantity = AddItemColumn(*pList, "Order Lines", "Quantity", TRUE);
        pList->GroupColumn(pRegion, 0, TRUE);
        pList->GroupColumn(pLine, 0, TRUE);
        pList->SetColumnSort(pRegion, 1, 1);
        pList->SetColumnSort(pLine, 2, 1);
        std::vector<AtQCol*> groups{pRegion, pLine};
        auto* pSum = new AtQCol(new AtExpr(CreateExprToken(TokId::Sum), pQuantity, &groups));
        pList->AddColumn(pSum, -1, FALSE, FALSE);
        CObList marked;
        marked.AddTail(pSum);
        pList->MarkColumns(marked);
        QMedList rows, columnItems;
        rows.AddTail(new ReportQColMediator(pRegion));
        columnItems.AddTail(new ReportQColMediator(pLine));
        CObList cells;
        cells.AddTail(new DetailSpec(pSum, {0, 0}, 0, 1, FALSE, FALSE, nullptr, 0));
        EXPECT_TRUE(own.MakeCrosstab(rows, columnItems, cells));
        EXPECT_TRUE(own.IsXtabQuery());
        return pDoc;
    }

};

TEST_F(ReportCrosstabDataTest, TheReopenedReportReadsThePivotItWasSavedWith) {
    const std::string path = Folder() + "/crosstab-data.zmr";
    SampleTable before;
    {
        std::unique_ptr<CZelDoc> pDoc = NewCrosstabReport();
        AtQuery* pQuery = pDoc->GetQuery();
        ASSERT_TRUE(pQuery->Execute(FALSE, TRUE));
        DWORD dwLast = 0;
        ASSERT_TRUE(pQuery->FetchAllRows(dwLast));
        before = FetchedTable(*pQuery);
        ASSERT_EQ(before.rows.size(), 4u);        // the regions
        ASSERT_EQ(before.columns.size(), 1u + 4u);  // the region, a cell per line
        m_docUi.saveAsAnswers.push_back({TRUE, path.c_str(), REPORT_SAVE_REPORT, FALSE, ""});
        m_docUi.saveWithDataAnswers.push_back(IDYES);
        ASSERT_TRUE(pDoc->DoSaveAs(nullptr, m_context));
        EXPECT_TRUE(pDoc->IsSnapshot());
        pDoc->OnCloseDocument();
    }
    {
        SnapshotFileReader reader;
        ASSERT_TRUE(reader.Open(path.c_str()));
        EXPECT_EQ(reader.GetLayout().nRowsPresent, 4u);
    }

    auto pDoc = std::make_unique<CZelDoc>();
    ASSERT_TRUE(pDoc->OnOpenDocument(path.c_str(), m_context));
    AtQuery* pQuery = pDoc->GetQuery();
    ASSERT_NE(pQuery, nullptr);
    ASSERT_TRUE(pQuery->IsXtabQuery());
    EXPECT_TRUE(pQuery->IsSnapshotCurrent());
    ASSERT_EQ(pDoc->GetQueryFrame()->EnsureQueryData(), 1);
    DWORD dwLast = 0;
    ASSERT_TRUE(pQuery->FetchAllRows(dwLast));
    const SampleTable after = FetchedTable(*pQuery);
    EXPECT_EQ(after.columns, before.columns);
    EXPECT_EQ(after.rows, before.rows);
    // The list query under the crosstab never ran.
    AtQuery* pInner = static_cast<AtXtabQuery*>(pQuery)->GetInnerQuery();
    ASSERT_NE(pInner, nullptr);
    EXPECT_EQ(pInner->GetFetchedRowCount(), 0u);

    // Saved again in place, the report keeps the rows it read.
    pDoc->SetModifiedFlag(TRUE);
    ASSERT_TRUE(pDoc->OnFileSave(m_context));
    pDoc->OnCloseDocument();
    pDoc.reset();
    SnapshotFileReader reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    EXPECT_EQ(reader.GetLayout().nRowsPresent, 4u);
}

}  // namespace
}  // namespace apptest
