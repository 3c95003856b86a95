#include "CExprStructural.h"

#include "BuildGates.h"
#include "CRqtSpecTable.h"
#include "CollLists.h"
#include "MFCArchive.h"
#include "SqlArchiveFlags.h"
#include "SqlDecode.h"
#include "SqlGenerationErrors.h"
#include "SqlText.h"
#include "ZelService.h"
#include "ZelTextIds.h"

// The schema number stays 0 throughout; older layouts are recognised by build number inside the
// Serialize methods instead.
IMPLEMENT_SERIAL(CExprParenthesis, CExpr, 0)
IMPLEMENT_SERIAL(CExprIfCase, CExpr, 0)
IMPLEMENT_SERIAL(CExprLookupCase, CExpr, 0)
IMPLEMENT_SERIAL(CExprDbCol, CExpr, 0)
IMPLEMENT_SERIAL(CExprColList, CExpr, 0)
IMPLEMENT_SERIAL(CExprColListStar, CExprColList, 0)
IMPLEMENT_SERIAL(CExprInValueList, CExprColList, 0)
IMPLEMENT_SERIAL(CSqlGroupSpec, CExprColList, 0)
IMPLEMENT_SERIAL(CExprOpaque, CExpr, 0)
IMPLEMENT_SERIAL(CExprOpaqueSubquery, CExprOpaque, 0)
IMPLEMENT_SERIAL(CExprDeferred, CExpr, 0)
IMPLEMENT_SERIAL(CExprFailedConversion, CExprOpaque, 0)

namespace {
// The innermost scope's resolver on this thread.
thread_local ISqlColumnResolver* t_pColumnResolver = nullptr;
// Per thread: a drill on this thread turns it off for its own expressions,
// never for the value-fetch worker's SQL generation.
thread_local BOOL g_bDbColTextMode = TRUE;


}  // namespace

// ---- CExprParenthesis ---------------------------------------------------------------

void CExprParenthesis::GenerateSql(CString& text) {
    text += '(';
    WriteOperandSql(0, text);
    text += ')';
}

BOOL CExprParenthesis::IsEquivalent(const CExpr* pOther) const {
    // The first test matches (a) with (b) when a and b match. Otherwise the parentheses are
    // dropped and the operand is compared, so (a) also matches a bare a.
    if (CExpr::IsEquivalent(pOther)) return TRUE;
    const CExpr* pOperand = GetOperand(0);
    return pOperand != nullptr && pOperand->IsEquivalent(pOther);
}

// Expands to a whole method body. The call argument uses pOperand, which exists only inside that
// body. For the methods returning a node, the result is the operand's own, so the parentheses are
// not put back around it.
#define ZEL_FORWARD_TO_OPERAND(type, call, none)   \
    {                                              \
        const CExpr* pOperand = GetOperand(0);     \
        return pOperand != nullptr ? call : none;  \
    }

BOOL CExprParenthesis::IsPredicate() const ZEL_FORWARD_TO_OPERAND(BOOL, pOperand->IsPredicate(), FALSE)
BOOL CExprParenthesis::IsScalarValue() const ZEL_FORWARD_TO_OPERAND(BOOL, pOperand->IsScalarValue(), FALSE)
BOOL CExprParenthesis::IsConstant() const ZEL_FORWARD_TO_OPERAND(BOOL, pOperand->IsConstant(), FALSE)
BOOL CExprParenthesis::IsNegativeConstant() const ZEL_FORWARD_TO_OPERAND(BOOL, pOperand->IsNegativeConstant(), FALSE)
BOOL CExprParenthesis::IsPlainAggregate() const ZEL_FORWARD_TO_OPERAND(BOOL, pOperand->IsPlainAggregate(), FALSE)
BOOL CExprParenthesis::ContainsAggregate() const ZEL_FORWARD_TO_OPERAND(BOOL, pOperand->ContainsAggregate(), FALSE)
BOOL CExprParenthesis::IsAtomicPredicate() const ZEL_FORWARD_TO_OPERAND(BOOL, pOperand->IsAtomicPredicate(), FALSE)
CExpr* CExprParenthesis::RemoveNot() const ZEL_FORWARD_TO_OPERAND(CExpr*, pOperand->RemoveNot(), nullptr)
CExpr* CExprParenthesis::Negate() const ZEL_FORWARD_TO_OPERAND(CExpr*, pOperand->Negate(), nullptr)
CExpr* CExprParenthesis::ToConjunctiveForm() const ZEL_FORWARD_TO_OPERAND(CExpr*, pOperand->ToConjunctiveForm(), nullptr)
BOOL CExprParenthesis::NeedsDistribution() const ZEL_FORWARD_TO_OPERAND(BOOL, pOperand->NeedsDistribution(), FALSE)
BOOL CExprParenthesis::IsConjunction() const ZEL_FORWARD_TO_OPERAND(BOOL, pOperand->IsConjunction(), FALSE)

void CExprParenthesis::CollectConjuncts(CObList& list) const {
    // The operand adds its own parts, so the parentheses node itself does not enter the list.
    if (const CExpr* pOperand = GetOperand(0)) pOperand->CollectConjuncts(list);
}

void CExprParenthesis::CollectDisjuncts(CObList& list) const {
    if (const CExpr* pOperand = GetOperand(0)) pOperand->CollectDisjuncts(list);
}

const CExpr* CExprParenthesis::FindOrderingColumn(int nDirection, int& rnOutDirection) const {
    const CExpr* pOperand = GetOperand(0);
    // Without an operand the result is null and rnOutDirection keeps its old value, so callers
    // must test the pointer before using the direction.
    return pOperand != nullptr ? pOperand->FindOrderingColumn(nDirection, rnOutDirection) : nullptr;
}

// ---- conditional forms ---------------------------------------------------------------

void CExprIfCase::Init(CExpr* pElse, const CObArray& pairs) {
    // Operand 0 is the ELSE value, followed by condition and result in turn. Two pairs arrive as
    // four array entries and make five operands, with conditions at 1 and 3. GenerateSql relies on
    // this layout.
    SetKind(2);
    SetOperandCount(static_cast<int>(pairs.GetSize()) + 1);
    SetOperand(0, pElse);
    for (INT_PTR i = 0; i < pairs.GetSize(); ++i)
        SetOperand(static_cast<int>(i) + 1, static_cast<CExpr*>(pairs.GetAt(i)));
}

void CExprIfCase::GenerateSql(CString& text) {
    // When the decode form has been written, the expression is complete and no CASE may follow it.
    if (WriteIfCaseDecode(*this, text)) return;
    text += "CASE";
    // The bound on i + 1 ensures that a result exists for each condition; with five operands the
    // loop visits 1 and 3.
    for (int i = 1; i + 1 < GetOperandCount(); i += 2) {
        text += " WHEN ";
        WriteOperandSql(i, text);
        text += " THEN ";
        WriteOperandSql(i + 1, text);
    }
    // Without an ELSE, SQL yields null when no condition holds, so an absent operand needs no
    // text.
    if (GetOperand(0) != nullptr) {
        text += " ELSE ";
        WriteOperandSql(0, text);
    }
    text += " END";
}

void CExprLookupCase::Init(CExpr* pValue, CExpr* pDefault, const CObArray& pairs) {
    // Operand 0 is the value looked up and operand 1 the default, so the pairs start at 2, one
    // place later than in CExprIfCase. Two pairs make six operands, with the compared values at 2
    // and 4.
    SetKind(3);
    SetOperandCount(static_cast<int>(pairs.GetSize()) + 2);
    SetOperand(0, pValue);
    SetOperand(1, pDefault);
    for (INT_PTR i = 0; i < pairs.GetSize(); ++i)
        SetOperand(static_cast<int>(i) + 2, static_cast<CExpr*>(pairs.GetAt(i)));
}

void CExprLookupCase::GenerateSql(CString& text) {
    if (WriteLookupDecode(*this, text)) return;
    text += "CASE ";
    WriteOperandSql(0, text);
    for (int i = 2; i + 1 < GetOperandCount(); i += 2) {
        text += " WHEN ";
        WriteOperandSql(i, text);
        text += " THEN ";
        WriteOperandSql(i + 1, text);
    }
    // The default may be null, but its place at operand 1 is still reserved, so the positions of
    // the pairs do not shift.
    if (GetOperand(1) != nullptr) {
        text += " ELSE ";
        WriteOperandSql(1, text);
    }
    text += " END";
}

// ---- column resolver and text mode -------------------------------------------------------

ISqlColumnResolver* SetSqlColumnResolver(ISqlColumnResolver* pResolver) {
    return ZelService<ISqlColumnResolver>::Install(pResolver);
}

ISqlColumnResolver* GetSqlColumnResolver() {
    // A scope opened with a null resolver falls back to the installed service, not to the resolver
    // of the scope around it.
    return t_pColumnResolver != nullptr ? t_pColumnResolver : ZelService<ISqlColumnResolver>::Find();
}

// The previous resolver is saved before it is replaced, and the destructor puts it back. Nested
// scopes must therefore end in reverse order and on the thread that opened them.
SqlColumnResolverScope::SqlColumnResolverScope(ISqlColumnResolver* pResolver) : m_pPrevious(t_pColumnResolver) {
    t_pColumnResolver = pResolver;
}

SqlColumnResolverScope::~SqlColumnResolverScope() { t_pColumnResolver = m_pPrevious; }

// Returns the old mode so that a caller can restore it. A column copies the mode when it is
// constructed, so a change affects columns built later on this thread and not those that already
// exist.
BOOL SetDbColTextMode(BOOL bMode) {
    const BOOL bPrevious = g_bDbColTextMode;
    g_bDbColTextMode = bMode ? TRUE : FALSE;
    return bPrevious;
}

// ---- CExprDbCol ------------------------------------------------------------------------------

CExprDbCol::CExprDbCol() : m_bTextMode(g_bDbColTextMode) { SetKind('R'); }

// The node owns its address object, so an address handed to it must not be freed or owned
// elsewhere.
CExprDbCol::~CExprDbCol() { delete m_pAddress; }

void CExprDbCol::TakeAddress(CObject* pAddress) {
    // Setting the same address again must do nothing; otherwise the object would be deleted and
    // its dangling pointer stored.
    if (pAddress == m_pAddress) return;
    delete m_pAddress;
    m_pAddress = pAddress;
}

void CExprDbCol::Init(const char* lpszText, CObject* pAddress) {
    SetKind('R');
    m_text = lpszText;
    // A null address leaves an earlier one in place here, whereas SetColumnText replaces it and so
    // drops the old one.
    if (pAddress != nullptr) {
        TakeAddress(pAddress);
        ISqlColumnResolver* pResolver = GetSqlColumnResolver();
        if (pResolver != nullptr && pResolver->GetColumnDataType(pAddress) == 8) m_bOtherType = TRUE;
    }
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
    // In text mode a stored text is used as it is, and an empty one is built once and then kept.
    // With text mode off, the text is rebuilt at each write.
    if (m_text.IsEmpty() || !m_bTextMode) {
        CString rebuilt;
        ISqlColumnResolver* pResolver = GetSqlColumnResolver();
        // The resolver writes into a local string, so on failure m_text is unchanged and can go
        // into the error.
        if (m_pAddress == nullptr || pResolver == nullptr || !pResolver->WriteColumnSql(m_pAddress, rebuilt))
            throw CSqlGenerationError(CSqlGenerationError::nMissingColumn, m_text);
        m_text = rebuilt;
    }
    text += m_text;
}

void CExprDbCol::Serialize(MFCArchive& ar) {
    CExpr::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_text);
        ar.WriteObject(m_pAddress);
        WriteFlag16(ar, m_bOtherType);
        WriteFlag16(ar, m_bTextMode);
        return;
    }
    ar.ReadString(m_text);
    // Taking the address over frees whatever the node held before loading.
    TakeAddress(ar.ReadOwnedObject(nullptr));
    m_bOtherType = ReadFlag16(ar);
    // Older files do not contain this flag. It must not be read from them, or everything after it
    // in the archive would be read from the wrong position.
    m_bTextMode = IsReportBuildOlderThan(ar, ZEL_BUILD_SQL_TEXT_MODE) ? TRUE : ReadFlag16(ar);
}

BOOL CExprDbCol::IsEquivalent(const CExpr* pOther) const {
    // The class must be exactly the same; a derived class does not match.
    if (pOther == nullptr || pOther->GetRuntimeClass() != GetRuntimeClass()) return FALSE;
    const auto* pColumn = static_cast<const CExprDbCol*>(pOther);
    // When both texts are present they alone decide, even if the addresses would say otherwise.
    // The resolver is asked only when at least one text is empty.
    if (!m_text.IsEmpty() && !pColumn->m_text.IsEmpty()) return m_text == pColumn->m_text;
    ISqlColumnResolver* pResolver = GetSqlColumnResolver();
    if (m_pAddress != nullptr && pColumn->m_pAddress != nullptr && pResolver != nullptr)
        return pResolver->IsSameColumn(m_pAddress, pColumn->m_pAddress);
    return FALSE;
}

CExpr* CExprDbCol::CloneWith(const CObList& entries) const {
    // Replaces the column by the expression behind it. The first spec table that resolves the
    // column wins; if x stands for a + b there, the clone is a + b and not x. Entries of other
    // kinds are passed over.
    for (POSITION pos = entries.GetHeadPosition(); pos != nullptr;) {
        CObject* pEntry = const_cast<CObList&>(entries).GetNext(pos);
        if (pEntry == nullptr || !pEntry->IsKindOf(RUNTIME_CLASS(CRqtSpecTable))) continue;
        CRqtSpecTable* pOwner = nullptr;
        const CExpr* pExpression = static_cast<CRqtSpecTable*>(pEntry)->ResolveColumn(*this, pOwner);
        if (pExpression == nullptr) continue;
        // The expression found belongs to its owner's level, so its columns are resolved against
        // the owner's entries, not the ones passed in. Without an owner the list is empty, and
        // columns inside are simply copied.
        CObList ownEntries;
        if (pOwner != nullptr) pOwner->CollectFromEntries(ownEntries);
        return pExpression->CloneWith(ownEntries);
    }
    return DeepCopy();
}

const CExpr* CExprDbCol::FindOrderingColumn(int nDirection, int& rnOutDirection) const {
    // The search for an ordering column ends here, so the direction is reported just as it
    // arrived, with any inversion made by the nodes above.
    rnOutDirection = nDirection;
    return this;
}

int CExprDbCol::CollectColumns(CObList& list) const {
    ISqlColumnResolver* pResolver = GetSqlColumnResolver();
    // It is the column's table that goes into the list, and the search keeps a table used by
    // several columns from being added twice.
    if (m_pAddress != nullptr && pResolver != nullptr)
        if (CObject* pTable = pResolver->GetColumnTable(m_pAddress); pTable != nullptr && list.Find(pTable) == nullptr)
            list.AddTail(pTable);
    return GetOperandCount();
}

int CExprDbCol::GetSqlDataType() const {
    // A column without an address reports 2, the same type as a number literal; with an address
    // but no resolver the result is 0.
    if (m_pAddress == nullptr) return 2;
    ISqlColumnResolver* pResolver = GetSqlColumnResolver();
    return pResolver != nullptr ? pResolver->GetColumnDataType(m_pAddress) : 0;
}

// ---- lists -------------------------------------------------------------------------------

void CExprColList::CopyItems(const CExpr& list) {
    // Items are deep copies, so the source list keeps its own nodes. Empty positions stay empty,
    // which keeps the remaining items at their index.
    SetOperandCount(list.GetOperandCount());
    for (int i = 0; i < list.GetOperandCount(); ++i)
        if (const CExpr* pItem = list.GetOperand(i)) SetOperand(i, pItem->DeepCopy());
}

void CExprColList::SetItems(const CObList& items) {
    // Unlike CopyItems, this puts the given nodes in directly, without copying them.
    SetOperandCount(static_cast<int>(items.GetCount()));
    int i = 0;
    for (POSITION pos = items.GetHeadPosition(); pos != nullptr; ++i)
        SetOperand(i, static_cast<CExpr*>(const_cast<CObList&>(items).GetNext(pos)));
}

void CExprColList::GenerateSql(CString& text) {
    for (int i = 0; i < GetOperandCount(); ++i) {
        if (i > 0) text += SqlText(IDS_SQL_LIST_COMMA);
        WriteOperandSql(i, text);
    }
}

BOOL CExprColList::IsEquivalent(const CExpr* pOther) const {
    // Any two kinds of column list can match, for example a plain list and an IN list with the
    // same items.
    if (pOther == nullptr || !pOther->IsKindOf(RUNTIME_CLASS(CExprColList))) return FALSE;
    const auto* pList = static_cast<const CExprColList*>(pOther);
    // An unresolved list matches nothing, not even itself, because its items are not settled yet.
    if (!IsResolved() || !pList->IsResolved() || GetOperandCount() != pList->GetOperandCount()) return FALSE;
    for (int i = 0; i < GetOperandCount(); ++i) {
        const CExpr* a = GetOperand(i);
        const CExpr* b = pList->GetOperand(i);
        // An empty position matches only an empty position, and the order of the items counts.
        if ((a == nullptr) != (b == nullptr)) return FALSE;
        if (a != nullptr && !IsEquivalentExpr(a, b)) return FALSE;
    }
    return TRUE;
}

CExpr* CExprColListStar::Resolve(const CExpr& list) {
    // The return value tells the cases apart: the node itself when it was resolved earlier, null
    // when this call has just filled it. A second call leaves the items as they are.
    if (m_bResolved) return this;
    CopyItems(list);
    SetKind('T');
    m_bResolved = TRUE;
    return nullptr;
}

void CExprColListStar::Serialize(MFCArchive& ar) {
    CExprColList::Serialize(ar);
    if (ar.IsStoring()) {
        WriteFlag16(ar, m_bResolved);
        return;
    }
    // Files from before this flag existed count as resolved, and nothing is read for it.
    m_bResolved = IsReportBuildOlderThan(ar, ZEL_BUILD_RESOLVED_FLAG) ? TRUE : ReadFlag16(ar);
}

void CExprInValueList::GenerateSql(CString& text) {
    text += '(';
    CExprColList::GenerateSql(text);
    text += ')';
}

// ---- CSqlGroupSpec -------------------------------------------------------------------------

CSqlGroupSpec::CSqlGroupSpec() { SetActive(FALSE); }

CSqlGroupSpec::CSqlGroupSpec(const CExpr& list) {
    SetActive(FALSE);
    CopyItems(list);
    SetKind('S');
}

CSqlGroupSpec::~CSqlGroupSpec() { ClearFound(); }

void CSqlGroupSpec::CopyFoundFrom(const CSqlGroupSpec& spec) {
    for (const FoundItem& item : spec.m_found) AddFoundAtHead(item);
}

BOOL CSqlGroupSpec::HasAggregateItem() const {
    for (const FoundItem& item : m_found)
        if (item.bFromAggregate) return TRUE;
    return FALSE;
}

WORD CSqlGroupSpec::GetLevel() const {
    // Report scope comes first and gives 0 even when there are items. Otherwise three items give
    // 3, and an empty spec gives 32767, so it compares above any ordinary item count.
    if (HasReportScope()) return 0;
    if (GetOperandCount() > 0) return static_cast<WORD>(GetOperandCount());
    return 32767;
}

// ---- opaque nodes ----------------------------------------------------------------------------

BOOL CExprOpaque::SetSqlText(const char* lpszText, BOOL bComplete) {
    SetKind(81);
    // The SQL text doubles as the comparison text. The return value is merely the completeness
    // flag passed in, not a verdict on the text.
    SetTexts(lpszText, lpszText);
    m_bComplete = bComplete ? TRUE : FALSE;
    return m_bComplete;
}

void CExprOpaque::SetTexts(const char* lpszText, const char* lpszCompareText) {
    m_sqlText = lpszText;
    m_compareText = lpszCompareText;
}

void CExprOpaque::Serialize(MFCArchive& ar) {
    CExpr::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_sqlText);
        ar.WriteString(m_compareText);
        WriteFlag16(ar, m_bComplete);
        return;
    }
    ar.ReadString(m_sqlText);
    ar.ReadString(m_compareText);
    // The comparison text is read in either case, to keep the archive position right, and is then
    // replaced for older files.
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_COMPARE_TEXT)) m_compareText = m_sqlText;
    m_bComplete = IsReportBuildOlderThan(ar, ZEL_BUILD_SQL_COMPLETE_FLAG) ? FALSE : ReadFlag16(ar);
}

BOOL CExprOpaque::IsEquivalent(const CExpr* pOther) const {
    // Only the comparison texts count, so two nodes may be equivalent although their SQL texts
    // differ.
    return pOther != nullptr && pOther->IsKindOf(GetRuntimeClass()) &&
           static_cast<const CExprOpaque*>(pOther)->m_compareText == m_compareText;
}

void CExprOpaqueSubquery::Init(const char* lpszText, const char* lpszCompareText) {
    SetKind(93);
    SetTexts(lpszText, lpszCompareText);
}

void CExprOpaqueSubquery::GenerateSql(CString& text) {
    text += '(';
    text += GetSqlText();
    text += ')';
}

void CExprFailedConversion::GenerateSql(CString&) {
    // The failure is raised when SQL is wanted, not when the node is made. Until then the node can
    // sit in a tree and be saved with it.
    throw CSqlGenerationError(CSqlGenerationError::nFailedConversion, m_expressionText);
}

void CExprFailedConversion::Serialize(MFCArchive& ar) {
    CExprOpaque::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteString(m_expressionText);
    else
        ar.ReadString(m_expressionText);
}

// Searches the node and its operands, depth first, and stops at the first hit. Callers can use it
// to find a failed conversion without running GenerateSql into the exception.
BOOL IsFailedConversion(const CExpr* pNode) {
    if (pNode == nullptr) return FALSE;
    if (pNode->IsKindOf(RUNTIME_CLASS(CExprFailedConversion))) return TRUE;
    for (int i = 0; i < pNode->GetOperandCount(); ++i)
        if (IsFailedConversion(pNode->GetOperand(i))) return TRUE;
    return FALSE;
}

// ---- CExprDeferred ----------------------------------------------------------------------------

CExprDeferred::CExprDeferred(CObject* pQueryColumn) {
    SetKind(101);
    SetSourceColumn(pQueryColumn);
}

CExpr* CExprDeferred::Resolve() const {
    // The expression is fetched from the column's cache at each call and not kept here, so it may
    // be built after this node. Null means there is no source column or no cached expression yet.
    ISqlQueryColumn* pColumn = GetSourceQueryColumn();
    return pColumn != nullptr ? pColumn->GetCachedSqlExpression() : nullptr;
}

void CExprDeferred::GenerateSql(CString& text) {
    CExpr* pResolved = Resolve();
    // Writing is strict where the forwarding methods are lenient: they answer FALSE or null for an
    // unresolved column, but SQL cannot be written without its expression.
    if (pResolved == nullptr) throw CSqlGenerationError(CSqlGenerationError::nUnresolvedColumn);
    pResolved->GenerateSql(text);
}

// The fallback also applies while the column is unresolved, so a FALSE may turn into TRUE later,
// and CloneWith or Negate may return null.
#define ZEL_FORWARD_TO_RESOLVED(call, none)      \
    {                                            \
        const CExpr* pResolved = Resolve();      \
        return pResolved != nullptr ? call : none; \
    }

BOOL CExprDeferred::IsPredicate() const ZEL_FORWARD_TO_RESOLVED(pResolved->IsPredicate(), FALSE)
BOOL CExprDeferred::IsScalarValue() const ZEL_FORWARD_TO_RESOLVED(pResolved->IsScalarValue(), FALSE)
BOOL CExprDeferred::IsConstant() const ZEL_FORWARD_TO_RESOLVED(pResolved->IsConstant(), FALSE)
BOOL CExprDeferred::IsNegativeConstant() const ZEL_FORWARD_TO_RESOLVED(pResolved->IsNegativeConstant(), FALSE)
BOOL CExprDeferred::IsPlainAggregate() const ZEL_FORWARD_TO_RESOLVED(pResolved->IsPlainAggregate(), FALSE)
BOOL CExprDeferred::IsAtomicPredicate() const ZEL_FORWARD_TO_RESOLVED(pResolved->IsAtomicPredicate(), FALSE)
CExpr* CExprDeferred::CloneWith(const CObList& entries) const ZEL_FORWARD_TO_RESOLVED(pResolved->CloneWith(entries), nullptr)
CExpr* CExprDeferred::RemoveNot() const ZEL_FORWARD_TO_RESOLVED(pResolved->RemoveNot(), nullptr)
CExpr* CExprDeferred::Negate() const ZEL_FORWARD_TO_RESOLVED(pResolved->Negate(), nullptr)
CExpr* CExprDeferred::ToConjunctiveForm() const ZEL_FORWARD_TO_RESOLVED(pResolved->ToConjunctiveForm(), nullptr)
BOOL CExprDeferred::IsDisjunction() const ZEL_FORWARD_TO_RESOLVED(pResolved->IsDisjunction(), FALSE)
BOOL CExprDeferred::IsAndNode() const ZEL_FORWARD_TO_RESOLVED(pResolved->IsAndNode(), FALSE)

void CExprDeferred::CollectConjuncts(CObList& list) const {
    if (const CExpr* pResolved = Resolve()) pResolved->CollectConjuncts(list);
}

void CExprDeferred::CollectDisjuncts(CObList& list) const {
    if (const CExpr* pResolved = Resolve()) pResolved->CollectDisjuncts(list);
}

const CExpr* CExprDeferred::FindOrderingColumn(int nDirection, int& rnOutDirection) const {
    const CExpr* pResolved = Resolve();
    return pResolved != nullptr ? pResolved->FindOrderingColumn(nDirection, rnOutDirection) : nullptr;
}

int CExprDeferred::CollectColumns(CObList& list) const {
    if (const CExpr* pResolved = Resolve()) pResolved->CollectColumns(list);
    // The count returned is this node's own, not that of the resolved expression, whose columns
    // have nevertheless been collected.
    return GetOperandCount();
}

BOOL CExprDeferred::IsEquivalent(const CExpr* pOther) const {
    // If the nodes do not match as nodes, or the other one is not deferred, the resolved
    // expression is compared instead. A deferred column thus matches a plain expression equal to
    // its own.
    if (!CExpr::IsEquivalent(pOther) || !pOther->IsKindOf(RUNTIME_CLASS(CExprDeferred))) {
        const CExpr* pResolved = Resolve();
        return pResolved != nullptr && IsEquivalentExpr(pResolved, pOther);
    }
    const auto* pDeferred = static_cast<const CExprDeferred*>(pOther);
    const ISqlQueryColumn* a = GetSourceQueryColumn();
    const ISqlQueryColumn* b = pDeferred->GetSourceQueryColumn();
    // The same identifier is enough, so two references to one column match even before it is
    // resolved. With different identifiers, both must resolve to equivalent expressions.
    if (a != nullptr && b != nullptr && a->HasSameIdentifier(*b)) return TRUE;
    const CExpr* pA = Resolve();
    const CExpr* pB = pDeferred->Resolve();
    return pA != nullptr && pB != nullptr && IsEquivalentExpr(pA, pB);
}
