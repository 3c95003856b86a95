// The catalog of an engine behind an ODBC driver read through the driver's
// catalog functions (SQLTables, SQLColumns, SQLPrimaryKeys, SQLStatistics)
// instead of SQL on catalog tables, for engines whose catalog tables the
// layer does not know. The rows come in the layer's catalog layouts
// (BrnMetaData.h) and are fetched as any statement's.
//
// Names from outside go to the functions as arguments, never into SQL; a
// name used where the function takes a pattern has the pattern characters
// escaped with the driver's escape (SQL_SEARCH_PATTERN_ESCAPE), and rows are
// kept only for the exact names asked for (a driver without an escape may
// match more).
#pragma once

#include "BrnBackend.h"

#include <memory>

// What a catalog statement needs of the connection it runs on.
class BrnOdbcCatalogLink {
public:
    virtual ~BrnOdbcCatalogLink() = default;
    // The connection's handle (an SQLHDBC).
    virtual void* CatalogConnection() = 0;
    // Waits for an open still running on another statement's worker: a
    // driver serves one call of a connection at a time.
    virtual void WaitIdle() = 0;
    // The diagnostics of a failed call on the statement handle (an
    // SQLHSTMT), a lost connection told as such.
    virtual void CatalogError(BrnBackendError& err, void* statement, const char* fallback) = 0;
};

std::unique_ptr<BrnBackendStatement> BrnOdbcCatalogStatement(BrnOdbcCatalogLink& link, const BrnCatalogCall& call);
