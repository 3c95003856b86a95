/*
 * Keeps part of a paged memory resident and the rest in a page file. GetAddress on a descriptor
 * brings its page in, through ProvidePage when it has no slot and through Load when it has one,
 * then stamps it from the space's clock. Both ways get their block from GetPageMemory, which
 * evicts a victim once no new memory may be taken. Victims are chosen from m_resident alone, so
 * that list has to match the descriptors that hold a page. The sub-paged memory adds two counters
 * per page that decide when a page is freed.
 */
#include "data/memory/VirtualMemory.h"

#include "data/memory/MemoryStatus.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

IMPLEMENT_DYNAMIC(CVirtualMemoryException, CException)
IMPLEMENT_DYNAMIC(CVirtualMemorySpace, CPageMem)
IMPLEMENT_DYNAMIC(CSubPagedVirtualMemory, CVirtualMemorySpace)

BOOL CVirtualMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext != nullptr) *pnHelpContext = 0;
    // Without a buffer nothing is written, but the help context has already been set to 0.
    if (lpszError == nullptr || nMaxError == 0) return FALSE;
    // The file has no name on disk: the user is told its folder, where the
    // space ran out.
    const std::string file =
        m_folder.empty() ? std::string("the temporary file of the rows") : "the temporary file of the rows in " + m_folder;
    std::string what = m_cause == diskFull    ? "The disk is full under " + file
                       : m_cause == fileError ? "The system could not read or write " + file
                                              : "Neither memory nor " + file + " can take more rows";
    what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
    if (m_nErrno != 0) std::snprintf(lpszError, nMaxError, "%s (%s).", what.c_str(), std::strerror(m_nErrno));
    else std::snprintf(lpszError, nMaxError, "%s.", what.c_str());
    return TRUE;
}

// Never returns, so SelectVictim can dereference its pointer right after the null check that calls
// this.
void RaiseVirtualMemoryException(CVirtualMemoryException::Cause cause, int nErrno, const std::string& folder) {
    throw CVirtualMemoryException(cause, nErrno, folder);
}

// ---------------------------------------------------------------------------
// Page descriptors
// ---------------------------------------------------------------------------

BYTE* CVirtualMemoryPageDescriptor::GetAddress(UINT nOffset, CPageMem& memory, BOOL bWriting) {
    // The pointer returned is good only until the page is evicted; a caller that keeps it while
    // other pages are touched must lock the page.
    auto& space = static_cast<CVirtualMemorySpace&>(memory);
    if (m_pPage == nullptr) {
        if (m_slot == VirtualPageFile::kNoSlot) memory.ProvidePage(*this);
        else Load(space);
    }
    m_stamp = space.NextStamp();
    // A write without bWriting would be lost: Evict does not write a clean page that still has its
    // slot.
    if (bWriting) m_bDirty = true;
    return m_pPage + nOffset;
}

void CVirtualMemoryPageDescriptor::Load(CVirtualMemorySpace& space) {
    // This page is not in m_resident yet, so it cannot be picked as the victim for its own block.
    BYTE* p = space.GetPageMemory(FALSE);
    try {
        space.m_file.ReadPage(m_slot, p);
    } catch (...) {
        delete[] p;
        throw;
    }
    m_pPage = p;
    m_bDirty = false;
    space.m_file.AddSlot(m_slot, this);
    space.NoteResident(*this);
}

BYTE* CVirtualMemoryPageDescriptor::Evict(VirtualPageFile& file, BOOL bForNewPage) {
    if (m_slot != VirtualPageFile::kNoSlot) {
        if (m_bDirty) file.WriteBack(m_slot, m_pPage);
        file.ClaimSlot(m_slot);
    } else {
        // A page without a slot is written even when it is clean, because no copy of it exists on
        // file.
        m_slot = file.WritePage(m_pPage, bForNewPage);
    }
    // Reached only after the writes succeeded; if one throws, the page keeps its memory and its
    // dirty mark.
    m_bDirty = false;
    BYTE* p = m_pPage;
    m_pPage = nullptr;
    m_stamp = 0;
    return p;
}

void CVirtualMemoryPageDescriptor::Free(CPageMem& memory) {
    auto& space = static_cast<CVirtualMemorySpace&>(memory);
    if (m_pPage != nullptr) {
        space.NoteGone(*this);
        space.FreePageMemory(m_pPage);
        m_pPage = nullptr;
    }
    if (m_slot != VirtualPageFile::kNoSlot) space.m_file.AddSlot(m_slot, nullptr);
    m_slot = VirtualPageFile::kNoSlot;
    m_stamp = 0;
    m_bDirty = false;
}

// ---------------------------------------------------------------------------
// CVirtualMemorySpace
// ---------------------------------------------------------------------------

CVirtualMemorySpace::CVirtualMemorySpace() : CPageMem(kGrowthStep) {}

// Freeing a descriptor uses m_file and m_resident, which no longer exist when the base destructor
// runs, so it is done here.
CVirtualMemorySpace::~CVirtualMemorySpace() { ReleaseDescriptors(0); }

std::unique_ptr<CPageDescriptor> CVirtualMemorySpace::NewDescriptor() {
    return std::make_unique<CVirtualMemoryPageDescriptor>();
}

void CVirtualMemorySpace::SetPageSize(UINT nSize) {
    m_clock = 0;
    // Read before the base call, which may change m_nPageSize; the comparison below needs the
    // former size.
    const UINT nOldSize = m_nPageSize;
    CPageMem::SetPageSize(nSize);
    if (m_nPageSize == 0) return;
    // A file of the same page size serves again (FreeAll deletes it).
    if (m_file.IsOpen() && m_nPageSize == nOldSize) m_file.Recycle();
    else m_file.Open(m_nPageSize);
}

void CVirtualMemorySpace::FreeAll() {
    CPageMem::FreeAll();
    m_resident.clear();
    m_file.Clear();
}

bool CVirtualMemorySpace::CanTakeMemory() const {
    // The limit comes first: with a limit of 1, a second page is refused although the reserve is
    // not yet looked at.
    if (m_resident.size() >= m_nPageLimit) return false;
    return m_resident.size() <= 1 || ZelAvailablePhysicalMemory() > m_memoryReserve;
}

// TRUE is no promise, since AllocatePage may still find every resident page locked or fail to
// write the victim.
BOOL CVirtualMemorySpace::CanAllocatePage() { return CanTakeMemory() || m_file.CanGrow() ? TRUE : FALSE; }

BYTE* CVirtualMemorySpace::AllocatePage() { return GetPageMemory(TRUE); }

void CVirtualMemorySpace::FreePageMemory(BYTE* pPage) { delete[] pPage; }

BYTE* CVirtualMemorySpace::GetPageMemory(BOOL bForNewPage) {
    if (CanTakeMemory()) {
        try {
            return NewPageBlock();
        } catch (CMemoryException&) {
            // The heap refused: a page goes to the file instead.
        }
    }
    if (!m_file.IsOpen()) RaiseVirtualMemoryException();
    CVirtualMemoryPageDescriptor& victim = SelectVictim();
    BYTE* p = victim.Evict(m_file, bForNewPage);
    // Follows Evict so that a victim whose write throws stays listed together with its page.
    NoteGone(victim);
    // The block still holds the victim's bytes. Load needs no clearing, as it reads the page from
    // file over them.
    if (bForNewPage) std::memset(p, 0, m_nPageSize);
    return p;
}

// Scans all resident pages: with stamps 7, 3 and 5, where 3 is locked, the page stamped 5 is
// chosen.
CVirtualMemoryPageDescriptor& CVirtualMemorySpace::SelectVictim() {
    CVirtualMemoryPageDescriptor* best = nullptr;
    for (CVirtualMemoryPageDescriptor* d : m_resident)
        if (!d->IsLocked() && (best == nullptr || d->GetStamp() < best->GetStamp())) best = d;
    // Every resident page is locked: nothing may leave memory.
    if (best == nullptr) RaiseVirtualMemoryException();
    return *best;
}

void CVirtualMemorySpace::NoteGone(CVirtualMemoryPageDescriptor& d) {
    auto it = std::find(m_resident.begin(), m_resident.end(), &d);
    if (it == m_resident.end()) return;
    *it = m_resident.back();
    // The last entry fills the gap, so the list has no order and age is known from the stamps
    // only.
    m_resident.pop_back();
}

void CVirtualMemorySpace::ProvidePage(CPageDescriptor& descriptor) {
    descriptor.Attach(AllocatePage());
    NoteResident(static_cast<CVirtualMemoryPageDescriptor&>(descriptor));
}

// ---------------------------------------------------------------------------
// CSubPagedVirtualMemory
// ---------------------------------------------------------------------------

CSubPagedVirtualMemory::~CSubPagedVirtualMemory() { ReleaseDescriptors(0); }

std::unique_ptr<CPageDescriptor> CSubPagedVirtualMemory::NewDescriptor() {
    return std::make_unique<CSubPageDescriptor>();
}

// Indexes are handed out upwards and not reused singly: with 4 per page, a page that gave out all
// 4 and got 3 back is still passed over.
CSubPageDescriptor* CSubPagedVirtualMemory::FindSubPage(UINT* pnSubPage) {
    CSubPageDescriptor* found = nullptr;
    for (auto& d : m_table) {
        auto* s = static_cast<CSubPageDescriptor*>(d.get());
        // A page whose sub-pages were all given back starts again at 0.
        if (s->m_nHandedOut < m_nSubPagesPerPage) {
            found = s;
            break;
        }
    }
    if (found == nullptr) found = static_cast<CSubPageDescriptor*>(m_table[FindFreePage()].get());
    // Counts the page once, at its first sub-page; ReleaseSubPage reverses this when the last one
    // is returned.
    if (found->m_nHandedOut == 0) CountPageAttached();
    *pnSubPage = found->m_nHandedOut++;
    ++found->m_nLive;
    return found;
}

void CSubPagedVirtualMemory::ReleaseSubPage(CSubPageDescriptor& descriptor) {
    // Guards the unsigned count, which would wrap on a decrement from 0.
    if (descriptor.m_nLive == 0) return;
    if (--descriptor.m_nLive > 0) return;
    descriptor.Free(*this);
    // Restarting at 0 is possible only now that no holder is left; earlier, two holders could get
    // the same index.
    descriptor.m_nHandedOut = 0;
    CountPageReleased();
}
