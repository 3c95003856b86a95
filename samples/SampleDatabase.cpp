/*
 * Turns a SQLite path, a PostgreSQL URI or an ODBC string into a SampleDatabase, loads the sample
 * script into the two server kinds, and reads the plain revenue rows back. The PostgreSQL and ODBC
 * parsers check the schema name and set the password apart; the load functions put that name into
 * SQL without checking it again, so they rely on a SampleDatabase made by those parsers. A load
 * first reads the comment of an existing schema and goes on only if it is the mark or no such
 * schema exists.
 */
#include "SampleDatabase.h"

#include "BrnSampleData.h"
#include "BrnTypes.h"
#include "SampleOdbc.h"
#include "SampleQuery.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <libpq-fe.h>

#include <strings.h>

#include <cctype>
#include <filesystem>
#include <memory>

namespace {

// The comment a schema of the job carries: only such a schema is replaced.
constexpr const char* kSchemaMark = "The sample database of zelsample; replaced by every run of it";

// A value in libpq's keyword text: quoted, with quotes and backslashes
// escaped.
std::string QuotedValue(const std::string& value) {
    // The value o'k becomes 'o\'k', so a space, quote or backslash inside it cannot end the value
    // early.
    std::string text = "'";
    for (const char c : value) {
        if (c == '\'' || c == '\\') text += '\\';
        text += c;
    }
    return text + "'";
}

// The name goes into SQL without quotes, where PostgreSQL folds capitals to lower case, so a name
// with capitals would be created under one spelling and looked up under another. 63 is
// PostgreSQL's usual limit for an identifier. The name sample_2 passes; 2sample, Sample and an
// empty name do not.
bool IsPlainSchemaName(const std::string& name) {
    if (name.empty() || name.size() > 63 || !(std::islower(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    for (const char c : name)
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

// PQfinish is also needed for a connection that failed to open, since libpq still hands out an
// object for it.
struct PgConnectionCloser {
    void operator()(PGconn* p) const { PQfinish(p); }
};
using PgConnection = std::unique_ptr<PGconn, PgConnectionCloser>;

struct PgResultCloser {
    void operator()(PGresult* p) const { PQclear(p); }
};
using PgResult = std::unique_ptr<PGresult, PgResultCloser>;

// A connection with the URI's keywords and the password; null with the
// server's reason (libpq's messages name neither the password nor the URI).
PgConnection Connect(const SampleDatabase& database, std::string& why) {
    // Entries at the same position form a pair, and a null keyword ends the lists. The pointers
    // reach into the database argument, so nothing may change it before the connect call.
    std::vector<const char*> keys, values;
    for (const auto& [key, value] : database.keywords) {
        keys.push_back(key.c_str());
        values.push_back(value.c_str());
    }
    if (!database.password.empty()) {
        keys.push_back("password");
        values.push_back(database.password.c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PgConnection connection(PQconnectdbParams(keys.data(), values.data(), 0));
    // A refused connection still yields an object, which carries the error text; null means that
    // memory ran out.
    if (connection == nullptr || PQstatus(connection.get()) != CONNECTION_OK) {
        why = std::string("PostgreSQL refused the connection: ") +
              (connection != nullptr ? PQerrorMessage(connection.get()) : "no memory");
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        return nullptr;
    }
    return connection;
}

// PQexec runs all statements of a text, stops at the first that fails and returns the last result,
// so one call and one status cover a whole script. Both statuses count as success because a script
// may end in a statement that returns rows. A null result reads as a fatal error and so returns
// false.
bool Run(PGconn* pConnection, const std::string& sql, std::string& why) {
    PgResult result(PQexec(pConnection, sql.c_str()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
    why = PQerrorMessage(pConnection);
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    return false;
}

}  // namespace

std::string SampleConnectFailure(const SampleDatabase& database, int nCode) {
    switch (nCode) {
        case BRN_ERR_SERVER_UNREACHABLE:
        case BRN_ERR_CONNECTION_LOST:
            return "the database server cannot be reached: " + database.shown + " (is the server running there?)";
        case BRN_ERR_LOGIN: return "the database refused the login: " + database.shown;
        case BRN_ERR_DATABASE_NOT_FOUND: return ZelGetString(IDS_DATABASE_NOT_FOUND);
        default: return "the database layer answered status " + std::to_string(nCode) + " for " + database.shown;
    }
}

SampleDatabase SqliteSampleDatabase(const std::string& path) {
    SampleDatabase database;
    std::error_code ec;
    // The path is normalized by its text alone, so the file need not exist: in /home/a, ../b/s.db
    // becomes /home/b/s.db. The error code keeps absolute from throwing.
    database.physical = std::filesystem::absolute(path, ec).lexically_normal().string();
    database.shown = database.physical;
    return database;
}

bool PostgresSampleDatabase(const std::string& uri, const std::string& schema, SampleDatabase& out,
                            std::string& why) {
    // Each failure below returns before anything is filled in, so the caller then holds a default
    // SampleDatabase and no part of the URI.
    out = SampleDatabase();
    // PQconninfoParse also accepts plain keyword text, so the scheme is checked here; the search
    // for :// further down depends on it.
    if (uri.rfind("postgresql://", 0) != 0 && uri.rfind("postgres://", 0) != 0) {
        why = "the database is no PostgreSQL connection URI (postgresql://...)";
        return false;
    }
    if (!IsPlainSchemaName(schema)) {
        why = "the schema name \"" + schema + "\" is not a lower-case name of letters, digits and _";
        return false;
    }
    char* pError = nullptr;
    PQconninfoOption* pOptions = PQconninfoParse(uri.c_str(), &pError);
    if (pOptions == nullptr) {
        // libpq's message may quote the URI, and with it its password.
        if (pError != nullptr) PQfreemem(pError);
        why = "the connection URI cannot be read";
        return false;
    }
    std::string options;
    for (PQconninfoOption* p = pOptions; p->keyword != nullptr; ++p) {
        // The parsed list holds the keywords libpq knows, and one the URI does not set has a null
        // value.
        if (p->val == nullptr) continue;
        const std::string key = p->keyword, value = p->val;
        if (key == "password") {
            out.password = value;
        } else if (key == "options") {
            // Held back because the search path goes into the same keyword: "-c a=1" becomes "-c
            // a=1 -c search_path=zelsample".
            options = value;
        } else {
            out.keywords.emplace_back(key, value);
        }
    }
    PQconninfoFree(pOptions);
    // The job's tables are found in its schema.
    options += (options.empty() ? "" : " ") + std::string("-c search_path=") + schema;
    out.keywords.emplace_back("options", options);
    out.code = "PG";
    out.schema = schema;
    for (const auto& [key, value] : out.keywords)
        out.physical += (out.physical.empty() ? "" : " ") + key + "=" + QuotedValue(value);
    // The URI as given, less its password.
    out.shown = uri;
    if (!out.password.empty()) {
        const size_t scheme = out.shown.find("://") + 3;
        const size_t at = out.shown.find('@', scheme);
        const size_t colon = out.shown.find(':', scheme);
        if (at != std::string::npos && colon != std::string::npos && colon < at)
            out.shown.erase(colon, at - colon);
        else
            out.shown = "the PostgreSQL database of the URI";
    }
    out.shown += ", schema " + schema;
    return true;
}

bool LoadSampleIntoPostgres(const SampleDatabase& database, const std::string& sqliteScript, std::string& why) {
    PgConnection connection = Connect(database, why);
    if (connection == nullptr) return false;
    PGconn* pConnection = connection.get();
    // The schema's name is a plain name (checked above); its comment is a
    // parameter.
    const char* params[] = {database.schema.c_str()};
    // No row means that the schema does not exist. A schema without a comment gives a null
    // description, which coalesce turns into empty text; that differs from the mark, so the schema
    // is refused.
    PgResult found(PQexecParams(pConnection,
                                "SELECT coalesce(obj_description(oid, 'pg_namespace'), '') FROM pg_namespace "
                                "WHERE nspname = $1",
                                1, nullptr, params, nullptr, nullptr, 0));
    if (PQresultStatus(found.get()) != PGRES_TUPLES_OK) {
        why = PQerrorMessage(pConnection);
        return false;
    }
    const bool bExists = PQntuples(found.get()) == 1;
    if (bExists && std::string(PQgetvalue(found.get(), 0, 0)) != kSchemaMark) {
        why = "the schema " + database.schema + " exists and is not the sample of an earlier run: choose another (--schema)";
        return false;
    }
    // The notices of a replaced schema's tables are no news to the user.
    std::string sql = "SET client_min_messages = warning; BEGIN;";
    // PostgreSQL can roll back schema changes, so the drop belongs to the same transaction as the
    // load: if the script fails, the earlier sample is still there.
    if (bExists) sql += "DROP SCHEMA " + database.schema + " CASCADE;";
    sql += "CREATE SCHEMA " + database.schema + "; COMMENT ON SCHEMA " + database.schema + " IS '" + kSchemaMark +
           "'; SET LOCAL search_path = " + database.schema + ";";
    if (!Run(pConnection, sql, why) || !Run(pConnection, BrnSampleForPostgres(sqliteScript), why) ||
        !Run(pConnection, "COMMIT", why)) {
        // The rollback writes to a string of its own, so that why keeps the reason of the step
        // that failed.
        std::string ignored;
        Run(pConnection, "ROLLBACK", ignored);
        why = "the sample could not be loaded: " + why;
        return false;
    }
    return true;
}

bool OdbcSampleDatabase(const std::string& text, const std::string& name, SampleDatabase& out, std::string& why) {
    out = SampleDatabase();
    if (!IsPlainSchemaName(name)) {
        why = "the database name \"" + name + "\" is not a lower-case name of letters, digits and _";
        return false;
    }
    std::vector<std::pair<std::string, std::string>> attributes;
    if (!SampleOdbcSplit(text, attributes) || attributes.empty()) {
        // The text may hold a password: it is not quoted.
        why = "the ODBC connection string cannot be read";
        return false;
    }
    // From "DSN=a;DB=x;PWD=p" with the name zelsample, kept holds DSN and DB=x, and job holds DSN
    // and Database=zelsample. Two texts are needed because the sample's database may not exist yet
    // when the job signs on to make it.
    std::vector<std::pair<std::string, std::string>> kept, job;
    // ODBC keywords do not depend on letter case, so pwd and PWD must both be caught here.
    auto is = [](const std::string& key, const char* name) { return strcasecmp(key.c_str(), name) == 0; };
    for (const auto& attribute : attributes) {
        if (is(attribute.first, "PWD") || is(attribute.first, "PASSWORD")) {
            out.password = attribute.second;
            continue;
        }
        kept.push_back(attribute);
        if (!is(attribute.first, "DATABASE") && !is(attribute.first, "DB")) job.push_back(attribute);
    }
    job.emplace_back("Database", name);
    out.code = "OD";
    out.schema = name;
    out.adminPhysical = SampleOdbcJoin(kept);
    out.physical = SampleOdbcJoin(job);
    out.shown = "odbc:" + out.adminPhysical + " database " + name;
    return true;
}

bool LoadSampleIntoOdbc(const SampleDatabase& database, const std::string& sqliteScript, std::string& why) {
    std::string dbms;
    // The engine is asked for its name before any statement is sent, since a data source's own
    // name need not tell which engine it is.
    if (!SampleOdbcDbmsName(database.adminPhysical, database.password, dbms, why)) return false;
    std::string lower;
    for (const char c : dbms) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("mariadb") == std::string::npos && lower.find("mysql") == std::string::npos) {
        why = "the job loads its sample only into MariaDB or MySQL through ODBC, and the data source is " + dbms;
        return false;
    }
    std::vector<std::vector<std::string>> found;
    if (!SampleOdbcRows(database.adminPhysical, database.password,
                        "SELECT SCHEMA_COMMENT FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '" +
                            database.schema + "'",
                        found, why))
        return false;
    // No row means that the name is free. This test must stay ahead of the DROP below, which would
    // remove a database of any origin.
    if (!found.empty() && found[0][0] != kSchemaMark) {
        why = "the database " + database.schema +
              " exists and is not the sample of an earlier run: choose another (--schema)";
        return false;
    }
    // The name is a plain name (checked above).
    if (!SampleOdbcRun(database.adminPhysical, database.password,
                       {"DROP DATABASE IF EXISTS " + database.schema,
                        "CREATE DATABASE " + database.schema + " CHARACTER SET utf8mb4 COLLATE utf8mb4_bin COMMENT '" +
                            kSchemaMark + "'"},
                       false, why)) {
        why = "the database of the sample could not be made: " + why;
        return false;
    }
    // The script's statements one by one, in the session mode the database
    // layer reads them in.
    std::vector<std::string> statements{
        "SET SESSION sql_mode = 'ANSI_QUOTES,PIPES_AS_CONCAT,NO_BACKSLASH_ESCAPES,STRICT_ALL_TABLES'"};
    const std::string script = BrnSampleForMariaDb(sqliteScript);
    size_t start = 0;
    while (start < script.size()) {
        // Only a semicolon at the end of a line ends a statement. The next part then starts with
        // the line break left behind, which the blank-line test drops; a last statement without a
        // semicolon runs to the end of the script.
        size_t end = script.find(";\n", start);
        if (end == std::string::npos) end = script.size();
        std::string body;
        const std::string part = script.substr(start, end - start);
        start = end + 1;
        size_t i = 0;
        while (i < part.size()) {
            const size_t e = part.find('\n', i);
            const std::string line = part.substr(i, e == std::string::npos ? std::string::npos : e - i);
            i = e == std::string::npos ? part.size() : e + 1;
            const size_t b = line.find_first_not_of(" \t\r");
            // Only whole comment lines are dropped; a comment that follows SQL on its line stays
            // in the statement.
            if (b == std::string::npos || line.compare(b, 2, "--") == 0) continue;
            body += line + "\n";
        }
        // The rest after the last semicolon, or a part made only of comments, leaves an empty
        // body, which is not sent as a statement.
        if (body.find_first_not_of(" \t\r\n;") != std::string::npos) statements.push_back(body);
    }
    // The script runs through physical, so its tables land in the database just made.
    if (!SampleOdbcRun(database.physical, database.password, statements, true, why)) {
        why = "the sample could not be loaded: " + why;
        return false;
    }
    return true;
}

// The ODBC and PostgreSQL branches clear the table first, so a failure leaves no rows of an
// earlier call, and fill in nothing but its rows. A SQLite file goes to the overload that takes a
// path.
bool PlainRevenueRows(const SampleDatabase& database, int nYear, SampleTable& table, std::string& why) {
    if (database.IsOdbc()) {
        table = SampleTable();
        std::vector<std::vector<std::string>> rows;
        if (!SampleOdbcRows(database.physical, database.password, PlainRevenueSql(nYear), rows, why)) return false;
        table.rows = std::move(rows);
        return true;
    }
    if (!database.IsPostgres()) return PlainRevenueRows(database.physical, nYear, table, why);
    table = SampleTable();
    PgConnection connection = Connect(database, why);
    if (connection == nullptr) return false;
    PgResult result(PQexec(connection.get(), PlainRevenueSql(nYear).c_str()));
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
        why = std::string("the plain statement failed: ") + PQerrorMessage(connection.get());
        return false;
    }
    for (int r = 0; r < PQntuples(result.get()); ++r) {
        std::vector<std::string> row;
        // An SQL null becomes empty text, so the rows do not tell it from an empty string.
        for (int c = 0; c < PQnfields(result.get()); ++c)
            row.emplace_back(PQgetisnull(result.get(), r, c) ? "" : PQgetvalue(result.get(), r, c));
        table.rows.push_back(std::move(row));
    }
    return true;
}
