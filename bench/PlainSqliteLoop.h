// What the benchmarks that time a query against a plain sqlite3 step loop
// share: the statement the database layer prepared for SQLite, and the
// plain loop over it.
#pragma once

#include "BrnSqlServer.h"
#include "data/sql/SqlQuery.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <optional>
#include <string>

// The statement the layer prepared for the engine.
inline std::string NativeStatement(SqlQuery& statement) {
    BrnSqlServer& server = statement.GetServer();
    int nCount = 0;
    BrnHandle list = nullptr;
    std::string text;
    if (server.RequestNativeSqlInfo(statement.GetRequest(), &nCount, &list) != BRN_OK || list == nullptr) return text;
    auto* pHandles = static_cast<BrnHandle*>(server.BrnServLock(list));
    for (int i = 0; i < nCount && pHandles != nullptr; ++i) {
        // The last statement is the query; any before it make snapshot
        // tables readable (none here).
        if (const auto* lpsz = static_cast<const char*>(server.BrnServLock(pHandles[i]))) text = lpsz;
        server.BrnServUnlock(pHandles[i]);
        server.BrnServFreeHandle(pHandles[i]);
    }
    server.BrnServUnlock(list);
    server.BrnServFreeHandle(list);
    return text;
}

// The plain loop: the statement prepared, every parameter bound to nBindAll
// (when given), each row stepped and each of its values read. Answers the
// rows, -1 with the reason when the statement does not prepare.
inline long PlainStepLoop(sqlite3* pDb, const std::string& sql, std::optional<int> nBindAll, std::string& why) {
    sqlite3_stmt* pStatement = nullptr;
    if (sqlite3_prepare_v2(pDb, sql.c_str(), -1, &pStatement, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(pDb);
        return -1;
    }
    if (nBindAll)
        for (int i = 1; i <= sqlite3_bind_parameter_count(pStatement); ++i) sqlite3_bind_int(pStatement, i, *nBindAll);
    long rows = 0;
    double sink = 0;
    while (sqlite3_step(pStatement) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(pStatement); ++c) {
            switch (sqlite3_column_type(pStatement, c)) {
                case SQLITE_INTEGER: sink += static_cast<double>(sqlite3_column_int64(pStatement, c)); break;
                case SQLITE_FLOAT: sink += sqlite3_column_double(pStatement, c); break;
                case SQLITE_TEXT: sink += sqlite3_column_bytes(pStatement, c); break;
                default: break;
            }
        }
        ++rows;
    }
    benchmark::DoNotOptimize(sink);
    sqlite3_finalize(pStatement);
    return rows;
}
