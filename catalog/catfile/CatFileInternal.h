// Helpers shared by the source files of CatFile.
#pragma once

#include "CString.h"
#include "Storage.h"
#include "wintypes.h"

class CObject;

// The element name of a string number.
const char* CatElementName(UINT nStringId);
// The storage access of an open mode (values above 3 count as 2).
DWORD CatAccessOfMode(int nMode);
// Releases and nulls an interface pointer.
template <class T>
void CatRelease(T*& p) {
    if (p != nullptr) {
        p->Release();
        p = nullptr;
    }
}
// Deletes a part: model objects go through their reference count, so that a
// sharer that still holds one keeps it alive.
void CatDestroyPart(CObject* pPart);
