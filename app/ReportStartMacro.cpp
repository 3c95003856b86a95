/*
 * Checks whether a report's start macro can be offered, searches for its file and queues the path
 * found with the application. Each check that fails returns false before the document or the
 * application is changed.
 */
#include "ReportStartMacro.h"

#include "FileLocation.h"
#include "ReportDocument.h"
#include "ZelApp.h"
#include "ZelTextIds.h"

bool OfferReportStartMacro(CZelApp& app, CZelDoc& document) {
    const CString macro = document.GetStartMacro();
    if (macro.IsEmpty() || app.HasPendingAction() || !app.GetPendingFile().empty()) return false;
    if (document.IsMadeThroughAutomation()) return false;
    // Looked for from the report's path (a report saved without its saved-as
    // path has not placed its location yet).
    FileLocation location = document.GetFileLocation();
    // The location is a copy, so placing it here leaves the document's own one as it was.
    if (location.GetCurrentPath().IsEmpty() && !document.GetPathName().IsEmpty()) {
        location.Set(document.GetPathName(), document.GetPathName());
        location.Locate();
    }
    CString found;
    if (!location.LocateFile(macro, found, ZEL_LOCATE_MACRO, FALSE)) return false;
    document.GetHeader().strStartMacro = found;
    const CString report = document.GetPathName().IsEmpty() ? document.GetTitle() : document.GetPathName();
    app.SetPendingStartMacro(found.GetString(), IDS_REPORT_START_MACRO_NOT_FOUND, report.GetString());
    return true;
}
