// The main job's query (samples/SampleQuery.h) run end to end on SQLite and
// on PostgreSQL: built from the sample catalog's items, its order-year
// prompt answered through the query's asking step and bound to the statement's
// marker, the rows fetched and read through the query's columns. They equal
// a plain grouped statement over the same data on the same engine, and on
// PostgreSQL also the plain statement's rows on SQLite.
#include "EngineQueryFixture.h"

#include "SampleQuery.h"

using namespace sqlq;

namespace {

// The query's rows against a plain statement's: the plain rows' missing
// values are "NULL", the query's empty texts.
::testing::AssertionResult Same(const std::vector<std::vector<std::string>>& got, const EngineRows& want) {
    EngineRows plain = want;
    for (auto& row : plain)
        for (auto& value : row)
            if (value == "NULL") value.clear();
    std::string why;
    if (SameRows(got, plain, why)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why;
}

std::string Errors(AtQuery& query) {
    std::string text;
    CObList& errors = query.GetErrorList();
    for (POSITION pos = errors.GetHeadPosition(); pos != nullptr;) {
        const auto* pError = static_cast<const QueryExeError*>(errors.GetNext(pos));
        text += std::to_string(pError->GetCodeValue()) + " " + static_cast<const char*>(pError->MessageText()) + "\n";
    }
    return text;
}

class SampleRevenueQuery : public EngineQueryTest {};

TEST_P(SampleRevenueQuery, RowsEqualThePlainGroupedStatement) {
    AtPowerQuery query;
    std::string why;
    ASSERT_TRUE(BuildRevenueQuery(m_catalog, query, why)) << why;
    ASSERT_TRUE(AnswerSampleQuery(query, {"2021"}, why)) << why;
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << Errors(query) << "\n" << Sql(query);
    // The answer travels as the value of the statement's one marker.
    EXPECT_EQ(query.GetStatementMarkers().size(), 1u);
    const SampleTable table = FetchedTable(query);
    EXPECT_EQ(table.columns,
              (std::vector<std::string>{"Region Name", "Line Name", "Revenue", "Orders", "Region Revenue"}));
    const EngineRows want = m_oracle.Rows(PlainRevenueSql(2021));
    ASSERT_GT(want.size(), 3u);
    EXPECT_TRUE(Same(table.rows, want)) << Sql(query);
    if (m_oracle.IsPg()) {
        SampleEngine sqlite;
        bool bSkipped = false;
        ASSERT_TRUE(sqlite.Attach("SQLite", bSkipped));
        EXPECT_TRUE(Same(table.rows, sqlite.Rows(PlainRevenueSql(2021))));
    }

    // Another answer, another year's rows; an answer that is no year is
    // refused before anything runs.
    ASSERT_TRUE(AnswerSampleQuery(query, {"2020"}, why)) << why;
    query.Invalidate(FALSE);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << Errors(query);
    EXPECT_TRUE(Same(FetchedTable(query).rows, m_oracle.Rows(PlainRevenueSql(2020))));
    EXPECT_FALSE(AnswerSampleQuery(query, {"1 or 1=1"}, why));
}

INSTANTIATE_TEST_SUITE_P(Engines, SampleRevenueQuery, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
