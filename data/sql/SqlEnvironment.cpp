/*
 * Attaches the process to a database or to the local-data engine through BrnSqlServer and keeps a
 * transaction open on that connection. AttachDatabase and AttachHotFile choose a definition, and
 * Connect attaches it, reads the feature answers and starts the first transaction.
 * RenewTransaction later commits and starts the next one, sharing a mutex with the count of open
 * requests. Failures of these steps go through HandleLayerError, which answers a retry or passes
 * them to ReportLayerError. The main environment is made on first use and has to go last, because
 * its destructor terminates the layer; remote environments are shared by key and counted by their
 * users.
 */
#include "data/sql/SqlEnvironment.h"

#include "EnvHelpers.h"
#include "ZelStatusBar.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "catalog/metareader/ConnectInfo.h"
#include "catalog/model/AtMeta.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"
#include "data/sql/Definitions.h"
#include "data/sql/SqlEnvironmentHost.h"
#include "data/sql/SqlLog.h"
#include "data/sql/SqlRowSpill.h"

#include <atomic>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

namespace {

// The record under which the local-data engine is attached.
constexpr const char* kLocalEngineName = "SQL-Environment";
// Also the code by which TestConnection recognises a local definition, which it checks by its
// folder instead of connecting.
constexpr const char* kLocalEngineCode = "QS";
constexpr const char* kRemoteNamePrefix = "REMOTERESULTSET-";

// A wait cursor for one scope.
class WaitCursor {
public:
    // The scope's end restores the cursor on every return path, so the methods below can leave
    // early without a call of their own.
    WaitCursor() { BeginWaitCursor(); }
    ~WaitCursor() { EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The failures HandleLayerError answers with SQL_RETRY_TRANSACTION. RenewTransaction reacts to
// that answer with a rollback and goes on to a new transaction instead of giving up the
// connection.
bool IsRollbackRetry(int nStatus) {
    return nStatus == BRN_ERR_TRANSACTION_ABORTED || nStatus == BRN_ERR_LOCK_TIMEOUT ||
           nStatus == BRN_ERR_SERIALIZATION || nStatus == BRN_ERR_DEADLOCK;
}

// Compares with regard to case; a null code counts as the empty string.
bool IsCodeOneOf(const char* code, std::initializer_list<const char*> codes) {
    for (const char* c : codes)
        if (std::strcmp(code != nullptr ? code : "", c) == 0) return true;
    return false;
}

// Turns an empty text into null, so that null and "" reach the layer as the same value.
const char* OrNull(const char* s) { return s != nullptr && *s != '\0' ? s : nullptr; }

// The key of a remote environment: its four strings, kept apart (a password
// is never joined into a text).
using RemoteKey = std::tuple<std::string, std::string, std::string, std::string>;

// Null and "" give the same key, so a caller may release with either. As the four parts stay
// separate, code "A" with connect text "BC" never meets code "AB" with connect text "C".
RemoteKey MakeKey(const char* code, const char* connect, const char* user, const char* password) {
    auto s = [](const char* p) { return std::string(p != nullptr ? p : ""); };
    return RemoteKey(s(code), s(connect), s(user), s(password));
}

// Owned here: GetSqlEnvironment sets it once and DestroySqlEnvironment deletes it. It stays set
// after a failed start, so that the start is not tried again on each call.
SqlEnvironment* g_pMain = nullptr;
BOOL g_bFailureShown = FALSE;
// Names remote environments apart; the value-fetch worker may attach one too.
std::atomic<int> g_nRemoteCounter{0};

}  // namespace

// The environments of the process: every live one, and the remote
// result-set environments by their strings.
class SqlEnvironmentRegistry {
public:
    // The constructor adds and the destructor removes an environment; SqlEnvironmentHandle checks
    // its pointer against this set. The set is built on first use and so does not depend on the
    // order in which other static objects are made.
    static std::set<const SqlEnvironment*>& Live() {
        static std::set<const SqlEnvironment*> live;
        return live;
    }
    // Owns its environments through plain pointers: an entry has to be erased and its environment
    // deleted together, as ReleaseRemoteEnvironment and DestroyRemoteEnvironments do.
    static std::map<RemoteKey, SqlEnvironment*>& Remote() {
        static std::map<RemoteKey, SqlEnvironment*> map;
        return map;
    }
};

// ---------------------------------------------------------------------------
// Handle
// ---------------------------------------------------------------------------

SqlEnvironment* SqlEnvironmentHandle::operator->() const {
    // Null is never in the live set, so using the empty handle throws here too. The result is kept
    // per handle and copied with it, which is why a copy of a checked handle does not search the
    // set again.
    if (!m_bValidated) {
        // The environment must still be one the process knows.
        if (SqlEnvironmentRegistry::Live().count(m_pEnvironment) == 0) AfxThrowInvalidArgException();
        m_bValidated = true;
    }
    return m_pEnvironment;
}

const SqlEnvironmentHandle& SqlEnvironmentHandle::Empty() {
    static const SqlEnvironmentHandle empty;
    return empty;
}

// ---------------------------------------------------------------------------
// Construction and start
// ---------------------------------------------------------------------------

SqlEnvironment::SqlEnvironment(HWND hMainWindow, BOOL bMain)
    : m_pServer(std::make_unique<BrnSqlServer>(hMainWindow)), m_hMainWindow(hMainWindow), m_bMain(bMain) {
    SqlEnvironmentRegistry::Live().insert(this);
    // Rows a statement reads ahead for another on the same connection go to
    // paged memory under the result-memory preferences of the moment.
    m_pServer->SetRowSpill([] { return std::make_unique<SqlRowSpill>(ResultMemorySettings::Read()); });
}

// The order counts: the connection is detached while the layer still runs, and the layer is
// terminated last, by the main environment alone.
SqlEnvironment::~SqlEnvironment() {
    SqlEnvironmentRegistry::Live().erase(this);
    Detach();
    DeleteErrors();
    if (m_bMain) m_pServer->Terminate();
}

BOOL SqlEnvironment::Initialize() {
    WaitCursor wait;
    long mustReport = 0;
    const long status = m_pServer->Initialize(&mustReport, ZelGetProductIniPath().c_str());
    if (status == BRN_INIT_READY) {
        // A start can succeed and still have something to report; the environment then stays
        // unusable, as m_bUsable is set only when there is nothing to report.
        if (mustReport != 0) HandleLayerError(0);
        else m_bUsable = TRUE;
    } else {
        // Statuses 2 to 12 have consecutive texts: status 5 gives IDS_DB_LAYER_START_2 + 3. Those
        // text ids must therefore stay in sequence; any other status takes the general text.
        const UINT reason = status >= 2 && status <= 12 ? IDS_DB_LAYER_START_2 + static_cast<UINT>(status - 2)
                                                        : IDS_DB_LAYER_START_OTHER;
        ZelMessageBoxById(IDS_DB_LAYER_START_FAILED, MB_OK | MB_ICONSTOP, ZelGetString(reason));
        m_bUsable = FALSE;
    }
    if (m_bMain) SqlLogStart();
    return m_bUsable;
}

// ---------------------------------------------------------------------------
// Attaching
// ---------------------------------------------------------------------------

CString SqlEnvironment::ConnectTextOf(const ConnectInfo& info) {
    // Host "SRV" with physical "SALES" gives "SRV!SALES"; host "local", in any case, gives
    // "SALES". An empty host is not treated as local and keeps the "!".
    const CString host = info.GetHost();
    if (host.CompareNoCase("LOCAL") == 0) return info.GetPhysical();
    return host + "!" + info.GetPhysical();
}

// Replaces whatever is attached with the given definition. It sets neither m_bDatabaseAttached nor
// m_bHotFileAttached: the caller knows which kind it asked for and sets the flag after success.
BOOL SqlEnvironment::Connect(HWND hWnd, const ConnectInfo& info, const char* lpszUser, const char* lpszPassword,
                             int* pnCode) {
    int dummy = 0;
    if (pnCode == nullptr) pnCode = &dummy;
    // Tested before Detach, so an unusable environment is left as it was.
    if (!m_bUsable) {
        *pnCode = SQL_ENV_UNUSABLE;
        return FALSE;
    }
    WaitCursor wait;
    Detach();
    const CString connect = ConnectTextOf(info);
    if (std::strcmp(info.GetLogical(), kLocalEngineName) != 0) ZelGetStatusBar()->ShowMessageId(IDS_STATUS_CONNECTING);
    // The window that asks for a logon, when it is not the main window.
    BYTE options[2 + sizeof(HWND)] = {1, 56};
    int optionLength = 0;
    // Two leading bytes, then the raw bytes of the window handle: with an 8-byte handle the block
    // is 10 bytes long. It is copied with memcpy because offset 2 is not aligned for a handle. For
    // the main window or none, the length stays 0 and no block is passed.
    if (hWnd != nullptr && hWnd != m_hMainWindow) {
        std::memcpy(options + 2, &hWnd, sizeof(HWND));
        optionLength = static_cast<int>(sizeof options);
    }
    BOOL bResult = FALSE;
    for (int attempt = 1;; ++attempt) {
        // Limits the loop to five attempts. The first four let HandleLayerError answer a retry for
        // a busy server or a lost connection; the fifth passes no flags, so the failure is
        // reported, the answer is SQL_RETRY_NONE and the loop ends.
        const int nFlags = attempt <= 4 ? SQL_ERR_RETRY_BUSY | SQL_ERR_RETRY_CONNECTION : 0;
        const int rc = m_pServer->AttachDirect(info.GetLogical(), connect, OrNull(lpszUser), OrNull(lpszPassword),
                                               info.GetCode(), 0, optionLength, optionLength ? options : nullptr,
                                               GetSqlEnvironmentHost()->GetAuditCallback());
        if (rc >= 0) {
            *pnCode = 0;
            // The features come first, because TransactionOptions reads one of them for the
            // transaction started next. There is nothing to commit on a new connection, hence the
            // skipped commit.
            ReadFeatures(info);
            bResult = RenewTransaction(TRUE, TRUE);
            break;
        }
        // Passing pnCode leaves a refused logon and a database that was not found to the caller,
        // which gets the code and no message. A retry answer returns before the code is written.
        const int answer = HandleLayerError(nFlags, nullptr, pnCode, nullptr);
        if (!m_bLoginError) Detach();
        if (answer == SQL_RETRY_NONE) break;
    }
    ZelGetStatusBar()->ShowMessageId(0);
    return bResult;
}

namespace {

// Without a definition of its own the database cannot contradict this computer's entry, so the
// answer is FALSE and the entry found is used.
BOOL NamesOtherDatabase(const ConnectInfo& computer, AtDBase& database) {
    const std::unique_ptr<ConnectInfo> pOwn(CreateConnectInfo(database));
    return pOwn && computer.NamesOtherDatabase(*pOwn);
}

}  // namespace

// Attaches the given database, or the local-data engine when there is none. bReport does not
// control messages: it decides whether a successful attach, with its logon, becomes the request
// that Reattach follows.
BOOL SqlEnvironment::AttachDatabase(HWND hWnd, AtDBase* pDatabase, const char* lpszUser, const char* lpszPassword,
                                    int* pnCode, BOOL bReport) {
    int dummy = 0;
    if (pnCode == nullptr) pnCode = &dummy;
    ClearFeatures();
    if (!m_bUsable) {
        *pnCode = SQL_ENV_UNUSABLE;
        return FALSE;
    }
    Detach();
    if (pDatabase == nullptr) return AttachHotFile(bReport);
    // The definition: an override the caller set, else the registry's entry
    // of the database's name, else the one the database carries.
    std::unique_ptr<ConnectInfo> pInfo;
    const CString override = GetDefinitionOverride();
    if (!override.IsEmpty()) {
        // A parsed override has an empty logical name, so the record is built again under the
        // database's own name. SetDefinition then writes it to the database.
        pInfo = ParseDefinitionString(override);
        pInfo = std::make_unique<ConnectInfo>(pDatabase->GetName(), pInfo->GetPhysical(), pInfo->GetHost(),
                                              pInfo->GetCode(), pInfo->GetSecurity());
        SetDefinition(*pDatabase, *pInfo);
    } else if (auto pFound = FindDefinition(pDatabase->GetName()); pFound && !NamesOtherDatabase(*pFound, *pDatabase)) {
        pInfo = std::move(pFound);
        SetDefinition(*pDatabase, *pInfo);
    } else if (pFound) {
        // This computer's definition of the name reaches another database
        // than the catalog's (another engine, file or server): the user
        // did not choose it when the catalog opened, so the database's own
        // definition connects, never the other database.
        pInfo.reset(CreateConnectInfo(*pDatabase));
    } else {
        pInfo.reset(CreateConnectInfo(*pDatabase));
        // The registry is shared by every user of the machine: the database's
        // own definition joins it only with the user's consent.
        if (pInfo && GetSqlEnvironmentHost()->ConsentToRegisterDefinition(*pInfo))
            AddDefinitionFromConnectInfo(*pInfo);
    }
    if (!pInfo) {
        *pnCode = BRN_ERR_BAD_ARGUMENT;
        return FALSE;
    }
    // Only ReportLayerError rewrites this flag. Left over from an earlier refusal, it would
    // outlast a successful Connect, and the check below would detach the new connection.
    m_bLoginError = FALSE;
    BOOL bResult = Connect(hWnd, *pInfo, lpszUser, lpszPassword, pnCode);
    if (bResult) {
        ZelGetStatusBar()->ShowMessageId(IDS_STATUS_DATABASE_ATTACHED);
        m_bDatabaseAttached = TRUE;
        GetSqlEnvironmentHost()->SetDatabaseConnected(TRUE);
    }
    // A refused logon ends here, before the request is recorded, so Reattach keeps following the
    // last attach that succeeded.
    if (m_bLoginError) {
        DetachDatabase();
        Detach();
        return FALSE;
    }
    if (bResult && bReport) SetDatabaseRequest(TRUE, lpszUser, lpszPassword);
    return bResult;
}

// Attaches with the stored logon. With no catalog database, the null pointer makes AttachDatabase
// take the local-data engine.
BOOL SqlEnvironment::AttachCatalogDatabase(HWND hWnd, BOOL bReport) {
    AtDBase* pDatabase = GetSqlEnvironmentHost()->GetCatalogDatabase();
    int code = 0;
    return AttachDatabase(hWnd, pDatabase, OrNull(m_user), OrNull(m_password), &code, bReport);
}

BOOL SqlEnvironment::AttachHotFile(BOOL bReport) {
    if (m_bDatabaseAttached) return TRUE;  // that connection serves
    const ConnectInfo record(kLocalEngineName, "", "", kLocalEngineCode, "");
    for (;;) {
        int code = 0;
        // Connect detaches first, so calling this while the engine is already attached gives a new
        // connection and a new transaction.
        m_bHotFileAttached = Connect(nullptr, record, "", "", &code);
        if (m_bHotFileAttached) {
            if (bReport) SetDatabaseRequest(FALSE, nullptr, nullptr);
            break;
        }
        if (HandleLayerError(SQL_ERR_RETRY_BUSY | SQL_ERR_RETRY_CONNECTION) == SQL_RETRY_NONE) break;
    }
    return m_bHotFileAttached;
}

// Detach has to come first: with m_bDatabaseAttached still set, AttachHotFile would return TRUE at
// once and leave the database connected.
BOOL SqlEnvironment::ReattachHotFile() {
    Detach();
    return AttachHotFile(TRUE);
}

BOOL SqlEnvironment::DetachToHotFile() {
    Detach();
    // Reported: the engine becomes the request Reattach follows.
    return AttachHotFile(TRUE);
}

void SqlEnvironment::Detach(bool bKeepServerSession) {
    // The layer's own state is asked as well, since Connect may have attached before a caller set
    // either flag. With nothing attached the layer is not called, so a second Detach only clears
    // the flags and features again.
    if (m_bDatabaseAttached || m_bHotFileAttached || m_pServer->IsAttached()) m_pServer->Detach(bKeepServerSession);
    m_bDatabaseAttached = FALSE;
    m_bHotFileAttached = FALSE;
    ClearFeatures();
}

void SqlEnvironment::DetachDatabase() {
    if (m_bDatabaseAttached) {
        WaitCursor wait;
        // For a catalog database with code "SY" the layer is asked to keep the server session.
        Detach(GetSqlEnvironmentHost()->GetCatalogDatabaseCode() == "SY");
        m_bDatabaseAttached = FALSE;
    }
    ZelGetStatusBar()->ShowMessageId(0);
}

void SqlEnvironment::DetachHotFile() {
    if (!m_bHotFileAttached) return;
    WaitCursor wait;
    Detach();
    m_bHotFileAttached = FALSE;
}

// Follows the recorded request, not what is attached at the moment; the database has precedence
// when both are requested. Without a request nothing is attached and the answer is FALSE.
BOOL SqlEnvironment::Reattach(HWND hWnd, BOOL bReport) {
    if (m_bDatabaseRequested) return AttachCatalogDatabase(hWnd, bReport);
    if (m_bHotFileRequested) return AttachHotFile(bReport);
    return FALSE;
}

// Tries a definition on this environment's own connection, so what was attached is lost on the way
// and has to be attached again at the end. The state is noted first because Connect and Detach
// clear both flags.
BOOL SqlEnvironment::TestConnection(const ConnectInfo& info, const char* lpszUser, const char* lpszPassword) {
    WaitCursor wait;
    const BOOL bHadDatabase = m_bDatabaseAttached, bHadHotFile = m_bHotFileAttached;
    BOOL bResult = FALSE;
    if (std::strcmp(info.GetCode(), kLocalEngineCode) == 0) {
        bResult = CheckLocalDefinition(info, TRUE);
    } else {
        // Level 0 is an active override that adds no isolation option, so the test's transaction
        // does not take the governor's level.
        SetIsolationOverride(0);
        int code = 0;
        bResult = Connect(GetSqlEnvironmentHost()->GetMainWindow(), info, lpszUser, lpszPassword, &code);
        if (bResult) {
            m_bDatabaseAttached = TRUE;
            ZelMessageBoxById(IDS_DATABASE_CONNECTED, MB_OK | MB_ICONINFORMATION, info.GetLogical());
            Detach();
        } else if (code == BRN_ERR_LOGIN) {
            ZelMessageBoxById(IDS_LOGON_REFUSED, MB_OK | MB_ICONSTOP);
        } else if (code == BRN_ERR_DATABASE_NOT_FOUND) {
            ZelMessageBoxById(IDS_DATABASE_NOT_FOUND, MB_OK | MB_ICONSTOP);
        }
        ClearIsolationOverride();
    }
    // Both ways back pass FALSE, so the test does not change the recorded request. When the
    // database cannot be attached again, the host is told that it is no longer connected.
    if (bHadHotFile) {
        AttachHotFile(FALSE);
    } else if (bHadDatabase) {
        if (!Reattach(GetSqlEnvironmentHost()->GetMainWindow(), FALSE) &&
            GetSqlEnvironmentHost()->IsDatabaseConnected())
            GetSqlEnvironmentHost()->SetDatabaseConnected(FALSE);
    }
    return bResult;
}

// ---------------------------------------------------------------------------
// Logon state
// ---------------------------------------------------------------------------

void SqlEnvironment::SetLogon(const char* lpszUser, const char* lpszPassword) {
    m_user = lpszUser != nullptr ? lpszUser : "";
    m_password = lpszPassword != nullptr ? lpszPassword : "";
}

// Makes the two requests exclusive: asking for the database drops the local engine and the
// reverse. The logon is replaced as well, so a reported attach of the local engine, which passes
// nulls, clears the stored user and password. SetAttachRequests sets the two flags independently.
void SqlEnvironment::SetDatabaseRequest(BOOL bRequested, const char* lpszUser, const char* lpszPassword) {
    m_bDatabaseRequested = bRequested;
    m_bHotFileRequested = !bRequested;
    SetLogon(lpszUser, lpszPassword);
}

void SqlEnvironment::SetAttachRequests(BOOL bDatabase, BOOL bHotFile, const char* lpszUser, const char* lpszPassword) {
    m_bDatabaseRequested = bDatabase;
    m_bHotFileRequested = bHotFile;
    SetLogon(lpszUser, lpszPassword);
}

void SqlEnvironment::GetLogonState(BOOL& bDatabase, BOOL& bHotFile, CString& user, CString& password) const {
    bDatabase = m_bDatabaseRequested;
    bHotFile = m_bHotFileRequested;
    user = m_user;
    password = m_password;
}

void SqlEnvironment::EndRequest() {
    const std::lock_guard<std::recursive_mutex> lock(m_transactionMutex);
    // The count never goes below zero. RenewTransaction sets it to 0 even with requests open: if
    // two were open, their later ends find 0 and leave it, where a plain decrement would give -2
    // and IsIdle, which tests for exactly 0, would fail.
    int n = m_nOpenRequests.load();
    while (n > 0 && !m_nOpenRequests.compare_exchange_weak(n, n - 1)) {
    }
}

// ---------------------------------------------------------------------------
// Features and transactions
// ---------------------------------------------------------------------------

void SqlEnvironment::ReadFeatures(const ConnectInfo& info) {
    // The order is a contract with the assignments below: answer i belongs to id i. Ids 1 to 5 and
    // 17 stand at positions 3 to 8 and fill levels[0] to levels[5], so id 17 is what GetFeature(6)
    // reads. A new id belongs at the end, with the count passed to Features raised.
    static const BYTE kIds[13] = {55, 56, 45, 1, 2, 3, 4, 5, 17, 46, 44, 29, 72};
    auto* pIds = static_cast<BYTE*>(m_pServer->BrnServAlloc(sizeof kIds, 1));
    auto* pAnswers = static_cast<signed char*>(m_pServer->BrnServAlloc(sizeof kIds, 1));
    if (pIds != nullptr && pAnswers != nullptr) {
        std::memcpy(pIds, kIds, sizeof kIds);
        // A result above zero leaves m_features as it is, which after the Detach in Connect means
        // all zero.
        if (m_pServer->Features(13, pIds, pAnswers) <= 0) {
            Features f;
            f.option55 = pAnswers[0];
            f.feature56 = pAnswers[1];
            f.cursorArgument = pAnswers[2];
            for (int i = 0; i < 6; ++i) f.levels[i] = pAnswers[3 + i];
            f.levelMinus2 = pAnswers[9];
            f.selectable = pAnswers[10];
            f.feature29 = pAnswers[11];
            f.cursorArgument2 = pAnswers[12];
            // Typed SQL passes through natively on these databases whatever
            // the layer says.
            if (IsCodeOneOf(info.GetCode(), {"DB", "PX", "BT"})) f.feature56 = 1;
            m_features = f;
        }
    }
    // Each block is freed by itself, because one allocation may have succeeded where the other
    // failed. Both must go back through the layer that allocated them.
    if (pIds != nullptr) m_pServer->BrnServFree(pIds);
    if (pAnswers != nullptr) m_pServer->BrnServFree(pAnswers);
}

void SqlEnvironment::ClearFeatures() { m_features = Features(); }

BOOL SqlEnvironment::GetFeature(int nIndex) const {
    const bool selectable = m_features.selectable != 0;
    // Index 0 asks the reverse question, so it is TRUE when levels cannot be selected, also after
    // ClearFeatures. For the other indexes a level counts only when levels are selectable at all.
    if (nIndex == 0) return selectable ? FALSE : TRUE;
    if (!selectable) return FALSE;
    if (nIndex >= 1 && nIndex <= 6) return m_features.levels[nIndex - 1] != 0 ? TRUE : FALSE;
    if (nIndex == -2) return m_features.levelMinus2 != 0 ? TRUE : FALSE;
    return FALSE;
}

void SqlEnvironment::SetIsolationOverride(int nLevel) {
    // A level outside -2 to 6 is ignored and an earlier override stays in force.
    if (nLevel < -2 || nLevel > 6) return;
    m_nIsolationOverride = nLevel;
    m_bOverrideActive = TRUE;
}

void SqlEnvironment::ClearIsolationOverride() {
    // The flag, not the value, ends the override: -1 is itself accepted by SetIsolationOverride
    // and then means no isolation option, whatever the governor says.
    m_nIsolationOverride = -1;
    m_bOverrideActive = FALSE;
}

std::basic_string<BYTE> SqlEnvironment::TransactionOptions() const {
    int level = -1;
    if (m_bOverrideActive) {
        level = m_nIsolationOverride;
    } else {
        DWORD v = 0;
        // The governor's number is read as a signed 16-bit value, so 65534 becomes -2, the default
        // level.
        if (GetSqlEnvironmentHost()->GetGovernorNumber(25, v)) level = static_cast<SHORT>(static_cast<WORD>(v));
    }
    std::basic_string<BYTE> options = {BRN_TOPT_BEGIN, BRN_TOPT_READ_WRITE};
    // Level 3 adds BRN_TOPT_ISOLATION and BRN_TOPT_LEVEL_BASE + 2, while -2 adds a single byte.
    // Levels -1 and 0 add nothing, which leaves the isolation option out of the transaction's
    // start.
    if (level == -2) {
        options.push_back(BRN_TOPT_DEFAULT_LEVEL);
    } else if (level >= 1 && level <= 6) {
        options.push_back(BRN_TOPT_ISOLATION);
        options.push_back(static_cast<BYTE>(BRN_TOPT_LEVEL_BASE + level - 1));
    }
    if (HasTransactionOption55()) options.push_back(BRN_TOPT_55);
    return options;
}

// TRUE says that no request was open, not that the renewal succeeded. The lock is held from the
// idle check through the renewal; RenewTransaction takes it again, which is why the mutex is
// recursive.
BOOL SqlEnvironment::RenewTransactionIfIdle(BOOL bReport, BOOL bDetachAfter) {
    const std::lock_guard<std::recursive_mutex> lock(m_transactionMutex);
    if (!IsIdle()) return FALSE;
    RenewTransaction(FALSE, bReport);
    if (bDetachAfter) Detach();
    return TRUE;
}

BOOL SqlEnvironment::RenewTransaction(BOOL bSkipCommit, BOOL bReport) {
    const std::lock_guard<std::recursive_mutex> lock(m_transactionMutex);
    if (!bSkipCommit) {
        const BOOL isSY = GetSqlEnvironmentHost()->GetCatalogDatabaseCode() == "SY";
        if (m_pServer->CommitTrans(0, isSY) < 0) {
            bool failed = true;
            // Aborted, deadlocked, timed-out and serialization failures can be cleared by a
            // rollback, after which a new transaction starts on the same connection. The rollback
            // may itself fail with one of these statuses and still count as cleared. Without
            // bReport this way is not tried, and a failed commit goes straight to the detach
            // below.
            if (bReport && HandleLayerError(SQL_ERR_RETRY_TRANSACTION) == SQL_RETRY_TRANSACTION) {
                if (m_pServer->RollbackTrans(0, 0) >= 0 ||
                    HandleLayerError(SQL_ERR_RETRY_TRANSACTION) == SQL_RETRY_TRANSACTION)
                    failed = false;
            }
            // The connection is given up here, so on FALSE from this point the environment is
            // detached and its features are cleared.
            if (failed) {
                m_pServer->RollbackTrans(0, 0);
                Detach();
                m_nOpenRequests = 0;
                return FALSE;
            }
        }
    }
    const std::basic_string<BYTE> options = TransactionOptions();
    auto* pBytes = static_cast<BYTE*>(m_pServer->BrnServAlloc(options.size(), 1));
    auto* pBlock = static_cast<SqlTeb*>(m_pServer->BrnServAlloc(sizeof(SqlTeb), 1));
    // Stands when an allocation fails, so that StartTrans is skipped and the renewal counts as
    // failed.
    int status = BRN_ERR_NO_MEMORY;
    if (pBytes != nullptr && pBlock != nullptr) {
        std::memcpy(pBytes, options.data(), options.size());
        pBlock->reserved = 0;
        pBlock->optionLength = static_cast<LONG>(options.size());
        pBlock->options = pBytes;
        status = m_pServer->StartTrans(1, pBlock);
    }
    if (pBytes != nullptr) m_pServer->BrnServFree(pBytes);
    if (pBlock != nullptr) m_pServer->BrnServFree(pBlock);
    // Set whether or not the start succeeded: requests of the ended transaction no longer count.
    m_nOpenRequests = 0;
    if (status >= 0) return TRUE;
    if (bReport) HandleLayerError(0);
    return FALSE;
}

// ---------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------

UINT SqlEnvironment::GetErrorMessageId(int nStatus) {
    switch (nStatus) {
    case BRN_ERR_NOT_SUPPORTED: return IDS_DB_NOT_SUPPORTED;
    case BRN_ERR_NOT_INITIALIZED:
    case BRN_ERR_BAD_HANDLE:
    case BRN_ERR_BAD_ARGUMENT:
    case BRN_ERR_SEQUENCE:
    case BRN_ERR_NO_MEMORY: return IDS_DB_LAYER_UNUSABLE;
    case BRN_ERR_DISK_FULL: return IDS_DB_DISK_FULL;
    // Whatever the server or the client library said, the reason is named.
    case BRN_ERR_CONNECTION_LOST: return IDS_DB_CONNECTION_LOST;
    default: return 0;
    }
}

// Turns the layer's last status into a retry answer or a report. A retry is answered only if the
// caller passed its flag, and then silently; otherwise the failure is reported and the answer is
// SQL_RETRY_NONE.
int SqlEnvironment::HandleLayerError(int nFlags, CString* pText, int* pnCode, CString* pShortText) {
    const int status = m_pServer->GetLastStatus();
    ISqlEnvironmentHost* pHost = GetSqlEnvironmentHost();
    // Done before any retry or early return, so the host learns of a lost connection even when the
    // caller tries again.
    if (status == BRN_ERR_CONNECTION_LOST || status == BRN_ERR_SERVER_UNREACHABLE) pHost->SetDatabaseConnected(FALSE);
    // Retry answers, only when asked for by a flag besides the quiet one.
    if ((nFlags & ~SQL_ERR_QUIET_CANCEL) != 0) {
        if (status == -92 && (nFlags & SQL_ERR_RETRY_SERVER)) return SQL_RETRY_SERVER;
        if ((status == BRN_ERR_SERVER_UNREACHABLE || status == BRN_ERR_CONNECTION_LOST) &&
            (nFlags & SQL_ERR_RETRY_CONNECTION))
            return SQL_RETRY_CONNECTION;
        if (status == -89 && (nFlags & SQL_ERR_RETRY_SESSION)) return SQL_RETRY_SESSION;
        if (IsRollbackRetry(status) && (nFlags & SQL_ERR_RETRY_TRANSACTION)) return SQL_RETRY_TRANSACTION;
        // The user is asked only in an interactive run that is not a batch run. Otherwise an error
        // object without text goes to the list and the caller gets no retry, so an unattended run
        // does not wait for an answer.
        if (status == BRN_ERR_BUSY && (nFlags & SQL_ERR_RETRY_BUSY)) {
            if (pHost->IsInteractive() && !pHost->IsBatchRun())
                return ZelMessageBoxById(IDS_DB_BUSY_RETRY, MB_RETRYCANCEL | MB_ICONSTOP) == IDRETRY ? SQL_RETRY_BUSY
                                                                                                 : SQL_RETRY_NONE;
            QueryExeError* pError = new QueryBrnError(status, "", "");
            AddErrorUnlessDuplicate(m_errors, pError);
            return SQL_RETRY_NONE;
        }
    }
    // A report under way drops a nested one, unless its text was asked for.
    if (m_bReporting && pText == nullptr && (pnCode == nullptr || status != BRN_ERR_DATABASE_NOT_FOUND) &&
        !m_bLoginError)
        return SQL_RETRY_NONE;
    ReportLayerError(status, nFlags, pText, pnCode, pShortText);
    return SQL_RETRY_NONE;
}

void SqlEnvironment::ReportLayerError(int nStatus, int nFlags, CString* pText, int* pnCode, CString* pShortText) {
    m_bReporting = TRUE;
    m_bLoginError = nStatus == BRN_ERR_LOGIN ? TRUE : FALSE;
    if (pnCode != nullptr) *pnCode = nStatus;
    CString details(ZelInsertTexts(ZelGetString(IDS_DB_STATUS_DETAILS), std::to_string(nStatus).c_str()).c_str());
    CString shortText;
    char line[2048];
    bool any = false;
    // Explain gives one line per call until none is left. The details collect every line, while
    // the short text keeps only the last one.
    while (m_pServer->Explain(line, sizeof line) > 0) {
        details += "\r\n";
        details += line;
        shortText = line;
        any = true;
    }
    if (!any) details += CString("\r\n") + ZelGetString(IDS_DB_NO_EXPLANATION);
    if (shortText.IsEmpty()) shortText = ZelGetString(IDS_DB_ERROR);
    // The short text is settled by overwriting, so the order decides: a refused logon wins over
    // the status's own text, which wins over the layer's last line, which wins over the general
    // text.
    if (const UINT id = GetErrorMessageId(nStatus); id != 0) {
        std::string text = ZelGetString(id);
        ZelReplaceProductPlaceholders(text);
        shortText = text.c_str();
    }
    if (m_bLoginError) shortText = ZelGetString(IDS_LOGON_REFUSED);
    // From here on Connect refuses this environment, and GetSqlEnvironment gives out the empty
    // handle if it is the main one.
    if (nStatus == BRN_ERR_NOT_INITIALIZED) m_bUsable = FALSE;

    ISqlEnvironmentHost* pHost = GetSqlEnvironmentHost();
    // Neither status is shown or listed when the caller takes the code, and pText and pShortText
    // are left unwritten too.
    const bool callerDecides = pnCode != nullptr && (nStatus == BRN_ERR_DATABASE_NOT_FOUND || m_bLoginError);
    if (!callerDecides) {
        if (pText != nullptr || pShortText != nullptr) {
            if (pText != nullptr) *pText = details;
            if (pShortText != nullptr) *pShortText = shortText;
        } else if ((nFlags & SQL_ERR_QUIET_CANCEL) && nStatus == BRN_ERR_CANCELLED) {
            // The user cancelled: nothing to report.
        } else if (!pHost->IsInteractive() || pHost->IsBatchRun() || m_bCollectingErrors) {
            QueryExeError* pError = new QueryBrnError(nStatus, shortText, details);
            AddErrorUnlessDuplicate(m_errors, pError);
        } else {
            pHost->ShowErrorDialog(shortText, details);
        }
    }
    m_bReporting = FALSE;
}

void SqlEnvironment::GetErrorText(CString& text) {
    text.Empty();
    char line[2048];
    while (m_pServer->Explain(line, sizeof line) > 0) {
        if (!text.IsEmpty()) text += "\r\n";
        text += line;
    }
}

// The list owns its error objects, so each is deleted as it is taken out.
void SqlEnvironment::DeleteErrors() {
    while (!m_errors.IsEmpty()) delete m_errors.RemoveHead();
}

// ---------------------------------------------------------------------------
// Remote result-set environments
// ---------------------------------------------------------------------------

SqlEnvironment* SqlEnvironment::AcquireRemoteEnvironment(const char* lpszCode, const char* lpszConnect,
                                                         const char* lpszUser, const char* lpszPassword) {
    auto& remote = SqlEnvironmentRegistry::Remote();
    const RemoteKey key = MakeKey(lpszCode, lpszConnect, lpszUser, lpszPassword);
    if (auto it = remote.find(key); it != remote.end()) {
        ++it->second->m_nUsers;
        return it->second;
    }
    auto pEnv = std::make_unique<SqlEnvironment>(GetSqlEnvironmentHost()->GetMainWindow(), FALSE);
    // The layer is started by the main environment; the remote one only
    // needs its server ready.
    long mustReport = 0;
    pEnv->m_pServer->Initialize(&mustReport, ZelGetProductIniPath().c_str());
    // Connect refuses an environment that is not usable, and the layer's start called directly
    // above does not set this flag.
    pEnv->m_bUsable = TRUE;
    pEnv->m_nUsers = 1;
    char name[64];
    // The counter rises even if the attach fails, so names run REMOTERESULTSET-0,
    // REMOTERESULTSET-1 and so on without being used twice.
    std::snprintf(name, sizeof name, "%s%i", kRemoteNamePrefix, g_nRemoteCounter++);
    // The host "LOCAL" makes ConnectTextOf pass the caller's connect text on unchanged, without a
    // host and "!" before it.
    const ConnectInfo record(name, lpszConnect != nullptr ? lpszConnect : "", "LOCAL", lpszCode != nullptr ? lpszCode : "",
                             "");
    int code = 0;
    // On failure the environment is destroyed here and never entered in the map, so the next call
    // with these strings tries again.
    if (!pEnv->Connect(nullptr, record, lpszUser, lpszPassword, &code)) return nullptr;
    pEnv->m_bDatabaseAttached = TRUE;
    SqlEnvironment* p = pEnv.release();
    remote.emplace(key, p);
    return p;
}

void SqlEnvironment::ReleaseRemoteEnvironment(const char* lpszCode, const char* lpszConnect, const char* lpszUser,
                                              const char* lpszPassword) {
    auto& remote = SqlEnvironmentRegistry::Remote();
    auto it = remote.find(MakeKey(lpszCode, lpszConnect, lpszUser, lpszPassword));
    if (it == remote.end()) return;
    // With two users the first release leaves one and keeps the connection; the second removes the
    // entry and deletes the environment. Strings that match no entry are ignored.
    if (--it->second->m_nUsers > 0) return;
    SqlEnvironment* p = it->second;
    remote.erase(it);
    delete p;
}

size_t SqlEnvironment::GetRemoteEnvironmentCount() { return SqlEnvironmentRegistry::Remote().size(); }

void SqlEnvironment::DestroyRemoteEnvironments() {
    auto& remote = SqlEnvironmentRegistry::Remote();
    // Goes by the map alone and ignores the user counts, so pointers still held by callers are
    // invalid afterwards.
    while (!remote.empty()) {
        SqlEnvironment* p = remote.begin()->second;
        remote.erase(remote.begin());
        delete p;
    }
}

// ---------------------------------------------------------------------------
// The main environment
// ---------------------------------------------------------------------------

SqlEnvironmentHandle GetSqlEnvironment() {
    // The call that creates the environment leaves the explanation of a failed start to
    // Initialize. The next call shows the general failure once and closes the main window; calls
    // after that just return the empty handle.
    ISqlEnvironmentHost* pHost = GetSqlEnvironmentHost();
    if (g_pMain == nullptr) {
        auto pEnv = std::make_unique<SqlEnvironment>(pHost->GetMainWindow(), TRUE);
        pEnv->Initialize();
        g_pMain = pEnv.release();
        // A start that failed has said why; later calls say that the
        // program cannot go on.
        return g_pMain->IsUsable() ? SqlEnvironmentHandle(g_pMain) : SqlEnvironmentHandle::Empty();
    }
    if (!g_pMain->IsUsable()) {
        if (!g_bFailureShown) {
            // Set before the message box, so a call that arrives while the box is open does not
            // show a second one.
            g_bFailureShown = TRUE;
            ZelMessageBoxById(IDS_DATABASE_ENVIRONMENT_FAILED, MB_OK | MB_ICONSTOP);
            pHost->CloseMainWindow();
        }
        return SqlEnvironmentHandle::Empty();
    }
    return SqlEnvironmentHandle(g_pMain);
}

// Remote environments go first, because deleting the main one terminates the layer they detach
// through. The cleared pointer and flag let a later GetSqlEnvironment start afresh.
void DestroySqlEnvironment() {
    SqlEnvironment::DestroyRemoteEnvironments();
    delete g_pMain;
    g_pMain = nullptr;
    g_bFailureShown = FALSE;
}

BOOL SqlEnvironmentFailureShown() { return g_bFailureShown; }
