#include "BrnSession.h"

#include "BrnSqlPrinter.h"

#include <thread>

namespace {

// All rows of a statement run on the engine, each value as text.
bool QueryTexts(BrnBackendConnection& conn, const std::string& sql, const std::vector<BrnValue>& params,
                std::vector<std::vector<std::string>>& rows) {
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
        slot.shape = text;
        slot.offset = offset;
        offset += text.length + 1;
    }
    std::vector<BYTE> row(offset + 1);
    BrnRowWriter writer(slots, nullptr, nullptr);
    for (;;) {
        writer.Begin(row.data());
        rc = stmt->FetchRow(writer, err);
        if (rc != 1 || writer.Failed()) break;
        std::vector<std::string> values;
        for (const BrnColumnSlot& slot : slots) {
            const bool isNull = row[slot.offset + text.length] != 0;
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

bool BrnSession::TableColumns(const std::vector<BrnSqlName>& name, std::vector<BrnSqlColumnInfo>& columns) {
    columns.clear();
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
    const bool inTransaction = conn_.InTransaction();
    if (inTransaction && Run("SAVEPOINT brn_describe", err) != BRN_OK) return false;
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
        if (!stmt) Run("ROLLBACK TO SAVEPOINT brn_describe", ignored);
        Run("RELEASE SAVEPOINT brn_describe", ignored);
    }
    return stmt != nullptr;
}

bool BrnSession::SnapshotTable(const std::string&, std::vector<BrnSqlColumnInfo>&, std::string&, std::string& error) {
    error = "snapshot tables cannot be read yet";
    return false;
}

int BrnSession::PrepareFor(const BrnTranslation& t, BrnBackendError& err) {
    for (BrnSqlFn fn : t.sessionFunctions) {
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
    out.swap(setup_);
    return out;
}
