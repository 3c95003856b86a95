// The catalog's automation objects: the catalog itself (AutoCatalog), its
// identifier map, its Databases collection with its strategy, and the
// database object; the kind getters through which every wrapper of them is
// made.
#pragma once

#include "AutoCollection.h"
// The strategy's elements must be complete where its members are made.
#include "catalog/model/AtMeta.h"
#include "catalog/model/CIdsMap.h"

class CatFile;

class AutoCatalog : public AutoObject<CatFile> {
public:
    using AutoObject<CatFile>::AutoObject;
    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    void GetDescription(DispatchCall& call);
    void GetFilename(DispatchCall& call);
    void GetDatabases(DispatchCall& call);
    void GetTableLinks(DispatchCall& call);
    void GetFolders(DispatchCall& call);
    void GetMasterCatalogFilename(DispatchCall& call);
    void GetIsDistributed(DispatchCall& call);
    void GetActiveUserClass(DispatchCall& call);
    void GetCreatorUserClass(DispatchCall& call);
    void Close(DispatchCall& call);
    void DistributedUpdate(DispatchCall& call);
    void Save(DispatchCall& call);
    void PutDescription(DispatchCall& call);
    void PutIsDistributed(DispatchCall& call);
    void GetIsLocked(DispatchCall& call);
    void PutIsLocked(DispatchCall& call);
    void GetUniqueId(DispatchCall& call);
    void PutUniqueId(DispatchCall& call);
    void GetNameSpace(DispatchCall& call);
    void PutNameSpace(DispatchCall& call);
    void GetIdsMap(DispatchCall& call);
    void GetConnectionString(DispatchCall& call);
};

// The catalog's identifier map, read by position and extended by clients.
// Its wrapper is kept by the catalog's record, so it holds the catalog and
// reads the map anew at each call.
class AutoIdsMap : public AutoObject<CatFile> {
public:
    using AutoObject<CatFile>::AutoObject;
    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    CatalogIdsMap& Map();
    void GetSize(DispatchCall& call);
    void GetParent(DispatchCall& call);
    void KeyAt(DispatchCall& call);
    void ValueAt(DispatchCall& call);
    void Insert(DispatchCall& call);
};

// The databases of a catalog: the children of its metadata root.
class CDatabasesOwnerMech : public CObListOwnerCollMech<AtMetaQualification, CHotfileAddCollMech> {
public:
    explicit CDatabasesOwnerMech(CatFile* pCatalog);
    // A name finds the last database of that name (case-sensitive).
    CBaseAutoObject* Item(const VARIANT& index) override;
    CCollectionMech* Clone() override { return new CDatabasesOwnerMech(m_pCatalog); }
    CBaseAutoObject* Add(const VARIANT& name) override;
    CBaseAutoObject* AddExternalHotfile(const VARIANT& name) override;

protected:
    CBaseAutoObject* WrapperOf(AtMetaQualification* pDatabase) override;

private:
    CatFile* m_pCatalog;
};

class AutoDatabase : public AutoObject<AtMetaQualification> {
public:
    using AutoObject<AtMetaQualification>::AutoObject;
    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    void GetName(DispatchCall& call);
    // A database is renamed by the definition of the new name: it takes
    // over that definition's strings.
    void PutName(DispatchCall& call);
    void GetTables(DispatchCall& call);
    void GetCatalogLevels(DispatchCall& call);
    void GetSchemaLevels(DispatchCall& call);
    void GetParent(DispatchCall& call);
    void Delete(DispatchCall& call);
    void InsertQualificationLevel(DispatchCall& call);
    void RemoveQualificationLevel(DispatchCall& call);
    // A new snapshot of the definition of the database's name at every
    // read, so that a database renamed by a definition shows it.
    void GetDefinition(DispatchCall& call);
};

using AutoDatabases = AutoCollection<CatFile, CDatabasesOwnerMech, CHotfileAddOwnerCollection>;

// The kind getters ("" the object's own wrapper); no reference added.
CBaseAutoObject* GetCatalogAutoObject(CatFile* pCatalog, const CString& name = "");
CBaseAutoObject* GetDatabaseAutoObject(AtMetaQualification* pDatabase, const CString& name = "");
void RegisterCatalogAutoPointers(CatFile* pCatalog, CAutoObjAssoc& record);
void RegisterDatabaseAutoPointers(AtMetaQualification* pDatabase, CAutoObjAssoc& record);

// Cuts the wrappers of dying model objects off (installed at start-up).
void InstallAutomationServices();
void EndAutomationServices();
