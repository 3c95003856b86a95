/*
 * Answers questions about tables over one engine connection and makes snapshot files queryable
 * there. TableColumns reads column types from the engine; SnapshotTable makes a table for a file,
 * remembers it by path and reuses it while the file's time and size stay the same. Statements that
 * build a snapshot are collected in setup_ as they succeed, until TakeSetupStatements hands them
 * over. PrepareFor creates the helper functions a translation needs, each once per session, and
 * should run before the translated statement.
 */
#include "BrnSession.h"

#include "BrnQssFile.h"
#include "BrnSqlPrinter.h"
#include "NativePath.h"

#include <charconv>
#include <thread>

namespace {

// All rows of a statement run on the engine, each value as text.
bool QueryTexts(BrnBackendConnection& conn, const std::string& sql, const std::vector<BrnValue>& params,
                std::vector<std::vector<std::string>>& rows) {
    // False means the statement or a fetch failed; rows may then already hold the rows read before
    // the failure, so callers use it only on true.
    BrnBackendError err;
    auto stmt = conn.Prepare(sql, params.size(), {}, err);
    if (!stmt || stmt->Start(params, err) != BRN_OK) return false;
    int rc;
    while ((rc = stmt->Poll(err)) == BRN_RUNNING) std::this_thread::yield();
    if (rc != BRN_OK) return false;
    const BrnTypeShape text = BrnShapeOf(BRN_TYPE_VARCHAR, 1024);
    std::vector<BrnColumnSlot> slots(stmt->Columns().size());
    DWORD offset = 0;
    for (BrnColumnSlot& slot : slots) {
        // Each cell is a VARCHAR with one indicator byte after it, hence the step of length + 1.
        // The same shape serves for writing the row and for decoding it.
        slot.shape = text;
        slot.offset = offset;
        offset += text.length + 1;
    }
    // The extra byte keeps the buffer non-empty even for a statement without columns.
    std::vector<BYTE> row(offset + 1);
    // No blob store is needed: every slot is a VARCHAR, which the writer does not treat as large.
    BrnRowWriter writer(slots, nullptr, nullptr);
    for (;;) {
        writer.Begin(row.data());
        rc = stmt->FetchRow(writer, err);
        // FetchRow answers 1 for a row and 0 at the end. If the writer failed, rc is still 1 here,
        // so the result below is false as for an engine error.
        if (rc != 1 || writer.Failed()) break;
        std::vector<std::string> values;
        for (const BrnColumnSlot& slot : slots) {
            const bool isNull = row[slot.offset + text.length] != 0;
            // A NULL becomes an empty string, so callers cannot tell the two apart.
            values.push_back(isNull ? std::string() : BrnDecodeValue(text, row.data() + slot.offset).s);
        }
        rows.push_back(std::move(values));
    }
    stmt->Close();
    return rc == 0;
}

}  // namespace

int BrnSession::Run(const std::string& sql, BrnBackendError& err) {
    auto stmt = conn_.Prepare(sql, 0, {}, err);
    if (!stmt) return err.status;
    std::vector<BrnValue> ignored;
    return stmt->Execute({}, ignored, err);
}

// psqlODBC describes an interval column as a plain text: the catalog tells
// which columns are intervals (a table it does not know has none).
void BrnSession::MarkIntervalColumns(const std::vector<BrnSqlName>& name, std::vector<BrnSqlColumnInfo>& columns) {
    std::string qualified;
    // to_regclass parses its argument as an identifier, so the name is printed as SQL would spell
    // it, parts joined by a dot. For an unknown table it gives NULL, which matches no attribute
    // and leaves the columns unchanged.
    for (size_t i = 0; i < name.size(); ++i) qualified += (i ? "." : "") + BrnSqlPrinter::Name(name[i]);
    std::vector<std::vector<std::string>> rows;
    if (!QueryTexts(conn_,
                    "SELECT a.attname FROM pg_attribute a WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 "
                    "AND NOT a.attisdropped AND a.atttypid = 'interval'::regtype",
                    {BrnValue::MakeText(qualified)}, rows))
        return;
    for (const auto& r : rows)
        for (BrnSqlColumnInfo& c : columns)
            if (!r.empty() && c.name.text == r[0]) {
                c.type = BrnSqlTypeOfShape(BrnShapeOf(BRN_TYPE_INTERVAL));
                c.type.stored = true;
            }
}

bool BrnSession::TableColumns(const std::vector<BrnSqlName>& name, std::vector<BrnSqlColumnInfo>& columns) {
    columns.clear();
    // One part is a table, two are a schema and a table; longer names are refused.
    if (name.empty() || name.size() > 2) return false;
    if (engine_ == BrnEngine::Sqlite) {
        // The declared type text; a column declared without one stays of
        // unknown type.
        std::vector<BrnValue> params{BrnValue::MakeText(name.back().text)};
        std::string sql = "SELECT name, type FROM pragma_table_info(?1";
        if (name.size() == 2) {
            params.push_back(BrnValue::MakeText(name.front().text));
            sql += ", ?2";
        }
        sql += ")";
        std::vector<std::vector<std::string>> rows;
        // SQLite reports an unknown table as no rows rather than as an error, so an empty result
        // counts as not found.
        if (!QueryTexts(conn_, sql, params, rows) || rows.empty()) return false;
        for (const auto& r : rows) {
            BrnSqlColumnInfo c;
            c.name = {r[0], true};
            c.type = BrnSqlTypeOfShape(BrnShapeOfDeclaredType(r.size() > 1 ? r[1] : std::string()));
            c.type.stored = true;
            columns.push_back(std::move(c));
        }
        return true;
    }
    // PostgreSQL describes the table's columns with their types. Inside the
    // caller's transaction a failure must not abort it.
    std::string sql = "SELECT * FROM ";
    for (size_t i = 0; i < name.size(); ++i) sql += (i ? "." : "") + BrnSqlPrinter::Name(name[i]);
    sql += " WHERE false";
    BrnBackendError err;
    const bool inTransaction = conn_.InTransaction() && !conn_.KeepsTransactionAfterFailure();
    if (inTransaction && Run("SAVEPOINT brn_describe", err) != BRN_OK) return false;
    // Preparing is enough to get the column descriptions; the query is never started.
    auto stmt = conn_.Prepare(sql, 0, {}, err);
    if (stmt) {
        for (const BrnColumnDesc& d : stmt->Columns()) {
            BrnSqlColumnInfo c;
            c.name = {d.name, true};
            c.type = BrnSqlTypeOfShape(d.shape);
            c.type.stored = true;
            columns.push_back(std::move(c));
        }
    }
    if (inTransaction) {
        BrnBackendError ignored;
        // After an error PostgreSQL refuses everything but a rollback, so the rollback must come
        // before the release. Rolling back keeps the savepoint itself, which is why RELEASE
        // follows in both cases.
        if (!stmt) Run("ROLLBACK TO SAVEPOINT brn_describe", ignored);
        Run("RELEASE SAVEPOINT brn_describe", ignored);
    }
    if (stmt && engine_ == BrnEngine::Postgres && !conn_.DbmsName().empty()) MarkIntervalColumns(name, columns);
    return stmt != nullptr;
}

// -- snapshot tables ----------------------------------------------------

namespace {

// The longest text PostgreSQL declares with a length.
constexpr DWORD kPgMaxDeclaredLength = 10485760;

// The PostgreSQL type of a snapshot column. Texts keep their declared
// length, so that a query over the snapshot describes them as wide as the
// file holds them (and a snapshot of that query is no wider).
std::string PgType(const BrnTypeShape& s) {
    switch (s.sqlType) {
    case BRN_TYPE_CHAR:
        return s.length <= kPgMaxDeclaredLength ? "char(" + std::to_string(s.length) + ")" : "text";
    case BRN_TYPE_VARCHAR: {
        // The cell holds a 16-bit length before the text.
        const DWORD nText = s.length > 2 ? s.length - 2 : 1;
        return nText <= kPgMaxDeclaredLength ? "varchar(" + std::to_string(nText) + ")" : "text";
    }
    case BRN_TYPE_SMALLINT: return "smallint";
    // Integers of one byte are booleans and those of two bytes smallints, whatever their type code
    // says; COPY accepts 0 and 1 for a boolean.
    case BRN_TYPE_INTEGER: return s.length == 1 ? "boolean" : s.length == 2 ? "smallint" : "integer";
    case BRN_TYPE_DECIMAL: return "numeric(" + std::to_string(s.precision) + "," + std::to_string(s.scale) + ")";
    case BRN_TYPE_REAL: return "real";
    case BRN_TYPE_DOUBLE: return "double precision";
    case BRN_TYPE_BIGINT: return "bigint";
    case BRN_TYPE_DATE: return "date";
    case BRN_TYPE_TIME: return "time";
    case BRN_TYPE_TIMESTAMP: return "timestamp";
    case BRN_TYPE_INTERVAL: return "interval";
    default: return "text";
    }
}

// One value in COPY's text format.
void CopyText(const BrnValue& v, std::string& out) {
    char buf[64];
    switch (v.kind) {
    case BrnValue::Null: out += "\\N"; return;
    case BrnValue::Int: out += std::to_string(v.i); return;
    case BrnValue::Real: {
        auto r = std::to_chars(buf, buf + sizeof buf, v.d);
        out.append(buf, r.ptr);
        return;
    }
    default:
        // Tab and newline separate cells and rows in this format, so they must be escaped inside a
        // text. Doubling the backslash also keeps a text that reads \N distinct from the NULL mark
        // above.
        for (char c : v.s) {
            switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
            }
        }
    }
}

}  // namespace

bool BrnSession::SnapshotTable(const std::string& path, std::vector<BrnSqlColumnInfo>& columns, std::string& table,
                               std::string& error) {
    // A snapshot already loaded from the file as it is now serves again.
    std::error_code ec;
    const std::string native = ZelNativePath(path);
    const auto mtime = std::filesystem::last_write_time(native, ec);
    // The size is read only if the time was, so the one check of ec below covers both calls.
    const auto size = ec ? 0 : std::filesystem::file_size(native, ec);
    if (ec) {
        error = "the snapshot file " + path + " cannot be found";
        return false;
    }
    // Creates an empty entry for a new path. An empty table name means nothing is loaded, and a
    // failed load leaves it empty or leaves the old time and size, so the next call tries again.
    Snapshot& s = snapshots_[path];
    if (!s.table.empty() && s.mtime == mtime && s.size == size) {
        columns = s.columns;
        table = s.table;
        return true;
    }
    BrnQssFile file;
    if (!file.Open(path, error)) return false;
    std::vector<BrnSqlColumnInfo> cols;
    for (const BrnQssColumn& c : file.Columns()) {
        BrnSqlColumnInfo info;
        info.name = {c.name, true};
        info.type = BrnSqlTypeOfShape(c.shape);
        info.type.stored = true;
        cols.push_back(std::move(info));
    }
    BrnBackendError err;
    // Runs one setup statement and records it only on success; on failure the engine's lines are
    // joined into error.
    auto run = [&](const std::string& sql) {
        if (Run(sql, err) != BRN_OK) {
            error = "the snapshot table cannot be made:";
            for (const std::string& line : err.lines) error += " " + line;
            return false;
        }
        setup_.push_back(sql);
        return true;
    };
    if (engine_ == BrnEngine::Sqlite) {
        // SQLite folds the case of names: columns told apart only by case
        // cannot be declared.
        for (size_t i = 0; i < cols.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (BrnSqlNameMatches(cols[i].name, cols[j].name, engine_)) {
                    error = "the snapshot columns " + cols[j].name.text + " and " + cols[i].name.text +
                            " differ only in case and cannot be told apart";
                    return false;
                }
        const std::string name = "QSS." + BrnQuoteIdentifier(path);
        // The table's name comes from the path, so a changed file gets the same name again and the
        // old table must go first.
        if (!s.table.empty() && !run("DROP TABLE IF EXISTS " + name)) return false;
        s.table.clear();
        // The virtual table is given the file's path, so no rows are copied here, unlike the COPY
        // below.
        if (!run("CREATE VIRTUAL TABLE " + name + " USING qss(" + BrnSqlPrinter::QuoteString(path) + ")")) return false;
        s.table = name;
    } else {
        if (!s.table.empty() && !run("DROP TABLE IF EXISTS " + s.table)) return false;
        s.table.clear();
        // The counter moves on with each load, so a reloaded file gets a new name. CREATE TEMP
        // TABLE takes the name without its schema: substr(8) drops "pg_temp.", leaving qss_1 for
        // the first.
        const std::string name = "pg_temp.qss_" + std::to_string(++snapshotCounter_);
        std::string create = "CREATE TEMP TABLE " + name.substr(8) + " (";
        for (size_t i = 0; i < file.Columns().size(); ++i)
            create += (i ? ", " : "") + BrnQuoteIdentifier(file.Columns()[i].name) + " " + PgType(file.Columns()[i].shape);
        create += ")";
        if (!run(create)) return false;
        std::string readError;
        auto reader = file.NewReader(readError);
        if (!reader) {
            error = readError;
            return false;
        }
        std::vector<BYTE> row;
        // Rows go in blocks of about 64 kilobytes.
        auto next = [&](std::string& chunk) {
            chunk.clear();
            while (chunk.size() < 65536 && reader->Next(row)) {
                for (size_t c = 0; c < file.Columns().size(); ++c) {
                    if (c) chunk += '\t';
                    CopyText(file.Cell(row.data(), c), chunk);
                }
                chunk += '\n';
            }
            if (reader->Failed()) return -1;
            return chunk.empty() ? 0 : 1;
        };
        const std::string copy = "COPY " + name + " FROM STDIN";
        if (conn_.CopyIn(copy, next, err) != BRN_OK) {
            // The message is taken before the DROP, which reuses err. That DROP goes through Run,
            // not run, so it is neither recorded nor able to replace error.
            error = err.lines.empty() ? "the snapshot rows cannot be loaded" : err.lines.front();
            Run("DROP TABLE IF EXISTS " + name, err);
            return false;
        }
        setup_.push_back(copy);
        // Autovacuum does not reach temporary tables, so without this the planner would have no
        // statistics for the loaded rows.
        if (!run("ANALYZE " + name)) return false;
        s.table = name;
    }
    // Set only once everything has succeeded, so a half-made table is never taken for a current
    // one.
    s.mtime = mtime;
    s.size = size;
    s.columns = cols;
    columns = std::move(cols);
    table = s.table;
    return true;
}

int BrnSession::PrepareFor(const BrnTranslation& t, BrnBackendError& err) {
    for (BrnSqlFn fn : t.sessionFunctions) {
        // A function is noted only after its creation succeeds, so one that failed is tried again
        // next time, while those made before it are not repeated. One with an empty text needs
        // nothing here and is passed over.
        if (createdFunctions_.count(fn)) continue;
        const std::string text = BrnPgSessionFunctionText(fn);
        if (text.empty()) continue;
        if (int rc = Run(text, err); rc != BRN_OK) return rc;
        createdFunctions_.insert(fn);
    }
    return BRN_OK;
}

std::vector<std::string> BrnSession::TakeSetupStatements() {
    std::vector<std::string> out;
    // The swap leaves setup_ empty, so a statement handed over once does not come back in the next
    // call.
    out.swap(setup_);
    return out;
}
