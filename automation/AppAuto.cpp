/*
 * Implements the automation application object, of which a process has one, and the host that
 * links it to the session, the spooler and any windows. A client's call arrives through the
 * dispatch map. Many members open a scope object that counts nested calls, clears old query errors
 * and refuses work while the program is busy. Raised errors pass through a recorder that unwinds
 * those counts and keeps the last number. Reports sit in a shared list in order of opening, which
 * the active-report and error lookups search. The running object table and the class factory let
 * clients find or create the object.
 */
#include "AppAuto.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "AutoBatch.h"
#include "AutoConnections.h"
#include "AutoErrors.h"
#include "AutoVariant.h"
#include "CollLists.h"
#include "NotBuilt.h"
#include "ProcessController.h"
#include "RunningObjectTable.h"
#include "AutoCatalog.h"
#include "AutoReport.h"
#include "AutoSecrets.h"
#include "QueryPromptValues.h"
#include "SpoolerPrinting.h"
#include "layout/model/AtRepFr.h"
#include "app/AppWindows.h"
#include "app/ReportDocument.h"
#include "app/ReportOpen.h"
#include "query/AtQuery.h"
#include "query/QueryPromptList.h"
#include "query/QueryPromptRun.h"
#include "ZelStrings.h"
#include "ZelSupport.h"
#include "catalog/catfile/CatFile.h"
#include "ZelTextIds.h"
#include "app/CatalogSession.h"
#include "data/errors/QueryExeError.h"

namespace {

// Set by the constructor and cleared by the destructor of the same object. The error recorder and
// the scope objects reach the application through it, so they must cope with null.
CAppAuto* g_pAppAuto = nullptr;

// The number and text of entry n of an error list; FALSE past its end.
BOOL ErrorAt(CObList* pList, unsigned short n, WORD& code, CString& text) {
    // n counts from 0, so a list of two entries answers for 0 and 1 and fails for 2. An entry that
    // is not a QueryExeError also gives FALSE, which callers take as the end of the list.
    if (pList == nullptr || n >= pList->GetCount()) return FALSE;
    auto* pError = dynamic_cast<QueryExeError*>(pList->GetAt(pList->FindIndex(n)));
    if (pError == nullptr) return FALSE;
    code = pError->GetCode();
    pError->GetMessageText(text);
    return TRUE;
}

// A missing list counts as empty.
BOOL IsEmptyList(CObList* pList) { return pList == nullptr || pList->IsEmpty(); }

}  // namespace

CAppAuto* GetAppAuto() { return g_pAppAuto; }

// Default for hosts that carry no answers. The map is static because the method returns a
// reference, which must stay valid after the call.
const std::map<CString, CString>& IAutomationHost::GetPromptAnswers() const {
    static const std::map<CString, CString> kNone;
    return kNone;
}

// The global pointer is set before the recorder is installed, since RecordError looks the object
// up through it. The previous recorder is kept so that the destructor can put it back.
CAppAuto::CAppAuto(IAutomationHost& host) : m_host(host) {
    g_pAppAuto = this;
    m_pfnPreviousRecorder = reinterpret_cast<void*>(SetAutomationErrorRecorder(&CAppAuto::RecordError));
}

CAppAuto::~CAppAuto() {
    for (CBaseAutoObject* pDocument : m_keptDocuments) pDocument->Release();
    m_keptDocuments.clear();
    // The objects of the user's reports go; their windows stay.
    const std::vector<CBaseAutoObject*> userDocuments = std::move(m_userDocuments);
    // The list was moved out first, so a ForgetClosedDocument call made during these releases
    // finds m_userDocuments empty and cannot release the same object twice.
    for (CBaseAutoObject* pDocument : userDocuments) pDocument->Release();
    // The collections this object's record keeps go with it.
    RemoveAutoObjAssoc(GetAutoObjAssocRegistry(), this);
    RevokeRunning();
    SetAutomationErrorRecorder(reinterpret_cast<AutomationErrorRecorder>(m_pfnPreviousRecorder));
    m_host.SetNoQueryWarnings(FALSE);
    // Cleared last, so the steps above can still reach the object through GetAppAuto.
    if (g_pAppAuto == this) g_pAppAuto = nullptr;
}

// ---- errors and call levels -------------------------------------------------------

void CAppAuto::RecordError(UINT nNumber) {
    // Installed as the recorder of raised automation errors. It takes no object, because the
    // recorder is a plain function pointer, and does nothing when no application object exists.
    CAppAuto* pApp = GetAppAuto();
    if (pApp == nullptr) return;
    // Unwinding may raise the query-error error in place of this one.
    while (pApp->LeaveCall(TRUE)) {
    }
    // Reached only when the unwinding raised nothing itself. If LeaveCall found query errors, its
    // exception leaves the loop above and the query-error number set in CheckQueryErrors stands
    // instead.
    pApp->m_nLastError = static_cast<short>(nNumber);
}

// Deletes the environment's errors, which the list owns by pointer, and sets the reading position
// of GetNextQueryError back to the first report error.
void CAppAuto::ResetQueryErrors() {
    if (CObList* pErrors = m_host.GetEnvironmentErrors()) {
        while (!pErrors->IsEmpty()) delete pErrors->RemoveHead();
    }
    m_nNextQueryError = 0;
    m_bReportErrorsFirst = TRUE;
}

// Both counts go up before the busy check, so a refusal raised there is unwound by RecordError. A
// scope whose constructor throws gets no destructor call, so nothing else would lower them. With
// both arguments FALSE the method is just the busy check, as Quit uses it.
void CAppAuto::EnterCall(BOOL bWait, BOOL bBusy) {
    if (bWait) ++m_nWaitNesting;
    if (bBusy) ++m_nBusyNesting;
    if (bWait) ResetQueryErrors();
    if (m_host.IsLongOperationRunning() || m_host.IsModalDialogUp()) ThrowAutomationError(AUTO_ERROR_BUSY);
    if (bBusy) m_host.BeginBusyState();
}

// Returns TRUE while levels remain, which drives the loop in RecordError. bAll clears the wait
// count at once, but busy levels go one per call because each owes the host an EndBusyState. From
// wait 2 and busy 2, the first call with bAll leaves 0 and 1 and returns TRUE; the second leaves 0
// and 0 and returns FALSE.
BOOL CAppAuto::Leave(BOOL bAll, BOOL bCheckErrors) {
    if (m_nWaitNesting != 0) {
        // Lowered before the check, because CheckQueryErrors may throw and the raise comes back
        // into this method through the recorder. With bAll the count is then already 0, so the
        // check is not repeated endlessly.
        m_nWaitNesting = bAll ? 0 : m_nWaitNesting - 1;
        if (bCheckErrors) CheckQueryErrors();
    }
    if (m_nBusyNesting != 0) {
        --m_nBusyNesting;
        m_host.EndBusyState();
    }
    return m_nWaitNesting > 0 || m_nBusyNesting > 0 ? TRUE : FALSE;
}

BOOL CAppAuto::LeaveCall(BOOL bAll) { return Leave(bAll, TRUE); }
BOOL CAppAuto::LeaveCallWithoutRefresh(BOOL bAll) { return Leave(bAll, FALSE); }

// Raises the query-error error when the environment or the active report holds errors. Without an
// active report it returns quietly, even if the environment list has entries; they can still be
// read with GetNextQueryError.
void CAppAuto::CheckQueryErrors() {
    CObList* pEnvironment = m_host.GetEnvironmentErrors();
    if (pEnvironment == nullptr) return;
    CObList* pReport = ActiveReportErrors();
    if (pReport == nullptr) return;   // no active report
    if (IsEmptyList(pEnvironment) && IsEmptyList(pReport)) return;
    m_nLastError = static_cast<short>(AUTO_ERROR_QUERY_ERRORS);
    ThrowAutomationError(AUTO_ERROR_QUERY_ERRORS);
}

// ---- the report documents of the clients ------------------------------------------------

namespace {

// Walks from the automation object to its document and query; a gap at any step gives null. The
// list belongs to the query, so the pointer is good only as long as the query lives.
CObList* QueryErrorsOf(CBaseAutoObject* pObject) {
    auto* pDocument = dynamic_cast<AutoReportDocument*>(pObject);
    CZelDoc* pDoc = pDocument != nullptr ? pDocument->GetDocument() : nullptr;
    AtQuery* pQuery = pDoc != nullptr ? pDoc->GetQuery() : nullptr;
    return pQuery != nullptr ? &pQuery->GetErrorList() : nullptr;
}

}  // namespace

// The list stores the bare pointer and takes no reference, so an object must be removed with
// RemoveReportDocument before it goes. New entries go to the end, which is what makes back() the
// report opened last.
void CAppAuto::AddReportDocument(CBaseAutoObject* pDocument) {
    // A report reads the catalog open when it came: it stands on it until
    // that catalog closes.
    if (auto* pReport = dynamic_cast<AutoReportDocument*>(pDocument)) {
        CatalogSession& session = m_host.Session();
        pReport->SetCatalog(session.IsCatalogOpen() ? &session.Catalog() : nullptr);
    }
    m_documents.push_back(pDocument);
}

// Tells every listed report, not just those using that catalog; the pointer is passed on so that
// each report can compare it with its own.
void CAppAuto::OnCatalogClosed(const void* pCatalog) {
    for (CBaseAutoObject* pObject : m_documents)
        if (auto* pReport = dynamic_cast<AutoReportDocument*>(pObject)) pReport->OnCatalogClosed(pCatalog);
}

// Takes the object off the list without releasing it, since the list holds no reference. An object
// that is not listed changes nothing.
void CAppAuto::RemoveReportDocument(CBaseAutoObject* pDocument) {
    m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), pDocument), m_documents.end());
}

// The host's active report comes first, then the report added last. Null means there is no active
// report, which CheckQueryErrors treats differently from an empty list.
CObList* CAppAuto::ActiveReportErrors() {
    if (CObList* pErrors = m_host.GetActiveReportQueryErrors()) return pErrors;
    return m_documents.empty() ? nullptr : QueryErrorsOf(m_documents.back());
}

// Searches in order of opening and returns the first list that has entries. When no listed report
// has errors, the host's list is returned with a null document, so a caller can get errors without
// an object to go with them.
CObList* CAppAuto::FirstReportErrors(CBaseAutoObject** ppDocument) {
    for (CBaseAutoObject* pDocument : m_documents) {
        CObList* pErrors = QueryErrorsOf(pDocument);
        if (pErrors != nullptr && !pErrors->IsEmpty()) {
            if (ppDocument != nullptr) *ppDocument = pDocument;
            return pErrors;
        }
    }
    if (ppDocument != nullptr) *ppDocument = nullptr;
    return m_host.GetFirstReportErrors();
}

// Gives one object per document: a listed one is reused and only an unknown document gets a new
// wrapper. The caller receives no reference of its own.
CBaseAutoObject* CAppAuto::ReportObjectOf(CZelDoc* pDocument) {
    if (pDocument == nullptr) return nullptr;
    for (CBaseAutoObject* pObject : m_documents) {
        auto* pReport = dynamic_cast<AutoReportDocument*>(pObject);
        if (pReport != nullptr && pReport->GetDocument() == pDocument) return pObject;
    }
    // The user's report: its window keeps the document; the object lives
    // while this object's list holds its reference, which the window's
    // close takes back.
    auto* pReport = new AutoReportDocument(*pDocument);
    AddReportDocument(pReport);
    // This list owns the creation reference of the new object. ForgetClosedDocument or the
    // destructor gives it back.
    m_userDocuments.push_back(pReport);
    return pReport;
}

// Works on a copy of the list, because the Release below may end in RemoveReportDocument, which
// would invalidate the iteration over m_documents.
void CAppAuto::ForgetClosedDocument(CZelDoc& document) {
    const std::vector<CBaseAutoObject*> documents = m_documents;
    for (CBaseAutoObject* pObject : documents) {
        auto* pReport = dynamic_cast<AutoReportDocument*>(pObject);
        if (pReport == nullptr || pReport->GetDocument() != &document) continue;
        // The object drops its document before any release, because clients may still hold the
        // object after the window has closed.
        pReport->LetDocumentGo();
        auto kept = std::find(m_userDocuments.begin(), m_userDocuments.end(), pObject);
        if (kept != m_userDocuments.end()) {
            // Erased before the release, so the list never holds a pointer to an object that may
            // just have been destroyed. Reports opened by clients are not in this list, and their
            // references are left alone.
            m_userDocuments.erase(kept);
            pObject->Release();
        }
    }
}

// Opens no scope, so asking for the active document neither clears the query errors nor changes
// the call levels.
void CAppAuto::GetActiveDocument(DispatchCall& call) {
    if (m_host.IsLongOperationRunning()) ThrowAutomationError(AUTO_ERROR_BUSY);
    // The active report window's report, the user's or a client's; else
    // the report a client opened last.
    IAppWindows* pWindows = m_host.Windows();
    CZelDoc* pActive = pWindows != nullptr ? pWindows->GetActiveReportDocument() : nullptr;
    if (pActive != nullptr) {
        call.result = AutoObjectResult(ReportObjectOf(pActive));
        return;
    }
    call.result = AutoObjectResult(m_documents.empty() ? nullptr : m_documents.back());
}

// The result carries a null object when no listed report has errors, even if the host itself has
// some to give.
void CAppAuto::GetErrorDocument(DispatchCall& call) {
    CBaseAutoObject* pDocument = nullptr;
    FirstReportErrors(&pDocument);
    call.result = AutoObjectResult(pDocument);
}

AutomationMemberScope::AutomationMemberScope() {
    if (CAppAuto* pApp = GetAppAuto()) pApp->EnterCall(TRUE, TRUE);
}

// Leaves the level with the query-error check, which is the difference from AutomationWaitScope.
// When both counts are 0, an exception has already unwound them and there is no level left to
// leave.
AutomationMemberScope::~AutomationMemberScope() {
    // A raise unwound every level already; a query-error raise on the way
    // out of a successful call must not leave a destructor.
    CAppAuto* pApp = GetAppAuto();
    if (pApp == nullptr || (pApp->GetWaitNesting() == 0 && pApp->GetBusyNesting() == 0)) return;
    try {
        pApp->LeaveCall(FALSE);
    } catch (...) {
        // Recorded as the last error; the member's result stands.
    }
}

// Enters like AutomationMemberScope but leaves without checking query errors, for members whose
// work on batch descriptions should not end in a query error.
AutomationWaitScope::AutomationWaitScope() {
    if (CAppAuto* pApp = GetAppAuto()) pApp->EnterCall(TRUE, TRUE);
}

AutomationWaitScope::~AutomationWaitScope() {
    CAppAuto* pApp = GetAppAuto();
    if (pApp != nullptr && (pApp->GetWaitNesting() != 0 || pApp->GetBusyNesting() != 0))
        pApp->LeaveCallWithoutRefresh(FALSE);
}

// ---- the dispatch interface ------------------------------------------------------------

const DispatchMap& CAppAuto::ClassDispatchMap() {
    using C = CAppAuto;
    // Ties each name and number a client uses to a handler. Clients may keep the numbers once they
    // have looked them up, so they must not be reassigned; 44 to 47, 50 and 52 are not in use
    // here. The array is static because the map below points into it. "zqRevoke" is also called by
    // name in RegisterRunning, so the two must stay the same.
    static const DispatchMember kMembers[] = {
        {"ActiveCatalog", 1, DispatchKind::Get, &DispatchThunk<C, &C::GetActiveCatalog>, nullptr},
        {"DatabaseDefinitions", 2, DispatchKind::Get, &DispatchThunk<C, &C::GetDatabaseDefinitions>, nullptr},
        {"ActiveDocument", 3, DispatchKind::Get, &DispatchThunk<C, &C::GetActiveDocument>, nullptr},
        {"Application", 4, DispatchKind::Get, &DispatchThunk<C, &C::GetApplicationSelf>, nullptr},
        {"FullName", 5, DispatchKind::Get, &DispatchThunk<C, &C::GetFullName>, nullptr},
        {"Name", 6, DispatchKind::Get, &DispatchThunk<C, &C::GetName>, nullptr},
        {"CatalogName", 7, DispatchKind::Get, &DispatchThunk<C, &C::GetCatalogName>, nullptr},
        {"DatabaseConnected", 8, DispatchKind::Get, &DispatchThunk<C, &C::GetDatabaseConnected>, nullptr},
        {"CatalogOpened", 9, DispatchKind::Get, &DispatchThunk<C, &C::GetCatalogOpened>, nullptr},
        {"ErrorDocument", 10, DispatchKind::Get, &DispatchThunk<C, &C::GetErrorDocument>, nullptr},
        {"WindowState", 11, DispatchKind::GetPut, &DispatchThunk<C, &C::GetWindowState>,
         &DispatchThunk<C, &C::PutWindowState>},
        {"Activate", 12, DispatchKind::Method, &DispatchThunk<C, &C::Activate>, nullptr},
        {"UseQueryWarnings", 13, DispatchKind::Method, &DispatchThunk<C, &C::UseQueryWarnings>, nullptr},
        {"Visible", 14, DispatchKind::Method, &DispatchThunk<C, &C::Visible>, nullptr},
        {"ShowAboutBox", 15, DispatchKind::Method, &DispatchThunk<C, &C::ShowAboutBox>, nullptr},
        {"GetAppVersionInfo", 16, DispatchKind::Method, &DispatchThunk<C, &C::GetAppVersionInfo>, nullptr},
        {"Quit", 17, DispatchKind::Method, &DispatchThunk<C, &C::Quit>, nullptr},
        {"Interactive", 18, DispatchKind::Method, &DispatchThunk<C, &C::Interactive>, nullptr},
        {"CreateStoredProcedure", 19, DispatchKind::Method, &DispatchThunk<C, &C::CreateStoredProcedure>, nullptr},
        {"OpenCatalog", 20, DispatchKind::Method, &DispatchThunk<C, &C::OpenCatalog>, nullptr},
        {"OpenReport", 21, DispatchKind::Method, &DispatchThunk<C, &C::OpenReport>, nullptr},
        {"FileSetPrinter", 22, DispatchKind::Method, &DispatchThunk<C, &C::FileSetPrinter>, nullptr},
        {"OpenDrillDownReport", 23, DispatchKind::Method, &DispatchThunk<C, &C::OpenDrillDownReport>, nullptr},
        {"DisconnectDatabase", 24, DispatchKind::Method, &DispatchThunk<C, &C::DisconnectDatabase>, nullptr},
        {"UpdateCatalog", 25, DispatchKind::Method, &DispatchThunk<C, &C::UpdateCatalog>, nullptr},
        {"CloseCatalog", 26, DispatchKind::Method, &DispatchThunk<C, &C::CloseCatalog>, nullptr},
        {"ConnectDatabase", 27, DispatchKind::Method, &DispatchThunk<C, &C::ConnectDatabase>, nullptr},
        {"ChangeUserClass", 28, DispatchKind::Method, &DispatchThunk<C, &C::ChangeUserClass>, nullptr},
        {"GenerateReport", 29, DispatchKind::Method, &DispatchThunk<C, &C::GenerateReport>, nullptr},
        {"AddTable", 30, DispatchKind::Method, &DispatchThunk<C, &C::AddTable>, nullptr},
        {"GetNextQueryError", 31, DispatchKind::Method, &DispatchThunk<C, &C::GetNextQueryError>, nullptr},
        {"CreateCatalog", 32, DispatchKind::Method, &DispatchThunk<C, &C::CreateCatalog>, nullptr},
        {"CreateEmptyCatalog", 33, DispatchKind::Method, &DispatchThunk<C, &C::CreateEmptyCatalog>, nullptr},
        {"zqCreateEmptyReport", 34, DispatchKind::Method, &DispatchThunk<C, &C::ZqCreateEmptyReport>, nullptr},
        {"zqCreateZelvorantExpression", 35, DispatchKind::Method, &DispatchThunk<C, &C::ZqCreateZelvorantExpression>,
         nullptr},
        {"GetErrorNumber", 36, DispatchKind::Method, &DispatchThunk<C, &C::GetErrorNumber>, nullptr},
        {"GetErrorString", 37, DispatchKind::Method, &DispatchThunk<C, &C::GetErrorString>, nullptr},
        {"BuildBatchDescription", 38, DispatchKind::Method, &DispatchThunk<C, &C::BuildBatchDescription>, nullptr},
        {"BuildActiveReportBatchDes", 39, DispatchKind::Method, &DispatchThunk<C, &C::BuildActiveReportBatchDes>, nullptr},
        {"OpenReportWithBatchedResult", 40, DispatchKind::Method, &DispatchThunk<C, &C::OpenReportWithBatchedResult>,
         nullptr},
        {"DestroyBatchDescription", 41, DispatchKind::Method, &DispatchThunk<C, &C::DestroyBatchDescription>, nullptr},
        {"RebuildBatchDescription", 42, DispatchKind::Method, &DispatchThunk<C, &C::RebuildBatchDescription>, nullptr},
        {"OpenReportNoExecute", 43, DispatchKind::Method, &DispatchThunk<C, &C::OpenReportNoExecute>, nullptr},
        {"SetSRID", 48, DispatchKind::Method, &DispatchThunk<C, &C::SetSRID>, nullptr},
        {"GetPID", 49, DispatchKind::Method, &DispatchThunk<C, &C::GetPID>, nullptr},
        {"SetDBConnection", 51, DispatchKind::Method, &DispatchThunk<C, &C::SetDBConnection>, nullptr},
        {"ChangeAuthenticatedUserClass", 53, DispatchKind::Method, &DispatchThunk<C, &C::ChangeAuthenticatedUserClass>,
         nullptr},
        {"zqRevoke", 54, DispatchKind::Method, &DispatchThunk<C, &C::Revoke>, nullptr},
        {"GetCatalogForReport", 55, DispatchKind::Method, &DispatchThunk<C, &C::GetCatalogForReport>, nullptr},
    };
    // Application is the object itself here, not the wrappers' one.
    static const DispatchMap kMap{nullptr, kMembers, std::size(kMembers)};
    return kMap;
}

void CAppAuto::GetApplicationSelf(DispatchCall& call) { call.result = VARIANT::Dispatch(GetIDispatch(FALSE)); }

void CAppAuto::GetFullName(DispatchCall& call) { call.result = VARIANT::Bstr(m_host.GetFullName()); }

void CAppAuto::GetName(DispatchCall& call) { call.result = VARIANT::Bstr(ZelGetProductName()); }

// Answers with an empty string when no catalog is open, instead of raising an error.
void CAppAuto::GetCatalogName(DispatchCall& call) {
    CatalogSession& session = m_host.Session();
    call.result = VARIANT::Bstr(session.IsCatalogOpen() ? session.Catalog().GetPathName() : CString());
}

void CAppAuto::GetDatabaseConnected(DispatchCall& call) {
    call.result = VARIANT::Bool(m_host.Session().IsDatabaseConnected() ? TRUE : FALSE);
}

void CAppAuto::GetCatalogOpened(DispatchCall& call) {
    call.result = VARIANT::Bool(m_host.Session().IsCatalogOpen() ? TRUE : FALSE);
}


// Reads the whole file in binary mode, so that no byte is translated, and hands it to the
// description to load. A file that cannot be opened, one that is damaged and one of an unsupported
// kind each have their own error.
void CAppAuto::RebuildBatchDescription(DispatchCall& call) {
    AutomationWaitScope scope;
    CString path;
    GetStringArgument(&call.Arg(0), &path, 1, TRUE);
    std::ifstream in(path.GetString(), std::ios::binary);
    if (!in) ThrowAutomationError(IDS_AUTO_BATCH_FILE_NOT_OPENED);
    const std::string stream((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) ThrowAutomationError(IDS_AUTO_BATCH_FILE_DAMAGED);
    auto* pDescription = new CBatchDescription;
    const CBatchDescription::LoadResult result = pDescription->Load(stream);
    if (result != CBatchDescription::Loaded) {
        // The description is still owned here, and ThrowAutomationError does not return, so it has
        // to be released first.
        pDescription->Release();
        ThrowAutomationError(result == CBatchDescription::NotSupported ? IDS_AUTO_BATCH_FILE_UNSUPPORTED
                                                                       : IDS_AUTO_BATCH_FILE_DAMAGED);
    }
    // The creation reference passes to the client; FALSE keeps the result from adding another one
    // that nobody would release.
    call.result = VARIANT::Dispatch(pDescription->GiveCreationReference(), FALSE);
}

// For clients that cannot release their own reference; anything but a
// description is ignored.
void CAppAuto::DestroyBatchDescription(DispatchCall& call) {
    AutomationWaitScope scope;
    IDispatch* pDispatch = nullptr;
    if (!VariantGetDispatch(call.Arg(0), pDispatch) || pDispatch == nullptr) return;
    // The cast picks out descriptions, so another kind of object passed in by mistake does not
    // lose a reference.
    if (auto* pDescription = dynamic_cast<CBatchDescription*>(CDispatchTarget::FromIDispatch(pDispatch))) pDescription->Release();
}

void CAppAuto::GetDatabaseDefinitions(DispatchCall& call) {
    call.result = AutoObjectResult(GetDatabaseDefinitionsAutoObject(this));
}

// The client says whether to use warnings while the host stores whether to suppress them, hence
// the reversal. With the argument left out, bUse keeps TRUE and warnings are on.
void CAppAuto::UseQueryWarnings(DispatchCall& call) {
    BOOL bUse = TRUE;
    GetBoolArgument(&call.Arg(0), &bUse, 1, TRUE);
    m_host.SetNoQueryWarnings(bUse ? FALSE : TRUE);
}

// Returns the state from before the call. Without an argument it only reads, but even then it
// raises the busy error during a long operation or a modal dialog.
void CAppAuto::Interactive(DispatchCall& call) {
    CatalogSession& session = m_host.Session();
    const BOOL bWas = session.IsInteractive() ? TRUE : FALSE;
    if (m_host.IsLongOperationRunning() || m_host.IsModalDialogUp()) ThrowAutomationError(AUTO_ERROR_BUSY);
    BOOL bOn = FALSE;
    if (GetBoolArgument(&call.Arg(0), &bOn, 1, TRUE)) {
        session.SetInteractive(bOn != FALSE);
        // Acts only on a change: setting the state it already has neither touches the lock box nor
        // the window.
        if (bOn && !bWas) {
            // A program the user may now talk to is unlocked, shows its
            // window (when it has one) and is his.
            HideLockDialog();
            if (m_host.GetMainWindowState() < 0) {
                m_host.SetMainWindowState(2);
                // The state is read again because a host without windows ignores the request and
                // still reports -1. The user gets control only when a window really appeared.
                if (m_host.GetMainWindowState() >= 0) SetUserControl(TRUE);
            }
        } else if (!bOn && bWas) {
            // Kept from the user: the visible window is locked.
            ShowLockDialog();
        }
    }
    call.result = VARIANT::Bool(bWas);
}

void CAppAuto::Quit(DispatchCall&) {
    // Every step on its own: Quit never fails.
    try {
        if (m_host.Session().IsCatalogOpen()) m_host.Session().CloseCatalog(TRUE);
    } catch (const CException&) {
    }
    // With both arguments FALSE this changes no count and only raises the busy error if it
    // applies. The exception is swallowed, so a busy program is still asked to quit.
    try {
        EnterCall(FALSE, FALSE);
    } catch (const CException&) {
    }
    HideLockDialog();
    m_host.Quit();
}

// Refuses during a long operation, but not under a modal dialog. With no catalog open the result
// carries a null object.
void CAppAuto::GetActiveCatalog(DispatchCall& call) {
    if (m_host.IsLongOperationRunning()) ThrowAutomationError(AUTO_ERROR_BUSY);
    CatalogSession& session = m_host.Session();
    call.result = AutoObjectResult(session.IsCatalogOpen() ? GetCatalogAutoObject(&session.Catalog()) : nullptr);
}

void CAppAuto::OpenCatalog(DispatchCall& call) {
    AutomationMemberScope scope;
    CString path;
    GetStringArgument(&call.Arg(0), &path, 1, TRUE);
    // The logon texts (the two passwords among them) are wiped however the
    // member ends.
    WipedText logon[4];
    // Handlers count arguments from 0 while error positions count from 1: for i = 0 the text comes
    // from Arg(1) and is reported as argument 2, and for i = 3 from Arg(4) as argument 5.
    for (int i = 0; i < 4; ++i) GetStringArgument(&call.Arg(static_cast<size_t>(i) + 1), &logon[i].text, i + 2, TRUE);
    BOOL bConnect = FALSE;
    // Whether the argument was given is kept apart from its value, because the session receives
    // three cases: null for left out, or a pointer to 0 or 1.
    const BOOL bConnectGiven = GetBoolArgument(&call.Arg(5), &bConnect, 6, TRUE);
    const int nConnect = bConnect ? 1 : 0;
    // Argument 7 is accepted and not used.
    const char* inserts[1] = {path.GetString()};
    CString text;
    // An empty path opens nothing: the error of a catalog not opened.
    if (!path.IsEmpty() && access(path, F_OK) != 0) {
        AfxFormatStrings(text, ZelGetString(IDS_AUTO_CATALOG_FILE_MISSING), inserts, 1);
        ThrowAutomationError(IDS_AUTO_CATALOG_FILE_MISSING, text);
    }
    // An empty user class opens the catalog as its creator class.
    if (logon[0].text.IsEmpty()) logon[0].text = ZelGetString(IDS_CREATOR_CLASS_NAME);
    CatalogSession& session = m_host.Session();
    session.SetAutomationClient(true);
    // The && keeps the session from being called with an empty path; the failure below then
    // reports it like any other catalog that did not open.
    const BOOL bOpened = !path.IsEmpty() && session.OpenCatalogWithLogon(path, FALSE, logon[0].text, logon[1].text,
                                                                            logon[2].text, logon[3].text, bConnectGiven ? &nConnect : nullptr, VARIANT::Missing());
    if (!bOpened) {
        AfxFormatStrings(text, ZelGetString(IDS_AUTO_CATALOG_NOT_OPENED), inserts, 1);
        ThrowAutomationError(IDS_AUTO_CATALOG_NOT_OPENED, text);
    }
    call.result = VARIANT::Bool(TRUE);
}

// Opens the file, sorts out a missing catalog logon, answers the prompts and only then wraps the
// document in an automation object. An empty path skips the opening and ends in the error of a
// report not opened.
void CAppAuto::OpenReport(DispatchCall& call) {
    AutomationMemberScope scope;
    CString path;
    GetStringArgument(&call.Arg(0), &path, 1, TRUE);
    CString answers;
    const BOOL bAnswersGiven = GetStringArgument(&call.Arg(1), &answers, 2, TRUE);
    std::unique_ptr<CZelDoc> pDocument = path.IsEmpty() ? nullptr : OpenReportFile(path, m_host.Session(), TRUE);
    // The catalog the report reads asked for a logon that nobody at the
    // screen can give: the client opens it with its logon first.
    if (m_host.Session().LastOpenNeededLogon() && !m_host.Session().IsCatalogOpen()) {
        if (pDocument != nullptr) pDocument->OnCloseDocument();
        CString catalog = FindReportCatalogFile(path);
        // When the catalog file cannot be found, the report's path fills both places of the
        // message, so the text is never left with a blank.
        if (catalog.IsEmpty()) catalog = path;
        ThrowAutomationErrorWith(IDS_AUTO_REPORT_CATALOG_LOGON, {path.GetString(), catalog.GetString()});
    }
    if (pDocument == nullptr) {
        const char* inserts[1] = {path.GetString()};
        CString text;
        AfxFormatStrings(text, ZelGetString(IDS_AUTO_REPORT_NOT_OPENED), inserts, 1);
        ThrowAutomationError(IDS_AUTO_REPORT_NOT_OPENED, text);
    }
    if (AtQuery* pQuery = pDocument->GetQuery()) {
        // The answers text answers the report's prompts; without it a report
        // whose prompts must be asked opens only for a user.
        if (bAnswersGiven) {
            // Text given by the client takes precedence: the host's named answers are not
            // consulted at all when it is present, and text that does not fit the prompts is an
            // error.
            if (!AnswerQueryPrompts(*pQuery, {answers})) ThrowAutomationError(IDS_AUTO_REPORT_PROMPTS_UNANSWERED);
            pQuery->Invalidate(FALSE);
        } else if (!m_host.GetPromptAnswers().empty()) {
            // The program's answers by name (a batch run's) come first.
            ApplyNamedPromptAnswers(*pQuery, m_host.GetPromptAnswers());
            pQuery->Invalidate(FALSE);
        }
        // Checked after the named answers were applied, so only prompts they left open count. An
        // interactive session passes, since the user can be asked.
        if (!bAnswersGiven && !m_host.Session().IsInteractive() && GetQueryPromptServices().HasUnansweredPrompt(*pQuery)) {
            pDocument->OnCloseDocument();
            ThrowAutomationError(IDS_AUTO_REPORT_PROMPTS_UNANSWERED);
        }
    }
    // Ownership of the document moves into the object; pDocument is null from here on.
    auto* pReport = new AutoReportDocument(std::move(pDocument));
    AddReportDocument(pReport);
    // Opening may have enabled a locked main window: locked again, the box
    // in front.
    if (m_host.IsLockDialogShown()) m_host.ShowLockDialog();
    // The document's object with its creation reference, for the caller.
    call.result = VARIANT::Dispatch(pReport->GiveCreationReference(), FALSE);
}

// The catalog reference is good only until CloseCatalog, so saving must come first. Calling it
// with no catalog open is an error, not a silent success.
void CAppAuto::CloseCatalog(DispatchCall& call) {
    AutomationMemberScope scope;
    CatalogSession& session = m_host.Session();
    if (!session.IsCatalogOpen()) ThrowAutomationError(IDS_AUTO_NO_CATALOG_OPEN);
    CatFile& catalog = session.Catalog();
    // A writable catalog is saved before it closes.
    if (!catalog.IsOpenedReadOnly()) catalog.Save();
    call.result = VARIANT::Bool(session.CloseCatalog(TRUE));
}

// Hands out one error per call as "number text", report errors first and then the environment's.
// With two report errors and one environment error, calls 1 to 3 return them, call 4 returns an
// empty string and call 5 starts over. It opens no scope, because entering one would delete the
// errors being read.
void CAppAuto::GetNextQueryError(DispatchCall& call) {
    WORD code = 0;
    CString text;
    if (m_bReportErrorsFirst) {
        if (ErrorAt(FirstReportErrors(nullptr), m_nNextQueryError, code, text)) {
            ++m_nNextQueryError;
        } else {
            // The end of the report errors is not reported to the client: position 0 of the
            // environment list is tried in this same call.
            m_nNextQueryError = 0;
            m_bReportErrorsFirst = FALSE;
        }
    }
    if (!m_bReportErrorsFirst) {
        if (ErrorAt(m_host.GetEnvironmentErrors(), m_nNextQueryError, code, text)) {
            ++m_nNextQueryError;
        } else {
            m_nNextQueryError = 0;
            m_bReportErrorsFirst = TRUE;
        }
    }
    CString answer;
    if (code != 0) answer.Format("%u %s", static_cast<unsigned>(code), text.GetString());
    call.result = VARIANT::Bstr(answer);
}

// Opens no scope and leaves the number in place, so it can be read repeatedly.
void CAppAuto::GetErrorNumber(DispatchCall& call) { call.result = VARIANT::I2(m_nLastError); }

void CAppAuto::GetErrorString(DispatchCall& call) {
    short n = 0;
    GetShortArgument(&call.Arg(0), &n, 1, TRUE);
    // Undoes the sign that a 16-bit value picks up. An error number of 40000 is handed out as
    // -25536, and the cast turns it back into 40000 before the range test.
    const long number = static_cast<unsigned short>(n);
    const UINT id = number < AUTO_ERROR_FIRST || number > AUTO_ERROR_LAST ? AUTO_ERROR_NOT_AUTOMATION : number;
    call.result = VARIANT::Bstr(ZelGetString(id));
}

void CAppAuto::GetPID(DispatchCall& call) { call.result = VARIANT::I4(static_cast<LONG>(getpid())); }

// ---- the running instance ---------------------------------------------------------------

namespace {

// This instance's name: the program id and the process, which differs
// between instances running at once.
CString InstanceName() {
    // For process 1234 this gives the program id followed by ".1234".
    CString name;
    name.Format("%s.%ld", AUTO_APPLICATION_PROGID, static_cast<long>(getpid()));
    return name;
}

}  // namespace

// The flag makes the calls safe to repeat: locking twice takes one reference and unlocking twice
// gives one back.
void CAppAuto::SetExternalLock(BOOL bLocked) {
    // The lock is a reference of the process's own.
    if (bLocked && !m_bExternallyLocked) {
        m_bExternallyLocked = TRUE;
        AddRef();
    } else if (!bLocked && m_bExternallyLocked) {
        // Cleared before the release, because Release may destroy the object and no member may be
        // touched after it.
        m_bExternallyLocked = FALSE;
        Release();
    }
}

// Makes the object findable and adjusts the external lock. A key of 0 means not registered, so
// repeated calls add only what is missing. bLock with bNested adds a level, bLock alone makes sure
// there is at least one, and without bLock one level is given up. After two nested locks a plain
// lock leaves the count at 2, and two releases are needed.
void CAppAuto::RegisterRunning(BOOL bLock, BOOL bNested) {
    ZelComPtr<IRunningObjectTable> pTable;
    const BOOL bTable = SUCCEEDED(GetRunningObjectTable(0, pTable.Put())) ? TRUE : FALSE;
    IUnknown* pSelf = static_cast<IDispatch*>(this);
    // An older instance gives its registrations up first; its failures
    // change nothing here.
    if (bTable) {
        ZelComPtr<IUnknown> pOlder;
        // Looked up before this object registers under the program id, otherwise the table could
        // answer with this object. The comparison with pSelf covers a later call, when it is
        // already registered.
        if (SUCCEEDED(pTable->GetObject(AUTO_APPLICATION_PROGID, pOlder.Put())) && pOlder.Get() != pSelf) {
            ZelComPtr<IDispatch> pDispatch;
            if (SUCCEEDED(pOlder->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(pDispatch.Put())))) {
                VARIANT ignored;
                DispatchTry(pDispatch.Get(), "zqRevoke", DISPATCH_METHOD, {}, &ignored, nullptr);
            }
        }
        if (m_dwProgramKey == 0) {
            char path[4096];
            const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
            if (n > 0) {
                // readlink does not terminate the text, which is why one byte of the buffer was
                // held back for it.
                path[n] = '\0';
                DWORD key = 0;
                if (SUCCEEDED(pTable->Register(0, pSelf, path, &key))) m_dwProgramKey = key;
            }
        }
        if (m_dwInstanceKey == 0) {
            DWORD key = 0;
            if (SUCCEEDED(pTable->Register(0, pSelf, InstanceName(), &key))) m_dwInstanceKey = key;
        }
        // The active object of the program id (a weak registration).
        if (m_dwActiveKey == 0) {
            DWORD key = 0;
            if (SUCCEEDED(pTable->Register(0, pSelf, AUTO_APPLICATION_PROGID, &key))) m_dwActiveKey = key;
        }
    }
    if (bLock && bNested) {
        if (m_nExternalLocks++ == 0) SetExternalLock(TRUE);
    } else if (bLock) {
        if (m_nExternalLocks == 0) {
            m_nExternalLocks = 1;
            SetExternalLock(TRUE);
        }
    } else {
        ReleaseExternalLock();
    }
}

// A call without a matching lock leaves the count at 0, so RegisterRunning can be called without
// bLock on a new object, as the factory does.
void CAppAuto::ReleaseExternalLock() {
    if (m_nExternalLocks <= 0) {
        m_nExternalLocks = 0;
        return;
    }
    if (--m_nExternalLocks == 0) SetExternalLock(FALSE);
}

// Undoes RegisterRunning in full: all registrations and every lock level, however many were
// nested. It can be called again, since keys and count are then 0. If the table cannot be reached,
// the keys are kept for a later attempt.
void CAppAuto::RevokeRunning() {
    ZelComPtr<IRunningObjectTable> pTable;
    if ((m_dwProgramKey != 0 || m_dwInstanceKey != 0 || m_dwActiveKey != 0) &&
        SUCCEEDED(GetRunningObjectTable(0, pTable.Put()))) {
        for (DWORD* pKey : {&m_dwProgramKey, &m_dwInstanceKey, &m_dwActiveKey})
            if (*pKey != 0) {
                pTable->Revoke(*pKey);
                *pKey = 0;
            }
    }
    m_bUserLock = FALSE;
    if (m_nExternalLocks != 0) {
        // Set to 0 before the lock is dropped, because that release may be the last one.
        m_nExternalLocks = 0;
        SetExternalLock(FALSE);
    }
}

void CAppAuto::Revoke(DispatchCall&) { RevokeRunning(); }

// ---- the class factory -------------------------------------------------------------------

namespace {

IAutomationHost* g_pFactoryHost = nullptr;

// One object per process: a second request gets the same one.
IDispatch* CreateAppAuto() {
    // An existing object is handed out with a reference added for the new client, while a new one
    // goes out below with its creation reference. Returns null while no host is set.
    if (CAppAuto* pExisting = GetAppAuto()) return pExisting->GetIDispatch(TRUE);
    if (g_pFactoryHost == nullptr) return nullptr;
    // The creation reference is the client's first.
    auto* pApp = new CAppAuto(*g_pFactoryHost);
    pApp->RegisterRunning(FALSE, FALSE);
    return pApp->GetIDispatch(FALSE);
}

}  // namespace

// The host is stored before the factory is announced, because a request may need it at once. The
// pointer is not owned, so the host must outlive the registration.
void RegisterAppAutoClassFactory(IAutomationHost* pHost) {
    g_pFactoryHost = pHost;
    CoRegisterClassObjectByProgID(AUTO_APPLICATION_PROGID, &CreateAppAuto);
}

// The reverse order of registering: no new requests first, then the host is dropped. An
// application object that already exists keeps its own reference to the host.
void RevokeAppAutoClassFactory() {
    CoRegisterClassObjectByProgID(AUTO_APPLICATION_PROGID, nullptr);
    g_pFactoryHost = nullptr;
}

// ---- the headless host ------------------------------------------------------------------

CString HeadlessAutomationHost::GetFullName() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // The length from readlink is used, so no terminator is needed; a failed read gives an empty
    // name.
    return n > 0 ? CString(path, static_cast<int>(n)) : CString();
}

BOOL HeadlessAutomationHost::IsLongOperationRunning() { return IsProcessBusy(); }

// Either the host's own flag or the windows can report a dialog; without windows the flag alone
// decides.
BOOL HeadlessAutomationHost::IsModalDialogUp() {
    return modalDialogUp || (m_pWindows != nullptr && m_pWindows->IsModalDialogUp()) ? TRUE : FALSE;
}

void HeadlessAutomationHost::EditQueryInDialog(CZelDoc& document) {
    if (m_pWindows == nullptr) ThrowAutomationError(IDS_AUTO_QUERY_DIALOG_NO_WINDOWS);
    // Nobody would answer a dialog of a program kept from its user.
    if (!m_session.IsInteractive()) ThrowAutomationError(IDS_AUTO_QUERY_DIALOG_NO_USER);
    // A negative state means that the report has no window yet.
    if (m_pWindows->GetReportWindowState(document) < 0) {
        // The dialog edits the report in its window, which shows first.
        CAppAuto* pApp = GetAppAuto();
        CBaseAutoObject* pObject = pApp != nullptr ? pApp->ReportObjectOf(&document) : nullptr;
        if (auto* pReport = dynamic_cast<AutoReportDocument*>(pObject)) pReport->ShowInWindow();
    }
    // A negative answer means the dialog could not be shown and becomes an error for the client.
    if (m_pWindows->EditReportQuery(document) < 0) ThrowAutomationError(IDS_AUTO_QUERY_DIALOG_NO_WINDOWS);
}

// An unknown name leaves the printer chosen earlier in place; CAppAuto::SetPrinter turns the FALSE
// into an error.
BOOL HeadlessAutomationHost::SetPrinter(const CString& name) {
    if (!SpoolerHasPrinter(name.GetString())) return FALSE;
    printer = name;
    return TRUE;
}

std::unique_ptr<IPrintJobUi> HeadlessAutomationHost::CreatePrintJobUi(const AtRepFr& report) {
    // The report's own paper, US Letter when it follows the printer.
    int nWidth = 2159;
    // Sizes are in tenths of a millimetre: 2159 by 2794 is 215.9 by 279.4 mm. A report with its
    // own A4 page would replace them with 2100 and 2970. A size with a zero or negative side is
    // not used at all, so width and height always come from the same source.
    int nHeight = 2794;
    const SIZE size = report.GetPageSize();
    if (!report.FollowsPrinter() && size.cx > 0 && size.cy > 0) {
        nWidth = size.cx;
        nHeight = size.cy;
    }
    return std::make_unique<SpoolerPrintJobUi>(printer.GetString(), nWidth, nHeight, report.IsPortrait() != FALSE);
}

void CAppAuto::SetPrinter(const CString& name) {
    if (!m_host.SetPrinter(name)) ThrowAutomationError(IDS_AUTO_PRINTER_NOT_FOUND);
}

void HeadlessAutomationHost::Quit() {
    // The flag is set even when there is no window to close, so a program without windows can
    // still learn that it should end.
    quitAsked = TRUE;
    if (m_pWindows != nullptr) m_pWindows->CloseMainWindow();
}

// Without windows the state is -1, which CAppAuto::Interactive reads as no window shown.
int HeadlessAutomationHost::GetMainWindowState() { return m_pWindows != nullptr ? m_pWindows->GetMainWindowState() : -1; }

void HeadlessAutomationHost::SetMainWindowState(int nState) {
    if (m_pWindows != nullptr) m_pWindows->SetMainWindowState(nState);
}

void HeadlessAutomationHost::ShowLockDialog() {
    if (m_pWindows != nullptr) m_pWindows->ShowLockDialog();
}

void HeadlessAutomationHost::HideLockDialog() {
    if (m_pWindows != nullptr) m_pWindows->HideLockDialog();
}

bool HeadlessAutomationHost::IsLockDialogShown() { return m_pWindows != nullptr && m_pWindows->IsLockDialogShown(); }

IDrillFilterDialogs* HeadlessAutomationHost::GetDrillFilterDialogs() {
    // Nobody would answer a dialog of a program kept from its user: its
    // clients are told instead.
    if (!m_session.IsInteractive()) return nullptr;
    // Dialogs set on the host go before those of the windows, but the interactive check above
    // applies to both. Callers must be ready for null.
    if (pDrillFilterDialogs != nullptr) return pDrillFilterDialogs;
    return m_pWindows != nullptr ? m_pWindows->DrillFilterDialogs() : nullptr;
}

void HeadlessAutomationHost::BringMainWindowToTop() {
    if (m_pWindows != nullptr) m_pWindows->BringMainWindowToTop();
}

void HeadlessAutomationHost::ShowAboutBox() {
    // A program without windows has no About box to show: it says so.
    if (m_pWindows == nullptr) ThrowAutomationError(IDS_AUTO_NO_WINDOWS);
    if (!m_session.IsInteractive()) ThrowAutomationError(IDS_AUTO_ABOUT_BOX_NO_USER);
    m_pWindows->ShowAboutBox();
}
