// A report exported through an export filter library, as the document's
// Export automation methods and the Save As dialog ask for it.
//
// Only libraries that the filter scan finds in the filter folder are loaded,
// named by their file name; a path that points elsewhere is refused. The
// filter writes to a temporary file beside the target, which replaces the
// target only when the export succeeded: a failed export leaves an existing
// file as it was and leaves no file of its own.
//
// Failures of the checks raise automation errors (ThrowAutomationError), and
// so does a read-only target (with the system's reason); a failed run
// answers FALSE after the filter's messages, and in a run without windows
// raises IDS_EXPORT_FAILED with the texts of those messages (its caller is
// the only one to tell). A run whose rows a failed fetch ended early (a lost
// connection among them) has failed.
#pragma once

#include "CString.h"
#include "ExportFormatInfo.h"
#include "wintypes.h"

#include <string>

class IExportDocument;

// Export(file name, filter library): the library named by its file name
// (a folder part, if given, must be the filter folder). The filter folder
// is the program's (ExportFilterFolder()); tests name the folder of their
// own filters.
void ExportReport(IExportDocument& document, const char* lpszFileName, const char* lpszLibrary,
                  BOOL* pbSucceeded = nullptr, const std::string& filterFolder = ExportFilterFolder());

// ExportASCII(file name, headings, quotes, delimiter, end of line): the
// delimited-text filter with its automation settings.
void ExportReportAsDelimitedText(IExportDocument& document, const char* lpszFileName, int nHeadings, int nQuotes,
                                 const char* lpszDelimiter, int nLineEnd, BOOL* pbSucceeded = nullptr);

// The document's other exports: each names its filter library by a text of
// the resource (the SQL text, plain text, spreadsheet and data formats, and
// the query definition, which a report over a snapshot cannot give).
void ExportReportAsSql(IExportDocument& document, const char* lpszFileName, BOOL* pbSucceeded = nullptr);
void ExportReportAsText(IExportDocument& document, const char* lpszFileName, BOOL* pbSucceeded = nullptr);
void ExportReportAsSpreadsheetFilter(IExportDocument& document, const char* lpszFileName, BOOL* pbSucceeded = nullptr);
void ExportReportAsData(IExportDocument& document, const char* lpszFileName, BOOL* pbSucceeded = nullptr);
void ExportReportAsQueryDefinition(IExportDocument& document, const char* lpszFileName, BOOL* pbSucceeded = nullptr);
// The Lotus and dBASE formats take one flag of their own, passed to the
// filter's automation entry when given.
void ExportReportAsLotus(IExportDocument& document, const char* lpszFileName, const BOOL* pbFlag,
                         BOOL* pbSucceeded = nullptr);
void ExportReportAsDbase(IExportDocument& document, const char* lpszFileName, const BOOL* pbFlag,
                         BOOL* pbSucceeded = nullptr);
// The report's rows as a hot file; a template has none.
void ExportReportAsHotfile(IExportDocument& document, const char* lpszFileName, BOOL* pbSucceeded = nullptr);

// The export through a loaded library (the caller's dlopen handle, which
// this takes over): the needs-data flag from the library's version block,
// then ExportToFile.
BOOL ExportThroughFilter(IExportDocument& document, const char* lpszFileName, void* hModule,
                         const std::string& libraryPath);

// The checks, the path, and the run into a temporary file renamed over the
// target on success.
BOOL ExportToFile(IExportDocument& document, const char* lpszFileName, void* hModule, BOOL bNeedsData);
