// A report template applied to an open report over the sample database:
// the template's layout (its page header, margins, list and group band)
// takes the report's query, whose rows its pages show; a template that does
// not open changes nothing. New documents given a template's layout, and
// the enable rule of Apply Template.
#include "ReportTestSupport.h"

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "GdiDC.h"
#include "InTextFrTestSupport.h"
#include "PlainLayoutServices.h"
#include "ReportDocument.h"
#include "ReportDocumentUi.h"
#include "ReportFile.h"
#include "PreviewPicture.h"
#include "ReportOpen.h"
#include "SampleQuery.h"
#include "SampleQueryFixture.h"
#include "TemplateLayout.h"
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

void CollectTexts(InRepObj* pInstance, std::vector<std::string>& texts) {
    if (auto* pText = dynamic_cast<InTextFr*>(pInstance)) texts.emplace_back(pText->GetText().GetString());
    std::vector<InRepObj*> children;
    pInstance->GetChildArray(children);
    for (InRepObj* pChild : children) CollectTexts(pChild, texts);
}

class ReportApplyTemplateTest : public ReportSessionTest {
protected:
    void SetUp() override {
        ReportSessionTest::SetUp();
        m_ui.logonAnswers.push_back(Logon(AtCatalogAdmin::CreatorName(), "", true));
        ASSERT_TRUE(m_session->OpenCatalogFile(m_catalog.c_str(), FALSE, TRUE));
    }
    AtQCol* AddColumn(AtQuery& query, const char* lpszFolder, const char* lpszItem) {
        return sqlq::AddCatalogColumn(m_session->Catalog(), static_cast<AtPowerQuery&>(query), lpszFolder, lpszItem);
    }
    AtTextFr* Text(AtQCol* pColumn) {
        auto* p = new AtTextFr(SIZE{600, 40}, ReportQColMediator(pColumn), FALSE);
        p->SetFont(m_text.font);
        return p;
    }
    // A list of the columns in the report's body, its data frame.
    AtListFr* ListOf(AtRepFr& report, const std::vector<AtQCol*>& columns) {
        auto* pList = new AtListFr(SIZE{1800, 2000});
        CObList bodies;
        for (AtQCol* p : columns) bodies.AddTail(Text(p));
        pList->InsertObjects(bodies, TRUE);
        report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
        report.SetDataFrame(pList);
        return pList;
    }
    // A page-layout template: a title in the page header, narrow margins, a
    // list of the city (grouped, with a header band) and the company.
    std::string WriteTemplate(const std::string& name) {
        auto* pReport = new AtRepFr(AtRepFr::NewReport{});
        pReport->SetPageSize(SIZE{2159, 2794});
        pReport->SetMargins(RECT{100, 100, 100, 100});
        AtQuery& query = *pReport->GetQueryMediator()->GetBoundQuery();
        AtQCol* pCity = AddColumn(query, "Customers", "City");
        AtQCol* pCompany = AddColumn(query, "Customers", "Company Name");
        query.GroupColumn(pCity, 0, TRUE);
        AtListFr* pList = ListOf(*pReport, {pCity, pCompany});
        pList->AddGroupFrame(ReportQColMediator(pCity), TRUE);
        AtFormFr* pBand = pList->FindGroupFrameFor(ReportQColMediator(pCity), TRUE);
        pBand->SetHeight(40);
        pBand->AddChild(Text(pCity), SIZE{0, 0});
        auto* pTitle = new AtTextFr(SIZE{1200, 60}, CString("Revenue by template"));
        pTitle->SetFont(m_text.font);
        pReport->GetHeaderFrame()->AddChild(pTitle, SIZE{0, 0});
        pReport->GetHeaderFrame()->SetHeight(80);
        pReport->RebuildNameIndex();
        ReportFileHeader header;
        header.wTemplate = 1;
        header.wScreenReport = 0;
        ReportFileContents contents;
        contents.pReport = pReport;
        const std::string path = Folder() + "/" + name;
        EXPECT_EQ(WriteReportFile(path.c_str(), header, contents), REPORT_FILE_OK);
        return path;
    }
    // The open report: the region (grouped) and the product line.
    AtRepFr* BuildReport() {
        auto* pReport = new AtRepFr(AtRepFr::NewReport{});
        pReport->SetPageSize(SIZE{2159, 2794});
        AtQuery& query = *pReport->GetQueryMediator()->GetBoundQuery();
        static_cast<AtPowerQuery&>(query).SetOptionB(1);
        AtQCol* pRegion = AddColumn(query, "Regions", "Region Name");
        AtQCol* pLine = AddColumn(query, "Product Lines", "Line Name");
        query.GroupColumn(pRegion, 0, TRUE);
        ListOf(*pReport, {pRegion, pLine});
        pReport->RebuildNameIndex();
        return pReport;
    }
    std::vector<std::string> PageTexts(AtRepFr& report) {
        std::vector<std::string> texts;
        std::unique_ptr<InRepObj> pPage(report.FormatPage(m_dc.get(), 0, 0, nullptr));
        for (int nPage = 0; pPage != nullptr && nPage < 30; ++nPage) {
            CollectTexts(pPage.get(), texts);
            auto* pForm = dynamic_cast<InFormFr*>(pPage.get());
            if (pForm == nullptr || !pForm->HasMoreDown()) break;
            pPage.reset(report.FormatPage(m_dc.get(), 0, 1, pPage.get()));
        }
        return texts;
    }

    insttest::PlainLayoutServices m_layout;
    insttest::DrawingTextServices m_text;
    std::unique_ptr<CDC> m_dc = CDC::CreateImage(800, 800);
};

TEST_F(ReportApplyTemplateTest, TheTemplatesLayoutShowsTheReportsQueryAndItsRows) {
    const std::string path = WriteTemplate("regions.zmt");
    CZelDoc doc;
    ASSERT_TRUE(doc.OnNewDocument(m_context));
    doc.SetReport(BuildReport());
    doc.SetScreenReport(TRUE);
    AtRepObj* pBefore = doc.GetReport();
    AtQuery* pQuery = doc.GetQuery();
    doc.SetModifiedFlag(FALSE);

    // The template's page layout is taken over with its layout.
    EXPECT_EQ(doc.ApplyTemplateFile(path.c_str()), TEMPLATE_LAYOUT_SWITCHED);
    EXPECT_FALSE(doc.GetScreenMode());
    EXPECT_TRUE(doc.IsModified());
    auto* pReport = dynamic_cast<AtRepFr*>(doc.GetReport());
    ASSERT_NE(pReport, nullptr);
    EXPECT_NE(pReport, pBefore);
    EXPECT_EQ(pReport->GetMargin(MARGIN_LEFT), 100);
    EXPECT_FALSE(pReport->IsScreenLayout());
    EXPECT_EQ(doc.GetQuery(), pQuery);
    auto* pList = dynamic_cast<AtListFr*>(pReport->GetDataFrame());
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->GetColumnCount(), 2);
    QMedList shown;
    pList->CollectColumnMediators(shown, FALSE, 0);
    for (POSITION pos = shown.GetHeadPosition(); pos != nullptr; shown.GetNext(pos))
        EXPECT_NE(pQuery->GetColumnIndex(shown.MediatorAt(pos)->GetQCol()), 0) << shown.MediatorAt(pos)->GetName();

    // Its pages show the rows of the report's query: the title, each region
    // in its band, and each of the region's lines.
    ASSERT_EQ(doc.RunReportQueries(), 1);
    DWORD dwLast = 0;
    ASSERT_TRUE(pQuery->FetchAllRows(dwLast));
    const std::vector<std::string> texts = PageTexts(*pReport);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Revenue by template");
    ASSERT_GT(pQuery->GetFetchedRowCount(), 4u);
    // The product lines, one per row in the query's order; every region.
    std::vector<std::string> expected, shownLines;
    std::set<std::string> lines, regions;
    for (DWORD r = 0; r < pQuery->GetFetchedRowCount(); ++r) {
        CString value;
        static_cast<AtTextFr*>(pList->GetColumnAt(1)->GetBody())->BuildText(value, r, nullptr);
        expected.emplace_back(value.GetString());
        lines.insert(value.GetString());
        static_cast<AtTextFr*>(pList->GetColumnAt(0)->GetBody())->BuildText(value, r, nullptr);
        regions.insert(value.GetString());
    }
    for (const std::string& text : texts)
        if (lines.count(text) != 0) shownLines.push_back(text);
    EXPECT_EQ(shownLines, expected);
    for (const std::string& name : regions) EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name;
    EXPECT_EQ(regions.size(), 4u);
}

TEST_F(ReportApplyTemplateTest, ATemplateThatDoesNotOpenChangesNothing) {
    CZelDoc doc;
    ASSERT_TRUE(doc.OnNewDocument(m_context));
    doc.SetReport(BuildReport());
    AtRepObj* pBefore = doc.GetReport();
    const int nColumns = doc.GetQuery()->GetColumnCount();
    EXPECT_TRUE(CanApplyTemplate(doc));
    EXPECT_EQ(doc.ApplyTemplateFile((Folder() + "/missing.zmt").c_str()), TEMPLATE_NOT_APPLIED);
    EXPECT_EQ(doc.GetReport(), pBefore);
    EXPECT_EQ(doc.GetQuery()->GetColumnCount(), nColumns);
    // No path: an empty layout over the same query, in the same mode.
    AtQuery* pQuery = doc.GetQuery();
    EXPECT_EQ(doc.ApplyTemplateFile(""), TEMPLATE_APPLIED);
    EXPECT_NE(doc.GetReport(), pBefore);
    EXPECT_EQ(doc.GetQuery(), pQuery);
    // A fixed column list keeps the layout as it is.
    doc.GetReport()->GetQueryMediator()->SetColumnListFixed(TRUE);
    EXPECT_FALSE(CanApplyTemplate(doc));
}

// After styles were applied every content-sized object of the report is
// measured again; objects of a fixed size keep theirs.
TEST_F(ReportApplyTemplateTest, AppliedStylesHaveContentSizesMeasuredAgain) {
    CZelDoc doc;
    ASSERT_TRUE(doc.OnNewDocument(m_context));
    auto* pReport = BuildReport();
    doc.SetReport(pReport);
    auto* pMeasured = new AtTextFr(SIZE{0, 0}, CString("Title"));
    pReport->GetHeaderFrame()->AddChild(pMeasured, SIZE{0, 0});
    pMeasured->SetHorizontalMode(SIZE_MODE_GROW);
    ASSERT_EQ(pMeasured->GetHorizontalMode(), SIZE_MODE_GROW);
    auto* pList = static_cast<AtListFr*>(pReport->GetDataFrame());
    AtRepObj* pColumn = pList->GetColumnAt(0)->GetBody();
    pColumn->SetHorizontalMode(SIZE_MODE_CONTENT);
    ASSERT_EQ(pColumn->GetHorizontalMode(), SIZE_MODE_CONTENT);
    pColumn->SetWidthOnly(640);
    pMeasured->SetWidthOnly(500);
    auto* pFixed = new AtTextFr(SIZE{300, 40}, CString("Fixed"));
    pReport->GetFooterFrame()->AddChild(pFixed, SIZE{0, 0});
    ResetSizesAfterStyles(doc);
    EXPECT_EQ(pColumn->GetWidth(), 0);
    EXPECT_EQ(pMeasured->GetWidth(), 500);  // grown per row, not measured
    EXPECT_EQ(pFixed->GetWidth(), 300);
}

// A new document given a template's layout: a template gives a copy of its
// report and its screen word; a report file or a missing file gives an
// empty report with word 1 (the report file's header taken as it is).
TEST_F(ReportApplyTemplateTest, ANewDocumentTakesATemplatesLayoutOrAnEmptyOne) {
    const std::string templatePath = WriteTemplate("list.zmt");
    struct Case {
        std::string path;
        int nKind;
        WORD wScreen;
        bool bTemplateLayout;
    };
    ReportFileHeader header;
    header.wScreenReport = 0;
    ReportFileContents contents;
    contents.pReport = BuildReport();
    const std::string reportPath = Folder() + "/plain.zmr";
    ASSERT_EQ(WriteReportFile(reportPath.c_str(), header, contents), REPORT_FILE_OK);
    const Case cases[] = {
        {templatePath, REPORT_FILE_KIND_TEMPLATE, 0, true},
        {reportPath, REPORT_FILE_KIND_PLAIN, 1, false},
        {Folder() + "/missing.zmt", REPORT_FILE_KIND_CANNOT_OPEN, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CZelDoc target;
        WORD wScreen = 7;
        EXPECT_EQ(LoadTemplateLayout(target, 1, c.path.c_str(), wScreen), c.nKind);
        EXPECT_EQ(wScreen, c.wScreen);
        auto* pReport = dynamic_cast<AtRepFr*>(target.GetReport());
        ASSERT_NE(pReport, nullptr);
        EXPECT_EQ(pReport->GetDataFrame() != nullptr, c.bTemplateLayout);
        ASSERT_NE(target.GetQuery(), nullptr);
        EXPECT_TRUE(target.GetQuery()->IsDistinct());
        if (c.nKind == REPORT_FILE_KIND_PLAIN) {
            EXPECT_EQ(target.GetHeader().wScreenReport, 0);
        }
    }
    CZelDoc scratch;
    EXPECT_EQ(GetReportPicture(scratch, (Folder() + "/missing.zmr").c_str()), nullptr);

    // A saved report's picture, read into a scratch document.
    CZelDoc pictured;
    ASSERT_TRUE(pictured.OnNewDocument(m_context));
    auto* pPictured = new AtRepFr(AtRepFr::NewReport{});
    pPictured->SetPageSize(SIZE{2159, 2794});
    pictured.SetReport(pPictured);
    pictured.SetScreenReport(FALSE);
    std::unique_ptr<InRepObj> pPage(pPictured->FormatPage(m_dc.get(), 0, 0, nullptr));
    pictured.SetPreviewPage(pPage.get());
    const std::string picturedPath = Folder() + "/pictured.zmr";
    ASSERT_TRUE(pictured.SaveDocument(picturedPath.c_str(), m_context));
    pictured.SetPreviewPage(nullptr);
    CZelDoc reader;
    const PreviewPicture* pPicture = GetReportPicture(reader, picturedPath.c_str());
    ASSERT_NE(pPicture, nullptr);
    EXPECT_TRUE(pPicture->HasBitmap());
    EXPECT_EQ(pPicture->GetPackedBitmap(), pictured.GetPreview().GetPackedBitmap());
    pictured.OnCloseDocument();
}

}  // namespace
}  // namespace apptest
