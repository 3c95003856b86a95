// What the catalog logon needs of the SQL environment: attach a catalog's
// database with a user id and password, attach the local result-data engine
// instead, detach, and say whether something is attached.
//
// The catalog sits below the database-access subsystem, so the logon reaches
// the environment through ILogonSqlEnvironment. The application installs
// the program's SQL environment with SetLogonSqlEnvironment (data/sql's
// InstallCatalogSqlEnvironments). Without an installed environment there is
// none (the logon answers -133).
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtDBase;

class ILogonSqlEnvironment {
public:
    virtual ~ILogonSqlEnvironment() = default;
    virtual BOOL IsDatabaseAttached() const = 0;
    // Detaches whatever is attached, then connects the database with the
    // user id and password (either may be empty). *pnCode gets 0 on success,
    // else the database layer's code (-93 logon refused, -18 no such
    // database, ...). The password is passed on and never kept.
    virtual BOOL AttachDatabase(HWND hOwner, AtDBase* pDatabase, const char* lpszUserId, const char* lpszPassword,
                                int* pnCode) = 0;
    // Attaches the local result-data engine in place of a database.
    virtual BOOL AttachHotFile(BOOL bKeepAttached) = 0;
    // Detaches the database or the local engine; nothing when none is.
    virtual void Detach() = 0;

    // The local engine is attached (a database connection is not).
    virtual BOOL IsHotFileAttached() const { return FALSE; }
    // What a later attach of the catalog's database would use again: whether
    // the database or the local engine was attached, and the database user
    // id and password (kept in memory by the environment only, as for its
    // own reattach). Set puts back a state read before.
    struct LogonState {
        BOOL bDatabase = FALSE;
        BOOL bHotFile = FALSE;
        CString user;
        CString password;
    };
    virtual LogonState GetLogonState() const { return LogonState(); }
    virtual void SetLogonState(const LogonState&) {}
};

// The installed environment, or null. Set answers the previous one.
ILogonSqlEnvironment* GetLogonSqlEnvironment();
ILogonSqlEnvironment* SetLogonSqlEnvironment(ILogonSqlEnvironment* pEnvironment);

class LogonSqlEnvironmentScope {
public:
    explicit LogonSqlEnvironmentScope(ILogonSqlEnvironment* p) : m_pPrevious(SetLogonSqlEnvironment(p)) {}
    ~LogonSqlEnvironmentScope() { SetLogonSqlEnvironment(m_pPrevious); }
    LogonSqlEnvironmentScope(const LogonSqlEnvironmentScope&) = delete;
    LogonSqlEnvironmentScope& operator=(const LogonSqlEnvironmentScope&) = delete;

private:
    ILogonSqlEnvironment* m_pPrevious;
};
