// The report document's commands and status.
#include "ReportCommands.h"

#include "ReportOleLinks.h"
#include "ReportSendMail.h"
#include "SummaryHolders.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/model/AtRepFr.h"
#include "output/instances/InFormFr.h"
#include "output/instances/InRepObj.h"
#include "query/AtQuery.h"
#include "query/mediators/ReportQueryMediator.h"

#include <memory>
#include <string>

BOOL IsReportCommandEnabled(const CZelDoc& doc, UINT nCommand) {
    switch (nCommand) {
    case REPORT_CMD_FILE_SAVE: return CZelDoc::IsLayoutEditAllowed();
    case REPORT_CMD_SAVE_BUTTON:
    case REPORT_CMD_FILE_SAVE_AS: return TRUE;
    // The cast is needed only because IsSummaryValid is not a const method.
    case REPORT_CMD_PROPERTIES: return const_cast<CZelDoc&>(doc).IsSummaryValid();
    case REPORT_CMD_SEND_MAIL: return IsReportMailAvailable();
    // The links of a report that has a file of its own: the items this
    // program linked to files.
    case REPORT_CMD_EDIT_LINKS: return !doc.m_bNeverSaved && ReportHoldsLinkedItems(doc) ? TRUE : FALSE;
    // Other programs' items are kept as read, never converted or
    // activated, and nothing is pasted as a link.
    case REPORT_CMD_PASTE_LINK:
    case REPORT_CMD_PASTE_SPECIAL:
    case REPORT_CMD_CONVERT:
    case REPORT_CMD_OBJECT_VERB: return FALSE;
    default: return FALSE;
    }
}

// Asks IsReportCommandEnabled first, so a disabled command does nothing even when called directly.
// FALSE therefore means disabled, not run here, or failed in the command itself.
BOOL RunReportCommand(CZelDoc& doc, UINT nCommand, const CZelDoc::OpenContext& context, BOOL bCtrlDown) {
    if (!IsReportCommandEnabled(doc, nCommand)) return FALSE;
    switch (nCommand) {
    case REPORT_CMD_SAVE_BUTTON:
        // The plain button goes through this function again as the save command, so that command's
        // own condition applies: the button is enabled even where layout editing is not allowed,
        // but then only its Ctrl form, save as, goes ahead.
        return bCtrlDown ? doc.DoSaveAs(nullptr, context) : RunReportCommand(doc, REPORT_CMD_FILE_SAVE, context);
    case REPORT_CMD_FILE_SAVE: return doc.OnFileSave(context);
    case REPORT_CMD_FILE_SAVE_AS: return doc.DoSaveAs(nullptr, context);
    case REPORT_CMD_SEND_MAIL: return SendReportMail(doc, context);
    default: return FALSE;
    }
}

// Without a query the status goes back with its defaults and no row text.
ReportStatus GetReportStatus(const CZelDoc& doc) {
    ReportStatus status;
    ReportQueryMediator* pMediator = doc.GetQueryFrame();
    AtQuery* pQuery = pMediator != nullptr ? pMediator->GetQuery() : nullptr;
    if (pQuery == nullptr) return status;
    status.bHasQuery = TRUE;
    status.nDataSourceKind = pMediator->GetDataSourceKind();
    status.bRemoteSnapshot = pMediator->HasRemoteSnapshot();
    // With a fixed column list the count is that of the sample rows, and no further rows are
    // announced.
    if (pQuery->IsColumnListFixed()) {
        status.dwRows = pQuery->GetSampleRowCount();
    } else {
        status.dwRows = pQuery->GetFetchedRowCount();
        // Until the query has ended, the fetched count is only what has arrived so far, and the
        // text chosen below says so.
        status.bMoreRows = !pQuery->HasEnded();
    }
    const std::string count = std::to_string(status.dwRows);
    status.rowsText =
        ZelInsertTexts(ZelGetString(status.bMoreRows ? IDS_REPORT_STATUS_MORE_ROWS : IDS_REPORT_STATUS_ROWS), count.c_str())
            .c_str();
    return status;
}

// Counts by formatting page after page, as each page can be formatted only from the one before it.
// pageReached is told each number in advance; when it answers FALSE the count is given up and 0
// returned, the same answer as for no report.
WORD CountReportPages(CZelDoc& doc, CDC* pDC, const std::function<BOOL(const CString&)>& pageReached) {
    auto* pReport = dynamic_cast<AtRepFr*>(doc.GetReport());
    if (pReport == nullptr) return 0;
    // Without a callback the answer is yes, so the count runs to its end.
    auto told = [&](int nPage) {
        if (!pageReached) return TRUE;
        const std::string number = std::to_string(nPage);
        return pageReached(ZelInsertTexts(ZelGetString(IDS_REPORT_COUNTING_PAGES), number.c_str()).c_str());
    };
    // Pages are counted in page layout.
    CZelDoc::PageLayoutScope pageLayout(doc);
    // Asked before the queries run, so that the user can stop before that work begins.
    if (!told(1)) return 0;
    doc.RunReportQueries();
    std::unique_ptr<InRepObj> pPage(pReport->FormatPage(pDC, 0, 0, nullptr));
    WORD wCount = pPage != nullptr ? 1 : 0;
    for (;;) {
        auto* pForm = dynamic_cast<InFormFr*>(pPage.get());
        // The last page is the one with nothing more below it; for a report of three pages the
        // callback hears 1, 2 and 3, and the loop ends here on its third turn.
        if (pForm == nullptr || !pForm->HasMoreDown()) break;
        ++wCount;
        if (!told(wCount)) return 0;
        // The new page is formatted from the old one before reset deletes the old one, so the
        // order inside this call matters.
        pPage.reset(pReport->FormatPage(pDC, 0, 1, pPage.get()));
    }
    return wCount;
}

// The summary's placement wins; the file header's is used only when the document has no valid
// summary.
void GetReportWindowPlacement(CZelDoc& doc, RECT& rect, BOOL& bMaximized, BOOL& bMinimized) {
    if (doc.IsSummaryValid()) {
        ReportSummary& summary = doc.GetSummary();
        const CRect r = summary.GetWindowRect();
        rect = RECT{r.left, r.top, r.right, r.bottom};
        bMaximized = summary.GetIsMaximized() != 0;
        bMinimized = summary.GetIsMinimized() != 0;
        return;
    }
    rect = doc.GetHeader().rcWindow;
    // The header keeps both states as bits of one word: 4 is maximized and 2 minimized, so a value
    // of 6 sets both.
    bMaximized = (doc.GetHeader().wWindowState & 4) != 0;
    bMinimized = (doc.GetHeader().wWindowState & 2) != 0;
}
