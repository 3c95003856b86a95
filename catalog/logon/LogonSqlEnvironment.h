// What the catalog logon needs of the SQL environment: attach a catalog's
// database with a user id and password, attach the local result-data engine
// instead, detach, and say whether something is attached.
//
// The catalog sits below the database-access subsystem, so the logon reaches
// the environment through ILogonSqlEnvironment. The application installs
// its environment with SetLogonSqlEnvironment; BrnLogonSqlEnvironment is the
// plain form over one BrnSqlServer of the database layer. Without an
// installed environment there is none (the logon answers -133).
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtDBase;
class BrnSqlServer;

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

// The environment over one server of the database layer (not owned; it must
// be initialised). The database's connection goes to the layer as
// "host!physical" (or the physical string alone) with its two-letter code.
class BrnLogonSqlEnvironment : public ILogonSqlEnvironment {
public:
    explicit BrnLogonSqlEnvironment(BrnSqlServer& server) : m_server(server) {}

    BOOL IsDatabaseAttached() const override;
    BOOL AttachDatabase(HWND hOwner, AtDBase* pDatabase, const char* lpszUserId, const char* lpszPassword,
                        int* pnCode) override;
    BOOL AttachHotFile(BOOL bKeepAttached) override;
    void Detach() override;

    BrnSqlServer& GetServer() { return m_server; }
    // The connection text the layer gets for a database.
    static CString ConnectTextOf(const AtDBase& database);

private:
    BrnSqlServer& m_server;
};
