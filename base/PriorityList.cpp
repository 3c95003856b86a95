/*
 * Ordering is paid for in Add, which scans from the head for the place to link an object, so
 * taking the lowest priority is a plain removal of the head.
 */
#include "PriorityList.h"

CPriorityList::~CPriorityList() { RemoveAllElements(); }

WORD CPriorityList::GetPriorityOf(const CObject* pObject) const {
    const auto* pItem = dynamic_cast<const ZelPriorityItem*>(pObject);
    return pItem != nullptr ? pItem->GetPriority() : nNoPriority;
}

void CPriorityList::Add(CObject* pObject) {
    if (pObject == nullptr) return;
    const WORD nPriority = GetPriorityOf(pObject);
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on, so here keeps the compared element's position for InsertBefore.
        POSITION here = pos;
        if (GetPriorityOf(GetNext(pos)) >= nPriority) {
            InsertBefore(here, pObject);
            return;
        }
    }
    AddTail(pObject);
}

CObject* CPriorityList::PopHead() { return IsEmpty() ? nullptr : RemoveHead(); }

WORD CPriorityList::GetHeadPriority() const { return IsEmpty() ? nNoPriority : GetPriorityOf(GetHead()); }

void CPriorityList::RemoveAllElements() {
    while (!IsEmpty()) delete RemoveHead();
}
