// Runtime classes and archive forms of the framework's lists.
#include "CollLists.h"

IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CStringList, CObject, 0)

void CObList::DoSerialize(CArchive& ar) {
    CObject::DoSerialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        for (CNode* pNode = m_pNodeHead; pNode != nullptr; pNode = pNode->pNext) ar << pNode->data;
    } else {
        DWORD_PTR nCount = ar.ReadCount();
        // Every object record takes at least its 2-byte tag.
        ZelCheckStoredCount(ar, nCount, 2);
        while (nCount-- > 0) {
            CObject* pOb = nullptr;
            ar >> pOb;
            AddTail(pOb);
        }
    }
}

void CStringList::DoSerialize(CArchive& ar) {
    CObject::DoSerialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        for (CNode* pNode = m_pNodeHead; pNode != nullptr; pNode = pNode->pNext) ar << pNode->data;
    } else {
        DWORD_PTR nCount = ar.ReadCount();
        // Every string takes at least its 1-byte length.
        ZelCheckStoredCount(ar, nCount, 1);
        while (nCount-- > 0) {
            CString s;
            ar >> s;
            AddTail(s);
        }
    }
}
