// The folders facade: edits of the catalog's folder tree (folders, column
// items, calculated items) for the Folders dialog and the automation
// objects.
//
// The edits are live in the catalog's folder list at once. Commit saves the
// catalog (the value dependencies rebuilt first); Revert puts back the
// folder tree as it was when the facade was made, and only the folder tree:
// the tables, joins, administration and connection stay as they are. After a
// failed Commit the dialog calls Attach and stays open.
//
// Names are tested in trimmed form (no leading or trailing white space) and
// stored as the caller gave them. Comparison of names is exact.
//
// Result codes per operation (0 is always "done"):
//   CreateFolder    1 invalid name, 2 name used in the folder
//   AddTableFolder  1 invalid name, 3 table denied to the user class,
//                   5 folder not made
//   AddItem         1 invalid name, 2 name used in the folder
//   AddColumnItem   1 invalid name, 2 name used in the folder, 3 column
//                   denied to the user class, 4 column has no usable data
//                   type, 5 item not made
//   MoveItem        1 item comes from the master catalog, 2 name used in the
//                   target, 3 target lies inside the moved folder, 4 target
//                   is the item itself
//   CopyItem        1 name used in the target
//   DeleteItem      1 item comes from the master catalog
//   RenameItem      1 item comes from the master catalog, 2 invalid name,
//                   3 name used in the folder (its own present name too)
// and CATALOG_FACADE_NO_OBJECT for a null item or folder, or no catalog.
#pragma once

#include "CString.h"
#include "CatalogFacades.h"
#include "catalog/catfile/CatFile.h"

class AtCatList;
class AtCatalogAdmin;
class AtColumn;
class AtDbCol;
class AtFolder;
class AtNode;
class AtTable;

// Result codes of the folders facade.
enum EditFoldersResult : int {
    EDIT_FOLDERS_DONE = 0,
    // CreateFolder, AddTableFolder, AddItem, AddColumnItem
    EDIT_FOLDERS_INVALID_NAME = 1,
    EDIT_FOLDERS_NAME_USED = 2,
    EDIT_FOLDERS_DENIED = 3,
    EDIT_FOLDERS_NO_DATA_TYPE = 4,
    EDIT_FOLDERS_NOT_MADE = 5,
    // MoveItem, DeleteItem, RenameItem
    EDIT_FOLDERS_FROM_MASTER = 1,
    EDIT_FOLDERS_MOVE_NAME_USED = 2,
    EDIT_FOLDERS_MOVE_INTO_OWN_FOLDER = 3,
    EDIT_FOLDERS_MOVE_ONTO_ITSELF = 4,
    // CopyItem
    EDIT_FOLDERS_COPY_NAME_USED = 1,
    // RenameItem
    EDIT_FOLDERS_RENAME_INVALID_NAME = 2,
    EDIT_FOLDERS_RENAME_NAME_USED = 3,
};

class CEditFoldersFacade : public ICatalogFacade {
public:
    // Over the catalog in use (GetCurrentCatFile), attached at once.
    CEditFoldersFacade();
    ~CEditFoldersFacade() override = default;

    // Takes the folder list and administration from the catalog, loading
    // them when missing.
    void Attach();
    // The folder tree as it was when the facade was made, with its caches
    // filled; FALSE (the edits kept, the catalog marked modified) when it
    // cannot be put back.
    BOOL Revert();
    // Rebuilds the value dependencies, hands the parts back and saves; the
    // catalog's save result.
    BOOL Commit();

    int CreateFolder(const char* lpszName, AtFolder* pParent, AtFolder*& pNewFolder, AtNode* pBefore,
                     BOOL bAllowDuplicate);
    int AddTableFolder(AtTable* pTable, AtFolder* pParent, AtFolder*& pNewFolder, const char* lpszName);
    // Puts an item made by the caller (its name already set) at the end of
    // the parent; the facade owns it once it answers 0.
    int AddItem(const char* lpszName, AtNode* pItem, AtFolder* pParent, BOOL bAllowDuplicate);
    int AddColumnItem(AtColumn* pColumn, AtFolder* pParent, AtNode*& pNewItem, const char* lpszName,
                      BOOL bAllowDuplicate);
    int MoveItem(AtNode* pItem, AtFolder* pTarget, AtNode* pBefore, BOOL bAllowDuplicate);
    int CopyItem(AtNode* pItem, AtFolder* pTarget, AtNode*& pCopy, AtNode* pBefore, BOOL bAllowDuplicate);
    int DeleteItem(AtNode* pItem);
    // A catalog prompt's own prompt name is left as it was.
    int RenameItem(AtNode* pItem, const char* lpszName);

    static CString Trim(const char* lpszName);
    // Not empty once trimmed, and no backslash.
    static BOOL IsValidName(const char* lpszName);
    // A child of the folder has exactly the trimmed name.
    static BOOL NameExistsIn(const AtFolder* pFolder, const char* lpszName);
    // The node or one of its folders came from the master catalog.
    static BOOL IsFromMaster(const AtNode* pNode);
    // A copy of the node and its subtree (null when it cannot be made): a
    // user's copy of a master item is an ordinary local item.
    static AtNode* CloneNode(const AtNode* pNode);

    // The cached access states of the node and everything below it, for the
    // active user class (the two cache visitors run over it).
    void RefreshPermissionCache(AtNode* pNode);
    void RefreshSelectValuesCache(AtNode* pNode);

    AtCatalogAdmin* GetAdmin() const { return m_pAdmin; }
    AtCatList* GetCatList() const { return m_pCatList; }
    CatFile* GetCatalog() const { return m_pFile; }

    // Makes the folder-tree item that stands for a column (taking over the
    // column value), or null. The program's item is an expression holding
    // one value reference; tests may install another maker. Null puts the
    // program's maker back; the previous maker is answered.
    using ColumnItemMaker = AtNode* (*)(AtDbCol* pValue, const char* lpszName);
    static ColumnItemMaker SetColumnItemMaker(ColumnItemMaker pfnMaker);

private:
    void Insert(AtNode* pNode, AtFolder* pParent, AtNode* pBefore);
    void RefreshCaches(AtNode* pNode);

    CatFile* m_pFile = nullptr;
    AtCatList* m_pCatList = nullptr;
    AtCatalogAdmin* m_pAdmin = nullptr;
    // The folder tree as the facade found it, for Revert.
    CatFile::PartCopy m_foldersAtStart;
};
