/*
 * Keeps memory pages in a nameless temporary file, cut into slots that are named by their byte
 * offset. A page going out takes a free slot, else the file grows, else a clean copy of a resident
 * page gives up its slot, and the spare slot at offset 0 comes last. Low-level reads and writes
 * report failure through errno, which the page file turns into a virtual memory exception. Open
 * has to come before any page is written, and Recycle starts a new run on the same file.
 */
#include "data/memory/PageFile.h"

#include "Exceptions.h"
#include "data/memory/MemoryStatus.h"
#include "data/memory/VirtualMemory.h"
#include "ZelConfigPaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

// ---------------------------------------------------------------------------
// CTempFile
// ---------------------------------------------------------------------------

std::string ZelPageFileFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // A variable that is set but empty counts as not set.
    if (cache != nullptr && *cache != '\0') return std::string(cache) + "/zelvorant";
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    return ec ? std::string("/tmp") : temp.string();
}

void CTempFile::OpenNew(const std::string& folder) {
    Close();
    if (!ZelEnsureFolder(folder)) CFileException::ThrowErrno(errno != 0 ? errno : ENOENT, folder.c_str());
    // A file without a name from the start; where the file system cannot
    // make one, a named file that loses its name at once.
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
    // These three errors mean that O_TMPFILE is not supported here. Others, such as missing
    // permission, would hit a named file too and go straight to the throw below.
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        std::string name = folder + "/~zel-XXXXXX";
        // mkostemp writes the final name over the six X characters in place, so unlink below
        // removes the right file.
        fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) unlink(name.c_str());
    }
    if (fd < 0) CFileException::ThrowErrno(errno, folder.c_str());
    m_fd = fd;
    m_folder = folder;
}

void CTempFile::Close() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

bool CTempFile::ReadAt(std::uint64_t offset, void* buffer, size_t bytes) const {
    auto* p = static_cast<char*>(buffer);
    while (bytes > 0) {
        const ssize_t n = pread(m_fd, p, bytes, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // At the end of the file pread returns 0 and leaves errno alone, so a cause has to be
            // set for the caller.
            if (n == 0) errno = EIO;  // a slot beyond the file's end
            return false;
        }
        p += n;
        bytes -= static_cast<size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool CTempFile::WriteAt(std::uint64_t offset, const void* buffer, size_t bytes) const {
    const auto* p = static_cast<const char*>(buffer);
    while (bytes > 0) {
        const ssize_t n = pwrite(m_fd, p, bytes, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        // A write may be cut short: if 1000 of 4096 bytes went out, the next round writes 3096
        // bytes from 1000 further on.
        p += n;
        bytes -= static_cast<size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool CTempFile::SetLength(std::uint64_t bytes) const { return ftruncate(m_fd, static_cast<off_t>(bytes)) == 0; }

// ---------------------------------------------------------------------------
// VirtualPageFile
// ---------------------------------------------------------------------------

namespace {

// A used-up quota and the file size limit count as a full disk. TakeSlot can then still fall back
// on reusing slots, while other errors are raised at once.
bool IsDiskFull(int e) { return e == ENOSPC || e == EDQUOT || e == EFBIG; }

[[noreturn]] void RaiseFor(int e, const std::string& folder) {
    RaiseVirtualMemoryException(IsDiskFull(e) ? CVirtualMemoryException::diskFull : CVirtualMemoryException::fileError,
                                e, folder);
}

}  // namespace

void VirtualPageFile::Open(UINT nPageSize) {
    Clear();
    m_nPageSize = nPageSize;
    const std::string folder = ZelPageFileFolder();
    // The file cannot be made or take its first page: the same failure as
    // a page file that cannot grow, which every run reports as its own.
    try {
        m_file.OpenNew(folder);
    } catch (CFileException& e) {
        RaiseFor(e.m_lOsError > 0 ? static_cast<int>(e.m_lOsError) : EIO, folder);
    }
    if (!m_file.SetLength(nPageSize)) {
        // Saved first, because closing the file may change errno.
        const int e = errno;
        m_file.Close();
        RaiseFor(e, folder);
    }
    m_length = nPageSize;
    m_spare = 0;
    m_measuredFree = kNotMeasured;
}

void VirtualPageFile::Recycle() {
    // The descriptors are not told that their slots are gone, so none of them may rely on its slot
    // after this.
    m_clean.clear();
    m_cleanOrder.clear();
    m_free.clear();
    // Taken from the back: the lowest slots first, in file order.
    for (std::uint64_t slot = m_length; slot > m_nPageSize;) {
        // With pages of 4096 and a length of 16384 this pushes 12288, 8192 and 4096, so 4096 is
        // taken first. The loop ends before offset 0, which remains the spare.
        slot -= m_nPageSize;
        m_free.push_back(slot);
    }
    m_spare = 0;
    m_noGrowth = false;
    m_growthAllowed = true;
    m_measuredFree = kNotMeasured;
}

void VirtualPageFile::Clear() {
    m_free.clear();
    m_clean.clear();
    m_cleanOrder.clear();
    m_file.Close();
    m_length = 0;
    m_spare = kNoSlot;
    m_noGrowth = false;
    m_growthAllowed = true;
}

BOOL VirtualPageFile::CanGrow() {
    if (!m_growthAllowed || !m_file.IsOpen()) return FALSE;
    if (m_maxLength != kNoLimit && m_length + m_nPageSize > m_maxLength) m_growthAllowed = false;
    else if (m_minFreeDisk != 0 && !LeavesFreeDisk()) m_growthAllowed = false;
    return m_growthAllowed ? TRUE : FALSE;
}

bool VirtualPageFile::LeavesFreeDisk() {
    // The file grew by this much since the measure (it may also have been
    // recycled shorter: then nothing is taken off).
    std::uint64_t grown = m_length > m_measuredLength ? m_length - m_measuredLength : 0;
    // With a minimum of 100 MB and 200 MB measured, the disk is asked again after 8 MB of growth.
    // With 110 MB measured, below 100 + 16, it is asked every time.
    if (m_measuredFree == kNotMeasured || grown >= kMeasureStep || m_measuredFree < m_minFreeDisk + 2 * kMeasureStep) {
        m_measuredFree = ZelDiskFreeBytes(m_file.GetFolder());
        m_measuredLength = m_length;
        grown = 0;
    }
    return m_measuredFree >= m_minFreeDisk + grown;
}

bool VirtualPageFile::TakeCleanCopy(std::uint64_t& slot) {
    while (!m_cleanOrder.empty()) {
        const std::uint64_t s = m_cleanOrder.front();
        m_cleanOrder.pop_front();
        auto it = m_clean.find(s);
        // The slot was claimed or freed after it was queued, so this record is stale.
        if (it == m_clean.end()) continue;
        // The page must give up its slot before another page is written there, or it would later
        // be read back with the wrong contents.
        it->second->LoseSlot();
        m_clean.erase(it);
        slot = s;
        return true;
    }
    return false;
}

std::uint64_t VirtualPageFile::TakeSlot(const BYTE* pPage, BOOL bForNewPage, bool& written) {
    written = false;
    if (!m_file.IsOpen()) RaiseVirtualMemoryException();
    if (!m_free.empty()) {
        const std::uint64_t slot = m_free.back();
        m_free.pop_back();
        return slot;
    }
    int growthError = 0;
    if (!m_noGrowth && CanGrow()) {
        const std::uint64_t slot = m_length;
        if (m_file.WriteAt(slot, pPage, m_nPageSize)) {
            // The length moves only after the whole page is written, so a failed write leaves no
            // slot behind.
            m_length += m_nPageSize;
            written = true;
            return slot;
        }
        growthError = errno;
        m_file.SetLength(m_length);  // a partly written page must not count
        if (!IsDiskFull(growthError)) RaiseFor(growthError, m_file.GetFolder());
        // From here on only existing slots are used, until Recycle or Clear lifts the mark.
        m_noGrowth = true;
    }
    // The last clean copy stays for swapping in when no spare is left.
    const bool keepLast = bForNewPage && m_spare == kNoSlot && m_clean.size() == 1;
    std::uint64_t slot = kNoSlot;
    if (!keepLast && TakeCleanCopy(slot)) return slot;
    // Only a page that makes room for one coming back may take the spare. Growth ends with it.
    if (!bForNewPage && m_spare != kNoSlot) {
        slot = m_spare;
        m_spare = kNoSlot;
        m_noGrowth = true;
        return slot;
    }
    if (growthError != 0) RaiseFor(growthError, m_file.GetFolder());
    // Reached when nothing can be reused: diskFull if growth was stopped by a full disk or by
    // using the spare, noPage if a set limit refused it.
    RaiseVirtualMemoryException(m_noGrowth ? CVirtualMemoryException::diskFull : CVirtualMemoryException::noPage, 0,
                                m_file.GetFolder());
}

std::uint64_t VirtualPageFile::WritePage(const BYTE* pPage, BOOL bForNewPage) {
    bool written = false;
    const std::uint64_t slot = TakeSlot(pPage, bForNewPage, written);
    if (!written && !m_file.WriteAt(slot, pPage, m_nPageSize)) {
        const int e = errno;
        m_free.push_back(slot);  // the slot stays usable; the page stays in memory
        RaiseFor(e, m_file.GetFolder());
    }
    return slot;
}

void VirtualPageFile::WriteBack(std::uint64_t slot, const BYTE* pPage) {
    if (!m_file.WriteAt(slot, pPage, m_nPageSize)) RaiseFor(errno, m_file.GetFolder());
}

void VirtualPageFile::ReadPage(std::uint64_t slot, BYTE* pPage) {
    if (!m_file.ReadAt(slot, pPage, m_nPageSize)) RaiseFor(errno, m_file.GetFolder());
}

void VirtualPageFile::ClaimSlot(std::uint64_t slot) {
    // Only the map entry goes. The record in the queue stays and is skipped later, which saves
    // searching the queue.
    m_clean.erase(slot);
    if (slot == m_spare) m_spare = kNoSlot;
}

void VirtualPageFile::AddSlot(std::uint64_t slot, CVirtualMemoryPageDescriptor* pDescriptor) {
    if (pDescriptor == nullptr) {
        m_clean.erase(slot);
        m_free.push_back(slot);
        return;
    }
    m_clean[slot] = pDescriptor;
    m_cleanOrder.push_back(slot);
    // Records of slots claimed since are skipped lazily; the queue is
    // rebuilt before such records pile up.
    if (m_cleanOrder.size() > 2 * m_clean.size() + 64) {
        // With 10 clean copies the queue is rebuilt at 85 records, one above 2 * 10 + 64. The live
        // ones keep their order, so the oldest copy is still taken first.
        std::deque<std::uint64_t> live;
        for (std::uint64_t s : m_cleanOrder)
            if (m_clean.count(s) != 0) live.push_back(s);
        m_cleanOrder.swap(live);
    }
}
