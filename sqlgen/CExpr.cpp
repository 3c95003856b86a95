#include "CExpr.h"

#include "ArchiveMode.h"
#include "BuildGates.h"
#include "CExprStructural.h"
#include "Cloning.h"
#include "CollLists.h"
#include "Exceptions.h"
#include "MFCArchive.h"
#include "SqlArchiveFlags.h"

IMPLEMENT_DYNAMIC(CExpr, CRqtSpecComposite)

namespace {


// The two forms of the source column inside an in-memory copy.
constexpr WORD kSourceAsReference = 0;
constexpr WORD kSourceAsAddress = 1;

// A copy through a memory archive; a failed copy is an archive error here,
// never a silent null.
CExpr* CopyThrough(const CExpr* pNode, int nMode) {
    CObject* pCopy = ::Clone(pNode, nMode);
    if (pCopy == nullptr) AfxThrowArchiveException(CArchiveException::generic);
    return static_cast<CExpr*>(pCopy);
}

// Deletes a node that nothing holds (a partial copy being given up).
void Discard(CExpr* pNode) {
    if (pNode != nullptr && pNode->HasNoParents()) delete pNode;
}

// A bare copy of pNode whose operand i is build(operand i); null operands
// stay null. When build answers null for a non-null operand the copy is
// given up and null answered (bFailOnNull), or the slot stays empty.
template <class Build>
CExpr* CopyOverOperands(const CExpr* pNode, Build build, bool bFailOnNull) {
    CExprHolder copy(pNode->BareCopy());
    for (int i = 0; i < pNode->GetOperandCount(); ++i) {
        const CExpr* pOperand = pNode->GetOperand(i);
        if (pOperand == nullptr) continue;
        CExpr* pNew = build(pOperand);
        if (pNew == nullptr) {
            if (bFailOnNull) return nullptr;
            continue;
        }
        copy->SetOperand(i, pNew);
    }
    return copy.Release();
}

const CExpr* WithoutParenthesis(const CExpr* pNode) {
    if (pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CExprParenthesis)) && pNode->GetOperand(0) != nullptr)
        return pNode->GetOperand(0);
    return pNode;
}

}  // namespace

// ---- CExprHolder ---------------------------------------------------------------

void CExprHolder::Reset(CExpr* pNode) {
    if (m_pNode != pNode) Discard(m_pNode);
    m_pNode = pNode;
}

// ---- CExpr: state and stored form ------------------------------------------------

void CExpr::SetOperandCount(int nCount) {
    if (nCount < 0) nCount = 0;
    if (nCount > 0xFFFF) nCount = 0xFFFF;
    m_nOperandCount = static_cast<WORD>(nCount);
    SetChildCount(nCount);
}

CExpr* CExpr::GetOperand(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetChildCount()) return nullptr;
    CRqtSpecNode* pNode = GetChild(nIndex);
    return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CExpr)) ? static_cast<CExpr*>(pNode) : nullptr;
}

void CExpr::InitUnary(int nKind, CExpr* a) {
    SetKind(nKind);
    SetOperandCount(1);
    SetOperand(0, a);
}

void CExpr::InitBinary(int nKind, CExpr* a, CExpr* b) {
    SetKind(nKind);
    SetOperandCount(2);
    SetOperand(0, a);
    SetOperand(1, b);
}

void CExpr::InitTernary(int nKind, CExpr* a, CExpr* b, CExpr* c) {
    SetKind(nKind);
    SetOperandCount(3);
    SetOperand(0, a);
    SetOperand(1, b);
    SetOperand(2, c);
}

ISqlQueryColumn* CExpr::GetSourceQueryColumn() const { return dynamic_cast<ISqlQueryColumn*>(m_pSourceColumn); }

void CExpr::Serialize(MFCArchive& ar) {
    CRqtSpecComposite::Serialize(ar);
    const BOOL bFile = GetArchiveMode() == ZEL_ARCHIVE_FILE;
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<SHORT>(m_nKind));
        ar.WriteWord(m_nOperandCount);
        WriteFlag16(ar, m_bFirstFlag);
        WriteFlag16(ar, m_bSecondFlag);
        if (bFile) {
            ar.WriteObject(m_pSourceColumn);
        } else {
            const ISqlQueryColumn* pColumn = GetSourceQueryColumn();
            const CObject* pCloneSource = GetCloneSource();
            if (m_pSourceColumn == nullptr || pCloneSource == nullptr ||
                (pColumn != nullptr && pColumn->IsCopiedWith(pCloneSource))) {
                ar.WriteWord(kSourceAsReference);
                ar.WriteObject(m_pSourceColumn);
            } else {
                ar.WriteWord(kSourceAsAddress);
                ar.WriteRawPointer(m_pSourceColumn);
            }
        }
        WriteFlag16(ar, m_bAggregate);
        return;
    }
    SHORT nKind = 0;
    ar.ReadWord(nKind);
    m_nKind = nKind;
    ar.ReadWord(m_nOperandCount);
    // The operands are the children: a count that disagrees is damage.
    if (GetArchiveMode() != ZEL_ARCHIVE_SQL_EXPR_COPY && m_nOperandCount != GetChildCount())
        AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
    m_bFirstFlag = ReadFlag16(ar);
    m_bSecondFlag = ReadFlag16(ar);
    m_pSourceColumn = nullptr;
    CObject* pSource = nullptr;
    if (bFile) {
        if (!IsFileBuildOlderThan(ar, ZEL_BUILD_SOURCE_COLUMN)) pSource = ar.ReadObject(nullptr);
    } else if (ar.ReadWord() == kSourceAsAddress) {
        pSource = static_cast<CObject*>(ar.ReadRawPointer());
    } else {
        pSource = ar.ReadObject(nullptr);
    }
    if (pSource != nullptr && dynamic_cast<ISqlQueryColumn*>(pSource) == nullptr)
        AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
    m_pSourceColumn = pSource;
    m_bAggregate = IsFileBuildOlderThan(ar, ZEL_BUILD_AGGREGATE_FLAG) ? FALSE : ReadFlag16(ar);
}

// ---- CExpr: copies ------------------------------------------------------------------

CExpr* CExpr::DeepCopy() const { return CopyThrough(this, ZEL_ARCHIVE_DEEP_COPY); }

CExpr* CExpr::BareCopy() const { return CopyThrough(this, ZEL_ARCHIVE_SQL_EXPR_COPY); }

CExpr* CExpr::Clone() const {
    return CopyOverOperands(this, [](const CExpr* pOperand) { return pOperand->Clone(); }, false);
}

CExpr* CExpr::CloneWith(const CObList& entries) const {
    return CopyOverOperands(this, [&](const CExpr* pOperand) { return pOperand->CloneWith(entries); }, false);
}

CExpr* CExpr::ResolvePromptMarkers(int nKind) const {
    return CopyOverOperands(this, [&](const CExpr* pOperand) { return pOperand->ResolvePromptMarkers(nKind); },
                            true);
}

BOOL CExpr::BuildRewrittenCopy(CExpr*& rpCopy) const {
    rpCopy = nullptr;
    if (IsConstant()) {
        rpCopy = DeepCopy();
        return TRUE;
    }
    CExpr* pCopy = CopyOverOperands(
        this,
        [](const CExpr* pOperand) {
            CExpr* pOut = nullptr;
            return pOperand->BuildRewrittenCopy(pOut) ? pOut : nullptr;
        },
        true);
    if (pCopy == nullptr) return FALSE;
    rpCopy = pCopy;
    return TRUE;
}

// ---- CExpr: tests and passes ----------------------------------------------------------

int CExpr::RewriteOperands() {
    for (int i = 0; i < GetOperandCount(); ++i)
        if (CExpr* pOperand = GetOperand(i)) pOperand->RewriteOperands();
    return GetOperandCount();
}

BOOL CExpr::IsEquivalent(const CExpr* pOther) const {
    if (pOther == nullptr || pOther->GetOperandCount() != GetOperandCount() || pOther->GetKind() != GetKind())
        return FALSE;
    for (int i = 0; i < GetOperandCount(); ++i) {
        const CExpr* a = GetOperand(i);
        const CExpr* b = pOther->GetOperand(i);
        if ((a == nullptr) != (b == nullptr)) return FALSE;
        if (a != nullptr && !IsEquivalentExpr(a, b)) return FALSE;
    }
    return TRUE;
}

BOOL CExpr::IsConstant() const {
    if (GetOperandCount() == 0) return FALSE;
    for (int i = 0; i < GetOperandCount(); ++i)
        if (const CExpr* pOperand = GetOperand(i); pOperand != nullptr && !pOperand->IsConstant()) return FALSE;
    return TRUE;
}

BOOL CExpr::ContainsAggregate() const {
    for (int i = 0; i < GetOperandCount(); ++i) {
        const CExpr* pOperand = GetOperand(i);
        if (pOperand == nullptr) continue;
        if (m_bAggregate || pOperand->ContainsAggregate()) return TRUE;
    }
    return FALSE;
}

BOOL CExpr::ContainsPromptMarker(int nKind) const {
    for (int i = 0; i < GetOperandCount(); ++i)
        if (const CExpr* pOperand = GetOperand(i); pOperand != nullptr && pOperand->ContainsPromptMarker(nKind))
            return TRUE;
    return FALSE;
}

void CExpr::CollectConjuncts(CObList& list) const { list.AddTail(DeepCopy()); }
void CExpr::CollectDisjuncts(CObList& list) const { list.AddTail(DeepCopy()); }

int CExpr::CollectColumns(CObList& list) const {
    for (int i = 0; i < GetOperandCount(); ++i)
        if (const CExpr* pOperand = GetOperand(i)) pOperand->CollectColumns(list);
    return GetOperandCount();
}

int CExpr::GetSqlDataType() const {
    int nType = 0;
    for (int i = 0; i < GetOperandCount(); ++i) {
        const int nOperandType = SqlDataTypeOf(GetOperand(i));
        if (nOperandType == 0) continue;
        if (nType == 0)
            nType = nOperandType;
        else if (nType != nOperandType)
            return 0;
    }
    return nType;
}

// ---- free functions ----------------------------------------------------------------

BOOL IsEquivalentExpr(const CExpr* a, const CExpr* b) {
    if (a == nullptr || b == nullptr) return a == b;
    if (b->IsKindOf(RUNTIME_CLASS(CExprDeferred))) std::swap(a, b);
    a = WithoutParenthesis(a);
    b = WithoutParenthesis(b);
    return a->IsEquivalent(b);
}

CExpr* ReplaceEquivalent(CExpr* pNode, const CExpr* pTarget, const CExpr* pReplacement) {
    if (pNode == nullptr) return nullptr;
    if (IsEquivalentExpr(pNode, pTarget)) return pReplacement != nullptr ? pReplacement->DeepCopy() : nullptr;
    for (int i = 0; i < pNode->GetOperandCount(); ++i) {
        CExpr* pOperand = pNode->GetOperand(i);
        if (pOperand == nullptr) continue;
        CExpr* pNew = ReplaceEquivalent(pOperand, pTarget, pReplacement);
        if (pNew != pOperand) pNode->SetOperand(i, pNew);
    }
    return pNode;
}

int TreeSize(const CExpr* pNode) {
    if (pNode == nullptr) return 0;
    const int n = pNode->GetOperandCount();
    int nSize = n * (n - 1) / 2;
    for (int i = 0; i < n; ++i) nSize += TreeSize(pNode->GetOperand(i));
    return nSize;
}

void ClearSourceColumn(CExpr* pNode) {
    if (pNode == nullptr) return;
    pNode->SetSourceColumn(nullptr);
    for (int i = 0; i < pNode->GetOperandCount(); ++i) ClearSourceColumn(pNode->GetOperand(i));
}

void SetPrefilterFlag(CExpr* pNode, BOOL bFlag) {
    if (pNode == nullptr) return;
    pNode->SetOwnPrefilterFlag(bFlag);
    for (int i = 0; i < pNode->GetOperandCount(); ++i) SetPrefilterFlag(pNode->GetOperand(i), bFlag);
}

int SqlDataTypeOf(const CExpr* pNode) { return pNode != nullptr ? pNode->GetSqlDataType() : 0; }

BOOL ListsPrefixEquivalent(const CExpr* pListA, const CExpr* pListB) {
    const int nA = pListA != nullptr ? pListA->GetOperandCount() : 0;
    const int nB = pListB != nullptr ? pListB->GetOperandCount() : 0;
    const int n = nA <= nB ? nA : nB;
    for (int i = 0; i < n; ++i)
        if (!IsEquivalentExpr(pListA->GetOperand(i), pListB->GetOperand(i))) return FALSE;
    return TRUE;
}

BOOL FindEquivalentItem(const CExpr* pList, const CExpr* pNode, std::vector<BOOL>* pMarks) {
    if (pList == nullptr) return FALSE;
    for (int i = 0; i < pList->GetOperandCount(); ++i) {
        if (!IsEquivalentExpr(pList->GetOperand(i), pNode)) continue;
        if (pMarks != nullptr) {
            if (pMarks->size() <= static_cast<size_t>(i)) pMarks->resize(static_cast<size_t>(i) + 1, FALSE);
            (*pMarks)[static_cast<size_t>(i)] = TRUE;
        }
        return TRUE;
    }
    return FALSE;
}
