// The automation collections: Count, Item, _NewEnum, Parent, and Add or
// Remove where the collection allows them, with the IEnumVARIANT
// enumerator. What the elements are is the strategy's business
// (CollectionMech.h); the collection owns its strategy.
//
// Item takes an integer (1-based; below 1: error 36381), or whatever else
// the strategy understands (a name, an object, nothing). _NewEnum and the
// enumerator's Clone make clones of the collection over a clone of the
// strategy; each clone sits on the owner's live list until its client
// releases it.
#pragma once

#include "AutoObject.h"
#include "CollectionMech.h"

constexpr DISPID DISPID_AUTO_PARENT = 2;
constexpr DISPID DISPID_AUTO_COUNT = 3;
constexpr DISPID DISPID_AUTO_ADD = 4;
constexpr DISPID DISPID_AUTO_REMOVE = 5;

class CBaseAutoCollection : public CBaseAutoObject {
public:
    explicit CBaseAutoCollection(CCollectionMech* pMech) : m_pMech(pMech), m_enum(*this) {}

    CCollectionMech* GetMech() const { return m_pMech.get(); }
    // A new collection of the same class over a clone of the strategy, on
    // the owner's live list; null when the owner has no record.
    virtual CBaseAutoCollection* CloneCollection() = 0;
    IEnumVARIANT* GetEnumerator() { return &m_enum; }

    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }
    void* QueryOtherInterface(REFIID riid) override;
    // Puts a new clone on the owner's live list; deletes it and answers null
    // when the owner has no record.
    static CBaseAutoCollection* Adopt(const void* pOwner, CBaseAutoCollection* pClone);

    void GetParent(DispatchCall& call);
    void GetCount(DispatchCall& call);
    void GetNewEnum(DispatchCall& call);
    void GetItem(DispatchCall& call);

private:
    // The collection's enumerator: it shares the object's reference count.
    class XEnumVariant : public IEnumVARIANT {
    public:
        explicit XEnumVariant(CBaseAutoCollection& owner) : m_owner(owner) {}
        HRESULT QueryInterface(REFIID riid, void** ppv) override { return m_owner.QueryInterface(riid, ppv); }
        ULONG AddRef() override { return m_owner.AddRef(); }
        ULONG Release() override { return m_owner.Release(); }
        HRESULT Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) override;
        HRESULT Skip(ULONG celt) override;
        HRESULT Reset() override;
        HRESULT Clone(IEnumVARIANT** ppEnum) override;

    private:
        CBaseAutoCollection& m_owner;
    };

    std::unique_ptr<CCollectionMech> m_pMech;
    XEnumVariant m_enum;
};

// Add with one, two or three VARIANTs, AddExternalHotfile, and the
// reference collections' Add and Remove.
class COneParamAddOwnerCollection : public CBaseAutoCollection {
public:
    using CBaseAutoCollection::CBaseAutoCollection;
    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }
    void Add(DispatchCall& call);
};

class CHotfileAddOwnerCollection : public COneParamAddOwnerCollection {
public:
    using COneParamAddOwnerCollection::COneParamAddOwnerCollection;
    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }
    void AddExternalHotfile(DispatchCall& call);
};

class CTwoParamAddOwnerCollection : public CBaseAutoCollection {
public:
    using CBaseAutoCollection::CBaseAutoCollection;
    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }
    void Add(DispatchCall& call);
};

class CThreeParamAddOwnerCollection : public CBaseAutoCollection {
public:
    using CBaseAutoCollection::CBaseAutoCollection;
    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }
    void Add(DispatchCall& call);
};

class CBaseAutoReferenceCollection : public CBaseAutoCollection {
public:
    using CBaseAutoCollection::CBaseAutoCollection;
    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }
    void Add(DispatchCall& call);
    void Remove(DispatchCall& call);
};

// A collection over an owner model object with the strategy class Mech
// (made for the owner when none is given).
template <class Owner, class Mech, class Base>
class AutoCollection : public Base {
public:
    explicit AutoCollection(Owner* pOwner, Mech* pMech = nullptr)
        : Base(pMech != nullptr ? pMech : new Mech(pOwner)), m_pOwner(pOwner) {}

    CBaseAutoCollection* CloneCollection() override {
        auto* pClone = new AutoCollection(m_pOwner, static_cast<Mech*>(this->GetMech()->Clone()));
        return CBaseAutoCollection::Adopt(m_pOwner, pClone);
    }

protected:
    ~AutoCollection() override { ForgetAutoObject(GetAutoObjAssocRegistry(), m_pOwner, this); }

    Owner* m_pOwner;
};

template <class Owner, class Mech>
using AutoReferenceCollection = AutoCollection<Owner, Mech, CBaseAutoReferenceCollection>;
