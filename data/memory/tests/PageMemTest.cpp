// Paged memory: pages appear as writes reach them, writes and reads run over
// page ends, the page limit and the memory reserve stop further pages, and
// blob buffers read back only what was written.
#include "data/memory/PageMem.h"

#include "Exceptions.h"
#include "data/memory/tests/MemoryTestSupport.h"
#include "data/memory/VirtualMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

constexpr UINT kPage = 64;

TEST(PageMem, AppendingCreatesEveryPageUpToTheOffset) {
    CPageMem mem(4);
    mem.SetPageSize(kPage);
    const char text[] = "x";
    mem.Write(3 * kPage, text, 1);
    EXPECT_EQ(mem.GetPagesInUse(), 4u);
    EXPECT_EQ(mem.GetExtent(), 4 * kPage);
    EXPECT_EQ(mem.GetTableLength(), 4u);  // one growth step
    for (UINT i = 0; i < 4; ++i) EXPECT_FALSE(mem.GetDescriptor(i)->IsEmpty()) << i;
    char back = 0;
    UINT got = 0;
    mem.Read(3 * kPage, &back, 1, &got);
    EXPECT_EQ(got, 1u);
    EXPECT_EQ(back, 'x');
}

TEST(PageMem, WritesAndReadsRunOverPageEnds) {
    CPageMem mem(16);
    mem.SetPageSize(kPage);
    const auto first = Pattern(kPage, 1);
    mem.Write(0, first.data(), kPage);
    const auto ten = Pattern(10, 2);
    mem.Write(kPage - 4, ten.data(), 10);
    ASSERT_EQ(mem.GetPagesInUse(), 2u);
    EXPECT_EQ(std::memcmp(mem.GetDescriptor(0)->GetPage() + kPage - 4, ten.data(), 4), 0);
    EXPECT_EQ(std::memcmp(mem.GetDescriptor(1)->GetPage(), ten.data() + 4, 6), 0);
    std::vector<unsigned char> back(20, 0);
    UINT got = 0;
    mem.Read(kPage - 4, back.data(), 20, &got);
    EXPECT_EQ(got, 20u);  // the extent is two pages: all 20 bytes lie inside
    EXPECT_EQ(std::memcmp(back.data(), ten.data(), 10), 0);
    // A read that passes the extent stops there.
    mem.Read(2 * kPage - 3, back.data(), 20, &got);
    EXPECT_EQ(got, 3u);
    mem.Read(5 * kPage, back.data(), 20, &got);
    EXPECT_EQ(got, 0u);
}

TEST(PageMem, PageLimitAndReserveStopFurtherPages) {
    CPageMem limited(16);
    limited.SetPageSize(kPage);
    limited.SetMemoryBudget(2 * kPage + 5);
    EXPECT_EQ(limited.GetPageLimit(), 2u);
    const auto bytes = Pattern(2 * kPage, 3);
    limited.Write(0, bytes.data(), 2 * kPage);
    EXPECT_THROW(limited.Write(2 * kPage, bytes.data(), 1), CMemoryException);
    UINT left = 7;
    EXPECT_EQ(limited.GetAddress(2 * kPage, 1, &left, TRUE), nullptr);
    EXPECT_EQ(left, 0u);
    limited.SetMemoryBudget(1);  // less than a page still allows one
    EXPECT_EQ(limited.GetPageLimit(), 1u);

    // A reserve above what the machine has: the first page is still granted,
    // the second refused.
    CPageMem reserved(16);
    reserved.SetPageSize(kPage);
    reserved.SetMemoryReserve(std::numeric_limits<std::uint64_t>::max());
    reserved.Write(0, bytes.data(), kPage);
    reserved.Write(kPage, bytes.data(), 1);
    EXPECT_EQ(reserved.GetPagesInUse(), 2u);
    EXPECT_FALSE(reserved.CanAllocatePage());
    EXPECT_THROW(reserved.Write(2 * kPage, bytes.data(), 1), CMemoryException);
}

TEST(PageMem, NewPageSizeForgetsThePages) {
    CPageMem mem(16);
    mem.SetPageSize(kPage);
    const auto bytes = Pattern(3 * kPage, 4);
    mem.Write(0, bytes.data(), 3 * kPage);
    mem.SetPageSize(0);
    EXPECT_EQ(mem.GetPageSize(), kPage);
    EXPECT_EQ(mem.GetPagesInUse(), 0u);
    EXPECT_EQ(mem.GetExtent(), 0u);
    mem.SetPageSize(2 * kPage);
    EXPECT_EQ(mem.GetPageSize(), 2 * kPage);
    mem.FreeAll();
    EXPECT_EQ(mem.GetTableLength(), 0u);
}

class BlobBuffers : public PageFileFolderTest {};

TEST_F(BlobBuffers, ReadBackOnlyWhatWasWritten) {
    CSubPagedVirtualMemory backing;
    backing.SetSubPagesPerPage(4);
    backing.SetPageSize(4 * kPage);
    CBlobBuffer blob(8, backing);
    EXPECT_EQ(blob.GetPageSize(), kPage);
    const auto bytes = Pattern(150, 5);
    blob.Write(0, bytes.data(), 150);
    EXPECT_EQ(blob.GetWrittenLength(), 150u);
    std::vector<unsigned char> back(200, 0);
    UINT got = 99;
    blob.Read(150, back.data(), 10, &got);
    EXPECT_EQ(got, 0u);
    blob.Read(100, back.data(), 200, &got);
    EXPECT_EQ(got, 50u);
    EXPECT_EQ(std::memcmp(back.data(), bytes.data() + 100, 50), 0);
}

// Sub-pages are counted: a backing page stays while any blob buffer holds a
// sub-page of it, and is freed with the last one.
TEST_F(BlobBuffers, BackingPagesLiveUntilTheirLastSubPageGoes) {
    CSubPagedVirtualMemory backing;
    backing.SetSubPagesPerPage(2);
    backing.SetPageSize(2 * kPage);
    auto a = std::make_unique<CBlobBuffer>(8, backing);
    auto b = std::make_unique<CBlobBuffer>(8, backing);
    const auto pa = Pattern(kPage, 6), pb = Pattern(kPage, 7);
    a->Write(0, pa.data(), kPage);
    b->Write(0, pb.data(), kPage);
    ASSERT_EQ(backing.GetResidentPages(), 1u) << "both sub-pages share one backing page";
    a.reset();
    EXPECT_EQ(backing.GetResidentPages(), 1u);
    std::vector<unsigned char> back(kPage);
    UINT got = 0;
    b->Read(0, back.data(), kPage, &got);
    ASSERT_EQ(got, kPage);
    EXPECT_EQ(back, pb);
    b.reset();
    EXPECT_EQ(backing.GetResidentPages(), 0u);
    EXPECT_TRUE(backing.GetDescriptor(0)->IsEmpty());
    // The freed page serves the next buffer from its first sub-page.
    CBlobBuffer c(8, backing);
    c.Write(0, pa.data(), kPage);
    EXPECT_EQ(backing.GetDescriptor(0), static_cast<CPageDescriptorPtr*>(c.GetDescriptor(0))->GetBacking());
}

// Large values spill to the page file with their backing pages and come
// back byte for byte.
TEST_F(BlobBuffers, ManyValuesSpillAndReload) {
    CSubPagedVirtualMemory backing;
    backing.SetSubPagesPerPage(4);
    backing.SetPageSize(4 * kPage);
    backing.SetMemoryBudget(4 * kPage);  // one backing page in memory
    std::vector<std::unique_ptr<CBlobBuffer>> blobs;
    for (unsigned k = 0; k < 40; ++k) {
        blobs.push_back(std::make_unique<CBlobBuffer>(8, backing));
        const auto bytes = Pattern(100 + k * 7, k);
        blobs.back()->Write(0, bytes.data(), static_cast<UINT>(bytes.size()));
    }
    EXPECT_LE(backing.GetResidentPages(), 1u);
    for (unsigned k = 0; k < 40; ++k) {
        const auto bytes = Pattern(100 + k * 7, k);
        std::vector<unsigned char> back(bytes.size());
        UINT got = 0;
        blobs[k]->Read(0, back.data(), static_cast<UINT>(back.size()), &got);
        ASSERT_EQ(got, bytes.size()) << k;
        EXPECT_EQ(back, bytes) << k;
    }
}

}  // namespace
