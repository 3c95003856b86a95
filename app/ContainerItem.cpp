/*
 * Carries OLE items through a report's life without OLE: reads and writes each item's stored form,
 * copies its storage into memory and back, and draws its picture from the cached presentation
 * stream. After Serialize has given the number, LoadStorage finds the storage by it, and
 * JoinOleItems then pairs items with layout objects by the same number. Storage snapshot and
 * picture are shared pointers, and the picture also holds its snapshot, so an object pasted
 * elsewhere can still yield a full item. Pointer equality of pictures tells whether an object
 * shows its own item's picture.
 */
#include "ContainerItem.h"

#include "Exceptions.h"
#include "OleFileItem.h"
#include "layout/model/AtOleObject.h"
#include "layout/model/ReportObjectTreeIter.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

constexpr WORD kBuildLongGeometry = 15617;

// The presentation stream of an item's storage and its clipboard formats.
constexpr char kPresentationStream[] = "\002OlePres000";
constexpr DWORD kFormatMetafilePict = 3;
constexpr DWORD kFormatDib = 8;

// Reads little-endian words from a byte block, failing past its end.
class ByteReader {
public:
    // Only a reference is kept, so the vector must outlive the reader.
    explicit ByteReader(const std::vector<BYTE>& bytes) : m_bytes(bytes) {}
    bool Dword(DWORD& value) {
        // m_pos never passes the size, so this difference cannot wrap; m_pos + n in Skip could,
        // because n comes from the file.
        if (m_bytes.size() - m_pos < 4) return false;
        // The cast comes before the shift because a BYTE promotes to signed int, and a top byte of
        // 0x80 or more would reach the sign bit. Bytes 08 00 00 00 give 8.
        value = static_cast<DWORD>(m_bytes[m_pos]) | static_cast<DWORD>(m_bytes[m_pos + 1]) << 8 |
                static_cast<DWORD>(m_bytes[m_pos + 2]) << 16 | static_cast<DWORD>(m_bytes[m_pos + 3]) << 24;
        m_pos += 4;
        return true;
    }
    bool Skip(size_t n) {
        if (m_bytes.size() - m_pos < n) return false;
        m_pos += n;
        return true;
    }
    size_t Remaining() const { return m_bytes.size() - m_pos; }
    const BYTE* Here() const { return m_bytes.data() + m_pos; }

private:
    const std::vector<BYTE>& m_bytes;
    size_t m_pos = 0;
};

std::shared_ptr<OleItemPicture> PictureOfKind(OleItemPicture::Kind kind) {
    auto pPicture = std::make_shared<OleItemPicture>();
    pPicture->kind = kind;
    return pPicture;
}

}  // namespace

IMPLEMENT_SERIAL(CZelCntrItem, CObject, 0)

OleItemPicturePtr ReadOleItemPicture(const StorageSnapshot& storage) {
    // A missing stream means the item simply has no cached picture; a stream that ends early means
    // damage. Callers get a picture object in either case, never null.
    const std::vector<BYTE>* pStream = storage.FindStream(kPresentationStream);
    if (pStream == nullptr) return PictureOfKind(OleItemPicture::Kind::none);
    const auto damaged = [] { return PictureOfKind(OleItemPicture::Kind::damaged); };
    ByteReader in(*pStream);
    // The clipboard format: a marker and a standard format number, a
    // registered format's name, or none.
    DWORD dwMarker = 0, dwFormat = 0;
    if (!in.Dword(dwMarker)) return damaged();
    // After either marker comes a format number. Any other non-zero marker is the byte length of a
    // format name, and zero means that no format follows.
    if (dwMarker == 0xFFFFFFFFu || dwMarker == 0xFFFFFFFEu) {
        if (!in.Dword(dwFormat)) return damaged();
    } else if (dwMarker != 0) {
        // A format by name: no picture this program draws.
        if (!in.Skip(dwMarker)) return damaged();
        return PictureOfKind(OleItemPicture::Kind::none);
    } else {
        return PictureOfKind(OleItemPicture::Kind::none);
    }
    // The target device (its size counts the size word itself).
    DWORD dwDeviceSize = 0;
    // The lower bound of 4 keeps dwDeviceSize - 4 from wrapping. A size of exactly 4 means no
    // device data: Skip(0) succeeds and reading goes on.
    if (!in.Dword(dwDeviceSize) || dwDeviceSize < 4 || !in.Skip(dwDeviceSize - 4)) return damaged();
    DWORD dwAspect = 0, dwIndex = 0, dwAdvise = 0, dwReserved = 0, dwWidth = 0, dwHeight = 0, dwSize = 0;
    // Evaluation stops at the first failed read, so dwSize is compared with the remaining bytes
    // only once it has been read. That comparison keeps the two range copies below inside the
    // stream.
    if (!in.Dword(dwAspect) || !in.Dword(dwIndex) || !in.Dword(dwAdvise) || !in.Dword(dwReserved) ||
        !in.Dword(dwWidth) || !in.Dword(dwHeight) || !in.Dword(dwSize) || dwSize > in.Remaining())
        return damaged();
    auto pPicture = std::make_shared<OleItemPicture>();
    pPicture->himetric = SIZE{static_cast<LONG>(dwWidth), static_cast<LONG>(dwHeight)};
    if (dwFormat == kFormatDib) {
        pPicture->dib = DibBlock(std::vector<BYTE>(in.Here(), in.Here() + dwSize));
        pPicture->kind = CheckDib(pPicture->dib) == DibCheck::ok ? OleItemPicture::Kind::dib
                                                                   : OleItemPicture::Kind::damaged;
    } else if (dwFormat == kFormatMetafilePict) {
        pPicture->kind = OleItemPicture::Kind::metafile;
        pPicture->metafile.assign(in.Here(), in.Here() + dwSize);
    } else {
        // Another standard format is not damage: the picture keeps its dimensions but has nothing
        // to draw.
        pPicture->kind = OleItemPicture::Kind::none;
    }
    return pPicture;
}

// wBuild matters only when loading; storing writes the 32-bit form whatever the build. The order
// of the fields is the file format, so both branches must keep it.
void CZelCntrItem::Serialize(CArchive& ar, WORD wBuild) {
    if (ar.IsStoring()) {
        ar << m_dwItemNumber << m_dwDrawAspect;
        ar << static_cast<LONG>(m_rect.left) << static_cast<LONG>(m_rect.top) << static_cast<LONG>(m_rect.right)
           << static_cast<LONG>(m_rect.bottom);
        ar << static_cast<LONG>(m_extent.cx) << static_cast<LONG>(m_extent.cy);
        return;
    }
    ar >> m_dwItemNumber >> m_dwDrawAspect;
    if (wBuild < kBuildLongGeometry) {
        // The words are unsigned, so an old file's coordinates load as 0 to 65535 and never as
        // negative values.
        WORD w[6] = {};
        for (WORD& word : w) ar >> word;
        m_rect = RECT{w[0], w[1], w[2], w[3]};
        m_extent = SIZE{w[4], w[5]};
    } else {
        LONG l[6] = {};
        for (LONG& value : l) ar >> value;
        m_rect = RECT{l[0], l[1], l[2], l[3]};
        m_extent = SIZE{l[4], l[5]};
    }
    // An extent of zero both ways means that no size was ever set; SetSize clears the flag. One
    // zero side alone does not count as pending.
    m_bSizePending = m_extent.cx == 0 && m_extent.cy == 0;
}

CString CZelCntrItem::GetStorageName(DWORD dwItemNumber) {
    CString name;
    name.Format("Embedding %lu", static_cast<unsigned long>(dwItemNumber));
    return name;
}

// Needs the item number, which Serialize or the constructor sets. Each path ends with a non-null
// storage and picture, so later code need not test for a failed load.
void CZelCntrItem::LoadStorage(IStorage* pRoot) {
    auto pStorage = std::make_shared<StorageSnapshot>();
    // Set even when opening fails, so that SaveStorage can tell an item whose load was tried from
    // one never loaded.
    m_bStorageLoaded = TRUE;
    IStorage* pItem = nullptr;
    const CString name = GetStorageName(m_dwItemNumber);
    std::shared_ptr<OleItemPicture> pPicture;
    if (pRoot == nullptr ||
        FAILED(pRoot->OpenStorage(name.GetString(), nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, nullptr, 0, &pItem)) ||
        pItem == nullptr) {
        pStorage->bComplete = false;
        pPicture = PictureOfKind(OleItemPicture::Kind::damaged);
    } else {
        ReadStorageSnapshot(pItem, *pStorage);
        pItem->Release();
        // A file this program linked shows the file as it is now; the
        // report's next save keeps the new picture.
        if (pStorage->bComplete) {
            if (std::shared_ptr<StorageSnapshot> pNow = RefreshLinkedOleFileItem(*pStorage)) pStorage = std::move(pNow);
        }
        // The picture is copied into an object of its own because its pItemStorage is still to be
        // filled in below, before it is shared.
        pPicture = std::make_shared<OleItemPicture>(*ReadOleItemPicture(*pStorage));
        // What could be read of a damaged storage is kept and saved, but
        // the item says that it is damaged unless its picture stands.
        if (!pStorage->bComplete && pPicture->kind != OleItemPicture::Kind::dib)
            pPicture = PictureOfKind(OleItemPicture::Kind::damaged);
    }
    // Must come before the move on the next line, which empties pStorage. This link is what
    // CopyForObject later takes the storage from.
    pPicture->pItemStorage = pStorage;
    m_pStorage = std::move(pStorage);
    m_pPicture = std::move(pPicture);
    if (m_pOwner != nullptr) m_pOwner->SetItemPicture(m_pPicture);
}

HRESULT CZelCntrItem::SaveStorage(IStorage* pRoot) const {
    if (pRoot == nullptr) return E_POINTER;
    // An item whose storage was never read leaves the root's as it is.
    if (!m_bStorageLoaded) return S_OK;
    const CString name = GetStorageName(m_dwItemNumber);
    // The result is ignored, since the element may not exist yet. Removing it first keeps old
    // streams from surviving beside the new ones.
    pRoot->DestroyElement(name.GetString());
    // An item whose storage was not there (a damaged file) gets none.
    if (m_pStorage->elements.empty() && !m_pStorage->bComplete) return S_OK;
    IStorage* pItem = nullptr;
    HRESULT hr = pRoot->CreateStorage(name.GetString(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0,
                                      &pItem);
    if (FAILED(hr) || pItem == nullptr) return FAILED(hr) ? hr : E_FAIL;
    hr = WriteStorageSnapshot(*m_pStorage, pItem);
    // Commits the item's storage only; committing the root is left to the caller.
    if (SUCCEEDED(hr)) hr = pItem->Commit(STGC_DEFAULT);
    pItem->Release();
    return hr;
}

SIZE CZelCntrItem::SetSize(const RECT& layoutRect) {
    m_rect = layoutRect;
    // A rectangle 250 by 100 units large gives an extent of 2500 by 1000.
    m_extent = SIZE{(layoutRect.right - layoutRect.left) * 10, (layoutRect.bottom - layoutRect.top) * 10};
    m_bSizePending = FALSE;
    return m_extent;
}

void CZelCntrItem::SyncOwnerSize() {
    // An extent of 1239 by 500 gives the owner 123 by 50, so a size that did not come from SetSize
    // can lose its last digit.
    if (m_pOwner != nullptr) m_pOwner->SetSize(SIZE{m_extent.cx / 10, m_extent.cy / 10});
}

// The new item shares the snapshot and picture instead of duplicating them, which works because
// neither changes once read. It counts as loaded, so the next SaveStorage writes it under the new
// number.
std::shared_ptr<CZelCntrItem> CZelCntrItem::CopyForObject(const OleItemPicturePtr& pPicture, DWORD dwItemNumber,
                                                         const RECT& layoutRect) {
    if (pPicture == nullptr || pPicture->pItemStorage == nullptr) return nullptr;
    auto pItem = std::make_shared<CZelCntrItem>(dwItemNumber);
    pItem->m_pStorage = pPicture->pItemStorage;
    pItem->m_bStorageLoaded = TRUE;
    pItem->m_pPicture = pPicture;
    pItem->SetSize(layoutRect);
    return pItem;
}

// Passing null only forgets the owner; the former owner keeps the picture it shows.
void CZelCntrItem::SetOwner(AtOleObject* pOwner) {
    m_pOwner = pOwner;
    if (pOwner != nullptr) pOwner->SetItemPicture(m_pPicture);
}

void JoinOleItems(AtRepObj* pReport, const std::vector<std::shared_ptr<CZelCntrItem>>& items) {
    std::map<DWORD, CZelCntrItem*> byNumber;
    for (const auto& pItem : items) {
        // Clears pairings from an earlier join. The owner test below relies on it, and pointers to
        // objects of a replaced layout must not stay behind.
        pItem->SetOwner(nullptr);
        // emplace keeps the first item of a number; a later duplicate stays without an owner.
        byNumber.emplace(pItem->GetItemNumber(), pItem.get());
    }
    PreOrderReportObjectIter it(pReport);
    for (it.First(); !it.IsDone(); it.Next()) {
        auto* pObject = dynamic_cast<AtOleObject*>(it.CurrentItem());
        if (pObject == nullptr) continue;
        auto found = byNumber.find(pObject->GetItemNumber());
        // The first object in tree order gets the item. A further object with the same number
        // falls through both branches and keeps the picture it has.
        if (found != byNumber.end() && found->second->GetOwner() == nullptr)
            found->second->SetOwner(pObject);
        else if (found == byNumber.end())
            pObject->SetItemPicture(nullptr);
    }
}

void TakeInCopiedOleItems(AtRepObj* pReport, std::vector<std::shared_ptr<CZelCntrItem>>& items) {
    std::map<DWORD, CZelCntrItem*> byNumber;
    DWORD dwLast = 0;
    for (const auto& pItem : items) {
        byNumber.emplace(pItem->GetItemNumber(), pItem.get());
        dwLast = std::max(dwLast, pItem->GetItemNumber());
    }
    // Copies are gathered first and numbered afterwards, because dwLast is final only when the
    // whole tree has been walked. With items 1 and 3 and a pasted object numbered 5, the new item
    // gets 6.
    std::vector<AtOleObject*> copied;
    PreOrderReportObjectIter it(pReport);
    for (it.First(); !it.IsDone(); it.Next()) {
        auto* pObject = dynamic_cast<AtOleObject*>(it.CurrentItem());
        if (pObject == nullptr) continue;
        dwLast = std::max(dwLast, pObject->GetItemNumber());
        const auto found = byNumber.find(pObject->GetItemNumber());
        // Its own item, or a copy of one of this report's objects.
        if (found != byNumber.end() && found->second->GetPicture() == pObject->GetItemPicture()) continue;
        if (pObject->GetItemPicture() != nullptr && pObject->GetItemPicture()->pItemStorage != nullptr)
            copied.push_back(pObject);
    }
    for (AtOleObject* pObject : copied) {
        const SIZE size = pObject->GetSize();
        // Never null here, as the loop above took only objects whose picture carries a storage.
        // The rectangle starts at the origin and gives just the size.
        auto pItem = CZelCntrItem::CopyForObject(pObject->GetItemPicture(), ++dwLast, RECT{0, 0, size.cx, size.cy});
        pObject->SetItemNumber(pItem->GetItemNumber());
        pItem->SetOwner(pObject);
        items.push_back(std::move(pItem));
    }
}

void CZelCntrItem::ReplaceStorage(std::shared_ptr<const StorageSnapshot> pStorage) {
    // Read before pStorage is moved from in the next line.
    m_pPicture = PictureOfItemStorage(pStorage);
    m_pStorage = std::move(pStorage);
    m_bStorageLoaded = TRUE;
    if (m_pOwner != nullptr) m_pOwner->SetItemPicture(m_pPicture);
}

BOOL RefreshLinkedOleItems(AtRepObj* pReport, const std::vector<std::shared_ptr<CZelCntrItem>>& items) {
    BOOL bChanged = FALSE;
    PreOrderReportObjectIter it(pReport);
    for (it.First(); !it.IsDone(); it.Next()) {
        auto* pObject = dynamic_cast<AtOleObject*>(it.CurrentItem());
        if (pObject == nullptr || pObject->GetItemPicture() == nullptr) continue;
        // A copy of the pointer, not a reference: the object's picture is replaced below, while
        // pOld is still needed to find the item.
        const OleItemPicturePtr pOld = pObject->GetItemPicture();
        if (pOld->pItemStorage == nullptr) continue;
        std::shared_ptr<StorageSnapshot> pNow = RefreshLinkedOleFileItem(*pOld->pItemStorage);
        if (pNow == nullptr) continue;
        bChanged = TRUE;
        CZelCntrItem* pItem = nullptr;
        // The item must both own this object and show the old picture. An object that merely
        // shares the picture gets the new one directly, without touching the item.
        for (const auto& pCandidate : items)
            if (pCandidate->GetOwner() == pObject && pCandidate->GetPicture() == pOld) pItem = pCandidate.get();
        if (pItem != nullptr) pItem->ReplaceStorage(std::move(pNow));
        else pObject->SetItemPicture(PictureOfItemStorage(std::move(pNow)));
    }
    return bChanged;
}
