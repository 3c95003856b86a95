// What the layer knows about each database it can attach: the two-letter
// code, the engine behind it, its feature answers and its keyword texts.
#pragma once

#include "BrnTypes.h"

#include <string>
#include <string_view>

enum class BrnEngine { Sqlite, Postgres };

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

    // The answer to one feature id (BrnTypes.h); 0 for ids not offered.
    signed char Feature(BYTE id) const;
    const char* Keyword(BrnKeyword k) const;
};

// Codes: "SL" (SQLite file), "QS" (local data, on the embedded engine) and
// "PG" (PostgreSQL). Null for any other code.
const BrnDialect* BrnFindDialect(std::string_view code);

// An identifier in double quotes with inner quotes doubled.
std::string BrnQuoteIdentifier(std::string_view name);
