// What a run keeps around its steps: the run statistics and their estimate,
// the report-reference scope with its chain of nested reports, and the
// errors shown once (errors stop, warnings ask).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "AtPowerQuery.h"
#include "QueryErrorDisplay.h"
#include "QueryReferenceScope.h"
#include "QueryRunPresenter.h"
#include "QueryRunStatistics.h"
#include "ZelPreferences.h"
#include "ZelProfile.h"
#include "ZelStrings.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"
#include "ZelAppContext.h"
#include "ZelMessageBox.h"
#include "data/errors/QueryErrorFactories.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"

namespace {

// Feeds the values one at a time, so these tests go through the running sums of AddSample rather
// than through Set.
QueryRunStatistics Samples(std::initializer_list<double> values) {
    QueryRunStatistics s;
    for (double v : values) s.AddSample(v);
    return s;
}

}  // namespace

// EstimateSpread returns whether the estimate is usable and writes the half width and the
// confidence through its parameters. Four samples give none here, although their mean is
// available; the same kind of data with a fifth sample does.
TEST(QueryRunStatistics, EstimatesTheNarrowestBandChebyshevGuarantees) {
    double dHalf = -1, dConfidence = -1;
    const QueryRunStatistics four = Samples({100, 100, 100, 110});
    EXPECT_FALSE(four.EstimateSpread(dHalf, dConfidence));
    EXPECT_DOUBLE_EQ(four.GetMean(), 102.5);

    // Equal samples have no deviation, so the band shrinks to zero width; the confidence is then
    // given as 0.99, not 1.
    EXPECT_TRUE(Samples({7, 7, 7, 7, 7}).EstimateSpread(dHalf, dConfidence));
    EXPECT_EQ(dHalf, 0.0);
    EXPECT_DOUBLE_EQ(dConfidence, 0.99);

    // The squared distances from 102 are four times 4 and once 64, so the variance is 80 / 4 = 20.
    // A half width of 10.2, a tenth of the mean, gives 1 - 20 / 10.2² = 0.81 by Chebyshev; half of
    // that width would give only 0.23.
    const QueryRunStatistics s = Samples({100, 100, 100, 100, 110});
    EXPECT_DOUBLE_EQ(s.GetMean(), 102.0);
    EXPECT_NEAR(s.GetStandardDeviation(), std::sqrt(20.0), 1e-9);
    ASSERT_TRUE(s.EstimateSpread(dHalf, dConfidence));
    EXPECT_NEAR(dHalf, 10.2, 1e-9);
    EXPECT_NEAR(dConfidence, 0.81, 0.005);

    // A failed estimate still writes both outputs, so a caller must go by the return value. The
    // variance is 20 again, but the mean is only 12, and the 6.0 is already half of it.
    ASSERT_FALSE(Samples({10, 10, 10, 10, 20}).EstimateSpread(dHalf, dConfidence));
    EXPECT_NEAR(dHalf, 6.0, 1e-9);
    EXPECT_NEAR(dConfidence, 0.31, 0.005);

    // A variance of 0.4 is no spread.
    const QueryRunStatistics small = Samples({1, 1, 1, 1, 1, 1, 1, 1, 1, 3});
    // The total is 12 and the sum of squares 18, so (18 - 144 / 10) / 9 = 0.4. The deviation is
    // nevertheless reported as exactly 0, not as the root of 0.4.
    EXPECT_NEAR((small.GetSumOfSquares() - small.GetTotal() * small.GetTotal() / 10) / 9, 0.4, 1e-9);
    EXPECT_EQ(small.GetStandardDeviation(), 0.0);
}

TEST(QueryRunStatistics, SetTakesAStoredRecord) {
    QueryRunStatistics s;
    // Count, total and sum of squares are enough to restore a record: these are the sums of 100,
    // 100, 100, 100, 110, and (52100 - 510² / 5) / 4 gives the variance of 20 again.
    s.Set(5, 510, 52100);
    EXPECT_EQ(s.GetCount(), 5u);
    EXPECT_DOUBLE_EQ(s.GetMean(), 102.0);
    EXPECT_NEAR(s.GetStandardDeviation(), std::sqrt(20.0), 1e-9);
    s.Clear();
    EXPECT_FALSE(s.HasSamples());
}

TEST(QueryRunStatistics, InvalidatingForARebuildEmptiesBoth) {
    AtPowerQuery query;
    query.GetExecutionStatistics().AddSample(3);
    query.GetRowStatistics().AddSample(40);
    // Invalidating without a rebuild must leave the row statistics in place; only the call with
    // TRUE clears them together with the execution statistics.
    query.Invalidate(FALSE);
    EXPECT_TRUE(query.GetRowStatistics().HasSamples());
    query.Invalidate(TRUE);
    EXPECT_FALSE(query.GetExecutionStatistics().HasSamples());
    EXPECT_FALSE(query.GetRowStatistics().HasSamples());
}

TEST(QueryRunStatistics, AReportsRecordsOutliveTheProgramAndADamagedEntryReadsAsNone) {
    zeltest::TempFolder config("runstats");
    ASSERT_TRUE(config.Ok());
    const char* lpszOld = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv, because the pointer from getenv may no longer be valid once the
    // variable changes.
    const std::string old = lpszOld != nullptr ? lpszOld : "";
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    const char* kReport = "C:\\Reports\\Sales by region.rep";

    QueryRunStatistics times, rows;
    // The two records hold different numbers, fractions included, so swapped records or values cut
    // to whole numbers would be noticed.
    times.Set(5, 510, 52100);
    rows.Set(2, 3000.5, 4500000.25);
    ASSERT_TRUE(WriteReportRunStatistics(kReport, times, rows));
    QueryRunStatistics readTimes, readRows;
    ReadReportRunStatistics(kReport, readTimes, readRows);
    EXPECT_EQ(readTimes.GetCount(), 5u);
    EXPECT_DOUBLE_EQ(readTimes.GetTotal(), 510.0);
    EXPECT_DOUBLE_EQ(readTimes.GetSumOfSquares(), 52100.0);
    EXPECT_EQ(readRows.GetCount(), 2u);
    EXPECT_DOUBLE_EQ(readRows.GetTotal(), 3000.5);
    EXPECT_DOUBLE_EQ(readRows.GetSumOfSquares(), 4500000.25);

    // What another program or an older entry may have left.
    const char* damaged[] = {
        "",                                       // absent
        "0,2,3000.5,4500000.25,5,510",            // six values
        "0,2,3000.5,4500000.25,5,510,52100,1",    // eight values
        "0,2,3000.5,4500000.25,5,510x,52100",     // a value that does not convert completely
        "0,-2,3000.5,4500000.25,5,510,52100",     // a negative count
        "0,2,3000.5,,5,510,52100",                // an empty value
    };
    for (const char* lpszEntry : damaged) {
        // Written straight to the profile, past WriteReportRunStatistics, since that function
        // would not produce such entries.
        ASSERT_TRUE(ZelWritePrivateProfileString(ZelGetString(IDS_SECTION_REPORT_RUN_STATISTICS), kReport,
                                                 lpszEntry,
                                                 PrefGetIniFileForSection(IDS_SECTION_REPORT_RUN_STATISTICS)));
        // Both records start with a sample, so the read has to clear them. One bad value empties
        // both, even when the other record's three numbers are well formed.
        QueryRunStatistics t, r;
        t.AddSample(1);
        r.AddSample(1);
        ReadReportRunStatistics(kReport, t, r);
        EXPECT_FALSE(t.HasSamples()) << lpszEntry;
        EXPECT_FALSE(r.HasSamples()) << lpszEntry;
    }
    if (old.empty())
        unsetenv("XDG_CONFIG_HOME");
    else
        setenv("XDG_CONFIG_HOME", old.c_str(), 1);
}

// Scopes nest: the outermost query stays the same while the current identifier follows the
// innermost scope and returns to the outer one when that scope ends.
TEST(ReportReferenceScope, TheOutermostQueryCollectsTheChain) {
    AtPowerQuery outer, nested;
    nested.SetQueryUse(QueryUse::Nested);
    {
        ReportReferenceScope scope(&outer);
        EXPECT_EQ(GetOutermostQuery(), &outer);
        EXPECT_EQ(GetCurrentQueryId(), outer.GetQueryId());
        EnterNestedReportReference("/r/a.zrp");
        {
            ReportReferenceScope inner(&nested);
            EXPECT_EQ(GetOutermostQuery(), &outer);
            EXPECT_EQ(GetCurrentQueryId(), nested.GetQueryId());
            EnterNestedReportReference("/r/b.zrp");
            // A report that leads back to one of the chain is circular.
            EXPECT_THROW(EnterNestedReportReference("/r/a.zrp"), CUserException);
        }
        EXPECT_EQ(GetCurrentQueryId(), outer.GetQueryId());
        // The error was raised under the nested query but lies in the outermost query's list, and
        // it was recorded before the exception left. Its argument spells out the chain, ending
        // with the report that closed the circle.
        ASSERT_EQ(outer.GetOwnErrorList().GetCount(), 1);
        const auto* pError = static_cast<QueryExeError*>(outer.GetOwnErrorList().GetHead());
        EXPECT_EQ(pError->GetCodeValue(), QueryErrorCode::CircularReportReference);
        ASSERT_EQ(pError->GetArgumentCount(), 1);
        EXPECT_EQ(pError->GetArguments()[0], "/r/a.zrp -> /r/b.zrp -> /r/a.zrp");
    }
    // Leaving the last scope also empties the name chain; a leftover name would make a later run
    // look circular.
    EXPECT_EQ(GetOutermostQuery(), nullptr);
    EXPECT_TRUE(GetReportNameChain().IsEmpty());
}

class ShowErrorsTest : public ::testing::Test {
protected:
    void Add(AtQuery& query, QueryExeError* pError) { AddErrorUnlessDuplicate(query.GetErrorList(), pError); }
    QueryExeError* Warning(const AtQuery& query, int nCode = QueryErrorCode::DistinctWarning) {
        return MakeGovPermissionError(query.GetQueryId(), nCode);
    }

    // Declared before the presenter, which holds its address: members are destroyed in reverse
    // order, so the boxes outlive it.
    ZelRecordingPresenter boxes;
    ZelScopedMessagePresenter presenter{&boxes};
    AtPowerQuery query;
};

TEST_F(ShowErrorsTest, ErrorsNeverLetTheRunGoOn) {
    EXPECT_TRUE(ShowErrors(query));
    Add(query, MakeGovPermissionError(query.GetQueryId(), QueryErrorCode::ProcessingLevelRefused));
    {
        // Without interaction the answer is still false but no box appears. When the scope ends,
        // the same error is shown by the next call.
        InteractiveScope batch(FALSE);
        EXPECT_FALSE(ShowErrors(query));
        EXPECT_TRUE(boxes.Boxes().empty());  // nobody to show them to
    }
    EXPECT_FALSE(ShowErrors(query));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("Error:\r\n"), std::string::npos);
}

TEST_F(ShowErrorsTest, AnOpenErrorWindowShowsNothingNew) {
    // A stub is enough, as only the presence of a window counts. Even a mere warning then yields
    // false, with no question asked.
    struct Window : IQueryErrorWindow {
        void Close() override {}
        void Refresh() override {}
    } window;
    query.SetErrorWindow(&window);
    Add(query, Warning(query));
    EXPECT_FALSE(ShowErrors(query));
    EXPECT_TRUE(boxes.Boxes().empty());
    // The query belongs to the fixture and outlives this local window, so it must let go of the
    // pointer.
    query.SetErrorWindow(nullptr);
}

TEST_F(ShowErrorsTest, WarningsAskOrFollowTheGoOnFlag) {
    Add(query, Warning(query));
    // Answers are set ahead of the call that asks. Neither No nor Yes removes the warning from an
    // ordinary query, which is why the batch calls below still meet it.
    boxes.Answer(IDNO);
    EXPECT_FALSE(ShowErrors(query));
    boxes.Answer(IDYES);
    EXPECT_TRUE(ShowErrors(query));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text.rfind("Warning:\r\n", 0), 0u);

    InteractiveScope batch(FALSE);
    EXPECT_FALSE(ShowErrors(query));
    query.SetGoOnAtWarnings(TRUE);
    EXPECT_TRUE(ShowErrors(query));
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST_F(ShowErrorsTest, ANestedQueryShowsOnlyItsOwnWarningsAndDropsTheAcceptedOnes) {
    AtPowerQuery nested;
    nested.SetQueryUse(QueryUse::Nested);
    // The scope must be open before the nested query's warning is added; it is what leads that
    // warning into the outermost query's list.
    ReportReferenceScope outer(&query);
    Add(query, Warning(query, QueryErrorCode::DistinctWarning));
    Add(nested, Warning(nested, QueryErrorCode::PermissionWarning304));  // into the outermost list
    EXPECT_EQ(query.GetOwnErrorList().GetCount(), 2);
    boxes.Answer(IDYES);
    EXPECT_TRUE(ShowErrors(nested));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // Accepting removed only the nested query's warning; the outer query's own stays, and the
    // single box shows that it was not asked about separately.
    ASSERT_EQ(query.GetOwnErrorList().GetCount(), 1);
    EXPECT_EQ(static_cast<QueryExeError*>(query.GetOwnErrorList().GetHead())->GetCodeValue(),
              QueryErrorCode::DistinctWarning);
}

TEST(QueryRunStatistics, TheSectionKeepsTheNewestTwentyAndThePurgeDropsStaleEntries) {
    zeltest::TempFolder config("runstats");
    ASSERT_TRUE(config.Ok());
    const char* lpszOld = std::getenv("XDG_CONFIG_HOME");
    const std::string old = lpszOld != nullptr ? lpszOld : "";
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    // Asked for after the variable is changed, so that a path built from it lies in the temporary
    // folder.
    const std::string file(PrefGetIniFileForSection(IDS_SECTION_REPORT_RUN_STATISTICS));
    const std::string section = ZelGetString(IDS_SECTION_REPORT_RUN_STATISTICS);

    QueryRunStatistics times, rows;
    // Twenty-one writes for twenty places: the last one, r20, pushes out r0. Rewriting r1 then
    // moves it behind r20, which leaves r2 in front.
    for (int i = 0; i < 21; ++i)
        ASSERT_TRUE(WriteReportRunStatistics(("/reports/r" + std::to_string(i) + ".rep").c_str(), times, rows));
    // Rewriting an entry moves it to the end, so the oldest write goes first.
    ASSERT_TRUE(WriteReportRunStatistics("/reports/r1.rep", times, rows));
    std::vector<std::string> keys = ZelProfileKeyNames(file.c_str(), section);
    ASSERT_EQ(keys.size(), 20u);
    EXPECT_EQ(keys.front(), "/reports/r2.rep");
    EXPECT_EQ(keys.back(), "/reports/r1.rep");
    // Reports on removable media keep no entry.
    ASSERT_TRUE(WriteReportRunStatistics("/media/usb/r.rep", times, rows));
    EXPECT_EQ(ZelProfileKeyNames(file.c_str(), section).size(), 20u);

    // The purge: unreadable entries go, and old ones whose report is gone;
    // an old entry of an existing report stays.
    ZelProfileDeleteSection(file.c_str(), section);
    const std::string existing = config.Path() + "/kept.rep";
    { std::ofstream(existing) << "x"; }
    // The first value is the time of writing in seconds. This entry and the next are equally old
    // and differ only in whether the report file exists, while the third is fresh and its report
    // is missing.
    ZelProfileWrite(file.c_str(), section, existing, std::string("1000,0,0,0,0,0,0"));
    ZelProfileWrite(file.c_str(), section, "/gone/old.rep", std::string("1000,0,0,0,0,0,0"));
    ZelProfileWrite(file.c_str(), section, "/gone/new.rep",
                    std::to_string(static_cast<long>(std::time(nullptr))) + ",0,0,0,0,0,0");
    // These two fail on the time itself: one has a letter after the digits, the other no comma to
    // end it.
    ZelProfileWrite(file.c_str(), section, "/gone/bad.rep", std::string("12x,0,0,0,0,0,0"));
    ZelProfileWrite(file.c_str(), section, "/gone/nocomma.rep", std::string("12"));
    PurgeReportRunStatistics();
    keys = ZelProfileKeyNames(file.c_str(), section);
    // Either reason alone is enough to stay: the existing report despite its age, the fresh entry
    // despite its missing file. The survivors keep their order.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], existing);
    EXPECT_EQ(keys[1], "/gone/new.rep");

    if (old.empty())
        unsetenv("XDG_CONFIG_HOME");
    else
        setenv("XDG_CONFIG_HOME", old.c_str(), 1);
}
