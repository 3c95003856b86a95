// The persistent-object root.
#include "ZelObject.h"

#include "MFCArchive.h"

IMPLEMENT_DYNAMIC(ZelObject, CObject)

void ZelObject::DoSerialize(CArchive& ar) {
    // Objects of this system persist only through MFCArchive; a plain
    // framework archive gets nothing.
    if (auto* pArchive = dynamic_cast<MFCArchive*>(&ar)) Serialize(*pArchive);
}

void ZelObject::Serialize(MFCArchive& ar) {
    if (ar.IsLoading()) AddRef();
}

size_t ZelObject::GetMemorySize() const {
    int nSize = GetRuntimeClass()->m_nObjectSize;
    return nSize > 0 ? static_cast<size_t>(nSize) : 0;
}

ULONG ZelObject::AddRef() {
    return ++m_nRefCount;
}

ULONG ZelObject::Release() {
    if (m_nRefCount <= 1) {
        delete this;
        return 0;
    }
    return --m_nRefCount;
}

HRESULT ZelObject::QueryInterface(REFIID riid, void** ppvObject) {
    (void)riid;
    if (ppvObject != nullptr) *ppvObject = nullptr;
    return E_NOINTERFACE;
}
