// Helpers of the catalog model tests: archives over memory files, byte
// literals, a catalog in use with a stored version and a metadata root, and
// a small metadata tree built in code.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "AtMeta.h"
#include "AtTable.h"
#include "CFile.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"

using Bytes = std::vector<BYTE>;

template <class Fn>
Bytes StoreBytes(Fn&& fn) {
    CMemFile file;
    {
        MFCArchive ar(&file, CArchive::store);
        fn(ar);
        ar.Close();
    }
    const BYTE* p = file.GetData();
    return Bytes(p, p + file.GetLength());
}

// Reads the bytes through fn and answers how many were left unread.
template <class Fn>
size_t LoadBytes(const Bytes& bytes, Fn&& fn) {
    CMemFile file;
    if (!bytes.empty()) file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    size_t nLeft = 0;
    MFCArchive ar(&file, CArchive::load);
    fn(ar);
    CArchive& inner = ar;
    try {
        for (;;) {
            BYTE by;
            inner >> by;
            ++nLeft;
        }
    } catch (CArchiveException&) {
    }
    return nLeft;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& b : parts) out.insert(out.end(), b.begin(), b.end());
    return out;
}
inline Bytes Byte(BYTE b) { return {b}; }
inline Bytes Word(WORD w) { return {static_cast<BYTE>(w & 0xFF), static_cast<BYTE>(w >> 8)}; }
inline Bytes DWord(DWORD d) {
    return {static_cast<BYTE>(d), static_cast<BYTE>(d >> 8), static_cast<BYTE>(d >> 16), static_cast<BYTE>(d >> 24)};
}
inline Bytes Str(const std::string& s) {
    Bytes out{static_cast<BYTE>(s.size())};
    out.insert(out.end(), s.begin(), s.end());
    return out;
}

// A report document being loaded, written by the given build.
class TestReport : public IZelLoadingReport {
public:
    explicit TestReport(WORD wBuild) : m_wBuild(wBuild) {}
    WORD GetFileBuild() const override { return m_wBuild; }

private:
    WORD m_wBuild;
};

// A catalog in use: its stored version and its metadata root (not owned).
class TestCatalog : public IZelCatalogInUse, public IAtCatalogMetadata {
public:
    explicit TestCatalog(WORD wVersion = 15972, AtRoot* pRoot = nullptr) : m_wVersion(wVersion), m_pRoot(pRoot) {}
    WORD GetStoredVersion() const override { return m_wVersion; }
    BOOL IsOpen() const override { return m_bOpen; }
    AtRoot* GetRoot(int) override { return m_pRoot; }
    void ReadEmbeddedJoinMap(MFCArchive& ar) override { m_nJoinMapWord = ar.ReadDWord(); }

    WORD m_wVersion;
    AtRoot* m_pRoot;
    BOOL m_bOpen = TRUE;
    DWORD m_nJoinMapWord = 0;
};

// Reading a catalog file of that version, with that root in use.
class CatalogReadScope {
public:
    CatalogReadScope(WORD wVersion, AtRoot* pRoot = nullptr)
        : m_catalog(wVersion, pRoot), m_being(&m_catalog), m_loading(TRUE) {}
    TestCatalog& Catalog() { return m_catalog; }

private:
    TestCatalog m_catalog;
    CatalogBeingReadScope m_being;
    LoadingCatalogScope m_loading;
};

// root -> SALESDB (database) -> NORTH (catalog level) -> SALES (schema)
//   -> ORDERS (ID 4, PRICE 7), CUSTOMERS (ID 4, NAME 1)
struct SampleTree {
    SampleTree() {
        root = std::make_unique<AtRoot>();
        db = new AtDBase("SALESDB", "phys", "host", "DB", "sec", root.get());
        north = new AtTblParent("NORTH", db, AT_LEVEL_CATALOG);
        sales = new AtTblParent("SALES", north, AT_LEVEL_SCHEMA);
        orders = new AtDbTable("ORDERS", sales);
        orderId = new AtColumn("ID", orders, 4);
        price = new AtColumn("PRICE", orders, 7);
        customers = new AtDbTable("CUSTOMERS", sales);
        customerId = new AtColumn("ID", customers, 4);
        name = new AtColumn("NAME", customers, 1);
    }
    std::unique_ptr<AtRoot> root;
    AtDBase* db;
    AtTblParent* north;
    AtTblParent* sales;
    AtDbTable* orders;
    AtColumn* orderId;
    AtColumn* price;
    AtDbTable* customers;
    AtColumn* customerId;
    AtColumn* name;
};
