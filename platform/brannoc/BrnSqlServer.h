// The database-access layer's connection object: attach and detach, the
// database's features, transactions, the calls that run, open, poll, cancel
// and fetch requests, large values, explanations of the last error, value
// comparison and the layer's memory blocks and handles.
//
// Every call is serialised on the server, so one connection can be shared by
// the user-interface thread and a worker; a call that waits (a fetch from a
// slow server) makes the other thread wait too.
//
// Calling order of one query:
//   BrnRequest r(&server); r.Initialize(0); r.SetSqlText(sql); r.PrepareRequest();
//   r.InitializeParmVar(i, text) ...;  r.Initialize(1);
//   server.DeclareCursor(r, 0, 0, 0); server.OpenAsyncCursor(r, FALSE);
//   while (server.OpenResult(r) == BRN_RUNNING) { poll / CancelOpen(r) }
//   server.PrepareSqlBuffer(rows, buffer); server.BulkFetch(r, &got, &error) ...
//   server.CursorClose(r); server.ReleaseCursor(r); server.ReleaseRequest(r);
#pragma once

#include "BrnBackend.h"
#include "BrnDialect.h"
#include "BrnRequest.h"
#include "BrnSession.h"
#include "BrnTypes.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

class BrnSqlServer {
public:
    explicit BrnSqlServer(HWND mainWindow = nullptr);
    ~BrnSqlServer();
    BrnSqlServer(const BrnSqlServer&) = delete;
    BrnSqlServer& operator=(const BrnSqlServer&) = delete;

    // Process level. 1 ready; 2..12 a named failure. mustReport gets 0.
    long Initialize(long* mustReport, const char* productIniPath);
    void Terminate();

    // Attaches a database. connect: "host!physical" or "physical"; for SQLite
    // the physical part is the database file (empty: the in-memory local-data
    // engine), for PostgreSQL a libpq connection text, for ODBC ("OD") a data
    // source name or a driver connection string. user and password
    // (may be null) go to the engine as separate parameters and are never
    // written anywhere. Negative fails: -93 login refused, -91 server not
    // reachable, -18 no such database, -69 unknown code, -54 not initialised.
    int AttachDirect(const char* name, const char* connect, const char* user, const char* password,
                     const char* code, int openType, int optionLength, const BYTE* options,
                     BrnStatisticsCallback callback);
    int Detach(bool keepServerSession = false);
    bool IsAttached() const {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        return conn_ != nullptr;
    }
    const char* GetDatabaseCode() const { return dialect_ ? dialect_->code : ""; }
    const BrnDialect* GetDialect() const { return dialect_; }

    // One answer byte per id. 0 succeeds; positive: nothing attached.
    int Features(int count, const BYTE* ids, signed char* answers);

    // Where a statement puts the rows it must read off the connection for
    // another statement, past the little it holds itself (for the attached
    // database and those attached later).
    void SetRowSpill(BrnRowSpillFactory factory) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        spillFactory_ = std::move(factory);
        if (conn_) conn_->SetRowSpill(spillFactory_);
    }

    int StartTrans(int mode, const SqlTeb* block);
    int CommitTrans(int mode, BOOL keepServerSession);
    int RollbackTrans(int mode, int unused);

    // The status of the last call; Explain gives its explanation one line a
    // call (length returned) and an empty line (0) when done.
    int GetLastStatus() const {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        return lastStatus_;
    }
    int Explain(char* buffer, int size);

    // Memory blocks (Alloc/Free) and handles (Lock/Unlock/FreeHandle).
    void* BrnServAlloc(size_t size, int flags);
    void BrnServFree(void* block);
    BrnHandle BrnServAllocHandle(size_t size);
    void* BrnServLock(BrnHandle handle);
    void BrnServUnlock(BrnHandle handle);
    void BrnServFreeHandle(BrnHandle handle);

    // Requests.
    int DescribeParms(BrnRequest& req);            // 0 succeeds
    int BindArguments(BrnRequest& req);            // 0 succeeds, 1 fails
    int Execute(BrnRequest& req);                  // 0 done, 272 result set, negative fails
    int DescribeRequest(BrnRequest& req);          // 0 succeeds
    int DeclareCursor(BrnRequest& req, int cursorArgument, int cursorArgument2, int scroll);  // 0, 1 fails
    int OpenAsyncCursor(BrnRequest& req, BOOL executed);  // 0 started, 1 fails
    int OpenResult(BrnRequest& req);               // 263 running, 0 open, negative fails
    // Waits at most `limit` before the next OpenResult, returning early when
    // the engine signals that the open may have moved on.
    void WaitForOpen(BrnRequest& req, std::chrono::microseconds limit);
    int CancelOpen(BrnRequest& req);               // 263 cancelling, 258 cancelled
    int Close(BrnRequest& req);                    // negative fails
    // The buffer of the next BulkFetch: rows rows of GetRowSize bytes (or of
    // stride bytes when given); bufferBytes bounds what is written.
    int PrepareSqlBuffer(unsigned long rows, void* buffer, size_t bufferBytes = SIZE_MAX, size_t stride = 0);
    // Nonzero: rows were delivered (*rows). Zero with *error 1: failure.
    // Other zero: the end.
    int BulkFetch(BrnRequest& req, unsigned long* rows, int* error);
    int SingleFetch(BrnRequest& req, int* error);
    int CursorClose(BrnRequest& req);              // 0 fails
    int ReleaseCursor(BrnRequest& req);            // 0 succeeds
    int ReleaseRequest(BrnRequest& req);           // nonzero succeeds
    int GetParams(BrnRequest& req);                // 0 succeeds, positive fails

    // Large values: the locator is the 8-byte value in the row.
    int OpenBlob(ULONGLONG locator);               // 0, or 277 unavailable
    // Copies up to wanted bytes; 0 when bytes were delivered (more may
    // follow), BRN_BLOB_END with *got 0 when the value is exhausted.
    int GetBlob(ULONGLONG locator, DWORD wanted, DWORD* got, void* buffer);
    int CloseBlob(ULONGLONG locator);

    // The usage category: 0 plain SQL, 1 when program aggregates were
    // lowered into windows or snapshot tables loaded; flags in *flags.
    int RequestUsageInfo(BrnRequest& req, WORD* flags);
    // The engine statements of the request (those that loaded its snapshot
    // tables first): *count handles in an array handle; each handle holds a
    // zero-ended text. The caller frees them all.
    int RequestNativeSqlInfo(BrnRequest& req, int* count, BrnHandle* array);

    int brnServerCompare(SHORT sqlType, DWORD length, const void* a, const void* b) const;

    std::string GetBackEndDataBaseType() const { return ""; }
    std::string GetSupportedFunctions() const { return ""; }
    // Result column of a logical column of a tables request (1 catalog,
    // 2 schema, 3 table, 4 table type).
    int GetCatalogColumn(int logical) const { return logical >= 1 && logical <= 4 ? logical - 1 : -1; }

private:
    friend class BrnRequest;
    friend class BrnMetaData;

    int Fail(int status, const std::string& line);
    int FailFrom(const BrnBackendError& err);
    // Commits or rolls back the open transaction, closing every cursor first.
    int EndTransaction(bool commit);
    int Succeed() { lastStatus_ = BRN_OK; explain_.clear(); return BRN_OK; }
    BrnBackendConnection* Connection() { return conn_.get(); }
    void Forget(BrnRequest* req);
    BrnHandle NewViewHandle(void* data, size_t size);
    int FetchOne(BrnRequest& req, BYTE* dst);
    // Notes a full batch fetched on the caller's thread and, every few
    // batches, whether the caller works on the rows long enough for a worker
    // to read the next ones meanwhile.
    void KeepFetchPace(BrnRequest& req, std::chrono::steady_clock::time_point started, unsigned long batchRows);
    // The cursor's next rows are read on a worker while the caller works
    // through this batch (where the request allows it).
    void StartFetchAhead(BrnRequest& req, unsigned long batchRows);
    // Rows of the worker into the caller's buffer; the rows' end or failure
    // as a fetch on the caller's thread reports them. 1 rows, 0 none.
    int TakeAhead(BrnRequest& req, BYTE* dst, unsigned long capacity, size_t stride, unsigned long* rows,
                  int* error);
    ULONGLONG StoreBlob(BrnRequest* owner, std::string bytes);
    void DropBlobs(BrnRequest* owner);

    HWND mainWindow_;
    bool initialized_ = false;
    std::unique_ptr<BrnBackendConnection> conn_;
    std::unique_ptr<BrnSession> session_;   // the translation's view of conn_
    const BrnDialect* dialect_ = nullptr;
    std::string name_;
    int lastStatus_ = BRN_OK;
    std::deque<std::string> explain_;
    std::set<BrnRequest*> requests_;
    std::set<BrnHandle> handles_;
    std::map<void*, size_t> blocks_;
    struct Blob { BrnRequest* owner; std::string bytes; size_t read = 0; bool open = false; };
    std::map<ULONGLONG, Blob> blobs_;
    ULONGLONG nextLocator_ = 1;
    // PrepareSqlBuffer's area, per calling thread: a worker's fetch never
    // writes into the buffer the user-interface thread gave.
    struct FetchArea {
        BYTE* buffer = nullptr;
        unsigned long rows = 0;
        size_t bytes = 0;
        size_t stride = 0;
    };
    std::map<std::thread::id, FetchArea> fetchAreas_;
    BrnStatisticsCallback callback_ = nullptr;
    BrnRowSpillFactory spillFactory_;
    // Calls may come from the user-interface thread and a worker thread;
    // they are served one at a time.
    mutable std::recursive_mutex mutex_;
};
