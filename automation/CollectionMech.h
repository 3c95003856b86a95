// The strategies of the automation collections: how many elements there
// are, which element an index names, where the enumeration cursor stands
// and how elements are added or removed. A collection holds no elements of
// its own (AutoCollection.h).
//
// Cursor model: the cursor rests on the element GetCurrent answers;
// MoveNext moves it on and tells whether an element is current; Reset puts
// it on the first element; after the last, GetCurrent answers null.
#pragma once

#include "AutoObject.h"
#include "AutoVariant.h"
#include "CollLists.h"

class CCollectionMech {
public:
    virtual ~CCollectionMech() = default;
    virtual long GetCount() = 0;
    // The element's wrapper (no reference added), or null.
    virtual CBaseAutoObject* Item(const VARIANT& index) = 0;
    virtual BOOL MoveNext() = 0;
    virtual CBaseAutoObject* GetCurrent() = 0;
    virtual void Reset() = 0;
    // A new strategy of the same class over the same elements.
    virtual CCollectionMech* Clone() = 0;
    // TRUE when Item and GetCurrent make a new wrapper at every call, which
    // nothing keeps: the collection hands its creation reference over (or
    // drops it when no client receives the element).
    virtual BOOL MakesNewElements() const { return FALSE; }
};

// Strategies whose elements the owner model object owns.
class COwnerCollectionMech : public CCollectionMech {};

class COneParamAddCollMech : public COwnerCollectionMech {
public:
    // The new element's wrapper.
    virtual CBaseAutoObject* Add(const VARIANT& a) = 0;
};

class CTwoParamAddCollMech : public COwnerCollectionMech {
public:
    virtual CBaseAutoObject* Add(const VARIANT& a, const VARIANT& b) = 0;
};

class CThreeParamAddCollMech : public COwnerCollectionMech {
public:
    virtual CBaseAutoObject* Add(const VARIANT& a, const VARIANT& b, const VARIANT& c) = 0;
};

class CHotfileAddCollMech : public COneParamAddCollMech {
public:
    virtual CBaseAutoObject* AddExternalHotfile(const VARIANT& name) = 0;
};

// Strategies of collections that refer to elements owned elsewhere.
class CReferenceCollectionMech : public CCollectionMech {
public:
    virtual void Add(IDispatch* pElement) = 0;
    virtual void Remove(const VARIANT& index) = 0;
};

// The 1-based position an integer index names: 0 for another kind of index,
// the index number otherwise; raises 36381 for a number below 1 or above
// nCount (nCount < 0: no upper bound).
long CollectionIndexPosition(const VARIANT& index, long nCount);

// A list of the owner's elements (T*), with a position as cursor. The
// wrapper of an element comes from WrapperOf.
template <class T, class AddMech>
class CObListOwnerCollMech : public AddMech {
public:
    explicit CObListOwnerCollMech(CObList* pList) : m_pList(pList), m_pos(pList != nullptr ? pList->GetHeadPosition() : nullptr) {}

    long GetCount() override { return m_pList != nullptr ? static_cast<long>(m_pList->GetCount()) : 0; }

    // No index names the first element; an integer its position (above the
    // count: 36381); any other index nothing.
    CBaseAutoObject* Item(const VARIANT& index) override {
        long n = 1;
        if (!VariantIsMissing(index)) n = CollectionIndexPosition(index, GetCount());
        if (n <= 0 || m_pList == nullptr || n > GetCount()) return nullptr;
        T* pElement = static_cast<T*>(m_pList->GetAt(m_pList->FindIndex(n - 1)));
        return pElement != nullptr ? WrapperOf(pElement) : nullptr;
    }

    BOOL MoveNext() override {
        if (m_pos != nullptr) m_pList->GetNext(m_pos);
        return m_pos != nullptr ? TRUE : FALSE;
    }

    CBaseAutoObject* GetCurrent() override {
        if (m_pos == nullptr) return nullptr;
        T* pElement = static_cast<T*>(m_pList->GetAt(m_pos));
        return pElement != nullptr ? WrapperOf(pElement) : nullptr;
    }

    void Reset() override { m_pos = m_pList != nullptr ? m_pList->GetHeadPosition() : nullptr; }

protected:
    virtual CBaseAutoObject* WrapperOf(T* pElement) = 0;

    CObList* m_pList;
    POSITION m_pos;
};

// A collection of at most one element.
template <class T>
class CSingleObjectCollMech : public CCollectionMech {
public:
    explicit CSingleObjectCollMech(T* pElement) : m_pElement(pElement) {}

    long GetCount() override { return m_pElement != nullptr ? 1 : 0; }
    CBaseAutoObject* Item(const VARIANT& index) override {
        long n = 0;
        if (m_pElement == nullptr || !VariantIsInteger(index) || !VariantToLong(index, n) || n != 1) return nullptr;
        return WrapperOf(m_pElement);
    }
    BOOL MoveNext() override {
        if (m_bDone) return FALSE;
        m_bDone = TRUE;
        return TRUE;
    }
    CBaseAutoObject* GetCurrent() override { return !m_bDone && m_pElement != nullptr ? WrapperOf(m_pElement) : nullptr; }
    void Reset() override { m_bDone = FALSE; }

protected:
    virtual CBaseAutoObject* WrapperOf(T* pElement) = 0;

    T* m_pElement;
    BOOL m_bDone = FALSE;
};
