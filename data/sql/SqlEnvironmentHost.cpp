/*
 * Answers each question anew from the application context and the current catalog file and caches
 * nothing, so the answers follow whichever file is current. Each step down to the database
 * tolerates a missing file or root. The host itself is held by ZelService, which the getter and
 * setter below merely wrap.
 */
#include "data/sql/SqlEnvironmentHost.h"

#include "ZelAppContext.h"
#include "ZelService.h"
#include "ZelSupport.h"
#include "catalog/admin/GovernorSetting.h"
#include "catalog/admin/SettingStateTable.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtMeta.h"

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

// Tries the setting as a short value first, then as a count. A short 40 arrives in rValue as 40;
// the count's own answer decides the result otherwise.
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

ISqlEnvironmentHost* GetSqlEnvironmentHost() { return &ZelService<ISqlEnvironmentHost>::Get(); }

ISqlEnvironmentHost* SetSqlEnvironmentHost(ISqlEnvironmentHost* pHost) {
    return ZelService<ISqlEnvironmentHost>::Install(pHost);
}

void InstallSqlEnvironmentHost() {
    // The product's host: the members of the interface answer for it.
    static ISqlEnvironmentHost s_productHost;
    // Looks with Find, which answers null when nothing is installed, so a host installed earlier
    // stays in place.
    if (ZelService<ISqlEnvironmentHost>::Find() == nullptr) SetSqlEnvironmentHost(&s_productHost);
}
