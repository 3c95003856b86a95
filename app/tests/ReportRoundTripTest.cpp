// A grouped list report over the sample database, built as the report
// writer builds it, saved, closed and opened again with its catalog and its
// query: its pages hold the same instances with the same texts as before.
#include "SessionTestSupport.h"

#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "AtExpr.h"
#include "AtExprAggregateTokens.h"
#include "AtExprTokenFactory.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "ExprTokenIds.h"
#include "GdiDC.h"
#include "InTextFrTestSupport.h"
#include "PlainLayoutServices.h"
#include "ReportDocument.h"
#include "ReportDocumentUi.h"
#include "ReportOpen.h"
#include "SampleQuery.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "output/instances/InFormFr.h"
#include "output/instances/InRepObj.h"
#include "output/instances/InTextFr.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

namespace apptest {
namespace {

// Every instance of a page, depth first: its class, its rectangle and its
// text.
void DumpInstance(InRepObj* pInstance, int nDepth, std::ostringstream& out) {
    RECT rc{};
    pInstance->GetRect(rc);
    out << std::string(size_t(nDepth) * 2, ' ') << typeid(*pInstance).name() << ' ' << rc.left << ',' << rc.top << ','
        << rc.right << ',' << rc.bottom;
    if (auto* pText = dynamic_cast<InTextFr*>(pInstance)) out << " \"" << pText->GetText().GetString() << '"';
    out << '\n';
    std::vector<InRepObj*> children;
    pInstance->GetChildArray(children);
    for (InRepObj* pChild : children) DumpInstance(pChild, nDepth + 1, out);
}

class ReportRoundTripTest : public CatalogSessionTest {
protected:
    void SetUp() override {
        CatalogSessionTest::SetUp();
        m_catalog = CopySample("sample.zmc");
        m_ui.logonAnswers.push_back(Logon(AtCatalogAdmin::CreatorName(), "", true));
        ASSERT_TRUE(m_session->OpenCatalogFile(m_catalog.c_str(), FALSE, TRUE));
        ASSERT_TRUE(m_session->IsDatabaseConnected());
        m_context.pSession = m_session.get();
        m_context.pUi = &m_docUi;
    }
    AtQCol* AddColumn(AtPowerQuery& query, const char* lpszFolder, const char* lpszItem) {
        AtExpr* pItem = FindSampleItem(m_session->Catalog(), lpszFolder, lpszItem);
        EXPECT_NE(pItem, nullptr) << lpszFolder << " / " << lpszItem;
        auto* pExpr = new AtExpr(new AtQCatRef(pItem), nullptr, lpszItem, 0);
        pExpr->Parse();
        auto* pColumn = new AtQCol(pExpr);
        query.AddColumn(pColumn, -1, FALSE, FALSE);
        pColumn->AddPlacement(0, nullptr);
        return pColumn;
    }
    AtTextFr* Text(AtQCol* pColumn, int nWidth) {
        auto* p = new AtTextFr(SIZE{nWidth, 40}, ReportQColMediator(pColumn), FALSE);
        p->SetFont(m_text.font);
        return p;
    }
    // The region and the product line, grouped by region, with the
    // region's quantity in its footer.
    AtRepFr* BuildReport() {
        auto* pReport = new AtRepFr(AtRepFr::NewReport{});
        pReport->SetPageSize(SIZE{2159, 2794});
        // The report's own query, which its frames read through.
        auto* pQuery = static_cast<AtPowerQuery*>(pReport->GetQueryMediator()->GetQuery());
        pQuery->SetOptionB(1);
        AtQCol* pRegion = AddColumn(*pQuery, "Regions", "Region Name");
        AtQCol* pLine = AddColumn(*pQuery, "Product Lines", "Line Name");
        pQuery->GroupColumn(pRegion, 0, TRUE);
        pQuery->SetColumnSort(pLine, 1, 1);
        AtQCol* pQuantity = AddColumn(*pQuery, "Order Lines", "Quantity");
        std::vector<AtQCol*> forRegion{pRegion};
        auto* pSumExpr = new AtExpr(CreateExprToken(TokId::Sum), pQuantity, &forRegion);
        auto* pRegionSum = new AtQCol(pSumExpr);
        pQuery->AddColumn(pRegionSum, -1, FALSE, FALSE);
        pRegionSum->AddPlacement(0, nullptr);
        auto* pList = new AtListFr(SIZE{1600, 2000});
        CObList columns;
        columns.AddTail(Text(pRegion, 600));
        columns.AddTail(Text(pLine, 600));
        pList->InsertObjects(columns, TRUE);
        pList->AddGroupFrame(ReportQColMediator(pRegion), TRUE);
        pList->AddGroupFrame(ReportQColMediator(pRegion), FALSE);
        for (BOOL bHeader : {TRUE, FALSE}) pList->FindGroupFrameAt(pRegion->GetLevel(), bHeader)->SetHeight(30);
        pList->FindGroupFrameAt(pRegion->GetLevel(), TRUE)->AddChild(Text(pRegion, 600), SIZE{0, 0});
        pList->FindGroupFrameAt(pRegion->GetLevel(), FALSE)->AddChild(Text(pRegionSum, 300), SIZE{0, 0});
        pReport->GetBodyFrame()->AddChild(pList, SIZE{0, 0});
        pReport->RebuildNameIndex();
        pReport->SetDataFrame(pList);
        return pReport;
    }
    // Every page of the report, formatted from its first.
    std::string Pages(AtRepFr& report) {
        std::ostringstream out;
        std::unique_ptr<InRepObj> pPage(report.FormatPage(m_dc.get(), 0, 0, nullptr));
        for (int nPage = 0; pPage != nullptr && nPage < 30; ++nPage) {
            out << "page " << nPage << '\n';
            DumpInstance(pPage.get(), 1, out);
            auto* pForm = dynamic_cast<InFormFr*>(pPage.get());
            if (pForm == nullptr || !pForm->HasMoreDown()) break;
            pPage.reset(report.FormatPage(m_dc.get(), 0, 1, pPage.get()));
        }
        return out.str();
    }

    std::string m_catalog;
    RecordingReportDocumentUi m_docUi;
    CZelDoc::OpenContext m_context;
    insttest::PlainLayoutServices m_layout;
    insttest::DrawingTextServices m_text;
    std::unique_ptr<CDC> m_dc = CDC::CreateImage(800, 800);
};

TEST_F(ReportRoundTripTest, AGroupedListReportFormatsTheSamePagesAfterASaveAndAnOpen) {
    const std::string path = Folder() + "/regions.zmr";
    std::string before;
    {
        CZelDoc doc;
        ASSERT_TRUE(doc.OnNewDocument(m_context));
        doc.SetReport(BuildReport());
        ASSERT_EQ(doc.RunReportQueries(), 1);
        before = Pages(*static_cast<AtRepFr*>(doc.GetReport()));
        ASSERT_NE(before.find("\"Pacific\""), std::string::npos) << before;
        ASSERT_NE(before.find("\"Hand Tools\""), std::string::npos) << before;
        ASSERT_NE(before.find("page 1"), std::string::npos) << before;
        m_docUi.saveAsAnswers.push_back({TRUE, path.c_str(), REPORT_SAVE_REPORT, FALSE, ""});
        m_docUi.saveWithDataAnswers.push_back(IDNO);
        ASSERT_TRUE(doc.OnFileSave(m_context));
        doc.OnCloseDocument();
    }
    // Closing the catalog as well: the open finds it through the report.
    ASSERT_TRUE(m_session->CloseCatalog(TRUE));
    m_ui.logonAnswers.push_back(Logon(AtCatalogAdmin::CreatorName(), "", true));
    BOOL bCatalogOpened = FALSE;
    std::unique_ptr<CZelDoc> pDoc = OpenReportFile(path.c_str(), *m_session, TRUE, &bCatalogOpened);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_TRUE(bCatalogOpened);
    ASSERT_TRUE(m_session->IsCatalogOpen());
    ASSERT_NE(pDoc->GetQuery(), nullptr);
    EXPECT_EQ(pDoc->GetQuery()->GetColumnCount(), 4);
    auto* pReport = dynamic_cast<AtRepFr*>(pDoc->GetReport());
    ASSERT_NE(pReport, nullptr);
    ASSERT_EQ(pDoc->RunReportQueries(), 1);
    EXPECT_EQ(Pages(*pReport), before);


}

}  // namespace
}  // namespace apptest
