/*
 * Takes a statement from its text to a prepared one and describes what goes in and comes out. A
 * prepare first releases what the earlier one left, translates the text, has the connection
 * prepare it, lays the result columns out in one row buffer and builds the parameter list. Callers
 * then give parameter values as text or through typed buffers, and CollectParamValues turns them
 * into the values to bind. Construction, Initialize, the prepares and destruction run under the
 * server's recursive mutex. A request with a null server can be created but not prepared.
 */
#include "BrnRequest.h"

#include "BrnSqlServer.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Sizes too small to use get a default: a VARCHAR of size 2 becomes 254. A LONGVARCHAR of size 100
// gets length 104, one of size 4 gets 4004, and the size is capped at 16,777,216 before the 4 is
// added. Large-value and unknown types become VARCHAR 254, so a parameter declared here does not
// get a large-value shape.
BrnTypeShape ParmShape(SHORT sqlType, DWORD size, SHORT precision, SHORT scale) {
    switch (sqlType) {
    case BRN_TYPE_CHAR: return BrnShapeOf(BRN_TYPE_CHAR, size > 0 ? static_cast<int>(size) : 254);
    case BRN_TYPE_VARCHAR: return BrnShapeOf(BRN_TYPE_VARCHAR, size > 2 ? static_cast<int>(size) : 254);
    case BRN_TYPE_LONGVARCHAR: {
        BrnTypeShape s;
        s.sqlType = BRN_TYPE_LONGVARCHAR;
        s.length = 4 + (size > 4 ? std::min<DWORD>(size, 1u << 24) : 4000);
        return s;
    }
    case BRN_TYPE_DECIMAL: return BrnShapeOf(BRN_TYPE_DECIMAL, 0, precision, scale);
    case BRN_TYPE_INTEGER: return BrnShapeOf(BRN_TYPE_INTEGER, size == 1 ? 1 : 4);
    default: {
        BrnTypeShape s = BrnShapeOf(sqlType);
        return s.sqlType == BRN_TYPE_NONE || s.sqlType == BRN_TYPE_BLOB || s.sqlType == BRN_TYPE_LONGTEXT
                   ? BrnShapeOf(BRN_TYPE_VARCHAR, 254)
                   : s;
    }
    }
}

}  // namespace

BrnRequest::BrnRequest(BrnSqlServer* server) : server_(server) {
    if (!server_) return;
    std::lock_guard<std::recursive_mutex> lock(server_->mutex_);
    server_->requests_.insert(this);
}

BrnRequest::~BrnRequest() {
    // Declared first so that the lock is held until the request is out of the server's set; the
    // backend is released while the server still knows the request.
    std::unique_lock<std::recursive_mutex> lock;
    if (server_) lock = std::unique_lock<std::recursive_mutex>(server_->mutex_);
    ReleaseBackend();
    if (server_) server_->Forget(this);
}

// Mode 0 drops the statement, its descriptions and its parameters, but leaves text_ and the time
// limit as they are. Any other mode closes the cursor and keeps the prepared statement and the
// parameter values, so that it can be opened again.
int BrnRequest::Initialize(int mode) {
    std::unique_lock<std::recursive_mutex> lock;
    if (server_) lock = std::unique_lock<std::recursive_mutex>(server_->mutex_);
    if (mode == 0) {
        ReleaseBackend();
        translation_ = {};
        vars_.clear();
        slots_.clear();
        parms_.clear();
        catalogCall_.reset();
        transforms_.clear();
        outputRow_.clear();
        rowSize_ = 0;
        hasLong_ = false;
        active_ = prepared_ = false;
        blobClosed = FALSE;
    } else {
        CloseStatement();
        // ReleaseBackend drops the large values itself in mode 0; here the statement stays, so
        // they are dropped separately.
        if (server_) server_->DropBlobs(this);
    }
    cursorDeclared_ = cursorOpen_ = cursorReady_ = cancelled_ = ended_ = false;
    pendingFailure_ = 0;
    boundReady_ = false;
    return 1;
}

void BrnRequest::SetSqlText(const char* text) { text_ = text ? text : ""; }

// A row size of 0 means that there are no result columns, as after a call, and so nothing to read
// ahead.
bool BrnRequest::CanFetchAhead() const {
    if (!stmt_ || !stmt_->FetchesOnWorker() || hasLong_ || rowSize_ <= 0) return false;
    for (const BrnColumnSlot& slot : slots_)
        if (slot.transform != nullptr) return false;
    return true;
}

void BrnRequest::StopFetchAhead() {
    if (!ahead_) return;
    ahead_->Stop();
    ahead_.reset();
}

// The worker reads through stmt_, so it must have stopped before the statement is closed. Without
// a worker or a statement this does nothing, which makes repeated calls harmless.
void BrnRequest::CloseStatement() {
    StopFetchAhead();
    if (stmt_) stmt_->Close();
}

// Leaves vars_, slots_ and parms_ alone; the callers clear those. It takes no lock itself and
// relies on the one its callers hold.
void BrnRequest::ReleaseBackend() {
    CloseStatement();
    stmt_.reset();
    if (server_) {
        // These handles view memory inside singleRow_, so they must go before DescribeVars gives
        // that buffer a new size.
        for (BrnHandle h : varHandles_) server_->BrnServFreeHandle(h);
        server_->DropBlobs(this);
    }
    varHandles_.clear();
    cursorOpen_ = cursorReady_ = false;
}

// What every prepare starts with, under the server's lock its caller holds:
// the earlier statement and its descriptions gone; false (the failure
// recorded) where there is no database to prepare on.
bool BrnRequest::BeginPrepare() {
    ReleaseBackend();
    active_ = prepared_ = false;
    vars_.clear();
    slots_.clear();
    parms_.clear();
    catalogCall_.reset();
    if (!server_->initialized_) {
        server_->Fail(BRN_ERR_NOT_INITIALIZED, "the database layer is not initialised");
        return false;
    }
    if (!server_->conn_) {
        server_->Fail(BRN_ERR_SEQUENCE, "no database is attached");
        return false;
    }
    return true;
}

int BrnRequest::PrepareRequest() { return PrepareText(text_, nullptr, {}); }

// Every failure records its reason on the server and returns 0. active_ and prepared_ are set at
// the very end, so a prepare that stops halfway leaves the request inactive.
int BrnRequest::PrepareText(const std::string& text, const std::vector<BrnTypeShape>* forced,
                            std::vector<Transform> transforms) {
    std::unique_lock<std::recursive_mutex> lock;
    if (server_) lock = std::unique_lock<std::recursive_mutex>(server_->mutex_);
    if (!server_) return 0;
    if (!BeginPrepare()) return 0;
    std::string error;
    BrnSession& session = *server_->session_;
    const bool translated = BrnTranslateSql(*server_->dialect_, text, translation_, error, &session);
    // Collected before the result is checked, so also after a failed translation, and before
    // PrepareFor, which receives them inside translation_.
    translation_.setupStatements = session.TakeSetupStatements();
    if (!translated) {
        server_->Fail(translation_.unsupported ? BRN_ERR_NOT_SUPPORTED : BRN_ERR_SQL,
                      "the statement cannot be read: " + error);
        return 0;
    }
    BrnBackendError err;
    if (session.PrepareFor(translation_, err) != BRN_OK) {
        server_->FailFrom(err);
        return 0;
    }
    stmt_ = server_->conn_->Prepare(translation_.sql, translation_.parmNames.size(), translation_.resultShapes, err);
    if (!stmt_) {
        server_->FailFrom(err);
        return 0;
    }
    // A call answers through its output parameters, not through a cursor.
    static const std::vector<BrnColumnDesc> kNoColumns;
    DescribeVars(translation_.isCall ? kNoColumns : stmt_->Columns(), forced, std::move(transforms));
    const auto& shapes = stmt_->ParamShapes();
    for (size_t k = 0; k < translation_.parmNames.size(); ++k) {
        Parm p;
        p.name = translation_.parmNames[k];
        // The engine may describe fewer parameters than the text names; the rest count as VARCHAR
        // 254.
        p.shape = k < shapes.size() ? shapes[k] : BrnShapeOf(BRN_TYPE_VARCHAR, 254);
        // SQLite describes no parameter types: the type of what the
        // statement compares the parameter with stands in.
        if (server_->dialect_->engine == BrnEngine::Sqlite && k < translation_.parmShapes.size() &&
            translation_.parmShapes[k].sqlType != BRN_TYPE_NONE) {
            p.shape = translation_.parmShapes[k];
            p.inferred = true;
        }
        if (p.shape.sqlType == BRN_TYPE_BLOB || p.shape.sqlType == BRN_TYPE_LONGTEXT)
            p.shape = BrnShapeOf(BRN_TYPE_VARCHAR, 254);
        parms_.push_back(std::move(p));
    }
    // These come after the statement's markers, so the indexes in callArgParms still fit parms_.
    // With bound false, CollectParamValues skips them and the values stay in marker order.
    for (const std::string& name : translation_.outputNames) {
        Parm p;
        p.name = name;
        p.shape = BrnShapeOf(BRN_TYPE_VARCHAR, 254);
        p.output = true;
        p.bound = false;
        parms_.push_back(std::move(p));
    }
    // A call's output arguments: the engine answers them as one row, in
    // argument order.
    if (!translation_.callName.empty()) {
        std::vector<bool> outputs;
        if (server_->conn_->DescribeCallOutputs(translation_.callName, translation_.callArgParms.size(), outputs,
                                                err) != BRN_OK) {
            server_->FailFrom(err);
            ReleaseBackend();
            parms_.clear();
            return 0;
        }
        // Counts output arguments, not parameters. With outputs {no, yes, yes} and callArgParms
        // {0, -1, 1}, the second argument takes column 0 without a parameter to receive it, and
        // parameter 1 gets column 1.
        size_t column = 0;
        for (size_t k = 0; k < outputs.size() && k < translation_.callArgParms.size(); ++k) {
            if (!outputs[k]) continue;
            const int parm = translation_.callArgParms[k];
            if (parm >= 0 && static_cast<size_t>(parm) < parms_.size()) {
                parms_[static_cast<size_t>(parm)].output = true;
                parms_[static_cast<size_t>(parm)].outputColumn = column;
            }
            ++column;
        }
    }
    active_ = prepared_ = true;
    server_->Succeed();
    return 1;
}

// Places the values one after another, each nullable one followed by a null byte. A nullable
// column of length 4 and then a required one of length 10 get offsets 0 and 5, and the row is 15
// bytes.
void BrnRequest::DescribeVars(const std::vector<BrnColumnDesc>& cols, const std::vector<BrnTypeShape>* forced,
                              std::vector<Transform> transforms) {
    hasLong_ = false;
    DWORD offset = 0;
    for (size_t i = 0; i < cols.size(); ++i) {
        Var v;
        v.desc = cols[i];
        if (forced && i < forced->size()) v.desc.shape = (*forced)[i];
        const BrnTypeShape& s = v.desc.shape;
        v.info.offset = offset;
        v.info.length = s.length;
        v.info.sqlType = s.sqlType;
        v.info.scale = s.scale;
        v.info.precision = s.precision;
        v.info.nullable = v.desc.nullable ? TRUE : FALSE;
        // Counted from the start of the variable, not of the row; 0 means that there is no
        // indicator.
        v.info.indicatorOffset = v.desc.nullable ? s.length : 0;
        v.info.declaredTypeCode = s.sqlType;
        offset += s.length + (v.desc.nullable ? 1 : 0);
        if (s.sqlType == BRN_TYPE_BLOB || s.sqlType == BRN_TYPE_LONGTEXT) hasLong_ = true;
        vars_.push_back(std::move(v));
    }
    rowSize_ = static_cast<long>(offset);
    // The extra byte keeps the buffer from being empty when there are no columns.
    singleRow_.assign(offset + 1, 0);
    // A loop of its own, because the addresses are fixed only once the whole row's size is known
    // and singleRow_ has been allocated.
    for (Var& v : vars_) {
        BrnHandle h = server_->NewViewHandle(singleRow_.data() + v.info.offset, v.info.length);
        varHandles_.push_back(h);
        v.info.dataHandle = h;
        v.info.nullIndicator = v.info.nullable ? singleRow_.data() + v.info.offset + v.info.length : nullptr;
    }
    transforms_ = std::move(transforms);
    // Gives every variable an entry, an empty function where none was passed. It has to come
    // before BuildColumnSlots, which keeps pointers to the entries.
    transforms_.resize(vars_.size());
    BuildColumnSlots();
}

// Runs without a statement text and without parameters, so translation_ is emptied to keep an
// earlier statement's from standing for this one. catalogCall_ is set only after success, and
// ShareRequest uses it to tell this kind of request from a text one.
int BrnRequest::PrepareCatalogCall(const BrnCatalogCall& call, const std::vector<BrnTypeShape>& shapes) {
    std::unique_lock<std::recursive_mutex> lock;
    if (server_) lock = std::unique_lock<std::recursive_mutex>(server_->mutex_);
    if (!server_) return 0;
    translation_ = {};
    if (!BeginPrepare()) return 0;
    BrnBackendError err;
    stmt_ = server_->conn_->PrepareCatalog(call, err);
    if (!stmt_) {
        server_->FailFrom(err);
        return 0;
    }
    DescribeVars(stmt_->Columns(), &shapes, {});
    catalogCall_ = call;
    active_ = prepared_ = true;
    server_->Succeed();
    return 1;
}

long BrnRequest::GetRowSize(BOOL* hasLongData) const {
    if (hasLongData) *hasLongData = hasLong_ ? TRUE : FALSE;
    return rowSize_;
}

// The copy holds a null indicator address and a handle into singleRow_; both last until the
// request is prepared again or released.
int BrnRequest::GetVarInfo(int index, BrnVarInfo* info) const {
    if (index < 0 || index >= GetVarCount() || !info) return 0;
    *info = vars_[static_cast<size_t>(index)].info;
    return 1;
}

int BrnRequest::GetSimpleName(int index, std::string& name) const {
    if (index < 0 || index >= GetVarCount()) return 0;
    name = vars_[static_cast<size_t>(index)].desc.name;
    return 1;
}

int BrnRequest::GetQualifiedName(int index, std::string& name) const {
    if (index < 0 || index >= GetVarCount()) return 0;
    name = vars_[static_cast<size_t>(index)].desc.qualifiedName;
    return 1;
}

// Needs an active request on the same server. Initialize, PrepareRequest and PrepareCatalogCall
// take the mutex again while it is held here, which works because it is recursive.
int BrnRequest::ShareRequest(BrnRequest& other) {
    std::unique_lock<std::recursive_mutex> lock;
    if (server_) lock = std::unique_lock<std::recursive_mutex>(server_->mutex_);
    if (!other.active_ || other.server_ != server_) return 0;
    Initialize(0);
    text_ = other.text_;
    if (other.catalogCall_) {
        // The catalog call does not carry the shapes the other request was given, so they are read
        // back from its variables.
        std::vector<BrnTypeShape> shapes;
        for (const Var& v : other.vars_) shapes.push_back(v.desc.shape);
        return PrepareCatalogCall(*other.catalogCall_, shapes);
    }
    if (!PrepareRequest()) return 0;
    // Parameters are matched by position, as both requests prepare the same text. The buffers are
    // copied, so later changes to one request's values do not reach the other.
    for (size_t k = 0; k < parms_.size() && k < other.parms_.size(); ++k) {
        parms_[k].shape = other.parms_[k].shape;
        parms_[k].typed = other.parms_[k].typed;
        parms_[k].hasText = other.parms_[k].hasText;
        parms_[k].text = other.parms_[k].text;
        parms_[k].buffer = other.parms_[k].buffer;
    }
    return 1;
}

// The pointer is into the parameter's own name and lasts until the parameters are cleared by the
// next prepare or by Initialize(0).
const char* BrnRequest::GetParmName(int index) const {
    if (index < 0 || index >= GetParmVarCount()) return nullptr;
    return parms_[static_cast<size_t>(index)].name.c_str();
}

std::vector<std::string> BrnRequest::GetParmNames() const {
    std::vector<std::string> names;
    for (const Parm& p : parms_) names.push_back(p.name);
    return names;
}

SHORT BrnRequest::GetParmVarType(int index) const {
    if (index < 0 || index >= GetParmVarCount()) return BRN_TYPE_NONE;
    return parms_[static_cast<size_t>(index)].shape.sqlType;
}

int BrnRequest::GetParmsVarInfo(int index, BrnParmInfo* info) const {
    if (index < 0 || index >= GetParmVarCount() || !info) return 0;
    const Parm& p = parms_[static_cast<size_t>(index)];
    info->sqlType = p.shape.sqlType;
    info->length = p.shape.length;
    info->scale = p.shape.scale;
    info->precision = p.shape.precision;
    info->nullable = TRUE;
    info->output = p.output ? TRUE : FALSE;
    // The byte right after the value, which a caller sets to nonzero for NULL. It exists once the
    // parameter has a typed buffer, and is null before.
    info->nullIndicator = p.typed ? const_cast<BYTE*>(p.buffer.data()) + p.shape.length : nullptr;
    return 1;
}

// The new buffer is all zeros, its null byte too, so the parameter starts as not NULL. Any address
// from an earlier GetParmValue or GetParmsVarInfo is no longer valid, and a text given before
// stops counting.
int BrnRequest::InitializeParmVar(int index, SHORT sqlType, DWORD size, const void*, SHORT precision, SHORT scale,
                                  BOOL) {
    if (index < 0 || index >= GetParmVarCount()) return 0;
    Parm& p = parms_[static_cast<size_t>(index)];
    p.shape = ParmShape(sqlType, size, precision, scale);
    p.typed = true;
    p.hasText = false;
    p.buffer.assign(p.shape.length + 1, 0);
    boundReady_ = false;
    return 1;
}

// Text takes precedence over a typed buffer until the parameter is declared again. The declared
// shape stays, as CollectParamValues may need it to turn the text into a number.
int BrnRequest::InitializeParmVar(int index, const char* text) {
    if (index < 0 || index >= GetParmVarCount()) return 0;
    Parm& p = parms_[static_cast<size_t>(index)];
    p.hasText = true;
    p.text = text ? text : "";
    boundReady_ = false;
    return 1;
}

// Nothing is locked: the buffers stay in place between calls, so these four only answer, the last
// two after checking the index.
int BrnRequest::LockParmsDA() { return 1; }
int BrnRequest::UnLockParmsDA() { return 1; }
int BrnRequest::LockParmVarData(int index) { return index >= 0 && index < GetParmVarCount() ? 1 : 0; }
int BrnRequest::UnLockParmVarData(int index) { return index >= 0 && index < GetParmVarCount() ? 1 : 0; }

int BrnRequest::GetParmValue(void** value, int index, DWORD* length) {
    if (!value || index < 0 || index >= GetParmVarCount()) return 0;
    Parm& p = parms_[static_cast<size_t>(index)];
    if (!p.typed) {
        // An output without a declaration gets a text buffer of its own.
        p.shape = ParmShape(BRN_TYPE_VARCHAR, 254, 0, 0);
        p.typed = true;
        p.buffer.assign(p.shape.length + 1, 0);
    }
    *value = p.buffer.data();
    // The length leaves out the null byte that follows the value.
    if (length) *length = p.shape.length;
    // The caller can write through the pointer at any time after this, so values bound earlier
    // must count as stale from now on.
    boundReady_ = false;
    return 1;
}

BOOL BrnRequest::hasOutputParms() const {
    return std::any_of(parms_.begin(), parms_.end(), [](const Parm& p) { return p.output; }) ? TRUE : FALSE;
}

// Gives one value for each bound parameter, in marker order: its text if it has one, else its
// typed buffer, else NULL. On false, out holds just the values before the failing one.
bool BrnRequest::CollectParamValues(std::vector<BrnValue>& out, std::string& error) const {
    out.clear();
    const bool sqlite = server_ && server_->dialect_ && server_->dialect_->engine == BrnEngine::Sqlite;
    for (const Parm& p : parms_) {
        if (!p.bound) continue;   // answered by the statement, never bound
        if (p.hasText) {
            BrnValue v = BrnValue::MakeText(p.text);
            // SQLite compares by storage class: a typed number goes as one.
            if (sqlite && (p.typed || p.inferred)) {
                // The text is encoded into the parameter's type and decoded again, so "42" for an
                // INTEGER goes as a number. If it cannot be encoded it stays text, as do types
                // outside this list, such as DECIMAL.
                std::vector<BYTE> tmp(p.shape.length + 1, 0);
                std::string err;
                bool cut;
                SHORT t = p.shape.sqlType;
                if ((t == BRN_TYPE_SMALLINT || t == BRN_TYPE_INTEGER || t == BRN_TYPE_BIGINT || t == BRN_TYPE_REAL ||
                     t == BRN_TYPE_DOUBLE) &&
                    BrnEncodeValue(p.shape, v, tmp.data(), err, cut))
                    v = BrnDecodeValue(p.shape, tmp.data());
            }
            out.push_back(std::move(v));
            continue;
        }
        if (p.typed) {
            // An INTEGER of length 4 has a 5-byte buffer, and a nonzero byte at index 4 makes it
            // NULL. The size check keeps that index inside the buffer.
            if (p.buffer.size() > p.shape.length && p.buffer[p.shape.length] != 0) {
                out.push_back(BrnValue::MakeNull());
                continue;
            }
            BrnValue v = BrnDecodeValue(p.shape, p.buffer.data());
            // Real NULLs were handled above, so a null here means that the type could not be
            // decoded.
            if (v.kind == BrnValue::Null) {
                error = "parameter " + p.name + " has a type that cannot be bound";
                return false;
            }
            if (p.shape.sqlType == BRN_TYPE_CHAR) {
                // The buffer is blank-padded; the value is the text before the padding.
                while (!v.s.empty() && (v.s.back() == ' ' || v.s.back() == '\0')) v.s.pop_back();
            }
            out.push_back(std::move(v));
            continue;
        }
        out.push_back(BrnValue::MakeNull());
    }
    return true;
}

// The slots point into vars_ and transforms_, so they have to be built again whenever either
// changes. An empty transform becomes a null pointer, which CanFetchAhead tests for.
void BrnRequest::BuildColumnSlots() {
    slots_.clear();
    slots_.reserve(vars_.size());
    for (size_t i = 0; i < vars_.size(); ++i) {
        BrnColumnSlot c;
        c.shape = vars_[i].desc.shape;
        c.offset = vars_[i].info.offset;
        c.nullable = vars_[i].info.nullable != FALSE;
        c.name = &vars_[i].desc.name;
        c.transform = i < transforms_.size() && transforms_[i] ? &transforms_[i] : nullptr;
        slots_.push_back(c);
    }
}

// Static with an untyped request, so that it can be passed as a plain function pointer. The bytes
// are stored under the request, whose DropBlobs calls release them, and the request must have a
// server.
ULONGLONG BrnRequest::StoreLargeValue(void* request, std::string bytes) {
    auto* req = static_cast<BrnRequest*>(request);
    return req->server_->StoreBlob(req, std::move(bytes));
}
