// Pointer holders of persistent objects.
//
//   ProxyPtr<T>          a plain pointer to a T kept as a persistent object:
//                        it adds no reference and forgets the pointer when it
//                        is destroyed;
//   CountingProxyPtr<T>  the same, holding one reference (ZelObject::AddRef)
//                        to the object while it points at it, so the object
//                        lives as long as some counting holder holds it.
//
// The holders are the program's shared handles on counted model objects
// (prompts, query resources): owners keep a holder by value, never the bare
// pointer. Every change of the held pointer goes through the virtual Set, so
// a counting holder counts on every road (assignment, reset, loading).
//
// T is a ZelObject class with a runtime class (DECLARE_DYNAMIC or more).
// User-interface thread only; the counts are plain integers.
//
// The pointer-arithmetic operators of the original holder template are left
// out: no holder of the program points into an array, and stepping a
// counting holder would count objects that do not exist.
#pragma once

#include "MFCArchive.h"
#include "ZelObject.h"
#include "wintypes.h"

template <class T>
class ProxyPtr : public ZelObject {
public:
    ProxyPtr() = default;
    // A plain holder of p (no reference is added).
    explicit ProxyPtr(T* p) : m_p(p) {}
    ProxyPtr(const ProxyPtr& other) : ZelObject(), m_p(other.m_p) {}
    ~ProxyPtr() override = default;

    // The holder's slots, in their order: assignment from a pointer, from a
    // constant pointer and from another holder, reset, comparison with a
    // pointer, a constant pointer and another holder (identity), emptiness,
    // and the store itself.
    virtual ProxyPtr& operator=(T* p) {
        Set(p);
        return *this;
    }
    virtual ProxyPtr& operator=(const T* p) {
        Set(const_cast<T*>(p));
        return *this;
    }
    virtual ProxyPtr& operator=(const ProxyPtr& other) {
        Set(other.m_p);
        return *this;
    }
    virtual void Reset() { Set(nullptr); }
    virtual BOOL operator==(T* p) const { return m_p == p; }
    virtual BOOL operator==(const T* p) const { return m_p == p; }
    virtual BOOL operator==(const ProxyPtr& other) const { return m_p == other.m_p; }
    virtual BOOL IsNull() const { return m_p == nullptr; }
    virtual void Set(T* p) { m_p = p; }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }

    using ZelObject::Serialize;
    // After the ZelObject part: the held object as an object record (the
    // null record when empty); loading reads an object of T's class (or one
    // derived from it) and holds it through Set.
    void Serialize(MFCArchive& ar) override {
        ZelObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar.WriteObject(m_p);
        } else {
            Set(ReadTypedObject<T>(ar));
        }
    }

protected:
    T* m_p = nullptr;
};

template <class T>
class CountingProxyPtr : public ProxyPtr<T> {
public:
    CountingProxyPtr() = default;
    explicit CountingProxyPtr(T* p) { CountingProxyPtr::Set(p); }
    CountingProxyPtr(const CountingProxyPtr& other) : ProxyPtr<T>() { CountingProxyPtr::Set(other.Get()); }
    explicit CountingProxyPtr(const ProxyPtr<T>& other) : ProxyPtr<T>() { CountingProxyPtr::Set(other.Get()); }
    // Releases the held object (the last counting holder deletes it).
    ~CountingProxyPtr() override { CountingProxyPtr::Set(nullptr); }

    using ProxyPtr<T>::operator=;
    CountingProxyPtr& operator=(const CountingProxyPtr& other) {
        Set(other.Get());
        return *this;
    }

    using ProxyPtr<T>::Serialize;
    // As the plain holder; a new object read here hands its load reference
    // to the holder, so that the holder is its only owner (an object named
    // again by a later record gains one reference per holder).
    void Serialize(MFCArchive& ar) override {
        if (ar.IsStoring()) {
            ProxyPtr<T>::Serialize(ar);
            return;
        }
        ZelObject::Serialize(ar);
        BOOL bCreated = FALSE;
        T* p = static_cast<T*>(ar.ReadSharedObject(T::GetThisClass(), bCreated));
        Set(p);
        if (bCreated) p->Release();
    }

    // Holding the object it holds already changes nothing. Otherwise the
    // new object is stored and counted before the old one is released, so
    // the old one may be the last owner of the new one.
    void Set(T* p) override {
        T* pOld = this->m_p;
        if (p == pOld) return;
        this->m_p = p;
        if (p != nullptr) p->AddRef();
        if (pOld != nullptr) pOld->Release();
    }
};
