// The SQLite virtual-table module "qss": CREATE VIRTUAL TABLE QSS."path"
// USING qss('path') serves a local snapshot file as a table, one column per
// column record of its data stream, rows decoded as they are read. The file
// is open only while a statement reads it, so that it can be written again
// between statements.
#include "BrnQssSqlite.h"

#include "BrnDialect.h"
#include "BrnQssFile.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// What is kept between statements: the path and the layout that Connect saw, but no open file.
// SQLite holds it through base and gives it back to Disconnect, which deletes it.
struct QssTable {
    sqlite3_vtab base;   // first, as SQLite expects
    std::string path;
    std::vector<BrnQssColumn> columns;
    DWORD rowWidth = 0;
    std::uint64_t rows = 0;
};

// One scan with its own open file and current row. The file is closed when Close deletes the
// cursor.
struct QssCursor {
    sqlite3_vtab_cursor base;   // first, as SQLite expects
    BrnQssFile file;
    // Declared after file so that it is destroyed first and its cloned stream goes before the
    // file's own stream and storage.
    std::unique_ptr<BrnQssReader> reader;
    std::vector<BYTE> row;
    bool eof = true;
};

// The declared type of a snapshot column, so that its values are typed
// as the statement's other columns are.
std::string DeclaredType(const BrnTypeShape& s) {
    switch (s.sqlType) {
    case BRN_TYPE_CHAR: return "CHAR(" + std::to_string(s.length) + ")";
    // The cell width includes two bytes that are not text, so a width of 12 is declared as
    // VARCHAR(10); a width of 2 still gets a length of 1.
    case BRN_TYPE_VARCHAR: return "VARCHAR(" + std::to_string(s.length > 2 ? s.length - 2 : 1) + ")";
    case BRN_TYPE_SMALLINT: return "SMALLINT";
    case BRN_TYPE_INTEGER: return s.length == 1 ? "BOOLEAN" : "INT";
    case BRN_TYPE_DECIMAL: return "DECIMAL(" + std::to_string(s.precision) + "," + std::to_string(s.scale) + ")";
    case BRN_TYPE_REAL: return "FLOAT4";
    case BRN_TYPE_DOUBLE: return "DOUBLE";
    case BRN_TYPE_BIGINT: return "BIGINT";
    case BRN_TYPE_DATE: return "DATE";
    case BRN_TYPE_TIME: return "TIME";
    case BRN_TYPE_TIMESTAMP: return "TIMESTAMP";
    case BRN_TYPE_INTERVAL: return "INTERVAL";
    default: return "";
    }
}

std::string Lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The module argument: a quoted path, doubled quotes undone.
std::string Unquote(const char* arg) {
    std::string a = arg ? arg : "";
    if (a.size() >= 2 && (a.front() == '\'' || a.front() == '"') && a.back() == a.front()) {
        const char q = a.front();
        std::string out;
        for (size_t i = 1; i + 1 < a.size(); ++i) {
            out += a[i];
            // Skips the second quote of a doubled pair, so 'it''s' gives it's. The bound on i + 2
            // keeps the closing quote from being taken as half of a pair.
            if (a[i] == q && i + 2 < a.size() && a[i + 1] == q) ++i;
        }
        return out;
    }
    return a;
}

int Connect(sqlite3* db, void*, int argc, const char* const* argv, sqlite3_vtab** out, char** err) {
    auto fail = [&](const std::string& why) {
        *err = sqlite3_mprintf("%s", why.c_str());
        return SQLITE_ERROR;
    };
    // SQLite passes the module, database and table names first, so the one argument is argv[3].
    if (argc != 4) return fail("qss takes the path of one snapshot file");
    auto file = std::make_unique<BrnQssFile>();
    std::string error;
    if (!file->Open(Unquote(argv[3]), error)) return fail(error);
    std::string create = "CREATE TABLE x(";
    std::vector<std::string> seen;
    for (size_t i = 0; i < file->Columns().size(); ++i) {
        const BrnQssColumn& c = file->Columns()[i];
        // SQLite compares column names without regard to case, so names are folded before they are
        // compared.
        const std::string folded = Lower(c.name);
        for (const std::string& s : seen)
            if (s == folded)
                return fail("the snapshot columns named " + c.name + " differ only in case and cannot be told apart");
        seen.push_back(folded);
        if (i) create += ", ";
        create += BrnQuoteIdentifier(c.name) + " " + DeclaredType(c.shape);
    }
    create += ")";
    int rc = sqlite3_declare_vtab(db, create.c_str());
    if (rc != SQLITE_OK) return fail("the snapshot columns cannot be declared");
    // Created only after every check has passed, so no failure path has to free it. The file
    // opened above closes when this function returns.
    auto* t = new QssTable();
    t->path = Unquote(argv[3]);
    t->columns = file->Columns();
    t->rowWidth = file->RowWidth();
    t->rows = file->RowCount();
    *out = &t->base;
    return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* v) {
    delete reinterpret_cast<QssTable*>(v);
    return SQLITE_OK;
}

int BestIndex(sqlite3_vtab* v, sqlite3_index_info* info) {
    // Rows are read in file order; nothing is indexed.
    const auto rows = static_cast<double>(reinterpret_cast<QssTable*>(v)->rows);
    // No constraint is claimed, so SQLite tests the WHERE terms itself on each row. The count
    // dates from Connect and serves only as an estimate.
    info->estimatedCost = rows + 1;
    info->estimatedRows = static_cast<sqlite3_int64>(rows);
    return SQLITE_OK;
}

// Opens the file again for this scan and checks it against the layout that was declared. The row
// count may differ from the one at Connect, as the reader uses the count of the newly opened file.
int Open(sqlite3_vtab* v, sqlite3_vtab_cursor** out) {
    auto* t = reinterpret_cast<QssTable*>(v);
    auto c = std::make_unique<QssCursor>();
    std::string error;
    if (c->file.Open(t->path, error)) {
        // The columns were declared from the file as it was.
        if (c->file.RowWidth() != t->rowWidth || c->file.Columns().size() != t->columns.size())
            error = "the snapshot file " + t->path + " has changed its columns";
        else
            c->reader = c->file.NewReader(error);
    }
    // Catches all three failures: the file did not open, its layout changed, or no reader could be
    // made. An older message is freed first because SQLite expects zErrMsg to be its own
    // allocation.
    if (!c->reader) {
        sqlite3_free(v->zErrMsg);
        v->zErrMsg = sqlite3_mprintf("%s", error.c_str());
        return SQLITE_ERROR;
    }
    *out = &c->base;
    // From here SQLite owns the cursor until Close.
    c.release();
    return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cur) {
    delete reinterpret_cast<QssCursor*>(cur);
    return SQLITE_OK;
}

// Loads the next row for both Filter and Next. The reader returns false for the end and for an
// error alike, so Failed decides whether the scan ends normally or with SQLITE_IOERR.
int Step(QssCursor* c) {
    c->eof = !c->reader->Next(c->row);
    if (c->eof && c->reader->Failed()) {
        sqlite3_vtab* v = c->base.pVtab;
        sqlite3_free(v->zErrMsg);
        v->zErrMsg = sqlite3_mprintf("a row of the snapshot file cannot be read");
        return SQLITE_IOERR;
    }
    return SQLITE_OK;
}

int Filter(sqlite3_vtab_cursor* cur, int, const char*, int, sqlite3_value**) {
    auto* c = reinterpret_cast<QssCursor*>(cur);
    // SQLite may call Filter again on the same cursor, for example for the inner table of a join,
    // so every scan starts over at the first row. Step then loads that row, because Eof is asked
    // right after.
    if (!c->reader->Rewind()) return SQLITE_IOERR;
    return Step(c);
}

int Next(sqlite3_vtab_cursor* cur) { return Step(reinterpret_cast<QssCursor*>(cur)); }

int Eof(sqlite3_vtab_cursor* cur) { return reinterpret_cast<QssCursor*>(cur)->eof ? 1 : 0; }

int Column(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int col) {
    auto* c = reinterpret_cast<QssCursor*>(cur);
    BrnValue v = c->file.Cell(c->row.data(), static_cast<size_t>(col));
    const SHORT type = c->file.Columns()[static_cast<size_t>(col)].shape.sqlType;
    switch (v.kind) {
    case BrnValue::Null: sqlite3_result_null(ctx); break;
    case BrnValue::Int: sqlite3_result_int64(ctx, v.i); break;
    case BrnValue::Real: sqlite3_result_double(ctx, v.d); break;
    default:
        // Decimals arrive here as text and are passed on as numbers, so that they compare and sort
        // by value.
        if (type == BRN_TYPE_DECIMAL) sqlite3_result_double(ctx, std::strtod(v.s.c_str(), nullptr));
        else sqlite3_result_text(ctx, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
        break;
    }
    return SQLITE_OK;
}

// Index has already moved past the current row, so the first row has rowid 1.
int Rowid(sqlite3_vtab_cursor* cur, sqlite3_int64* rowid) {
    *rowid = static_cast<sqlite3_int64>(reinterpret_cast<QssCursor*>(cur)->reader->Index());
    return SQLITE_OK;
}

sqlite3_module MakeModule() {
    sqlite3_module m{};
    m.iVersion = 1;
    // Creating and connecting are the same, as the module stores nothing of its own in the
    // database; for the same reason Disconnect also serves as xDestroy. xUpdate stays null, which
    // makes the tables read-only.
    m.xCreate = Connect;
    m.xConnect = Connect;
    m.xBestIndex = BestIndex;
    m.xDisconnect = Disconnect;
    m.xDestroy = Disconnect;
    m.xOpen = Open;
    m.xClose = Close;
    m.xFilter = Filter;
    m.xNext = Next;
    m.xEof = Eof;
    m.xColumn = Column;
    m.xRowid = Rowid;
    return m;
}

// SQLite keeps the pointer it is given at registration, so the module must outlive every
// connection.
const sqlite3_module kModule = MakeModule();

}  // namespace

// Registration holds for one connection, so each connection that reads snapshots needs this call
// before it uses such a table.
int BrnRegisterQssModule(sqlite3* db) { return sqlite3_create_module_v2(db, "qss", &kModule, nullptr, nullptr); }
