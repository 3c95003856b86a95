/*
 * Gives a flat select a local grouping node cut down from the run's template. The analysis walks
 * the request tree, tries to fill a fresh node for the select at hand and queues a candidate when
 * that works. The node then passes from the candidate to the transformer and on to the select; the
 * pointer left behind is set to null at both steps, so one owner remains to delete it.
 */
#include "XformZelGrp.h"

#include <memory>

#include "CExprAggr.h"
#include "CRqtSpecClauses.h"
#include "CRqtSpecSelect.h"
#include "SqlGroupAnalyzer.h"
#include "SqlTransformQuery.h"
#include "TransformerSupport.h"

IMPLEMENT_DYNAMIC(CRqtXformerZelGroup, CRqtTransformer)

namespace {

struct ZelGrpCandidate : TransformationCandidate {
    using TransformationCandidate::TransformationCandidate;
    ~ZelGrpCandidate() override {
        // A candidate that was refused or not taken over still holds its node and frees it here;
        // after a takeover the pointer is null.
        if (pNode2 != nullptr && pNode2->HasNoParents()) delete pNode2;
    }
    CRqtSpecZelGroupBy* pNode2 = new CRqtSpecZelGroupBy;  // the node filled for the select
};

}  // namespace

BOOL CRqtXCtlrZelGrp::IsComputableFromGrouping(const CExpr* pExpression, const CSqlGroupSpec& grouping,
                                               std::vector<BOOL>& used) {
    if (HasAggregate(pExpression)) return FALSE;
    return MSqlGrpExprAnalyzer::IsComputableAt(pExpression, grouping, &used);
}

// The marks in used build up over all projected columns, and the marked operands are then copied
// in template order. With operands a, b, c and a projection using a and c, used ends as TRUE,
// FALSE, TRUE and the node lists a, c. One column that is not computable ends the work before the
// node is touched.
BOOL CRqtXCtlrZelGrp::BuildLocalGrouping(const CRqtSpecProject& projection, CRqtSpecZelGroupBy& node,
                                         BOOL bCrosstab) const {
    CSqlGroupSpec grouping(*m_pTemplate);
    const int n = m_pTemplate->GetOperandCount();
    std::vector<BOOL> used(static_cast<size_t>(n), FALSE);
    for (int i = 0; i < projection.GetColumnCount(); ++i)
        if (CDerivedColumn* pColumn = projection.GetColumn(i))
            if (!IsComputableFromGrouping(pColumn->GetExpression(), grouping, used)) return FALSE;
    used.resize(static_cast<size_t>(n), FALSE);
    const std::vector<CObject*>& queryColumns = m_pTemplate->GetGroupingColumns();
    // For a crosstab an operand stays only if its query column reports grouping kind 1; an operand
    // without a query column is dropped too.
    if (bCrosstab)
        for (int i = 0; i < n; ++i) {
            auto* pOwner = i < static_cast<int>(queryColumns.size())
                               ? dynamic_cast<ISqlQueryColumn*>(queryColumns[static_cast<size_t>(i)])
                               : nullptr;
            if (pOwner == nullptr || pOwner->GetSqlGroupingKind() != 1) used[static_cast<size_t>(i)] = FALSE;
        }
    CExprColList marked;
    CObList items;
    node.GetGroupingColumns().clear();
    for (int i = 0; i < n; ++i) {
        if (!used[static_cast<size_t>(i)] || m_pTemplate->GetOperand(i) == nullptr) continue;
        // The template is shared by all selects of the run, so the node gets copies of its
        // operands.
        items.AddTail(m_pTemplate->GetOperand(i)->DeepCopy());
        if (i < static_cast<int>(queryColumns.size()))
            node.GetGroupingColumns().push_back(queryColumns[static_cast<size_t>(i)]);
    }
    marked.SetItems(items);
    node.CopyColumnsFrom(marked);
    for (CObject* pFilterColumn : m_pTemplate->GetFilterColumns())
        node.GetFilterColumns().push_back(pFilterColumn);
    node.SetOuterJoinValue(m_pTemplate->GetOuterJoinValue());
    return TRUE;
}

BOOL CRqtXCtlrZelGrp::IsLocalGroupingCandidate(const CRqtSpecSelect& select, CRqtSpecZelGroupBy& node) const {
    if (m_pTemplate == nullptr || m_pTemplate->GetOperandCount() == 0) return FALSE;
    if (select.HasLocalGroupBy() || select.GetGroupLevel() != 0x7FFF || select.GetProjection() == nullptr)
        return FALSE;
    const BOOL bCrosstab = select.GetQuery() != nullptr && select.GetQuery()->IsCrosstabQuery();
    return BuildLocalGrouping(*select.GetProjection(), node, bCrosstab);
}

void CRqtXCtlrZelGrp::Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) {
    // Children come first, so inner selects are queued before the select around them.
    pNode->VisitChildren(*this, pContext);
    if (!pNode->IsFlatSelect()) return;
    ZelGrpCandidate candidate(pNode, this);
    if (IsLocalGroupingCandidate(*static_cast<CRqtSpecSelect*>(pNode), *candidate.pNode2))
        Queue(candidate, pContext);
}

CRqtTransformer* CRqtXCtlrZelGrp::CreateTransformer(TransformationCandidate& candidate) {
    return new CRqtXformerZelGroup(candidate, GetPriority());
}

CRqtXformerZelGroup::CRqtXformerZelGroup(TransformationCandidate& candidate, WORD nPriority)
    : CRqtTransformer(candidate.pController, nPriority),
      m_pSelect(static_cast<CRqtSpecSelect*>(candidate.pNode)) {
    auto& found = static_cast<ZelGrpCandidate&>(candidate);
    m_pNode = found.pNode2;
    found.pNode2 = nullptr;
}

CRqtXformerZelGroup::~CRqtXformerZelGroup() {
    if (m_pNode != nullptr && m_pNode->HasNoParents()) delete m_pNode;
}

void CRqtXformerZelGroup::Transform() {
    m_pSelect->SetSlot(CRqtSpecSelect::LOCAL_GROUP_BY, m_pNode);
    // Without this the destructor would still look at a node that now belongs to the select.
    m_pNode = nullptr;
}
