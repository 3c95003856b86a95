// A report of one catalog table made from a template without a window: the
// Generate Reports dialog's builder, and the road automation's
// GenerateReport takes for one table.
#pragma once

#include <vector>

#include "CString.h"
#include "app/ReportDocument.h"

class AtMeta;
class AtTable;

// The report of a table in a document loaded from a template: the document
// takes the table's display name, the query one column per column (the
// given ones, else all the table's) named by the column's display name,
// and the data frame, when the template has one, a column frame per new
// query column. FALSE when no column could be given.
bool BuildReportFromTable(CZelDoc& doc, AtTable& table, const std::vector<AtMeta*>& columns);

// Loads the template into a new document for the context's catalog
// (1 ready, 0 the file is a plain report, -1 it could not be prepared).
int LoadTemplateAsNewReport(CZelDoc& doc, const CString& templatePath, const CZelDoc::OpenContext& context);

// Saves a generated report, with the template's picture as its preview
// until it is first drawn.
bool SaveGeneratedReport(CZelDoc& doc, const CString& templatePath, const CString& path,
                         const CZelDoc::OpenContext& context);

// The whole road for one table: the template must read as a report,
// template or snapshot and load as a template; the report gets every
// column of the table and is saved to outputPath when that is a usable
// file name, else to the file name made from the table (no folder: the
// current one). An existing file is overwritten. FALSE on failure; the
// path written goes to *pWritten.
bool GenerateReportFromTemplate(AtTable& table, const CString& templatePath, const CString& outputPath,
                                const CZelDoc::OpenContext& context, CString* pWritten = nullptr);
