/*
 * Opens the query dialog on the query of a report window. The menu command checks its enabling
 * rule again, fetches the folder list from the application's session and hands both to
 * RunReportQueryDialog, which leaves the editing and the update of the report to
 * QueryDialogDriver.
 */
#include "QueryCommand.h"

#include <memory>

#include "ChildFrame.h"
#include "ColumnMap.h"
#include "ReportPageView.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "AtQCol.h"
#include "app/CatalogSession.h"
#include "app/ReportDocument.h"
#include "app/ZelApp.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtFolder.h"
#include "app/frames/QueryDialogDriver.h"
#include "layout/model/AtFrame.h"
#include "layout/model/AtRepObj.h"
#include "query/mediators/ReportQueryMediator.h"
#include "view/ReportView.h"

bool IsQueryCommand(int nCommand) { return nCommand == ID_QUERY_EDIT; }

bool IsQueryCommandEnabled(ChildFrame* pActive) {
    // The null test comes first because the next one dereferences the window.
    return pActive != nullptr && pActive->Document().GetReport() != nullptr &&
           CZelDoc::IsLayoutEditAllowed();
}

void RunQueryCommand(ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner) {
    if (!IsQueryCommandEnabled(pActive)) return;
    CZelApp* pApp = GetZelApplication();
    // Without an application or an open catalog the root is null and the dialog still runs.
    RunReportQueryDialog(*pActive, pParent, runner, SessionCatalogRoot(pApp != nullptr ? &pApp->Session() : nullptr));
}

AtCatList* SessionCatalogRoot(CatalogSession* pSession) {
    if (pSession == nullptr || !pSession->IsCatalogOpen()) return nullptr;
    AtCatList* pRoot = pSession->Catalog().GetCatList(CATFILE_LOAD_IF_MISSING);
    // The trees show what the active user class may see: its permissions
    // go on the folder list as it stands now (a list read after the class
    // was chosen carries none yet).
    if (pRoot != nullptr) pSession->Catalog().RefreshPermissionCache();
    return pRoot;
}

int RunReportQueryDialog(ChildFrame& window, wxWindow* pParent, IWxModalRunner& runner, AtCatList* pCatalogRoot,
                         int nStartPage) {
    CZelDoc& document = window.Document();
    ReportQueryMediator* pOwn = document.GetQueryFrame();
    // The enabling rule does not look at the query, so an enabled command can still end here, with
    // a message and IDCANCEL.
    if (document.GetReport() == nullptr || pOwn == nullptr || pOwn->GetQuery() == nullptr) {
        ZelMessageBoxById(IDS_QUERY_DIALOG_NO_LIST_QUERY, MB_ICONINFORMATION);
        return IDCANCEL;
    }
    QueryEditRequest request;
    // With a single entry the driver skips its search for a frame by name, and new columns go to
    // the report's data frame or else its insert target.
    request.path.emplace_back(pOwn->GetName(), pOwn->GetQuery());
    request.nStartPage = nStartPage;
    QueryDialogDriver driver(runner, pCatalogRoot);
    return driver.EditQuery(window, request, pParent);
}
