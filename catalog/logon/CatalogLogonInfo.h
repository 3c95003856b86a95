// CatalogLogonInfo: the logon to one catalog - the user class (with its
// password when it has one) and, when the class carries no stored database
// logon, the user's own database user id and password. It knows which parts
// still have to be asked, attaches the catalog's database through the SQL
// environment (LogonSqlEnvironment.h) and makes the class active.
//
// Class passwords are kept only as hashes (AtUserProfile), so the logon
// never holds a class's password: it verifies the entered one. Entered
// passwords and database passwords live only in this object and go nowhere
// but to the check and the database layer; they are never logged or shown.
//
// Result codes of AttachDatabase (written to its out code): 0 attached;
// -131 a logon part is missing (or the class password is wrong); -132 the
// local result-data engine could not be attached; -133 no SQL environment;
// any other value is the database layer's own code (-93 logon refused, -18
// no such database). Whatever the failure, nothing stays attached.
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtCatalogAdmin;
class AtDBase;
class AtRoot;
class AtUserProfile;
class CatFile;
class CObList;
class ConnectInfo;

// Result codes of CatalogLogonInfo::AttachDatabase.
constexpr int LOGON_PART_MISSING = -131;
constexpr int LOGON_NO_LOCAL_ENGINE = -132;
constexpr int LOGON_NO_SQL_ENVIRONMENT = -133;

// The audit event of a successful attach and its attributes.
constexpr const char* LOGON_AUDIT_EVENT = "Attach Database";
constexpr const char* LOGON_AUDIT_USER_CLASS = "USER CLASS";
constexpr const char* LOGON_AUDIT_DATABASE_ID = "DATABASE ID";

// TRUE when the definition's DBMS code is exactly "BD", respectively "BT".
BOOL IsDbmsCodeBD(const ConnectInfo& info);
BOOL IsDbmsCodeBT(const ConnectInfo& info);

class CatalogLogonInfo {
public:
    // Binds the catalog's administration and metadata root (loaded when
    // missing) and the database to attach: the given one, else the root's
    // first database; none for a catalog of local result data only. Then
    // works out what has to be asked (Refresh). Either pointer may be null.
    CatalogLogonInfo(CatFile* pCatalog, AtDBase* pDatabase);
    // The same over an administration and a database directly (tools, tests,
    // catalogs being built).
    CatalogLogonInfo(AtCatalogAdmin* pAdmin, AtDBase* pDatabase);
    ~CatalogLogonInfo();
    CatalogLogonInfo(const CatalogLogonInfo&) = delete;
    CatalogLogonInfo& operator=(const CatalogLogonInfo&) = delete;

    // Starts again with the named class: every ask flag and the own-logon
    // flag set, the entered texts emptied, then Refresh.
    void Reset(const char* lpszUserClass);
    void ResetToActiveProfile();
    // The active class with the given password (the class's password cannot
    // be read back, so the caller gives it; it is verified like any other).
    void ResetToActiveProfileWithPassword(const char* lpszPassword);

    // Each argument may be null. A user class other than the current one
    // (case-sensitive) starts again with it; a password that differs is
    // kept; the database user id and password are taken only when the user
    // gives his own database logon.
    void SetValues(const char* lpszUserClass, const char* lpszPassword, const char* lpszDatabaseUserId,
                   const char* lpszDatabasePassword);

    const CString& GetUserClassName() const { return m_userClass; }
    const CString& GetUserClassPassword() const { return m_password; }
    const CString& GetDatabaseUserId() const { return m_databaseUserId; }
    const CString& GetDatabasePassword() const { return m_databasePassword; }
    void SetUserClassPassword(const char* lpszPassword) { m_password = lpszPassword; }
    void SetDatabaseUserId(const char* lpszUserId) { m_databaseUserId = lpszUserId; }
    void SetDatabasePassword(const char* lpszPassword) { m_databasePassword = lpszPassword; }
    BOOL UsesOwnDatabaseLogon() const { return m_bOwnDatabaseLogon; }
    // The database parts that still count as asked (a sign-on the security
    // service handed over needs no more asking).
    void SetAskDatabaseUserId(BOOL bAsk) { m_bAskDatabaseUser = bAsk; }
    void SetAskDatabasePassword(BOOL bAsk) { m_bAskDatabasePassword = bAsk; }

    // The security service logged the user on and chose this class for
    // him: starts again with the class (as Reset), which then needs no class
    // password, and ActivateUserClass activates it without one. Any later
    // Reset or change of class ends the grant.
    void GrantUserClassBySecurity(const char* lpszUserClass);
    BOOL IsGrantedBySecurity() const { return m_bGrantedBySecurity; }

    BOOL AsksUserClass() const { return m_bAskUserClass; }
    BOOL AsksPassword() const { return m_bAskPassword; }
    BOOL AsksDatabaseUser() const { return m_bAskDatabaseUser; }
    BOOL AsksDatabasePassword() const { return m_bAskDatabasePassword; }
    // The database password may be typed: asked, or offered because the
    // definition's security text could not be read here (a typed password
    // is then sent; none is needed).
    BOOL OffersDatabasePassword() const { return m_bAskDatabasePassword || m_bOfferDatabasePassword; }
    // The database user id may be typed (a logon of the user's own).
    BOOL OffersDatabaseUser() const { return m_bOwnDatabaseLogon && (m_bAskDatabaseUser || m_bOfferDatabasePassword); }
    BOOL IsDbmsCodeBT() const { return m_bCodeBT; }
    BOOL IsDbmsCodeBD() const { return m_bCodeBD; }
    AtDBase* GetDatabase() const { return m_pDatabase; }
    AtCatalogAdmin* GetCatalogAdmin() const { return m_pAdmin; }
    // The catalog the record was made for (null when made over an
    // administration alone).
    CatFile* GetCatalog() const { return m_pCatalog; }

    // The administration's user classes (null without an administration).
    CObList* GetUserProfileList() const;

    // TRUE while something must still be asked: the class, its password
    // (with bCheckPassword: a password that does not verify counts as
    // missing), and with bIncludeDatabase the database user id and password
    // the database asks for. Without bCheckPassword any non-empty password
    // passes here; it is verified all the same when the class is activated.
    BOOL NeedsPrompt(BOOL bIncludeDatabase, BOOL bCheckPassword) const;

    // Attaches the database (or the local engine for a catalog without
    // one) with the logon's values; see the result codes above. Messages
    // IDS_LOGON_REFUSED and IDS_DATABASE_NOT_FOUND are shown for -93 and -18 when the application is
    // interactive. On success the audit event "Attach Database" is written;
    // without bKeepAttached the database is detached again afterwards.
    BOOL AttachDatabase(int* pnCode, HWND hOwner, BOOL bKeepAttached);

    // Makes the logon's class the active class of the catalog, verifying its
    // password (unless the security service granted the class); FALSE
    // (nothing changes) for an unknown class or a wrong password.
    BOOL ActivateUserClass();

private:
    void Bind(AtDBase* pDatabase);
    void Refresh();
    AtUserProfile* FindProfile();
    void ChooseDefaultUserClass();
    void ClearSecrets();

    BOOL m_bAskUserClass = TRUE;
    CString m_userClass;
    BOOL m_bOwnDatabaseLogon = TRUE;
    BOOL m_bAskPassword = TRUE;
    CString m_password;
    BOOL m_bAskDatabaseUser = TRUE;
    CString m_databaseUserId;
    BOOL m_bAskDatabasePassword = TRUE;
    BOOL m_bOfferDatabasePassword = FALSE;
    CString m_databasePassword;
    CatFile* m_pCatalog = nullptr;         // not owned
    AtCatalogAdmin* m_pAdmin = nullptr;    // not owned
    AtRoot* m_pRoot = nullptr;             // not owned
    AtDBase* m_pDatabase = nullptr;        // not owned
    BOOL m_bCodeBT = FALSE;
    BOOL m_bCodeBD = FALSE;
    BOOL m_bGrantedBySecurity = FALSE;
};
