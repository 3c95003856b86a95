#include "PlacementDialogs.h"

#include "ChildFrame.h"
#include "FormatCommand.h"
#include "ReportWindows.h"
#include "ViewQueryCommands.h"
#include "QueryDialogDriver.h"
#include "AtPromptHolder.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"
#include "AtExpr.h"
#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/ZelApp.h"
#include "app/CatalogSession.h"
#include "app/frames/QueryCommand.h"
#include "catalog/model/AtFolder.h"
#include "dialogs/query/ExpressionEditorDialogs.h"
#include "dialogs/query/QueryColumnDialogs.h"
#include "layout/model/AtRepObj.h"
#include "query/AtQuery.h"
#include "query/mediators/ReportQueryMediator.h"

#include <algorithm>
#include <memory>

IWxModalRunner& WindowDialogRunner(ChildFrame& window) {
    static WxModalRunner shown;
    IWxModalRunner* pRunner = window.Windows().ModalRunner();
    return pRunner != nullptr ? *pRunner : shown;
}

BOOL DesktopPlacementDialogs::DefineFrameQuery(AtFrame& frame) {
    return DefinePlacedFrameQuery(m_window, WindowDialogRunner(m_window), frame);
}

BOOL DesktopPlacementDialogs::EditNewObject(AtRepObj& object, int nPage) {
    return RunObjectPropertySheet(m_window, &m_window, WindowDialogRunner(m_window), {&object}, nPage, false) ? TRUE : FALSE;
}

AtExpr* DesktopPlacementDialogs::EditNewCalculation(ReportQueryMediator& query) {
    AtQuery* pQuery = query.GetQuery();
    if (pQuery == nullptr) return nullptr;
    ExpressionEditorSetup setup;
    setup.context.query = pQuery;
    setup.context.hasReportDocument = TRUE;
    // A query whose columns may change offers the catalog's items too.
    CZelApp* pApp = GetZelApplication();
    if (!query.IsColumnListFixed() && query.GetDataSourceKind() != 1 && pApp != nullptr) {
        setup.context.catalogFolders = SessionCatalogRoot(&pApp->Session());
        setup.context.hasCatalog = setup.context.catalogFolders != nullptr;
    }
    // The group of the items: the name of the object whose query it is.
    const auto* pOwner = dynamic_cast<const AtRepObj*>(query.GetReportObject());
    const CString name = pOwner != nullptr ? pOwner->GetName() : CString();
    setup.items = DataItemsFromQueries({{name, pQuery}}, pQuery);
    setup.caption = ZelGetString(IDS_NEW_CALCULATION_CAPTION);
    setup.namingString = IDS_NEW_CALCULATION_CAPTION;
    setup.kind = AtExpr::KindCalculation;
    IWxModalRunner& runner = WindowDialogRunner(m_window);
    CNamedExpressionEditorDlg dialog(&m_window, runner, setup, FALSE);
    if (runner.Run(dialog, "calculation") != wxID_OK) return nullptr;
    return dialog.GetExpression().release();
}

BOOL DesktopPlacementDialogs::AddDataItems(ReportQueryMediator& query, AtFrame* pTarget, std::vector<AtQCol*>& rAdded) {
    rAdded.clear();
    QueryEditRequest request;
    query.CollectQueriesAbove(request.path);
    std::reverse(request.path.begin(), request.path.end());
    // The data page, where the catalog's items are added.
    request.nStartPage = 0;
    request.pFrame = pTarget;
    // The data tool places the new columns where the user clicked.
    request.bLayout = false;
    CZelApp* pApp = GetZelApplication();
    QueryDialogDriver driver(WindowDialogRunner(m_window), SessionCatalogRoot(pApp != nullptr ? &pApp->Session() : nullptr));
    if (driver.EditQuery(m_window, request, &m_window) != IDOK) return FALSE;
    rAdded = driver.GetAddedColumns();
    return TRUE;
}

BOOL DesktopPlacementDialogs::ChooseQueryColumns(ReportQueryMediator& query, bool bNumbersOnly,
                                                 std::vector<AtQCol*>& rChosen) {
    rChosen.clear();
    AtQuery* pQuery = query.GetQuery();
    if (pQuery == nullptr) return FALSE;
    // The placement records the step: choosing changes no query.
    rChosen = querydlg::ChooseQueryColumns(&m_window, WindowDialogRunner(m_window), *pQuery, bNumbersOnly, [] {});
    return rChosen.empty() ? FALSE : TRUE;
}

IPlacementDialogs::PromptChoice DesktopPlacementDialogs::ChooseQueryPrompt(ReportQueryMediator& query,
                                                                           AtPromptHolder& rChosen) {
    AtQuery* pQuery = query.GetQuery();
    if (pQuery == nullptr) return PromptChoice::NoPrompts;
    AtQueryPromptOwner owner(*pQuery);
    PromptManager manager(&owner, kAllPromptTypes, TRUE, TRUE);
    if (!manager.HasPrompts()) return PromptChoice::NoPrompts;
    rChosen = manager.ManagePrompts();
    return rChosen.Get() != nullptr ? PromptChoice::Chosen : PromptChoice::Cancelled;
}
