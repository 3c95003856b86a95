/*
 * Runs one pass per controller over the statement tree, in the order the manager holds them. Each
 * pass fills a shared priority list and drains it before the next controller starts, so later
 * controllers see the tree as earlier ones left it. A log, when given, receives the raw text and
 * transformer names and is closed at the end.
 */
#include "CTransformationMgr.h"

#include <memory>

#include "CRqtSpecNode.h"
#include "SqlTransformers.h"

const char* const kRawSqlLogHeader = "\r\n\r\nRaw Zelvorant SQL:\r\n";
const char* const kTransformationLogPrefix = "\r\nTransformation: ";

CTransformationMgr::~CTransformationMgr() {
    while (CRqtTransformationController* pController = TakeFirstController()) delete pController;
}

void CTransformationMgr::AddController(CRqtTransformationController* pController) {
    // Frees the controller if AddTail throws; afterwards the manager's list owns it.
    std::unique_ptr<CRqtTransformationController> controller(pController);
    AddTail(pController);
    controller.release();
}

CRqtTransformationController* CTransformationMgr::TakeFirstController() {
    if (IsEmpty()) return nullptr;
    return static_cast<CRqtTransformationController*>(RemoveHead());
}

void CTransformationMgr::AddControllers(BOOL bAllowClientServer, CRqtSpecZelGroupBy* pLocalGroupingTemplate) {
    // The order of these calls is the pipeline order; priorities only sort transformers within one
    // controller's pass.
    AddController(new CRqtXCtlrSortBy);
    AddController(new CRqtXCtlrSFilter);
    AddController(new CRqtXCtlrNestedAggr);
    AddController(new CRqtXCtlrSqlGrp);
    AddController(new CRqtXCtlrGroupByExpr);
    AddController(new CRqtXCtlrZelGrp(pLocalGroupingTemplate));
    if (bAllowClientServer) AddController(new CRqtXCtlrClientServerAggr);
    AddController(new CRqtXCtlrExtendedSqlGrp);
    AddController(new CRqtXCtlrExplicitRAggr);
    AddController(new CRqtXCtlrHaving);
    AddController(new CRqtXCtlrPushRSort);
    AddController(new CRqtXCtlrDelProj);
}

namespace {

CString TreeText(CRqtSpecNode& root) {
    CString text;
    root.GenerateSql(text);
    return text;
}

// Closes the log whichever way the run ends.
class TraceLogScope {
public:
    explicit TraceLogScope(ISqlTraceLog* pLog) : m_pLog(pLog) {}
    ~TraceLogScope() {
        if (m_pLog != nullptr) m_pLog->Close();
    }
    TraceLogScope(const TraceLogScope&) = delete;
    TraceLogScope& operator=(const TraceLogScope&) = delete;

private:
    ISqlTraceLog* m_pLog;
};

}  // namespace

void RunTransformationPipeline(CRqtSpecNode& root, CTransformationMgr& manager, ISqlTraceLog* pLog) {
    CPriorityList list;
    // Declared after the list, so the log closes before leftover transformers are deleted.
    TraceLogScope closer(pLog);
    // Read once for the whole run. Both flags are FALSE without a log, so the writes they guard
    // need no null check.
    const BOOL bRaw = pLog != nullptr && pLog->IsRawSqlOn();
    const BOOL bTrace = pLog != nullptr && pLog->IsTransformationTraceOn();
    if (bRaw) pLog->Write(kRawSqlLogHeader + TreeText(root));

    while (CRqtTransformationController* pTaken = manager.TakeFirstController()) {
        // Must outlive the transformers run below, which call back through an unowned pointer. If
        // one throws, the controller is deleted before those still queued, so their destructors
        // must not use it.
        std::unique_ptr<CRqtTransformationController> controller(pTaken);
        controller->Run(&root, list);
        if (list.IsEmpty()) continue;
        if (bTrace) {
            // Peeked at before the loop below empties the list.
            const auto* pFirst = static_cast<const CRqtTransformer*>(list.GetHead());
            pLog->Write(kTransformationLogPrefix + CString(pFirst->GetRuntimeClass()->m_lpszClassName) + "\r\n");
        }
        while (CRqtTransformer* pNext = list.TakeFirst()) {
            std::unique_ptr<CRqtTransformer> transformer(pNext);
            transformer->Execute();
        }
        if (bRaw) pLog->Write(TreeText(root));
    }
}

void RunTransformationPipeline(CRqtSpecNode& root, BOOL bAllowClientServer, CRqtSpecZelGroupBy* pLocalGroupingTemplate,
                               ISqlTraceLog* pLog) {
    CTransformationMgr manager;
    manager.AddControllers(bAllowClientServer, pLocalGroupingTemplate);
    RunTransformationPipeline(root, manager, pLog);
}
