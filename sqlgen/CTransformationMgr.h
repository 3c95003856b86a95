// The transformation pipeline: the manager that holds the controllers of
// one run in their fixed order, and the run itself - each controller walks
// the tree, its transformers run (lowest priority first), and the trace of
// what changed goes to the SQL log.
//
// The controllers in pipeline order, with the priorities of their
// transformers: sort-by 3, summary filter 7, nested aggregates 9, SQL
// grouping 10, group-by expressions 21, local grouping 25, client/server
// aggregates 28 (only when the query allows it), extended SQL grouping 40,
// explicit running aggregates 45, having 50, running-sort push-down 60,
// projection deleting 70.
#pragma once

#include "CRqtTransformer.h"
#include "CString.h"

class CRqtSpecNode;
class CRqtSpecZelGroupBy;

// The pipeline's view of the SQL log: which of its lines are wanted, and
// where they go. The log owns its file: it opens it on first need (a failed
// open is tried again at the next write and otherwise skipped), flushes
// after each write and closes it at the end of the run.
class ISqlTraceLog {
public:
    virtual ~ISqlTraceLog() = default;
    // The raw statement before the pipeline and after every controller that
    // changed something.
    virtual BOOL IsRawSqlOn() = 0;
    // One line per controller that changed something, naming its first
    // transformer's class.
    virtual BOOL IsTransformationTraceOn() = 0;
    virtual void Write(const CString& text) = 0;
    virtual void Close() = 0;
};

class CTransformationMgr : public CPtrList {
public:
    CTransformationMgr() : CPtrList(10) {}
    // Deletes every controller still in the list.
    ~CTransformationMgr() override;
    CTransformationMgr(const CTransformationMgr&) = delete;
    CTransformationMgr& operator=(const CTransformationMgr&) = delete;

    // One new controller of each kind, in pipeline order; the client/server
    // aggregate controller only when bAllowClientServer; the local grouping
    // controller reads pLocalGroupingTemplate (owned by the caller, may be
    // null).
    void AddControllers(BOOL bAllowClientServer, CRqtSpecZelGroupBy* pLocalGroupingTemplate);
    // Appends a controller (owned from now on).
    void AddController(CRqtTransformationController* pController);
    // The head controller, taken out of the list (the caller deletes it);
    // null when none is left.
    CRqtTransformationController* TakeFirstController();
};

// The text of the log's header before the raw statement.
extern const char* const kRawSqlLogHeader;
// The text before the class name of a trace line.
extern const char* const kTransformationLogPrefix;

// Runs the pipeline over the tree below the root. Whatever a controller or
// transformer raises goes on to the caller after the transformer being run,
// the queued ones and the controllers left are deleted; the tree keeps the
// changes made so far. pLog may be null (no trace).
void RunTransformationPipeline(CRqtSpecNode& root, BOOL bAllowClientServer, CRqtSpecZelGroupBy* pLocalGroupingTemplate,
                               ISqlTraceLog* pLog);
// The same over the controllers of a manager made by the caller.
void RunTransformationPipeline(CRqtSpecNode& root, CTransformationMgr& manager, ISqlTraceLog* pLog);
