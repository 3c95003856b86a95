// A report template's query: its column list fixed, it never reaches the
// database. A run makes up sample rows in a local snapshot (grouped columns
// repeat their values over blocks of rows). The expected values follow from
// the sample rule, not from the program.
#include "EngineQueryFixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "QuerySnapshotTable.h"
#include "data/snapfile/SnapshotFileReader.h"

using namespace sqlq;

namespace {

// A test over the sample catalog whose sample files go to its own folder
// (set after the catalog is there).
class SampleFile : public SampleQueryTest {
protected:
    void SetUp() override {
        SampleQueryTest::SetUp();
        if (HasFatalFailure()) return;
        m_temporaryFiles = std::make_unique<TemporaryFilesFolder>("zel-sample");
    }
    void TearDown() override {
        m_temporaryFiles.reset();
        SampleQueryTest::TearDown();
    }

    // A template of customers grouped by region and then city, with their
    // credit limit and (with bDate) the date of an order.
    void BuildTemplate(AtPowerQuery& query, bool bDate) {
        query.SetOptionB(1);
        AtQCol* pRegion = AddColumn(query, "Customers", "Region Code");
        AtQCol* pCity = AddColumn(query, "Customers", "City");
        Group(query, pRegion);
        Group(query, pCity);
        AddColumn(query, "Customers", "Credit Limit");
        if (bDate) AddColumn(query, "Orders", "Order Date");
        query.FixColumnList();
    }

private:
    // The sample snapshot files go to a folder of this test's own.
    std::unique_ptr<TemporaryFilesFolder> m_temporaryFiles;
};

CString SnapshotPath(AtQuery& query) {
    IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(query.GetSnapshotTable());
    return pSnapshot != nullptr ? pSnapshot->GetSnapshotName() : CString();
}

TEST_F(SampleFile, HoldsEachTypesValuesAndNoDescribedColumnMeansNoRows) {
    AtPowerQuery query;
    BuildTemplate(query, true);
    ASSERT_TRUE(query.Run(FALSE, FALSE));
    EXPECT_TRUE(query.IsResultsValid());
    SnapshotFileReader reader;
    CString why;
    ASSERT_TRUE(reader.Open(SnapshotPath(query), &why)) << why;
    const SnapshotDataLayout& layout = reader.GetLayout();
    ASSERT_EQ(layout.columns.size(), 4u);
    ASSERT_EQ(layout.nRowsPresent, 30u);
    // Text: the name and the counter, blank-padded to the name's length
    // and 5; numbers 16 bits; dates yyyymmdd in 32 bits.
    EXPECT_EQ(layout.columns[0].dwWidth, std::strlen("Region Code") + 5);
    EXPECT_EQ(layout.columns[2].dwWidth, 2u);
    EXPECT_EQ(layout.columns[3].dwWidth, 4u);
    struct Expected {
        ULONGLONG nRow;
        const char* lpszRegion;
        const char* lpszCity;
        SHORT nLimit;
        LONG nDate;
    };
    const Expected cases[] = {
        {0, "Region Code1    ", "City1    ", 1, 19940101},
        {4, "Region Code1    ", "City1    ", 5, 19940501},
        {5, "Region Code1    ", "City2    ", 6, 19940601},
        // v = 12 is December of the first year, v = 13 January of the next.
        {11, "Region Code2    ", "City3    ", 12, 19941201},
        {12, "Region Code2    ", "City3    ", 13, 19950101},
        {29, "Region Code3    ", "City6    ", 30, 19960601},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.nRow);
        std::vector<BYTE> row;
        ASSERT_TRUE(reader.ReadRow(c.nRow, row));
        size_t at = 0;
        auto text = [&](const SnapshotColumnEntry& entry) {
            std::string value(reinterpret_cast<const char*>(row.data() + at), entry.dwWidth);
            at += entry.GetCellBytes();
            return value;
        };
        EXPECT_EQ(text(layout.columns[0]), c.lpszRegion);
        EXPECT_EQ(text(layout.columns[1]), c.lpszCity);
        SHORT nLimit = 0;
        std::memcpy(&nLimit, row.data() + at, sizeof nLimit);
        at += layout.columns[2].GetCellBytes();
        EXPECT_EQ(nLimit, c.nLimit);
        LONG nDate = 0;
        std::memcpy(&nDate, row.data() + at, sizeof nDate);
        EXPECT_EQ(nDate, c.nDate);
    }
    reader.Close();

    // A fixed list whose columns are not described ones: a placeholder
    // column and no rows, and the results are valid all the same.
    AtPowerQuery bare;
    bare.SetOptionB(1);
    AddColumn(bare, "Customers", "City");
    bare.SetColumnListFixed(TRUE);
    ASSERT_TRUE(bare.Run(FALSE, FALSE));
    EXPECT_TRUE(bare.IsResultsValid());
    ASSERT_TRUE(reader.Open(SnapshotPath(bare), &why)) << why;
    EXPECT_EQ(reader.GetLayout().columns.size(), 1u);
    EXPECT_EQ(reader.GetLayout().nRowsPresent, 0u);
}

// The template's own statement over its sample snapshot, on either engine:
// the run reads the rows the sample rule makes, nothing of the database.
class SampleRun : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_temporaryFiles = std::make_unique<TemporaryFilesFolder>("zel-samplerun");
    }
    void TearDown() override {
        m_temporaryFiles.reset();
        EngineQueryTest::TearDown();
    }
    static std::string Trimmed(std::string text) {
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }

private:
    // The sample snapshot files go to a folder of this test's own.
    std::unique_ptr<TemporaryFilesFolder> m_temporaryFiles;
};

TEST_P(SampleRun, ATemplatesStatementReadsItsSampleRows) {
    AtPowerQuery query;
    query.SetOptionB(1);
    AtQCol* pRegion = AddColumn(query, "Customers", "Region Code");
    AtQCol* pCity = AddColumn(query, "Customers", "City");
    Group(query, pRegion);
    Group(query, pCity);
    AtQCol* pLimit = AddColumn(query, "Customers", "Credit Limit");
    // As the report's query mediator makes a template of it.
    query.FixColumnList();
    query.SetDataSourceKind(4, FALSE);
    // Calculations added to the template: one over a template column, one
    // over that calculation (whose SQL it takes in as a copy).
    auto addCalculation = [&](std::initializer_list<AtExprToken*> tokens) {
        auto* pColumn = new AtQCol(MakeExpr(AtExpr::KindCalculation, tokens));
        query.AddColumn(pColumn, -1, FALSE, FALSE);
        pColumn->AddPlacement(0, nullptr);
        return pColumn;
    };
    AtQCol* pDouble = addCalculation({ColumnToken(pLimit), Tok(TokId::Multiply), Num("2")});
    addCalculation({ColumnToken(pDouble), Tok(TokId::Plus), Num("1")});
    ASSERT_TRUE(query.UsesSnapshotSource());
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    EXPECT_TRUE(Codes(query).empty()) << ::testing::PrintToString(Codes(query));
    // The statement read the sample file, not the customers' table.
    const std::string statement = query.GetStatement()->GetSqlText().Str();
    EXPECT_EQ(statement.find("customers"), std::string::npos) << statement;

    EngineRows rows = AllRows(query);
    for (auto& row : rows)
        for (auto& value : row) value = Trimmed(value);
    // Thirty rows: the region changes every ten rows, the city every five,
    // the credit limit (and the calculations over it) every row.
    EngineRows want;
    for (int i = 0; i < 30; ++i)
        want.push_back({"Region Code" + std::to_string(i / 10 + 1), "City" + std::to_string(i / 5 + 1),
                        std::to_string(i + 1), std::to_string(2 * (i + 1)), std::to_string(2 * (i + 1) + 1)});
    std::sort(rows.begin(), rows.end());
    std::sort(want.begin(), want.end());
    EXPECT_TRUE(SameRows(rows, want)) << statement;
}

INSTANTIATE_TEST_SUITE_P(Engines, SampleRun, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
