/*
 * Answers whether an edit is allowed by combining the logged-on class, marks for items from a
 * master catalog, governor settings and a preference. The plain functions fetch the open catalog's
 * administration and pass it to the ForAdmin forms, which hold the rules. The tests run from
 * refusals to permissions, and a missing administration, node or class answers FALSE. Nothing is
 * cached here, so each call sees the current state.
 */
#include "CatalogEditPermissions.h"

#include "catalog/admin/AtCatalogAdmin.h"
#include "AtNode.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/admin/GovernorSetting.h"
#include "catalog/admin/SettingStateTable.h"
#include "ZelPreferences.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <cstdlib>

// A missing entry reads as "0". The text is compared as a number, so "01" also switches the
// preference on, while "2" or a word leaves it off.
BOOL ReadEditLinkedCatalogsPreference() {
    CString text;
    PrefReadProfileString(text, ZelGetString(IDS_SECTION_OPTIONS), ZelGetString(IDS_KEY_CATALOG_EDIT_OPTION),
                          "0", PrefGetIniFileForSection(IDS_SECTION_OPTIONS));
    return std::strtol(text.GetString(), nullptr, 10) == 1 ? TRUE : FALSE;
}

AtCatalogAdmin* GetOpenCatalogAdmin() {
    // The cast gives null both when no catalog is open and when the open one is not a CatFile.
    CatFile* pFile = dynamic_cast<CatFile*>(GetZelApp()->GetOpenCatalog());
    return pFile != nullptr ? pFile->GetCatalogAdmin<AtCatalogAdmin>(CATFILE_LOAD_IF_MISSING) : nullptr;
}

// Each kind of setting has its own getter, so the tag is looked at first and the value is brought
// to one DWORD for the final test. A getter that fails answers FALSE, the same as a setting that
// is off.
BOOL IsSettingStateOn(int nEntry) {
    GovernorSetting setting;
    GetGovernorSetting(setting, nEntry, nullptr);
    DWORD value = 0;
    switch (setting.GetValueTag()) {
        case GovernorSetting::TAG_FLAG: {
            BOOL b = FALSE;
            if (!setting.GetFlagValue(b)) return FALSE;
            value = b != FALSE ? 1u : 0u;
            break;
        }
        case GovernorSetting::TAG_PERMISSION: {
            int n = 0;
            if (!setting.GetPermissionValue(n)) return FALSE;
            value = static_cast<DWORD>(n);
            break;
        }
        case GovernorSetting::TAG_COUNT:
            if (!setting.GetCountValue(value)) return FALSE;
            break;
        case GovernorSetting::TAG_CHOICE:
            if (!setting.GetChoiceValue(value)) return FALSE;
            break;
        case GovernorSetting::TAG_KIND:
            if (!setting.GetKindValue(value)) return FALSE;
            break;
        default:
            // Not set, or a 16-bit value.
            return FALSE;
    }
    return value != 0 ? TRUE : FALSE;
}

BOOL CanEditCatalogForAdmin(const AtCatalogAdmin* pAdmin) {
    if (pAdmin == nullptr) return FALSE;
    if (!pAdmin->IsCreatorLoggedOn()) return FALSE;
    // The preference is read only for a catalog that has a master; without one the creator may
    // edit whatever the preference says.
    return !pAdmin->HasMasterCatalog() || ReadEditLinkedCatalogsPreference();
}

BOOL CanEditCatalog() { return CanEditCatalogForAdmin(GetOpenCatalogAdmin()); }

BOOL CanEditFolderItem(const AtNode* pNode) {
    if (pNode == nullptr) return FALSE;
    if (!IsSettingStateOn(GSE_MODIFY_FOLDERS)) return FALSE;
    // An item copied in from the master catalog, or held in a folder that
    // was, belongs to the master: the mark is tested over the node and its
    // ancestors, whatever other flag bits they carry.
    if ((pNode->GetEffectiveFlags() & AT_NODE_FROM_MASTER) != 0) return FALSE;
    return pNode->IsPermitted();
}

// The master mark is tested before the logon, so even the creator class can't change a class that
// came from the master catalog.
BOOL CanEditUserClassForAdmin(const AtCatalogAdmin* pAdmin, const AtUserProfile* pClass) {
    if (pClass == nullptr) return FALSE;
    if (pClass->TestFlags(AtUserProfile::OPTION_FROM_MASTER) != 0) return FALSE;
    if (pAdmin == nullptr) return FALSE;
    if (pAdmin->IsCreatorLoggedOn()) return TRUE;
    // A user may change only classes below his own.
    const AtUserProfile* pActive = pAdmin->GetActiveProfile();
    // IsSameOrDescendantOf accepts the class itself, so the active class is excluded by its own
    // test. Classes beside or above it fail the second one.
    if (pClass == pActive || !pClass->IsSameOrDescendantOf(pActive)) return FALSE;
    return IsSettingStateOn(GSE_MODIFY_USER_CLASSES);
}

BOOL CanEditUserClass(const AtUserProfile* pClass) { return CanEditUserClassForAdmin(GetOpenCatalogAdmin(), pClass); }
