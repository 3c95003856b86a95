// One bitmap of a report's bitmap library: a DIB that picture objects and
// their instances share, with the number of its users.
//
// Stored entries are the pictures the user put into the report; they are
// written with the report and read back with it. Transient entries are the
// bitmaps formatting loads from files named by a picture's path or by a query
// column's value: never written, shared by the instances that show the same
// file, gone with their last user.
//
// An entry holds only a DIB that passes CheckDib (its sizes and colour counts
// within its bytes, both sides at least one pixel): any other block, a 0 x h
// bitmap too, is no bitmap, and the entry's bitmap is null. Pictures without
// a bitmap draw their placeholder.
#pragma once

#include "CString.h"
#include "ZelObject.h"
#include "platform/gdi/bitmap/DibBlock.h"
#include "wintypes.h"

#include <vector>

class AtRepBMP;
class CFile;
class MFCArchive;

class BMPEntry : public ZelObject {
    DECLARE_SERIAL(BMPEntry)
public:
    // For reading: no bitmap, use count 1, no owner, row key 0.
    BMPEntry();
    // A new entry with use count 1. pOwner (not owned) is the picture that
    // made a transient entry for a query column, with the column value that
    // named the file; null and empty for other entries.
    BMPEntry(DibBlockPtr pBitmap, BOOL bStored, const AtRepBMP* pOwner, const CString& name, LONG nRowKey);
    ~BMPEntry() override;
    BMPEntry(const BMPEntry&) = delete;
    BMPEntry& operator=(const BMPEntry&) = delete;

    // The DIB, or null (not read, damaged, or without pixels).
    const DibBlock* GetBitmap() const { return m_pBitmap.get(); }

    LONG GetUseCount() const { return m_nUseCount; }
    void AddUse() { ++m_nUseCount; }
    // One use fewer; never below 0 (a count read as 0 from a file stays 0).
    void RemoveUse() {
        if (m_nUseCount > 0) --m_nUseCount;
    }

    // Holders are the memory files of undo snapshots whose archived
    // instances refer to this entry (not owned). One holder may be listed
    // more than once.
    void AddHolder(const CFile* pHolder);
    // Removes every occurrence of the holder; TRUE when no holders remain
    // and no use is left.
    BOOL RemoveHolder(const CFile* pHolder);
    BOOL HasHolders() const { return !m_holders.empty(); }

    // TRUE for a transient entry of that owner whose name is the same text
    // (case-sensitive).
    BOOL Matches(const AtRepBMP* pOwner, const CString& name) const;
    // TRUE for an entry that is written with the report: stored, and in use.
    BOOL IsStored() const { return m_bStored && m_nUseCount > 0; }

    const AtRepBMP* GetOwner() const { return m_pOwner; }
    const CString& GetName() const { return m_name; }
    LONG GetRowKey() const { return m_nRowKey; }

    // The byte count and the DIB (its image-size field brought up to date
    // for an uncompressed bitmap), then the use count as 16 bits. Reports
    // older than build 15159 have no use count (it reads as 1). Every entry
    // read is stored.
    void Serialize(MFCArchive& ar) override;
    size_t GetMemorySize() const override;

private:
    DibBlockPtr m_pBitmap;
    BOOL m_bStored = FALSE;
    LONG m_nUseCount = 1;
    const AtRepBMP* m_pOwner = nullptr;
    LONG m_nRowKey = 0;
    CString m_name;
    std::vector<const CFile*> m_holders;
};
