// The snapshot file's writer and readers held against the golden streams
// written by hand from the format, its protection of an earlier snapshot,
// and the readers' refusal of damaged files.
#include "SnapshotFileTestSupport.h"

#include "data/snapfile/SnapshotFileReader.h"
#include "data/snapfile/SnapshotFileWriter.h"

#include "StorageTestHooks.h"
#include "ZelSupport.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using snaptest::GoldenColumns;
using snaptest::GoldenRows;
using snaptest::ReadHexGolden;
using snaptest::ReadStreamBytes;

// Gives each test its own temporary folder and the helpers that write the golden snapshot and
// build the header bytes expected for it.
class SnapshotFileTest : public ::testing::Test {
protected:
    CString PathOf(const char* lpszName) const { return CString(m_folder.File(lpszName).c_str()); }

    // The golden snapshot written at the path.
    HRESULT WriteGolden(const CString& path, const CString& headerText = "Orders") {
        // Runs the writer in its required order: file, header stream, data stream, row bytes,
        // Finish. Each step runs only if the one before succeeded, so the result returned is the
        // first failure.
        SnapshotFileWriter writer;
        HRESULT hr = writer.BeginFile(path);
        if (SUCCEEDED(hr)) hr = writer.WriteHeaderStream(headerText, FALSE);
        if (SUCCEEDED(hr)) hr = writer.BeginDataStream("orders.zst", GoldenColumns());
        const std::vector<BYTE> rows = GoldenRows();
        if (SUCCEEDED(hr)) hr = writer.WriteBytes(rows.data(), static_cast<ULONG>(rows.size()));
        // The count must match the row bytes written: two rows of 18 bytes.
        if (SUCCEEDED(hr)) hr = writer.Finish(TRUE, 2);
        return hr;
    }

    // Builds the header stream by hand: four version bytes, the zero-filled text field and, for
    // the current version only, a flag word. The text must be shorter than the field so that a
    // terminating zero remains.
    std::vector<BYTE> HeaderStreamFor(const char* lpszText, WORD wFlag, DWORD dwVersion = SnapshotFile::kVersion) {
        std::vector<BYTE> bytes(4);
        std::memcpy(bytes.data(), &dwVersion, 4);
        std::vector<BYTE> field(SnapshotFile::kHeaderTextField, 0);
        std::memcpy(field.data(), lpszText, std::strlen(lpszText));
        bytes.insert(bytes.end(), field.begin(), field.end());
        // Other versions end after the text field and so have no layout-only flag at all. The flag
        // is written low byte first, with a high byte of zero.
        if (dwVersion == SnapshotFile::kVersion) {
            bytes.push_back(static_cast<BYTE>(wFlag));
            bytes.push_back(0);
        }
        return bytes;
    }

    zeltest::TempFolder m_folder{"snapfile"};
};

TEST_F(SnapshotFileTest, DataStreamIsByteExactAgainstTheGoldenFile) {
    const CString path = PathOf("orders.zst");
    ASSERT_EQ(WriteGolden(path), S_OK);
    const std::vector<BYTE> golden = ReadHexGolden("orders-data-stream.hex");
    // The column part takes 109 bytes and each of the two rows 18, which makes 145. Checking the
    // size first shows a damaged golden file before the streams are compared.
    ASSERT_EQ(golden.size(), 109u + 2 * 18u);
    EXPECT_EQ(ReadStreamBytes(path, GetSnapshotDataStreamName()), golden);
    EXPECT_EQ(ReadStreamBytes(path, GetSnapshotHeaderStreamName()), HeaderStreamFor("Orders", 0));
}

TEST_F(SnapshotFileTest, ReaderGivesBackColumnsAndRows) {
    const CString path = PathOf("orders.zst");
    ASSERT_EQ(WriteGolden(path), S_OK);
    SnapshotFileReader reader;
    CString reason;
    ASSERT_TRUE(reader.Open(path, &reason)) << reason.Str();
    const SnapshotDataLayout& layout = reader.GetLayout();
    EXPECT_EQ(layout.dwVersion, SnapshotFile::kVersion);
    EXPECT_EQ(layout.fileName, CString("orders.zst"));
    EXPECT_EQ(layout.dwRowCountField, 2u);
    EXPECT_EQ(layout.dwRowWidth, 18u);
    EXPECT_EQ(layout.nRowsPresent, 2u);
    ASSERT_EQ(layout.columns.size(), 3u);
    EXPECT_EQ(layout.columns[2].name, CString("AMT"));
    EXPECT_EQ(layout.columns[2].wPrecision, 15);
    std::vector<BYTE> row;
    // Rows are numbered from zero, so row 1 is the second one, bytes 18 to 35 of the row data.
    ASSERT_TRUE(reader.ReadRow(1, row));
    const std::vector<BYTE> rows = GoldenRows();
    EXPECT_EQ(row, std::vector<BYTE>(rows.begin() + 18, rows.end()));
    // One past the last row is refused rather than read beyond the stream.
    EXPECT_FALSE(reader.ReadRow(2, row));
    SnapshotHeaderRecord header;
    ASSERT_TRUE(reader.ReadHeader(header));
    EXPECT_EQ(header.headerText, CString("Orders"));
    EXPECT_FALSE(header.bLayoutOnly);

    SnapshotColumnDescriptions descriptions;
    // This reader works from the path alone, without the open SnapshotFileReader, and must agree
    // with it on the columns.
    ASSERT_TRUE(ReadSnapshotColumnDescriptions(path, descriptions));
    ASSERT_EQ(descriptions.size(), 3u);
    EXPECT_EQ(descriptions[1], std::make_pair(5, CString("YR")));
    EXPECT_TRUE(SnapshotFileHasValidDataStream(path));
}

TEST_F(SnapshotFileTest, NoRowsGivesTheColumnPartAndARowCountOfZero) {
    const CString path = PathOf("empty.zst");
    SnapshotFileWriter writer;
    ASSERT_EQ(writer.BeginFile(path), S_OK);
    ASSERT_EQ(writer.WriteHeaderStream("", FALSE), S_OK);
    ASSERT_EQ(writer.BeginDataStream("orders.zst", GoldenColumns()), S_OK);
    ASSERT_EQ(writer.Finish(TRUE, 0), S_OK);
    std::vector<BYTE> golden = ReadHexGolden("orders-data-stream.hex");
    // Cuts off both rows and keeps the column part, which does not otherwise depend on the number
    // of rows.
    golden.resize(109);
    // Byte 8 is the low byte of the row count field, which holds 2 in the golden file.
    golden[8] = 0;
    EXPECT_EQ(ReadStreamBytes(path, GetSnapshotDataStreamName()), golden);
}

TEST_F(SnapshotFileTest, HeaderTextOverItsFieldIsCutAtACharacterBoundary) {
    // 110 ASCII bytes and then a two-byte character: the character would end
    // at byte 112, past the 111 the field holds before its terminator.
    CString text(std::string(110, 'a').c_str());
    // The bytes C3 A4 are one UTF-8 character; the second escape ends at the t, which is not a
    // hexadecimal digit.
    text += "\xC3\xA4tail";
    const CString path = PathOf("long.zst");
    ASSERT_EQ(WriteGolden(path, text), S_OK);
    const std::vector<BYTE> header = ReadStreamBytes(path, GetSnapshotHeaderStreamName());
    // Four version bytes, the text field of 112 and the flag word of two: the size stays the same
    // however long the text is.
    ASSERT_EQ(header.size(), 118u);
    // The text begins at offset 4, so this is the last of the 110 letters.
    EXPECT_EQ(header[4 + 109], 'a');
    EXPECT_EQ(header[4 + 110], 0);  // the character is not split
    EXPECT_EQ(header[4 + 111], 0);
    SnapshotFileReader reader;
    ASSERT_TRUE(reader.Open(path));
    SnapshotHeaderRecord record;
    ASSERT_TRUE(reader.ReadHeader(record));
    // The reader stops at the terminating zero, so neither the padding nor part of the cut
    // character appears in the text.
    EXPECT_EQ(record.headerText.GetLength(), 110);
}

// The first case meets all three conditions: a report stream, the current version and the flag
// set. Each other case changes just one of them, so a reader that skips a condition fails on its
// own line.
TEST_F(SnapshotFileTest, LayoutOnlyNeedsAReportAndTheNewerHeader) {
    const CString report = ZelGetString(IDS_REPORT_HEADER_STREAM);
    struct Case {
        const char* lpszName;
        bool bReportStream;
        DWORD dwVersion;
        WORD wFlag;
        bool bLayoutOnly;
    } cases[] = {
        {"layout.rep", true, SnapshotFile::kVersion, 1, true},
        {"rows.rep", true, SnapshotFile::kVersion, 0, false},
        {"old.rep", true, SnapshotFile::kOldVersion, 1, false},
        {"hotfile.zst", false, SnapshotFile::kVersion, 1, false},
        {"other.rep", true, 15000, 1, false},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<CString, std::vector<BYTE>>> streams;
        // The report stream's content is arbitrary here; the cases differ in whether the stream is
        // there.
        if (c.bReportStream) streams.emplace_back(report, std::vector<BYTE>{1, 2, 3});
        streams.emplace_back(GetSnapshotHeaderStreamName(), HeaderStreamFor("R", c.wFlag, c.dwVersion));
        const CString path = PathOf(c.lpszName);
        ASSERT_TRUE(snaptest::WriteCompoundFile(path, streams));
        // Comparing with FALSE turns the BOOL into a bool, so any nonzero answer counts as true.
        EXPECT_EQ(SnapshotFileIsLayoutOnly(path) != FALSE, c.bLayoutOnly) << c.lpszName;
    }
}

TEST_F(SnapshotFileTest, OlderDataStreamVersionIsStillRead) {
    std::vector<BYTE> data = ReadHexGolden("orders-data-stream.hex");
    // Byte 4 is the low byte of the version, stored low byte first: 01 3B is 0x3B01. The rest of
    // the stream stays the same.
    data[4] = 0x01;  // 15105
    const CString path = PathOf("old.zst");
    ASSERT_TRUE(snaptest::WriteCompoundFile(path, {{GetSnapshotDataStreamName(), data}}));
    EXPECT_TRUE(SnapshotFileHasValidDataStream(path));
    SnapshotColumnDescriptions descriptions;
    EXPECT_TRUE(ReadSnapshotColumnDescriptions(path, descriptions));
    EXPECT_EQ(descriptions.size(), 3u);
    data[4] = 0x03;  // 15107
    ASSERT_TRUE(snaptest::WriteCompoundFile(path, {{GetSnapshotDataStreamName(), data}}));
    // A version above the current one is refused by both entry points, even though the bytes after
    // it are well formed.
    EXPECT_FALSE(SnapshotFileHasValidDataStream(path));
    EXPECT_FALSE(ReadSnapshotColumnDescriptions(path, descriptions));
}

TEST_F(SnapshotFileTest, DamagedDataStreamsAreRefused) {
    const std::vector<BYTE> golden = ReadHexGolden("orders-data-stream.hex");
    // Overwrites bytes of a copy in place, so the length stays the same and only the chosen field
    // is wrong. The replacement must fit within the golden stream.
    auto patched = [&](size_t at, std::vector<BYTE> bytes) {
        std::vector<BYTE> data = golden;
        std::copy(bytes.begin(), bytes.end(), data.begin() + static_cast<long>(at));
        return data;
    };
    struct Case {
        const char* lpszWhat;
        std::vector<BYTE> data;
    } cases[] = {
        {"file name longer than the stream", patched(12, {0xFF, 0xFF})},
        {"column count beyond the bytes", patched(24, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"name of the last column beyond the end", patched(104, {0xFF, 0x00})},
        {"column part size too small", patched(0, {0x68, 0, 0, 0})},
        {"row width not the columns' sum", patched(28, {0x11, 0, 0, 0})},
        {"a row cut short", std::vector<BYTE>(golden.begin(), golden.end() - 1)},
    };
    for (const Case& c : cases) {
        const CString path = PathOf("damaged.zst");
        ASSERT_TRUE(snaptest::WriteCompoundFile(path, {{GetSnapshotDataStreamName(), c.data}}));
        SnapshotFileReader reader;
        EXPECT_FALSE(reader.Open(path)) << c.lpszWhat;
    }
    // Every cut through the column part is refused, and nothing is read
    // past the bytes present (the sanitizers watch).
    for (size_t n = 0; n < 109; ++n) {
        const CString path = PathOf("cut.zst");
        ASSERT_TRUE(snaptest::WriteCompoundFile(path, {{GetSnapshotDataStreamName(),
                                                         std::vector<BYTE>(golden.begin(), golden.begin() + static_cast<long>(n))}}));
        SnapshotColumnDescriptions descriptions;
        EXPECT_FALSE(ReadSnapshotColumnDescriptions(path, descriptions)) << n;
        // A refused file must not leave the columns read before the cut in the caller's list.
        EXPECT_TRUE(descriptions.empty());
    }
}

TEST_F(SnapshotFileTest, FailedWriteLeavesTheEarlierSnapshotAsItWas) {
    const CString path = PathOf("orders.zst");
    ASSERT_EQ(WriteGolden(path), S_OK);
    const std::vector<BYTE> before = ReadStreamBytes(path, GetSnapshotDataStreamName());

    // Makes the storage commit fail as if the disk were full. The steps before Finish still
    // succeed, so the failure comes at the last moment, when a complete new snapshot is waiting.
    ZelStorageSetCommitHook([](const std::string&) { return STG_E_MEDIUMFULL; });
    SnapshotFileWriter writer;
    ASSERT_EQ(writer.BeginFile(path), S_OK);
    ASSERT_EQ(writer.WriteHeaderStream("Other", FALSE), S_OK);
    ASSERT_EQ(writer.BeginDataStream("other.zst", GoldenColumns()), S_OK);
    EXPECT_TRUE(FAILED(writer.Finish(TRUE, 0)));
    // The hook is removed before the file is opened again, so that it cannot affect later storage
    // work.
    ZelStorageSetCommitHook(nullptr);

    // The data stream and the header text are both checked, since a half-done replacement could
    // change one and keep the other.
    EXPECT_EQ(ReadStreamBytes(path, GetSnapshotDataStreamName()), before);
    SnapshotFileReader reader;
    ASSERT_TRUE(reader.Open(path));
    SnapshotHeaderRecord header;
    ASSERT_TRUE(reader.ReadHeader(header));
    EXPECT_EQ(header.headerText, CString("Orders"));
}

TEST_F(SnapshotFileTest, AbandonedWriteIntoACallersStorageKeepsItsStreams) {
    const CString path = PathOf("report.rep");
    ASSERT_EQ(WriteGolden(path), S_OK);
    IStorage* pStorage = nullptr;
    // Opened transacted, so changes reach the file only through the Commit below, which is the
    // test's own and not the writer's.
    ASSERT_EQ(StgOpenStorage(path, nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &pStorage), S_OK);
    {
        // The inner block ends the writer's life before the storage is examined, so its
        // destructor's work is covered by the checks too.
        SnapshotFileWriter writer;
        ASSERT_EQ(writer.BeginStorage(pStorage), S_OK);
        ASSERT_EQ(writer.WriteHeaderStream("Other", TRUE), S_OK);
        ASSERT_EQ(writer.BeginDataStream("other.zst", {}), S_OK);
        writer.Abandon();
    }
    // Nothing of the abandoned write is left in the storage.
    IStream* pStream = nullptr;
    // Looks for the data stream's temporary name, which must not be found after Abandon.
    EXPECT_TRUE(FAILED(pStorage->OpenStream(SnapshotFileWriter::TemporaryElementName(GetSnapshotDataStreamName()),
                                            nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pStream)));
    // The commit must succeed and would make any remains of the abandoned write permanent; without
    // it, the comparison below would prove nothing about them.
    ASSERT_EQ(pStorage->Commit(STGC_DEFAULT), S_OK);
    // The storage is held exclusively, so it is released before the file is read again by path.
    pStorage->Release();
    EXPECT_EQ(ReadStreamBytes(path, GetSnapshotDataStreamName()), ReadHexGolden("orders-data-stream.hex"));
}

TEST_F(SnapshotFileTest, FailedFirstWriteLeavesNoFile) {
    const CString path = PathOf("new.zst");
    {
        // The writer goes out of scope without Finish, with the header already written; its
        // destructor must give the write up and leave nothing at the path.
        SnapshotFileWriter writer;
        ASSERT_EQ(writer.BeginFile(path), S_OK);
        ASSERT_EQ(writer.WriteHeaderStream("New", FALSE), S_OK);
    }
    // The stream cannot open a file that does not exist, so good answers false.
    EXPECT_FALSE(std::ifstream(path.Str()).good());
}

TEST_F(SnapshotFileTest, CopyOfTheDataStreamReportsItsResult) {
    const CString source = PathOf("source.rep");
    ASSERT_EQ(WriteGolden(source), S_OK);
    IStorage* pSource = nullptr;
    // The source is opened for reading only, and one open storage serves both the copy that
    // succeeds and the copy that fails.
    ASSERT_EQ(StgOpenStorage(source, nullptr, STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &pSource), S_OK);
    const CString target = PathOf("copy.zst");
    EXPECT_EQ(CopySnapshotDataStream(pSource, nullptr, target), S_OK);
    EXPECT_EQ(ReadStreamBytes(target, GetSnapshotDataStreamName()), ReadHexGolden("orders-data-stream.hex"));

    // A copy that cannot be completed fails, and the target keeps its data.
    ZelStorageSetCommitHook([](const std::string&) { return STG_E_MEDIUMFULL; });
    // The target already holds the first copy, so this failure would show if the old data were
    // removed before the new data was committed.
    EXPECT_TRUE(FAILED(CopySnapshotDataStream(pSource, nullptr, target)));
    ZelStorageSetCommitHook(nullptr);
    EXPECT_EQ(ReadStreamBytes(target, GetSnapshotDataStreamName()), ReadHexGolden("orders-data-stream.hex"));
    pSource->Release();

    // A source without a data stream cannot be copied.
    const CString empty = PathOf("empty.rep");
    ASSERT_TRUE(snaptest::WriteCompoundFile(empty, {}));
    ASSERT_EQ(StgOpenStorage(empty, nullptr, STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &pSource), S_OK);
    // The storage opens, but it has no streams at all, so the failure must come from the missing
    // data stream.
    EXPECT_TRUE(FAILED(CopySnapshotDataStream(pSource, nullptr, PathOf("none.zst"))));
    pSource->Release();
}

}  // namespace

namespace {

// Writes the golden streams, as the snapshot reader's fuzz target takes its
// input (the header stream's length in two bytes, the header stream, the
// data stream), into $ZEL_FUZZ_SEED_DIR (scripts/run-fuzzers.sh).
TEST(SnapshotSeedCorpus, WritesSeedCorpusWhenAsked) {
    const char* dir = std::getenv("ZEL_FUZZ_SEED_DIR");
    // GTEST_SKIP also leaves the test, so an ordinary run writes no files; an empty variable
    // counts as not set.
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "ZEL_FUZZ_SEED_DIR not set";
    std::vector<BYTE> header(4 + SnapshotFile::kHeaderTextField + 2, 0);
    // The version 0x3B02, low byte first. The text is the single letter R, and the zeros after it
    // serve as its terminator, the padding and a flag of zero.
    header[0] = 0x02;
    header[1] = 0x3B;
    header[4] = 'R';
    const std::vector<BYTE> data = ReadHexGolden("orders-data-stream.hex");
    // The header's length comes low byte first: 118 is stored as 76 00 in hexadecimal.
    std::vector<BYTE> seed = {static_cast<BYTE>(header.size() & 0xFF), static_cast<BYTE>(header.size() >> 8)};
    seed.insert(seed.end(), header.begin(), header.end());
    seed.insert(seed.end(), data.begin(), data.end());
    std::ofstream(std::string(dir) + "/seed-orders.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
    // A header length of zero, then the column part alone. Its row count field still says 2
    // although no rows follow, so this seed starts the fuzzer on a stream whose count and size
    // disagree.
    std::vector<BYTE> empty = {0, 0};
    empty.insert(empty.end(), data.begin(), data.begin() + 109);
    std::ofstream(std::string(dir) + "/seed-empty.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(empty.data()), static_cast<std::streamsize>(empty.size()));
}

}  // namespace
