// What the SQL environment and its statements need of the application: the
// main window, whether a user is there to be asked, the open catalog's
// database and governor, the error dialog and the error log, the audit
// switch. A process-wide service (ZelService<ISqlEnvironmentHost>): the
// data layer installs the product's host at start-up
// (InstallSqlEnvironmentHost, part of InstallCatalogSqlEnvironments), which
// answers from the application context and the open catalog file, shows
// errors through the support library's message presenter and registers
// nothing; tests install recording hosts for their scope. With nothing
// installed the getter raises the not-installed error.
#pragma once

#include "Brannoc.h"
#include "CString.h"
#include "wintypes.h"

class AtDBase;
class ConnectInfo;

class ISqlEnvironmentHost {
public:
    virtual ~ISqlEnvironmentHost() = default;

    virtual HWND GetMainWindow() const { return nullptr; }
    // The unusable environment closes the main window after its message.
    virtual void CloseMainWindow() {}
    // A user may be asked (not a batch run, not a headless run).
    virtual BOOL IsInteractive() const;
    virtual BOOL IsBatchRun() const { return FALSE; }
    // The application's view of whether its catalog's database is connected.
    virtual void SetDatabaseConnected(BOOL bConnected) { m_bConnected = bConnected; }
    virtual BOOL IsDatabaseConnected() const { return m_bConnected; }

    // The open catalog's database (null without one) and its two-letter code.
    virtual AtDBase* GetCatalogDatabase() const;
    virtual CString GetCatalogDatabaseCode() const;
    // A governor setting of the open catalog and user class as a number;
    // FALSE when it has none.
    virtual BOOL GetGovernorNumber(int nSetting, DWORD& rValue) const;

    // The error dialog: a short text and its details.
    virtual void ShowErrorDialog(const CString& shortText, const CString& details);
    // The failing statement goes to the error log.
    virtual void AppendSqlToErrorLog(const CString& sql) { (void)sql; }
    // Whether the definition a database carries may be added to the
    // registry of definitions, which every user of the machine reads. The
    // product's host never consents.
    virtual BOOL ConsentToRegisterDefinition(const ConnectInfo& info) {
        (void)info;
        return FALSE;
    }
    // The active report's query reads a remote snapshot.
    virtual BOOL ActiveReportHasRemoteSnapshot() const { return FALSE; }
    // The layer's statistics go to the audit while auditing is on.
    virtual BrnStatisticsCallback GetAuditCallback() const { return nullptr; }

    // The application's logon to the security service: whether it is logged
    // on, starting the logon, and its logon and user handles (-1 none).
    virtual BOOL IsSecurityLoggedOn() const { return FALSE; }
    virtual BOOL LogOnSecurity() { return FALSE; }
    virtual void GetSecurityHandles(int& nLogon, int& nUser) const {
        nLogon = -1;
        nUser = -1;
    }

private:
    BOOL m_bConnected = FALSE;
};

// The installed host; raises the not-installed error naming the service
// when none is. Never null.
ISqlEnvironmentHost* GetSqlEnvironmentHost();
// Installs pHost (not owned; null uninstalls); answers the one before.
ISqlEnvironmentHost* SetSqlEnvironmentHost(ISqlEnvironmentHost* pHost);
// Installs the product's host (the answers of this interface's own
// members) unless a host is installed already. Idempotent.
void InstallSqlEnvironmentHost();

class SqlEnvironmentHostScope {
public:
    explicit SqlEnvironmentHostScope(ISqlEnvironmentHost* p) : m_pPrevious(SetSqlEnvironmentHost(p)) {}
    ~SqlEnvironmentHostScope() { SetSqlEnvironmentHost(m_pPrevious); }
    SqlEnvironmentHostScope(const SqlEnvironmentHostScope&) = delete;
    SqlEnvironmentHostScope& operator=(const SqlEnvironmentHostScope&) = delete;

private:
    ISqlEnvironmentHost* m_pPrevious;
};
