#include "CExpr.h"

#include "BuildGates.h"
#include "MFCArchive.h"

IMPLEMENT_DYNAMIC(CExpr, CRqtSpecComposite)
IMPLEMENT_SERIAL(CExprParenthesis, CExpr, 0)
IMPLEMENT_SERIAL(CExprDbCol, CExpr, 0)
IMPLEMENT_SERIAL(CExprOpaque, CExpr, 0)

namespace {
ISqlColumnResolver* g_pColumnResolver = nullptr;
BOOL g_bDbColTextMode = TRUE;

void WriteFlag(MFCArchive& ar, BOOL b) { ar.WriteUInt16(b ? 1u : 0u); }
BOOL ReadFlag(MFCArchive& ar) { return ar.ReadUInt16() != 0 ? TRUE : FALSE; }
}  // namespace

// ---- CExpr -------------------------------------------------------------------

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

void CExpr::Serialize(MFCArchive& ar) {
    CRqtSpecComposite::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<SHORT>(m_nKind));
        ar.WriteWord(m_nOperandCount);
        WriteFlag(ar, m_bFirstFlag);
        WriteFlag(ar, m_bSecondFlag);
        ar.WriteObject(m_pSourceColumn);
        WriteFlag(ar, m_bAggregate);
        return;
    }
    SHORT nKind = 0;
    ar.ReadWord(nKind);
    m_nKind = nKind;
    ar.ReadWord(m_nOperandCount);
    m_bFirstFlag = ReadFlag(ar);
    m_bSecondFlag = ReadFlag(ar);
    m_pSourceColumn = IsFileBuildOlderThan(15164) ? nullptr : ar.ReadObject(nullptr);
    m_bAggregate = IsFileBuildOlderThan(15161) ? FALSE : ReadFlag(ar);
}

// ---- CExprParenthesis ----------------------------------------------------------

void CExprParenthesis::GenerateSql(CString& text) {
    text += '(';
    if (CExpr* pOperand = GetOperand(0)) pOperand->GenerateSql(text);
    text += ')';
}

BOOL CExprParenthesis::IsPredicate() const {
    CExpr* pOperand = GetOperand(0);
    return pOperand != nullptr && pOperand->IsPredicate();
}

BOOL CExprParenthesis::IsScalarValue() const {
    CExpr* pOperand = GetOperand(0);
    return pOperand != nullptr && pOperand->IsScalarValue();
}

// ---- column resolver and text mode ---------------------------------------------

ISqlColumnResolver* SetSqlColumnResolver(ISqlColumnResolver* pResolver) {
    ISqlColumnResolver* pPrevious = g_pColumnResolver;
    g_pColumnResolver = pResolver;
    return pPrevious;
}

ISqlColumnResolver* GetSqlColumnResolver() { return g_pColumnResolver; }

BOOL SetDbColTextMode(BOOL bMode) {
    const BOOL bPrevious = g_bDbColTextMode;
    g_bDbColTextMode = bMode ? TRUE : FALSE;
    return bPrevious;
}

// ---- CExprDbCol ----------------------------------------------------------------

CExprDbCol::CExprDbCol() : m_bTextMode(g_bDbColTextMode) { SetKind('R'); }

CExprDbCol::~CExprDbCol() { delete m_pAddress; }

void CExprDbCol::TakeAddress(CObject* pAddress) {
    if (pAddress == m_pAddress) return;
    delete m_pAddress;
    m_pAddress = pAddress;
}

void CExprDbCol::Init(const char* lpszText, CObject* pAddress) {
    SetKind('R');
    m_text = lpszText;
    if (pAddress != nullptr) TakeAddress(pAddress);
}

void CExprDbCol::InitText(const char* lpszText) {
    SetKind('R');
    m_text = lpszText;
}

void CExprDbCol::SetColumnText(const char* lpszText, CObject* pAddress) {
    m_text = lpszText;
    TakeAddress(pAddress);
}

void CExprDbCol::SetColumnAddress(CObject* pAddress) { TakeAddress(pAddress); }

void CExprDbCol::GenerateSql(CString& text) {
    if (m_text.IsEmpty() || !m_bTextMode) {
        CString rebuilt;
        if (m_pAddress != nullptr && g_pColumnResolver != nullptr &&
            g_pColumnResolver->WriteColumnSql(m_pAddress, rebuilt))
            m_text = rebuilt;
        else
            m_text = kMissingColumnText;
    }
    text += m_text;
}

void CExprDbCol::Serialize(MFCArchive& ar) {
    CExpr::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_text);
        ar.WriteObject(m_pAddress);
        WriteFlag(ar, m_bOtherType);
        WriteFlag(ar, m_bTextMode);
        return;
    }
    ar.ReadString(m_text);
    TakeAddress(ar.ReadOwnedObject(nullptr));
    m_bOtherType = ReadFlag(ar);
    m_bTextMode = IsReportBuildOlderThan(15146) ? TRUE : ReadFlag(ar);
}

// ---- CExprOpaque ---------------------------------------------------------------

BOOL CExprOpaque::SetSqlText(const char* lpszText, BOOL bComplete) {
    SetKind(81);
    m_sqlText = lpszText;
    m_compareText = lpszText;
    m_bComplete = bComplete ? TRUE : FALSE;
    return m_bComplete;
}

void CExprOpaque::Serialize(MFCArchive& ar) {
    CExpr::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_sqlText);
        ar.WriteString(m_compareText);
        WriteFlag(ar, m_bComplete);
        return;
    }
    ar.ReadString(m_sqlText);
    ar.ReadString(m_compareText);
    if (IsFileBuildOlderThan(15167)) m_compareText = m_sqlText;
    m_bComplete = IsReportBuildOlderThan(15139) ? FALSE : ReadFlag(ar);
}
