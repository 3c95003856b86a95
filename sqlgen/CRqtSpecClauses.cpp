/*
 * Writes the grouping, having and ordering clauses of a select as SQL text, archives the clause
 * nodes, and merges or translates orderings. An order-by list holds sort keys in its child slots
 * and a sort key holds its expression in slot 0, so the composite base owns them through parent
 * links. Merging and translating change the list in place, key by key, and insert deep copies,
 * which leaves the other ordering, column list or select untouched. Reading must consume fields in
 * the order storing writes them, base class part first.
 */
#include "CRqtSpecClauses.h"

#include <algorithm>
#include <memory>

#include "ArchiveMode.h"
#include "CRqtSpecSelect.h"
#include "MFCArchive.h"
#include "SqlArchiveFlags.h"
#include "SqlText.h"
#include "ZelTextIds.h"

IMPLEMENT_SERIAL(CRqtSpecDataFilter, CRqtSpecComposite, 0)
IMPLEMENT_SERIAL(CRqtSpecSummaryFilter, CRqtSpecComposite, 0)
IMPLEMENT_SERIAL(CRqtSpecGroupBy, CExprColList, 0)
IMPLEMENT_SERIAL(CRqtSpecZelGroupBy, CRqtSpecGroupBy, 0)
IMPLEMENT_SERIAL(CRqtSpecHaving, CRqtSpecComposite, 0)
IMPLEMENT_SERIAL(CRqtSpecSortSpec, CRqtSpecComposite, 0)
IMPLEMENT_SERIAL(CRqtSpecOrderBy, CRqtSpecComposite, 0)

// ---- filters and having -------------------------------------------------------------------

void CRqtSpecSummaryFilter::Serialize(MFCArchive& ar) {
    CRqtSpecComposite::Serialize(ar);
    if (ar.IsStoring())
        WriteFlag16(ar, m_bHandled);
    else
        m_bHandled = ReadFlag16(ar);
}

void CRqtSpecHaving::GenerateSql(CString& text) {
    CRqtSpecNode* pCondition = GetCondition();
    if (pCondition == nullptr) return;
    text += SqlText(IDS_SQL_HAVING);
    pCondition->GenerateSql(text);
}

// ---- grouping -------------------------------------------------------------------------------

WORD CRqtSpecGroupBy::GetGroupLevel() const {
    // The grand total must be tested first, since one without expressions would otherwise answer
    // 0x7FFF. Without the flag, three expressions give 3.
    if (m_bGrandTotal) return 0;
    return GetOperandCount() == 0 ? 0x7FFF : static_cast<WORD>(GetOperandCount());
}

void CRqtSpecGroupBy::GenerateSql(CString& text) {
    // The output flag starts as FALSE, so a new list writes nothing until SetOutput is called. The
    // count test keeps the keyword from standing alone.
    if (!m_bOutput || m_bGrandTotal || GetOperandCount() == 0) return;
    text += SqlText(IDS_SQL_GROUP_BY);
    CExprColList::GenerateSql(text);
}

void CRqtSpecGroupBy::Serialize(MFCArchive& ar) {
    CExprColList::Serialize(ar);
    if (ar.IsStoring()) {
        WriteFlag16(ar, m_bOutput);
        WriteFlag16(ar, m_bGrandTotal);
        return;
    }
    m_bOutput = ReadFlag16(ar);
    m_bGrandTotal = ReadFlag16(ar);
}

namespace {

void WriteColumns(MFCArchive& ar, const std::vector<CObject*>& columns, BOOL bFile) {
    ar.WriteUInt16(bFile ? 0u : static_cast<UINT>(columns.size()));
    if (bFile) return;
    for (CObject* pColumn : columns) ar.WriteRawPointer(pColumn);
}

void ReadColumns(MFCArchive& ar, std::vector<CObject*>& columns, BOOL bFile) {
    columns.clear();
    const UINT nCount = ar.ReadUInt16();
    if (bFile) {
        // Older files hold 32-bit addresses that mean nothing here.
        ar.CheckBytesLeft(static_cast<ULONGLONG>(nCount) * 4);
        // The old addresses are read and dropped to reach the field that follows; three of them
        // take 12 bytes. The list stays empty.
        for (UINT i = 0; i < nCount; ++i) ar.ReadDWord();
        return;
    }
    // The addresses are put back as stored and nothing is taken over, so the columns must outlive
    // the in-memory copy.
    for (UINT i = 0; i < nCount; ++i) columns.push_back(static_cast<CObject*>(ar.ReadRawPointer()));
}

}  // namespace

void CRqtSpecZelGroupBy::Serialize(MFCArchive& ar) {
    CRqtSpecGroupBy::Serialize(ar);
    const BOOL bFile = GetArchiveMode() == ZEL_ARCHIVE_FILE;
    if (ar.IsStoring()) {
        ar.WriteUInt16(static_cast<UINT>(m_nOuterJoinValue));
        WriteColumns(ar, m_groupingColumns, bFile);
        WriteColumns(ar, m_filterColumns, bFile);
        return;
    }
    m_nOuterJoinValue = static_cast<int>(ar.ReadUInt16());
    ReadColumns(ar, m_groupingColumns, bFile);
    ReadColumns(ar, m_filterColumns, bFile);
}

// ---- sort keys --------------------------------------------------------------------------------

int InvertSortDirection(int nDirection) {
    switch (nDirection) {
        case SORT_ASCENDING: return SORT_DESCENDING;
        case SORT_DESCENDING: return SORT_ASCENDING;
        default: return SORT_UNSPECIFIED;
    }
}

// Among the enum's values only 1 against 2 clashes. Since 0 agrees with both, MergeWith fixes an
// open direction as soon as it meets a definite one.
BOOL AreDirectionsCompatible(int a, int b) { return a == b || a == SORT_UNSPECIFIED || b == SORT_UNSPECIFIED; }

void CRqtSpecSortSpec::Init(CExpr* pExpression, int nDirection) {
    SetSingleChild(pExpression);
    m_nDirection = nDirection;
}

void CRqtSpecSortSpec::InitWithName(const char* lpszName, int nDirection) {
    // The unique_ptr owns the new node until Init takes it, so an exception from InitText does not
    // leak it.
    auto pName = std::make_unique<CExprDbCol>();
    pName->InitText(lpszName);
    Init(pName.release(), nDirection);
}

CExpr* CRqtSpecSortSpec::GetExpression() const {
    CRqtSpecNode* pNode = GetChildCount() > 0 ? GetChild(0) : nullptr;
    return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CExpr)) ? static_cast<CExpr*>(pNode) : nullptr;
}

// Stricter than the test in MergeWith: directions 0 and 1 differ here, while a merge accepts them.
BOOL CRqtSpecSortSpec::IsEquivalentTo(const CRqtSpecSortSpec& other) const {
    return GetExpression() != nullptr && other.GetExpression() != nullptr &&
           IsEquivalentExpr(GetExpression(), other.GetExpression()) && m_nDirection == other.m_nDirection;
}

void CRqtSpecSortSpec::GenerateSql(CString& text) {
    if (CExpr* pExpression = GetExpression()) pExpression->GenerateSql(text);
    text += SqlText(m_nDirection == SORT_ASCENDING ? IDS_SQL_ASCENDING : IDS_SQL_DESCENDING);
}

void CRqtSpecSortSpec::Serialize(MFCArchive& ar) {
    CRqtSpecComposite::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteUInt16(static_cast<UINT>(m_nDirection));
    else
        m_nDirection = static_cast<int>(ar.ReadUInt16());
}

// ---- order by ---------------------------------------------------------------------------------

void CRqtSpecOrderBy::SetSpecs(const std::vector<CRqtSpecSortSpec*>& specs) {
    SetChildCount(static_cast<int>(specs.size()));
    for (size_t i = 0; i < specs.size(); ++i) SetChild(static_cast<int>(i), specs[i]);
}

CRqtSpecSortSpec* CRqtSpecOrderBy::GetSpec(int nIndex) const {
    // Answering null outside the list lets the merge loops run to the longer length without
    // testing bounds for the keys.
    CRqtSpecNode* pNode = nIndex >= 0 && nIndex < GetChildCount() ? GetChild(nIndex) : nullptr;
    return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CRqtSpecSortSpec)) ? static_cast<CRqtSpecSortSpec*>(pNode)
                                                                                : nullptr;
}

BOOL CRqtSpecOrderBy::IsEquivalentTo(const CRqtSpecOrderBy& other) const {
    if (GetSpecCount() != other.GetSpecCount()) return FALSE;
    for (int i = 0; i < GetSpecCount(); ++i) {
        const CRqtSpecSortSpec* a = GetSpec(i);
        const CRqtSpecSortSpec* b = other.GetSpec(i);
        // A null slot matches nothing, not even another null slot, whereas two empty lists are
        // equivalent.
        if (a == nullptr || b == nullptr || !a->IsEquivalentTo(*b)) return FALSE;
    }
    return TRUE;
}

namespace {
// A new key over a deep copy of the expression.
CRqtSpecSortSpec* CopyKey(const CExpr* pExpression, int nDirection) {
    // Linking the original expression instead of a copy would make it one node shared by both
    // orderings, and a change made through one would show in the other.
    auto pKey = std::make_unique<CRqtSpecSortSpec>();
    pKey->Init(pExpression != nullptr ? pExpression->DeepCopy() : nullptr, nDirection);
    return pKey.release();
}
}  // namespace

BOOL CRqtSpecOrderBy::MergeWith(const CRqtSpecOrderBy& other) {
    // The length is fixed before the loop, so appended keys do not extend it. With own key (a, 0)
    // and other keys (a, 2), (b, 1), the first key takes direction 2, a copy of (b, 1) is appended
    // and the answer is TRUE.
    const int n = std::max(GetSpecCount(), other.GetSpecCount());
    for (int i = 0; i < n; ++i) {
        CRqtSpecSortSpec* pMine = GetSpec(i);
        const CRqtSpecSortSpec* pTheirs = other.GetSpec(i);
        if (pTheirs == nullptr) continue;
        if (pMine == nullptr) {
            AddSpec(CopyKey(pTheirs->GetExpression(), pTheirs->GetDirection()));
            continue;
        }
        if (!IsEquivalentExpr(pMine->GetExpression(), pTheirs->GetExpression()) ||
            !AreDirectionsCompatible(pMine->GetDirection(), pTheirs->GetDirection()))
            return FALSE;
        if (pMine->GetDirection() == SORT_UNSPECIFIED) pMine->SetDirection(pTheirs->GetDirection());
    }
    return TRUE;
}

BOOL CRqtSpecOrderBy::MergeWithColumns(const CExpr& list) {
    const int n = std::max(GetSpecCount(), list.GetOperandCount());
    for (int i = 0; i < n; ++i) {
        CRqtSpecSortSpec* pMine = GetSpec(i);
        // Past the end of the list the remaining own keys are kept. Key a against columns a, b, c
        // becomes a, b, c, where b and c have direction 0 and can take a definite one from a later
        // MergeWith.
        const CExpr* pColumn = i < list.GetOperandCount() ? list.GetOperand(i) : nullptr;
        if (pColumn == nullptr) continue;
        if (pMine == nullptr) {
            AddSpec(CopyKey(pColumn, SORT_UNSPECIFIED));
            continue;
        }
        if (!IsEquivalentExpr(pMine->GetExpression(), pColumn)) return FALSE;
    }
    return TRUE;
}

BOOL CRqtSpecOrderBy::TranslateThroughSelect(const CRqtSpecSelect& select) {
    CRqtSpecProject* pProjection = select.GetProjection();
    for (int i = 0; i < GetSpecCount(); ++i) {
        CRqtSpecSortSpec* pKey = GetSpec(i);
        if (pKey == nullptr) return FALSE;
        // A select without a projection fails at the first key, but an empty ordering succeeds
        // without needing one.
        CDerivedColumn* pColumn = pProjection != nullptr ? pProjection->FindColumnByName(pKey->GetExpression()) : nullptr;
        const CExpr* pExpression = pColumn != nullptr ? pColumn->GetExpression() : nullptr;
        int nDirection = pKey->GetDirection();
        const CExpr* pOrdering = pExpression != nullptr ? pExpression->FindOrderingColumn(pKey->GetDirection(), nDirection)
                                                        : nullptr;
        if (pOrdering == nullptr) return FALSE;
        // The ordering column belongs to the select, so the key gets a copy. Setting it releases
        // the key's hold on the column name it had until now.
        pKey->SetExpression(pOrdering->DeepCopy());
        pKey->SetDirection(nDirection);
    }
    return TRUE;
}

void CRqtSpecOrderBy::GenerateSql(CString& text) {
    BOOL bFirst = TRUE;
    for (int i = 0; i < GetChildCount(); ++i) {
        CRqtSpecNode* pKey = GetChild(i);
        if (pKey == nullptr) continue;
        // The comma depends on what has been written, not on the index: the slots null, a, null, b
        // give a, one comma and b.
        if (!bFirst) text += SqlText(IDS_SQL_LIST_COMMA);
        bFirst = FALSE;
        pKey->GenerateSql(text);
    }
}
