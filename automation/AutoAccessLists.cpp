/*
 * Presents the permission and filter maps of a user class as automation collections, by resolving
 * the stored identifiers against the open catalog and returning the wrappers of the objects found.
 * Elements() builds the resolved list anew at each call, and the count, the cursor and a lookup by
 * number all go through it. A number is therefore a position in the list of that moment, while the
 * denial lists look an object up in the map by its identifier. Add and Remove of the denial lists
 * check the right to edit first and then go through the class's own setters.
 * RegisterAccessListAutoPointers enters the collections in the class's record.
 */
#include "AutoAccessLists.h"

#include "AutoCatalog.h"
#include "AutoLevels.h"

#include "AutoCatalog.h"
#include "AutoErrors.h"
#include "AutoFolders.h"
#include "AutoPointers.h"
#include "AutoTables.h"
#include "AutoVariant.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"

namespace {

// The object of the open catalog's metadata tree with the identifier, or
// null (no catalog, no tree, no such object).
AtMeta* ResolveMeta(const MetaListID& id) {
    // The catalog is the one current at the time of the call, so an identifier that resolves now
    // may give null after another catalog is opened.
    CatFile* pCatalog = GetCurrentCatFile();
    AtRoot* pRoot = pCatalog != nullptr ? pCatalog->GetRoot<AtRoot>() : nullptr;
    return pRoot != nullptr ? pRoot->FindByID(id) : nullptr;
}

// The same lookup for folder nodes, through the catalog's list instead of its metadata tree; null
// in the same cases.
AtNode* ResolveNode(const CatListID& id) {
    CatFile* pCatalog = GetCurrentCatFile();
    AtCatList* pList = pCatalog != nullptr ? pCatalog->GetCatList<AtCatList>() : nullptr;
    return pList != nullptr ? pList->FindByID(id) : nullptr;
}

// The program's wrapper behind a dispatch index, else null.
CBaseAutoObject* WrapperArgument(const VARIANT& index) {
    IDispatch* pDispatch = nullptr;
    if (!VariantGetDispatch(index, pDispatch) || pDispatch == nullptr) return nullptr;
    // The dynamic_cast also turns a null from FromIDispatch into null, so callers have one failure
    // value to test.
    return dynamic_cast<CBaseAutoObject*>(CDispatchTarget::FromIDispatch(pDispatch));
}

// The metadata object of a database, table or column wrapper.
AtMeta* MetaOfWrapper(CBaseAutoObject* pWrapper) {
    // A null wrapper falls through all three casts to the null at the end, which lets callers pass
    // the result of WrapperArgument on unchecked.
    if (auto* p = dynamic_cast<AutoDatabase*>(pWrapper)) return p->GetModel();
    if (auto* p = dynamic_cast<AutoTable*>(pWrapper)) return p->GetModel();
    if (auto* p = dynamic_cast<AutoDbColumn*>(pWrapper)) return p->GetModel();
    return nullptr;
}

}  // namespace

// ---- the cursor -----------------------------------------------------------------------------

BOOL CUserClassListMech::MoveNext() {
    const size_t nCount = Elements().size();
    // The cursor stops at the count. With three elements Reset gives 0, two calls move it to 1 and
    // 2 and return TRUE, the third moves it to 3 and returns FALSE, and later calls leave it
    // there. Before Reset it holds the largest size_t, which is never below the count, so the call
    // returns FALSE without wrapping round to 0.
    if (m_nCursor < nCount) ++m_nCursor;
    return m_nCursor < nCount ? TRUE : FALSE;
}

// Null before Reset, past the end, and when the list has shrunk below the cursor since the last
// step.
CBaseAutoObject* CUserClassListMech::GetCurrent() {
    const std::vector<CObject*> elements = Elements();
    return m_nCursor < elements.size() ? WrapperOf(elements[m_nCursor]) : nullptr;
}

// ---- denied metadata -------------------------------------------------------------------------

template <class T>
std::vector<CObject*> CMetaAccessRefMech<T>::Elements() {
    std::vector<CObject*> elements;
    // Tables, columns and levels share this map. The cast to T below keeps the entries of one kind
    // and drops unresolved ones as well, since casting null gives null; Accepts then narrows by
    // level kind. The stored word is not looked at: being in the map is enough to be listed.
    const AtMetaListIdWordMap& map = m_pClass->GetTableAccessMap();
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        MetaListID id;
        WORD wValue = 0;
        map.GetNextAssoc(pos, id, wValue);
        auto* pElement = dynamic_cast<T*>(ResolveMeta(id));
        if (pElement != nullptr && Accepts(pElement)) elements.push_back(pElement);
    }
    return elements;
}

// Numbers count from 1: with two elements, 1 gives elements[0], while 0, -1 and 3 give null. An
// object must be a wrapper of the class T and have its identifier in the map. Nothing is thrown
// here, so Item and Remove treat a miss as "no element".
template <class T>
T* CMetaAccessRefMech<T>::Find(const VARIANT& index) {
    if (VariantIsInteger(index)) {
        long n = 0;
        if (!VariantToLong(index, n) || n < 1) return nullptr;
        const std::vector<CObject*> elements = Elements();
        return static_cast<size_t>(n) <= elements.size() ? static_cast<T*>(elements[n - 1]) : nullptr;
    }
    auto* pCandidate = dynamic_cast<T*>(MetaOfWrapper(WrapperArgument(index)));
    if (pCandidate == nullptr || !m_pClass->GetTableAccessMap().Contains(pCandidate->GetID())) return nullptr;
    return pCandidate;
}

template <class T>
CBaseAutoObject* CMetaAccessRefMech<T>::Item(const VARIANT& index) {
    T* pElement = Find(index);
    return pElement != nullptr ? WrapperOf(pElement) : nullptr;
}

template <class T>
void CMetaAccessRefMech<T>::Add(IDispatch* pElement) {
    // Comes before the argument is looked at, so a logon without the right is refused even for an
    // object that would be ignored.
    CheckUserClassEditable(m_pClass);
    auto* pWrapper = dynamic_cast<AutoObject<T>*>(CDispatchTarget::FromIDispatch(pElement));
    // Any other object is ignored.
    if (pWrapper != nullptr) m_pClass->SetMetaPermitted(pWrapper->GetModel(), FALSE);
}

// An index that names no element changes nothing and raises no error. Permitting the element again
// is the reverse of what Add does.
template <class T>
void CMetaAccessRefMech<T>::Remove(const VARIANT& index) {
    CheckUserClassEditable(m_pClass);
    if (T* pElement = Find(index)) m_pClass->SetMetaPermitted(pElement, TRUE);
}

// The specializations of WrapperOf have to stand before the explicit instantiations below, which
// would otherwise need a general body that does not exist.
template <>
CBaseAutoObject* CMetaAccessRefMech<AtTable>::WrapperOf(CObject* pElement) {
    return GetTableAutoObject(static_cast<AtTable*>(pElement));
}

template <>
CBaseAutoObject* CMetaAccessRefMech<AtColumn>::WrapperOf(CObject* pElement) {
    return GetColumnAutoObject(static_cast<AtColumn*>(pElement));
}

// A catalog or schema level; a local-data database is a database to its
// clients.
template <>
CBaseAutoObject* CMetaAccessRefMech<AtTblParent>::WrapperOf(CObject* pElement) {
    auto* pLevel = static_cast<AtTblParent*>(pElement);
    if (pLevel->GetLevelKind() == AT_LEVEL_CATALOG || pLevel->GetLevelKind() == AT_LEVEL_SCHEMA)
        return GetLevelAutoObject(pLevel);
    return GetDatabaseAutoObject(pLevel);
}

// A level of another kind in the shared map is left out of the list, so its count and its
// numbering cover the one kind only.
template <int N>
BOOL CTblParentAccessRefMech<N>::Accepts(AtTblParent* pLevel) const {
    return pLevel->GetLevelKind() == N ? TRUE : FALSE;
}

// The template bodies are in this source file alone, so other files can link only against the
// instantiations named here. A list over a further type or level kind needs its own line.
template class CMetaAccessRefMech<AtTable>;
template class CMetaAccessRefMech<AtColumn>;
template class CMetaAccessRefMech<AtTblParent>;
template class CTblParentAccessRefMech<0>;
template class CTblParentAccessRefMech<1>;

// ---- denied folder items and select values ---------------------------------------------------------

std::vector<CObject*> CNodeListMech::Elements() {
    std::vector<CObject*> elements;
    // The flag fixed by the constructor picks the map; Find and SetListed make the same choice,
    // and the three must agree for an added item to show up in its own list.
    const AtCatListIdWordMap& map = m_bSelectValues ? m_pClass->GetSelectValuesMap() : m_pClass->GetFolderAccessMap();
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        CatListID id;
        WORD wValue = 0;
        map.GetNextAssoc(pos, id, wValue);
        if (AtNode* pNode = ResolveNode(id)) elements.push_back(pNode);
    }
    return elements;
}

CBaseAutoObject* CNodeListMech::WrapperOf(CObject* pElement) { return GetFolderItemAutoObject(static_cast<AtNode*>(pElement)); }

// Stricter than the lookup for denied metadata: a number that does not convert, one outside 1 to
// the count, and an index that is neither number nor object each raise an error. Only a valid
// folder item that is not in the map gives null.
CObject* CNodeListMech::Find(const VARIANT& index) {
    if (VariantIsInteger(index)) {
        long n = 0;
        if (!VariantToLong(index, n)) ThrowAutomationError(IDS_AUTO_UC_INDEX_NOT_NUMBER);
        const std::vector<CObject*> elements = Elements();
        if (n < 1 || static_cast<size_t>(n) > elements.size()) ThrowAutomationError(IDS_AUTO_BAD_INDEX);
        return elements[n - 1];
    }
    // The by-reference form is what a client sends when it passes a variable instead of a value.
    if (index.GetValueType() == VT_DISPATCH || index.GetValueType() == (VT_DISPATCH | VT_BYREF)) {
        auto* pItem = dynamic_cast<AutoFolderItem*>(WrapperArgument(index));
        if (pItem == nullptr) ThrowAutomationError(IDS_AUTO_UC_INDEX_NOT_FOLDER_ITEM);
        AtNode* pNode = pItem->GetModel();
        // A wrapper can outlive its folder item; its model is then null and has no identifier to
        // look up.
        if (pNode == nullptr) ThrowAutomationError(IDS_AUTO_UC_INDEX_ITEM_GONE);
        const AtCatListIdWordMap& map = m_bSelectValues ? m_pClass->GetSelectValuesMap() : m_pClass->GetFolderAccessMap();
        return map.Contains(pNode->GetID()) ? pNode : nullptr;
    }
    // No return follows, so the function relies on this call throwing.
    ThrowAutomationError(IDS_AUTO_UC_INDEX_KIND);
}

CBaseAutoObject* CNodeListMech::Item(const VARIANT& index) {
    CObject* pNode = Find(index);
    return pNode != nullptr ? WrapperOf(pNode) : nullptr;
}

// Being listed means being refused, hence the negation: TRUE here sets the permission to FALSE.
void CNodeListMech::SetListed(CObject* pNode, BOOL bListed) {
    auto* pItem = static_cast<AtNode*>(pNode);
    if (m_bSelectValues)
        m_pClass->SetCanSelectValues(pItem, !bListed);
    else
        m_pClass->SetNodePermitted(pItem, !bListed);
}

// Unlike the metadata lists, an object that is not a folder item, or whose item is gone, raises an
// error instead of being ignored.
void CNodeListMech::Add(IDispatch* pElement) {
    CheckUserClassEditable(m_pClass);
    auto* pItem = dynamic_cast<AutoFolderItem*>(CDispatchTarget::FromIDispatch(pElement));
    if (pItem == nullptr || pItem->GetModel() == nullptr) ThrowAutomationError(IDS_AUTO_UC_NOT_FOLDER_ITEM);
    SetListed(pItem->GetModel(), TRUE);
}

// Errors for a bad index come out of Find; an item that is not listed is passed over silently.
void CNodeListMech::Remove(const VARIANT& index) {
    CheckUserClassEditable(m_pClass);
    if (CObject* pNode = Find(index)) SetListed(pNode, FALSE);
}

// ---- filtered tables and columns ----------------------------------------------------------------------

template <class T>
std::vector<CObject*> CFilterMetaMech<T>::Elements() {
    std::vector<CObject*> elements;
    // Only the identifiers matter here; the filter expression is fetched because GetNextAssoc
    // returns the pair, and it stays the map's.
    const AtMetaListIdFilterMap& map = m_pClass->GetTableFilterMap();
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        MetaListID id;
        AtExpr* pFilter = nullptr;
        map.GetNextAssoc(pos, id, pFilter);
        if (auto* pElement = dynamic_cast<T*>(ResolveMeta(id))) elements.push_back(pElement);
    }
    return elements;
}

template <>
CBaseAutoObject* CFilterMetaMech<AtTable>::WrapperOf(CObject* pElement) {
    return GetTableAutoObject(static_cast<AtTable*>(pElement));
}

template <>
CBaseAutoObject* CFilterMetaMech<AtColumn>::WrapperOf(CObject* pElement) {
    return GetColumnAutoObject(static_cast<AtColumn*>(pElement));
}

// With two filtered tables, 1 and 2 give wrappers and 0 or 3 raise the bad-index error. An object
// of the other kind, for example a column given to the table list, fails the cast and raises an
// error too.
template <class T>
CBaseAutoObject* CFilterMetaMech<T>::Item(const VARIANT& index) {
    if (VariantIsInteger(index)) {
        long n = 0;
        if (!VariantToLong(index, n)) ThrowAutomationError(IDS_AUTO_FILTERS_INDEX_NOT_NUMBER);
        const std::vector<CObject*> elements = Elements();
        if (n < 1 || static_cast<size_t>(n) > elements.size()) ThrowAutomationError(IDS_AUTO_FILTERS_BAD_INDEX);
        return WrapperOf(elements[n - 1]);
    }
    if (index.GetValueType() == VT_DISPATCH || index.GetValueType() == (VT_DISPATCH | VT_BYREF)) {
        auto* pElement = dynamic_cast<T*>(MetaOfWrapper(WrapperArgument(index)));
        if (pElement == nullptr) ThrowAutomationError(IDS_AUTO_FILTERS_NOT_OURS);
        return WrapperOf(pElement);
    }
    ThrowAutomationError(IDS_AUTO_FILTERS_INDEX_KIND);
}

template class CFilterMetaMech<AtTable>;
template class CFilterMetaMech<AtColumn>;

const DispatchMap& CFilterMetaCollection::ClassDispatchMap() {
    using C = CFilterMetaCollection;
    // DISPID_VALUE makes Item the default member, so a client can leave its name out and index the
    // collection directly.
    static const DispatchMember kMembers[] = {
        {"Item", DISPID_VALUE, DispatchKind::Method, &DispatchThunk<C, &C::Item>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoCollection::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

// The index goes to the strategy as it came, so the errors a client sees are those of
// CFilterMetaMech::Item.
void CFilterMetaCollection::Item(DispatchCall& call) {
    const AutoVariant index = CopyArgument(call.Arg(0));
    call.result = AutoObjectResult(GetMech()->Item(index));
}

// ---- the record's pointers --------------------------------------------------------------------------------

void RegisterAccessListAutoPointers(AtUserProfile* pClass, CAutoObjAssoc& record) {
    // The first four collections read the one metadata map and differ only in T or in the level
    // kind; the next two read a folder map each, and the last two share the filter map.
    RegisterLazyPointer<AutoReferenceCollection<AtUserProfile, CMetaAccessRefMech<AtTable>>>(record, "DeniedTables", pClass);
    RegisterLazyPointer<AutoReferenceCollection<AtUserProfile, CMetaAccessRefMech<AtColumn>>>(record, "DeniedColumns", pClass);
    RegisterLazyPointer<AutoReferenceCollection<AtUserProfile, CTblParentAccessRefMech<0>>>(record, "DeniedCatalogs", pClass);
    RegisterLazyPointer<AutoReferenceCollection<AtUserProfile, CTblParentAccessRefMech<1>>>(record, "DeniedSchemas", pClass);
    RegisterLazyPointer<AutoReferenceCollection<AtUserProfile, CNodeAccessMech>>(record, "DeniedFolderItems", pClass);
    RegisterLazyPointer<AutoReferenceCollection<AtUserProfile, CNodeSelectValuesMech>>(record, "DeniedSelectValues", pClass);
    RegisterLazyPointer<AutoFilteredTablesCollection>(record, "FilteredTables", pClass);
    RegisterLazyPointer<AutoFilteredColumnsCollection>(record, "FilteredColumns", pClass);
}
