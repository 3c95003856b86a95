/*
 * Runs tree rewrites by priority: Run lets a controller walk the tree, its Analyze can hand each
 * place it finds to Queue, and Execute later applies one queued rewrite and notifies the
 * controller.
 */
#include "CRqtTransformer.h"

#include <memory>

#include "CRqtSpecNode.h"

IMPLEMENT_DYNAMIC(CRqtTransformer, CObject)

void CRqtTransformer::Execute() {
    Transform();
    if (m_pController != nullptr) m_pController->OnTransformed();
}

void CRqtTransformationController::Run(CRqtSpecNode* pTree, CPriorityList& list) {
    // The list may already hold entries, so growth, not emptiness, shows whether this walk queued
    // something; a null tree ends in Reset too.
    const INT_PTR nBefore = list.GetCount();
    TransformationContext context(list);
    if (pTree != nullptr) Analyze(pTree, &context);
    if (list.GetCount() == nBefore) Reset();
}

void CRqtTransformationController::Queue(TransformationCandidate& candidate, TransformationContext* pContext) {
    // The list takes over only once Add has returned, so a throwing insertion or a null context
    // frees the transformer.
    std::unique_ptr<CRqtTransformer> pTransformer(CreateTransformer(candidate));
    if (pTransformer == nullptr || pContext == nullptr) return;
    pContext->GetPriorityList().Add(pTransformer.get());
    pTransformer.release();
}

void CPriorityList::Add(CRqtTransformer* pTransformer) {
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        const POSITION here = pos;
        auto* pQueued = static_cast<CRqtTransformer*>(GetNext(pos));
        if (pQueued->GetPriority() >= pTransformer->GetPriority()) {
            InsertBefore(here, pTransformer);
            return;
        }
    }
    AddTail(pTransformer);
}

CRqtTransformer* CPriorityList::TakeFirst() {
    if (IsEmpty()) return nullptr;
    return static_cast<CRqtTransformer*>(RemoveHead());
}

void CPriorityList::DeleteAll() {
    while (CRqtTransformer* pTransformer = TakeFirst()) delete pTransformer;
}
