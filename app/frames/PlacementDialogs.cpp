/*
 * Asks the user for what a newly placed object needs: its query, properties, calculation, columns,
 * prompt or file. The query and object dialogs run over m_window through the runner that
 * WindowDialogRunner picks, and a cancelled one comes back as FALSE, null or an empty list, so the
 * caller can give up the placement. The two OLE methods belong together: InsertOleObject stores
 * the file's item storage with the object's picture, and ActivateOleObject reads the item back
 * from there to open it.
 */
#include "PlacementDialogs.h"

#include "InsertObjectDialog.h"
#include "app/AppToolCommands.h"
#include "app/OleFileItem.h"
#include "app/frames/AppCommands.h"
#include "layout/model/AtOleObject.h"
#include "ZelMessageBox.h"

#include <gio/gio.h>
#include <wx/utils.h>

#include <cctype>
#include <filesystem>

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

// The runner set on the report windows comes first; without one, a single static runner serves all
// windows. Being static, it may be returned by reference.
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

// Runs the expression editor for a new calculation on the query. Null means that there is no query
// or the user cancelled.
AtExpr* DesktopPlacementDialogs::EditNewCalculation(ReportQueryMediator& query) {
    AtQuery* pQuery = query.GetQuery();
    if (pQuery == nullptr) return nullptr;
    ExpressionEditorSetup setup;
    setup.context.query = pQuery;
    setup.context.hasReportDocument = TRUE;
    // A query whose columns may change offers the catalog's items too.
    CZelApp* pApp = GetZelApplication();
    // The catalog is offered only when the column list is open to change, the data source kind is
    // not 1 and the application exists. Even then hasCatalog stays off if the session has no
    // catalog root.
    if (!query.IsColumnListFixed() && query.GetDataSourceKind() != 1 && pApp != nullptr) {
        setup.context.catalogFolders = SessionCatalogRoot(&pApp->Session());
        setup.context.hasCatalog = setup.context.catalogFolders != nullptr;
    }
    // The group of the items: the name of the object whose query it is.
    const auto* pOwner = dynamic_cast<const AtRepObj*>(query.GetReportObject());
    // The owner need not be a report object; the cast then gives null and the group's name is
    // empty.
    const CString name = pOwner != nullptr ? pOwner->GetName() : CString();
    setup.items = DataItemsFromQueries({{name, pQuery}}, pQuery);
    setup.caption = ZelGetString(IDS_NEW_CALCULATION_CAPTION);
    setup.namingString = IDS_NEW_CALCULATION_CAPTION;
    setup.kind = AtExpr::KindCalculation;
    IWxModalRunner& runner = WindowDialogRunner(m_window);
    CNamedExpressionEditorDlg dialog(&m_window, runner, setup, FALSE);
    if (runner.Run(dialog, "calculation") != wxID_OK) return nullptr;
    // The dialog gives up its expression here, and the caller becomes the owner.
    return dialog.GetExpression().release();
}

BOOL DesktopPlacementDialogs::AddDataItems(ReportQueryMediator& query, AtFrame* pTarget, std::vector<AtQCol*>& rAdded) {
    // Cleared before anything can fail, so a cancelled dialog leaves no columns from an earlier
    // call.
    rAdded.clear();
    QueryEditRequest request;
    query.CollectQueriesAbove(request.path);
    // The driver takes the path in the reverse of the order in which CollectQueriesAbove gathers
    // it; a change to either order has to be matched here.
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
    // Cancelling and confirming without a column look the same to the caller: both give FALSE and
    // an empty list.
    return rChosen.empty() ? FALSE : TRUE;
}

// Keeps two empty outcomes apart: NoPrompts when there is no query or the manager finds nothing to
// offer, and Cancelled when prompts were offered but none came back. rChosen is assigned only once
// prompts exist.
IPlacementDialogs::PromptChoice DesktopPlacementDialogs::ChooseQueryPrompt(ReportQueryMediator& query,
                                                                           AtPromptHolder& rChosen) {
    AtQuery* pQuery = query.GetQuery();
    if (pQuery == nullptr) return PromptChoice::NoPrompts;
    // Declared before the manager that takes its address, so it is destroyed after it.
    AtQueryPromptOwner owner(*pQuery);
    PromptManager manager(&owner, kAllPromptTypes, TRUE, TRUE);
    if (!manager.HasPrompts()) return PromptChoice::NoPrompts;
    rChosen = manager.ManagePrompts();
    return rChosen.Get() != nullptr ? PromptChoice::Chosen : PromptChoice::Cancelled;
}

namespace {

// The file's extension without its period, in lower case.
std::string LowerExtension(const std::string& path) {
    // For "/tmp/Q1.PNG" extension() gives ".PNG", the period is erased and "png" is returned. A
    // name without an extension gives an empty string, from which nothing may be erased.
    std::string extension = std::filesystem::path(path).extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    // The cast matters for bytes above 127: where char is signed they would be negative, which
    // tolower does not accept.
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

bool IsOwnReportFile(const std::string& path) {
    // Only the file's side is put in lower case, so the two extension strings must be in lower
    // case themselves to match.
    const std::string extension = LowerExtension(path);
    return !extension.empty() &&
           (extension == ZelGetString(IDS_REPORT_EXTENSION) || extension == ZelGetString(IDS_TEMPLATE_EXTENSION));
}

// The desktop's name of the type ("PNG image"), the object's new name.
CString TypeDescription(const std::string& contentType) {
    gchar* pType = g_content_type_from_mime_type(contentType.c_str());
    gchar* pDescription = g_content_type_get_description(pType != nullptr ? pType : contentType.c_str());
    CString name = pDescription != nullptr ? pDescription : contentType.c_str();
    // Freed only after the name has taken the text; g_free accepts null, so the fallback cases
    // need no test.
    g_free(pDescription);
    g_free(pType);
    return name;
}

}  // namespace

// Embeds or links a chosen file in the object. The object is changed only after the last refusal,
// so FALSE leaves it as it was. The size goes from hundredths to tenths of a millimetre by integer
// division: a picture of 2540 by 1279 gives an object of 254 by 127. If either side is not
// positive, the object keeps its size.
BOOL DesktopPlacementDialogs::InsertOleObject(AtOleObject& object, const RECT&) {
    InsertObjectChoice choice;
    if (!ChooseInsertObjectFile(&m_window, WindowDialogRunner(m_window), choice)) return FALSE;
    if (IsOwnReportFile(choice.path)) {
        ZelMessageBoxById(IDS_OLE_INSERT_FAILED, MB_OK | MB_ICONEXCLAMATION, ZelGetString(IDS_INSERT_OBJECT_OWN_REPORT));
        return FALSE;
    }
    std::string why;
    std::shared_ptr<StorageSnapshot> pStorage;
    {
        // The block ends the busy cursor before a message box can appear.
        wxBusyCursor wait;
        pStorage = MakeOleFileItemStorage(choice.path, choice.bLink ? TRUE : FALSE, why);
    }
    if (pStorage == nullptr) {
        ZelMessageBoxById(IDS_OLE_INSERT_FAILED, MB_OK | MB_ICONEXCLAMATION, why.c_str());
        return FALSE;
    }
    OleFileItem item;
    // Must precede the next statement, which moves the storage away and leaves pStorage empty.
    ReadOleFileItem(*pStorage, item);
    const OleItemPicturePtr pPicture = PictureOfItemStorage(std::move(pStorage));
    object.SetItemPicture(pPicture);
    object.SetName(TypeDescription(item.contentType));
    // The picture's own size (hundredths of a millimetre) becomes the
    // object's.
    if (pPicture->himetric.cx > 0 && pPicture->himetric.cy > 0)
        object.SetSize(SIZE{pPicture->himetric.cx / 10, pPicture->himetric.cy / 10});
    return TRUE;
}

void DesktopPlacementDialogs::ActivateOleObject(AtOleObject& object) {
    const OleItemPicturePtr& pPicture = object.GetItemPicture();
    OleFileItem item;
    // An object with no picture, or with a picture that has no stored item, is treated like one
    // whose storage holds no file item.
    const OleFileItemRead read = pPicture != nullptr && pPicture->pItemStorage != nullptr
                                     ? ReadOleFileItem(*pPicture->pItemStorage, item)
                                     : OleFileItemRead::notFileItem;
    if (read == OleFileItemRead::notFileItem) {
        ZelMessageBoxById(IDS_OLE_ITEM_CANNOT_ACTIVATE, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (read == OleFileItemRead::damaged) {
        ZelMessageBoxById(IDS_OLE_ITEM_STORED_DAMAGED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::string path, why;
    // The document's set of opened copies supplies the path for this storage; on failure the
    // reason in why goes into the message and nothing is started.
    if (!m_window.Document().OpenedFileCopies().PathToOpen(pPicture->pItemStorage, item, path, why)) {
        ZelMessageBoxById(IDS_OLE_ITEM_NOT_OPENED, MB_OK | MB_ICONEXCLAMATION, why.c_str());
        return;
    }
    if (!AppProgramStarter().OpenDocument(path))
        ZelMessageBoxById(IDS_OLE_HANDLER_NOT_STARTED, MB_OK | MB_ICONEXCLAMATION, path.c_str());
}
