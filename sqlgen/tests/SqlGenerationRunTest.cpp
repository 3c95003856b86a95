// One generation run, one context: counters start at 1 per run, a nested run
// has its own, the outer one comes back on every exit, and two threads that
// generate at once never see each other's state.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "SqlGenerationErrors.h"
#include "SqlGenerationRun.h"

namespace {

// The outer run is advanced to column 2 and mode 2 before the inner one starts, so a leak in
// either direction would change a value checked below.
TEST(SqlGenerationRunTest, NestedRunsKeepTheirOwnState) {
    EXPECT_EQ(GetCurrentSqlGenerationRun(), nullptr);
    EXPECT_THROW(RequireSqlGenerationRun(), CSqlGenerationError);
    EXPECT_EQ(GetCaseRenderingMode(), 0);  // defaults outside a run
    SqlGenerationRun outer;
    // The scope, not the run, makes the run current. Before this line RequireSqlGenerationRun
    // throws.
    SqlGenerationScope outerScope(outer);
    EXPECT_EQ(outer.NextColumnNumber(), 1u);
    EXPECT_EQ(outer.NextColumnNumber(), 2u);
    // The free function writes to whichever run is current, here outer.
    SetCaseRenderingMode(2);
    try {
        SqlGenerationRun inner;
        // Declared after inner, so it is destroyed first and outer is current again before inner
        // goes away.
        SqlGenerationScope innerScope(inner);
        EXPECT_EQ(&RequireSqlGenerationRun(), &inner);
        EXPECT_EQ(inner.NextColumnNumber(), 1u);
        EXPECT_EQ(inner.NextDerivedTableNumber(), 1u);
        EXPECT_EQ(GetCaseRenderingMode(), 0);
        // Leaving by exception means only the scope's destructor can bring the outer run back.
        throw CSqlGenerationError(CSqlGenerationError::nFailedConversion);
    } catch (CSqlGenerationError&) {
    }
    EXPECT_EQ(&RequireSqlGenerationRun(), &outer);
    EXPECT_EQ(outer.NextColumnNumber(), 3u);
    EXPECT_EQ(GetCaseRenderingMode(), 2);
    // Each call hands out the start of a block of 256 numbers: 0, then 256.
    EXPECT_EQ(outer.TakeQueryNumberBlock(), 0);
    EXPECT_EQ(outer.TakeQueryNumberBlock(), 256);
}

TEST(SqlGenerationRunTest, MarkersAndModes) {
    SqlGenerationRun run;
    SqlGenerationScope scope(run);
    run.SetParameterMarkerMode(TRUE);
    run.SetNumberedMarkers(TRUE);
    EXPECT_TRUE(UsesNumberedMarkers());
    // The returned text carries a colon, but FindMarker and RecordLikeKind take the bare name:
    // ":P1" is looked up as "P1".
    EXPECT_EQ(std::string(run.AddMarker("Region", nullptr)), ":P1");
    EXPECT_EQ(std::string(run.AddMarker("Year", nullptr)), ":P2");
    ASSERT_NE(run.FindMarker("P1"), nullptr);
    EXPECT_TRUE(run.FindMarker("P1")->likeKind.IsEmpty());
    run.RecordLikeKind("P1", "C ");
    run.RecordLikeKind("P1", "S ");  // the first record stays
    EXPECT_EQ(std::string(run.FindMarker("P1")->likeKind), "C ");
    EXPECT_EQ(std::string(run.FindMarker("P2")->promptName), "Year");
    EXPECT_EQ(run.FindMarker("P3"), nullptr);
    SetParameterMarkerMode(FALSE);
    EXPECT_FALSE(UsesNumberedMarkers());
    run.SetParameterMarkerMode(TRUE);
    EXPECT_FALSE(UsesNumberedMarkers());  // numbered markers ended with the mode

    int a = 0;
    int b = 0;
    // Plain ints are enough here, since the checks tell data sets apart by address.
    run.PushDataSet(&a);
    EXPECT_TRUE(run.IsDataSetInChain(&a));
    EXPECT_FALSE(run.IsDataSetInChain(&b));
    run.PopDataSet();
    EXPECT_FALSE(run.IsDataSetInChain(&a));
}

TEST(SqlGenerationRunTest, ThreadsNeverShareARun) {
    // All four lists exist before a thread starts and each thread appends only to its own, so no
    // lock is needed.
    std::vector<std::vector<DWORD>> numbers(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < numbers.size(); ++t)
        threads.emplace_back([&numbers, t] {
            // Run and scope live on the thread's own stack, and t is captured by value because the
            // loop goes on changing it.
            SqlGenerationRun run;
            SqlGenerationScope scope(run);
            for (int i = 0; i < 1000; ++i) numbers[t].push_back(RequireSqlGenerationRun().NextColumnNumber());
        });
    for (std::thread& thread : threads) thread.join();
    // Each list must read 1, 2, 3 and so on. A counter shared between threads would skip or repeat
    // numbers in at least one list.
    for (const std::vector<DWORD>& list : numbers)
        for (size_t i = 0; i < list.size(); ++i) ASSERT_EQ(list[i], i + 1);
    // The main thread never opened a scope, so it must still have no current run.
    EXPECT_EQ(GetCurrentSqlGenerationRun(), nullptr);
}

}  // namespace
