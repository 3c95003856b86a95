/*
 * Lends the machine's database definitions to a controller that comes from a library loaded at run
 * time. RunCatalogDatabases gets the controller through the process's one binding and hands it a
 * table of plain functions with a context pointer. Through these the controller lists, changes and
 * commits definitions, lists ODBC data sources and tests a connection. The callbacks share one
 * DefinitionsHost, which owns the strings whose pointers they give out. That host lives on the
 * command's stack, so neither it nor its texts may be used once the command has returned.
 */
#include "DatabaseControllerBinding.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include "app/CatalogSession.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/metareader/ConnectInfo.h"
#include "catalog/model/AtMeta.h"
#include "data/sql/SqlEnvironment.h"
#include "platform/brannoc/BrnOdbcConfig.h"
#include "platform/ordane/DefnEntryManager.h"
#include "services/monitor/UsageMonitor.h"

namespace {

// Empty until Instance fills it and again after FreeInstance, so a use after that makes a fresh
// binding.
std::unique_ptr<CQuorvanelerDll>& Slot() {
    static std::unique_ptr<CQuorvanelerDll> pInstance;
    return pInstance;
}

// The registry of definitions as the controller sees it. The texts handed
// out live in the last entry read.
struct DefinitionsHost {
    CDefnEntryManager& registry = CDefnEntryManager::Get();
    // A copy, not a pointer into the registry's list: the texts from Get stay valid when Put or
    // Remove changes that list, but only until the next Get.
    CDefnEntry last;
    std::vector<BrnOdbcDataSource> sources;

    static DefinitionsHost& Of(void* context) { return *static_cast<DefinitionsHost*>(context); }

    static int32_t Count(void* context) { return static_cast<int32_t>(Of(context).registry.GetEntryList().size()); }
    static int32_t Get(void* context, int32_t index, ZelDatabaseDefinition* pDefinition) {
        DefinitionsHost& host = Of(context);
        const std::vector<CDefnEntry>& entries = host.registry.GetEntryList();
        // With 3 entries the indexes 0 to 2 are good; -1 or 3 gives 0 and leaves the definition
        // untouched.
        if (pDefinition == nullptr || index < 0 || static_cast<size_t>(index) >= entries.size()) return 0;
        host.last = entries[static_cast<size_t>(index)];
        pDefinition->logicalName = host.last.GetLogicalString();
        pDefinition->physicalName = host.last.GetPhysicalString();
        pDefinition->host = host.last.GetHostString();
        pDefinition->code = host.last.GetCodeString();
        return 1;
    }
    // Adds the definition under its logical name, the one text that must be present; other null
    // texts are stored as empty. ZelDatabaseDefinition is given no security text by Get, so the
    // registry's own is carried over here; without that, editing an entry would drop it. A name
    // not yet known gets an empty one.
    static int32_t Put(void* context, const ZelDatabaseDefinition* pDefinition) {
        if (pDefinition == nullptr || pDefinition->logicalName == nullptr) return 0;
        DefinitionsHost& host = Of(context);
        // The security text stays what the registry holds for the name.
        const CDefnEntry* pOld = host.registry.FindEntry(pDefinition->logicalName);
        // Copied into a string before AddEntry, so nothing depends on the old entry while the
        // registry changes.
        const std::string security = pOld != nullptr ? pOld->GetSecurityString() : "";
        auto text = [](const char* p) { return std::string(p != nullptr ? p : ""); };
        return host.registry.AddEntry(CDefnEntry(text(pDefinition->logicalName), text(pDefinition->physicalName),
                                                 text(pDefinition->host), text(pDefinition->code), security))
                   ? 1
                   : 0;
    }
    static int32_t Remove(void* context, const char* lpszName) {
        return lpszName != nullptr && Of(context).registry.RemoveEntry(lpszName) ? 1 : 0;
    }
    static int32_t Commit(void* context, char* message, int32_t nSize) {
        DefinitionsHost& host = Of(context);
        if (host.registry.Commit(1)) return 1;
        if (message != nullptr && nSize > 0) {
            // strncpy writes no terminator when the text fills the space, hence the next line.
            // With nSize 8, at most 7 characters are copied and message[7] ends them.
            std::strncpy(message, host.registry.GetLastError().c_str(), static_cast<size_t>(nSize) - 1);
            message[nSize - 1] = '\0';
        }
        return 0;
    }
    static int32_t DataSource(void* context, int32_t index, const char** pName, const char** pDescription) {
        DefinitionsHost& host = Of(context);
        // Index 0 reads the system's list anew and the higher indexes use that same list, so a
        // caller must count up from 0. The pointers handed out last until the next call with index
        // 0; the first 0 returned marks the end.
        if (index == 0) host.sources = BrnOdbcDataSources();
        if (index < 0 || static_cast<size_t>(index) >= host.sources.size()) return 0;
        const BrnOdbcDataSource& source = host.sources[static_cast<size_t>(index)];
        if (pName != nullptr) *pName = source.name.c_str();
        if (pDescription != nullptr) *pDescription = source.description.c_str();
        return 1;
    }
    // Needs no context: it looks the name up in the process's registry, the same one the host
    // refers to. An unknown name, a missing SQL environment and a refused connection all give 0.
    // The security text is added from the registry, since the controller passes only name, user
    // and password.
    static int32_t Test(void*, const char* lpszName, const char* lpszUser, const char* lpszPassword) {
        const CDefnEntry* pEntry = lpszName != nullptr ? CDefnEntryManager::Get().FindEntry(lpszName) : nullptr;
        SqlEnvironmentHandle env = GetSqlEnvironment();
        if (pEntry == nullptr || env.IsEmpty()) return 0;
        const ConnectInfo info(pEntry->GetLogicalString(), pEntry->GetPhysicalString(), pEntry->GetHostString(),
                               pEntry->GetCodeString(), pEntry->GetSecurityString());
        return env->TestConnection(info, lpszUser != nullptr ? lpszUser : "", lpszPassword != nullptr ? lpszPassword : "")
                   ? 1
                   : 0;
    }
};

// The name of the catalog's database when nothing is attached: the metadata
// root's first database, else its first qualification object of level kind
// 2; empty otherwise.
std::string CatalogDatabaseName(CatalogSession& session) {
    SqlEnvironmentHandle env = GetSqlEnvironment();
    if (!env.IsEmpty() && (env->IsDatabaseAttached() || env->IsHotFileAttached())) return {};
    if (!session.IsCatalogOpen()) return {};
    // The cast gives null when the part is absent or of another type, and the name then stays
    // empty.
    auto* pRoot = dynamic_cast<AtRoot*>(session.Catalog().GetPart(CATFILE_PART_ROOT));
    if (pRoot == nullptr) return {};
    if (AtDBase* pDatabase = pRoot->GetDatabase()) return pDatabase->GetName().GetString();
    if (AtTblParent* pLocal = pRoot->GetLocalDatabase()) return pLocal->GetName().GetString();
    return {};
}

// The file the library was loaded from; the name it was asked by when the
// loader does not say.
std::string LoadedPath(HINSTANCE hLibrary, const CString& name) {
    // The library is asked for by file name, so only the loader's link map can tell which folder
    // it came from.
    struct link_map* pMap = nullptr;
    if (hLibrary != nullptr && dlinfo(hLibrary, RTLD_DI_LINKMAP, &pMap) == 0 && pMap != nullptr &&
        pMap->l_name != nullptr && *pMap->l_name != '\0')
        return pMap->l_name;
    return name.Str();
}

// Message IDS_LIBRARY_NOT_LOADED with the file where the text has its %s.
void TellNotAController(const std::string& file) {
    if (!ZelHasString(IDS_LIBRARY_NOT_LOADED)) return;
    std::string text = ZelGetString(IDS_LIBRARY_NOT_LOADED);
    const size_t at = text.find("%s");
    // Put in by replacement and not by formatting, so a percent sign in the file name stays as it
    // is. The 2 is the length of %s.
    if (at != std::string::npos) text.replace(at, 2, file);
    ZelMessageBoxText(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

CQuorvanelerDll& CQuorvanelerDll::Instance() {
    // Plain new, because the default constructor is private and std::make_unique could not call
    // it.
    if (!Slot()) Slot().reset(new CQuorvanelerDll);
    return *Slot();
}

void CQuorvanelerDll::FreeInstance() { Slot().reset(); }

ZelDatabaseController* CQuorvanelerDll::GetController() {
    ZelGetDatabaseControllerFn pfnGet = ResolveEntry(m_pfnGetController, ZEL_DATABASE_CONTROLLER_ENTRY);
    // A library that loads but lacks the entry is no controller either: the
    // user is told as for a missing one, the file named as it was loaded (a
    // load that failed told already).
    if (pfnGet == nullptr && IsLoaded()) TellNotAController(LoadedPath(GetInstance(), GetFileName()));
    return pfnGet != nullptr ? pfnGet() : nullptr;
}

void RunCatalogDatabases(CatalogSession& session, bool bReportActive, void* pOwnerWindow) {
    FeatureMonitor feature(7);  // "Catalog Edit Databases"
    MonitorScope scope(&feature);
    // Worked out before the library is touched, and kept in a local so that its characters outlive
    // the run call.
    const std::string name = CatalogDatabaseName(session);
    ZelDatabaseController* pController = CQuorvanelerDll::Instance().GetController();
    // GetController has already told the user about a missing library or entry, so nothing more is
    // shown here.
    if (pController == nullptr || pController->ops == nullptr) return;
    DefinitionsHost definitions;
    // Filled by position: the order must match the fields of ZelDatabaseHost. A null test function
    // is how the controller learns that no connection test is on offer.
    ZelDatabaseHost host{&definitions,          &DefinitionsHost::Count,  &DefinitionsHost::Get,
                         &DefinitionsHost::Put, &DefinitionsHost::Remove, &DefinitionsHost::Commit,
                         bReportActive ? nullptr : &DefinitionsHost::Test, &DefinitionsHost::DataSource};
    pController->ops->run(pController, &host, pOwnerWindow, name.c_str());
    pController->ops->finish(pController);
    // Must come last: the controller is not touched after it, and the next command asks the
    // library's entry for one again.
    pController->ops->destroy(pController);
}
