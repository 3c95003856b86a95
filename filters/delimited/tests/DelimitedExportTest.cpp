// The delimited export driven as the host drives it: the bytes of the file
// for each setting, the edge cases of empty exports, and file failures.
#include "filters/delimited/DelimitedExportFilter.h"

#include "ZelFileSizeLimit.h"
#include "ZelTestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// A column as the host announces it. Codes 2 and 3 serve here as types that are not text, whose
// cells the quoting setting leaves bare.
struct Column {
    std::string title;
    int32_t typeCode;  // 0 = text
};
using Rows = std::vector<std::vector<std::string>>;

// A file that cannot be opened also reads as "", the same answer as for an empty file.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One export of the columns and rows; answers the file's bytes.
std::string Export(DelimitedExportFilter& filter, const std::vector<Column>& columns, const Rows& rows) {
    zeltest::TempFolder folder("zel-delimited");
    const std::string path = folder.File("out.csv");
    // Starts at a value other than the expected one, so the check below proves that Initialize set
    // it.
    int32_t mode = -1;
    ExportFilterInfo info{};
    EXPECT_TRUE(filter.Initialize(path.c_str(), static_cast<int32_t>(columns.size()), &mode, &info));
    EXPECT_EQ(mode, EXPORT_MODE_FORMATTED_CELLS);
    EXPECT_EQ(info.optionFlags, EXPORT_OPTION_KEEP_TITLE_CASE);
    for (size_t i = 0; i < columns.size(); ++i)
        EXPECT_TRUE(filter.ColumnHeader(static_cast<int32_t>(i), columns[i].title.c_str(), columns[i].typeCode));
    // No call marks the end of a row: the filter is given only the column index with each cell and
    // must find the row breaks from it.
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i) EXPECT_TRUE(filter.ColumnCell(static_cast<int32_t>(i), row[i].c_str()));
    // Terminate has to come before the file is read, because the last bytes may still wait in the
    // write buffer.
    filter.Terminate(&info);
    EXPECT_EQ(info.errors, 0);
    return ReadAll(path);
}

DelimitedSettings Settings(bool headings, bool quoting, char delimiter, LineEnd lineEnd) {
    DelimitedSettings s;
    s.includeHeadings = headings;
    s.quoteStrings = quoting;
    // Plain char may be signed; the cast keeps a code above 127 from becoming negative.
    s.delimiter = static_cast<uint8_t>(delimiter);
    s.defaultDelimiter = ',';
    s.lineEnd = lineEnd;
    return s;
}

// One text column and one that is not, so a single row shows both sides of the quoting rule.
const std::vector<Column> kColumns = {{"Name", 0}, {"Qty", 2}};

struct LayoutCase {
    const char* what;
    DelimitedSettings settings;
    Rows rows;
    std::string expected;
};

TEST(DelimitedExportTest, WritesTheFileForEachSetting) {
    // With quoting on, both headings are quoted, "Qty" included, while among the cells only those
    // of the text column are: "Ann",3. Quotes that a field needs are separate from the setting:
    // with a comma as delimiter, 1,5 is quoted even in the number column and with quoting off, and
    // 5" nail becomes "5"" nail" with its inner quote doubled.
    const LayoutCase cases[] = {
        {"headings and quoting, CR LF", Settings(true, true, ',', LineEnd::CrLf), {{"Ann", "3"}, {"Bo", "4"}},
         "\"Name\",\"Qty\"\r\n\"Ann\",3\r\n\"Bo\",4\r\n"},
        {"no headings, semicolon, LF", Settings(false, false, ';', LineEnd::Lf), {{"Ann", "3"}},
         "Ann;3\n"},
        {"LF CR and CR", Settings(true, false, '\t', LineEnd::LfCr), {{"Ann", "3"}}, "Name\tQty\n\rAnn\t3\n\r"},
        {"CR", Settings(false, false, ',', LineEnd::Cr), {{"a", "1"}, {"b", "2"}}, "a,1\rb,2\r"},
        {"a field holding the delimiter is quoted even with quoting off", Settings(true, false, ',', LineEnd::Lf),
         {{"Bo, Jr.", "1,5"}}, "Name,Qty\n\"Bo, Jr.\",\"1,5\"\n"},
        {"quotes inside a quoted field are doubled", Settings(false, true, ',', LineEnd::Lf),
         {{"Say \"hi\"", "2"}}, "\"Say \"\"hi\"\"\",2\n"},
        {"a quote or a line break forces quotes with quoting off", Settings(false, false, ',', LineEnd::Lf),
         {{"5\" nail", "1"}, {"two\nlines", "2"}}, "\"5\"\" nail\",1\n\"two\nlines\",2\n"},
        {"an empty text cell with quoting is two quotes; an empty number is nothing",
         Settings(false, true, ',', LineEnd::Lf), {{"", ""}}, "\"\",\n"},
        {"multi-byte text is written byte for byte", Settings(false, false, ',', LineEnd::Lf),
         {{"Zoë Ångström", "7"}}, "Zoë Ångström,7\n"},
    };
    for (const auto& c : cases) {
        // A new filter for each case, so no setting or column state carries over from the one
        // before.
        DelimitedExportFilter filter(c.settings);
        EXPECT_EQ(Export(filter, kColumns, c.rows), c.expected) << c.what;
    }
}

TEST(DelimitedExportTest, EmptyExportsEndAsThePartsOfAFileSay) {
    DelimitedExportFilter headings(Settings(true, false, ',', LineEnd::CrLf));
    EXPECT_EQ(Export(headings, kColumns, {}), "Name,Qty\r\n") << "headings and no rows: the heading line";
    // The same filter exports a second time, now with no columns: the titles of the first export
    // must be gone, leaving only the CR LF.
    EXPECT_EQ(Export(headings, {}, {}), "\r\n") << "headings and no columns: one line end";
    DelimitedExportFilter bare(Settings(false, false, ',', LineEnd::CrLf));
    EXPECT_EQ(Export(bare, kColumns, {}), "") << "no headings and no rows: an empty file";
}

TEST(DelimitedExportTest, WithoutHeadingsTheTitlesStillMarkTheTextColumns) {
    // The type codes arrive only through ColumnHeader, so the host calls it even when no heading
    // line is wanted. Types 0, 3, 0 give "x",1,"y".
    DelimitedExportFilter filter(Settings(false, true, ',', LineEnd::Lf));
    EXPECT_EQ(Export(filter, {{"N", 0}, {"Q", 3}, {"T", 0}}, {{"x", "1", "y"}}), "\"x\",1,\"y\"\n");
}

TEST(DelimitedExportTest, TheHostsColumnIndexesMayHaveGaps) {
    zeltest::TempFolder folder("zel-delimited");
    const std::string path = folder.File("gaps.csv");
    DelimitedExportFilter filter(Settings(true, true, ',', LineEnd::Lf));
    int32_t mode = 0;
    ExportFilterInfo info{};
    // Five columns are announced, but only 1 and 4 are sent. Delimiters go between the fields that
    // arrive, not one for each index, so the row is "a",9 with a single comma, and index 1 opens
    // the line just as 0 would.
    ASSERT_TRUE(filter.Initialize(path.c_str(), 5, &mode, &info));
    ASSERT_TRUE(filter.ColumnHeader(1, "A", 0));
    ASSERT_TRUE(filter.ColumnHeader(4, "B", 2));
    ASSERT_TRUE(filter.ColumnCell(1, "a"));
    ASSERT_TRUE(filter.ColumnCell(4, "9"));
    filter.Terminate(&info);
    EXPECT_EQ(ReadAll(path), "\"A\",\"B\"\n\"a\",9\n");
}

TEST(DelimitedExportTest, IndexesOutsideTheColumnsAndLateQuotingAreSafe) {
    zeltest::TempFolder folder("zel-delimited");
    const std::string path = folder.File("odd.csv");
    DelimitedExportFilter filter(Settings(false, false, ',', LineEnd::Lf));
    int32_t mode = 0;
    ExportFilterInfo info{};
    ASSERT_TRUE(filter.Initialize(path.c_str(), 1, &mode, &info));
    // The text type of column 0 must be recorded whether or not quoting is on at Initialize, since
    // the cell "a" is expected in quotes.
    filter.Settings().quoteStrings = true;  // switched on after Initialize
    EXPECT_TRUE(filter.ColumnHeader(0, "A", 0));
    EXPECT_TRUE(filter.ColumnHeader(7, "B", 0));  // at or past the column count
    EXPECT_TRUE(filter.ColumnCell(0, "a"));
    EXPECT_TRUE(filter.ColumnCell(7, "b"));
    EXPECT_TRUE(filter.ColumnCell(-3, "c"));
    filter.Terminate(&info);
    // Column 7 lies past the count of 1, so its text type does not count and b stays bare, though
    // still behind a delimiter on the same line. Index -3 is lower than the one before and begins
    // a new line, which gets no line end at Terminate.
    EXPECT_EQ(ReadAll(path), "\"a\",b\nc");
}

TEST(DelimitedExportTest, AutomationSettingsKeepWhatTheyCannotUse) {
    DelimitedExportFilter filter(Settings(true, false, ',', LineEnd::Lf));
    // The arguments are headings, quoting, delimiter text and line-end code; code 2 selects CR.
    filter.SetAutomationParams(0, -1, ";", 2);
    EXPECT_FALSE(filter.Settings().includeHeadings);
    EXPECT_TRUE(filter.Settings().quoteStrings) << "an automation true of -1 is yes";
    EXPECT_EQ(filter.Settings().delimiter, ';');
    EXPECT_EQ(filter.Settings().lineEnd, LineEnd::Cr);

    // 0x10001 keeps 1 in its low 16 bits, so headings are on; 0x20000 keeps 0, so quoting is off,
    // although both values are nonzero as a whole.
    filter.SetAutomationParams(0x10001, 0x20000, "", 0);  // low 16 bits only; empty text, code 0 keep
    EXPECT_TRUE(filter.Settings().includeHeadings);
    EXPECT_FALSE(filter.Settings().quoteStrings);
    EXPECT_EQ(filter.Settings().delimiter, ';') << "NUL is never a delimiter";
    EXPECT_EQ(filter.Settings().lineEnd, LineEnd::Cr) << "0 leaves the line end";

    filter.SetAutomationParams(1, 0, nullptr, 9);
    EXPECT_EQ(filter.Settings().lineEnd, LineEnd::Cr) << "an invalid line-end code is ignored";
    EXPECT_EQ(filter.Settings().delimiter, ';');

    // The euro sign is U+20AC, 8364, and does not fit the one-byte delimiter, so the semicolon
    // stays.
    filter.SetAutomationParams(1, 0, "€", 3);
    EXPECT_EQ(filter.Settings().delimiter, ';') << "a character above 255 names no delimiter byte";
    // Only the first character counts: § is U+00A7, 167, and the x is ignored. Code 3 also
    // switches the line end to LF, which the export below shows.
    filter.SetAutomationParams(1, 0, "§x", 3);
    EXPECT_EQ(filter.Settings().delimiter, 0xA7);
    EXPECT_EQ(Export(filter, kColumns, {{"a", "1"}}), "Name§Qty\na§1\n") << "codes from 128 up are written as UTF-8";
}

// The fields go into the file's buffer a few bytes at a time: rows that
// fill it many times over, and a field larger than the whole buffer, reach
// the file whole and in their order.
TEST(DelimitedExportTest, RowsPastTheWriteBufferArriveWholeAndInOrder) {
    DelimitedExportFilter filter(Settings(true, false, ',', LineEnd::CrLf));
    Rows rows;
    std::string expected = "Name,Qty\r\n";
    for (int n = 0; n < 20000; ++n) {
        // The run of x changes length from 0 to 36 with n, so the end of the buffer falls at
        // different places within the rows. Row 7777 alone carries a field longer than the whole
        // buffer, with pending bytes ahead of it that must keep their place.
        std::string name = "name-" + std::to_string(n) + std::string(static_cast<size_t>(n % 37), 'x');
        if (n == 7777) name = std::string(CWriteBuffer::kCapacity + 3, 'y');
        rows.push_back({name, std::to_string(n)});
        expected += name + "," + std::to_string(n) + "\r\n";
    }
    const std::string written = Export(filter, kColumns, rows);
    // Guards the test itself: with less than four buffers of text it would say little about
    // repeated flushing.
    ASSERT_GT(written.size(), 4 * size_t{CWriteBuffer::kCapacity});
    EXPECT_EQ(written.size(), expected.size());
    // Compared as a plain condition, so a failure prints the short message and not two very long
    // texts.
    EXPECT_TRUE(written == expected) << "the file differs from the rows given";
}

TEST(DelimitedExportTest, AFileThatCannotBeCreatedReportsAnError) {
    DelimitedExportFilter filter(Settings(true, false, ',', LineEnd::Lf));
    int32_t mode = -1;
    ExportFilterInfo info{};
    EXPECT_FALSE(filter.Initialize("/nonexistent-folder/x.csv", 2, &mode, &info));
    EXPECT_EQ(info.errors, EXPORT_ERROR_OTHER) << "a missing folder is reported, not left without a bit";
    EXPECT_FALSE(filter.IsOpen());
}

TEST(DelimitedExportTest, ADiskFullFailureIsReportedAndTheNextExportStartsClean) {
    zeltest::TempFolder folder("zel-delimited");
    const std::string path = folder.File("full.csv");
    DelimitedExportFilter filter(Settings(true, false, ',', LineEnd::Lf));
    int32_t mode = -1;
    ExportFilterInfo info{};
    // Held by pointer so that the limit can be lifted in mid-test with reset, while a failing
    // ASSERT that returns early still restores it.
    auto full = std::make_unique<ZelFileSizeLimit>(0);
    ASSERT_TRUE(full->Ok());
    // Small writes wait in the buffer: the failure comes with the close.
    ASSERT_TRUE(filter.Initialize(path.c_str(), 2, &mode, &info));
    ASSERT_TRUE(filter.ColumnHeader(0, "A", 0));
    ASSERT_TRUE(filter.ColumnHeader(1, "B", 0));
    ASSERT_TRUE(filter.ColumnCell(0, "a"));
    ASSERT_TRUE(filter.ColumnCell(1, "b"));
    filter.Terminate(&info);
    EXPECT_EQ(info.errors, EXPORT_ERROR_DISK_FULL) << "the last bytes are not lost without a word";

    // A write that reaches the disk fails at once and closes the file.
    ASSERT_TRUE(filter.Initialize(path.c_str(), 1, &mode, &info));
    // Initialize clears the error bits of the export before, so the disk-full bit seen above must
    // be gone although the disk is still full.
    EXPECT_EQ(filter.GetErrors(), 0);
    ASSERT_TRUE(filter.ColumnHeader(0, "A", 0));
    // One byte more than the buffer holds, so the cell goes to the file at once and the failure
    // shows in ColumnCell's own result, not only at Terminate.
    const std::string big(CWriteBuffer::kCapacity + 1, 'z');
    EXPECT_FALSE(filter.ColumnCell(0, big.c_str()));
    EXPECT_EQ(filter.GetErrors(), EXPORT_ERROR_DISK_FULL);
    EXPECT_FALSE(filter.IsOpen());
    filter.Terminate(&info);  // a second close does nothing
    // The file was already closed by the failing cell, yet Terminate must still hand the recorded
    // error to the host.
    EXPECT_EQ(info.errors, EXPORT_ERROR_DISK_FULL);

    full.reset();
    // The same filter object works again once there is room: neither the error nor the bytes of
    // the failed exports may reach this one.
    ASSERT_TRUE(filter.Initialize(folder.File("ok.csv").c_str(), 1, &mode, &info));
    EXPECT_EQ(filter.GetErrors(), 0);
    filter.Terminate(&info);
    EXPECT_EQ(info.errors, 0);
}

}  // namespace
