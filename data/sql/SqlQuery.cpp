/*
 * Runs one SQL statement against an environment: SetSqlText attaches and prepares, Open executes
 * it or opens a cursor, the fetch methods read rows, and Close gives up cursor and request. The
 * request object belongs to the environment's server, so it is replaced whenever the environment
 * changes. A cursor count decides when the request may be released; a query that shares another's
 * request raises that query's count as well. The failed and cancelled flags set on the way stop
 * later fetches. Refusals travel as exceptions inside and become FALSE in ExecuteStatement,
 * Reopen, ShareRequest and OpenMetaDataRequest.
 */
#include "data/sql/SqlQuery.h"

#include "CTime.h"
#include "EnvHelpers.h"
#include "Exceptions.h"
#include "ProcessController.h"
#include "TextUtils.h"
#include "ZelStatusBar.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"
#include "data/memory/PageMem.h"
#include "data/memory/VirtualMemory.h"
#include "data/sql/SqlEnvironmentHost.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// The first polls of an open come quickly, so that a short open is not held
// up (a server's first row is often there within a fraction of a
// millisecond); later ones every 250 ms.
std::chrono::microseconds NextPollWait(std::chrono::microseconds current) {
    // Doubles the wait up to the cap. From the 50 microseconds WaitForOpen starts with: 100, 200
    // and so on to 204800, then 250000 from there on.
    constexpr std::chrono::microseconds kLongest{250000};
    return current * 2 >= kLongest ? kLongest : current * 2;
}

}  // namespace

// With an empty handle no request is made, and the methods that check m_pRequest then answer FALSE
// or zero.
SqlQuery::SqlQuery(const SqlEnvironmentHandle& environment) : m_environment(environment) {
    if (!m_environment.IsEmpty()) m_pRequest = std::make_unique<BrnRequest>(&m_environment->GetServer());
}

SqlQuery::~SqlQuery() {
    // The request belongs to the environment's server: it goes first.
    m_pRequest.reset();
    // Balances the AcquireRemoteEnvironment in UseConnection. It takes the same four strings,
    // which is why the members keep them.
    if (m_bOnRemote) SqlEnvironment::ReleaseRemoteEnvironment(m_code, m_connect, m_user, m_password);
}

// Takes ownership of the request. An active one is not replaced, since its release on the server
// and the environment's EndRequest would be lost; the passed request is then destroyed on return.
BOOL SqlQuery::SetRequest(std::unique_ptr<BrnRequest> pRequest) {
    if (IsRequestActive()) return FALSE;
    m_pRequest = std::move(pRequest);
    return TRUE;
}

// The home is remembered in any case, but the query moves to it only when it is neither on a
// remote environment nor holding an active request. UseConnection falls back to it later.
void SqlQuery::SetHomeEnvironment(const SqlEnvironmentHandle& home) {
    m_home = home;
    if (m_bOnRemote || home.IsEmpty() || home == m_environment || IsRequestActive()) return;
    m_environment = home;
    m_pRequest = std::make_unique<BrnRequest>(&m_environment->GetServer());
}

// Moves the query to the remote environment of these strings, or back home for an empty code. When
// the remote one can't be had, the query still goes home, or to the general environment without a
// home, and the answer is FALSE. Null strings count as empty.
BOOL SqlQuery::UseConnection(const char* lpszCode, const char* lpszConnect, const char* lpszUser,
                             const char* lpszPassword) {
    const CString code(lpszCode != nullptr ? lpszCode : ""), connect(lpszConnect != nullptr ? lpszConnect : ""),
        user(lpszUser != nullptr ? lpszUser : ""), password(lpszPassword != nullptr ? lpszPassword : "");
    if (code == m_code && connect == m_connect && user == m_user && password == m_password) {
        // Not on the remote environment of these strings: an earlier attempt
        // failed, and is not repeated.
        return code.IsEmpty() || m_bOnRemote ? TRUE : FALSE;
    }
    if (m_bOnRemote) {
        // The request must go before its environment is released, because it refers to that
        // environment's server.
        m_pRequest.reset();
        SqlEnvironment::ReleaseRemoteEnvironment(m_code, m_connect, m_user, m_password);
        m_bOnRemote = FALSE;
    }
    // Stored before the attempt, so that a failed connection is recognised when the same strings
    // come again.
    m_code = code;
    m_connect = connect;
    m_user = user;
    m_password = password;
    BOOL bResult = TRUE;
    m_bOnRemote = FALSE;
    SqlEnvironmentHandle target;
    if (!code.IsEmpty()) {
        if (SqlEnvironment* pRemote = SqlEnvironment::AcquireRemoteEnvironment(code, connect, user, password)) {
            target = SqlEnvironmentHandle(pRemote);
            m_bOnRemote = TRUE;
        } else {
            bResult = FALSE;
        }
    }
    if (!m_bOnRemote) target = !m_home.IsEmpty() ? m_home : GetSqlEnvironment();
    // A request on an unchanged environment is kept. After leaving a remote environment there is
    // none, so a new one is made even if the handles compare equal.
    if (target != m_environment || !m_pRequest) {
        m_pRequest.reset();
        m_environment = target;
        if (!m_environment.IsEmpty()) m_pRequest = std::make_unique<BrnRequest>(&m_environment->GetServer());
    }
    return bResult;
}

BOOL SqlQuery::HasAttachedEnvironment() const {
    if (m_environment.IsEmpty()) return FALSE;
    SqlEnvironment& env = GetEnvironment();
    return env.IsDatabaseAttached() || env.IsHotFileAttached();
}

// An attached database satisfies every caller, even one that prefers the hot file. Otherwise
// m_bUseHotFile chooses the source, and a hot file still attached is detached before the catalog's
// database is tried. The final answer comes from the environment's state, not from the attach
// call.
BOOL SqlQuery::EnsureAttached(HWND hWnd) {
    if (m_environment.IsEmpty()) return FALSE;
    SqlEnvironment& env = GetEnvironment();
    if (env.IsDatabaseAttached()) return TRUE;
    if (m_bUseHotFile) return env.IsHotFileAttached() || env.AttachHotFile(FALSE);
    if (env.IsHotFileAttached()) env.DetachHotFile();
    env.AttachCatalogDatabase(hWnd, FALSE);
    return env.IsDatabaseAttached();
}

// Drops the cached text first, so GetSqlText can't answer with the previous statement.
// BeginRequest is counted only after a successful prepare; ReleaseRequest makes the matching
// EndRequest.
BOOL SqlQuery::Prepare(const char* lpszText) {
    m_sqlText.Empty();
    if (!m_pRequest || m_pRequest->Initialize(0) != 1) return FALSE;
    m_pRequest->SetSqlText(lpszText);
    if (m_pRequest->PrepareRequest() == 0) return FALSE;
    GetEnvironment().BeginRequest();
    // Without result columns Open takes the Execute path instead of declaring a cursor.
    m_bNoResultColumns = m_pRequest->GetVarCount() == 0 ? 1 : 0;
    return TRUE;
}

// Prepares the text or throws a user exception; there is no failing return. A failed attach throws
// before the try block, so it neither sets m_bFailed nor touches the status bar.
void SqlQuery::SetSqlText(HWND hWnd, const char* lpszText) {
    if (!EnsureAttached(hWnd)) AfxThrowUserException();
    m_bFailed = FALSE;
    try {
        if (Prepare(lpszText)) return;
        SqlEnvironment& env = GetEnvironment();
        const int nStatus = env.GetServer().GetLastStatus();
        CString details, shortText;
        env.HandleLayerError(0, &details, nullptr, &shortText);
        ISqlEnvironmentHost* pHost = GetSqlEnvironmentHost();
        // A run without a user also finds the reason in the environment's
        // error list, which the query's run takes over.
        if (!pHost->IsInteractive() || pHost->IsBatchRun() || env.IsCollectingErrors()) {
            QueryExeError* pError = new QueryBrnError(nStatus, shortText, details);
            AddErrorUnlessDuplicate(env.GetErrorList(), pError);
        }
        // A caller that collects the refusal shows it itself.
        bool unreachableShown = env.IsCollectingErrors() != FALSE;
        if (pHost->ActiveReportHasRemoteSnapshot()) {
            // Whether the database answers at all decides the message.
            SqlQuery test(m_environment);
            int code = 0;
            bool reachable = false;
            try {
                reachable = test.OpenMetaDataRequest(SQL_META_TABLES, nullptr, nullptr, nullptr, 3, &code, TRUE) &&
                            test.SingleFetch(FALSE);
            } catch (CException&) {
                reachable = false;
            }
            if (!reachable) {
                ZelMessageBoxById(IDS_REMOTE_SNAPSHOT_DATABASE_UNREACHABLE, MB_OK | MB_ICONINFORMATION);
                unreachableShown = true;
            }
            test.Close(TRUE, TRUE);
        }
        if (!unreachableShown) pHost->ShowErrorDialog(shortText, details);
        pHost->AppendSqlToErrorLog(lpszText != nullptr ? lpszText : "");
        AfxThrowUserException();
    } catch (...) {
        m_bFailed = TRUE;
        ZelGetStatusBar()->ShowMessageId(0);
        throw;
    }
}

// Polls the asynchronous open until it is no longer running and returns its status. A limit of -1
// means none. Reaching the limit or a stop from ContinueProcess cancels the open and leaves by
// exception, with m_bCancelledByLimit telling Open which of the two it was.
int SqlQuery::WaitForOpen(DWORD dwLimitSeconds) {
    BrnSqlServer& server = GetServer();
    const auto start = std::chrono::steady_clock::now();
    std::chrono::microseconds wait{50};
    for (;;) {
        const int rc = server.OpenResult(*m_pRequest);
        // An engine that limits statements itself ended this one at the
        // limit: the same end as the cancel below.
        if (rc == BRN_ERR_TIME_LIMIT) {
            m_bCancelled = m_bCancelledByLimit = TRUE;
            AfxThrowUserException();
        }
        if (rc != BRN_RUNNING) return rc;
        // Whole seconds, rounded down: with a limit of 5, an elapsed 4.9 counts as 4 and waits on,
        // while 5.0 ends the open.
        const auto seconds = static_cast<DWORD>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
        const bool limitReached = dwLimitSeconds != static_cast<DWORD>(-1) && seconds >= dwLimitSeconds;
        if (limitReached || !ContinueProcess()) {
            ShowProcessStatusId(IDS_STATUS_CANCELLING_QUERY);
            // The cancel is itself asynchronous. It is repeated until the server stops answering
            // BRN_RUNNING, so that Open's handler closes the cursor only after the open has ended.
            while (server.CancelOpen(*m_pRequest) == BRN_RUNNING) {
                ContinueProcess();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            m_bCancelled = TRUE;
            m_bCancelledByLimit = limitReached ? TRUE : FALSE;
            AfxThrowUserException();
        }
        server.WaitForOpen(*m_pRequest, wait);
        wait = NextPollWait(wait);
    }
}

// Returns TRUE for an executed statement or an open cursor with status BRN_OK, FALSE when nothing
// is attached or the status is another non-negative one, and throws on failure or cancel.
// dwLimitSeconds is enforced; dwShownLimit is only the duration named in the message.
BOOL SqlQuery::Open(int* pnCode, DWORD dwLimitSeconds, DWORD dwShownLimit, BOOL bReport, int nScroll) {
    if (!HasAttachedEnvironment() || !m_pRequest) return FALSE;
    SqlEnvironment& env = GetEnvironment();
    BrnSqlServer& server = GetServer();
    m_bFailed = FALSE;
    BOOL bInitialise = TRUE;
    m_bCancelled = m_bCancelledByLimit = FALSE;
    m_pRequest->SetTimeLimit(dwLimitSeconds);
    try {
        // Opening again with new parameter values takes this way. bInitialise stays FALSE, so the
        // cursor is neither declared nor counted a second time.
        if (m_pRequest->GetParmVarCount() > 0 && m_nCursors > 0) {
            // A cursor with parameters is closed and kept declared.
            server.CursorClose(*m_pRequest);
            bInitialise = FALSE;
        } else if (m_pRequest->Initialize(1) != 1) {
            AfxThrowUserException();
        }
        if (m_bNoResultColumns) {
            int status = BRN_OK;
            // BindArguments answers 0 on success. After a failed bind nothing is executed, and the
            // server's last status stands in for the result.
            if (m_pRequest->GetParmVarCount() == 0 || server.BindArguments(*m_pRequest) == 0)
                status = server.Execute(*m_pRequest);
            else
                status = server.GetLastStatus();
            m_nLastStatus = status;
            if (status != BRN_RESULT_SET) {
                if (status != BRN_OK && bReport) env.HandleLayerError(0, nullptr, pnCode);
                // A statement without result columns that ran is done.
                return status == BRN_OK ? TRUE : FALSE;
            }
            // The statement produced rows although none were described at preparation. Its columns
            // are described now, and it goes on through the cursor path.
            server.DescribeRequest(*m_pRequest);
        }
        if (bInitialise && server.DeclareCursor(*m_pRequest, env.GetCursorArgument(), env.GetCursorArgument2(),
                                                nScroll) > 0) {
            if (bReport) env.HandleLayerError(0, nullptr, pnCode);
            AfxThrowUserException();
        }
        if (server.OpenAsyncCursor(*m_pRequest, m_bNoResultColumns ? TRUE : FALSE) > 0) {
            env.HandleLayerError(SQL_ERR_QUIET_CANCEL, nullptr, pnCode);
            AfxThrowUserException();
        }
        const int rc = WaitForOpen(dwLimitSeconds);
        m_nLastStatus = rc;
        // Only negative codes are errors here. A non-negative code other than BRN_OK keeps the
        // cursor and makes the final return FALSE.
        if (rc < 0) {
            if (bReport) env.HandleLayerError(SQL_ERR_QUIET_CANCEL, nullptr, pnCode);
            AfxThrowUserException();
        }
    } catch (CException&) {
        // Cleans up for failure and cancel alike before the exception goes on. Only a real failure
        // sets m_bFailed; the two cancels are told apart by their flags and get their own status
        // messages.
        server.CursorClose(*m_pRequest);
        if (server.ReleaseCursor(*m_pRequest) == 0) m_pRequest->CursorReleased();
        if (m_bCancelledByLimit) {
            ZelGetStatusBar()->ShowMessageId(IDS_STATUS_TIME_LIMIT_CANCELLED);
            CString duration;
            FormatTimeSpanText(CTimeSpan(static_cast<time_t>(dwShownLimit)), duration);
            const CString reason(ZelInsertTexts(ZelGetString(IDS_QUERY_TIME_LIMIT_REACHED), duration).c_str());
            ZelMessageBoxById(IDS_QUERY_EXECUTION_FAILED, MB_OK | MB_ICONWARNING, reason);
        } else if (m_bCancelled) {
            ZelGetStatusBar()->ShowMessageId(IDS_STATUS_USER_CANCELLED);
        } else {
            m_bFailed = TRUE;
            ZelGetStatusBar()->ShowMessageId(0);
        }
        throw;
    }
    // Counted only once the open has succeeded, so the handler above has no count to take back.
    if (bInitialise) AddCursor();
    return m_nLastStatus == BRN_OK ? TRUE : FALSE;
}

// Prepares and opens without a time limit. An exception from either step closes the query, with
// leave to detach, and becomes FALSE.
BOOL SqlQuery::ExecuteStatement(HWND hWnd, const char* lpszText) {
    try {
        SetSqlText(hWnd, lpszText);
        return Open(nullptr, static_cast<DWORD>(-1), static_cast<DWORD>(-1), TRUE, 1);
    } catch (CException&) {
        Close(FALSE, TRUE);
        return FALSE;
    }
}

// Runs the prepared statement again with a fresh cursor. The request stays prepared, because
// CloseCursor gives up the cursor alone.
BOOL SqlQuery::Reopen() {
    try {
        if (!CloseCursor()) return FALSE;
        return Open(nullptr, static_cast<DWORD>(-1), static_cast<DWORD>(-1), TRUE, 1);
    } catch (CException&) {
        return FALSE;
    }
}

// Opens a cursor of its own on the other query's prepared request. The other query is held by
// plain pointer until CloseCursor, so it must outlive this cursor.
BOOL SqlQuery::ShareRequest(SqlQuery& other) {
    if (!other.m_pRequest || m_environment.IsEmpty()) return FALSE;
    auto pShared = std::make_unique<BrnRequest>(&GetServer());
    if (pShared->ShareRequest(*other.m_pRequest) != 1) return FALSE;
    // The old request is kept aside and put back if the open throws.
    std::unique_ptr<BrnRequest> pOld = std::move(m_pRequest);
    m_pRequest = std::move(pShared);
    try {
        Open(nullptr, static_cast<DWORD>(-1), static_cast<DWORD>(-1), TRUE, 1);
    } catch (CException&) {
        m_pRequest = std::move(pOld);
        return FALSE;
    }
    // The extra count keeps the other query's Close from releasing the shared request. With its
    // own cursor and this one it stands at 2; closing its own leaves 1, and the request stays.
    other.AddCursor();
    m_pParent = &other;
    return TRUE;
}

// The catalogue call fills the request in place of Prepare, so the steps Prepare would do follow
// by hand: marking it prepared, BeginRequest, and noting that it has result columns. Exceptions
// from Open become FALSE.
BOOL SqlQuery::OpenMetaDataRequest(int nKind, const char* lpszCatalog, const char* lpszSchema, const char* lpszNames,
                                   DWORD dwOptions, int* pnCode, BOOL bReport) {
    if (!m_pRequest || m_environment.IsEmpty()) return FALSE;
    try {
        m_pRequest->Initialize(1);
        BrnSqlServer& server = GetServer();
        int rc = BRN_ERR_BAD_ARGUMENT;
        switch (nKind) {
        case SQL_META_TABLES: rc = BrnMetaData::brnsqlTables(server, *m_pRequest, lpszCatalog, lpszSchema, lpszNames, dwOptions); break;
        case SQL_META_COLUMNS: rc = BrnMetaData::brnsqlColumns(server, *m_pRequest, lpszCatalog, lpszSchema, lpszNames, dwOptions); break;
        case SQL_META_INDEXES: rc = BrnMetaData::brnsqlIndexes(server, *m_pRequest, lpszCatalog, lpszSchema, lpszNames, dwOptions); break;
        default: return FALSE;
        }
        if (rc != BRN_OK) {
            if (bReport) GetEnvironment().HandleLayerError(0, nullptr, pnCode);
            return FALSE;
        }
        m_pRequest->RequestPrepared();
        GetEnvironment().BeginRequest();
        m_bNoResultColumns = 0;
        return Open(pnCode, static_cast<DWORD>(-1), static_cast<DWORD>(-1), bReport, 1);
    } catch (CException&) {
        return FALSE;
    }
}

// ---------------------------------------------------------------------------
// Fetching and describing
// ---------------------------------------------------------------------------

BOOL SqlQuery::BulkFetch(void* pBuffer, unsigned long nWanted, unsigned long* pnGot) {
    unsigned long dummy = 0;
    if (pnGot == nullptr) pnGot = &dummy;
    *pnGot = 0;
    if (!HasAttachedEnvironment() || m_bFailed || m_bCancelled) return FALSE;
    BrnSqlServer& server = GetServer();
    server.PrepareSqlBuffer(nWanted, pBuffer);
    int error = 0;
    if (server.BulkFetch(*m_pRequest, pnGot, &error) != 0) return TRUE;
    if (error == 1) {
        GetEnvironment().HandleLayerError(0);
        return FALSE;
    }
    return TRUE;
}

// Unlike BulkFetch, the end of the rows is FALSE here, the same as an error; only an error is
// reported.
BOOL SqlQuery::SingleFetch(BOOL bReport) {
    if (!HasAttachedEnvironment() || m_bFailed || m_bCancelled) return FALSE;
    int error = 0;
    if (GetServer().SingleFetch(*m_pRequest, &error) != 0) return TRUE;
    if (error == 1 && bReport) GetEnvironment().HandleLayerError(0);
    return FALSE;
}

// Fetches row by row into the same buffer, so it needs room for one row. With 10 wanted and 7
// left, *pnCount becomes 7 and the answer is FALSE.
BOOL SqlQuery::SkipRows(unsigned long* pnCount, void* pBuffer) {
    if (pnCount == nullptr) return FALSE;
    const unsigned long wanted = *pnCount;
    unsigned long done = 0;
    for (; done < wanted; ++done) {
        unsigned long got = 0;
        if (!BulkFetch(pBuffer, 1, &got) || got == 0) break;
    }
    *pnCount = done;
    return done == wanted ? TRUE : FALSE;
}

long SqlQuery::GetRowSize(BOOL* pbHasLongData) const {
    return m_pRequest ? m_pRequest->GetRowSize(pbHasLongData) : 0;
}

int SqlQuery::GetColumnCount() const { return m_pRequest ? m_pRequest->GetVarCount() : 0; }

// A name the request can't give becomes an empty string; only missing column information makes the
// call fail.
BOOL SqlQuery::DescribeColumn(int nIndex, SqlColumnDescription& rDescription) const {
    if (!m_pRequest || m_pRequest->GetVarInfo(nIndex, &rDescription.info) != 1) return FALSE;
    std::string name;
    rDescription.simpleName = m_pRequest->GetSimpleName(nIndex, name) == 1 ? CString(name) : CString();
    rDescription.qualifiedName = m_pRequest->GetQualifiedName(nIndex, name) == 1 ? CString(name) : CString();
    return TRUE;
}

// No parameters and a failed description both give an empty optional, so a returned list comes
// from a request with at least one parameter.
std::optional<std::vector<std::string>> SqlQuery::DescribeParameters() {
    if (!m_pRequest || GetServer().DescribeParms(*m_pRequest) != 0 || m_pRequest->GetParmVarCount() == 0)
        return std::nullopt;
    return m_pRequest->GetParmNames();
}

// ---------------------------------------------------------------------------
// Large values
// ---------------------------------------------------------------------------

int SqlQuery::OpenBlob(ULONGLONG locator) {
    if (m_pRequest->blobClosed) return BRN_NO_LARGE_VALUE;
    return GetServer().OpenBlob(locator);
}

int SqlQuery::CloseBlob(ULONGLONG locator) {
    if (m_pRequest->blobClosed) return BRN_NO_LARGE_VALUE;
    return GetServer().CloseBlob(locator);
}

void SqlQuery::WriteUnavailableText(CPageMem& blob) {
    const char* text = ZelGetString(IDS_LARGE_VALUE_UNAVAILABLE);
    try {
        // Written without a terminating zero, so the text's length is that of the stored value.
        blob.Write(0, text, static_cast<UINT>(std::strlen(text)));
    } catch (CException&) {
        // No memory for the text either: the value stays empty.
    }
}

// Reads an already opened value in pieces no larger than the buffer. For 10000 bytes and a buffer
// of 4096 it asks for 4096, 4096 and 1808. *pdwGot is both the write offset and the count of bytes
// stored so far, so it is meaningful after a failure too.
int SqlQuery::ReadBlob(ULONGLONG locator, DWORD dwLength, DWORD* pdwGot, CPageMem& blob, BYTE* pBuffer,
                       DWORD dwBufferLength) {
    DWORD dummy = 0;
    if (pdwGot == nullptr) pdwGot = &dummy;
    *pdwGot = 0;
    if (m_pRequest->blobClosed) {
        WriteUnavailableText(blob);
        return BRN_NO_LARGE_VALUE;
    }
    BrnSqlServer& server = GetServer();
    try {
        while (*pdwGot < dwLength) {
            const DWORD asked = std::min(dwLength - *pdwGot, dwBufferLength);
            DWORD count = 0;
            const int rc = server.GetBlob(locator, asked, &count, pBuffer);
            // Checked before the write, since a count above what was asked can't describe valid
            // bytes in the buffer.
            if (count > asked) return SQL_BLOB_MEMORY_FAILED;
            // A value that ends before dwLength is a success; *pdwGot tells how much came.
            if (rc == BRN_BLOB_END) return BRN_OK;
            if (rc != BRN_OK) return rc;
            blob.Write(*pdwGot, pBuffer, count);
            *pdwGot += count;
        }
    } catch (CMemoryException&) {
        return SQL_BLOB_MEMORY_FAILED;
    } catch (CVirtualMemoryException&) {
        return SQL_BLOB_MEMORY_FAILED;
    }
    return BRN_OK;
}

// Opens, reads and closes one value. After a successful open the close follows whatever code the
// read returned, and the read's code is the answer.
int SqlQuery::ReadBlobValue(ULONGLONG locator, DWORD dwLength, CPageMem& blob, BYTE* pBuffer, DWORD dwBufferLength) {
    if (m_pRequest->blobClosed) {
        WriteUnavailableText(blob);
        return BRN_NO_LARGE_VALUE;
    }
    const int rc = OpenBlob(locator);
    if (rc == BRN_OK) {
        DWORD got = 0;
        const int read = ReadBlob(locator, dwLength, &got, blob, pBuffer, dwBufferLength);
        CloseBlob(locator);
        return read;
    }
    if (rc == BRN_NO_LARGE_VALUE) {
        WriteUnavailableText(blob);
        // Remembered on the request: later reads write the substitute text at once and no longer
        // ask the server.
        m_pRequest->blobClosed = TRUE;
    }
    return rc;
}

// ---------------------------------------------------------------------------
// Ending
// ---------------------------------------------------------------------------

void SqlQuery::RemoveCursor() {
    // Never goes below zero, so an extra call is harmless to the count.
    if (m_nCursors > 0) --m_nCursors;
}

// Closes and releases the cursor and takes it off the count, also off the parent's for a shared
// request. The count falls even when the server refuses, so a failed close doesn't hold the
// request for good.
BOOL SqlQuery::CloseCursor() {
    if (!m_pRequest) return FALSE;
    BrnSqlServer& server = GetServer();
    const BOOL bClosed = server.CursorClose(*m_pRequest) != 0 ? TRUE : FALSE;
    if (!bClosed) {
        GetEnvironment().HandleLayerError(0);
        m_pRequest->CursorReleased();
    }
    BOOL bReleased = server.ReleaseCursor(*m_pRequest) == 0 ? TRUE : FALSE;
    if (bReleased) m_pRequest->CursorReleased();
    else if (bClosed) GetEnvironment().HandleLayerError(0);
    if (m_nCursors > 0) {
        RemoveCursor();
        if (m_pParent != nullptr) {
            m_pParent->RemoveCursor();
            m_pParent = nullptr;
        }
    }
    return bClosed && bReleased && HasAttachedEnvironment() ? TRUE : FALSE;
}

// Zero is the failing answer, as from the server; an inactive request counts as released and gives
// 1.
int SqlQuery::ReleaseRequest(BOOL bReport) {
    if (!IsRequestActive()) return 1;
    // The native text can be read only from a live request, so it is saved before the release.
    if (m_sqlText.IsEmpty() && m_bKeepNativeSql) LoadNativeSql(m_sqlText);
    const int rc = GetServer().ReleaseRequest(*m_pRequest);
    GetEnvironment().EndRequest();
    if (rc != 0) return rc;
    if (bReport) GetEnvironment().HandleLayerError(0);
    m_pRequest->RequestReleased();
    return 0;
}

// Closes the cursor, then releases the request if no cursor still counts on it. The result is TRUE
// only when both were done and worked, so a statement that had no cursor to close gives FALSE even
// after a good release.
BOOL SqlQuery::Close(BOOL bKeepAttached, BOOL bReport) {
    if (!HasAttachedEnvironment()) return FALSE;
    BOOL bClosed = FALSE;
    if (!m_bNoResultColumns || m_nCursors > 0) bClosed = CloseCursor();
    BOOL bResult = FALSE;
    const bool parentHolds = m_pParent != nullptr && m_pParent->GetCursorCount() > 0;
    if (!parentHolds && m_nCursors == 0) {
        const int released = ReleaseRequest(bReport);
        bResult = bClosed && released != 0 ? TRUE : FALSE;
    }
    DWORD minimizeConnect = 0;
    // The governor is asked only if the caller allows detaching; a setting without a value means
    // no detach.
    const BOOL bDetach = !bKeepAttached && GetSqlEnvironmentHost()->GetGovernorNumber(10, minimizeConnect) &&
                                 minimizeConnect != 0
                             ? TRUE
                             : FALSE;
    GetEnvironment().RenewTransactionIfIdle(bReport, bDetach);
    return bResult;
}

// ---------------------------------------------------------------------------
// Information
// ---------------------------------------------------------------------------

CString SqlQuery::GetSqlText() {
    if (m_sqlText.IsEmpty() && IsRequestActive()) LoadNativeSql(m_sqlText);
    return m_sqlText;
}

int SqlQuery::GetRequestCategory() {
    if (!IsRequestActive()) return 0;
    WORD flags = 0;
    const int category = GetServer().RequestUsageInfo(*m_pRequest, &flags);
    switch (category) {
    case 0: return 1;
    case 1: return 2;
    // The flag matters for category 2 alone: with bit 0x04 set the answer is -1, otherwise 2, the
    // same as category 1.
    case 2: return (flags & 0x04) ? -1 : 2;
    default: return 0;
    }
}

// Compares without regard to case by lowering the text only, since the clause words are already
// lower case. Both surrounding blanks must match: " FROM t" is found, "xfrom " is not. The check
// for the end of the text keeps it from reading past a short rest.
bool SqlQuery::StartsClause(const char* p) {
    static const char* const kClauses[] = {" from ", " where ", " order by ", " group by ", " having "};
    for (const char* clause : kClauses) {
        const size_t n = std::strlen(clause);
        size_t k = 0;
        while (k < n && p[k] != '\0' && std::tolower(static_cast<unsigned char>(p[k])) == clause[k]) ++k;
        if (k == n) return true;
    }
    return false;
}

// Puts the separator before the blank that leads a clause. "select a from t where b" is broken
// before " from t" and before " where b". Matching is purely textual, so the same words inside a
// quoted literal are broken too.
CString SqlQuery::FormatNativeSql(const char* lpszStatement) {
    const char* separator = ZelGetString(IDS_SQL_CLAUSE_SEPARATOR);
    std::string out;
    for (const char* p = lpszStatement != nullptr ? lpszStatement : ""; *p != '\0'; ++p) {
        if (StartsClause(p)) out += separator;
        out += *p;
    }
    return CString(out);
}

// The server hands over a handle to an array of handles, one for each statement. Each is locked to
// read it, then unlocked and freed, and the array's own handle goes last because the loop reads
// from it.
void SqlQuery::LoadNativeSql(CString& text) {
    text.Empty();
    if (!m_pRequest) return;
    BrnSqlServer& server = GetServer();
    int count = 0;
    BrnHandle list = nullptr;
    if (server.RequestNativeSqlInfo(*m_pRequest, &count, &list) != BRN_OK || list == nullptr) return;
    const char* separator = ZelGetString(IDS_SQL_CLAUSE_SEPARATOR);
    auto* handles = static_cast<BrnHandle*>(server.BrnServLock(list));
    for (int i = 0; i < count && handles != nullptr; ++i) {
        // Together with the separator after each statement this puts two between neighbours and
        // one at the end.
        if (i > 0) text += separator;
        if (const auto* statement = static_cast<const char*>(server.BrnServLock(handles[i])))
            text += FormatNativeSql(statement);
        server.BrnServUnlock(handles[i]);
        text += separator;
        server.BrnServFreeHandle(handles[i]);
    }
    server.BrnServUnlock(list);
    server.BrnServFreeHandle(list);
}
