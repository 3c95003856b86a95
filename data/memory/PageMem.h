// Paged memory: a byte space addressed by 32-bit offsets, split into pages
// of one size that come into being when a write first reaches them.
//
//   CPageMem         pages of its own, a page limit and a reserve of free
//                    physical memory that stops further pages.
//   CIndirectMemory  takes its pages as sub-pages of a backing memory
//                    (CSubPagedVirtualMemory), so many small memories share
//                    the backing memory's pages and its page file.
//   CBlobBuffer      an indirect memory for one large value of a result cell;
//                    it remembers how many bytes were written.
//
// A page table entry is a page descriptor; the memory's kind decides which
// descriptor class fills its table (NewDescriptor) and where a descriptor's
// page comes from (ProvidePage).
#pragma once

#include "CObject.h"
#include "wintypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CPageMem;

// One entry of a page table: the address of its page, none until the page
// is first reached.
class CPageDescriptor {
public:
    virtual ~CPageDescriptor() = default;
    CPageDescriptor() = default;
    CPageDescriptor(const CPageDescriptor&) = delete;
    CPageDescriptor& operator=(const CPageDescriptor&) = delete;

    // Gives the page back to the memory it came from; the descriptor is empty
    // afterwards.
    virtual void Free(CPageMem& memory);
    virtual void Attach(BYTE* pPage) { m_pPage = pPage; }
    // The address of a byte of the page; a missing page is taken from the
    // memory first (which may throw CMemoryException or
    // CVirtualMemoryException).
    virtual BYTE* GetAddress(UINT nOffset, CPageMem& memory, BOOL bWriting);
    virtual void Lock() {}
    virtual void Unlock() {}
    virtual BOOL IsLocked() const { return FALSE; }
    virtual BOOL IsEmpty() const { return m_pPage == nullptr; }

    BYTE* GetPage() const { return m_pPage; }

protected:
    BYTE* m_pPage = nullptr;
};

class CSubPagedVirtualMemory;
class CSubPageDescriptor;

// A descriptor whose page is a sub-page of a backing memory's page: the
// backing page's descriptor and the offset of the sub-page inside it.
class CPageDescriptorPtr : public CPageDescriptor {
public:
    void Free(CPageMem& memory) override;
    BYTE* GetAddress(UINT nOffset, CPageMem& memory, BOOL bWriting) override;
    BOOL IsEmpty() const override { return m_pBacking == nullptr; }

    void AttachSubPage(CSubPageDescriptor* pBacking, UINT nOffset) {
        m_pBacking = pBacking;
        m_nOffset = nOffset;
    }
    CSubPageDescriptor* GetBacking() const { return m_pBacking; }

private:
    CSubPageDescriptor* m_pBacking = nullptr;
    UINT m_nOffset = 0;
};

class CPageMem : public CObject {
    DECLARE_DYNAMIC(CPageMem)
public:
    static constexpr std::uint64_t kDefaultMemoryReserve = 100000;
    static constexpr UINT kDefaultPageLimit = 65535;

    explicit CPageMem(UINT nGrowthStep = 16);
    ~CPageMem() override;
    CPageMem(const CPageMem&) = delete;
    CPageMem& operator=(const CPageMem&) = delete;

    // 0 keeps the current size; the pages are forgotten (Reset) either way.
    virtual void SetPageSize(UINT nSize);
    // Frees every page and the table.
    virtual void FreeAll();
    // Whether a further page may take memory: not at the page limit, and
    // while more than one page is in use, only with more physical memory
    // available than the reserve.
    virtual BOOL CanAllocatePage();
    // Copies bytes in, creating the pages the range reaches. Throws
    // CMemoryException or CVirtualMemoryException when a page cannot be had;
    // the bytes before the failing page are written.
    virtual void Write(DWORD dwOffset, const void* pSource, UINT nLength);
    // Copies bytes out; a range that passes the extent stops there. *pnCount
    // gets the bytes copied.
    virtual void Read(DWORD dwOffset, void* pDestination, UINT nLength, UINT* pnCount);
    virtual void LockPage(DWORD dwOffset);
    virtual void UnlockPage(DWORD dwOffset);
    // Gives every page back and empties the table; the page size stays.
    virtual void Reset();
    // A new block of page-size bytes; CMemoryException when none may be had.
    virtual BYTE* AllocatePage();
    // The size of the pages this memory hands out (the pages of its own table
    // for every memory but the sub-paged one).
    virtual UINT GetPageSize() const { return m_nPageSize; }
    // Sets the table to n descriptors (releasing those from n on).
    virtual void SetPageCount(UINT n);

    // A direct address into a page, for length bytes at offset; *pnLeft gets
    // the bytes from offset to the end of its page. Appending past the extent
    // creates the pages up to the offset. Null (with *pnLeft 0) when a page
    // cannot be had or the range passes the extent.
    BYTE* GetAddress(DWORD dwOffset, UINT nLength, UINT* pnLeft, BOOL bWriting);

    void SetMemoryReserve(std::uint64_t bytes) { m_memoryReserve = bytes; }
    // Page limit := bytes / page size (1 when that is 0 or no page size).
    void SetMemoryBudget(DWORD dwBytes);

    DWORD GetExtent() const { return m_dwExtent; }
    UINT GetPagesInUse() const { return m_nPagesInUse; }
    UINT GetTableLength() const { return static_cast<UINT>(m_table.size()); }
    UINT GetGrowthStep() const { return m_nGrowthStep; }
    UINT GetPageLimit() const { return m_nPageLimit; }
    std::uint64_t GetMemoryReserve() const { return m_memoryReserve; }
    CPageDescriptor* GetDescriptor(UINT nIndex) const {
        return nIndex < m_table.size() ? m_table[nIndex].get() : nullptr;
    }

    // Gives a descriptor of this memory's table its page (CPageDescriptor::
    // GetAddress calls it for a descriptor without one).
    virtual void ProvidePage(CPageDescriptor& descriptor);
    // Takes back page memory that AllocatePage gave.
    virtual void FreePageMemory(BYTE* pPage);

protected:
    // A fresh, empty descriptor of this memory's kind.
    virtual std::unique_ptr<CPageDescriptor> NewDescriptor();
    // Like GetAddress, but failures to get a page travel on as exceptions.
    BYTE* GetAddressOrThrow(DWORD dwOffset, UINT nLength, UINT* pnLeft, BOOL bWriting);
    // A zeroed block of the page size, asking no limit; CMemoryException when
    // the heap refuses.
    BYTE* NewPageBlock();
    void GrowTable(UINT nIndex);
    // The first empty descriptor's index, growing the table when none is.
    UINT FindFreePage();
    void ReleaseDescriptors(UINT nFrom);
    void CountPageAttached() {
        ++m_nPagesInUse;
        m_dwExtent += m_nPageSize;
    }
    void CountPageReleased() {
        if (m_nPagesInUse > 0) --m_nPagesInUse;
    }

    std::vector<std::unique_ptr<CPageDescriptor>> m_table;
    DWORD m_dwExtent = 0;
    UINT m_nPageSize = 0;
    UINT m_nPagesInUse = 0;
    UINT m_nGrowthStep;
    std::uint64_t m_memoryReserve = kDefaultMemoryReserve;
    UINT m_nPageLimit = kDefaultPageLimit;

private:
    BYTE* LocatePage(DWORD dwOffset, UINT nLength, UINT* pnLeft, BOOL bWriting);
};

// A memory whose pages are sub-pages of a sub-paged virtual memory.
class CIndirectMemory : public CPageMem {
    DECLARE_DYNAMIC(CIndirectMemory)
public:
    CIndirectMemory(UINT nGrowthStep, CSubPagedVirtualMemory& backing);
    ~CIndirectMemory() override;

    // A sub-page of the backing memory, as an attachment of the descriptor.
    // Throws CMemoryException when this memory may take no further page.
    void ProvidePage(CPageDescriptor& descriptor) override;
    BYTE* AllocatePage() override;
    CSubPagedVirtualMemory& GetBacking() const { return m_backing; }

protected:
    std::unique_ptr<CPageDescriptor> NewDescriptor() override;

private:
    CSubPagedVirtualMemory& m_backing;
};

// One large value of a result cell, held in sub-pages of the query's
// large-value memory.
class CBlobBuffer : public CIndirectMemory {
    DECLARE_DYNAMIC(CBlobBuffer)
public:
    CBlobBuffer(UINT nGrowthStep, CSubPagedVirtualMemory& backing);
    ~CBlobBuffer() override;

    void FreeAll() override;
    void Write(DWORD dwOffset, const void* pSource, UINT nLength) override;
    // Reads only what was written: nothing at or past the written length.
    void Read(DWORD dwOffset, void* pDestination, UINT nLength, UINT* pnCount) override;
    void Reset() override;

    void SetHandle(ULONGLONG handle) { m_handle = handle; }
    ULONGLONG GetHandle() const { return m_handle; }
    DWORD GetWrittenLength() const { return m_dwWritten; }

private:
    ULONGLONG m_handle = 0;
    DWORD m_dwWritten = 0;
};
