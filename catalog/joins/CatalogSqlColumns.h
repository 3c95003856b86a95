// Column nodes of generated SQL name their column by an owned column
// address; this resolver turns such an address into the column's SQL
// reference (correlation name, dot, quoted SQL name) through the metadata
// of the catalog in use, or else through the local tables of the query whose
// SQL is written (IAtColumnItemServices::FindLocalColumn), and answers the
// column's type and table. It is
// installed at start-up (before main, or when the library is loaded; see
// CatalogInUse.cpp).
#pragma once

#include "CExprStructural.h"

class CatalogSqlColumnResolver : public ISqlColumnResolver {
public:
    // FALSE when the object is not a column address or the column is gone.
    BOOL WriteColumnSql(CObject* pAddress, CString& rText) override;
    // The address's value type (0 for another object).
    int GetColumnDataType(CObject* pAddress) override;
    // Both are column addresses naming the same column.
    BOOL IsSameColumn(CObject* pAddress, CObject* pOther) override;
    // The metadata table of the column the address leads to, or null.
    CObject* GetColumnTable(CObject* pAddress) override;
};

// The process's resolver, installed as the SQL column resolver; answers the
// one installed before (start-up has installed it already; tests that
// install another put it back with this).
ISqlColumnResolver* InstallCatalogSqlColumnResolver();
