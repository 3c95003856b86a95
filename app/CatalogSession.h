// The application's catalog session: the one open catalog, the logon to it
// (security service, user class, database sign-on), its database connection,
// its distributed copies, and the commands that open, close, update and
// connect it.
//
// The session holds what the application object would: it is made once and
// passed to whoever works on the open catalog. What it shows goes through
// ICatalogSessionUi; the open reports are reached through ICatalogDocuments.
//
// Soundness rules kept throughout: a logon that fails or is cancelled closes
// the catalog (it never stays open with a class the user did not earn); no
// class is made active without its password or the security service's grant;
// passwords go only to the request and the database layer, never into a
// message, an audit event or a record.
//
// User-interface thread only.
#pragma once

#include <memory>
#include <string>

#include "CString.h"
#include "CTime.h"
#include "OleVariant.h"
#include "SecuritySession.h"
#include "catalog/catfile/CatFile.h"
#include "wintypes.h"

class AtCatalogAdmin;
class CatalogLogonInfo;
class CatFileHeader;
class ICatalogDocuments;
class ICatalogSessionUi;
class InternalLink;

// Codes of ReadCatalogFileHeader.
enum CatalogHeaderCode : int {
    CATALOG_HEADER_OK = 1,
    CATALOG_HEADER_FILE_NOT_FOUND = 2,
    CATALOG_HEADER_ACCESS_DENIED = 3,
    CATALOG_HEADER_NOT_COMPOUND = 4,
    CATALOG_HEADER_PATH_NOT_FOUND = 5,
    CATALOG_HEADER_NO_STREAM = 6,
    CATALOG_HEADER_EXCEPTION = 7,
    CATALOG_HEADER_BAD_VERSION = 8,
    CATALOG_HEADER_EMPTY_PATH = 9,
    CATALOG_HEADER_TOO_MANY_FILES = 10,
    CATALOG_HEADER_NO_MEMORY = 11,
    CATALOG_HEADER_OLD_FORMAT = 12,
    CATALOG_HEADER_OLD_LIBRARY = 13,
    CATALOG_HEADER_LOCKED = 14,
    CATALOG_HEADER_OTHER_FAILURE = 15,
    CATALOG_HEADER_NO_RECORD = 16,
};

// Connect modes (GetConnectTimePolicy).
constexpr int CONNECT_MINIMIZE_TIME = 0;
constexpr int CONNECT_STAY = 1;
constexpr int CONNECT_NO_CLASS = 2;

// The audit events of the session and their attribute names.
constexpr const char* AUDIT_CATALOG_OPEN = "Catalog Open";
constexpr const char* AUDIT_CATALOG_CLOSE = "Catalog Close";
constexpr const char* AUDIT_CHANGE_USER_PROFILE = "Change User Profile";
constexpr const char* AUDIT_DATABASE_DISCONNECT = "Database Disconnect";
constexpr const char* AUDIT_ATTR_CATALOG_NAME = "CATALOG NAME";
constexpr const char* AUDIT_ATTR_NEW_USER_PROFILE = "NEW USER PROFILE";

// How the recent-catalog list names a catalog: its full path, so that a
// catalog opened from another folder, or by a relative name, is found again.
std::string RecentCatalogPath(const CatFile& catalog);

class CatalogSession {
public:
    CatalogSession(ICatalogSessionUi& ui, ICatalogDocuments& documents);
    ~CatalogSession();
    CatalogSession(const CatalogSession&) = delete;
    CatalogSession& operator=(const CatalogSession&) = delete;

    CatFile& Catalog() { return *m_pCatalog; }
    bool IsCatalogOpen() const { return m_pCatalog->IsOpen() != FALSE; }
    SecuritySession& Security() { return m_security; }
    ICatalogSessionUi& Ui() { return m_ui; }
    ICatalogDocuments& Documents() { return m_documents; }

    // Whether errors and questions may be shown (batch and automation
    // sessions that are not interactive get errors instead).
    bool IsInteractive() const { return m_bInteractive; }
    void SetInteractive(bool b) { m_bInteractive = b; }
    // Whether an automation client drives the session.
    bool HasAutomationClient() const { return m_bAutomationClient; }
    void SetAutomationClient(bool b) { m_bAutomationClient = b; }

    bool IsDatabaseConnected() const { return m_bDatabaseConnected; }
    // Also marks the usage event of connecting (2) or disconnecting (3).
    void SetDatabaseConnected(bool b);
    const CString& GetCatalogPath() const { return m_strCatalogPath; }
    bool SkipsLogonDialog() const { return m_bSkipLogonDialog; }
    void SetSkipLogonDialog(bool b) { m_bSkipLogonDialog = b; }
    // The last automation open failed (read and cleared by the automation
    // object).
    bool LastAutomationOpenFailed() const { return m_bLastAutomationOpenFailed; }
    void ClearLastAutomationOpenFailed() { m_bLastAutomationOpenFailed = false; }
    // The last interactive open stopped at a logon that only a dialog could
    // have given, in a session without a user at the screen.
    bool LastOpenNeededLogon() const { return m_bLogonNeeded; }

    // ---- opening and closing ----
    // The interactive open: file step, logon, attach, completion. keepCurrent:
    // fail rather than close another open catalog; allowUpgrade: an older
    // catalog may be upgraded.
    BOOL OpenCatalogFile(const CString& path, BOOL bKeepCurrent, BOOL bAllowUpgrade);
    // The file step; bContinue 0 with TRUE: this catalog is open already.
    BOOL LoadCatalogFile(const CString& path, BOOL& bContinue, UINT& nMessageId, BOOL bKeepCurrent);
    BOOL CompleteCatalogOpen(CatalogLogonInfo& request, BOOL bConnect, BOOL bAllowUpgrade);
    // FALSE when a report refused to close.
    BOOL CloseCatalog(BOOL bNoAsk);
    BOOL UpgradeCatalogFormat(const CString& path, CatalogLogonInfo& request);
    BOOL VerifyHotFileLocations(BOOL bQuiet);
    void ShowCatalogName();
    static int ReadCatalogFileHeader(const CString& path, CatFileHeader* pHeader);
    // The catalog a report names through its link: the open one when it
    // accepts the report's stamp, else the link's target (found again when
    // it moved; the user is asked only for a report that is not a snapshot
    // and with bAllowSearch). bStampDiffers: the found catalog does not
    // accept the stamp.
    BOOL ResolveReportCatalog(InternalLink& link, const CTime& reportStamp, BOOL bSnapshot, CString& catalogPath,
                              BOOL& bStampDiffers, BOOL bAllowSearch);
    // The shell's export: opens the catalog, closing the open one first.
    BOOL OpenCatalog(const CString& path);
    // Catalog > Open and Catalog > Close.
    void OnCatalogOpen();
    void OnCatalogClose();
    // Catalog > New (no catalog open): the New Catalog dialog makes the
    // catalog, which becomes the open catalog. TRUE when one was made.
    BOOL OnCatalogNew();
    // The New Catalog dialog for the file at presetPath (empty: the user
    // names it), while no catalog is open; the catalog it makes becomes the
    // open catalog. TRUE when one was made.
    BOOL RunNewCatalog(const CString& presetPath);

    // ---- user class, logon and connection ----
    int GetConnectTimePolicy();
    BOOL ChangeUserProfile(CatalogLogonInfo& request, BOOL bConnect);
    void OnChangeUserClass();
    void ChangeSecuredUserClass();
    void OnConnectDatabase();
    void OnDisconnectDatabase();
    void OnChangePassword();

    // ---- distributed catalogs ----
    BOOL CheckMasterCatalogUpdate(BOOL bForce);
    int UpdateFromMasterCatalog(AtCatalogAdmin*& pAdmin, BOOL bForce);
    BOOL CreateDistributedCatalog();
    void OnCatalogUpdateFromMaster();

    // ---- automation and report opening ----
    // copyPath: VT_ERROR (DISP_E_PARAMNOTFOUND) when missing.
    BOOL OpenCatalogWithLogon(const CString& path, BOOL bKeepCurrent, const char* lpszUserClass,
                              const char* lpszUserClassPassword, const char* lpszDatabaseUserId,
                              const char* lpszDatabasePassword, const int* pnConnect, const VARIANT& copyPath);
    BOOL ChangeUserClassWithLogon(const char* lpszUserClass, const char* lpszUserClassPassword,
                                  const char* lpszDatabaseUserId, const char* lpszDatabasePassword, BOOL bConnect,
                                  const VARIANT& copyPath);
    BOOL CreateDistributedCatalogAt(CString path, BOOL& bCancelled);
    // Connects the open catalog's database for the active user class with
    // the database logon given (either may be empty: the class's stored
    // sign-on then stands in). FALSE with bIncomplete when texts are still
    // missing, else with the database layer's code of the failed attach.
    // The passwords are wiped once the attach is done.
    // Changes to the user class of that name (without regard to case) that
    // the security service grants the logged-on user, its password and
    // database sign-on from the catalog and the service. FALSE when the
    // service is not logged on, no catalog is open, no granted class has
    // the name or the change failed.
    BOOL ChangeToGrantedUserClass(const CString& name, BOOL bConnect);
    // Takes the catalog that was just made in Catalog() and left open as
    // the session's open catalog (as a catalog it opened).
    void TakeNewCatalog();
    BOOL ConnectDatabaseWithLogon(const char* lpszDatabaseUserId, const char* lpszDatabasePassword, BOOL& bIncomplete,
                                  int& nCode);

private:
    // The SQL environment's attachment and logon, kept while the class
    // changes so that a cancel can put it back.
    struct SavedEnvironment {
        bool bAttached = false;  // a database or a hot file was attached
        bool bConnected = false;
        BOOL bDatabaseRequested = FALSE;
        BOOL bHotFileRequested = FALSE;
        CString user, password;
    };
    struct LogonTexts {
        CString userClass, password, databaseUserId, databasePassword;
    };

    std::unique_ptr<CatalogLogonInfo> NewRequest();
    static LogonTexts TextsOf(const CatalogLogonInfo& request);
    std::unique_ptr<CatalogLogonInfo> RequestFromTexts(const LogonTexts& texts);
    void ApplyDialogAnswer(CatalogLogonInfo& request, const struct LogonDialogAnswer& answer);
    // The logon dialog; its show-at-every-open choice is kept (and written
    // to the preferences) after any OK, a refused one too.
    struct LogonDialogAnswer AskLogonDialog(const CatalogLogonInfo& request, int mode);
    void WriteOpenEvent(const CString& path, BYTE bStart);
    BOOL HasDatabaseObject();
    // The remembered state of the SQL environment, and putting it back.
    SavedEnvironment SaveAndDetachEnvironment();
    void RestoreEnvironment(const SavedEnvironment& saved);
    void DetachAttached();
    BOOL AskCatalogLogon(CatalogLogonInfo& request, BOOL& bConnect);
    BOOL SwitchToDistributedCopy(std::unique_ptr<CatalogLogonInfo>& pRequest);
    BOOL SwitchToDistributedCopyAt(CatalogLogonInfo& previous, const LogonTexts& texts, const CString& path,
                                   BOOL bConnect);
    BOOL MakeCopyAt(const CString& path, const CString& description);
    BOOL IsCreatorClassName(const CString& name) const;

    ICatalogSessionUi& m_ui;
    ICatalogDocuments& m_documents;
    std::unique_ptr<CatFile> m_pCatalog;
    SecuritySession m_security;
    bool m_bInteractive = true;
    bool m_bAutomationClient = false;
    bool m_bDatabaseConnected = false;
    bool m_bSkipLogonDialog = false;
    bool m_bLastAutomationOpenFailed = false;
    bool m_bLogonNeeded = false;
    CString m_strCatalogPath;
    CString m_strLastCatalogFolder;
};
