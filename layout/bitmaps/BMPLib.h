// The bitmap library of a report: the store of DIBs that the report's
// picture objects and their instances share (see BMPEntry.h), and one colour
// palette made from all of them for palette devices.
//
// The library owns its entries and its palette. It is owned by the report
// frame and read and written with it. User-interface thread only.
#pragma once

#include "CollLists.h"
#include "ZelObject.h"
#include "platform/gdi/bitmap/DibPalette.h"

#include <memory>

class AtRepBMP;
class BMPEntry;
class CFile;
class MFCArchive;

// The view that shows the report, as the library sees it when its palette
// changes: the view realises the palette in the foreground.
class IBitmapPaletteView {
public:
    virtual ~IBitmapPaletteView() = default;
    virtual void RealizePalette(const DibPalette* pPalette, BOOL bForeground) = 0;
};

class BMPLib : public ZelObject {
    DECLARE_SERIAL(BMPLib)
public:
    BMPLib();
    ~BMPLib() override;
    BMPLib(const BMPLib&) = delete;
    BMPLib& operator=(const BMPLib&) = delete;

    // The entry that now holds the bitmap. A transient request with an owner
    // shares the first transient entry of the same owner and name: that
    // entry gains a use and the bitmap given is dropped. Otherwise a new
    // entry with use count 1 is appended.
    BMPEntry* AddEntry(DibBlockPtr pBitmap, BOOL bStored, const AtRepBMP* pOwner, const CString& name,
                       LONG nRowKey);
    // Gives back one use. An entry that undo snapshots hold, or that is
    // stored, stays as it is; one whose last use this was is removed and
    // deleted with its bitmap.
    void ReleaseEntry(BMPEntry* pEntry);
    // The undo snapshot whose memory file this is has gone: no entry lists it
    // any more, and entries left without holders and without uses are
    // deleted.
    void RemoveHolder(const CFile* pHolder);
    // After reading: appends the entry of a picture that the stored list
    // lacked (a report whose picture kept an entry that was not written).
    void AddExistingEntry(BMPEntry* pEntry);

    // Replaces the palette by one merged from the bitmaps of all entries (in
    // list order, most frequent colours first, at most 256); no palette when
    // no entry has a colour table. The view, when one is given, then
    // realises the palette (null or not) in the foreground.
    void BuildPalette(IBitmapPaletteView* pActiveView);
    const DibPalette* GetPalette() const { return m_pPalette.get(); }

    int GetEntryCount() const { return static_cast<int>(m_entries.GetCount()); }
    BMPEntry* GetEntry(int nIndex) const;
    BOOL Contains(const BMPEntry* pEntry) const;

    // The entries that are stored (IsStored), as an object list; reading
    // appends the list read to the entries and refuses (badClass) a list
    // with anything else in it. Read the library as an owned object
    // (ReadTypedOwnedObject), as its owner does.
    void Serialize(MFCArchive& ar) override;

private:
    // Unlinks the entry and deletes it.
    void DeleteEntry(BMPEntry* pEntry);

    std::unique_ptr<DibPalette> m_pPalette;
    CObList m_entries;  // of BMPEntry, owned
};
