// The SQLite engine: database files and the in-memory local-data engine.
// A cursor's first step runs on a worker thread so that opening never
// blocks the caller; the worker wakes a caller waiting on its event
// descriptor the moment the step ends. Cancelling stops only that step: the connection's
// progress handler ends the step of the statement asked to stop, so other
// open cursors of the connection go on (sqlite3_interrupt would end them all).
#include "BrnBackend.h"
#include "BrnTranslate.h"

#include <sqlite3.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "BrnSqliteFunctions.h"
#include "BrnSqliteTools.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

int MapSqliteError(int rc) {
    switch (rc & 0xFF) {
    case SQLITE_INTERRUPT: return BRN_ERR_CANCELLED;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return BRN_ERR_BUSY;
    case SQLITE_NOMEM: return BRN_ERR_NO_MEMORY;
    case SQLITE_FULL: return BRN_ERR_DISK_FULL;
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB: return BRN_ERR_DATABASE_NOT_FOUND;
    default: return BRN_ERR_SQL;
    }
}

void SetError(BrnBackendError& err, sqlite3* db, int rc) {
    err.status = MapSqliteError(rc);
    err.lines.clear();
    err.lines.push_back(std::string("SQLite: ") + sqlite3_errstr(rc));
    const char* msg = db ? sqlite3_errmsg(db) : nullptr;
    if (msg && *msg && std::string(msg) != sqlite3_errstr(rc)) err.lines.push_back(msg);
}

BrnValue ColumnValue(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return BrnValue::MakeInt(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return BrnValue::MakeReal(sqlite3_column_double(st, i));
    case SQLITE_TEXT: {
        const unsigned char* t = sqlite3_column_text(st, i);
        if (!t) return BrnValue::MakeText(std::string());
        return BrnValue::MakeText(std::string(reinterpret_cast<const char*>(t), sqlite3_column_bytes(st, i)));
    }
    case SQLITE_BLOB: {
        const void* b = sqlite3_column_blob(st, i);
        int n = sqlite3_column_bytes(st, i);
        return BrnValue::MakeBytes(b ? std::string(static_cast<const char*>(b), n) : std::string());
    }
    default: return BrnValue::MakeNull();
    }
}

void ReadRow(sqlite3_stmt* st, std::vector<BrnValue>& row) {
    int n = sqlite3_column_count(st);
    row.clear();
    row.reserve(n);
    for (int i = 0; i < n; ++i) row.push_back(ColumnValue(st, i));
}

// The current row of the statement, straight from SQLite's buffers into the
// row layout. A value's storage class decides how it is handed over; NULL is
// what SQLite says is NULL, whatever the column's table declares.
//
// Each sqlite3_column_* call takes the connection's lock; the row instead
// takes it once and reads every column through its value object (one locked
// call per column). Those value objects are safe to read only under the
// connection's lock, which the row holds throughout.
void WriteRow(sqlite3* db, sqlite3_stmt* st, BrnRowWriter& w) {
    sqlite3_mutex* lock = sqlite3_db_mutex(db);
    sqlite3_mutex_enter(lock);
    const int n = static_cast<int>(w.Count());
    for (int i = 0; i < n && !w.Failed(); ++i) {
        sqlite3_value* v = sqlite3_column_value(st, i);
        const size_t col = static_cast<size_t>(i);
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: w.Int(col, sqlite3_value_int64(v)); break;
        case SQLITE_FLOAT: w.Real(col, sqlite3_value_double(v)); break;
        case SQLITE_TEXT: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
            const int bytes = sqlite3_value_bytes(v);
            w.Text(col, t ? std::string_view(t, static_cast<size_t>(bytes)) : std::string_view());
            break;
        }
        case SQLITE_BLOB: {
            const auto* b = static_cast<const char*>(sqlite3_value_blob(v));
            const int bytes = sqlite3_value_bytes(v);
            w.Bytes(col, b ? std::string_view(b, static_cast<size_t>(bytes)) : std::string_view());
            break;
        }
        default: w.Null(col); break;
        }
    }
    sqlite3_mutex_leave(lock);
}

// Which statement is to stop its step: an open being cancelled, or a batch
// of rows read ahead on a worker while its cursor closes. The progress
// handler runs inside a step, on the thread that steps; each thread notes
// what it steps.
struct SqliteCancel {
    std::atomic<const void*> target{nullptr};
};

// The statement this thread steps as an open or a batch of fetches (null
// otherwise), and the end of the short slice an open first gets on the
// caller's thread (0: none).
thread_local const void* tlStepping = nullptr;
thread_local std::chrono::steady_clock::time_point tlSliceEnd{};

int ProgressHandler(void* data) {
    if (tlSliceEnd != std::chrono::steady_clock::time_point{} && std::chrono::steady_clock::now() > tlSliceEnd)
        return 1;
    const void* target = static_cast<SqliteCancel*>(data)->target.load();
    return target != nullptr && target == tlStepping ? 1 : 0;
}

// How long an open may step on the caller's thread before it moves to a
// worker: most first rows are there long before.
constexpr std::chrono::milliseconds kInlineSlice{2};

class SqliteStatement final : public BrnBackendStatement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* st, SqliteCancel* cancel) : db_(db), st_(st), cancel_(cancel) {}
    ~SqliteStatement() override {
        Close();
        sqlite3_finalize(st_);
        if (wakeFd_ >= 0) ::close(wakeFd_);
    }

    std::vector<BrnColumnDesc> columns;
    std::vector<BrnTypeShape> params;

    const std::vector<BrnColumnDesc>& Columns() const override { return columns; }
    const std::vector<BrnTypeShape>& ParamShapes() const override { return params; }

    int Start(const std::vector<BrnValue>& values, BrnBackendError& err) override {
        Close();
        if (int rc = Bind(values, err); rc != BRN_OK) return rc;
        haveFirst_ = false;
        ended_ = false;
        const void* self = this;
        cancel_->target.compare_exchange_strong(self, nullptr);
        // A short slice on the caller's thread first; an open that needs
        // longer is started again on a worker, so the caller never waits
        // more than the slice. While another open's worker steps, the
        // connection is taken, and the worker starts at once.
        sqlite3_mutex* lock = sqlite3_db_mutex(db_);
        if (sqlite3_mutex_try(lock) == SQLITE_OK) {
            tlStepping = this;
            tlSliceEnd = std::chrono::steady_clock::now() + kInlineSlice;
            const int rc = sqlite3_step(st_);
            tlSliceEnd = {};
            tlStepping = nullptr;
            sqlite3_mutex_leave(lock);
            if ((rc & 0xFF) != SQLITE_INTERRUPT) {
                Finish(rc);
                settled_ = false;
                return BRN_OK;
            }
            sqlite3_reset(st_);
        }
        done_.store(false);
        PrepareWake();
        worker_ = std::thread([this] {
            tlStepping = this;
            const int workerRc = sqlite3_step(st_);
            tlStepping = nullptr;
            const void* me = this;
            cancel_->target.compare_exchange_strong(me, nullptr);
            Finish(workerRc);
            done_.store(true, std::memory_order_release);
            Wake();
        });
        settled_ = false;
        return BRN_OK;
    }

    int Poll(BrnBackendError& err) override {
        if (worker_.joinable()) {
            if (!done_.load(std::memory_order_acquire)) return BRN_RUNNING;
            worker_.join();
        }
        if (settled_) return ended_ || haveFirst_ ? BRN_OK : BRN_ERR_SEQUENCE;
        settled_ = true;
        if (stepRc_ == SQLITE_ROW) { haveFirst_ = true; return BRN_OK; }
        if (stepRc_ == SQLITE_DONE) { ended_ = true; return BRN_OK; }
        err = stepErr_;
        sqlite3_reset(st_);
        ended_ = true;
        return err.status;
    }

    // Holds the connection's lock over a batch of rows: every call of the
    // batch then takes it again without waiting.
    void BeginFetchBatch() override {
        sqlite3_mutex_enter(sqlite3_db_mutex(db_));
        tlStepping = this;
    }
    void EndFetchBatch() override {
        tlStepping = nullptr;
        sqlite3_mutex_leave(sqlite3_db_mutex(db_));
    }
    // The connection is serialised: a statement may step on any thread.
    bool FetchesOnWorker() const override { return true; }
    void InterruptFetch() override { cancel_->target.store(this); }

    void RequestCancel() override {
        if (worker_.joinable() && !done_.load()) cancel_->target.store(this);
    }

    // While the first step runs on the worker, its event descriptor: the
    // caller's wait ends when the step does, not at the end of its slice.
    int ProgressHandle() const override { return worker_.joinable() ? wakeFd_ : -1; }

    int FetchRow(BrnRowWriter& writer, BrnBackendError& err) override {
        if (worker_.joinable()) return BRN_ERR_SEQUENCE;
        if (haveFirst_) {
            haveFirst_ = false;
            WriteRow(db_, st_, writer);
            return 1;
        }
        if (ended_) return 0;
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) {
            WriteRow(db_, st_, writer);
            return 1;
        }
        ended_ = true;
        if (rc == SQLITE_DONE) return 0;
        SetError(err, db_, rc);
        sqlite3_reset(st_);
        return err.status;
    }

    void Close() override {
        // The worker clears the request when its step ends, so it is
        // repeated until the worker has ended.
        while (worker_.joinable() && !done_.load()) {
            cancel_->target.store(this);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (worker_.joinable()) worker_.join();
        // A batch interrupted on a worker has ended by now.
        const void* self = this;
        cancel_->target.compare_exchange_strong(self, nullptr);
        sqlite3_reset(st_);
        haveFirst_ = false;
        ended_ = true;
        settled_ = true;
    }

    int Execute(const std::vector<BrnValue>& values, std::vector<BrnValue>& outRow, BrnBackendError& err) override {
        Close();
        if (int rc = Bind(values, err); rc != BRN_OK) return rc;
        outRow.clear();
        bool first = true;
        for (;;) {
            int rc = sqlite3_step(st_);
            if (rc == SQLITE_ROW) {
                if (first) ReadRow(st_, outRow);
                first = false;
                continue;
            }
            if (rc == SQLITE_DONE) break;
            SetError(err, db_, rc);
            sqlite3_reset(st_);
            return err.status;
        }
        sqlite3_reset(st_);
        return BRN_OK;
    }

private:
    // The event descriptor is made with the first worker and kept for the
    // statement's life; a wake left over from an earlier open is drained.
    void PrepareWake() {
        if (wakeFd_ < 0) wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wakeFd_ < 0) return;  // the caller then waits in slices, as it can
        eventfd_t pending = 0;
        (void)::eventfd_read(wakeFd_, &pending);
    }
    void Wake() {
        if (wakeFd_ >= 0) (void)::eventfd_write(wakeFd_, 1);
    }

    void Finish(int rc) {
        stepRc_ = rc;
        // The first row stays in the statement until it is fetched.
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) SetError(stepErr_, db_, rc);
    }

    int Bind(const std::vector<BrnValue>& values, BrnBackendError& err) {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        int n = sqlite3_bind_parameter_count(st_);
        if (static_cast<size_t>(n) != values.size()) {
            err.Set(BRN_ERR_SEQUENCE, "the statement has " + std::to_string(n) + " parameters, " +
                                          std::to_string(values.size()) + " were bound");
            return err.status;
        }
        for (int i = 0; i < n; ++i) {
            const BrnValue& v = values[static_cast<size_t>(i)];
            int rc = SQLITE_OK;
            switch (v.kind) {
            case BrnValue::Null: rc = sqlite3_bind_null(st_, i + 1); break;
            case BrnValue::Int: rc = sqlite3_bind_int64(st_, i + 1, v.i); break;
            case BrnValue::Real: rc = sqlite3_bind_double(st_, i + 1, v.d); break;
            case BrnValue::Text:
                rc = sqlite3_bind_text64(st_, i + 1, v.s.data(), v.s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            case BrnValue::Bytes: rc = sqlite3_bind_blob64(st_, i + 1, v.s.data(), v.s.size(), SQLITE_TRANSIENT); break;
            }
            if (rc != SQLITE_OK) { SetError(err, db_, rc); return err.status; }
        }
        return BRN_OK;
    }

    sqlite3* db_;
    sqlite3_stmt* st_;
    SqliteCancel* cancel_;
    std::thread worker_;
    std::atomic<bool> done_{true};
    int wakeFd_ = -1;
    // The outcome of the open's first step, until Poll reports it.
    int stepRc_ = SQLITE_DONE;
    BrnBackendError stepErr_;
    bool settled_ = true;
    bool haveFirst_ = false;
    bool ended_ = true;
};

bool OnlyTrailingNoise(const char* tail) {
    std::string_view s = tail ? tail : "";
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == ';') { ++i; continue; }
        if (s.compare(i, 2, "--") == 0) { size_t e = s.find('\n', i); i = e == std::string_view::npos ? s.size() : e; continue; }
        if (s.compare(i, 2, "/*") == 0) { size_t e = s.find("*/", i + 2); i = e == std::string_view::npos ? s.size() : e + 2; continue; }
        return false;
    }
    return true;
}

class SqliteConnection final : public BrnBackendConnection {
public:
    explicit SqliteConnection(sqlite3* db) : db_(db), cancel_(std::make_unique<SqliteCancel>()) {
        sqlite3_progress_handler(db_, 1000, ProgressHandler, cancel_.get());
    }
    ~SqliteConnection() override { sqlite3_close_v2(db_); }

    std::unique_ptr<BrnBackendStatement> Prepare(const std::string& sql, size_t paramCount,
                                                 const std::vector<BrnTypeShape>& inferredShapes,
                                                 BrnBackendError& err) override {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, &tail);
        if (rc != SQLITE_OK) { SetError(err, db_, rc); return nullptr; }
        if (!st) { err.Set(BRN_ERR_SQL, "the statement text is empty"); return nullptr; }
        if (!OnlyTrailingNoise(tail)) {
            sqlite3_finalize(st);
            err.Set(BRN_ERR_SQL, "only one statement can be prepared at a time");
            return nullptr;
        }
        auto stmt = std::make_unique<SqliteStatement>(db_, st, cancel_.get());
        int n = sqlite3_column_count(st);
        for (int i = 0; i < n; ++i) {
            BrnColumnDesc c;
            c.name = sqlite3_column_name(st, i) ? sqlite3_column_name(st, i) : "";
            const char* decl = sqlite3_column_decltype(st, i);
            const char* table = sqlite3_column_table_name(st, i);
            const char* origin = sqlite3_column_origin_name(st, i);
            c.qualifiedName = table && origin ? std::string(table) + "." + origin : c.name;
            if (decl) c.shape = BrnShapeOfDeclaredType(decl);
            else if (inferredShapes.size() == static_cast<size_t>(n)) c.shape = inferredShapes[static_cast<size_t>(i)];
            else c.shape = BrnShapeOf(BRN_TYPE_VARCHAR);
            if (c.shape.sqlType == BRN_TYPE_NONE) c.shape = BrnShapeOf(BRN_TYPE_VARCHAR);
            // Nullability comes from the statement, not from the column's
            // table: a NOT NULL column is NULL on the null-extended side of
            // an outer join, and so is any aggregate over no rows. SQLite
            // describes no statement nullability, so every column is nullable.
            c.nullable = true;
            stmt->columns.push_back(std::move(c));
        }
        int np = sqlite3_bind_parameter_count(st);
        if (static_cast<size_t>(np) != paramCount) {
            err.Set(BRN_ERR_SQL, "parameter markers could not be matched");
            return nullptr;
        }
        stmt->params.assign(static_cast<size_t>(np), BrnShapeOf(BRN_TYPE_VARCHAR, 254));
        return stmt;
    }

    int Begin(int, BrnBackendError& err) override { return Exec("BEGIN", err); }
    int Commit(BrnBackendError& err) override { return InTransaction() ? Exec("COMMIT", err) : BRN_OK; }
    int Rollback(BrnBackendError& err) override { return InTransaction() ? Exec("ROLLBACK", err) : BRN_OK; }
    bool InTransaction() const override { return sqlite3_get_autocommit(db_) == 0; }
    std::string ServerVersion() const override { return sqlite3_libversion(); }

    int Exec(const char* sql, BrnBackendError& err) {
        int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) { SetError(err, db_, rc); return err.status; }
        return BRN_OK;
    }

private:
    sqlite3* db_;
    std::unique_ptr<SqliteCancel> cancel_;
};

std::string UpperTrim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    std::string u = b == std::string::npos ? "" : s.substr(b, e - b + 1);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

bool StartsWithCall(const std::string& u, const char* name) {
    std::string n = name;
    if (u.compare(0, n.size(), n) != 0) return false;
    size_t i = n.size();
    while (i < u.size() && u[i] == ' ') ++i;
    return i < u.size() && u[i] == '(';
}

// SQLite's page cache of a database file and the memory its sorter holds
// before it writes a sorted run to a temporary file both follow the
// connection's cache size, about 2 MB by default. Both fill only as far as
// a result needs: a query over a million rows holds the whole 2 MB of each,
// one over ten thousand about its data, and the larger cache gains no speed
// (the file's pages stay in the system's cache, and the sorter merges its
// runs as fast). At 1 MiB the sorter holds what it holds anyway (it never
// works in less than 250 pages) and the page cache about what a small
// database fills, so a query's memory hardly grows with its rows.
constexpr const char* kCacheSizePragma = "PRAGMA main.cache_size = -1024";

void BoundMemoryOfLargeResults(sqlite3* db) {
    // Only a bound: a connection that refuses it works as before.
    (void)sqlite3_exec(db, kCacheSizePragma, nullptr, nullptr, nullptr);
}

}  // namespace

BrnTypeShape BrnInferExpressionShape(const std::string& expression) {
    std::string u = UpperTrim(expression);
    if (u.empty()) return BrnShapeOf(BRN_TYPE_VARCHAR);
    if (u.front() == '(' && u.back() == ')') {
        // A parenthesised expression or a scalar subquery: its inside decides.
        int depth = 0;
        size_t close = 0;
        for (size_t i = 0; i < u.size(); ++i) {
            if (u[i] == '\'' || u[i] == '"') {
                char q = u[i];
                for (++i; i < u.size() && u[i] != q; ++i) {}
                continue;
            }
            if (u[i] == '(') ++depth;
            else if (u[i] == ')' && --depth == 0) { close = i; break; }
        }
        if (close == u.size() - 1) {
            std::string inner = expression.substr(expression.find('(') + 1);
            inner = inner.substr(0, inner.rfind(')'));
            std::vector<std::string> items = BrnSplitSelectList(inner);
            if (!items.empty()) return items.size() == 1 ? BrnInferExpressionShape(items[0]) : BrnShapeOf(BRN_TYPE_VARCHAR);
            return BrnInferExpressionShape(inner);
        }
    }
    for (const char* f : {"COUNT", "LENGTH", "INSTR", "CHAR_LENGTH", "OCTET_LENGTH", "ROW_NUMBER", "RANK",
                          "DENSE_RANK", "NTILE"})
        if (StartsWithCall(u, f)) return BrnShapeOf(BRN_TYPE_BIGINT);
    for (const char* f : {"SUM", "TOTAL", "AVG", "ROUND", "ABS", "JULIANDAY", "STDDEV", "VARIANCE"})
        if (StartsWithCall(u, f)) return BrnShapeOf(BRN_TYPE_DOUBLE);
    if (StartsWithCall(u, "CAST")) {
        // CAST(x AS type): the type after the last top-level AS.
        size_t close = u.rfind(')');
        size_t as = u.rfind(" AS ", close);
        if (as != std::string::npos && close != std::string::npos && close > as + 4)
            return BrnShapeOfDeclaredType(u.substr(as + 4, close - as - 4));
    }
    if (u.front() == '\'') {
        int bytes = static_cast<int>(u.size()) - 2;
        return BrnShapeOf(BRN_TYPE_VARCHAR, bytes > 0 ? bytes : 1);
    }
    bool numeric = true, dot = false;
    for (size_t i = 0; i < u.size(); ++i) {
        char c = u[i];
        if (std::isdigit(static_cast<unsigned char>(c))) continue;
        if (c == '-' && i == 0 && u.size() > 1) continue;
        if (c == '.' && !dot) { dot = true; continue; }
        numeric = false;
        break;
    }
    if (numeric) return BrnShapeOf(dot ? BRN_TYPE_DOUBLE : BRN_TYPE_BIGINT);
    return BrnShapeOf(BRN_TYPE_VARCHAR);
}

std::unique_ptr<BrnBackendConnection> BrnOpenSqlite(const std::string& path, BrnBackendError& err) {
    sqlite3* db = nullptr;
    const bool memory = path.empty();
    int flags = memory ? (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY) : SQLITE_OPEN_READWRITE;
    int rc = sqlite3_open_v2(memory ? ":memory:" : path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        err.Set(BRN_ERR_DATABASE_NOT_FOUND, "the database file " + path + " cannot be opened");
        if (db) err.lines.push_back(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // A file that is no database is found out only when it is read.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        SetError(err, db, rc);
        if (err.status == BRN_ERR_SQL) err.status = BRN_ERR_DATABASE_NOT_FOUND;
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    if (!memory) BoundMemoryOfLargeResults(db);
    // The functions the translation prints that SQLite lacks, and the
    // database that holds the snapshot tables (QSS."path").
    rc = BrnRegisterSqliteFunctions(db);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "ATTACH DATABASE ':memory:' AS QSS", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        SetError(err, db, rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    return std::make_unique<SqliteConnection>(db);
}

bool BrnCreateSqliteDatabase(const std::string& path, const std::string& sqlScript, std::string& error) {
    const std::string tmp = path + ".building";
    std::remove(tmp.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = "cannot create " + tmp;
        sqlite3_close_v2(db);
        return false;
    }
    char* msg = nullptr;
    int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, &msg);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sqlScript.c_str(), nullptr, nullptr, &msg);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, &msg);
    if (msg) {
        error = msg;
        sqlite3_free(msg);
    }
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
        error = "cannot close " + tmp;
        rc = SQLITE_ERROR;
    }
    if (rc != SQLITE_OK || std::rename(tmp.c_str(), path.c_str()) != 0) {
        if (error.empty()) error = "cannot move the new database to " + path;
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}
