/*
 * Gathers the grouping specs of every column in a select and, when more than one is left after
 * merging, rebuilds the select as an outer one over itself. The specs belong to the candidate
 * until the transformer's constructor swaps them out, and whichever of the two holds them deletes
 * them. Transform puts the spec to keep at the front, nests the select, separates the kept spec's
 * aggregates from columns shared with other specs, and then lifts the columns of those other
 * specs. Separation must come first because lifting moves whole columns.
 */
#include "XformExtendedSqlGrp.h"

#include <algorithm>

#include "CExprAggr.h"
#include "CRqtSpecClauses.h"
#include "SqlGroupAnalyzer.h"
#include "TransformerSupport.h"

IMPLEMENT_DYNAMIC(CRqtXformerExtendedSqlGrp, CVerticalTransformer)

namespace {

struct ExtendedCandidate : TransformationCandidate {
    using TransformationCandidate::TransformationCandidate;
    // Once the transformer's constructor has swapped the vector away, it is empty here and nothing
    // is freed twice.
    ~ExtendedCandidate() override { DeleteGroupSpecs(specs); }
    std::vector<CSqlGroupSpec*> specs;
};

// The projection column whose expression holds the node.
CDerivedColumn* ColumnHolding(const CRqtSpecProject& projection, const CExpr* pNode) {
    for (int i = 0; i < projection.GetColumnCount(); ++i)
        if (CDerivedColumn* pColumn = projection.GetColumn(i))
            if (pColumn->GetExpression() != nullptr && pColumn->GetExpression()->Contains(pNode))
                return pColumn;
    // Both users of this lookup skip a use that no column expression holds.
    return nullptr;
}

BOOL HasRunningUse(const CSqlGroupSpec& spec) {
    // One use with a running aggregate inside is enough; a spec without uses counts as having
    // none.
    return std::any_of(
        spec.GetFound().begin(), spec.GetFound().end(),
        [](const CSqlGroupSpec::FoundItem& use) { return FindRunningAggregate(use.pNode) != nullptr; });
}

// Every operand of X (not X itself) that is one of the nodes becomes a
// separate inner result column read by name.
void ReplaceUsesByInnerColumns(CExpr* pX, CRqtSpecProject& inner, const std::vector<CExpr*>& nodes) {
    if (pX == nullptr) return;
    // With SUM(a) among the nodes, SUM(a) + SUM(b) becomes name + SUM(b). The root keeps its
    // place, so the column still owns the same expression afterwards.
    for (int i = 0; i < pX->GetOperandCount(); ++i) {
        CExpr* pOperand = pX->GetOperand(i);
        if (pOperand == nullptr) continue;
        if (std::find(nodes.begin(), nodes.end(), pOperand) != nodes.end()) {
            // The keeper is a further parent of the operand while SetOperand takes it out of X,
            // which matters when AddColumn answers with a column that already existed.
            CRqtHandle keeper;
            keeper.AddChild(pOperand);
            BOOL bReused = FALSE;
            CDerivedColumn* pColumn = inner.AddColumn(pOperand, nullptr, FALSE, bReused);
            // Without a named column the operand stays where it was. The name is copied because
            // the original belongs to the inner column.
            if (pColumn != nullptr && pColumn->GetName() != nullptr)
                pX->SetOperand(i, pColumn->GetName()->DeepCopy());
        } else {
            ReplaceUsesByInnerColumns(pOperand, inner, nodes);
        }
    }
}

}  // namespace

void CRqtXCtlrExtendedSqlGrp::MergeCompatibleSpecs(std::vector<CSqlGroupSpec*>& collected,
                                                   std::vector<CSqlGroupSpec*>& list) {
    // Drops whatever the caller's list held, then moves specs over from collected. A spec is owned
    // by exactly one of the two vectors at each step, hence the erase after each transfer.
    DeleteGroupSpecs(list);
    for (auto it = collected.begin(); it != collected.end();) {
        CSqlGroupSpec* pSpec = *it;
        int nPosition = -1;
        CSqlGroupSpec* pOther = MSqlGrpExprAnalyzer::FindPrefixSpec(list, *pSpec, nPosition);
        if (pOther == nullptr) {
            // Unrelated specs go to the front, so A, B, C end up as C, B, A.
            list.insert(list.begin(), pSpec);
            it = collected.erase(it);
        } else if (pSpec->GetLevel() > pOther->GetLevel() && pSpec->GetLevel() != 32767) {
            // The higher level replaces the lower one in the same slot and inherits its uses
            // before the old spec is deleted. Levels 1 then 2 of one prefix leave just the level 2
            // spec.
            pSpec->CopyFoundFrom(*pOther);
            list[static_cast<size_t>(nPosition)] = pSpec;
            delete pOther;
            it = collected.erase(it);
        } else {
            // The spec already in the list covers this one, as when level 2 came before level 1.
            // It stays in collected for the caller to free.
            ++it;
        }
    }
}

BOOL CRqtXCtlrExtendedSqlGrp::CollectLevelSpecs(CRqtSpecSelect& select, std::vector<CSqlGroupSpec*>& list) {
    MSqlGrpExprAnalyzer analyzer;
    std::vector<CSqlGroupSpec*> collected;
    // Frees the specs that merging leaves behind in collected.
    GroupSpecsCleanup cleanup{collected};
    for (int i = 0; i < ColumnCount(select); ++i)
        if (CDerivedColumn* pColumn = ColumnAt(select, i))
            analyzer.CollectGroupSpecsWithAtLists(pColumn->GetExpression(), collected);
    MergeCompatibleSpecs(collected, list);
    return list.size() > 1;
}

void CRqtXCtlrExtendedSqlGrp::Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) {
    // Children come first, so inner selects are examined before the select that reads them.
    pNode->VisitChildren(*this, pContext);
    auto* pSelect = dynamic_cast<CRqtSpecSelect*>(pNode);
    if (pSelect == nullptr) return;
    ExtendedCandidate candidate(pNode, this);
    if (CollectLevelSpecs(*pSelect, candidate.specs)) Queue(candidate, pContext);
}

CRqtTransformer* CRqtXCtlrExtendedSqlGrp::CreateTransformer(TransformationCandidate& candidate) {
    return new CRqtXformerExtendedSqlGrp(candidate, GetPriority());
}

CRqtXformerExtendedSqlGrp::CRqtXformerExtendedSqlGrp(TransformationCandidate& candidate, WORD nPriority)
    : CVerticalTransformer(candidate.pController, nPriority),
      m_pSelect(static_cast<CRqtSpecSelect*>(candidate.pNode)) {
    // The cast relies on the candidate having been built by this controller's Analyze.
    m_specs.swap(static_cast<ExtendedCandidate&>(candidate).specs);
}

CRqtXformerExtendedSqlGrp::~CRqtXformerExtendedSqlGrp() {
    DeleteGroupSpecs(m_specs);
}

void CRqtXformerExtendedSqlGrp::Transform() {
    // Prefers to keep a grouping without running aggregates inside; if each spec has one, the
    // front spec stays.
    auto it = std::find_if(m_specs.begin(), m_specs.end(),
                           [](const CSqlGroupSpec* s) { return !HasRunningUse(*s); });
    // Moves the chosen spec to the front and shifts those before it by one, keeping their order:
    // R1, R2, N, X becomes N, R1, R2, X.
    if (it != m_specs.end()) std::rotate(m_specs.begin(), it, it + 1);
    if (m_specs.empty()) return;
    CRqtSpecSelect& S = *m_pSelect;
    CRqtSpecSelect* pOuter = NestUnderNewSelect(S);
    CRqtSpecProject* pInner = S.GetProjection();
    if (pInner == nullptr) return;
    // Index 1 here and in the next call means every spec but the kept one at the front.
    SeparateSharedAggregates(*m_specs.front(), *pInner, 1);
    LiftLaterSpecColumns(1, *pInner, *pOuter->GetProjection());
}

void CRqtXformerExtendedSqlGrp::SeparateSharedAggregates(CSqlGroupSpec& kept, CRqtSpecProject& inner,
                                                         size_t nFrom) {
    // The kept grouping's uses by the column they come from, in order of
    // first appearance, the latest use first.
    std::vector<std::pair<CDerivedColumn*, std::vector<CExpr*>>> groups;
    for (const CSqlGroupSpec::FoundItem& use : kept.GetFound()) {
        CDerivedColumn* pColumn = ColumnHolding(inner, use.pNode);
        if (pColumn == nullptr) continue;
        auto g = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& entry) { return entry.first == pColumn; });
        if (g == groups.end())
            groups.push_back({pColumn, {use.pNode}});
        else
            g->second.insert(g->second.begin(), use.pNode);
    }
    // Columns used by the kept spec alone remain inside as they are. For a ratio of a kept and a
    // later aggregate, the kept one gets an inner column of its own, so the ratio can move out and
    // read it by name.
    for (auto& [pColumn, nodes] : groups) {
        BOOL bShared = FALSE;
        for (size_t s = nFrom; s < m_specs.size() && !bShared; ++s)
            for (const CSqlGroupSpec::FoundItem& use : m_specs[s]->GetFound())
                if (ColumnHolding(inner, use.pNode) == pColumn) bShared = TRUE;
        if (bShared) ReplaceUsesByInnerColumns(pColumn->GetExpression(), inner, nodes);
    }
}

void CRqtXformerExtendedSqlGrp::LiftLaterSpecColumns(size_t nFrom, CRqtSpecProject& inner,
                                                     CRqtSpecProject& outer) {
    std::vector<CDerivedColumn*> lifted;
    // Columns are collected before any is lifted, since lifting changes the projection that
    // ColumnHolding searches. The duplicate check lets a column used by two specs be lifted once.
    std::vector<CDerivedColumn*> toLift;
    for (size_t s = nFrom; s < m_specs.size(); ++s)
        for (const CSqlGroupSpec::FoundItem& use : m_specs[s]->GetFound()) {
            CDerivedColumn* pColumn = ColumnHolding(inner, use.pNode);
            if (pColumn != nullptr && std::find(toLift.begin(), toLift.end(), pColumn) == toLift.end())
                toLift.push_back(pColumn);
        }
    for (CDerivedColumn* pColumn : toLift) LiftColumn(pColumn, inner, outer);
}
