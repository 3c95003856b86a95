/*
 * Talks to an ODBC driver directly: connects, executes single statements and adds up a result
 * fetched in blocks. Connect stores both handles before it logs on, so the destructor frees them
 * after a failed logon too. Exec and Run need that connection, and both allocate a statement
 * handle and free it before they return.
 */
#include "BrnOdbcPlainLoop.h"

#include <sql.h>
#include <sqlext.h>

#include <vector>

namespace {

bool Ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// Reads the first diagnostic record of the handle. The buffers start zeroed, so they are
// terminated even if no record exists.
std::string Diag(SQLSMALLINT type, SQLHANDLE h) {
    SQLCHAR state[6] = {0}, msg[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    SQLGetDiagRec(type, h, 1, state, &native, msg, sizeof msg, &len);
    return std::string(reinterpret_cast<char*>(state)) + " " + reinterpret_cast<char*>(msg);
}

}  // namespace

bool BrnPlainOdbcLoop::Connect(const std::string& connect, std::string& error) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    // The ODBC version has to be set on the environment before a connection handle can be
    // allocated from it.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    env_ = env;
    dbc_ = dbc;
    std::string text = connect;
    SQLCHAR out[1024];
    SQLSMALLINT outLen = 0;
    if (!Ok(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, out, sizeof out, &outLen,
                             SQL_DRIVER_NOPROMPT))) {
        error = Diag(SQL_HANDLE_DBC, dbc);
        return false;
    }
    return true;
}

BrnPlainOdbcLoop::~BrnPlainOdbcLoop() {
    if (dbc_) {
        SQLDisconnect(static_cast<SQLHDBC>(dbc_));
        SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc_));
    }
    if (env_) SQLFreeHandle(SQL_HANDLE_ENV, static_cast<SQLHENV>(env_));
}

bool BrnPlainOdbcLoop::Exec(const std::string& sql, std::string& error) {
    SQLHSTMT st = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(dbc_), &st);
    std::string text = sql;
    const SQLRETURN rc = SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    // ODBC 3 returns SQL_NO_DATA for an update or delete that touches no row, which is not a
    // failure.
    const bool ok = Ok(rc) || rc == SQL_NO_DATA;
    if (!ok) error = Diag(SQL_HANDLE_STMT, st);
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return ok;
}

BrnPlainOdbcSums BrnPlainOdbcLoop::Run(const std::string& sql) {
    BrnPlainOdbcSums sums;
    constexpr SQLULEN kRows = 256;
    constexpr SQLLEN kText = 64;
    SQLHSTMT st = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(dbc_), &st);
    std::vector<long long> a(kRows), b(kRows);
    std::vector<char> t(kRows * kText);
    std::vector<SQLLEN> ia(kRows), ib(kRows), it(kRows);
    SQLULEN fetched = 0;
    SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kRows), 0);
    SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    // The arrays are bound once and each fetch overwrites them, so they must not be resized while
    // the statement lives.
    SQLBindCol(st, 1, SQL_C_SBIGINT, a.data(), 0, ia.data());
    SQLBindCol(st, 2, SQL_C_SBIGINT, b.data(), 0, ib.data());
    SQLBindCol(st, 3, SQL_C_CHAR, t.data(), kText, it.data());
    std::string text = sql;
    if (!Ok(SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS))) {
        sums.error = Diag(SQL_HANDLE_STMT, st);
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        return sums;
    }
    SQLRETURN rc;
    while (Ok(rc = SQLFetchScroll(st, SQL_FETCH_NEXT, 0))) {
        // The last block is usually partial: 100,000 rows are 390 blocks of 256 and one of 160.
        // Slots past the fetched count still hold the previous block.
        for (SQLULEN r = 0; r < fetched; ++r) {
            sums.numbers += ia[r] == SQL_NULL_DATA ? 0 : a[r];
            sums.textBytes += it[r] == SQL_NULL_DATA ? 0 : it[r];
        }
        sums.rows += static_cast<long long>(fetched);
    }
    // Running out of rows is the one good ending; another code leaves the partial sums with ok
    // false and a diagnosis.
    sums.ok = rc == SQL_NO_DATA;
    if (!sums.ok) sums.error = Diag(SQL_HANDLE_STMT, st);
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return sums;
}
