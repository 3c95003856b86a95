// The report behind a folder that the catalog folders editor generates:
// the user picks a report file, which opens quietly over the catalog in
// use, and its list or grouped query hands over its filters and columns.
#pragma once

#include "dialogs/catalog/model/FoldersEditor.h"

class CatalogSession;
class IWxModalRunner;
class wxWindow;

// The report dialog named "open-report" over pParent; then the chosen file
// opened (its catalog is not opened: the items are read against the
// catalog in use). rQuery keeps the opened report alive.
catdlg::FolderReportOutcome OpenReportForFolder(wxWindow* pParent, IWxModalRunner& runner, CatalogSession& session,
                                                catdlg::FolderReportQuery& rQuery);
