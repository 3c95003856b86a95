// Helpers of the facade and distributed-catalog tests: a folder of its own,
// a message recorder, an application context whose open catalog is a real
// catalog file made of the library's model classes, and stand-ins for the
// folder-tree items that refer to metadata columns.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "catalog/admin/AtAdminEnvironment.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/model/AtFolder.h"
#include "catalog/joins/AtMap.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/ValueDependencyMap.h"
#include "ZelAppContext.h"
#include "ZelSupport.h"
#include "ZelTestFolder.h"

class AtDbCol;

// A column item for tests: a tree node that owns its column value and is
// found by CollectReferencing when its column is among the objects.
class TestColumnItem : public AtNode {
public:
    TestColumnItem(AtDbCol* pValue, const char* lpszName);
    ~TestColumnItem() override;
    void CollectReferencing(CObList* pObjects, CObList* pResults) override;
    AtDbCol* GetValue() const { return m_pValue; }

private:
    AtDbCol* m_pValue;
};

// A calculated item that reaches a column through another item.
class TestCalcItem : public AtNode {
public:
    TestCalcItem(const char* lpszName, TestColumnItem* pUses) : AtNode(nullptr, lpszName, 0), m_pUses(pUses) {}
    void CollectReferencing(CObList* pObjects, CObList* pResults) override;

private:
    TestColumnItem* m_pUses;  // not owned
};

AtNode* MakeTestColumnItem(AtDbCol* pValue, const char* lpszName);

// The catalog file's administration environment, except that a filter
// expression refers to the columns it reads (the expression layer's answer
// is not wired in below the catalog).
class FilterEnvironment : public IAtAdminEnvironment {
public:
    // Answers through the environment installed when it is made (the
    // catalog file's, which the catalog's services install).
    FilterEnvironment() : m_pBase(AtGetAdminEnvironment()) {}
    BOOL HasCurrentCatalog() const override { return Base()->HasCurrentCatalog(); }
    CString GetCurrentCatalogPath() const override { return Base()->GetCurrentCatalogPath(); }
    CTime GetCurrentCatalogCreateTime() const override { return Base()->GetCurrentCatalogCreateTime(); }
    void OnUserClassChosen() override { Base()->OnUserClassChosen(); }
    BOOL FolderTreeHolds(const CatListID& id) override { return Base()->FolderTreeHolds(id); }
    void GetFolderChildren(AtNode* p, CObList& r) override { Base()->GetFolderChildren(p, r); }
    CObject* GetMetaParent(CObject* p) override { return Base()->GetMetaParent(p); }
    MetaListID GetMetaID(const CObject* p) override { return Base()->GetMetaID(p); }
    CObject* FindMetaByID(const MetaListID& id) override { return Base()->FindMetaByID(id); }
    BOOL IsMetaColumn(const CObject* p) override { return Base()->IsMetaColumn(p); }
    void CollectMetaTables(CObject* p, CObList& r) override { Base()->CollectMetaTables(p, r); }
    void GetTableColumns(CObject* p, CObList& r) override { Base()->GetTableColumns(p, r); }
    BOOL ExprRefersTo(AtExpr* pExpr, CObList* pObjects) override;
    BOOL ReadCatalogCreateTime(const CString& path, CTime& t) override { return Base()->ReadCatalogCreateTime(path, t); }

private:
    IAtAdminEnvironment* Base() const { return m_pBase; }
    IAtAdminEnvironment* m_pBase;
};

// The tables of the sample catalog:
//   root -> SALESDB -> ORDERS (ID, CUSTID, ITEMID), CUSTOMERS (ID, NAME),
//                      ITEMS (ID, LABEL)
struct SampleMeta {
    AtRoot* root = nullptr;
    AtDBase* db = nullptr;
    AtDbTable* orders = nullptr;
    AtDbTable* customers = nullptr;
    AtDbTable* items = nullptr;
};
AtRoot* MakeSampleRoot();
SampleMeta FindSample(AtRoot* pRoot);
AtColumn* ColumnOf(AtTable* pTable, const char* lpszName);

class FacadeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string PathOf(const char* name) const { return m_folder + "/" + name; }
    // Creates a catalog at the path with the sample metadata, an empty join
    // map, a folder list holding the named top-level folders, an
    // administration with the creator class (logged on while the catalog is
    // open) and empty maps; saves it. The catalog stays open.
    void MakeCatalog(CatFile& file, const std::string& path, std::initializer_list<const char*> folders);
    // Makes the catalog the application's open catalog.
    void UseCatalog(CatFile* pFile) { m_app.SetOpenCatalog(pFile); }
    // Logs the creator class on in the catalog's administration.
    static void LogOnCreator(CatFile& file);

    zeltest::TempFolder m_temp{"facades"};
    std::string m_folder;
    ZelRecordingPresenter m_presenter;
    ZelAppContext m_app;

private:
    ZelScopedMessagePresenter m_presenterScope{&m_presenter};
    ZelAppScope m_appScope{&m_app};
};
