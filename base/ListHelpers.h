// Free functions over CObList and CStringList.
#pragma once

#include "CString.h"
#include "CollLists.h"
#include "wintypes.h"

// Index 0 adds at the head; a negative index, or one at or past the count,
// at the tail; otherwise the object goes after the element at nIndex - 1.
// Answers the new element's position.
POSITION InsertAtIndex(CObList& list, INT_PTR nIndex, CObject* pObject);

// The index of the first element that is this very object; the element
// count when it is absent.
INT_PTR IndexOf(const CObList& list, const CObject* pObject);

// The 0-based index of a position of the list; -1 for null and for a
// position that is not one of the list's.
INT_PTR IndexOfPosition(const CObList& list, POSITION position);

// The first element for which the predicate (element, probe) answers TRUE;
// null when none does.
using ZelListPredicate = BOOL (*)(const CObject* pElement, const void* pProbe);
CObject* FindFirst(const CObList& list, const void* pProbe, ZelListPredicate pfnPredicate);

// The same with any callable taking the element.
template <class Pred>
CObject* FindFirstWhere(const CObList& list, Pred&& pred) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        CObject* pElement = const_cast<CObList&>(list).GetNext(pos);
        if (pred(static_cast<const CObject*>(pElement))) return pElement;
    }
    return nullptr;
}

// TRUE when an element equals the text: byte for byte with bCaseSensitive,
// else ignoring case (multi-byte aware).
BOOL ContainsString(const CStringList& list, const char* lpszText, BOOL bCaseSensitive);
