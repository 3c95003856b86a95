// The SQL environment as the catalog reaches it: the catalog logon attaches
// and detaches the catalog's database through ILogonSqlEnvironment, the
// metadata reader lists tables, columns and indexes through
// IMetaSqlEnvironment. Both forms here work on the process's SQL environment
// (GetSqlEnvironment), or on a given one.
#pragma once

#include "catalog/logon/LogonSqlEnvironment.h"
#include "catalog/metareader/MetaSqlAccess.h"
#include "data/sql/SqlEnvironment.h"

struct ZelConnectRecord;

class SqlEnvironmentLogon : public ILogonSqlEnvironment {
public:
    // Null: the process's environment, taken at each call.
    explicit SqlEnvironmentLogon(SqlEnvironment* pEnvironment = nullptr) : m_pEnvironment(pEnvironment) {}

    BOOL IsDatabaseAttached() const override;
    BOOL AttachDatabase(HWND hOwner, AtDBase* pDatabase, const char* lpszUserId, const char* lpszPassword,
                        int* pnCode) override;
    BOOL AttachHotFile(BOOL bKeepAttached) override;
    void Detach() override;
    BOOL IsHotFileAttached() const override;
    LogonState GetLogonState() const override;
    void SetLogonState(const LogonState& state) override;

private:
    SqlEnvironment* Environment() const;
    SqlEnvironment* m_pEnvironment;
};

class SqlEnvironmentMeta : public IMetaSqlEnvironment {
public:
    explicit SqlEnvironmentMeta(SqlEnvironment* pEnvironment = nullptr) : m_pEnvironment(pEnvironment) {}

    BrnSqlServer* GetServer() override;
    BOOL IsDatabaseAttached() override;
    // The transaction is renewed when the environment falls idle; the
    // governor's "minimize connect time" detaches unless asked to keep.
    void OnRequestClosed(BOOL bKeepAttached) override;
    void ShowLayerError() override;

private:
    SqlEnvironment* Environment() const;
    SqlEnvironment* m_pEnvironment;
};

// The attach test of a database definition (base/EnvHelpers.h): a
// connection tried through the process's environment, which shows the
// outcome; the attachment it had is restored.
BOOL TestAttachOfDefinition(const ZelConnectRecord& connect, const char* lpszUser, const char* lpszPassword);

// Installs both over the process's environment, the attach test, and the
// product's host of the SQL environment (InstallSqlEnvironmentHost), at
// start-up; idempotent.
void InstallCatalogSqlEnvironments();
