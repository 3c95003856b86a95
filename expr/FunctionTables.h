// The function definition tables of the running program: the built-in
// table, created and loaded on first demand, and the database table of a
// catalog's database, which is the current function table that user
// function tokens, the token factory, the automation translator and the
// editor's palette look functions up in.
//
// The process's database table is built for the database of the
// application's open catalog, or of the catalog the calling thread works
// for (its two-letter code and name, IZelCatalogInUse), and built again on first use after that database
// changed: a catalog opened, created or connected to another database. A
// catalog session over a catalog of its own keeps a table of its own
// (FunctionTableHolder), which its runs make the thread's current one
// (FunctionTableScope), so that queries of two catalogs over two kinds of
// database run in turn without building either table again. A source of
// its own (IFunctionTableDatabase, for instance one that also passes on the
// database layer's back-end type and supported-function list) can be
// installed in place of the open catalog. Without an open catalog the code
// is empty and the table holds the built-in definitions only.
// A table is loaded on first demand, and that may be on the value-fetch
// worker's thread (a run of a pick list's query) as well as on the user
// interface's: a holder and the built-in table are built under a lock, so
// two threads asking at once get the one table. Changing a holder's source
// or freeing the tables is for the user-interface thread while no run is
// going on.
#pragma once

#include <atomic>
#include <mutex>

#include "CString.h"

class CBuiltInFunctionDefinitionTable;
class CDatabaseFunctionDefinitionTable;
class CFunctionDefinitionTable;

// What the database table needs of the open catalog and its database.
class IFunctionTableDatabase {
public:
    virtual ~IFunctionTableDatabase() = default;
    // The catalog's two-letter database code and database name.
    virtual CString GetDatabaseCode() const = 0;
    virtual CString GetDatabaseName() const = 0;
    // The database layer's answers: the back-end type (asked for the code
    // "SY"; empty when none) and the names of the functions the database
    // supports, separated by ";" (empty when unknown).
    virtual CString GetBackEndDataBaseType() const { return CString(); }
    virtual CString GetSupportedFunctions() const { return CString(); }
};

// A database table for one source (not owned; it outlives the holder):
// built on first use and built again when the source's database changed;
// released with the holder.
class FunctionTableHolder {
public:
    explicit FunctionTableHolder(IFunctionTableDatabase* source) : m_source(source) {}
    ~FunctionTableHolder();
    FunctionTableHolder(const FunctionTableHolder&) = delete;
    FunctionTableHolder& operator=(const FunctionTableHolder&) = delete;

    // The table for the source's database as it is now; null while a table
    // is being loaded on this thread and none is built yet.
    CDatabaseFunctionDefinitionTable* Get();
    // Drops the table and builds it again.
    CDatabaseFunctionDefinitionTable* Load();
    // Drops the table; the next use builds it for source.
    void SetSource(IFunctionTableDatabase* source);
    void Free();
    IFunctionTableDatabase* GetSource() const { return m_source; }

private:
    // Held while the table is looked at, built or dropped; a thread loading
    // the table may come back in.
    std::recursive_mutex m_lock;
    IFunctionTableDatabase* m_source;
    // Atomic: a thread loading the built-in table reads it without the lock.
    std::atomic<CDatabaseFunctionDefinitionTable*> m_table{nullptr};
    // What the table was built for.
    CString m_builtForCode;
    CString m_builtForName;
};

// Makes the holder's table the calling thread's current function table for
// the lifetime of the scope (null: the process's); other threads do not
// see it.
class FunctionTableScope {
public:
    explicit FunctionTableScope(FunctionTableHolder* holder);
    ~FunctionTableScope();
    FunctionTableScope(const FunctionTableScope&) = delete;
    FunctionTableScope& operator=(const FunctionTableScope&) = delete;

private:
    FunctionTableHolder* m_previous;
};

// The built-in table; created and loaded on the first call.
CBuiltInFunctionDefinitionTable* GetBuiltInFunctionTable();
// The current function table: the database table of the innermost
// FunctionTableScope of the calling thread, else the process's, built on
// first demand.
CDatabaseFunctionDefinitionTable* GetCurrentFunctionTable();
// Deletes the process's database table and builds it again for the
// installed source.
CDatabaseFunctionDefinitionTable* LoadDatabaseFunctionTable();
// Sets the source of the process's table (not owned; null: the open catalog
// again) and drops its database table, which the next use builds again. The
// source must outlive its setting. The process's holder keeps the source:
// a catalog session's work reads its session's holder instead.
void SetFunctionTableDatabase(IFunctionTableDatabase* database);
// Deletes the built-in table and the process's database table (at exit,
// and when the definition files changed); a holder of a session drops its
// own when it goes.
void FreeFunctionTables();
