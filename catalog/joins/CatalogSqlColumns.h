// Column nodes of generated SQL name their column by an owned column
// address; this resolver turns such an address into the column's SQL
// reference (correlation name, dot, quoted SQL name) through the metadata
// of the catalog in use. It is installed at start-up (before main, or when
// the library is loaded; see CatalogInUse.cpp).
#pragma once

#include "CExpr.h"

class CatalogSqlColumnResolver : public ISqlColumnResolver {
public:
    // FALSE when the object is not a column address or the column is gone.
    BOOL WriteColumnSql(CObject* pAddress, CString& rText) override;
};

// The process's resolver, installed as the SQL column resolver; answers the
// one installed before (start-up has installed it already; tests that
// install another put it back with this).
ISqlColumnResolver* InstallCatalogSqlColumnResolver();
