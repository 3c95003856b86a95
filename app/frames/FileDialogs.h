// The program's file dialogs: the open-report dialog of its own (reports
// and templates; a name typed without its extension takes the type's; the
// reports of other catalogs left out on request), on the common file
// dialog the Save As dialog with the save types the report document
// offers, and the catalog open dialog. Each remembers
// the folder it was left in for the next one.
#pragma once

#include <string>
#include <vector>

#include "app/OpenReportButtons.h"
#include "app/ReportDocumentUi.h"

class IWxModalRunner;
class wxWindow;

// The program's open-report dialog (OpenReportDialog.h), named
// "open-report", in the last folder, with the catalog filter as the user
// last left it (both kept for the next one): false when cancelled. The path
// is the file a chosen shortcut leads to. The extras are the caller's
// (app/OpenReportButtons.h); pbAlternateOpen, when given, tells whether the
// companion program is to open the file.
bool AskOpenReportPath(wxWindow* pParent, IWxModalRunner& runner, std::string& rLastFolder, bool& rbCatalogFilter,
                       std::string& rPath, const OpenReportExtras& extras = {}, bool* pbAlternateOpen = nullptr);
// The same dialog for the reports a prompt or a link reads (reports only,
// in the current folder, the catalog filter off at first; nothing kept).
bool AskReportPath(wxWindow* pParent, IWxModalRunner& runner, std::string& rPath);
// The filter of the Save As types, in the order of the request's kinds
// (the first type of each kind's own filter text; an export filter's is the
// filter's own).
std::string SaveAsFilter(const ReportSaveAsRequest& request);
// Names "save-as": the types the request lists, its proposed name in the
// last folder (else the proposed name's); the chosen type's kind, and a name
// typed without an extension takes the type's; the save-with-data box
// (offered for the report type on an open catalog, unless the governor
// imposes the choice) gives the data choice. False when cancelled.
bool AskSaveAsPath(wxWindow* pParent, IWxModalRunner& runner, const ReportSaveAsRequest& request,
                   std::string& rLastFolder, ReportSaveAsAnswer& rAnswer);
// Names "open-catalog".
bool AskCatalogPath(wxWindow* pParent, IWxModalRunner& runner, std::string& rPath);
