// The page file of a virtual memory space: a temporary file of page-size
// slots that holds the pages that had to leave memory.
//
// The file lives in the user's cache folder and has no name from the moment
// it exists (O_TMPFILE, else created and unlinked at once), so it is gone when
// the process ends, however it ends. Slots are reused before the file grows:
// free slots first, then the slots of clean file copies of resident pages.
// The first page of the file is held back as a spare, so that a page can
// still be swapped in after the disk filled up.
#pragma once

#include "wintypes.h"

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

class CVirtualMemoryPageDescriptor;

// A temporary file that deletes itself: it has no name on disk.
class CTempFile {
public:
    CTempFile() = default;
    ~CTempFile() { Close(); }
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;

    // Creates the file in the folder (made when missing). Throws
    // CFileException with the cause and system error when it cannot.
    void OpenNew(const std::string& folder);
    void Close();
    BOOL IsOpen() const { return m_fd >= 0 ? TRUE : FALSE; }
    // The folder the file lives in (its free space is measured there).
    const std::string& GetFolder() const { return m_folder; }

    // Whole reads and writes at an offset; false with errno set on failure.
    bool ReadAt(std::uint64_t offset, void* buffer, size_t bytes) const;
    bool WriteAt(std::uint64_t offset, const void* buffer, size_t bytes) const;
    bool SetLength(std::uint64_t bytes) const;

private:
    int m_fd = -1;
    std::string m_folder;
};

// The folder page files go to: $XDG_CACHE_HOME/zelvorant, else the system
// temporary folder.
std::string ZelPageFileFolder();

class VirtualPageFile {
public:
    static constexpr std::uint64_t kNoSlot = UINT64_MAX;
    static constexpr std::uint64_t kNoLimit = UINT64_MAX;

    VirtualPageFile() = default;

    // Clears any old file, opens a new one of one page (the spare slot).
    void Open(UINT nPageSize);
    // Starts again with the open file: every slot but the spare is free, and
    // the file keeps its length, so the next run writes into space the file
    // already has instead of making the file grow page by page.
    void Recycle();
    // Forgets every slot and deletes the file.
    void Clear();
    BOOL IsOpen() const { return m_file.IsOpen(); }

    void SetMaxFileSize(std::uint64_t bytes) { m_maxLength = bytes == 0 ? kNoLimit : bytes; }
    void SetMinFreeDisk(std::uint64_t bytes) {
        m_minFreeDisk = bytes;
        m_measuredFree = kNotMeasured;
    }
    // Whether the file may take one more page; once refused, it stays
    // refused until the file is opened again. The disk's free space is
    // measured again only after the file grew by kMeasureStep since the last
    // measure, or when that measure left less than a step above the minimum:
    // a long result writes thousands of pages, and asking the file system
    // for its free blocks costs as much as writing one.
    BOOL CanGrow();
    static constexpr std::uint64_t kMeasureStep = std::uint64_t{8} << 20;

    // Writes a page that has no slot yet and answers its new slot. For a new
    // page (one that makes room for a further page rather than for a page
    // coming back) the spare slot is never used. Throws
    // CVirtualMemoryException when no slot can be had or the write fails.
    std::uint64_t WritePage(const BYTE* pPage, BOOL bForNewPage);
    // Writes a dirty page back into its own slot; throws on failure.
    void WriteBack(std::uint64_t slot, const BYTE* pPage);
    // Reads a page from its slot; throws on failure.
    void ReadPage(std::uint64_t slot, BYTE* pPage);
    // A slot becomes the owner's alone (its clean-copy record and a spare
    // mark go).
    void ClaimSlot(std::uint64_t slot);
    // A free slot (no descriptor), or a clean file copy of a resident page
    // that may be taken for another page when the file cannot grow.
    void AddSlot(std::uint64_t slot, CVirtualMemoryPageDescriptor* pDescriptor);

    std::uint64_t GetFileLength() const { return m_length; }
    std::uint64_t GetSpareSlot() const { return m_spare; }
    size_t GetFreeSlotCount() const { return m_free.size(); }

private:
    std::uint64_t TakeSlot(const BYTE* pPage, BOOL bForNewPage, bool& written);
    // The minimum free disk is kept after one more page (see CanGrow).
    bool LeavesFreeDisk();
    bool TakeCleanCopy(std::uint64_t& slot);

    CTempFile m_file;
    UINT m_nPageSize = 0;
    std::uint64_t m_length = 0;
    std::uint64_t m_maxLength = kNoLimit;
    std::uint64_t m_minFreeDisk = 0;
    static constexpr std::uint64_t kNotMeasured = UINT64_MAX;
    // The disk's free space at the last measure, and the file's length then.
    std::uint64_t m_measuredFree = kNotMeasured;
    std::uint64_t m_measuredLength = 0;
    std::uint64_t m_spare = kNoSlot;
    bool m_noGrowth = false;
    bool m_growthAllowed = true;
    // Free slots, most recently freed last (taken first).
    std::vector<std::uint64_t> m_free;
    // Clean copies: slot -> the resident page it equals, in the order they
    // were recorded (entries no longer in the map are skipped).
    std::unordered_map<std::uint64_t, CVirtualMemoryPageDescriptor*> m_clean;
    std::deque<std::uint64_t> m_cleanOrder;
};
