// The framework's collection templates: CArray, CList and CMap, and (at the
// end, as the framework's template header does) the typed-pointer wrappers.
//
// They behave as the non-template collections of the same shape (see
// CollArrays.h, CollLists.h, CollMaps.h; same growth, positions, hashing and
// iteration order) and use the element helpers of CollElements.h as their
// customisation points:
//   HashKey<ARG_KEY>(key)          bucket hash of a CMap key (specialise it
//                                  for class keys; the default serves
//                                  integers, enumerations and pointers)
//   CompareElements(p1, p2)        key and Find equality (default operator==)
//   SerializeElements<T>(ar, p, n) archive form of elements (default: their
//                                  bytes; CString: its string form)
//   ConstructElements / DestructElements / CopyElements
//
// Archive forms: the count form of CArchive::WriteCount, then
//   CArray  the elements in index order      CList  the elements in order
//   CMap    key then value per association, in iteration order; loading
//           inserts with SetAt (a repeated key keeps the last value)
// each through SerializeElements. Loading a CArray replaces its contents;
// loading a CList or CMap adds to them.
#pragma once

#include "CollArrays.h"
#include "CollElements.h"
#include "CollLists.h"
#include "CollMaps.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public ZelCollArray<TYPE, ARG_TYPE> {
public:
    CArray() = default;

    void DoSerialize(CArchive& ar) override {
        CObject::DoSerialize(ar);
        // No element is stored in fewer than one byte.
        this->SerializeCounted(ar, 1);
    }
};

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public ZelCollList<TYPE, ARG_TYPE> {
public:
    explicit CList(INT_PTR nBlockSize = 10) : ZelCollList<TYPE, ARG_TYPE>(nBlockSize) {}

    void DoSerialize(CArchive& ar) override {
        CObject::DoSerialize(ar);
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD_PTR>(this->m_nCount));
            for (auto* pNode = this->m_pNodeHead; pNode != nullptr; pNode = pNode->pNext)
                SerializeElements<TYPE>(ar, &pNode->data, 1);
        } else {
            DWORD_PTR nCount = ar.ReadCount();
            ZelCheckStoredCount(ar, nCount, 1);
            while (nCount-- > 0) {
                TYPE newData = TYPE();
                SerializeElements<TYPE>(ar, &newData, 1);
                this->AddTail(newData);
            }
        }
    }
};

// Key rules of CMap: the customisation points above.
template <class KEY, class ARG_KEY>
struct ZelTemplateKeyTraits {
    static UINT Hash(ARG_KEY key) { return HashKey<ARG_KEY>(key); }
    static bool Equal(const KEY& stored, ARG_KEY key) { return CompareElements(&stored, &key) != FALSE; }
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public ZelCollMap<KEY, ARG_KEY, VALUE, ARG_VALUE, ZelTemplateKeyTraits<KEY, ARG_KEY>> {
    using Base = ZelCollMap<KEY, ARG_KEY, VALUE, ARG_VALUE, ZelTemplateKeyTraits<KEY, ARG_KEY>>;

public:
    explicit CMap(INT_PTR nBlockSize = 10) : Base(nBlockSize) {}

    void DoSerialize(CArchive& ar) override {
        CObject::DoSerialize(ar);
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD_PTR>(this->m_nCount));
            if (this->m_nCount == 0) return;
            for (auto* p = this->FirstAssoc(); p != nullptr; p = this->NextAssoc(p)) {
                // Storing only reads the key.
                SerializeElements<KEY>(ar, const_cast<KEY*>(&p->key), 1);
                SerializeElements<VALUE>(ar, &p->value, 1);
            }
        } else {
            DWORD_PTR nCount = ar.ReadCount();
            ZelCheckStoredCount(ar, nCount, 1);
            while (nCount-- > 0) {
                KEY newKey = KEY();
                VALUE newValue = VALUE();
                SerializeElements<KEY>(ar, &newKey, 1);
                SerializeElements<VALUE>(ar, &newValue, 1);
                this->SetAt(newKey, newValue);
            }
        }
    }
};

#include "CollTypedPtr.h"
