// AtCatalogAdmin: the administration root of one catalog - the tree of user
// classes with the creator class at its top, the class that is active for
// the current logon, a built-in fallback class that denies everything,
// catalog-wide settings, and the data of distributed catalogs (master
// catalog link, automatic update, accepted foreign catalog stamps).
//
// The active class is the one place where the current user's restrictions
// are read; GetActiveProfile never answers null (the built-in class stands
// in when no class is active).
//
// A class becomes active only through a verified logon: SetActiveProfile
// takes the class's password and checks it. The program remembers the last
// class made active together with the catalog it was verified for; reading
// the same catalog again (a reload, a save) re-activates it, any other
// catalog starts with no active class.
#pragma once

#include "AtCatalogSettings.h"
#include "AtUserProfile.h"
#include "CString.h"
#include "CTime.h"
#include "CollArrays.h"
#include "CollLists.h"
#include "InternalLink.h"
#include "UniqueString.h"
#include "ZelObject.h"

class AtNode;
class CatalogSummary;
class MFCArchive;

// The link kind of a master-catalog link.
constexpr UINT AT_MASTER_LINK_KIND = 633;

class AtCatalogAdmin : public ZelObject, public UniqueString {
    DECLARE_SERIAL(AtCatalogAdmin)
public:
    AtCatalogAdmin();
    AtCatalogAdmin(const AtCatalogAdmin&) = delete;
    AtCatalogAdmin& operator=(const AtCatalogAdmin&) = delete;
    // Deletes the class tree.
    ~AtCatalogAdmin() override;

    // ---- class tree ----
    CObList& GetObjectList() { return m_profiles; }
    AtUserProfile* GetCreatorProfile() const;
    AtUserProfile* GetActiveProfile() { return m_pActive != nullptr ? m_pActive : &m_builtIn; }
    const AtUserProfile* GetActiveProfile() const { return m_pActive != nullptr ? m_pActive : &m_builtIn; }
    BOOL HasActiveProfile() const { return m_pActive != nullptr; }
    CString GetActiveProfileName() const { return GetActiveProfile()->GetName(); }
    // The creator for its name in any case; else the first class whose name
    // equals ignoring case.
    AtUserProfile* FindUserProfile(const char* lpszName) const;
    BOOL AddUserProfile(AtUserProfile* pProfile, AtUserProfile* pParent);
    AtUserProfile* RemoveUserProfile(const char* lpszName, BOOL bClearActive);
    // Activates the class after checking its password; FALSE for an unknown
    // class or a wrong password (nothing changes then).
    BOOL SetActiveProfile(const char* lpszName, const char* lpszPassword);
    // Activates a class that the security service granted the logged-on
    // user (the service checked who he is): no class password is asked.
    // FALSE for an unknown class. Only the logon's grant calls it.
    BOOL SetActiveProfileGranted(const char* lpszName);
    // Ends the logon: no class is active and nothing is remembered.
    void ClearActiveProfile();
    BOOL HasSeveralProfiles() const { return m_profiles.GetCount() > 1; }
    void SetProfileFlags(DWORD dwMask, BOOL bSet);
    BOOL CreateDefaultProfiles(int nKind);
    BOOL IsCreatorLoggedOn() const { return m_bCreatorLoggedOn; }
    BOOL CanModifyCatalog() const;
    void SetDefaultSettings();
    void ResetCreatorIsolationLevels();
    const AtUserProfile& GetBuiltInProfile() const { return m_builtIn; }

    AtCatalogSettings& GetCatalogSettings() { return m_settings; }
    const AtCatalogSettings& GetCatalogSettings() const { return m_settings; }

    // ---- distributed catalogs ----
    BOOL IsDistributed() const { return m_nDistributed != 0; }
    void MakeDistributed();
    void ClearDistributed() { m_nDistributed = 0; }
    BOOL IsAutomaticUpdate() const { return m_nAutomaticUpdate != 0; }
    void SetAutomaticUpdate(BOOL b) { m_nAutomaticUpdate = b ? 1 : 0; }
    const CString& GetMasterCatalogPath();
    void SetMasterCatalogPath(const char* lpszPath);
    BOOL HasMasterCatalog() const { return !m_masterPath.IsEmpty() || !m_masterLink.GetTargetPath().IsEmpty(); }
    const InternalLink& GetMasterLink() const { return m_masterLink; }
    // 0 no master or not reachable; 1 reachable but not compatible; 2 compatible.
    int CheckMasterCatalog();
    BOOL IsCompatibleCatalogStamp(const CTime& stamp) const;
    void AddCompatibleCatalogStamp(const CTime& ownCreateTime, const CTime& stamp);
    const CDWordArray& GetCompatibleStamps() const { return m_stamps; }
    BOOL MergeFromMaster(AtCatalogAdmin* pMaster);

    // ---- access entries kept in every class ----
    void PurgeAccessEntries(AtNode* pItem);
    void ClearAccessEntries(AtNode* pItem);
    void CopyAccessEntries(AtNode* pSource, AtNode* pCopy);
    void ClearMetaAccess(CObject* pMeta);
    void ClearTableFilters(CObject* pMeta);
    void CollectFiltersReferencing(CObList* pObjects, CObList* pResults);
    void RemoveFiltersReferencing(CObList* pObjects);

    void Serialize(MFCArchive& ar) override;
    // Copies the master link into the catalog's summary; its base path
    // becomes the summary's last-saved-as path.
    void UpdateNewHeader(CatalogSummary* pSummary);

    // ---- UniqueString ----
    int GetCount() const override { return static_cast<int>(m_profiles.GetCount()); }
    void GetItemName(CString& rName, int nIndex) const override;

    // The creator class's name (string IDS_CREATOR_CLASS_NAME).
    static CString CreatorName();
    // Forgets the remembered class (the program's logoff).
    static void ForgetRememberedProfile();

private:
    void ActivateProfile(AtUserProfile* pProfile);
    void RestoreRememberedProfile();
    void AddProfileTree(AtUserProfile* pProfile);
    void DetachFromList(AtUserProfile* pProfile);
    void ClearAccessEntriesFor(AtNode* pItem, BOOL bOnlyWhenGone);
    // Checks a class tree just read: one creator, parents and child lists
    // agree, no cycles, every class once. Throws (after freeing what was
    // read since nMark, the archive's load mark before the list) when the
    // stream was damaged.
    void ValidateLoadedTree(MFCArchive& ar, size_t nMark);
    void DeleteTree();

    AtUserProfile m_builtIn;
    AtCatalogSettings m_settings;
    CObList m_profiles{10};
    AtUserProfile* m_pActive = nullptr;
    int m_nDistributed = 0;
    int m_nAutomaticUpdate = 0;
    BOOL m_bCreatorLoggedOn = FALSE;
    InternalLink m_masterLink;
    CString m_masterPath;
    CDWordArray m_stamps;
};
