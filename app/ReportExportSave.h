// Save As through an export filter: the installed filters' save types
// offered in the Save As dialog, and the report's rows written through the
// chosen filter into the file (the report document seen by the export as
// an IExportDocument).
#pragma once

#include "CString.h"
#include "ReportDocument.h"
#include "wintypes.h"

#include <string>

struct ReportSaveAsRequest;

// Offers one export-filter type per usable filter of the filter folder (in
// the order of their filter texts), after the hot-file type, or before the
// spreadsheet type when there is none, else at the end.
void AddExportFilterTypes(ReportSaveAsRequest& request, BOOL bSnapshotReport,
                          const std::string& folder = std::string());

// Writes the report's rows through the filter of the request's chosen
// export type (nKind) into the path; a file already there is replaced only
// when the export succeeded. FALSE after the user was told why.
BOOL SaveThroughExportFilter(CZelDoc& document, const CString& path, const ReportSaveAsRequest& request, int nKind,
                             const CZelDoc::OpenContext& context);
