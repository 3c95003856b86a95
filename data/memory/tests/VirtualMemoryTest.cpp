// Virtual memory: pages leave memory for the page file and come back with
// every byte, locked pages stay, the spare slot serves swaps after the file
// stopped growing, a full disk raises and loses nothing, and the page file
// has no name on disk.
#include "data/memory/VirtualMemory.h"

#include "data/memory/MemoryStatus.h"
#include "data/memory/tests/MemoryTestSupport.h"

#include "ZelFileSizeLimit.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

constexpr UINT kPage = 256;

class VirtualMemory : public PageFileFolderTest {
protected:
    static std::vector<unsigned char> ReadPage(CPageMem& mem, UINT page) {
        std::vector<unsigned char> back(kPage);
        UINT got = 0;
        mem.Read(page * kPage, back.data(), kPage, &got);
        back.resize(got);
        return back;
    }
};

TEST_F(VirtualMemory, ThirdPageSendsTheFirstToTheFileAndBack) {
    CVirtualMemorySpace space;
    space.SetPageSize(kPage);
    space.SetMemoryBudget(2 * kPage);
    for (UINT p = 0; p < 3; ++p) {
        const auto bytes = Pattern(kPage, p);
        space.Write(p * kPage, bytes.data(), kPage);
    }
    EXPECT_EQ(space.GetResidentPages(), 2u);
    auto* first = static_cast<CVirtualMemoryPageDescriptor*>(space.GetDescriptor(0));
    EXPECT_FALSE(first->IsResident());
    EXPECT_NE(first->GetSlot(), VirtualPageFile::kNoSlot);
    EXPECT_EQ(ReadPage(space, 0), Pattern(kPage, 0));
    EXPECT_TRUE(first->IsResident());
    EXPECT_EQ(space.GetResidentPages(), 2u);
}

// Spill and reload keep every byte, also of pages rewritten after they came
// back from the file.
TEST_F(VirtualMemory, SpillAndReloadKeepEveryByte) {
    CVirtualMemorySpace space;
    space.SetPageSize(kPage);
    space.SetMemoryBudget(3 * kPage);
    constexpr UINT kPages = 50;
    for (UINT p = 0; p < kPages; ++p) space.Write(p * kPage, Pattern(kPage, p).data(), kPage);
    // Rewrite every third page in an order that is not the order of use.
    for (UINT p = kPages; p-- > 0;)
        if (p % 3 == 0) space.Write(p * kPage + 10, Pattern(20, 1000 + p).data(), 20);
    for (UINT p = 0; p < kPages; ++p) {
        auto want = Pattern(kPage, p);
        if (p % 3 == 0) {
            const auto patch = Pattern(20, 1000 + p);
            std::memcpy(want.data() + 10, patch.data(), 20);
        }
        ASSERT_EQ(ReadPage(space, p), want) << "page " << p;
    }
    EXPECT_LE(space.GetResidentPages(), 3u);
    // The file reused slots: it holds no more pages than were written.
    EXPECT_LE(space.GetPageFile().GetFileLength(), static_cast<std::uint64_t>(kPages + 1) * kPage);
}

TEST_F(VirtualMemory, LockedPagesStay) {
    CVirtualMemorySpace space;
    space.SetPageSize(kPage);
    space.SetMemoryBudget(2 * kPage);
    space.Write(0, Pattern(kPage, 0).data(), kPage);
    space.Write(kPage, Pattern(kPage, 1).data(), kPage);
    space.LockPage(0);
    for (UINT p = 2; p < 6; ++p) space.Write(p * kPage, Pattern(kPage, p).data(), kPage);
    auto* first = static_cast<CVirtualMemoryPageDescriptor*>(space.GetDescriptor(0));
    EXPECT_TRUE(first->IsResident());
    EXPECT_TRUE(first->IsLocked());
    // With every resident page locked nothing can leave memory.
    space.LockPage(5 * kPage);
    EXPECT_THROW(space.Write(6 * kPage, Pattern(1, 0).data(), 1), CVirtualMemoryException);
    UINT left = 1;
    EXPECT_EQ(space.GetAddress(6 * kPage, 1, &left, TRUE), nullptr);
    space.UnlockPage(0);
    space.UnlockPage(5 * kPage);
    space.Write(6 * kPage, Pattern(kPage, 6).data(), kPage);
    for (UINT p = 0; p < 7; ++p) EXPECT_EQ(ReadPage(space, p), Pattern(kPage, p)) << p;
}

// A file of one page: its spare slot serves a swap, but a new page is
// refused once memory is full.
TEST_F(VirtualMemory, SpareSlotServesSwapsButNoNewPages) {
    CVirtualMemorySpace space;
    space.SetPageSize(kPage);
    space.SetMemoryBudget(1 * kPage);
    space.SetMaxFileSize(kPage);
    space.Write(0, Pattern(kPage, 0).data(), kPage);
    EXPECT_THROW(space.Write(kPage, Pattern(1, 0).data(), 1), CVirtualMemoryException);
    EXPECT_EQ(ReadPage(space, 0), Pattern(kPage, 0)) << "the refused page lost nothing";

    CVirtualMemorySpace two;
    two.SetPageSize(kPage);
    two.SetMemoryBudget(2 * kPage);
    two.SetMaxFileSize(kPage);
    two.Write(0, Pattern(kPage, 0).data(), kPage);
    two.Write(kPage, Pattern(kPage, 1).data(), kPage);
    EXPECT_THROW(two.Write(2 * kPage, Pattern(1, 0).data(), 1), CVirtualMemoryException);
    EXPECT_EQ(two.GetPageFile().GetSpareSlot(), 0u);
    EXPECT_EQ(ReadPage(two, 0), Pattern(kPage, 0));
    EXPECT_EQ(ReadPage(two, 1), Pattern(kPage, 1));
}

TEST_F(VirtualMemory, PageFileHasNoNameAndIsGoneWithItsSpace) {
    {
        CVirtualMemorySpace space;
        space.SetPageSize(kPage);
        space.SetMemoryBudget(kPage);
        for (UINT p = 0; p < 8; ++p) space.Write(p * kPage, Pattern(kPage, p).data(), kPage);
        EXPECT_GT(space.GetPageFile().GetFileLength(), static_cast<std::uint64_t>(kPage));
        EXPECT_EQ(NamedFiles(), 0u) << "the page file must have no name in " << m_cache;
    }
    EXPECT_EQ(NamedFiles(), 0u);
}

// The free disk a page file must leave is measured in 64 bits: a minimum
// above what the disk has stops the file from growing.
TEST_F(VirtualMemory, MinimumFreeDiskStopsGrowth) {
    const std::uint64_t free = ZelDiskFreeBytes(m_cache);
    ASSERT_GT(free, 0u);
    CVirtualMemorySpace space;
    space.SetPageSize(kPage);
    space.SetMemoryBudget(kPage);
    space.SetMinFreeDisk(free + (std::uint64_t{1} << 32));
    space.Write(0, Pattern(kPage, 0).data(), kPage);
    EXPECT_THROW(space.Write(kPage, Pattern(1, 0).data(), 1), CVirtualMemoryException);
    CVirtualMemorySpace roomy;
    roomy.SetPageSize(kPage);
    roomy.SetMemoryBudget(kPage);
    roomy.SetMinFreeDisk(1);
    for (UINT p = 0; p < 4; ++p) roomy.Write(p * kPage, Pattern(kPage, p).data(), kPage);
    EXPECT_EQ(ReadPage(roomy, 0), Pattern(kPage, 0));
}

// A disk that fills up under the page file: the write that cannot be placed
// raises the disk-full cause, and every page written before stays readable.
TEST_F(VirtualMemory, FullDiskRaisesAndLosesNothing) {
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4 * kPage;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    UINT written = 0;
    CVirtualMemoryException::Cause cause = CVirtualMemoryException::noPage;
    {
        CVirtualMemorySpace space;
        space.SetPageSize(kPage);
        space.SetMemoryBudget(2 * kPage);
        try {
            for (; written < 20; ++written) space.Write(written * kPage, Pattern(kPage, written).data(), kPage);
        } catch (CVirtualMemoryException& e) {
            cause = e.m_cause;
        }
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_LT(written, 20u);
        EXPECT_EQ(cause, CVirtualMemoryException::diskFull);
        for (UINT p = 0; p < written; ++p) EXPECT_EQ(ReadPage(space, p), Pattern(kPage, p)) << p;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

// A page file that cannot take its first page (the disk is full when a run
// starts) is the same failure as one that cannot grow, and its message says
// where the file is: the file has no name of its own.
TEST_F(VirtualMemory, APageFileThatCannotStartRaisesAFullDiskNamingItsFolder) {
    std::string message;
    CVirtualMemoryException::Cause cause = CVirtualMemoryException::noPage;
    {
        ZelFileSizeLimit limit(kPage / 2);
        ASSERT_TRUE(limit.Ok());
        CVirtualMemorySpace space;
        try {
            space.SetPageSize(kPage);
            ADD_FAILURE() << "the page file took a page past the limit";
        } catch (CVirtualMemoryException& e) {
            cause = e.m_cause;
            message = static_cast<const char*>(e.GetErrorMessageText());
        }
    }
    EXPECT_EQ(cause, CVirtualMemoryException::diskFull);
    EXPECT_EQ(message, "The disk is full under the temporary file of the rows in " + m_cache +
                           "/zelvorant (" + std::strerror(EFBIG) + ").");
}

}  // namespace
