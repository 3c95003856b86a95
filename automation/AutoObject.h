// The wrapper base of every automation object and collection, and the
// process-wide registry through which wrappers of model objects are made.
//
// Clients never hold model objects: they hold wrappers, one per model
// object and property name. The registry keeps one association record per
// model object that has wrappers; the record makes each wrapper on first
// use (through a named pointer, AutoPointers.h), forgets it when it dies,
// and disconnects every wrapper from its clients when the model object
// dies (RemoveAutoObjAssoc, called by the model's owner).
//
// References: a wrapper that a named pointer keeps carries its creation
// reference for the record and is handed to clients with a reference added;
// an object nothing keeps (a new element of Add, an enumerator) is handed
// out with its creation reference (GiveCreationReference).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CString.h"
#include "OleDispatch.h"

// The dispatch id of the Application member every wrapper answers.
constexpr DISPID DISPID_AUTO_APPLICATION = 0x600;

class CBaseAutoObject : public CDispatchTarget {
    DECLARE_DYNAMIC(CBaseAutoObject)
public:
    CBaseAutoObject() = default;

    // The dispatch pointer of this object with its creation reference,
    // which passes to the caller: the record no longer owns a reference.
    IDispatch* GiveCreationReference();
    BOOL HasGivenCreationReference() const { return m_bCreationReferenceGiven; }

    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }
    // An automation error raised below (CatalogAutomationError) reaches the
    // client with its number as code and help context.
    BOOL TranslateException(const CException& e, EXCEPINFO& info) const override;

private:
    void GetApplication(DispatchCall& call);

    BOOL m_bCreationReferenceGiven = FALSE;
};

// A named pointer: the wrapper of one property name, made on first use.
// It never adds a reference of its own, and never deletes its wrapper.
class CAutoObjectPtr {
public:
    virtual ~CAutoObjectPtr() = default;
    virtual CBaseAutoObject* Get() = 0;
    BOOL IsCreated() const { return m_pObject != nullptr; }
    CBaseAutoObject* Held() const { return m_pObject; }
    void Clear() { m_pObject = nullptr; }

protected:
    CBaseAutoObject* m_pObject = nullptr;
};

// The association record of one model object.
class CAutoObjAssoc {
public:
    CAutoObjAssoc() = default;
    // Disconnects every wrapper it made and every clone of its live list.
    ~CAutoObjAssoc();
    CAutoObjAssoc(const CAutoObjAssoc&) = delete;
    CAutoObjAssoc& operator=(const CAutoObjAssoc&) = delete;

    // Stores the pointer under the name; the record owns it.
    void RegisterPointer(const CString& name, CAutoObjectPtr* pPointer);
    CAutoObjectPtr* FindPointer(const CString& name) const;
    // The wrapper of the name, made on first use (no reference added); null
    // for a name that was not registered.
    CBaseAutoObject* GetObject(const CString& name);
    void AddLiveObject(CBaseAutoObject* pObject);
    // Clears the named pointer that holds the wrapper, else takes it off
    // the live list.
    void ForgetObject(const CCmdTarget* pObject);
    BOOL HasLiveObjects() const;
    size_t GetLiveListCount() const { return m_live.size(); }

private:
    std::map<std::string, std::unique_ptr<CAutoObjectPtr>> m_pointers;
    std::vector<CBaseAutoObject*> m_live;
};

// The registry: model object to record; it owns the records.
class CAutoObjAssocRegistry {
public:
    CAutoObjAssocRegistry() = default;
    ~CAutoObjAssocRegistry();
    CAutoObjAssocRegistry(const CAutoObjAssocRegistry&) = delete;
    CAutoObjAssocRegistry& operator=(const CAutoObjAssocRegistry&) = delete;

    CAutoObjAssoc* Find(const void* pModel) const;
    void Store(const void* pModel, std::unique_ptr<CAutoObjAssoc> pRecord);
    // Takes the record out, then deletes it (which disconnects).
    void Remove(const void* pModel);
    // Deletes every record.
    void Clear();
    size_t GetCount() const { return m_records.size(); }

private:
    std::map<const void*, std::unique_ptr<CAutoObjAssoc>> m_records;
};

// The registry of the process, built on the first call.
CAutoObjAssocRegistry& GetAutoObjAssocRegistry();
CAutoObjAssoc* FindAutoObjAssoc(CAutoObjAssocRegistry& registry, const void* pModel);
void RemoveAutoObjAssoc(CAutoObjAssocRegistry& registry, const void* pModel);
void ForgetAutoObject(CAutoObjAssocRegistry& registry, const void* pModel, const CCmdTarget* pObject);
void DeleteAutoObjAssocRegistry(CAutoObjAssocRegistry& registry);

// Fills a new record with the named pointers of a model object.
template <class Model>
using AutoPointerRegistration = void (*)(Model* pModel, CAutoObjAssoc& record);

// The wrapper of a model object under a property name ("" its own), the
// record made and registered on first use; no reference added.
template <class Model>
CBaseAutoObject* GetModelAutoObject(Model* pModel, const CString& name, AutoPointerRegistration<Model> pfnRegister) {
    if (pModel == nullptr) return nullptr;
    CAutoObjAssocRegistry& registry = GetAutoObjAssocRegistry();
    CAutoObjAssoc* pRecord = FindAutoObjAssoc(registry, pModel);
    if (pRecord == nullptr) {
        // A record whose registration did not finish is not stored.
        auto pNew = std::make_unique<CAutoObjAssoc>();
        pfnRegister(pModel, *pNew);
        pRecord = pNew.get();
        registry.Store(pModel, std::move(pNew));
    }
    return pRecord->GetObject(name);
}

// The wrapper of one model object: forgets itself when it dies.
template <class T>
class AutoObject : public CBaseAutoObject {
public:
    explicit AutoObject(T* pModel) : m_pModel(pModel) {}
    T* GetModel() const { return m_pModel; }

protected:
    ~AutoObject() override { ForgetAutoObject(GetAutoObjAssocRegistry(), m_pModel, this); }

    T* m_pModel;
};

// The handed-out form of a wrapper: its dispatch pointer with a reference
// added for the caller, as a VARIANT (a null object for null).
VARIANT AutoObjectResult(CBaseAutoObject* pObject);
