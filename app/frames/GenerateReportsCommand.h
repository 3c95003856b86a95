// Catalog > Generate Reports: the Generate Reports dialog (dialogs/catalog)
// over the open catalog, under the usage monitor's feature 13. Each report
// is a new document loaded from the chosen template, given one query column
// per column of its table with a column frame each in the template's data
// frame, and saved under the output folder without a window.
#pragma once

#include <vector>

#include "app/ReportDocument.h"

class AtMeta;
class AtTable;
class CZelApp;
class IWxModalRunner;
class wxWindow;

// An open catalog.
bool IsGenerateReportsCommandEnabled(CZelApp& app);
void RunGenerateReportsCommand(CZelApp& app, wxWindow* pParent, IWxModalRunner& runner,
                               const CZelDoc::OpenContext& context);

// The report of a table in a document loaded from a template: the document
// takes the table's display name, the query one column per column (the
// given ones, else all the table's) named by the column's display name,
// and the data frame, when the template has one, a column frame per new
// query column. FALSE when no column could be given.
bool BuildReportFromTable(CZelDoc& doc, AtTable& table, const std::vector<AtMeta*>& columns);
