// Copies of persistent objects through archives: the object is written to a
// memory stream through MFCArchive and read back.
//
//   Clone          a new deep copy of an object (a plain list: CloneList);
//   CloneList      a new CObList with a copy of each element, in order;
//   CloneMembers   copies one object's persistent members into another,
//                  existing object (which gains one reference, as every
//                  load does);
//   CloneThroughArchive  the one road all of them take.
//
// The caller names an archive mode (ArchiveMode.h; 2 to 11 for in-memory
// copies) and a metadata reference mode; serializers read both to decide
// which members are copied, which are shared as raw pointers and which are
// left out. For the whole copy, and for nothing else, the two modes are the
// copy's, GetCloneSource answers the object being copied and
// IsCloneInProgress answers TRUE. Afterwards every one of these values is
// back as it was, whether the copy succeeded, failed or threw.
//
// Streams: the outermost copy uses the application's shared copy stream
// (SharedCloneStream.h), rewound before and after; a copy started while
// another is in progress (a serializer copying something while its own
// object is being copied) makes a memory stream of its own and frees it, so
// it never disturbs the bytes of the copy around it.
//
// Failures: every framework exception (archive errors, memory, the user
// exception after a loss-of-data message, ZelArchiveException) and every
// standard exception raised while storing or loading is caught: the archive
// is abandoned, the stream's contents are given up, and the answer is null
// or FALSE. Clone and CloneMembers write one line to the support log for a
// failed attempt and try once more; the second failure gives up quietly.
//
// Ownership: what Clone and CloneList answer belongs to the caller (a list
// together with its elements and nested lists).
//
// Threading: any thread may copy. The copy in progress, its source, the
// archive and meta-reference modes and the shared clone stream are per
// thread; the clone-log handler is set once at start-up.
#pragma once

#include "CObject.h"
#include "wintypes.h"

class CObList;

// A deep copy; null for null and when both attempts fail. A CObList (or a
// class derived from it that does not persist itself, such as CStack or
// CPriorityList) gives CloneList of it; the associative list CAssocList,
// which persists itself, is copied as an object of its own class.
CObject* Clone(const CObject* pObject, int nArchiveMode, int nMetaRefMode = 0);

// A new CObList (block size 10) holding, for each element in order, the
// CloneList of an element that is itself a list and the Clone of any other
// element (null for an element that could not be copied, and for null).
// Null for a null list.
CObList* CloneList(const CObList* pList, int nArchiveMode, int nMetaRefMode = 0);

// Copies the source's persistent members into pTarget. FALSE when either is
// null or both attempts fail. pTarget must read what the source writes (an
// object of the source's class, or of a class derived from it).
BOOL CloneMembers(const CObject* pSource, CObject* pTarget, int nArchiveMode, int nMetaRefMode = 0);

// One attempt, without log or retry. With pTarget null the whole object
// record is written and read back, and pTarget receives the new object;
// otherwise only the source's members are written and pTarget reads them.
// FALSE for a null source and on any failure (pTarget is then unchanged).
BOOL CloneThroughArchive(const CObject* pSource, CObject*& pTarget, int nArchiveMode, int nMetaRefMode = 0);

// The object whose copy is in progress (the innermost one); null outside
// copies.
const CObject* GetCloneSource();
// TRUE while a copy is in progress.
BOOL IsCloneInProgress();

// Typed form of Clone (a copy has the class of its source).
template <class T>
T* CloneAs(const T* pObject, int nArchiveMode, int nMetaRefMode = 0) {
    return static_cast<T*>(Clone(pObject, nArchiveMode, nMetaRefMode));
}

// Where the failure lines of Clone and CloneMembers go: the support log by
// default. Tests and tools may install their own; null restores the default.
// Answers the one installed before.
using ZelCloneLogHandler = void (*)(const char* lpszText);
ZelCloneLogHandler ZelSetCloneLogHandler(ZelCloneLogHandler pfnHandler);
