// Helpers of the administration tests: archives over memory files (shared
// with the other archive tests, see ZelArchiveTestSupport.h), a catalog in
// use with a chosen format version, and an administration environment with a
// small metadata tree.
#pragma once

#include "ZelPasswordHash.h"
#include "catalog/admin/AtAdminEnvironment.h"
#include "catalog/admin/AtSecrets.h"
#include "AtNode.h"
#include "BuildGates.h"
#include "CollLists.h"
#include "ZelAppContext.h"
#include "ZelArchiveTestSupport.h"
#include "ZelTestFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using zeltest::Bytes;
using zeltest::Cat;
using zeltest::Contains;
using zeltest::LoadBytes;
using zeltest::StoreBytes;

inline Bytes W(WORD w) { return zeltest::Word(w); }
inline Bytes D(DWORD d) { return zeltest::DWord(d); }

// A catalog whose contents are being read, of a given format version: the
// build gates see it while the scope lasts.
class CatalogVersionScope : public IZelCatalogInUse {
public:
    explicit CatalogVersionScope(WORD nVersion) : m_nVersion(nVersion), m_loading(TRUE), m_reading(this) {}
    WORD GetStoredVersion() const override { return m_nVersion; }

private:
    WORD m_nVersion;
    LoadingCatalogScope m_loading;
    CatalogBeingReadScope m_reading;
};

// A metadata object of the fake tree.
class FakeMeta : public CObject {
public:
    FakeMeta(FakeMeta* pParent, MetaListID id, bool bColumn = false) : parent(pParent), id(id), column(bColumn) {}
    FakeMeta* parent;
    MetaListID id;
    bool column;
    std::vector<FakeMeta*> children;
};

// The environment of the tests: one catalog (path and creation time), a
// metadata tree of FakeMeta objects, an optional database with isolation
// levels, and a master catalog on disk.
class FakeAdminEnvironment : public IAtAdminEnvironment {
public:
    BOOL HasSqlEnvironment() const override { return sqlEnv; }
    BOOL IsDatabaseAttached() const override { return attached; }
    BOOL GetSqlFeature(int n) const override { return features.count(n) != 0; }
    BOOL HasCurrentCatalog() const override { return !catalogPath.IsEmpty(); }
    CString GetCurrentCatalogPath() const override { return catalogPath; }
    CTime GetCurrentCatalogCreateTime() const override { return createTime; }
    void OnUserClassChosen() override { ++classChosen; }
    BOOL FolderTreeHolds(const CatListID& id) override {
        for (const CatListID& held : heldIds)
            if (held.GetSerial() == id.GetSerial() && held.GetTime().GetTime() == id.GetTime().GetTime()) return TRUE;
        return FALSE;
    }
    void GetFolderChildren(AtNode* pNode, CObList& r) override {
        auto it = folders.find(pNode);
        if (it == folders.end()) return;
        for (AtNode* c : it->second) r.AddTail(c);
    }
    CObject* GetMetaParent(CObject* p) override { return static_cast<FakeMeta*>(p)->parent; }
    MetaListID GetMetaID(const CObject* p) override { return static_cast<const FakeMeta*>(p)->id; }
    CObject* FindMetaByID(const MetaListID& id) override {
        for (FakeMeta* p : all)
            if (p->id == id) return p;
        return nullptr;
    }
    BOOL IsMetaColumn(const CObject* p) override { return static_cast<const FakeMeta*>(p)->column; }
    void CollectMetaTables(CObject* p, CObList& r) override { r.AddTail(p); }
    void GetTableColumns(CObject* p, CObList& r) override {
        for (FakeMeta* c : static_cast<FakeMeta*>(p)->children) r.AddTail(c);
    }
    BOOL ReadCatalogCreateTime(const CString& path, CTime& t) override {
        if (path != masterPath) return FALSE;
        t = masterCreateTime;
        return TRUE;
    }

    FakeMeta* Add(FakeMeta* pParent, MetaListID id, bool bColumn = false) {
        owned.push_back(std::make_unique<FakeMeta>(pParent, id, bColumn));
        FakeMeta* p = owned.back().get();
        if (pParent != nullptr) pParent->children.push_back(p);
        all.push_back(p);
        return p;
    }

    BOOL sqlEnv = FALSE;
    BOOL attached = FALSE;
    std::map<int, int> features;
    CString catalogPath = "/data/sales.cat";
    CTime createTime = CTime(1000000);
    CString masterPath;
    CTime masterCreateTime;
    int classChosen = 0;
    std::map<AtNode*, std::vector<AtNode*>> folders;
    std::vector<CatListID> heldIds;
    std::vector<std::unique_ptr<FakeMeta>> owned;
    std::vector<FakeMeta*> all;
};

// Every test gets its own site key file and cheap password hashes.
class AdminTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.Ok());
        AtSetSiteKeyPath((m_dir + "/site.key").c_str());
        ZelSetPasswordHashStrength(ZelHashStrength::Minimum);
    }
    void TearDown() override { AtSetSiteKeyPath(nullptr); }
    zeltest::TempFolder m_temp{"catadmin"};
    std::string m_dir = m_temp.Path();
};
