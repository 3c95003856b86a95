// The ODBC engine over unixODBC: any database with an ODBC driver, reached
// by a data source name or a driver connection string.
//
// A statement is prepared with positional markers (the translation's
// numbered markers are written as "?" and bound in their order). An open
// executes on a worker thread and fetches its first block of rows there, so
// the caller never waits on the server; cancelling calls SQLCancel from the
// caller's thread. Rows come in blocks (SQLFetchScroll over a column-wise
// row array) and are decoded from the bound buffers straight into the row
// layout. A result with a long text or binary column is read one row at a
// time instead, each long value in pieces with SQLGetData.
//
// Errors carry the driver's SQLSTATE and message; a lost connection
// (08S01, or the driver saying the connection is dead) fails with
// BRN_ERR_CONNECTION_LOST.
#include "BrnOdbcApi.h"

#include "BrnBackend.h"
#include "BrnOdbc.h"
#include "BrnOdbcCatalog.h"
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <thread>

namespace {

// Rows a block holds at most, and the bytes its buffers may take.
constexpr SQLULEN kBlockRows = 256;
constexpr size_t kBlockBytes = 1 << 20;
// Texts and binaries declared longer than this (or without a length) are
// read in pieces rather than bound.
constexpr SQLULEN kLongestBound = 8000;
constexpr SQLLEN kPieceBytes = 64 * 1024;
// MariaDB's "this command is not supported in the prepared statement
// protocol yet".
constexpr SQLINTEGER kMariaDbNotPreparable = 1295;

bool Ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// MariaDB's own errors for a statement it ended: at its statement time
// limit, and for the KILL QUERY its driver sends for SQLCancel (which the
// driver reports under varying states).
constexpr SQLINTEGER kMariaDbStatementTimeout = 1969;
constexpr SQLINTEGER kMariaDbQueryInterrupted = 1317;

int MapOdbcState(const std::string& state, SQLINTEGER native, bool connecting) {
    auto starts = [&](const char* p) { return state.compare(0, std::strlen(p), p) == 0; };
    if (native == kMariaDbStatementTimeout && (state == "70100" || starts("HY"))) return BRN_ERR_TIME_LIMIT;
    if (native == kMariaDbQueryInterrupted && (state == "70100" || starts("HY"))) return BRN_ERR_CANCELLED;
    // Cancelled by the driver's SQLCancel or at the statement's time limit
    // (PostgreSQL says query_canceled for both).
    if (state == "HY008" || state == "70100" || state == "57014") return BRN_ERR_CANCELLED;
    if (state == "HYT00") return BRN_ERR_TIME_LIMIT;
    // The driver gave up waiting for the server's answer.
    if (state == "HYT01") return connecting ? BRN_ERR_SERVER_UNREACHABLE : BRN_ERR_CONNECTION_LOST;
    if (state == "40001") return BRN_ERR_SERIALIZATION;
    if (state == "40P01") return BRN_ERR_DEADLOCK;
    if (state == "55P03") return BRN_ERR_LOCK_TIMEOUT;
    if (state == "25P02") return BRN_ERR_TRANSACTION_ABORTED;
    if (state == "HY001" || state == "53200") return BRN_ERR_NO_MEMORY;
    if (state == "53100") return BRN_ERR_DISK_FULL;
    if (state == "3D000" || state == "IM002") return BRN_ERR_DATABASE_NOT_FOUND;
    if (starts("28")) return BRN_ERR_LOGIN;
    if (starts("08")) return connecting ? BRN_ERR_SERVER_UNREACHABLE : BRN_ERR_CONNECTION_LOST;
    return BRN_ERR_SQL;
}

// A driver's message without the "[vendor][driver]" tags before it.
std::string PlainMessage(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == '[') {
        const size_t close = text.find(']', i);
        if (close == std::string::npos) break;
        i = close + 1;
    }
    while (i < text.size() && text[i] == ' ') ++i;
    std::string out = text.substr(i);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out.empty() ? text : out;
}

// The handle's diagnostic records: the first is the summary ("<engine>:
// message (SQLSTATE xxxxx)"), the others follow as lines.
void SetDiag(BrnBackendError& err, SQLSMALLINT type, SQLHANDLE h, const std::string& engine, bool connecting,
             const char* fallback) {
    err.lines.clear();
    err.status = BRN_ERR_SQL;
    std::string firstState;
    SQLINTEGER firstNative = 0;
    for (SQLSMALLINT rec = 1; rec <= 8; ++rec) {
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLCHAR msg[2048];
        SQLSMALLINT len = 0;
        const SQLRETURN rc = SQLGetDiagRec(type, h, rec, state, &native, msg, sizeof msg, &len);
        if (!Ok(rc)) break;
        const std::string st(reinterpret_cast<char*>(state));
        const std::string text = PlainMessage(reinterpret_cast<char*>(msg));
        if (firstState.empty()) {
            firstState = st;
            firstNative = native;
            err.lines.push_back(engine + ": " + text + " (SQLSTATE " + st + ")");
        } else if (text != PlainMessage(err.lines.front())) {
            err.lines.push_back(text + " (SQLSTATE " + st + ")");
        }
    }
    if (err.lines.empty()) err.lines.push_back(engine + ": " + fallback);
    else err.status = MapOdbcState(firstState, firstNative, connecting);
}

// A value of a connection string in braces where it needs them.
std::string ConnectValue(const std::string& v) {
    if (v.find_first_of(";{}= ") == std::string::npos && !v.empty()) return v;
    std::string out = "{";
    for (char c : v) {
        out += c;
        if (c == '}') out += '}';
    }
    return out + "}";
}

bool HasKey(const std::string& text, const char* key) {
    // Keys are matched at the start of an attribute, in any case.
    const size_t n = std::strlen(key);
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ';')) ++i;
        if (text.size() - i > n && strncasecmp(text.c_str() + i, key, n) == 0) {
            size_t j = i + n;
            while (j < text.size() && text[j] == ' ') ++j;
            if (j < text.size() && text[j] == '=') return true;
        }
        // On to the next attribute: past a braced value, then the ';'.
        bool braced = false;
        for (; i < text.size(); ++i) {
            if (text[i] == '{') braced = true;
            else if (text[i] == '}' && braced) {
                if (i + 1 < text.size() && text[i + 1] == '}') { ++i; continue; }
                braced = false;
            } else if (text[i] == ';' && !braced) break;
        }
    }
    return false;
}

LONG DateCode(int y, int m, int d) { return static_cast<LONG>(y * 10000 + m * 100 + d); }
LONG TimeCode(int h, int mi, int s, SQLUINTEGER nanos) {
    return static_cast<LONG>(h * 10000000L + mi * 100000L + s * 1000L + static_cast<long>(nanos / 1000000));
}

// A time as text ("23:59:59.500"), fractions of a second optional.
bool ParseTimeText(const char* text, size_t len, int& h, int& m, int& s, SQLUINTEGER& nanos) {
    const std::string t(text, len);
    int used = 0;
    if (std::sscanf(t.c_str(), "%d:%d:%d%n", &h, &m, &s, &used) != 3) return false;
    nanos = 0;
    if (static_cast<size_t>(used) < t.size() && t[static_cast<size_t>(used)] == '.') {
        SQLUINTEGER scale = 100000000;
        for (size_t i = static_cast<size_t>(used) + 1; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i) {
            nanos += static_cast<SQLUINTEGER>(t[i] - '0') * scale;
            scale /= 10;
        }
    }
    return true;
}

// How a result column travels from the driver. TimeText: a time read as
// its text, for a driver (MariaDB's) whose timestamp structure drops a
// time's fraction of a second.
enum class Carry { Int, Real, Date, Time, TimeText, Stamp, Text, Binary };

struct ColumnBuffer {
    Carry carry = Carry::Text;
    SQLSMALLINT ctype = SQL_C_CHAR;
    SQLLEN width = 0;          // bytes of one value's place
    std::vector<char> data;    // rows * width
    std::vector<SQLLEN> ind;   // rows
};

class OdbcConnection;

class OdbcStatement final : public BrnBackendStatement {
public:
    OdbcStatement(OdbcConnection& owner, SQLHSTMT st, std::vector<size_t> order)
        : owner_(owner), st_(st), order_(std::move(order)) {}
    ~OdbcStatement() override;

    std::vector<BrnColumnDesc> columns;
    std::vector<BrnTypeShape> params;
    std::vector<Carry> carries;   // per result column
    // The parameter each "?" stands for.
    const std::vector<size_t>& Markers() const { return order_; }
    bool piecewise = false;       // a long column: one row at a time, SQLGetData

    const std::vector<BrnColumnDesc>& Columns() const override { return columns; }
    const std::vector<BrnTypeShape>& ParamShapes() const override { return params; }
    int Start(const std::vector<BrnValue>& values, BrnBackendError& err) override;
    int Poll(BrnBackendError& err) override;
    void RequestCancel() override {
        if (worker_.joinable() && !done_.load()) {
            cancelAsked_ = true;
            SQLCancel(st_);
        }
    }
    void SetTimeLimit(unsigned seconds) override;
    int ProgressHandle() const override { return worker_.joinable() ? wakeFd_ : -1; }
    int FetchRow(BrnRowWriter& writer, BrnBackendError& err) override;
    void Close() override;
    int Execute(const std::vector<BrnValue>& values, std::vector<BrnValue>& outRow, BrnBackendError& err) override;

    // Binds the block buffers once the columns are known.
    void SetUpBuffers();
    // Waits for an open under way on the worker to end; Poll then reports it.
    void WaitOpen();

private:
    int Bind(const std::vector<BrnValue>& values, BrnBackendError& err);
    // Executes and reads the first block; on the worker.
    void RunOpen();
    // The next block (or row) from the driver: 1 rows, 0 the end, negative
    // a failure (err set).
    int NextBlock(BrnBackendError& err);
    void WriteBound(BrnRowWriter& w, size_t row);
    int WritePieces(BrnRowWriter& w, BrnBackendError& err);
    // One column of the current row with SQLGetData into a value.
    bool GetValue(SQLUSMALLINT col, Carry carry, BrnValue& out, std::string& bytes, BrnBackendError& err);
    void Fail(BrnBackendError& err, const char* fallback);
    void PrepareWake() {
        if (wakeFd_ < 0) wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wakeFd_ < 0) return;
        eventfd_t pending = 0;
        (void)::eventfd_read(wakeFd_, &pending);
    }
    void Wake() {
        if (wakeFd_ >= 0) (void)::eventfd_write(wakeFd_, 1);
    }

    OdbcConnection& owner_;
    SQLHSTMT st_;
    std::vector<size_t> order_;   // the parameter each "?" stands for
    std::vector<std::string> paramData_;
    std::vector<SQLLEN> paramInd_;
    std::vector<std::int64_t> paramInts_;
    std::vector<double> paramReals_;

    std::vector<ColumnBuffer> buffers_;
    SQLULEN blockRows_ = 1;
    SQLULEN fetched_ = 0;
    SQLULEN next_ = 0;
    std::vector<SQLUSMALLINT> rowStatus_;
    bool cursorOpen_ = false;
    bool ended_ = true;

    std::thread worker_;
    std::atomic<bool> done_{true};
    int wakeFd_ = -1;
    int openRc_ = BRN_OK;
    BrnBackendError openErr_;
    bool settled_ = true;
    unsigned timeLimit_ = 0;   // seconds, 0 none
    bool timeLimitSet_ = false;   // SQL_ATTR_QUERY_TIMEOUT holds timeLimit_
    // A cancel of the open under way was asked for: the engine's own end of
    // the statement is then no time limit.
    std::atomic<bool> cancelAsked_{false};
    std::string scratch_;
};

class OdbcConnection final : public BrnBackendConnection, private BrnOdbcCatalogLink {
public:
    // The statement whose open runs on its worker: a driver serves one call
    // of a connection at a time, so any other call waits for that open.
    OdbcStatement* busy = nullptr;
    void WaitIdle() override {
        if (busy) busy->WaitOpen();
    }

    OdbcConnection(SQLHENV env, SQLHDBC dbc) : env_(env), dbc_(dbc) {
        dbms_ = Info(SQL_DBMS_NAME);
        version_ = Info(SQL_DBMS_VER);
    }
    ~OdbcConnection() override {
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
    }

    std::string Info(SQLUSMALLINT what) const {
        char buf[512] = {0};
        SQLSMALLINT len = 0;
        if (!Ok(SQLGetInfo(dbc_, what, buf, sizeof buf, &len))) return "";
        return std::string(buf, static_cast<size_t>(std::clamp<SQLSMALLINT>(len, 0, sizeof buf - 1)));
    }

    const std::string& Engine() const { return engineLabel_; }
    void SetEngineLabel(std::string label) { engineLabel_ = std::move(label); }

    // A failure of a statement: the connection's death turns it into a lost
    // connection whatever the driver's state says.
    void StatementError(BrnBackendError& err, SQLHSTMT st, const char* fallback) {
        SetDiag(err, SQL_HANDLE_STMT, st, engineLabel_, false, fallback);
        if (err.status != BRN_ERR_CONNECTION_LOST && err.status != BRN_ERR_CANCELLED &&
            err.status != BRN_ERR_TIME_LIMIT && Dead()) {
            err.status = BRN_ERR_CONNECTION_LOST;
            err.lines.insert(err.lines.begin(), engineLabel_ + ": the connection to the server is lost");
        } else if (err.status == BRN_ERR_CONNECTION_LOST && err.lines.size() == 1) {
            err.lines.insert(err.lines.begin(), engineLabel_ + ": the connection to the server is lost");
        }
    }

    bool Dead() const {
        SQLUINTEGER dead = SQL_CD_FALSE;
        if (!Ok(SQLGetConnectAttr(dbc_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr))) return false;
        return dead == SQL_CD_TRUE;
    }

    std::unique_ptr<BrnBackendStatement> Prepare(const std::string& sql, size_t paramCount,
                                                 const std::vector<BrnTypeShape>& inferredShapes,
                                                 BrnBackendError& err) override {
        WaitIdle();
        std::vector<size_t> order;
        const std::string text = BrnOdbcPositionalMarkers(sql, order);
        for (size_t k : order)
            if (k >= paramCount) {
                err.Set(BRN_ERR_SQL, "parameter markers could not be matched");
                return nullptr;
            }
        SQLHSTMT st = SQL_NULL_HSTMT;
        if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st))) {
            SetDiag(err, SQL_HANDLE_DBC, dbc_, engineLabel_, false, "no statement can be made");
            if (Dead()) err.status = BRN_ERR_CONNECTION_LOST;
            return nullptr;
        }
        if (!Ok(SQLPrepare(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                           static_cast<SQLINTEGER>(text.size())))) {
            StatementError(err, st, "the statement cannot be prepared");
            SQLFreeHandle(SQL_HANDLE_STMT, st);
            return nullptr;
        }
        auto stmt = std::make_unique<OdbcStatement>(*this, st, std::move(order));
        SQLSMALLINT n = 0;
        if (!Ok(SQLNumResultCols(st, &n))) {
            StatementError(err, st, "the statement cannot be described");
            return nullptr;
        }
        const bool mariaDb = BrnOdbcEngineOf(dbms_) == BrnOdbcEngine::MariaDb;
        if (mariaDb && n == 0 && ServerRefuses(text, err)) return nullptr;
        for (SQLSMALLINT i = 1; i <= n; ++i) {
            SQLCHAR name[256] = {0};
            SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            if (!Ok(SQLDescribeCol(st, static_cast<SQLUSMALLINT>(i), name, sizeof name, &nameLen, &type, &size,
                                   &digits, &nullable))) {
                StatementError(err, st, "the statement cannot be described");
                return nullptr;
            }
            BrnColumnDesc c;
            c.name = reinterpret_cast<char*>(name);
            c.qualifiedName = c.name;
            c.shape = BrnOdbcShape(type, size, digits);
            // psqlODBC describes an interval, and (as its BoolsAsChar default
            // has it) a boolean, as a text; the type name tells.
            char typeName[64] = {0};
            SQLSMALLINT typeNameLen = 0;
            const bool named = Ok(SQLColAttribute(st, static_cast<SQLUSMALLINT>(i), SQL_DESC_TYPE_NAME, typeName,
                                                  sizeof typeName, &typeNameLen, nullptr));
            if (named && strncasecmp(typeName, "interval", 8) == 0) c.shape = BrnShapeOf(BRN_TYPE_INTERVAL);
            const bool textBoolean = named && (strcasecmp(typeName, "bool") == 0 || strcasecmp(typeName, "boolean") == 0) &&
                                     (type == SQL_CHAR || type == SQL_VARCHAR || type == SQL_WCHAR || type == SQL_WVARCHAR);
            if (textBoolean) c.shape = BrnShapeOf(BRN_TYPE_INTEGER, 1);
            if (mariaDb && type == SQL_TINYINT && DeclaredBoolean(st, static_cast<SQLUSMALLINT>(i)))
                c.shape = BrnShapeOf(BRN_TYPE_INTEGER, 1);
            const size_t k = static_cast<size_t>(i - 1);
            if (c.shape.sqlType == BRN_TYPE_NONE && inferredShapes.size() == static_cast<size_t>(n))
                c.shape = inferredShapes[k];
            // psqlODBC describes a computed interval as a plain text before
            // it runs: the statement's own type of the column stands.
            if (c.shape.sqlType == BRN_TYPE_VARCHAR && inferredShapes.size() == static_cast<size_t>(n) &&
                inferredShapes[k].sqlType == BRN_TYPE_INTERVAL)
                c.shape = inferredShapes[k];
            if (c.shape.sqlType == BRN_TYPE_NONE) c.shape = BrnShapeOf(BRN_TYPE_VARCHAR);
            // As on the other engines, nullability is the statement's: an
            // outer join makes any column null.
            c.nullable = true;
            // A boolean's text ("1", "0") is read as the integer it stands for.
            stmt->carries.push_back(textBoolean ? Carry::Int : CarryOf(type, size));
            if (mariaDb && stmt->carries.back() == Carry::Time) stmt->carries.back() = Carry::TimeText;
            if (stmt->carries.back() == Carry::Text || stmt->carries.back() == Carry::Binary)
                if (size == 0 || size > kLongestBound || type == SQL_LONGVARCHAR || type == SQL_WLONGVARCHAR ||
                    type == SQL_LONGVARBINARY)
                    stmt->piecewise = true;
            stmt->columns.push_back(std::move(c));
        }
        stmt->params.assign(paramCount, BrnShapeOf(BRN_TYPE_VARCHAR, 254));
        // The type each parameter is compared with, where the driver can
        // tell it (a marker used twice: its first place).
        std::vector<bool> described(paramCount, false);
        const std::vector<size_t>& markers = stmt->Markers();
        for (size_t m = 0; m < markers.size(); ++m) {
            const size_t k = markers[m];
            if (described[k]) continue;
            SQLSMALLINT type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            if (!Ok(SQLDescribeParam(st, static_cast<SQLUSMALLINT>(m + 1), &type, &size, &digits, &nullable))) {
                SQLFreeStmt(st, SQL_CLOSE);   // the driver cannot tell: texts, as before
                break;
            }
            described[k] = true;
            BrnTypeShape shape = BrnOdbcShape(type, size, digits);
            if (shape.sqlType == BRN_TYPE_BLOB || shape.sqlType == BRN_TYPE_NONE) shape = BrnShapeOf(BRN_TYPE_VARCHAR, 254);
            stmt->params[k] = shape;
        }
        stmt->SetUpBuffers();
        return stmt;
    }

    static Carry CarryOf(SQLSMALLINT type, SQLULEN) {
        switch (type) {
        case SQL_BIT: case SQL_TINYINT: case SQL_SMALLINT: case SQL_INTEGER: case SQL_BIGINT: return Carry::Int;
        case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE: return Carry::Real;
        case SQL_TYPE_DATE: case SQL_DATE: return Carry::Date;
        case SQL_TYPE_TIME: case SQL_TIME: return Carry::Time;
        case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP: return Carry::Stamp;
        case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY: return Carry::Binary;
        default: return Carry::Text;   // texts, decimals (as decimal text), intervals, the rest
        }
    }

    // The engines whose catalog tables the layer queries never come here.
    std::unique_ptr<BrnBackendStatement> PrepareCatalog(const BrnCatalogCall& call, BrnBackendError&) override {
        return BrnOdbcCatalogStatement(*this, call);
    }

    int Begin(int level, BrnBackendError& err) override {
        WaitIdle();
        if (level > 0) {
            static const SQLULEN kLevels[] = {0, SQL_TXN_READ_UNCOMMITTED, SQL_TXN_READ_COMMITTED,
                                              SQL_TXN_REPEATABLE_READ, SQL_TXN_SERIALIZABLE};
            if (level > 4) {
                err.Set(BRN_ERR_NOT_SUPPORTED, "the isolation level is not offered by this database");
                return err.status;
            }
            if (!Ok(SQLSetConnectAttr(dbc_, SQL_ATTR_TXN_ISOLATION, reinterpret_cast<SQLPOINTER>(kLevels[level]), 0)))
                return ConnectionError(err, "the isolation level cannot be set");
        }
        if (!Ok(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
            return ConnectionError(err, "the transaction cannot begin");
        inTransaction_ = true;
        return BRN_OK;
    }
    int Commit(BrnBackendError& err) override { return End(SQL_COMMIT, err); }
    int Rollback(BrnBackendError& err) override { return End(SQL_ROLLBACK, err); }
    bool InTransaction() const override { return inTransaction_; }
    // psqlODBC wraps each statement of a transaction in a savepoint of its
    // own and rolls back to it when the statement fails; releasing its
    // savepoint would also release one the layer set after it.
    bool KeepsTransactionAfterFailure() const override { return BrnOdbcEngineOf(dbms_) == BrnOdbcEngine::Postgres; }
    std::string ServerVersion() const override { return version_; }
    std::string DbmsName() const override { return dbms_; }
    // The levels of names a table takes: catalogs and schemas count when a
    // query may name them.
    signed char DriverFeature(BYTE id) const override {
        SQLUSMALLINT what = 0;
        SQLUINTEGER inQueries = 0;
        if (id == BRN_META_CATALOGS) { what = SQL_CATALOG_USAGE; inQueries = SQL_CU_DML_STATEMENTS; }
        else if (id == BRN_META_SCHEMAS) { what = SQL_SCHEMA_USAGE; inQueries = SQL_SU_DML_STATEMENTS; }
        else return -1;
        SQLUINTEGER usage = 0;
        if (!Ok(SQLGetInfo(dbc_, what, &usage, sizeof usage, nullptr))) return -1;
        return (usage & inQueries) != 0 ? 1 : 0;
    }

    // Runs one statement without a result (session settings).
    bool Run(const char* sql, BrnBackendError& err) {
        WaitIdle();
        SQLHSTMT st = SQL_NULL_HSTMT;
        if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st))) return false;
        const SQLRETURN rc = SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS);
        const bool ok = Ok(rc) || rc == SQL_NO_DATA;
        if (!ok) StatementError(err, st, "the statement failed");
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        return ok;
    }

    SQLHDBC Handle() const { return dbc_; }

    // MariaDB's driver prepares on the client when the server refuses a
    // statement, so a statement in error would only fail when it runs. A
    // statement without result columns (the only kind such a fallback
    // yields) is put to the server's own PREPARE, the text passed as a
    // value; one the prepared protocol does not take (1295) is no error.
    bool ServerRefuses(const std::string& text, BrnBackendError& err) {
        SQLHSTMT st = SQL_NULL_HSTMT;
        if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st))) return false;
        SQLLEN length = static_cast<SQLLEN>(text.size());
        bool refused = false;
        if (Ok(SQLBindParameter(st, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_LONGVARCHAR, std::max<size_t>(text.size(), 1), 0,
                                const_cast<char*>(text.data()), length, &length)) &&
            Ok(SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>("SET @zel_prepare_check = ?")), SQL_NTS))) {
            SQLFreeStmt(st, SQL_RESET_PARAMS);
            const SQLRETURN rc = SQLExecDirect(
                st, reinterpret_cast<SQLCHAR*>(const_cast<char*>("PREPARE zel_prepare_check FROM @zel_prepare_check")),
                SQL_NTS);
            if (!Ok(rc)) {
                SQLCHAR state[6] = {0};
                SQLINTEGER native = 0;
                SQLSMALLINT len = 0;
                SQLCHAR message[8];
                SQLGetDiagRec(SQL_HANDLE_STMT, st, 1, state, &native, message, sizeof message, &len);
                refused = native != kMariaDbNotPreparable;
                if (refused) StatementError(err, st, "the statement cannot be prepared");
            } else {
                SQLFreeStmt(st, SQL_CLOSE);
                SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>("DEALLOCATE PREPARE zel_prepare_check")),
                              SQL_NTS);
            }
            SQLFreeStmt(st, SQL_CLOSE);
            SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>("SET @zel_prepare_check = NULL")), SQL_NTS);
        }
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        return refused;
    }

    // MariaDB keeps a BOOLEAN as TINYINT(1) and its driver describes it as
    // any TINYINT: the column's declared type in the catalog tells.
    bool DeclaredBoolean(SQLHSTMT described, SQLUSMALLINT col) {
        char names[3][256] = {{0}};
        const SQLUSMALLINT fields[] = {SQL_DESC_CATALOG_NAME, SQL_DESC_BASE_TABLE_NAME, SQL_DESC_BASE_COLUMN_NAME};
        SQLLEN lengths[3];
        for (int k = 0; k < 3; ++k) {
            SQLSMALLINT len = 0;
            if (!Ok(SQLColAttribute(described, col, fields[k], names[k], sizeof names[k], &len, nullptr)) || !names[k][0])
                return false;
            lengths[k] = SQL_NTS;
        }
        SQLHSTMT st = SQL_NULL_HSTMT;
        if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st))) return false;
        for (SQLUSMALLINT k = 0; k < 3; ++k)
            SQLBindParameter(st, k + 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 255, 0, names[k], 0, &lengths[k]);
        char declared[64] = {0};
        SQLLEN declaredLen = 0;
        const bool found =
            Ok(SQLExecDirect(st,
                             reinterpret_cast<SQLCHAR*>(const_cast<char*>(
                                 "SELECT COLUMN_TYPE FROM information_schema.COLUMNS "
                                 "WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? AND COLUMN_NAME = ?")),
                             SQL_NTS)) &&
            Ok(SQLFetch(st)) && Ok(SQLGetData(st, 1, SQL_C_CHAR, declared, sizeof declared, &declaredLen));
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        return found && strcasecmp(declared, "tinyint(1)") == 0;
    }

    // The statement time limit of the session, for engines whose driver
    // ignores SQL_ATTR_QUERY_TIMEOUT (MariaDB's 3.1 driver does): set before
    // each statement that needs another one than the last.
    bool ApplyTimeLimit(unsigned seconds, BrnBackendError& err) {
        if (BrnOdbcEngineOf(dbms_) != BrnOdbcEngine::MariaDb || seconds == sessionTimeLimit_) return true;
        // No limit of the run's own: the server's as its administrator set it.
        const std::string sql =
            "SET SESSION max_statement_time = " + (seconds == 0 ? std::string("DEFAULT") : std::to_string(seconds));
        if (!Run(sql.c_str(), err)) return false;
        sessionTimeLimit_ = seconds;
        return true;
    }

private:
    void* CatalogConnection() override { return dbc_; }
    void CatalogError(BrnBackendError& err, void* statement, const char* fallback) override {
        StatementError(err, static_cast<SQLHSTMT>(statement), fallback);
    }

    int ConnectionError(BrnBackendError& err, const char* fallback) {
        SetDiag(err, SQL_HANDLE_DBC, dbc_, engineLabel_, false, fallback);
        if (Dead()) err.status = BRN_ERR_CONNECTION_LOST;
        return err.status;
    }

    int End(SQLSMALLINT how, BrnBackendError& err) {
        WaitIdle();
        if (!inTransaction_) return BRN_OK;
        const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, how);
        inTransaction_ = false;
        SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        if (!Ok(rc)) return ConnectionError(err, how == SQL_COMMIT ? "the commit failed" : "the rollback failed");
        return BRN_OK;
    }

    SQLHENV env_;
    SQLHDBC dbc_;
    std::string dbms_, version_;
    std::string engineLabel_ = "ODBC";
    unsigned sessionTimeLimit_ = 0;
    bool inTransaction_ = false;
};

void OdbcStatement::WaitOpen() {
    if (worker_.joinable()) worker_.join();
    if (owner_.busy == this) owner_.busy = nullptr;
}

OdbcStatement::~OdbcStatement() {
    Close();
    SQLFreeHandle(SQL_HANDLE_STMT, st_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void OdbcStatement::Fail(BrnBackendError& err, const char* fallback) {
    owner_.StatementError(err, st_, fallback);
    // A statement the engine cancelled unasked, with a limit set, ran out
    // of time.
    if (err.status == BRN_ERR_CANCELLED && !cancelAsked_.load() && timeLimit_ > 0) err.status = BRN_ERR_TIME_LIMIT;
}

void OdbcStatement::SetTimeLimit(unsigned seconds) {
    if (seconds == timeLimit_ && timeLimitSet_) return;
    timeLimit_ = seconds;
    // A driver that refuses the attribute leaves the limit to the caller,
    // who cancels once the time is up.
    timeLimitSet_ = Ok(SQLSetStmtAttr(st_, SQL_ATTR_QUERY_TIMEOUT,
                                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)), 0));
}

void OdbcStatement::SetUpBuffers() {
    buffers_.clear();
    if (columns.empty()) return;
    if (piecewise) {
        blockRows_ = 1;
        return;
    }
    size_t rowBytes = 0;
    buffers_.resize(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
        ColumnBuffer& b = buffers_[c];
        b.carry = carries[c];
        switch (b.carry) {
        case Carry::Int: b.ctype = SQL_C_SBIGINT; b.width = sizeof(std::int64_t); break;
        case Carry::Real: b.ctype = SQL_C_DOUBLE; b.width = sizeof(double); break;
        case Carry::Date: b.ctype = SQL_C_TYPE_DATE; b.width = sizeof(SQL_DATE_STRUCT); break;
        // A time comes as a timestamp: ODBC's time structure has no
        // fractions of a second.
        case Carry::Time: b.ctype = SQL_C_TYPE_TIMESTAMP; b.width = sizeof(SQL_TIMESTAMP_STRUCT); break;
        case Carry::TimeText: b.ctype = SQL_C_CHAR; b.width = 40; break;
        case Carry::Stamp: b.ctype = SQL_C_TYPE_TIMESTAMP; b.width = sizeof(SQL_TIMESTAMP_STRUCT); break;
        case Carry::Binary: {
            b.ctype = SQL_C_BINARY;
            SQLLEN size = 0;
            SQLColAttribute(st_, static_cast<SQLUSMALLINT>(c + 1), SQL_DESC_OCTET_LENGTH, nullptr, 0, nullptr, &size);
            b.width = std::max<SQLLEN>(size, 1);
            break;
        }
        case Carry::Text: {
            // Room for the characters in UTF-8 (up to four bytes each) and
            // the terminating zero; decimals get their digits, sign and point.
            b.ctype = SQL_C_CHAR;
            SQLLEN chars = 0;
            SQLColAttribute(st_, static_cast<SQLUSMALLINT>(c + 1), SQL_DESC_DISPLAY_SIZE, nullptr, 0, nullptr, &chars);
            if (chars <= 0 || chars > static_cast<SQLLEN>(kLongestBound)) chars = static_cast<SQLLEN>(kLongestBound);
            b.width = chars * 4 + 1;
            break;
        }
        }
        // In column-wise binding a fixed-size value's array steps by its
        // C type's size; only texts and binaries step by the given width,
        // which is kept aligned.
        if (b.carry == Carry::Text || b.carry == Carry::Binary) b.width = (b.width + 7) & ~SQLLEN{7};
        rowBytes += static_cast<size_t>(b.width) + sizeof(SQLLEN);
    }
    blockRows_ = std::clamp<SQLULEN>(kBlockBytes / std::max<size_t>(rowBytes, 1), 1, kBlockRows);
    for (size_t c = 0; c < buffers_.size(); ++c) {
        ColumnBuffer& b = buffers_[c];
        b.data.assign(static_cast<size_t>(b.width) * blockRows_, 0);
        b.ind.assign(blockRows_, 0);
        SQLBindCol(st_, static_cast<SQLUSMALLINT>(c + 1), b.ctype, b.data.data(), b.width, b.ind.data());
    }
    rowStatus_.assign(blockRows_, 0);
    SQLSetStmtAttr(st_, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
    SQLSetStmtAttr(st_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(blockRows_), 0);
    SQLSetStmtAttr(st_, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0);
    SQLSetStmtAttr(st_, SQL_ATTR_ROW_STATUS_PTR, rowStatus_.data(), 0);
}

int OdbcStatement::Bind(const std::vector<BrnValue>& values, BrnBackendError& err) {
    SQLFreeStmt(st_, SQL_RESET_PARAMS);
    size_t needed = 0;
    for (size_t k : order_) needed = std::max(needed, k + 1);
    if (values.size() < needed) {
        err.Set(BRN_ERR_SEQUENCE, "the statement has " + std::to_string(needed) + " parameters, " +
                                      std::to_string(values.size()) + " were bound");
        return err.status;
    }
    // One place per marker: a parameter used twice is bound twice.
    paramData_.assign(order_.size(), std::string());
    paramInd_.assign(order_.size(), 0);
    paramInts_.assign(order_.size(), 0);
    paramReals_.assign(order_.size(), 0.0);
    for (size_t m = 0; m < order_.size(); ++m) {
        const BrnValue& v = values[order_[m]];
        const auto pos = static_cast<SQLUSMALLINT>(m + 1);
        SQLRETURN rc = SQL_SUCCESS;
        switch (v.kind) {
        case BrnValue::Null:
            paramInd_[m] = SQL_NULL_DATA;
            rc = SQLBindParameter(st_, pos, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &paramInd_[m]);
            break;
        case BrnValue::Int:
            paramInts_[m] = v.i;
            rc = SQLBindParameter(st_, pos, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &paramInts_[m], 0,
                                  &paramInd_[m]);
            break;
        case BrnValue::Real:
            paramReals_[m] = v.d;
            rc = SQLBindParameter(st_, pos, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &paramReals_[m], 0,
                                  &paramInd_[m]);
            break;
        case BrnValue::Text:
        case BrnValue::Bytes: {
            const bool bytes = v.kind == BrnValue::Bytes;
            paramData_[m] = v.s;
            paramInd_[m] = static_cast<SQLLEN>(v.s.size());
            const SQLULEN size = std::max<SQLULEN>(v.s.size(), 1);
            const SQLSMALLINT sqlType = bytes ? (size > kLongestBound ? SQL_LONGVARBINARY : SQL_VARBINARY)
                                              : (size > kLongestBound ? SQL_LONGVARCHAR : SQL_VARCHAR);
            rc = SQLBindParameter(st_, pos, SQL_PARAM_INPUT, bytes ? SQL_C_BINARY : SQL_C_CHAR, sqlType, size, 0,
                                  paramData_[m].data(), static_cast<SQLLEN>(paramData_[m].size()), &paramInd_[m]);
            break;
        }
        }
        if (!Ok(rc)) {
            Fail(err, "a parameter cannot be bound");
            return err.status;
        }
    }
    return BRN_OK;
}

void OdbcStatement::RunOpen() {
    openErr_.Clear();
    const SQLRETURN rc = SQLExecute(st_);
    if (!Ok(rc) && rc != SQL_NO_DATA) {
        Fail(openErr_, "the statement failed");
        openRc_ = openErr_.status;
        return;
    }
    cursorOpen_ = !columns.empty();
    ended_ = columns.empty();
    fetched_ = next_ = 0;
    if (!cursorOpen_) {
        openRc_ = BRN_OK;
        return;
    }
    const int got = NextBlock(openErr_);
    openRc_ = got < 0 ? got : BRN_OK;
}

int OdbcStatement::Start(const std::vector<BrnValue>& values, BrnBackendError& err) {
    Close();
    owner_.WaitIdle();
    cancelAsked_.store(false);
    if (!owner_.ApplyTimeLimit(timeLimit_, err)) return err.status;
    if (int rc = Bind(values, err); rc != BRN_OK) return rc;
    PrepareWake();
    done_.store(false);
    settled_ = false;
    owner_.busy = this;
    worker_ = std::thread([this] {
        RunOpen();
        done_.store(true, std::memory_order_release);
        Wake();
    });
    return BRN_OK;
}

int OdbcStatement::Poll(BrnBackendError& err) {
    if (worker_.joinable()) {
        if (!done_.load(std::memory_order_acquire)) return BRN_RUNNING;
        WaitOpen();
    }
    if (settled_) return BRN_OK;
    settled_ = true;
    if (openRc_ == BRN_OK) return BRN_OK;
    err = openErr_;
    ended_ = true;
    return err.status;
}

int OdbcStatement::NextBlock(BrnBackendError& err) {
    fetched_ = next_ = 0;
    if (ended_) return 0;
    const SQLRETURN rc = piecewise ? SQLFetch(st_) : SQLFetchScroll(st_, SQL_FETCH_NEXT, 0);
    if (rc == SQL_NO_DATA) {
        ended_ = true;
        return 0;
    }
    if (!Ok(rc)) {
        ended_ = true;
        Fail(err, "the rows cannot be fetched");
        return err.status;
    }
    if (piecewise) fetched_ = 1;
    return fetched_ > 0 ? 1 : 0;
}

int OdbcStatement::FetchRow(BrnRowWriter& writer, BrnBackendError& err) {
    if (worker_.joinable()) return BRN_ERR_SEQUENCE;
    if (!settled_) return BRN_ERR_SEQUENCE;
    if (!cursorOpen_) return 0;
    while (next_ >= fetched_) {
        if (ended_) return 0;
        const int rc = NextBlock(err);
        if (rc <= 0) return rc;
    }
    const size_t row = next_++;
    if (piecewise) return WritePieces(writer, err);
    // Rows the driver could not deliver in the block are a failure too.
    if (!rowStatus_.empty() && rowStatus_[row] == SQL_ROW_ERROR) {
        Fail(err, "a row cannot be fetched");
        ended_ = true;
        return err.status;
    }
    WriteBound(writer, row);
    return 1;
}

void OdbcStatement::WriteBound(BrnRowWriter& w, size_t row) {
    const size_t n = std::min(buffers_.size(), w.Count());
    for (size_t c = 0; c < n && !w.Failed(); ++c) {
        const ColumnBuffer& b = buffers_[c];
        const SQLLEN ind = b.ind[row];
        if (ind == SQL_NULL_DATA) {
            w.Null(c);
            continue;
        }
        const char* p = b.data.data() + static_cast<size_t>(b.width) * row;
        switch (b.carry) {
        case Carry::Int: {
            std::int64_t v;
            std::memcpy(&v, p, sizeof v);
            w.Int(c, v);
            break;
        }
        case Carry::Real: {
            double v;
            std::memcpy(&v, p, sizeof v);
            w.Real(c, v);
            break;
        }
        case Carry::Date: {
            SQL_DATE_STRUCT d;
            std::memcpy(&d, p, sizeof d);
            w.DateTime(c, DateCode(d.year, d.month, d.day), 0);
            break;
        }
        case Carry::Time: {
            SQL_TIMESTAMP_STRUCT t;
            std::memcpy(&t, p, sizeof t);
            w.DateTime(c, 0, TimeCode(t.hour, t.minute, t.second, t.fraction));
            break;
        }
        case Carry::TimeText: {
            const SQLLEN len = ind == SQL_NO_TOTAL || ind >= b.width ? b.width - 1 : ind;
            int h = 0, mi = 0, sec = 0;
            SQLUINTEGER nanos = 0;
            if (ParseTimeText(p, static_cast<size_t>(len), h, mi, sec, nanos)) w.DateTime(c, 0, TimeCode(h, mi, sec, nanos));
            else w.Null(c);
            break;
        }
        case Carry::Stamp: {
            SQL_TIMESTAMP_STRUCT s;
            std::memcpy(&s, p, sizeof s);
            w.DateTime(c, DateCode(s.year, s.month, s.day), TimeCode(s.hour, s.minute, s.second, s.fraction));
            break;
        }
        case Carry::Text: {
            // A value longer than its place arrives cut (the place ends in
            // its terminating zero).
            const SQLLEN len = ind == SQL_NO_TOTAL || ind >= b.width ? b.width - 1 : ind;
            w.Text(c, std::string_view(p, static_cast<size_t>(std::max<SQLLEN>(len, 0))));
            break;
        }
        case Carry::Binary: {
            const SQLLEN len = ind == SQL_NO_TOTAL || ind > b.width ? b.width : ind;
            w.Bytes(c, std::string_view(p, static_cast<size_t>(std::max<SQLLEN>(len, 0))));
            break;
        }
        }
    }
}

bool OdbcStatement::GetValue(SQLUSMALLINT col, Carry carry, BrnValue& out, std::string& bytes,
                             BrnBackendError& err) {
    SQLLEN ind = 0;
    SQLRETURN rc = SQL_SUCCESS;
    out = BrnValue::MakeNull();
    switch (carry) {
    case Carry::Int: {
        std::int64_t v = 0;
        rc = SQLGetData(st_, col, SQL_C_SBIGINT, &v, 0, &ind);
        if (Ok(rc) && ind != SQL_NULL_DATA) out = BrnValue::MakeInt(v);
        break;
    }
    case Carry::Real: {
        double v = 0;
        rc = SQLGetData(st_, col, SQL_C_DOUBLE, &v, 0, &ind);
        if (Ok(rc) && ind != SQL_NULL_DATA) out = BrnValue::MakeReal(v);
        break;
    }
    case Carry::TimeText: {
        char text[40] = {0};
        rc = SQLGetData(st_, col, SQL_C_CHAR, text, sizeof text, &ind);
        int h = 0, mi = 0, sec = 0;
        SQLUINTEGER nanos = 0;
        if (Ok(rc) && ind != SQL_NULL_DATA && ParseTimeText(text, std::strlen(text), h, mi, sec, nanos)) {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03u", h, mi, sec, static_cast<unsigned>(nanos / 1000000));
            out = BrnValue::MakeText(buf);
        }
        break;
    }
    case Carry::Date:
    case Carry::Time:
    case Carry::Stamp: {
        SQL_TIMESTAMP_STRUCT s{};
        rc = SQLGetData(st_, col, SQL_C_TYPE_TIMESTAMP, &s, 0, &ind);
        if (Ok(rc) && ind != SQL_NULL_DATA) {
            // Carried as the ISO text the row writer reads for every
            // date-like type.
            char buf[80];
            if (carry == Carry::Date) std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", s.year, s.month, s.day);
            else if (carry == Carry::Time)
                std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03u", s.hour, s.minute, s.second,
                              static_cast<unsigned>(s.fraction / 1000000));
            else
                std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03u", s.year, s.month, s.day,
                              s.hour, s.minute, s.second, static_cast<unsigned>(s.fraction / 1000000));
            out = BrnValue::MakeText(buf);
        }
        break;
    }
    case Carry::Text:
    case Carry::Binary: {
        // In pieces: each call answers the next part of the value.
        const SQLSMALLINT ctype = carry == Carry::Text ? SQL_C_CHAR : SQL_C_BINARY;
        const SQLLEN terminator = carry == Carry::Text ? 1 : 0;
        bytes.clear();
        std::vector<char> piece(static_cast<size_t>(kPieceBytes));
        for (;;) {
            rc = SQLGetData(st_, col, ctype, piece.data(), kPieceBytes, &ind);
            if (rc == SQL_NO_DATA) { rc = SQL_SUCCESS; break; }
            if (!Ok(rc)) break;
            if (ind == SQL_NULL_DATA) break;
            const SQLLEN room = kPieceBytes - terminator;
            const SQLLEN got = ind == SQL_NO_TOTAL || ind > room ? room : ind;
            bytes.append(piece.data(), static_cast<size_t>(got));
            if (rc == SQL_SUCCESS) break;
        }
        if (Ok(rc) && ind != SQL_NULL_DATA)
            out = carry == Carry::Text ? BrnValue::MakeText(bytes) : BrnValue::MakeBytes(bytes);
        break;
    }
    }
    if (!Ok(rc)) {
        Fail(err, "a value cannot be read");
        return false;
    }
    return true;
}

int OdbcStatement::WritePieces(BrnRowWriter& w, BrnBackendError& err) {
    const size_t n = std::min(columns.size(), w.Count());
    BrnValue v;
    for (size_t c = 0; c < n; ++c) {
        if (!GetValue(static_cast<SQLUSMALLINT>(c + 1), carries[c], v, scratch_, err)) {
            ended_ = true;
            return err.status;
        }
        if (w.Failed()) continue;
        switch (v.kind) {
        case BrnValue::Null: w.Null(c); break;
        case BrnValue::Int: w.Int(c, v.i); break;
        case BrnValue::Real: w.Real(c, v.d); break;
        case BrnValue::Text: w.Text(c, v.s); break;
        case BrnValue::Bytes: w.Bytes(c, v.s); break;
        }
    }
    return 1;
}

void OdbcStatement::Close() {
    if (worker_.joinable()) {
        if (!done_.load()) SQLCancel(st_);
        WaitOpen();
    }
    if (cursorOpen_) SQLCloseCursor(st_);
    else SQLFreeStmt(st_, SQL_CLOSE);
    cursorOpen_ = false;
    ended_ = true;
    settled_ = true;
    fetched_ = next_ = 0;
}

int OdbcStatement::Execute(const std::vector<BrnValue>& values, std::vector<BrnValue>& outRow, BrnBackendError& err) {
    Close();
    owner_.WaitIdle();
    cancelAsked_.store(false);
    if (!owner_.ApplyTimeLimit(timeLimit_, err)) return err.status;
    if (int rc = Bind(values, err); rc != BRN_OK) return rc;
    outRow.clear();
    const SQLRETURN rc = SQLExecute(st_);
    if (!Ok(rc) && rc != SQL_NO_DATA) {
        Fail(err, "the statement failed");
        return err.status;
    }
    if (!columns.empty()) {
        // The first row's values, read one by one (the block buffers stay
        // for cursors).
        SQLSetStmtAttr(st_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
        SQLFreeStmt(st_, SQL_UNBIND);
        const SQLRETURN f = SQLFetch(st_);
        int status = BRN_OK;
        if (Ok(f)) {
            BrnValue v;
            for (size_t c = 0; c < columns.size(); ++c) {
                if (!GetValue(static_cast<SQLUSMALLINT>(c + 1), carries[c], v, scratch_, err)) {
                    status = err.status;
                    break;
                }
                outRow.push_back(v);
            }
        } else if (f != SQL_NO_DATA) {
            Fail(err, "the rows cannot be fetched");
            status = err.status;
        }
        SQLCloseCursor(st_);
        SetUpBuffers();
        return status;
    }
    return BRN_OK;
}

}  // namespace

std::string BrnOdbcPositionalMarkers(std::string_view sql, std::vector<size_t>& order) {
    order.clear();
    std::string out;
    out.reserve(sql.size());
    auto identChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        // Quoted texts and names, with their quote doubled inside.
        if (c == '\'' || c == '"' || c == '`') {
            size_t j = i + 1;
            while (j < sql.size()) {
                if (sql[j] == c) {
                    if (j + 1 < sql.size() && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            j = std::min(j + 1, sql.size());
            out.append(sql.substr(i, j - i));
            i = j;
            continue;
        }
        if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const size_t e = sql.find('\n', i);
            const size_t j = e == std::string_view::npos ? sql.size() : e;
            out.append(sql.substr(i, j - i));
            i = j;
            continue;
        }
        if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const size_t e = sql.find("*/", i + 2);
            const size_t j = e == std::string_view::npos ? sql.size() : e + 2;
            out.append(sql.substr(i, j - i));
            i = j;
            continue;
        }
        const bool markerStart = (c == '$' || c == '?') && (i == 0 || !identChar(sql[i - 1]));
        if (markerStart && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
            size_t j = i + 1;
            size_t number = 0;
            while (j < sql.size() && std::isdigit(static_cast<unsigned char>(sql[j])))
                number = number * 10 + static_cast<size_t>(sql[j++] - '0');
            if (number >= 1 && (j == sql.size() || !identChar(sql[j]))) {
                order.push_back(number - 1);
                out += '?';
                i = j;
                continue;
            }
        }
        // A PostgreSQL dollar-quoted body ($$...$$ or $tag$...$tag$) is
        // text: markers inside it belong to the function it defines.
        if (c == '$' && (i == 0 || !identChar(sql[i - 1]))) {
            size_t j = i + 1;
            while (j < sql.size() && identChar(sql[j]) && !std::isdigit(static_cast<unsigned char>(sql[i + 1]))) ++j;
            if (j < sql.size() && sql[j] == '$') {
                const std::string_view tag = sql.substr(i, j - i + 1);
                const size_t e = sql.find(tag, j + 1);
                const size_t end = e == std::string_view::npos ? sql.size() : e + tag.size();
                out.append(sql.substr(i, end - i));
                i = end;
                continue;
            }
        }
        if (c == '?') order.push_back(order.size());   // a plain marker: the next parameter
        out += c;
        ++i;
    }
    return out;
}

BrnTypeShape BrnOdbcShape(int sqlType, unsigned long long size, int digits) {
    const int chars = static_cast<int>(std::min<unsigned long long>(size, BRN_MAX_INLINE_TEXT_BYTES));
    switch (sqlType) {
    case SQL_BIT: return BrnShapeOf(BRN_TYPE_INTEGER, 1);
    case SQL_TINYINT:
    case SQL_SMALLINT: return BrnShapeOf(BRN_TYPE_SMALLINT);
    case SQL_INTEGER: return BrnShapeOf(BRN_TYPE_INTEGER);
    case SQL_BIGINT: return BrnShapeOf(BRN_TYPE_BIGINT);
    case SQL_REAL: return BrnShapeOf(BRN_TYPE_REAL);
    case SQL_FLOAT:
    case SQL_DOUBLE: return BrnShapeOf(BRN_TYPE_DOUBLE);
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        if (size > 0 && size <= 31) return BrnShapeOf(BRN_TYPE_DECIMAL, 0, static_cast<int>(size), digits);
        return BrnShapeOf(BRN_TYPE_DOUBLE);
    case SQL_CHAR:
    case SQL_WCHAR: return size > 0 && size <= BRN_MAX_INLINE_TEXT_BYTES ? BrnShapeOf(BRN_TYPE_CHAR, chars) : BrnShapeOf(BRN_TYPE_VARCHAR);
    case SQL_VARCHAR:
    case SQL_WVARCHAR:
        // Declared longer than a row holds: a large value, as on the other
        // engines; without a length: the unbounded text.
        if (size > BRN_MAX_INLINE_TEXT_BYTES) return BrnShapeOf(BRN_TYPE_LONGTEXT);
        return size > 0 ? BrnShapeOf(BRN_TYPE_VARCHAR, chars) : BrnShapeOf(BRN_TYPE_VARCHAR);
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
        return size > BRN_MAX_INLINE_TEXT_BYTES ? BrnShapeOf(BRN_TYPE_LONGTEXT) : BrnShapeOf(BRN_TYPE_VARCHAR);
    case SQL_TYPE_DATE:
    case SQL_DATE: return BrnShapeOf(BRN_TYPE_DATE);
    case SQL_TYPE_TIME:
    case SQL_TIME: return BrnShapeOf(BRN_TYPE_TIME);
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return BrnShapeOf(BRN_TYPE_TIMESTAMP);
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return BrnShapeOf(BRN_TYPE_BLOB);
    default:
        if (sqlType >= SQL_INTERVAL_YEAR && sqlType <= SQL_INTERVAL_MINUTE_TO_SECOND) return BrnShapeOf(BRN_TYPE_INTERVAL);
        return BrnShapeOf(BRN_TYPE_VARCHAR);
    }
}

std::string BrnOdbcConnectText(const std::string& connect, const std::string& user, const std::string& password) {
    size_t b = connect.find_first_not_of(" \t"), e = connect.find_last_not_of(" \t");
    std::string text = b == std::string::npos ? "" : connect.substr(b, e - b + 1);
    if (text.empty()) return text;
    // A bare name is a data source.
    if (!text.empty() && text.find('=') == std::string::npos) text = "DSN=" + ConnectValue(text);
    if (!text.empty() && text.back() != ';') text += ';';
    if (!user.empty() && !HasKey(text, "UID")) text += "UID=" + ConnectValue(user) + ";";
    if (!password.empty() && !HasKey(text, "PWD")) text += "PWD=" + ConnectValue(password) + ";";
    return text;
}

std::unique_ptr<BrnBackendConnection> BrnOpenOdbc(const std::string& connect, const std::string& user,
                                                  const std::string& password, BrnBackendError& err) {
    const std::string text = BrnOdbcConnectText(connect, user, password);
    if (text.empty()) {
        err.Set(BRN_ERR_BAD_ARGUMENT, "ODBC: the connection names no data source or driver");
        return nullptr;
    }
    SQLHENV env = SQL_NULL_HENV;
    if (!Ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
        err.Set(BRN_ERR_NOT_INITIALIZED, "ODBC: the driver manager cannot be started");
        return nullptr;
    }
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!Ok(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        err.Set(BRN_ERR_NO_MEMORY, "ODBC: no memory for a connection");
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        return nullptr;
    }
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(10), 0);
    SQLCHAR outText[1024];
    SQLSMALLINT outLen = 0;
    const SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                                          static_cast<SQLSMALLINT>(text.size()), outText, sizeof outText, &outLen,
                                          SQL_DRIVER_NOPROMPT);
    if (!Ok(rc)) {
        // The driver's message is passed on; the connection text (which may
        // hold the password) never is.
        SetDiag(err, SQL_HANDLE_DBC, dbc, "ODBC", true, "the connection failed");
        // psqlODBC reports a refused password as a failed connection
        // (08001): the server's words tell the refusal.
        const std::string first = err.lines.empty() ? "" : err.lines.front();
        if (err.status == BRN_ERR_SERVER_UNREACHABLE && first.find("password authentication failed") != std::string::npos)
            err.status = BRN_ERR_LOGIN;
        if (err.status == BRN_ERR_SQL) {
            const std::string all = first;
            err.status = all.find("Access denied") != std::string::npos || all.find("password") != std::string::npos
                             ? BRN_ERR_LOGIN
                         : all.find("Unknown database") != std::string::npos ||
                                 (all.find("database") != std::string::npos && all.find("does not exist") != std::string::npos)
                             ? BRN_ERR_DATABASE_NOT_FOUND
                             : BRN_ERR_SERVER_UNREACHABLE;
        }
        const char* summary = err.status == BRN_ERR_LOGIN                ? "ODBC: the login was refused"
                              : err.status == BRN_ERR_DATABASE_NOT_FOUND ? "ODBC: the data source or database does not exist"
                                                                         : "ODBC: the server cannot be reached";
        err.lines.insert(err.lines.begin(), summary);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        return nullptr;
    }
    auto conn = std::make_unique<OdbcConnection>(env, dbc);
    const std::string dbms = conn->DbmsName();
    conn->SetEngineLabel(dbms.empty() ? "ODBC" : dbms);
    // The session speaks the notation's SQL as far as the engine lets it:
    // standard quotes and concatenation, no escapes in texts, UTC.
    const BrnOdbcEngine kind = BrnOdbcEngineOf(dbms);
    const char* const* setup = nullptr;
    static const char* const kMariaDb[] = {
        "SET SESSION sql_mode = 'ANSI_QUOTES,PIPES_AS_CONCAT,NO_BACKSLASH_ESCAPES,STRICT_ALL_TABLES,"
        "NO_ZERO_DATE,NO_ENGINE_SUBSTITUTION'",
        "SET SESSION time_zone = '+00:00'", nullptr};
    static const char* const kPostgres[] = {"SET DateStyle = ISO, YMD", "SET IntervalStyle = postgres",
                                            "SET TimeZone = 'UTC'", "SET extra_float_digits = 1", nullptr};
    if (kind == BrnOdbcEngine::MariaDb) setup = kMariaDb;
    else if (kind == BrnOdbcEngine::Postgres) setup = kPostgres;
    for (; setup && *setup; ++setup)
        if (!conn->Run(*setup, err)) return nullptr;
    return conn;
}

BrnOdbcEngine BrnOdbcEngineOf(const std::string& dbmsName) {
    std::string u;
    for (char c : dbmsName) u += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (u.find("mariadb") != std::string::npos || u.find("mysql") != std::string::npos) return BrnOdbcEngine::MariaDb;
    if (u.find("postgres") != std::string::npos) return BrnOdbcEngine::Postgres;
    return BrnOdbcEngine::Other;
}
