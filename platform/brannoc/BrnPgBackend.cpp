// The PostgreSQL engine over libpq. An open sends the query without waiting
// and is polled; its rows then stream in libpq's single-row mode, in binary
// form where the layer reads every column's binary form (text otherwise),
// while the server goes on producing them. Cancelling goes through PQcancel.
// Values are decoded into the row layout by their described type.
//
// An open goes out as one pipeline: inside the caller's transaction the
// savepoint that protects it (and the release of the previous open's
// savepoint) travel with the query, so an open costs one round trip.
//
// A streamed result holds the connection until its last row has arrived.
// When another statement needs the connection first, the rows still on the
// way are read off into the streaming statement's read-ahead (which spills
// into the data layer's paged memory), and the connection is free again.
#include "BrnBackend.h"
#include "BrnReadAhead.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

int MapSqlState(const char* state) {
    std::string s = state ? state : "";
    if (s == "57014") return BRN_ERR_CANCELLED;
    if (s == "40001") return BRN_ERR_SERIALIZATION;
    if (s == "40P01") return BRN_ERR_DEADLOCK;
    if (s == "55P03") return BRN_ERR_LOCK_TIMEOUT;
    if (s == "25P02") return BRN_ERR_TRANSACTION_ABORTED;
    if (s == "53100") return BRN_ERR_DISK_FULL;
    if (s == "53200") return BRN_ERR_NO_MEMORY;
    if (s == "3D000") return BRN_ERR_DATABASE_NOT_FOUND;
    if (s.compare(0, 2, "28") == 0) return BRN_ERR_LOGIN;
    if (s.compare(0, 2, "08") == 0 || s.compare(0, 2, "57") == 0) return BRN_ERR_CONNECTION_LOST;
    return BRN_ERR_SQL;
}

void AddLines(BrnBackendError& err, const char* text) {
    std::string t = text ? text : "";
    size_t start = 0;
    while (start < t.size()) {
        size_t e = t.find('\n', start);
        std::string line = t.substr(start, e == std::string::npos ? std::string::npos : e - start);
        if (!line.empty()) err.lines.push_back(line);
        if (e == std::string::npos) break;
        start = e + 1;
    }
}

void SetResultError(BrnBackendError& err, PGconn* conn, const PGresult* res) {
    err.lines.clear();
    if (res) {
        err.status = MapSqlState(PQresultErrorField(res, PG_DIAG_SQLSTATE));
        const char* primary = PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY);
        err.lines.push_back(std::string("PostgreSQL: ") + (primary ? primary : "the statement failed"));
        if (const char* d = PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL)) AddLines(err, d);
        if (const char* h = PQresultErrorField(res, PG_DIAG_MESSAGE_HINT)) AddLines(err, h);
        if (const char* p = PQresultErrorField(res, PG_DIAG_STATEMENT_POSITION))
            err.lines.push_back(std::string("at character ") + p);
    } else {
        err.status = BRN_ERR_SQL;
        err.lines.push_back("PostgreSQL: the request failed");
        AddLines(err, PQerrorMessage(conn));
    }
    if (PQstatus(conn) == CONNECTION_BAD) err.status = BRN_ERR_CONNECTION_LOST;
}

std::string ValueText(const BrnValue& v, unsigned oid) {
    switch (v.kind) {
    case BrnValue::Int: return std::to_string(v.i);
    case BrnValue::Real: {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v.d);
        return std::string(buf, r.ptr);
    }
    case BrnValue::Bytes:
        if (oid == 17) {
            static const char* hex = "0123456789abcdef";
            std::string out = "\\x";
            for (unsigned char c : v.s) { out += hex[c >> 4]; out += hex[c & 15]; }
            return out;
        }
        return v.s;
    default: return v.s;
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

BrnValue FieldValue(const PGresult* res, int row, int col) {
    if (PQgetisnull(res, row, col)) return BrnValue::MakeNull();
    const char* t = PQgetvalue(res, row, col);
    int n = PQgetlength(res, row, col);
    if (PQftype(res, col) == 17 && n >= 2 && t[0] == '\\' && t[1] == 'x') {
        std::string out;
        out.reserve(static_cast<size_t>(n - 2) / 2);
        for (int i = 2; i + 1 < n; i += 2) {
            int hi = HexValue(t[i]), lo = HexValue(t[i + 1]);
            if (hi < 0 || lo < 0) break;
            out += static_cast<char>(hi * 16 + lo);
        }
        return BrnValue::MakeBytes(std::move(out));
    }
    return BrnValue::MakeText(std::string(t, static_cast<size_t>(n)));
}

// Types whose binary form the layer reads itself. A result with a column of
// any other type is fetched as text.
bool HasBinaryReader(Oid oid) {
    switch (oid) {
    case 16: case 17: case 18: case 19: case 20: case 21: case 23: case 25: case 26: case 28:
    case 700: case 701: case 1042: case 1043: case 1082: case 1083: case 1114: case 1184:
    case 1186: case 1266: case 1700:
        return true;
    default:
        return false;
    }
}

std::uint16_t Be16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>((u[0] << 8) | u[1]);
}
std::uint32_t Be32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (std::uint32_t{u[0]} << 24) | (std::uint32_t{u[1]} << 16) | (std::uint32_t{u[2]} << 8) | u[3];
}
std::uint64_t Be64(const char* p) { return (std::uint64_t{Be32(p)} << 32) | Be32(p + 4); }

// Days since 2000-01-01 as yyyymmdd (civil calendar).
LONG PgDateCode(std::int64_t days) {
    std::int64_t z = days + 10957 + 719468;  // days since 0000-03-01
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return static_cast<LONG>(y * 10000 + m * 100 + d);
}

// Microseconds of a day as the layout's time (milliseconds cut off, as the
// text form's first three fraction digits are).
LONG PgTimeCode(std::int64_t micros) {
    const std::int64_t ms = micros / 1000;
    return static_cast<LONG>(ms / 3600000 * 10000000 + ms / 60000 % 60 * 100000 + ms / 1000 % 60 * 1000 + ms % 1000);
}

// A binary numeric as decimal text ("-12.340"); false for NaN and the
// infinities, which no decimal layout holds.
bool PgNumericText(const char* p, int n, std::string& out) {
    if (n < 8) return false;
    const int ndigits = static_cast<std::int16_t>(Be16(p));
    const int weight = static_cast<std::int16_t>(Be16(p + 2));
    const std::uint16_t sign = Be16(p + 4);
    const int dscale = Be16(p + 6);
    if (sign != 0x0000 && sign != 0x4000) {
        out = sign == 0xC000 ? "NaN" : sign == 0xD000 ? "Infinity" : "-Infinity";
        return true;
    }
    if (n < 8 + 2 * ndigits) return false;
    auto digit = [&](int k) -> int { return k >= 0 && k < ndigits ? Be16(p + 8 + 2 * k) : 0; };
    out.clear();
    if (sign == 0x4000) out += '-';
    // Groups 0..weight are the integer part, four decimal digits each.
    if (weight < 0) out += '0';
    for (int k = 0; k <= weight; ++k) {
        char buf[8];
        const int g = digit(k);
        const int len = k == 0 ? std::snprintf(buf, sizeof buf, "%d", g) : std::snprintf(buf, sizeof buf, "%04d", g);
        out.append(buf, static_cast<size_t>(len));
    }
    if (dscale > 0) {
        out += '.';
        int written = 0;
        for (int k = weight + 1; written < dscale; ++k) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "%04d", digit(k));
            for (int j = 0; j < 4 && written < dscale; ++j, ++written) out += buf[j];
        }
    }
    return true;
}

// One field of a binary result into the row.
void WriteBinaryField(BrnRowWriter& w, size_t col, Oid oid, const char* p, int n, std::string& scratch) {
    switch (oid) {
    case 16: return w.Int(col, n >= 1 && p[0] != 0 ? 1 : 0);
    case 21: return w.Int(col, n >= 2 ? static_cast<std::int16_t>(Be16(p)) : 0);
    case 23: return w.Int(col, n >= 4 ? static_cast<std::int32_t>(Be32(p)) : 0);
    case 26: case 28: return w.Int(col, n >= 4 ? static_cast<std::int64_t>(Be32(p)) : 0);
    case 20: return w.Int(col, n >= 8 ? static_cast<std::int64_t>(Be64(p)) : 0);
    case 700: {
        const std::uint32_t bits = n >= 4 ? Be32(p) : 0;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return w.Real(col, f);
    }
    case 701: {
        const std::uint64_t bits = n >= 8 ? Be64(p) : 0;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return w.Real(col, d);
    }
    case 17: return w.Bytes(col, std::string_view(p, static_cast<size_t>(n)));
    case 1082: {
        const std::int32_t days = n >= 4 ? static_cast<std::int32_t>(Be32(p)) : 0;
        if (days == INT32_MAX || days == INT32_MIN) return w.Text(col, days > 0 ? "infinity" : "-infinity");
        return w.DateTime(col, PgDateCode(days), 0);
    }
    case 1083: case 1266: return w.DateTime(col, 0, PgTimeCode(n >= 8 ? static_cast<std::int64_t>(Be64(p)) : 0));
    case 1114: case 1184: {
        const std::int64_t micros = n >= 8 ? static_cast<std::int64_t>(Be64(p)) : 0;
        if (micros == INT64_MAX || micros == INT64_MIN) return w.Text(col, micros > 0 ? "infinity" : "-infinity");
        const std::int64_t perDay = 86400000000LL;
        std::int64_t days = micros / perDay, rest = micros % perDay;
        if (rest < 0) { rest += perDay; --days; }
        return w.DateTime(col, PgDateCode(days), PgTimeCode(rest));
    }
    case 1186: {
        if (n < 16) return w.Text(col, std::string_view());
        const std::int64_t micros = static_cast<std::int64_t>(Be64(p));
        const std::int32_t days = static_cast<std::int32_t>(Be32(p + 8));
        const std::int32_t months = static_cast<std::int32_t>(Be32(p + 12));
        // Months count 30 days, as the text form's reading does.
        const std::int64_t totalMs = micros / 1000 + (std::int64_t{days} + 30LL * months) * 86400000LL;
        std::int64_t dd = totalMs >= 0 ? totalMs / 86400000 : -((-totalMs + 86399999) / 86400000);
        if (dd > INT32_MAX || dd < INT32_MIN) return w.Text(col, "out of range");
        return w.Interval(col, static_cast<LONG>(dd), PgTimeCode((totalMs - dd * 86400000) * 1000));
    }
    case 1700:
        if (!PgNumericText(p, n, scratch)) return w.Text(col, "invalid numeric");
        return w.Text(col, scratch);
    default:  // char, name, text, bpchar, varchar: the bytes of the text
        return w.Text(col, std::string_view(p, static_cast<size_t>(n)));
    }
}

// One field of a text result into the row.
void WriteTextField(BrnRowWriter& w, size_t col, Oid oid, const char* t, int n, std::string& scratch) {
    if (oid == 17 && n >= 2 && t[0] == '\\' && t[1] == 'x') {
        scratch.clear();
        scratch.reserve(static_cast<size_t>(n - 2) / 2);
        for (int i = 2; i + 1 < n; i += 2) {
            int hi = HexValue(t[i]), lo = HexValue(t[i + 1]);
            if (hi < 0 || lo < 0) break;
            scratch += static_cast<char>(hi * 16 + lo);
        }
        return w.Bytes(col, scratch);
    }
    w.Text(col, std::string_view(t, static_cast<size_t>(n)));
}

class PgConnection;

class PgStatement final : public BrnBackendStatement {
public:
    PgStatement(PgConnection& owner, std::string sql) : owner_(owner), sql_(std::move(sql)) {}
    ~PgStatement() override { Close(); }

    std::vector<BrnColumnDesc> columns;
    std::vector<BrnTypeShape> params;
    std::vector<Oid> paramOids;
    std::vector<Oid> columnOids;
    bool binary = false;   // every column has a binary reader

    const std::vector<BrnColumnDesc>& Columns() const override { return columns; }
    const std::vector<BrnTypeShape>& ParamShapes() const override { return params; }
    int Start(const std::vector<BrnValue>& values, BrnBackendError& err) override;
    int Poll(BrnBackendError& err) override;
    void RequestCancel() override;
    int ProgressHandle() const override;
    int FetchRow(BrnRowWriter& writer, BrnBackendError& err) override;
    void Close() override;
    int Execute(const std::vector<BrnValue>& values, std::vector<BrnValue>& outRow, BrnBackendError& err) override;

    // Reads the rest of an open result off the connection into this
    // statement's queue, so that the connection can serve something else;
    // false while the open is still under way (the connection stays busy).
    bool ReleaseConnection();

private:
    enum class Phase { Idle, Opening, Open, Failed };
    // Where the pipeline of an open stands: the savepoint commands sent
    // before the query, the query's own results, the sync that ends it.
    enum class Stage { Prefix, Query, Sync, Done };
    enum class Step { Busy, Result, End };
    // The next result of the query itself; the pipeline's other results are
    // dealt with on the way. End once the pipeline is through (the
    // connection is then out of pipeline mode) or the connection broke.
    // Without `wait`, Busy when reading on would block.
    Step ReadStream(bool wait, PGresult*& out);
    // A send of the pipeline failed: what went out is read off and the
    // connection leaves pipeline mode.
    void AbandonPipeline();
    void SendCancel();
    // The rows of a result become the current ones.
    void TakeRows(PGresult* res);
    void DropRows();
    // The next result of the stream (queued or off the connection) made the
    // current rows: 1 rows (possibly none), 0 the end, negative a failure.
    int NextResult(BrnBackendError& err);
    // The connection has delivered the stream's last result: it is free, and
    // the savepoint of the open ends (rolled back after a failure).
    void StreamEnded(bool failed);
    // The connection broke while the stream was on it: the open fails.
    void ConnectionLost();
    bool Drain();
    void EndSavepoint(bool rollBack);
    // Reads a result's rows into the read-ahead; false with drainErr_ set
    // when they find no room.
    bool ReadAheadRows(const PGresult* res);
    // The next row of the read-ahead into the writer (FetchRow's answers).
    int FetchReadAhead(BrnRowWriter& writer, BrnBackendError& err);
    void WriteField(BrnRowWriter& writer, size_t col, const char* v, int n);

    PgConnection& owner_;
    std::string sql_;
    Phase phase_ = Phase::Idle;
    bool savepoint_ = false;       // an open under way in the caller's transaction
    bool onConnection_ = false;    // the stream still arrives on the connection
    bool sawError_ = false;
    Stage stage_ = Stage::Done;
    int prefixLeft_ = 0;           // savepoint commands whose results are still to come
    // A cancel asked for while the savepoint commands still run waits for
    // them: cancelled there, the error would abort the caller's transaction.
    bool cancelWanted_ = false;
    unsigned serial_ = 0;          // transaction of the open
    BrnBackendError pendingErr_;
    // The current result (one row in single-row mode), read in place.
    PGresult* rows_ = nullptr;
    int rowCount_ = 0;
    int rowNext_ = 0;
    // The rest of the stream, read off for another statement: drained_
    // while rows are to be fetched from it; the failure that ended it, if
    // any, comes after its last row.
    BrnReadAhead readAhead_;
    bool drained_ = false;
    bool drainFailed_ = false;
    BrnBackendError drainErr_;
    std::string scratch_;   // decoded bytea and numeric texts
};

class PgConnection final : public BrnBackendConnection {
public:
    explicit PgConnection(PGconn* c) : conn(c) {}
    ~PgConnection() override { PQfinish(conn); }

    PGconn* conn;
    PgStatement* busy = nullptr;   // the statement whose request is in flight
    // The savepoint of an open that ended well is released with the next
    // command sent as text (a savepoint, a transaction's end), not in a
    // round trip of its own. A new savepoint is only made by such a
    // command, so the pending release never names a newer savepoint.
    bool releasePending = false;
    // Counts transaction ends: the savepoint of an open in an ended
    // transaction is gone and must not be named in the next one.
    unsigned transactionSerial = 0;
    BrnRowSpillFactory spillFactory;   // room for rows read ahead, if given

    void SetRowSpill(BrnRowSpillFactory factory) override { spillFactory = std::move(factory); }

    bool CheckIdle(BrnBackendError& err) {
        // The rest of an open result is taken off the connection first.
        if (busy && !busy->ReleaseConnection()) {
            err.Set(BRN_ERR_SEQUENCE, "the connection is busy with another open");
            return false;
        }
        if (PQstatus(conn) == CONNECTION_BAD) {
            // Reconnecting is the caller's decision (detach and attach again).
            err.Set(BRN_ERR_CONNECTION_LOST, "the connection to the server is lost");
            return false;
        }
        return true;
    }

    int CopyIn(const std::string& statement, const std::function<int(std::string& chunk)>& next,
               BrnBackendError& err) override {
        if (!CheckIdle(err)) return err.status;
        PGresult* res = PQexec(conn, statement.c_str());
        if (PQresultStatus(res) != PGRES_COPY_IN) {
            SetResultError(err, conn, res);
            PQclear(res);
            return err.status;
        }
        PQclear(res);
        std::string chunk;
        const char* failure = nullptr;
        int more;
        while ((more = next(chunk)) == 1)
            if (PQputCopyData(conn, chunk.data(), static_cast<int>(chunk.size())) != 1) {
                failure = "the rows could not be sent";
                break;
            }
        if (more < 0) failure = "the rows could not be read";
        if (PQputCopyEnd(conn, failure) != 1) {
            SetResultError(err, conn, nullptr);
            return err.status;
        }
        int rc = BRN_OK;
        while (PGresult* r = PQgetResult(conn)) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK && rc == BRN_OK) {
                SetResultError(err, conn, r);
                rc = err.status;
            }
            PQclear(r);
        }
        return rc;
    }

    int Run(const std::string& sql, BrnBackendError& err) {
        if (!CheckIdle(err)) return err.status;
        const std::string text = releasePending ? "RELEASE SAVEPOINT brn_open; " + sql : sql;
        releasePending = false;
        PGresult* res = PQexec(conn, text.c_str());
        ExecStatusType st = PQresultStatus(res);
        int rc = BRN_OK;
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) { SetResultError(err, conn, res); rc = err.status; }
        PQclear(res);
        return rc;
    }

    // The argument modes of the procedure that a call of that many arguments
    // names, from the catalogue: 'o' (out) and 'b' (in and out) are outputs.
    // A name that several procedures share with that count tells nothing.
    int DescribeCallOutputs(const std::string& name, size_t argCount, std::vector<bool>& outputs,
                            BrnBackendError& err) override {
        outputs.clear();
        if (!CheckIdle(err)) return err.status;
        std::string schema, proc = name;
        const size_t dot = name.find('.');
        if (dot != std::string::npos) {
            schema = name.substr(0, dot);
            proc = name.substr(dot + 1);
        }
        // Unquoted identifiers are folded to lower case, as the server does.
        for (std::string* part : {&schema, &proc})
            for (char& c : *part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string count = std::to_string(argCount);
        const char* values[3] = {proc.c_str(), schema.c_str(), count.c_str()};
        static const char* const kQuery =
            "SELECT coalesce(array_to_string(p.proargmodes, ''), '') FROM pg_catalog.pg_proc p "
            "WHERE p.prokind = 'p' AND p.proname = $1 "
            "AND CASE WHEN $2 = '' THEN pg_catalog.pg_function_is_visible(p.oid) "
            "ELSE p.pronamespace = (SELECT n.oid FROM pg_catalog.pg_namespace n WHERE n.nspname = $2) END "
            "AND coalesce(array_length(p.proargmodes, 1), p.pronargs) = $3::int";
        PGresult* res = PQexecParams(conn, kQuery, 3, nullptr, values, nullptr, nullptr, 0);
        if (PQresultStatus(res) != PGRES_TUPLES_OK) {
            SetResultError(err, conn, res);
            PQclear(res);
            return err.status;
        }
        if (PQntuples(res) == 1) {
            const std::string modes = PQgetvalue(res, 0, 0);
            for (size_t k = 0; k < argCount; ++k)
                outputs.push_back(k < modes.size() && (modes[k] == 'o' || modes[k] == 'b'));
        }
        PQclear(res);
        return BRN_OK;
    }

    // In the caller's transaction a statement the server refuses must not
    // abort everything before it (every later command would be refused
    // until the transaction ended): the prepare runs under a savepoint,
    // rolled back to when it fails.
    std::unique_ptr<BrnBackendStatement> Prepare(const std::string& sql, size_t paramCount,
                                                 const std::vector<BrnTypeShape>& shapes, BrnBackendError& err) override {
        if (!CheckIdle(err)) return nullptr;
        if (!InTransaction() || PQtransactionStatus(conn) == PQTRANS_INERROR) return PrepareNow(sql, paramCount, shapes, err);
        if (Run("SAVEPOINT brn_prepare", err) != BRN_OK) return nullptr;
        std::unique_ptr<BrnBackendStatement> stmt = PrepareNow(sql, paramCount, shapes, err);
        BrnBackendError ignored;
        Run(stmt ? "RELEASE SAVEPOINT brn_prepare" : "ROLLBACK TO SAVEPOINT brn_prepare; RELEASE SAVEPOINT brn_prepare",
            ignored);
        return stmt;
    }

    std::unique_ptr<BrnBackendStatement> PrepareNow(const std::string& sql, size_t paramCount,
                                                    const std::vector<BrnTypeShape>&, BrnBackendError& err) {
        PGresult* res = PQprepare(conn, "", sql.c_str(), static_cast<int>(paramCount), nullptr);
        if (PQresultStatus(res) != PGRES_COMMAND_OK) {
            SetResultError(err, conn, res);
            PQclear(res);
            return nullptr;
        }
        PQclear(res);
        res = PQdescribePrepared(conn, "");
        if (PQresultStatus(res) != PGRES_COMMAND_OK) {
            SetResultError(err, conn, res);
            PQclear(res);
            return nullptr;
        }
        auto stmt = std::make_unique<PgStatement>(*this, sql);
        for (int i = 0; i < PQnfields(res); ++i) {
            BrnColumnDesc c;
            c.name = PQfname(res, i);
            c.qualifiedName = c.name;
            c.shape = BrnPgShape(PQftype(res, i), PQfmod(res, i));
            // The table's attnotnull says nothing of the statement's result
            // (outer joins, aggregates over no rows): every column may be NULL.
            c.nullable = true;
            stmt->columns.push_back(std::move(c));
            stmt->columnOids.push_back(PQftype(res, i));
        }
        for (int i = 0; i < PQnparams(res); ++i) {
            Oid oid = PQparamtype(res, i);
            stmt->paramOids.push_back(oid);
            stmt->params.push_back(BrnPgShape(oid, -1));
        }
        PQclear(res);
        stmt->binary = !stmt->columnOids.empty() &&
                       std::all_of(stmt->columnOids.begin(), stmt->columnOids.end(), HasBinaryReader);
        if (stmt->paramOids.size() != paramCount) {
            err.Set(BRN_ERR_SQL, "parameter markers could not be matched");
            return nullptr;
        }
        return stmt;
    }

    int Begin(int level, BrnBackendError& err) override {
        static const char* levels[] = {"BEGIN", "BEGIN ISOLATION LEVEL READ UNCOMMITTED",
                                       "BEGIN ISOLATION LEVEL READ COMMITTED", "BEGIN ISOLATION LEVEL REPEATABLE READ",
                                       "BEGIN ISOLATION LEVEL SERIALIZABLE"};
        ++transactionSerial;
        releasePending = false;
        return Run(level >= 1 && level <= 4 ? levels[level] : levels[0], err);
    }
    // A transaction's end ends its savepoints: a pending release goes with it.
    int Commit(BrnBackendError& err) override {
        ++transactionSerial;
        releasePending = false;
        return InTransaction() ? Run("COMMIT", err) : BRN_OK;
    }
    int Rollback(BrnBackendError& err) override {
        ++transactionSerial;
        releasePending = false;
        return InTransaction() ? Run("ROLLBACK", err) : BRN_OK;
    }
    bool InTransaction() const override {
        PGTransactionStatusType t = PQtransactionStatus(conn);
        return t == PQTRANS_INTRANS || t == PQTRANS_INERROR || t == PQTRANS_ACTIVE;
    }
    std::string ServerVersion() const override { return std::to_string(PQserverVersion(conn)); }
};

void PgStatement::TakeRows(PGresult* res) {
    DropRows();
    rows_ = res;
    rowCount_ = PQntuples(res);
    rowNext_ = 0;
}

void PgStatement::DropRows() {
    if (rows_ != nullptr) PQclear(rows_);
    rows_ = nullptr;
    rowCount_ = rowNext_ = 0;
}

int PgStatement::Start(const std::vector<BrnValue>& values, BrnBackendError& err) {
    Close();
    if (!owner_.CheckIdle(err)) return err.status;
    if (values.size() != paramOids.size()) {
        err.Set(BRN_ERR_SEQUENCE, "the statement has " + std::to_string(paramOids.size()) + " parameters, " +
                                      std::to_string(values.size()) + " were bound");
        return err.status;
    }
    PGconn* conn = owner_.conn;
    const bool inTransaction = owner_.InTransaction();
    // A pending release outside a transaction went with the transaction.
    const bool release = inTransaction && owner_.releasePending;
    owner_.releasePending = false;
    if (!PQenterPipelineMode(conn)) {
        SetResultError(err, conn, nullptr);
        return err.status;
    }
    auto sendCommand = [&](const char* text) {
        return PQsendQueryParams(conn, text, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    };
    prefixLeft_ = 0;
    bool sent = true;
    if (release) {
        sent = sendCommand("RELEASE SAVEPOINT brn_open");
        prefixLeft_ += sent ? 1 : 0;
    }
    if (sent && inTransaction) {
        // In the caller's transaction a failed or cancelled open must not
        // abort everything before it: the open runs under a savepoint that
        // ends with its last row (released with the next command).
        sent = sendCommand("SAVEPOINT brn_open");
        prefixLeft_ += sent ? 1 : 0;
        // The server holds its answers back until asked to flush them: the
        // savepoint's answer must come before the query's first rows, for a
        // cancel waits for it.
        sent = sent && PQsendFlushRequest(conn) == 1;
    }
    serial_ = owner_.transactionSerial;
    if (sent) {
        std::vector<std::string> texts;
        std::vector<const char*> ptrs;
        texts.reserve(values.size());
        for (size_t i = 0; i < values.size(); ++i) texts.push_back(ValueText(values[i], paramOids[i]));
        for (size_t i = 0; i < values.size(); ++i)
            ptrs.push_back(values[i].kind == BrnValue::Null ? nullptr : texts[i].c_str());
        // Binary results hand numbers, dates and times over as the server
        // holds them: nothing to print on the server, nothing to parse here.
        sent = PQsendQueryParams(conn, sql_.c_str(), static_cast<int>(ptrs.size()), paramOids.data(), ptrs.data(),
                                 nullptr, nullptr, binary ? 1 : 0) == 1;
    }
    // Single-row mode is set for the query when its results come next: at
    // once without savepoint commands, else once theirs are read.
    if (sent && prefixLeft_ == 0) PQsetSingleRowMode(conn);
    stage_ = prefixLeft_ > 0 ? Stage::Prefix : Stage::Query;
    if (!sent || PQpipelineSync(conn) != 1) {
        SetResultError(err, conn, nullptr);
        AbandonPipeline();
        return err.status;
    }
    owner_.busy = this;
    onConnection_ = true;
    phase_ = Phase::Opening;
    sawError_ = false;
    cancelWanted_ = false;
    pendingErr_.Clear();
    return BRN_OK;
}

void PgStatement::AbandonPipeline() {
    PGconn* conn = owner_.conn;
    if (PQstatus(conn) != CONNECTION_OK || PQpipelineSync(conn) != 1) {
        stage_ = Stage::Done;
        return;  // the connection is of no further use
    }
    // What was sent still runs: its savepoint, if made, is undone with it.
    PGresult* res = nullptr;
    while (ReadStream(true, res) == Step::Result) PQclear(res);
    EndSavepoint(true);
}

PgStatement::Step PgStatement::ReadStream(bool wait, PGresult*& out) {
    PGconn* conn = owner_.conn;
    for (;;) {
        if (stage_ == Stage::Done) return Step::End;
        if (!wait && PQisBusy(conn)) return Step::Busy;
        PGresult* res = PQgetResult(conn);
        if (res == nullptr) {
            if (PQstatus(conn) == CONNECTION_BAD) {
                stage_ = Stage::Done;
                return Step::End;
            }
            // The end of one command's results.
            if (stage_ == Stage::Prefix && --prefixLeft_ == 0) {
                stage_ = Stage::Query;
                PQsetSingleRowMode(conn);
                if (cancelWanted_) SendCancel();
            } else if (stage_ == Stage::Query) {
                stage_ = Stage::Sync;
            }
            continue;
        }
        const ExecStatusType st = PQresultStatus(res);
        if (st == PGRES_PIPELINE_SYNC) {
            PQclear(res);
            PQexitPipelineMode(conn);
            stage_ = Stage::Done;
            return Step::End;
        }
        if (stage_ == Stage::Query && st != PGRES_PIPELINE_ABORTED) {
            out = res;
            return Step::Result;
        }
        if (stage_ == Stage::Prefix) {
            if (st == PGRES_COMMAND_OK) {
                // The savepoint is the last command before the query.
                if (prefixLeft_ == 1) savepoint_ = true;
            } else if (st != PGRES_PIPELINE_ABORTED && !sawError_) {
                SetResultError(pendingErr_, conn, res);
                sawError_ = true;
            }
        }
        PQclear(res);
    }
}

int PgStatement::Poll(BrnBackendError& err) {
    for (;;) {
        if (phase_ == Phase::Open) return BRN_OK;
        if (phase_ == Phase::Failed) { err = pendingErr_; return err.status; }
        if (phase_ == Phase::Idle) return BRN_ERR_SEQUENCE;
        if (!PQconsumeInput(owner_.conn)) {
            ConnectionLost();
            continue;
        }
        PGresult* res = nullptr;
        const Step step = ReadStream(false, res);
        if (step == Step::Busy) return BRN_RUNNING;
        if (step == Step::End) {
            // The request is complete: it failed (the error came first), or
            // it ended without any result.
            if (PQstatus(owner_.conn) == CONNECTION_BAD) {
                ConnectionLost();
                continue;
            }
            owner_.busy = nullptr;
            onConnection_ = false;
            if (sawError_) {
                phase_ = Phase::Failed;
                EndSavepoint(true);
                continue;
            }
            EndSavepoint(false);
            phase_ = Phase::Open;
            continue;
        }
        const ExecStatusType st = PQresultStatus(res);
        if (!sawError_ && (st == PGRES_SINGLE_TUPLE || st == PGRES_TUPLES_OK)) {
            // The first row (or the whole result): the open is done and the
            // rest streams while it is fetched.
            TakeRows(res);
            phase_ = Phase::Open;
            continue;
        }
        if (!sawError_ && st != PGRES_COMMAND_OK) {
            SetResultError(pendingErr_, owner_.conn, res);
            sawError_ = true;
        }
        PQclear(res);
    }
}

void PgStatement::ConnectionLost() {
    pendingErr_.Set(BRN_ERR_CONNECTION_LOST, "the connection to the server is lost");
    AddLines(pendingErr_, PQerrorMessage(owner_.conn));
    owner_.busy = nullptr;
    onConnection_ = false;
    stage_ = Stage::Done;
    savepoint_ = false;  // gone with the connection
    phase_ = Phase::Failed;
}

void PgStatement::StreamEnded(bool failed) {
    if (onConnection_) {
        Drain();
        onConnection_ = false;
    }
    EndSavepoint(failed);
}

int PgStatement::NextResult(BrnBackendError& err) {
    PGresult* res = nullptr;
    if (onConnection_ && ReadStream(true, res) == Step::End) res = nullptr;
    if (res == nullptr) {
        if (onConnection_ && PQstatus(owner_.conn) == CONNECTION_BAD) {
            ConnectionLost();
            err = pendingErr_;
            return err.status;
        }
        StreamEnded(false);
        return 0;
    }
    const ExecStatusType st = PQresultStatus(res);
    if (st == PGRES_SINGLE_TUPLE || st == PGRES_TUPLES_OK) {
        TakeRows(res);
        return 1;
    }
    // A failure after some rows (a value the server cannot compute, a lost
    // connection): the rows so far stay fetched, the rest is reported.
    SetResultError(err, owner_.conn, res);
    PQclear(res);
    StreamEnded(true);
    phase_ = Phase::Failed;
    pendingErr_ = err;
    return err.status;
}

bool PgStatement::ReleaseConnection() {
    if (owner_.busy != this) return true;
    if (phase_ != Phase::Open || !onConnection_) return false;
    std::unique_ptr<BrnRowSpill> spill;
    try {
        if (owner_.spillFactory) spill = owner_.spillFactory();
    } catch (...) {
        // No room could be made (its page file cannot be created): the rows
        // read ahead then have only the little the read-ahead holds itself.
        spill.reset();
    }
    readAhead_.Start(std::move(spill));
    drained_ = true;
    drainFailed_ = false;
    drainErr_.Clear();
    PGresult* res = nullptr;
    while (ReadStream(true, res) == Step::Result) {
        const ExecStatusType st = PQresultStatus(res);
        if (!drainFailed_ && (st == PGRES_SINGLE_TUPLE || st == PGRES_TUPLES_OK)) {
            drainFailed_ = !ReadAheadRows(res);
        } else if (!drainFailed_) {
            SetResultError(drainErr_, owner_.conn, res);
            drainFailed_ = true;
        }
        // After a failure the rest is read off and dropped.
        PQclear(res);
    }
    owner_.busy = nullptr;
    onConnection_ = false;
    if (!drainFailed_ && PQstatus(owner_.conn) == CONNECTION_BAD) {
        drainErr_.Set(BRN_ERR_CONNECTION_LOST, "the connection to the server is lost");
        drainFailed_ = true;
    }
    // The read-ahead ends with the failure, if any, for the fetch to report.
    EndSavepoint(drainFailed_);
    return true;
}

bool PgStatement::ReadAheadRows(const PGresult* res) {
    const int fields = PQnfields(res);
    for (int r = 0; r < PQntuples(res); ++r) {
        for (int c = 0; c < fields; ++c)
            readAhead_.AddField(PQgetisnull(res, r, c) ? nullptr : PQgetvalue(res, r, c),
                                PQgetisnull(res, r, c) ? -1 : PQgetlength(res, r, c));
        std::string why;
        if (!readAhead_.EndRow(why)) {
            drainErr_.Set(BRN_ERR_NO_MEMORY, "PostgreSQL: the rest of the result cannot be held");
            drainErr_.lines.push_back(why);
            return false;
        }
    }
    return true;
}

int PgStatement::FetchReadAhead(BrnRowWriter& writer, BrnBackendError& err) {
    std::string why;
    if (readAhead_.NextRow(why)) {
        const auto& fields = readAhead_.Fields();
        const size_t nf = std::min(fields.size(), writer.Count());
        for (size_t c = 0; c < nf && !writer.Failed(); ++c) {
            if (fields[c].length < 0) writer.Null(c);
            else WriteField(writer, c, fields[c].data, fields[c].length);
        }
        return 1;
    }
    drained_ = false;
    readAhead_.Clear();
    if (!why.empty() && !drainFailed_) {
        drainErr_.Set(BRN_ERR_NO_MEMORY, "PostgreSQL: the rest of the result cannot be read back");
        drainErr_.lines.push_back(why);
        drainFailed_ = true;
    }
    if (!drainFailed_) return 0;
    err = drainErr_;
    pendingErr_ = err;
    phase_ = Phase::Failed;
    return err.status;
}

void PgStatement::EndSavepoint(bool rollBack) {
    if (!savepoint_) return;
    savepoint_ = false;
    if (PQstatus(owner_.conn) != CONNECTION_OK || serial_ != owner_.transactionSerial) return;
    if (!rollBack) {
        owner_.releasePending = true;
        return;
    }
    BrnBackendError ignored;
    owner_.Run("ROLLBACK TO SAVEPOINT brn_open; RELEASE SAVEPOINT brn_open", ignored);
}

void PgStatement::RequestCancel() {
    if (owner_.busy != this) return;
    if (stage_ == Stage::Prefix) {
        cancelWanted_ = true;
        return;
    }
    SendCancel();
}

void PgStatement::SendCancel() {
    cancelWanted_ = false;
    if (PGcancel* c = PQgetCancel(owner_.conn)) {
        char buf[256];
        PQcancel(c, buf, sizeof buf);
        PQfreeCancel(c);
    }
}

int PgStatement::ProgressHandle() const {
    return phase_ == Phase::Opening && owner_.busy == this ? PQsocket(owner_.conn) : -1;
}

int PgStatement::FetchRow(BrnRowWriter& writer, BrnBackendError& err) {
    if (phase_ != Phase::Open) return phase_ == Phase::Failed ? pendingErr_.status : BRN_ERR_SEQUENCE;
    while (rowNext_ >= rowCount_) {
        DropRows();
        if (drained_) return FetchReadAhead(writer, err);
        const int rc = NextResult(err);
        if (rc <= 0) return rc;
    }
    const int r = rowNext_++;
    const int nf = std::min(PQnfields(rows_), static_cast<int>(writer.Count()));
    for (int c = 0; c < nf && !writer.Failed(); ++c) {
        const size_t col = static_cast<size_t>(c);
        if (PQgetisnull(rows_, r, c)) writer.Null(col);
        else WriteField(writer, col, PQgetvalue(rows_, r, c), PQgetlength(rows_, r, c));
    }
    return 1;
}

void PgStatement::WriteField(BrnRowWriter& writer, size_t col, const char* v, int n) {
    if (binary) WriteBinaryField(writer, col, columnOids[col], v, n, scratch_);
    else WriteTextField(writer, col, columnOids[col], v, n, scratch_);
}

bool PgStatement::Drain() {
    PGresult* res = nullptr;
    while (ReadStream(true, res) == Step::Result) PQclear(res);
    owner_.busy = nullptr;
    return PQstatus(owner_.conn) != CONNECTION_BAD;
}

void PgStatement::Close() {
    readAhead_.Clear();
    drained_ = drainFailed_ = false;
    DropRows();
    if (onConnection_) {
        // Rows not fetched are not wanted: the server stops sending them.
        RequestCancel();
        Drain();
        onConnection_ = false;
    }
    EndSavepoint(true);
    phase_ = Phase::Idle;
}

int PgStatement::Execute(const std::vector<BrnValue>& values, std::vector<BrnValue>& outRow, BrnBackendError& err) {
    Close();
    if (!owner_.CheckIdle(err)) return err.status;
    if (values.size() != paramOids.size()) {
        err.Set(BRN_ERR_SEQUENCE, "parameter count mismatch");
        return err.status;
    }
    std::vector<std::string> texts;
    std::vector<const char*> ptrs;
    for (size_t i = 0; i < values.size(); ++i) texts.push_back(ValueText(values[i], paramOids[i]));
    for (size_t i = 0; i < values.size(); ++i) ptrs.push_back(values[i].kind == BrnValue::Null ? nullptr : texts[i].c_str());
    PGresult* res = PQexecParams(owner_.conn, sql_.c_str(), static_cast<int>(ptrs.size()), paramOids.data(),
                                 ptrs.data(), nullptr, nullptr, 0);
    ExecStatusType st = PQresultStatus(res);
    int rc = BRN_OK;
    outRow.clear();
    if (st == PGRES_TUPLES_OK) {
        if (PQntuples(res) > 0)
            for (int c = 0; c < PQnfields(res); ++c) outRow.push_back(FieldValue(res, 0, c));
    } else if (st != PGRES_COMMAND_OK) {
        SetResultError(err, owner_.conn, res);
        rc = err.status;
    }
    PQclear(res);
    return rc;
}

int ClassifyConnectFailure(const std::string& msg) {
    auto has = [&](const char* s) { return msg.find(s) != std::string::npos; };
    if (has("password authentication failed") || has("no password supplied") || has("authentication failed") ||
        (has("role \"") && has("does not exist")))
        return BRN_ERR_LOGIN;
    if (has("database \"") && has("does not exist")) return BRN_ERR_DATABASE_NOT_FOUND;
    return BRN_ERR_SERVER_UNREACHABLE;
}

}  // namespace

BrnTypeShape BrnPgShape(unsigned oid, int typmod) {
    switch (oid) {
    case 16: return BrnShapeOf(BRN_TYPE_INTEGER, 1);
    case 20: case 26: case 28: return BrnShapeOf(BRN_TYPE_BIGINT);
    case 21: return BrnShapeOf(BRN_TYPE_SMALLINT);
    case 23: return BrnShapeOf(BRN_TYPE_INTEGER);
    case 700: return BrnShapeOf(BRN_TYPE_REAL);
    case 701: return BrnShapeOf(BRN_TYPE_DOUBLE);
    case 1700:
        if (typmod >= 4) return BrnShapeOf(BRN_TYPE_DECIMAL, 0, ((typmod - 4) >> 16) & 0xFFFF, (typmod - 4) & 0xFFFF);
        return BrnShapeOf(BRN_TYPE_DOUBLE);
    case 18: return BrnShapeOf(BRN_TYPE_CHAR, 1);
    case 1042: return typmod > 4 ? BrnShapeOf(BRN_TYPE_CHAR, typmod - 4) : BrnShapeOf(BRN_TYPE_VARCHAR);
    case 1043: return BrnShapeOf(BRN_TYPE_VARCHAR, typmod > 4 ? typmod - 4 : 0);
    case 19: return BrnShapeOf(BRN_TYPE_VARCHAR, 64);
    case 1082: return BrnShapeOf(BRN_TYPE_DATE);
    case 1083: case 1266: return BrnShapeOf(BRN_TYPE_TIME);
    case 1114: case 1184: return BrnShapeOf(BRN_TYPE_TIMESTAMP);
    case 1186: return BrnShapeOf(BRN_TYPE_INTERVAL);
    case 17: return BrnShapeOf(BRN_TYPE_BLOB);
    default: return BrnShapeOf(BRN_TYPE_VARCHAR);
    }
}

bool BrnParsePgConnectText(const std::string& text, BrnPgParams& out, std::string& error) {
    out = {};
    if (text.find_first_not_of(" \t") == std::string::npos) return true;
    char* err = nullptr;
    PQconninfoOption* opts = PQconninfoParse(text.c_str(), &err);
    if (!opts) {
        // libpq's message may quote parts of the text, which can hold a
        // password: it is not passed on.
        if (err) PQfreemem(err);
        error = "the connection text cannot be read";
        return false;
    }
    for (PQconninfoOption* o = opts; o->keyword; ++o) {
        if (!o->val) continue;
        out.keywords.push_back(o->keyword);
        out.values.push_back(o->val);
    }
    PQconninfoFree(opts);
    return true;
}

std::unique_ptr<BrnBackendConnection> BrnOpenPostgres(const BrnPgParams& params, BrnBackendError& err) {
    std::vector<std::string> keys = params.keywords, vals = params.values;
    auto set = [&](const char* k, const std::string& v, bool append) {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == k) { vals[i] = append ? vals[i] + " " + v : v; return; }
        keys.push_back(k);
        vals.push_back(v);
    };
    set("options", "-c DateStyle=ISO,YMD -c IntervalStyle=postgres -c TimeZone=UTC -c extra_float_digits=1", true);
    set("client_encoding", "UTF8", false);
    bool hasTimeout = false;
    for (auto& k : keys) hasTimeout |= k == "connect_timeout";
    if (!hasTimeout) set("connect_timeout", "10", false);
    std::vector<const char*> kp, vp;
    for (size_t i = 0; i < keys.size(); ++i) { kp.push_back(keys[i].c_str()); vp.push_back(vals[i].c_str()); }
    kp.push_back(nullptr);
    vp.push_back(nullptr);
    PGconn* conn = PQconnectdbParams(kp.data(), vp.data(), 0);
    if (!conn) {
        err.Set(BRN_ERR_NO_MEMORY, "no memory for a connection");
        return nullptr;
    }
    if (PQstatus(conn) != CONNECTION_OK) {
        std::string msg = PQerrorMessage(conn);
        const int status = ClassifyConnectFailure(msg);
        err.Set(status, status == BRN_ERR_LOGIN                ? "PostgreSQL: the login was refused"
                        : status == BRN_ERR_DATABASE_NOT_FOUND ? "PostgreSQL: the database does not exist"
                                                               : "PostgreSQL: the server cannot be reached");
        AddLines(err, msg.c_str());
        PQfinish(conn);
        return nullptr;
    }
    return std::make_unique<PgConnection>(conn);
}
