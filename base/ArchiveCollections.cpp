// Collections and owned lists through MFCArchive.
#include "CollArrays.h"
#include "CollLists.h"
#include "MFCArchive.h"
#include "ZelMessageHook.h"

namespace {
// Every element record takes at least this many bytes.
constexpr ULONGLONG kMinObjectRecordBytes = 2;

// Fills an array of nCount elements in steps, so that the memory taken
// never runs far ahead of the bytes actually read (the file may not be able
// to tell its length in advance).
template <class Array, class ReadOne>
void LoadArrayInSteps(Array& array, DWORD_PTR nCount, ReadOne readOne) {
    array.SetSize(0);
    const INT_PTR nTotal = static_cast<INT_PTR>(nCount);
    INT_PTR nDone = 0;
    while (nDone < nTotal) {
        INT_PTR nStep = nDone < 1024 ? 1024 : nDone;
        if (nStep > nTotal - nDone) nStep = nTotal - nDone;
        array.SetSize(nDone + nStep);
        for (INT_PTR i = nDone; i < nDone + nStep; ++i) readOne(array.ElementAt(i));
        nDone += nStep;
    }
}
}  // namespace

void SerializeObList(MFCArchive& ar, CObList& list, BOOL bElementsOwned, const CRuntimeClass* pKind) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(list.GetCount()));
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) ar.WriteObject(list.GetNext(pos));
        return;
    }
    DWORD_PTR nCount = ar.ReadCount();
    ar.CheckBytesLeft(nCount * kMinObjectRecordBytes);
    for (DWORD_PTR i = 0; i < nCount; ++i) {
        CObject* pElement = bElementsOwned ? ar.ReadOwnedObject(pKind) : ar.ReadObjectOfKind(pKind);
        if (pElement == nullptr && pKind != nullptr) AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
        list.AddTail(pElement);
    }
}

void SerializeCountedObList(MFCArchive& ar, CObList& list, const CRuntimeClass* pKind) {
    if (ar.IsStoring()) {
        SerializeObList(ar, list);
        return;
    }
    DWORD_PTR nCount = ar.ReadCount();
    ar.CheckBytesLeft(nCount * kMinObjectRecordBytes);
    for (DWORD_PTR i = 0; i < nCount; ++i) list.AddTail(ar.ReadCountedObject(pKind));
}

void SerializeObArray(MFCArchive& ar, CObArray& array) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(array.GetSize()));
        for (INT_PTR i = 0; i < array.GetSize(); ++i) ar.WriteObject(array.GetAt(i));
        return;
    }
    DWORD_PTR nCount = ar.ReadCount();
    ar.CheckBytesLeft(nCount * kMinObjectRecordBytes);
    LoadArrayInSteps(array, nCount, [&ar](CObject*& pOb) { pOb = ar.ReadObject(nullptr); });
}

void SerializeUIntArray(MFCArchive& ar, CUIntArray& array) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(array.GetSize()));
        for (INT_PTR i = 0; i < array.GetSize(); ++i) ar.WriteDWord(static_cast<DWORD>(array.GetAt(i)));
        return;
    }
    DWORD_PTR nCount = ar.ReadCount();
    ar.CheckBytesLeft(nCount * sizeof(DWORD));
    LoadArrayInSteps(array, nCount, [&ar](UINT& n) { n = ar.ReadDWord(); });
}

void CallSerialize(MFCArchive& ar, CObject& ob) {
    ob.Serialize(ar.GetArchive());
}

void CallSerialize(MFCArchive& ar, CObject* pOb) {
    if (pOb != nullptr) CallSerialize(ar, *pOb);
}

void WriteOwnedObList(MFCArchive& ar, const CObList* pList) {
    if (pList == nullptr) {
        ar.WriteObject(nullptr);
        return;
    }
    // The class record only: the list itself takes no object index.
    ar.WriteClass(pList->GetRuntimeClass());
    SerializeObList(ar, const_cast<CObList&>(*pList));
}

void ReadOwnedObList(MFCArchive& ar, CObList*& pList, BOOL bElementsOwned, const CRuntimeClass* pKind) {
    pList = nullptr;
    DWORD obTag = 0;
    CRuntimeClass* pClass = ar.ReadClass(RUNTIME_CLASS(CObList), nullptr, &obTag);
    if (pClass == nullptr) {
        if (obTag == 0) return;  // the null record
        ZelShowMessageText("CObList pointer reference not expected", ZEL_MESSAGE_STYLE_ERROR);
        AfxThrowNotSupportedException();
    }
    // The caller owns the list from here on, also when its elements fail.
    pList = new CObList(10);
    SerializeObList(ar, *pList, bElementsOwned, pKind);
}
