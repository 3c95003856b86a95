// The report document's data and its contents stream.
#include "ReportDocument.h"

#include "ContainerItem.h"

#include "ApplicationStyles.h"
#include "Cloning.h"
#include "NotBuilt.h"
#include "OleFileItem.h"
#include "ReportDocClipboard.h"
#include "ReportOpen.h"
#include "ReportSourceOpener.h"
#include "ReportFile.h"
#include "ReportHeader.h"
#include "SummaryHolders.h"
#include "ZelApp.h"
#include "ZelAppContext.h"
#include "ZelMessageBox.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelApp.h"
#include "ZelTextIds.h"
#include "catalog/admin/GovernorSetting.h"
#include "catalog/admin/SettingStateTable.h"
#include "catalog/catfile/CatStreamFile.h"
#include "catalog/logon/CatalogEditPermissions.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtRepObj.h"
#include "layout/props/ZVStyle.h"
#include "output/html/HtmlOptions.h"
#include "output/instances/InRepObj.h"
#include "query/AtPowerQuery.h"
#include "query/AtQuery.h"
#include "query/AtTypeInQuery.h"
#include "query/mediators/ReportQueryMediator.h"
#include "view/ReportView.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

// Made at first use, so a document that opens no embedded file never sets up the copies; the
// destructor releases them.
OleFileCopies& CZelDoc::OpenedFileCopies() {
    if (m_pOpenedFileCopies == nullptr) m_pOpenedFileCopies = std::make_unique<OleFileCopies>(GetOleFileOpenFolder());
    return *m_pOpenedFileCopies;
}

namespace {

// Every document alive in the process, for what a report object asks of the
// document that holds it (a text frame's report path).
std::vector<CZelDoc*>& LiveDocuments() {
    // A function-local static is built at first use, so the list exists whenever the first
    // document is constructed.
    static std::vector<CZelDoc*> s_documents;
    return s_documents;
}

}  // namespace

CZelDoc* CZelDoc::FindByReport(const AtRepObj* pReport) {
    // Without this test a null argument would match the first document that has no report.
    if (pReport == nullptr) return nullptr;
    for (CZelDoc* pDoc : LiveDocuments())
        if (pDoc->GetReport() == pReport) return pDoc;
    return nullptr;
}

CZelDoc::CZelDoc() : m_pSummary(std::make_unique<ReportSummary>()) {
    // Paired with the erase in the destructor; FindByReport walks this list and dereferences each
    // entry.
    LiveDocuments().push_back(this);
    m_header.SetVersionText(ZelGetFileSignatureText());
    m_pSummary->StartEditTimeCount();
    // The first document registers the report's two clipboard formats.
    RegisterReportClipboardFormats();
}

CZelDoc::~CZelDoc() {
    // The document leaves the list first, so FindByReport cannot come upon it while its report is
    // being deleted.
    std::erase(LiveDocuments(), this);
    m_pOpenedFileCopies.reset();
    // The prompt source was made with a reference to this document, so it goes while the report
    // and the other members are still there.
    m_pPromptReport.reset();
    ReleaseRootStorage();
    delete m_pHtmlOptions;
    delete m_pReport;
    // The links are the report's: they leave the document's registration
    // as they go.
    for (POSITION pos = m_links.GetHeadPosition(); pos != nullptr;) delete m_links.GetNext(pos);
    m_links.RemoveAll();
}

namespace {

// Every query of the report's layout, a crosstab's inner query with it,
// names the document (null: none).
void BindQueriesTo(AtRepObj* pReport, ZelLinkDocument* pDocument) {
    // Called with a document to bind and with null to unbind. The power query's inner query is set
    // explicitly, beside the outer one.
    if (pReport == nullptr) return;
    QueryNameList queries;
    ReportQueryMediator::CollectQueriesBelow(pReport, queries);
    for (const auto& entry : queries) {
        AtQuery* pQuery = entry.second;
        if (pQuery == nullptr) continue;
        pQuery->SetReportDocument(pDocument);
        if (auto* pPower = dynamic_cast<AtPowerQuery*>(pQuery); pPower != nullptr && pPower->GetInnerQuery() != nullptr)
            pPower->GetInnerQuery()->SetReportDocument(pDocument);
    }
}

}  // namespace

// Takes ownership of the report and deletes the one before. Passing the current report again must
// do nothing, or it would be deleted and then kept. Null is accepted and leaves the document
// without a report.
void CZelDoc::SetReport(AtRepObj* pReport) {
    if (pReport == m_pReport) return;
    delete m_pReport;
    m_pReport = pReport;
    BindReportQueries();
}

// Hands the report to the caller, who then owns it. Its queries and its frame are cut loose from
// this document first, because they hold pointers to the document and to m_fileLocation that the
// report may outlive.
AtRepObj* CZelDoc::TakeReport() {
    AtRepObj* pReport = m_pReport;
    BindQueriesTo(pReport, nullptr);
    if (auto* pFrame = dynamic_cast<AtRepFr*>(pReport)) pFrame->SetFileLocation(nullptr);
    m_pReport = nullptr;
    return pReport;
}

// Can be repeated without harm, and RunReportQueries does so before each run, so queries that
// joined the layout after SetReport name the document too.
void CZelDoc::BindReportQueries() {
    BindQueriesTo(m_pReport, this);
    // The report's pictures find the files they name from where the
    // document is.
    if (auto* pFrame = dynamic_cast<AtRepFr*>(m_pReport)) pFrame->SetFileLocation(&m_fileLocation);
}

IPromptReport& CZelDoc::GetPromptReport() {
    if (m_pPromptReport == nullptr) m_pPromptReport = std::make_unique<ReportDocumentSource>(*this);
    return *m_pPromptReport;
}

BOOL CZelDoc::AddLink(ZelDocInternalLink* pLink) {
    // On TRUE the document owns the link and deletes it in the destructor. A link already held is
    // refused, since a second entry would be deleted twice.
    if (pLink == nullptr || m_links.Find(pLink) != nullptr) return FALSE;
    m_links.AddTail(pLink);
    pLink->SetBasePath(m_strPathName.GetString());
    return TRUE;
}

BOOL CZelDoc::RemoveLink(ZelDocInternalLink* pLink) {
    POSITION pos = pLink != nullptr ? m_links.Find(pLink) : nullptr;
    if (pos == nullptr) return FALSE;
    // The link is only taken off the list, not deleted: the caller owns it from here. Clearing its
    // base path undoes what AddLink set.
    m_links.RemoveAt(pos);
    pLink->SetBasePath("");
    return TRUE;
}

void CZelDoc::SetPathName(const CString& path) {
    m_strPathName = path;
    // The links get the new base before UpdateInternalLinks runs, so that call works from the new
    // path.
    for (POSITION pos = m_links.GetHeadPosition(); pos != nullptr;)
        static_cast<ZelDocInternalLink*>(m_links.GetNext(pos))->SetBasePath(path.GetString());
    UpdateInternalLinks();
}

// Either function may be empty. StylesToWrite and AdoptContents then fall back to the
// application's own styles.
void CZelDoc::SetStyleServices(StyleListSource source, StyleSink sink) {
    m_styleSource = std::move(source);
    m_styleSink = std::move(sink);
}

// Storing lends the document's objects to a temporary holder; loading fills a holder and moves its
// objects into the document through AdoptContents.
void CZelDoc::Serialize(CFile& file, BOOL bStoring) {
    if (bStoring) {
        // The holder borrows the document's objects for the write only and
        // lets go of them however the write ends.
        struct Borrowed {
            ReportFileContents contents;
            // The body of this destructor runs before contents itself is destroyed, also when the
            // write throws, so by then the holder has no pointer left to the document's objects.
            ~Borrowed() {
                contents.pReport = nullptr;
                contents.pHtmlOptions = nullptr;
                contents.links.RemoveAll();
                contents.styles.RemoveAll();
            }
        } borrowed;
        // Has to precede the copying of m_items below, so that the written list reflects whatever
        // this call does to it.
        TakeInCopiedOleItems(m_pReport, m_items);
        borrowed.contents.pReport = m_pReport;
        borrowed.contents.pHtmlOptions = m_pHtmlOptions;
        borrowed.contents.links.AddTail(&m_links);
        borrowed.contents.items = m_items;
        if (const CObList* pStyles = StylesToWrite()) borrowed.contents.styles.AddTail(const_cast<CObList*>(pStyles));
        WriteReportContents(file, borrowed.contents);
        return;
    }
    // If loading throws, AdoptContents is not reached and the document keeps its present report,
    // items and links. The header is passed directly, without a temporary.
    ReportFileContents contents;
    LoadReportContents(file, m_header, contents);
    AdoptContents(contents);
}

const CObList* CZelDoc::StylesToWrite() const {
    // A source set through SetStyleServices wins over the application's styles. The pointer is
    // borrowed in both cases, and null means that no styles are written.
    if (m_styleSource) return &m_styleSource();
    ApplicationStyles* pStyles = FindApplicationStyles();
    return pStyles != nullptr ? &pStyles->ConditionStyles() : nullptr;
}

// Moves the loaded objects into the document. Each pointer is nulled and each list emptied in
// contents once taken over, so that only one side owns the object. The styles are the exception:
// they are offered by reference and stay with contents.
void CZelDoc::AdoptContents(ReportFileContents& contents) {
    SetReport(contents.pReport);
    contents.pReport = nullptr;
    m_items = std::move(contents.items);
    contents.items.clear();
    // Needs both the new report and the new item list, so it comes after the two have been set.
    JoinOleItems(m_pReport, m_items);
    SetHTMLOptions(contents.pHtmlOptions);
    contents.pHtmlOptions = nullptr;
    for (POSITION pos = m_links.GetHeadPosition(); pos != nullptr;) delete m_links.GetNext(pos);
    m_links.RemoveAll();
    for (POSITION pos = contents.links.GetHeadPosition(); pos != nullptr;)
        AddLink(static_cast<ZelDocInternalLink*>(contents.links.GetNext(pos)));
    contents.links.RemoveAll();
    // With a sink set, the application's styles are not looked up at all; with neither, the loaded
    // styles are passed over.
    ApplicationStyles* pStyles = m_styleSink ? nullptr : FindApplicationStyles();
    for (POSITION pos = contents.styles.GetHeadPosition(); pos != nullptr;) {
        const auto& style = *static_cast<const ZVStyle*>(contents.styles.GetNext(pos));
        if (m_styleSink)
            m_styleSink(style);
        else if (pStyles != nullptr)
            pStyles->OfferStyle(style);
    }
}

ReportQueryMediator* CZelDoc::GetQueryFrame() const {
    return m_pReport != nullptr ? m_pReport->FindQueryMediator() : nullptr;
}

AtQuery* CZelDoc::GetQuery() const {
    ReportQueryMediator* pMediator = GetQueryFrame();
    return pMediator != nullptr ? pMediator->GetQuery() : nullptr;
}

// Answers 0 without a query, else what EnsureQueryData returns. ReapplyUserClass takes 1 as the
// sign that the data is ready.
int CZelDoc::RunReportQueries() {
    BindReportQueries();
    ReportQueryMediator* pMediator = GetQueryFrame();
    return pMediator != nullptr && pMediator->GetQuery() != nullptr ? pMediator->EnsureQueryData() : 0;
}

void CZelDoc::ReleaseQueryResources() {
    if (ReportQueryMediator* pMediator = GetQueryFrame(); pMediator != nullptr && pMediator->GetQuery() != nullptr)
        pMediator->ResetExecutionState();
}

BOOL CZelDoc::ReapplyUserClass() {
    ReportQueryMediator* pMediator = GetQueryFrame();
    AtQuery* pQuery = pMediator != nullptr ? pMediator->GetQuery() : nullptr;
    // A query that never ran takes the new class at its first run; a
    // snapshot's or a template's rows do not come from the database.
    if (pQuery == nullptr || !pQuery->IsExecuted()) return FALSE;
    const int nKind = pMediator->GetDataSourceKind();
    // Kind 1 is the one SetSnapshot sets. Rows of these two kinds would not be fetched anew, so
    // invalidating them would gain nothing.
    if (nKind == 1 || nKind == 4) return FALSE;
    // The old data is dropped before the layout and the views are refreshed, so what they rebuild
    // does not rest on rows of the former class. m_pReport cannot be null here, as the mediator
    // was found through it.
    pMediator->Invalidate(FALSE);
    m_pReport->RefreshChildren();
    UpdateAllViews(kHintRebuild);
    // Without a view nothing formatted the pages: the data is made ready
    // here, and so is every row.
    if (RunReportQueries() != 1) return FALSE;
    DWORD dwLast = 0;
    pMediator->FetchAllRows(dwLast);
    return TRUE;
}

namespace {

// The step for the query and, for a crosstab, its inner list query.
template <class Step>
void ForQueryAndInner(AtQuery* pQuery, Step step) {
    if (pQuery == nullptr) return;
    step(*pQuery);
    if (auto* pPower = dynamic_cast<AtPowerQuery*>(pQuery))
        if (AtQuery* pInner = pPower->GetInnerQuery()) step(*pInner);
}

}  // namespace

// The query forgets what its catalog references resolved to (the catalog's
// objects go when it closes, or another catalog takes its place); they
// resolve again against the catalog open when the query next needs them.
void CZelDoc::RefreshCatalogReferences() {
    ForQueryAndInner(GetQuery(), [](AtQuery& query) { query.ClearCatalogBindings(); });
}

// The references re-resolve against the catalog found at its new place;
// a snapshot or template query keeps its own.
void CZelDoc::NotifyCatalogMoved() {
    ForQueryAndInner(GetQuery(), [](AtQuery& query) { query.DropCatalogBindings(); });
}

// Changes the document's flag and the frame's layout together, so the two agree. The flag is set
// even when the report is not an AtRepFr or there is none.
void CZelDoc::SetReportLayout(BOOL bScreen) {
    SetScreenReport(bScreen);
    if (auto* pFrame = dynamic_cast<AtRepFr*>(GetReport())) pFrame->SetScreenLayout(bScreen);
}

// The present mode is read in the initializer list, before the body switches to the page layout.
// Scopes may nest: an inner one finds FALSE and puts FALSE back, and the outermost one restores
// the screen mode.
CZelDoc::PageLayoutScope::PageLayoutScope(CZelDoc& doc) : m_doc(doc), m_bScreen(doc.GetScreenMode()) {
    m_doc.SetReportLayout(FALSE);
}

CZelDoc::PageLayoutScope::~PageLayoutScope() { m_doc.SetReportLayout(m_bScreen); }

void CZelDoc::AdoptDefaultPaper() {
    auto* pReport = dynamic_cast<AtRepFr*>(m_pReport);
    if (pReport == nullptr) return;
    const SIZE page = pReport->GetPageSize();
    // Only a size of 0 by 0 counts as unset. A page with just one dimension given keeps it.
    if (page.cx != 0 || page.cy != 0) return;
    // The printer defaults' paper, or the defaults' own without a program.
    const CZelApp* pApp = GetZelApplication();
    const AppPrinterDefaults paper = pApp != nullptr ? pApp->GetPrinterDefaults() : AppPrinterDefaults{};
    pReport->SetPageSize(SIZE{paper.nWidth, paper.nLength});
}

// Passing null detaches the view and also drops the update function and the selection source, so
// nothing that may refer to the old view is called later.
void CZelDoc::SetFirstView(ReportView* pView, std::function<void(int nHint)> update) {
    m_pFirstView = pView;
    m_updateFirstView = pView != nullptr ? std::move(update) : std::function<void(int)>();
    if (pView == nullptr) m_selectionSource = SelectionSource();
}

void CZelDoc::UpdateAllViews(int nHint) {
    if (m_pFirstView == nullptr) return;
    // A given update function replaces the view's own OnUpdate; the two are never both called.
    if (m_updateFirstView)
        m_updateFirstView(nHint);
    else
        m_pFirstView->OnUpdate(nHint);
}

// ---- header accessors ----

CString CZelDoc::GetCatalogPath() const {
    if (IsSummaryValid()) return m_pSummary->GetCatalogAbsolutePath();
    return m_header.strLinkTarget;
}

BOOL CZelDoc::SetCatalogPath(const CString& path) {
    // The link keeps its relative form from the report's own folder.
    m_header.strLinkTarget = path;
    m_header.strLinkRelative.Empty();
    if (!m_header.strLinkBase.IsEmpty() && !path.IsEmpty()) {
        // Worked on the path text alone, without touching the disk. With the report at /r/q1/a and
        // the catalog at /r/cat/b, the base folder is /r/q1 and the result is ../cat/b. An empty
        // result, as when the two have no common root, leaves the relative form empty.
        std::error_code ec;
        const auto relative = std::filesystem::path(path.GetString())
                                  .lexically_relative(std::filesystem::path(m_header.strLinkBase.GetString()).parent_path());
        if (!relative.empty()) m_header.strLinkRelative = relative.string().c_str();
    }
    // The old stamp belonged to the catalog linked before, so it does not carry over to the new
    // one.
    m_header.dwCatalogStamp = 0;
    return TRUE;
}

BOOL CZelDoc::SetCatalogTimeStamp(DWORD dwStamp) {
    // FALSE tells the caller that nothing changed, not that something failed.
    if (m_header.dwCatalogStamp == dwStamp) return FALSE;
    m_header.dwCatalogStamp = dwStamp;
    return TRUE;
}

CString CZelDoc::GetStartMacro() const {
    if (IsSummaryValid()) return CString(m_pSummary->GetStartMacro());
    return m_header.strStartMacro;
}

void CZelDoc::SetSnapshot(BOOL bSnapshot) {
    // The mediator, when there is one, and the header flag are set together. The change mark is
    // set even if the report was in that state already.
    if (ReportQueryMediator* pMediator = GetQueryFrame()) pMediator->SetDataSourceKind(bSnapshot ? 1 : 0, FALSE);
    m_header.wSnapshot = bSnapshot ? 1 : 0;
    m_bSnapshotChanged = TRUE;
}

void CZelDoc::UpdateWizardFlag() {
    // Stays 0 for reports that are not templates. For a template it becomes 1 when the report has
    // no data frame or its query is an AtTypeInQuery.
    WORD wFlag = 0;
    if (IsTemplate() && m_pReport != nullptr) {
        AtQuery* pQuery = GetQuery();
        if (m_pReport->GetDataFrame() == nullptr || dynamic_cast<AtTypeInQuery*>(pQuery) != nullptr) wFlag = 1;
    }
    m_header.wWizardIncompatible = wFlag;
}

// ---- title ----

BOOL CZelDoc::IsLayoutEditAllowed() {
    GovernorSetting setting;
    GetGovernorSetting(setting, GSE_LAYOUT_LOCKED, nullptr);
    // The condition covers both tests: editing is refused only when the setting has a value and is
    // on. No value means allowed.
    return setting.HasValue() && IsSettingStateOn(GSE_LAYOUT_LOCKED) ? FALSE : TRUE;
}

BOOL CZelDoc::MaySaveReports() {
    GovernorSetting setting;
    GetGovernorSetting(setting, GSE_CREATE_REPORTS, nullptr);
    // Here on means allowed, the reverse of the layout lock above; a setting without a value
    // allows saving too.
    return !setting.HasValue() || IsSettingStateOn(GSE_CREATE_REPORTS);
}

void CZelDoc::SetTitle(const CString& text) {
    // The copy title comes first and ignores the text passed in, using the file name of the copied
    // path cut to 255 characters. Only without a copy path does the layout lock decide between the
    // read-only form and the plain text.
    if (!m_strCopyOfPath.IsEmpty()) {
        const std::string title = std::filesystem::path(m_strCopyOfPath.GetString()).filename().string().substr(0, 255);
        m_strTitle = ZelInsertTexts(ZelGetString(IDS_REPORT_COPY_TITLE), title.c_str()).c_str();
    } else if (!IsLayoutEditAllowed()) {
        m_strTitle = ZelInsertTexts(ZelGetString(IDS_REPORT_READ_ONLY_TITLE), text.GetString()).c_str();
    } else {
        m_strTitle = text;
    }
}

// ---- storage ----

void CZelDoc::SetRootStorage(IStorage* pStorage) {
    // The document takes over the caller's reference without an AddRef of its own. Setting the
    // same pointer again must therefore return early, or the one reference it lives on would be
    // released.
    if (pStorage == m_pRootStorage) return;
    if (m_pRootStorage != nullptr) m_pRootStorage->Release();
    m_pRootStorage = pStorage;
}

IStorage* CZelDoc::DetachRootStorage() {
    // Gives the reference to the caller, who has to release it; the destructor then finds nothing
    // to release.
    IStorage* p = m_pRootStorage;
    m_pRootStorage = nullptr;
    return p;
}

BOOL CZelDoc::IsSummaryValid() const { return m_pSummary->IsReadOk(); }

// ---- HTML options ----

HTMLOptions* CZelDoc::GetHTMLOptions() {
    AtQuery* pQuery = GetQuery();
    // Without a query the options cannot be checked against columns, so they are returned as they
    // are, possibly null.
    if (pQuery == nullptr) return m_pHtmlOptions;
    if (m_pHtmlOptions != nullptr && m_pHtmlOptions->NamesOnlyColumnsOf(*pQuery)) return m_pHtmlOptions;
    // Options naming columns the query does not have are replaced by fresh defaults. The document
    // owns the result, and a later call may delete it, so callers should ask again rather than
    // keep the pointer.
    delete m_pHtmlOptions;
    m_pHtmlOptions = new HTMLOptions;
    m_pHtmlOptions->SetDefaults(*pQuery);
    return m_pHtmlOptions;
}

void CZelDoc::SetHTMLOptions(HTMLOptions* pOptions) {
    if (pOptions == m_pHtmlOptions) return;
    delete m_pHtmlOptions;
    m_pHtmlOptions = pOptions;
}

// ---- streams ----

namespace {

// The header fields the summary takes over when its streams do not read.
ReportHeader SummaryFieldsOf(const ReportFileHeader& header) {
    ReportHeader fields;
    const CString text = header.GetVersionText();
    // Copies at most the size of the field, so a longer version text is cut; a shorter one leaves
    // the rest of the field as it was initialized.
    std::memcpy(fields.signature, text.GetString(), std::min<size_t>(sizeof fields.signature, size_t(text.GetLength())));
    fields.version = header.wVersion;
    fields.templateFlag = header.wTemplate;
    fields.snapshotFlag = header.wSnapshot;
    fields.screenReportFlag = header.wScreenReport;
    fields.catalogLink.SetTargetPathAsIs(header.strLinkTarget.GetString());
    fields.catalogLink.SetBasePath(header.strLinkBase.GetString());
    fields.catalogTime = CTime(static_cast<time_t>(header.dwCatalogStamp));
    fields.startMacro = header.strStartMacro;
    fields.wizardWord = header.wWizardIncompatible;
    return fields;
}

BOOL CommitStorage(IStorage* pStorage) { return SUCCEEDED(pStorage->Commit(STGC_DEFAULT)); }

}  // namespace

int CZelDoc::ReadHeaderStream() {
    if (m_pRootStorage == nullptr) return -1;
    m_pSummary->ReadFromStorage(m_pRootStorage);
    // Read into a copy: if the stream throws halfway, m_header keeps its former values and -1 is
    // returned.
    ReportFileHeader read = m_header;
    int nKind = -1;
    try {
        nKind = ReadReportHeaderStream(m_pRootStorage, read);
    } catch (const CException&) {
        return -1;
    }
    m_header = read;
    // Only after the header has been read, since its fields stand in for a summary that could not
    // be.
    if (!m_pSummary->IsReadOk()) m_pSummary->SetFromHeader(SummaryFieldsOf(m_header));
    return nKind;
}

BOOL CZelDoc::WriteHeaderStream(IStorage* pStorage) {
    if (pStorage == nullptr) return FALSE;
    try {
        WriteReportHeaderStream(pStorage, m_header);
    } catch (const CException&) {
        return FALSE;
    }
    // Commits only after a complete write; a failed one returns before this.
    return CommitStorage(pStorage);
}

namespace {

BOOL WritePreviewInto(IStorage* pStorage, const PreviewPicture& picture) {
    try {
        CatStreamFile file(OpenReportStreamForWriting(pStorage, ReportPreviewStreamName()), ReportPreviewStreamName());
        // Empties the stream first, as a shorter picture would otherwise leave the end of the
        // older one behind it.
        file.SetLength(0);
        WritePreviewPicture(file, picture);
        // Closed inside the try, so an error raised by the closing also gives FALSE, and before
        // the commit below.
        file.Close();
    } catch (const CException&) {
        return FALSE;
    }
    return CommitStorage(pStorage);
}

}  // namespace

BOOL CZelDoc::WritePreviewStream(IStorage* pStorage) {
    if (pStorage == nullptr) return FALSE;
    // The result is not needed: whatever picture the document holds afterwards is what gets
    // written.
    MakePreview();
    return WritePreviewInto(pStorage, m_preview);
}

BOOL CZelDoc::SavePreview(const PreviewPicture* pSource) {
    if (pSource != nullptr) m_preview.Copy(*pSource);
    // A picture given or already held is saved as it stands; one is made only when there is none.
    if (!m_preview.HasBitmap()) MakePreview();
    return m_pRootStorage != nullptr && WritePreviewInto(m_pRootStorage, m_preview);
}

BOOL CZelDoc::LoadPreview() {
    if (IsSummaryValid()) {
        DWORD nBytes = 0;
        // The thumbnail is a block the caller must free. If its bytes do not give a picture, the
        // search goes on to the preview stream.
        void* pThumb = m_pSummary->GetThumbnail(&nBytes);
        if (pThumb != nullptr) {
            const BOOL bRead = m_preview.FromPackedBitmap(static_cast<const BYTE*>(pThumb), nBytes);
            std::free(pThumb);
            if (bRead) return TRUE;
        }
    }
    return LoadPreviewFromStream();
}

BOOL CZelDoc::MakePreview() {
    // Picks in order: a custom picture, a drawing of the preview page, the picture already held,
    // the one in the file. The custom one comes first so that it is never drawn over.
    if (m_preview.IsCustom() && m_preview.HasBitmap()) return TRUE;
    if (m_pPreviewPage != nullptr) return RenderPreviewOf(*m_pPreviewPage, m_preview);
    // Without a page the picture the document holds stays (the report's
    // properties may have drawn it from the report): the file's older one
    // is read only when there is none.
    if (m_preview.HasBitmap()) return TRUE;
    return LoadPreviewFromStream();
}

BOOL CZelDoc::RenderPreviewOf(InRepObj& page, PreviewPicture& picture) const {
    auto* pFrame = dynamic_cast<AtRepFr*>(m_pReport);
    if (pFrame == nullptr) return FALSE;
    const BOOL bScreen = GetScreenMode();
    // A screen report is drawn without page margins. Otherwise they are added to the page object's
    // size, and the left and top ones shift the drawing to its place on the paper.
    const int nLeft = bScreen ? 0 : pFrame->GetMargin(MARGIN_LEFT);
    const int nTop = bScreen ? 0 : pFrame->GetMargin(MARGIN_TOP);
    const int nRight = bScreen ? 0 : pFrame->GetMargin(MARGIN_RIGHT);
    const int nBottom = bScreen ? 0 : pFrame->GetMargin(MARGIN_BOTTOM);
    const SIZE size = page.GetSize();
    // The screen's pixels per centimetre (96 dots per inch).
    constexpr int nPixelsPerCm = 96 * 10 / 254;
    InRepObj* pPage = &page;
    return RenderPreviewPicture(picture, size.cx + nLeft + nRight, size.cy + nTop + nBottom, nLeft, nTop,
                                nPixelsPerCm, nPixelsPerCm, [pPage](CDC& dc) { pPage->Draw(&dc); });
}

BOOL CZelDoc::LoadPreviewFromStream() {
    if (m_pRootStorage == nullptr) return FALSE;
    try {
        IStream* pStream = OpenReportStreamForReading(m_pRootStorage, ReportPreviewStreamName());
        if (pStream == nullptr) return FALSE;
        CatStreamFile file(pStream, ReportPreviewStreamName());
        // Depends on the version in m_header, so the header should have been read before the
        // preview.
        const BOOL bRead = ReadPreviewPicture(file, m_header.wVersion, m_preview);
        file.Close();
        return bRead;
    } catch (const CException&) {
        // An exception may leave the picture partly read, so it is cleared rather than kept.
        m_preview.Clear();
        return FALSE;
    }
}

// Settles the header fields, writes the header stream, then copies those same fields into the
// summary, so that both describe the same file. A failure is remembered in bResult but does not
// stop the later steps.
BOOL CZelDoc::WriteHeaderAndSummary(const char* lpszPath) {
    // 1. The window placement.
    CRect summaryRect(0, 0, 200, 200);
    if (m_placement.bHasWindow) {
        WORD wState = 0;
        // Maximized gives 4 and wins over minimized. A minimized window gives 6 if it restores to
        // maximized, else 2; a normal window gives 0.
        if (m_placement.bMaximized) wState = 4;
        else if (m_placement.bMinimized) wState = m_placement.bRestoreToMaximized ? 6 : 2;
        m_header.wWindowState = wState;
        m_header.rcWindow = m_placement.rcNormal;
        summaryRect = CRect(m_placement.rcNormal);
    } else {
        // Without a window the header keeps its last rectangle, while the summary gets the 200 by
        // 200 default.
        m_header.wWindowState = 0;
    }
    m_pSummary->SetWindowRect(summaryRect);
    m_pSummary->SetIsMaximized(m_placement.bHasWindow && m_placement.bMaximized ? 1 : 0);
    m_pSummary->SetIsMinimized(m_placement.bHasWindow && m_placement.bMinimized ? 1 : 0);
    // 2. The catalog link: a template keeps none.
    if (IsTemplate()) {
        m_header.strLinkBase.Empty();
        m_header.dwCatalogStamp = 0;
    } else {
        m_header.strLinkBase = lpszPath != nullptr ? CString(lpszPath) : m_strPathName;
    }
    // 3. The signature of this program.
    m_header.SetVersionText(ZelGetFileSignatureText());
    // 4. The header stream.
    UpdateWizardFlag();
    // The wizard flag is brought up to date just before, as it is part of what this writes. A null
    // root storage gives FALSE here.
    BOOL bResult = WriteHeaderStream(m_pRootStorage);
    // 5. The summary.
    m_pSummary->SetAppVersion(m_header.GetVersionText());
    m_pSummary->SetReportVersion(ReportFileHeader::wNewestAccepted);
    m_pSummary->SetIsTemplate(m_header.wTemplate);
    m_pSummary->SetIsSnapShot(m_header.wSnapshot);
    m_pSummary->SetIsScreenReport(m_header.wScreenReport);
    {
        InternalLink link;
        link.SetTargetPathAsIs(m_header.strLinkTarget.GetString());
        link.SetBasePath(m_header.strLinkBase.GetString());
        m_pSummary->SetCatalogLink(&link);
    }
    m_pSummary->SetCatTimeStamp(CTime(static_cast<time_t>(m_header.dwCatalogStamp)));
    m_pSummary->SetStartMacro(m_header.strStartMacro);
    m_pSummary->SetLastSavedAsPath(m_header.strLinkBase);
    // The summary holds the opposite sense: a header flag of 0 means compatible and is stored as
    // 1.
    m_pSummary->SetRepWizardCompatible(m_header.wWizardIncompatible == 0 ? 1 : 0);
    // The columns a drill-through source can link to this report by, read
    // from the summary without opening the report.
    if (auto* pReport = dynamic_cast<AtRepFr*>(GetReport())) m_pSummary->SetReportColumns(pReport->ReportColumnsText());
    m_pSummary->RecordSaveDate();
    m_pSummary->IncrRevNum();
    m_pSummary->SetLastAuthorFromUser();
    m_pSummary->AddCountToEditTime();
    // A picture that is not custom is made again at each save, so the thumbnail can follow the
    // current page.
    if (!m_preview.HasBitmap() || !m_preview.IsCustom()) MakePreview();
    if (m_preview.HasBitmap()) {
        std::vector<BYTE> dib = m_preview.GetPackedBitmap();
        m_pSummary->SetThumbnail(dib.data());
    }
    if (m_pRootStorage == nullptr || !m_pSummary->WriteToStorage(m_pRootStorage)) bResult = FALSE;
    return bResult;
}

int CZelDoc::LoadReportFromTemplate(const CString& templatePath, int& nScreenReport) {
    m_strTemplatePath = templatePath;
    // Reads straight into m_header, so the new document starts with the template's header fields.
    // The kind is returned at the end even when a blank report had to be used.
    const int nKind = ReadReportHeaderFromFile(templatePath, m_header, nullptr);
    AtRepObj* pReport = nullptr;
    // The value for a blank report; it changes only when the template really opens and has a
    // report.
    nScreenReport = 1;
    if (nKind == REPORT_FILE_KIND_TEMPLATE) {
        CZelDoc scratch;
        OpenContext quiet;
        if (scratch.OpenDocument(templatePath, quiet) && scratch.GetReport() != nullptr) {
            nScreenReport = scratch.GetScreenMode() ? 1 : 0;
            // The report is cloned because the scratch document deletes its own when this block
            // ends.
            pReport = static_cast<AtRepObj*>(Clone(scratch.GetReport(), 3));
        }
    }
    if (pReport == nullptr) {
        auto* pNew = new AtRepFr(AtRepFr::NewReport{});
        // A new report starts on the default paper (the printer's, else the
        // program's default): with no page size of its own its pages would
        // have no room, and printing or publishing it would give a page per
        // band.
        AppPrinterDefaults paper;
        if (const CZelApp* pApp = GetZelApplication()) paper = pApp->GetPrinterDefaults();
        if (paper.nWidth > 0 && paper.nLength > 0) pNew->SetPageSize(SIZE{paper.nWidth, paper.nLength});
        pReport = pNew;
    }
    SetReport(pReport);
    return nKind;
}

CObject* CZelDoc::GetCachedClone(const CObject* pSource) {
    if (pSource == nullptr) return nullptr;
    // Entries are matched by the source's address, so asking twice gives the same clone. The
    // document owns it; callers must not delete it.
    for (auto& entry : m_clones)
        if (entry.first == pSource) return entry.second.get();
    CObject* pClone = Clone(pSource, 3);
    if (pClone == nullptr) return nullptr;
    m_clones.emplace_back(pSource, std::unique_ptr<CObject>(pClone));
    return pClone;
}

BOOL CZelDoc::CopyOleItemsFrom(const CZelDoc& source) {
    for (const auto& pItem : source.m_items) {
        bool bHeld = false;
        // An item whose number the document already has is not taken: with 1 and 2 held and 2 and
        // 3 in the source, only 3 is added.
        for (const auto& pOwn : m_items) bHeld = bHeld || pOwn->GetItemNumber() == pItem->GetItemNumber();
        if (!bHeld) m_items.push_back(pItem);
    }
    // Joined once after the loop, so the report is matched against the complete list.
    JoinOleItems(m_pReport, m_items);
    return TRUE;
}

HRESULT CZelDoc::OnNewEmbedding(IStorage*) { return REPORT_OLE_REFUSED; }
HRESULT CZelDoc::OnOpenEmbedding(IStorage*) { return REPORT_OLE_REFUSED; }
HRESULT CZelDoc::OnSaveEmbedding(IStorage*) { return REPORT_OLE_REFUSED; }

BOOL CZelDoc::RefreshLinkedOleItems() {
    // The leading :: selects the free function of the same name; views are rebuilt only when it
    // reports success.
    if (m_pReport == nullptr || !::RefreshLinkedOleItems(m_pReport, m_items)) return FALSE;
    UpdateAllViews(kHintRebuild);
    return TRUE;
}
