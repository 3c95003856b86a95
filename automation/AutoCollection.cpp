/*
 * Serves clients' calls on the automation collections. A call arrives through a dispatch map and
 * passes its arguments to the collection's strategy, and the element that comes back becomes a
 * result with the right reference count. Enumeration runs on a clone of the collection, so that
 * clients do not move each other's cursor. The enumerator has no count of its own: it lives and
 * dies with the collection that contains it.
 */
#include "AutoCollection.h"

#include "ZelTextIds.h"
#include "catalog/logon/CatalogArgumentChecks.h"

// Answers 0 for an index that is no integer, so that the caller can try it as something else. A
// negative nCount leaves the upper end unchecked: 4 against a count of 3 throws, while 4 against
// -1 comes back as 4. An index of 0 throws in both cases.
long CollectionIndexPosition(const VARIANT& index, long nCount) {
    if (!VariantIsInteger(index)) return 0;
    long n = 0;
    if (!VariantToLong(index, n) || n < 1 || (nCount >= 0 && n > nCount)) ThrowAutomationError(IDS_AUTO_BAD_INDEX);
    return n;
}

// ---- the base collection -------------------------------------------------------

namespace {

// The element as the client receives it: a kept wrapper with a reference
// added, a new one with its creation reference.
VARIANT ElementResult(const CCollectionMech& mech, CBaseAutoObject* pElement) {
    // The creation reference of a new element itself passes to the client. FALSE adds no second
    // one, which would keep the element alive after the client's last release.
    if (pElement == nullptr || !mech.MakesNewElements()) return AutoObjectResult(pElement);
    return VARIANT::Dispatch(pElement->GiveCreationReference(), FALSE);
}

// A new element no client received goes again.
void DropUnhandedElement(const CCollectionMech& mech, CBaseAutoObject* pElement) {
    if (pElement != nullptr && mech.MakesNewElements()) pElement->GiveCreationReference()->Release();
}

}  // namespace

const DispatchMap& CBaseAutoCollection::ClassDispatchMap() {
    using C = CBaseAutoCollection;
    static const DispatchMember kMembers[] = {
        {"Parent", DISPID_AUTO_PARENT, DispatchKind::Get, &DispatchThunk<C, &C::GetParent>, nullptr},
        {"Count", DISPID_AUTO_COUNT, DispatchKind::Get, &DispatchThunk<C, &C::GetCount>, nullptr},
        {"_NewEnum", DISPID_NEWENUM, DispatchKind::Get, &DispatchThunk<C, &C::GetNewEnum>, nullptr},
        {"Item", DISPID_VALUE, DispatchKind::Method, &DispatchThunk<C, &C::GetItem>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void* CBaseAutoCollection::QueryOtherInterface(REFIID riid) {
    // The cast comes before the change to void*, as the receiver can no longer adjust the pointer.
    // The enumerator sends QueryInterface, AddRef and Release back to the collection, so both
    // count as one COM object.
    return riid == IID_IEnumVARIANT ? static_cast<IEnumVARIANT*>(&m_enum) : nullptr;
}

CBaseAutoCollection* CBaseAutoCollection::Adopt(const void* pOwner, CBaseAutoCollection* pClone) {
    CAutoObjAssoc* pRecord = FindAutoObjAssoc(GetAutoObjAssocRegistry(), pOwner);
    if (pRecord == nullptr) {
        // Its destructor finds no record to forget itself in.
        pClone->Release();
        return nullptr;
    }
    pRecord->AddLiveObject(pClone);
    return pClone;
}

void CBaseAutoCollection::GetParent(DispatchCall& call) { call.result = VARIANT::Dispatch(nullptr); }

void CBaseAutoCollection::GetCount(DispatchCall& call) { call.result = VARIANT::I4(m_pMech->GetCount()); }

void CBaseAutoCollection::GetNewEnum(DispatchCall& call) {
    CBaseAutoCollection* pClone = CloneCollection();
    // An owner without a record gives the client a null enumerator, not an error.
    if (pClone == nullptr) {
        call.result = VARIANT::Unknown(nullptr);
        return;
    }
    // A strategy's Clone may carry the cursor along, as that of the database definitions does, but
    // a new enumeration starts at the first element.
    pClone->GetMech()->Reset();
    pClone->GiveCreationReference();
    // The client's reference is the clone's creation reference.
    call.result = VARIANT::Unknown(pClone->GetEnumerator(), FALSE);
}

void CBaseAutoCollection::GetItem(DispatchCall& call) {
    const AutoVariant index = CopyArgument(call.Arg(0));
    // Called only for its throw. With three elements, 0 fails here, while 9 goes on to the
    // strategy, which decides what it means.
    if (VariantIsInteger(index)) CollectionIndexPosition(index, -1);
    call.result = ElementResult(*m_pMech, m_pMech->Item(index));
}

HRESULT CBaseAutoCollection::XEnumVariant::Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) {
    if (pCeltFetched != nullptr)
        *pCeltFetched = 0;
    else if (celt > 1)
        return E_INVALIDARG;
    for (ULONG i = 0; i < celt; ++i) rgVar[i] = VARIANT();
    CCollectionMech* pMech = m_owner.GetMech();
    if (pMech == nullptr) return E_UNEXPECTED;
    ULONG n = celt;
    VARIANT* pNext = rgVar;
    CBaseAutoObject* pCurrent = pMech->GetCurrent();
    // The cursor rests on the next undelivered element. With three elements and celt 2, the first
    // call delivers two, moves to the third without fetching it and answers S_OK; the second
    // delivers the third, finds no more and answers S_FALSE with a fetched count of 1.
    while (n > 0 && pCurrent != nullptr) {
        *pNext++ = ElementResult(*pMech, pCurrent);
        if (pCeltFetched != nullptr) ++*pCeltFetched;
        --n;
        // The next element is made only when a slot is left for it.
        pCurrent = pMech->MoveNext() && n > 0 ? pMech->GetCurrent() : nullptr;
    }
    return n > 0 ? S_FALSE : S_OK;
}

HRESULT CBaseAutoCollection::XEnumVariant::Skip(ULONG celt) {
    CCollectionMech* pMech = m_owner.GetMech();
    if (pMech == nullptr) return E_UNEXPECTED;
    ULONG nPassed = 0;
    while (nPassed < celt) {
        CBaseAutoObject* pCurrent = pMech->GetCurrent();
        if (pCurrent == nullptr) break;
        // GetCurrent may have made this element just for the check above, and no client will
        // release it.
        DropUnhandedElement(*pMech, pCurrent);
        pMech->MoveNext();
        ++nPassed;
    }
    return nPassed == celt ? S_OK : S_FALSE;
}

HRESULT CBaseAutoCollection::XEnumVariant::Reset() {
    CCollectionMech* pMech = m_owner.GetMech();
    if (pMech == nullptr) return E_UNEXPECTED;
    pMech->Reset();
    return S_OK;
}

HRESULT CBaseAutoCollection::XEnumVariant::Clone(IEnumVARIANT** ppEnum) {
    if (ppEnum == nullptr) return E_POINTER;
    *ppEnum = nullptr;
    // No Reset as in GetNewEnum: the copy goes on from whatever position the strategy's Clone
    // carries over.
    CBaseAutoCollection* pClone = m_owner.CloneCollection();
    if (pClone == nullptr) return E_OUTOFMEMORY;
    pClone->GiveCreationReference();
    *ppEnum = pClone->GetEnumerator();
    return S_OK;
}

// ---- the bases with Add and Remove ---------------------------------------------------

namespace {

// The new element with its creation reference, which passes to the client.
VARIANT NewElementResult(CBaseAutoObject* pElement) {
    // Unlike ElementResult, this does not ask MakesNewElements: whatever an Add returns passes on
    // its creation reference.
    if (pElement == nullptr) return VARIANT::Dispatch(nullptr);
    return VARIANT::Dispatch(pElement->GiveCreationReference(), FALSE);
}

// The cast is unchecked. Collection class and strategy must be paired correctly where the
// AutoCollection type is named, as AutoDatabases pairs CHotfileAddOwnerCollection with a strategy
// derived from CHotfileAddCollMech.
template <class Mech>
Mech& MechOf(CBaseAutoCollection& collection) {
    return *static_cast<Mech*>(collection.GetMech());
}

}  // namespace

const DispatchMap& COneParamAddOwnerCollection::ClassDispatchMap() {
    using C = COneParamAddOwnerCollection;
    static const DispatchMember kMembers[] = {
        {"Add", DISPID_AUTO_ADD, DispatchKind::Method, &DispatchThunk<C, &C::Add>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoCollection::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void COneParamAddOwnerCollection::Add(DispatchCall& call) {
    const AutoVariant a = CopyArgument(call.Arg(0));
    call.result = NewElementResult(MechOf<COneParamAddCollMech>(*this).Add(a));
}

const DispatchMap& CHotfileAddOwnerCollection::ClassDispatchMap() {
    using C = CHotfileAddOwnerCollection;
    static const DispatchMember kMembers[] = {
        {"AddExternalHotfile", DISPID_AUTO_REMOVE, DispatchKind::Method, &DispatchThunk<C, &C::AddExternalHotfile>,
         nullptr},
    };
    // The parent is the one-parameter map, not the base collection's, so Add stays available
    // beside AddExternalHotfile.
    static const DispatchMap kMap{&COneParamAddOwnerCollection::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void CHotfileAddOwnerCollection::AddExternalHotfile(DispatchCall& call) {
    const AutoVariant a = CopyArgument(call.Arg(0));
    call.result = NewElementResult(MechOf<CHotfileAddCollMech>(*this).AddExternalHotfile(a));
}

const DispatchMap& CTwoParamAddOwnerCollection::ClassDispatchMap() {
    using C = CTwoParamAddOwnerCollection;
    static const DispatchMember kMembers[] = {
        {"Add", DISPID_AUTO_ADD, DispatchKind::Method, &DispatchThunk<C, &C::Add>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoCollection::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void CTwoParamAddOwnerCollection::Add(DispatchCall& call) {
    const AutoVariant a = CopyArgument(call.Arg(0));
    const AutoVariant b = CopyArgument(call.Arg(1));
    call.result = NewElementResult(MechOf<CTwoParamAddCollMech>(*this).Add(a, b));
}

const DispatchMap& CThreeParamAddOwnerCollection::ClassDispatchMap() {
    using C = CThreeParamAddOwnerCollection;
    static const DispatchMember kMembers[] = {
        {"Add", DISPID_AUTO_ADD, DispatchKind::Method, &DispatchThunk<C, &C::Add>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoCollection::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void CThreeParamAddOwnerCollection::Add(DispatchCall& call) {
    const AutoVariant a = CopyArgument(call.Arg(0));
    const AutoVariant b = CopyArgument(call.Arg(1));
    const AutoVariant c = CopyArgument(call.Arg(2));
    call.result = NewElementResult(MechOf<CThreeParamAddCollMech>(*this).Add(a, b, c));
}

const DispatchMap& CBaseAutoReferenceCollection::ClassDispatchMap() {
    using C = CBaseAutoReferenceCollection;
    static const DispatchMember kMembers[] = {
        {"Add", DISPID_AUTO_ADD, DispatchKind::Method, &DispatchThunk<C, &C::Add>, nullptr},
        {"Remove", DISPID_AUTO_REMOVE, DispatchKind::Method, &DispatchThunk<C, &C::Remove>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoCollection::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void CBaseAutoReferenceCollection::Add(DispatchCall& call) {
    IDispatch* pElement = nullptr;
    // This Add takes an existing object and makes no element, so it sets no result, unlike the
    // other Adds.
    VariantGetDispatch(call.Arg(0), pElement);
    MechOf<CReferenceCollectionMech>(*this).Add(pElement);
}

void CBaseAutoReferenceCollection::Remove(DispatchCall& call) {
    const AutoVariant index = CopyArgument(call.Arg(0));
    // No position check comes first, unlike in GetItem, so the strategy judges every index,
    // integers below 1 included.
    MechOf<CReferenceCollectionMech>(*this).Remove(index);
}
