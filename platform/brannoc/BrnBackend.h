// The engines behind the layer. BrnSqlServer and BrnRequest speak only to
// these two interfaces; one implementation per engine (SQLite, PostgreSQL,
// ODBC).
#pragma once

#include "BrnRowLayout.h"
#include "BrnRowWriter.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct BrnBackendError {
    int status = BRN_OK;
    std::vector<std::string> lines;   // explanation, most general first
    void Clear() { status = BRN_OK; lines.clear(); }
    void Set(int s, std::string line) { status = s; lines.clear(); lines.push_back(std::move(line)); }
};

struct BrnColumnDesc {
    std::string name;
    std::string qualifiedName;   // table.column where the engine knows it
    BrnTypeShape shape;
    bool nullable = true;
};

// Room for the rows a statement must read off a shared connection before
// they are fetched, past the little it keeps in memory itself. The data
// layer gives one over the paged memory and page file of query results.
// Blocks come back in the order they went in.
class BrnRowSpill {
public:
    virtual ~BrnRowSpill() = default;
    // false with a reason when the block finds no room.
    virtual bool Append(std::string_view block, std::string& error) = 0;
    // The oldest block not taken yet: false when none is left, or with a
    // reason when it cannot be read back.
    virtual bool TakeFront(std::string& block, std::string& error) = 0;
};
// Makes the room for one statement's rows read ahead.
using BrnRowSpillFactory = std::function<std::unique_ptr<BrnRowSpill>()>;

class BrnBackendStatement {
public:
    virtual ~BrnBackendStatement() = default;
    virtual const std::vector<BrnColumnDesc>& Columns() const = 0;
    virtual const std::vector<BrnTypeShape>& ParamShapes() const = 0;

    // Starts a query without waiting for its first row.
    virtual int Start(const std::vector<BrnValue>& params, BrnBackendError& err) = 0;
    // BRN_RUNNING while the first row is under way, BRN_OK once rows (or the
    // end) can be fetched, negative on failure.
    virtual int Poll(BrnBackendError& err) = 0;
    // Asks the engine to stop the running query; Poll then ends.
    virtual void RequestCancel() = 0;
    // The longest the statement's next opens and executes may run, in
    // seconds (0 none). An engine that can limit a statement itself ends it
    // there with BRN_ERR_TIME_LIMIT; on the others the caller cancels once
    // the time is up, as it also does when the engine's limit is late.
    virtual void SetTimeLimit(unsigned seconds) { (void)seconds; }
    // A descriptor that becomes readable when a running open may have moved
    // on (the server's socket), or -1 when the engine offers none.
    virtual int ProgressHandle() const { return -1; }
    // Decodes the next row straight into the writer's row: 1 a row, 0 the
    // end, negative failure. Only after Poll answered BRN_OK.
    virtual int FetchRow(BrnRowWriter& writer, BrnBackendError& err) = 0;
    // Brackets a batch of FetchRow calls (an engine may hold a lock over it).
    virtual void BeginFetchBatch() {}
    virtual void EndFetchBatch() {}
    // Whether batches of FetchRow may run on a worker thread while the
    // caller goes on with other work (never two at a time, never while the
    // caller uses the statement).
    virtual bool FetchesOnWorker() const { return false; }
    // Ends a batch under way on another thread at its next step; the batch
    // then fails. Close clears the request.
    virtual void InterruptFetch() {}
    // Ends the cursor (also a running one), leaving the statement reusable.
    virtual void Close() = 0;
    // Runs a statement without a cursor; rows it returns (output values of a
    // call) are kept in outRow from the first row.
    virtual int Execute(const std::vector<BrnValue>& params, std::vector<BrnValue>& outRow, BrnBackendError& err) = 0;
};

// A catalog request answered by the engine's own catalog functions rather
// than by SQL text (an engine whose catalog tables the layer does not know).
// Its rows have the layer's catalog layouts (BrnMetaData.h).
struct BrnCatalogCall {
    enum class Kind { Tables, Columns, Indexes };
    Kind kind = Kind::Tables;
    // Empty: not narrowed to one.
    std::string catalog, schema;
    // Tables: name patterns (% any run, _ any one character); columns and
    // indexes: exact table names. None: every table.
    std::vector<std::string> names;
    // The kinds of table listed (tables only).
    bool tables = true, views = true, system = false, synonyms = false;
};

class BrnBackendConnection {
public:
    virtual ~BrnBackendConnection() = default;
    // inferredShapes: the shape of each result column as the translation
    // infers it, for engines that describe computed columns without a type.
    virtual std::unique_ptr<BrnBackendStatement> Prepare(const std::string& sql, size_t paramCount,
                                                         const std::vector<BrnTypeShape>& inferredShapes,
                                                         BrnBackendError& err) = 0;
    // Begins a transaction; level 0 the default, 1..4 the isolation levels.
    virtual int Begin(int level, BrnBackendError& err) = 0;
    virtual int Commit(BrnBackendError& err) = 0;
    // Loads rows into a table through the engine's bulk path (COPY ...
    // FROM STDIN, in its text format). next fills a chunk of rows and answers
    // 1, or 0 at the end, -1 when the rows cannot be read. Engines without a
    // bulk path refuse.
    virtual int CopyIn(const std::string& statement, const std::function<int(std::string& chunk)>& next,
                       BrnBackendError& err) {
        (void)statement;
        (void)next;
        err.Set(BRN_ERR_NOT_SUPPORTED, "bulk loading is not offered by this database");
        return err.status;
    }
    // Which arguments of a call of the procedure (with that many arguments)
    // are output parameters, in argument order; empty when none are or the
    // engine cannot tell. Engines without procedures answer none.
    virtual int DescribeCallOutputs(const std::string& name, size_t argCount, std::vector<bool>& outputs,
                                    BrnBackendError& err) {
        (void)name;
        (void)argCount;
        (void)err;
        outputs.clear();
        return BRN_OK;
    }
    // A statement whose rows come from the engine's catalog functions; the
    // engines whose catalog tables the layer queries itself have none.
    virtual std::unique_ptr<BrnBackendStatement> PrepareCatalog(const BrnCatalogCall& call, BrnBackendError& err) {
        (void)call;
        err.Set(BRN_ERR_NOT_SUPPORTED, "the catalog of this database engine is not read yet");
        return nullptr;
    }
    virtual int Rollback(BrnBackendError& err) = 0;
    // Where rows read ahead go past what a statement keeps in memory; an
    // engine that never reads rows ahead ignores it.
    virtual void SetRowSpill(BrnRowSpillFactory factory) { (void)factory; }
    virtual bool InTransaction() const = 0;
    // Whether a statement that fails inside a transaction leaves the
    // transaction usable by itself (the engine's client rolls back to a
    // savepoint of its own around each statement), so that the layer sets
    // none of its own.
    virtual bool KeepsTransactionAfterFailure() const { return false; }
    virtual std::string ServerVersion() const = 0;
    // The engine's own name (ODBC's SQL_DBMS_NAME); empty where the engine
    // is fixed by the database code.
    virtual std::string DbmsName() const { return ""; }
    // A metadata feature (BRN_META_*) as the engine's driver states it: 1 or
    // 0, -1 where it says nothing of it.
    virtual signed char DriverFeature(BYTE id) const {
        (void)id;
        return -1;
    }
};

// Connection parameters of the PostgreSQL engine, as keyword/value pairs
// (libpq's keyword arrays); user and password are separate entries.
struct BrnPgParams {
    std::vector<std::string> keywords;
    std::vector<std::string> values;
};

std::unique_ptr<BrnBackendConnection> BrnOpenSqlite(const std::string& path, BrnBackendError& err);
std::unique_ptr<BrnBackendConnection> BrnOpenPostgres(const BrnPgParams& params, BrnBackendError& err);
// An ODBC data source ("DSN=name", a bare name) or driver connection string;
// user and password of the logon go in as UID and PWD.
std::unique_ptr<BrnBackendConnection> BrnOpenOdbc(const std::string& connect, const std::string& user,
                                                  const std::string& password, BrnBackendError& err);
// Reads a libpq connection text ("host=... dbname=..." or a URI) into pairs.
bool BrnParsePgConnectText(const std::string& text, BrnPgParams& out, std::string& error);
// The shape of a PostgreSQL type (pg_type oid and type modifier).
BrnTypeShape BrnPgShape(unsigned oid, int typmod);
// Shape of an expression of the outermost select list where the engine
// describes no type (SQLite expressions).
BrnTypeShape BrnInferExpressionShape(const std::string& expression);
