// Virtual memory: paged memory whose pages may leave memory. When no further
// page may take memory, the least recently used unlocked page is written to
// the page file and its memory reused; a page that is touched again is read
// back. A dirty page that cannot be written back is never dropped: the
// operation that needed its memory fails with CVirtualMemoryException.
//
// CSubPagedVirtualMemory hands its pages out in sub-pages to indirect
// memories (the blob buffers of large values); a backing page is freed when
// the last of its sub-pages is given back. Its indirect memories point into
// its pages: they must be freed before it is reset or destroyed.
#pragma once

#include "data/memory/PageFile.h"
#include "data/memory/PageMem.h"

#include "Exceptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Neither memory nor the page file can take another page, or the page file
// failed under a page.
class CVirtualMemoryException : public CException {
    DECLARE_DYNAMIC(CVirtualMemoryException)
public:
    enum Cause {
        noPage = 1,      // memory and page file are both exhausted
        diskFull = 2,    // the disk under the page file is full
        fileError = 3,   // the page file could not be read or written
    };
    explicit CVirtualMemoryException(Cause cause = noPage, int nErrno = 0, std::string folder = std::string())
        : m_cause(cause), m_nErrno(nErrno), m_folder(std::move(folder)) {}
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    Cause m_cause;
    int m_nErrno;
    // Where the page file lives, for the message (empty when unknown).
    std::string m_folder;
};

[[noreturn]] void RaiseVirtualMemoryException(CVirtualMemoryException::Cause cause = CVirtualMemoryException::noPage,
                                              int nErrno = 0, const std::string& folder = std::string());

class CVirtualMemorySpace;

class CVirtualMemoryPageDescriptor : public CPageDescriptor {
public:
    void Free(CPageMem& memory) override;
    BYTE* GetAddress(UINT nOffset, CPageMem& memory, BOOL bWriting) override;
    void Lock() override { m_bLocked = true; }
    void Unlock() override { m_bLocked = false; }
    BOOL IsLocked() const override { return m_bLocked ? TRUE : FALSE; }
    // Neither resident nor with a file slot.
    BOOL IsEmpty() const override { return m_pPage == nullptr && m_slot == VirtualPageFile::kNoSlot; }

    BOOL IsResident() const { return m_pPage != nullptr ? TRUE : FALSE; }
    BOOL IsDirty() const { return m_bDirty ? TRUE : FALSE; }
    std::uint64_t GetSlot() const { return m_slot; }
    std::uint64_t GetStamp() const { return m_stamp; }

    // Writes the page out (when needed) and hands its memory over; the page
    // is then on file only. Throws when it cannot be written.
    BYTE* Evict(VirtualPageFile& file, BOOL bForNewPage);
    // The clean file copy was taken for another page.
    void LoseSlot() { m_slot = VirtualPageFile::kNoSlot; }

private:
    friend class CVirtualMemorySpace;
    void Load(CVirtualMemorySpace& space);

    std::uint64_t m_slot = VirtualPageFile::kNoSlot;
    // The space's use clock at the last access; 64 bits, so it never wraps
    // and the least recently used page is always the one chosen.
    std::uint64_t m_stamp = 0;
    bool m_bDirty = false;
    bool m_bLocked = false;
};

class CVirtualMemorySpace : public CPageMem {
    DECLARE_DYNAMIC(CVirtualMemorySpace)
public:
    static constexpr UINT kGrowthStep = 32;

    CVirtualMemorySpace();
    ~CVirtualMemorySpace() override;

    // Also opens a new page file for the size (the first call creates it).
    void SetPageSize(UINT nSize) override;
    void FreeAll() override;
    // Memory for one more page, or a page file that can grow.
    BOOL CanAllocatePage() override;
    // New memory while the budget allows, else the memory of an evicted
    // page; CVirtualMemoryException when neither can be had.
    BYTE* AllocatePage() override;
    void FreePageMemory(BYTE* pPage) override;
    void ProvidePage(CPageDescriptor& descriptor) override;

    void SetMaxFileSize(std::uint64_t bytes) { m_file.SetMaxFileSize(bytes); }
    void SetMinFreeDisk(std::uint64_t bytes) { m_file.SetMinFreeDisk(bytes); }

    UINT GetResidentPages() const { return static_cast<UINT>(m_resident.size()); }
    VirtualPageFile& GetPageFile() { return m_file; }
    std::uint64_t NextStamp() { return ++m_clock; }

protected:
    std::unique_ptr<CPageDescriptor> NewDescriptor() override;

private:
    friend class CVirtualMemoryPageDescriptor;
    // Whether one more page may stay resident: below the page limit, and
    // with physical memory above the reserve (or at most one page resident).
    bool CanTakeMemory() const;
    // Memory for a page: new while CanTakeMemory, else a victim's.
    BYTE* GetPageMemory(BOOL bForNewPage);
    // The resident unlocked page used least recently; throws CUserException
    // when every resident page is locked.
    CVirtualMemoryPageDescriptor& SelectVictim();
    void NoteResident(CVirtualMemoryPageDescriptor& d) { m_resident.push_back(&d); }
    void NoteGone(CVirtualMemoryPageDescriptor& d);

    VirtualPageFile m_file;
    std::uint64_t m_clock = 0;
    std::vector<CVirtualMemoryPageDescriptor*> m_resident;
};

// A backing page of a sub-paged memory: how many of its sub-pages were
// handed out, and how many are still held.
class CSubPageDescriptor : public CVirtualMemoryPageDescriptor {
public:
    BOOL IsEmpty() const override { return m_nLive == 0 && CVirtualMemoryPageDescriptor::IsEmpty(); }
    UINT GetHandedOut() const { return m_nHandedOut; }
    UINT GetLive() const { return m_nLive; }

private:
    friend class CSubPagedVirtualMemory;
    UINT m_nHandedOut = 0;
    UINT m_nLive = 0;
};

class CSubPagedVirtualMemory : public CVirtualMemorySpace {
    DECLARE_DYNAMIC(CSubPagedVirtualMemory)
public:
    CSubPagedVirtualMemory() = default;
    ~CSubPagedVirtualMemory() override;

    // Sub-pages per page (at least 1); set before the page size.
    void SetSubPagesPerPage(UINT n) { m_nSubPagesPerPage = n > 0 ? n : 1; }
    UINT GetSubPagesPerPage() const { return m_nSubPagesPerPage; }
    // The size of the sub-pages it hands out.
    UINT GetPageSize() const override { return m_nPageSize / m_nSubPagesPerPage; }

    // The next free sub-page: its backing page and its index there.
    CSubPageDescriptor* FindSubPage(UINT* pnSubPage);
    // One sub-page of the backing page is given back; the page goes when
    // none is held any more.
    void ReleaseSubPage(CSubPageDescriptor& descriptor);

protected:
    std::unique_ptr<CPageDescriptor> NewDescriptor() override;

private:
    UINT m_nSubPagesPerPage = 1;
};
