// Typed-pointer wrappers over the pointer collections:
//   CTypedPtrArray<CObArray, CFoo*>, CTypedPtrList<CObList, CFoo*>,
//   CTypedPtrMap<CMapStringToOb, CString, CFoo*> (and the void* variants).
// They store exactly what the base collection stores (so the base's archive
// form is theirs) and only convert on the way in and out.
//
// Where the framework hands out a reference to a stored pointer (ElementAt,
// operator[], GetHead, GetNext, ...) these wrappers hand out a small proxy
// that reads as TYPE, forwards ->, and writes through on assignment, rather
// than reinterpreting the stored base pointer as a TYPE.
#pragma once

#include "CollArrays.h"
#include "CollLists.h"
#include "CollMaps.h"

#include <cstddef>

// Puts a typed face on collections whose slots hold base pointers. The three collection wrappers
// derive from the base and hide its methods with versions that cast, so element storage stays in
// the base and a call through a base reference bypasses the typing. Const access returns a plain
// TYPE, while non-const access returns this proxy bound to the base's own slot. The casts are
// static_cast, so nothing checks at run time that an element stored through the base really is a
// TYPE.
template <class BASE_TYPE, class TYPE>
class ZelTypedPtrRef {
public:
    explicit ZelTypedPtrRef(BASE_TYPE& rStored) : m_rStored(rStored) {}
    ZelTypedPtrRef(const ZelTypedPtrRef&) = default;

    operator TYPE() const { return static_cast<TYPE>(m_rStored); }
    TYPE operator->() const { return static_cast<TYPE>(m_rStored); }
    ZelTypedPtrRef& operator=(TYPE p) {
        m_rStored = p;
        return *this;
    }
    // Copies the pointer, not the binding: after a[0] = a[1] both slots hold the same pointer, and
    // each proxy still refers to its own slot. The copy constructor, by contrast, makes a second
    // proxy for the same slot.
    ZelTypedPtrRef& operator=(const ZelTypedPtrRef& other) {
        m_rStored = other.m_rStored;
        return *this;
    }

private:
    // The slot must outlive the proxy. For a map, that ends when RemoveKey or RemoveAll deletes
    // the association.
    BASE_TYPE& m_rStored;
};

// BASE_CLASS must publish its element type as BASE_TYPE, and static_cast must be able to turn that
// type into TYPE.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
    using Stored = typename BASE_CLASS::BASE_TYPE;
    using Ref = ZelTypedPtrRef<Stored, TYPE>;

public:
    TYPE GetAt(INT_PTR nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
    Ref ElementAt(INT_PTR nIndex) { return Ref(BASE_CLASS::ElementAt(nIndex)); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    // Taking the same wrapper type, not BASE_CLASS, keeps arrays of another element type from
    // being mixed in.
    INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1) {
        BASE_CLASS::InsertAt(nIndex, newElement, nCount);
    }
    void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
    TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    // With auto p = a[0], p is a proxy and later shows whatever the slot then holds; declare it as
    // TYPE to keep the pointer itself.
    Ref operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
    using Stored = typename BASE_CLASS::BASE_TYPE;
    using Ref = ZelTypedPtrRef<Stored, TYPE>;

public:
    explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    // The proxy binds to a non-const reference, so the base's non-const accessors have to return
    // the stored element by reference; a returned copy would not compile.
    Ref GetHead() { return Ref(BASE_CLASS::GetHead()); }
    TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
    Ref GetTail() { return Ref(BASE_CLASS::GetTail()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }

    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
    // Declared here because the single-element AddHead above hides every base overload of that
    // name.
    void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
    void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
    // A null element (nullptr alone would also match the list overloads).
    POSITION AddHead(std::nullptr_t) { return BASE_CLASS::AddHead(static_cast<TYPE>(nullptr)); }
    POSITION AddTail(std::nullptr_t) { return BASE_CLASS::AddTail(static_cast<TYPE>(nullptr)); }

    Ref GetNext(POSITION& rPosition) { return Ref(BASE_CLASS::GetNext(rPosition)); }
    TYPE GetNext(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetNext(rPosition)); }
    Ref GetPrev(POSITION& rPosition) { return Ref(BASE_CLASS::GetPrev(rPosition)); }
    TYPE GetPrev(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(rPosition)); }
    Ref GetAt(POSITION position) { return Ref(BASE_CLASS::GetAt(position)); }
    TYPE GetAt(POSITION position) const { return static_cast<TYPE>(BASE_CLASS::GetAt(position)); }
    void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
    POSITION InsertBefore(POSITION position, TYPE newElement) { return BASE_CLASS::InsertBefore(position, newElement); }
    POSITION InsertAfter(POSITION position, TYPE newElement) { return BASE_CLASS::InsertAfter(position, newElement); }
};

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
    using StoredKey = typename BASE_CLASS::BASE_KEY;
    using StoredValue = typename BASE_CLASS::BASE_VALUE;
    using ArgKey = typename BASE_CLASS::BASE_ARG_KEY;
    using Ref = ZelTypedPtrRef<StoredValue, VALUE>;

public:
    explicit CTypedPtrMap(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    // A VALUE& cannot bind to the base's StoredValue&, so the result passes through a local of the
    // stored type. When the key is absent, rValue is left as it was.
    BOOL Lookup(ArgKey key, VALUE& rValue) const {
        StoredValue value{};
        if (!BASE_CLASS::Lookup(key, value)) return FALSE;
        rValue = static_cast<VALUE>(value);
        return TRUE;
    }
    // Even a read inserts an absent key, with a null pointer as its value, and raises the count;
    // use Lookup to test for a key.
    Ref operator[](ArgKey key) { return Ref(BASE_CLASS::operator[](key)); }
    void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
    BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
    // rPosition must not be null, or the base throws CInvalidArgException; it becomes null after
    // the last association. The outputs are assigned only once the base call has returned.
    void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const {
        StoredKey key{};
        StoredValue value{};
        BASE_CLASS::GetNextAssoc(rPosition, key, value);
        rKey = static_cast<KEY>(key);
        rValue = static_cast<VALUE>(value);
    }
};
