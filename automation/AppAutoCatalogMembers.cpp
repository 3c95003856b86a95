// The application object's members that create a catalog, connect and
// disconnect its database, change its user class, add a table, update it
// from its master catalog, and set the process-wide connection text and the
// audit session record. Each checks its arguments before anything changes;
// the passwords a client hands over are wiped as soon as they were used.
#include "AppAuto.h"

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "AutoErrors.h"
#include "AutoSecrets.h"
#include "AutoVariant.h"
#include "FileLocationPreferences.h"
#include "PrefAccessors.h"
#include "ZelAudit.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/CatalogSession.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/facades/DistributedCatalog.h"
#include "catalog/joins/AtMap.h"
#include "catalog/logon/LogonSqlEnvironment.h"
#include "catalog/metareader/ConnectInfo.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "controls/model/FileAccess.h"
#include "data/sql/Definitions.h"
#include "dialogs/catalog/model/NewCatalogModel.h"
#include "dialogs/catalog/model/TablesAddByName.h"
#include "dialogs/catalog/model/TablesEditModel.h"

namespace fs = std::filesystem;

namespace {

// Error 0 with the text of a message number (the path checks' messages).
[[noreturn]] void RaiseMessage(UINT nMessage) { ThrowAutomationError(0, ZelGetString(nMessage)); }

CString FormatOne(UINT nId, const CString& insert) {
    const char* inserts[1] = {insert.GetString()};
    CString text;
    AfxFormatStrings(text, ZelGetString(nId), inserts, 1);
    return text;
}

// The path argument of CreateCatalog and CreateEmptyCatalog: a text (not
// converted), not empty, a usable file name.
CString NewCatalogPathArgument(const VARIANT& argument, UINT nNotText, UINT nMissing, UINT nEmpty, UINT nUnusable) {
    if (!VariantIsString(argument)) ThrowAutomationError(IsArgumentPresent(&argument) ? nNotText : nMissing);
    CString path;
    GetStringArgument(&argument, &path, 1, TRUE);
    if (path.IsEmpty()) ThrowAutomationError(nEmpty);
    // The file name part is at most 259 characters, and so is the path.
    const std::string name = fs::path(path.GetString()).filename().string();
    if (path.GetLength() >= 260 || name.empty() || path.Find('*') >= 0 || path.Find('?') >= 0)
        ThrowAutomationError(nUnusable);
    return path;
}

// The kind argument: 0 to 3 (omitted 0).
int NewCatalogKindArgument(const VARIANT& argument, int nPosition, UINT nRange, UINT nNotNumber) {
    if (!IsArgumentPresent(&argument)) return 0;
    long nKind = 0;
    if (!GetLongArgument(&argument, &nKind, nPosition, FALSE)) ThrowAutomationError(nNotNumber);
    if (nKind < 0 || nKind > 3) ThrowAutomationError(nRange);
    return static_cast<int>(nKind);
}

// The catalog extension (a path with another one fails), a bare name in
// the catalog folder (else the program's folder), and a file that may be
// made there: the path is rewritten in place, else error 0 with the reason.
void ValidateNewCatalogPath(CString& path) {
    const CString extension = catdlg::CatalogFileExtension();
    fs::path p(path.GetString());
    if (path.Find('.') >= 0) {
        if (CString(p.extension().string().c_str()).CompareNoCase(extension) != 0) RaiseMessage(IDS_AUTO_NEWCAT_EXTENSION);
    } else {
        p += extension.GetString();
    }
    if (!p.has_parent_path()) {
        CString folder = PrefGetCatalogDirectory();
        if (folder.IsEmpty()) folder = fs::read_symlink("/proc/self/exe").parent_path().string().c_str();
        p = fs::path(folder.GetString()) / p;
    }
    path = fs::absolute(p).lexically_normal().string().c_str();
    switch (GetFileAccessState(path)) {
        case kFileNotFound: return;
        case kFilePathNotFound: RaiseMessage(IDS_AUTO_NEWCAT_NO_FOLDER);
        case kFileNotOpenable: RaiseMessage(IDS_AUTO_NEWCAT_NO_ACCESS);
        case kFileFree: RaiseMessage(IDS_AUTO_NEWCAT_EXISTS);
        case kFileInUse: RaiseMessage(IDS_AUTO_NEWCAT_IN_USE);
        default: ThrowAutomationError(0, "");
    }
}

// An empty catalog in the session's catalog object, left open with its
// creator class active: a metadata root, a map, the default user classes
// of the kind (1 to 4) and an empty folder tree, saved once.
void InitializeNewCatalog(CatFile& catalog, const CString& path, int nKind) {
    if (!catalog.Create(path)) RaiseMessage(IDS_AUTO_NEWCAT_NOT_CREATED);
    catalog.SetRoot(new AtRoot);
    catalog.SetMap(new AtMap);
    auto* pAdmin = new AtCatalogAdmin;
    pAdmin->CreateDefaultProfiles(nKind);
    catalog.SetCatalogAdmin(pAdmin);
    auto* pList = new AtCatList;
    catalog.SetCatList(pList);
    if (!catalog.Save()) RaiseMessage(IDS_AUTO_NEWCAT_NOT_SAVED);
    pList->SetTimeStamp(catalog.GetCreateTime());
    pAdmin->SetActiveProfile(AtCatalogAdmin::CreatorName(), "");
}

// What the new catalog's database set-up asks: the logon the client gave,
// and no tables (a client adds them with AddTable).
class AutomationNewCatalogUi : public catdlg::INewCatalogUi {
public:
    AutomationNewCatalogUi(const CString& user, const CString& password) : m_user(user), m_password(password) {}
    ~AutomationNewCatalogUi() override { WipeAutomationText(m_password); }
    BOOL AskDatabaseLogon(const ConnectInfo&, CString& user, CString& password) override {
        user = m_user;
        password = m_password;
        return TRUE;
    }
    BOOL EditRetrieveConditions(RetrConditions&, const MetaDataFeatures&) override { return TRUE; }
    BOOL RunTablesDialog(catdlg::EditTablesModel& model) override {
        m_bConnected = TRUE;
        return model.Apply();
    }
    BOOL WasConnected() const { return m_bConnected; }

private:
    CString m_user;
    CString m_password;
    BOOL m_bConnected = FALSE;
};

// The tables model asks nothing of a client: a logon that needs asking
// fails.
class SilentTablesUi : public catdlg::ITablesEditUi {
public:
    BOOL AskDatabaseLogon(const ConnectInfo&, CString&, CString&) override { return FALSE; }
    BOOL EditRetrieveConditions(RetrConditions&, const MetaDataFeatures&) override { return TRUE; }
};

}  // namespace

void WipeAutomationText(CString& text) {
    const int nLength = text.GetLength();
    if (nLength > 0) {
        char* p = text.GetBuffer(nLength);
        explicit_bzero(p, static_cast<size_t>(nLength));
        text.ReleaseBuffer(0);
    }
    text.Empty();
}

void CAppAuto::ConnectDatabase(DispatchCall& call) {
    AutomationMemberScope scope;
    CatalogSession& session = m_host.Session();
    if (!session.IsCatalogOpen()) ThrowAutomationError(IDS_AUTO_NO_CATALOG_OPEN);
    ILogonSqlEnvironment* pEnvironment = GetLogonSqlEnvironment();
    if (session.IsDatabaseConnected() || (pEnvironment != nullptr && pEnvironment->IsDatabaseAttached()))
        ThrowAutomationError(IDS_AUTO_DATABASE_ALREADY_CONNECTED);
    CString user;
    WipedText password;
    GetStringArgument(&call.Arg(0), &user, 1, TRUE);
    GetStringArgument(&call.Arg(1), &password.text, 2, TRUE);
    BOOL bIncomplete = FALSE;
    int nCode = 0;
    if (session.ConnectDatabaseWithLogon(user, password.text, bIncomplete, nCode)) return;
    if (bIncomplete) ThrowAutomationError(IDS_AUTO_DATABASE_LOGON_INCOMPLETE);
    if (nCode == -93)
        ThrowAutomationError(IDS_AUTO_DATABASE_ATTACH_REFUSED,
                             FormatOne(IDS_AUTO_DATABASE_ATTACH_REFUSED, ZelGetString(IDS_LOGON_REFUSED)));
    if (nCode == -18)
        ThrowAutomationError(IDS_AUTO_DATABASE_ATTACH_REFUSED,
                             FormatOne(IDS_AUTO_DATABASE_ATTACH_REFUSED, ZelGetString(IDS_DATABASE_NOT_FOUND)));
    ThrowAutomationError(IDS_AUTO_DATABASE_NOT_ATTACHED);
}

void CAppAuto::DisconnectDatabase(DispatchCall&) {
    AutomationMemberScope scope;
    m_host.Session().OnDisconnectDatabase();
}

void CAppAuto::UpdateCatalog(DispatchCall&) {
    AutomationMemberScope scope;
    UpdateOpenCatalogFromMaster(m_host.Session());
}

void UpdateOpenCatalogFromMaster(CatalogSession& session) {
    if (!session.IsCatalogOpen()) ThrowAutomationError(IDS_AUTO_NO_CATALOG_OPEN);
    AtCatalogAdmin* pAdmin = session.Catalog().GetCatalogAdmin();
    if (pAdmin == nullptr || pAdmin->GetMasterCatalogPath().IsEmpty()) ThrowAutomationError(IDS_AUTO_NO_MASTER_CATALOG);
    switch (session.UpdateFromMasterCatalog(pAdmin, TRUE)) {
        case CATALOG_UPDATE_DONE: return;
        case 3: ThrowAutomationError(IDS_AUTO_UPDATE_MASTER_MISSING);
        case 4: ThrowAutomationError(IDS_AUTO_UPDATE_MASTER_UNREADABLE);
        case 5: ThrowAutomationError(IDS_AUTO_UPDATE_NOT_SAVED);
        default: ThrowAutomationError(IDS_AUTO_UPDATE_FAILED);
    }
}

void CAppAuto::ChangeUserClass(DispatchCall& call) {
    AutomationMemberScope scope;
    CatalogSession& session = m_host.Session();
    if (!session.IsCatalogOpen()) ThrowAutomationError(IDS_AUTO_NO_CATALOG_OPEN);
    CString userClass;
    WipedText classPassword;
    CString dbUser;
    WipedText dbPassword;
    GetStringArgument(&call.Arg(0), &userClass, 1, TRUE);
    GetStringArgument(&call.Arg(1), &classPassword.text, 2, TRUE);
    GetStringArgument(&call.Arg(2), &dbUser, 3, TRUE);
    GetStringArgument(&call.Arg(3), &dbPassword.text, 4, TRUE);
    // Without the flag the database stays as it is: connected after the
    // change when it was connected before.
    BOOL bConnect = session.IsDatabaseConnected() ? TRUE : FALSE;
    GetBoolArgument(&call.Arg(4), &bConnect, 5, TRUE);
    // Argument 6 is accepted and not used.
    if (userClass.IsEmpty()) ThrowAutomationError(IDS_AUTO_EMPTY_USER_CLASS);
    if (!session.ChangeUserClassWithLogon(userClass, classPassword.text, dbUser, dbPassword.text, bConnect,
                                          VARIANT::Missing()))
        ThrowAutomationError(IDS_AUTO_USER_CLASS_NOT_CHANGED);
    call.result = VARIANT::Bool(TRUE);
}

void CAppAuto::ChangeAuthenticatedUserClass(DispatchCall& call) {
    CString userClass;
    BOOL bConnect = FALSE;
    GetStringArgument(&call.Arg(0), &userClass, 1, TRUE);
    GetBoolArgument(&call.Arg(1), &bConnect, 2, TRUE);
    call.result = VARIANT::Bool(m_host.Session().ChangeToGrantedUserClass(userClass, bConnect));
}

void CAppAuto::CreateCatalog(DispatchCall& call) {
    CString path = NewCatalogPathArgument(call.Arg(0), IDS_AUTO_NEWCAT_PATH_NOT_TEXT, IDS_AUTO_NEWCAT_PATH_MISSING,
                                          IDS_AUTO_NEWCAT_PATH_EMPTY, IDS_AUTO_NEWCAT_PATH_UNUSABLE);
    ValidateNewCatalogPath(path);
    const VARIANT& database = call.Arg(1);
    if (!VariantIsString(database))
        ThrowAutomationError(IsArgumentPresent(&database) ? IDS_AUTO_NEWCAT_DATABASE_NOT_TEXT
                                                          : IDS_AUTO_NEWCAT_DATABASE_MISSING);
    CString databaseName;
    GetStringArgument(&database, &databaseName, 2, TRUE);
    if (databaseName.IsEmpty()) ThrowAutomationError(IDS_AUTO_NEWCAT_DATABASE_EMPTY);
    const int nKind = NewCatalogKindArgument(call.Arg(2), 3, IDS_AUTO_NEWCAT_KIND_RANGE, IDS_AUTO_NEWCAT_KIND_NOT_NUMBER);
    CString dbUser;
    WipedText dbPassword;
    const VARIANT& userArgument = call.Arg(3);
    if (IsArgumentPresent(&userArgument)) {
        if (!VariantIsString(userArgument)) ThrowAutomationError(IDS_AUTO_NEWCAT_USER_NOT_TEXT);
        GetStringArgument(&userArgument, &dbUser, 4, TRUE);
        if (dbUser.IsEmpty()) ThrowAutomationError(IDS_AUTO_NEWCAT_USER_EMPTY);
    }
    const VARIANT& passwordArgument = call.Arg(4);
    if (IsArgumentPresent(&passwordArgument)) {
        if (!VariantIsString(passwordArgument)) ThrowAutomationError(IDS_AUTO_NEWCAT_PASSWORD_NOT_TEXT);
        GetStringArgument(&passwordArgument, &dbPassword.text, 5, TRUE);
        if (dbPassword.text.IsEmpty()) ThrowAutomationError(IDS_AUTO_NEWCAT_PASSWORD_EMPTY);
    }
    CatalogSession& session = m_host.Session();
    if (session.IsCatalogOpen()) ThrowAutomationError(IDS_AUTO_NEWCAT_CATALOG_OPEN);
    // The definition is looked up first: a catalog is made only for a
    // database that can be reached.
    std::unique_ptr<ConnectInfo> pDefinition(CreateConnectInfoFromDefinition(databaseName));
    if (pDefinition == nullptr) RaiseMessage(IDS_AUTO_NEWCAT_NO_DEFINITION);
    catdlg::NewCatalogRequest request;
    request.path = path;
    request.databaseName = databaseName;
    request.nKindIndex = nKind;
    request.bSelectTables = TRUE;
    AutomationNewCatalogUi ui(dbUser, dbPassword.text);
    // The catalog is built beside the target and takes its name only when
    // complete: a failure leaves no file.
    if (!catdlg::CreateNewCatalog(session.Catalog(), request, ui))
        RaiseMessage(ui.WasConnected() ? IDS_AUTO_NEWCAT_DATABASE_NOT_ADDED : IDS_AUTO_NEWCAT_NOT_CONNECTED);
    session.TakeNewCatalog();
    call.result = VARIANT::Bool(TRUE);
}

void CAppAuto::CreateEmptyCatalog(DispatchCall& call) {
    CatalogSession& session = m_host.Session();
    if (session.IsCatalogOpen()) ThrowAutomationError(IDS_AUTO_EMPTYCAT_CATALOG_OPEN);
    CString path = NewCatalogPathArgument(call.Arg(0), IDS_AUTO_EMPTYCAT_PATH_NOT_TEXT, IDS_AUTO_EMPTYCAT_PATH_MISSING,
                                          IDS_AUTO_EMPTYCAT_PATH_EMPTY, IDS_AUTO_EMPTYCAT_PATH_UNUSABLE);
    ValidateNewCatalogPath(path);
    const int nKind =
        NewCatalogKindArgument(call.Arg(1), 2, IDS_AUTO_EMPTYCAT_KIND_RANGE, IDS_AUTO_EMPTYCAT_KIND_NOT_NUMBER);
    InitializeNewCatalog(session.Catalog(), path, nKind + 1);
    session.TakeNewCatalog();
    call.result = VARIANT::Bool(TRUE);
}

void CAppAuto::AddTable(DispatchCall& call) {
    AutomationMemberScope scope;
    CString database;
    CString catalogLevel;
    CString schemaLevel;
    CString table;
    GetStringArgument(&call.Arg(0), &database, 1, TRUE);
    GetStringArgument(&call.Arg(1), &catalogLevel, 2, TRUE);
    GetStringArgument(&call.Arg(2), &schemaLevel, 3, TRUE);
    GetStringArgument(&call.Arg(3), &table, 4, TRUE);
    CatalogSession& session = m_host.Session();
    if (!session.IsCatalogOpen()) ThrowAutomationError(IDS_AUTO_NO_CATALOG_OPEN);
    if (session.Catalog().IsOpenedReadOnly()) ThrowAutomationError(IDS_AUTO_CATALOG_OPEN_READ_ONLY);
    if (database.IsEmpty()) ThrowAutomationError(IDS_AUTO_NO_DATABASE_NAME);
    if (table.IsEmpty()) ThrowAutomationError(IDS_AUTO_NO_TABLE_NAME);
    SilentTablesUi ui;
    catdlg::EditTablesModel model(session.Catalog(), &ui);
    const BOOL bAdded = model.AttachDatabase(FALSE, nullptr, catdlg::TABLES_TREE_BY_NAME) &&
                        catdlg::AddTableByName(model, database, catalogLevel, schemaLevel, table);
    if (!bAdded) {
        const char* inserts[4] = {database.GetString(), catalogLevel.GetString(), schemaLevel.GetString(),
                                  table.GetString()};
        CString text;
        AfxFormatStrings(text, ZelGetString(IDS_AUTO_TABLE_NOT_ADDED), inserts, 4);
        ThrowAutomationError(IDS_AUTO_TABLE_NOT_ADDED, text);
    }
    call.result = VARIANT::Bool(TRUE);
}

void CAppAuto::SetDBConnection(DispatchCall& call) {
    AutomationMemberScope scope;
    CString text;
    GetStringArgument(&call.Arg(0), &text, 1, TRUE);
    // An empty text switches the connection text off.
    SetDefinitionOverride(text);
}

void CAppAuto::SetSRID(DispatchCall& call) {
    AutomationMemberScope scope;
    CString id;
    GetStringArgument(&call.Arg(0), &id, 1, TRUE);
    ZelAuditLogSetSessionId(id.GetString());
}
