/*
 * Forwards the catalog's logon and metadata calls to one SQL environment: the one given at
 * construction, or else the process's. Each call looks the environment up again, and when there is
 * none it answers FALSE, null or a default state, or does nothing. The install function puts both
 * adapters and the attach test in place, and has to run before the catalog can reach them.
 */
#include "data/sql/CatalogSqlEnvironments.h"

#include "data/sql/SqlEnvironmentHost.h"

#include "EnvHelpers.h"
#include "catalog/metareader/ConnectInfo.h"

SqlEnvironment* SqlEnvironmentLogon::Environment() const {
    if (m_pEnvironment != nullptr) return m_pEnvironment;
    SqlEnvironmentHandle h = GetSqlEnvironment();
    return h.IsEmpty() ? nullptr : h.Get();
}

BOOL SqlEnvironmentLogon::IsDatabaseAttached() const {
    SqlEnvironment* p = Environment();
    return p != nullptr && p->IsDatabaseAttached() ? TRUE : FALSE;
}

BOOL SqlEnvironmentLogon::AttachDatabase(HWND hOwner, AtDBase* pDatabase, const char* lpszUserId,
                                         const char* lpszPassword, int* pnCode) {
    SqlEnvironment* p = Environment();
    if (p == nullptr) {
        // pnCode is optional throughout; this code tells a missing environment from an attach that
        // was tried and failed.
        if (pnCode != nullptr) *pnCode = SQL_ENV_UNUSABLE;
        return FALSE;
    }
    if (pDatabase == nullptr) {
        if (pnCode != nullptr) *pnCode = BRN_ERR_BAD_ARGUMENT;
        // A null database is refused, but the environment is detached as well, so the call is not
        // without effect.
        p->Detach();
        return FALSE;
    }
    int code = 0;
    const BOOL ok = p->AttachDatabase(hOwner, pDatabase, lpszUserId, lpszPassword, &code, TRUE);
    // On success the caller gets BRN_OK, whatever the attach left in code.
    if (pnCode != nullptr) *pnCode = ok ? BRN_OK : code;
    return ok;
}

// The keep flag has no influence here; the move to the hot file is left to DetachToHotFile.
BOOL SqlEnvironmentLogon::AttachHotFile(BOOL bKeepAttached) {
    (void)bKeepAttached;
    SqlEnvironment* p = Environment();
    return p != nullptr && p->DetachToHotFile();
}

void SqlEnvironmentLogon::Detach() {
    if (SqlEnvironment* p = Environment()) {
        p->DetachDatabase();
        p->DetachHotFile();
        p->Detach();
    }
}

BOOL SqlEnvironmentLogon::IsHotFileAttached() const {
    SqlEnvironment* p = Environment();
    return p != nullptr && p->IsHotFileAttached() ? TRUE : FALSE;
}

ILogonSqlEnvironment::LogonState SqlEnvironmentLogon::GetLogonState() const {
    LogonState state;
    // Without an environment the caller gets LogonState as default-constructed.
    if (SqlEnvironment* p = Environment()) p->GetLogonState(state.bDatabase, state.bHotFile, state.user, state.password);
    return state;
}

void SqlEnvironmentLogon::SetLogonState(const LogonState& state) {
    if (SqlEnvironment* p = Environment())
        p->SetAttachRequests(state.bDatabase, state.bHotFile, state.user, state.password);
}

SqlEnvironment* SqlEnvironmentMeta::Environment() const {
    if (m_pEnvironment != nullptr) return m_pEnvironment;
    SqlEnvironmentHandle h = GetSqlEnvironment();
    return h.IsEmpty() ? nullptr : h.Get();
}

BrnSqlServer* SqlEnvironmentMeta::GetServer() {
    SqlEnvironment* p = Environment();
    return p != nullptr ? &p->GetServer() : nullptr;
}

BOOL SqlEnvironmentMeta::IsDatabaseAttached() {
    SqlEnvironment* p = Environment();
    // A hot file counts as a database here, unlike in the logon's test, but the server itself must
    // be attached too.
    return p != nullptr && (p->IsDatabaseAttached() || p->IsHotFileAttached()) && p->GetServer().IsAttached() ? TRUE
                                                                                                            : FALSE;
}

void SqlEnvironmentMeta::OnRequestClosed(BOOL bKeepAttached) {
    SqlEnvironment* p = Environment();
    if (p == nullptr || !p->GetServer().IsAttached()) return;
    DWORD minimize = 0;
    // The governor is asked only if the caller did not want to stay attached; a number that cannot
    // be read, or 0, keeps the attachment.
    const BOOL bDetach =
        !bKeepAttached && GetSqlEnvironmentHost()->GetGovernorNumber(10, minimize) && minimize != 0 ? TRUE : FALSE;
    p->RenewTransactionIfIdle(TRUE, bDetach);
}

void SqlEnvironmentMeta::ShowLayerError() {
    if (SqlEnvironment* p = Environment()) p->HandleLayerError(0);
}

BOOL TestAttachOfDefinition(const ZelConnectRecord& connect, const char* lpszUser, const char* lpszPassword) {
    // The handle stays in a local so that it is held until the test has ended.
    SqlEnvironmentHandle environment = GetSqlEnvironment();
    if (environment.IsEmpty()) return FALSE;
    const ConnectInfo info(connect.logical, connect.physical, connect.host, connect.code, connect.security);
    return environment.Get()->TestConnection(info, lpszUser, lpszPassword);
}

void InstallCatalogSqlEnvironments() {
    static SqlEnvironmentLogon logon;
    static SqlEnvironmentMeta meta;
    // A slot that is already filled is left alone, so an environment set earlier wins and a second
    // call changes nothing. The adapters are static because the slots keep their addresses.
    if (GetLogonSqlEnvironment() == nullptr) SetLogonSqlEnvironment(&logon);
    if (GetMetaSqlEnvironment() == nullptr) SetMetaSqlEnvironment(&meta);
    // A database definition's attach test (TestDatabaseDefinition) goes
    // through the process's environment, which tells the user the outcome.
    ZelSetAttachTest(&TestAttachOfDefinition);
    InstallSqlEnvironmentHost();
}
