/*
 * Recognizes a query definition file by its path and keeps the registry's database definition when
 * a second source agrees with it. FindSecurityServiceDefinition can supply that second source, and
 * KeepDatabaseDefinitionForQueryFile compares and writes.
 */
#include "ReportDocDefinitions.h"

#include "catalog/metareader/ConnectInfo.h"
#include "data/sql/Definitions.h"
#include "data/sql/SqlEnvironmentHost.h"

#include <cctype>
#include <string>

BOOL IsQueryDefinitionPath(const CString& path) {
    const std::string text(path.GetString());
    // Shorter paths are turned away first, as size() - 3 would wrap. Only the letters count, not a
    // dot before them.
    if (text.size() < 3) return FALSE;
    const std::string last = text.substr(text.size() - 3);
    return std::toupper(static_cast<unsigned char>(last[0])) == 'Z' &&
                   std::toupper(static_cast<unsigned char>(last[1])) == 'Q' &&
                   std::toupper(static_cast<unsigned char>(last[2])) == 'D'
               ? TRUE
               : FALSE;
}

std::unique_ptr<ConnectInfo> FindSecurityServiceDefinition(const char* lpszDatabase) {
    ISqlEnvironmentHost* pHost = GetSqlEnvironmentHost();
    // Without a host or a logon there are no handles to ask with, so the answer is null.
    if (pHost == nullptr || !pHost->IsSecurityLoggedOn()) return nullptr;
    int nLogon = -1, nUser = -1;
    pHost->GetSecurityHandles(nLogon, nUser);
    return GetCustodaneDatabasesCache(nLogon, nUser).FindDefinition(lpszDatabase);
}

BOOL KeepDatabaseDefinitionForQueryFile(const char* lpszDatabase, const ConnectInfo* pSecond) {
    if (lpszDatabase == nullptr || *lpszDatabase == '\0' || pSecond == nullptr) return FALSE;
    std::unique_ptr<ConnectInfo> registry(CreateConnectInfoFromDefinition(lpszDatabase));
    if (!registry) return FALSE;
    // Field by field: a ";" inside a host or security string must not make
    // two different definitions join to the same text.
    const auto same = [](const char* a, const char* b) { return std::string(a) == std::string(b); };
    if (!same(registry->GetSecurity(), pSecond->GetSecurity()) || !same(registry->GetHost(), pSecond->GetHost()) ||
        !same(registry->GetCode(), pSecond->GetCode()) || !same(registry->GetPhysical(), pSecond->GetPhysical()))
        return FALSE;
    // Writes the registry's own definition; pSecond serves only for the comparison.
    return AddDefinitionFromConnectInfo(*registry);
}
