// The catalog a query runs against: one catalog file with what belongs to it
// while its queries run, the SQL environment their statements go to, the
// settings-state table that applies its active user class's governor, the
// database function table, the expression environment its expressions
// resolve their metadata references in, the column resolver that writes its column nodes' SQL, what the layers
// above keep per catalog (the meta-query session), and whether a user may be
// asked.
//
// A query carries the session of its catalog binding (AtQuery::
// SetCatalogSession) and asks it, never the application, for its catalog,
// its database and its governor. A query that was given none works on the
// current session: the innermost CatalogSessionScope of the calling thread,
// else the windows' session, which follows the application's open catalog
// (whichever it is at each call) over the process's SQL environment,
// settings-state table, function table, expression environment and column
// resolver. So the
// user still has one catalog at a time, while a test, or a snapshot report
// kept after its catalog closed, can hold a second session over another
// catalog and another database and run the queries of both interleaved.
//
// The layers below the query model (catalog, SQL nodes, expressions, data)
// see a session's catalog, function table, expression environment and
// column resolver as the ones in use only inside a CatalogSessionScope (a
// run, a generation): the scope makes them the calling thread's.
//
// User-interface thread; the value-fetch worker reads a session it was
// given (its environment and resolver hold no state of their own), the
// scope stack is per thread.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "CString.h"
#include "CExprStructural.h"
#include "ExprEnvironment.h"
#include "FunctionTables.h"
#include "ZelAppContext.h"
#include "data/sql/SqlEnvironment.h"
#include "wintypes.h"

class AtCatalogAdmin;
class AtCatList;
class AtUserProfile;
class CatalogExprEnvironment;
class CatalogSqlColumnResolver;
class CatFile;
class IAtCatalogMetadata;
class QueryGovernorApplication;
class SettingStateTable;
template <class K, class V>
class CIdsMap;

// What a layer above the query model keeps for one catalog session (the
// meta-query layer's session); the catalog session owns it and destroys it
// first when it goes.
class ICatalogSessionPart {
public:
    virtual ~ICatalogSessionPart() = default;
};
enum class CatalogSessionPartKind { MetaQuery, Count };

class QueryCatalogSession {
public:
    // Over pCatalog (not owned; it outlives the session). Null: the
    // windows' session, over the application's open catalog at each call.
    explicit QueryCatalogSession(CatFile* pCatalog = nullptr);
    ~QueryCatalogSession();
    QueryCatalogSession(const QueryCatalogSession&) = delete;
    QueryCatalogSession& operator=(const QueryCatalogSession&) = delete;

    // ---- the catalog ----
    // The catalog when it is open, else null.
    CatFile* GetCatFile() const;
    // Its folder tree (loaded when needed), or null.
    AtCatList* GetCatList() const;
    // Its map of old identifier texts to new ones, or null.
    CIdsMap<CString, CString>* GetIdsMap() const;
    // Its administration (loaded when needed), or null.
    AtCatalogAdmin* GetCatalogAdmin() const;
    // Its active user class (the built-in class when none is logged on),
    // or null without an open catalog.
    const AtUserProfile* GetActiveUserProfile() const;
    // The two-letter code of its database; empty without an open catalog.
    CString GetDatabaseCode() const;
    // The catalog is open and its code names no local-file database (DB,
    // PX, BT).
    BOOL HasOtherDatabaseCode() const;
    // Also: the catalog has a database in its metadata.
    BOOL UsesServerDatabase() const;

    // Whether errors and questions of its queries may be shown to a user:
    // the session's own word when it was given one (a session without
    // windows says no), else the application's.
    BOOL IsInteractive() const;
    void SetInteractive(BOOL bInteractive) { m_nInteractive = bInteractive ? 1 : 0; }

    // ---- what its queries run through ----
    // Its own environment when it was given one, else the process's main
    // environment (the empty handle when that is unusable).
    SqlEnvironmentHandle GetSqlEnvironment() const;
    // The session owns the environment from now on; null gives the
    // process's main environment back.
    void SetOwnSqlEnvironment(std::unique_ptr<SqlEnvironment> pEnvironment);
    BOOL HasOwnSqlEnvironment() const { return m_pEnvironment != nullptr; }
    // The table its queries' governor settings come from: a session over a
    // catalog of its own has its own table over itself; the windows'
    // session answers null, which is the process's table.
    SettingStateTable* GetSettingStateTable();

    // The environment its expressions work in: a session over a catalog of
    // its own resolves metadata references in that catalog and passes the
    // rest to the process's installed environment; the windows' session
    // answers the calling thread's current one.
    IExprEnvironment& GetExprEnvironment() const;
    // The resolver of its column nodes: a session over a catalog of its own
    // resolves column addresses in that catalog; the windows' session
    // answers the calling thread's current one (null when none is
    // installed).
    ISqlColumnResolver* GetSqlColumnResolver() const;
    // The function tables of a session over a catalog of its own (built for
    // its catalog's database); null for the windows' session, whose table
    // is the process's.
    FunctionTableHolder* GetOwnFunctionTables() const { return m_pFunctionTables.get(); }

    // What the layer of kind keeps for this session, or null; the session
    // owns what it is given (null drops it).
    ICatalogSessionPart* GetPart(CatalogSessionPartKind kind) const { return m_parts[Index(kind)].get(); }
    void SetPart(CatalogSessionPartKind kind, std::unique_ptr<ICatalogSessionPart> pPart);

    // The catalog the session was made over; null for the windows' session.
    CatFile* GetOwnCatFile() const { return m_pCatalog; }

private:
    friend class CatalogSessionScope;
    static size_t Index(CatalogSessionPartKind kind) { return static_cast<size_t>(kind); }

    CatFile* m_pCatalog;
    int m_nInteractive = -1;  // -1: the application's word
    std::unique_ptr<SqlEnvironment> m_pEnvironment;
    std::unique_ptr<QueryGovernorApplication> m_pGovernorApplication;
    std::unique_ptr<SettingStateTable> m_pSettings;
    // Over m_pCatalog; null for the windows' session.
    std::unique_ptr<IAtCatalogMetadata> m_pMetadata;
    std::unique_ptr<CatalogExprEnvironment> m_pExprEnvironment;
    std::unique_ptr<CatalogSqlColumnResolver> m_pColumnResolver;
    std::unique_ptr<IFunctionTableDatabase> m_pFunctionSource;
    std::unique_ptr<FunctionTableHolder> m_pFunctionTables;
    // Last, so that they go first: a part may still ask for the session's
    // catalog while it goes.
    std::array<std::unique_ptr<ICatalogSessionPart>, static_cast<size_t>(CatalogSessionPartKind::Count)> m_parts;
};

// The session of the work in hand on the calling thread: the innermost
// scope's, else the windows' session. Never null.
QueryCatalogSession& GetCurrentCatalogSession();
// The windows' session, over the application's open catalog.
QueryCatalogSession& GetWindowsCatalogSession();

// Makes a session the current one of the calling thread for the lifetime
// of the scope (a run, a generation, reading a query for a catalog). A
// session over a catalog of its own is also the catalog the thread works
// for, and its function table, expression environment and column resolver
// are the thread's,
// so that the layers below (column items, metadata, expressions, SQL nodes,
// build gates) take that catalog as the one in use meanwhile; the windows'
// session gives them the application's open catalog back and leaves the
// thread's table, environment and resolver as they are.
class CatalogSessionScope {
public:
    explicit CatalogSessionScope(QueryCatalogSession& session);
    ~CatalogSessionScope();
    CatalogSessionScope(const CatalogSessionScope&) = delete;
    CatalogSessionScope& operator=(const CatalogSessionScope&) = delete;

private:
    QueryCatalogSession* m_pPrevious;
    CatalogOfWorkScope m_catalogOfWork;
    std::optional<ExprEnvironmentScope> m_exprEnvironment;
    std::optional<SqlColumnResolverScope> m_columnResolver;
    std::optional<FunctionTableScope> m_functionTables;
};
