/*
 * Each of the connecting calls opens a connection of its own and drops it on leaving its scope, so
 * no state passes from one call to the next. Open takes the connection string apart, appends the
 * password and joins the pieces again, which puts a password holding a semicolon into braces.
 * Failures come back as false with a reason, mostly the driver's own message, which has to be read
 * while the failing handle still exists.
 */
#include "SampleOdbc.h"

#include <sql.h>
#include <sqlext.h>

#include <cctype>
#include <utility>

namespace {

// A success with information is still a success. SQL_NO_DATA is not one here, which is what ends
// the fetch loop in SampleOdbcRows; Exec accepts it separately.
bool Ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// The driver's first message, without its "[vendor][driver]" tags.
std::string Diag(SQLSMALLINT type, SQLHANDLE h) {
    SQLCHAR state[6] = {0}, msg[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    if (!Ok(SQLGetDiagRec(type, h, 1, state, &native, msg, sizeof msg, &len))) return "the driver gave no reason";
    std::string text = reinterpret_cast<char*>(msg);
    size_t i = 0;
    // Skips one bracketed tag per turn: "[a][b]no such table" with state 42S02 becomes "no such
    // table (SQLSTATE 42S02)". A bracket that is never closed ends the loop and stays in the text.
    while (i < text.size() && text[i] == '[') {
        const size_t close = text.find(']', i);
        if (close == std::string::npos) break;
        i = close + 1;
    }
    return text.substr(i) + " (SQLSTATE " + reinterpret_cast<char*>(state) + ")";
}

// Owns the environment and the connection handle. ODBC wants them released from the inside out:
// disconnect, free the connection, then free the environment. The flag keeps SQLDisconnect away
// from a connection that was never made.
class Connection {
public:
    ~Connection() {
        if (m_connected) SQLDisconnect(m_dbc);
        if (m_dbc) SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        if (m_env) SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }
    bool Open(const std::string& connect, const std::string& password, std::string& why) {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        // The ODBC version has to be set before a connection handle can be allocated from the
        // environment.
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        std::vector<std::pair<std::string, std::string>> attributes;
        SampleOdbcSplit(connect, attributes);
        if (!password.empty()) attributes.emplace_back("PWD", password);
        // The driver manager takes a pointer to writable characters, hence a local string and not
        // a constant one.
        std::string text = SampleOdbcJoin(attributes);
        SQLCHAR out[1024];
        SQLSMALLINT outLen = 0;
        // SQL_DRIVER_NOPROMPT makes an incomplete connection string fail instead of opening a
        // dialog.
        if (!Ok(SQLDriverConnect(m_dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, out, sizeof out,
                                 &outLen, SQL_DRIVER_NOPROMPT))) {
            why = "the data source refused the connection: " + Diag(SQL_HANDLE_DBC, m_dbc);
            return false;
        }
        m_connected = true;
        return true;
    }
    SQLHDBC Handle() const { return m_dbc; }
    bool Exec(const std::string& sql, std::string& why) {
        SQLHSTMT st = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &st);
        std::string text = sql;
        const SQLRETURN rc = SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
        // ODBC 3 answers SQL_NO_DATA to an UPDATE or DELETE that matches no row, which is no
        // failure of the statement.
        const bool ok = Ok(rc) || rc == SQL_NO_DATA;
        // Freeing the statement handle discards its messages, so the reason is fetched first.
        if (!ok) why = Diag(SQL_HANDLE_STMT, st);
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        return ok;
    }

private:
    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    bool m_connected = false;
};

}  // namespace

// Reads one key and value per turn. "DSN=x; PWD={a;b}}c}" gives DSN with x and PWD with a;b}c. A
// piece without an equals sign also returns false, and the pairs read before it stay in the list.
bool SampleOdbcSplit(const std::string& text, std::vector<std::pair<std::string, std::string>>& attributes) {
    attributes.clear();
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ';' || text[i] == ' ')) ++i;
        if (i >= text.size()) break;
        const size_t eq = text.find('=', i);
        if (eq == std::string::npos) return false;
        std::string key = text.substr(i, eq - i);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        size_t j = eq + 1;
        while (j < text.size() && text[j] == ' ') ++j;
        std::string value;
        if (j < text.size() && text[j] == '{') {
            // A braced value; "}}" inside stands for one brace.
            ++j;
            // Inside braces semicolons and spaces belong to the value. What follows the closing
            // brace is skipped up to the next semicolon.
            for (;;) {
                if (j >= text.size()) return false;
                if (text[j] == '}') {
                    if (j + 1 < text.size() && text[j + 1] == '}') { value += '}'; j += 2; continue; }
                    ++j;
                    break;
                }
                value += text[j++];
            }
            while (j < text.size() && text[j] != ';') ++j;
        } else {
            const size_t end = text.find(';', j);
            value = text.substr(j, end == std::string::npos ? std::string::npos : end - j);
            while (!value.empty() && value.back() == ' ') value.pop_back();
            j = end == std::string::npos ? text.size() : end;
        }
        attributes.emplace_back(key, value);
        i = j;
    }
    return true;
}

// The reverse of SampleOdbcSplit: a;b}c is written as {a;b}}c}. A space calls for braces too,
// because the split trims spaces around a bare value.
std::string SampleOdbcJoin(const std::vector<std::pair<std::string, std::string>>& attributes) {
    std::string text;
    for (const auto& [key, value] : attributes) {
        text += key + "=";
        if (value.find_first_of(";{} ") == std::string::npos) {
            text += value;
        } else {
            text += '{';
            for (const char c : value) text += c == '}' ? std::string("}}") : std::string(1, c);
            text += '}';
        }
        text += ';';
    }
    return text;
}

bool SampleOdbcDbmsName(const std::string& connect, const std::string& password, std::string& name, std::string& why) {
    Connection c;
    if (!c.Open(connect, password, why)) return false;
    char buf[256] = {0};
    SQLSMALLINT len = 0;
    // The connection closes itself on both ways out, since c is a local object.
    if (!Ok(SQLGetInfo(c.Handle(), SQL_DBMS_NAME, buf, sizeof buf, &len))) {
        why = "the driver does not name its database engine";
        return false;
    }
    name = buf;
    return true;
}

bool SampleOdbcRun(const std::string& connect, const std::string& password, const std::vector<std::string>& statements,
                   bool transaction, std::string& why) {
    Connection c;
    if (!c.Open(connect, password, why)) return false;
    // With autocommit off the statements form one transaction until SQLEndTran. Without it, the
    // statements that ran before a failing one keep their effect.
    if (transaction)
        SQLSetConnectAttr(c.Handle(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    for (const std::string& sql : statements)
        if (!c.Exec(sql, why)) {
            // The rollback comes before c is destroyed, because ODBC refuses to disconnect while a
            // transaction is open.
            if (transaction) SQLEndTran(SQL_HANDLE_DBC, c.Handle(), SQL_ROLLBACK);
            return false;
        }
    if (transaction && !Ok(SQLEndTran(SQL_HANDLE_DBC, c.Handle(), SQL_COMMIT))) {
        why = "the commit failed: " + Diag(SQL_HANDLE_DBC, c.Handle());
        return false;
    }
    return true;
}

bool SampleOdbcRows(const std::string& connect, const std::string& password, const std::string& query,
                    std::vector<std::vector<std::string>>& rows, std::string& why) {
    rows.clear();
    Connection c;
    if (!c.Open(connect, password, why)) return false;
    SQLHSTMT st = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, c.Handle(), &st);
    std::string text = query;
    if (!Ok(SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS))) {
        why = "the plain statement failed: " + Diag(SQL_HANDLE_STMT, st);
        // Connection frees just its own two handles, so the statement handle is freed by hand on
        // both ways out.
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        return false;
    }
    SQLSMALLINT n = 0;
    SQLNumResultCols(st, &n);
    while (Ok(SQLFetch(st))) {
        std::vector<std::string> row;
        // ODBC counts result columns from 1.
        for (SQLUSMALLINT k = 1; k <= static_cast<SQLUSMALLINT>(n); ++k) {
            char buf[4096];
            SQLLEN ind = 0;
            SQLGetData(st, k, SQL_C_CHAR, buf, sizeof buf, &ind);
            // For a null the driver reports SQL_NULL_DATA and puts no text into buf, so the
            // indicator decides before buf is read.
            row.emplace_back(ind == SQL_NULL_DATA ? "" : buf);
        }
        rows.push_back(std::move(row));
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return true;
}
