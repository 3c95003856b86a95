/*
 * Finds database definitions by name and answers questions about them. Names are looked up among
 * the local definitions first, then in the databases of the security service, which needs a logon
 * and is read through one cache for the whole process. That cache is tied to a pair of logon and
 * user handles and is replaced when they change. Definition texts from the service are split into
 * fields here, and a local definition can be checked for a folder that really holds data.
 */
#include "data/sql/Definitions.h"

#include "DefnEntryManager.h"
#include "Mbcs.h"
#include "NativePath.h"
#include "ZelSecurityService.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "catalog/metareader/ConnectInfo.h"
#include "data/snapfile/SnapshotFileReader.h"
#include "data/sql/SqlEnvironmentHost.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

CString& DefinitionOverride() {
    static CString text;
    return text;
}

std::unique_ptr<CustodaneDatabasesInfoCache>& TheCache() {
    static std::unique_ptr<CustodaneDatabasesInfoCache> cache;
    return cache;
}

bool CodeIs(const ConnectInfo& info, const char* code) { return std::strcmp(info.GetCode(), code) == 0; }

}  // namespace

int SetDefinitionOverride(const char* lpszText) {
    DefinitionOverride() = lpszText != nullptr ? lpszText : "";
    return DefinitionOverride().GetLength();
}

CString GetDefinitionOverride() { return DefinitionOverride(); }

BOOL IsDefinitionOverrideSet() { return DefinitionOverride().IsEmpty() ? FALSE : TRUE; }

// Splits at the first three semicolons only, so the physical part may contain more: "s;h;DB;a;b"
// gives security s, host h, code DB and physical "a;b". With fewer than three, physical stays
// empty and the text after the last semicolon is dropped. Null counts as empty text.
std::unique_ptr<ConnectInfo> ParseDefinitionString(const char* lpszText) {
    const std::string text = lpszText != nullptr ? lpszText : "";
    std::string fields[3];
    size_t at = 0;
    int found = 0;
    for (; found < 3; ++found) {
        const size_t semi = text.find(';', at);
        if (semi == std::string::npos) break;
        fields[found] = text.substr(at, semi - at);
        at = semi + 1;
    }
    const std::string physical = found == 3 ? text.substr(at) : std::string();
    // Fields: security, host, code, physical.
    return std::make_unique<ConnectInfo>("", physical.c_str(), fields[1].c_str(), fields[2].c_str(),
                                         fields[0].c_str());
}

std::unique_ptr<ConnectInfo> FindDefinition(const char* lpszName) {
    // The pointer is owned from here on; a local definition hides one of the same name in the
    // security service.
    if (ConnectInfo* pFound = CreateConnectInfoFromDefinition(lpszName)) return std::unique_ptr<ConnectInfo>(pFound);
    ISqlEnvironmentHost* pHost = GetSqlEnvironmentHost();
    if (!pHost->IsSecurityLoggedOn()) pHost->LogOnSecurity();
    // Asked again because the logon may have failed or been declined.
    if (!pHost->IsSecurityLoggedOn()) return nullptr;
    int nLogon = -1, nUser = -1;
    pHost->GetSecurityHandles(nLogon, nUser);
    return GetCustodaneDatabasesCache(nLogon, nUser).FindDefinition(lpszName);
}

BOOL IsCodeDB(const ConnectInfo& info) { return CodeIs(info, "DB") ? TRUE : FALSE; }
BOOL IsCodePX(const ConnectInfo& info) { return CodeIs(info, "PX") ? TRUE : FALSE; }
// Every code other than these three counts as a server, an empty one included.
BOOL IsServerCode(const ConnectInfo& info) {
    return CodeIs(info, "DB") || CodeIs(info, "PX") || CodeIs(info, "BT") ? FALSE : TRUE;
}

BOOL HasLogicalNameMark(const ConnectInfo& info, int nMode) {
    const std::string name = info.GetLogical();
    const size_t ask = name.find("^?");
    if (nMode == 1) return ask != std::string::npos ? TRUE : FALSE;
    if (nMode != 0) return FALSE;
    const size_t caret = name.find('^');
    // Mode 0 asks for a plain caret ahead of the first "^?". When "^?" is absent, ask is npos, the
    // largest value, so any caret will do: "a^b" is TRUE, "a^?b" is FALSE since both positions are
    // 1.
    return caret != std::string::npos && caret < ask ? TRUE : FALSE;
}

std::vector<CString> GetDatabaseNames() {
    std::vector<CString> names;
    for (const CDefnEntry& e : CDefnEntryManager::Get().GetEntryList()) names.emplace_back(e.GetLogicalString());
    ISqlEnvironmentHost* pHost = GetSqlEnvironmentHost();
    if (!pHost->IsSecurityLoggedOn()) pHost->LogOnSecurity();
    if (!pHost->IsSecurityLoggedOn()) return names;
    int nLogon = -1, nUser = -1;
    pHost->GetSecurityHandles(nLogon, nUser);
    // An incomplete cache gives no list at all, and the local names are then returned alone. They
    // come first in any case, and an exact match is not added twice.
    if (auto more = GetCustodaneDatabasesCache(nLogon, nUser).GetDatabaseNames()) {
        for (const CString& n : *more)
            if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
    }
    return names;
}

// bReport governs only the message on success; a missing or empty folder is reported either way.
BOOL CheckLocalDefinition(const ConnectInfo& info, BOOL bReport) {
    const char* path = info.GetPhysical();
    std::error_code ec;
    const std::filesystem::path folder(ZelNativePath(path));
    if (!std::filesystem::is_directory(folder, ec)) {
        ZelMessageBoxById(IDS_LOCAL_FOLDER_MISSING, MB_OK | MB_ICONINFORMATION, path);
        return FALSE;
    }
    // The dot is added because extension() returns it as part of its result.
    const std::string extension = std::string(".") + ZelGetString(IDS_LOCAL_TABLE_EXTENSION);
    // Errors arrive in ec instead of as exceptions. One that stops the listing ends the loop, and
    // the folder is then reported as empty.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (it->is_directory(ec)) continue;
        if (_mbsicmp(it->path().extension().string().c_str(), extension.c_str()) != 0) continue;
        // A file of the local-data extension counts when it holds a local
        // data stream; a damaged one is simply not a local table.
        if (!SnapshotFileHasValidDataStream(it->path().string().c_str())) continue;
        if (bReport) ZelMessageBoxById(IDS_LOCAL_FOLDER_HAS_DATA, MB_OK | MB_ICONINFORMATION, path);
        return TRUE;
    }
    ZelMessageBoxById(IDS_LOCAL_FOLDER_EMPTY, MB_OK | MB_ICONINFORMATION, path);
    return FALSE;
}

// ---------------------------------------------------------------------------
// The security service's databases
// ---------------------------------------------------------------------------

CustodaneDatabasesInfoCache::CustodaneDatabasesInfoCache(int nLogon, int nUser) : m_nLogon(nLogon), m_nUser(nUser) {
    if (nLogon != -1 && nUser != -1 && GetSqlEnvironmentHost()->IsSecurityLoggedOn()) Read();
}

// All or nothing: m_bComplete is set only after every database was read, and the lookups ignore
// the map until then. No databases at all is a complete, empty answer.
void CustodaneDatabasesInfoCache::Read() {
    int count = 0;
    if (CDA_FindUserDatabaseCount(m_nLogon, m_nUser, &count) != 0) return;
    if (count == 0) {
        m_bComplete = TRUE;
        return;
    }
    if (CDA_FindUserDatabaseList(m_nLogon, m_nUser, count, m_ids) != 0) {
        m_ids.clear();
        return;
    }
    try {
        for (int id : m_ids) {
            std::string name, definition;
            if (CDA_FindUserDatabaseInfo(m_nLogon, m_nUser, id, name, definition) != 0) return;
            // Two databases of one name: which is meant cannot be told.
            if (!m_definitions.emplace(name, definition).second) return;
        }
        m_bComplete = TRUE;
    } catch (...) {
        m_definitions.clear();
        throw;
    }
}

std::optional<std::vector<CString>> CustodaneDatabasesInfoCache::GetDatabaseNames() const {
    // No value means the list could not be read, which differs from an empty list.
    if (!m_bComplete) return std::nullopt;
    std::vector<CString> names;
    for (const auto& [name, definition] : m_definitions) names.emplace_back(name.c_str());
    return names;
}

std::unique_ptr<ConnectInfo> CustodaneDatabasesInfoCache::FindDefinition(const char* lpszName) const {
    if (!m_bComplete || lpszName == nullptr) return nullptr;
    for (const auto& [name, definition] : m_definitions) {
        if (_mbsicmp(name.c_str(), lpszName) != 0) continue;
        std::unique_ptr<ConnectInfo> parsed = ParseDefinitionString(definition.c_str());
        // Built anew because the parsed definition has no logical name; it gets the caller's
        // spelling, which may differ in case from the stored one.
        return std::make_unique<ConnectInfo>(lpszName, parsed->GetPhysical(), parsed->GetHost(), parsed->GetCode(),
                                             parsed->GetSecurity());
    }
    return nullptr;
}

// An incomplete cache is kept too, so a failed read is not repeated until the handles change or
// the cache is reset. Either event ends the life of the returned reference, so don't hold on to
// it.
CustodaneDatabasesInfoCache& GetCustodaneDatabasesCache(int nLogon, int nUser) {
    auto& cache = TheCache();
    if (!cache || cache->IsForOtherHandles(nLogon, nUser))
        cache = std::make_unique<CustodaneDatabasesInfoCache>(nLogon, nUser);
    return *cache;
}

// The next request reads the service's databases again, even for the same handles.
void ResetCustodaneDatabasesCache() { TheCache().reset(); }
