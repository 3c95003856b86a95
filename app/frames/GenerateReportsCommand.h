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
