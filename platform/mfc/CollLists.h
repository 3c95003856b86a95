// The framework's doubly linked lists: CObList, CPtrList and CStringList, on
// one implementation (ZelCollList) that the CList template shares.
//
// A POSITION is the address of a node; it stays valid until that node is
// removed. A null POSITION where a node is required, and GetHead, GetTail,
// RemoveHead or RemoveTail on an empty list, throw CInvalidArgException.
// The block size of the constructor is the framework's allocation step; it
// is accepted and kept, while nodes are allocated one by one (no observable
// difference). Lists of pointers do not own what they point to.
//
// Archive forms (count form of CArchive::WriteCount, then the elements in
// list order): CObList one object record per element (WriteObject, read back
// with ReadObject, so one object stored twice comes back as one pointer
// twice); CStringList one string per element. Loading appends to the list.
#pragma once

#include "CollElements.h"

#include <cstddef>
#include <memory>
#include <type_traits>

template <class TYPE, class ARG_TYPE>
class ZelCollList : public CObject {
protected:
    struct CNode {
        CNode* pNext = nullptr;
        CNode* pPrev = nullptr;
        TYPE data{};
    };

public:
    using BASE_TYPE = TYPE;
    using BASE_ARG_TYPE = ARG_TYPE;

    explicit ZelCollList(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    ~ZelCollList() override { RemoveAll(); }
    ZelCollList(const ZelCollList&) = delete;
    ZelCollList& operator=(const ZelCollList&) = delete;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return NonEmpty(m_pNodeHead)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_pNodeHead)->data; }
    TYPE& GetTail() { return NonEmpty(m_pNodeTail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_pNodeTail)->data; }

    TYPE RemoveHead();
    TYPE RemoveTail();
    POSITION AddHead(ARG_TYPE newElement);
    POSITION AddTail(ARG_TYPE newElement);
    // Adds the other list's elements, keeping their order (a list may be
    // added to itself: its elements then appear twice).
    void AddHead(ZelCollList* pNewList);
    void AddTail(ZelCollList* pNewList);
    // A null element in a list of pointers (nullptr alone would be taken
    // for a null list as well).
    POSITION AddHead(std::nullptr_t)
        requires std::is_pointer_v<TYPE>
    { return AddHead(static_cast<TYPE>(nullptr)); }
    POSITION AddTail(std::nullptr_t)
        requires std::is_pointer_v<TYPE>
    { return AddTail(static_cast<TYPE>(nullptr)); }
    // Removes every node; the elements themselves are not deleted.
    void RemoveAll();

    POSITION GetHeadPosition() const { return ToPosition(m_pNodeHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pNodeTail); }
    // The element at rPosition; rPosition moves to the next (previous) node,
    // null after the last (first).
    TYPE& GetNext(POSITION& rPosition) { return Step(rPosition, true)->data; }
    const TYPE& GetNext(POSITION& rPosition) const { return Step(rPosition, true)->data; }
    TYPE& GetPrev(POSITION& rPosition) { return Step(rPosition, false)->data; }
    const TYPE& GetPrev(POSITION& rPosition) const { return Step(rPosition, false)->data; }

    TYPE& GetAt(POSITION position) { return NodeAt(position)->data; }
    const TYPE& GetAt(POSITION position) const { return NodeAt(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { NodeAt(pos)->data = newElement; }
    void RemoveAt(POSITION position);

    // A null position inserts at the head (InsertBefore) or tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

    // The first node after startAfter (from the head when null) whose element
    // equals the value (CompareElements); null when none.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const;
    // The node at a 0-based index; null when out of range.
    POSITION FindIndex(INT_PTR nIndex) const;

protected:
    static POSITION ToPosition(const CNode* pNode) { return reinterpret_cast<POSITION>(const_cast<CNode*>(pNode)); }
    static CNode* NodeAt(POSITION position) {
        if (position == nullptr) AfxThrowInvalidArgException();
        return reinterpret_cast<CNode*>(position);
    }
    static CNode* NonEmpty(CNode* pNode) {
        if (pNode == nullptr) AfxThrowInvalidArgException();
        return pNode;
    }
    static CNode* Step(POSITION& rPosition, bool bForward) {
        CNode* pNode = NodeAt(rPosition);
        rPosition = ToPosition(bForward ? pNode->pNext : pNode->pPrev);
        return pNode;
    }
    CNode* NewNode(CNode* pPrev, CNode* pNext, ARG_TYPE value);
    void FreeNode(CNode* pNode) noexcept;

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    INT_PTR m_nCount = 0;
    INT_PTR m_nBlockSize;
};

template <class TYPE, class ARG_TYPE>
typename ZelCollList<TYPE, ARG_TYPE>::CNode* ZelCollList<TYPE, ARG_TYPE>::NewNode(CNode* pPrev, CNode* pNext,
                                                                                   ARG_TYPE value) {
    std::unique_ptr<CNode> pNode(ZelCollAllocate([] { return new CNode; }));
    pNode->data = value;
    pNode->pPrev = pPrev;
    pNode->pNext = pNext;
    ++m_nCount;
    return pNode.release();
}

template <class TYPE, class ARG_TYPE>
void ZelCollList<TYPE, ARG_TYPE>::FreeNode(CNode* pNode) noexcept {
    delete pNode;
    --m_nCount;
}

template <class TYPE, class ARG_TYPE>
POSITION ZelCollList<TYPE, ARG_TYPE>::AddHead(ARG_TYPE newElement) {
    CNode* pNode = NewNode(nullptr, m_pNodeHead, newElement);
    if (m_pNodeHead != nullptr)
        m_pNodeHead->pPrev = pNode;
    else
        m_pNodeTail = pNode;
    m_pNodeHead = pNode;
    return ToPosition(pNode);
}

template <class TYPE, class ARG_TYPE>
POSITION ZelCollList<TYPE, ARG_TYPE>::AddTail(ARG_TYPE newElement) {
    CNode* pNode = NewNode(m_pNodeTail, nullptr, newElement);
    if (m_pNodeTail != nullptr)
        m_pNodeTail->pNext = pNode;
    else
        m_pNodeHead = pNode;
    m_pNodeTail = pNode;
    return ToPosition(pNode);
}

template <class TYPE, class ARG_TYPE>
void ZelCollList<TYPE, ARG_TYPE>::AddHead(ZelCollList* pNewList) {
    if (pNewList == nullptr) AfxThrowInvalidArgException();
    // Walk only the nodes present now, so adding a list to itself ends.
    INT_PTR n = pNewList->m_nCount;
    const CNode* pNode = pNewList->m_pNodeTail;
    for (; n > 0; --n, pNode = pNode->pPrev) AddHead(pNode->data);
}

template <class TYPE, class ARG_TYPE>
void ZelCollList<TYPE, ARG_TYPE>::AddTail(ZelCollList* pNewList) {
    if (pNewList == nullptr) AfxThrowInvalidArgException();
    INT_PTR n = pNewList->m_nCount;
    const CNode* pNode = pNewList->m_pNodeHead;
    for (; n > 0; --n, pNode = pNode->pNext) AddTail(pNode->data);
}

template <class TYPE, class ARG_TYPE>
TYPE ZelCollList<TYPE, ARG_TYPE>::RemoveHead() {
    CNode* pOld = NonEmpty(m_pNodeHead);
    TYPE value = std::move(pOld->data);
    m_pNodeHead = pOld->pNext;
    if (m_pNodeHead != nullptr)
        m_pNodeHead->pPrev = nullptr;
    else
        m_pNodeTail = nullptr;
    FreeNode(pOld);
    return value;
}

template <class TYPE, class ARG_TYPE>
TYPE ZelCollList<TYPE, ARG_TYPE>::RemoveTail() {
    CNode* pOld = NonEmpty(m_pNodeTail);
    TYPE value = std::move(pOld->data);
    m_pNodeTail = pOld->pPrev;
    if (m_pNodeTail != nullptr)
        m_pNodeTail->pNext = nullptr;
    else
        m_pNodeHead = nullptr;
    FreeNode(pOld);
    return value;
}

template <class TYPE, class ARG_TYPE>
void ZelCollList<TYPE, ARG_TYPE>::RemoveAll() {
    CNode* pNode = m_pNodeHead;
    while (pNode != nullptr) {
        CNode* pNext = pNode->pNext;
        delete pNode;
        pNode = pNext;
    }
    m_pNodeHead = m_pNodeTail = nullptr;
    m_nCount = 0;
}

template <class TYPE, class ARG_TYPE>
void ZelCollList<TYPE, ARG_TYPE>::RemoveAt(POSITION position) {
    CNode* pOld = NodeAt(position);
    if (pOld->pPrev != nullptr)
        pOld->pPrev->pNext = pOld->pNext;
    else
        m_pNodeHead = pOld->pNext;
    if (pOld->pNext != nullptr)
        pOld->pNext->pPrev = pOld->pPrev;
    else
        m_pNodeTail = pOld->pPrev;
    FreeNode(pOld);
}

template <class TYPE, class ARG_TYPE>
POSITION ZelCollList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement) {
    if (position == nullptr) return AddHead(newElement);
    CNode* pOld = NodeAt(position);
    CNode* pNew = NewNode(pOld->pPrev, pOld, newElement);
    if (pOld->pPrev != nullptr)
        pOld->pPrev->pNext = pNew;
    else
        m_pNodeHead = pNew;
    pOld->pPrev = pNew;
    return ToPosition(pNew);
}

template <class TYPE, class ARG_TYPE>
POSITION ZelCollList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement) {
    if (position == nullptr) return AddTail(newElement);
    CNode* pOld = NodeAt(position);
    CNode* pNew = NewNode(pOld, pOld->pNext, newElement);
    if (pOld->pNext != nullptr)
        pOld->pNext->pPrev = pNew;
    else
        m_pNodeTail = pNew;
    pOld->pNext = pNew;
    return ToPosition(pNew);
}

template <class TYPE, class ARG_TYPE>
POSITION ZelCollList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const {
    const CNode* pNode = startAfter == nullptr ? m_pNodeHead : reinterpret_cast<const CNode*>(startAfter)->pNext;
    for (; pNode != nullptr; pNode = pNode->pNext)
        if (CompareElements(&pNode->data, &searchValue)) return ToPosition(pNode);
    return nullptr;
}

template <class TYPE, class ARG_TYPE>
POSITION ZelCollList<TYPE, ARG_TYPE>::FindIndex(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
    const CNode* pNode = m_pNodeHead;
    while (nIndex-- > 0) pNode = pNode->pNext;
    return ToPosition(pNode);
}

class CObList : public ZelCollList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) : ZelCollList(nBlockSize) {}
    void DoSerialize(CArchive& ar) override;
};

// Not serializable (pointers mean nothing in a file).
class CPtrList : public ZelCollList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : ZelCollList(nBlockSize) {}
};

class CStringList : public ZelCollList<CString, const CString&> {
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : ZelCollList(nBlockSize) {}
    void DoSerialize(CArchive& ar) override;
};
