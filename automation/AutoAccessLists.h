// What a user class denies and filters, as automation collections over the
// maps of its settings: the denied tables, columns, catalog and schema
// levels (one map of metadata identifiers), the denied folder items and the
// items whose values may not be listed (two maps of folder identifiers), and
// the filtered tables and columns (one map of filters).
//
// The strategies keep no copy of a map: every count, lookup and step reads
// it as it is. An identifier that the open catalog no longer knows is
// skipped, so that Count, Item and the enumeration agree. The cursor is a
// position among the resolved elements, read again at each step, so that an
// entry removed meanwhile never leaves it dangling. Every change checks that
// the current logon may edit the class.
#pragma once

#include <vector>

#include "AutoCollection.h"

class AtUserProfile;
class AtTable;
class AtColumn;
class AtTblParent;

// A strategy over the resolved entries of one of a class's maps.
class CUserClassListMech : public CReferenceCollectionMech {
public:
    long GetCount() override { return static_cast<long>(Elements().size()); }
    BOOL MoveNext() override;
    CBaseAutoObject* GetCurrent() override;
    void Reset() override { m_nCursor = 0; }

protected:
    explicit CUserClassListMech(AtUserProfile* pClass) : m_pClass(pClass) {}
    // The model objects of the map's entries that resolve, in map order.
    virtual std::vector<CObject*> Elements() = 0;
    virtual CBaseAutoObject* WrapperOf(CObject* pElement) = 0;
    template <class Mech>
    Mech* CloneWithCursor(Mech* pClone) const {
        static_cast<CUserClassListMech*>(pClone)->m_nCursor = m_nCursor;
        return pClone;
    }

    AtUserProfile* m_pClass;

private:
    // Before Reset the cursor stands at the end.
    size_t m_nCursor = static_cast<size_t>(-1);
};

// Denied tables, columns or table-parent levels. An integer index beyond
// the elements, and an object not denied, name nothing (no error).
template <class T>
class CMetaAccessRefMech : public CUserClassListMech {
public:
    explicit CMetaAccessRefMech(AtUserProfile* pClass) : CUserClassListMech(pClass) {}
    CBaseAutoObject* Item(const VARIANT& index) override;
    CCollectionMech* Clone() override { return CloneWithCursor(new CMetaAccessRefMech(m_pClass)); }
    void Add(IDispatch* pElement) override;
    void Remove(const VARIANT& index) override;

protected:
    std::vector<CObject*> Elements() override;
    CBaseAutoObject* WrapperOf(CObject* pElement) override;
    // Whether a resolved object of class T belongs to this list.
    virtual BOOL Accepts(T* pElement) const {
        (void)pElement;
        return TRUE;
    }
    // The element an index names, or null.
    T* Find(const VARIANT& index);
};

// The table-parent levels of one level kind: 0 catalog levels, 1 schema
// levels (the same map as the tables and columns).
template <int N>
class CTblParentAccessRefMech : public CMetaAccessRefMech<AtTblParent> {
public:
    explicit CTblParentAccessRefMech(AtUserProfile* pClass) : CMetaAccessRefMech<AtTblParent>(pClass) {}
    CCollectionMech* Clone() override { return CloneWithCursor(new CTblParentAccessRefMech(m_pClass)); }

protected:
    BOOL Accepts(AtTblParent* pLevel) const override;
};

// Denied folder items (bSelectValues FALSE) or items whose values may not
// be listed (TRUE).
class CNodeListMech : public CUserClassListMech {
public:
    CNodeListMech(AtUserProfile* pClass, BOOL bSelectValues) : CUserClassListMech(pClass), m_bSelectValues(bSelectValues) {}
    CBaseAutoObject* Item(const VARIANT& index) override;
    void Add(IDispatch* pElement) override;
    void Remove(const VARIANT& index) override;

protected:
    std::vector<CObject*> Elements() override;
    CBaseAutoObject* WrapperOf(CObject* pElement) override;
    CObject* Find(const VARIANT& index);
    void SetListed(CObject* pNode, BOOL bListed);

private:
    BOOL m_bSelectValues;
};

class CNodeAccessMech : public CNodeListMech {
public:
    explicit CNodeAccessMech(AtUserProfile* pClass) : CNodeListMech(pClass, FALSE) {}
    CCollectionMech* Clone() override { return CloneWithCursor(new CNodeAccessMech(m_pClass)); }
};

class CNodeSelectValuesMech : public CNodeListMech {
public:
    explicit CNodeSelectValuesMech(AtUserProfile* pClass) : CNodeListMech(pClass, TRUE) {}
    CCollectionMech* Clone() override { return CloneWithCursor(new CNodeSelectValuesMech(m_pClass)); }
};

// The tables (T AtTable) or columns (AtColumn) that the class filters. Item
// raises its own errors; the collection has no Add or Remove (the class's
// CreateFilterFor and RemoveFilterFor change the map).
template <class T>
class CFilterMetaMech : public CUserClassListMech {
public:
    explicit CFilterMetaMech(AtUserProfile* pClass) : CUserClassListMech(pClass) {}
    CBaseAutoObject* Item(const VARIANT& index) override;
    CCollectionMech* Clone() override { return CloneWithCursor(new CFilterMetaMech(m_pClass)); }
    void Add(IDispatch*) override {}
    void Remove(const VARIANT&) override {}

protected:
    std::vector<CObject*> Elements() override;
    CBaseAutoObject* WrapperOf(CObject* pElement) override;
};

// Count, _NewEnum and Item of the filter collections; Item without the
// collections' own index check.
class CFilterMetaCollection : public CBaseAutoCollection {
public:
    using CBaseAutoCollection::CBaseAutoCollection;
    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }
    void Item(DispatchCall& call);
};

using AutoFilteredTablesCollection = AutoCollection<AtUserProfile, CFilterMetaMech<AtTable>, CFilterMetaCollection>;
using AutoFilteredColumnsCollection = AutoCollection<AtUserProfile, CFilterMetaMech<AtColumn>, CFilterMetaCollection>;

// The access-list and filter collections of the class's record.
void RegisterAccessListAutoPointers(AtUserProfile* pClass, CAutoObjAssoc& record);
