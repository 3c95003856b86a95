// The room for rows read ahead: blocks come back in order and whole, past a
// small memory setting the pages go to the page file; and through statements
// on both engines, a result read off for another statement under such a
// setting delivers every row in order.
#include "SqlTestSupport.h"

#include "ZelPreferences.h"
#include "ZelProfile.h"
#include "ZelTextIds.h"
#include "data/sql/SqlQuery.h"
#include "data/sql/SqlRowSpill.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// Test data that can be worked out again on reading: byte i of block n is (131n + 7i) modulo 256,
// so block 1 starts with 131, 138, 145. Among 256 blocks in a row no two start alike, so a swapped
// block shows at its first byte.
std::string Block(size_t n, size_t bytes) {
    std::string b(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i) b[i] = static_cast<char>((n * 131 + i * 7) & 0xFF);
    return b;
}

TEST(SqlRowSpill, BlocksComeBackInOrderPastTheMemorySetting) {
    ResultMemorySettings settings;
    settings.memoryBudgetBytes = 2 * SqlRowSpill::kPageSize;
    SqlRowSpill spill(settings);
    std::string error;
    const size_t kBlocks = 100, kBytes = 64 * 1024 + 3;  // blocks cross page edges
    for (size_t n = 0; n < kBlocks; ++n) {
        ASSERT_TRUE(spill.Append(Block(n, kBytes), error)) << error;
        // Checked after each append, so that a passing peak counts as well as the end state.
        EXPECT_LE(spill.GetMemory().GetResidentPages(), 2u) << "memory stays within the setting";
    }
    // At most two blocks' worth may be missing from the file: 98 times 65539, or 6,422,822 bytes,
    // must have gone there.
    EXPECT_GE(spill.GetMemory().GetPageFile().GetFileLength(), (kBlocks - 2) * kBytes);
    std::string block;
    for (size_t n = 0; n < kBlocks; ++n) {
        ASSERT_TRUE(spill.TakeFront(block, error)) << n << ": " << error;
        ASSERT_EQ(block, Block(n, kBytes)) << "block " << n;
    }
    // When nothing is left, TakeFront answers FALSE with an empty error, which is how a caller
    // tells the end from a failed read.
    EXPECT_FALSE(spill.TakeFront(block, error));
    EXPECT_TRUE(error.empty());
    // Emptied, it takes blocks again from the start.
    ASSERT_TRUE(spill.Append("again", error));
    ASSERT_TRUE(spill.TakeFront(block, error));
    EXPECT_EQ(block, "again");
}

TEST(SqlRowSpill, PageFileLimitRefusesWithAReasonAndKeepsWhatCame) {
    ResultMemorySettings settings;
    settings.memoryBudgetBytes = SqlRowSpill::kPageSize;
    settings.maxPageFileBytes = 4 * SqlRowSpill::kPageSize;
    SqlRowSpill spill(settings);
    std::string error;
    // Counts the blocks that were taken. The bound of 64 ends the loop if the limit never refuses.
    size_t stored = 0;
    while (stored < 64 && spill.Append(Block(stored, 8000), error)) ++stored;
    ASSERT_LT(stored, 64u) << "the page file limit must refuse at some point";
    EXPECT_FALSE(error.empty());
    std::string block;
    // A refused Append must leave the earlier blocks untouched, so each one is read back and
    // compared.
    for (size_t n = 0; n < stored; ++n) {
        ASSERT_TRUE(spill.TakeFront(block, error)) << error;
        EXPECT_EQ(block, Block(n, 8000));
    }
}

// A column of a fetched row, decoded from its layout.
BrnValue Column(SqlQuery& q, const BYTE* row, int col) {
    BrnVarInfo vi{};
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // Columns count from 0.
    EXPECT_EQ(q.GetRequest().GetVarInfo(col, &vi), 1);
    return BrnDecodeValue(BrnTypeShape{vi.sqlType, vi.length, vi.scale, vi.precision}, row + vi.offset);
}

class SqlRowSpillEngines : public SqlEngineTest {
protected:
    void SetUp() override {
        SqlEngineTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(Attach());
    }
    void TearDown() override {
        // The memory setting lives in the profile, outside the fixture, and would otherwise reach
        // later tests. It is deleted here because TearDown also runs when a test body stops at an
        // ASSERT.
        ZelProfileDeleteSection(PrefGetIniFileForSection(IDS_SECTION_QUERY), ZelGetString(IDS_SECTION_QUERY));
        SqlEngineTest::TearDown();
    }
};

TEST_P(SqlRowSpillEngines, ResultReadOffForAnotherStatementDeliversEveryRow) {
    // A memory setting of two pages: the rows read ahead go to the page file.
    ASSERT_TRUE(ZelProfileWrite(PrefGetIniFileForSection(IDS_SECTION_QUERY), ZelGetString(IDS_SECTION_QUERY),
                                ZelGetString(IDS_PREF_RESULT_MEMORY_BUDGET), "32768"));
    const SqlEnvironmentHandle env(m_env.get());
    SqlQuery count(env);
    count.SetSqlText(nullptr, "SELECT count(*) FROM orders");
    ASSERT_TRUE(count.Open(nullptr, static_cast<DWORD>(-1), static_cast<DWORD>(-1), TRUE, 1));
    std::vector<BYTE> one(static_cast<size_t>(count.GetRowSize()) + 1);
    unsigned long got = 0;
    ASSERT_TRUE(count.BulkFetch(one.data(), 1, &got));
    ASSERT_EQ(got, 1u);
    const BrnValue orders = Column(count, one.data(), 0);
    count.Close(FALSE, TRUE);
    const std::int64_t perSide = orders.i;
    // More than ten orders give at least 11 x 11 x 11 = 1331 joined rows, so plenty remain after
    // the first small fetch.
    ASSERT_GT(perSide, 10);

    SqlQuery big(env);
    // The fourth column is computed from the first two, so a row put together from parts of
    // different rows shows. Orders 12 and 7 give 12007.
    big.SetSqlText(nullptr, "SELECT a.order_id, b.order_id, c.order_id, a.order_id * 1000 + b.order_id FROM orders a,"
                            " orders b, orders c ORDER BY a.order_id, b.order_id, c.order_id");
    ASSERT_TRUE(big.Open(nullptr, static_cast<DWORD>(-1), static_cast<DWORD>(-1), TRUE, 1));
    const size_t rowSize = static_cast<size_t>(big.GetRowSize());
    std::vector<BYTE> buffer(rowSize * 50 + 1);
    // Only five rows are taken, so the rest is still to come when the other statement needs the
    // connection.
    ASSERT_TRUE(big.BulkFetch(buffer.data(), 5, &got));
    ASSERT_EQ(got, 5u);
    long long rows = got;
    // Another statement on the same connection while the first is open.
    SqlQuery other(env);
    other.SetSqlText(nullptr, "SELECT region_code FROM regions");
    ASSERT_TRUE(other.Open(nullptr, static_cast<DWORD>(-1), static_cast<DWORD>(-1), TRUE, 1));
    other.Close(FALSE, TRUE);
    std::tuple<std::int64_t, std::int64_t, std::int64_t> previous{0, 0, 0};
    while (big.BulkFetch(buffer.data(), 50, &got) && got > 0) {
        for (unsigned long k = 0; k < got; ++k) {
            const BYTE* row = buffer.data() + k * rowSize;
            const std::tuple<std::int64_t, std::int64_t, std::int64_t> ids{
                Column(big, row, 0).i, Column(big, row, 1).i, Column(big, row, 2).i};
            const std::string at = "row " + std::to_string(rows + static_cast<long long>(k));
            // The strict comparison goes column by column, so a repeated row fails as well as a
            // swapped one.
            ASSERT_LT(previous, ids) << at << " in order";
            ASSERT_EQ(Column(big, row, 3).i, std::get<0>(ids) * 1000 + std::get<1>(ids)) << at << " whole";
            previous = ids;
        }
        rows += got;
    }
    // Rising order alone would not show rows left out; the count does, as the cube of the number
    // of orders.
    EXPECT_EQ(rows, perSide * perSide * perSide);
    EXPECT_TRUE(big.Close(FALSE, TRUE));
}

SQL_ENGINES_INSTANTIATE(SqlRowSpillEngines);

}  // namespace
