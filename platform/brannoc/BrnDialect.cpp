/*
 * Answers questions about a database's SQL from constant tables: which features it offers, how it
 * writes a keyword, and which dialect belongs to a two-letter code or to an ODBC driver's name.
 * The lookups hand out pointers to static objects, so callers may keep them and must not free
 * them. An ODBC source starts from the general "OD" entry, and BrnFindOdbcDialect picks a more
 * exact one from the name its driver reports.
 */
#include "BrnDialect.h"

#include "BrnOdbc.h"

#include <cctype>

namespace {

struct FeatureAnswer { BYTE id; signed char sqlite; signed char postgres; signed char mariadb; };

// Transaction and cursor features, then the metadata characters. MariaDB
// has no schemas within a database; its lists are those of the database the
// connection uses.
const FeatureAnswer kFeatures[] = {
    {BRN_FEAT_TRANSACTION_OPTION_55, 0, 0, 0},
    {BRN_FEAT_NATIVE_SQL, 1, 1, 1},
    {BRN_FEAT_CURSOR_ARGUMENT, 0, 0, 0},
    {BRN_FEAT_ISOLATION_1, 0, 1, 1},
    {BRN_FEAT_ISOLATION_2, 0, 1, 1},
    {BRN_FEAT_ISOLATION_3, 0, 1, 1},
    {BRN_FEAT_ISOLATION_4, 0, 1, 1},
    {BRN_FEAT_ISOLATION_5, 0, 0, 0},
    {BRN_FEAT_ISOLATION_6, 0, 0, 0},
    {BRN_FEAT_DEFAULT_LEVEL, 1, 1, 1},
    {BRN_FEAT_LEVELS_SELECTABLE, 0, 1, 1},
    {BRN_FEAT_29, 0, 0, 0},
    {BRN_FEAT_CURSOR_ARGUMENT_2, 0, 0, 0},
    {BRN_META_CATALOGS, 0, 0, 0},
    {BRN_META_SCHEMAS, 0, 1, 0},
    {BRN_META_SYSTEM_TABLES, 1, 1, 1},
    {BRN_META_VIEWS, 1, 1, 1},
    {BRN_META_SYNONYMS, 0, 0, 0},
    {BRN_META_KEYS_TOGETHER, 1, 1, 1},
    {BRN_META_NO_KEYS, 0, 0, 0},
};

// Codes stand here in upper case with exactly two characters, because BrnFindDialect raises only
// the caller's letters before comparing.
const BrnDialect kDialects[] = {
    {"SL", BrnEngine::Sqlite},
    {"QS", BrnEngine::Sqlite},
    {"PG", BrnEngine::Postgres},
    {"OD", BrnEngine::Odbc, true},
};

// Kept out of kDialects because they share the code "OD": a search by code must keep finding the
// entry whose engine is not yet known.
const BrnDialect kOdbcPostgres{"OD", BrnEngine::Postgres, true};
const BrnDialect kOdbcMariaDb{"OD", BrnEngine::MariaDb, true};

}  // namespace

// An engine of kind Odbc has no column of its own and takes the PostgreSQL answer:
// BRN_META_SCHEMAS gives 0 for SQLite and MariaDB, but 1 for PostgreSQL and Odbc.
signed char BrnDialect::Feature(BYTE id) const {
    for (const auto& f : kFeatures)
        if (f.id == id)
            return engine == BrnEngine::Sqlite ? f.sqlite : engine == BrnEngine::MariaDb ? f.mariadb : f.postgres;
    return 0;
}

const char* BrnDialect::Keyword(BrnKeyword k) const {
    // The MariaDB session runs with ANSI quotes and || as concatenation.
    const bool pg = engine != BrnEngine::Sqlite;
    switch (k) {
    case BrnKeyword::IdentifierQuote: return "\"";
    case BrnKeyword::StringQuote: return "'";
    case BrnKeyword::Concatenation: return "||";
    case BrnKeyword::TrueLiteral: return pg ? "TRUE" : "1";
    case BrnKeyword::FalseLiteral: return pg ? "FALSE" : "0";
    case BrnKeyword::CurrentDate: return pg ? "CURRENT_DATE" : "date('now')";
    case BrnKeyword::CurrentTimestamp: return pg ? "LOCALTIMESTAMP" : "datetime('now')";
    case BrnKeyword::RowLimit: return "LIMIT";
    case BrnKeyword::EngineName:
        switch (engine) {
        case BrnEngine::Sqlite: return "SQLite";
        case BrnEngine::Postgres: return "PostgreSQL";
        case BrnEngine::MariaDb: return "MariaDB";
        case BrnEngine::Odbc: return "ODBC";
        }
        return "";
    }
    return "";
}

const BrnDialect* BrnFindDialect(std::string_view code) {
    for (const auto& d : kDialects) {
        std::string_view c = d.code;
        // The size test comes first, so an empty code is never indexed. "pg" is raised to "PG" and
        // matches.
        if (c.size() == code.size() && std::toupper(static_cast<unsigned char>(code[0])) == c[0] &&
            std::toupper(static_cast<unsigned char>(code[1])) == c[1])
            return &d;
    }
    return nullptr;
}

const BrnDialect* BrnFindOdbcDialect(const std::string& dbmsName) {
    switch (BrnOdbcEngineOf(dbmsName)) {
    case BrnOdbcEngine::Postgres: return &kOdbcPostgres;
    case BrnOdbcEngine::MariaDb: return &kOdbcMariaDb;
    case BrnOdbcEngine::Other: break;
    }
    return BrnFindDialect("OD");
}

std::string BrnQuoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        // A quote inside the name is written twice, so a"b becomes "a""b" and cannot end the
        // identifier early.
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}
