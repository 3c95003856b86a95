/*
 * Nodes in an expression tree stand here for something defined elsewhere: AtQRef for a query
 * column, AtQCatRef for a catalog value. Questions about tables, aggregates, texts or requests go
 * on to the target, with a neutral answer when there is none. A column reference keeps a direct
 * pointer, while a catalog reference finds its value on demand through GetValue, which prefers a
 * private override, then the value already found, then a search by identifier and name in the
 * current catalog session. What a reference archives depends on the archive mode, so reading must
 * run in the mode that was used for writing. AtQRoot adds the table number counter to what its
 * parent class stores.
 */
#include "AtQRef.h"

#include "ArchiveMode.h"
#include "AtExpr.h"
#include "catalog/model/AtFolder.h"
#include "catalog/joins/AtMap.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "BuildGates.h"
#include "CExpr.h"
#include "CExprStructural.h"
#include "catalog/model/CIdsMap.h"
#include "Cloning.h"
#include "MFCArchive.h"
#include "catalog/model/NodeVisitor.h"
#include "QColList.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"
#include "QueryCatalogSession.h"

IMPLEMENT_SERIAL(AtQRef, AtValue, 0)
IMPLEMENT_SERIAL(AtQCatRef, AtValue, 0)
IMPLEMENT_SERIAL(AtQRoot, AtParent, 0)

namespace {

// The node itself, or the node in parentheses when it is more than one
// operand.
CExpr* WrapUnlessSingle(CExpr* pNode, BOOL bSingle) {
    // The parentheses keep precedence when the node lands inside a larger expression: a + b used
    // as an operand of * 2 must become (a + b) * 2. A null node passes through unwrapped.
    if (pNode == nullptr || bSingle) return pNode;
    auto* pParen = new CExprParenthesis;
    pParen->Init(pNode);
    return pParen;
}

// The identifier a reference takes from its target when it has none.
void TakeTargetID(AtValue& reference, AtValue* pTarget, IAtNodeIDSource* pSource) {
    // An identifier already set is never replaced.
    if (!reference.GetID().IsNull() || pTarget == nullptr) return;
    // The target must have its identifier before it is copied, or the reference would take a null
    // one and no longer match its target.
    if (pTarget->GetID().IsNull()) pTarget->MakeIDUnique(pSource);
    reference.SetID(pTarget->GetID());
}

}  // namespace

// ---- AtQRef --------------------------------------------------------------------------------

AtQRef::AtQRef(AtQCol* pColumn) : m_pColumn(pColumn) {
    if (pColumn == nullptr) return;
    // GetDataType asks the column while there is one; this stored copy answers once m_pColumn is
    // null.
    SetDataType(pColumn->GetDataType());
    if (pColumn->GetExpression() != nullptr) SetID(pColumn->GetExpression()->GetID());
}

void AtQRef::Serialize(MFCArchive& ar) {
    AtValue::Serialize(ar);
    const int nMode = GetArchiveMode();
    // In these two modes only the column's address is archived, so the copy points at the very
    // same column. The address has meaning only within this process and while that column lives;
    // other modes archive the column as an object.
    if (nMode == ZEL_ARCHIVE_COPY_SHARED_REFS || nMode == ZEL_ARCHIVE_PROMPT_COPY) {
        if (ar.IsStoring())
            ar.WriteRawPointer(m_pColumn);
        else
            ar.ReadRawPointer(m_pColumn);
        return;
    }
    if (ar.IsStoring())
        ArchiveWriteObject(ar, m_pColumn);
    else
        m_pColumn = ReadQColObject(ar);
}

// The copy shares the column instead of duplicating it, through the raw pointer branch of
// Serialize.
AtValue* AtQRef::Clone() const { return CloneAs<AtQRef>(this, ZEL_ARCHIVE_COPY_SHARED_REFS); }

void AtQRef::GetPath(CString& text) const {
    // The path is appended to what the text already holds, unlike AtQCatRef::GetPath, which
    // replaces it.
    text += "\\";
    text += GetName();
}

AtNode* AtQRef::FindValueByID(const CatListID& id) {
    (void)id;
    // A reference carries the identifier of its target, so answering here would let a search end
    // at the reference instead of the value itself.
    return nullptr;
}

void AtQRef::MakeIDUnique(IAtNodeIDSource* pSource) {
    // The identifier comes from the column's expression, not from the column; with neither there,
    // nothing changes.
    TakeTargetID(*this, m_pColumn != nullptr ? m_pColumn->GetExpression() : nullptr, pSource);
}

const CString& AtQRef::GetName() const { return m_pColumn != nullptr ? m_pColumn->GetName() : AtValue::GetName(); }

void AtQRef::CollectReferencing(CObList* pObjects, CObList* pResults) {
    (void)pObjects;
    (void)pResults;
}

void AtQRef::Accept(NodeVisitor* pVisitor) {
    if (pVisitor != nullptr) pVisitor->VisitQueryRef(this);
}

int AtQRef::GetDataType() const { return m_pColumn != nullptr ? m_pColumn->GetDataType() : AtValue::GetDataType(); }

AtExpr* AtQRef::GetReferencedExpression() const { return m_pColumn != nullptr ? m_pColumn->GetExpression() : nullptr; }

DWORD AtQRef::GetQueryColumnFlagWord() const { return m_pColumn != nullptr ? m_pColumn->GetFlags() : 0; }

void AtQRef::CollectTables(CObList& list) {
    if (AtExpr* pExpr = GetReferencedExpression()) pExpr->CollectTables(list);
}

void AtQRef::CollectColumns(CObList& list) {
    if (AtExpr* pExpr = GetReferencedExpression()) pExpr->CollectColumns(list);
}

void AtQRef::GetDisplayText(CString& text) const {
    if (AtExpr* pExpr = GetReferencedExpression()) pExpr->GetDisplayText(text);
}

void AtQRef::GetDefinitionText(CString& text) const {
    if (AtExpr* pExpr = GetReferencedExpression()) pExpr->GetDefinitionText(text);
}

BOOL AtQRef::ContainsAggregate() const {
    const AtExpr* pExpr = GetReferencedExpression();
    return pExpr != nullptr && pExpr->ContainsAggregate();
}

BOOL AtQRef::IsSingleOperand() const {
    const AtExpr* pExpr = GetReferencedExpression();
    return pExpr != nullptr && pExpr->IsSingleOperand();
}

BOOL AtQRef::ContainsExtendedAggregate() const {
    const AtExpr* pExpr = GetReferencedExpression();
    return pExpr != nullptr && pExpr->ContainsExtendedAggregate();
}

BOOL AtQRef::CanBePushedDown() const {
    const AtExpr* pExpr = GetReferencedExpression();
    return pExpr != nullptr && pExpr->CanBePushedDown();
}

BOOL AtQRef::MatchesNullFlag(int nFlag) const {
    const AtExpr* pExpr = GetReferencedExpression();
    return pExpr != nullptr && pExpr->MatchesNullFlag(nFlag);
}

BOOL AtQRef::RefersToColumn(const AtQCol* pColumn) const {
    if (m_pColumn == nullptr || pColumn == nullptr) return FALSE;
    // Comparing object identifiers as well lets a different column object with the same identifier
    // count as the same column.
    return m_pColumn == pColumn || m_pColumn->GetObjectID() == pColumn->GetObjectID();
}

void AtQRef::RefreshResolution() {
    if (AtExpr* pExpr = GetReferencedExpression()) pExpr->RefreshResolution();
}

BOOL AtQRef::RefersToDescribedColumn() const {
    // The column may be a described one itself or reach one through its expression; both count.
    return m_pColumn != nullptr && (m_pColumn->IsDescribedColumn() || m_pColumn->ExpressionRefersToDescribedColumn());
}

BOOL AtQRef::IsOrUses(const AtValue* pValue) const {
    return pValue == this || (m_pColumn != nullptr && m_pColumn->ExpressionUses(pValue));
}

int AtQRef::TranslateValue(int nValue) const {
    const AtExpr* pExpr = GetReferencedExpression();
    // Without an expression the value goes back unchanged, so callers get a usable number either
    // way.
    return pExpr != nullptr ? pExpr->TranslateValue(nValue) : nValue;
}

// The present column is kept if the query still reports it; otherwise a column with the same
// identifier is taken from pColumns. On FALSE m_pColumn is unchanged.
BOOL AtQRef::RebindToColumns(CObList* pColumns, AtQuery* pQuery) {
    if (m_pColumn == nullptr) return FALSE;
    // The given query takes precedence over the column's own, so the check runs against the query
    // being rebound to.
    AtQuery* pOwner = pQuery != nullptr ? pQuery : m_pColumn->GetQuery();
    if (pOwner != nullptr) {
        CObList reportColumns;
        pOwner->GetReportColumns(reportColumns);
        if (ListContains(reportColumns, m_pColumn)) return TRUE;
    }
    AtQCol* pMatch = pColumns != nullptr ? FindColumnWithSameId(*pColumns, m_pColumn) : nullptr;
    if (pMatch == nullptr) return FALSE;
    m_pColumn = pMatch;
    return TRUE;
}

// This only asks and changes no binding. TRUE may rest on the column's expression alone, where
// RebindToColumns, which looks only for the column, can still return FALSE.
BOOL AtQRef::CanRebindTo(CObList* pColumns, CStringList* pMissingNames) {
    if (m_pColumn == nullptr) return FALSE;
    if (pColumns != nullptr && FindColumnWithSameId(*pColumns, m_pColumn) != nullptr) return TRUE;
    // Otherwise the column's expression may stand in for it, unless the
    // column is one a crosstab's pivot made for another column (a heading,
    // a cell): its expression reads only the pivot's result column, which
    // goes with that result (once freed it must not even be looked at), so
    // a heading the new result lacks cannot be had.
    CStringList scratch;
    AtExpr* pExpr = m_pColumn->GetExpression();
    const BOOL bMadeByPivot = m_pColumn->GetAssociatedColumn() != nullptr && m_pColumn->GetAssociatedColumn() != m_pColumn;
    if (pExpr != nullptr && !bMadeByPivot && pExpr->CanRebindTo(pColumns, &scratch)) return TRUE;
    // Names the expression could not find went to the scratch list and are dropped with it; the
    // caller learns just the name of this column.
    if (pMissingNames != nullptr) pMissingNames->AddTail(m_pColumn->GetName());
    return FALSE;
}

CExpr* AtQRef::BuildRequestExpr() {
    if (m_pColumn == nullptr) return nullptr;
    CExpr* pNode = m_pColumn->BuildSqlExpression();
    // The source column is set on the inner node before wrapping, so any parentheses lie outside
    // the marked node.
    if (pNode != nullptr) pNode->SetSourceColumn(m_pColumn);
    return WrapUnlessSingle(pNode, m_pColumn->IsSimpleValue());
}

// ---- AtQCatRef ----------------------------------------------------------------------------

// A reference binds to the catalog's own value; a query that must not see
// later catalog changes takes private copies of the values it uses through
// its catalog binding (SetCatalogBinding), so no report document is asked.
AtQCatRef::AtQCatRef(AtValue* pCatalogValue) {
    m_pResolved = pCatalogValue;
    if (m_pResolved == nullptr) return;
    // The path is kept beside the identifier because Resolve falls back on it when the identifier
    // finds nothing.
    m_nameText = m_pResolved->GetPath();
    SetDataType(m_pResolved->GetDataType());
    SetID(m_pResolved->GetID());
}

// The two values are held differently: the override belongs to this reference alone and is
// deleted, while the resolved value is released only if it was carried.
AtQCatRef::~AtQCatRef() {
    DropResolvedValue();
    delete m_pOverride;
}

void AtQCatRef::SetResolvedValue(AtValue* pValue) {
    // Setting the same value again must not drop it: a carried value could lose its last count and
    // then be stored again as a dead pointer.
    if (pValue == m_pResolved) return;
    DropResolvedValue();
    m_pResolved = pValue;
}

void AtQCatRef::DropResolvedValue() {
    AtValue* pValue = m_pResolved;
    const BOOL bCarried = m_bCarried;
    // Both members are cleared before Release, so nothing that Release sets off can find the
    // departing value here.
    m_pResolved = nullptr;
    m_bCarried = FALSE;
    if (bCarried && pValue != nullptr) pValue->Release();
}

// The caller hands over a count it already has, and no new one is added here. A caller without one
// must call AddRef first, as the shared copy in Serialize does.
void AtQCatRef::HoldCarriedValue(AtValue* pValue) {
    DropResolvedValue();
    if (pValue == nullptr) return;
    m_pResolved = pValue;
    m_bCarried = TRUE;
}

AtValue* AtQCatRef::GetValue() {
    if (m_pOverride != nullptr) return m_pOverride;
    // A failed search leaves m_pResolved null, so the next call searches again and can succeed
    // once a catalog is there.
    if (m_pResolved == nullptr) SetResolvedValue(Resolve());
    return m_pResolved;
}

AtValue* AtQCatRef::Resolve() {
    // The catalog of the work in hand: a query's run or generation makes
    // its own session the current one.
    const QueryCatalogSession& session = GetCurrentCatalogSession();
    AtCatList* pList = session.GetCatList();
    if (pList == nullptr) return nullptr;
    AtValue* pResult = nullptr;
    if (!GetID().IsNull()) {
        CatListID id = GetID();
        // The session's map can replace an identifier before the search; one without an entry is
        // used as it is.
        if (CIdsMap<CString, CString>* pMap = session.GetIdsMap()) {
            CString mapped;
            if (pMap->Lookup(id.ToString(), mapped)) id.Parse(mapped);
        }
        AtNode* pFound = pList->FindValueByID(id);
        // The node found may be of another kind, and the cast below holds only for an AtValue.
        if (pFound != nullptr && pFound->IsKindOf(RUNTIME_CLASS(AtValue))) {
            pResult = static_cast<AtValue*>(pFound);
            // Each way of finding the value refreshes the other key. A renamed value is found by
            // identifier and its new path is stored here; one recreated under the old path is
            // found by name and its new identifier is stored below.
            m_nameText = pResult->GetPath();
        }
    }
    if (pResult == nullptr && !m_nameText.IsEmpty()) {
        AtNode* pFound = pList->FindByName(m_nameText, RUNTIME_CLASS(AtValue));
        if (pFound != nullptr && pFound->IsKindOf(RUNTIME_CLASS(AtValue))) {
            pResult = static_cast<AtValue*>(pFound);
            SetID(pResult->GetID());
        }
    }
    return pResult;
}

void AtQCatRef::DropOverrideValue() {
    delete m_pOverride;
    m_pOverride = nullptr;
}

// The stream holds a part that depends on the mode, then the path, then the override. Both halves
// must keep this order, or whatever follows is read from the wrong place.
void AtQCatRef::Serialize(MFCArchive& ar) {
    AtValue::Serialize(ar);
    const int nMode = GetArchiveMode();
    if (ar.IsStoring()) {
        switch (nMode) {
            case ZEL_ARCHIVE_COPY_SHARED_REFS:
                // A value this reference carries (the query's private copy
                // of the catalog's) is shared by count with the copy, which
                // would otherwise point at it after it went with this one.
                ar.WriteRawPointer(m_pResolved);
                ar.WriteByte(static_cast<BYTE>(m_bCarried ? 1 : 0));
                break;
            case ZEL_ARCHIVE_CATALOG_VALUE_COPY:
                // The value is looked up before storing, since a reference not yet used would
                // otherwise archive a null. With an override the search is skipped.
                if (m_pOverride == nullptr) (void)GetValue();
                ArchiveWriteObject(ar, m_pResolved);
                break;
            case ZEL_ARCHIVE_TRANSFER:
                ArchiveWriteObject(ar, m_pResolved);
                break;
            default:
                // Ordinary storing writes no resolved value, just its path, which is refreshed
                // first in case the value was renamed or moved.
                if (AtValue* pTarget = GetValue()) m_nameText = pTarget->GetPath();
                break;
        }
        ar.WriteString(m_nameText);
        ArchiveWriteObject(ar, m_pOverride);
        return;
    }
    switch (nMode) {
        case ZEL_ARCHIVE_COPY_SHARED_REFS: {
            auto* pAddress = static_cast<AtValue*>(ar.ReadRawPointer());
            // The flag is read even when the address is null, to keep the stream in step with the
            // writer.
            const BYTE byCarried = ar.ReadByte();
            if (byCarried != 0 && pAddress != nullptr) {
                // The copy needs its own count, because HoldCarriedValue takes one over. A value
                // with count 1 goes to 2, and each reference later releases its own.
                pAddress->AddRef();
                HoldCarriedValue(pAddress);
            } else {
                // A value that is not carried belongs to the catalog, so its address is taken over
                // only while the session has a catalog file; otherwise GetValue searches later.
                SetResolvedValue(GetCurrentCatalogSession().GetCatFile() != nullptr ? pAddress : nullptr);
            }
            break;
        }
        case ZEL_ARCHIVE_CATALOG_VALUE_COPY:
        case ZEL_ARCHIVE_TRANSFER:
            // The copy is held by count: the first reference takes the
            // reference the read gave it, the others add their own.
            HoldCarriedValue(ReadTypedCountedObject<AtValue>(ar));
            break;
        default:
            // Any earlier value is forgotten, so the next GetValue searches the current catalog
            // with the archived identifier and path.
            SetResolvedValue(nullptr);
            break;
    }
    ar.ReadString(m_nameText);
    // Older reports have no override at this point, and reading one would consume the data that
    // follows.
    if (!IsReportBuildOlderThan(ar, ZEL_BUILD_CATALOG_REF_OVERRIDE)) {
        AtValue* pOverride = ReadTypedOwnedObject<AtValue>(ar);
        if (pOverride != m_pOverride) delete m_pOverride;
        m_pOverride = pOverride;
    }
    // GetValue would return the override anyway, so the resolved value is let go, along with its
    // count if it was carried.
    if (nMode == ZEL_ARCHIVE_COPY_SHARED_REFS && m_pOverride != nullptr) SetResolvedValue(nullptr);
}

void AtQCatRef::GetPath(CString& text) const {
    (void)GetValue();
    // The lookup comes first because Resolve may store a newer path in m_nameText.
    text = m_nameText;
}

AtNode* AtQCatRef::FindValueByID(const CatListID& id) {
    (void)id;
    return nullptr;
}

void AtQCatRef::MakeIDUnique(IAtNodeIDSource* pSource) { TakeTargetID(*this, GetValue(), pSource); }

const CString& AtQCatRef::GetName() const {
    const AtValue* pTarget = GetValue();
    return pTarget != nullptr ? pTarget->GetName() : AtValue::GetName();
}

void AtQCatRef::CollectReferencing(CObList* pObjects, CObList* pResults) {
    (void)pObjects;
    (void)pResults;
}

void AtQCatRef::Accept(NodeVisitor* pVisitor) {
    if (pVisitor != nullptr) pVisitor->VisitQueryCatalogRef(this);
}

AtExpr* AtQCatRef::GetReferencedExpression() const {
    AtValue* pTarget = GetValue();
    // A catalog value that is not an AtExpr gives null, though GetValue can still return it.
    return pTarget != nullptr && pTarget->IsKindOf(RUNTIME_CLASS(AtExpr)) ? static_cast<AtExpr*>(pTarget) : nullptr;
}

void AtQCatRef::CollectTables(CObList& list) {
    if (AtValue* pTarget = GetValue()) pTarget->CollectTables(list);
}

void AtQCatRef::CollectColumns(CObList& list) {
    if (AtValue* pTarget = GetValue()) pTarget->CollectColumns(list);
}

// The reference lists itself, not its target, and at most once per list.
void AtQCatRef::CollectCatalogReferences(CObList& list) { AddUnique(list, this); }

void AtQCatRef::GetDisplayText(CString& text) const {
    if (AtValue* pTarget = GetValue()) pTarget->GetDisplayText(text);
}

void AtQCatRef::GetDefinitionText(CString& text) const {
    if (AtValue* pTarget = GetValue()) pTarget->GetDefinitionText(text);
}

BOOL AtQCatRef::ContainsAggregate() const {
    const AtValue* p = GetValue();
    return p != nullptr && p->ContainsAggregate();
}

BOOL AtQCatRef::ContainsPercentage() const {
    const AtValue* p = GetValue();
    return p != nullptr && p->ContainsPercentage();
}

BOOL AtQCatRef::IsSingleOperand() const {
    const AtValue* p = GetValue();
    return p != nullptr && p->IsSingleOperand();
}

BOOL AtQCatRef::RebindToColumns(CObList* pColumns, AtQuery* pQuery) {
    // The request goes to whatever GetValue returns: the private override if there is one,
    // otherwise the resolved value itself, which other references may share.
    AtValue* p = GetValue();
    return p != nullptr && p->RebindToColumns(pColumns, pQuery);
}

BOOL AtQCatRef::CanRebindTo(CObList* pColumns, CStringList* pMissingNames) {
    AtValue* p = GetValue();
    return p != nullptr && p->CanRebindTo(pColumns, pMissingNames);
}

BOOL AtQCatRef::UsesDatabaseColumn() const {
    const AtValue* p = GetValue();
    return p != nullptr && p->UsesDatabaseColumn();
}

BOOL AtQCatRef::ContainsExtendedAggregate() const {
    const AtValue* p = GetValue();
    return p != nullptr && p->ContainsExtendedAggregate();
}

BOOL AtQCatRef::CanBePushedDown() const {
    const AtValue* p = GetValue();
    return p != nullptr && p->CanBePushedDown();
}

BOOL AtQCatRef::MatchesNullFlag(int nFlag) const {
    const AtValue* p = GetValue();
    return p != nullptr && p->MatchesNullFlag(nFlag);
}

BOOL AtQCatRef::RefersToColumn(const AtQCol* pColumn) const {
    const AtValue* p = GetValue();
    return p != nullptr && p->RefersToColumn(pColumn);
}

void AtQCatRef::RefreshResolution() {
    if (AtValue* pTarget = GetValue()) pTarget->RefreshResolution();
}

// Pinning gives this reference its own deep copy, so later changes to the catalog's value no
// longer show through. Unpinning drops both values, and the next GetValue searches the catalog
// again.
void AtQCatRef::PinResolvedValue(BOOL bKeep) {
    if (bKeep) {
        AtValue* pTarget = GetValue();
        // When GetValue returned the override the reference is already pinned, and a second call
        // changes nothing.
        if (pTarget == nullptr || pTarget == m_pOverride) return;
        auto* pCopy = static_cast<AtValue*>(::Clone(pTarget, ZEL_ARCHIVE_DEEP_COPY));
        if (pCopy == nullptr) return;
        delete m_pOverride;
        m_pOverride = pCopy;
        // The copy may itself contain references into the catalog, so the pin is passed on to it.
        m_pOverride->PinResolvedValue(TRUE);
        return;
    }
    DropOverrideValue();
    DropResolvedValue();
}

BOOL AtQCatRef::IsOrUses(const AtValue* pValue) const {
    // The reference counts as using itself even when its target cannot be found.
    if (pValue == this) return TRUE;
    const AtValue* p = GetValue();
    return p != nullptr && p->IsOrUses(pValue);
}

BOOL AtQCatRef::Validate(CObList* pErrors, BOOL bQuiet) {
    if (!ShouldValidate(pErrors, bQuiet)) return FALSE;
    if (AtValue* pTarget = GetValue()) return pTarget->Validate(pErrors, bQuiet);
    // An unresolved reference fails in either case; only the error entry depends on bQuiet and the
    // list. The stored path is given to the error because no value is left to name.
    if (!bQuiet && pErrors != nullptr)
        AddErrorIfNew(*pErrors, new LostCatalogReferenceErr(GetCurrentQueryId(), this, m_nameText));
    return FALSE;
}

int AtQCatRef::TranslateValue(int nValue) const {
    const AtValue* p = GetValue();
    return p != nullptr ? p->TranslateValue(nValue) : nValue;
}

CExpr* AtQCatRef::BuildRequestExpr() {
    AtValue* pTarget = GetValue();
    if (pTarget == nullptr) return nullptr;
    // Wrapping is decided by the target, as in AtQRef::BuildRequestExpr, and a null request passes
    // through as null.
    return WrapUnlessSingle(pTarget->BuildRequestExpr(), pTarget->IsSingleOperand());
}

int AtQCatRef::GetValueDataType() const {
    const AtValue* p = GetValue();
    // The type is asked of the target at each call, not taken from the copy set in the
    // constructor; 0 means the target was not found.
    return p != nullptr ? p->GetDataType() : 0;
}

// ---- AtQRoot ------------------------------------------------------------------------------

void AtQRoot::Serialize(MFCArchive& ar) {
    AtParent::Serialize(ar);
    // An empty join map follows; what a damaged file holds there is read
    // and thrown away with it.
    AtMap emptyMap;
    // The map's bytes have to be written and read although nothing uses them, or the table number
    // after them would be read from the wrong position.
    emptyMap.Serialize(ar);
    if (ar.IsStoring())
        ar.WriteDWord(m_nNextTableNumber);
    else
        ar.ReadDWord(m_nNextTableNumber);
}
