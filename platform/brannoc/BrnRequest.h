// One request of the database-access layer: a statement with its described
// result variables, its parameters, its cursor and its single-fetch row.
#pragma once

#include "BrnBackend.h"
#include "BrnFetchAhead.h"
#include "BrnTranslate.h"
#include "BrnTypes.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BrnSqlServer;

class BrnRequest {
public:
    explicit BrnRequest(BrnSqlServer* server);
    ~BrnRequest();
    BrnRequest(const BrnRequest&) = delete;
    BrnRequest& operator=(const BrnRequest&) = delete;

    // 0 before preparing (forgets everything), 1 before a new cursor. 1 = done.
    int Initialize(int mode);
    void SetSqlText(const char* text);
    const std::string& GetSqlText() const { return text_; }
    // Translates, prepares and describes the text. 1 succeeds, 0 fails (the
    // server's last status and Explain tell why).
    int PrepareRequest();

    int GetVarCount() const { return static_cast<int>(vars_.size()); }
    // Bytes of one fetched row; hasLongData is set when a variable is a
    // large-value locator (types 17, 18).
    long GetRowSize(BOOL* hasLongData = nullptr) const;
    int GetVarInfo(int index, BrnVarInfo* info) const;                // 1 found
    int GetSimpleName(int index, std::string& name) const;            // 1 found
    int GetQualifiedName(int index, std::string& name) const;         // 1 found
    // Prepares this request as a second cursor over the other's statement
    // and its parameter values. 1 succeeds.
    int ShareRequest(BrnRequest& other);
    int IsRequestActive() const { return active_ ? 1 : 0; }

    // Parameters, numbered from 0 in order of first appearance.
    int GetParmVarCount() const { return static_cast<int>(parms_.size()); }
    const char* GetParmName(int index) const;   // "P1" for ":P1"; null when out of range
    std::vector<std::string> GetParmNames() const;
    SHORT GetParmVarType(int index) const;
    int GetParmsVarInfo(int index, BrnParmInfo* info) const;           // 1 found
    // Typed: declares the parameter's type and gives it a value buffer
    // (GetParmValue); variant is not read. 1 succeeds.
    int InitializeParmVar(int index, SHORT sqlType, DWORD size, const void* variant, SHORT precision, SHORT scale,
                          BOOL nullable);
    // Text: the value as text (an empty text is an empty string, not NULL).
    int InitializeParmVar(int index, const char* text);
    int LockParmsDA();
    int UnLockParmsDA();
    int LockParmVarData(int index);
    int UnLockParmVarData(int index);
    // The value buffer of a typed parameter (its length in *length). 1 found.
    int GetParmValue(void** value, int index, DWORD* length);
    BOOL hasOutputParms() const;

    // The longest the next opens and executes of the request may run, in
    // seconds; (DWORD)-1 for no limit.
    void SetTimeLimit(DWORD seconds) { timeLimit_ = seconds; }

    // State notes the callers give after the server's calls.
    void RequestPrepared() { prepared_ = true; }
    void CursorReleased() { cursorDeclared_ = false; }
    void RequestReleased() { active_ = false; }

    // Text values cut to their variable's length since the last open (a
    // text column without a declared length holds BRN_UNBOUNDED_TEXT_BYTES).
    long GetTruncatedValueCount() const { return truncated_; }
    // A fetch met a failure after it had delivered rows; the next fetch
    // call reports it.
    bool HasPendingFailure() const { return pendingFailure_ != 0; }
    // The cursor's rows are being read ahead on a worker.
    bool IsFetchingAhead() const { return ahead_ != nullptr; }

    // Indicators kept for the statement object.
    BOOL blobClosed = FALSE;

private:
    friend class BrnSqlServer;
    friend class BrnMetaData;

    struct Parm {
        std::string name;
        BrnTypeShape shape;          // declared (typed) or described
        bool typed = false;
        bool inferred = false;       // shape from the value it is compared with
        bool hasText = false;
        bool output = false;         // the statement answers its value
        bool bound = true;           // a marker of the statement, bound before it runs
        size_t outputColumn = 0;     // output: its column of the answered row
        std::string text;
        std::vector<BYTE> buffer;    // typed value, then one null byte
    };
    struct Var {
        BrnColumnDesc desc;
        BrnVarInfo info;
    };
    using Transform = std::function<BrnValue(const BrnValue&)>;

    int PrepareText(const std::string& text, const std::vector<BrnTypeShape>* forcedShapes,
                    std::vector<Transform> transforms);
    // Prepares the request over the engine's catalog functions; its
    // variables get the shapes given. 1 succeeds, 0 fails.
    int PrepareCatalogCall(const BrnCatalogCall& call, const std::vector<BrnTypeShape>& shapes);
    // The variables of the described columns (a forced shape in place of
    // the described one), their row places and transforms.
    void DescribeVars(const std::vector<BrnColumnDesc>& cols, const std::vector<BrnTypeShape>* forced,
                      std::vector<Transform> transforms);
    bool CollectParamValues(std::vector<BrnValue>& out, std::string& error) const;
    // Where each described variable goes in a fetched row.
    void BuildColumnSlots();
    static ULONGLONG StoreLargeValue(void* request, std::string bytes);
    void ReleaseBackend();
    bool BeginPrepare();
    // The time limit as an engine takes it: whole seconds, at least one
    // (no time left is the caller's to cancel at once), 0 for none.
    unsigned EngineTimeLimit() const {
        if (timeLimit_ == static_cast<DWORD>(-1)) return 0;
        return timeLimit_ == 0 ? 1u : static_cast<unsigned>(timeLimit_);
    }
    // Whether the cursor's rows may be fetched ahead on a worker: the engine
    // allows it, and no value needs the request itself on its way into the
    // row (large values, rewritten values).
    bool CanFetchAhead() const;
    // Ends the rows read ahead (they are dropped) and the worker.
    void StopFetchAhead();
    // Ends the cursor: the rows read ahead first, then the statement's.
    void CloseStatement();

    BrnSqlServer* server_;
    std::string text_;
    BrnTranslation translation_;
    std::unique_ptr<BrnBackendStatement> stmt_;
    // The catalog call the request runs in place of a statement text.
    std::optional<BrnCatalogCall> catalogCall_;
    std::vector<Var> vars_;
    std::vector<Transform> transforms_;
    std::vector<Parm> parms_;
    std::vector<BYTE> singleRow_;
    std::vector<BrnHandle> varHandles_;
    std::vector<BrnValue> outputRow_;
    std::vector<BrnValue> boundValues_;
    std::vector<BrnColumnSlot> slots_;
    bool boundReady_ = false;
    long rowSize_ = 0;
    bool hasLong_ = false;
    bool active_ = false;
    bool prepared_ = false;
    bool cursorDeclared_ = false;
    bool cursorOpen_ = false;     // the open was started
    bool cursorReady_ = false;    // rows can be fetched
    bool cancelled_ = false;
    bool ended_ = false;
    int pendingFailure_ = 0;      // a failure met after rows were delivered
    long truncated_ = 0;
    DWORD timeLimit_ = static_cast<DWORD>(-1);
    std::string pendingMessage_;
    // How long the cursor's batches took and how long the caller worked on
    // the rows between them, over the last few batches fetched on the
    // caller's thread: reading ahead pays only for a caller that works.
    struct FetchPace {
        std::chrono::steady_clock::time_point lastEnd{};
        std::chrono::nanoseconds fetching{0}, working{0};
        int batches = 0;
        int workingLooks = 0;  // looks in a row that found the caller working
    };
    FetchPace pace_;
    // The worker fetching the open cursor's rows ahead, once full batches
    // showed there are many and that the caller works on them; it uses
    // stmt_, so it goes first.
    std::unique_ptr<BrnFetchAhead> ahead_;
};
