// A last-in, first-out stack of object pointers on CObList. It never deletes
// what it holds (the objects belong to whoever pushed them); it is not
// persistent.
#pragma once

#include "CollLists.h"

class CStack : public CObList {
public:
    explicit CStack(INT_PTR nBlockSize = 10) : CObList(nBlockSize) {}

    void Push(CObject* pObject) { AddTail(pObject); }
    // The object on top, removed; null when the stack is empty.
    CObject* Pop() { return IsEmpty() ? nullptr : RemoveTail(); }

    // Pops every object of other and pushes it here (so the moved objects
    // end up in reverse order); answers other's final count, 0.
    INT_PTR PushAllFrom(CStack& other) {
        while (!other.IsEmpty()) Push(other.Pop());
        return other.GetCount();
    }
    // Pops every object here and pushes it on other.
    void PopAllTo(CStack& other) {
        while (!IsEmpty()) other.Push(Pop());
    }
};
