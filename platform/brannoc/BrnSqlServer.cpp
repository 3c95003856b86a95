/*
 * Runs SQL requests against one attached database, which AttachDirect opens through SQLite, ODBC
 * or PostgreSQL according to the database code. A query goes through DeclareCursor,
 * OpenAsyncCursor, OpenResult until it no longer says running, then BulkFetch into the area set by
 * PrepareSqlBuffer, or SingleFetch. Failures are kept as a status in lastStatus_ and as text lines
 * in explain_, which Explain hands out one by one. One recursive mutex guards the shared state,
 * recursive because locked methods call one another. When the caller is busy enough between
 * batches, a worker reads rows ahead and then uses the statement in the caller's place, so it must
 * be stopped before the statement is run again.
 */
#include "BrnSqlServer.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

BrnSqlServer::BrnSqlServer(HWND mainWindow) : mainWindow_(mainWindow) {}

// Detach comes first, while the requests can still be reached to let go of their statements.
// Requests may outlive the server, so their back pointers are cleared. Memory that callers have
// not given back is freed here; for view handles that is only the handle, not the data.
BrnSqlServer::~BrnSqlServer() {
    Detach();
    for (BrnRequest* r : requests_) r->server_ = nullptr;
    requests_.clear();
    for (BrnHandle h : handles_) {
        if (h->owned) std::free(h->data);
        delete h;
    }
    for (auto& [p, n] : blocks_) std::free(p);
}

long BrnSqlServer::Initialize(long* mustReport, const char*) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (mustReport) *mustReport = 0;
    initialized_ = true;
    lastStatus_ = BRN_OK;
    // Success here is BRN_INIT_READY, while lastStatus_ holds BRN_OK.
    return BRN_INIT_READY;
}

void BrnSqlServer::Terminate() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Detach();
    initialized_ = false;
}

// Replaces any earlier explanation and returns the status, so that callers can write "return
// Fail(...)". Methods that answer 0 or 1 drop the result and rely on lastStatus_.
int BrnSqlServer::Fail(int status, const std::string& line) {
    lastStatus_ = status;
    explain_.clear();
    explain_.push_back(line);
    return status;
}

int BrnSqlServer::FailFrom(const BrnBackendError& err) {
    // A failure that arrives without a status of its own becomes BRN_ERR_SQL, so that it is not
    // mistaken for success.
    lastStatus_ = err.status == BRN_OK ? BRN_ERR_SQL : err.status;
    explain_.clear();
    // The first line of an engine error is its summary; it goes last, where
    // callers take the short text from.
    for (size_t i = 1; i < err.lines.size(); ++i) explain_.push_back(err.lines[i]);
    // Lines S, D1, D2 are thus handed out as D1, D2, S.
    if (!err.lines.empty()) explain_.push_back(err.lines.front());
    return lastStatus_;
}

// Each call removes one line from the queue, so callers repeat it until it returns 0. A line
// longer than the buffer is cut, and the rest of it is lost.
int BrnSqlServer::Explain(char* buffer, int size) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    if (explain_.empty()) return 0;
    std::string line = std::move(explain_.front());
    explain_.pop_front();
    // The loop below steps back while the first byte left out continues a UTF-8 character. For
    // "aé" (three bytes) and size 3, n starts at 2, the byte there is a continuation, and n drops
    // to 1, leaving "a".
    size_t n = std::min(line.size(), static_cast<size_t>(size - 1));
    while (n > 0 && n < line.size() && (static_cast<unsigned char>(line[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buffer, line.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

int BrnSqlServer::AttachDirect(const char* name, const char* connect, const char* user, const char* password,
                               const char* code, int, int, const BYTE*, BrnStatisticsCallback callback) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!initialized_) return Fail(BRN_ERR_NOT_INITIALIZED, "the database layer is not initialised");
    // The old database is let go before the new one is tried, so a failed attach leaves none
    // attached.
    Detach();
    const BrnDialect* dialect = BrnFindDialect(code ? code : "");
    if (!dialect) return Fail(BRN_ERR_NOT_SUPPORTED, std::string("the database code ") + (code ? code : "") +
                                                         " is not supported");
    std::string text = connect ? connect : "";
    std::string host, physical = text;
    // "host!rest" is split at the first "!"; without one the whole text is the physical part.
    if (size_t bang = text.find('!'); bang != std::string::npos) {
        host = text.substr(0, bang);
        physical = text.substr(bang + 1);
    }
    BrnBackendError err;
    std::unique_ptr<BrnBackendConnection> conn;
    if (dialect->engine == BrnEngine::Sqlite) {
        size_t b = physical.find_first_not_of(" \t"), e = physical.find_last_not_of(" \t");
        conn = BrnOpenSqlite(b == std::string::npos ? "" : physical.substr(b, e - b + 1), err);
    } else if (dialect->viaOdbc) {
        // A data source name or a driver connection string; the engine
        // behind the driver decides the notation.
        conn = BrnOpenOdbc(physical, user ? user : "", password ? password : "", err);
        if (conn) dialect = BrnFindOdbcDialect(conn->DbmsName());
    } else {
        BrnPgParams params;
        std::string perr;
        if (!BrnParsePgConnectText(physical, params, perr)) return Fail(BRN_ERR_BAD_ARGUMENT, perr);
        // Replaces the value of a keyword that is already there and otherwise appends it, keeping
        // keywords and values the same length.
        auto set = [&](const char* key, const std::string& value) {
            for (size_t i = 0; i < params.keywords.size(); ++i)
                if (params.keywords[i] == key) { params.values[i] = value; return; }
            params.keywords.push_back(key);
            params.values.push_back(value);
        };
        bool hasHost = std::find(params.keywords.begin(), params.keywords.end(), "host") != params.keywords.end();
        // User and password arguments override the connect text, whereas the host before the "!"
        // counts only if the text names none.
        if (!host.empty() && !hasHost) set("host", host);
        if (user && *user) set("user", user);
        if (password && *password) set("password", password);
        conn = BrnOpenPostgres(params, err);
    }
    if (!conn) return FailFrom(err);
    conn_ = std::move(conn);
    conn_->SetRowSpill(spillFactory_);
    // The session works on *conn_, so the connection has to be in its final place before the
    // session is made. Detach takes them down in the opposite order.
    session_ = std::make_unique<BrnSession>(*conn_, dialect->engine);
    dialect_ = dialect;
    name_ = name ? name : "";
    callback_ = callback;
    return Succeed();
}

// Statements go before the connection they belong to, and a running transaction is rolled back;
// its error is dropped because the connection ends anyway. The requests stay registered but
// inactive, and must be prepared again. With nothing attached this succeeds too.
int BrnSqlServer::Detach(bool) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (BrnRequest* r : requests_) {
        r->ReleaseBackend();
        r->active_ = false;
        r->cursorDeclared_ = false;
    }
    blobs_.clear();
    if (conn_ && conn_->InTransaction()) {
        BrnBackendError ignored;
        conn_->Rollback(ignored);
    }
    session_.reset();
    conn_.reset();
    dialect_ = nullptr;
    return Succeed();
}

// Returns 0 for success and 1 for failure; the reason is in lastStatus_ and explain_.
int BrnSqlServer::Features(int count, const BYTE* ids, signed char* answers) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!conn_ || !dialect_) {
        Fail(BRN_ERR_SEQUENCE, "no database is attached");
        return 1;
    }
    if (count < 0 || (count > 0 && (!ids || !answers))) {
        Fail(BRN_ERR_BAD_ARGUMENT, "features asked without buffers");
        return 1;
    }
    // An engine the layer has no notation of answers what its driver says
    // of itself where it says it.
    const bool generic = dialect_->engine == BrnEngine::Odbc;
    for (int i = 0; i < count; ++i) {
        // A negative answer means the driver does not say; then the dialect's own answer is used.
        const signed char said = generic ? conn_->DriverFeature(ids[i]) : -1;
        answers[i] = said >= 0 ? said : dialect_->Feature(ids[i]);
    }
    Succeed();
    return 0;
}

int BrnSqlServer::StartTrans(int, const SqlTeb* block) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!conn_) return Fail(BRN_ERR_SEQUENCE, "no database is attached");
    int level = 0;
    if (block && block->options && block->optionLength > 0) {
        for (LONG k = 0; k < block->optionLength; ++k) {
            BYTE o = block->options[k];
            if (o == BRN_TOPT_ISOLATION && k + 1 < block->optionLength) {
                // The byte after the option is the level, counted so that BRN_TOPT_LEVEL_BASE
                // itself gives 1 and the base plus 5 gives 6. Level 0 leaves the choice to the
                // engine.
                level = block->options[k + 1] - BRN_TOPT_LEVEL_BASE + 1;
                // Skips the level byte, which would otherwise be read as an option on the next
                // turn.
                ++k;
            } else if (o == BRN_TOPT_DEFAULT_LEVEL) {
                level = 0;
            }
        }
    }
    if (conn_->InTransaction()) return Fail(BRN_ERR_SEQUENCE, "a transaction is already running");
    // Indexed by level; slot 0 only fills the place, as level 0 is not looked up.
    static const BYTE levelFeature[] = {0, BRN_FEAT_ISOLATION_1, BRN_FEAT_ISOLATION_2, BRN_FEAT_ISOLATION_3,
                                        BRN_FEAT_ISOLATION_4, BRN_FEAT_ISOLATION_5, BRN_FEAT_ISOLATION_6};
    // Must stand before the lookup below, because the level comes from a caller's byte and is used
    // as an index.
    if (level < 0 || level > 6) return Fail(BRN_ERR_BAD_ARGUMENT, "unknown isolation level");
    if (level > 0 && !dialect_->Feature(levelFeature[level])) {
        if (dialect_->engine == BrnEngine::Sqlite) level = 0;  // its only level is serializable
        else return Fail(BRN_ERR_NOT_SUPPORTED, "the isolation level is not offered by this database");
    }
    BrnBackendError err;
    if (conn_->Begin(level, err) != BRN_OK) return FailFrom(err);
    return Succeed();
}

int BrnSqlServer::CommitTrans(int, BOOL) { return EndTransaction(true); }

int BrnSqlServer::RollbackTrans(int, int) { return EndTransaction(false); }

int BrnSqlServer::EndTransaction(bool commit) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!conn_) return Fail(BRN_ERR_SEQUENCE, "no database is attached");
    // A transaction's end ends its cursors (PostgreSQL closes them anyway).
    for (BrnRequest* r : requests_)
        if (r->stmt_) {
            r->CloseStatement();
            r->cursorOpen_ = r->cursorReady_ = false;
        }
    BrnBackendError err;
    const int status = commit ? conn_->Commit(err) : conn_->Rollback(err);
    // The session hears of the rollback even if the engine reported an error for it.
    if (!commit) session_->RolledBack();
    if (status != BRN_OK) return FailFrom(err);
    return Succeed();
}

// Returns zeroed memory. Size 0 still reserves one byte, so that null means only that memory ran
// out. The block is registered for BrnServFree and for the destructor.
void* BrnSqlServer::BrnServAlloc(size_t size, int) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    void* p = std::calloc(size ? size : 1, 1);
    if (p) blocks_[p] = size;
    return p;
}

void BrnSqlServer::BrnServFree(void* block) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = blocks_.find(block);
    // Null, or a block that is not registered (any more), is ignored, so a second free of the same
    // block does nothing.
    if (it == blocks_.end()) return;
    std::free(block);
    blocks_.erase(it);
}

BrnHandle BrnSqlServer::BrnServAllocHandle(size_t size) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    void* p = std::calloc(size ? size : 1, 1);
    if (!p) return nullptr;
    BrnHandle h = new BrnHandleBlock{p, size, true};
    handles_.insert(h);
    return h;
}

// Wraps memory that belongs to someone else: freeing the handle leaves the data alone, and the
// data must live as long as the handle is used.
BrnHandle BrnSqlServer::NewViewHandle(void* data, size_t size) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    BrnHandle h = new BrnHandleBlock{data, size, false};
    handles_.insert(h);
    return h;
}

void* BrnSqlServer::BrnServLock(BrnHandle handle) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The handle is looked up before it is read, so one that was already freed gives null instead
    // of being followed.
    return handles_.count(handle) ? handle->data : nullptr;
}

// Nothing to do: locking does not pin or move the data, it only returns its address.
void BrnSqlServer::BrnServUnlock(BrnHandle) {}

void BrnSqlServer::BrnServFreeHandle(BrnHandle handle) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = handles_.find(handle);
    if (it == handles_.end()) return;
    if (handle->owned) std::free(handle->data);
    delete handle;
    handles_.erase(it);
}

void BrnSqlServer::Forget(BrnRequest* req) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    requests_.erase(req);
    DropBlobs(req);
}

// Locators come from a counter shared by all requests, so two stored values do not share one. The
// value lives until its owner's blobs are dropped, which the owner's next fetch does.
ULONGLONG BrnSqlServer::StoreBlob(BrnRequest* owner, std::string bytes) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ULONGLONG locator = nextLocator_++;
    blobs_[locator] = Blob{owner, std::move(bytes)};
    return locator;
}

void BrnSqlServer::DropBlobs(BrnRequest* owner) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (auto it = blobs_.begin(); it != blobs_.end();) {
        if (it->second.owner == owner) it = blobs_.erase(it);
        else ++it;
    }
}

int BrnSqlServer::DescribeParms(BrnRequest& req) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!req.active_) { Fail(BRN_ERR_SEQUENCE, "the request is not prepared"); return 1; }
    Succeed();
    return 0;
}

// Takes a copy of the parameter values now; Execute then uses this copy, so later changes to the
// parameters do not reach it. Opening a cursor ignores the copy and collects the values afresh.
int BrnSqlServer::BindArguments(BrnRequest& req) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!req.active_) { Fail(BRN_ERR_SEQUENCE, "the request is not prepared"); return 1; }
    std::string error;
    if (!req.CollectParamValues(req.boundValues_, error)) { Fail(BRN_ERR_BAD_ARGUMENT, error); return 1; }
    req.boundReady_ = true;
    Succeed();
    return 0;
}

int BrnSqlServer::Execute(BrnRequest& req) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!conn_ || !req.stmt_) return Fail(BRN_ERR_SEQUENCE, "the request is not prepared");
    // A request that returns columns is not run here; the answer tells the caller to open a cursor
    // for it.
    if (!req.vars_.empty()) { lastStatus_ = BRN_RESULT_SET; return BRN_RESULT_SET; }
    std::vector<BrnValue> values;
    std::string error;
    if (req.boundReady_) values = req.boundValues_;
    else if (!req.CollectParamValues(values, error)) return Fail(BRN_ERR_BAD_ARGUMENT, error);
    BrnBackendError err;
    // A worker may still be reading from this statement, so it has to stop before the statement
    // runs again.
    req.StopFetchAhead();
    req.stmt_->SetTimeLimit(req.EngineTimeLimit());
    // outputRow_ receives the output values, which GetParams later copies into the parameters.
    if (req.stmt_->Execute(values, req.outputRow_, err) != BRN_OK) return FailFrom(err);
    return Succeed();
}

int BrnSqlServer::DescribeRequest(BrnRequest& req) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!req.active_) return Fail(BRN_ERR_SEQUENCE, "the request is not prepared");
    return Succeed();
}

int BrnSqlServer::DeclareCursor(BrnRequest& req, int, int, int) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!conn_ || !req.stmt_) { Fail(BRN_ERR_SEQUENCE, "the request is not prepared"); return 1; }
    req.cursorDeclared_ = true;
    Succeed();
    return 0;
}

// Starts the statement without waiting for its result; OpenResult asks for the outcome. The state
// of the previous run is cleared before the checks, so a failed start does not leave an old cursor
// looking open.
int BrnSqlServer::OpenAsyncCursor(BrnRequest& req, BOOL) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    req.cursorOpen_ = req.cursorReady_ = req.cancelled_ = req.ended_ = false;
    req.pendingFailure_ = 0;
    req.truncated_ = 0;
    req.pace_ = {};
    // Keeps the status for OpenResult as well, since a caller may look for the failure only there.
    auto failStart = [&](int status) {
        req.pendingFailure_ = status;
        return 1;
    };
    if (!conn_ || !req.stmt_ || !req.cursorDeclared_)
        return failStart(Fail(BRN_ERR_SEQUENCE, "the cursor is not declared"));
    std::vector<BrnValue> values;
    std::string error;
    if (!req.CollectParamValues(values, error)) return failStart(Fail(BRN_ERR_BAD_ARGUMENT, error));
    req.StopFetchAhead();
    DropBlobs(&req);
    BrnBackendError err;
    req.stmt_->SetTimeLimit(req.EngineTimeLimit());
    if (req.stmt_->Start(values, err) != BRN_OK) return failStart(FailFrom(err));
    req.cursorOpen_ = true;
    // Not Succeed: the call returns 0 because the start worked, but the status says the statement
    // is still running.
    lastStatus_ = BRN_RUNNING;
    explain_.clear();
    return 0;
}

// Meant to be called repeatedly. It returns BRN_RUNNING while the engine works, then success on
// every further call. After a failed start it gives that failure each time, because
// pendingFailure_ is not cleared here.
int BrnSqlServer::OpenResult(BrnRequest& req) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!req.cursorOpen_) {
        if (req.pendingFailure_) return lastStatus_ = req.pendingFailure_;
        return Fail(BRN_ERR_SEQUENCE, "no cursor is being opened");
    }
    if (req.cursorReady_) return Succeed();
    BrnBackendError err;
    int rc = req.stmt_->Poll(err);
    if (rc == BRN_RUNNING) return lastStatus_ = BRN_RUNNING;
    if (rc == BRN_OK) {
        req.cursorReady_ = true;
        return Succeed();
    }
    // A failed open closes the statement, so the caller has to start the cursor again.
    req.cursorOpen_ = false;
    req.CloseStatement();
    return FailFrom(err);
}

// Waits until the engine has something to say, the limit runs out or a signal arrives, and does
// not tell which. It does not move the statement on either; call OpenResult afterwards.
void BrnSqlServer::WaitForOpen(BrnRequest& req, std::chrono::microseconds limit) {
    int handle = -1;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (!req.cursorOpen_ || req.cursorReady_ || !req.stmt_) return;
        handle = req.stmt_->ProgressHandle();
    }
    // The wait holds no lock: other threads may use the server meanwhile.
    if (handle < 0) {
        std::this_thread::sleep_for(limit);
        return;
    }
    pollfd fd{handle, POLLIN, 0};
    // ppoll wants whole seconds and a rest below one second: 1,500,000 microseconds become 1 s and
    // 500,000,000 ns.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
    const timespec wait{static_cast<time_t>(seconds.count()),
                        static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(limit - seconds).count())};
    ppoll(&fd, 1, &wait, nullptr);
}

// Asks the engine to cancel and polls once. While that says BRN_RUNNING the cursor stays as it is,
// and the caller must call again; after that it is closed, even if the statement finished in the
// meantime.
int BrnSqlServer::CancelOpen(BrnRequest& req) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (req.cursorOpen_ && !req.cursorReady_ && req.stmt_) {
        req.stmt_->RequestCancel();
        BrnBackendError err;
        if (req.stmt_->Poll(err) == BRN_RUNNING) return lastStatus_ = BRN_RUNNING;
    }
    req.CloseStatement();
    req.cursorOpen_ = req.cursorReady_ = false;
    req.cancelled_ = true;
    // lastStatus_ becomes BRN_ERR_CANCELLED, while the method itself returns BRN_CANCELLED.
    Fail(BRN_ERR_CANCELLED, "the statement was cancelled");
    return BRN_CANCELLED;
}

// The cursor stays declared, so it can be opened again without DeclareCursor. ReleaseCursor is
// what takes the declaration back.
int BrnSqlServer::Close(BrnRequest& req) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    req.CloseStatement();
    req.cursorOpen_ = req.cursorReady_ = false;
    DropBlobs(&req);
    return Succeed();
}

// The area is remembered for the calling thread, so BulkFetch must run on the same thread to find
// it. Nothing is copied: the buffer stays the caller's and must live through the fetches. Stride 0
// stands for the row size.
int BrnSqlServer::PrepareSqlBuffer(unsigned long rows, void* buffer, size_t bufferBytes, size_t stride) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    FetchArea& a = fetchAreas_[std::this_thread::get_id()];
    a.buffer = static_cast<BYTE*>(buffer);
    a.rows = buffer ? rows : 0;
    a.bytes = bufferBytes;
    a.stride = stride;
    return 0;
}

// Writes one row at dst and returns 1, or 0 at the end of the rows. Anything else is a failure
// status whose text is already recorded.
int BrnSqlServer::FetchOne(BrnRequest& req, BYTE* dst) {
    BrnRowWriter writer(req.slots_, &BrnRequest::StoreLargeValue, &req);
    writer.Begin(dst);
    BrnBackendError err;
    const int rc = req.stmt_->FetchRow(writer, err);
    if (rc < 0) return FailFrom(err);
    if (rc == 0) return 0;
    if (writer.Failed()) return Fail(BRN_ERR_CONVERSION, writer.Error());
    req.truncated_ += writer.Truncated();
    return 1;
}

namespace {

// A block of rows read ahead holds about this many bytes (from 16 to 16,384
// rows), so that the worker and the caller meet once every several thousand
// rows rather than at every batch: on a busy machine each meeting may wait
// for the other thread to be given a processor again, and blocks of a few
// thousand rows had the two take turns more than run side by side.
constexpr size_t kAheadBlockBytes = 1024 * 1024;
constexpr size_t kAheadRowsFewest = 16;
constexpr size_t kAheadRowsMost = 16384;
// Full batches on the caller's thread between two looks at its pace.
constexpr int kPaceBatches = 8;

}  // namespace

// Does nothing if a worker is already there, if the caller takes rows singly or if the request
// does not allow it. Failing to start one is no error, since ahead_ stays empty and BulkFetch goes
// on reading itself.
void BrnSqlServer::StartFetchAhead(BrnRequest& req, unsigned long batchRows) {
    if (req.ahead_ || batchRows < 2 || !req.CanFetchAhead()) return;
    const size_t rowBytes = static_cast<size_t>(req.rowSize_);
    // Rows of 100 bytes give 1,048,576 / 100 = 10,485 to a block; rows of 40 bytes would give
    // 26,214 and are held to 16,384, and rows of 100,000 bytes are raised from 10 to 16.
    const auto blockRows =
        static_cast<unsigned long>(std::clamp(kAheadBlockBytes / rowBytes, kAheadRowsFewest, kAheadRowsMost));
    // The worker's functions hold this bare pointer, so the worker must be stopped before the
    // request or its statement goes away.
    BrnRequest* pReq = &req;
    // The worker writes each row as FetchOne does, but touches nothing of the
    // server's state: the caller reports what the rows' end says.
    auto writer = std::make_shared<BrnRowWriter>(req.slots_, &BrnRequest::StoreLargeValue, pReq);
    BrnFetchAhead::Statement statement;
    statement.beginBatch = [pReq] { pReq->stmt_->BeginFetchBatch(); };
    statement.endBatch = [pReq] { pReq->stmt_->EndFetchBatch(); };
    statement.fetchRow = [pReq, writer](BYTE* row, long& cut, BrnBackendError& error) {
        writer->Begin(row);
        const int rc = pReq->stmt_->FetchRow(*writer, error);
        if (rc != 1) return rc;
        if (writer->Failed()) {
            // Goes out through error and not through Fail, which would write lastStatus_ and
            // explain_ from the worker's thread. TakeAhead records it later under the caller's
            // lock.
            error.Set(BRN_ERR_CONVERSION, writer->Error());
            return static_cast<int>(BRN_ERR_CONVERSION);
        }
        cut = writer->Truncated();
        return 1;
    };
    statement.interrupt = [pReq] { pReq->stmt_->InterruptFetch(); };
    try {
        req.ahead_ = std::make_unique<BrnFetchAhead>(rowBytes, blockRows, std::move(statement));
    } catch (const std::system_error&) {
        // No thread to be had: the rows come on the caller's thread as before.
    }
}

// Called after full batches only, so that a short last batch does not distort the measure. The
// time spent by the caller is added up in BulkFetch, from lastEnd to the start of the next batch.
void BrnSqlServer::KeepFetchPace(BrnRequest& req, std::chrono::steady_clock::time_point started,
                                 unsigned long batchRows) {
    BrnRequest::FetchPace& pace = req.pace_;
    pace.lastEnd = std::chrono::steady_clock::now();
    pace.fetching += pace.lastEnd - started;
    if (++pace.batches < kPaceBatches) return;
    // A caller that spends at least a quarter of the fetch's time on the
    // rows gains that time from a worker; one that only stores them would
    // lose more to the hand-over than it gains. Two such looks in a row
    // decide, so that one pause of the caller's thread does not.
    pace.workingLooks = pace.working * 4 >= pace.fetching ? pace.workingLooks + 1 : 0;
    // With 8 ms of fetching, 2 ms of work count (2 * 4 >= 8), while 1 ms sets the looks back to 0.
    // The worker can thus start after 16 full batches at the earliest.
    if (pace.workingLooks >= 2) StartFetchAhead(req, batchRows);
    pace.batches = 0;
    pace.fetching = pace.working = std::chrono::nanoseconds{0};
}

// Serves BulkFetch and SingleFetch from the worker's blocks with the same results as reading
// directly: 1 with rows, 0 without, and *error set for a failure. Both rows and error must be
// given.
int BrnSqlServer::TakeAhead(BrnRequest& req, BYTE* dst, unsigned long capacity, size_t stride, unsigned long* rows,
                            int* error) {
    BrnFetchAhead::Taken taken = req.ahead_->Take(dst, capacity, stride);
    *rows = taken.rows;
    req.truncated_ += taken.cut;
    if (taken.end == BrnFetchAhead::End::Ended) {
        // Rows may still come with the end; the next call sees ended_ and returns 0.
        req.ended_ = true;
        req.StopFetchAhead();
    } else if (taken.end == BrnFetchAhead::End::Failed) {
        req.StopFetchAhead();
        const int status = FailFrom(taken.error);
        if (taken.rows == 0) {
            *error = 1;
            return 0;
        }
        // The rows read before the failure are delivered first, and the failure waits for the next
        // call.
        req.pendingFailure_ = status;  // reported by the next call
    }
    // Left out while a failure is pending, so that its status and text are still there when it is
    // reported.
    if (!req.pendingFailure_) Succeed();
    return taken.rows > 0 ? 1 : 0;
}

// Fills the calling thread's area with as many rows as fit and returns 1 if there are any. A 0
// means the end of the rows or a failure, and *error tells the two apart.
int BrnSqlServer::BulkFetch(BrnRequest& req, unsigned long* rows, int* error) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    unsigned long dummyRows;
    int dummyError;
    if (!rows) rows = &dummyRows;
    if (!error) error = &dummyError;
    *rows = 0;
    *error = 0;
    if (!req.cursorReady_ || !req.stmt_) {
        *error = 1;
        Fail(BRN_ERR_SEQUENCE, "no cursor is open");
        return 0;
    }
    if (req.pendingFailure_) {
        *error = 1;
        lastStatus_ = req.pendingFailure_;
        // Cleared so that a kept failure is reported once; its text is still in explain_ from when
        // it happened.
        req.pendingFailure_ = 0;
        return 0;
    }
    if (req.ended_) return Succeed(), 0;
    const FetchArea area = fetchAreas_[std::this_thread::get_id()];
    const size_t stride = area.stride ? area.stride : static_cast<size_t>(req.rowSize_);
    // A stride below the row size would make each row overwrite the end of the one before it.
    if (!area.buffer || stride < static_cast<size_t>(req.rowSize_)) {
        *error = 1;
        Fail(BRN_ERR_BAD_ARGUMENT, "no fetch buffer of the row size was given");
        return 0;
    }
    unsigned long capacity = area.rows;
    // The byte size can lower the row count: 100 rows asked, 4,000 bytes and a stride of 64 leave
    // room for 62.
    if (stride > 0 && area.bytes / stride < capacity) capacity = static_cast<unsigned long>(area.bytes / stride);
    // Locators handed out with the previous batch end here, so large values must be read before
    // the next fetch.
    DropBlobs(&req);
    if (req.ahead_) return TakeAhead(req, area.buffer, capacity, stride, rows, error);
    const auto started = std::chrono::steady_clock::now();
    // An unset lastEnd means there was no earlier batch and so no caller's time to count.
    if (req.pace_.lastEnd != std::chrono::steady_clock::time_point{}) req.pace_.working += started - req.pace_.lastEnd;
    unsigned long got = 0;
    req.stmt_->BeginFetchBatch();
    while (got < capacity) {
        int rc = FetchOne(req, area.buffer + got * stride);
        if (rc == 1) { ++got; continue; }
        if (rc == 0) { req.ended_ = true; break; }
        if (got == 0) {
            // The batch was begun above and must be ended on this early way out as well as after
            // the loop.
            req.stmt_->EndFetchBatch();
            *error = 1;
            return 0;
        }
        req.pendingFailure_ = rc;  // reported by the next call
        break;
    }
    req.stmt_->EndFetchBatch();
    *rows = got;
    if (!req.pendingFailure_) Succeed();
    if (got == capacity && !req.ended_ && !req.pendingFailure_) KeepFetchPace(req, started, capacity);
    return got > 0 ? 1 : 0;
}

// Puts the next row into the request's own singleRow_, so no fetch area is needed.
int BrnSqlServer::SingleFetch(BrnRequest& req, int* error) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    int dummy;
    if (!error) error = &dummy;
    *error = 0;
    if (!req.cursorReady_ || !req.stmt_) {
        *error = 1;
        Fail(BRN_ERR_SEQUENCE, "no cursor is open");
        return 0;
    }
    if (req.ended_) return Succeed(), 0;
    DropBlobs(&req);
    // Once a worker reads ahead, the next rows lie in its blocks; reading the statement here would
    // take rows out of turn.
    if (req.ahead_) {
        unsigned long got = 0;
        return TakeAhead(req, req.singleRow_.data(), 1, static_cast<size_t>(req.rowSize_), &got, error);
    }
    int rc = FetchOne(req, req.singleRow_.data());
    if (rc == 1) return Succeed(), 1;
    if (rc == 0) { req.ended_ = true; return Succeed(), 0; }
    *error = 1;
    return 0;
}

// Returns 1 for success, unlike ReleaseCursor, which returns 0. The declaration is kept.
int BrnSqlServer::CursorClose(BrnRequest& req) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    req.CloseStatement();
    req.cursorOpen_ = req.cursorReady_ = false;
    DropBlobs(&req);
    Succeed();
    return 1;
}

int BrnSqlServer::ReleaseCursor(BrnRequest& req) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    req.cursorDeclared_ = false;
    Succeed();
    return 0;
}

// Gives up the backend side, so the request must be prepared again before use. It stays registered
// with the server until Forget. Success is 1 here too.
int BrnSqlServer::ReleaseRequest(BrnRequest& req) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    req.ReleaseBackend();
    req.active_ = false;
    req.cursorDeclared_ = false;
    Succeed();
    return 1;
}

int BrnSqlServer::GetParams(BrnRequest& req) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (size_t i = 0; i < req.parms_.size(); ++i) {
        auto& p = req.parms_[i];
        if (!p.output) continue;
        void* buf;
        DWORD len;
        req.GetParmValue(&buf, static_cast<int>(i), &len);
        const size_t k = p.outputColumn;
        // The values come from the row that the last Execute left. A column that is not in it
        // counts as null.
        BrnValue v = k < req.outputRow_.size() ? req.outputRow_[k] : BrnValue::MakeNull();
        // The null flag is the byte right behind the value, so the buffer has to hold shape.length
        // + 1 bytes.
        p.buffer[p.shape.length] = v.kind == BrnValue::Null ? 1 : 0;
        std::string error;
        bool cut;
        if (p.shape.sqlType == BRN_TYPE_LONGVARCHAR) {
            std::string t = v.s;
            // Long text is stored as a four-byte count followed by the bytes, both within the
            // declared length: of 104 bytes at most 100 are text, and the rest is cut.
            DWORD n = static_cast<DWORD>(std::min<size_t>(t.size(), p.shape.length - 4));
            std::memcpy(p.buffer.data(), &n, 4);
            std::memcpy(p.buffer.data() + 4, t.data(), n);
        } else if (!BrnEncodeValue(p.shape, v, p.buffer.data(), error, cut)) {
            Fail(BRN_ERR_CONVERSION, "output parameter " + p.name + ": " + error);
            return 1;
        }
    }
    Succeed();
    return 0;
}

int BrnSqlServer::OpenBlob(ULONGLONG locator) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = blobs_.find(locator);
    if (it == blobs_.end()) return BRN_NO_LARGE_VALUE;
    it->second.open = true;
    // Opening again starts reading from the first byte.
    it->second.read = 0;
    return BRN_OK;
}

// Hands out the value piece by piece from where the last call stopped. A value of 250 bytes read
// 100 at a time gives 100, 100 and 50, then BRN_BLOB_END. Asking for 0 bytes gives BRN_BLOB_END as
// well.
int BrnSqlServer::GetBlob(ULONGLONG locator, DWORD wanted, DWORD* got, void* buffer) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    DWORD dummy;
    if (!got) got = &dummy;
    *got = 0;
    auto it = blobs_.find(locator);
    if (it == blobs_.end() || !it->second.open) return BRN_NO_LARGE_VALUE;
    Blob& b = it->second;
    size_t n = std::min<size_t>(wanted, b.bytes.size() - b.read);
    if (n == 0) return BRN_BLOB_END;
    if (!buffer) return Fail(BRN_ERR_BAD_ARGUMENT, "no buffer for the large value");
    std::memcpy(buffer, b.bytes.data() + b.read, n);
    b.read += n;
    *got = static_cast<DWORD>(n);
    return BRN_OK;
}

int BrnSqlServer::CloseBlob(ULONGLONG locator) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = blobs_.find(locator);
    if (it == blobs_.end()) return BRN_NO_LARGE_VALUE;
    // Only bars further reading; the bytes stay, and the value can be opened again until its
    // owner's blobs are dropped.
    it->second.open = false;
    return BRN_OK;
}

// Answers 1 if the translation lowered aggregates or needs setup statements before the main one,
// otherwise 0. An unprepared request gives BRN_ERR_SEQUENCE without recording a failure.
int BrnSqlServer::RequestUsageInfo(BrnRequest& req, WORD* flags) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (flags) *flags = 0;
    if (!req.active_) return BRN_ERR_SEQUENCE;
    return req.translation_.loweredAggregates || !req.translation_.setupStatements.empty() ? 1 : 0;
}

// Hands out a handle to an array of handles, each holding one zero-terminated statement: the setup
// statements in order, then the main one. The caller frees the texts and the array with
// BrnServFreeHandle; what is left goes with the server.
int BrnSqlServer::RequestNativeSqlInfo(BrnRequest& req, int* count, BrnHandle* array) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (count) *count = 0;
    if (array) *array = nullptr;
    if (!req.active_ || !count || !array) return Fail(BRN_ERR_SEQUENCE, "the request is not prepared");
    std::vector<std::string> statements = req.translation_.setupStatements;
    statements.push_back(req.translation_.sql);
    BrnHandle list = BrnServAllocHandle(sizeof(BrnHandle) * statements.size());
    if (!list) return Fail(BRN_ERR_NO_MEMORY, "no memory for the statement text");
    for (size_t k = 0; k < statements.size(); ++k) {
        BrnHandle text = BrnServAllocHandle(statements[k].size() + 1);
        if (!text) {
            // Undo on lack of memory: the k texts made so far are freed before the array that
            // holds their handles. count and array are still 0 and null then.
            for (size_t j = 0; j < k; ++j) {
                BrnHandle made;
                std::memcpy(&made, static_cast<BYTE*>(list->data) + j * sizeof made, sizeof made);
                BrnServFreeHandle(made);
            }
            BrnServFreeHandle(list);
            return Fail(BRN_ERR_NO_MEMORY, "no memory for the statement text");
        }
        std::memcpy(text->data, statements[k].c_str(), statements[k].size() + 1);
        std::memcpy(static_cast<BYTE*>(list->data) + k * sizeof text, &text, sizeof text);
    }
    *count = static_cast<int>(statements.size());
    *array = list;
    return Succeed();
}

// Takes no lock, because it works on its arguments alone.
int BrnSqlServer::brnServerCompare(SHORT sqlType, DWORD length, const void* a, const void* b) const {
    return BrnCompareValues(sqlType, length, a, b);
}
