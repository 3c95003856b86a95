// The database the main job runs on: the embedded SQLite sample file (the
// default), or a PostgreSQL database named by a libpq connection URI, into
// which the job loads the sample first, in a schema of its own.
//
// The password of a URI is kept apart from the connection text: the
// catalog stores the text without it, the job hands it to the database
// layer when it signs on, and nothing prints it. Without a password in the
// URI, libpq takes it from PGPASSWORD or ~/.pgpass.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct SampleTable;

struct SampleDatabase {
    std::string code = "SL";  // the database layer's code: "SL" SQLite, "PG" PostgreSQL, "OD" ODBC
    // What the database layer connects with: the SQLite file's absolute
    // path, or libpq keywords (without the password) with the schema as the
    // search path.
    std::string physical;
    std::string password;  // from the URI; empty when libpq finds it itself
    std::string schema;    // PostgreSQL: the schema the sample is loaded into; ODBC: the database
    // ODBC: the connection string as given (without its password), which the
    // job signs on with to make the database of the sample.
    std::string adminPhysical;
    std::string shown;     // how the job names the database: the file, or the URI without its password
    // PostgreSQL: the URI's keywords and values, without the password.
    std::vector<std::pair<std::string, std::string>> keywords;

    bool IsPostgres() const { return code == "PG"; }
    bool IsOdbc() const { return code == "OD"; }
    bool IsFile() const { return code == "SL"; }
    // The name of the catalog's database definition. A computer keeps one
    // definition per name, so the name says which database it is: the
    // SQLite sample and a PostgreSQL schema of it never share one.
    std::string DefinitionName() const {
        if (IsOdbc()) return "Sample ODBC " + schema;
        return IsPostgres() ? "Sample PostgreSQL " + schema : std::string("Sample SQLite");
    }
    // The security text of the catalog's database definition: "^?" (the
    // sign-on asks for a password) when the URI carried one.
    std::string Security() const { return password.empty() ? std::string() : std::string("^?"); }
};

// Why the database layer did not connect to the database (its status
// nCode), in words: a server that cannot be reached (and where: the
// database as the job names it), a refused login, a missing database; the
// layer's status for anything else.
std::string SampleConnectFailure(const SampleDatabase& database, int nCode);

// The schema the job loads the sample into unless told otherwise.
constexpr const char* SAMPLE_DEFAULT_SCHEMA = "zelsample";

SampleDatabase SqliteSampleDatabase(const std::string& path);

// The PostgreSQL database of a connection URI ("postgresql://..." or
// "postgres://..."), with the schema; FALSE with the reason (which never
// quotes the URI) when the URI cannot be read or the schema is no plain
// lower-case name.
bool PostgresSampleDatabase(const std::string& uri, const std::string& schema, SampleDatabase& out,
                            std::string& why);

// The data source of an ODBC connection string ("DSN=name;UID=user" or
// "Driver=...;Server=...;UID=..."), the sample going into the database
// `name` of its server; FALSE with the reason (which never quotes the
// password) when the text cannot be read or the name is no plain
// lower-case name.
bool OdbcSampleDatabase(const std::string& text, const std::string& name, SampleDatabase& out, std::string& why);

// Loads the sample into the database of an ODBC data source behind which
// MariaDB or MySQL runs (other engines are refused), in one transaction. A
// database left by an earlier run of the job is replaced; any other
// database of that name is refused, and nothing of it is touched.
bool LoadSampleIntoOdbc(const SampleDatabase& database, const std::string& sqliteScript, std::string& why);

// Loads the sample (the SQLite script of samples/sample-db.sql, with any
// generated orders) into the database's schema, in one transaction. A
// schema left by an earlier run of the job is replaced; any other schema of
// that name is refused, and nothing of it is touched.
bool LoadSampleIntoPostgres(const SampleDatabase& database, const std::string& sqliteScript, std::string& why);

// The plain statement's rows read with the engine's own client library:
// SQLite's calls over the file, libpq on the schema, or the ODBC driver.
bool PlainRevenueRows(const SampleDatabase& database, int nYear, SampleTable& table, std::string& why);
