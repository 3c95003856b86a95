// Catalogue requests: tables, columns and indexes of the attached database,
// as requests with fixed result columns that are opened and fetched like any
// other (DeclareCursor, OpenAsyncCursor, OpenResult, SingleFetch).
//
// Tables:  0 CATALOG_NAME, 1 SCHEMA_NAME, 2 TABLE_NAME (VARCHAR), 3 TABLE_TYPE
//          (SMALLINT: 0 synonym, 1 table, 2 view, 3 system)
// Columns: 0 TABLE_NAME, 1 COLUMN_NAME, 2 DATA_TYPE (SMALLINT SQL type code),
//          3 TYPE_NAME, 4 ORDINAL (SMALLINT), 5 NULLABLE (SMALLINT)
// Indexes: 0 TABLE_NAME, 1 INDEX_NAME, 2 NON_UNIQUE, 3 KEY_SEQ, 4 PRIMARY
//          (SMALLINT each), 5 COLUMN_NAME
//
// Names: one name, or several names each in single quotes separated by
// commas ("'A','B'"); quotes inside a name are doubled. For tables the names
// are LIKE patterns (% and _); for columns and indexes exact table names.
// All names and patterns are bound as values; behind an ODBC driver whose
// engine's catalog tables are not known here, they are the arguments of the
// driver's catalog functions (the catalog is then taken as well).
#pragma once

#include "BrnRequest.h"
#include "BrnSqlServer.h"

#include <functional>
#include <string>
#include <vector>

class BrnMetaData {
public:
    // 0 succeeds (the request is then prepared); negative fails.
    static int brnsqlTables(BrnSqlServer& server, BrnRequest& req, const char* catalog, const char* schema,
                            const char* names, DWORD flags);
    static int brnsqlColumns(BrnSqlServer& server, BrnRequest& req, const char* catalog, const char* schema,
                             const char* names, DWORD mode);
    static int brnsqlIndexes(BrnSqlServer& server, BrnRequest& req, const char* catalog, const char* schema,
                             const char* names, DWORD mode);

    // The names of a name list ("'A','B'" or a bare name).
    static std::vector<std::string> SplitNameList(const char* names);

private:
    // An engine whose catalog tables are not known here: the request runs
    // the driver's catalog functions.
    static int PrepareCatalog(BrnSqlServer& server, BrnRequest& req, const BrnCatalogCall& call,
                              const std::vector<BrnTypeShape>& shapes);
    static int PrepareFixed(BrnSqlServer& server, BrnRequest& req, const std::string& sql,
                            const std::vector<std::string>& values, const std::vector<BrnTypeShape>& shapes,
                            std::vector<std::function<BrnValue(const BrnValue&)>> transforms);
};
