// Helpers of the administration tests: archives over memory files, a
// catalog in use with a chosen format version, and an administration
// environment with a small metadata tree.
#pragma once

#include "AtAdminEnvironment.h"
#include "AtSecrets.h"
#include "AtNode.h"
#include "BuildGates.h"
#include "CFile.h"
#include "CollLists.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using Bytes = std::vector<BYTE>;

template <class Fn>
Bytes StoreBytes(Fn&& fn) {
    // The file outlives the inner block, so its contents can still be read after the archive is
    // gone.
    CMemFile file;
    {
        MFCArchive ar(&file, CArchive::store);
        fn(ar);
        // Closing flushes what the archive still buffers into the file; without it the bytes
        // copied below could be short.
        ar.Close();
    }
    const BYTE* p = file.GetData();
    // The bytes are copied because the pointer refers to the memory file's own buffer, which ends
    // with this function.
    return Bytes(p, p + file.GetLength());
}

// Unlike the helper of the same name in the catalog model tests, this one gives no count of unread
// bytes, so a test that cares about leftovers must check inside fn.
template <class Fn>
void LoadBytes(const Bytes& bytes, Fn&& fn) {
    CMemFile file;
    if (!bytes.empty()) file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    // Writing leaves the position at the end of the file; without the rewind the archive would
    // find nothing to read.
    file.SeekToBegin();
    MFCArchive ar(&file, CArchive::load);
    fn(ar);
}

// Low byte first, as the archive stores it: 0x1234 gives 34 12.
inline Bytes W(WORD w) { return {static_cast<BYTE>(w & 0xFF), static_cast<BYTE>(w >> 8)}; }
inline Bytes D(DWORD d) {
    return {static_cast<BYTE>(d), static_cast<BYTE>(d >> 8), static_cast<BYTE>(d >> 16), static_cast<BYTE>(d >> 24)};
}
inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& b : parts) out.insert(out.end(), b.begin(), b.end());
    return out;
}
// Looks for the text as a run of single bytes, so a string stored in wide characters is not found.
inline bool Contains(const Bytes& hay, const std::string& needle) {
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

// A catalog whose contents are being read, of a given format version: the
// build gates see it while the scope lasts.
class CatalogVersionScope : public IZelCatalogInUse {
public:
    explicit CatalogVersionScope(WORD nVersion) : m_nVersion(nVersion), m_loading(TRUE), m_reading(this) {}
    WORD GetStoredVersion() const override { return m_nVersion; }

private:
    // Declared before the two scopes on purpose: members are built in this order and destroyed in
    // reverse, so the version is set before m_reading receives this object and stays readable
    // until both scopes have ended.
    WORD m_nVersion;
    LoadingCatalogScope m_loading;
    CatalogBeingReadScope m_reading;
};

// A metadata object of the fake tree.
class FakeMeta : public CObject {
public:
    // Records the parent but does not enter the object in the parent's children;
    // FakeAdminEnvironment::Add does both.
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
    // A test that empties catalogPath has no current catalog.
    BOOL HasCurrentCatalog() const override { return !catalogPath.IsEmpty(); }
    CString GetCurrentCatalogPath() const override { return catalogPath; }
    CTime GetCurrentCatalogCreateTime() const override { return createTime; }
    void OnUserClassChosen() override { ++classChosen; }
    // An identifier counts as held only when both serial and creation time match; the same serial
    // from another time is a different object.
    BOOL FolderTreeHolds(const CatListID& id) override {
        for (const CatListID& held : heldIds)
            if (held.GetSerial() == id.GetSerial() && held.GetTime().GetTime() == id.GetTime().GetTime()) return TRUE;
        return FALSE;
    }
    void GetFolderChildren(AtNode* pNode, CObList& r) override {
        // A lookup with find rather than the index operator, so that asking about an unknown node
        // adds no empty entry to the map.
        auto it = folders.find(pNode);
        if (it == folders.end()) return;
        for (AtNode* c : it->second) r.AddTail(c);
    }
    // The casts here and below are unchecked: each metadata object handed to this environment must
    // be a FakeMeta.
    CObject* GetMetaParent(CObject* p) override { return static_cast<FakeMeta*>(p)->parent; }
    MetaListID GetMetaID(const CObject* p) override { return static_cast<const FakeMeta*>(p)->id; }
    CObject* FindMetaByID(const MetaListID& id) override {
        for (FakeMeta* p : all)
            if (p->id == id) return p;
        return nullptr;
    }
    BOOL IsMetaColumn(const CObject* p) override { return static_cast<const FakeMeta*>(p)->column; }
    // The object itself is reported as its single table; children are not searched for further
    // tables.
    void CollectMetaTables(CObject* p, CObList& r) override { r.AddTail(p); }
    void GetTableColumns(CObject* p, CObList& r) override {
        for (FakeMeta* c : static_cast<FakeMeta*>(p)->children) r.AddTail(c);
    }
    BOOL ReadCatalogCreateTime(const CString& path, CTime& t) override {
        // Any path but the master's fails and leaves t untouched.
        if (path != masterPath) return FALSE;
        t = masterCreateTime;
        return TRUE;
    }

    // Creates an object that the environment owns and links it under its parent, so a parent must
    // be added before its children. The returned pointer stays valid while later objects are
    // added, because only the owning pointers move when the vector grows.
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
    // The same objects as in owned, in order of creation; with duplicate identifiers FindMetaByID
    // answers the earliest.
    std::vector<FakeMeta*> all;
};

// Every test gets its own site key file and cheap password hashes.
class AdminTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, not a pointer to a literal, because mkdtemp replaces the X characters
        // in place.
        char tmpl[] = "/tmp/catadmin-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        AtSetSiteKeyPath((m_dir + "/site.key").c_str());
        AtSetPasswordHashCost(1);
    }
    void TearDown() override {
        AtSetSiteKeyPath(nullptr);
        // The key file goes first, since rmdir removes only an empty directory.
        unlink((m_dir + "/site.key").c_str());
        rmdir(m_dir.c_str());
    }
    std::string m_dir;
};
