// The commands the report document handles itself, with their enable
// rules, and its status: the row-count text of the status bar, the page
// count, the window placement. There is no OLE and no mail on this system:
// the OLE commands and Send Mail are never enabled.
#pragma once

#include "CString.h"
#include "ReportDocument.h"
#include "wintypes.h"

#include <functional>

class CDC;

// Command ids of the document's commands.
enum ReportCommandId : UINT {
    REPORT_CMD_FILE_SAVE = 57603,
    REPORT_CMD_SAVE_BUTTON = 41038,
    REPORT_CMD_FILE_SAVE_AS = 57604,
    REPORT_CMD_SEND_MAIL = 57612,
    REPORT_CMD_PROPERTIES = 39909,
    REPORT_CMD_PASTE_LINK = 57637,
    REPORT_CMD_PASTE_SPECIAL = 57638,
    REPORT_CMD_EDIT_LINKS = 57857,
    REPORT_CMD_CONVERT = 57858,
    REPORT_CMD_OBJECT_VERB = 57872,
};

// Whether the command is enabled for the document.
BOOL IsReportCommandEnabled(const CZelDoc& doc, UINT nCommand);
// Runs an enabled command (bCtrlDown: the Save button saves as). FALSE when
// the command is not the document's, is disabled, or did not succeed.
BOOL RunReportCommand(CZelDoc& doc, UINT nCommand, const CZelDoc::OpenContext& context, BOOL bCtrlDown = FALSE);

// What the status bar shows for a report.
struct ReportStatus {
    BOOL bHasQuery = FALSE;      // nothing changes without one
    int nDataSourceKind = 0;     // the query-state icon
    BOOL bRemoteSnapshot = FALSE;
    DWORD dwRows = 0;
    BOOL bMoreRows = FALSE;
    CString rowsText;            // "48 rows", "200+ rows"
};
ReportStatus GetReportStatus(const CZelDoc& doc);

// The number of pages, formatting from the first (0 when pageReached,
// told each page number, answers FALSE to cancel). The screen-report flag
// is kept whatever happens.
WORD CountReportPages(CZelDoc& doc, CDC* pDC, const std::function<BOOL(const CString&)>& pageReached = {});

// The window the report is shown in: from the summary when it is valid,
// else from the header.
void GetReportWindowPlacement(CZelDoc& doc, RECT& rect, BOOL& bMaximized, BOOL& bMinimized);
