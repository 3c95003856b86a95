// One SQL statement on a SQL environment: it owns one request of the
// database-access layer, prepares the statement text, runs it and opens its
// cursor while the user can cancel and a time limit runs, fetches rows in
// blocks or one by one, reads large values into blob buffers, describes
// result columns and parameters, and closes and releases the request,
// renewing the transaction when the environment falls idle.
//
// Failures of preparing and opening are reported (when asked) and then
// raised as CUserException: the user has been told. Fetching answers FALSE.
//
// One thread at a time; the open waits on the calling thread, polling the
// layer and offering cancel through the process controller.
#pragma once

#include "Brannoc.h"
#include "CString.h"
#include "data/sql/SqlEnvironment.h"
#include "wintypes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CPageMem;

// What the layer describes of one result column.
struct SqlColumnDescription {
    BrnVarInfo info;          // offset, length, SQL type, indicator, scale, precision, nullability
    CString simpleName;       // empty when the layer cannot give it
    CString qualifiedName;
};

// Answers of the large-value reads besides the layer's own.
enum : int {
    SQL_BLOB_MEMORY_FAILED = 100,   // the blob buffer could take no more
};

// Kinds of catalogue request (OpenMetaDataRequest).
enum : int {
    SQL_META_TABLES = 1,
    SQL_META_COLUMNS = 2,
    SQL_META_INDEXES = 3,
};

class SqlQuery {
public:
    explicit SqlQuery(const SqlEnvironmentHandle& environment);
    virtual ~SqlQuery();
    SqlQuery(const SqlQuery&) = delete;
    SqlQuery& operator=(const SqlQuery&) = delete;

    // Replaces the request unless the current one is active.
    BOOL SetRequest(std::unique_ptr<BrnRequest> pRequest);
    // The environment an empty connection code goes back to: the one given
    // (a catalog session's own), else the process's main environment. A
    // statement that is not at work on a remote environment moves there.
    void SetHomeEnvironment(const SqlEnvironmentHandle& home);
    // Moves the statement to the environment of these strings (a remote
    // result-set environment; the home one for an empty code). TRUE when it
    // works on the wanted environment.
    BOOL UseConnection(const char* lpszCode, const char* lpszConnect, const char* lpszUser, const char* lpszPassword);
    void SetUseHotFile(BOOL b) { m_bUseHotFile = b; }
    BOOL UsesHotFile() const { return m_bUseHotFile; }
    void SetKeepNativeSql(BOOL b) { m_bKeepNativeSql = b; }
    BOOL EnsureAttached(HWND hWnd);

    // Prepares the text, unchanged (tabs and line breaks stay, so comments
    // and quoted texts keep their meaning). Throws CUserException when the
    // statement cannot be prepared, after the error was shown.
    void SetSqlText(HWND hWnd, const char* lpszText);
    virtual BOOL Prepare(const char* lpszText);

    // Runs the statement: a statement with result columns opens its cursor
    // (TRUE when the cursor is open); one without runs to its end (TRUE when
    // it succeeded). The time limit counts whole seconds, -1 for none; the
    // shown limit is the one a message names. Throws CUserException on
    // failure, a cancel and a limit that ran out.
    BOOL Open(int* pnCode, DWORD dwLimitSeconds, DWORD dwShownLimit, BOOL bReport, int nScroll);
    BOOL ExecuteStatement(HWND hWnd, const char* lpszText);
    BOOL Reopen();
    BOOL ShareRequest(SqlQuery& other);
    BOOL OpenMetaDataRequest(int nKind, const char* lpszCatalog, const char* lpszSchema, const char* lpszNames,
                             DWORD dwOptions, int* pnCode, BOOL bReport);

    // ---- fetching ----
    // Up to wanted rows into the buffer (row size apart). FALSE on failure
    // (reported); TRUE with the rows got, 0 at the end.
    BOOL BulkFetch(void* pBuffer, unsigned long nWanted, unsigned long* pnGot);
    BOOL SingleFetch(BOOL bReport);
    // Fetches count rows one at a time into the buffer; the count fetched
    // goes back. TRUE when all were fetched.
    BOOL SkipRows(unsigned long* pnCount, void* pBuffer);

    // ---- describing ----
    long GetRowSize(BOOL* pbHasLongData = nullptr) const;
    int GetColumnCount() const;
    BOOL DescribeColumn(int nIndex, SqlColumnDescription& rDescription) const;
    // The parameters' names; none when there are none or they cannot be
    // described.
    std::optional<std::vector<std::string>> DescribeParameters();

    // ---- large values ----
    int OpenBlob(ULONGLONG locator);
    int CloseBlob(ULONGLONG locator);
    // Reads up to dwLength bytes of the value into the blob buffer, in
    // chunks of the given buffer. 0 when read (the layer's end included),
    // the layer's answer when it refused, SQL_BLOB_MEMORY_FAILED when the
    // blob buffer could take no more.
    int ReadBlob(ULONGLONG locator, DWORD dwLength, DWORD* pdwGot, CPageMem& blob, BYTE* pBuffer, DWORD dwBufferLength);
    // Opens, reads and closes one value; a value that cannot be had leaves
    // the text of "large value unavailable" in the blob buffer.
    int ReadBlobValue(ULONGLONG locator, DWORD dwLength, CPageMem& blob, BYTE* pBuffer, DWORD dwBufferLength);

    // ---- ending ----
    BOOL CloseCursor();
    int ReleaseRequest(BOOL bReport);
    BOOL Close(BOOL bKeepAttached, BOOL bReport);

    // ---- information ----
    BOOL IsRequestActive() const { return m_pRequest && m_pRequest->IsRequestActive() ? TRUE : FALSE; }
    // The text; the layer's native SQL when the text was emptied by Prepare.
    CString GetSqlText();
    // 1 plain select, 2 other, -1 other with side effects, 0 none.
    int GetRequestCategory();
    void LoadNativeSql(CString& text);
    // The native statement with a clause separator before each clause.
    static CString FormatNativeSql(const char* lpszStatement);
    static bool StartsClause(const char* lpsz);
    void AddCursor() { ++m_nCursors; }
    void RemoveCursor();
    int GetCursorCount() const { return m_nCursors; }
    BOOL HasNoResultColumns() const { return m_bNoResultColumns; }
    void SetNoResultColumns(BOOL b) { m_bNoResultColumns = b ? 1 : 0; }
    BOOL HasFailed() const { return m_bFailed; }
    BOOL WasCancelled() const { return m_bCancelled; }
    // The last open ran out of its time limit (a user's cancel is not).
    BOOL WasCancelledByLimit() const { return m_bCancelledByLimit; }
    int GetLastStatus() const { return m_nLastStatus; }
    void SetHasOutputParameters(BOOL b) { m_bHasOutputParms = b; }
    BOOL HasOutputParameters() const { return m_bHasOutputParms; }

    BrnRequest& GetRequest() { return *m_pRequest; }
    BOOL HasEnvironment() const { return m_environment.IsEmpty() ? FALSE : TRUE; }
    SqlEnvironment& GetEnvironment() const { return *m_environment.operator->(); }
    BrnSqlServer& GetServer() const { return GetEnvironment().GetServer(); }

private:
    // Waits for the cursor's open, cancelling at the limit or on the user's
    // word. The layer's final status.
    int WaitForOpen(DWORD dwLimitSeconds);
    void WriteUnavailableText(CPageMem& blob);
    BOOL HasAttachedEnvironment() const;

    SqlEnvironmentHandle m_environment;
    SqlEnvironmentHandle m_home;
    std::unique_ptr<BrnRequest> m_pRequest;
    BOOL m_bFailed = FALSE;
    BOOL m_bCancelled = FALSE;
    BOOL m_bCancelledByLimit = FALSE;
    int m_nCursors = 0;
    SqlQuery* m_pParent = nullptr;
    BOOL m_bHasOutputParms = FALSE;
    CString m_sqlText;
    BOOL m_bKeepNativeSql = FALSE;
    BOOL m_bUseHotFile = FALSE;
    CString m_code, m_connect, m_user, m_password;
    BOOL m_bOnRemote = FALSE;   // the statement works on the remote environment of those strings
    BYTE m_bNoResultColumns = 0;
    int m_nLastStatus = BRN_OK;
};
