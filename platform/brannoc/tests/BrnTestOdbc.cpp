/*
 * Runs statements and queries over ODBC, outside the layer under test, and builds the connection
 * texts for it from the environment. BrnTestOdbcRun and BrnTestOdbcRows each open their own Conn
 * and close it on return, so session settings do not carry over from one call to the next. The
 * builders return an empty text when a variable they check is missing.
 */
#include "BrnTestOdbc.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdlib>

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

bool Ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// Reads the first diagnostic record as state and message. The record belongs to the handle, so
// this must be called before the handle is freed.
std::string Diag(SQLSMALLINT type, SQLHANDLE h) {
    SQLCHAR state[6] = {0}, msg[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    if (!Ok(SQLGetDiagRec(type, h, 1, state, &native, msg, sizeof msg, &len))) return "no diagnostic";
    return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(msg);
}

struct Conn {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    // ODBC wants this order: disconnect, free the connection, then the environment. It also cleans
    // up after an Open that failed partway.
    ~Conn() {
        if (connected) SQLDisconnect(dbc);
        if (dbc) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
    bool Open(const std::string& connect, const std::string& user, const std::string& password, std::string& error) {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
        // The version must be set before a connection handle can be allocated from the
        // environment.
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
        // The credentials are appended directly, so connect has to end with a semicolon.
        std::string text = connect + "UID=" + user + ";PWD=" + password + ";";
        SQLCHAR out[1024];
        SQLSMALLINT outLen = 0;
        if (!Ok(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, out, sizeof out,
                                 &outLen, SQL_DRIVER_NOPROMPT))) {
            error = Diag(SQL_HANDLE_DBC, dbc);
            return false;
        }
        connected = true;
        return true;
    }
};

}  // namespace

std::string BrnTestMariaDbConnect(const std::string& database) {
    if (Env("ZEL_MY_HOST").empty() || Env("ZEL_MY_PORT").empty()) return "";
    return "Driver=ZelTest MariaDB;Server=" + Env("ZEL_MY_HOST") + ";Port=" + Env("ZEL_MY_PORT") +
           ";Database=" + database + ";";
}

std::string BrnTestPgOdbcConnect(const std::string& extra) {
    if (Env("ZEL_PG_HOST").empty() || Env("ZEL_PG_PORT").empty() || Env("ODBCSYSINI").empty()) return "";
    return "Driver=ZelTest PostgreSQL;Servername=" + Env("ZEL_PG_HOST") + ";Port=" + Env("ZEL_PG_PORT") +
           ";Database=" + Env("ZEL_PG_DB") + ";" + extra;
}

std::string BrnTestSqliteOdbcConnect(const std::string& file) {
    if (Env("ODBCSYSINI").empty()) return "";
    return "Driver=ZelTest SQLite;Database=" + file + ";";
}

bool BrnTestOdbcRun(const std::string& connect, const std::string& user, const std::string& password,
                    const std::string& script, std::string& error) {
    Conn c;
    if (!c.Open(connect, user, password, error)) return false;
    size_t start = 0;
    while (start < script.size()) {
        // A statement ends only at a semicolon directly followed by a line break, so semicolons
        // inside a line do not split it. The last statement may lack one.
        size_t end = script.find(";\n", start);
        if (end == std::string::npos) end = script.size();
        std::string stmt = script.substr(start, end - start);
        // Skips the semicolon but not the line break, which becomes a blank first line of the next
        // piece and is dropped below.
        start = end + 1;
        // Comment lines and blank statements are skipped.
        std::string body;
        size_t i = 0;
        while (i < stmt.size()) {
            size_t e = stmt.find('\n', i);
            std::string line = stmt.substr(i, e == std::string::npos ? std::string::npos : e - i);
            i = e == std::string::npos ? stmt.size() : e + 1;
            size_t b = line.find_first_not_of(" \t\r");
            // Only whole comment lines are dropped. A comment after code stays, and the line break
            // added back below ends it.
            if (b == std::string::npos || line.compare(b, 2, "--") == 0) continue;
            body += line + "\n";
        }
        if (body.find_first_not_of(" \t\r\n;") == std::string::npos) continue;
        SQLHSTMT st = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, c.dbc, &st);
        const SQLRETURN rc = SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(body.data()), SQL_NTS);
        // An UPDATE or DELETE that touches no row answers SQL_NO_DATA, which is not an error here.
        if (!Ok(rc) && rc != SQL_NO_DATA) {
            error = Diag(SQL_HANDLE_STMT, st) + " in: " + body.substr(0, 200);
            SQLFreeHandle(SQL_HANDLE_STMT, st);
            // The first failure ends the script; statements already run are not undone here.
            return false;
        }
        SQLFreeHandle(SQL_HANDLE_STMT, st);
    }
    return true;
}

bool BrnTestOdbcRows(const std::string& connect, const std::string& user, const std::string& password,
                     const std::string& query, std::vector<std::vector<std::string>>& rows, std::string& error) {
    rows.clear();
    Conn c;
    if (!c.Open(connect, user, password, error)) return false;
    SQLHSTMT st = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, c.dbc, &st);
    // SQLExecDirect takes a pointer to non-const text, hence the copy.
    std::string q = query;
    if (!Ok(SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(q.data()), SQL_NTS))) {
        error = Diag(SQL_HANDLE_STMT, st);
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        return false;
    }
    SQLSMALLINT n = 0;
    SQLNumResultCols(st, &n);
    while (Ok(SQLFetch(st))) {
        std::vector<std::string> row;
        // ODBC numbers result columns from 1.
        for (SQLUSMALLINT k = 1; k <= static_cast<SQLUSMALLINT>(n); ++k) {
            char buf[4096];
            SQLLEN ind = 0;
            SQLGetData(st, k, SQL_C_CHAR, buf, sizeof buf, &ind);
            // A null value becomes the text "NULL", as in BrnTestRowTexts, so the two kinds of
            // result can be compared. Values longer than 4095 bytes are cut to the buffer.
            row.push_back(ind == SQL_NULL_DATA ? "NULL" : std::string(buf));
        }
        rows.push_back(std::move(row));
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return true;
}
