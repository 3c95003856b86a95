/*
 * Decides which condition a chosen pair of tables shows and whether the pair may become a new
 * join. The constructor fixes the way of working: a path that already has an expression is edited
 * with its tables held, any other path waits for a pair. For a new join the calls run from
 * SelectTables through OnNewJoin to Ok, and each new selection starts over through Reset. The
 * edited path is written only in Ok, after all checks have passed.
 */
#include "AddJoinModel.h"

#include "AtExpr.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtTable.h"
#include "catalog/model/AtMeta.h"

namespace querydlg {

namespace {

// The two casts are independent, so a table that is also a parent is listed first and then
// searched itself. A child that is no AtMeta arrives as null, fails both casts and ends its
// branch.
void CollectTablesBelow(AtMeta* pNode, std::vector<AtTable*>& tables) {
    if (auto* pTable = dynamic_cast<AtDbTable*>(pNode)) tables.push_back(pTable);
    auto* pParent = dynamic_cast<AtParent*>(pNode);
    if (pParent == nullptr) return;
    const CObList& children = pParent->GetChildList();
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
        CollectTablesBelow(dynamic_cast<AtMeta*>(children.GetNext(pos)), tables);
}

}  // namespace

std::vector<AtTable*> CollectDatabaseTables(AtMeta* pRoot) {
    std::vector<AtTable*> tables;
    if (pRoot != nullptr) CollectTablesBelow(pRoot, tables);
    return tables;
}

AddJoinModel::AddJoinModel(const CObList& queryJoins, AtPath& edited, const AtMap* pCatalogJoins,
                           std::vector<AtTable*> tables)
    : m_queryJoins(queryJoins),
      m_edited(edited),
      m_pCatalogJoins(pCatalogJoins),
      m_tables(std::move(tables)),
      m_bEditing(edited.GetExpression() != nullptr) {
    if (!m_bEditing) return;
    // The lists show the join's own tables.
    AtTable* pFirst = edited.GetFirstTable();
    AtTable* pSecond = edited.GetSecondTable();
    // Searches m_tables because the parameter has been moved from. The first match wins, and a
    // table not in the list leaves its index at -1, which CanOk ignores while editing.
    for (size_t i = 0; i < m_tables.size(); ++i) {
        if (m_tables[i] == pFirst && m_nFirst < 0) m_nFirst = static_cast<int>(i);
        if (m_tables[i] == pSecond && m_nSecond < 0) m_nSecond = static_cast<int>(i);
    }
}

// Defined here, where AtExpr is a complete type; the header only declares it, and the unique_ptr
// member needs the full type to delete it.
AddJoinModel::~AddJoinModel() = default;

// Clears what belongs to the last pair but not the two selections. The editors are locked again,
// so New Join must be pressed for each new pair.
void AddJoinModel::Reset() {
    m_bNewJoinEnabled = false;
    m_bEditorsEnabled = false;
    m_pCatalogJoin = nullptr;
    m_pQueryCondition.reset();
    m_nQueryJoinType = 0;
}

void AddJoinModel::SelectTables(int nFirst, int nSecond) {
    if (m_bEditing) return;
    Reset();
    const int nCount = static_cast<int>(m_tables.size());
    m_nFirst = nFirst >= 0 && nFirst < nCount ? nFirst : -1;
    m_nSecond = nSecond >= 0 && nSecond < nCount ? nSecond : -1;
    if (m_nFirst < 0 || m_nSecond < 0) return;
    AtTable* pA = m_tables[static_cast<size_t>(m_nFirst)];
    AtTable* pB = m_tables[static_cast<size_t>(m_nSecond)];
    // The catalog comes first; the query's joins are searched only when it has no entry for the
    // pair, and the first one connecting both tables ends the search.
    m_pCatalogJoin = m_pCatalogJoins != nullptr ? m_pCatalogJoins->FindEntry(pA, pB) : nullptr;
    if (m_pCatalogJoin == nullptr) {
        for (POSITION pos = m_queryJoins.GetHeadPosition(); pos != nullptr;) {
            auto* pJoin = dynamic_cast<AtPath*>(m_queryJoins.GetNext(pos));
            if (pJoin == nullptr || !pJoin->ConnectsTables(pA, pB)) continue;
            if (pJoin->GetExpression() != nullptr) m_pQueryCondition = std::make_unique<AtExpr>(*pJoin->GetExpression());
            m_nQueryJoinType = pJoin->GetJoinType();
            break;
        }
    }
    // Tables are compared by ID, so two different list entries with the same ID cannot be joined
    // to each other.
    if (m_pCatalogJoin == nullptr && m_pQueryCondition == nullptr) m_bNewJoinEnabled = !(pA->GetID() == pB->GetID());
}

void AddJoinModel::OnNewJoin() {
    if (m_bNewJoinEnabled) m_bEditorsEnabled = true;
}

const AtExpr* AddJoinModel::GetShownCondition() const {
    if (m_bEditing) return m_edited.GetExpression();
    if (m_pCatalogJoin != nullptr) return m_pCatalogJoin->GetExpression();
    return m_pQueryCondition.get();
}

int AddJoinModel::GetShownJoinType() const {
    if (m_bEditing) return m_edited.GetJoinType();
    if (m_pCatalogJoin != nullptr) return m_pCatalogJoin->GetJoinType();
    return m_nQueryJoinType;
}

bool AddJoinModel::CanOk() const { return m_bEditing || (m_bEditorsEnabled && m_nFirst >= 0 && m_nSecond >= 0); }

bool AddJoinModel::Ok(std::unique_ptr<AtExpr> pCondition, bool& rbNewPath) {
    rbNewPath = false;
    // Every check comes before the first write, so a refusal leaves the path untouched. The
    // refused condition is destroyed with the parameter.
    if (!CanOk() || pCondition == nullptr || pCondition->IsEmpty() || !pCondition->IsValid()) return false;
    if (!m_bEditing) {
        // CanOk has ruled out negative indexes, and SelectTables keeps them below the table count.
        const AtPath pair(m_tables[static_cast<size_t>(m_nFirst)], m_tables[static_cast<size_t>(m_nSecond)]);
        m_edited.SetExpression(nullptr);
        m_edited = pair;
        rbNewPath = true;
    }
    m_edited.SetExpression(pCondition.release());
    return true;
}

}  // namespace querydlg
