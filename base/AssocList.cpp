#include "AssocList.h"

#include "MFCArchive.h"

IMPLEMENT_SERIAL(ConsCell, ZelObject, 0)
IMPLEMENT_SERIAL(CAssocList, CObList, 0)

void ConsCell::Serialize(MFCArchive& ar) {
    // No root part: a cell is owned by its list, not shared by count.
    if (ar.IsStoring()) {
        ar.WriteObject(m_pKey);
        ar.WriteDWord(m_nValue);
        return;
    }
    m_pKey = ar.ReadObject(nullptr);
    ar.ReadDWord(m_nValue);
}

CAssocList::~CAssocList() { RemoveAllCells(); }

void CAssocList::DoSerialize(CArchive& ar) {
    if (auto* pArchive = dynamic_cast<MFCArchive*>(&ar)) Serialize(*pArchive);
}

void CAssocList::Serialize(MFCArchive& ar) {
    if (ar.IsStoring()) {
        SerializeObList(ar, *this);
        return;
    }
    // The bytes of SerializeObList, read with the checks an owner needs: the
    // list deletes its cells, so each must be a cell and one that nothing
    // else in the archive owns already.
    DWORD_PTR nCount = ar.ReadCount();
    ar.CheckBytesLeft(static_cast<ULONGLONG>(nCount) * 2);
    for (DWORD_PTR i = 0; i < nCount; ++i) {
        ConsCell* pCell = ReadTypedOwnedObject<ConsCell>(ar);
        if (pCell == nullptr) AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
        AddTail(pCell);
    }
}

ConsCell* CAssocList::AddPair(CObject* pKey, LONG nValue) {
    auto* pCell = new ConsCell(pKey, nValue);
    AddHead(pCell);
    return pCell;
}

POSITION CAssocList::FindPosition(const CObject* pKey) const {
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        POSITION here = pos;
        const auto* pCell = static_cast<const ConsCell*>(GetNext(pos));
        if (pCell->GetKey() == pKey) return here;
    }
    return nullptr;
}

ConsCell* CAssocList::FindCell(const CObject* pKey) const {
    POSITION pos = FindPosition(pKey);
    return pos != nullptr ? static_cast<ConsCell*>(const_cast<CAssocList*>(this)->GetAt(pos)) : nullptr;
}

BOOL CAssocList::RemovePair(const CObject* pKey) {
    POSITION pos = FindPosition(pKey);
    if (pos == nullptr) return FALSE;
    CObject* pCell = GetAt(pos);
    RemoveAt(pos);
    delete pCell;
    return TRUE;
}

void CAssocList::RemoveAllCells() {
    while (!IsEmpty()) delete RemoveHead();
}
