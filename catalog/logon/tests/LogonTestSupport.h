// Helpers of the logon, permission and visitor tests: a private folder with
// its own site key, cheap class-password hashes, a message recorder, the
// application's open catalog for a scope, a settings-state table over a
// given administration, and an administration environment over a metadata
// tree built in code.
#pragma once

#include "ZelPasswordHash.h"
#include "catalog/admin/AtAdminEnvironment.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/model/AtMeta.h"
#include "catalog/admin/AtSecrets.h"
#include "catalog/model/AtTable.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/admin/SettingStateTable.h"
#include "ZelAppContext.h"
#include "ZelSupport.h"
#include "ZelTestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>


// The application as the settings-state table sees it: one administration.
class TestGovernorApplication : public IGovernorApplication {
public:
    AtCatalogAdmin* GetOpenCatalogAdmin() override { return pAdmin; }
    BOOL HasOpenCatalog() const override { return pAdmin != nullptr; }
    CString GetOpenCatalogPath() const override { return CString("/data/sales.cat"); }
    CTime GetOpenCatalogCreateTime() const override { return CTime(1000000); }
    BOOL OpenCatalogHasOtherDatabaseCode() const override { return FALSE; }
    BOOL IsDatabaseAttached() const override { return FALSE; }
    BOOL GetPreference37030() const override { return FALSE; }
    AtCatalogAdmin* pAdmin = nullptr;
};

// A settings-state table installed over the administration for a scope.
class SettingStateScope {
public:
    explicit SettingStateScope(AtCatalogAdmin* pAdmin) {
        m_app.pAdmin = pAdmin;
        m_table.Install(&m_app);
        m_pPrevious = GetSettingStateTable();
        SetSettingStateTable(&m_table);
    }
    ~SettingStateScope() { SetSettingStateTable(m_pPrevious); }
    SettingStateScope(const SettingStateScope&) = delete;
    SettingStateScope& operator=(const SettingStateScope&) = delete;

private:
    TestGovernorApplication m_app;
    SettingStateTable m_table;
    SettingStateTable* m_pPrevious = nullptr;
};

// The administration's view of a metadata root built in code.
class MetaTreeEnvironment : public IAtAdminEnvironment {
public:
    explicit MetaTreeEnvironment(AtRoot* pRoot) : m_pRoot(pRoot) {}
    BOOL HasCurrentCatalog() const override { return TRUE; }
    CString GetCurrentCatalogPath() const override { return CString("/data/sales.cat"); }
    CTime GetCurrentCatalogCreateTime() const override { return CTime(1000000); }
    CObject* GetMetaParent(CObject* p) override {
        AtMeta* pMeta = DYNAMIC_DOWNCAST(AtMeta, p);
        return pMeta != nullptr ? pMeta->GetParent() : nullptr;
    }
    MetaListID GetMetaID(const CObject* p) override {
        const AtMeta* pMeta = DYNAMIC_DOWNCAST(AtMeta, const_cast<CObject*>(p));
        return pMeta != nullptr ? pMeta->GetID() : MetaListID();
    }
    CObject* FindMetaByID(const MetaListID& id) override { return m_pRoot->FindByID(id); }
    BOOL IsMetaColumn(const CObject* p) override { return p != nullptr && p->IsKindOf(RUNTIME_CLASS(AtColumn)); }
    void CollectMetaTables(CObject* p, CObList& r) override {
        if (AtMeta* pMeta = DYNAMIC_DOWNCAST(AtMeta, p)) pMeta->CollectTables(r);
    }
    void GetTableColumns(CObject* p, CObList& r) override {
        if (AtTable* pTable = DYNAMIC_DOWNCAST(AtTable, p)) r.AddTail(&pTable->GetChildList());
    }

private:
    AtRoot* m_pRoot;
};

// root -> SALESDB (SQLite file) -> ORDERS (ID, PRICE), CUSTOMERS (ID, NAME)
struct LogonSampleTree {
    explicit LogonSampleTree(const std::string& dbPath, const char* security = "") {
        root = std::make_unique<AtRoot>();
        db = new AtDBase("SALESDB", dbPath.c_str(), "", "SL", security, root.get());
        orders = new AtDbTable("ORDERS", db);
        orderId = new AtColumn("ID", orders, 4);
        price = new AtColumn("PRICE", orders, 7);
        customers = new AtDbTable("CUSTOMERS", db);
        customerId = new AtColumn("ID", customers, 4);
        name = new AtColumn("NAME", customers, 1);
    }
    std::unique_ptr<AtRoot> root;
    AtDBase* db;
    AtDbTable* orders;
    AtColumn* orderId;
    AtColumn* price;
    AtDbTable* customers;
    AtColumn* customerId;
    AtColumn* name;
};

class LogonTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.Ok());
        AtSetSiteKeyPath((m_dir + "/site.key").c_str());
        ZelSetPasswordHashStrength(ZelHashStrength::Minimum);
        AtCatalogAdmin::ForgetRememberedProfile();
        m_pPresenter = std::make_unique<ZelScopedMessagePresenter>(&m_presenter);
    }
    void TearDown() override {
        m_pPresenter.reset();
        AtCatalogAdmin::ForgetRememberedProfile();
        AtSetSiteKeyPath(nullptr);
    }
    std::string PathOf(const char* name) const { return m_dir + "/" + name; }
    // Whether a box with the text of the string number was shown.
    bool SawBox(UINT nStringId) const {
        const std::string text = ZelGetString(nStringId);
        for (const auto& box : m_presenter.Boxes())
            if (box.text.find(text) != std::string::npos) return true;
        return false;
    }

    zeltest::TempFolder m_temp{"catlogon"};
    std::string m_dir = m_temp.Path();
    ZelRecordingPresenter m_presenter;
    std::unique_ptr<ZelScopedMessagePresenter> m_pPresenter;
};
