// A grouped list report over the sample database, built as the report
// writer builds it, saved, closed and opened again with its catalog and its
// query: its pages hold the same instances with the same texts as before.
#include "SampleCatalogReportTest.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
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
#include "BitmapTestDibs.h"
#include "GdiDC.h"
#include "HtmlPublishCommand.h"
#include "InTextFrTestSupport.h"
#include "PlainLayoutServices.h"
#include "ReportDocument.h"
#include "ReportDocumentUi.h"
#include "ReportFile.h"
#include "ReportOpen.h"
#include "data/snapfile/SnapshotFileFormat.h"
#include "ReportSourceOpener.h"
#include "AtDataSetPrompt.h"
#include "AtExprDataSetToken.h"
#include "AtExprPromptToken.h"
#include "DataSetDialogModel.h"
#include "ZelPreferences.h"
#include "ReportTemplate.h"
#include "QuerySnapshotTable.h"
#include "data/snapfile/SnapshotFileReader.h"
#include "SampleQuery.h"
#include "Storage.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepBMP.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/OwnedObList.h"
#include "prompts/drill/ReportColumn.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "output/instances/InFormFr.h"
#include "output/instances/InRepObj.h"
#include "output/instances/InTextFr.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"
#include "view/ReportView.h"
#include "view/ViewPrinterCache.h"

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

class ReportRoundTripTest : public SampleCatalogReportTest {
protected:
    AtQCol* AddColumn(AtPowerQuery& query, const char* lpszFolder, const char* lpszItem) {
        AtQCol* pColumn = AddItemColumn(query, lpszFolder, lpszItem);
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

    // The report built above, its rows run, in a new document.
    std::unique_ptr<CZelDoc> NewRunReport() {
        auto pDoc = std::make_unique<CZelDoc>();
        EXPECT_TRUE(pDoc->OnNewDocument(m_context));
        pDoc->SetReport(BuildReport());
        EXPECT_EQ(pDoc->RunReportQueries(), 1);
        DWORD dwLast = 0;
        EXPECT_TRUE(pDoc->GetQuery()->FetchAllRows(dwLast));
        return pDoc;
    }
    // The answers of the next Save As (nWithData: the save-with-data
    // answer, 0 for none).
    void SaveAs(const std::string& path, int nKind, int nWithData, const char* lpszFilter = "") {
        m_docUi.saveAsAnswers.push_back({TRUE, path.c_str(), nKind, FALSE, lpszFilter});
        if (nWithData != 0) m_docUi.saveWithDataAnswers.push_back(nWithData);
    }
    // The rows a snapshot file (or a report saved with its data) holds; -1
    // when it holds none that read.
    static long long StoredRows(const std::string& path) {
        SnapshotFileReader reader;
        CString reason;
        const BOOL bOpen = reader.Open(path.c_str(), &reason);
        if (!bOpen) ADD_FAILURE() << path << ": " << reason.GetString();
        return bOpen ? static_cast<long long>(reader.GetLayout().nRowsPresent) : -1;
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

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
    // Another compound-file reader sees the report's elements by their
    // names: the header, the contents, the summary information, and the
    // column layout of its query (no preview: no view showed a page).
    const std::string listing = ForeignListing(path);
    if (listing.empty()) {
        std::cout << "python3-olefile is not installed: the foreign listing is not checked\n";
    } else {
        for (const std::string& element :
             {std::string(ReportHeaderStreamName()), std::string(ReportContentsStreamName()),
              std::string("\\x05SummaryInformation"),
              std::string("\\x05DocumentSummaryInformation"), std::string(GetSnapshotHeaderStreamName().GetString()),
              std::string(GetSnapshotDataStreamName().GetString())})
            EXPECT_NE(listing.find("stream " + element + "\n"), std::string::npos) << element << "\n" << listing;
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

// A picture that names a file, in a report opened from its file: the file
// is found from where the document is, and every publisher draws it.
TEST_F(ReportRoundTripTest, AFilePictureOfAReportOpenedFromItsFilePublishesInEveryFormat) {
    const std::string path = Folder() + "/pictured.zmr";
    const std::string logo = Folder() + "/logo.bmp";
    ASSERT_TRUE(bitmaptest::WriteBitmapFile(logo, bitmaptest::SolidRgbDib(16, 8, 200, 30, 30), 40));
    {
        CZelDoc doc;
        ASSERT_TRUE(doc.OnNewDocument(m_context));
        AtRepFr* pReport = BuildReport();
        auto* pPicture = new AtRepBMP(SIZE{200, 100});
        pPicture->ApplySource(TRUE, logo.c_str(), FALSE, ReportQColMediator(), "");
        pReport->GetHeaderFrame()->SetHeight(150);
        pReport->GetHeaderFrame()->AddChild(pPicture, SIZE{0, 0});
        // The title frame, as the report wizard names it: the title of
        // what is published.
        auto* pTitle = new AtTextFr(SIZE{800, 60}, CString());
        pTitle->AddSegment(new AtTextTxt("Regions and their lines"));
        pTitle->SetName(ZelGetString(IDS_TITLE_FRAME_NAME));
        pReport->GetHeaderFrame()->AddChild(pTitle, SIZE{300, 0});
        doc.SetReport(pReport);
        SaveAs(path, REPORT_SAVE_REPORT, IDNO);
        ASSERT_TRUE(doc.OnFileSave(m_context));
        doc.OnCloseDocument();
    }
    std::unique_ptr<CZelDoc> pDoc = OpenReportFile(path.c_str(), *m_session, TRUE);
    ASSERT_NE(pDoc, nullptr);
    ASSERT_EQ(pDoc->RunReportQueries(), 1);
    const std::string pdf = Folder() + "/pictured.pdf", sheet = Folder() + "/pictured.xlsx";
    SaveAs(pdf, REPORT_SAVE_PDF, 0);
    SaveAs(sheet, REPORT_SAVE_SPREADSHEET, 0);
    m_docUi.texts.clear();
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(pDoc->DoSaveAs(nullptr, m_context)) << i;
    EXPECT_TRUE(m_docUi.texts.empty()) << m_docUi.texts.front();
    EXPECT_EQ(Bytes(pdf).substr(0, 5), "%PDF-");
    // The picture is in the PDF as an image.
    EXPECT_NE(Bytes(pdf).find("/Subtype /Image"), std::string::npos);
    EXPECT_EQ(Bytes(sheet).substr(0, 2), "PK");
    const std::string html = Folder() + "/html";
    std::filesystem::create_directories(html);
    std::vector<std::string> warnings;
    EXPECT_NO_THROW(PublishDocumentAsHtml(*pDoc, html + "/pictured.htm", warnings, nullptr));
    bool bPicture = false;
    for (const auto& entry : std::filesystem::directory_iterator(html)) bPicture |= entry.path().extension() == ".jpg";
    EXPECT_TRUE(bPicture);
    // The page is titled with the report's title, not its file's name, and
    // names the report's catalog; so is the PDF.
    const std::string page = Bytes(html + "/pictured.htm");
    EXPECT_NE(page.find("<title>Regions and their lines</title>"), std::string::npos) << page.substr(0, 600);
    EXPECT_NE(page.find("<meta name= \"Catalog\" content=\""), std::string::npos) << page.substr(0, 600);
    EXPECT_EQ(page.find("<meta name= \"Catalog\" content=\"\">"), std::string::npos) << page.substr(0, 600);
    EXPECT_NE(Bytes(pdf).find("/Title (Regions and their lines)"), std::string::npos);
}

// A drill-through source links to a report by the columns its summary
// lists: the saved report's summary holds one record per report column of
// its query, in the stored text form, as another reader finds it.
TEST_F(ReportRoundTripTest, TheSavedSummaryListsTheReportsDrillColumns) {
    const std::string path = Folder() + "/drill-columns.zmr";
    {
        std::unique_ptr<CZelDoc> pDoc = NewRunReport();
        SaveAs(path, REPORT_SAVE_REPORT, IDNO);
        ASSERT_TRUE(pDoc->DoSaveAs(nullptr, m_context));
        pDoc->OnCloseDocument();
    }
    const std::string text = ForeignReportProperty(path, 68);
    if (text.empty()) GTEST_SKIP() << "python3-olefile is not installed";
    CObList columns;
    AtRepFr::ParseReportColumns(CString(text.c_str()), columns);
    std::vector<std::string> names;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
        names.emplace_back(static_cast<ReportColumn*>(columns.GetNext(pos))->GetName().GetString());
    DeleteListObjects(columns);
    // Read back each record goes to the head: the last column (the
    // region's sum, which has no name of its own) comes first.
    EXPECT_EQ(names, (std::vector<std::string>{"", "Quantity", "Line Name", "Region Name"}));
}

TEST_F(ReportRoundTripTest, AReportSavedWithItsDataReopensReadingItsRowsFromTheFile) {
    const std::string path = Folder() + "/with-data.zmr";
    std::string before;
    long long nRows = 0;
    {
        std::unique_ptr<CZelDoc> pDoc = NewRunReport();
        nRows = pDoc->GetQuery()->GetFetchedRowCount();
        ASSERT_GT(nRows, 0);
        before = Pages(*static_cast<AtRepFr*>(pDoc->GetReport()));
        SaveAs(path, REPORT_SAVE_REPORT, IDYES);
        ASSERT_TRUE(pDoc->DoSaveAs(nullptr, m_context));
        // The box starts clear for a report that reads the database.
        ASSERT_EQ(m_docUi.saveWithDataQuestions.size(), 1u);
        EXPECT_FALSE(m_docUi.saveWithDataQuestions[0].bWithData);
        EXPECT_TRUE(pDoc->IsSnapshot());
        pDoc->OnCloseDocument();
    }
    ReportFileHeader header;
    EXPECT_EQ(ReadReportHeaderFromFile(path.c_str(), header, nullptr), REPORT_FILE_KIND_SNAPSHOT);
    EXPECT_EQ(StoredRows(path), nRows);

    ASSERT_TRUE(m_session->CloseCatalog(TRUE));
    m_ui.logonAnswers.push_back(Logon(AtCatalogAdmin::CreatorName(), "", true));
    std::unique_ptr<CZelDoc> pDoc = OpenReportFile(path.c_str(), *m_session, TRUE);
    ASSERT_NE(pDoc, nullptr);
    ASSERT_NE(pDoc->GetQuery(), nullptr);
    EXPECT_EQ(pDoc->GetQueryFrame()->GetDataSourceKind(), 1);
    // The query reads a copy of the rows, never the report's own file.
    IQuerySnapshotTable* pTable = QuerySnapshotOf(pDoc->GetQuery()->GetSnapshotTable());
    ASSERT_NE(pTable, nullptr);
    EXPECT_TRUE(pTable->IsLocalSnapshot());
    EXPECT_TRUE(pTable->HasData());
    EXPECT_NE(std::string(pTable->GetSnapshotName().GetString()), path);
    EXPECT_EQ(StoredRows(pTable->GetSnapshotName().GetString()), nRows);
    ASSERT_EQ(pDoc->RunReportQueries(), 1);
    EXPECT_EQ(Pages(*static_cast<AtRepFr*>(pDoc->GetReport())), before);
}

TEST_F(ReportRoundTripTest, SavingInPlaceKeepsTheRowsAndSavingWithoutThemKeepsTheColumnLayoutOnly) {
    const std::string path = Folder() + "/kept.zmr";
    long long nRows = 0;
    {
        std::unique_ptr<CZelDoc> pDoc = NewRunReport();
        nRows = pDoc->GetQuery()->GetFetchedRowCount();
        SaveAs(path, REPORT_SAVE_REPORT, IDYES);
        ASSERT_TRUE(pDoc->DoSaveAs(nullptr, m_context));
        pDoc->OnCloseDocument();
    }
    CZelDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str(), m_context));
    // Saved again before its query ran: the rows read at the open go back.
    doc.SetModifiedFlag(TRUE);
    ASSERT_TRUE(doc.OnFileSave(m_context));
    EXPECT_TRUE(m_docUi.saveWithDataQuestions.size() == 1u);

    // Save As without the rows: the new file lists the columns only, and
    // the report reads the database again.
    const std::string layout = Folder() + "/layout.zmr";
    SaveAs(layout, REPORT_SAVE_REPORT, IDNO);
    ASSERT_TRUE(doc.DoSaveAs(nullptr, m_context));
    ASSERT_EQ(m_docUi.saveWithDataQuestions.size(), 2u);
    EXPECT_TRUE(m_docUi.saveWithDataQuestions[1].bWithData);
    EXPECT_EQ(doc.GetQueryFrame()->GetDataSourceKind(), 0);
    // The file it was saved from (let go of now) keeps its rows.
    EXPECT_EQ(StoredRows(path), nRows);
    doc.OnCloseDocument();
    ReportFileHeader header;
    EXPECT_EQ(ReadReportHeaderFromFile(layout.c_str(), header, nullptr), REPORT_FILE_KIND_PLAIN);
    EXPECT_TRUE(SnapshotFileIsLayoutOnly(layout.c_str()));
    EXPECT_EQ(StoredRows(layout), 0);
}

TEST_F(ReportRoundTripTest, ASaveWithDataThatHasNoRowsFailsAndLeavesTheFileItWouldReplace) {
    const std::string path = Folder() + "/other.zmr";
    {
        std::unique_ptr<CZelDoc> pDoc = NewRunReport();
        SaveAs(path, REPORT_SAVE_REPORT, IDNO);
        ASSERT_TRUE(pDoc->DoSaveAs(nullptr, m_context));
        pDoc->OnCloseDocument();
    }
    const std::string before = Bytes(path);
    ASSERT_FALSE(before.empty());
    // A report whose query never ran has no rows to keep.
    CZelDoc doc;
    ASSERT_TRUE(doc.OnNewDocument(m_context));
    doc.SetReport(BuildReport());
    SaveAs(path, REPORT_SAVE_REPORT, IDYES);
    m_docUi.messages.clear();
    EXPECT_FALSE(doc.DoSaveAs(nullptr, m_context));
    EXPECT_EQ(m_docUi.messages, std::vector<UINT>{IDS_REPORT_CANNOT_SAVE});
    EXPECT_TRUE(Bytes(path) == before);
    // Saved over it at last, the file keeps its access rights.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    doc.RunReportQueries();
    SaveAs(path, REPORT_SAVE_REPORT, IDYES);
    EXPECT_TRUE(doc.DoSaveAs(nullptr, m_context));
    EXPECT_FALSE(Bytes(path) == before);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
    // Nothing of the save is left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
        EXPECT_EQ(entry.path().filename().string().find(".save-"), std::string::npos) << entry.path();
    // Cancelling the question saves nothing either.
    m_docUi.saveAsAnswers.push_back({TRUE, (Folder() + "/never.zmr").c_str(), REPORT_SAVE_REPORT, FALSE, ""});
    EXPECT_FALSE(doc.DoSaveAs(nullptr, m_context));
    EXPECT_FALSE(std::filesystem::exists(Folder() + "/never.zmr"));
}

// Saved as a template, a report keeps the columns it shows and runs no
// more against the database: its query's column list is fixed, in the
// window and in the file it was saved as.
TEST_F(ReportRoundTripTest, SavedAsATemplateTheReportsQueryKeepsItsColumnsFixed) {
    std::unique_ptr<CZelDoc> pDoc = NewRunReport();
    ASSERT_FALSE(pDoc->GetQueryFrame()->IsColumnListFixed());
    const INT_PTR nColumns = pDoc->GetQuery()->GetColumnCount();
    const std::string path = Folder() + "/kept.zmt";
    SaveAs(path, REPORT_SAVE_TEMPLATE, 0);
    ASSERT_TRUE(pDoc->DoSaveAs(nullptr, m_context));
    EXPECT_TRUE(pDoc->IsTemplate());
    EXPECT_TRUE(pDoc->GetQueryFrame()->IsColumnListFixed());
    EXPECT_EQ(pDoc->GetQuery()->GetColumnCount(), nColumns);
    pDoc.reset();
    std::unique_ptr<CZelDoc> pReopened = OpenReportFile(path.c_str(), *m_session, TRUE);
    ASSERT_NE(pReopened, nullptr);
    ASSERT_NE(pReopened->GetQueryFrame(), nullptr);
    EXPECT_TRUE(pReopened->GetQueryFrame()->IsColumnListFixed());
    EXPECT_EQ(pReopened->GetQuery()->GetColumnCount(), nColumns);
}

TEST_F(ReportRoundTripTest, SaveAsOffersAndWritesLocalDataTheExportFiltersAndASpreadsheet) {
    std::unique_ptr<CZelDoc> pDoc = NewRunReport();
    const long long nRows = pDoc->GetQuery()->GetFetchedRowCount();
    ReportSaveAsRequest request;
    pDoc->FillSaveAsTypes(request);
    // Report, template, local data, the filters found beside the program,
    // spreadsheet, PDF.
    ASSERT_GE(request.kinds.size(), 6u);
    EXPECT_EQ(std::vector<int>(request.kinds.begin(), request.kinds.begin() + 3),
              (std::vector<int>{REPORT_SAVE_REPORT, REPORT_SAVE_TEMPLATE, REPORT_SAVE_HOT_FILE}));
    EXPECT_EQ(std::vector<int>(request.kinds.end() - 2, request.kinds.end()),
              (std::vector<int>{REPORT_SAVE_SPREADSHEET, REPORT_SAVE_PDF}));
    bool bDelimited = false;
    for (const ReportExportFilterType& filter : request.exportFilters) bDelimited |= filter.library == "Plaintab.flt";
    ASSERT_TRUE(bDelimited);
    EXPECT_EQ(static_cast<size_t>(std::count(request.kinds.begin(), request.kinds.end(), REPORT_SAVE_EXPORT_FILTER)),
              request.exportFilters.size());

    const std::string hot = Folder() + "/rows.zmb";
    const std::string sheet = Folder() + "/rows.xlsx";
    const std::string csv = Folder() + "/rows.csv";
    SaveAs(hot, REPORT_SAVE_HOT_FILE, 0);
    SaveAs(sheet, REPORT_SAVE_SPREADSHEET, 0);
    SaveAs(csv, REPORT_SAVE_EXPORT_FILTER, 0, "Plaintab.flt");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(pDoc->DoSaveAs(nullptr, m_context)) << i;
    // Exports ask nothing more and leave the report where it was.
    EXPECT_TRUE(m_docUi.saveWithDataQuestions.empty());
    EXPECT_TRUE(pDoc->GetPathName().IsEmpty());
    EXPECT_EQ(StoredRows(hot), nRows);
    EXPECT_EQ(Bytes(sheet).substr(0, 2), "PK");
    const std::string text = Bytes(csv);
    EXPECT_EQ(text.rfind("Region Name", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("Pacific"), std::string::npos);
    // A frame with a query of its own: no template can be made of it.
    auto* pOther = new AtListFr(SIZE{800, 400});
    ASSERT_EQ(pOther->GetOwnQueryMediator().CreatePowerQuery(FALSE), 1);
    static_cast<AtRepFr*>(pDoc->GetReport())->GetBodyFrame()->AddChild(pOther, SIZE{0, 0});
    pDoc->FillSaveAsTypes(request);
    EXPECT_EQ(std::count(request.kinds.begin(), request.kinds.end(), REPORT_SAVE_TEMPLATE), 0);
    EXPECT_EQ(request.kinds.front(), REPORT_SAVE_REPORT);
    // An export filter that is not beside the program is refused.
    SaveAs(csv, REPORT_SAVE_EXPORT_FILTER, 0, "Missing.flt");
    m_docUi.messages.clear();
    m_docUi.texts.clear();
    EXPECT_FALSE(pDoc->DoSaveAs(nullptr, m_context));
    EXPECT_EQ(m_docUi.messages, std::vector<UINT>{IDS_REPORT_CANNOT_CREATE_BECAUSE});
    // The message names the file and says why, every insert filled.
    ASSERT_EQ(m_docUi.texts.size(), 1u);
    EXPECT_NE(m_docUi.texts[0].find(csv + " cannot be created. " + ZelGetString(IDS_EXPORT_FORMAT_NOT_USABLE)),
              std::string::npos)
        << m_docUi.texts[0];
    EXPECT_EQ(m_docUi.texts[0].find('%'), std::string::npos) << m_docUi.texts[0];
    EXPECT_TRUE(Bytes(csv) == text);
}

TEST_F(ReportRoundTripTest, NoExportOrPublicationIsWrittenUnderAReportsOrATemplatesName) {
    std::unique_ptr<CZelDoc> pDoc = NewRunReport();
    const std::string report = Folder() + "/kept.zmr";
    SaveAs(report, REPORT_SAVE_REPORT, IDNO);
    ASSERT_TRUE(pDoc->DoSaveAs(nullptr, m_context));
    const std::string kept = Bytes(report);
    // A report under another name is a report all the same.
    const std::string disguised = Folder() + "/kept.dat";
    std::filesystem::copy_file(report, disguised);
    const struct {
        int nKind;
        const char* lpszFilter;
    } kinds[] = {{REPORT_SAVE_HOT_FILE, ""}, {REPORT_SAVE_EXPORT_FILTER, "Plaintab.flt"}, {REPORT_SAVE_SPREADSHEET, ""},
                 {REPORT_SAVE_PDF, ""}};
    for (const auto& kind : kinds) {
        for (const std::string& path : {report, Folder() + "/new.ZMT", disguised}) {
            SCOPED_TRACE(std::to_string(kind.nKind) + " " + path);
            m_docUi.messages.clear();
            SaveAs(path, kind.nKind, 0, kind.lpszFilter);
            EXPECT_FALSE(pDoc->DoSaveAs(nullptr, m_context));
            EXPECT_EQ(m_docUi.messages, std::vector<UINT>{IDS_EXPORT_OVER_REPORT});
        }
        EXPECT_TRUE(Bytes(report) == kept);
        EXPECT_TRUE(Bytes(disguised) == kept);
        EXPECT_FALSE(std::filesystem::exists(Folder() + "/new.ZMT"));
    }
    // Nor does a report or a template go under the name of another kind.
    for (int nKind : {REPORT_SAVE_REPORT, REPORT_SAVE_TEMPLATE}) {
        for (const char* lpszName : {"/kept.pdf", "/kept.XLSX", "/kept.zmb", "/kept.csv", "/kept.htm", "/kept.zmc"}) {
            const std::string path = Folder() + lpszName;
            SCOPED_TRACE(std::to_string(nKind) + " " + path);
            m_docUi.messages.clear();
            SaveAs(path, nKind, IDNO);
            EXPECT_FALSE(pDoc->DoSaveAs(nullptr, m_context));
            EXPECT_EQ(m_docUi.messages, std::vector<UINT>{IDS_REPORT_OVER_OTHER_FORMAT});
            EXPECT_FALSE(std::filesystem::exists(path));
        }
    }
    EXPECT_EQ(GetReportFileKind(report.c_str()), REPORT_FILE_KIND_PLAIN);
    EXPECT_EQ(std::string(pDoc->GetPathName().GetString()), report);
}

// The window's view of a report shown in screen layout: a PDF and a
// spreadsheet run through Save As format in page layout, give the report
// its layout back, and the view draws again; after the spreadsheet's run
// the view is updated with hint 2 through the window's update.
TEST_F(ReportRoundTripTest, PublishRunsReachTheReportsView) {
    class Host : public IReportViewHost {
    public:
        void InvalidateView() override {}
        void EnablePageButtons(bool) override {}
    };
    class Document : public IReportViewDocument {
    public:
        explicit Document(CZelDoc& doc) : m_doc(doc) {}
        BOOL GetScreenMode() const override { return m_doc.GetScreenMode(); }
        void SetScreenReport(BOOL bScreen) override { m_doc.SetScreenReport(bScreen); }
        BOOL RunReportQueries() override { return TRUE; }
        BOOL HasPendingQuery() const override { return FALSE; }
        BOOL IsLayoutEditAllowed() const override { return TRUE; }
        void SetModifiedFlag(BOOL) override {}
        void UpdateAllViews(int nHint) override { m_doc.UpdateAllViews(nHint); }

    private:
        CZelDoc& m_doc;
    };
    std::unique_ptr<CZelDoc> pDoc = NewRunReport();
    auto& report = *static_cast<AtRepFr*>(pDoc->GetReport());
    pDoc->SetReportLayout(TRUE);
    Host host;
    Document viewDocument(*pDoc);
    ViewPrinterCache printers{ReferencePrinterFactory()};
    ViewPrinterDefaults defaults;
    defaults.hasDefaultPrinter = true;
    ReportView view(report, viewDocument, host, printers, defaults, CSize(16, 16));
    view.SetClientRect(CRect(0, 0, 800, 600), 16);
    view.OnInitialUpdate();
    // What the view shows at each update the document sends, drawn then.
    std::vector<std::pair<int, bool>> updates;
    pDoc->SetFirstView(&view, [&](int nHint) {
        view.OnUpdate(nHint);
        view.ClearDrawn();
        auto pImage = CDC::CreateImage(800, 600);
        view.Draw(*pImage);
        updates.emplace_back(nHint, view.IsDrawn());
    });
    pDoc->UpdateAllViews(kHintRebuild);
    ASSERT_EQ(updates, (std::vector<std::pair<int, bool>>{{kHintRebuild, true}}));
    ASSERT_TRUE(view.IsDrawn());

    const std::string pdf = Folder() + "/shown.pdf";
    const std::string sheet = Folder() + "/shown.xlsx";
    SaveAs(pdf, REPORT_SAVE_PDF, 0);
    SaveAs(sheet, REPORT_SAVE_SPREADSHEET, 0);
    for (int i = 0; i < 2; ++i) {
        updates.clear();
        ASSERT_TRUE(pDoc->DoSaveAs(nullptr, m_context)) << i;
        EXPECT_TRUE(pDoc->GetScreenMode()) << i;
        EXPECT_TRUE(report.IsScreenLayout()) << i;
        if (i == 1) {
            EXPECT_EQ(updates, (std::vector<std::pair<int, bool>>{{kHintRebuild, true}}));
        }
    }
    EXPECT_EQ(Bytes(pdf).substr(0, 5), "%PDF-");
    EXPECT_EQ(Bytes(sheet).substr(0, 2), "PK");
    // The view goes before the document.
    pDoc->SetFirstView(nullptr);
}

// A report saved with its data, with its snapshot streams zeroed and cut:
// each opens (the report itself is sound), a copy of rows that do not hold
// together is never read, nothing crashes and no open writes the file. The
// files join the seed corpus of the report file fuzzer when
// ZEL_FUZZ_SEED_DIR is set.
TEST_F(ReportRoundTripTest, ReportSeedCorpusOfReportsWithData) {
    const std::string saved = Folder() + "/seed-with-data.zmr";
    {
        std::unique_ptr<CZelDoc> pDoc = NewRunReport();
        SaveAs(saved, REPORT_SAVE_REPORT, IDYES);
        ASSERT_TRUE(pDoc->DoSaveAs(nullptr, m_context));
        pDoc->OnCloseDocument();
    }
    std::vector<std::string> files{saved};
    int n = 0;
    for (const CString& stream : {GetSnapshotHeaderStreamName(), GetSnapshotDataStreamName()}) {
        for (int nDamage = 0; nDamage < 3; ++nDamage) {
            IStorage* pStorage = nullptr;
            const std::string path = Folder() + "/seed-damaged" + std::to_string(n++) + ".zmr";
            std::filesystem::copy_file(saved, path);
            ASSERT_TRUE(SUCCEEDED(StgOpenStorage(path.c_str(), nullptr,
                                                 STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                                 &pStorage)));
            IStream* pStream = nullptr;
            ASSERT_TRUE(SUCCEEDED(pStorage->OpenStream(stream, nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pStream)));
            STATSTG stat{};
            pStream->Stat(&stat, STATFLAG_NONAME);
            const ULONG nSize = static_cast<ULONG>(stat.cbSize.QuadPart);
            if (nDamage == 0) {
                std::vector<BYTE> zeros(nSize, 0);
                LARGE_INTEGER start{};
                pStream->Seek(start, STREAM_SEEK_SET, nullptr);
                ULONG nWritten = 0;
                pStream->Write(zeros.data(), nSize, &nWritten);
            } else {
                ULARGE_INTEGER cut{};
                cut.QuadPart = nDamage == 1 ? nSize / 2 : nSize - 1;
                pStream->SetSize(cut);
            }
            pStream->Release();
            pStorage->Commit(STGC_DEFAULT);
            pStorage->Release();
            files.push_back(path);
        }
    }
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const std::string before = Bytes(path);
        {
            CZelDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(path.c_str(), m_context));
            IQuerySnapshotTable* pTable = QuerySnapshotOf(doc.GetQuery()->GetSnapshotTable());
            const bool bRowsRead = pTable != nullptr && pTable->HasData();
            EXPECT_EQ(bRowsRead, path == saved);
            doc.OnCloseDocument();
        }
        EXPECT_NE(OpenReportFile(path.c_str(), *m_session, FALSE), nullptr);
        EXPECT_TRUE(Bytes(path) == before);
        if (const char* lpszSeeds = std::getenv("ZEL_FUZZ_SEED_DIR"))
            std::filesystem::copy_file(path, std::string(lpszSeeds) + "/" + std::filesystem::path(path).filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

TEST_F(ReportRoundTripTest, ASnapshotReportOutlivesItsCatalogDetachedAndReadsItsRowsOnceReattached) {
    const std::string path = Folder() + "/detached.zmr";
    std::string before;
    {
        std::unique_ptr<CZelDoc> pDoc = NewRunReport();
        before = Pages(*static_cast<AtRepFr*>(pDoc->GetReport()));
        SaveAs(path, REPORT_SAVE_REPORT, IDYES);
        ASSERT_TRUE(pDoc->DoSaveAs(nullptr, m_context));
        pDoc->OnCloseDocument();
    }
    CZelDocTemplate reports(m_context);
    CZelDoc* pDoc = reports.AddDocument(OpenReportFile(path.c_str(), *m_session, TRUE));
    ASSERT_NE(pDoc, nullptr);
    ASSERT_EQ(pDoc->RunReportQueries(), 1);
    // The catalog closes: the snapshot stays, its references let go of the
    // catalog's objects before they go.
    reports.DetachDocumentsFromCatalog();
    EXPECT_TRUE(pDoc->m_bDetachedFromCatalog);
    ASSERT_TRUE(m_session->CloseCatalog(TRUE));
    ASSERT_FALSE(m_session->IsCatalogOpen());
    pDoc->ReleaseQueryResources();
    (void)pDoc->RunReportQueries();
    // The same catalog opens again: the report is its own again and reads
    // its rows.
    m_ui.logonAnswers.push_back(Logon(AtCatalogAdmin::CreatorName(), "", true));
    ASSERT_TRUE(m_session->OpenCatalogFile(m_catalog.c_str(), FALSE, TRUE));
    reports.ReattachDocumentsToCatalog(m_session->Catalog());
    EXPECT_FALSE(pDoc->m_bDetachedFromCatalog);
    pDoc->ReleaseQueryResources();
    ASSERT_EQ(pDoc->RunReportQueries(), 1);
    EXPECT_EQ(Pages(*static_cast<AtRepFr*>(pDoc->GetReport())), before);
}

TEST_F(ReportRoundTripTest, TheDataSetDialogOffersTheColumnsOfTheChosenReportAndKeepsTheChoice) {
    // The dialog reads the chosen report through the program's report
    // sources.
    InstallReportSourceServices();
    const std::string path = Folder() + "/source.zmr";
    {
        std::unique_ptr<CZelDoc> pDoc = NewRunReport();
        SaveAs(path, REPORT_SAVE_REPORT, IDNO);
        ASSERT_TRUE(pDoc->DoSaveAs(nullptr, m_context));
        pDoc->OnCloseDocument();
    }
    std::unique_ptr<AtExprPromptToken> pToken;
    int nQuantityType = 0;
    {
        // A new data set starts in the report folder; the columns come when
        // their box is entered, numbered from 1 in query order.
        DataSetDialogModel model(0);
        EXPECT_EQ(model.GetInitialFolder(), PrefGetReportDirectory());
        model.OnFileNameChanged(path.c_str());
        EXPECT_EQ(model.GetPrompt().GetReportPath(), CString(path.c_str()));
        EXPECT_TRUE(model.GetColumns().empty());
        model.OnColumnsFocus();
        ASSERT_EQ(model.GetColumns().size(), 4u);
        EXPECT_EQ(model.GetColumns()[1].name, CString("Line Name"));
        EXPECT_EQ(model.GetColumns()[2].number, 3);
        nQuantityType = model.GetColumns()[2].dataType;
        // OK needs a column.
        EXPECT_EQ(model.Accept(path.c_str()), UINT(IDS_DATASET_CHOOSE_COLUMN));
        model.ChooseColumn(1);
        EXPECT_EQ(model.Accept(path.c_str()), 0u);
        EXPECT_EQ(model.GetPrompt().GetColumnName(), CString("Line Name"));
        EXPECT_EQ(model.GetPrompt().GetColumnNumber(), 2);
        EXPECT_EQ(model.GetPrompt().GetDataType(), model.GetColumns()[1].dataType);
        // A file that is no report changes nothing and is not refused here.
        model.OnFileNameChanged((Folder() + "/notes.txt").c_str());
        EXPECT_EQ(model.GetPrompt().GetReportPath(), CString(path.c_str()));
        EXPECT_EQ(model.Accept((Folder() + "/notes.txt").c_str()), 0u);
        pToken.reset(model.DetachToken(TRUE));
    }
    {
        // Editing it in place selects its column once its report is told;
        // a type mask leaves other columns out, the numbers stay.
        DataSetDialogModel model(static_cast<WORD>(1u << nQuantityType), *pToken);
        EXPECT_EQ(model.GetInitialFileName(), CString(path.c_str()));
        model.OnFileNameChanged(path.c_str());
        for (const DataSetColumnEntry& entry : model.GetColumns()) EXPECT_EQ(entry.dataType, nQuantityType);
        ASSERT_FALSE(model.GetColumns().empty());
        EXPECT_EQ(model.GetColumns()[0].number, 3);
        // Line Name is of another type: nothing is chosen.
        EXPECT_EQ(model.GetSelection(), -1);
        model.OnFolderChanged();
        EXPECT_TRUE(model.GetFileName().IsEmpty());
        EXPECT_TRUE(model.GetColumns().empty());
        EXPECT_EQ(model.DetachToken(FALSE), pToken.get());
    }
    {
        // A data-set token of older builds becomes a prompt with its column.
        AtExprDataSetToken old(0);
        old.SetFileName(path.c_str());
        old.SetColumnName("Quantity");
        old.SetColumnPosition(3);
        DataSetDialogModel model(0, old);
        EXPECT_EQ(model.GetInitialFileName(), CString(path.c_str()));
        model.OnFileNameChanged(path.c_str());
        EXPECT_EQ(model.GetSelection(), 2);
    }
}

}  // namespace
}  // namespace apptest
