// Column nodes of generated SQL name their column by an owned column
// address; this resolver turns such an address into the column's SQL
// reference (correlation name, dot, quoted SQL name) through the metadata
// of the catalog in use, or else through the local tables of the query whose
// SQL is written (IAtColumnItemServices::FindLocalColumn), and answers the
// column's type and table. The process's one is installed at start-up (see
// CatalogServices.cpp) and works on the catalog in use; a catalog session
// over a catalog of its own owns one over that catalog, which its runs make
// the thread's resolver (SqlColumnResolverScope).
#pragma once

#include "CExprStructural.h"

class AtColumn;
class AtColumnMetadataAddress;
class IAtCatalogMetadata;

class CatalogSqlColumnResolver : public ISqlColumnResolver {
public:
    // pCatalog: the catalog whose metadata the addresses lead into (not
    // owned; it outlives the resolver); null: the catalog in use at each
    // call.
    explicit CatalogSqlColumnResolver(IAtCatalogMetadata* pCatalog = nullptr) : m_pCatalog(pCatalog) {}

    // FALSE when the object is not a column address or the column is gone.
    BOOL WriteColumnSql(CObject* pAddress, CString& rText) override;
    // The address's value type (0 for another object).
    int GetColumnDataType(CObject* pAddress) override;
    // Both are column addresses naming the same column.
    BOOL IsSameColumn(CObject* pAddress, CObject* pOther) override;
    // The metadata table of the column the address leads to, or null.
    CObject* GetColumnTable(CObject* pAddress) override;

private:
    AtColumn* ResolveColumn(AtColumnMetadataAddress& address) const;

    IAtCatalogMetadata* m_pCatalog;
};

// The process's resolver, installed as the SQL column resolver; answers the
// one installed before (start-up has installed it already; tests that
// install another put it back with this).
ISqlColumnResolver* InstallCatalogSqlColumnResolver();
