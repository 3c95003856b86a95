/*
 * Linear walks over the lists that compare stored pointers or texts and leave ownership of the
 * elements with the caller.
 */
#include "ListHelpers.h"

#include "StringUtils.h"

POSITION InsertAtIndex(CObList& list, INT_PTR nIndex, CObject* pObject) {
    if (nIndex == 0) return list.AddHead(pObject);
    if (nIndex < 0 || nIndex >= list.GetCount()) return list.AddTail(pObject);
    // The checks above leave 1 to count - 1, so FindIndex gets a valid index: with 3 elements,
    // index 2 inserts after element 1.
    return list.InsertAfter(list.FindIndex(nIndex - 1), pObject);
}

INT_PTR IndexOf(const CObList& list, const CObject* pObject) {
    INT_PTR nIndex = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr; ++nIndex)
        if (list.GetNext(pos) == pObject) return nIndex;
    // Not -1: passed on to InsertAtIndex, this result appends.
    return list.GetCount();
}

INT_PTR IndexOfPosition(const CObList& list, POSITION position) {
    if (position == nullptr) return -1;
    INT_PTR nIndex = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr; ++nIndex) {
        // The given position is only compared, never followed, so a foreign one just runs the walk
        // to its end.
        if (pos == position) return nIndex;
        list.GetNext(pos);
    }
    return -1;
}

CObject* FindFirst(const CObList& list, const void* pProbe, ZelListPredicate pfnPredicate) {
    if (pfnPredicate == nullptr) return nullptr;
    return FindFirstWhere(list, [&](const CObject* pElement) { return pfnPredicate(pElement, pProbe) != FALSE; });
}

BOOL ContainsString(const CStringList& list, const char* lpszText, BOOL bCaseSensitive) {
    const CString text(lpszText);
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        if (StringsMatch(list.GetNext(pos), text, bCaseSensitive)) return TRUE;
    return FALSE;
}
