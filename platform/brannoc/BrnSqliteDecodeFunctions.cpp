// The SQLite user functions that the translated decode forms of the
// generator need. A decode form tests an order through the sign of a
// difference, decode( sign( a - b ), 1, ... ); sign() is one of SQLite's
// optional math functions, so the layer brings its own (as it does for the
// other math functions), with the meaning PostgreSQL's sign() has for
// numbers: -1, 0 or 1, and null for null.
#include "BrnSqliteFunctions.h"

#include <sqlite3.h>

namespace {

void Sign(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (sqlite3_value_numeric_type(argv[0]) == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_value_int64(argv[0]);
        sqlite3_result_int(ctx, v > 0 ? 1 : v < 0 ? -1 : 0);
        return;
    }
    const double v = sqlite3_value_double(argv[0]);
    sqlite3_result_int(ctx, v > 0 ? 1 : v < 0 ? -1 : 0);
}

}  // namespace

int BrnRegisterSqliteDecodeFunctions(sqlite3* db) {
    return sqlite3_create_function_v2(db, "sign", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, Sign, nullptr,
                                      nullptr, nullptr);
}
