// The crosstab snapshot over the sample database on both engines: revenue
// by region (row edge) and order year (column edge) from a grouped inner
// query is pivoted into the main table (one cell column per year) and the
// detail table (the grand-total cells), and both files are read back through
// QSS."path". The expected rows come from a plain SQL pivot of the same data.
#include "query/snapshot/AtXtabSnapshotTable.h"

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "BrnTypes.h"
#include "ArchiveMode.h"
#include "Cloning.h"
#include "CollLists.h"
#include "DetailSpec.h"
#include "QueryPlainValueFormat.h"
#include "MFCArchive.h"
#include "ZelArchiveTestSupport.h"
#include "query/resource/QueryResource.h"
#include "data/sql/SqlQuery.h"
#include "data/sql/tests/SqlTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Revenue in cents, summed as integers so that both engines and both
// roads (pivot and plain SQL) add exactly.
constexpr const char* kCents = "CAST(ROUND(ol.quantity * p.unit_price * 100) AS BIGINT)";
constexpr const char* kYear = "CAST(SUBSTR(CAST(o.order_date AS VARCHAR(10)), 1, 4) AS INTEGER)";
const std::string kFrom =
    " FROM order_lines ol JOIN orders o ON o.order_id = ol.order_id JOIN products p ON p.product_id = ol.product_id"
    " JOIN customers c ON c.customer_id = o.customer_id";

class XtabSnapshotTest : public SqlEngineTest {
protected:
    void SetUp() override {
        SqlEngineTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_cache = (std::filesystem::temp_directory_path() / ("zel-xtab-" + std::to_string(getpid()))).string();
        setenv("XDG_CACHE_HOME", m_cache.c_str(), 1);
        // The snapshot files go to a folder of this test's own.
        std::filesystem::create_directories(m_cache);
        if (const char* lpszOld = std::getenv("TMPDIR")) m_oldTemp = lpszOld;
        setenv("TMPDIR", m_cache.c_str(), 1);
        m_main = GetSqlEnvironment();
        ASSERT_FALSE(m_main.IsEmpty());
        int code = 0;
        ASSERT_TRUE(m_main->Connect(nullptr, Definition(), m_db.user.c_str(), m_db.password.c_str(), &code));
        m_main->SetDatabaseAttached(TRUE);
        m_previous = SetQueryRunResourceFactory(&CreateQueryResource);
        long mustReport = 1;
        ASSERT_EQ(m_reader.Initialize(&mustReport, ""), BRN_INIT_READY);
        ASSERT_EQ(m_reader.AttachDirect("Crosstab", m_db.connect.c_str(), m_db.user.c_str(), m_db.password.c_str(),
                                        m_db.code.c_str(), 0, 0, nullptr, nullptr),
                  BRN_OK)
            << BrnTestExplain(m_reader);
    }
    void TearDown() override {
        m_reader.Terminate();
        SetQueryRunResourceFactory(m_previous);
        DestroySqlEnvironment();
        std::error_code ec;
        std::filesystem::remove_all(m_cache, ec);
        unsetenv("XDG_CACHE_HOME");
        m_oldTemp.empty() ? (void)unsetenv("TMPDIR") : (void)setenv("TMPDIR", m_oldTemp.c_str(), 1);
        SqlEngineTest::TearDown();
    }

    // The rows of a statement on the reading connection, as texts.
    Rows Select(const std::string& sql) {
        Rows rows;
        BrnRequest request(&m_reader);
        request.Initialize(0);
        request.SetSqlText(sql.c_str());
        EXPECT_EQ(request.PrepareRequest(), 1) << BrnTestExplain(m_reader) << "\n" << sql;
        EXPECT_EQ(BrnTestOpen(m_reader, request), BRN_OK) << BrnTestExplain(m_reader);
        int failure = 0;
        for (const auto& row : BrnTestFetchAll(m_reader, request, &failure)) rows.push_back(BrnTestRowTexts(request, row));
        EXPECT_EQ(failure, 0) << BrnTestExplain(m_reader);
        return rows;
    }

    // Runs the inner query's statement and stores every row in the query's
    // table buffer, as a run does; one column per result column.
    std::vector<AtQCol*> Fetch(AtPowerQuery& query, const std::string& sql) {
        auto& resource = static_cast<QueryResource&>(*query.GetRunResource().Get());
        SqlQuery& statement = *resource.GetStatement();
        statement.SetSqlText(nullptr, sql.c_str());
        std::vector<AtQCol*> columns;
        for (int i = 0; i < statement.GetColumnCount(); ++i) {
            auto* pColumn = new AtQCol(BRN_TYPE_VARCHAR, "", 0);
            query.AddColumn(pColumn, -1, FALSE, FALSE);
            EXPECT_TRUE(pColumn->BindToResultColumn(statement, i));
            columns.push_back(pColumn);
        }
        const UINT rowSize = static_cast<UINT>(statement.GetRowSize());
        resource.GetTableBuffer()->Init(rowSize + 1, nullptr);
        resource.GetTableBuffer()->SetRowGeometry(rowSize + 1, rowSize, rowSize);
        EXPECT_TRUE(statement.Open(nullptr, static_cast<DWORD>(-1), static_cast<DWORD>(-1), TRUE, 1));
        resource.SetFetchBuffer(static_cast<BYTE*>(statement.GetServer().BrnServAlloc(rowSize, 1)));
        unsigned long got = 0;
        while (statement.BulkFetch(resource.GetFetchBuffer(), 1, &got) && got == 1)
            EXPECT_EQ(resource.GetTableBuffer()->StoreRows(resource.GetFetchBuffer(), 1), 1u);
        return columns;
    }

    // The years of the data, in order.
    std::vector<std::string> Years() {
        std::vector<std::string> years;
        for (const auto& row : Select(std::string("SELECT DISTINCT ") + kYear + kFrom + " ORDER BY 1")) years.push_back(row[0]);
        return years;
    }

    // Region, then one revenue per year (null without orders), by plain SQL.
    Rows PlainPivot(const std::vector<std::string>& years, bool bDescending) {
        std::string sql = "SELECT c.region_code";
        auto order = years;
        if (bDescending) std::reverse(order.begin(), order.end());
        for (const std::string& year : order)
            sql += std::string(", CAST(SUM(CASE WHEN ") + kYear + " = " + year + " THEN " + kCents + " END) AS BIGINT)";
        return Select(sql + kFrom + " GROUP BY c.region_code ORDER BY c.region_code");
    }

    static Rows WithoutFirstColumn(Rows rows) {
        for (auto& row : rows) row.erase(row.begin());
        return rows;
    }

    // How the inner query is made: the column edge's expression and
    // direction, the column overall, and a second cell column (the count of
    // order lines) after the revenue.
    struct Inner {
        const char* lpszEdge = kYear;
        bool bDescending = false;
        bool bTotals = false;
        bool bTwoCells = false;
        // The column edge the outer level, the region the inner one and the
        // cells associated with it, as an edit of the crosstab groups them.
        bool bColumnEdgeOuter = false;
    };
    // The inner query (region level 1, the edge level 2, revenue and the
    // line count detail columns), pivoted by the table; answers the build's
    // result.
    BOOL BuildCrosstab(AtXtabSnapshotTable& table, const Inner& inner) {
        auto* pQuery = new AtPowerQuery;
        table.SetQuery(pQuery, nullptr);
        const std::string edge = inner.lpszEdge;
        const auto columns = Fetch(*pQuery, "SELECT c.region_code, " + edge + " AS yr, CAST(SUM(" + kCents +
                                                ") AS BIGINT) AS cents" + (inner.bTwoCells ? ", COUNT(*) AS lines" : "") +
                                                kFrom + " GROUP BY c.region_code, " + edge +
                                                (inner.bColumnEdgeOuter ? " ORDER BY 2, 1" : " ORDER BY 1, 2"));
        const size_t nColumns = inner.bTwoCells ? 4u : 3u;
        EXPECT_EQ(columns.size(), nColumns);
        if (columns.size() != nColumns) return FALSE;
        const int nRowLevel = inner.bColumnEdgeOuter ? 2 : 1;
        columns[0]->SetLevelMode(QColGrouping::Grouped, nRowLevel, FALSE);
        columns[0]->SetSort(QColSort::Ascending, 1);
        columns[1]->SetLevelMode(QColGrouping::Grouped, 3 - nRowLevel, FALSE);
        columns[1]->SetSort(inner.bDescending ? QColSort::Descending : QColSort::Ascending, 2);
        CObList rows, edges, specs;
        rows.AddTail(columns[0]);
        edges.AddTail(columns[1]);
        std::vector<std::unique_ptr<DetailSpec>> owned;
        for (size_t i = 2; i < nColumns; ++i) {
            columns[i]->SetDetailColumn(TRUE);
            if (inner.bColumnEdgeOuter) columns[i]->SetLevelMode(QColGrouping::Associated, 2, FALSE);
            owned.push_back(std::make_unique<DetailSpec>(columns[i], std::vector<BYTE>{1, 1}, 0, XtabAggregate::Sum,
                                                         TRUE, inner.bTotals, nullptr, 0));
            specs.AddTail(owned.back().get());
        }
        return table.BuildFromFetchedRows(rows, edges, specs);
    }
    BOOL BuildCrosstab(AtXtabSnapshotTable& table, bool bDescending, bool bTotals) {
        Inner inner;
        inner.bDescending = bDescending;
        inner.bTotals = bTotals;
        return BuildCrosstab(table, inner);
    }

    std::string m_cache;
    std::string m_oldTemp;
    SqlEnvironmentHandle m_main;
    QueryRunResourceFactory m_previous = nullptr;
    BrnSqlServer m_reader;
};

std::string Qss(const AtLocalSnapShotTable& table) {
    CString text;
    table.GetSqlTableText(text);
    return text.Str();
}

std::vector<std::string> ColumnNames(const CObList& columns) {
    std::vector<std::string> names;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
        names.push_back(static_cast<const AtQCol*>(columns.GetNext(pos))->GetName().Str());
    return names;
}

TEST_P(XtabSnapshotTest, RevenueByRegionAndYearEqualsThePlainPivot) {
    const auto years = Years();
    ASSERT_GE(years.size(), 2u);
    AtXtabSnapshotTable table;
    ASSERT_TRUE(BuildCrosstab(table, false, true));
    ASSERT_NE(table.GetDetailTable(), nullptr);

    // The main table: the row id, the region, a cell per year in order.
    std::vector<std::string> names{kXtabRowIdColumnName, "region_code"};
    names.insert(names.end(), years.begin(), years.end());
    EXPECT_EQ(ColumnNames(table.GetMainColumns()), names);
    const Rows main = Select("SELECT * FROM " + Qss(table) + " T1 ORDER BY 1");
    ASSERT_EQ(main.size(), Select("SELECT DISTINCT c.region_code" + kFrom).size());
    EXPECT_EQ(WithoutFirstColumn(main), PlainPivot(years, false));

    for (size_t i = 0; i < main.size(); ++i) EXPECT_EQ(main[i][0], std::to_string(i));

    // The detail table (T2): one row per region and year with orders; its
    // grand-total cells add up to each region's revenue.
    EXPECT_EQ(table.GetDetailTable()->GetCorrelationNumber(), 2);
    EXPECT_EQ(ColumnNames(table.GetDetailColumns()),
              (std::vector<std::string>{kXtabRowIdColumnName, "region_code", "Sum"}));
    const std::string detail = Qss(*table.GetDetailTable());
    EXPECT_EQ(Select("SELECT T2.\"region_code\", CAST(SUM(T2.\"Sum\") AS BIGINT) FROM " + detail +
                     " T2 GROUP BY T2.\"region_code\" ORDER BY 1"),
              Select(std::string("SELECT c.region_code, CAST(SUM(") + kCents + ") AS BIGINT)" + kFrom +
                     " GROUP BY c.region_code ORDER BY 1"));
    EXPECT_EQ(Select("SELECT COUNT(*) FROM " + detail + " T2"),
              Select(std::string("SELECT COUNT(*) FROM (SELECT DISTINCT c.region_code, ") + kYear + kFrom + ") t"));
    // The snapshot joins a table of the database.
    EXPECT_EQ(Select("SELECT r.region_name FROM " + Qss(table) + " T1, regions r WHERE T1.\"region_code\" = "
                     "r.region_code ORDER BY 1"),
              Select(std::string("SELECT DISTINCT r.region_name") + kFrom +
                     " JOIN regions r ON r.region_code = c.region_code ORDER BY 1"));
    table.Discard();
    table.GetDetailTable()->Discard();
}

TEST_P(XtabSnapshotTest, ADescendingColumnEdgeOrdersTheCellsFromTheLargestYear) {
    const auto years = Years();
    AtXtabSnapshotTable table;
    ASSERT_TRUE(BuildCrosstab(table, true, false));
    // Without column totals there is no subtotal: no detail table, no row id.
    EXPECT_EQ(table.GetDetailTable(), nullptr);
    std::vector<std::string> names{"region_code"};
    names.insert(names.end(), years.rbegin(), years.rend());
    EXPECT_EQ(ColumnNames(table.GetMainColumns()), names);
    EXPECT_EQ(Select("SELECT * FROM " + Qss(table) + " T1 ORDER BY 1"), PlainPivot(years, true));
    table.Discard();
}

// With the row edge the innermost level, a cell associated with that level
// is still a cell (not a second row heading): the pivot is the same.
TEST_P(XtabSnapshotTest, CellsAssociatedWithAnInnermostRowEdgeAreStillCells) {
    const auto years = Years();
    AtXtabSnapshotTable table;
    Inner inner;
    inner.bColumnEdgeOuter = true;
    ASSERT_TRUE(BuildCrosstab(table, inner));
    std::vector<std::string> names{"region_code"};
    names.insert(names.end(), years.begin(), years.end());
    EXPECT_EQ(ColumnNames(table.GetMainColumns()), names);
    EXPECT_EQ(Select("SELECT * FROM " + Qss(table) + " T1 ORDER BY 1"), PlainPivot(years, false));
    table.Discard();
}

// The pivot's files are the crosstab's: they go with its table (and the
// main file, which a copy of the table reads too, with the last copy).
TEST_P(XtabSnapshotTest, ThePivotFilesGoWithTheTableAndItsLastCopy) {
    std::string main, detail;
    std::unique_ptr<AtLocalSnapShotTable> pCopy;
    {
        AtXtabSnapshotTable table;
        ASSERT_TRUE(BuildCrosstab(table, false, true));
        ASSERT_NE(table.GetDetailTable(), nullptr);
        main = table.GetName().Str();
        detail = table.GetDetailTable()->GetName().Str();
        ASSERT_TRUE(std::filesystem::exists(main));
        ASSERT_TRUE(std::filesystem::exists(detail));
        pCopy.reset(dynamic_cast<AtLocalSnapShotTable*>(Clone(&table, ZEL_ARCHIVE_XTAB_QUERY_COPY)));
        ASSERT_NE(pCopy, nullptr);
        EXPECT_EQ(std::string(pCopy->GetName().Str()), main);
    }
    EXPECT_FALSE(std::filesystem::exists(detail));
    EXPECT_TRUE(std::filesystem::exists(main));
    pCopy.reset();
    EXPECT_FALSE(std::filesystem::exists(main));
}

// Cells named after their edge values: a null value is named NULL (and
// sorts first); with two cells per combination each name ends in its cell
// column's name. The values are those of the plain pivot.
TEST_P(XtabSnapshotTest, CellNamesOfANullEdgeValueAndOfTwoCellsPerCombination) {
    const auto years = Years();
    ASSERT_GE(years.size(), 2u);
    const std::string last = years.back();
    // The last year's orders with no year.
    const std::string nullLast = std::string("CASE WHEN ") + kYear + " = " + last + " THEN NULL ELSE " + kYear + " END";
    const struct {
        const char* lpszCase;
        std::string edge;
        bool bTwoCells;
    } cases[] = {{"a null edge value", nullLast, false}, {"two cells per combination", kYear, true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.lpszCase);
        // Edge values in the order of the cells, with their conditions.
        std::vector<std::pair<std::string, std::string>> values;
        if (test.edge == nullLast) values.emplace_back("NULL", nullLast + " IS NULL");
        for (const std::string& year : years)
            if (test.edge != nullLast || year != last) values.emplace_back(year, test.edge + " = " + year);
        // Names, and level bytes: the cell's index within its combination.
        std::vector<std::string> names{"region_code"};
        std::vector<int> levels{0};
        std::string sql = "SELECT c.region_code";
        for (const auto& [name, condition] : values) {
            names.push_back(test.bTwoCells ? name + " cents" : name);
            levels.push_back(1);
            sql += ", CAST(SUM(CASE WHEN " + condition + " THEN " + kCents + " END) AS BIGINT)";
            if (!test.bTwoCells) continue;
            names.push_back(name + " lines");
            levels.push_back(2);
            sql += ", CAST(SUM(CASE WHEN " + condition + " THEN 1 END) AS BIGINT)";
        }
        AtXtabSnapshotTable table;
        Inner inner;
        inner.lpszEdge = test.edge.c_str();
        inner.bTwoCells = test.bTwoCells;
        ASSERT_TRUE(BuildCrosstab(table, inner));
        EXPECT_EQ(ColumnNames(table.GetMainColumns()), names);
        std::vector<int> got;
        for (POSITION pos = table.GetMainColumns().GetHeadPosition(); pos != nullptr;)
            got.push_back(static_cast<const AtQCol*>(table.GetMainColumns().GetNext(pos))->GetFlags());
        EXPECT_EQ(got, levels);
        EXPECT_EQ(Select("SELECT * FROM " + Qss(table) + " T1 ORDER BY 1"),
                  Select(sql + kFrom + " GROUP BY c.region_code ORDER BY c.region_code"));
        table.Discard();
    }
}

TEST_P(XtabSnapshotTest, NoRowEdgeNoCrosstab) {
    AtXtabSnapshotTable table;
    CObList none;
    EXPECT_FALSE(table.BuildFromFetchedRows(none, none, none));
    EXPECT_FALSE(table.HasData());
}

SQL_ENGINES_INSTANTIATE(XtabSnapshotTest);

}  // namespace

namespace {

TEST(XtabCellNameTest, EdgeValuesReadAsTheirPlainText) {
    struct Case {
        SHORT nSqlType;
        LONGLONG value;
        SHORT nScale;
        const char* lpszText;
    };
    const Case cases[] = {
        {BRN_TYPE_INTEGER, 2020, 0, "2020"}, {BRN_TYPE_INTEGER, 2019, 0, "2019"}, {BRN_TYPE_INTEGER, 0, 0, "0"},
        {BRN_TYPE_INTEGER, -500, 0, "-500"}, {BRN_TYPE_INTEGER, 12345, 2, "123.45"}, {BRN_TYPE_INTEGER, 7, 0, "7"},
        {BRN_TYPE_DATE, 20240229, 0, "2024-02-29"},
    };
    // The format the crosstab names its cell columns with.
    QueryPlainValueFormat format;
    for (const Case& c : cases) {
        const LONG value = static_cast<LONG>(c.value);
        CString text;
        SqlValueToText(text, c.nSqlType, 4, c.nScale, 0, &value, format);
        EXPECT_EQ(std::string(text.Str()), c.lpszText) << c.value;
    }
}

TEST(DetailSpecTest, StoredFormRoundTripsAndADamagedCountIsRefused) {
    DetailSpec spec(nullptr, {1, 0, 1}, 6, XtabAggregate::Average, TRUE, FALSE, nullptr, 3);
    const zeltest::Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) { spec.Serialize(ar); });
    // Two null references, option word, total function, aggregate kind,
    // 32-bit count, a word per flag, the two overall flags.
    EXPECT_EQ(zeltest::Bytes(bytes.end() - 20, bytes.end()),
              (zeltest::Bytes{3, 0, 6, 0, 5, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0}));
    DetailSpec read;
    zeltest::LoadBytes(bytes, [&](MFCArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.GetLevels(), (std::vector<BYTE>{1, 0, 1}));
    EXPECT_EQ(read.GetOptionWord(), 3);
    EXPECT_EQ(read.GetTotalFunction(), 6);
    EXPECT_EQ(read.GetAggregateKind(), XtabAggregate::Average);
    EXPECT_TRUE(read.GetRowOverall());
    EXPECT_FALSE(read.GetColumnOverall());
    // A count far beyond the bytes present ends at the end of the data.
    zeltest::Bytes damaged(bytes.begin(), bytes.end() - 14);
    damaged.insert(damaged.end(), {0xFF, 0xFF, 0xFF, 0x7F, 1, 0});
    DetailSpec refused;
    EXPECT_ANY_THROW(zeltest::LoadBytes(damaged, [&](MFCArchive& ar) { refused.Serialize(ar); }));
}

}  // namespace
