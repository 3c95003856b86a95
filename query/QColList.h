// Walks over lists of query columns (framework object lists whose elements
// are AtQCol). Null elements are skipped.
#pragma once

#include "AtQCol.h"
#include "CollLists.h"

// Calls fn(AtQCol*) for every column in list order.
template <class Fn>
void ForEachQCol(const CObList& list, Fn&& fn) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        if (auto* pColumn = static_cast<AtQCol*>(list.GetNext(pos))) fn(pColumn);
    }
}

// The first column for which test(AtQCol*) holds, or null.
template <class Test>
AtQCol* FindQCol(const CObList& list, Test&& test) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(list.GetNext(pos));
        if (pColumn != nullptr && test(pColumn)) return pColumn;
    }
    return nullptr;
}

// TRUE when the list holds the object.
inline BOOL ListContains(const CObList& list, const CObject* pObject) {
    return list.Find(const_cast<CObject*>(pObject)) != nullptr;
}

// Appends the object unless the list holds it.
inline void AddUnique(CObList& list, CObject* pObject) {
    if (!ListContains(list, pObject)) list.AddTail(pObject);
}
