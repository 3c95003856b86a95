// The tables facade: the Tables dialog's and the automation objects' edits
// of the catalog's database metadata tree - new tables, columns, aliases
// and qualifier levels, renaming, weights and key marks, deletion with
// everything that refers to the deleted objects, automatic joins for new
// tables. It changes the catalog's live parts, which are saved with the
// catalog.
//
// Names are tested in trimmed form and stored as given (AddQualifierLevel
// stores the trimmed name). A table with an alias is known among its
// parent's children by its alias, others by their name; comparison is
// exact.
//
// Result codes of the creating and renaming operations: 0 done, 1 the
// trimmed name is empty, 2 the name is used among the parent's children,
// 3 out of memory (the partly made object is discarded);
// CATALOG_FACADE_NO_OBJECT for a null object or parent.
#pragma once

#include "CString.h"
#include "CatalogFacades.h"
#include "CollLists.h"

class AtCatList;
class AtCatalogAdmin;
class AtColumn;
class AtDbTable;
class AtMeta;
class AtParent;
class AtRoot;
class AtTable;
class AtTblParent;

enum EditTablesResult : int {
    EDIT_TABLES_DONE = 0,
    EDIT_TABLES_EMPTY_NAME = 1,
    EDIT_TABLES_NAME_USED = 2,
    EDIT_TABLES_NO_MEMORY = 3,
    // AddQualifierLevel: a schema level is there already.
    EDIT_TABLES_SCHEMA_LEVEL_EXISTS = 4,
};

// What a deletion would take with it, shown to the user before a deletion
// that removes catalog items. The lists hold pointers into the catalog (not
// owned).
struct CatalogImpact {
    CObList items;    // catalog items (AtNode*)
    CObList filters;  // table filters of user classes
    CObList joins;    // joins whose conditions refer to the objects (AtPath*)
};

// Shows the impact warning modally; TRUE when the user goes on.
// Process-wide because the warning is a window of the catalog dialogs, a
// layer above the facades; installed by InstallCatalogServices (the message
// box form below) or the catalog dialogs. ConfirmImpact raises the
// not-built error when none is installed.
class IImpactWarning {
public:
    virtual ~IImpactWarning() = default;
    virtual BOOL Confirm(const CatalogImpact& impact) = 0;
};
// The warning as a message box (OK / Cancel) with the counts
// (IDS_FACADE_IMPACT_WARNING: %1 items, %2 filters and joins).
class MessageBoxImpactWarning : public IImpactWarning {
public:
    BOOL Confirm(const CatalogImpact& impact) override;
};
// Installs the warning (not owned; null uninstalls); answers the one
// installed before (ZelService<IImpactWarning>).
IImpactWarning* SetImpactWarning(IImpactWarning* pWarning);

class CEditTablesFacade : public ICatalogFacade {
public:
    // Over the catalog in use, its parts loaded when missing.
    CEditTablesFacade();
    ~CEditTablesFacade() override = default;

    static CString Trim(const char* lpszName);
    int CheckName(const AtParent* pParent, const char* lpszName) const;
    static BOOL NameExistsIn(const AtParent* pParent, const char* lpszName);

    int CreateTable(AtParent* pParent, const char* lpszName, AtDbTable*& pTable);
    int CreateColumn(AtTable* pTable, WORD wType, const char* lpszName, AtColumn*& pColumn);
    int CreateQualifier(AtParent* pParent, int nLevelKind, const char* lpszName, AtTblParent*& pLevel);
    int CreateAlias(AtTable* pTable, const char* lpszAlias, AtTable*& pNewTable);
    // A table's aliases (tables of its parent with an alias and the table's
    // name) get the new name too; their aliases stay.
    int RenameObject(AtMeta* pObject, const char* lpszName);
    void SetQualificationLevel(AtTable* pTable, int nLevel);
    void SetWeight(AtTable* pTable, int nWeight);
    void SetKey(AtColumn* pColumn, BOOL bKey);

    // Deletes a metadata object (a parent with everything below it) after
    // removing what refers to it: access entries and table filters of the
    // user classes, the catalog items that reach a deleted column, the
    // filters that use one, the joins of deleted tables and those whose
    // conditions use a deleted column. The root is never deleted.
    void DeleteObject(CObject* pObject) override;
    // TRUE when nothing stands in the way of deleting the objects: no
    // catalog item would go, or the user accepted the impact warning.
    BOOL ConfirmImpact(const CObList& objects);
    // What deleting the objects (and everything below them) would take.
    void CollectImpact(const CObList& objects, CatalogImpact& impact);

    // Proposes joins between the new tables and every table of the root
    // (kinds 3 and 4 propose nothing). TRUE when none was proposed while
    // the root holds more than one table: the dialog then warns.
    BOOL ProposeJoinsForTables(const CObList& newTables, int nKind);

    // A new level (trimmed name, kind) directly below the database that
    // takes every other child of the database: 0, 1 for an empty name, 4
    // when a schema level is asked for and one is there;
    // CATALOG_FACADE_NO_OBJECT without a database.
    int AddQualifierLevel(const char* lpszName, int nLevelKind);
    // Puts every table below the levels directly under the database and
    // deletes the levels; FALSE (nothing changed) when two of the children
    // would then have the same name.
    BOOL RemoveQualifierLevel();

    // The object and, for a parent, every node below it, parents first.
    static void CollectWithDescendants(AtMeta* pObject, CObList& result);

    CatFile* GetCatalog() const { return m_pFile; }
    AtRoot* GetRoot() const { return m_pRoot; }

private:
    void RemoveDependents(const CObList& objects);
    void DeleteFromParent(AtMeta* pObject);

    CatFile* m_pFile = nullptr;
    AtRoot* m_pRoot = nullptr;
    AtCatalogAdmin* m_pAdmin = nullptr;
    AtCatList* m_pCatList = nullptr;
};
