// The table buffer: pages of whole slots, rows stored and read by number,
// the owner asked only for rows not held, and the ring that drops the oldest
// rows (and their large values) once no page can be had.
#include "data/memory/TableBuffer.h"

#include "data/memory/tests/MemoryTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class RecordingOwner : public ITableBufferOwner {
public:
    explicit RecordingOwner(CTableBuffer* pBuffer = nullptr) : m_pBuffer(pBuffer) {}
    BOOL FetchRows(DWORD dwRow) override {
        fetchCalls.push_back(dwRow);
        if (m_pBuffer == nullptr) return FALSE;
        // Delivers rows up to the one asked for.
        while (m_pBuffer->GetEndRow() <= dwRow) {
            const auto row = RowBytes(m_pBuffer->GetEndRow(), m_pBuffer->GetCopyLength());
            if (m_pBuffer->StoreRows(row.data(), 1) != 1) return FALSE;
        }
        return TRUE;
    }
    void FreeLargeValues(DWORD dwFirstRow, DWORD dwCount) override { freed.emplace_back(dwFirstRow, dwCount); }

    static std::vector<unsigned char> RowBytes(DWORD row, UINT n) { return Pattern(n, row + 17); }

    std::vector<DWORD> fetchCalls;
    std::vector<std::pair<DWORD, DWORD>> freed;

private:
    CTableBuffer* m_pBuffer;
};

ResultMemorySettings Settings(DWORD budget, std::uint64_t maxFile = 0) {
    ResultMemorySettings s;
    s.memoryBudgetBytes = budget;
    s.maxPageFileBytes = maxFile;
    s.minFreeDiskBytes = 0;
    return s;
}

class TableBuffer : public PageFileFolderTest {};

TEST_F(TableBuffer, PagesHoldWholeSlots) {
    struct Case { UINT slot; UINT page; };
    for (const Case c : {Case{1000, 16000}, Case{20000, 20000}, Case{16384, 16384}, Case{7, 16380}}) {
        CTableBuffer buffer;
        buffer.Init(c.slot, nullptr, Settings(2048000));
        EXPECT_EQ(buffer.GetPageSize(), c.page) << c.slot;
        EXPECT_TRUE(buffer.IsInitialised());
    }
}

TEST_F(TableBuffer, StoredRowsReadBackAndHeldRowsNeverAskTheOwner) {
    CTableBuffer buffer;
    RecordingOwner owner(&buffer);
    buffer.Init(41, &owner, Settings(2048000));
    buffer.SetRowGeometry(41, 40, 48);
    std::vector<unsigned char> fetch(48 * 5, 0);
    for (DWORD r = 0; r < 5; ++r) {
        const auto row = RecordingOwner::RowBytes(r, 40);
        std::memcpy(fetch.data() + r * 48, row.data(), 40);
    }
    ASSERT_EQ(buffer.StoreRows(fetch.data(), 5), 5u);
    EXPECT_EQ(buffer.GetEndRow(), 5u);
    for (DWORD r = 0; r < 5; ++r) {
        const BYTE* slot = buffer.GetRow(r, CTableBuffer::kRead);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(std::memcmp(slot, RecordingOwner::RowBytes(r, 40).data(), 40), 0) << r;
        EXPECT_EQ(slot[40], 255) << "a stored slot is marked";
    }
    EXPECT_TRUE(owner.fetchCalls.empty());
    // A row not held yet makes the owner fetch up to it.
    const BYTE* later = buffer.GetRow(9, CTableBuffer::kRead);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(owner.fetchCalls, std::vector<DWORD>{9});
    EXPECT_EQ(std::memcmp(later, RecordingOwner::RowBytes(9, 40).data(), 40), 0);
    // Without an owner's rows the answer is null.
    RecordingOwner none;
    CTableBuffer empty;
    empty.Init(41, &none, Settings(2048000));
    EXPECT_EQ(empty.GetRow(0, CTableBuffer::kRead), nullptr);
    EXPECT_EQ(none.fetchCalls.size(), 1u);
}

// Two pages of memory and a page file that cannot grow: the first row past
// the two pages drops row 0, gives back its large values and takes its slot.
TEST_F(TableBuffer, FullBufferBecomesARing) {
    CTableBuffer buffer;
    RecordingOwner owner;
    buffer.Init(1000, &owner, Settings(2 * 16000, 16000));
    buffer.SetRowGeometry(1000, 999, 999);
    const DWORD capacity = 32;
    for (DWORD r = 0; r < capacity; ++r)
        ASSERT_EQ(buffer.StoreRows(RecordingOwner::RowBytes(r, 999).data(), 1), 1u) << r;
    ASSERT_EQ(buffer.GetRingCapacity(), capacity);
    BYTE* slot0 = buffer.GetRow(0, CTableBuffer::kReadNoFetch);
    ASSERT_EQ(buffer.StoreRows(RecordingOwner::RowBytes(capacity, 999).data(), 1), 1u);
    EXPECT_EQ(buffer.GetFirstHeldRow(), 1u);
    ASSERT_EQ(owner.freed.size(), 1u);
    EXPECT_EQ(owner.freed[0], std::make_pair(DWORD{0}, DWORD{1}));
    EXPECT_EQ(buffer.GetRow(capacity, CTableBuffer::kReadNoFetch), slot0);
    EXPECT_FALSE(buffer.IsRowHeld(0));
    // Many more rows: the window of the latest rows keeps their content.
    for (DWORD r = capacity + 1; r < 200; ++r)
        ASSERT_EQ(buffer.StoreRows(RecordingOwner::RowBytes(r, 999).data(), 1), 1u) << r;
    EXPECT_EQ(buffer.GetFirstHeldRow(), 200 - capacity);
    for (DWORD r = 200 - capacity; r < 200; ++r) {
        const BYTE* slot = buffer.GetRow(r, CTableBuffer::kReadNoFetch);
        ASSERT_NE(slot, nullptr) << r;
        EXPECT_EQ(std::memcmp(slot, RecordingOwner::RowBytes(r, 999).data(), 999), 0) << r;
    }
    DWORD freedRows = 0;
    for (auto& f : owner.freed) freedRows += f.second;
    EXPECT_EQ(freedRows, 200 - capacity);
    // A dropped row is not held: asking for it goes to the owner, and the
    // answer is null while the owner cannot bring it back.
    EXPECT_EQ(buffer.GetRow(3, CTableBuffer::kRead), nullptr);
}

// One batch that runs past the last page it can have: its first rows fill
// the pages a page at a time, the rest go on round the ring, each dropping
// the oldest row.
TEST_F(TableBuffer, ABatchThatFillsTheBufferGoesOnAsARing) {
    CTableBuffer buffer;
    RecordingOwner owner;
    buffer.Init(1000, &owner, Settings(2 * 16000, 16000));
    buffer.SetRowGeometry(1000, 999, 1000);
    constexpr DWORD kRows = 75, kCapacity = 32;
    std::vector<unsigned char> fetch(1000 * kRows);
    for (DWORD r = 0; r < kRows; ++r) std::memcpy(fetch.data() + r * 1000, RecordingOwner::RowBytes(r, 999).data(), 999);
    ASSERT_EQ(buffer.StoreRows(fetch.data(), kRows), kRows);
    EXPECT_EQ(buffer.GetEndRow(), kRows);
    EXPECT_EQ(buffer.GetFirstHeldRow(), kRows - kCapacity);
    for (DWORD r = kRows - kCapacity; r < kRows; ++r) {
        const BYTE* slot = buffer.GetRow(r, CTableBuffer::kReadNoFetch);
        ASSERT_NE(slot, nullptr) << r;
        EXPECT_EQ(std::memcmp(slot, RecordingOwner::RowBytes(r, 999).data(), 999), 0) << r;
        EXPECT_EQ(slot[999], 255) << r;
    }
    DWORD freedRows = 0;
    for (auto& f : owner.freed) freedRows += f.second;
    EXPECT_EQ(freedRows, kRows - kCapacity);
}

// Rows beyond the memory budget go to the page file and come back intact.
TEST_F(TableBuffer, RowsBeyondTheBudgetLiveInThePageFile) {
    CTableBuffer buffer;
    RecordingOwner owner;
    buffer.Init(57, &owner, Settings(64 * 1024));
    buffer.SetRowGeometry(57, 56, 56);
    constexpr DWORD kRows = 20000;  // about 1.1 MB, 17 times the budget
    std::vector<unsigned char> fetch(56 * 100);
    for (DWORD r = 0; r < kRows; r += 100) {
        for (DWORD k = 0; k < 100; ++k) std::memcpy(fetch.data() + k * 56, RecordingOwner::RowBytes(r + k, 56).data(), 56);
        ASSERT_EQ(buffer.StoreRows(fetch.data(), 100), 100u);
    }
    EXPECT_EQ(buffer.GetFirstHeldRow(), 0u);
    EXPECT_LE(buffer.GetResidentPages(), 64u * 1024 / buffer.GetPageSize());
    for (DWORD r = 0; r < kRows; ++r) {
        const BYTE* slot = buffer.GetRow(r, CTableBuffer::kRead);
        ASSERT_NE(slot, nullptr) << r;
        ASSERT_EQ(std::memcmp(slot, RecordingOwner::RowBytes(r, 56).data(), 56), 0) << r;
    }
    EXPECT_TRUE(owner.fetchCalls.empty());
    EXPECT_TRUE(owner.freed.empty());
    buffer.Reset();
    EXPECT_FALSE(buffer.IsInitialised());
    EXPECT_EQ(buffer.GetEndRow(), 0u);
    EXPECT_EQ(NamedFiles(), 0u);
}

}  // namespace
