// The report document's export, clipboard and publishing members: the
// exports through the filters the filter scan finds (output/export), the
// copies onto the program's clipboard, and the publisher objects.
//
// An export that did not write its file is an error: no member answers as
// if it had exported.
#include "AppAuto.h"
#include "AutoErrors.h"
#include "AutoHtmlPublisher.h"
#include "AutoReport.h"
#include "AutoVariant.h"
#include "ClipboardData.h"
#include "PrefLocale.h"
#include "ZelClipboard.h"
#include "ZelService.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/ReportDocClipboard.h"
#include "app/ReportDocument.h"
#include "app/ReportExportDocument.h"
#include "app/ReportOpen.h"
#include "output/export/DocumentExport.h"
#include "query/AtQuery.h"
#include "query/mediators/ReportQueryMediator.h"

namespace {

// The error of an export that did not write its file.
[[noreturn]] void RaiseExportFailed(const CString& path) {
    const char* inserts[1] = {path.GetString()};
    CString text;
    AfxFormatStrings(text, ZelGetString(IDS_AUTO_EXPORT_FAILED), inserts, 1);
    ThrowAutomationError(IDS_AUTO_EXPORT_FAILED, text);
}

// The output file of argument 1: a missing or empty name is the export's
// own error, as the export would raise it.
CString OutputFileArgument(const VARIANT& argument) {
    CString path;
    GetStringArgument(&argument, &path, 1, TRUE);
    return path;
}

}  // namespace

void RefuseReportFileName(const CString& path) {
    // Nothing but a report or a template goes under a report's or a
    // template's name.
    if (IsReportFileName(path)) ThrowAutomationErrorWith(IDS_AUTO_EXPORT_OVER_REPORT, {path.GetString()});
}

// Runs one export in a call scope over the document's export side.
void AutoReportDocument::RunExport(const CString& path, const ExportRun& exportReport) {
    AutomationMemberScope scope;
    if (!path.IsEmpty()) ThrowIfOutputFileFolderMissing(path.GetString());
    RefuseReportFileName(path);
    CZelDoc& document = DataDocument();
    if (AtQuery* pQuery = document.GetQuery()) ApplyHostPromptAnswers(*pQuery);
    CAppAuto* pApp = GetAppAuto();
    CZelDoc::OpenContext context;
    if (pApp != nullptr) context.pSession = &pApp->Host().Session();
    ReportExportDocument exports(document, context);
    BOOL bDone = FALSE;
    exportReport(exports, path.GetString(), &bDone);
    if (!bDone) RaiseExportFailed(path);
}

void AutoReportDocument::Export(DispatchCall& call) {
    const CString path = OutputFileArgument(call.Arg(0));
    CString library;
    GetStringArgument(&call.Arg(1), &library, 2, TRUE);
    RunExport(path, [&library](IExportDocument& exports, const char* lpszFile, BOOL* pbDone) {
        ExportReport(exports, lpszFile, library, pbDone);
    });
}

void AutoReportDocument::ExportAscii(DispatchCall& call) {
    const CString path = OutputFileArgument(call.Arg(0));
    short nHeadings = -1;
    short nQuotes = 0;
    short nLineEnd = 0;
    CString delimiter = PrefGetListSeparator();
    GetShortArgument(&call.Arg(1), &nHeadings, 2, TRUE);
    GetShortArgument(&call.Arg(2), &nQuotes, 3, TRUE);
    GetStringArgument(&call.Arg(3), &delimiter, 4, TRUE);
    GetShortArgument(&call.Arg(4), &nLineEnd, 5, TRUE);
    RunExport(path, [&](IExportDocument& exports, const char* lpszFile, BOOL* pbDone) {
        ExportReportAsDelimitedText(exports, lpszFile, nHeadings, nQuotes, delimiter, nLineEnd, pbDone);
    });
}

void AutoReportDocument::ExportSql(DispatchCall& call) { RunExport(OutputFileArgument(call.Arg(0)), &ExportReportAsSql); }
void AutoReportDocument::ExportText(DispatchCall& call) { RunExport(OutputFileArgument(call.Arg(0)), &ExportReportAsText); }
void AutoReportDocument::ExportExcel(DispatchCall& call) {
    RunExport(OutputFileArgument(call.Arg(0)), &ExportReportAsSpreadsheetFilter);
}
void AutoReportDocument::ExportData(DispatchCall& call) { RunExport(OutputFileArgument(call.Arg(0)), &ExportReportAsData); }
void AutoReportDocument::ExportQueryDefinition(DispatchCall& call) {
    RunExport(OutputFileArgument(call.Arg(0)), &ExportReportAsQueryDefinition);
}
void AutoReportDocument::ExportHotfile(DispatchCall& call) {
    RunExport(OutputFileArgument(call.Arg(0)), &ExportReportAsHotfile);
}

void AutoReportDocument::ExportWithOption(DispatchCall& call, BOOL bDbase) {
    const CString path = OutputFileArgument(call.Arg(0));
    BOOL bOption = FALSE;
    const BOOL bGiven = GetBoolArgument(&call.Arg(1), &bOption, 2, TRUE);
    RunExport(path, [&](IExportDocument& exports, const char* lpszFile, BOOL* pbDone) {
        if (bDbase)
            ExportReportAsDbase(exports, lpszFile, bGiven ? &bOption : nullptr, pbDone);
        else
            ExportReportAsLotus(exports, lpszFile, bGiven ? &bOption : nullptr, pbDone);
    });
}

void AutoReportDocument::ExportLotus(DispatchCall& call) { ExportWithOption(call, FALSE); }
void AutoReportDocument::ExportDbase(DispatchCall& call) { ExportWithOption(call, TRUE); }

// ---- the clipboard ---------------------------------------------------------------------------

namespace {

// The program's clipboard: a program without windows has none.
void PutOnClipboard(const ClipboardData& data) {
    IZelClipboard* pClipboard = ZelService<IZelClipboard>::Find();
    if (pClipboard == nullptr || !pClipboard->Put(data)) ThrowAutomationError(IDS_AUTO_CLIPBOARD_FAILED);
}

void EnterRefusedWhileBusy() {
    if (CAppAuto* pApp = GetAppAuto()) pApp->EnterCall(FALSE, FALSE);
}

}  // namespace

// A client's report has no view, so nothing of it is selected: the copy is
// the report's page item, as a copy without a selection gives it.
void AutoReportDocument::CopyToClipboard(DispatchCall&) {
    EnterRefusedWhileBusy();
    Document();
    ClipboardData data;
    PutObjectNotAvailableText(data);
    PutOnClipboard(data);
}

void AutoReportDocument::CopySpecialToClipboard(DispatchCall& call) {
    EnterRefusedWhileBusy();
    BOOL bWholeReport = TRUE;
    GetBoolArgument(&call.Arg(0), &bWholeReport, 1, TRUE);
    CZelDoc& document = Document();
    ClipboardData data;
    if (bWholeReport) {
        PutObjectNotAvailableText(data);
    } else {
        // Each bound tried as a 16-bit and then a 32-bit number; only values
        // above 0 count.
        long nBounds[2] = {0, static_cast<long>(ReportDataClip::kAllRows)};
        for (int i = 0; i < 2; ++i) {
            short nShort = 0;
            long nLong = 0;
            if (GetShortArgument(&call.Arg(static_cast<size_t>(i) + 1), &nShort, i + 2, FALSE)) {
                if (nShort > 0) nBounds[i] = nShort;
            } else if (GetLongArgument(&call.Arg(static_cast<size_t>(i) + 1), &nLong, i + 2, FALSE) && nLong > 0) {
                nBounds[i] = nLong;
            }
        }
        ReportQueryMediator* pMediator = document.GetQueryFrame();
        AtQuery* pQuery = document.GetQuery();
        if (pMediator == nullptr || pQuery == nullptr) ThrowAutomationError(IDS_AUTO_CLIPBOARD_FAILED);
        std::vector<int> columns;
        for (int i = 0; i < pQuery->GetColumnCount(); ++i) columns.push_back(i);
        const ReportDataClip clip = ReportDataClip::FromRowNumbers(std::move(columns), static_cast<DWORD>(nBounds[0]),
                                                                   static_cast<DWORD>(nBounds[1]));
        ApplyHostPromptAnswers(*pQuery);
        if (pMediator->EnsureQueryData() != 1) ThrowAutomationError(IDS_AUTO_CLIPBOARD_FAILED);
        ReportDataCopyResult result;
        if (!clip.Render(*pMediator, data, result)) ThrowAutomationError(IDS_AUTO_CLIPBOARD_FAILED);
    }
    PutOnClipboard(data);
}

void AutoReportDocument::GetSelectedText(DispatchCall&) {
    EnterRefusedWhileBusy();
    Document();
    // Without a view no text instance is selected.
    ThrowAutomationError(IDS_AUTO_NO_SELECTED_TEXT);
}

// ---- the publishers -------------------------------------------------------------------------

void AutoReportDocument::AddPublisher(CBaseAutoObject* pPublisher) { m_publishers.push_back(pPublisher); }

void AutoReportDocument::RemovePublisher(CBaseAutoObject* pPublisher) {
    m_publishers.erase(std::remove(m_publishers.begin(), m_publishers.end(), pPublisher), m_publishers.end());
}

void AutoReportDocument::PublishHtml(DispatchCall& call) {
    Document();
    auto* pPublisher = new AutoHtmlPublisher(*this);
    call.result = VARIANT::Dispatch(pPublisher->GiveCreationReference(), FALSE);
}
