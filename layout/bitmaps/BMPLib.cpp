#include "BMPLib.h"

#include "BMPEntry.h"
#include "CArchive.h"
#include "Exceptions.h"
#include "MFCArchive.h"

#include <vector>

IMPLEMENT_SERIAL(BMPLib, ZelObject, 0)

BMPLib::BMPLib() = default;

BMPLib::~BMPLib() {
    // Deleted as CObjects, so that whatever a damaged file put into the list
    // is still freed soundly (never the library itself).
    while (!m_entries.IsEmpty()) {
        CObject* pEntry = m_entries.RemoveHead();
        if (pEntry != this) delete pEntry;
    }
}

BMPEntry* BMPLib::GetEntry(int nIndex) const {
    POSITION pos = m_entries.FindIndex(nIndex);
    return pos != nullptr ? static_cast<BMPEntry*>(m_entries.GetAt(pos)) : nullptr;
}

BOOL BMPLib::Contains(const BMPEntry* pEntry) const {
    return pEntry != nullptr && m_entries.Find(const_cast<BMPEntry*>(pEntry)) != nullptr;
}

BMPEntry* BMPLib::AddEntry(DibBlockPtr pBitmap, BOOL bStored, const AtRepBMP* pOwner, const CString& name,
                           LONG nRowKey) {
    if (!bStored && pOwner != nullptr) {
        for (POSITION pos = m_entries.GetHeadPosition(); pos != nullptr;) {
            auto* pEntry = static_cast<BMPEntry*>(m_entries.GetNext(pos));
            if (pEntry->Matches(pOwner, name)) {
                pEntry->AddUse();
                return pEntry;  // the bitmap given goes with pBitmap
            }
        }
    }
    auto* pEntry = new BMPEntry(std::move(pBitmap), bStored, pOwner, name, nRowKey);
    try {
        m_entries.AddTail(pEntry);
    } catch (CMemoryException&) {
        delete pEntry;
        return nullptr;
    }
    return pEntry;
}

void BMPLib::DeleteEntry(BMPEntry* pEntry) {
    if (POSITION pos = m_entries.Find(pEntry)) m_entries.RemoveAt(pos);
    delete pEntry;
}

void BMPLib::ReleaseEntry(BMPEntry* pEntry) {
    if (pEntry == nullptr || pEntry->HasHolders() || pEntry->IsStored()) return;
    if (pEntry->GetUseCount() != 1) {
        pEntry->RemoveUse();
        return;
    }
    DeleteEntry(pEntry);
}

void BMPLib::RemoveHolder(const CFile* pHolder) {
    for (POSITION pos = m_entries.GetHeadPosition(); pos != nullptr;) {
        auto* pEntry = static_cast<BMPEntry*>(m_entries.GetNext(pos));
        if (pEntry->RemoveHolder(pHolder)) DeleteEntry(pEntry);  // pos is already past it
    }
}

void BMPLib::AddExistingEntry(BMPEntry* pEntry) {
    if (pEntry == nullptr || Contains(pEntry)) return;
    try {
        m_entries.AddTail(pEntry);
    } catch (CMemoryException&) {
        delete pEntry;
    }
}

void BMPLib::BuildPalette(IBitmapPaletteView* pActiveView) {
    m_pPalette.reset();
    if (!m_entries.IsEmpty()) {
        std::vector<const DibBlock*> bitmaps;
        bitmaps.reserve(static_cast<size_t>(m_entries.GetCount()));
        for (POSITION pos = m_entries.GetHeadPosition(); pos != nullptr;)
            bitmaps.push_back(static_cast<const BMPEntry*>(m_entries.GetNext(pos))->GetBitmap());
        auto pPalette = std::make_unique<DibPalette>();
        if (BuildMergedPalette(bitmaps, *pPalette)) m_pPalette = std::move(pPalette);
    }
    if (pActiveView != nullptr) pActiveView->RealizePalette(m_pPalette.get(), TRUE);
}

void BMPLib::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        CObList stored;
        for (POSITION pos = m_entries.GetHeadPosition(); pos != nullptr;) {
            CObject* pEntry = m_entries.GetNext(pos);
            if (static_cast<const BMPEntry*>(pEntry)->IsStored()) stored.AddTail(pEntry);
        }
        SerializeObList(ar, stored);
        return;
    }
    // The library owns what it reads. A null or a record of another class
    // is a damaged file: such elements are taken out, so that the list holds
    // entries only, and the read is refused. What the list's own records
    // made is freed; an object read before them (the library itself, in a
    // stream that lists it inside itself) is not the list's to free.
    const size_t nMark = ar.GetLoadMark();
    SerializeObList(ar, m_entries, TRUE);
    BOOL bDamaged = FALSE;
    for (POSITION pos = m_entries.GetHeadPosition(); pos != nullptr;) {
        const POSITION at = pos;
        CObject* pEntry = m_entries.GetNext(pos);
        if (pEntry == nullptr || !pEntry->IsKindOf(RUNTIME_CLASS(BMPEntry))) {
            m_entries.RemoveAt(at);
            bDamaged = TRUE;
            if (pEntry != this && ar.IsLoadedSince(nMark, pEntry)) {
                ar.ForgetObject(pEntry);
                delete pEntry;
            }
        }
    }
    if (bDamaged) AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
}
