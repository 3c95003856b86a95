/*
 * Offers the joins between catalog tables to automation clients, as a wrapper for one link and a
 * collection mechanism over the catalog's join list. A link that a client adds first waits in the
 * pending list, and EnterPendingTableLink later moves it into the catalog's joins. Wrappers hang
 * on a registry record kept for each link; the join-destroyed hook removes that record when the
 * link dies, so InstallTableLinkHooks has to run before links are destroyed. Adding, deleting and
 * changing the type each require permission to edit the catalog.
 */
#include "AutoTableLinks.h"

#include <tuple>
#include <utility>

#include "AutoCatalog.h"
#include "AutoErrors.h"
#include "AutoExpression.h"
#include "AutoPointers.h"
#include "AutoTables.h"
#include "AutoVariant.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/facades/EditJoinsFacade.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/JoinHooks.h"
#include "catalog/logon/CatalogArgumentChecks.h"
#include "catalog/logon/CatalogEditPermissions.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"

namespace {

// The Condition pointer: the wrapper takes the link as its owner.
class CLinkConditionPtr : public CAutoObjectPtr {
public:
    explicit CLinkConditionPtr(AtPath* pLink) : m_pLink(pLink) {}
    CBaseAutoObject* Get() override {
        // The wrapper is made on the first request and then reused. While the link has no
        // expression nothing is kept, so a later request tries again.
        if (m_pObject == nullptr && m_pLink->GetExpression() != nullptr) {
            auto* pWrapper = new AutoExpression(m_pLink->GetExpression());
            pWrapper->SetOwner(EXPRESSION_OWNER_TABLE_LINK, m_pLink);
            m_pObject = pWrapper;
        }
        return m_pObject;
    }

private:
    AtPath* m_pLink;
};

void RegisterTableLinkPointers(AtPath* pLink, CAutoObjAssoc& record) {
    RegisterLazyPointer<AutoTableLink>(record, "", pLink);
    // GetCondition asks for this pointer by the same name, so the two spellings must stay equal.
    record.RegisterPointer("Condition", new CLinkConditionPtr(pLink));
}

// Null when the argument holds no object, when the object is not a table wrapper, or when the
// wrapper has no model. Add turns each of these into an argument error.
AtTable* TableArgument(const VARIANT& argument) {
    IDispatch* pDispatch = nullptr;
    if (!VariantGetDispatch(argument, pDispatch)) return nullptr;
    auto* pTable = dynamic_cast<AutoTable*>(pDispatch);
    return pTable != nullptr ? pTable->GetModel() : nullptr;
}

// The identifier of a table given as text (34072 when it holds none).
MetaListID TableIdentifierOf(const VARIANT& argument) {
    CString text;
    if (!VariantToString(argument, text)) ThrowAutomationError(IDS_AUTO_TABLE_ID_UNREADABLE);
    CheckCatListIDText(text);
    MetaListID id;
    if (!id.Parse(text)) ThrowAutomationError(IDS_AUTO_TABLE_ID_UNREADABLE);
    return id;
}

// The two tables of a link named by their identifier texts.
std::pair<AtTable*, AtTable*> TablesByIdentifier(CatFile* pCatalog, const VARIANT& left, const VARIANT& right) {
    const MetaListID leftId = TableIdentifierOf(left);
    const MetaListID rightId = TableIdentifierOf(right);
    // Compared before the lookup, so two equal identifiers give this error even when no table has
    // that identifier.
    if (leftId == rightId) ThrowAutomationError(IDS_AUTO_LINK_SAME_TABLE_ID);
    // A null catalog or root leaves both tables null, which ends in the same argument error as an
    // unknown identifier.
    AtRoot* pRoot = pCatalog != nullptr ? pCatalog->GetRoot<AtRoot>() : nullptr;
    AtTable* pLeft = pRoot != nullptr ? dynamic_cast<AtTable*>(pRoot->FindByID(leftId)) : nullptr;
    AtTable* pRight = pRoot != nullptr ? dynamic_cast<AtTable*>(pRoot->FindByID(rightId)) : nullptr;
    if (pLeft == nullptr || pRight == nullptr) ThrowAutomationArgumentError(1);
    return {pLeft, pRight};
}

void OnJoinDestroyed(AtPath* pLink) { RemoveAutoObjAssoc(GetAutoObjAssocRegistry(), pLink); }

}  // namespace

CBaseAutoObject* GetTableLinkAutoObject(AtPath* pLink, const CString& name) {
    return GetModelAutoObject<AtPath>(pLink, name, &RegisterTableLinkPointers);
}

BOOL IsPendingTableLink(const AtPath* pLink) {
    // The cast is needed because Find takes a non-const pointer; the search compares addresses and
    // does not change the link.
    return GetPendingJoins().Find(const_cast<AtPath*>(pLink)) != nullptr ? TRUE : FALSE;
}

// Moves a pending link into the catalog's joins. FALSE means either that the link was not pending
// or that AddJoin refused it. A refused link goes back to the end of the pending list, so it is
// not lost and can be tried again, though its place in the list may change.
BOOL EnterPendingTableLink(AtPath* pLink) {
    CObList& pending = GetPendingJoins();
    POSITION pos = pending.Find(pLink);
    if (pos == nullptr) return FALSE;
    pending.RemoveAt(pos);
    if (CEditJoinsFacade().AddJoin(pLink) != nullptr) return TRUE;
    pending.AddTail(pLink);
    return FALSE;
}

void InstallTableLinkHooks() { SetJoinDestroyedHook(&OnJoinDestroyed); }

// ---- the link ------------------------------------------------------------------------------

const DispatchMap& AutoTableLink::ClassDispatchMap() {
    using C = AutoTableLink;
    static const DispatchMember kMembers[] = {
        {"LeftTable", 1, DispatchKind::Get, &DispatchThunk<C, &C::GetLeftTable>, nullptr},
        {"RightTable", 2, DispatchKind::Get, &DispatchThunk<C, &C::GetRightTable>, nullptr},
        {"Condition", 3, DispatchKind::Get, &DispatchThunk<C, &C::GetCondition>, nullptr},
        {"Type", 4, DispatchKind::GetPut, &DispatchThunk<C, &C::GetType>, &DispatchThunk<C, &C::PutType>},
        {"Parent", 5, DispatchKind::Get, &DispatchThunk<C, &C::GetParent>, nullptr},
        {"Delete", 6, DispatchKind::Method, &DispatchThunk<C, &C::Delete>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void AutoTableLink::GetLeftTable(DispatchCall& call) { call.result = AutoObjectResult(GetTableAutoObject(m_pModel->GetFirstTable())); }

void AutoTableLink::GetRightTable(DispatchCall& call) {
    call.result = AutoObjectResult(GetTableAutoObject(m_pModel->GetSecondTable()));
}

void AutoTableLink::GetCondition(DispatchCall& call) {
    // A link without an expression answers with a null object instead of raising an error.
    call.result = m_pModel->GetExpression() != nullptr ? AutoObjectResult(GetTableLinkAutoObject(m_pModel, "Condition"))
                                                       : AutoObjectResult(nullptr);
}

void AutoTableLink::GetType(DispatchCall& call) {
    const int nType = m_pModel->GetJoinType();
    // The stored type is checked on reading too: a value outside the range from inner to full
    // outer raises an error that quotes the number, and the client does not receive it as a type.
    if (nType < AT_JOIN_INNER || nType > AT_JOIN_FULL_OUTER) {
        CString text;
        CString value;
        value.Format("%d", nType);
        AfxFormatString1(text, IDS_AUTO_LINK_BAD_STORED_TYPE, value);
        ThrowAutomationError(0, text);
    }
    call.result = VARIANT::I2(static_cast<SHORT>(nType));
}

void AutoTableLink::PutType(DispatchCall& call) {
    if (!CanEditCatalog()) ThrowAutomationError(IDS_AUTO_LINK_TYPE_DENIED);
    long nType = -1;
    // The integer test comes before the conversion, so a variant of another kind is refused even
    // if it could be converted to a number. The range test runs last, on the converted value, and
    // the model changes only after all three pass.
    if (!VariantIsInteger(call.PutValue()) || !VariantToLong(call.PutValue(), nType) || nType < AT_JOIN_INNER ||
        nType > AT_JOIN_FULL_OUTER)
        ThrowAutomationError(IDS_AUTO_LINK_BAD_TYPE);
    m_pModel->SetJoinType(static_cast<int>(nType));
}

// The parent is the current catalog, not one looked up from the link.
void AutoTableLink::GetParent(DispatchCall& call) { call.result = AutoObjectResult(GetCatalogAutoObject(GetCurrentCatFile())); }

void AutoTableLink::Delete(DispatchCall&) {
    // Permission is checked before the map is touched. After a successful DeleteJoin the link no
    // longer exists, so nothing added below it may use m_pModel.
    if (!CanEditCatalog()) ThrowAutomationError(IDS_AUTO_LINK_DELETE_DENIED);
    // The map deletes the link; its death cuts this wrapper off.
    if (!CEditJoinsFacade().DeleteJoin(m_pModel)) ThrowAutomationError(IDS_AUTO_LINK_NOT_IN_CATALOG);
}

// ---- the collection ------------------------------------------------------------------------

CTableLinkCollectionMech::CTableLinkCollectionMech(CatFile* pCatalog)
    : CObListOwnerCollMech(&pCatalog->GetMap<AtMap>()->GetJoins()), m_pCatalog(pCatalog) {}

CCollectionMech* CTableLinkCollectionMech::Clone() {
    auto* pClone = new CTableLinkCollectionMech(m_pCatalog);
    // The clone walks the same join list and starts at the same position; from then on each keeps
    // its own place.
    pClone->m_pos = m_pos;
    return pClone;
}

CBaseAutoObject* CTableLinkCollectionMech::Add(const VARIANT& left, const VARIANT& right) {
    if (!CanEditCatalog()) ThrowAutomationError(IDS_AUTO_LINK_ADD_DENIED);
    AtTable* pLeft = nullptr;
    AtTable* pRight = nullptr;
    // Both arguments must be of one kind. With a text on the left and a table object on the right,
    // the else branch runs, TableArgument finds no table in the text, and the call fails on
    // argument 1.
    if (VariantIsString(left) && VariantIsString(right)) {
        std::tie(pLeft, pRight) = TablesByIdentifier(m_pCatalog, left, right);
    } else {
        pLeft = TableArgument(left);
        pRight = TableArgument(right);
        if (pLeft == nullptr || pRight == nullptr) ThrowAutomationArgumentError(1);
        if (pLeft == pRight) ThrowAutomationArgumentError(2);
    }
    // Asked before the new link is made, so a refusal leaves nothing to clean up.
    if (CEditJoinsFacade().FindJoin(pLeft, pRight) != nullptr) ThrowAutomationError(IDS_AUTO_LINK_EXISTS);
    auto* pLink = new AtPath(pLeft, pRight);
    // The new link gets an expression at once, so its Condition has something to wrap from the
    // start.
    pLink->SetExpression(new AtExpr(AtExpr::KindJoin));
    // The link is not yet in the join list this collection walks; it stays pending until
    // EnterPendingTableLink succeeds.
    GetPendingJoins().AddTail(pLink);
    return GetTableLinkAutoObject(pLink);
}

CBaseAutoObject* CTableLinkCollectionMech::WrapperOf(AtPath* pLink) { return GetTableLinkAutoObject(pLink); }
