/*
 * Edits the tables of a catalog through a working tree and writes the result back in one step.
 * AttachDatabase must come first: it notes the connection found at the start, opens the one needed
 * and fills m_reader, the source side, and m_tree, the catalog side. The Add, Remove and Rename
 * methods then work on m_tree, while InsertLevel and RemoveLevel change the catalog's objects at
 * once and rebuild the tree. Apply deletes, creates and updates objects from the tree and saves;
 * Cancel brings the connection back. A temporary database object serves the connection while the
 * catalog has no database of its own.
 */
#include "TablesEditModel.h"

#include "NotBuilt.h"
#include "NativePath.h"
#include "PrefAccessors.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/facades/EditTablesFacade.h"
#include "catalog/logon/LogonSqlEnvironment.h"
#include "catalog/metareader/ConnectInfo.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "query/QuerySnapshotTable.h"

#include <cstring>
#include <filesystem>

namespace catdlg {

namespace {

BOOL IsLocalDataDefinition(const ConnectInfo& definition) {
    return CString(definition.GetCode()) == AtTblParent::GetLocalDataCode();
}

// The catalog must be the one in use while the facades work on it.
class CatalogInUse {
public:
    // A scope is opened when another catalog is current, and left empty when this one already is.
    // It ends with the object, so callers keep a named local for as long as the facade works.
    explicit CatalogInUse(CatFile& catalog) : m_scope(GetCurrentCatFile() == &catalog ? nullptr : &catalog) {}

private:
    struct Scope {
        explicit Scope(CatFile* p) : m_p(p != nullptr ? std::make_unique<OpenCatalogScope>(p) : nullptr) {}
        std::unique_ptr<OpenCatalogScope> m_p;
    } m_scope;
};

void ShowAttachFailure(int nCode) {
    // Other codes show nothing. That includes 0, which is what remains when the user cancelled the
    // logon question and no attach was tried.
    if (nCode == -93) ZelMessageBoxById(IDS_LOGON_REFUSED, MB_OK | MB_ICONSTOP);
    else if (nCode == -18) ZelMessageBoxById(IDS_DATABASE_NOT_FOUND, MB_OK | MB_ICONSTOP);
}

// A password's characters cleared before its text goes.
void WipeSecret(CString& text) {
    const int nLength = text.GetLength();
    if (nLength <= 0) return;
    char* p = text.GetBuffer(nLength);
    // Unlike a plain memset, explicit_bzero is not dropped by the optimizer when the buffer is not
    // read again. The length is set to zero afterwards, so the clearing must use the length taken
    // before.
    explicit_bzero(p, static_cast<size_t>(nLength));
    text.ReleaseBuffer(0);
}

// META_KIND_LEVEL falls to the default: its place in the hierarchy is not settled yet.
int LevelKindOfNode(int nKind) {
    switch (nKind) {
        case META_KIND_LOCAL_FOLDER: return AT_LEVEL_LOCAL_FOLDER;
        case META_KIND_CATALOG: return AT_LEVEL_CATALOG;
        case META_KIND_SCHEMA: return AT_LEVEL_SCHEMA;
        default: return AT_LEVEL_UNSETTLED;
    }
}

}  // namespace

EditTablesModel::EditTablesModel(CatFile& catalog, ITablesEditUi* pUi) : m_catalog(catalog), m_pUi(pUi) {}

// The start password is kept for the model's whole life, since SwitchDatabase may need it as late
// as Cancel.
EditTablesModel::~EditTablesModel() { WipeSecret(m_startPassword); }

AtRoot* EditTablesModel::Root() const { return m_catalog.GetRoot(CATFILE_LOAD_IF_MISSING); }

// ---- attach ---------------------------------------------------------------------

BOOL EditTablesModel::AttachDefinition(const ConnectInfo& definition, const char* lpszUser, const char* lpszPassword) {
    ILogonSqlEnvironment* pEnv = GetLogonSqlEnvironment();
    if (pEnv == nullptr) return FALSE;
    // The catalog's own database object is attached when there is one. Otherwise a temporary one
    // is made from the definition and owned by the model, so the catalog stays unchanged until
    // Apply.
    AtDBase* pDatabase = Root() != nullptr ? Root()->GetDatabase() : nullptr;
    if (pDatabase == nullptr) {
        m_pTemporaryDatabase = std::make_unique<AtDBase>(definition.GetLogical(), definition.GetPhysical(),
                                                         definition.GetHost(), definition.GetCode(),
                                                         definition.GetSecurity(), nullptr);
        pDatabase = m_pTemporaryDatabase.get();
    }
    CString user(lpszUser != nullptr ? lpszUser : "");
    CString password(lpszPassword != nullptr ? lpszPassword : "");
    // An empty string counts as given, a null pointer does not. With user "" and password null the
    // question is skipped and the attach goes ahead with both empty; with both null the definition
    // decides whether to ask.
    const BOOL bGiven = lpszUser != nullptr || lpszPassword != nullptr;
    if (!bGiven && (definition.AsksFor(0) || definition.AsksFor(1))) {
        if (m_pUi == nullptr || !m_pUi->AskDatabaseLogon(definition, user, password)) return FALSE;
    }
    int nCode = 0;
    const BOOL bOk = pEnv->AttachDatabase(nullptr, pDatabase, user, password, &nCode);
    // The password was only needed for the attach.
    password.Empty();
    if (!bOk) {
        ShowAttachFailure(nCode);
        return FALSE;
    }
    // Cancel reads this flag to know that the connection is the model's to undo.
    m_bAttachedHere = TRUE;
    return TRUE;
}

// The folder is checked first, then its files, then the engine, so a missing or empty folder is
// told to the user before the connection is touched.
BOOL EditTablesModel::AttachLocalData(const ConnectInfo& definition) {
    const CString folder = definition.GetPhysical();
    std::error_code ec;
    // The error_code overload answers false on a file system error instead of throwing, so an
    // unreadable path is reported like a missing folder.
    if (folder.IsEmpty() || !std::filesystem::is_directory(ZelNativePath(folder.GetString()), ec)) {
        ZelMessageBoxById(IDS_LOCAL_FOLDER_MISSING, MB_OK | MB_ICONINFORMATION, folder.GetString());
        return FALSE;
    }
    MetaDataReader files;
    const MetaRecordList* pFiles = files.ReadLocalFiles(folder, FALSE);
    if (pFiles == nullptr || pFiles->empty()) {
        ZelMessageBoxById(IDS_LOCAL_FOLDER_EMPTY, MB_OK | MB_ICONINFORMATION, folder.GetString());
        return FALSE;
    }
    ILogonSqlEnvironment* pEnv = GetLogonSqlEnvironment();
    if (pEnv == nullptr) return FALSE;
    // A database connection reads local data files as well.
    if (pEnv->IsDatabaseAttached()) return TRUE;
    if (!pEnv->AttachHotFile(TRUE)) return FALSE;
    m_bAttachedHere = TRUE;
    return TRUE;
}

// The source is chosen in this order: the catalog's own database, then its local-data level if no
// definition was passed, then the passed definition. A catalog with its own database therefore
// ignores pDefinition, while one with local data files gives way to it. On FALSE m_bAttached stays
// off.
BOOL EditTablesModel::AttachDatabase(BOOL bAutoRetrieve, const ConnectInfo* pDefinition, int nTreeMode,
                                     const char* lpszUser, const char* lpszPassword) {
    m_bAutoRetrieveRequest = bAutoRetrieve;
    ILogonSqlEnvironment* pEnv = GetLogonSqlEnvironment();
    // The state found here is the one Cancel returns to, so it must be noted before an attach
    // below changes it.
    m_bWasAttached = pEnv != nullptr && pEnv->IsDatabaseAttached();
    m_bWasHotFile = pEnv != nullptr && pEnv->IsHotFileAttached();
    if (m_bWasAttached) {
        ILogonSqlEnvironment::LogonState state = pEnv->GetLogonState();
        // The running logon is kept so that SwitchDatabase can come back to this database without
        // asking again.
        m_startUser = state.user;
        m_startPassword = state.password;
        WipeSecret(state.password);
    }
    m_bAttached = FALSE;
    AtRoot* pRoot = Root();
    if (pRoot == nullptr) return FALSE;

    if (AtDBase* pDatabase = pRoot->GetDatabase()) {
        m_reader.GetConditions().Copy(pDatabase->GetRetrConditions());
        std::unique_ptr<ConnectInfo> pStored(CreateConnectInfo(*pDatabase));
        // The definition registered under the database's name is preferred; the one built from the
        // catalog's stored values serves when there is none.
        m_pInitialDefinition.reset(CreateConnectInfoFromDefinition(pDatabase->GetName()));
        // A catalog from another computer: its own definition serves, and
        // the registry is left alone (it is shared by every catalog).
        if (!m_pInitialDefinition) m_pInitialDefinition = std::move(pStored);
        // A connection that is already open is taken over as it is, and the given user and
        // password are then not used.
        if (!m_bWasAttached && !AttachDefinition(*m_pInitialDefinition, lpszUser, lpszPassword)) return FALSE;
    } else if (AtTblParent* pLocal = pRoot->GetLocalDatabase(); pLocal != nullptr && pDefinition == nullptr) {
        // A catalog of local data files: its folder's definition, else the
        // one stored with the level.
        m_pInitialDefinition.reset(CreateConnectInfoFromDefinition(pLocal->GetName()));
        if (!m_pInitialDefinition)
            m_pInitialDefinition = std::make_unique<ConnectInfo>(pLocal->GetName(), pLocal->GetPhysical(), pLocal->GetHost(),
                                                                 AtTblParent::GetLocalDataCode(), pLocal->GetSecurity());
        if (!AttachLocalData(*m_pInitialDefinition)) return FALSE;
    } else if (pDefinition != nullptr && IsLocalDataDefinition(*pDefinition)) {
        if (!AttachLocalData(*pDefinition)) return FALSE;
    } else if (pDefinition != nullptr) {
        if (!AttachDefinition(*pDefinition, lpszUser, lpszPassword)) return FALSE;
    } else {
        return FALSE;
    }

    m_bAttached = TRUE;
    // Old records go before the features are read, since they were listed under the features of
    // the earlier connection.
    m_reader.FreeRecords();
    m_reader.ReadFeatures();
    // The catalog's own definition wins over the one passed in, matching the order in which the
    // source was chosen above.
    const ConnectInfo* pUsed = m_pInitialDefinition ? m_pInitialDefinition.get() : pDefinition;
    m_databaseName = pUsed != nullptr ? pUsed->GetLogical() : "";
    // The list is read up front only for the dialog and with the edit option on. In other cases it
    // stays empty until RetrieveSource or AddAllTables reads it.
    if (PrefGetEditOption() != 0 && nTreeMode == TABLES_TREE_DIALOG) {
        // A local-data definition lists its folder's files, not the engine.
        CString folder;
        if (GetSourceFolder(&folder)) m_reader.ReadLocalFiles(folder, FALSE);
        else m_reader.ReadTree(FALSE);
    }
    // AddAllTables builds the working tree itself, after its own read, so that mode skips it here.
    if (nTreeMode != TABLES_TREE_ADD_ALL) m_tree.RebuildFrom(pRoot);
    m_nJoinMode = TABLES_JOIN_NONE;
    return TRUE;
}

BOOL EditTablesModel::TakeAutoRetrieveRequest() {
    // The request is handed out once: it is cleared whatever the answer, so a second call gives
    // FALSE. With the edit option on the answer is FALSE as well, because the list does not wait
    // for a retrieve step then.
    const BOOL bRequest = m_bAutoRetrieveRequest && PrefGetEditOption() == 0;
    m_bAutoRetrieveRequest = FALSE;
    return bRequest;
}

// ---- another database definition ---------------------------------------------------

BOOL EditTablesModel::SelectDatabase(const ConnectInfo& definition, MetaTreeNode* pNode) {
    const CString name = definition.GetLogical();
    if (IsLocalDataDefinition(definition)) {
        // Its files are read by the local engine or the connection in use.
        m_databaseName = name;
        m_reader.FreeRecords();
        if (PrefGetEditOption() != 0) m_reader.ReadLocalFiles(definition.GetPhysical(), FALSE);
    } else {
        // The source name and the records change only after the switch worked, so a refused logon
        // leaves both as they were.
        if (!SwitchDatabase(definition)) return FALSE;
        m_databaseName = name;
        m_reader.FreeRecords();
        m_reader.ReadFeatures();
        if (PrefGetEditOption() != 0) m_reader.ReadTree(FALSE);
        // With no node given, the tree's first database takes the new name. The local-data branch
        // has no such fallback: there only a node passed by the caller is renamed.
        if (pNode == nullptr) pNode = m_tree.FirstDatabase();
    }
    if (pNode != nullptr) {
        pNode->Rename(name, nullptr);
        pNode->SetDefinitionName(name);
    }
    return TRUE;
}

// Moves the connection to another definition, or puts everything back. The old definition and
// logon state are saved before the attach, because a failure must restore the database object, the
// logon and the connection, in that order.
BOOL EditTablesModel::SwitchDatabase(const ConnectInfo& definition) {
    ILogonSqlEnvironment* pEnv = GetLogonSqlEnvironment();
    AtRoot* pRoot = Root();
    if (pEnv == nullptr || pRoot == nullptr) return FALSE;
    AtDBase* pDatabase = pRoot->GetDatabase();
    // Three cases follow: the catalog's own database, the temporary one of an earlier attach, or
    // none, in which case a temporary one is made and dropped again on failure.
    if (pDatabase == nullptr) pDatabase = m_pTemporaryDatabase.get();
    std::unique_ptr<ConnectInfo> pOld;
    const BOOL bMadeTemporary = pDatabase == nullptr;
    if (bMadeTemporary) {
        m_pTemporaryDatabase = std::make_unique<AtDBase>(definition.GetLogical(), definition.GetPhysical(),
                                                         definition.GetHost(), definition.GetCode(),
                                                         definition.GetSecurity(), nullptr);
        pDatabase = m_pTemporaryDatabase.get();
    } else {
        // The same name on a live connection needs no work. The names are compared with case here,
        // and the test must precede SetDefinition, which would make them equal.
        if (pDatabase->GetName() == definition.GetLogical() && pEnv->IsDatabaseAttached()) return TRUE;
        // Taken before SetDefinition overwrites the object, this copy is what the failure path
        // writes back.
        pOld.reset(CreateConnectInfo(*pDatabase));
        SetDefinition(*pDatabase, definition);
    }
    const BOOL bHadDatabase = pEnv->IsDatabaseAttached();
    const BOOL bHadHotFile = pEnv->IsHotFileAttached();
    ILogonSqlEnvironment::LogonState state = pEnv->GetLogonState();

    // The database attached at the start takes its logon again; another
    // one is asked for when its definition wants it.
    const BOOL bStartDatabase = m_bWasAttached && m_pInitialDefinition &&
                                definition.GetLogical() == CString(m_pInitialDefinition->GetLogical());
    CString user = bStartDatabase ? m_startUser : CString();
    CString password = bStartDatabase ? m_startPassword : CString();
    BOOL bOk = TRUE;
    // A cancelled question, or no user interface to ask with, ends in the failure path with nCode
    // still 0, so the user sees no message.
    if (!bStartDatabase && (definition.AsksFor(0) || definition.AsksFor(1)))
        bOk = m_pUi != nullptr && m_pUi->AskDatabaseLogon(definition, user, password);
    int nCode = 0;
    if (bOk) bOk = pEnv->AttachDatabase(nullptr, pDatabase, user, password, &nCode);
    // The password is cleared on success and on failure alike, right after its one use.
    WipeSecret(password);
    if (bOk) {
        WipeSecret(state.password);
        m_reader.FreeRecords();
        m_reader.ReadFeatures();
        m_bAttachedHere = TRUE;
        // Coming back to the start database clears the flag, so Cancel then has nothing left to
        // switch.
        m_bSwitched = !bStartDatabase;
        return TRUE;
    }
    ShowAttachFailure(nCode);
    // What was there before comes back.
    if (bMadeTemporary) m_pTemporaryDatabase.reset();
    else if (pOld) SetDefinition(*pDatabase, *pOld);
    // The logon state goes back before the old connection is opened again. A database object made
    // in this call is gone by now, so in that case the local engine is started if something was
    // attached before.
    pEnv->SetLogonState(state);
    if (bHadDatabase && !bMadeTemporary) pEnv->AttachDatabase(nullptr, pDatabase, state.user, state.password, nullptr);
    else if (bHadHotFile || bHadDatabase) pEnv->AttachHotFile(TRUE);
    // This has to follow the attach above, which still needs the saved password.
    WipeSecret(state.password);
    // The reader's features must describe the connection that is open now, not the one that was
    // tried.
    m_reader.ReadFeatures();
    return FALSE;
}

void EditTablesModel::ReturnToLocalData() {
    AtRoot* pRoot = Root();
    // A catalog with its own database has nothing to return to, so the call does nothing there.
    if (pRoot == nullptr || pRoot->GetDatabase() != nullptr) return;
    if (ILogonSqlEnvironment* pEnv = GetLogonSqlEnvironment()) pEnv->AttachHotFile(TRUE);
    // The connection moves to the local engine before this object goes, because the attach was
    // given a pointer to it.
    m_pTemporaryDatabase.reset();
    m_bSwitched = FALSE;
    m_reader.FreeRecords();
    m_reader.ReadFeatures();
    if (m_pInitialDefinition) m_databaseName = m_pInitialDefinition->GetLogical();
}

// ---- the source -------------------------------------------------------------------

BOOL EditTablesModel::UseDatabaseSource() {
    // TRUE means the source changed and the list was emptied, so the caller has to fill it again.
    // Choosing the source already in use gives FALSE and keeps the list.
    if (!m_bFolderSource) return FALSE;
    m_bFolderSource = FALSE;
    m_reader.FreeRecords();
    return TRUE;
}

BOOL EditTablesModel::UseFolderSource() {
    if (m_bFolderSource) return FALSE;
    m_bFolderSource = TRUE;
    m_reader.FreeRecords();
    return TRUE;
}

BOOL EditTablesModel::GetSourceFolder(CString* pFolder) const {
    if (m_bFolderSource) {
        if (pFolder != nullptr) *pFolder = m_sourceFolder;
        return TRUE;
    }
    // Without a folder source the answer depends on the definition registered under the current
    // source name. A missing definition counts as no folder. Passing null for pFolder merely asks
    // the question, as AddTables does.
    std::unique_ptr<ConnectInfo> pDefinition(CreateConnectInfoFromDefinition(m_databaseName));
    if (!pDefinition || !IsLocalDataDefinition(*pDefinition)) return FALSE;
    if (pFolder != nullptr) *pFolder = pDefinition->GetPhysical();
    return TRUE;
}

BOOL EditTablesModel::RetrieveSource() {
    CString folder;
    if (GetSourceFolder(&folder)) {
        m_reader.ReadLocalFiles(folder, FALSE);
        return TRUE;
    }
    // The conditions are edited in place in the reader, and cancelling keeps the present records.
    // Without a user interface the current conditions are used unasked. A folder source has
    // returned before this point and asks nothing.
    if (m_pUi != nullptr && !m_pUi->EditRetrieveConditions(m_reader.GetConditions(), m_reader.GetFeatures()))
        return FALSE;
    m_reader.FreeRecords();
    m_reader.ReadTree(FALSE);
    return TRUE;
}

MetaRecord* EditTablesModel::FindSourceEntry(const std::vector<CString>& path) {
    MetaRecord* pRecord = nullptr;
    MetaRecordList* pList = m_reader.GetTopRecords();
    // The path {"A","B"} finds A among the top records and then B among the children of A. A name
    // that is not found ends the walk with null, and so does an empty path.
    for (const CString& name : path) {
        if (pList == nullptr) return nullptr;
        pRecord = FindMetaRecord(*pList, name);
        if (pRecord == nullptr) return nullptr;
        pList = m_reader.ChildrenOf(pRecord);
    }
    return pRecord;
}

BOOL EditTablesModel::AddTables(const std::vector<MetaRecord*>& entries) {
    BOOL bAdded = FALSE;
    // Files of the folder source go below a level named by the folder;
    // those of a local-data database below that database.
    const BOOL bFolder = m_bFolderSource;
    const CString& level = bFolder ? m_sourceFolder : m_databaseName;
    const BOOL bLocalDatabase = !bFolder && GetSourceFolder(nullptr);
    // An entry that is refused does not stop the others: one success out of three still answers
    // TRUE.
    for (MetaRecord* pEntry : entries)
        if (pEntry != nullptr && m_tree.AddRecord(level, bLocalDatabase, pEntry, m_reader, nullptr)) bAdded = TRUE;
    return bAdded;
}

BOOL EditTablesModel::AddTableAs(MetaRecord* pEntry, const char* lpszName) {
    const CString name = CEditTablesFacade::Trim(lpszName);
    if (pEntry == nullptr || pEntry->kind != META_KIND_TABLE || name.IsEmpty()) return FALSE;
    return m_tree.AddRecord(m_databaseName, FALSE, pEntry, m_reader, name);
}

BOOL EditTablesModel::AddAllTables() {
    m_reader.FreeRecords();
    MetaRecordList* pTop = m_reader.ReadTree(FALSE);
    // The tree is built here because AttachDatabase skips it in this mode, and it must be there
    // before records are added.
    m_tree.RebuildFrom(Root());
    if (pTop == nullptr || pTop->empty()) return FALSE;
    m_reader.ExpandAll(*pTop);
    // Adding records is not enough for TRUE: the tree must also hold a new node afterwards, so a
    // database whose tables are already in the catalog can answer FALSE.
    return m_tree.AddRecords(m_databaseName, FALSE, *pTop, m_reader) && HasNewTables();
}

// ---- editing the working tree ---------------------------------------------------------

void EditTablesModel::CollectColumns(const std::vector<MetaTreeNode*>& nodes, CObList& columns) {
    for (MetaTreeNode* pNode : nodes)
        if (pNode != nullptr) pNode->CollectColumns(columns);
}

BOOL EditTablesModel::ConfirmRemoval(const CObList& columns) {
    // This only asks. The objects behind removed nodes are deleted later, when Apply walks the
    // tree.
    CatalogInUse inUse(m_catalog);
    CEditTablesFacade facade;
    return facade.ConfirmImpact(columns);
}

MetaTreeNode* EditTablesModel::RemoveNodes(const std::vector<MetaTreeNode*>& nodes) { return m_tree.RemoveNodes(nodes); }

int EditTablesModel::RenameNode(MetaTreeNode* pNode, const char* lpszName, const char* lpszAlias) {
    const CString name = CEditTablesFacade::Trim(lpszName);
    if (pNode == nullptr || name.IsEmpty()) return TABLES_RENAME_EMPTY;
    const int nKind = pNode->GetKind();
    if (nKind == META_KIND_DATABASE || nKind == META_KIND_LOCAL_DATABASE) {
        // Apply makes the database object from the definition of its name:
        // a name without one would leave nothing to make it from.
        std::unique_ptr<ConnectInfo> pDefinition(CreateConnectInfoFromDefinition(name));
        if (!pDefinition) return TABLES_RENAME_NO_DEFINITION;
        // A local-data node needs a local-data definition and a database node one of another type.
        // Without this test Apply would build one type of object from the other's definition.
        if ((nKind == META_KIND_LOCAL_DATABASE) != IsLocalDataDefinition(*pDefinition)) return TABLES_RENAME_OTHER_TYPE;
        pNode->Rename(name, nullptr);
        pNode->SetDefinitionName(name);
        return TABLES_RENAMED;
    }
    pNode->Rename(name, lpszAlias);
    return TABLES_RENAMED;
}

void EditTablesModel::ToggleKeyColumns(const std::vector<MetaTreeNode*>& nodes) {
    std::vector<MetaTreeNode*> columns;
    for (MetaTreeNode* pNode : nodes)
        if (pNode != nullptr && pNode->GetKind() == META_KIND_COLUMN) columns.push_back(pNode);
    if (columns.empty()) return;
    // The last selected node decides; one that is no column counts as
    // unmarked.
    const DWORD dwKey = nodes.back()->IsKey() ? 0 : 1;
    for (MetaTreeNode* pColumn : columns) pColumn->SetKey(dwKey);
}

void EditTablesModel::VerifyNodes(const std::vector<MetaTreeNode*>& nodes) {
    for (MetaTreeNode* pNode : nodes)
        if (pNode != nullptr) pNode->Validate();
}

namespace {

void ChangeCaseBelow(MetaTreeNode& node, BOOL bUpper) {
    MetaNodeList* pChildren = node.PeekChildren();
    if (pChildren == nullptr) return;
    for (auto& pChild : *pChildren) {
        if (pChild->IsRemoved()) continue;
        // A local table's name is its file's path, which a case change
        // would lose.
        if (!pChild->IsTableOfLevel()) {
            CString name = pChild->GetName();
            if (bUpper) name.MakeUpper();
            else name.MakeLower();
            // Rename takes name and alias together, so the present alias is read first and handed
            // back unchanged; null stands for no alias.
            CString alias;
            pChild->GetAlias(alias);
            pChild->Rename(name, pChild->HasAlias() ? alias.GetString() : nullptr);
        }
        ChangeCaseBelow(*pChild, bUpper);
    }
}

}  // namespace

void EditTablesModel::ChangeNameCase(BOOL bUpper) {
    // The database's own name is left alone, as its definition is looked up by it; the change
    // starts with its children.
    if (MetaTreeNode* pDatabase = m_tree.FirstDatabase()) ChangeCaseBelow(*pDatabase, bUpper);
}

BOOL EditTablesModel::InsertLevel(const std::vector<MetaTreeNode*>& nodes, const char* lpszName, int nLevelKind) {
    const CString name = CEditTablesFacade::Trim(lpszName);
    if (nodes.empty() || nodes.front() == nullptr || name.IsEmpty()) return FALSE;
    MetaTreeNode* pParentNode = nodes.front()->GetParent();
    auto* pParent = pParentNode != nullptr ? dynamic_cast<AtParent*>(pParentNode->GetObject()) : nullptr;
    if (pParent == nullptr) return FALSE;
    std::vector<AtMeta*> moving;
    for (MetaTreeNode* pNode : nodes) {
        // The selection is used up to the first node with another parent. With A and B below P and
        // then C below Q, A and B move and C stays.
        if (pNode == nullptr || pNode->GetParent() != pParentNode) break;
        // A node without an object is not in the catalog yet and is passed over, since this method
        // moves the catalog's objects themselves.
        if (pNode->GetObject() != nullptr) moving.push_back(pNode->GetObject());
    }
    if (moving.empty()) return FALSE;
    CatalogInUse inUse(m_catalog);
    // Made with its parent, the level is its parent's last child.
    auto* pLevel = new AtTblParent(name, pParent, nLevelKind);
    for (AtMeta* pObject : moving) {
        // The object leaves the old list before it joins the new one, and its parent pointer
        // follows, so that list and pointer agree once the loop is done.
        pParent->RemoveChild(pObject);
        pLevel->GetChildList().AddTail(pObject);
        pObject->SetParent(pLevel);
    }
    // The working tree follows the objects it wraps.
    m_tree.RebuildFrom(Root());
    return TRUE;
}

BOOL EditTablesModel::RemoveLevel(MetaTreeNode* pLevelNode) {
    auto* pLevel = pLevelNode != nullptr ? dynamic_cast<AtTblParent*>(pLevelNode->GetObject()) : nullptr;
    AtParent* pParent = pLevel != nullptr ? pLevel->GetParent() : nullptr;
    if (pParent == nullptr) return FALSE;
    std::vector<AtMeta*> moving;
    // The children are copied to a vector first, because RemoveChild changes the list that this
    // walk reads.
    for (POSITION pos = pLevel->GetChildList().GetHeadPosition(); pos != nullptr;)
        moving.push_back(static_cast<AtMeta*>(pLevel->GetChildList().GetNext(pos)));
    for (AtMeta* pObject : moving) {
        pLevel->RemoveChild(pObject);
        pParent->GetChildList().AddTail(pObject);
        pObject->SetParent(pParent);
    }
    // Empty now: what refers to the level itself (the user classes' denied
    // levels) goes with it.
    CatalogInUse inUse(m_catalog);
    CEditTablesFacade facade;
    // The children must have moved out by now: deleting a parent takes along what is still below
    // it.
    facade.DeleteObject(pLevel);
    // The level's node wrapped what is gone now.
    m_tree.RebuildFrom(Root());
    return TRUE;
}

BOOL EditTablesModel::HasNewTables() const { return MetaTree::HasNewNodes(const_cast<MetaTree&>(m_tree).GetTopNodes()); }

BOOL EditTablesModel::HasLiveDatabase() const {
    MetaNodeList* pTop = const_cast<MetaTree&>(m_tree).GetTopNodes();
    if (pTop == nullptr) return FALSE;
    for (const auto& p : *pTop)
        if (!p->IsRemoved() && (p->GetKind() == META_KIND_DATABASE || p->GetKind() == META_KIND_LOCAL_DATABASE))
            return TRUE;
    return FALSE;
}

namespace {

// Counts tables only as far as needed to know whether there are more than nLimit. With limit 1 and
// one table in the first level, the second level is searched with limit 0, stops at its first
// table, and the sum of 2 ends the loop. Beyond the limit the result is not the full count.
int CountLiveTables(const MetaNodeList* pList, int nLimit) {
    int n = 0;
    if (pList == nullptr) return 0;
    for (const auto& p : *pList) {
        if (p->IsRemoved()) continue;
        if (p->GetKind() == META_KIND_TABLE) ++n;
        else if (p->GetKind() != META_KIND_COLUMN) n += CountLiveTables(p->PeekChildren(), nLimit - n);
        if (n > nLimit) break;
    }
    return n;
}

}  // namespace

BOOL EditTablesModel::HasSeveralTables() const {
    return HasLiveDatabase() && CountLiveTables(const_cast<MetaTree&>(m_tree).GetTopNodes(), 1) > 1;
}

BOOL EditTablesModel::HasQualificationLevels() const {
    const MetaTreeNode* pDatabase = m_tree.FirstDatabase();
    // The first live child below the database stands for the others; an empty database has no
    // levels.
    const MetaTreeNode* pFirst = pDatabase != nullptr ? FirstLiveNode(pDatabase->PeekChildren()) : nullptr;
    if (pFirst == nullptr) return FALSE;
    const int nKind = pFirst->GetKind();
    return nKind == META_KIND_CATALOG || nKind == META_KIND_SCHEMA || nKind == META_KIND_LEVEL;
}

// Tells whether tables of the source can go below the catalog's database without mixing level
// structures. An empty side fits anything, and equal kinds at the top fit at once; otherwise the
// levels the source has are compared with those in the tree.
BOOL EditTablesModel::IsSourceCompatible() {
    MetaTreeNode* pDatabase = m_tree.FirstDatabase();
    MetaTreeNode* pFirst = pDatabase != nullptr ? FirstLiveNode(pDatabase->PeekChildren()) : nullptr;
    MetaRecordList* pSource = m_reader.GetTopRecords();
    if (pFirst == nullptr || pSource == nullptr || pSource->empty()) return TRUE;
    if (pFirst->GetKind() == pSource->front()->kind) return TRUE;
    const BOOL bFirst = m_reader.HasCatalogLevel(TRUE);
    const BOOL bSecond = m_reader.HasSchemaLevel(TRUE);
    MetaTreeNode* pSecond = FirstLiveNode(pFirst->PeekChildren());
    switch (pFirst->GetKind()) {
        case META_KIND_CATALOG:
            if (!bFirst) return FALSE;
            // A catalog level with a schema below it needs a source with both levels. With a table
            // or nothing below it, the source must have the first level alone.
            return (pSecond != nullptr && pSecond->GetKind() == META_KIND_SCHEMA) ? bSecond : !bSecond;
        case META_KIND_SCHEMA: return bSecond && !bFirst;
        case META_KIND_LEVEL:
            // An unsettled level fits while it is empty or has a schema or another level below it;
            // with a table directly below it does not.
            return pSecond == nullptr || pSecond->GetKind() == META_KIND_SCHEMA || pSecond->GetKind() == META_KIND_LEVEL;
        // What is left, such as tables directly below the database, needs a source with neither
        // level.
        default: return !bFirst && !bSecond;
    }
}

// ---- apply ------------------------------------------------------------------------------

void EditTablesModel::CollectRemoved(MetaNodeList* pList, CObList& objects) {
    if (pList == nullptr) return;
    for (auto& pNode : *pList) {
        // A new node has no object in the catalog yet, so neither it nor what lies below it needs
        // deleting.
        if (pNode->IsNew()) continue;
        // A removed parent takes everything below it along.
        if (pNode->IsRemoved()) {
            // The object is listed but its children are not, as they would otherwise be deleted a
            // second time.
            if (pNode->GetObject() != nullptr) objects.AddTail(pNode->GetObject());
            continue;
        }
        CollectRemoved(pNode->PeekChildren(), objects);
    }
}

// Makes the catalog object for one new node below pParentObject. Null means that the definition,
// the file table or a fitting parent is lacking, or that the kind is unknown; ApplyNode then
// leaves out the node's children too.
AtMeta* EditTablesModel::CreateObject(MetaTreeNode& node, AtParent* pParentObject) {
    const CString name = node.GetName();
    CString alias;
    node.GetAlias(alias);
    switch (node.GetKind()) {
        case META_KIND_DATABASE: {
            std::unique_ptr<ConnectInfo> pDefinition(node.GetDefinition());
            // When the node's name yields no definition, the temporary database that is attached
            // supplies its values.
            if (!pDefinition && m_pTemporaryDatabase) pDefinition.reset(CreateConnectInfo(*m_pTemporaryDatabase));
            if (!pDefinition) return nullptr;
            auto* pDatabase = new AtDBase(name, pDefinition->GetPhysical(), pDefinition->GetHost(),
                                          pDefinition->GetCode(), pDefinition->GetSecurity(), pParentObject);
            pDatabase->SetRetrConditions(m_reader.GetConditions());
            return pDatabase;
        }
        case META_KIND_LOCAL_DATABASE: {
            // The folder and its access come from the definition of that name.
            std::unique_ptr<ConnectInfo> pDefinition(node.GetDefinition());
            if (!pDefinition) return nullptr;
            return new AtTblParent(name, pParentObject, pDefinition->GetPhysical(), pDefinition->GetHost(),
                                   pDefinition->GetSecurity());
        }
        case META_KIND_LOCAL_FOLDER:
        case META_KIND_CATALOG:
        case META_KIND_SCHEMA:
        case META_KIND_LEVEL: return new AtTblParent(name, pParentObject, LevelKindOfNode(node.GetKind()));
        case META_KIND_TABLE: {
            AtTable* pTable = nullptr;
            // For such a table the name is the path of its file, so the table is made from that
            // file and not as a database table.
            if (node.IsTableOfLevel()) {
                // A local data file, read where it lies (the catalog does
                // not own the file).
                pTable = dynamic_cast<AtTable*>(GetQuerySnapshotFactory().CreateHotFileTable(name, pParentObject));
                if (pTable == nullptr) return nullptr;
                if (!alias.IsEmpty()) pTable->SetAlias(alias);
            } else {
                pTable = new AtDbTable(name, pParentObject, node.IsSynonym(), alias);
            }
            pTable->SetQualificationLevel(node.GetQualificationLevels());
            pTable->SetWeight(node.GetWeight());
            // Apply uses this list to propose joins for the new tables.
            m_created.push_back(pTable);
            return pTable;
        }
        case META_KIND_COLUMN: {
            auto* pTable = DYNAMIC_DOWNCAST(AtTable, pParentObject);
            if (pTable == nullptr) return nullptr;
            auto* pColumn = new AtColumn(name, pTable, node.GetDataType());
            pColumn->SetKey(node.IsKey() != 0);
            return pColumn;
        }
        default: return nullptr;
    }
}

// Writes one node and what lies below it. A new object is made before its children, since they
// need it as their parent; for an existing object the children are handled first and its own
// changes after them.
void EditTablesModel::ApplyNode(MetaTreeNode& node, AtParent* pParentObject) {
    if (node.IsRemoved()) return;  // deleted before the walk
    CEditTablesFacade facade;
    if (node.IsNew()) {
        AtMeta* pObject = CreateObject(node, pParentObject);
        auto* pParent = DYNAMIC_DOWNCAST(AtParent, pObject);
        // Columns are made by the call on their own node and have nothing below them to descend
        // to.
        if (pParent != nullptr && node.GetKind() != META_KIND_COLUMN)
            if (MetaNodeList* pChildren = node.GetChildren())
                for (auto& pChild : *pChildren) ApplyNode(*pChild, pParent);
        // A new table is entered in the catalog list once its columns exist.
        if (auto* pTable = DYNAMIC_DOWNCAST(AtTable, pObject))
            if (AtCatList* pList = m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING))
                pList->AddTableFolder(pTable, nullptr, nullptr, "");
        return;
    }
    AtMeta* pObject = node.GetObject();
    if (pObject == nullptr) return;
    if (auto* pParent = DYNAMIC_DOWNCAST(AtParent, pObject); pParent != nullptr && node.GetKind() != META_KIND_COLUMN)
        if (MetaNodeList* pChildren = node.PeekChildren())
            for (auto& pChild : *pChildren) ApplyNode(*pChild, pParent);
    // The key mark is passed on for existing columns whether or not the node counts as edited.
    if (auto* pColumn = DYNAMIC_DOWNCAST(AtColumn, pObject)) facade.SetKey(pColumn, node.IsKey() != 0);
    if (node.IsEdited()) {
        const CString name = node.GetName();
        // The facade is called only for a real change of name; a node may be edited in its alias
        // alone.
        if (name != pObject->GetName()) facade.RenameObject(pObject, name);
        if (auto* pTable = DYNAMIC_DOWNCAST(AtTable, pObject); pTable != nullptr && node.HasAlias()) {
            CString alias;
            node.GetAlias(alias);
            pTable->SetAlias(alias);
        }
        // A renamed database also takes the values of the definition that belongs to its new name.
        if (auto* pDatabase = DYNAMIC_DOWNCAST(AtDBase, pObject))
            if (std::unique_ptr<ConnectInfo> pDefinition{node.GetDefinition()}) SetDefinition(*pDatabase, *pDefinition);
    }
    if (auto* pTable = DYNAMIC_DOWNCAST(AtTable, pObject)) {
        facade.SetQualificationLevel(pTable, node.GetQualificationLevels());
        facade.SetWeight(pTable, node.GetWeight());
    }
}

// The order matters: fetch columns, delete, create and update, propose joins, settle the
// connection, save. Nothing reaches the file before Save, and a failed save keeps the edits in
// memory for another try.
BOOL EditTablesModel::Apply() {
    CatalogInUse inUse(m_catalog);
    AtRoot* pRoot = Root();
    if (pRoot == nullptr) return FALSE;
    // After a failed save the tables written then are in the catalog,
    // unsaved: they still count as created by this edit.
    if (!m_bUnsaved) m_created.clear();
    // Marks where this run's tables begin. If a failed save left three tables and two are made
    // now, the join loop starts at index 3 and sees just those two.
    const size_t nCreatedBefore = m_created.size();
    // The columns of new tables are read while the database is at hand.
    m_tree.FetchAllColumns();

    CEditTablesFacade facade;
    CObList removed;
    // Removals are collected first and carried out before the walk below, so a removed table and a
    // new one of the same name are not in the catalog together.
    CollectRemoved(m_tree.GetTopNodes(), removed);
    // GetNext moves the position on before the object is deleted, and the list holds plain
    // pointers it does not own.
    for (POSITION pos = removed.GetHeadPosition(); pos != nullptr;) facade.DeleteObject(removed.GetNext(pos));

    if (MetaNodeList* pTop = m_tree.GetTopNodes())
        for (auto& pNode : *pTop) ApplyNode(*pNode, pRoot);

    // Joins are proposed for the tables written now; those of an earlier,
    // unsaved Apply had theirs then.
    CObList created;
    for (size_t i = nCreatedBefore; i < m_created.size(); ++i) created.AddTail(m_created[i]);
    // The flag survives a failed save, so the message about missing joins appears after the save
    // that finally works.
    if (facade.ProposeJoinsForTables(created, m_nJoinMode)) m_bNoJoinsToTell = TRUE;

    if (AtDBase* pDatabase = pRoot->GetDatabase()) {
        // The conditions used in this session are stored with the database, and AttachDatabase
        // loads them again next time.
        pDatabase->SetRetrConditions(m_reader.GetConditions());
    } else if (ILogonSqlEnvironment* pEnv = GetLogonSqlEnvironment()) {
        // A catalog of local data files only: the local-data engine reads
        // them, no database connection is kept.
        pEnv->AttachHotFile(TRUE);
    }

    if (!m_catalog.Save()) {
        // Reading the file again would replace every part of the catalog,
        // and with them what the session works with (the folder items and
        // tables open reports point to, the logged-on class, the joins), so
        // the edits stay in memory, unsaved: the catalog is marked modified
        // (the same root, nothing deleted) and the user is told. The working
        // tree is rebuilt over what was written, so that a second OK saves
        // it without writing the same objects twice.
        m_catalog.SetRoot(pRoot);
        m_tree.RebuildFrom(pRoot);
        m_bUnsaved = TRUE;
        ZelMessageBoxById(IDS_TABLES_KEPT_UNSAVED, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_bUnsaved = FALSE;
    // The edit is saved, so the temporary database has served its purpose.
    m_pTemporaryDatabase.reset();
    if (m_bNoJoinsToTell) ZelMessageBoxById(IDS_NO_JOINS_CREATED, MB_OK | MB_ICONEXCLAMATION);
    m_bNoJoinsToTell = FALSE;
    // The tree is built again from the saved objects, so that another Apply does not create the
    // same tables twice.
    m_tree.RebuildFrom(pRoot);
    return TRUE;
}

void EditTablesModel::Cancel() {
    // Only the connection goes back (the catalog was not written, or its
    // edits stay unsaved after a failed save): the database attached at
    // the start, else the local engine a catalog of local data files reads
    // with, else nothing.
    ILogonSqlEnvironment* pEnv = GetLogonSqlEnvironment();
    // This covers a catalog that began with an open database and was switched to another one. If
    // the connection was opened by this model instead, the branch below restores the local engine
    // or detaches.
    if (pEnv != nullptr && m_bSwitched && m_bWasAttached && m_pInitialDefinition) {
        // The definition has the start database's name, so the saved user and password are used
        // and no question appears.
        SwitchDatabase(*m_pInitialDefinition);
    } else if (pEnv != nullptr && m_bAttachedHere && !m_bWasAttached) {
        if (m_bWasHotFile) pEnv->AttachHotFile(TRUE);
        else pEnv->Detach();
    }
    // A database taken on by a catalog without one goes with the edit.
    if (Root() == nullptr || Root()->GetDatabase() == nullptr) m_pTemporaryDatabase.reset();
    // With both flags cleared a second Cancel leaves the connection alone.
    m_bSwitched = FALSE;
    m_bAttachedHere = FALSE;
}

}  // namespace catdlg
