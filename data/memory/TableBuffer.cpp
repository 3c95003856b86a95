/*
 * Keeps rows in equal slots and finds a slot by arithmetic. StoreRows appends at m_dwEndRow and
 * GetRow looks rows up, both through LocateRow. While m_dwFirstHeld is 0, row n lies in slot n;
 * any other value means a ring whose oldest row lies in slot m_dwRingStart. Init must run before
 * rows can be fetched, and again after Reset.
 */
#include "data/memory/TableBuffer.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CTableBuffer, CVirtualMemorySpace)

void CTableBuffer::Init(UINT nSlotSize, ITableBufferOwner* pOwner) {
    Init(nSlotSize, pOwner, ResultMemorySettings::Read());
}

void CTableBuffer::Init(UINT nSlotSize, ITableBufferOwner* pOwner, const ResultMemorySettings& settings) {
    if (nSlotSize == 0) nSlotSize = 1;
    // Slots of 100 bytes fit 163 times, giving pages of 16300 bytes.
    const UINT nPageSize = nSlotSize >= kPageTarget ? nSlotSize : nSlotSize * (kPageTarget / nSlotSize);
    SetPageSize(nPageSize);
    if (settings.maxPageFileBytes > 0) SetMaxFileSize(settings.maxPageFileBytes);
    SetMinFreeDisk(settings.minFreeDiskBytes);
    SetMemoryBudget(settings.memoryBudgetBytes);
    m_nSlotSize = nSlotSize;
    // A fitting copy length from SetRowGeometry is kept; the fallback leaves the last byte to the
    // filled mark.
    if (m_nCopyLength == 0 || m_nCopyLength > nSlotSize) m_nCopyLength = nSlotSize - 1;
    // Owner and flag are set after SetPageSize, because Reset clears both.
    m_pOwner = pOwner;
    m_bInitialised = true;
}

void CTableBuffer::SetRowGeometry(UINT nSlotSize, UINT nCopyLength, UINT nFetchStride) {
    // The page size is not recomputed, so the slot size must divide it, or rows would straddle
    // pages.
    m_nSlotSize = nSlotSize;
    m_nCopyLength = std::min(nCopyLength, nSlotSize);
    m_nFetchStride = nFetchStride;
}

void CTableBuffer::Reset() {
    CVirtualMemorySpace::Reset();
    m_dwEndRow = 0;
    m_dwFirstHeld = 0;
    m_dwRingStart = 0;
    m_pOwner = nullptr;
    m_bInitialised = false;
}

BYTE* CTableBuffer::SlotAddress(DWORD dwSlot, BOOL bWriting, UINT* pnLeft) {
    const std::uint64_t offset = static_cast<std::uint64_t>(dwSlot) * m_nSlotSize;
    if (offset + m_nSlotSize > 0xFFFFFFFFull) return nullptr;  // past the 32-bit byte space
    UINT left = 0;
    BYTE* p = GetAddress(static_cast<DWORD>(offset), m_nSlotSize, &left, bWriting);
    if (pnLeft != nullptr) *pnLeft = p != nullptr ? left : 0;
    return p;
}

BYTE* CTableBuffer::GetRow(DWORD dwRow, int nMode) { return LocateRow(dwRow, nMode, nullptr); }

BYTE* CTableBuffer::LocateRow(DWORD dwRow, int nMode, UINT* pnLeft) {
    if (pnLeft != nullptr) *pnLeft = 0;
    if (m_nSlotSize == 0) return nullptr;
    if (!IsRowHeld(dwRow) && nMode != kStore) {
        if (!FetchMore(dwRow) || !IsRowHeld(dwRow)) return nullptr;
    }
    // A dropped row has no slot any more.
    if (dwRow < m_dwFirstHeld) return nullptr;
    const BOOL bWriting = nMode == kStore ? TRUE : FALSE;
    for (;;) {
        if (m_dwFirstHeld == 0) {
            if (BYTE* p = SlotAddress(dwRow, bWriting, pnLeft)) return p;
            // No further page: only a row being stored turns the buffer into
            // a ring; a held row that cannot be read back stays.
            const DWORD capacity = GetRingCapacity();
            if (nMode != kStore || capacity == 0 || dwRow < capacity) return nullptr;
            // With capacity 1000, storing row 1000 drops row 0. First held row and ring start
            // become 1, and the next pass finds slot 0 for row 1000.
            Advance(dwRow - capacity + 1);
            continue;
        }
        const DWORD capacity = GetRingCapacity();
        // This row is the first to lie in slot 0 again. Earlier rows fill the slots from the ring
        // start to the end, later ones those before the ring start.
        const DWORD wrapRow = capacity + m_dwFirstHeld - m_dwRingStart;
        if (dwRow < wrapRow) return SlotAddress(dwRow + m_dwRingStart - m_dwFirstHeld, bWriting, pnLeft);
        const DWORD p = dwRow - wrapRow;
        if (p < m_dwRingStart) return SlotAddress(p, bWriting, pnLeft);
        if (nMode != kStore) return nullptr;
        Advance(p - m_dwRingStart + 1);
    }
}

void CTableBuffer::Advance(DWORD n) {
    const DWORD capacity = GetRingCapacity();
    // The cap makes one subtraction enough to wrap the start: capacity 10, start 8 and n 5 give
    // 13, then 3.
    n = std::min(n, capacity);
    if (n == 0) return;
    if (m_pOwner != nullptr) m_pOwner->FreeLargeValues(m_dwFirstHeld, n);
    m_dwFirstHeld += n;
    m_dwRingStart += n;
    if (m_dwRingStart >= capacity) m_dwRingStart -= capacity;
}

BOOL CTableBuffer::FetchMore(DWORD dwRow) {
    if (!m_bInitialised || m_pOwner == nullptr) return FALSE;
    return m_pOwner->FetchRows(dwRow);
}

UINT CTableBuffer::StoreRows(const BYTE* pFetchBuffer, UINT nRows) {
    const UINT stride = m_nFetchStride != 0 ? m_nFetchStride : m_nCopyLength;
    UINT k = 0;
    while (k < nRows) {
        UINT left = 0;
        BYTE* slot = LocateRow(m_dwEndRow, kStore, &left);
        if (slot == nullptr) return k;
        // Slots tile a page, so the slots after this one up to the page's end
        // take the next rows without a look-up each. Not in a ring: there
        // every row stored first drops the oldest one.
        UINT run = 1;
        // Tested after LocateRow, since that call may have just started the ring. With 300 bytes
        // left and slots of 100, up to 3 rows go in one run.
        if (m_dwFirstHeld == 0) run = std::clamp<UINT>(left / m_nSlotSize, 1, nRows - k);
        for (UINT j = 0; j < run; ++j, ++k, slot += m_nSlotSize) {
            std::memcpy(slot, pFetchBuffer + static_cast<size_t>(k) * stride, m_nCopyLength);
            slot[m_nSlotSize - 1] = 255;
            ++m_dwEndRow;
        }
    }
    return nRows;
}
