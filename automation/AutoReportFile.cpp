// The report document's members that show, save, print and run the report
// and switch its data source, with the test hooks.
//
// A report that a client opened has no window of its own: the window
// members find no view and change nothing, and printing goes to the
// program's printer without a dialog.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include "AppAuto.h"
#include "AutoErrors.h"
#include "AutoReport.h"
#include "AutoVariant.h"
#include "QueryPromptValues.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/CatalogSession.h"
#include "app/AppWindows.h"
#include "app/ReportDocument.h"
#include "app/ReportOpen.h"
#include "app/TemplateLayout.h"
#include "catalog/admin/GovernorSetting.h"
#include "catalog/admin/SettingStateTable.h"
#include "catalog/logon/CatalogEditPermissions.h"
#include "layout/model/AtRepFr.h"
#include "query/AtQCol.h"
#include "query/AtQuery.h"
#include "query/mediators/ReportQueryMediator.h"
#include "view/PrintJob.h"
#include "view/PrintReportPages.h"

namespace {

namespace fs = std::filesystem;

// The data-source kinds of a report's query.
constexpr int kDatabaseSource = 0;
// One of the two values the mediator's data source kind is set to and compared with. Reexecute
// lets a report of this kind run again without a database connection.
constexpr int kSnapshotSource = 1;

// The governor's snapshot permission for the query: a value with a limit,
// not 0, and imposed.
BOOL SnapshotPermitted(AtQuery& query) {
    // The setting is looked up in the governor context of this query. The tests below run left to
    // right and stop at the first that fails, so dwKind is compared only after GetKindValue has
    // filled it.
    GovernorSetting setting;
    const GovernorContext governed = query.GetGovernorContext();
    GetGovernorSetting(setting, GSE_DATA_SOURCE_KIND, &governed);
    DWORD dwKind = 0;
    return setting.HasValue() && setting.HasLimit() && setting.GetKindValue(dwKind) && dwKind != 0 &&
           IsSettingStateOn(GSE_DATA_SOURCE_KIND);
}

// The distinct queries the report's objects run.
size_t CountReportQueries(CZelDoc& document) {
    // A document without a report counts 0 queries, which fails the test for exactly one in
    // ApplySaveWithData.
    if (document.GetReport() == nullptr) return 0;
    QueryNameList queries;
    ReportQueryMediator::CollectQueriesBelow(document.GetReport(), queries);
    // A set of pointers counts a query once however many objects use it: three objects of which
    // two share a query give 2. Entries without a query are left out.
    std::set<const AtQuery*> distinct;
    for (const auto& entry : queries)
        if (entry.second != nullptr) distinct.insert(entry.second);
    return distinct.size();
}

// A present argument converted to a truth value; FALSE when omitted. A
// present one that does not convert raises its argument error.
BOOL OptionalBool(const VARIANT& argument, int nPosition, BOOL& bValue) {
    // The result tells whether the argument was given, not what it says; the value is in bValue.
    // ApplySaveWithData needs the difference to leave the data source alone when the client said
    // nothing.
    return GetBoolArgument(&argument, &bValue, nPosition, TRUE);
}

// The path can be written: an existing file is kept as it is (the save
// replaces it only once the new one is complete); otherwise a file is made
// there and removed again.
BOOL CanWritePath(const CString& path) {
    if (path.IsEmpty()) return FALSE;
    // The existence test has to come before the stream below, since opening an existing file for
    // output would empty it. A file that exists is only asked for write permission.
    if (access(path, F_OK) == 0) return access(path, W_OK) == 0;
    std::ofstream probe(path.GetString(), std::ios::binary);
    if (!probe) return FALSE;
    probe.close();
    // Reached only when nothing existed at the path before, so the file removed is the empty one
    // made by the probe.
    unlink(path);
    return TRUE;
}

// Whether the object's class or one of its bases has that name.
bool IsOfClass(const CObject& object, const char* lpszClass) {
    // Starts at the object's own class and climbs to the bases, comparing class names as text, so
    // a derived object also answers to the name of its base.
    for (const CRuntimeClass* pClass = object.GetRuntimeClass(); pClass != nullptr; pClass = pClass->m_pBaseClass)
        if (std::strcmp(pClass->m_lpszClassName, lpszClass) == 0) return true;
    return false;
}

// The summary's name of an object's kind: the first that fits.
const char* SummaryTypeName(const AtRepObj& object) {
    // The order decides the answer, as the first fit wins: a class has to stand ahead of its bases
    // or the base's name would be given. AtRepObj, the type the function takes, therefore comes
    // last.
    static const char* const kKinds[] = {"AtGraph", "AtRepBMP", "AtOleObject", "AtRepFr", "AtTitleFr",
                                         "AtTextFr", "AtListFr", "AtFormFr", "AtRepObj"};
    for (const char* lpszKind : kKinds)
        if (IsOfClass(object, lpszKind)) return lpszKind;
    return "Unknown Type";
}

void EnterRefusedWhileBusy() {
    // Reexecute enters its call this way instead of through an AutomationMemberScope. Without an
    // application object there is nothing to enter and the member simply goes on.
    if (CAppAuto* pApp = GetAppAuto()) pApp->EnterCall(FALSE, FALSE);
}

}  // namespace

CString AutoReportDocument::ReportTitle() const {
    // An empty client title counts as none given. Document() is reached only in that case, so a
    // report with a client title answers it without the check for a closed document.
    if (!m_reportTitle.IsEmpty()) return m_reportTitle;
    return Document().GetPublishTitle();
}

void AutoReportDocument::Title(DispatchCall& call) {
    // Reads and sets in one call: the answer is the client title from before the call, so it is
    // copied before the argument replaces it. With the title "A", Title("B") answers "A" and a
    // following Title() answers "B". The document's own title is not consulted here.
    const CString old = m_reportTitle;
    CString title;
    if (GetStringArgument(&call.Arg(0), &title, 1, TRUE)) m_reportTitle = title;
    call.result = VARIANT::Bstr(old);
}

// ---- saving ----------------------------------------------------------------------------

void AutoReportDocument::ApplySaveWithData(const VARIANT& argument, int nPosition) {
    BOOL bWithData = FALSE;
    // An omitted argument leaves the report on the source it has, which is not the same as passing
    // FALSE: that switches it to the database.
    if (!OptionalBool(argument, nPosition, bWithData)) return;
    CZelDoc& document = Document();
    AtQuery* pQuery = document.GetQuery();
    // Only a report of one query that the governor lets keep its rows.
    if (pQuery == nullptr || CountReportQueries(document) != 1 || !SnapshotPermitted(*pQuery)) return;
    ReportQueryMediator* pMediator = document.GetQueryFrame();
    // Both callers run SaveUnder after this, so the kind is set by the time the document is
    // written. Nothing here puts the former kind back, so the report goes on with the new source
    // after the save.
    pMediator->SetDataSourceKind(bWithData ? kSnapshotSource : kDatabaseSource, FALSE);
}

void AutoReportDocument::SaveUnder(const CString& path) {
    CZelDoc& document = Document();
    // The refusals come before DoSaveAs, each with its own error: first whether reports may be
    // saved at all, then whether the path can be written, then whether the name belongs to another
    // format.
    if (!CZelDoc::MaySaveReports()) ThrowAutomationError(IDS_AUTO_REPORT_SAVE_REFUSED);
    if (!CanWritePath(path)) ThrowAutomationArgumentError(1);
    if (IsOtherFormatFileName(path)) ThrowAutomationErrorWith(IDS_AUTO_REPORT_OVER_OTHER_FORMAT, {path.GetString()});
    CAppAuto* pApp = GetAppAuto();
    CZelDoc::OpenContext context;
    // The save runs in the application's session when there is an application object; otherwise
    // the context keeps its default.
    if (pApp != nullptr) context.pSession = &pApp->Host().Session();
    if (!document.DoSaveAs(&path, context)) ThrowAutomationError(IDS_AUTO_REPORT_NOT_SAVED);
}

void AutoReportDocument::SaveAs(DispatchCall& call) {
    AutomationMemberScope scope;
    CString path;
    // A missing and an empty path are the same error of argument 1, raised before the title or the
    // data source is touched.
    if (!GetStringArgument(&call.Arg(0), &path, 1, TRUE) || path.IsEmpty()) ThrowAutomationArgumentError(1);
    CString title;
    if (GetStringArgument(&call.Arg(1), &title, 2, TRUE)) m_reportTitle = title;
    ApplySaveWithData(call.Arg(2), 3);
    SaveUnder(path);
}

void AutoReportDocument::Save(DispatchCall& call) {
    AutomationMemberScope scope;
    // The optional argument is position 1 here and position 3 in SaveAs; the number passed is the
    // one an argument error reports.
    ApplySaveWithData(call.Arg(0), 1);
    const CString path = Document().GetPathName();
    // A report that never had a file is saved with SaveAs.
    if (path.IsEmpty()) ThrowAutomationError(IDS_AUTO_REPORT_HAS_NO_FILE);
    SaveUnder(path);
}

void AutoReportDocument::ApplyTemplate(DispatchCall& call) {
    AutomationMemberScope scope;
    CString path;
    if (!GetStringArgument(&call.Arg(0), &path, 1, TRUE) || path.IsEmpty()) ThrowAutomationArgumentError(1);
    if (!CZelDoc::IsLayoutEditAllowed()) ThrowAutomationError(IDS_AUTO_TEMPLATE_REFUSED);
    // TEMPLATE_NOT_APPLIED is the one answer treated as a failure; whatever else ApplyTemplateFile
    // returns passes as success.
    if (Document().ApplyTemplateFile(path) == TEMPLATE_NOT_APPLIED) ThrowAutomationError(IDS_AUTO_TEMPLATE_NOT_APPLIED);
}

// ---- printing ------------------------------------------------------------------------------

void AutoReportDocument::FileSetPrinter(DispatchCall& call) {
    // The printer is set on the application, not on this document, so Document() is not asked and
    // a closed report raises no error here. Without an application object the call does nothing.
    CAppAuto* pApp = GetAppAuto();
    if (pApp == nullptr) return;
    CString printer;
    GetStringArgument(&call.Arg(0), &printer, 1, TRUE);
    pApp->SetPrinter(printer);
}

void AutoReportDocument::Print(DispatchCall& call) {
    AutomationMemberScope scope;
    long nFrom = 1;
    // Stands for "to the end" when the client gives no last page: Page below brings it down to
    // kPrintAllPages.
    long nTo = std::numeric_limits<long>::max();
    long nCopies = 1;
    GetLongArgument(&call.Arg(0), &nFrom, 1, TRUE);
    GetLongArgument(&call.Arg(1), &nTo, 2, TRUE);
    GetLongArgument(&call.Arg(2), &nCopies, 3, TRUE);
    // Zero and negative numbers are taken as 1 rather than refused, for the first page and for the
    // copies alike. The last page gets the same floor from Page, so a last page of 0 becomes 1.
    if (nFrom < 2) nFrom = 1;
    if (nCopies < 2) nCopies = 1;
    // Pages run to 65535 at most ("to the end").
    const auto Page = [](long n) { return static_cast<int>(std::min<long>(std::max<long>(n, 1), kPrintAllPages)); };
    CZelDoc& document = DataDocument();
    // The cast gives null both for a document without a report and for a report object that is not
    // an AtRepFr; either ends in the print error.
    auto* pReport = dynamic_cast<AtRepFr*>(document.GetReport());
    CAppAuto* pApp = GetAppAuto();
    if (pReport == nullptr || pApp == nullptr) ThrowAutomationError(IDS_AUTO_PRINT_FAILED);
    // The rows are fetched before the pages are built from the report, so that the job prints the
    // report with its data.
    RetrieveReportRows(document);
    PrintSettings settings = PrintPagesSettings(static_cast<int>(nCopies), Page(nFrom), Page(nTo));
    PrintReportPages pages(*pReport, ReportTitle().GetString());
    std::unique_ptr<IPrintJobUi> pUi = pApp->Host().CreatePrintJobUi(*pReport);
    PrintJobState state;
    const PrintJobOutcome outcome = RunPrintJob(settings, pages, *pUi, state);
    // Any outcome but Printed is raised as an error, so a client that gets no error knows the job
    // ran through.
    if (outcome.result != PrintJobResult::Printed) ThrowAutomationError(IDS_AUTO_PRINT_FAILED);
}

// ---- retrieving ------------------------------------------------------------------------------

void AutoReportDocument::ResetRetrieval() {
    if (CAppAuto* pApp = GetAppAuto()) pApp->ResetQueryErrors();
}

long AutoReportDocument::Retrieve(long nMoreRows) {
    CZelDoc& document = DataDocument();
    ReportQueryMediator* pMediator = document.GetQueryFrame();
    AtQuery* pQuery = document.GetQuery();
    // A report without a query is no error here: it has retrieved 0 rows.
    if (pMediator == nullptr || pQuery == nullptr) return 0;
    ResetRetrieval();
    ApplyHostPromptAnswers(*pQuery);
    // A query that has run and has a row limit other than 0 is kept, so repeated calls go on from
    // the rows already fetched. Otherwise the old result is invalidated first and the query
    // executed afresh.
    if (!pQuery->IsExecuted() || pQuery->GetRowLimit() == 0) {
        pMediator->Invalidate(FALSE);
        if (!pMediator->Execute(FALSE, FALSE)) ThrowAutomationError(IDS_AUTO_RETRIEVE_FAILED);
    }
    if (nMoreRows < 0) {
        DWORD dwLast = 0;
        pMediator->FetchAllRows(dwLast);
        const DWORD dwCount = pMediator->GetFetchedRowCount();
        // The answer is the whole count of fetched rows, including those from earlier calls. It is
        // a DWORD and the client gets a signed 32-bit number, so 3000000000 rows are answered as
        // 2147483647.
        return dwCount > static_cast<DWORD>(std::numeric_limits<LONG>::max()) ? std::numeric_limits<LONG>::max()
                                                                              : static_cast<long>(dwCount);
    }
    const DWORD dwBefore = pMediator->GetFetchedRowCount();
    DWORD dwCount = 0;
    // The mediator takes a row number to reach, not a number of rows to add. With 100 rows fetched
    // and 50 more wanted it is asked for row 150; if the result ends at 120, the difference
    // answered below is 20. With nMoreRows 0 the query is run if need be and no further rows are
    // asked for, which GetDataValue relies on.
    pMediator->FetchRowsTo(dwBefore + static_cast<DWORD>(nMoreRows), &dwCount);
    const DWORD dwAfter = pMediator->GetFetchedRowCount();
    return static_cast<long>(dwAfter - dwBefore);
}

void AutoReportDocument::RetrieveAll(DispatchCall& call) {
    AutomationMemberScope scope;
    call.result = VARIANT::I4(Retrieve(-1));
}

void AutoReportDocument::RetrieveRows(DispatchCall& call) {
    AutomationMemberScope scope;
    long nCount = 0;
    if (!GetLongArgument(&call.Arg(0), &nCount, 1, TRUE)) ThrowAutomationArgumentError(1);
    // A count of 0 or less is answered with 0 without running the query. A negative one must not
    // reach Retrieve, where it would mean every row.
    call.result = VARIANT::I4(nCount <= 0 ? 0 : Retrieve(nCount));
}

void AutoReportDocument::SchedulerRetrieve(DispatchCall&) {
    AutomationMemberScope scope;
    CZelDoc& document = DataDocument();
    ReportQueryMediator* pMediator = document.GetQueryFrame();
    AtQuery* pQuery = document.GetQuery();
    // A query without columns has nothing to run, so the call ends quietly, as it does for a
    // report without a query.
    if (pMediator == nullptr || pQuery == nullptr || pQuery->GetColumnCount() == 0) return;
    ResetRetrieval();
    ApplyHostPromptAnswers(*pQuery);
    if (!pQuery->IsExecuted() || pQuery->GetRowLimit() == 0) {
        pMediator->Invalidate(FALSE);
        // Unlike Retrieve, this passes TRUE as the first argument of Execute, and it stops after
        // the execution: no rows are fetched here and no count is answered.
        if (!pMediator->Execute(TRUE, FALSE)) ThrowAutomationError(IDS_AUTO_RETRIEVE_FAILED);
    }
}

void AutoReportDocument::Reexecute(DispatchCall&) {
    EnterRefusedWhileBusy();
    CZelDoc& document = DataDocument();
    ReportQueryMediator* pMediator = document.GetQueryFrame();
    AtQuery* pQuery = document.GetQuery();
    if (pMediator == nullptr || pQuery == nullptr) return;
    CAppAuto* pApp = GetAppAuto();
    const bool bConnected = pApp != nullptr && pApp->Host().Session().IsDatabaseConnected();
    // Without a database connection only a report on a snapshot can go on; for another source the
    // call returns without an error and leaves the result as it was.
    if (!bConnected && pMediator->GetDataSourceKind() != kSnapshotSource) return;
    try {
        ResetRetrieval();
        ApplyHostPromptAnswers(*pQuery);
        // No test of IsExecuted, unlike Retrieve: the old result is dropped even when it is
        // complete. The report's objects and views are refreshed after that and before the query
        // runs again.
        pMediator->Invalidate(FALSE);
        document.GetReport()->RefreshChildren();
        document.UpdateAllViews(2);
        if (!pMediator->Execute(FALSE, FALSE)) ThrowAutomationError(IDS_AUTO_RETRIEVE_FAILED);
    } catch (const COleDispatchException&) {
        // A COleDispatchException is itself a CException, so this handler has to stand before the
        // general one. The error passes on unchanged and the client sees its own number and text.
        throw;
    } catch (const CatalogAutomationError&) {
        throw;
    } catch (const CException&) {
        // Other framework exceptions carry no automation error, so they are turned into one here.
        ThrowAutomationError(IDS_PUBLISH_FAILED);
    }
}

void AutoReportDocument::GetDataValue(DispatchCall& call) {
    AutomationMemberScope scope;
    AtQuery& query = Query();
    long nColumn = 0;
    long nRow = 0;
    if (!GetLongArgument(&call.Arg(0), &nColumn, 1, TRUE)) ThrowAutomationArgumentError(1);
    if (!GetLongArgument(&call.Arg(1), &nRow, 2, TRUE)) ThrowAutomationArgumentError(2);
    // 1-based, 0 taken as 1; every column and row up to the counts is read.
    if (nColumn == 0) nColumn = 1;
    if (nRow == 0) nRow = 1;
    // GetColumnAt counts from 1, as the client does. A negative number does not reach it, and a
    // null column is reported as an error of argument 1.
    AtQCol* pColumn = nColumn > 0 ? query.GetColumnAt(static_cast<int>(nColumn)) : nullptr;
    if (pColumn == nullptr) ThrowAutomationArgumentError(1);
    if (nRow < 0) ThrowAutomationArgumentError(2);
    // Runs the query if it has not run, without asking for more rows; the fetch below then goes
    // only as far as the row wanted.
    Retrieve(0);
    ReportQueryMediator* pMediator = Document().GetQueryFrame();
    DWORD dwCount = 0;
    pMediator->FetchRowsTo(static_cast<DWORD>(nRow), &dwCount);
    // The fetch stops where the result ends, so the count shows whether the row exists: row 10 of
    // a result of 7 rows leaves the count at 7 and is refused as argument 2.
    if (static_cast<DWORD>(nRow) > pMediator->GetFetchedRowCount()) ThrowAutomationArgumentError(2);
    CString text;
    // The column counts rows from 0, the client from 1: row 1 is read as 0. The tests above leave
    // nRow at 1 or more, so the subtraction cannot go below 0.
    pColumn->GetFormattedValueText(static_cast<DWORD>(nRow - 1), text, FALSE, TRUE);
    call.result = VARIANT::Bstr(text);
}

// ---- the data source ------------------------------------------------------------------------

void AutoReportDocument::SwitchDataSource(int nKind, UINT nRefused) {
    AutomationMemberScope scope;
    CZelDoc& document = Document();
    ReportQueryMediator* pMediator = document.GetQueryFrame();
    AtQuery* pQuery = document.GetQuery();
    // Every refusal raises the error the caller passed in, so CreateSnapshot and UseDatabase share
    // the checks and differ in the message. The governor's permission is asked only for a
    // snapshot.
    if (pMediator == nullptr || pQuery == nullptr || document.IsDetachedFromCatalog() || !CZelDoc::IsLayoutEditAllowed())
        ThrowAutomationError(nRefused);
    if (nKind == kSnapshotSource) {
        if (!SnapshotPermitted(*pQuery)) ThrowAutomationError(nRefused);
        if (pMediator->GetDataSourceKind() == kSnapshotSource) {
            // A batched result is read no longer: the snapshot is made anew.
            pQuery->SetBatchedResultToBeRead(FALSE);
            // The kind would not change here, so setting it again would not renew anything;
            // invalidating the result is what leads to a new snapshot.
            pMediator->Invalidate(TRUE);
        } else {
            pMediator->SetDataSourceKind(kSnapshotSource, FALSE);
        }
    } else if (pMediator->GetDataSourceKind() != kDatabaseSource) {
        // Done only when the report is on another source: UseDatabase on a report that reads the
        // database already keeps its result, and just the refresh below takes place.
        pMediator->SetDataSourceKind(kDatabaseSource, FALSE);
        pMediator->Invalidate(TRUE);
    }
    document.GetReport()->RefreshChildren();
    document.UpdateAllViews(2);
}

void AutoReportDocument::CreateSnapshot(DispatchCall&) { SwitchDataSource(kSnapshotSource, IDS_AUTO_SNAPSHOT_REFUSED); }

void AutoReportDocument::UseDatabase(DispatchCall&) { SwitchDataSource(kDatabaseSource, IDS_AUTO_DATABASE_REFUSED); }

// ---- the window -----------------------------------------------------------------------------

// A report shows in a report window of the program's (none without
// windows): the window is the report's view.
namespace {

IAppWindows* ReportWindows() {
    CAppAuto* pApp = GetAppAuto();
    // Null both without an application object and for a host without windows, so callers need a
    // single test.
    return pApp != nullptr ? pApp->Host().Windows() : nullptr;
}

int WindowStateOf(const CZelDoc& document) {
    IAppWindows* pWindows = ReportWindows();
    // A negative state means that the report does not show, and -1 gives the same answer when
    // there are no windows at all. GetVisible and PutWindowState test for the sign.
    return pWindows != nullptr ? pWindows->GetReportWindowState(document) : -1;
}

}  // namespace

void AutoReportDocument::GetVisible(DispatchCall& call) {
    // Each state from 0 up counts as visible, the state 0 included.
    call.result = VARIANT::Bool(WindowStateOf(Document()) >= 0 ? TRUE : FALSE);
}

void AutoReportDocument::PutVisible(DispatchCall& call) {
    AutomationMemberScope scope;
    // The reference stays good through ShowInWindow: the window takes over the ownership of the
    // document, which remains the same object.
    CZelDoc& document = Document();
    BOOL bVisible = FALSE;
    if (!GetBoolArgument(&call.PutValue(), &bVisible, 1, TRUE)) ThrowAutomationArgumentError(1);
    CAppAuto* pApp = GetAppAuto();
    if (!bVisible) {
        // Hiding is not closing: the document goes back to this object, and later calls still find
        // it.
        HideWindow();
        return;
    }
    // Shown as File > Open shows a report (a program without windows says
    // it cannot), over a main window shown first, and handed to the user.
    ShowInWindow();
    IAppWindows* pWindows = ReportWindows();
    if (pApp != nullptr && pWindows != nullptr) {
        // A main window that shows already keeps its state; only a negative one, meaning not
        // shown, is changed. This comes before the report window is activated, as that window
        // belongs over the main one.
        if (pWindows->GetMainWindowState() < 0) pWindows->SetMainWindowState(2);
        pWindows->ActivateReportWindow(document);
        pApp->HandToUser();
    }
}

void AutoReportDocument::GetWindowState(DispatchCall& call) {
    call.result = VARIANT::I2(static_cast<SHORT>(WindowStateOf(Document())));
}

void AutoReportDocument::PutWindowState(DispatchCall& call) {
    CZelDoc& document = Document();
    short nState = 0;
    if (!GetShortArgument(&call.PutValue(), &nState, 1, TRUE)) ThrowAutomationArgumentError(1);
    IAppWindows* pWindows = ReportWindows();
    // A state outside 0 to 2, or a report that has no window, is ignored without an error. Only an
    // argument that is missing is refused, above.
    if (pWindows == nullptr || nState < 0 || nState > 2 || pWindows->GetReportWindowState(document) < 0) return;
    pWindows->SetReportWindowState(document, nState);
    // A maximised or restored report is the user's.
    CAppAuto* pApp = GetAppAuto();
    if (nState != 0 && pApp != nullptr) pApp->HandToUser();
}

void AutoReportDocument::Activate(DispatchCall&) {
    CZelDoc& document = Document();
    // Document() has raised the error of a closed report by now; for a program without windows the
    // call does nothing.
    if (IAppWindows* pWindows = ReportWindows()) pWindows->ActivateReportWindow(document);
}

// ---- test hooks -------------------------------------------------------------------------------

void AutoReportDocument::DumpObjectSummary(DispatchCall& call) {
    CString path;
    if (!GetStringArgument(&call.Arg(0), &path, 1, TRUE) || path.IsEmpty()) ThrowAutomationArgumentError(1);
    AtRepObj* pReport = Document().GetReport();
    std::ofstream out(path.GetString(), std::ios::binary | std::ios::trunc);
    if (!out) ThrowAutomationArgumentError(1);
    CObList frames;
    if (pReport != nullptr) pReport->CollectFrames(frames);
    // Counted before the report itself is put at the head of the list, so the figure written
    // leaves the report out: with 3 frames below it the summary says 3 and then details 4 objects.
    const INT_PTR nFrames = frames.GetCount();
    if (pReport != nullptr) frames.AddHead(pReport);
    std::vector<AtQuery*> queries;
    for (POSITION pos = frames.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = static_cast<AtRepObj*>(frames.GetNext(pos));
        AtQuery* pQuery = pObject->GetQueryMediator() != nullptr ? pObject->GetQueryMediator()->GetQuery() : nullptr;
        // The search keeps each query once and in the order the objects first name it, so the
        // query section follows the order of the object section. A set of pointers would sort by
        // address instead.
        if (pQuery != nullptr && std::find(queries.begin(), queries.end(), pQuery) == queries.end())
            queries.push_back(pQuery);
    }
    out << "=======================================================\n"
           "===                                                 ===\n"
           "===  This file created by an automated test         ===\n"
           "===  It describes a report and its objects          ===\n"
           "===                                                 ===\n"
           "=======================================================\n\n";
    out << "Report Objects:\t\t" << nFrames << "\nQueries:\t\t" << queries.size() << "\n\nObject Details:\n\n";
    for (POSITION pos = frames.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = static_cast<AtRepObj*>(frames.GetNext(pos));
        // The addresses tie the sections together: a parent or a query can be found again by the
        // same value elsewhere in the summary. They hold for this run of the program only.
        out << "\t" << pObject->GetName().GetString() << " : " << static_cast<const void*>(pObject) << "\n";
        if (AtFrame* pParent = pObject->GetParent())
            out << "\tParent Frame: " << pParent->GetName().GetString() << " : " << static_cast<const void*>(pParent)
                << "\n";
        else
            out << "\tNo Parent Frame\n";
        const char* lpszType = SummaryTypeName(*pObject);
        out << "\tType: " << lpszType << "\n";
        AtQuery* pQuery = pObject->GetQueryMediator() != nullptr ? pObject->GetQueryMediator()->GetQuery() : nullptr;
        out << "\tQuery: " << static_cast<const void*>(pQuery) << "\n\n";
    }
    out << "Query Details:\n";
    for (AtQuery* pQuery : queries) {
        out << "\tQuery: " << static_cast<const void*>(pQuery) << "\n";
        out << (IsOfClass(*pQuery, "AtXtabQuery") ? "\tX-Tab Query\n" : "\tNot an X-Tab Query\n");
        out << "\tQCols: " << pQuery->GetColumnCount() << "\n\tColumns are:\n";
        // Columns are numbered from 1 here, so the loop includes the count itself.
        for (int i = 1; i <= pQuery->GetColumnCount(); ++i)
            out << "\t\t" << pQuery->GetColumnAt(i)->GetName().GetString() << "\n";
        out << "\n";
    }
    out << "=============================================== End of summary";
    // A stream that has failed stays failed, so this one test at the end also reports an error met
    // by an earlier write.
    if (!out) ThrowAutomationArgumentError(1);
}

// The test library is not part of the product: the report frame it would
// take is asked for in vain.
void AutoReportDocument::GetTestReportFrame(DispatchCall&) {
    // Called for its check alone: a closed report raises its own error ahead of the one below.
    Document();
    AfxThrowOleDispatchException(1, "Cannot Load Probelet.Dll.", 1);
}
