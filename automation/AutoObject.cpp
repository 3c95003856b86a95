/*
 * Keeps the link between model objects and the wrappers that clients hold, and takes it apart from
 * either end. When a wrapper dies, ForgetAutoObject clears it from its record and drops a record
 * that has nothing live left. When a model object goes, RemoveAutoObjAssoc deletes the record,
 * whose destructor disconnects the wrappers. Each path may set off the other, so a record leaves
 * the map, and a wrapper its record, before the release that may delete it.
 */
#include "AutoObject.h"

#include <algorithm>

#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "catalog/logon/CatalogArgumentChecks.h"

IMPLEMENT_DYNAMIC(CBaseAutoObject, CDispatchTarget)

namespace {

// The application's own dispatch interface that every wrapper hands out as
// its Application: one read-only property, Name. It lives as long as the
// process, whatever its clients do with their references.
class CAppNameDispatch : public CDispatchTarget {
public:
    static const DispatchMap& ClassDispatchMap() {
        static const DispatchMember kMembers[] = {
            {"Name", 1, DispatchKind::Get, &DispatchThunk<CAppNameDispatch, &CAppNameDispatch::GetName>, nullptr},
        };
        static const DispatchMap kMap{nullptr, kMembers, std::size(kMembers)};
        return kMap;
    }

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }
    // The object is a function's static variable, so the last release must not delete it.
    void OnFinalRelease() override {}

private:
    void GetName(DispatchCall& call) { call.result = VARIANT::Bstr(ZelGetProductName()); }
};

}  // namespace

const DispatchMap& CBaseAutoObject::ClassDispatchMap() {
    static const DispatchMember kMembers[] = {
        {"Application", DISPID_AUTO_APPLICATION, DispatchKind::Get,
         &DispatchThunk<CBaseAutoObject, &CBaseAutoObject::GetApplication>, nullptr},
    };
    static const DispatchMap kMap{nullptr, kMembers, std::size(kMembers)};
    return kMap;
}

void CBaseAutoObject::GetApplication(DispatchCall& call) {
    static CAppNameDispatch s_application;
    call.result = VARIANT::Dispatch(s_application.GetIDispatch(FALSE));
}

IDispatch* CBaseAutoObject::GiveCreationReference() {
    // Disconnect reads this flag: once the creation reference is with a client, the record must
    // not release it as well.
    m_bCreationReferenceGiven = TRUE;
    return GetIDispatch(FALSE);
}

BOOL CBaseAutoObject::TranslateException(const CException& e, EXCEPINFO& info) const {
    const auto* pError = dynamic_cast<const CatalogAutomationError*>(&e);
    if (pError == nullptr) return FALSE;
    // The code field holds 16 bits, so the cast would cut a number above 65535; the help context
    // takes the number without that cast.
    info.wCode = static_cast<WORD>(pError->GetNumber());
    info.dwHelpContext = pError->GetNumber();
    info.bstrDescription = pError->GetDescription();
    return TRUE;
}

VARIANT AutoObjectResult(CBaseAutoObject* pObject) {
    return VARIANT::Dispatch(pObject != nullptr ? pObject->GetIDispatch(FALSE) : nullptr);
}

// ---- the record ----------------------------------------------------------------

namespace {

// Cuts a wrapper off from its clients. A wrapper whose creation reference
// the record kept loses it now: no one else would release it.
void Disconnect(CBaseAutoObject* pObject, BOOL bRecordOwnsCreation) {
    // Clients are cut off first, while the object still exists: the Release may be the last one
    // and delete it.
    pObject->ExternalDisconnect();
    if (bRecordOwnsCreation && !pObject->HasGivenCreationReference()) pObject->Release();
}

}  // namespace

CAutoObjAssoc::~CAutoObjAssoc() {
    // Each list is taken out first: a wrapper that dies here forgets itself
    // through the registry, which no longer holds this record.
    auto pointers = std::move(m_pointers);
    auto live = std::move(m_live);
    for (auto& [name, pPointer] : pointers) {
        CBaseAutoObject* pObject = pPointer->Held();
        // Cleared before the release, which may delete the wrapper, so that the pointer does not
        // keep a dead address.
        pPointer->Clear();
        if (pObject != nullptr) Disconnect(pObject, TRUE);
    }
    // The clones belong to their enumerators' clients.
    for (CBaseAutoObject* pObject : live) Disconnect(pObject, FALSE);
}

void CAutoObjAssoc::RegisterPointer(const CString& name, CAutoObjectPtr* pPointer) {
    m_pointers[std::string(name.GetString())].reset(pPointer);
}

CAutoObjectPtr* CAutoObjAssoc::FindPointer(const CString& name) const {
    // Names are compared case-sensitively; the empty name is a key like any other.
    const auto it = m_pointers.find(std::string(name.GetString()));
    return it != m_pointers.end() ? it->second.get() : nullptr;
}

CBaseAutoObject* CAutoObjAssoc::GetObject(const CString& name) {
    CAutoObjectPtr* pPointer = FindPointer(name);
    return pPointer != nullptr ? pPointer->Get() : nullptr;
}

void CAutoObjAssoc::AddLiveObject(CBaseAutoObject* pObject) {
    // A clone added twice is kept once, so the destructor also disconnects it once.
    if (std::find(m_live.begin(), m_live.end(), pObject) == m_live.end()) m_live.push_back(pObject);
}

void CAutoObjAssoc::ForgetObject(const CCmdTarget* pObject) {
    // Runs from the wrapper's destructor, so the object is compared by address alone and not used.
    for (auto& [name, pPointer] : m_pointers)
        if (pPointer->Held() != nullptr && static_cast<const CCmdTarget*>(pPointer->Held()) == pObject) {
            pPointer->Clear();
            return;
        }
    m_live.erase(std::remove_if(m_live.begin(), m_live.end(),
                                [pObject](CBaseAutoObject* p) { return static_cast<const CCmdTarget*>(p) == pObject; }),
                 m_live.end());
}

BOOL CAutoObjAssoc::HasLiveObjects() const {
    if (!m_live.empty()) return TRUE;
    // A pointer that is registered but has made no wrapper does not keep the record alive.
    for (const auto& [name, pPointer] : m_pointers)
        if (pPointer->IsCreated()) return TRUE;
    return FALSE;
}

// ---- the registry ------------------------------------------------------------------

CAutoObjAssocRegistry::~CAutoObjAssocRegistry() { Clear(); }

CAutoObjAssoc* CAutoObjAssocRegistry::Find(const void* pModel) const {
    const auto it = m_records.find(pModel);
    return it != m_records.end() ? it->second.get() : nullptr;
}

void CAutoObjAssocRegistry::Store(const void* pModel, std::unique_ptr<CAutoObjAssoc> pRecord) {
    m_records[pModel] = std::move(pRecord);
}

void CAutoObjAssocRegistry::Remove(const void* pModel) {
    const auto it = m_records.find(pModel);
    if (it == m_records.end()) return;
    // Ownership moves to a local first: wrappers that die during the reset call ForgetAutoObject,
    // which must find no record here and return.
    std::unique_ptr<CAutoObjAssoc> pRecord = std::move(it->second);
    m_records.erase(it);
    pRecord.reset();
}

// Each round starts again at the first record, because Remove erases from the map and would
// invalidate a running iterator.
void CAutoObjAssocRegistry::Clear() {
    while (!m_records.empty()) Remove(m_records.begin()->first);
}

CAutoObjAssocRegistry& GetAutoObjAssocRegistry() {
    static CAutoObjAssocRegistry s_registry;
    return s_registry;
}

CAutoObjAssoc* FindAutoObjAssoc(CAutoObjAssocRegistry& registry, const void* pModel) { return registry.Find(pModel); }

void RemoveAutoObjAssoc(CAutoObjAssocRegistry& registry, const void* pModel) { registry.Remove(pModel); }

void ForgetAutoObject(CAutoObjAssocRegistry& registry, const void* pModel, const CCmdTarget* pObject) {
    CAutoObjAssoc* pRecord = registry.Find(pModel);
    // This is the normal case while the record itself is being destroyed.
    if (pRecord == nullptr) return;
    pRecord->ForgetObject(pObject);
    // Removal deletes the record, so pRecord must not be used after it. The next request for a
    // wrapper of the model builds a new record.
    if (!pRecord->HasLiveObjects()) registry.Remove(pModel);
}

void DeleteAutoObjAssocRegistry(CAutoObjAssocRegistry& registry) { registry.Clear(); }
