#include "data/sql/SqlEnvironmentHost.h"

#include "ZelAppContext.h"
#include "ZelSupport.h"
#include "catalog/admin/GovernorSetting.h"
#include "catalog/admin/SettingStateTable.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtMeta.h"

namespace {

ISqlEnvironmentHost* g_pHost = nullptr;

ISqlEnvironmentHost& HeadlessHost() {
    static ISqlEnvironmentHost host;
    return host;
}

}  // namespace

BOOL ISqlEnvironmentHost::IsInteractive() const { return GetZelApp()->IsInteractive(); }

AtDBase* ISqlEnvironmentHost::GetCatalogDatabase() const {
    CatFile* pFile = GetCurrentCatFile();
    AtRoot* pRoot = pFile != nullptr ? pFile->GetRoot<AtRoot>() : nullptr;
    return pRoot != nullptr ? pRoot->GetDatabase() : nullptr;
}

CString ISqlEnvironmentHost::GetCatalogDatabaseCode() const {
    CatFile* pFile = GetCurrentCatFile();
    return pFile != nullptr ? pFile->GetDatabaseCode() : CString();
}

BOOL ISqlEnvironmentHost::GetGovernorNumber(int nSetting, DWORD& rValue) const {
    GovernorSetting setting;
    GetGovernorSetting(setting, nSetting, nullptr);
    WORD w = 0;
    if (setting.GetShortValue(w)) {
        rValue = w;
        return TRUE;
    }
    return setting.GetCountValue(rValue);
}

void ISqlEnvironmentHost::ShowErrorDialog(const CString& shortText, const CString& details) {
    CString text = shortText;
    if (!details.IsEmpty()) text += "\n\n" + details;
    ZelMessageBoxText(text, MB_OK | MB_ICONSTOP);
}

ISqlEnvironmentHost* GetSqlEnvironmentHost() { return g_pHost != nullptr ? g_pHost : &HeadlessHost(); }

ISqlEnvironmentHost* SetSqlEnvironmentHost(ISqlEnvironmentHost* pHost) {
    ISqlEnvironmentHost* pOld = g_pHost;
    g_pHost = pHost;
    return pOld;
}
