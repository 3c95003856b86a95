#include "BMPEntry.h"

#include "BuildGates.h"
#include "MFCArchive.h"
#include "platform/gdi/bitmap/DibFile.h"

#include <algorithm>

IMPLEMENT_SERIAL(BMPEntry, ZelObject, 0)

namespace {

// A block that passes CheckDib, else none: the entry never hands out bytes
// whose header claims more than they hold, nor a bitmap without pixels.
DibBlockPtr CheckedBitmap(DibBlockPtr pBitmap) {
    if (pBitmap != nullptr && CheckDib(*pBitmap) != DibCheck::ok) pBitmap.reset();
    return pBitmap;
}

}  // namespace

BMPEntry::BMPEntry() = default;

BMPEntry::BMPEntry(DibBlockPtr pBitmap, BOOL bStored, const AtRepBMP* pOwner, const CString& name, LONG nRowKey)
    : m_pBitmap(CheckedBitmap(std::move(pBitmap))),
      m_bStored(bStored),
      m_pOwner(pOwner),
      m_nRowKey(nRowKey),
      m_name(name) {}

BMPEntry::~BMPEntry() = default;

void BMPEntry::AddHolder(const CFile* pHolder) { m_holders.push_back(pHolder); }

BOOL BMPEntry::RemoveHolder(const CFile* pHolder) {
    std::erase(m_holders, pHolder);
    return m_holders.empty() && m_nUseCount == 0;
}

BOOL BMPEntry::Matches(const AtRepBMP* pOwner, const CString& name) const {
    return !m_bStored && m_pOwner == pOwner && m_name == name;
}

void BMPEntry::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        // Brings the image-size field of an uncompressed bitmap up to date,
        // so that the stored header describes the bytes that follow it.
        if (m_pBitmap != nullptr) GetDibByteSize(*m_pBitmap);
        StoreDib(ar.GetArchive(), m_pBitmap.get());
        // The count has 16 bits in the file; a larger one is kept as the
        // largest it can hold rather than wrapped to a small or zero count.
        ar.WriteUInt16(static_cast<UINT>(std::clamp<LONG>(m_nUseCount, 0, 0xFFFF)));
        return;
    }
    // A count beyond the bytes left or the block limit throws; bytes that do
    // not make a DIB leave the bitmap null.
    m_pBitmap = LoadDib(ar.GetArchive());
    m_nUseCount = IsFileBuildOlderThan(ar, ZEL_BUILD_BITMAP_USE_COUNT) ? 1 : static_cast<LONG>(ar.ReadUInt16());
    m_bStored = TRUE;
}

size_t BMPEntry::GetMemorySize() const {
    return ZelObject::GetMemorySize() + (m_pBitmap != nullptr ? m_pBitmap->GetSize() : 0);
}
