/*
 * Carries out the Automation calls a client makes on an open report, and publishes it to PDF or a
 * spreadsheet through two helper objects. A call arrives through a class's dispatch table and
 * reaches the report through Document(), or through DataDocument() when rows are needed; both
 * raise instead of answering for a closed report. The report is either owned here or held by a
 * program window, and m_pOwned being null while m_pDocument is set marks the second state. A
 * publisher holds a reference on its report object, fetches the rows first and then renders the
 * layout.
 */
#include "AutoReport.h"

#include <filesystem>

#include "AppAuto.h"
#include "AutoErrors.h"
#include "AutoVariant.h"
#include "QueryPromptValues.h"
#include "ReportScript.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/AppWindows.h"
#include "app/CatalogSession.h"
#include "app/ReportDocument.h"
#include "layout/model/AtRepFr.h"
#include "app/ReportExportDocument.h"
#include "output/publish/PdfPublisher.h"
#include "output/publish/XlsxPublisher.h"
#include "query/AtQuery.h"
#include "query/mediators/ReportQueryMediator.h"

namespace {

// The error of a failed step, raised with its own text.
[[noreturn]] void RaiseWithText(UINT nNumber, const CString& detail) {
    // The same number selects the message text and serves as the error number. The detail is added
    // after one space, so an empty detail leaves no trailing blank. Callers use pointers right
    // after a null check that ends here, so this function must never return.
    CString text = ZelGetString(nNumber);
    if (!detail.IsEmpty()) text += CString(" ") + detail;
    ThrowAutomationError(nNumber, text);
}

// Whether the report's rows can be had: a report without a query needs
// none; otherwise from a snapshot, from the connected database (a session
// that connects for each query counts as connected between them), or from
// the hot file that stands in for a catalog without a database.
bool CanReachReportRows(CZelDoc& document) {
    // The tests run from the least demanding to the most specific. No query frame, or a frame
    // without a query, answers true at once, so a report of plain text can be published with no
    // database at all.
    ReportQueryMediator* pMediator = document.GetQueryFrame();
    if (pMediator == nullptr || pMediator->GetQuery() == nullptr) return true;
    CAppAuto* pApp = GetAppAuto();
    CZelDoc::OpenContext context;
    if (pApp != nullptr) context.pSession = &pApp->Host().Session();
    // The export object is used here just to ask about the data source. Without an application
    // object the context keeps its default session, and the session test below is skipped.
    const ReportExportDocument exports(document, context);
    if (exports.IsSnapshotData() || exports.IsDatabaseConnected()) return true;
    if (context.pSession != nullptr && context.pSession->IsCatalogOpen() && context.pSession->IsDatabaseConnected())
        return true;
    // A hot file counts only for a catalog that has no database. If the catalog has one and it is
    // not connected, the answer is false even with a hot file attached.
    return !exports.CatalogHasDatabase() && exports.HasHotFileAttached();
}

}  // namespace

// Makes sure the report's query has been run and answers its row count, or 0 for a report without
// a query. A count above 0 means the query is not run again: with 250 rows already fetched, 250
// comes back at once. A query that found no rows still counts 0, so the next call executes it
// again.
long RetrieveReportRows(CZelDoc& document) {
    ReportQueryMediator* pMediator = document.GetQueryFrame();
    AtQuery* pQuery = document.GetQuery();
    if (pMediator == nullptr || pQuery == nullptr) return 0;
    // A batch run's answers reach every report the run publishes.
    CAppAuto* pApp = GetAppAuto();
    // The answers must be in the query before Execute below, because that run is what uses them.
    // With no answers given, the query keeps the prompt values it has.
    if (pApp != nullptr && !pApp->Host().GetPromptAnswers().empty())
        ApplyNamedPromptAnswers(*pQuery, pApp->Host().GetPromptAnswers());
    // Through the report's mediator: a crosstab's layout follows the columns
    // its run makes.
    if (pQuery->GetFetchedRowCount() == 0 && !pMediator->Execute(FALSE, FALSE))
        RaiseWithText(IDS_PUBLISH_FAILED, "");
    // The count is read again here because Execute may have changed it since the test above.
    return static_cast<long>(pQuery->GetFetchedRowCount());
}

// ---- the report document ---------------------------------------------------------------

AutoReportDocument::AutoReportDocument(std::unique_ptr<CZelDoc> pDocument)
    : m_pDocument(pDocument.get()), m_pOwned(std::move(pDocument)) {}

// The window keeps ownership, so m_pOwned stays null. HideWindow, ShowInWindow and CloseDocument
// read that as "shown in a window".
AutoReportDocument::AutoReportDocument(CZelDoc& windowDocument) : m_pDocument(&windowDocument) {}

// The application's list drops this object first, so it cannot hand out a report that is being
// destroyed. After CloseDocument or LetDocumentGo the owner pointer is already empty and the
// document is not closed a second time.
AutoReportDocument::~AutoReportDocument() {
    if (CAppAuto* pApp = GetAppAuto()) pApp->RemoveReportDocument(this);
    // A report in a window stays with the user; one held here closes.
    if (m_pOwned != nullptr) m_pOwned->OnCloseDocument();
}

// The gate for members that need the report: CloseDocument and LetDocumentGo null the pointer, and
// from then on a call raises the closed error here instead of touching a deleted document.
CZelDoc& AutoReportDocument::Document() const {
    if (m_pDocument == nullptr) ThrowAutomationError(IDS_AUTO_REPORT_CLOSED);
    return *m_pDocument;
}

// Document() with two more conditions: the catalog has not been closed under the report, and its
// rows can be had. Use it before reading rows; members that need just the name or the layout can
// stay with Document().
CZelDoc& AutoReportDocument::DataDocument() const {
    CZelDoc& document = Document();
    if (m_bCatalogClosed) {
        // The message names the report by its file name, so "/reports/sales.rep" gives
        // "sales.rep". A report without a path has an empty file name and is named by its title
        // instead.
        const std::string name = std::filesystem::path(document.GetPathName().GetString()).filename().string();
        ThrowAutomationErrorWith(IDS_AUTO_REPORT_CATALOG_CLOSED, {name.empty() ? document.GetTitle().GetString() : name.c_str()});
    }
    // Every member that reads rows stops here: none answers with pages or
    // counts without rows for a report whose rows cannot be had.
    if (!CanReachReportRows(document)) ThrowAutomationError(IDS_EXPORT_NO_DATABASE);
    return document;
}

// Clients may bind to the numbers as well as the names, so an existing number must keep its
// meaning. Several entries share one handler: Print and PrintOut, ExportMorphane and
// ExportQueryDefinition, and the SelectedFrames property and the GetSelectedFrames method. A
// change to such a handler shows under both names.
const DispatchMap& AutoReportDocument::ClassDispatchMap() {
    using C = AutoReportDocument;
    static const DispatchMember kMembers[] = {
        {"Application", 1, DispatchKind::Get, &DispatchThunk<C, &C::GetApplicationObject>, nullptr},
        {"Parent", 2, DispatchKind::Get, &DispatchThunk<C, &C::GetApplicationObject>, nullptr},
        {"Name", 3, DispatchKind::Get, &DispatchThunk<C, &C::GetName>, nullptr},
        {"FullName", 4, DispatchKind::Get, &DispatchThunk<C, &C::GetFullName>, nullptr},
        {"Path", 5, DispatchKind::Get, &DispatchThunk<C, &C::GetPath>, nullptr},
        {"Modified", 6, DispatchKind::Get, &DispatchThunk<C, &C::GetModified>, nullptr},
        {"Visible", 7, DispatchKind::GetPut, &DispatchThunk<C, &C::GetVisible>, &DispatchThunk<C, &C::PutVisible>},
        {"WindowState", 8, DispatchKind::GetPut, &DispatchThunk<C, &C::GetWindowState>,
         &DispatchThunk<C, &C::PutWindowState>},
        {"Title", 9, DispatchKind::Method, &DispatchThunk<C, &C::Title>, nullptr},
        {"CloseReport", 10, DispatchKind::Method, &DispatchThunk<C, &C::CloseReport>, nullptr},
        {"Activate", 11, DispatchKind::Method, &DispatchThunk<C, &C::Activate>, nullptr},
        {"SaveAs", 12, DispatchKind::Method, &DispatchThunk<C, &C::SaveAs>, nullptr},
        {"Save", 13, DispatchKind::Method, &DispatchThunk<C, &C::Save>, nullptr},
        {"ApplyTemplate", 14, DispatchKind::Method, &DispatchThunk<C, &C::ApplyTemplate>, nullptr},
        {"FileSetPrinter", 15, DispatchKind::Method, &DispatchThunk<C, &C::FileSetPrinter>, nullptr},
        {"Print", 16, DispatchKind::Method, &DispatchThunk<C, &C::Print>, nullptr},
        {"PrintOut", 17, DispatchKind::Method, &DispatchThunk<C, &C::Print>, nullptr},
        {"Reexecute", 18, DispatchKind::Method, &DispatchThunk<C, &C::Reexecute>, nullptr},
        {"Export", 19, DispatchKind::Method, &DispatchThunk<C, &C::Export>, nullptr},
        {"ExportASCII", 20, DispatchKind::Method, &DispatchThunk<C, &C::ExportAscii>, nullptr},
        {"ExportSQL", 21, DispatchKind::Method, &DispatchThunk<C, &C::ExportSql>, nullptr},
        {"ExportLotus", 22, DispatchKind::Method, &DispatchThunk<C, &C::ExportLotus>, nullptr},
        {"ExportdBASE", 23, DispatchKind::Method, &DispatchThunk<C, &C::ExportDbase>, nullptr},
        {"ExportData", 24, DispatchKind::Method, &DispatchThunk<C, &C::ExportData>, nullptr},
        {"ExportMorphane", 25, DispatchKind::Method, &DispatchThunk<C, &C::ExportQueryDefinition>, nullptr},
        {"ExportText", 26, DispatchKind::Method, &DispatchThunk<C, &C::ExportText>, nullptr},
        {"ExportExcel", 27, DispatchKind::Method, &DispatchThunk<C, &C::ExportExcel>, nullptr},
        {"ExportHotfile", 28, DispatchKind::Method, &DispatchThunk<C, &C::ExportHotfile>, nullptr},
        {"CopyToClipboard", 29, DispatchKind::Method, &DispatchThunk<C, &C::CopyToClipboard>, nullptr},
        {"CopySpecialToClipboard", 30, DispatchKind::Method, &DispatchThunk<C, &C::CopySpecialToClipboard>, nullptr},
        {"GetSelectedText", 31, DispatchKind::Method, &DispatchThunk<C, &C::GetSelectedText>, nullptr},
        {"GetDataValue", 32, DispatchKind::Method, &DispatchThunk<C, &C::GetDataValue>, nullptr},
        {"RetrieveAll", 33, DispatchKind::Method, &DispatchThunk<C, &C::RetrieveAll>, nullptr},
        {"SchedulerRetrieve", 34, DispatchKind::Method, &DispatchThunk<C, &C::SchedulerRetrieve>, nullptr},
        {"RetrieveRows", 35, DispatchKind::Method, &DispatchThunk<C, &C::RetrieveRows>, nullptr},
        {"CreateSnapshot", 36, DispatchKind::Method, &DispatchThunk<C, &C::CreateSnapshot>, nullptr},
        {"UseDatabase", 37, DispatchKind::Method, &DispatchThunk<C, &C::UseDatabase>, nullptr},
        {"SQL", 38, DispatchKind::Method, &DispatchThunk<C, &C::GetSql>, nullptr},
        {"InternalSQL", 39, DispatchKind::Method, &DispatchThunk<C, &C::GetInternalSql>, nullptr},
        {"QueryDialog", 40, DispatchKind::Method, &DispatchThunk<C, &C::QueryDialog>, nullptr},
        {"zqAddQueryColumn", 41, DispatchKind::Method, &DispatchThunk<C, &C::ZqAddQueryColumn>, nullptr},
        {"zqDefineQueryColumn", 42, DispatchKind::Method, &DispatchThunk<C, &C::ZqDefineQueryColumn>, nullptr},
        {"zqGroupQueryColumn", 43, DispatchKind::Method, &DispatchThunk<C, &C::ZqGroupQueryColumn>, nullptr},
        {"zqAssociateQueryColumn", 44, DispatchKind::Method, &DispatchThunk<C, &C::ZqAssociateQueryColumn>, nullptr},
        {"zqSortQueryColumn", 45, DispatchKind::Method, &DispatchThunk<C, &C::ZqSortQueryColumn>, nullptr},
        {"zqDefineDetailFilter", 46, DispatchKind::Method, &DispatchThunk<C, &C::ZqDefineDetailFilter>, nullptr},
        {"zqDefineSummaryFilter", 47, DispatchKind::Method, &DispatchThunk<C, &C::ZqDefineSummaryFilter>, nullptr},
        {"zqSetDistinct", 48, DispatchKind::Method, &DispatchThunk<C, &C::ZqSetDistinct>, nullptr},
        {"zqValidateQuery", 49, DispatchKind::Method, &DispatchThunk<C, &C::ZqValidateQuery>, nullptr},
        {"zqAddList", 50, DispatchKind::Method, &DispatchThunk<C, &C::ZqAddList>, nullptr},
        {"zqAddText", 51, DispatchKind::Method, &DispatchThunk<C, &C::ZqAddText>, nullptr},
        {"zqAddQueryColumnText", 52, DispatchKind::Method, &DispatchThunk<C, &C::ZqAddQueryColumnText>, nullptr},
        {"zqAddHeader", 53, DispatchKind::Method, &DispatchThunk<C, &C::ZqAddHeader>, nullptr},
        {"zqAddFooter", 54, DispatchKind::Method, &DispatchThunk<C, &C::ZqAddFooter>, nullptr},
        {"zqRemoveColumnTitle", 55, DispatchKind::Method, &DispatchThunk<C, &C::ZqRemoveColumnTitle>, nullptr},
        {"zqSetPrimaryFrame", 56, DispatchKind::Method, &DispatchThunk<C, &C::ZqSetPrimaryFrame>, nullptr},
        {"zqSetReportBodyIdent", 57, DispatchKind::Method, &DispatchThunk<C, &C::ZqSetReportBodyIdent>, nullptr},
        {"PublishHTML", 58, DispatchKind::Method, &DispatchThunk<C, &C::PublishHtml>, nullptr},
        {"tDumpRepObjSummary", 59, DispatchKind::Method, &DispatchThunk<C, &C::DumpObjectSummary>, nullptr},
        {"SelectedFrames", 60, DispatchKind::Get, &DispatchThunk<C, &C::GetSelectedFrames>, nullptr},
        {"AllSelectedFrames", 61, DispatchKind::Get, &DispatchThunk<C, &C::GetAllSelectedFrames>, nullptr},
        {"QueryItems", 62, DispatchKind::Get, &DispatchThunk<C, &C::GetQueryItems>, nullptr},
        {"ExportQueryDefinition", 63, DispatchKind::Method, &DispatchThunk<C, &C::ExportQueryDefinition>, nullptr},
        {"GetSelectedFrames", 70, DispatchKind::Method, &DispatchThunk<C, &C::GetSelectedFrames>, nullptr},
        {"GetAllSelectedFrames", 71, DispatchKind::Method, &DispatchThunk<C, &C::GetAllSelectedFrames>, nullptr},
        {"RunScript", 80, DispatchKind::Method, &DispatchThunk<C, &C::RunScript>, nullptr},
        {"PublishPDF", 103, DispatchKind::Method, &DispatchThunk<C, &C::PublishPDF>, nullptr},
        {"PublishExcel", 107, DispatchKind::Method, &DispatchThunk<C, &C::PublishExcel>, nullptr},
        {"TestReportFrame", 333, DispatchKind::Get, &DispatchThunk<C, &C::GetTestReportFrame>, nullptr},
    };
    // The map points into kMembers, so both are static and outlive the call that first builds
    // them.
    static const DispatchMap kMap{nullptr, kMembers, std::size(kMembers)};
    return kMap;
}

// Answers both Application and Parent. It does not go through Document(), so it still works after
// the report was closed.
void AutoReportDocument::GetApplicationObject(DispatchCall& call) {
    CAppAuto* pApp = GetAppAuto();
    call.result = VARIANT::Dispatch(pApp != nullptr ? pApp->GetIDispatch(FALSE) : nullptr);
}

// A report without a path answers an empty name; the title is not used in its place here.
void AutoReportDocument::GetName(DispatchCall& call) {
    call.result = VARIANT::Bstr(std::filesystem::path(Document().GetPathName().GetString()).filename().c_str());
}

void AutoReportDocument::GetFullName(DispatchCall& call) { call.result = VARIANT::Bstr(Document().GetPathName()); }

// The folder is given with a closing slash so that a client can append a file name.
// "/data/sales.rep" gives "/data/", and "/sales.rep" gives "/" without a second slash. A bare
// "sales.rep" has no folder and stays empty, since adding a slash would turn it into the root.
void AutoReportDocument::GetPath(DispatchCall& call) {
    std::string folder = std::filesystem::path(Document().GetPathName().GetString()).parent_path().string();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    call.result = VARIANT::Bstr(folder.c_str());
}

void AutoReportDocument::GetModified(DispatchCall& call) { call.result = VARIANT::Bool(Document().IsModified()); }

// Closes the report but leaves this object alive for the client. If the window does not give the
// document back, just the link to it is cut here and OnCloseDocument is not called. A second call
// finds both pointers null and closes nothing.
void AutoReportDocument::CloseDocument() {
    // The client's references stay valid; every later call says closed.
    // A window gives its document back first, so that it closes here.
    if (m_pOwned == nullptr && m_pDocument != nullptr) HideWindow();
    // Ownership moves to a local and the pointer is cleared before OnCloseDocument runs, so a call
    // that comes back here during closing gets the closed error. The local then deletes the
    // document when the function ends.
    std::unique_ptr<CZelDoc> pDocument = std::move(m_pOwned);
    m_pDocument = nullptr;
    if (CAppAuto* pApp = GetAppAuto()) pApp->RemoveReportDocument(this);
    if (pDocument != nullptr) pDocument->OnCloseDocument();
}

// Cuts the link without OnCloseDocument, unlike CloseDocument. An owned document is simply
// deleted; one held by a window is left to the window. The plain pointer is cleared first so that
// it never refers to a deleted document.
void AutoReportDocument::LetDocumentGo() {
    m_pDocument = nullptr;
    m_pOwned.reset();
    if (CAppAuto* pApp = GetAppAuto()) pApp->RemoveReportDocument(this);
}

namespace {

// Null when there is no application object or its host offers no windows. ShowInWindow turns that
// into an error, while HideWindow and FollowUserControl do nothing.
IAppWindows* ProgramWindows() {
    CAppAuto* pApp = GetAppAuto();
    return pApp != nullptr ? pApp->Host().Windows() : nullptr;
}

}  // namespace

// The first call is made for its check alone: a closed report must raise, not look like one that a
// window already holds.
void AutoReportDocument::ShowInWindow() {
    Document();
    if (m_pOwned == nullptr) return;   // a window holds it already
    IAppWindows* pWindows = ProgramWindows();
    // The owner pointer itself is passed, so the window can take the document from it. The other
    // methods treat the report as shown once m_pOwned is empty.
    if (pWindows == nullptr || !pWindows->ShowReportWindow(m_pOwned)) ThrowAutomationError(IDS_AUTO_NO_REPORT_WINDOWS);
}

// Takes the document back from its window into m_pOwned. Nothing happens for a closed report, for
// one already owned here or without program windows. m_pDocument is not updated, so the window has
// to return the very document it was asked for. A null answer leaves the report with the window.
void AutoReportDocument::HideWindow() {
    IAppWindows* pWindows = ProgramWindows();
    if (m_pDocument == nullptr || m_pOwned != nullptr || pWindows == nullptr) return;
    std::unique_ptr<CZelDoc> pDocument = pWindows->TakeDocumentFromWindow(*m_pDocument);
    if (pDocument != nullptr) m_pOwned = std::move(pDocument);
}

// Shows the report when the user takes control and takes it back from its window when control
// ends. Unlike ShowInWindow it raises no error if a window cannot be had.
void AutoReportDocument::FollowUserControl(BOOL bUser) {
    IAppWindows* pWindows = ProgramWindows();
    if (m_pDocument == nullptr || pWindows == nullptr) return;
    // A report no window can show stays as it is.
    if (bUser && m_pOwned != nullptr)
        pWindows->ShowReportWindow(m_pOwned);
    else if (!bUser)
        HideWindow();
}

void AutoReportDocument::CloseReport(DispatchCall&) {
    AutomationMemberScope scope;
    CloseDocument();
}

// The check comes before the allocation, so a closed report raises without creating a publisher.
// The rows are not tested yet; that waits until Publish.
void AutoReportDocument::PublishPDF(DispatchCall& call) {
    Document();
    auto* pPublisher = new AutoPdfPublisher(*this);
    // The creation reference is the client's.
    call.result = VARIANT::Dispatch(pPublisher->GiveCreationReference(), FALSE);
}

void AutoReportDocument::PublishExcel(DispatchCall& call) {
    Document();
    auto* pPublisher = new AutoExcelPublisher(*this);
    call.result = VARIANT::Dispatch(pPublisher->GiveCreationReference(), FALSE);
}

// Applies the host's named answers to a query the caller chooses, without running it.
// RetrieveReportRows does the same for the report's own query and then executes it if needed.
void AutoReportDocument::ApplyHostPromptAnswers(AtQuery& query) const {
    CAppAuto* pApp = GetAppAuto();
    if (pApp != nullptr && !pApp->Host().GetPromptAnswers().empty())
        ApplyNamedPromptAnswers(query, pApp->Host().GetPromptAnswers());
}

// Script errors are collected, not raised: the result tells whether the script ran, and the lines
// go to the second argument if it was passed by reference. Without errors that argument is left
// untouched, so it may still hold text from an earlier call.
void AutoReportDocument::RunScript(DispatchCall& call) {
    CString script;
    GetStringArgument(&call.Arg(0), &script, 1, TRUE);
    CTVScriptErrorHandler errors;
    const BOOL bRan = ExecuteReportScript(Document(), script, errors);
    // The error lines go back through the second argument when there are
    // any (a copy of a reference stores into the client's value).
    if (errors.HasErrors() && call.Arg(1).IsByRef()) {
        VARIANT out = call.Arg(1);
        out.Assign(VARIANT::Bstr(errors.GetText()));
    }
    call.result = VARIANT::Bool(bRan);
}

// ---- the PDF publisher -------------------------------------------------------------------

AutoPdfPublisher::AutoPdfPublisher(AutoReportDocument& document) : m_document(document) {
    // The publisher keeps a plain C++ reference to the report object, so it needs this count: the
    // client may release the report first and go on using the publisher.
    m_document.AddRef();
    m_document.AddPublisher(this);
}

AutoPdfPublisher::~AutoPdfPublisher() {
    // Deregistering must come before Release, which may drop the last reference and delete the
    // report object.
    m_document.RemovePublisher(this);
    m_document.Release();
}

const DispatchMap& AutoPdfPublisher::ClassDispatchMap() {
    using C = AutoPdfPublisher;
    static const DispatchMember kMembers[] = {
        {"Reset", 1, DispatchKind::Method, &DispatchThunk<C, &C::Reset>, nullptr},
        {"Publish", 2, DispatchKind::Method, &DispatchThunk<C, &C::Publish>, nullptr},
        {"setDocOverrides", 3, DispatchKind::Method, &DispatchThunk<C, &C::SetDocOverrides>, nullptr},
    };
    // The base class's map is chained in here, whereas the report document's own map passes null
    // in that place.
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

// The pair 0 and 65353 means "no range chosen". Publish compares against the same two numbers, so
// they must change together. Overrides given through setDocOverrides are kept.
void AutoPdfPublisher::Reset(DispatchCall& call) {
    m_wFirstPage = 0;
    m_wLastPage = 65353;
    call.result = VARIANT::Bool(TRUE);
}

// Takes three switches followed by three numbers. Step i reads argument i and argument i + 3, and
// errors count from 1: for i = 1 a bad switch is reported as argument 2 and a bad number as
// argument 5.
void AutoPdfPublisher::SetDocOverrides(DispatchCall& call) {
    Overrides values{};
    BOOL* switches[] = {&values.bFirst, &values.bSecond, &values.bThird};
    short* numbers[] = {&values.nFirst, &values.nSecond, &values.nThird};
    for (int i = 0; i < 3; ++i) {
        if (!GetBoolArgument(&call.Arg(static_cast<size_t>(i)), switches[i], i + 1, TRUE)) ThrowAutomationArgumentError(i + 1);
        if (!GetShortArgument(&call.Arg(static_cast<size_t>(i) + 3), numbers[i], i + 4, TRUE))
            ThrowAutomationArgumentError(i + 4);
    }
    // Stored after all six arguments were read, so a bad one raises and leaves the earlier
    // overrides in force.
    m_pOverrides = std::make_unique<Overrides>(values);
    call.result = VARIANT::Bool(TRUE);
}

// The path checks come first, so a wrong argument or a missing folder is reported before the query
// is run, which may take long.
void AutoPdfPublisher::Publish(DispatchCall& call) {
    CString path;
    if (!GetStringArgument(&call.Arg(0), &path, 1, TRUE) || path.IsEmpty()) ThrowAutomationArgumentError(1);
    ThrowIfOutputFileFolderMissing(path.GetString());
    AutomationMemberScope scope;
    RefuseReportFileName(path);
    CZelDoc& document = m_document.DataDocument();
    // Publishing needs an AtRepFr layout. The cast gives null for no report as well as for another
    // kind, and both end in the same error.
    auto* pReport = dynamic_cast<AtRepFr*>(document.GetReport());
    if (pReport == nullptr) RaiseWithText(IDS_PUBLISH_FAILED, "");
    // Rows come before the publisher is built because running the query can change a crosstab's
    // layout. The count is ignored: a report with no rows is still published.
    RetrieveReportRows(document);
    BuiltInRenderingVisitorFactory factory;
    PdfPublisher publisher(*pReport, factory);
    // Reset publishes every page; a client's range replaces it.
    publisher.Reset();
    // A range such as 2 to 5 differs from the unset pair and is passed on. With the unset pair the
    // publisher keeps what its own Reset has just set.
    if (m_wFirstPage != 0 || m_wLastPage != 65353) publisher.SetPageRange(m_wFirstPage, m_wLastPage);
    if (m_pOverrides != nullptr)
        publisher.SetDocOverrides(m_pOverrides->bFirst, m_pOverrides->bSecond, m_pOverrides->bThird,
                                  m_pOverrides->nFirst, m_pOverrides->nSecond, m_pOverrides->nThird);
    PdfPublishOptions options;
    // A title set by the client wins; an empty one falls back to the document's publishing title.
    const CString given = m_document.GetClientTitle();
    options.title = given.IsEmpty() ? document.GetPublishTitle() : given;
    options.creator = ZelGetProductName();
    CString error;
    if (!publisher.Publish(path.GetString(), options, error)) RaiseWithText(IDS_PUBLISH_FAILED, error);
    call.result = VARIANT::Bool(TRUE);
}

// ---- the spreadsheet publisher --------------------------------------------------------------

AutoExcelPublisher::AutoExcelPublisher(AutoReportDocument& document) : m_document(document) {
    // Same lifetime rule as the PDF publisher: the reference keeps m_document valid until the
    // destructor, which deregisters before it releases.
    m_document.AddRef();
    m_document.AddPublisher(this);
}

AutoExcelPublisher::~AutoExcelPublisher() {
    m_document.RemovePublisher(this);
    m_document.Release();
}

const DispatchMap& AutoExcelPublisher::ClassDispatchMap() {
    using C = AutoExcelPublisher;
    static const DispatchMember kMembers[] = {
        {"Reset", 1, DispatchKind::Method, &DispatchThunk<C, &C::Reset>, nullptr},
        {"Publish", 2, DispatchKind::Method, &DispatchThunk<C, &C::Publish>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

// No page range or overrides are kept for spreadsheets, so there is nothing to set back and the
// call just succeeds.
void AutoExcelPublisher::Reset(DispatchCall& call) { call.result = VARIANT::Bool(TRUE); }

// Follows the order of the PDF Publish: arguments, output folder, file name, reachable rows,
// layout, then the query. It differs in needing an application object, because the export reads
// through the host's session.
void AutoExcelPublisher::Publish(DispatchCall& call) {
    CString path;
    if (!GetStringArgument(&call.Arg(0), &path, 1, TRUE) || path.IsEmpty()) ThrowAutomationArgumentError(1);
    ThrowIfOutputFileFolderMissing(path.GetString());
    AutomationMemberScope scope;
    RefuseReportFileName(path);
    CZelDoc& document = m_document.DataDocument();
    auto* pReport = dynamic_cast<AtRepFr*>(document.GetReport());
    CAppAuto* pApp = GetAppAuto();
    if (pReport == nullptr || pApp == nullptr) RaiseWithText(IDS_PUBLISH_FAILED, "");
    RetrieveReportRows(document);
    // Nothing is asked: the questions of a headless document are cancelled.
    CZelDoc::OpenContext context;
    context.pSession = &pApp->Host().Session();
    // The export object and the publisher refer to the same open document, so the rows fetched
    // above are in place before either is made.
    ReportExportDocument exports(document, context);
    BuiltInSpreadsheetVisitorFactory factory;
    XlsxPublisher publisher(*pReport, exports, factory);
    publisher.Reset();
    // Raises the automation error of a failed run.
    call.result = VARIANT::Bool(publisher.PublishFromAutomation(path));
}
