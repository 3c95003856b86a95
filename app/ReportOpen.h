// Opening report files into documents, headless.
//
// OpenReportFile is the one call for code that needs a report's document
// without a user: it reads the file quietly (shared, read-only), optionally
// locates and opens the report's catalog through the catalog session (the
// user is never asked), and hands the document over. The interactive open
// (CZelDoc::OnOpenDocument) decides on top of this whether an older report
// is stamped, upgraded or opened as a copy.
#pragma once

#include "CString.h"
#include "ReportDocument.h"
#include "wintypes.h"

#include <memory>

class CatalogSession;
class IReportDocumentUi;
struct ZelErrorInfo;

// Answers of GetReportFileKind and ReadReportHeaderFromFile.
enum ReportFileKindCode {
    REPORT_FILE_KIND_PLAIN = 0,
    REPORT_FILE_KIND_TEMPLATE = 1,
    REPORT_FILE_KIND_SNAPSHOT = 2,
    REPORT_FILE_KIND_REFUSED = 3,
    REPORT_FILE_KIND_NO_HEADER = 4,
    REPORT_FILE_KIND_CANNOT_OPEN = 6,
};

// The document of the report file at path, or null when it cannot be read.
// With bOpenCatalog the report's catalog is located and opened through the
// session (an open catalog that accepts the report's stamp stays in use; a
// snapshot never replaces the open catalog); *pbCatalogOpened (when given)
// says whether that succeeded. A report whose catalog cannot be opened is
// still handed over: the caller decides (a snapshot works detached).
std::unique_ptr<CZelDoc> OpenReportFile(const CString& path, CatalogSession& session, BOOL bOpenCatalog = TRUE,
                                        BOOL* pbCatalogOpened = nullptr);

// The header of a report file without opening it as a document.
int ReadReportHeaderFromFile(const CString& path, ReportFileHeader& header, ZelErrorInfo* pError);
// REPORT_FILE_KIND_NO_HEADER when the path is no compound file, else
// ReadReportHeaderFromFile's answer.
int GetReportFileKind(const CString& path, ZelErrorInfo* pError = nullptr);
// Whether the path names a report or a template: it ends with the
// extension of either (in any letter case), or the file there is one.
// Nothing but a report or a template is ever written under such a name.
BOOL IsReportFileName(const CString& path);
// Whether the path's extension (in any letter case) is that of another kind
// of file the program writes: a publication, an export, local data or a
// catalog. A report or a template is never saved under such a name.
BOOL IsOtherFormatFileName(const CString& path);
BOOL IsTemplateFile(const CString& path);
// TRUE when a picture was read.
BOOL ReadReportPreviewFromFile(const CString& path, PreviewPicture& picture);
// The kind; the catalog name when the header had to be read (the summary
// holds none).
int GetReportCatalogNameFromFile(const CString& path, CString& catalogName);
// The start macro the report file keeps (empty when none or unreadable).
CString GetReportStartMacroFromFile(const CString& path);

// The process-wide mark that an interactive open is running (a nested open
// fails at once).
BOOL IsReportOpenRunning();
