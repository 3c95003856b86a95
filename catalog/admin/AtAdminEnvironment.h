// What the catalog administration needs of the rest of the program: the
// catalog in use, its folder tree and metadata tree, the master catalog on
// disk and the SQL environment.
//
// The administration classes sit below the catalog file and the SQL layer,
// so they reach them through this one process-wide service
// (ZelService<IAtAdminEnvironment>). The catalog's services install the
// product's form at start-up (InstallCatalogServices), which answers from the
// catalog file in use (GetCurrentCatFile); tests install fakes for their
// scope. With nothing installed the getter raises the not-installed error.
//
// Metadata objects are passed as CObject pointers: the administration only
// keeps their identifiers and asks this interface about their place in the
// metadata tree.
#pragma once

#include "CString.h"
#include "CTime.h"
#include "MetaListID.h"
#include "wintypes.h"

class AtExpr;
class AtNode;
class CatListID;
class CObList;

class IAtAdminEnvironment {
public:
    virtual ~IAtAdminEnvironment() = default;

    // ---- the SQL environment ----
    virtual BOOL HasSqlEnvironment() const { return FALSE; }
    virtual BOOL IsDatabaseAttached() const { return FALSE; }
    // Feature n of the attached database: 1 to 6 that isolation level is
    // offered, -2 the database's default level is offered, 0 isolation
    // levels are not supported.
    virtual BOOL GetSqlFeature(int nFeature) const {
        (void)nFeature;
        return FALSE;
    }

    // ---- the catalog in use (the one being read, else the open one) ----
    virtual BOOL HasCurrentCatalog() const { return FALSE; }
    virtual CString GetCurrentCatalogPath() const { return CString(); }
    virtual CTime GetCurrentCatalogCreateTime() const { return CTime(); }
    // A user class was chosen: the catalog marks it and rebuilds the
    // permission and select-values caches of its folder tree.
    virtual void OnUserClassChosen() {}
    // Whether the folder tree still holds a node with the identifier.
    virtual BOOL FolderTreeHolds(const CatListID& id) {
        (void)id;
        return FALSE;
    }
    // The children of a folder node in order (nothing for a plain node).
    virtual void GetFolderChildren(AtNode* pNode, CObList& rChildren) {
        (void)pNode;
        (void)rChildren;
    }

    // ---- the metadata tree of the catalog in use ----
    // The owner of a metadata object (null for the root).
    virtual CObject* GetMetaParent(CObject* pMeta) {
        (void)pMeta;
        return nullptr;
    }
    virtual MetaListID GetMetaID(const CObject* pMeta) {
        (void)pMeta;
        return MetaListID();
    }
    virtual CObject* FindMetaByID(const MetaListID& id) {
        (void)id;
        return nullptr;
    }
    virtual BOOL IsMetaColumn(const CObject* pMeta) {
        (void)pMeta;
        return FALSE;
    }
    // The tables a container or table stands for.
    virtual void CollectMetaTables(CObject* pMeta, CObList& rTables) {
        (void)pMeta;
        (void)rTables;
    }
    // The columns in a table's child list.
    virtual void GetTableColumns(CObject* pTable, CObList& rColumns) {
        (void)pTable;
        (void)rColumns;
    }

    // Whether one of the expression's tokens refers to one of the objects
    // (the expression layer answers; none by default).
    virtual BOOL ExprRefersTo(AtExpr* pExpr, CObList* pObjects) {
        (void)pExpr;
        (void)pObjects;
        return FALSE;
    }

    // ---- the master catalog of a distributed copy ----
    // Opens the catalog at the path with its header checked and reads its
    // creation time; FALSE when it cannot be opened.
    virtual BOOL ReadCatalogCreateTime(const CString& path, CTime& rTime) {
        (void)path;
        (void)rTime;
        return FALSE;
    }
};

// The installed environment; raises the not-installed error naming the
// service when none is. Never null.
IAtAdminEnvironment* AtGetAdminEnvironment();
// Installs pEnv (not owned; null uninstalls); answers the one installed
// before (null when none was).
IAtAdminEnvironment* AtSetAdminEnvironment(IAtAdminEnvironment* pEnv);

// Installs an environment for the lifetime of the scope and puts back the
// one installed before it.
class AtAdminEnvironmentScope {
public:
    explicit AtAdminEnvironmentScope(IAtAdminEnvironment* pEnv) : m_pPrevious(AtSetAdminEnvironment(pEnv)) {}
    ~AtAdminEnvironmentScope() { AtSetAdminEnvironment(m_pPrevious); }
    AtAdminEnvironmentScope(const AtAdminEnvironmentScope&) = delete;
    AtAdminEnvironmentScope& operator=(const AtAdminEnvironmentScope&) = delete;

private:
    IAtAdminEnvironment* m_pPrevious;
};
