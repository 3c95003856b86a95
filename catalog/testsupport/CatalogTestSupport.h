// Helpers of the catalog model tests: archives over memory files and byte
// literals (shared with the other archive tests, see ZelArchiveTestSupport.h),
// a catalog in use with a stored version and a metadata root, and a small
// metadata tree built in code.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "ZelAppContext.h"
#include "ZelArchiveTestSupport.h"
#include "BuildNumbers.h"

using zeltest::Byte;
using zeltest::Bytes;
using zeltest::Cat;
using zeltest::DWord;
using zeltest::StoreBytes;
using zeltest::Str;
using zeltest::TestReport;
using zeltest::Word;

// Reads the bytes through fn and answers how many were left unread.
template <class Fn>
size_t LoadBytes(const Bytes& bytes, Fn&& fn) {
    return static_cast<size_t>(zeltest::LoadBytesLeft(bytes, std::forward<Fn>(fn)));
}

// The catalog in use of the catalog's tests: its stored version and its
// metadata root (not owned). An embedded join map (older catalogs) is read
// as one DWORD, kept in m_nJoinMapWord.
class TestCatalog : public IZelCatalogInUse, public IAtCatalogMetadata {
public:
    explicit TestCatalog(WORD wVersion = ZEL_CURRENT_BUILD, AtRoot* pRoot = nullptr)
        : m_wVersion(wVersion), m_pRoot(pRoot) {}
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
