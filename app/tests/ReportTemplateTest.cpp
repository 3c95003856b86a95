// The document template's choice of files and its walks over open reports,
// the document holder, the commands and status of a report, its preview
// picture, and report files inspected without opening them.
#include "ReportTestSupport.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "CFile.h"
#include "GdiDC.h"
#include "NotBuilt.h"
#include "PreviewPicture.h"
#include "ReportCommands.h"
#include "ReportDocProxy.h"
#include "ReportDocument.h"
#include "ReportDocumentUi.h"
#include "ReportFile.h"
#include "ReportOpen.h"
#include "ReportSendMail.h"
#include "ReportTemplate.h"
#include "Storage.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/catfile/CatFileHeader.h"
#include "layout/model/AtRepFr.h"
#include "output/instances/InRepObj.h"
#include "query/mediators/ReportQueryMediator.h"

namespace apptest {
namespace {

class ReportTemplateTest : public ReportSessionTest {
protected:
    void SetUp() override {
        ReportSessionTest::SetUp();
        // The logon answer has to be queued before OpenCatalogFile, which asks for it. A failed
        // ASSERT in SetUp makes the test framework skip the test body, so the tests can rely on
        // the open catalog.
        m_ui.logonAnswers.push_back(Logon(AtCatalogAdmin::CreatorName(), ""));
        ASSERT_TRUE(m_session->OpenCatalogFile(m_catalog.c_str(), FALSE, TRUE));
    }
    // Writes a report file straight through WriteReportFile, with no document involved, and
    // returns its path. The defaults give a plain report at version 15972 without a start macro. A
    // failed write is recorded but the path is still returned, because ASSERT cannot be used in a
    // function that returns a value.
    std::string MakeReport(const std::string& name, WORD wVersion = 15972, int nSourceKind = 0,
                           const char* lpszMacro = "") {
        ReportFileHeader header;
        header.wVersion = wVersion;
        header.strLinkTarget = m_catalog.c_str();
        header.dwCatalogStamp = m_stamp;
        header.strStartMacro = lpszMacro;
        // Source kind 4 is what makes the file a template here; the extension in the name plays no
        // part in this helper. MakeReport("form.zmt", 15972, 4) writes wTemplate 1, while kinds 0
        // and 1 write 0.
        header.wTemplate = nSourceKind == 4 ? 1 : 0;
        ReportFileContents contents;
        auto* pReport = new AtRepFr(AtRepFr::NewReport{});
        pReport->GetQueryMediator()->SetDataSourceKind(nSourceKind, FALSE);
        contents.pReport = pReport;
        const std::string path = Folder() + "/" + name;
        EXPECT_EQ(WriteReportFile(path.c_str(), header, contents), REPORT_FILE_OK);
        return path;
    }

};

TEST_F(ReportTemplateTest, MatchDocTypeHandsBackOpenReportsAndRefusesOtherFiles) {
    CZelDocTemplate reports(m_context);
    const std::string path = MakeReport("Sales.zmr");
    CZelDoc* pOpen = reports.OpenDocumentFile(path.c_str());
    ASSERT_NE(pOpen, nullptr);
    // The same file by another spelling of its folder is the open report.
    const std::string spelled = Folder() + "/./Sales.zmr";
    CZelDoc* pMatch = nullptr;
    // The spelled path differs from the stored one only by "/./", so a match shows that paths are
    // not compared as raw text. Opening the file again returns the same pointer and the list stays
    // at one document.
    EXPECT_EQ(reports.MatchDocType(spelled.c_str(), pMatch), REPORT_MATCH_ALREADY_OPEN);
    EXPECT_EQ(pMatch, pOpen);
    EXPECT_EQ(reports.OpenDocumentFile(path.c_str()), pOpen);
    EXPECT_EQ(reports.GetDocuments().size(), 1u);
    // The name in other letters is another file, another report.
    const std::string upper = MakeReport("SALES.zmr");
    // This needs a file system that tells upper case from lower case. On one that does not,
    // MakeReport would write over the open Sales.zmr instead of making a second file.
    EXPECT_EQ(reports.MatchDocType(upper.c_str(), pMatch), REPORT_MATCH_ATTEMPT);
    CZelDoc* pOther = reports.OpenDocumentFile(upper.c_str());
    ASSERT_NE(pOther, nullptr);
    EXPECT_NE(pOther, pOpen);
    EXPECT_EQ(reports.GetDocuments().size(), 2u);

    // A text file and a missing file are no reports; a refused version is
    // attempted and refused by the open.
    const std::string text = Folder() + "/notes.txt";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the file is matched.
    std::ofstream(text) << "not a report";
    for (const std::string& other : {text, Folder() + "/missing.zmr"}) {
        // A fresh recorder in each round makes the comparison below exact: one message for this
        // file, none carried over from the previous one.
        m_docUi = RecordingReportDocumentUi();
        EXPECT_EQ(reports.MatchDocType(other.c_str(), pMatch), REPORT_MATCH_NO);
        EXPECT_EQ(m_docUi.messages, std::vector<UINT>{IDS_REPORT_NOT_A_REPORT});
    }
    m_docUi = RecordingReportDocumentUi();
    // 15973 is one above the version the other reports use. Matching does not reject it; only the
    // open does. The single message checked after both calls shows that the match itself said
    // nothing, and the document count stays at 2.
    const std::string refused = MakeReport("future.zmr", 15973);
    EXPECT_EQ(reports.MatchDocType(refused.c_str(), pMatch), REPORT_MATCH_ATTEMPT);
    EXPECT_EQ(reports.OpenDocumentFile(refused.c_str()), nullptr);
    EXPECT_EQ(m_docUi.messages, std::vector<UINT>{IDS_REPORT_BAD_VERSION});
    EXPECT_EQ(reports.GetDocuments().size(), 2u);
}

TEST_F(ReportTemplateTest, ClosingTheCatalogClosesItsReportsAndKeepsTemplates) {
    CZelDocTemplate reports(m_context);
    CZelDoc* pList = reports.OpenDocumentFile(MakeReport("list.zmr").c_str());
    CZelDoc* pTemplate = reports.OpenDocumentFile(MakeReport("form.zmt", 15972, 4).c_str());
    ASSERT_NE(pList, nullptr);
    ASSERT_NE(pTemplate, nullptr);
    // The plain list report is what makes this true. Once it is closed, the answer turns false
    // although the template is still open.
    EXPECT_TRUE(reports.HasCatalogDocuments());
    // A report that refuses to close stops the walk.
    pList->SetModifiedFlag(TRUE);
    // The modified report asks before it closes. IDCANCEL keeps it open and the walk returns FALSE
    // with both documents still listed; IDNO drops the changes and lets the walk finish.
    m_docUi.messageAnswers = {IDCANCEL};
    EXPECT_FALSE(reports.CloseCatalogDocuments(false));
    EXPECT_EQ(reports.GetDocuments().size(), 2u);
    m_docUi.messageAnswers = {IDNO};
    EXPECT_TRUE(reports.CloseCatalogDocuments(false));
    // ASSERT rather than EXPECT, because the next line indexes the list and must not run when it
    // is empty.
    ASSERT_EQ(reports.GetDocuments().size(), 1u);
    EXPECT_EQ(reports.GetDocuments()[0].get(), pTemplate);
    EXPECT_FALSE(reports.HasCatalogDocuments());

    // Snapshot reports stay open detached.
    CZelDoc* pSnapshot = reports.OpenDocumentFile(MakeReport("snap.zmr", 15972, 1).c_str());
    ASSERT_NE(pSnapshot, nullptr);
    reports.DetachDocumentsFromCatalog();
    EXPECT_TRUE(pSnapshot->m_bDetachedFromCatalog);
    reports.ReattachDocumentsToCatalog(m_session->Catalog());
    EXPECT_FALSE(pSnapshot->m_bDetachedFromCatalog);
}

TEST_F(ReportTemplateTest, AHolderAssignedFromAnOwnerDoesNotOwn) {
    auto pOwner = std::make_unique<CZelDocProxy>();
    EXPECT_TRUE(pOwner->OwnsDocument());
    CZelDocProxy borrowed(nullptr, FALSE);
    // Assignment shares the document pointer without passing ownership on. Both holders then see
    // one document, which is why the modified flag set through the borrower shows up in the owner.
    borrowed = *pOwner;
    EXPECT_FALSE(borrowed.OwnsDocument());
    EXPECT_EQ(borrowed.GetDocument(), pOwner->GetDocument());
    borrowed.SetModifiedFlag(TRUE);
    EXPECT_TRUE(pOwner->GetDocument()->IsModified());
    {
        // The inner block destroys a second borrower. If assignment had handed over ownership, its
        // destructor would delete the document and the owner's call after the block would use
        // freed memory.
        CZelDocProxy second(nullptr, FALSE);
        second = *pOwner;
    }
    EXPECT_EQ(pOwner->GetFileBuild(), 15972);  // still alive
}

TEST_F(ReportTemplateTest, ANewReportTakesACopyOfItsTemplatesLayout) {
    const std::string templatePath = MakeReport("layout.zmt", 15972, 4);
    {
        ReportFileHeader header;
        ReportFileContents contents;
        ASSERT_EQ(ReadReportFile(templatePath.c_str(), header, contents), REPORT_FILE_OK);
        // Screen mode 0 and margins of 11 are markers: a document that did not load this template
        // gets screen mode 1 and another margin, as the second half of the test checks. The
        // template is therefore read, changed and written back before it is used.
        header.wScreenReport = 0;
        static_cast<AtRepFr*>(contents.pReport)->SetMargins(RECT{11, 11, 11, 11});
        ASSERT_EQ(WriteReportFile(templatePath.c_str(), header, contents), REPORT_FILE_OK);
    }
    CZelDoc doc;
    // Starts at a value that is neither expected result, so the 0 checked below must have been
    // written by the call.
    int nScreen = -1;
    EXPECT_EQ(doc.LoadReportFromTemplate(templatePath.c_str(), nScreen), REPORT_FILE_KIND_TEMPLATE);
    EXPECT_EQ(nScreen, 0);
    auto* pReport = dynamic_cast<AtRepFr*>(doc.GetReport());
    ASSERT_NE(pReport, nullptr);
    EXPECT_EQ(pReport->GetMargin(0), 11);
    EXPECT_EQ(doc.m_strTemplatePath, CString(templatePath.c_str()));
    // A report is no template: an empty screen report instead.
    CZelDoc other;
    // The call returns the kind of file it found, not success or failure. A plain report gives
    // REPORT_FILE_KIND_PLAIN, and the document still ends up with a usable new report in screen
    // mode 1.
    EXPECT_EQ(other.LoadReportFromTemplate(MakeReport("plain.zmr").c_str(), nScreen), REPORT_FILE_KIND_PLAIN);
    EXPECT_EQ(nScreen, 1);
    ASSERT_NE(dynamic_cast<AtRepFr*>(other.GetReport()), nullptr);
    EXPECT_NE(static_cast<AtRepFr*>(other.GetReport())->GetMargin(0), 11);
    // Clones are made once per object and kept by the document.
    CObject* pClone = doc.GetCachedClone(pReport);
    ASSERT_NE(pClone, nullptr);
    EXPECT_NE(pClone, pReport);
    EXPECT_EQ(doc.GetCachedClone(pReport), pClone);
    EXPECT_EQ(CZelDoc::OnNewEmbedding(nullptr), REPORT_OLE_REFUSED);
}

TEST_F(ReportTemplateTest, CommandsStatusAndTitles) {
    CZelDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(MakeReport("cmd.zmr").c_str(), m_context));
    for (UINT n : {REPORT_CMD_FILE_SAVE, REPORT_CMD_SAVE_BUTTON, REPORT_CMD_FILE_SAVE_AS})
        EXPECT_TRUE(IsReportCommandEnabled(doc, n)) << n;
    for (UINT n : {REPORT_CMD_PASTE_LINK, REPORT_CMD_EDIT_LINKS, REPORT_CMD_CONVERT})
        EXPECT_FALSE(IsReportCommandEnabled(doc, n)) << n;
    // Mail depends on the machine running the test, so the command is compared with the
    // availability check rather than with a fixed answer.
    EXPECT_EQ(IsReportCommandEnabled(doc, REPORT_CMD_SEND_MAIL), IsReportMailAvailable());
    const ReportStatus status = GetReportStatus(doc);
    // The report made by MakeReport brings a query with it, but no rows have been fetched, hence
    // 0. A document without a report has no query at all.
    EXPECT_TRUE(status.bHasQuery);
    EXPECT_EQ(status.dwRows, 0u);
    CZelDoc empty;
    EXPECT_FALSE(GetReportStatus(empty).bHasQuery);

    // A copy is titled after the file it came from.
    doc.m_strCopyOfPath = (Folder() + "/original.zmr").c_str();
    // While m_strCopyOfPath is set, it decides the title and the text passed in does not hide it.
    // Once it is emptied, the passed title is used exactly as given.
    doc.SetTitle("Template title");
    EXPECT_NE(doc.GetTitle().Find("original.zmr"), -1);
    doc.m_strCopyOfPath.Empty();
    doc.SetTitle("Plain");
    EXPECT_EQ(doc.GetTitle(), CString("Plain"));

    // Without a summary the window comes from the header.
    CZelDoc placed;
    placed.GetHeader().rcWindow = RECT{1, 2, 3, 4};
    // One stored state drives both flags: 6 must set bMax and bMin together. Both start as FALSE,
    // so TRUE can only come from the call.
    placed.GetHeader().wWindowState = 6;
    RECT rect{};
    BOOL bMax = FALSE, bMin = FALSE;
    GetReportWindowPlacement(placed, rect, bMax, bMin);
    EXPECT_EQ(rect.right, 3);
    EXPECT_TRUE(bMax);
    EXPECT_TRUE(bMin);
}

TEST_F(ReportTemplateTest, ThePreviewIsDrawnSmallAndSavedInTheStreamAndTheThumbnail) {
    // The expected size keeps the page's proportions: 84 is 4 percent of 2100, and 4 percent of
    // 2970 is 118.8, cut down to 118.
    const PreviewGeometry g = ComputePreviewGeometry(2100, 2970, 40, 40);
    EXPECT_EQ(g.nScale, 10);
    EXPECT_EQ(g.nViewportX, 4);
    EXPECT_EQ(g.nWidth, 84);
    EXPECT_EQ(g.nHeight, 118);

    CZelDoc doc;
    ASSERT_TRUE(doc.OnNewDocument(m_context));
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    pReport->SetPageSize(SIZE{2159, 2794});
    doc.SetReport(pReport);
    std::unique_ptr<CDC> pDC = CDC::CreateImage(800, 800);
    // The test keeps ownership of the formatted page. The document is later given the bare
    // pointer, so pPage has to live past the saves that draw from it.
    std::unique_ptr<InRepObj> pPage(pReport->FormatPage(pDC.get(), 0, 0, nullptr));
    ASSERT_NE(pPage, nullptr);
    // One page; a cancel counts none; the screen mode stays either way.
    doc.SetScreenReport(TRUE);
    std::vector<CString> told;
    // The callback is told about progress and can stop the count by returning FALSE. With TRUE it
    // is called once for the one page and the result is 1; with FALSE the result is 0, not a
    // partial count.
    EXPECT_EQ(CountReportPages(doc, pDC.get(), [&](const CString& text) {
                  told.push_back(text);
                  return TRUE;
              }),
              1);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(doc.GetScreenMode());
    EXPECT_EQ(CountReportPages(doc, pDC.get(), [](const CString&) { return FALSE; }), 0);
    EXPECT_TRUE(doc.GetScreenMode());

    // The page must be set before SaveDocument, since the save is what turns it into the stored
    // picture.
    doc.SetPreviewPage(pPage.get());
    doc.SetScreenReport(FALSE);
    const std::string path = Folder() + "/pictured.zmr";
    ASSERT_TRUE(doc.SaveDocument(path.c_str(), m_context));
    ASSERT_TRUE(doc.GetPreview().HasBitmap());
    EXPECT_LE(doc.GetPreview().GetWidth(), PREVIEW_MAX_WIDTH);
    EXPECT_LE(doc.GetPreview().GetHeight(), PREVIEW_MAX_HEIGHT);
    EXPECT_GT(doc.GetPreview().GetWidth(), 0);

    // Save As PDF writes the pages and leaves the report where it was.
    const std::string pdf = Folder() + "/pictured.pdf";
    // Queues the answer of the Save As dialog: accepted, with the PDF path and the PDF type.
    // DoSaveAs gets no path of its own and takes it from here.
    m_docUi.saveAsAnswers = {{TRUE, pdf.c_str(), REPORT_SAVE_PDF, FALSE, ""}};
    EXPECT_TRUE(doc.DoSaveAs(nullptr, m_context));
    {
        std::ifstream in(pdf, std::ios::binary);
        std::string head(5, '\0');
        // The buffer starts as five zero bytes, so a missing or empty file fails the comparison
        // instead of passing by accident. A PDF file begins with "%PDF-".
        in.read(head.data(), 5);
        EXPECT_EQ(head, "%PDF-");
    }
    EXPECT_EQ(doc.GetPathName(), CString(path.c_str()));
    doc.OnCloseDocument();
    // The closed document still holds its picture, which now serves as the expected value. The
    // file is checked by two routes: read directly by path, then through a reopened document.
    PreviewPicture fromFile;
    ASSERT_TRUE(ReadReportPreviewFromFile(path.c_str(), fromFile));
    EXPECT_EQ(fromFile.GetPackedBitmap(), doc.GetPreview().GetPackedBitmap());
    CZelDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str(), m_context));
    EXPECT_TRUE(reopened.m_strCopyOfPath.IsEmpty());
    ASSERT_TRUE(reopened.IsSummaryValid());
    EXPECT_EQ(reopened.GetPreview().GetPackedBitmap(), doc.GetPreview().GetPackedBitmap());

    // A custom picture survives a save untouched.
    PreviewPicture custom;
    custom.Copy(fromFile);
    custom.SetCustom(TRUE);
    reopened.GetPreview().Copy(custom);
    // With no page set there is nothing new to draw from, and the custom mark must still be in the
    // file after the save.
    reopened.SetPreviewPage(nullptr);
    ASSERT_TRUE(reopened.SaveDocument(path.c_str(), m_context));
    PreviewPicture again;
    ASSERT_TRUE(ReadReportPreviewFromFile(path.c_str(), again));
    EXPECT_TRUE(again.IsCustom());
}

TEST_F(ReportTemplateTest, OldPreviewsReadThroughTheirSixteenBitForm) {
    PreviewPicture source;
    CZelDoc doc;
    RenderPreviewPicture(source, 1000, 1000, 0, 0, 37, 37, nullptr);
    ASSERT_TRUE(source.HasBitmap());
    const auto& dib = source.GetPackedBitmap();
    // Builds the old layout by hand: a ten-byte head with the width at offset 6 and the height at
    // offset 8, a four-byte length, then the bitmap bytes. One byte is filled for each measure, so
    // this works only for pictures up to 255 pixels either way.
    std::vector<BYTE> old(10, 0);
    old[6] = BYTE(source.GetWidth());
    old[8] = BYTE(source.GetHeight());
    const DWORD n = DWORD(dib.size());
    // Writes the length low byte first. A length of 0x1234 becomes 34 12 00 00 at offsets 10 to
    // 13.
    for (int i = 0; i < 4; ++i) old.push_back(BYTE(n >> (8 * i)));
    old.insert(old.end(), dib.begin(), dib.end());
    CMemFile file(old.data(), UINT(old.size()));
    PreviewPicture read;
    EXPECT_TRUE(ReadPreviewPicture(file, 15300, read));
    EXPECT_EQ(read.GetPackedBitmap(), dib);
    // A count beyond the stream gives no picture.
    old[10] = 0xFF;
    old[11] = 0xFF;
    CMemFile cut(old.data(), UINT(old.size()));
    EXPECT_FALSE(ReadPreviewPicture(cut, 15300, read));
    EXPECT_FALSE(read.HasBitmap());
}

TEST_F(ReportTemplateTest, FilesAreInspectedWithoutOpeningThem) {
    const std::string text = Folder() + "/plain.txt";
    std::ofstream(text) << "text";
    ReportFileHeader header;
    // The two functions answer differently for the same text file: reading the header reports that
    // it cannot be opened, while asking for the kind reports no header.
    EXPECT_EQ(ReadReportHeaderFromFile(text.c_str(), header, nullptr), REPORT_FILE_KIND_CANNOT_OPEN);
    EXPECT_EQ(GetReportFileKind(text.c_str()), REPORT_FILE_KIND_NO_HEADER);
    const std::string bare = Folder() + "/bare.zmr";
    IStorage* pStorage = nullptr;
    // Creates a valid but empty compound file, so it opens and only the header is missing. It is
    // opened for exclusive use and has to be released before the header can be read by path.
    ASSERT_TRUE(SUCCEEDED(StgCreateDocfile(bare.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pStorage)));
    pStorage->Commit(STGC_DEFAULT);
    pStorage->Release();
    EXPECT_EQ(ReadReportHeaderFromFile(bare.c_str(), header, nullptr), REPORT_FILE_KIND_NO_HEADER);
    const std::string report = MakeReport("macro.zmr", 15972, 0, "OnOpen");
    EXPECT_EQ(GetReportStartMacroFromFile(report.c_str()), CString("OnOpen"));
    EXPECT_FALSE(IsTemplateFile(report.c_str()));
    EXPECT_TRUE(IsTemplateFile(MakeReport("t.zmt", 15972, 4).c_str()));

    // Whether another catalog file may serve the report.
    CZelDoc doc;
    // The result is a code, not a yes or no. An empty path gives 10, a missing header 23 even
    // though the path is good, a file that does not exist 3, and the very catalog that is open 1.
    EXPECT_EQ(doc.CheckCatalogFile(*m_session, "", &m_session->Catalog().GetHeader()), 10);
    EXPECT_EQ(doc.CheckCatalogFile(*m_session, m_catalog.c_str(), nullptr), 23);
    EXPECT_EQ(doc.CheckCatalogFile(*m_session, (Folder() + "/none.zmc").c_str(), &m_session->Catalog().GetHeader()), 3);
    EXPECT_EQ(doc.CheckCatalogFile(*m_session, m_catalog.c_str(), &m_session->Catalog().GetHeader()), 1);
}

// Removes (nothing given) or empties an element of the catalog file: the
// contents storage, or a stream inside it.
void DamageCatalog(const std::string& path, const char* lpszStream, bool bEmpty) {
    IStorage* pStorage = nullptr;
    // The function returns void so that ASSERT can be used, but a failure leaves only this
    // function; the calling test goes on.
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                             &pStorage),
              S_OK);
    const char* lpszContents = ZelGetString(IDS_CATFILE_CONTENTS_STORAGE);
    if (lpszStream == nullptr) {
        EXPECT_EQ(pStorage->DestroyElement(lpszContents), S_OK);
    } else {
        IStorage* pContents = nullptr;
        ASSERT_EQ(pStorage->OpenStorage(lpszContents, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READWRITE, nullptr, 0, &pContents),
                  S_OK);
        // An emptied stream is still found but holds no data, while a destroyed one is not found
        // at all. The two lead to different codes in CheckCatalogFile.
        if (bEmpty) {
            IStream* pStream = nullptr;
            EXPECT_EQ(pContents->OpenStream(lpszStream, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &pStream), S_OK);
            ULARGE_INTEGER zero{};
            // The open above is only an EXPECT, so execution gets here even when it failed and the
            // pointer is still null.
            if (pStream != nullptr) pStream->SetSize(zero), pStream->Release();
        } else {
            EXPECT_EQ(pContents->DestroyElement(lpszStream), S_OK);
        }
        // The contents storage is committed and released before its parent. The root was opened
        // transacted, so nothing reaches the file until the root's own Commit below.
        pContents->Commit(STGC_DEFAULT);
        pContents->Release();
    }
    EXPECT_EQ(pStorage->Commit(STGC_DEFAULT), S_OK);
    pStorage->Release();
}

TEST_F(ReportTemplateTest, AnotherCatalogServesTheReportWhenItsAdministrationAcceptsTheStamp) {
    const CatFileHeader& open = m_session->Catalog().GetHeader();
    // Remembered before other catalogs are opened, so the end of the test can show that inspecting
    // them left the application's catalog in place.
    IZelCatalogInUse* pInUse = GetZelApp()->GetOpenCatalog();
    CZelDoc doc;
    // Another catalog (its own creation time) that knows nothing of the
    // open one, then one that was told to accept it.
    const std::string other = MakeClassCatalog("other.zmc");
    EXPECT_EQ(doc.CheckCatalogFile(*m_session, other.c_str(), &open), 12);
    const std::string accepting = MakeClassCatalog("accepting.zmc");
    {
        CatFile file;
        ASSERT_EQ(file.Open(accepting.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
        // Declared after file, so it is destroyed first, while the catalog file object still
        // exists.
        OpenCatalogScope scope(&file);
        // Records the open catalog's creation time as one that this catalog accepts. It has to be
        // saved before the close, because the check below reads the file from disk. That turns the
        // 12 given for an unrelated catalog into 2.
        file.GetCatalogAdmin()->AddCompatibleCatalogStamp(file.GetCreateTime(), open.GetCreateTime());
        ASSERT_TRUE(file.Save());
        file.Close();
    }
    EXPECT_EQ(doc.CheckCatalogFile(*m_session, accepting.c_str(), &open), 2);
    // Its record cannot be had: the parts that are missing or damaged.
    struct Case {
        const char* name;
        const char* stream;
        bool empty;
        int code;
    };
    // The cases go from the outside in: no contents storage gives 24, a storage without the
    // administration stream 25, and a stream of length zero 26. Each damages a newly made catalog,
    // so no case inherits the damage of another.
    for (const Case& c : {Case{"no-contents.zmc", nullptr, false, 24},
                          Case{"no-admin.zmc", ZelGetString(IDS_CATFILE_ADMIN_STREAM), false, 25},
                          Case{"empty-admin.zmc", ZelGetString(IDS_CATFILE_ADMIN_STREAM), true, 26}}) {
        // The three cases share the same expectation line, so the trace names the file that
        // failed.
        SCOPED_TRACE(c.name);
        const std::string path = MakeClassCatalog(c.name);
        DamageCatalog(path, c.stream, c.empty);
        EXPECT_EQ(doc.CheckCatalogFile(*m_session, path.c_str(), &open), c.code);
    }
    // The open catalog is still the one in use.
    EXPECT_EQ(GetZelApp()->GetOpenCatalog(), pInUse);
    EXPECT_TRUE(m_session->IsCatalogOpen());
}

TEST_F(ReportTemplateTest, ADocumentMadeFromAnotherTakesItsReportIntoANewUnsavedFile) {
    CZelDoc source;
    ASSERT_TRUE(source.OpenDocument(MakeReport("source.zmt", 15972, 4).c_str(), m_context));
    source.GetHeader().rcWindow = RECT{10, 20, 300, 400};
    AtRepObj* pReport = source.GetReport();
    ASSERT_NE(pReport, nullptr);
    CZelDoc doc;
    ASSERT_TRUE(doc.InitFromDocument(source, m_context));
    // The report is moved, not copied: the new document holds the same object and the source is
    // left with none. Window position is carried over from the source's header, but the template
    // mark is not, and the new report starts in screen mode.
    EXPECT_EQ(doc.GetReport(), pReport);
    EXPECT_EQ(source.GetReport(), nullptr);
    EXPECT_EQ(doc.GetHeader().rcWindow.right, 300);
    EXPECT_FALSE(doc.IsTemplate());
    EXPECT_TRUE(doc.GetScreenMode());
    EXPECT_TRUE(doc.m_bNeverSaved);
    EXPECT_TRUE(doc.GetPathName().IsEmpty());
    EXPECT_EQ(doc.GetHeader().strLinkTarget, CString(m_catalog.c_str()));
    EXPECT_EQ(doc.GetCatalogListId(), m_stamp);
    // Its temporary file holds the header already.
    ReportFileHeader read;
    // Reads from the document's own storage, as there is no path yet. The header is there before
    // any save by the user.
    EXPECT_EQ(ReadReportHeaderStream(doc.GetRootStorage(), read), REPORT_KIND_PLAIN);
    EXPECT_EQ(read.strLinkTarget, CString(m_catalog.c_str()));
    // A document made from itself keeps its report.
    ASSERT_TRUE(doc.InitFromDocument(doc, m_context));
    EXPECT_EQ(doc.GetReport(), pReport);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// File Send Mail: a fake xdg-email on PATH records its arguments and the
// file it was handed. A changed report is saved first; the attachment is a
// copy of the saved file; a mail program that fails is reported.
TEST_F(ReportTemplateTest, SendMailHandsTheSavedReportToTheMailProgram) {
    namespace fs = std::filesystem;
    const fs::path bin = fs::path(Folder()) / "bin";
    fs::create_directories(bin);
    const fs::path args = fs::path(Folder()) / "args.txt";
    const fs::path attached = fs::path(Folder()) / "attached.zmr";
    // The script appends its arguments one per line, skips forward to --attach and copies the file
    // named after it. Its exit status comes from FAKE_MAIL_STATUS, or 0 when that is unset. The
    // stream is closed at the end of the statement, so the script is complete before it is run.
    std::ofstream(bin / "xdg-email") << "#!/bin/sh\n"
                                        "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << args.string() << "'; done\n"
                                        "while [ \"$1\" != --attach ]; do shift; done\n"
                                        "cat \"$2\" > '" << attached.string() << "'\n"
                                        "exit ${FAKE_MAIL_STATUS:-0}\n";
    fs::permissions(bin / "xdg-email", fs::perms::owner_all);
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // The fake's folder goes in front so that it is found before an installed xdg-email. This must
    // happen before the command is tested for being enabled.
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

    CZelDoc doc;
    const std::string path = MakeReport("mailed.zmr");
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str(), m_context));
    doc.SetModifiedFlag(TRUE);
    ASSERT_TRUE(IsReportCommandEnabled(doc, REPORT_CMD_SEND_MAIL));
    ASSERT_TRUE(RunReportCommand(doc, REPORT_CMD_SEND_MAIL, m_context));
    EXPECT_FALSE(doc.IsModified());
    std::ifstream in(args);
    std::vector<std::string> got;
    for (std::string line; std::getline(in, line);) got.push_back(line);
    // Checked with ASSERT because the lines below index up to got[4]. The order is fixed: a
    // subject follows --subject and the file follows --attach.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[1], "--subject");
    EXPECT_EQ(got[3], "--attach");
    // Only the file name is compared, since the attachment is a copy and may lie in another
    // folder. The contents are compared byte for byte below.
    EXPECT_EQ(fs::path(got[4]).filename(), "mailed.zmr");
    auto bytes = [](const fs::path& p) {
        std::ifstream file(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    EXPECT_EQ(bytes(attached), bytes(path));

    // The script inherits this variable and exits with 3. The messages are cleared first so that
    // the list afterwards holds just the one about mail not being started.
    setenv("FAKE_MAIL_STATUS", "3", 1);
    m_docUi.messages.clear();
    EXPECT_FALSE(RunReportCommand(doc, REPORT_CMD_SEND_MAIL, m_context));
    unsetenv("FAKE_MAIL_STATUS");
    EXPECT_EQ(m_docUi.messages, std::vector<UINT>{UINT(IDS_REPORT_MAIL_NOT_STARTED)});
    setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
}  // namespace apptest
