// The application's one session with the security service for the whole run:
// started once, the namespace in use, the logon of the user with the choice
// of his user class for the open catalog, and the database sign-on of that
// class.
//
// The security service's dialogs go through the session's user interface
// (ICatalogSessionUi is the service's prompter while a call runs).
//
// A class chosen through the service is granted to the logon request without
// its class password (CatalogLogonInfo::GrantUserClassBySecurity): the
// service has checked who the user is. Passwords pass through the request
// only; none is logged, recorded or shown.
#pragma once

#include <vector>

#include "CString.h"
#include "ZelLogonDialogs.h"
#include "wintypes.h"

class AtCatalogAdmin;
class AtUserProfile;
class CatFile;
class CatalogLogonInfo;
class ICatalogSessionUi;

// The INI section and key of the namespace (fixed names, never translated).
constexpr const char* SECURITY_INI_SECTION = "Custodane";
constexpr const char* SECURITY_INI_NAMESPACE_KEY = "Namespace";
// The most class ids a logon passes to the service.
constexpr int SECURITY_MAX_CLASS_LIST = 64;

class SecuritySession {
public:
    explicit SecuritySession(ICatalogSessionUi& ui) : m_ui(ui) {}
    ~SecuritySession() { End(); }
    SecuritySession(const SecuritySession&) = delete;
    SecuritySession& operator=(const SecuritySession&) = delete;

    // 0 on success, else the service's code; a second call does nothing.
    int Init();
    void End();
    bool IsInitialised() const { return m_bInitialised; }
    bool IsLoggedOn() const;
    int GetSecurityHandle() const { return m_hSecurity; }
    int GetNamespaceHandle() const { return m_hNamespace; }
    int GetUserClassId() const { return m_nUserClassId; }
    bool IsUserClassChosen() const { return m_bUserClassChosen != FALSE; }
    const CString& GetNamespace() const { return m_strNamespace; }
    void SetNamespace(const CString& text) { m_strNamespace = text; }

    // The namespace to use: the given one, else the INI's, else the
    // service's default. True when one is set.
    bool LoadNamespace(const CString& text);
    // Whether a catalog may name the namespace: the empty text (no
    // namespace) always; a text without white space at either end when the
    // service lists it (ignoring case). False when the service cannot be
    // reached.
    bool IsKnownNamespace(const CString& text);

    // Logs on (the service's dialog when it knows nobody yet). With a
    // request over pCatalog, the user's class is chosen for the catalog and
    // granted to the request, its database sign-on obtained and the class
    // made active. False when the logon failed or was cancelled, or no class
    // of the user is a class of the catalog (a catalog with a namespace then
    // shows IDS_NO_USABLE_USER_CLASS).
    bool Logon(CatalogLogonInfo* pRequest, CatFile* pCatalog, bool bInteractive);

    // The database sign-on of the request's class: the class's stored
    // logon, else the service's stored sign-on, else (interactive) its
    // dialog. True when both texts are known.
    bool SignOnToDatabase(AtUserProfile* pProfile, CatalogLogonInfo* pRequest, const CString& catalogNamespace,
                          bool bInteractive, CString& user, CString& password);

    // The first class of the request's catalog named so, ignoring case.
    static AtUserProfile* FindUserProfileByName(const CString& name, const CatalogLogonInfo& request);

    // The logged-on user's classes that the catalog has (at most nMax ids);
    // -1 when the service fails.
    int GetMatchingUserClasses(const AtCatalogAdmin* pAdmin, int nMax, std::vector<int>& ids) const;
    bool GetUserClassName(int id, CString& name) const;

    // The logon to the namespace in use without a class selection (the
    // service's logon dialog when nobody is logged on); its result code.
    int LogonWithoutSelection() { return CommonLogon(ZEL_LOGON_MODE_SILENT, {}); }

    // The class selection dialog of the service over the given ids (all the
    // user's classes when empty); the service's result code. A cancel keeps
    // the earlier "class chosen" mark.
    int SelectUserClass(const std::vector<int>& ids);

    // Database sign-ons got by asking may be used again without asking.
    bool ReusesDatabaseSignon() const { return m_bReuseDatabaseSignon; }
    void SetReuseDatabaseSignon(bool b) { m_bReuseDatabaseSignon = b; }

private:
    int CommonLogon(int nMode, const std::vector<int>& ids);

    ICatalogSessionUi& m_ui;
    bool m_bInitialised = false;
    int m_hSecurity = -1;
    int m_nUserClassId = -1;
    int m_hNamespace = -1;
    BOOL m_bUserClassChosen = FALSE;
    CString m_strNamespace;
    bool m_bReuseDatabaseSignon = true;
};

// The security service's prompter is the session's user interface for the
// lifetime of the scope.
class SecurityPrompterScope {
public:
    explicit SecurityPrompterScope(ICatalogSessionUi& ui);
    ~SecurityPrompterScope();
    SecurityPrompterScope(const SecurityPrompterScope&) = delete;
    SecurityPrompterScope& operator=(const SecurityPrompterScope&) = delete;

private:
    ZelLogonPrompter* m_pPrevious;
};
