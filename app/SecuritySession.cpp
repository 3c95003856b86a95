#include "SecuritySession.h"

#include "StringUtils.h"

#include <string>

#include "CatalogSessionUi.h"
#include "PrefStore.h"
#include "ZelMessageBox.h"
#include "ZelSecurityService.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtDbLogIn.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/logon/CatalogLogonInfo.h"
#include "catalog/model/AtMeta.h"

SecurityPrompterScope::SecurityPrompterScope(ICatalogSessionUi& ui) : m_pPrevious(&ZelGetLogonPrompter()) {
    ZelSetLogonPrompter(&ui);
}

SecurityPrompterScope::~SecurityPrompterScope() { ZelSetLogonPrompter(m_pPrevious); }

int SecuritySession::Init() {
    if (m_bInitialised) return 0;
    const int nResult = AS_Init(ZelAsInterfaceVersion(), &m_hSecurity, kZelAsOptions);
    m_bInitialised = true;
    if (nResult != 0) End();
    return nResult;
}

void SecuritySession::End() {
    if (m_bInitialised && m_hSecurity != -1) AS_Terminate(m_hSecurity);
    m_bInitialised = false;
    m_hSecurity = -1;
    m_nUserClassId = -1;
    m_hNamespace = -1;
    m_bUserClassChosen = FALSE;
}

bool SecuritySession::IsLoggedOn() const {
    if (!m_bInitialised) return false;
    ZelAuthHandleInfo info;
    return AS_GetAuthHandleInfo(m_hSecurity, &info) == 0 && info.state == ZEL_AUTH_LOGGED_ON;
}

bool SecuritySession::IsKnownNamespace(const CString& text) {
    if (text.IsEmpty()) return true;
    if (IsWhiteSpace(static_cast<unsigned char>(text[0])) ||
        IsWhiteSpace(static_cast<unsigned char>(text[text.GetLength() - 1])))
        return false;
    if (Init() != 0) return false;
    int nCount = 0;
    const int nCounted = AS_GetNamespaceCount(m_hSecurity, &nCount);
    if (nCounted != 0 && nCounted != -2) return false;
    std::vector<std::string> names;
    const int nListed = AS_GetNamespaceList(m_hSecurity, nCount, names);
    if (nListed != 0 && nListed != -2) return false;
    for (const std::string& name : names)
        if (text.CompareNoCase(name.c_str()) == 0) return true;
    return false;
}

bool SecuritySession::LoadNamespace(const CString& text) {
    CString found = text;
    if (found.IsEmpty()) {
        APref& prefs = PrefCreate();
        found = prefs.ReadProfileString(SECURITY_INI_SECTION, SECURITY_INI_NAMESPACE_KEY, "",
                                        prefs.GetIniFileForSection(IDS_SECTION_SECURITY_SERVICE));
        if (found.GetLength() > 256) found = found.Left(256);
    }
    if (found.IsEmpty() && m_bInitialised) {
        std::string byDefault;
        if (AS_GetDefaultNamespace(m_hSecurity, byDefault) == 0) found = byDefault.c_str();
    }
    if (found.CompareNoCase(m_strNamespace) != 0) m_strNamespace = found;
    return !m_strNamespace.IsEmpty();
}

int SecuritySession::CommonLogon(int nMode, const std::vector<int>& ids) {
    SecurityPrompterScope prompter(m_ui);
    const int nCount = static_cast<int>(ids.size() > SECURITY_MAX_CLASS_LIST ? SECURITY_MAX_CLASS_LIST : ids.size());
    return AS_CommonLogonEx(&m_hSecurity, ZelAsInterfaceVersion(), kZelAsOptions, std::string(m_strNamespace), nMode,
                            nCount, ids.empty() ? nullptr : ids.data(), &m_hNamespace, &m_nUserClassId,
                            &m_bUserClassChosen, nullptr, 0);
}

int SecuritySession::SelectUserClass(const std::vector<int>& ids) {
    const BOOL bChosenBefore = m_bUserClassChosen;
    const int nResult = CommonLogon(ZEL_LOGON_MODE_SELECT, ids);
    if (nResult == ZEL_AS_CANCELLED && bChosenBefore) m_bUserClassChosen = TRUE;
    return nResult;
}

AtUserProfile* SecuritySession::FindUserProfileByName(const CString& name, const CatalogLogonInfo& request) {
    if (name.IsEmpty()) return nullptr;
    CObList* pProfiles = request.GetUserProfileList();
    if (pProfiles == nullptr) return nullptr;
    for (POSITION pos = pProfiles->GetHeadPosition(); pos != nullptr;) {
        auto* pProfile = static_cast<AtUserProfile*>(pProfiles->GetNext(pos));
        if (pProfile->GetName().CompareNoCase(name) == 0) return pProfile;
    }
    return nullptr;
}

bool SecuritySession::GetUserClassName(int id, CString& name) const {
    std::string text, description;
    if (VAD_FindUserClassInfo(m_hSecurity, m_hNamespace, id, text, description) != 0) return false;
    name = text.c_str();
    return true;
}

int SecuritySession::GetMatchingUserClasses(const AtCatalogAdmin* pAdmin, int nMax, std::vector<int>& ids) const {
    ids.clear();
    std::vector<int> userClasses;
    if (VAD_FindUserUserClassList(m_hSecurity, m_hNamespace, nMax, userClasses) != 0) return -1;
    for (int id : userClasses) {
        CString name;
        if (!GetUserClassName(id, name)) return -1;
        if (pAdmin == nullptr) continue;
        const CObList& profiles = const_cast<AtCatalogAdmin*>(pAdmin)->GetObjectList();
        for (POSITION pos = profiles.GetHeadPosition(); pos != nullptr;) {
            const auto* pProfile = static_cast<const AtUserProfile*>(profiles.GetNext(pos));
            if (pProfile->GetName().CompareNoCase(name) == 0) {
                ids.push_back(id);
                break;
            }
        }
    }
    return static_cast<int>(ids.size());
}

bool SecuritySession::Logon(CatalogLogonInfo* pRequest, CatFile* pCatalog, bool bInteractive) {
    if (Init() != 0) return false;
    if (m_strNamespace.IsEmpty()) LoadNamespace(CString());
    if (CommonLogon(ZEL_LOGON_MODE_SILENT, {}) != 0) return false;
    if (pRequest == nullptr) return true;

    CString name;
    AtUserProfile* pProfile = nullptr;
    if (m_bUserClassChosen && GetUserClassName(m_nUserClassId, name))
        pProfile = FindUserProfileByName(name, *pRequest);
    if (pProfile == nullptr) {
        // The chosen class (if any) is not a class of this catalog: offer the
        // user's classes that are.
        std::vector<int> matching;
        if (GetMatchingUserClasses(pRequest->GetCatalogAdmin(), SECURITY_MAX_CLASS_LIST, matching) > 0) {
            if (CommonLogon(ZEL_LOGON_MODE_SELECT, matching) != 0) return false;
            name.Empty();
            if (m_bUserClassChosen && GetUserClassName(m_nUserClassId, name))
                pProfile = FindUserProfileByName(name, *pRequest);
        }
    }
    const CString catalogNamespace = pCatalog != nullptr ? pCatalog->GetNameSpace() : CString();
    if (pProfile == nullptr) {
        if (!catalogNamespace.IsEmpty()) m_ui.Message(IDS_NO_USABLE_USER_CLASS, MB_ICONEXCLAMATION, "", "");
        return false;
    }
    pRequest->GrantUserClassBySecurity(pProfile->GetName());
    if (pRequest->AsksDatabaseUser() || pRequest->AsksDatabasePassword()) {
        CString user = pRequest->GetDatabaseUserId(), password = pRequest->GetDatabasePassword();
        SignOnToDatabase(pProfile, pRequest, catalogNamespace, bInteractive, user, password);
        user.Empty();
        password.Empty();
    }
    return pRequest->ActivateUserClass() != FALSE;
}

bool SecuritySession::SignOnToDatabase(AtUserProfile* pProfile, CatalogLogonInfo* pRequest,
                                       const CString& catalogNamespace, bool bInteractive, CString& user,
                                       CString& password) {
    AtDBase* pDatabase = pRequest != nullptr ? pRequest->GetDatabase() : nullptr;
    if (pProfile != nullptr && pRequest != nullptr && pDatabase != nullptr && !pDatabase->GetName().IsEmpty()) {
        if (catalogNamespace.IsEmpty() && (user.IsEmpty() || password.IsEmpty())) {
            const AtDbLogIn& stored = pProfile->GetDbLogIn();
            stored.GetValue(IDS_LOGON_KEY_USER, user);
            stored.GetValue(IDS_LOGON_KEY_PASSWORD, password);
        }
        if ((pRequest->AsksDatabaseUser() && user.IsEmpty()) ||
            (pRequest->AsksDatabasePassword() && password.IsEmpty())) {
            SecurityPrompterScope prompter(m_ui);
            const std::string databaseName(pDatabase->GetName());
            std::string storedUser(user), storedPassword(password);
            VAD_CommonLogonDatabaseEx(m_hSecurity, std::string(m_strNamespace), databaseName, ZEL_LOGON_MODE_SILENT,
                                      storedUser, storedPassword, nullptr, nullptr);
            if (bInteractive && (!m_bReuseDatabaseSignon || storedUser.empty())) {
                std::string askedUser(storedUser), askedPassword(storedPassword);
                if (VAD_CommonLogonDatabaseEx(m_hSecurity, std::string(m_strNamespace), databaseName,
                                              ZEL_LOGON_MODE_SELECT, askedUser, askedPassword, nullptr,
                                              nullptr) == 0) {
                    storedUser.swap(askedUser);
                    storedPassword.swap(askedPassword);
                    m_bReuseDatabaseSignon = true;
                }
            }
            user = storedUser.c_str();
            password = storedPassword.c_str();
            pRequest->SetDatabaseUserId(user);
            pRequest->SetDatabasePassword(password);
            if (!catalogNamespace.IsEmpty()) {
                pRequest->SetAskDatabaseUserId(FALSE);
                pRequest->SetAskDatabasePassword(FALSE);
            }
        }
    }
    return !user.IsEmpty() && !password.IsEmpty();
}
