// Pictures whose bitmap files a query column names, over a real query on
// SQLite and PostgreSQL: each row's value in the format "General" is the
// name of a file in the picture's folder.
#include "EngineQueryFixture.h"

#include "layout/model/AtRepBMP.h"
#include "query/mediators/ReportQColMediator.h"

#include "BitmapTestDibs.h"

#include <filesystem>
#include <map>
#include <memory>
#include <unistd.h>

using namespace sqlq;

namespace {

namespace fs = std::filesystem;

// Runs a picture bound to a query column on each engine and checks that every row loads the bitmap
// its value names. SetUp builds the query, sorted by company name, and a folder for the files; the
// test compares the fetched rows with the same SELECT run through m_oracle, writes the bitmaps,
// then asks the picture for one row after another. The bitmaps differ only in width, so the width
// tells which file was loaded.
class ColumnPictures : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        // A return inside the base SetUp does not end this one, so a failure or skip is checked
        // before the query is built; m_dir then stays empty.
        if (HasFatalFailure() || IsSkipped()) return;
        m_pQuery = std::make_unique<AtPowerQuery>();
        m_pQuery->SetOptionB(1);
        m_pName = AddColumn(*m_pQuery, "Customers", "Company Name");
        m_pRegion = AddColumn(*m_pQuery, "Customers", "Region Code");
        // The oracle orders by company name too, so row r means the same customer on both sides.
        m_pQuery->SetColumnSort(m_pName, 1, 1);
        // The process id keeps test processes running side by side out of each other's folder.
        m_dir = fs::temp_directory_path() / ("zel-column-pictures-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        // The query goes before the base fixture takes down what it ran on.
        m_pQuery.reset();
        if (!m_dir.empty()) fs::remove_all(m_dir);
        EngineQueryTest::TearDown();
    }
    std::unique_ptr<AtPowerQuery> m_pQuery;
    AtQCol* m_pName = nullptr;
    AtQCol* m_pRegion = nullptr;
    fs::path m_dir;
};

TEST_P(ColumnPictures, EachRowShowsTheFileItsValueNames) {
    ASSERT_TRUE(m_pQuery->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*m_pQuery));
    const EngineRows want = m_oracle.Rows("SELECT company_name, region_code FROM customers ORDER BY company_name");
    ASSERT_FALSE(want.empty());
    ASSERT_TRUE(SameRows(FetchedRows(*m_pQuery), want));

    // A file for every region but the Pacific, each of its own width.
    const std::map<std::string, LONG> widths{{"NE", 3}, {"SW", 5}, {"MW", 7}};
    for (const auto& [code, width] : widths)
        ASSERT_TRUE(bitmaptest::WriteBitmapFile(m_dir / (code + ".bmp"), bitmaptest::SolidRgbDib(width, 2, 9, 9, 9), 40));

    AtRepBMP picture;
    picture.ApplySource(FALSE, "", FALSE, ReportQColMediator(m_pRegion), m_dir.string().c_str());
    ASSERT_TRUE(picture.GetColumnMediator().IsBound());
    // Proves that the null branch ran: if every region in the data had a file, the loop alone
    // would pass without testing it.
    bool bMissingSeen = false;
    for (DWORD r = 0; r < want.size(); ++r) {
        SCOPED_TRACE(want[r][0]);
        CString value;
        picture.GetColumnValueText(r, value);
        EXPECT_EQ(std::string(value.GetString()), want[r][1]);
        DibBlockPtr pLoaded;
        const DibBlock* pDib = picture.GetDib(r, pLoaded);
        // The map that named the files also gives the answer: a row with "SW" must load a bitmap 5
        // wide, and a code not in the map must load nothing.
        const auto it = widths.find(want[r][1]);
        if (it == widths.end()) {
            EXPECT_EQ(pDib, nullptr);
            bMissingSeen = true;
        } else {
            ASSERT_NE(pDib, nullptr);
            EXPECT_EQ(GetDibWidth(*pDib), it->second);
        }
    }
    EXPECT_TRUE(bMissingSeen);
}

INSTANTIATE_TEST_SUITE_P(Engines, ColumnPictures, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
