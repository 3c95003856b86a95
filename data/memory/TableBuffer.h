// The fetched rows of one query run, as fixed-size row slots in virtual
// memory. Rows are numbered from 0 in fetch order. While memory and the page
// file allow, every row stays; when no further page can be had, the buffer
// turns into a ring: the oldest rows are dropped (their large values given
// back by the owner) and their slots reused for later rows.
//
// Pages hold whole slots only, so a row never straddles two pages and one
// address lookup serves a whole row. A slot's last byte is 255 once a row
// was stored in it, so that a filled slot can be told from a fresh one.
#pragma once

#include "data/memory/ResultMemorySettings.h"
#include "data/memory/VirtualMemory.h"

// The query that fills a table buffer.
class ITableBufferOwner {
public:
    virtual ~ITableBufferOwner() = default;
    // Fetches further rows until the row is held or the rows end; FALSE
    // when fetching failed.
    virtual BOOL FetchRows(DWORD dwRow) = 0;
    // The rows from dwFirstRow on, dwCount of them, leave the buffer: their
    // large values are to be given back.
    virtual void FreeLargeValues(DWORD dwFirstRow, DWORD dwCount) = 0;
};

class CTableBuffer : public CVirtualMemorySpace {
    DECLARE_DYNAMIC(CTableBuffer)
public:
    // Modes of GetRow.
    enum : int { kRead = 0, kStore = 1, kReadNoFetch = 2 };
    static constexpr UINT kPageTarget = 16384;

    CTableBuffer() = default;
    ~CTableBuffer() override = default;

    // Starts a run: pages of whole slots (the largest multiple of the slot
    // size not above 16384, or the slot size when it is larger), a new page
    // file, and the limits of the settings (read from the preferences by the
    // first form).
    void Init(UINT nSlotSize, ITableBufferOwner* pOwner);
    void Init(UINT nSlotSize, ITableBufferOwner* pOwner, const ResultMemorySettings& settings);
    // Slot size, bytes of a fetched row copied into its slot, and the
    // distance between rows in the layer's fetch buffer.
    void SetRowGeometry(UINT nSlotSize, UINT nCopyLength, UINT nFetchStride);
    // Forgets rows and owner and gives every page back; Init starts again.
    void Reset() override;

    BOOL IsInitialised() const { return m_bInitialised ? TRUE : FALSE; }
    BOOL IsRowHeld(DWORD dwRow) const { return dwRow >= m_dwFirstHeld && dwRow < m_dwEndRow ? TRUE : FALSE; }
    // The slot of a row, or null. Reading (kRead) a row that is not held
    // makes the owner fetch first; storing (kStore) the row at the end turns
    // the buffer into a ring when no page can be had.
    BYTE* GetRow(DWORD dwRow, int nMode);
    // Drops the n oldest held rows (at most the ring's capacity).
    void Advance(DWORD n);
    // Asks the owner to fetch up to the row.
    BOOL FetchMore(DWORD dwRow);

    // Stores nRows rows of the layer's fetch buffer (fetch stride apart) as
    // the next rows: copy length bytes each, slot marked filled. Answers the
    // rows stored; fewer when a slot could not be had.
    UINT StoreRows(const BYTE* pFetchBuffer, UINT nRows);

    DWORD GetFirstHeldRow() const { return m_dwFirstHeld; }
    DWORD GetEndRow() const { return m_dwEndRow; }
    void SetEndRow(DWORD dwRow) { m_dwEndRow = dwRow; }
    DWORD GetRingStart() const { return m_dwRingStart; }
    UINT GetSlotSize() const { return m_nSlotSize; }
    UINT GetCopyLength() const { return m_nCopyLength; }
    UINT GetFetchStride() const { return m_nFetchStride; }
    ITableBufferOwner* GetOwner() const { return m_pOwner; }
    // Another owner fetches the rows from now on, when pFrom still does
    // (a query that goes leaves its rows to a copy that shares them).
    void HandOver(ITableBufferOwner* pFrom, ITableBufferOwner* pTo) {
        if (m_pOwner == pFrom) m_pOwner = pTo;
    }
    // Whole rows the pages in use can hold.
    DWORD GetRingCapacity() const { return m_nSlotSize != 0 ? GetExtent() / m_nSlotSize : 0; }

private:
    // The slot's address and the bytes from it to its page's end.
    BYTE* SlotAddress(DWORD dwSlot, BOOL bWriting, UINT* pnLeft = nullptr);
    // GetRow, also answering the bytes from the slot to its page's end.
    BYTE* LocateRow(DWORD dwRow, int nMode, UINT* pnLeft);

    DWORD m_dwFirstHeld = 0;
    DWORD m_dwEndRow = 0;
    UINT m_nSlotSize = 0;
    UINT m_nCopyLength = 0;
    UINT m_nFetchStride = 0;
    DWORD m_dwRingStart = 0;
    ITableBufferOwner* m_pOwner = nullptr;
    bool m_bInitialised = false;
};
