// What the layer knows about each database it can attach: the two-letter
// code, the engine behind it, its feature answers and its keyword texts.
#pragma once

#include "BrnTypes.h"

#include <string>
#include <string_view>

// The engine whose SQL the translation writes. Behind an ODBC data source
// ("OD") the engine is told by the driver: PostgreSQL, MariaDB/MySQL, or
// another whose notation is not translated (Odbc).
enum class BrnEngine { Sqlite, Postgres, MariaDb, Odbc };

enum class BrnKeyword {
    IdentifierQuote,   // "
    StringQuote,       // '
    Concatenation,     // ||
    TrueLiteral,
    FalseLiteral,
    CurrentDate,
    CurrentTimestamp,
    RowLimit,          // LIMIT
    EngineName,
};

struct BrnDialect {
    const char* code;
    BrnEngine engine;
    bool viaOdbc = false;   // reached through an ODBC driver

    // The answer to one feature id (BrnTypes.h); 0 for ids not offered.
    signed char Feature(BYTE id) const;
    const char* Keyword(BrnKeyword k) const;
};

// Codes: "SL" (SQLite file), "QS" (local data, on the embedded engine),
// "PG" (PostgreSQL) and "OD" (an ODBC data source, its engine not yet
// known). Null for any other code.
const BrnDialect* BrnFindDialect(std::string_view code);
// The "OD" dialect of the engine an ODBC driver names (SQL_DBMS_NAME):
// PostgreSQL, MariaDB or MySQL, or the untranslated one for the rest.
const BrnDialect* BrnFindOdbcDialect(const std::string& dbmsName);

// An identifier in double quotes with inner quotes doubled.
std::string BrnQuoteIdentifier(std::string_view name);
