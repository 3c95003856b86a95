// Helpers for the object lists that report objects own (conditional
// formats, default-format entries): deleting elements, and reading a list
// whose elements must all be of one kind, where a failed read frees what it
// read and leaves the owner's list untouched.
#pragma once

#include "CollLists.h"
#include "MFCArchive.h"

// The largest width or height of an object, in tenths of a millimetre
// (100 m): far beyond any layout, and small enough that the positions laid
// out from such sizes stay inside the coordinates' range. A larger one
// comes from a damaged file.
constexpr LONG kMaxObjectExtent = 1000000;

// Refuses a damaged stream with the archive's error.
[[noreturn]] inline void RefuseDamagedStream(MFCArchive& ar, int nCause) {
    AfxThrowArchiveException(nCause, ar.GetArchive().m_strFileName);
}

// A reader that refuses what it read frees an object that a record made
// since its mark and that nobody claimed (a query column that the query
// later in the stream would have listed): nothing read before can hold it.
inline void FreeUnclaimedSince(MFCArchive& ar, size_t nMark, CObject* pObject) noexcept {
    if (pObject == nullptr || !ar.IsLoadedSince(nMark, pObject) || ar.IsClaimed(pObject)) return;
    ar.ForgetObject(pObject);
    delete pObject;
}

// Deletes every element and empties the list.
inline void DeleteListObjects(CObList& list) {
    while (!list.IsEmpty()) delete list.RemoveHead();
}

// Removes and deletes the elements for which pred answers true.
template <class Pred>
void DeleteListObjectsWhere(CObList& list, Pred pred) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        POSITION at = pos;
        CObject* pObject = list.GetNext(pos);
        if (pred(pObject)) {
            list.RemoveAt(at);
            delete pObject;
        }
    }
}

// A list being read: its elements are deleted with it unless they were
// moved to their owner.
struct ReadObList {
    CObList list{10};
    ReadObList() = default;
    ReadObList(const ReadObList&) = delete;
    ReadObList& operator=(const ReadObList&) = delete;
    ~ReadObList() { DeleteListObjects(list); }

    // Reads a count and the owned elements; refuses (badClass) an element
    // that accepts does not take.
    template <class Accepts>
    void Read(MFCArchive& ar, Accepts accepts) {
        SerializeObList(ar, list, TRUE);
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            if (!accepts(list.GetNext(pos))) RefuseDamagedStream(ar, CArchiveException::badClass);
    }
    // The elements replace those of the owner's list (deleted).
    void MoveTo(CObList& target) {
        DeleteListObjects(target);
        target.AddTail(&list);
        list.RemoveAll();
    }
};
