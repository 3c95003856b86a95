/*
 * Answers catalog requests for tables, columns or indexes through the ODBC catalog functions and
 * holds the finished answer in memory. Start waits until the connection is idle, then Read
 * allocates a statement handle and picks the reader for the request's kind. That reader calls the
 * driver and lets Rows hand each fetched row to a callback, which filters it and adds to rows_.
 * Start then sorts rows_, and FetchRow only walks them without touching the driver. The helpers
 * share st_ and escape_, so they work only while Read is running.
 */
#include "BrnOdbcApi.h"

#include "BrnOdbcCatalog.h"

#include "BrnOdbc.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace {

// Width declared for the text columns of the answer; the values collected in rows_ are not cut to
// it.
constexpr int kNameBytes = 256;

// SQL_SUCCESS_WITH_INFO has to count as success because a truncated piece of text arrives with it.
// SQL_NO_DATA does not count, so fetch loops test for it before calling this.
bool Ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

using Row = std::vector<BrnValue>;

// A text argument of a catalog function: null (not narrowed) when empty.
SQLCHAR* Arg(const std::string& text) {
    // The pointer goes into text's own buffer, so the string must live until the driver call
    // returns. The cast is there because ODBC declares its input strings without const.
    return text.empty() ? nullptr : reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
}
SQLSMALLINT ArgLength(const std::string& text) { return text.empty() ? 0 : SQL_NTS; }

// The name as a pattern that matches only itself; with wildcards kept, a
// layer's pattern (which knows no escape) with the driver's escape
// character matching itself.
std::string LiteralPattern(const std::string& name, const std::string& escape, bool keepWildcards = false) {
    // Without an escape character the name goes out unchanged and its "%" and "_" still act as
    // wildcards, so the readers compare the returned names again.
    if (escape.empty()) return name;
    std::string out;
    for (char c : name) {
        // With "\" as the escape, "A_B%" becomes "A\_B\%". With keepWildcards it stays "A_B%",
        // while "A\B" becomes "A\\B".
        if ((!keepWildcards && (c == '%' || c == '_')) || escape == std::string(1, c)) out += escape;
        out += c;
    }
    return out;
}

// A table type of SQLTables as the layer's code (0 synonym, 1 table,
// 2 view, 3 system), and whether the call asked for that kind.
int TableTypeCode(const std::string& type) {
    std::string u;
    for (char c : type) u += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u == "VIEW") return BRN_TABLE_TYPE_VIEW;
    // A prefix test, so that "SYSTEM TABLE" and "SYSTEM VIEW" both get the system code.
    if (u.rfind("SYSTEM", 0) == 0) return BRN_TABLE_TYPE_SYSTEM;
    if (u == "SYNONYM" || u == "ALIAS") return BRN_TABLE_TYPE_SYNONYM;
    return BRN_TABLE_TYPE_TABLE;   // tables, temporary tables, kinds of the engine's own
}

bool KindWanted(const BrnCatalogCall& call, int code) {
    switch (code) {
    case BRN_TABLE_TYPE_VIEW: return call.views;
    case BRN_TABLE_TYPE_SYSTEM: return call.system;
    case BRN_TABLE_TYPE_SYNONYM: return call.synonyms;
    default: return call.tables;
    }
}

// The table types argument of SQLTables for the kinds asked for; the rows
// are checked against the kinds as well, for drivers that ignore it.
std::string TableTypesArgument(const BrnCatalogCall& call) {
    // Tables and system objects together give 'TABLE','SYSTEM TABLE','SYSTEM VIEW', quotes
    // included. The result is empty when no kind is wanted, which ReadTables must catch before it
    // calls the driver.
    std::string types;
    auto add = [&](const char* t) { types += std::string(types.empty() ? "" : ",") + "'" + t + "'"; };
    if (call.tables) add("TABLE");
    if (call.views) add("VIEW");
    if (call.system) { add("SYSTEM TABLE"); add("SYSTEM VIEW"); }
    if (call.synonyms) { add("SYNONYM"); add("ALIAS"); }
    return types;
}

// The names once each, in their first order: a name given twice is read once.
std::vector<std::string> Distinct(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& n : names)
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    return out;
}

bool CompareValues(const BrnValue& a, const BrnValue& b) {
    // Values of different kinds are ordered by kind alone, so the fields i and s are compared only
    // between values of the same kind.
    if (a.kind != b.kind) return a.kind < b.kind;   // nulls first
    if (a.kind == BrnValue::Int) return a.i < b.i;
    return a.s < b.s;   // names in byte order, as the other engines list them
}

// One catalog request as a statement that can be started repeatedly; each Start discards the
// previous rows and reads the catalog again.
class OdbcCatalogStatement final : public BrnBackendStatement {
public:
    // The link is kept by reference and must outlive the statement, while the request is the
    // statement's own copy. The columns are described here, so Columns() can answer before any
    // Start.
    OdbcCatalogStatement(BrnOdbcCatalogLink& link, BrnCatalogCall call) : link_(link), call_(std::move(call)) {
        static const char* const kTables[] = {"CATALOG_NAME", "SCHEMA_NAME", "TABLE_NAME", "TABLE_TYPE"};
        static const char* const kColumns[] = {"TABLE_NAME", "COLUMN_NAME", "DATA_TYPE", "TYPE_NAME", "ORDINAL",
                                               "NULLABLE"};
        static const char* const kIndexes[] = {"TABLE_NAME", "INDEX_NAME", "NON_UNIQUE", "KEY_SEQ", "PRIMARY",
                                               "COLUMN_NAME"};
        // codes lists the positions that hold small integers; the others are text. For tables {3}
        // makes TABLE_TYPE a number and leaves the three names as text.
        auto describe = [&](const char* const* names, size_t n, std::initializer_list<size_t> codes) {
            for (size_t i = 0; i < n; ++i) {
                BrnColumnDesc c;
                c.name = c.qualifiedName = names[i];
                const bool code = std::find(codes.begin(), codes.end(), i) != codes.end();
                c.shape = code ? BrnShapeOf(BRN_TYPE_SMALLINT) : BrnShapeOf(BRN_TYPE_VARCHAR, kNameBytes);
                columns_.push_back(std::move(c));
            }
        };
        switch (call_.kind) {
        case BrnCatalogCall::Kind::Tables: describe(kTables, 4, {3}); break;
        case BrnCatalogCall::Kind::Columns: describe(kColumns, 6, {2, 4, 5}); break;
        case BrnCatalogCall::Kind::Indexes: describe(kIndexes, 6, {2, 3, 4}); break;
        }
    }

    const std::vector<BrnColumnDesc>& Columns() const override { return columns_; }
    const std::vector<BrnTypeShape>& ParamShapes() const override { return params_; }

    // The catalog functions answer from the driver's catalog at once, and
    // their rows are merged and ordered before the first can be given: the
    // whole answer is read here rather than on a worker.
    int Start(const std::vector<BrnValue>&, BrnBackendError& err) override {
        Close();
        // The wait has to come before Read, which uses the connection's handle straight away.
        link_.WaitIdle();
        rows_.clear();
        const int rc = Read(err);
        if (rc != BRN_OK) {
            // A reader may have added rows before it failed; they are dropped so that no partial
            // answer remains.
            rows_.clear();
            return rc;
        }
        // The first sort column that differs decides, which is why each pair is compared both
        // ways. Rows equal in all sort columns may come out in either order.
        std::sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
            for (size_t k : SortColumns()) {
                if (CompareValues(a[k], b[k])) return true;
                if (CompareValues(b[k], a[k])) return false;
            }
            return false;
        });
        open_ = true;
        return BRN_OK;
    }
    int Poll(BrnBackendError&) override { return BRN_OK; }
    void RequestCancel() override {}
    // Takes effect at the next Start, because Read sets it on the new statement handle; 0 leaves
    // the driver's own limit in place.
    void SetTimeLimit(unsigned seconds) override { timeLimit_ = seconds; }
    int FetchRow(BrnRowWriter& writer, BrnBackendError&) override {
        // Gives 0 both after the last row and on a statement that is not open. Close leaves rows_
        // filled, so open_ is what stops a fetch after it.
        if (!open_ || next_ >= rows_.size()) return 0;
        const Row& row = rows_[next_++];
        // Bounded by the writer too, so a caller that takes fewer columns gets only the leading
        // ones.
        for (size_t c = 0; c < row.size() && c < writer.Count(); ++c) {
            const BrnValue& v = row[c];
            if (v.kind == BrnValue::Null) writer.Null(c);
            else if (v.kind == BrnValue::Int) writer.Int(c, v.i);
            else writer.Text(c, v.s);
        }
        return 1;
    }
    void Close() override {
        open_ = false;
        next_ = 0;
    }
    int Execute(const std::vector<BrnValue>& values, std::vector<BrnValue>& outRow, BrnBackendError& err) override {
        outRow.clear();
        const int rc = Start(values, err);
        // The first row in sorted order, since Start has already sorted. With no rows outRow stays
        // empty and the result is still BRN_OK.
        if (rc == BRN_OK && !rows_.empty()) outRow = rows_.front();
        Close();
        return rc;
    }

private:
    // The order of the rows, as the other engines' catalog statements give it.
    std::vector<size_t> SortColumns() const {
        // Positions in the row layout, most significant first. For indexes {0, 1, 3} means table,
        // index name, then KEY_SEQ, which keeps the columns of an index in key order.
        switch (call_.kind) {
        case BrnCatalogCall::Kind::Tables: return {1, 2, 0};
        case BrnCatalogCall::Kind::Columns: return {0, 4};
        case BrnCatalogCall::Kind::Indexes: return {0, 1, 3};
        }
        return {};
    }

    // One statement handle for every call of the request, freed at the end.
    int Read(BrnBackendError& err) {
        auto* dbc = static_cast<SQLHDBC>(link_.CatalogConnection());
        SQLHSTMT st = SQL_NULL_HSTMT;
        if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st))) {
            err.Set(BRN_ERR_CONNECTION_LOST, "ODBC: no statement can be made for the catalog");
            return err.status;
        }
        // Failed, NotOffered, Text, Int and Rows all work on st_, so it is set before a reader is
        // chosen.
        st_ = st;
        if (timeLimit_ > 0)
            SQLSetStmtAttr(st, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeLimit_)), 0);
        char escape[8] = {0};
        SQLSMALLINT len = 0;
        // A driver that does not tell its escape character leaves escape_ empty, and
        // LiteralPattern then escapes nothing.
        escape_ = Ok(SQLGetInfo(dbc, SQL_SEARCH_PATTERN_ESCAPE, escape, sizeof escape, &len)) ? escape : "";
        int rc = BRN_OK;
        switch (call_.kind) {
        case BrnCatalogCall::Kind::Tables: rc = ReadTables(err); break;
        case BrnCatalogCall::Kind::Columns: rc = ReadColumns(err); break;
        case BrnCatalogCall::Kind::Indexes: rc = ReadIndexes(err); break;
        }
        // The readers return their failures through rc instead of leaving Read, so the handle is
        // freed on success and failure alike. Diagnostics have to be taken before this point, as
        // they belong to the handle.
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        st_ = SQL_NULL_HSTMT;
        return rc;
    }

    int Failed(BrnBackendError& err, const char* fallback) {
        link_.CatalogError(err, st_, fallback);
        // A caller sees an error code even if the diagnostics left the status at BRN_OK, so a
        // failed call cannot pass for an empty answer.
        return err.status == BRN_OK ? BRN_ERR_SQL : err.status;
    }

    // The driver offers no such function (or not this use of it).
    bool NotOffered() {
        // Must run right after the failed call, since the next call on the handle replaces its
        // diagnostics.
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        // Only the state is of interest. A longer message is truncated, which yields
        // SQL_SUCCESS_WITH_INFO and still passes Ok.
        SQLCHAR message[8];
        SQLSMALLINT len = 0;
        if (!Ok(SQLGetDiagRec(SQL_HANDLE_STMT, st_, 1, state, &native, message, sizeof message, &len))) return false;
        const std::string s(reinterpret_cast<char*>(state));
        // IM001 means that the driver lacks the function, HYC00 that it lacks this optional
        // feature. ReadIndexes goes on without the information in both cases.
        return s == "IM001" || s == "HYC00";
    }

    // A column of the current row as text; false when the driver fails.
    bool Text(SQLUSMALLINT col, BrnValue& out) {
        // Stays null only when the driver reports SQL_NULL_DATA; an empty string comes back as
        // text of length 0.
        out = BrnValue::MakeNull();
        std::string text;
        char piece[1024];
        for (;;) {
            SQLLEN ind = 0;
            const SQLRETURN rc = SQLGetData(st_, col, SQL_C_CHAR, piece, sizeof piece, &ind);
            if (rc == SQL_NO_DATA) break;
            if (!Ok(rc)) return false;
            if (ind == SQL_NULL_DATA) return true;
            const SQLLEN room = static_cast<SQLLEN>(sizeof piece) - 1;
            // On truncation ind is the length that was still left, or SQL_NO_TOTAL, so at most the
            // 1023 bytes before the terminator are taken. A value of 1500 bytes gives 1023 with
            // SQL_SUCCESS_WITH_INFO, then 477 with SQL_SUCCESS, which ends the loop.
            text.append(piece, static_cast<size_t>(ind == SQL_NO_TOTAL || ind > room ? room : ind));
            if (rc == SQL_SUCCESS) break;
        }
        out = BrnValue::MakeText(std::move(text));
        return true;
    }
    // A null leaves out null and still returns true; false is kept for a failed driver call.
    bool Int(SQLUSMALLINT col, BrnValue& out) {
        out = BrnValue::MakeNull();
        SQLBIGINT v = 0;
        SQLLEN ind = 0;
        if (!Ok(SQLGetData(st_, col, SQL_C_SBIGINT, &v, 0, &ind))) return false;
        if (ind != SQL_NULL_DATA) out = BrnValue::MakeInt(v);
        return true;
    }

    // Reads the listed columns (ascending, as SQLGetData wants them; integer
    // or text) of every row of the call that just ran; each row goes to
    // take. A column past the driver's last (an older driver's shorter
    // answer) reads as null.
    template <typename Take>
    int Rows(const std::vector<std::pair<SQLUSMALLINT, bool>>& wanted, BrnBackendError& err, Take take) {
        // Keyed by the driver's column number, so v[3] in a callback is result column 3. A
        // callback should read only columns it listed in wanted, because indexing the map with
        // another number just creates an empty entry.
        std::map<SQLUSMALLINT, BrnValue> got;
        SQLSMALLINT count = 0;
        if (!Ok(SQLNumResultCols(st_, &count))) return Failed(err, "the catalog rows cannot be described");
        for (;;) {
            const SQLRETURN rc = SQLFetch(st_);
            if (rc == SQL_NO_DATA) break;
            if (!Ok(rc)) return Failed(err, "the catalog rows cannot be fetched");
            got.clear();
            for (const auto& [col, integer] : wanted) {
                BrnValue v;
                if (col <= count && !(integer ? Int(col, v) : Text(col, v))) return Failed(err, "a catalog value cannot be read");
                got[col] = std::move(v);
            }
            // The map is reused for the next row, so take must copy what it wants to keep.
            take(got);
        }
        // Closes the cursor but keeps the handle, so that the reader can run its next catalog
        // function on it.
        SQLFreeStmt(st_, SQL_CLOSE);
        return BRN_OK;
    }

    static bool Same(const BrnValue& v, const std::string& name) { return v.kind == BrnValue::Text && v.s == name; }

    int ReadTables(BrnBackendError& err) {
        const std::string types = TableTypesArgument(call_);
        // An empty list would reach the driver as a null argument, which does not restrict the
        // types; a request for no kind therefore ends here with no rows.
        if (types.empty()) return BRN_OK;
        const std::string schema = LiteralPattern(call_.schema, escape_);
        std::vector<std::string> patterns;
        for (const std::string& name : call_.names) patterns.push_back(LiteralPattern(name, escape_, true));
        // With no names given, one pattern that matches any table is used.
        if (patterns.empty()) patterns.push_back("%");
        // Patterns can overlap: "A%" and "AB%" both return ABC, and the second copy is dropped.
        // The key is catalog, schema and name, so equal names in two schemas both stay.
        std::set<std::tuple<std::string, std::string, std::string>> seen;
        for (const std::string& pattern : patterns) {
            if (!Ok(SQLTables(st_, Arg(call_.catalog), ArgLength(call_.catalog), Arg(schema), ArgLength(schema),
                              Arg(pattern), ArgLength(pattern), Arg(types), ArgLength(types))))
                return Failed(err, "the tables cannot be listed");
            const int rc = Rows({{1, false}, {2, false}, {3, false}, {4, false}}, err, [&](auto& v) {
                const int code = TableTypeCode(v[4].s);
                if (v[3].kind != BrnValue::Text || !KindWanted(call_, code)) return;
                // Repeats the schema test on the row itself: without an escape the schema "MY_APP"
                // also matches "MYXAPP".
                if (!call_.schema.empty() && !Same(v[2], call_.schema)) return;
                if (!seen.insert({v[1].s, v[2].s, v[3].s}).second) return;
                rows_.push_back({v[1], v[2], v[3], BrnValue::MakeInt(code)});
            });
            if (rc != BRN_OK) return rc;
        }
        return BRN_OK;
    }

    int ReadColumns(BrnBackendError& err) {
        const std::string schema = LiteralPattern(call_.schema, escape_);
        const std::vector<std::string> names = Distinct(call_.names);
        // An empty optional stands for all tables, so the callback below can tell that case from a
        // name it must match exactly.
        std::vector<std::optional<std::string>> tables(names.begin(), names.end());
        if (tables.empty()) tables.push_back(std::nullopt);
        for (const auto& table : tables) {
            const std::string pattern = table ? LiteralPattern(*table, escape_) : std::string("%");
            if (!Ok(SQLColumns(st_, Arg(call_.catalog), ArgLength(call_.catalog), Arg(schema), ArgLength(schema),
                               Arg(pattern), ArgLength(pattern), nullptr, 0)))
                return Failed(err, "the columns cannot be listed");
            std::map<std::string, std::int64_t> counted;   // for drivers without ORDINAL_POSITION
            const int rc = Rows({{2, false}, {3, false}, {4, false}, {5, true}, {6, false}, {7, true}, {9, true},
                                 {11, true}, {17, true}},
                                err, [&](auto& v) {
                if (v[3].kind != BrnValue::Text || (table && v[3].s != *table)) return;
                if (!call_.schema.empty() && !Same(v[2], call_.schema)) return;
                // Without a position from the driver the columns are numbered as they arrive:
                // three rows of one table get 1, 2 and 3. Rows filtered out above do not use up a
                // number.
                const std::int64_t ordinal = v[17].kind == BrnValue::Int ? v[17].i : counted[v[3].s] + 1;
                counted[v[3].s] = ordinal;
                // A null or non-positive size is passed as 0.
                const BrnTypeShape shape =
                    BrnOdbcShape(static_cast<int>(v[5].i), v[7].kind == BrnValue::Int && v[7].i > 0 ? v[7].i : 0,
                                 static_cast<int>(v[9].i));
                // NULLABLE is 0 only when the driver reports SQL_NO_NULLS; an unknown or missing
                // answer counts as nullable.
                rows_.push_back({v[3], v[4], BrnValue::MakeInt(shape.sqlType), v[6], BrnValue::MakeInt(ordinal),
                                 BrnValue::MakeInt(v[11].kind == BrnValue::Int && v[11].i == SQL_NO_NULLS ? 0 : 1)});
            });
            if (rc != BRN_OK) return rc;
        }
        return BRN_OK;
    }

    // Indexes and the primary key of each table. An index with the primary
    // key's columns in its order is the key's own: it is marked primary
    // rather than listed a second time.
    int ReadIndexes(BrnBackendError& err) {
        std::vector<std::string> tables = Distinct(call_.names);
        if (tables.empty()) {
            BrnCatalogCall all;
            all.catalog = call_.catalog;
            all.schema = call_.schema;
            all.views = false;
            // ReadTables works on call_, so the table request takes its place for the call. The
            // second swap comes before rc is tested, because Start still needs the original kind
            // to sort the rows, and a later Start needs the whole request.
            std::swap(all, call_);
            const int rc = ReadTables(err);
            std::swap(all, call_);
            if (rc != BRN_OK) return rc;
            for (const Row& r : rows_) tables.push_back(r[2].s);
            // These rows have the four-column table layout and must not mix with the index rows;
            // only their names, at position 2, are kept.
            rows_.clear();
        }
        for (const std::string& table : tables) {
            std::vector<std::pair<std::int64_t, std::string>> key;
            std::string keyName;
            if (!Ok(SQLPrimaryKeys(st_, Arg(call_.catalog), ArgLength(call_.catalog), Arg(call_.schema),
                                   ArgLength(call_.schema), Arg(table), ArgLength(table)))) {
                // Without the function key stays empty, so no index is marked primary and the
                // table's indexes are still listed.
                if (!NotOffered()) return Failed(err, "the primary key cannot be read");
                SQLFreeStmt(st_, SQL_CLOSE);
            } else {
                const int rc = Rows({{3, false}, {4, false}, {5, true}, {6, false}}, err, [&](auto& v) {
                    if (!Same(v[3], table) || v[4].kind != BrnValue::Text) return;
                    key.emplace_back(v[5].i, v[4].s);
                    if (v[6].kind == BrnValue::Text) keyName = v[6].s;
                });
                if (rc != BRN_OK) return rc;
            }
            // Puts the key columns in sequence order, which the position-by-position comparison
            // with each index relies on.
            std::sort(key.begin(), key.end());

            // The column stays a BrnValue because the driver may give no name for it; such a null
            // never equals a key column but is still listed.
            struct Index { bool nonUnique = false; std::vector<std::pair<std::int64_t, BrnValue>> columns; };
            std::map<std::string, Index> indexes;
            if (!Ok(SQLStatistics(st_, Arg(call_.catalog), ArgLength(call_.catalog), Arg(call_.schema),
                                  ArgLength(call_.schema), Arg(table), ArgLength(table), SQL_INDEX_ALL, SQL_QUICK))) {
                if (!NotOffered()) return Failed(err, "the indexes cannot be read");
                SQLFreeStmt(st_, SQL_CLOSE);
            } else {
                const int rc = Rows({{3, false}, {4, true}, {6, false}, {7, true}, {8, true}, {9, false}}, err,
                                    [&](auto& v) {
                    // A SQL_TABLE_STAT row describes the table itself rather than an index.
                    if (!Same(v[3], table) || v[7].i == SQL_TABLE_STAT || v[6].kind != BrnValue::Text) return;
                    // The driver sends one row per index column; rows with the same index name
                    // gather in one entry.
                    Index& index = indexes[v[6].s];
                    index.nonUnique = v[4].kind == BrnValue::Int && v[4].i != 0;
                    index.columns.emplace_back(v[8].i, v[9]);
                });
                if (rc != BRN_OK) return rc;
            }

            bool keyListed = false;
            for (auto& [name, index] : indexes) {
                std::sort(index.columns.begin(), index.columns.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
                // For a key on (A, B) a unique index on (A, B) matches. One on (B, A) or (A, B, C)
                // does not, nor does a non-unique one on (A, B).
                bool primary = !index.nonUnique && !key.empty() && index.columns.size() == key.size();
                for (size_t k = 0; primary && k < key.size(); ++k) primary = Same(index.columns[k].second, key[k].second);
                keyListed = keyListed || primary;
                for (const auto& [seq, column] : index.columns)
                    rows_.push_back({BrnValue::MakeText(table), BrnValue::MakeText(name),
                                     BrnValue::MakeInt(index.nonUnique ? 1 : 0), BrnValue::MakeInt(seq),
                                     BrnValue::MakeInt(primary ? 1 : 0), column});
            }
            // A key that no listed index carries gets rows of its own, unique and primary. A key
            // on ID without a name gives "PRIMARY KEY", 0, 1, 1, ID after the table name.
            if (!keyListed)
                for (const auto& [seq, column] : key)
                    rows_.push_back({BrnValue::MakeText(table), BrnValue::MakeText(keyName.empty() ? "PRIMARY KEY" : keyName),
                                     BrnValue::MakeInt(0), BrnValue::MakeInt(seq), BrnValue::MakeInt(1),
                                     BrnValue::MakeText(column)});
        }
        return BRN_OK;
    }

    BrnOdbcCatalogLink& link_;
    BrnCatalogCall call_;
    std::vector<BrnColumnDesc> columns_;
    // Stays empty: a catalog statement has no parameters, and Start ignores the values it is
    // given.
    std::vector<BrnTypeShape> params_;
    std::vector<Row> rows_;
    // Index in rows_ of the row that FetchRow gives next; Close sets it back to 0.
    size_t next_ = 0;
    bool open_ = false;
    unsigned timeLimit_ = 0;
    // Valid only inside Read, and null between requests.
    SQLHSTMT st_ = SQL_NULL_HSTMT;
    std::string escape_;
};

}  // namespace

// The request is copied into the statement, so call may go away afterwards; link may not.
std::unique_ptr<BrnBackendStatement> BrnOdbcCatalogStatement(BrnOdbcCatalogLink& link, const BrnCatalogCall& call) {
    return std::make_unique<OdbcCatalogStatement>(link, call);
}
