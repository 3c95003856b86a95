/*
 * Holds the nodes a FROM list is made of and writes their text. A join list holds table
 * references; each reference has one table or two joined sides, and a side is a database table, a
 * derived table around a select, or a further reference. Questions about columns, tables and
 * grouping are passed down this tree, and derived tables hand them to their select. The way up to
 * the enclosing select uses the parent links instead. Conditions of plain references are written
 * separately from the FROM text, because the select puts them into its WHERE clause.
 */
#include "CRqtSpecTable.h"

#include <memory>
#include <vector>

#include "CRqtSpecSelect.h"
#include "CollLists.h"
#include "MFCArchive.h"
#include "SqlGenerationRun.h"
#include "SqlText.h"
#include "ZelTextIds.h"

// CRqtSpecTable is the shared interface and is not created from an archive, so it is only DYNAMIC.
// The others are created by class name on reading.
IMPLEMENT_DYNAMIC(CRqtSpecTable, CRqtSpecComposite)
IMPLEMENT_SERIAL(CRqtSpecCorrelation, CRqtSpecNode, 0)
IMPLEMENT_SERIAL(CRqtSpecAtomicTable, CRqtSpecTable, 0)
IMPLEMENT_SERIAL(CRqtSpecDerivedTable, CRqtSpecTable, 0)
IMPLEMENT_SERIAL(CRqtSpecTableReference, CRqtSpecTable, 0)
IMPLEMENT_SERIAL(CRqtSpecJoin, CRqtSpecComposite, 0)

// ---- CRqtSpecCorrelation -----------------------------------------------------

void CRqtSpecCorrelation::Serialize(MFCArchive& ar) {
    // The base part comes first both ways, so that the name is read from where it was written.
    CRqtSpecNode::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteString(m_name);
    else
        ar.ReadString(m_name);
}

// Number 3 gives "D3". The counter belongs to the current generation run, so a run has to be
// active.
void CRqtSpecCorrelation::SetGeneratedName() {
    m_name.Format("D%lu", static_cast<unsigned long>(RequireSqlGenerationRun().NextDerivedTableNumber()));
}

// ---- CRqtSpecAtomicTable -----------------------------------------------------

void CRqtSpecAtomicTable::Init(const char* lpszTableText, const char* lpszCorrelationName, int nWeight) {
    auto* pCorrelation = new CRqtSpecCorrelation;
    try {
        pCorrelation->SetName(lpszCorrelationName);
        InitWithCorrelation(lpszTableText, pCorrelation, nWeight);
    } catch (...) {
        // A correlation already attached to the table belongs to it and must not be deleted here.
        // One without parents would otherwise be lost.
        if (pCorrelation->HasNoParents()) delete pCorrelation;
        throw;
    }
}

// Slot 0 is the only slot of a database table. The weight has no effect on the table's own text;
// GenerateFromList uses it to order the entries.
void CRqtSpecAtomicTable::InitWithCorrelation(const char* lpszTableText, CRqtSpecCorrelation* pCorrelation,
                                              int nWeight) {
    SetChildCount(1);
    m_tableText = lpszTableText;
    m_nWeight = nWeight;
    SetChild(0, pCorrelation);
}

// Null before the slot exists, and when it holds a node that is not a correlation.
CRqtSpecCorrelation* CRqtSpecAtomicTable::GetCorrelation() const {
    if (GetChildCount() == 0) return nullptr;
    CRqtSpecNode* pNode = GetChild(0);
    return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CRqtSpecCorrelation))
               ? static_cast<CRqtSpecCorrelation*>(pNode)
               : nullptr;
}

// Without a correlation rName keeps its old value, so the caller should set a default beforehand.
void CRqtSpecAtomicTable::GetCorrelationName(CString& rName) const {
    if (CRqtSpecCorrelation* pCorrelation = GetCorrelation()) rName = pCorrelation->GetName();
}

void CRqtSpecAtomicTable::SetCorrelationName(const char* lpszName) {
    // An existing correlation is renamed in place and not replaced, so whatever else holds the
    // same node sees the new name too.
    if (CRqtSpecCorrelation* pCorrelation = GetCorrelation()) {
        pCorrelation->SetName(lpszName);
        return;
    }
    auto* pCorrelation = new CRqtSpecCorrelation;
    pCorrelation->SetName(lpszName);
    if (GetChildCount() == 0) SetChildCount(1);
    SetChild(0, pCorrelation);
}

// Compares the table text exactly, including case, and ignores the correlation name. The same
// table under two names therefore counts as the same table.
BOOL CRqtSpecAtomicTable::IsSameTable(const CRqtSpecAtomicTable* pOther) const {
    return pOther != nullptr && m_tableText.Compare(pOther->m_tableText) == 0;
}

void CRqtSpecAtomicTable::Serialize(MFCArchive& ar) {
    CRqtSpecTable::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_tableText);
    } else {
        ar.ReadString(m_tableText);
        // The weight is not stored. Tables read from an archive all get 0 and so keep their
        // FROM-list order among themselves.
        m_nWeight = 0;
    }
}

void CRqtSpecAtomicTable::GenerateSql(CString& text) {
    text += m_tableText;
    if (CRqtSpecCorrelation* pCorrelation = GetCorrelation()) {
        // The correlation name follows the table text after a space; a table without one is
        // written bare.
        text += ' ';
        pCorrelation->GenerateSql(text);
    }
}

// Each table is put at the head, so a walk over several tables returns them in reverse order.
void CRqtSpecAtomicTable::CollectAtomicTables(CObList& list) { list.AddHead(this); }

// ---- CRqtSpecDerivedTable ----------------------------------------------------

void CRqtSpecDerivedTable::Init(CRqtSpecSelect* pSelect) {
    // The name is made before the select is attached: if no number can be drawn, the correlation
    // is freed and the select has not been touched.
    auto pCorrelation = std::make_unique<CRqtSpecCorrelation>();
    pCorrelation->SetGeneratedName();
    SetChildCount(2);
    SetChild(0, pSelect);
    SetChild(1, pCorrelation.release());
}

// Only a CRqtSpecSelect is returned. An opaque select in this slot reads as null, and the methods
// below then give their empty answers.
CRqtSpecSelect* CRqtSpecDerivedTable::GetSelect() const {
    CRqtSpecNode* pNode = GetChildCount() > 0 ? GetChild(0) : nullptr;
    return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CRqtSpecSelect)) ? static_cast<CRqtSpecSelect*>(pNode)
                                                                                : nullptr;
}

CRqtSpecCorrelation* CRqtSpecDerivedTable::GetCorrelation() const {
    CRqtSpecNode* pNode = GetChildCount() > 1 ? GetChild(1) : nullptr;
    return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CRqtSpecCorrelation))
               ? static_cast<CRqtSpecCorrelation*>(pNode)
               : nullptr;
}

// Only the first parent is followed, so the result is dependable as long as the derived table
// hangs under a single reference.
CRqtSpecSelect* CRqtSpecDerivedTable::GetOuterSelect() const {
    if (GetParentLinks().empty()) return nullptr;
    CRqtSpecComposite* pHolder = GetParentLinks().front().pComposite;
    return pHolder != nullptr && pHolder->IsKindOf(RUNTIME_CLASS(CRqtSpecTableReference))
               ? static_cast<CRqtSpecTableReference*>(pHolder)->GetOuterSelect()
               : nullptr;
}

// The inner select writes its whole statement into the same text, between the parentheses. In
// doing so it sets the CASE rendering mode for itself, which is why the outer select sets it again
// after its FROM list.
void CRqtSpecDerivedTable::GenerateSql(CString& text) {
    text += SqlText(IDS_SQL_CLAUSE_SEPARATOR);
    text += SqlText(IDS_SQL_OPEN_PAREN);
    if (CRqtSpecSelect* pSelect = GetSelect()) pSelect->GenerateSql(text);
    text += SqlText(IDS_SQL_DERIVED_TABLE_CLOSE);
    if (CRqtSpecCorrelation* pCorrelation = GetCorrelation()) pCorrelation->GenerateSql(text);
}

// A column added to the derived table becomes a column of the select inside it, where the reuse
// and placement rules of the select list apply.
CDerivedColumn* CRqtSpecDerivedTable::AddColumn(CExpr* pExpression, CExpr* pName, BOOL bForceNew, BOOL& rbReused) {
    CRqtSpecSelect* pSelect = GetSelect();
    if (pSelect == nullptr) {
        rbReused = FALSE;
        return nullptr;
    }
    return pSelect->AddColumn(pExpression, pName, bForceNew, rbReused);
}

CRqtSpecProject* CRqtSpecDerivedTable::GetProjection() const {
    CRqtSpecSelect* pSelect = GetSelect();
    return pSelect != nullptr ? pSelect->GetProjection() : nullptr;
}

BOOL CRqtSpecDerivedTable::CollectGroupingSelects(CObList& list) {
    CRqtSpecSelect* pSelect = GetSelect();
    // A derived table without a select has nothing to object to, so the search goes on.
    return pSelect != nullptr ? pSelect->CollectGroupingSelects(list) : TRUE;
}

CExpr* CRqtSpecDerivedTable::ResolveColumn(const CExpr& nameColumn, CRqtSpecTable*& rpOwner) const {
    rpOwner = nullptr;
    CRqtSpecSelect* pSelect = GetSelect();
    // The owner reported is the select inside, not this derived table.
    return pSelect != nullptr ? pSelect->ResolveColumn(nameColumn, rpOwner) : nullptr;
}

void CRqtSpecDerivedTable::CollectAtomicTables(CObList& list) {
    if (CRqtSpecSelect* pSelect = GetSelect()) pSelect->CollectAtomicTables(list);
}

// The answer comes from the select, and CRqtSpecAbstractSelect gives FALSE for every table. An
// outer join inside a derived table is thus not seen from outside.
BOOL CRqtSpecDerivedTable::IsOnPreservedSide(const CRqtSpecAtomicTable* pTable) const {
    CRqtSpecSelect* pSelect = GetSelect();
    return pSelect != nullptr && pSelect->IsOnPreservedSide(pTable);
}

// ---- CRqtSpecTableReference --------------------------------------------------

void CRqtSpecTableReference::SetJoin(int nKind, CRqtSpecNode* pLeft, CRqtSpecNode* pCondition,
                                     CRqtSpecNode* pRight) {
    // Slot 0 is the left side, slot 1 the right and slot 2 the condition. The loops below that run
    // over 0 and 1 depend on this layout, as they must visit tables and not the condition.
    m_nJoinKind = nKind;
    SetChildCount(3);
    SetChild(0, pLeft);
    SetChild(2, pCondition);
    SetChild(1, pRight);
}

void CRqtSpecTableReference::Serialize(MFCArchive& ar) {
    CRqtSpecTable::Serialize(ar);
    if (ar.IsStoring()) {
        // The kind is stored as 16 bits, so its values have to fit a SHORT. The sides and the
        // condition are children and not written here.
        ar.WriteWord(static_cast<SHORT>(m_nJoinKind));
    } else {
        SHORT nKind = 0;
        ar.ReadWord(nKind);
        m_nJoinKind = nKind;
    }
}

void CRqtSpecTableReference::GenerateSql(CString& text) {
    CRqtSpecNode* pLeft = GetLeft();
    CRqtSpecNode* pRight = GetRight();
    UINT nKeyword = IDS_SQL_LEFT_OUTER_JOIN;
    switch (m_nJoinKind) {
        case LEFT_OUTER: break;
        // A right outer join is written as a left outer join with its sides exchanged: A RIGHT
        // JOIN B becomes B LEFT JOIN A. Only the local pointers change; the slots stay as they
        // are.
        case RIGHT_OUTER: std::swap(pLeft, pRight); break;
        case FULL_OUTER: nKeyword = IDS_SQL_FULL_OUTER_JOIN; break;
        default:
            // A plain reference writes just its left side, without parentheses. Its condition is
            // left to GenerateJoinConditions.
            if (pLeft != nullptr) pLeft->GenerateSql(text);
            return;
    }
    // The parentheses keep the join together when it is itself a side of another join.
    text += SqlText(IDS_SQL_OPEN_PAREN);
    if (pLeft != nullptr) pLeft->GenerateSql(text);
    text += SqlText(nKeyword);
    if (pRight != nullptr) pRight->GenerateSql(text);
    if (CRqtSpecNode* pCondition = GetCondition()) {
        text += SqlText(IDS_SQL_ON);
        pCondition->GenerateSql(text);
    }
    text += SqlText(IDS_SQL_CLOSE_PAREN);
}

// A missing slot and a side that is not a table both give null, which the callers treat as nothing
// to visit.
CRqtSpecTable* CRqtSpecTableReference::SideOrNull(int nIndex) const {
    CRqtSpecNode* pSide = SlotOrNull(nIndex);
    return pSide != nullptr && pSide->IsKindOf(RUNTIME_CLASS(CRqtSpecTable)) ? static_cast<CRqtSpecTable*>(pSide)
                                                                              : nullptr;
}

CRqtSpecSelect* CRqtSpecTableReference::GetDerivedSelect() const {
    // Derived tables on a side of an outer join are deliberately not reported, since callers use
    // the result as the select behind the whole entry.
    if (m_nJoinKind != PLAIN) return nullptr;
    CRqtSpecNode* pLeft = GetLeft();
    return pLeft != nullptr && pLeft->IsKindOf(RUNTIME_CLASS(CRqtSpecDerivedTable))
               ? static_cast<CRqtSpecDerivedTable*>(pLeft)->GetSelect()
               : nullptr;
}

// Works only for a reference directly in a FROM list. One nested as a side of an outer join has
// another reference as its parent and gives null.
CRqtSpecSelect* CRqtSpecTableReference::GetOuterSelect() const {
    if (GetParentLinks().empty()) return nullptr;
    CRqtSpecComposite* pHolder = GetParentLinks().front().pComposite;
    return pHolder != nullptr && pHolder->IsKindOf(RUNTIME_CLASS(CRqtSpecJoin))
               ? static_cast<CRqtSpecJoin*>(pHolder)->GetSelect()
               : nullptr;
}

BOOL CRqtSpecTableReference::ContainsDerivedTable() const {
    for (int i = 0; i < 2; ++i)
        if (CRqtSpecTable* pSide = SideOrNull(i); pSide != nullptr && pSide->ContainsDerivedTable()) return TRUE;
    return FALSE;
}

// Stops at the first side that refuses. What the other side has already added stays in the list.
BOOL CRqtSpecTableReference::CollectGroupingSelects(CObList& list) {
    for (int i = 0; i < 2; ++i)
        if (CRqtSpecTable* pSide = SideOrNull(i); pSide != nullptr && !pSide->CollectGroupingSelects(list)) return FALSE;
    return TRUE;
}

CExpr* CRqtSpecTableReference::ResolveColumn(const CExpr& nameColumn, CRqtSpecTable*& rpOwner) const {
    rpOwner = nullptr;
    for (int i = 0; i < 2; ++i)
        if (CRqtSpecTable* pSide = SideOrNull(i))
            if (CExpr* pExpression = pSide->ResolveColumn(nameColumn, rpOwner)) return pExpression;
    // A side may have named an owner without returning an expression. Clearing it again keeps a
    // null result and a null owner together.
    rpOwner = nullptr;
    return nullptr;
}

void CRqtSpecTableReference::CollectAtomicTables(CObList& list) {
    for (int i = 0; i < 2; ++i)
        if (CRqtSpecTable* pSide = SideOrNull(i)) pSide->CollectAtomicTables(list);
}

// Preserved means the side whose rows an outer join keeps without a match: left for a left join,
// right for a right join, both for a full join. A plain reference always gives FALSE, whatever its
// left side holds.
BOOL CRqtSpecTableReference::IsOnPreservedSide(const CRqtSpecAtomicTable* pTable) const {
    BOOL bSearch[2] = {FALSE, FALSE};
    switch (m_nJoinKind) {
        case LEFT_OUTER: bSearch[0] = TRUE; break;
        case RIGHT_OUTER: bSearch[1] = TRUE; break;
        case FULL_OUTER: bSearch[0] = bSearch[1] = TRUE; break;
        default: return FALSE;
    }
    for (int i = 0; i < 2; ++i) {
        if (!bSearch[i]) continue;
        CRqtSpecTable* pSide = SideOrNull(i);
        if (pSide == nullptr) continue;
        if (pSide->IsKindOf(RUNTIME_CLASS(CRqtSpecAtomicTable))) {
            // A table directly on the side is compared by its text. Other sides are asked in turn,
            // so a table kept by a nested outer join is found too.
            if (static_cast<CRqtSpecAtomicTable*>(pSide)->IsSameTable(pTable)) return TRUE;
        } else if (pSide->IsOnPreservedSide(pTable)) {
            return TRUE;
        }
    }
    return FALSE;
}

// ---- CRqtSpecJoin ------------------------------------------------------------

namespace {

// A FROM entry with the lowest weight among its database tables.
struct RankedEntry {
    CRqtSpecNode* pEntry;
    WORD wRank;
};

// Before the first already sorted entry of a greater rank, else at the end:
// equal ranks keep the FROM-list order.
void InsertByRank(std::vector<RankedEntry>& sorted, const RankedEntry& entry) {
    auto it = sorted.begin();
    while (it != sorted.end() && it->wRank <= entry.wRank) ++it;
    sorted.insert(it, entry);
}

}  // namespace

// Writes entries with exactly one database table first and the rest after them, each group by
// rising rank. Singles of rank 3 and 1 and a join of rank 0 come out as 1, 3, 0: a low rank does
// not move a join ahead of the singles.
void CRqtSpecJoin::GenerateFromList(CString& text) {
    std::vector<RankedEntry> singles;
    std::vector<RankedEntry> joins;
    for (int i = 0; i < GetChildCount(); ++i) {
        CRqtSpecNode* pEntry = GetChild(i);
        if (pEntry == nullptr) continue;
        CObList tables;
        if (pEntry->IsKindOf(RUNTIME_CLASS(CRqtSpecTable))) static_cast<CRqtSpecTable*>(pEntry)->CollectAtomicTables(tables);
        // The starting value is the highest rank, so an entry without database tables sorts to the
        // end of its group.
        WORD wRank = 0xFFFF;
        for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) {
            const auto* pTable = static_cast<CRqtSpecAtomicTable*>(tables.GetNext(pos));
            // The weight is compared as an unsigned 16-bit number, so -1 becomes 65535 and sorts
            // last.
            const WORD wWeight = static_cast<WORD>(pTable->GetWeight());
            if (wWeight < wRank) wRank = wWeight;
        }
        // The number of tables decides, not the kind of entry. A derived table over one database
        // table counts as a single, and an entry with no tables goes to the joins.
        InsertByRank(tables.GetCount() == 1 ? singles : joins, RankedEntry{pEntry, wRank});
    }
    // Shared by both calls of write, so that the first join gets a comma if any single came before
    // it.
    BOOL bFirst = TRUE;
    auto write = [&](const std::vector<RankedEntry>& entries) {
        for (const RankedEntry& entry : entries) {
            if (!bFirst) {
                text += SqlText(IDS_SQL_LIST_COMMA);
                text += SqlText(IDS_SQL_CLAUSE_SEPARATOR);
                text += SqlText(IDS_SQL_FROM_CONTINUATION);
            }
            bFirst = FALSE;
            entry.pEntry->GenerateSql(text);
        }
    };
    write(singles);
    write(joins);
}

// Leaves the text empty when no plain reference has a condition, and the select then leaves this
// part out of WHERE. Outer joins are skipped because their condition is already in the FROM text.
void CRqtSpecJoin::GenerateJoinConditions(CString& text) {
    BOOL bFirst = TRUE;
    for (int i = 0; i < GetChildCount(); ++i) {
        CRqtSpecNode* pEntry = GetChild(i);
        if (pEntry == nullptr || !pEntry->IsKindOf(RUNTIME_CLASS(CRqtSpecTableReference))) continue;
        auto* pReference = static_cast<CRqtSpecTableReference*>(pEntry);
        if (pReference->GetJoinKind() != CRqtSpecTableReference::PLAIN) continue;
        CRqtSpecNode* pCondition = pReference->GetCondition();
        if (pCondition == nullptr) continue;
        if (!bFirst) text += SqlText(IDS_SQL_JOIN_AND);
        bFirst = FALSE;
        // Each condition gets its own parentheses, so that an OR inside one stays apart from the
        // AND between them.
        text += SqlText(IDS_SQL_OPEN_PAREN);
        pCondition->GenerateSql(text);
        text += SqlText(IDS_SQL_CLOSE_PAREN);
    }
}

void CRqtSpecJoin::AddDerivedTable(CRqtSpecSelect* pSelect) {
    auto* pReference = new CRqtSpecTableReference;
    try {
        auto* pDerived = new CRqtSpecDerivedTable;
        // The derived table is attached before its Init, so that if Init fails, deleting the
        // reference takes the derived table with it.
        pReference->SetJoin(CRqtSpecTableReference::PLAIN, pDerived, nullptr, nullptr);
        pDerived->Init(pSelect);
        AddChild(pReference);
    } catch (...) {
        // Once the list has taken the reference it is no longer this function's to delete; the
        // parent test tells the two cases apart.
        if (pReference->HasNoParents()) delete pReference;
        throw;
    }
}

// Among the derived tables that refine pSelect, picks the one with the lowest level, the coarsest
// that still serves. For a select at level 1 and candidates at 3 and 2 it returns the one at 2. A
// select of detail rows, level 0x7FFF, wins only if no grouped one fits.
CRqtSpecSelect* CRqtSpecJoin::FindRefiningDerivedSelect(const CRqtSpecSelect* pSelect) const {
    CRqtSpecSelect* pBest = nullptr;
    for (int i = 0; i < GetChildCount(); ++i) {
        CRqtSpecNode* pEntry = GetChild(i);
        if (pEntry == nullptr || !pEntry->IsKindOf(RUNTIME_CLASS(CRqtSpecTableReference))) continue;
        CRqtSpecSelect* pDerived = static_cast<CRqtSpecTableReference*>(pEntry)->GetDerivedSelect();
        if (pDerived == nullptr || !pDerived->RefinesGrouping(pSelect)) continue;
        // The strict comparison keeps the earlier entry when two have the same level.
        if (pBest == nullptr || pDerived->GetGroupLevel() < pBest->GetGroupLevel()) pBest = pDerived;
    }
    return pBest;
}

// The last step of the way up that starts in GetOuterSelect. A list not yet placed in a select
// gives null.
CRqtSpecSelect* CRqtSpecJoin::GetSelect() const {
    if (GetParentLinks().empty()) return nullptr;
    CRqtSpecComposite* pHolder = GetParentLinks().front().pComposite;
    return pHolder != nullptr && pHolder->IsKindOf(RUNTIME_CLASS(CRqtSpecSelect)) ? static_cast<CRqtSpecSelect*>(pHolder)
                                                                                  : nullptr;
}

// Covers all entries, nested derived tables included, and adds to the list without clearing it.
void CRqtSpecJoin::CollectAtomicTables(CObList& list) {
    for (int i = 0; i < GetChildCount(); ++i)
        if (CRqtSpecNode* pEntry = GetChild(i); pEntry != nullptr && pEntry->IsKindOf(RUNTIME_CLASS(CRqtSpecTable)))
            static_cast<CRqtSpecTable*>(pEntry)->CollectAtomicTables(list);
}

// One entry that keeps the table's rows is enough. Entries that are not tables are passed over.
BOOL CRqtSpecJoin::IsOnPreservedSide(const CRqtSpecAtomicTable* pTable) const {
    for (int i = 0; i < GetChildCount(); ++i)
        if (CRqtSpecNode* pEntry = GetChild(i); pEntry != nullptr && pEntry->IsKindOf(RUNTIME_CLASS(CRqtSpecTable)) &&
                                               static_cast<CRqtSpecTable*>(pEntry)->IsOnPreservedSide(pTable))
            return TRUE;
    return FALSE;
}
