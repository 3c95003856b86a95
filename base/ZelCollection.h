// Lists of pointer holders (see ProxyPtr.h).
//
//   ZelCollection<H>  a list of holder pointers (H*) that does not own them:
//                     assignment, append, removal and search by the object a
//                     holder holds, every road through a few virtual
//                     operations (AddHead, AddTail, InsertBefore,
//                     InsertAfter, RemoveAt) so that a derived list changes
//                     them all at once;
//   OwnerList<H>      a ZelCollection that owns its members: every add puts in
//                     a new holder copied from the given one (so the caller
//                     keeps its own), every removal deletes the holder.
//
// H is a holder class with a copy constructor that holds the same object and
// a Get() that answers it; members are compared by the object they hold
// (identity), never by the holder's address. Null elements are ignored by
// every operation that takes one.
//
// User-interface thread only.
#pragma once

#include "CollLists.h"
#include "CollTypedPtr.h"
#include "MFCArchive.h"
#include "wintypes.h"

template <class H>
class ZelCollection : public CTypedPtrList<CObList, H*> {
    using List = CTypedPtrList<CObList, H*>;

public:
    using TypedList = CTypedPtrList<CObList, H*>;

    // The block size is always 10.
    explicit ZelCollection(INT_PTR nBlockSize = 10) : List(10) { (void)nBlockSize; }
    // A copy with the same members (not owned).
    ZelCollection(const ZelCollection& other) : List(10) { AppendMembers(other); }
    ~ZelCollection() override = default;

    // ---- assignment: remove all, then append ----
    virtual ZelCollection& operator=(H& element) { return Replace([&] { *this += element; }); }
    virtual ZelCollection& operator=(H* element) { return Replace([&] { *this += element; }); }
    virtual ZelCollection& operator=(const CObList& list) { return Replace([&] { *this += list; }); }
    virtual ZelCollection& operator=(const TypedList& list) { return Replace([&] { *this += list; }); }
    virtual ZelCollection& operator=(const ZelCollection& other) {
        if (&other != this) Replace([&] { *this += other; });
        return *this;
    }

    // ---- append ----
    virtual ZelCollection& operator+=(H& element) {
        AddTail(element);
        return *this;
    }
    virtual ZelCollection& operator+=(H* element) {
        AddTail(element);
        return *this;
    }
    // Members of a plain object list that are holders of class H.
    virtual ZelCollection& operator+=(const CObList& list) {
        AddTailList(list);
        return *this;
    }
    virtual ZelCollection& operator+=(const TypedList& list) {
        AddTailList(list);
        return *this;
    }
    virtual ZelCollection& operator+=(const ZelCollection& other) {
        AddTailList(other);
        return *this;
    }

    // ---- removal of the first member holding the same object ----
    virtual ZelCollection& operator-=(H& element) {
        RemoveAt(Find(element));
        return *this;
    }
    virtual ZelCollection& operator-=(H* element) {
        if (element != nullptr) RemoveAt(Find(element));
        return *this;
    }

    // ---- copies changed by one of the operations above (members not owned) ----
    ZelCollection operator+(H& element) const { return Changed([&](ZelCollection& c) { c += element; }); }
    ZelCollection operator+(H* element) const { return Changed([&](ZelCollection& c) { c += element; }); }
    ZelCollection operator+(const CObList& list) const { return Changed([&](ZelCollection& c) { c += list; }); }
    ZelCollection operator+(const TypedList& list) const { return Changed([&](ZelCollection& c) { c += list; }); }
    ZelCollection operator+(const ZelCollection& other) const {
        return Changed([&](ZelCollection& c) { c += other; });
    }
    ZelCollection operator-(H& element) const { return Changed([&](ZelCollection& c) { c -= element; }); }
    ZelCollection operator-(H* element) const { return Changed([&](ZelCollection& c) { c -= element; }); }

    // ---- lists at the head: they keep their order before the members ----
    virtual void AddHeadList(const CObList& list) {
        for (POSITION pos = list.GetTailPosition(); pos != nullptr;) {
            CObject* pOb = list.GetPrev(pos);
            if (pOb != nullptr && pOb->IsKindOf(H::GetThisClass())) AddHead(static_cast<H*>(pOb));
        }
    }
    virtual void AddHeadList(const TypedList& list) {
        for (POSITION pos = list.GetTailPosition(); pos != nullptr;) AddHead(list.GetPrev(pos));
    }
    virtual void AddHeadList(const ZelCollection& other) { AddHeadList(static_cast<const TypedList&>(other)); }
    virtual POSITION AddHead(H& element) { return AddHead(&element); }
    virtual POSITION AddHead(H* element) { return element != nullptr ? List::AddHead(element) : nullptr; }

    // ---- lists at the tail ----
    virtual void AddTailList(const CObList& list) {
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            CObject* pOb = list.GetNext(pos);
            if (pOb != nullptr && pOb->IsKindOf(H::GetThisClass())) AddTail(static_cast<H*>(pOb));
        }
    }
    virtual void AddTailList(const TypedList& list) {
        // A list added to itself appends each of its members once.
        const INT_PTR nCount = list.GetCount();
        POSITION pos = list.GetHeadPosition();
        for (INT_PTR i = 0; i < nCount && pos != nullptr; ++i) AddTail(list.GetNext(pos));
    }
    virtual void AddTailList(const ZelCollection& other) { AddTailList(static_cast<const TypedList&>(other)); }
    virtual POSITION AddTail(H& element) { return AddTail(&element); }
    virtual POSITION AddTail(H* element) { return element != nullptr ? List::AddTail(element) : nullptr; }

    // A null position adds at the head (InsertBefore) or at the tail
    // (InsertAfter).
    virtual POSITION InsertBefore(POSITION position, H& element) { return InsertBefore(position, &element); }
    virtual POSITION InsertBefore(POSITION position, H* element) {
        if (element == nullptr) return nullptr;
        return position != nullptr ? List::InsertBefore(position, element) : List::AddHead(element);
    }
    virtual POSITION InsertAfter(POSITION position, H& element) { return InsertAfter(position, &element); }
    virtual POSITION InsertAfter(POSITION position, H* element) {
        if (element == nullptr) return nullptr;
        return position != nullptr ? List::InsertAfter(position, element) : List::AddTail(element);
    }

    // ---- removal ----
    virtual void RemoveTail() {
        if (!this->IsEmpty()) RemoveAt(this->GetTailPosition());
    }
    virtual void RemoveHead() {
        if (!this->IsEmpty()) RemoveAt(this->GetHeadPosition());
    }
    // A null position and an empty list are ignored.
    virtual void RemoveAt(POSITION position) {
        if (position != nullptr && !this->IsEmpty()) List::RemoveAt(position);
    }
    virtual void RemoveAll() {
        for (INT_PTR n = this->GetCount(); n > 0; --n) RemoveTail();
    }

    // The first member that holds the same object as element; null when none.
    virtual POSITION Find(const H& element) const {
        for (POSITION pos = this->GetHeadPosition(); pos != nullptr;) {
            POSITION here = pos;
            H* member = List::GetNext(pos);
            if (member != nullptr && member->Get() == element.Get()) return here;
        }
        return nullptr;
    }
    virtual POSITION Find(const H* element) const { return element != nullptr ? Find(*element) : nullptr; }

    using List::Serialize;
    // The framework's list form on the archive's inner archive (the members
    // as object records); derived lists store themselves otherwise.
    virtual void Serialize(MFCArchive& ar) { CallSerialize(ar, static_cast<CObject&>(*this)); }

private:
    template <class F>
    ZelCollection& Replace(F append) {
        RemoveAll();
        append();
        return *this;
    }
    template <class F>
    ZelCollection Changed(F change) const {
        ZelCollection copy(*this);
        change(copy);
        return copy;
    }
    void AppendMembers(const ZelCollection& other) {
        for (POSITION pos = other.GetHeadPosition(); pos != nullptr;) List::AddTail(other.GetNext(pos));
    }
};

template <class H>
class OwnerList : public ZelCollection<H> {
    using Base = ZelCollection<H>;
    using List = CTypedPtrList<CObList, H*>;

public:
    explicit OwnerList(INT_PTR nBlockSize = 10) : Base(nBlockSize) {}
    // A list of new holders of the other list's objects.
    OwnerList(const OwnerList& other) : Base() { this->AddTailList(other); }
    // Deletes every member.
    ~OwnerList() override { OwnerList::RemoveAll(); }

    using Base::operator=;
    OwnerList& operator=(const OwnerList& other) {
        Base::operator=(other);
        return *this;
    }

    using Base::AddHead;
    using Base::AddTail;
    using Base::InsertAfter;
    using Base::InsertBefore;
    // Each adds a new holder of element's object; the caller keeps element.
    POSITION AddHead(H* element) override { return element != nullptr ? List::AddHead(new H(*element)) : nullptr; }
    POSITION AddTail(H* element) override { return element != nullptr ? List::AddTail(new H(*element)) : nullptr; }
    POSITION InsertBefore(POSITION position, H* element) override {
        if (element == nullptr) return nullptr;
        H* pCopy = new H(*element);
        return position != nullptr ? List::InsertBefore(position, pCopy) : List::AddHead(pCopy);
    }
    POSITION InsertAfter(POSITION position, H* element) override {
        if (element == nullptr) return nullptr;
        H* pCopy = new H(*element);
        return position != nullptr ? List::InsertAfter(position, pCopy) : List::AddTail(pCopy);
    }
    // Unlinks the member, then deletes it.
    void RemoveAt(POSITION position) override {
        if (position == nullptr || this->IsEmpty()) return;
        H* member = this->GetAt(position);
        List::RemoveAt(position);
        delete member;
    }
    void RemoveAll() override {
        for (INT_PTR n = this->GetCount(); n > 0; --n) this->RemoveTail();
    }
};
