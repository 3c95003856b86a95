#include "LogonSqlEnvironment.h"

#include "catalog/model/AtMeta.h"
#include "Brannoc.h"

namespace {

ILogonSqlEnvironment* g_pEnvironment = nullptr;

// The pseudo database name and code under which the local result-data engine
// is attached.
constexpr const char* kLocalEngineName = "SQL-Environment";
constexpr const char* kLocalEngineCode = "QS";

}  // namespace

ILogonSqlEnvironment* GetLogonSqlEnvironment() { return g_pEnvironment; }

ILogonSqlEnvironment* SetLogonSqlEnvironment(ILogonSqlEnvironment* pEnvironment) {
    ILogonSqlEnvironment* pOld = g_pEnvironment;
    g_pEnvironment = pEnvironment;
    return pOld;
}

BOOL BrnLogonSqlEnvironment::IsDatabaseAttached() const { return m_server.IsAttached() ? TRUE : FALSE; }

CString BrnLogonSqlEnvironment::ConnectTextOf(const AtDBase& database) {
    if (database.GetHost().IsEmpty()) return database.GetPhysical();
    return database.GetHost() + "!" + database.GetPhysical();
}

BOOL BrnLogonSqlEnvironment::AttachDatabase(HWND hOwner, AtDBase* pDatabase, const char* lpszUserId,
                                            const char* lpszPassword, int* pnCode) {
    (void)hOwner;
    m_server.Detach();
    if (pDatabase == nullptr) {
        if (pnCode != nullptr) *pnCode = BRN_ERR_BAD_ARGUMENT;
        return FALSE;
    }
    const CString connect = ConnectTextOf(*pDatabase);
    const CString& name = pDatabase->GetName();
    const int rc = m_server.AttachDirect(name, connect, lpszUserId, lpszPassword, pDatabase->GetCode(), 0, 0,
                                         nullptr, nullptr);
    if (pnCode != nullptr) *pnCode = rc;
    if (rc != BRN_OK) {
        // A refused attach must leave nothing behind.
        m_server.Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL BrnLogonSqlEnvironment::AttachHotFile(BOOL bKeepAttached) {
    (void)bKeepAttached;
    m_server.Detach();
    return m_server.AttachDirect(kLocalEngineName, "!", nullptr, nullptr, kLocalEngineCode, 0, 0, nullptr, nullptr) ==
                   BRN_OK
               ? TRUE
               : FALSE;
}

void BrnLogonSqlEnvironment::Detach() { m_server.Detach(); }
