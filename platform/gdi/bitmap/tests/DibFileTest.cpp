// Bitmap files and DIBs stored in files and archives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "CArchive.h"
#include "CFile.h"
#include "platform/gdi/bitmap/DibFile.h"
#include "DibFixtures.h"
#include "platform/gdi/bitmap/DibPixels.h"
#include "Exceptions.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"

using namespace dibtest;

namespace {

class DibFileTest : public ::testing::Test {
protected:
    // Gives the path of the file written. The tests call c_str() on the returned string within the
    // same expression, which keeps the temporary alive until the call is over.
    std::string Write(const char* name, const Bytes& bytes) {
        return m_folder.Write(name, std::string(bytes.begin(), bytes.end()));
    }
    std::string Missing() const { return m_folder.File("missing.bmp"); }

    zeltest::TempFolder m_folder{"bitmap"};
};

// A 3 x 2 DIB of 40 + 64 + 8 = 112 bytes: the header, 16 colours of 4 bytes, and two rows of 3
// nibbles padded to 4 bytes each.
Bytes FourBitDib() {
    HeaderSpec s;
    s.bits = 4;
    std::vector<DibColor> table(16, kBlack);
    table[1] = kRed;
    return IndexedDib(s, table, IndexRows{{1, 0, 1}, {0, 1, 0}});
}

// Copies the whole content from its start, wherever the file's position is, so the result can be
// compared after the file has been read or written further.
Bytes MemoryBytes(CMemFile& file) { return Bytes(file.GetData(), file.GetData() + file.GetLength()); }

}  // namespace

TEST_F(DibFileTest, ValidationAnswersItsMessages) {
    const Bytes dib = FourBitDib();
    Bytes damaged = BitmapFile(dib);
    // The bitmap file header takes 14 bytes, and the height is at offset 8 of the DIB behind it.
    // 500 rows of 4 bytes would need 2000 bytes, and the file has 8.
    Put32(damaged, 14 + 8, 500);  // rows beyond the bits present
    Bytes noSignature = BitmapFile(dib);
    noSignature[0] = 'X';
    EXPECT_EQ(ValidateBitmapFile(""), IDS_BITMAP_NO_PATH);
    EXPECT_EQ(ValidateBitmapFile(nullptr), IDS_BITMAP_NO_PATH);
    // A file that can't be found has its own message, apart from the one for a file that opens but
    // holds no bitmap.
    EXPECT_EQ(ValidateBitmapFile(Missing().c_str()), IDS_FILE_NOT_WRITABLE);
    // Ten bytes are fewer than the 14 of the file header, so the file is refused even though it
    // starts with a B.
    EXPECT_EQ(ValidateBitmapFile(Write("short.bmp", Bytes(10, 'B')).c_str()), IDS_BITMAP_NOT_BITMAP);
    EXPECT_EQ(ValidateBitmapFile(Write("nosig.bmp", noSignature).c_str()), IDS_BITMAP_NOT_BITMAP);
    EXPECT_EQ(ValidateBitmapFile(Write("damaged.bmp", damaged).c_str()), IDS_BITMAP_NOT_BITMAP);
    // 0 is the answer for a good file, not a message.
    EXPECT_EQ(ValidateBitmapFile(Write("good.bmp", BitmapFile(dib)).c_str()), 0u);
}

TEST_F(DibFileTest, ABitmapFileGivesTheDibAfterItsHeader) {
    const Bytes dib = FourBitDib();
    DibBlockPtr loaded = LoadDibFromBitmapFile(Write("good.bmp", BitmapFile(dib)).c_str());
    ASSERT_NE(loaded, nullptr);
    // The block holds what follows the 14-byte file header and nothing of that header.
    EXPECT_EQ(loaded->GetBytes(), dib);

    Bytes truncated = BitmapFile(dib);
    // One byte less leaves the last row incomplete, which the loader from a path and the one from
    // memory must both refuse.
    truncated.pop_back();
    EXPECT_EQ(LoadDibFromBitmapFile(Write("cut.bmp", truncated).c_str()), nullptr);
    EXPECT_EQ(LoadDibFromBitmapFile(Missing().c_str()), nullptr);
    EXPECT_EQ(LoadDibFromBitmapBytes(truncated.data(), truncated.size()), nullptr);
    const Bytes file = BitmapFile(dib);
    ASSERT_NE(LoadDibFromBitmapBytes(file.data(), file.size()), nullptr);
}

TEST_F(DibFileTest, StoredDibsRoundTripThroughFilesAndArchives) {
    Bytes withSlack = FourBitDib();
    const size_t nDibSize = withSlack.size();
    withSlack.insert(withSlack.end(), 14, 0);  // a block read from a file is longer than its DIB
    const DibBlock dib(withSlack);

    CMemFile file;
    StoreDib(file, &dib);
    StoreDib(file, nullptr);
    const Bytes stored = MemoryBytes(file);
    // A stored DIB is a 4-byte count and then its bytes; a null DIB is the count 0 alone. That
    // makes 4 + 112 + 4 = 120 bytes: the count follows the DIB's own size, not the block's 126, so
    // the slack is left behind.
    ASSERT_EQ(stored.size(), 4 + nDibSize + 4);
    // The count is little-endian, and 112 fits in its first byte.
    EXPECT_EQ(stored[0], nDibSize);

    file.SeekToBegin();
    DibBlockPtr first = LoadDib(file);
    ASSERT_NE(first, nullptr);
    // The order of these loads matters, as each goes on where the one before stopped: the DIB,
    // then the null one, then the end of the file, which gives null as well and no exception.
    EXPECT_EQ(first->GetBytes(), Bytes(withSlack.begin(), withSlack.begin() + static_cast<long>(nDibSize)));
    EXPECT_EQ(LoadDib(file), nullptr);  // the count 0
    EXPECT_EQ(LoadDib(file), nullptr);  // the end of the file

    CMemFile archived;
    {
        CArchive ar(&archived, CArchive::store);
        StoreDib(ar, &dib);
        StoreDib(ar, nullptr);
        // A value written after the DIBs shows later whether loading took exactly the bytes that
        // storing wrote.
        ar << DWORD{0xC0FFEE};
        // Closing writes out what the archive still buffers; without it the memory file might lack
        // part of the data when it is compared below.
        ar.Close();
    }
    Bytes expected = stored;
    expected.insert(expected.end(), {0xEE, 0xFF, 0xC0, 0x00});
    // Files and archives share one format: the same 120 bytes, followed here by the extra value
    // with its low byte first.
    EXPECT_EQ(MemoryBytes(archived), expected);
    archived.SeekToBegin();
    CArchive ar(&archived, CArchive::load);
    DibBlockPtr again = LoadDib(ar);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetBytes(), first->GetBytes());
    // The null DIB takes up its 4 bytes of count, so the value after it is read from the right
    // place.
    EXPECT_EQ(LoadDib(ar), nullptr);
    DWORD dwAfter = 0;
    ar >> dwAfter;
    EXPECT_EQ(dwAfter, 0xC0FFEEu);
}

TEST_F(DibFileTest, DamagedStoredDibsAreRefused) {
    // A count beyond the bytes present.
    Bytes overlong = {0x00, 0x10, 0x00, 0x00, 1, 2, 3};
    CMemFile file;
    file.Write(overlong.data(), static_cast<UINT>(overlong.size()));
    file.SeekToBegin();
    // The count is 0x1000, or 4096 bytes, and 3 follow. Loading from a file answers null for this,
    // where the archive below throws.
    EXPECT_EQ(LoadDib(file), nullptr);
    // The failed load has moved the file position, so the archive needs it back at the count.
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        // The exception is caught by hand rather than with EXPECT_THROW because its cause is
        // checked too. Getting past LoadDib without one is a failure.
        try {
            LoadDib(ar);
            ADD_FAILURE() << "a count beyond the data was believed";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
    }

    // A count beyond the block limit, though the file might hold it.
    Bytes huge = {0xFF, 0xFF, 0xFF, 0x7F};
    CMemFile hugeFile;
    hugeFile.Write(huge.data(), 4);
    hugeFile.SeekToBegin();
    {
        CArchive ar(&hugeFile, CArchive::load);
        // The count is 0x7FFFFFFF, close to 2 GB; it must end in an archive exception, not in a
        // null DIB.
        EXPECT_THROW(LoadDib(ar), CArchiveException);
    }

    // Bytes that are no DIB: null, and the stream goes on after them.
    CMemFile notDib;
    {
        CArchive ar(&notDib, CArchive::store);
        ar << DWORD{6};
        // The bytes claim a 40-byte header, but the block ends after 6. The length is passed
        // explicitly, since the literal contains zero bytes.
        ar.Write("\x28\0\0\0\x01\x02", 6);
        ar << DWORD{77};
        ar.Close();
    }
    notDib.SeekToBegin();
    CArchive ar(&notDib, CArchive::load);
    // Here the count itself was right, so the archive is still in step: null says there is no DIB,
    // and the next read finds the 77.
    EXPECT_EQ(LoadDib(ar), nullptr);
    DWORD dwAfter = 0;
    ar >> dwAfter;
    EXPECT_EQ(dwAfter, 77u);
}

TEST_F(DibFileTest, EveryFixtureLoadsFromItsFileAndRoundTrips) {
    const std::vector<DibColor> table = {kBlack, kRed, kGreen, kBlue};
    const IndexRows rows = {{0, 1, 2, 3, 2}, {3, 2, 1, 0, 1}, {1, 1, 2, 2, 3}};
    const IndexRows mono = {{0, 1, 1, 0, 1}, {1, 0, 0, 1, 0}, {1, 1, 0, 0, 1}};
    const ColorRows colors = {{kRed, kGreen, kBlue}, {kWhite, kGrey, kBlack}};
    for (WORD bits : {WORD{1}, WORD{4}, WORD{8}, WORD{24}}) {
        for (bool core : {false, true}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, " << (core ? "core" : "information") << " header");
            HeaderSpec s;
            s.core = core;
            s.bits = bits;
            std::vector<DibColor> full = table;
            // A 24-bit DIB is built without the table, and 2^24 entries would be a huge one, so
            // the padding stops below that.
            if (bits < 24) full.resize(size_t{1} << bits, kWhite);
            const IndexRows& use = bits == 1 ? mono : rows;
            const Bytes dib = bits == 24 ? RgbDib(s, colors) : IndexedDib(s, full, use);
            const std::vector<uint32_t> expected = bits == 24 ? Expected(colors) : Expected(full, use);

            // Every round writes the same file name, so the fixture has to be loaded before the
            // next round replaces it.
            DibBlockPtr loaded = LoadDibFromBitmapFile(Write("fixture.bmp", BitmapFile(dib)).c_str());
            ASSERT_NE(loaded, nullptr);
            CMemFile file;
            {
                CArchive ar(&file, CArchive::store);
                StoreDib(ar, loaded.get());
                ar.Close();
            }
            file.SeekToBegin();
            CArchive ar(&file, CArchive::load);
            DibBlockPtr again = LoadDib(ar);
            ASSERT_NE(again, nullptr);
            // Bytes and pixels are both compared: the first shows that storing changes nothing,
            // the second that the block still decodes to the colours the fixture was made from.
            EXPECT_EQ(again->GetBytes(), dib);
            DibPixels pixels;
            ASSERT_TRUE(DecodeDib(*again, pixels));
            EXPECT_EQ(pixels.rgb, expected);
        }
    }
}

// Writes the fixtures as bitmap files into $ZEL_FUZZ_SEED_DIR: the seed
// corpus of the bitmap reader's fuzz target (scripts/run-fuzzers.sh).
TEST(DibSeedCorpus, WritesSeedCorpusWhenAsked) {
    const char* dir = std::getenv("ZEL_FUZZ_SEED_DIR");
    // In an ordinary test run the variable is unset, and the test is skipped without writing
    // anything. An empty value counts as unset, since the paths below would otherwise start at the
    // root folder.
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "ZEL_FUZZ_SEED_DIR not set";
    const std::vector<DibColor> table = {kBlack, kRed, kGreen, kBlue};
    std::vector<Bytes> dibs;
    for (bool core : {false, true}) {
        for (WORD bits : {WORD{1}, WORD{4}, WORD{8}}) {
            HeaderSpec s;
            s.core = core;
            s.bits = bits;
            std::vector<DibColor> full = table;
            full.resize(size_t{1} << bits, kWhite);
            // The rows use just the indexes 0 and 1, so the same picture fits 1, 4 and 8 bits.
            dibs.push_back(IndexedDib(s, full, IndexRows{{0, 1, 1}, {1, 0, 1}}));
        }
        HeaderSpec s;
        s.core = core;
        dibs.push_back(RgbDib(s, ColorRows{{kRed, kGreen}, {kBlue, kWhite}}));
    }
    HeaderSpec rle{false, 8, 4, 2, false, kDibCompressRle8, 3, 0};
    Bytes rle8 = Header(rle, table);
    rle8.insert(rle8.end(), {4, 1, 0, 0, 0, 3, 2, 1, 2, 0, 0, 1});
    dibs.push_back(rle8);
    HeaderSpec s16{false, 16, 2, 1, false, kDibCompressBitFields, 0, 0};
    Bytes b565 = Header(s16, {});
    for (uint32_t mask : {0xF800u, 0x07E0u, 0x001Fu}) {
        // Makes room for one more mask and fills it; the three take 12 bytes between the header
        // and the pixels.
        b565.resize(b565.size() + 4);
        Put32(b565, b565.size() - 4, mask);
    }
    b565.insert(b565.end(), {0xE0, 0x07, 0x00, 0xF8});
    dibs.push_back(b565);
    // Ten files, seed-0.bmp to seed-9.bmp: four DIBs for each header form, then the run-length and
    // the bit-field one. The order is fixed, so a second run into the same folder replaces the
    // files instead of adding more.
    for (size_t i = 0; i < dibs.size(); ++i) {
        // The file header goes in front, as the seeds are meant for a reader of whole bitmap
        // files.
        const Bytes file = BitmapFile(dibs[i]);
        std::ofstream(std::string(dir) + "/seed-" + std::to_string(i) + ".bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
}
