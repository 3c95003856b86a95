// The projection-deleting pair (priority 70, the last of the pipeline). An
// outer select that does nothing but re-project columns of its single
// derived table is removed: the inner select takes its place, keeping only
// the columns the outer select used, in the outer select's order and under
// its names.
#pragma once

#include "CRqtTransformer.h"

class CRqtSpecNode;
class CRqtSpecSelect;

class CRqtXCtlrDelProj : public CRqtTransformationController {
public:
    CRqtXCtlrDelProj() : CRqtTransformationController(70) {}
    CRqtTransformer* CreateTransformer(TransformationCandidate& candidate) override;
    void Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) override;

    // The inner select when the select only re-projects it; null otherwise.
    static CRqtSpecSelect* FindRedundantProjection(const CRqtSpecSelect& select);
};

class CRqtXformerDelProj : public CRqtTransformer {
    DECLARE_DYNAMIC(CRqtXformerDelProj)
public:
    CRqtXformerDelProj(TransformationCandidate& candidate, WORD nPriority);
    void Transform() override;

private:
    CRqtSpecSelect* m_pOuter;
    CRqtSpecSelect* m_pInner;
};
