/*
 * Turns 32-bit offsets into addresses inside pages listed in a descriptor table, and copies data
 * page by page. Writes and address requests pass through GetAddressOrThrow, which appends pages
 * until the offset is covered, while reads go straight to LocatePage and stop at the extent.
 * Appending attaches pages in index order, so m_nPagesInUse doubles as the index of the next page
 * and m_dwExtent grows along with it. An indirect memory replaces the descriptor class and the
 * source of the pages, but uses the same walk through the table.
 */
#include "data/memory/PageMem.h"

#include "Exceptions.h"
#include "data/memory/MemoryStatus.h"
#include "data/memory/VirtualMemory.h"

#include <algorithm>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(CPageMem, CObject)
IMPLEMENT_DYNAMIC(CIndirectMemory, CPageMem)
IMPLEMENT_DYNAMIC(CBlobBuffer, CIndirectMemory)

// ---------------------------------------------------------------------------
// Descriptors
// ---------------------------------------------------------------------------

void CPageDescriptor::Free(CPageMem& memory) {
    if (m_pPage != nullptr) memory.FreePageMemory(m_pPage);
    m_pPage = nullptr;
}

BYTE* CPageDescriptor::GetAddress(UINT nOffset, CPageMem& memory, BOOL) {
    if (m_pPage == nullptr) memory.ProvidePage(*this);
    return m_pPage + nOffset;
}

void CPageDescriptorPtr::Free(CPageMem& memory) {
    if (m_pBacking != nullptr) static_cast<CIndirectMemory&>(memory).GetBacking().ReleaseSubPage(*m_pBacking);
    m_pBacking = nullptr;
    m_nOffset = 0;
}

BYTE* CPageDescriptorPtr::GetAddress(UINT nOffset, CPageMem& memory, BOOL bWriting) {
    if (m_pBacking == nullptr) memory.ProvidePage(*this);
    CSubPagedVirtualMemory& backing = static_cast<CIndirectMemory&>(memory).GetBacking();
    // The place of the sub-page in its backing page is added first, then the backing descriptor
    // resolves the sum: with m_nOffset 8192 and nOffset 100 it is asked for byte 8292.
    return m_pBacking->GetAddress(m_nOffset + nOffset, backing, bWriting);
}

// ---------------------------------------------------------------------------
// CPageMem
// ---------------------------------------------------------------------------

CPageMem::CPageMem(UINT nGrowthStep) : m_nGrowthStep(nGrowthStep > 0 ? nGrowthStep : 1) {}

CPageMem::~CPageMem() {
    // Derived memories free their pages in their own destructors (their
    // descriptors need the derived part); what is left is plain memory.
    ReleaseDescriptors(0);
}

// Descriptors return their sub-pages through GetBacking, so this must happen before the base
// destructor runs, and the backing memory must outlive this one. The entries left null are skipped
// by the base destructor's pass.
CIndirectMemory::~CIndirectMemory() { ReleaseDescriptors(0); }

void CPageMem::SetPageSize(UINT nSize) {
    // The extent and every table index depend on the page size, so the old pages must go before it
    // changes.
    Reset();
    if (nSize != 0) m_nPageSize = nSize;
}

void CPageMem::FreeAll() {
    Reset();
    m_table.shrink_to_fit();
}

BOOL CPageMem::CanAllocatePage() {
    if (m_nPagesInUse >= m_nPageLimit) return FALSE;
    if (ZelAvailablePhysicalMemory() > m_memoryReserve) return TRUE;
    // When physical memory is at or below the reserve, a memory with at most one page may still
    // take another, provided the page limit allows it.
    return m_nPagesInUse <= 1 ? TRUE : FALSE;
}

void CPageMem::SetMemoryBudget(DWORD dwBytes) {
    const UINT nSize = m_nPageSize;
    // Divides by the current page size, which must therefore be set first: 2048000 bytes in pages
    // of 16384 give a limit of 125.
    const DWORD pages = nSize != 0 ? dwBytes / nSize : 0;
    m_nPageLimit = pages == 0 ? 1 : static_cast<UINT>(std::min<DWORD>(pages, 0xFFFFFFFFu));
}

BYTE* CPageMem::AllocatePage() {
    if (!CanAllocatePage()) AfxThrowMemoryException();
    return NewPageBlock();
}

BYTE* CPageMem::NewPageBlock() {
    BYTE* p = new (std::nothrow) BYTE[m_nPageSize];
    if (p == nullptr) AfxThrowMemoryException();
    // A write past the extent also creates the pages in between; zeroing makes their unwritten
    // bytes read as 0.
    std::memset(p, 0, m_nPageSize);
    return p;
}

void CPageMem::FreePageMemory(BYTE* pPage) { delete[] pPage; }

void CPageMem::ProvidePage(CPageDescriptor& descriptor) { descriptor.Attach(AllocatePage()); }

std::unique_ptr<CPageDescriptor> CPageMem::NewDescriptor() { return std::make_unique<CPageDescriptor>(); }

void CPageMem::Reset() {
    // Forgetting a page without giving it back would lose its memory (and,
    // for virtual memory, its page-file slot), so the pages go back here.
    ReleaseDescriptors(0);
    m_table.clear();
    m_dwExtent = 0;
    m_nPagesInUse = 0;
}

// Leaves the table's length alone and null entries behind. A caller that keeps using the table
// must cut them off, as Reset and SetPageCount do, because FindFreePage and LocatePage dereference
// entries without a null test.
void CPageMem::ReleaseDescriptors(UINT nFrom) {
    for (size_t i = nFrom; i < m_table.size(); ++i) {
        CPageDescriptor* d = m_table[i].get();
        if (d == nullptr) continue;
        if (!d->IsEmpty()) {
            CountPageReleased();
            d->Free(*this);
        }
        m_table[i].reset();
    }
}

void CPageMem::SetPageCount(UINT n) {
    if (n == m_table.size()) return;
    if (n < m_table.size()) {
        ReleaseDescriptors(n);
        m_table.resize(n);
        return;
    }
    if (!CanAllocatePage()) AfxThrowMemoryException();
    try {
        m_table.reserve(n);
        while (m_table.size() < n) m_table.push_back(NewDescriptor());
    } catch (std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

void CPageMem::GrowTable(UINT nIndex) {
    const UINT length = GetTableLength();
    // Rounds up to whole growth steps: with 16 entries, a step of 16 and index 40, (40 - 16) / 16
    // + 1 gives 2 steps, so 48 entries. An index already inside the table still adds one step.
    const UINT steps = nIndex >= length ? (nIndex - length) / m_nGrowthStep + 1 : 1;
    SetPageCount(length + m_nGrowthStep * steps);
}

UINT CPageMem::FindFreePage() {
    for (UINT i = 0; i < m_table.size(); ++i)
        if (m_table[i]->IsEmpty()) return i;
    const UINT first = GetTableLength();
    GrowTable(first);
    return first;
}

BYTE* CPageMem::LocatePage(DWORD dwOffset, UINT nLength, UINT* pnLeft, BOOL bWriting) {
    const UINT nSize = m_nPageSize;
    // The 64-bit sum cannot wrap for offsets near the 32-bit end. Only the extent is checked, so a
    // range that crosses into the next page still gets an address, good for just *pnLeft bytes.
    if (static_cast<std::uint64_t>(dwOffset) + nLength > m_dwExtent) {
        *pnLeft = 0;
        return nullptr;
    }
    const UINT index = dwOffset / nSize;
    const UINT inPage = dwOffset % nSize;
    *pnLeft = nSize - inPage;
    return m_table[index]->GetAddress(inPage, *this, bWriting);
}

BYTE* CPageMem::GetAddressOrThrow(DWORD dwOffset, UINT nLength, UINT* pnLeft, BOOL bWriting) {
    UINT dummy = 0;
    if (pnLeft == nullptr) pnLeft = &dummy;
    *pnLeft = 0;
    const UINT nSize = m_nPageSize;
    if (nSize == 0) return nullptr;
    if (dwOffset >= m_dwExtent) {
        // Appending: every page up to the offset's page comes into being.
        const UINT index = dwOffset / nSize;
        if (index >= m_table.size()) GrowTable(index);
        // A page is counted only once attached, so a throw from ProvidePage leaves count and
        // extent in step and keeps the pages gained so far. In an empty memory with pages of 4096,
        // offset 9000 has index 2: pages 0 to 2 are attached and the extent becomes 12288.
        while (m_nPagesInUse <= index) {
            CPageDescriptor& d = *m_table[m_nPagesInUse];
            if (d.IsEmpty()) ProvidePage(d);
            CountPageAttached();
        }
    }
    return LocatePage(dwOffset, nLength, pnLeft, bWriting);
}

BYTE* CPageMem::GetAddress(DWORD dwOffset, UINT nLength, UINT* pnLeft, BOOL bWriting) {
    try {
        return GetAddressOrThrow(dwOffset, nLength, pnLeft, bWriting);
    } catch (CMemoryException&) {
    } catch (CVirtualMemoryException&) {
    }
    if (pnLeft != nullptr) *pnLeft = 0;
    return nullptr;
}

void CPageMem::Write(DWORD dwOffset, const void* pSource, UINT nLength) {
    const BYTE* src = static_cast<const BYTE*>(pSource);
    const UINT nSize = m_nPageSize;
    if (nSize == 0 && nLength > 0) AfxThrowMemoryException();
    while (nLength > 0) {
        // Pages need not be adjacent in memory, so each piece ends at a page boundary: with pages
        // of 4096, 1000 bytes at offset 4000 are copied as 96 and then 904.
        const UINT piece = std::min<UINT>(nLength, nSize - dwOffset % nSize);
        UINT left = 0;
        BYTE* at = GetAddressOrThrow(dwOffset, piece, &left, TRUE);
        if (at == nullptr || left == 0) AfxThrowMemoryException();
        const UINT n = std::min(left, piece);
        std::memcpy(at, src, n);
        dwOffset += n;
        src += n;
        nLength -= n;
    }
}

void CPageMem::Read(DWORD dwOffset, void* pDestination, UINT nLength, UINT* pnCount) {
    BYTE* dst = static_cast<BYTE*>(pDestination);
    UINT count = 0;
    const UINT nSize = m_nPageSize;
    while (nLength > 0 && nSize > 0 && dwOffset < m_dwExtent) {
        const UINT piece = std::min<UINT>({nLength, nSize - dwOffset % nSize, m_dwExtent - dwOffset});
        UINT left = 0;
        // Calling LocatePage directly keeps a read from extending the memory.
        const BYTE* at = LocatePage(dwOffset, piece, &left, FALSE);
        if (at == nullptr) break;
        const UINT n = std::min(left, piece);
        std::memcpy(dst, at, n);
        count += n;
        dwOffset += n;
        dst += n;
        nLength -= n;
    }
    if (pnCount != nullptr) *pnCount = count;
}

void CPageMem::LockPage(DWORD dwOffset) {
    if (CPageDescriptor* d = GetDescriptor(m_nPageSize ? dwOffset / m_nPageSize : 0)) d->Lock();
}

void CPageMem::UnlockPage(DWORD dwOffset) {
    if (CPageDescriptor* d = GetDescriptor(m_nPageSize ? dwOffset / m_nPageSize : 0)) d->Unlock();
}

// ---------------------------------------------------------------------------
// Indirect memory and blob buffers
// ---------------------------------------------------------------------------

CIndirectMemory::CIndirectMemory(UINT nGrowthStep, CSubPagedVirtualMemory& backing)
    : CPageMem(nGrowthStep), m_backing(backing) {
    m_nPageSize = backing.GetPageSize();
}

std::unique_ptr<CPageDescriptor> CIndirectMemory::NewDescriptor() { return std::make_unique<CPageDescriptorPtr>(); }

BYTE* CIndirectMemory::AllocatePage() {
    // Indirect pages are never blocks of their own (ProvidePage attaches a
    // sub-page instead).
    AfxThrowMemoryException();
}

void CIndirectMemory::ProvidePage(CPageDescriptor& descriptor) {
    if (!CanAllocatePage()) AfxThrowMemoryException();
    UINT nSubPage = 0;
    CSubPageDescriptor* pBacking = m_backing.FindSubPage(&nSubPage);
    // The sub-page's number becomes a byte offset in the backing page: number 3 with sub-pages of
    // 4096 gives 12288.
    static_cast<CPageDescriptorPtr&>(descriptor).AttachSubPage(pBacking, nSubPage * m_nPageSize);
}

CBlobBuffer::CBlobBuffer(UINT nGrowthStep, CSubPagedVirtualMemory& backing) : CIndirectMemory(nGrowthStep, backing) {}

CBlobBuffer::~CBlobBuffer() { CBlobBuffer::FreeAll(); }

void CBlobBuffer::FreeAll() {
    CBlobBuffer::Reset();
    m_table.shrink_to_fit();
}

void CBlobBuffer::Reset() {
    CIndirectMemory::Reset();
    m_dwWritten = 0;
}

void CBlobBuffer::Write(DWORD dwOffset, const void* pSource, UINT nLength) {
    CIndirectMemory::Write(dwOffset, pSource, nLength);
    // Reached only when the whole write succeeded, so bytes copied before a throw do not raise the
    // readable length. Writing 10 bytes at offset 100 of an empty buffer gives 110, the gap
    // included.
    m_dwWritten = std::max<DWORD>(m_dwWritten, dwOffset + nLength);
}

void CBlobBuffer::Read(DWORD dwOffset, void* pDestination, UINT nLength, UINT* pnCount) {
    if (dwOffset >= m_dwWritten) {
        if (pnCount != nullptr) *pnCount = 0;
        return;
    }
    // The extent counts whole pages and would let a read run past the value. With 5000 bytes
    // written in pages of 4096 the extent is 8192, but 500 bytes asked for at 4900 are cut to 100.
    nLength = std::min<DWORD>(nLength, m_dwWritten - dwOffset);
    CIndirectMemory::Read(dwOffset, pDestination, nLength, pnCount);
}
