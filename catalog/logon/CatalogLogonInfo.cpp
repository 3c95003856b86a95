/*
 * Holds what a user enters to log on to a catalog and its database, works out which parts must be
 * asked for, and tries them out. Bind and Reset both end in Refresh, which derives the ask flags
 * from the database definition and the chosen user class. The usual path is to reset, set values,
 * test NeedsPrompt, attach the database and activate the class. Changing the class discards the
 * secrets typed so far, and the destructor wipes those that remain.
 */
#include "CatalogLogonInfo.h"

#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtDbLogIn.h"
#include "catalog/model/AtMeta.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/metareader/ConnectInfo.h"
#include "LogonSqlEnvironment.h"
#include "ZelAppContext.h"
#include "ZelAudit.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <memory>

namespace {

// Overwrites a text that held a secret before it is emptied, so the bytes do
// not linger in freed memory.
void WipeText(CString& text) {
    const int n = text.GetLength();
    if (n > 0) {
        // The volatile pointer keeps the compiler from dropping writes to a buffer that is about
        // to be emptied.
        volatile char* p = text.GetBuffer(n);
        for (int i = 0; i < n; ++i) p[i] = '\0';
        text.ReleaseBuffer(0);
    }
    text.Empty();
}

// The old text is wiped before the new one is read, so lpszNew must not point into text itself.
void ReplaceSecret(CString& text, const char* lpszNew) {
    WipeText(text);
    text = lpszNew;
}

}  // namespace

// The comparison is exact, case included.
BOOL IsDbmsCodeBD(const ConnectInfo& info) { return CString(info.GetCode()).Compare("BD") == 0; }
BOOL IsDbmsCodeBT(const ConnectInfo& info) { return CString(info.GetCode()).Compare("BT") == 0; }

// The administration and root are loaded before Bind, which takes the default database from the
// root and looks up the user class through the administration.
CatalogLogonInfo::CatalogLogonInfo(CatFile* pCatalog, AtDBase* pDatabase) : m_pCatalog(pCatalog) {
    if (m_pCatalog != nullptr) {
        m_pAdmin = m_pCatalog->GetCatalogAdmin<AtCatalogAdmin>(CATFILE_LOAD_IF_MISSING);
        m_pRoot = m_pCatalog->GetRoot<AtRoot>(CATFILE_LOAD_IF_MISSING);
    }
    Bind(pDatabase);
}

// No root is loaded here, so a null pDatabase is not replaced by the catalog's own database.
CatalogLogonInfo::CatalogLogonInfo(AtCatalogAdmin* pAdmin, AtDBase* pDatabase) : m_pAdmin(pAdmin) { Bind(pDatabase); }

CatalogLogonInfo::~CatalogLogonInfo() { ClearSecrets(); }

// May end without any database; Refresh then asks for no database user or password, and
// AttachDatabase uses the hot file instead.
void CatalogLogonInfo::Bind(AtDBase* pDatabase) {
    m_pDatabase = pDatabase;
    if (m_pDatabase == nullptr && m_pRoot != nullptr) m_pDatabase = m_pRoot->GetDatabase();
    Refresh();
}

void CatalogLogonInfo::ClearSecrets() {
    WipeText(m_password);
    WipeText(m_databaseUserId);
    WipeText(m_databasePassword);
}

// The flags start with everything being asked for, and Refresh then narrows them. When it finds no
// user class, the password flag and the own-logon flag keep these starting values. The secrets are
// cleared before Refresh, since it may fill in the logon stored with the class.
void CatalogLogonInfo::Reset(const char* lpszUserClass) {
    m_bGrantedBySecurity = FALSE;
    m_userClass = lpszUserClass;
    m_bAskUserClass = TRUE;
    m_bAskPassword = TRUE;
    m_bAskDatabaseUser = TRUE;
    m_bAskDatabasePassword = TRUE;
    m_bOwnDatabaseLogon = TRUE;
    ClearSecrets();
    Refresh();
}

void CatalogLogonInfo::ResetToActiveProfile() {
    Reset(m_pAdmin != nullptr ? m_pAdmin->GetActiveProfileName() : CString());
}

// The password is set last, because the reset wipes it.
void CatalogLogonInfo::ResetToActiveProfileWithPassword(const char* lpszPassword) {
    ResetToActiveProfile();
    ReplaceSecret(m_password, lpszPassword);
}

// A null argument leaves its value alone, while an empty text replaces it. The class comes first,
// since a new class resets everything, including a password set before it. For the same reason an
// unchanged class is not reset, so values already entered survive.
void CatalogLogonInfo::SetValues(const char* lpszUserClass, const char* lpszPassword, const char* lpszDatabaseUserId,
                                 const char* lpszDatabasePassword) {
    if (lpszUserClass != nullptr && m_userClass.Compare(lpszUserClass) != 0) Reset(lpszUserClass);
    if (lpszPassword != nullptr && m_password.Compare(lpszPassword) != 0) ReplaceSecret(m_password, lpszPassword);
    // Tested after the possible Reset, which may change it. Without an own logon the database
    // values come from the class, and those passed in are ignored.
    if (!m_bOwnDatabaseLogon) return;
    if (lpszDatabaseUserId != nullptr && m_databaseUserId.Compare(lpszDatabaseUserId) != 0)
        ReplaceSecret(m_databaseUserId, lpszDatabaseUserId);
    if (lpszDatabasePassword != nullptr && m_databasePassword.Compare(lpszDatabasePassword) != 0)
        ReplaceSecret(m_databasePassword, lpszDatabasePassword);
}

// Hands out the administration's own list, not a copy, so the caller must not delete it.
CObList* CatalogLogonInfo::GetUserProfileList() const {
    return m_pAdmin != nullptr ? &m_pAdmin->GetObjectList() : nullptr;
}

// Runs in two steps: the database definition sets what is asked for, then the user class decides
// where the database logon comes from. The second step uses the flags of the first, so the order
// matters.
void CatalogLogonInfo::Refresh() {
    // What the database definition asks for.
    m_bCodeBT = FALSE;
    m_bCodeBD = FALSE;
    m_bOfferDatabasePassword = FALSE;
    if (m_pDatabase != nullptr) {
        std::unique_ptr<ConnectInfo> pInfo(CreateConnectInfo(*m_pDatabase));
        m_bAskDatabaseUser = pInfo && pInfo->AsksFor(0);
        m_bAskDatabasePassword = pInfo && pInfo->AsksFor(1);
        // A definition sealed with another site key (the catalog made by
        // another user or on another computer) may ask for a password that
        // nothing here knows of: the logon offers it, and what is typed is
        // sent.
        m_bOfferDatabasePassword = pInfo && pInfo->IsSecurityUnread();
        m_bCodeBT = pInfo && ::IsDbmsCodeBT(*pInfo);
        m_bCodeBD = pInfo && ::IsDbmsCodeBD(*pInfo);
    } else {
        m_bAskDatabaseUser = FALSE;
        m_bAskDatabasePassword = FALSE;
    }

    AtUserProfile* pProfile = FindProfile();
    // Without a class, nothing is known about a password or a stored logon, so those members stay
    // as they are.
    if (pProfile == nullptr) return;
    m_bAskPassword = pProfile->HasPassword();
    const AtDbLogIn& logIn = pProfile->GetDbLogIn();
    if (logIn.GetUseOwnLogon()) {
        // A class with its own logon needs one only if the database asks for or offers something;
        // otherwise there is nothing to enter.
        m_bOwnDatabaseLogon = m_bAskDatabaseUser || m_bAskDatabasePassword || m_bOfferDatabasePassword;
    } else {
        m_bOwnDatabaseLogon = FALSE;
        // value holds the stored user and then the stored password, so it is wiped after each use.
        CString value;
        logIn.GetValue(IDS_LOGON_KEY_USER, value);
        ReplaceSecret(m_databaseUserId, value);
        WipeText(value);
        logIn.GetValue(IDS_LOGON_KEY_PASSWORD, value);
        ReplaceSecret(m_databasePassword, value);
        WipeText(value);
    }
}

// Can change the state: an empty class may be replaced by a default, and a name the administration
// doesn't know is emptied so that it is asked for again. Callers can therefore test m_userClass
// afterwards to see whether the class exists.
AtUserProfile* CatalogLogonInfo::FindProfile() {
    if (m_userClass.IsEmpty()) ChooseDefaultUserClass();
    if (m_userClass.IsEmpty()) return nullptr;
    AtUserProfile* pProfile = m_pAdmin != nullptr ? m_pAdmin->FindUserProfile(m_userClass) : nullptr;
    if (pProfile == nullptr) {
        m_userClass.Empty();
        m_bAskUserClass = TRUE;
    }
    return pProfile;
}

void CatalogLogonInfo::ChooseDefaultUserClass() {
    m_bAskUserClass = TRUE;
    if (m_pAdmin == nullptr) return;
    CObList& profiles = m_pAdmin->GetObjectList();
    // One class leaves nothing to choose, so it is taken. With none or several the name stays
    // empty, and NeedsPrompt answers TRUE.
    if (profiles.GetCount() == 1) m_userClass = static_cast<AtUserProfile*>(profiles.GetHead())->GetName();
}

// Only parts that are asked for and still empty count, so a filled-in class needs no prompt even
// with m_bAskUserClass set. bCheckPassword also compares the password with the class, so a wrong
// one prompts again. A database password that is merely offered never forces a prompt.
BOOL CatalogLogonInfo::NeedsPrompt(BOOL bIncludeDatabase, BOOL bCheckPassword) const {
    if (m_bAskUserClass && m_userClass.IsEmpty()) return TRUE;
    if (m_bAskPassword) {
        if (m_password.IsEmpty()) return TRUE;
        if (bCheckPassword) {
            const AtUserProfile* pProfile = m_pAdmin != nullptr ? m_pAdmin->FindUserProfile(m_userClass) : nullptr;
            if (pProfile == nullptr || !pProfile->VerifyPassword(m_password)) return TRUE;
        }
    }
    if (bIncludeDatabase) {
        if (m_bAskDatabaseUser && m_databaseUserId.IsEmpty()) return TRUE;
        if (m_bAskDatabasePassword && m_databasePassword.IsEmpty()) return TRUE;
    }
    return FALSE;
}

// Tries the logon, and with bKeepAttached FALSE detaches again even after success, so it can serve
// as a mere test. Missing parts or a wrong class password are answered before the SQL environment
// is asked for.
BOOL CatalogLogonInfo::AttachDatabase(int* pnCode, HWND hOwner, BOOL bKeepAttached) {
    int nCode = 0;
    // Takes nCode by reference, so it passes on the value nCode has when it is called. pnCode may
    // be null.
    auto answer = [&](BOOL bOk) {
        if (pnCode != nullptr) *pnCode = nCode;
        return bOk;
    };
    if (NeedsPrompt(TRUE, TRUE)) {
        nCode = LOGON_PART_MISSING;
        return answer(FALSE);
    }
    ILogonSqlEnvironment* pEnv = GetLogonSqlEnvironment();
    if (pEnv == nullptr) {
        nCode = LOGON_NO_SQL_ENVIRONMENT;
        return answer(FALSE);
    }
    BOOL bAttached = FALSE;
    if (m_pDatabase != nullptr) {
        bAttached = pEnv->AttachDatabase(hOwner, m_pDatabase, m_databaseUserId, m_databasePassword, &nCode);
        if (bAttached) {
            nCode = 0;
        } else {
            // A failure must never read as success.
            if (nCode == 0) nCode = -1;
            // A box is shown for these two codes only, and only in an interactive run; the caller
            // learns of every failure through pnCode.
            if (GetZelApp()->IsInteractive()) {
                if (nCode == -93) ZelMessageBoxById(IDS_LOGON_REFUSED, MB_OK | MB_ICONSTOP);
                if (nCode == -18) ZelMessageBoxById(IDS_DATABASE_NOT_FOUND, MB_OK | MB_ICONSTOP);
            }
        }
    } else {
        bAttached = pEnv->AttachHotFile(bKeepAttached);
        if (!bAttached) nCode = LOGON_NO_LOCAL_ENGINE;
    }
    // Also runs after a failed attempt, so no attachment from it is kept.
    if (!bAttached || !bKeepAttached) pEnv->Detach();
    // Only a successful attach is recorded, also when it has just been detached. The entry names
    // the user class and the database user, and neither password.
    if (bAttached) {
        // Attribute values come from users; the audit layer escapes them.
        const ZelAuditAttributes attributes = {
            {LOGON_AUDIT_USER_CLASS, std::string(m_userClass.GetString())},
            {LOGON_AUDIT_DATABASE_ID, std::string(m_databaseUserId.GetString())},
        };
        WriteAuditEvent(LOGON_AUDIT_EVENT, attributes, ZelAuditLogGetSessionId(), ZelAuditLogGetContextId(), 0, 1);
    }
    return answer(bAttached);
}

// Reset clears the granted flag and lets Refresh set m_bAskPassword from the class, so both are
// set only afterwards. A name the catalog doesn't know has been emptied by then and gets no grant.
void CatalogLogonInfo::GrantUserClassBySecurity(const char* lpszUserClass) {
    Reset(lpszUserClass);
    if (m_userClass.IsEmpty()) return;  // the catalog has no such class
    m_bGrantedBySecurity = TRUE;
    m_bAskPassword = FALSE;
}

// A granted class is activated without a password, since none was asked for; otherwise the
// administration receives the one entered. The grant lasts until the next Reset.
BOOL CatalogLogonInfo::ActivateUserClass() {
    if (m_pAdmin == nullptr || m_userClass.IsEmpty()) return FALSE;
    if (m_bGrantedBySecurity) return m_pAdmin->SetActiveProfileGranted(m_userClass);
    return m_pAdmin->SetActiveProfile(m_userClass, m_password);
}
