/*
 * Makes the counted bodies of meta-query columns and passes calls on to them. The constructors
 * choose the kind of body from an id, an expression or a placeholder's description; after that the
 * handle mostly just asks the body, so differences between kinds show up there. A new body starts
 * with one reference, which the handle that made it adopts; copying a handle or wrapping a body
 * adds one, and the destructor gives one back. A shared null column and a shared empty expression
 * serve as answers where there is nothing else to return.
 */
#include "Column.h"

#include "AtColumnRef.h"
#include "AtExpr.h"
#include "ColumnKinds.h"

namespace {

ColumnImpl* NewPlaceHolder(const CString& name, const CString& promptText, int nDataType, BOOL bDirect, BOOL bSingle,
                           BOOL bOption) {
    PlaceHolder* pBody = bSingle ? static_cast<PlaceHolder*>(new SinglePlaceHolder(name, promptText, nDataType, bDirect))
                                 : new MultiplePlaceHolder(name, promptText, nDataType, bDirect);
    pBody->SetOption(bOption);
    return pBody;
}

}  // namespace

Column::Column() : m_pBody(new RefColumn(ColumnIds::Null, CString())) {}

Column::Column(LONG nId) : m_pBody(new RefColumn(nId, CString())) {}

Column::Column(LONG nId, const CString& name) : m_pBody(new RefColumn(nId, name)) {}

// Unlike the constructors that make their own body and adopt its first reference, this one adds a
// reference, so whoever passed the body keeps theirs.
Column::Column(ColumnImpl* pBody) : m_pBody(pBody != nullptr ? pBody : GetNullColumn().GetBody()) { m_pBody->AddRef(); }

Column::Column(AtExpr* pExpr, const CString& name, BOOL bForceCalculation) {
    if (pExpr == nullptr)
        m_pBody = new SQLColumn(name);
    else if (bForceCalculation || pExpr->RefersToDescribedColumn())
        m_pBody = new CalcPlaceHolder(pExpr);
    else
        m_pBody = new DataColumn(pExpr);
    // Data columns and calculated placeholders read their name from the expression, so it is set
    // there. An empty name leaves the expression's own name alone, which CalcPlaceHolder::Expand
    // relies on.
    if (pExpr != nullptr && !name.IsEmpty()) pExpr->SetName(name);
}

Column::Column(const CString& name, const CString& promptText, int nDataType, BOOL bDirect, BOOL bSingle,
               BOOL bOption)
    : m_pBody(NewPlaceHolder(name, promptText, nDataType, bDirect, bSingle, bOption)) {}

Column::Column(LONG nId, const CString& name, const CString& promptText, int nDataType, BOOL bDirect, BOOL bSingle,
               BOOL bOption)
    : m_pBody(NewPlaceHolder(name, promptText, nDataType, bDirect, bSingle, bOption)) {
    // The body drew a fresh id from the session when it was made; the given id replaces it before
    // any other handle can have seen the first one.
    m_pBody->m_nId = nId;
}

Column::Column(const Column& other) : m_pBody(other.m_pBody) { m_pBody->AddRef(); }

Column& Column::operator=(const Column& other) {
    // The new body is referenced before the old one is released. On self-assignment with a count
    // of 1 the count goes 1, 2, 1; releasing first would delete the body.
    other.m_pBody->AddRef();
    ColumnImpl* pOld = m_pBody;
    m_pBody = other.m_pBody;
    pOld->Release();
    return *this;
}

Column::~Column() { m_pBody->Release(); }

CString Column::GetName() const { return m_pBody->GetName(); }
LONG Column::GetId() const { return m_pBody->GetId(); }
AtExpr* Column::GetExpression() const { return m_pBody->GetExpression(); }
void Column::SetExpression(AtExpr* pExpr) { m_pBody->SetExpression(pExpr); }
BOOL Column::CanBind(const Column& column) const { return m_pBody->CanBind(column); }
void Column::Accept(ColumnVisitor& visitor) const { m_pBody->Accept(visitor); }
Column Column::GetLinkedColumn() const { return m_pBody->GetLinkedColumn(); }
void Column::SetLinkedColumn(const Column& column) const { m_pBody->SetLinkedColumn(column); }
BOOL Column::IsNew() const { return m_pBody->IsNew(); }
BOOL Column::IsCrosstabMember() const { return m_pBody->IsCrosstabMember(); }
BOOL Column::IsCrosstabCalculation() const { return m_pBody->IsCrosstabCalculation(); }
BOOL Column::IsDropped() const { return m_pBody->IsDropped(); }
void Column::SetNew(BOOL b) const { m_pBody->SetNew(b); }
void Column::SetCrosstabMember(BOOL b) const { m_pBody->SetCrosstabMember(b); }
void Column::SetCrosstabCalculation(BOOL b) const { m_pBody->SetCrosstabCalculation(b); }
void Column::SetDropped(BOOL b) const { m_pBody->SetDropped(b); }
BOOL Column::IsBound() const { return m_pBody->IsBound(); }
void Column::GetBoundColumns(std::vector<Column>& list) const { m_pBody->GetBoundColumns(list); }

BOOL Column::Bind(const Column& column) const {
    auto* pPlaceHolder = dynamic_cast<PlaceHolder*>(m_pBody);
    return pPlaceHolder != nullptr && pPlaceHolder->Bind(column);
}

BOOL Column::Unbind(const Column& column) const {
    auto* pPlaceHolder = dynamic_cast<PlaceHolder*>(m_pBody);
    return pPlaceHolder != nullptr && pPlaceHolder->Unbind(column);
}

// The body passed to the constructor is not null, so the constructor does not call back into this
// function while the static is still being made.
const Column& GetNullColumn() {
    // Made once and never destroyed: handles everywhere may still point at
    // it while the process ends.
    static const Column* pNull = new Column(new RefColumn(ColumnIds::Null, CString()));
    return *pNull;
}

AtExpr* GetEmptyExpression() {
    static AtExpr* pEmpty = new AtExpr(AtExpr::KindNone);
    return pEmpty;
}

Column ColumnOfReference(const AtValue* pValue) {
    if (pValue == nullptr || pValue->GetValueKind() != AtValueKind::ColumnRef) return GetNullColumn();
    // The kind test above is what permits the static_cast. The dynamic_cast then turns away a
    // reference that holds no column or one that is not a ColumnImpl.
    auto* pBody = dynamic_cast<ColumnImpl*>(static_cast<const AtColumnRef*>(pValue)->GetColumn());
    return pBody != nullptr ? Column(pBody) : GetNullColumn();
}
