// CZelCntrItem: one OLE item of a report document, kept without OLE.
//
// This system has no OLE: an item is never activated or drawn by its
// server. What a report file holds of it is kept as it was: the item's
// stored form in the contents stream (its number, drawing aspect, rectangle
// and extent) and its storage in the report's root storage (named after its
// number), copied into memory when the report is read and written back byte
// for byte when it is saved. The picture its server cached in that storage
// (the presentation stream) is what the report draws, prints and publishes.
//
// Geometry: report units are tenths of a millimetre, an item's extent is in
// hundredths of a millimetre (SetSize multiplies by 10, SyncOwnerSize
// divides, truncating).
//
// Stored form: item number and drawing aspect (32 bits each), then the
// rectangle (left, top, right, bottom) and extent (cx, cy) as signed 32-bit
// values; files of builds older than 15617 hold six unsigned 16-bit values
// in their place. The old contents layout of those files keeps each item as
// an object record of this class (its class record names CZelCntrItem,
// schema 0) followed by that stored form, which is why the item is a
// dynamically creatable object.
//
// A damaged item (its storage missing or partly unreadable, its picture
// unreadable) never stops the report: it keeps what could be read, saves
// it back, and draws a placeholder with its number.
#pragma once

#include "CArchive.h"
#include "CObject.h"
#include "CString.h"
#include "StorageInterfaces.h"
#include "StorageSnapshot.h"
#include "layout/model/OleItemPicture.h"
#include "wintypes.h"

#include <memory>
#include <vector>

class AtOleObject;
class AtRepObj;

class CZelCntrItem : public CObject {
    DECLARE_SERIAL(CZelCntrItem)
public:
    CZelCntrItem() = default;
    explicit CZelCntrItem(DWORD dwItemNumber) : m_dwItemNumber(dwItemNumber) {}

    // The stored form of a file of build wBuild (see above).
    void Serialize(CArchive& ar, WORD wBuild);
    // The build whose stored form an object record of the item holds: the
    // reader of the old contents layout sets it before the record is read
    // into the item (the layout, not the objects, decides the form).
    void SetRecordBuild(WORD wBuild) { m_wRecordBuild = wBuild; }
    void DoSerialize(CArchive& ar) override { Serialize(ar, m_wRecordBuild); }

    // The name of the item's storage in the report's root storage.
    static CString GetStorageName(DWORD dwItemNumber);

    // Copies the item's storage out of the root storage and reads its cached
    // picture; a missing or damaged storage marks the picture damaged.
    void LoadStorage(IStorage* pRoot);
    // Writes the kept storage into the root under the item's name,
    // replacing what is there. S_OK or the failure's code.
    HRESULT SaveStorage(IStorage* pRoot) const;

    // The rectangle becomes the layout rectangle (report units) and the
    // extent its size in hundredths of a millimetre; answers the extent.
    SIZE SetSize(const RECT& layoutRect);
    // The owner's size follows the extent (divided by 10, truncating).
    void SyncOwnerSize();

    // A new item of this number for an object copied from another report:
    // the storage its picture was read from, at the object's layout
    // rectangle. Null when the picture carries no storage.
    static std::shared_ptr<CZelCntrItem> CopyForObject(const OleItemPicturePtr& pPicture, DWORD dwItemNumber,
                                                        const RECT& layoutRect);

    DWORD GetItemNumber() const { return m_dwItemNumber; }
    DWORD GetDrawAspect() const { return m_dwDrawAspect; }
    const RECT& GetRect() const { return m_rect; }
    const SIZE& GetExtent() const { return m_extent; }
    BOOL IsSizePending() const { return m_bSizePending; }
    const StorageSnapshot& GetStorage() const { return *m_pStorage; }
    const OleItemPicturePtr& GetPicture() const { return m_pPicture; }
    AtOleObject* GetOwner() const { return m_pOwner; }
    // The item's storage made again (a linked file that changed): its
    // picture read from it, and shown by the owner.
    void ReplaceStorage(std::shared_ptr<const StorageSnapshot> pStorage);
    // Joins the item to its layout object, which draws the item's picture.
    void SetOwner(AtOleObject* pOwner);

private:
    DWORD m_dwItemNumber = 0;
    DWORD m_dwDrawAspect = 1;  // the content aspect
    RECT m_rect{0, 0, 0, 0};
    SIZE m_extent{0, 0};
    BOOL m_bSizePending = TRUE;
    // Shared with the picture read from it (never changed once read).
    std::shared_ptr<const StorageSnapshot> m_pStorage = std::make_shared<const StorageSnapshot>();
    BOOL m_bStorageLoaded = FALSE;
    OleItemPicturePtr m_pPicture;
    AtOleObject* m_pOwner = nullptr;  // not owned
    WORD m_wRecordBuild = 15972;      // see SetRecordBuild
};

// The item's cached picture read from its presentation stream (the stream
// an OLE server leaves in the item's storage): a bitmap, a metafile (kept,
// not played), none, or damaged when the stream cannot be read.
OleItemPicturePtr ReadOleItemPicture(const StorageSnapshot& storage);

// The OLE objects of a layout joined to the items of the same numbers (an
// object without an item keeps no picture; an item without an object keeps
// no owner).
void JoinOleItems(AtRepObj* pReport, const std::vector<std::shared_ptr<CZelCntrItem>>& items);

// Gives each OLE object of the layout that shows a picture of another
// report's item (a copy pasted here) an item of its own: a copy of that
// item's storage under a number no item of the list has. Objects that show
// their own item's picture keep it; an object whose picture carries no
// storage stays as it is.
void TakeInCopiedOleItems(AtRepObj* pReport, std::vector<std::shared_ptr<CZelCntrItem>>& items);

// The OLE objects of the layout that show files this program linked whose
// files changed since take their new pictures, and so do the items of their
// numbers (which the next save writes). TRUE when any picture changed.
BOOL RefreshLinkedOleItems(AtRepObj* pReport, const std::vector<std::shared_ptr<CZelCntrItem>>& items);
