// The tables editing model: the catalog's database metadata (the database,
// its qualification levels, tables and columns) edited in a working tree.
// The model attaches the catalog's database (or the database of a new
// catalog), lists what the database offers in its reader, copies entries of
// that list into the working tree, renames, marks and removes them there,
// and writes the working tree back into the catalog and saves it in Apply.
// Nothing reaches the catalog before Apply; after a failed save what Apply
// wrote stays in the catalog, unsaved and marked modified (the rest of the
// session is left as it is), and the working tree stands over it, so that a
// second OK saves it without writing the same objects twice.
//
// Three callers: the Catalog > Tables dialog, the New Catalog dialog (with
// the dialog, or every table at once: AddAllTablesAndApply), and adding one
// table by name (TablesAddByName.h).
//
// What the model asks of the user (the database logon, the retrieval
// conditions) goes through ITablesEditUi; messages are message boxes by
// name. The database is attached through the catalog logon's SQL
// environment (GetLogonSqlEnvironment), and read through the metadata
// reader's (GetMetaSqlEnvironment).
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "catalog/metareader/MetaDataReader.h"
#include "catalog/metareader/MetaTreeNode.h"
#include "wintypes.h"

#include <memory>
#include <vector>

class AtDBase;
class AtMeta;
class AtParent;
class AtRoot;
class AtTable;
class CatFile;
class ConnectInfo;

namespace catdlg {

// Automatic joins for new tables, as the join-mode combo offers them.
enum TablesJoinMode : int {
    TABLES_JOIN_KEYS_OR_NAMES = 0,   // key columns, else one pair of equal names
    TABLES_JOIN_KEYS_ONLY = 2,
    TABLES_JOIN_NONE = 3,       // define the joins in the Joins dialog
    TABLES_JOIN_NONE_2 = 4,
};

// How AttachDatabase fills the working tree.
enum TablesTreeMode : int {
    TABLES_TREE_DIALOG = 0,      // from the catalog; auto-retrieve may list the database
    TABLES_TREE_ADD_ALL = 1,     // left empty: AddAllTables fills it
    TABLES_TREE_BY_NAME = 2,     // from the catalog, nothing listed
};

// Results of RenameNode.
enum TablesRenameResult : int {
    TABLES_RENAMED = 0,
    TABLES_RENAME_EMPTY = 1,          // the name is blank
    TABLES_RENAME_NO_DEFINITION = 2,  // a database node needs a definition of that name
    TABLES_RENAME_OTHER_TYPE = 3,     // the definition is of the other type
};

// What the model asks of the user.
class ITablesEditUi {
public:
    virtual ~ITablesEditUi() = default;
    // The database user id and password for the definition; FALSE when the
    // user cancels. The password is used for the attach and not kept.
    virtual BOOL AskDatabaseLogon(const ConnectInfo& definition, CString& user, CString& password) = 0;
    // The retrieval conditions (edited in place) before the database is
    // listed; FALSE when the user cancels.
    virtual BOOL EditRetrieveConditions(RetrConditions& conditions, const MetaDataFeatures& features) = 0;
};

class EditTablesModel {
public:
    // Over the catalog (it must be the catalog in use while the model works:
    // the facades reach it as such); the UI may be null, and then nothing
    // is asked (a logon that needs asking fails, retrieval keeps the
    // conditions as they are).
    EditTablesModel(CatFile& catalog, ITablesEditUi* pUi);
    ~EditTablesModel();
    EditTablesModel(const EditTablesModel&) = delete;
    EditTablesModel& operator=(const EditTablesModel&) = delete;

    // Attaches the catalog's database, or, for a catalog without one, the
    // database of the definition (the temporary database object stands for
    // it until Apply). User id and password may be null (asked when the
    // definition needs them). TRUE when a database is attached and usable.
    BOOL AttachDatabase(BOOL bAutoRetrieve, const ConnectInfo* pDefinition, int nTreeMode, const char* lpszUser = nullptr,
                        const char* lpszPassword = nullptr);
    BOOL IsAttached() const { return m_bAttached; }

    // The source becomes the database of another definition (the database
    // combo, a database node renamed to a definition's name): a local-data
    // one lists its folder; any other is attached first (SwitchDatabase).
    // The selected database name, and the node (else the first database
    // node) take the definition's name. TRUE when it is the source now.
    BOOL SelectDatabase(const ConnectInfo& definition, MetaTreeNode* pNode);
    // The catalog's database (or, for a catalog without one, a temporary
    // database object that Apply replaces by the one it makes) takes the
    // definition and is attached with it, the logon asked when the
    // definition needs one. On failure the user is told, and the database's
    // definition, the environment's logon and what was attached before come
    // back. TRUE when the definition's database is attached.
    BOOL SwitchDatabase(const ConnectInfo& definition);
    // A catalog of local data files whose database source did not serve:
    // the temporary database goes, the local engine is attached again and
    // the catalog's folder is the selected database again.
    void ReturnToLocalData();

    // The source list: TRUE when it was read (FALSE when the user cancelled
    // the retrieval conditions). A folder (the folder source, or a
    // local-data definition as the database) lists its local data files.
    BOOL RetrieveSource();
    // The source: the database (the start) or a folder of local data files.
    // Each answers FALSE, and does nothing, when it is the source already;
    // the source list is emptied.
    BOOL UseDatabaseSource();
    BOOL UseFolderSource();
    BOOL IsDatabaseSource() const { return !m_bFolderSource; }
    void SetSourceFolder(const char* lpszFolder) { m_sourceFolder = lpszFolder != nullptr ? lpszFolder : ""; }
    // TRUE when the source is a folder (the folder source, or a database
    // whose definition is a local-data one), with that folder.
    BOOL GetSourceFolder(CString* pFolder) const;
    MetaRecordList* GetSourceEntries() { return m_reader.GetTopRecords(); }
    // The source entry of that path of names from the top ("SALES",
    // "PUBLIC", "ORDERS"), its levels read as needed; null when none.
    MetaRecord* FindSourceEntry(const std::vector<CString>& path);

    // Copies the source entries (with their enclosing levels) into the
    // working tree; TRUE when something was added.
    BOOL AddTables(const std::vector<MetaRecord*>& entries);
    // One source table under another name (an alias of the table).
    BOOL AddTableAs(MetaRecord* pEntry, const char* lpszName);
    // Lists the whole database, reloads the working tree from the catalog
    // and adds every table.
    BOOL AddAllTables();

    // The catalog columns below the nodes (existing ones only).
    static void CollectColumns(const std::vector<MetaTreeNode*>& nodes, CObList& columns);
    // TRUE when the removal may go on: the impact warning was accepted, or
    // nothing of the folder tree refers to the columns.
    BOOL ConfirmRemoval(const CObList& columns);
    // Removes the nodes from the working tree (new ones for good, existing
    // ones marked), and containers left empty upwards; answers the nearest
    // ancestor that still has live children (null: none).
    MetaTreeNode* RemoveNodes(const std::vector<MetaTreeNode*>& nodes);

    int RenameNode(MetaTreeNode* pNode, const char* lpszName, const char* lpszAlias);
    void ToggleKeyColumns(const std::vector<MetaTreeNode*>& nodes);
    // Checks the nodes against the database (their verified marks).
    void VerifyNodes(const std::vector<MetaTreeNode*>& nodes);
    // The names of everything below the first database node change case in
    // the working tree (written by Apply; Cancel leaves the catalog alone).
    void UpperCaseNames() { ChangeNameCase(TRUE); }
    void LowerCaseNames() { ChangeNameCase(FALSE); }

    // The restricted mode's structural commands, made on the catalog's
    // objects at once (the caller applies and saves right after); the
    // working tree is rebuilt over them, so other edits of it go. A new
    // qualification level (AT_LEVEL_CATALOG or AT_LEVEL_SCHEMA) under the
    // parent of the first node takes the nodes of that parent from the first
    // on, in order; FALSE for a blank name or nodes without objects.
    BOOL InsertLevel(const std::vector<MetaTreeNode*>& nodes, const char* lpszName, int nLevelKind);
    // The level's children go to the end of its parent's children, in
    // order, and the level goes.
    BOOL RemoveLevel(MetaTreeNode* pLevel);

    BOOL HasNewTables() const;
    // The dialog's OK: the working tree holds a live database.
    BOOL HasLiveDatabase() const;
    // More than one live table (the weight page is offered).
    BOOL HasSeveralTables() const;
    // The first database's tables stand below qualification levels (the
    // qualification page is offered).
    BOOL HasQualificationLevels() const;
    // Add is offered for the source: its levels fit the catalog's.
    BOOL IsSourceCompatible();
    // The auto-retrieve request given to the attach, once (FALSE when the
    // auto-retrieve preference lists the database by itself).
    BOOL TakeAutoRetrieveRequest();
    // The Joins dialog should follow: no automatic joins and new tables.
    // (After Apply, the tables it created count as new.)
    BOOL NeedsJoinDefinition() const {
        return m_nJoinMode == TABLES_JOIN_NONE && (HasNewTables() || !m_created.empty());
    }

    // Writes the working tree into the catalog and saves it. FALSE when the
    // save failed: the edits are then in the catalog, unsaved (it is marked
    // modified), the user was told, and the working tree was rebuilt over
    // them; a later Apply saves them.
    BOOL Apply();
    // The last Apply wrote the edits but could not save them.
    BOOL HasUnsavedEdits() const { return m_bUnsaved; }
    // Puts the database connection back as it was before the attach.
    void Cancel();
    // Apply, after AddAllTables; FALSE when either fails.
    BOOL AddAllTablesAndApply() { return AddAllTables() && Apply(); }

    MetaNodeList* GetCatalogNodes() { return m_tree.GetTopNodes(); }
    MetaTree& GetTree() { return m_tree; }
    MetaDataReader& GetMetaReader() { return m_reader; }
    const CString& GetDatabaseName() const { return m_databaseName; }
    void SetDatabaseName(const char* lpszName) { m_databaseName = lpszName; }
    int GetJoinMode() const { return m_nJoinMode; }
    void SetJoinMode(int nMode) { m_nJoinMode = nMode; }
    // The tables that the last Apply created.
    const std::vector<AtTable*>& GetCreatedTables() const { return m_created; }

    // A folder of local data files as the source: it must exist and hold
    // at least one local table (else the user is told which folder); the
    // local-data engine is attached unless a database or the engine
    // already is.
    BOOL AttachLocalData(const ConnectInfo& definition);

private:
    BOOL AttachDefinition(const ConnectInfo& definition, const char* lpszUser, const char* lpszPassword);
    void ChangeNameCase(BOOL bUpper);
    void ApplyNode(MetaTreeNode& node, AtParent* pParentObject);
    AtMeta* CreateObject(MetaTreeNode& node, AtParent* pParentObject);
    void CollectRemoved(MetaNodeList* pList, CObList& objects);
    AtRoot* Root() const;

    CatFile& m_catalog;
    ITablesEditUi* m_pUi;
    BOOL m_bWasAttached = FALSE;     // a database was attached before the attach
    BOOL m_bWasHotFile = FALSE;      // the local engine was attached before the attach
    BOOL m_bSwitched = FALSE;        // SwitchDatabase attached another definition
    // The logon in use at the attach (the environment's own, kept in memory
    // while the model lives, so that Cancel can attach it again).
    CString m_startUser;
    CString m_startPassword;
    BOOL m_bAttachedHere = FALSE;    // this model made the attachment
    BOOL m_bAttached = FALSE;
    std::unique_ptr<ConnectInfo> m_pInitialDefinition;
    std::unique_ptr<AtDBase> m_pTemporaryDatabase;
    int m_nJoinMode = TABLES_JOIN_NONE;
    CString m_databaseName;
    BOOL m_bAutoRetrieveRequest = FALSE;
    BOOL m_bFolderSource = FALSE;
    CString m_sourceFolder;
    MetaDataReader m_reader;
    MetaTree m_tree;
    std::vector<AtTable*> m_created;
    BOOL m_bUnsaved = FALSE;        // the last Apply's save failed
    BOOL m_bNoJoinsToTell = FALSE;  // no automatic join was made: told once saved
};

}  // namespace catdlg
