// The SQL environment: the program's connection to the database through the
// database-access layer. One main environment per process, created on first
// use (GetSqlEnvironment), attaches either the open catalog's database or the
// local-data engine, starts a transaction after every attach and renews it
// when its last statement ends, keeps the layer's feature answers, counts
// the open requests and turns every layer error into a message or an error
// object. Remote result-set environments, each with a connection of its own,
// serve statements that name their own code, connect text and logon.
//
// User names and passwords go to the layer as parameters of their own: they
// are never put into a connect text, a key or a log.
//
// The environment holds no lock: it lives on the user-interface thread. The
// layer serialises its own calls, so the value-fetch worker may run a
// statement through the same environment.
#pragma once

#include "Brannoc.h"
#include "CString.h"
#include "CollLists.h"
#include "wintypes.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class AtDBase;
class ConnectInfo;
class SqlEnvironment;

// Answers of HandleLayerError that ask for another attempt.
enum SqlRetryAnswer : int {
    SQL_RETRY_NONE = 0,
    SQL_RETRY_SESSION = 1,       // -89 with flag 2
    SQL_RETRY_SERVER = 2,        // -92 with flag 4
    SQL_RETRY_TRANSACTION = 3,   // -74, -66, -37, -8 with flag 8
    SQL_RETRY_CONNECTION = 4,    // -91, -90 with flag 0x10
    SQL_RETRY_BUSY = 5,          // -86 with flag 1, the user chose Retry
};

// Flags of HandleLayerError.
enum SqlErrorFlags : int {
    SQL_ERR_RETRY_BUSY = 0x01,
    SQL_ERR_RETRY_SESSION = 0x02,
    SQL_ERR_RETRY_SERVER = 0x04,
    SQL_ERR_RETRY_TRANSACTION = 0x08,
    SQL_ERR_RETRY_CONNECTION = 0x10,
    SQL_ERR_QUIET_CANCEL = 0x20,   // a cancelled statement is not reported
};

// The code Connect and AttachDatabase give when the environment is unusable.
constexpr int SQL_ENV_UNUSABLE = -130;

// A statement's way to its environment: the environment checked once, then
// trusted. Handles compare by environment.
class SqlEnvironmentHandle {
public:
    SqlEnvironmentHandle() = default;
    explicit SqlEnvironmentHandle(SqlEnvironment* p) : m_pEnvironment(p) {}

    SqlEnvironment* operator->() const;
    SqlEnvironment* Get() const { return m_pEnvironment; }
    bool IsEmpty() const { return m_pEnvironment == nullptr; }
    bool operator==(const SqlEnvironmentHandle& o) const { return m_pEnvironment == o.m_pEnvironment; }
    bool operator!=(const SqlEnvironmentHandle& o) const { return m_pEnvironment != o.m_pEnvironment; }

    // The one empty handle callers compare with.
    static const SqlEnvironmentHandle& Empty();

private:
    SqlEnvironment* m_pEnvironment = nullptr;
    mutable bool m_bValidated = false;
};

class SqlEnvironment {
public:
    // A main environment terminates the layer when it goes; a remote one
    // does not.
    SqlEnvironment(HWND hMainWindow, BOOL bMain);
    ~SqlEnvironment();
    SqlEnvironment(const SqlEnvironment&) = delete;
    SqlEnvironment& operator=(const SqlEnvironment&) = delete;

    // The layer's start (and the SQL log's): TRUE when the environment is
    // usable afterwards.
    BOOL Initialize();
    BOOL IsUsable() const { return m_bUsable; }
    void SetUsable(BOOL b) { m_bUsable = b; }

    // ---- attaching ----
    BOOL AttachDatabase(HWND hWnd, AtDBase* pDatabase, const char* lpszUser, const char* lpszPassword, int* pnCode,
                        BOOL bReport);
    BOOL AttachCatalogDatabase(HWND hWnd, BOOL bReport);
    BOOL AttachHotFile(BOOL bReport);
    BOOL ReattachHotFile();
    // Whatever is attached goes and the local-data engine takes its place
    // (a catalog of local data files needs no database connection); the
    // engine becomes what Reattach attaches.
    BOOL DetachToHotFile();
    void Detach(bool bKeepServerSession = false);
    void DetachDatabase();
    void DetachHotFile();
    BOOL Reattach(HWND hWnd, BOOL bReport);
    BOOL Connect(HWND hWnd, const ConnectInfo& info, const char* lpszUser, const char* lpszPassword, int* pnCode);
    BOOL TestConnection(const ConnectInfo& info, const char* lpszUser, const char* lpszPassword);
    // The connect text of a definition: host "!" physical, or the physical
    // text alone for a local host. User and password are never part of it.
    static CString ConnectTextOf(const ConnectInfo& info);

    // ---- logon state (what Reattach restores) ----
    void SetLogon(const char* lpszUser, const char* lpszPassword);
    void SetDatabaseRequest(BOOL bRequested, const char* lpszUser, const char* lpszPassword);
    void SetAttachRequests(BOOL bDatabase, BOOL bHotFile, const char* lpszUser, const char* lpszPassword);
    void GetLogonState(BOOL& bDatabase, BOOL& bHotFile, CString& user, CString& password) const;

    BOOL IsDatabaseAttached() const { return m_bDatabaseAttached; }
    BOOL IsHotFileAttached() const { return m_bHotFileAttached; }
    void SetDatabaseAttached(BOOL b) { m_bDatabaseAttached = b; }
    BrnSqlServer& GetServer() { return *m_pServer; }
    BOOL IsIdle() const { return m_nOpenRequests.load() == 0; }
    // A request counts from its prepare to its release. The count and the
    // transaction's renewal share one lock: a run on another thread (the
    // value-fetch worker) never starts a request between the idle check and
    // the commit that would close its cursor.
    void BeginRequest() {
        const std::lock_guard<std::recursive_mutex> lock(m_transactionMutex);
        ++m_nOpenRequests;
    }
    void EndRequest();
    int GetOpenRequestCount() const { return m_nOpenRequests.load(); }
    BOOL HasLoginError() const { return m_bLoginError; }

    // ---- features and transactions ----
    void ReadFeatures(const ConnectInfo& info);
    void ClearFeatures();
    // Index 1..6 the isolation levels, -2 the default level, 0 "levels not
    // selectable"; 0 for any other index.
    BOOL GetFeature(int nIndex) const;
    BOOL HasTransactionOption55() const { return m_features.option55 != 0; }
    BOOL GetFeature56() const { return m_features.feature56 != 0; }
    int GetCursorArgument() const { return m_features.cursorArgument; }
    int GetCursorArgument2() const { return m_features.cursorArgument2; }
    void SetIsolationOverride(int nLevel);
    void ClearIsolationOverride();
    // Commits (unless told not to) and starts the next transaction with the
    // isolation level in force. TRUE when the new transaction started.
    BOOL RenewTransaction(BOOL bSkipCommit, BOOL bReport);
    // Once the last request has ended: commits, starts the next transaction
    // and, when asked, detaches (under the governor's minimised connection
    // rule). FALSE, doing nothing, while any request is open.
    BOOL RenewTransactionIfIdle(BOOL bReport, BOOL bDetachAfter);
    // The option bytes the next transaction starts with.
    std::basic_string<BYTE> TransactionOptions() const;

    // ---- errors ----
    // Reports the layer's last failure (or answers a retry, by the flags):
    // a text out, or the error list when nobody may be asked, or the error
    // dialog. 0 or a SqlRetryAnswer.
    int HandleLayerError(int nFlags, CString* pText = nullptr, int* pnCode = nullptr, CString* pShortText = nullptr);
    // The explained text of the last layer failure; nothing is shown.
    void GetErrorText(CString& text);
    static UINT GetErrorMessageId(int nStatus);
    CObList& GetErrorList() { return m_errors; }
    void DeleteErrors();
    // While set, the database's refusals are collected into the error list
    // even for an interactive user, for a caller that shows them itself
    // (the query dialog's check of a typed statement).
    void SetCollectingErrors(BOOL bCollect) { m_bCollectingErrors = bCollect; }
    BOOL IsCollectingErrors() const { return m_bCollectingErrors; }

    // ---- remote result sets ----
    static SqlEnvironment* AcquireRemoteEnvironment(const char* lpszCode, const char* lpszConnect,
                                                    const char* lpszUser, const char* lpszPassword);
    static void ReleaseRemoteEnvironment(const char* lpszCode, const char* lpszConnect, const char* lpszUser,
                                         const char* lpszPassword);
    static size_t GetRemoteEnvironmentCount();
    // Deletes every remote environment (process end).
    static void DestroyRemoteEnvironments();

private:
    struct Features {
        signed char option55 = 0;
        signed char feature56 = 0;
        signed char cursorArgument = 0;
        signed char levels[6] = {};
        signed char levelMinus2 = 0;
        signed char selectable = 0;
        signed char feature29 = 0;
        signed char cursorArgument2 = 0;
    };
    void ReportLayerError(int nStatus, int nFlags, CString* pText, int* pnCode, CString* pShortText);

    std::unique_ptr<BrnSqlServer> m_pServer;
    HWND m_hMainWindow;
    BOOL m_bMain;
    int m_nIsolationOverride = -1;
    BOOL m_bOverrideActive = FALSE;
    BOOL m_bUsable = FALSE;
    BOOL m_bDatabaseAttached = FALSE;
    BOOL m_bHotFileAttached = FALSE;
    std::atomic<int> m_nOpenRequests{0};
    std::recursive_mutex m_transactionMutex;
    BOOL m_bLoginError = FALSE;
    BOOL m_bReporting = FALSE;
    BOOL m_bCollectingErrors = FALSE;
    BOOL m_bHotFileRequested = FALSE;
    BOOL m_bDatabaseRequested = FALSE;
    CString m_user;
    CString m_password;
    Features m_features;
    CObList m_errors;
    int m_nUsers = -1;  // users of a remote environment; -1 for the main one

    friend class SqlEnvironmentRegistry;
};

// The main environment: created on first use; the empty handle when it
// cannot be made or is unusable (the first call then shows why and closes
// the main window).
SqlEnvironmentHandle GetSqlEnvironment();
// Application end: every remote environment, then the main one.
void DestroySqlEnvironment();
// TRUE once the unusable environment's message was shown.
BOOL SqlEnvironmentFailureShown();
