// The stored form of the bitmap library and its entries, byte for byte, on
// both sides of build 15159, and damaged stored forms.
#include <gtest/gtest.h>

#include "BitmapTestDibs.h"
#include "BuildNumbers.h"
#include "CFile.h"
#include "Exceptions.h"
#include "ZelAppContext.h"
#include "ZelArchiveTestSupport.h"
#include "layout/bitmaps/BMPEntry.h"
#include "layout/bitmaps/BMPLib.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace bitmaptest;
using zeltest::ClassRecord;
using zeltest::TestReport;

namespace {

// The two-colour DIB as it is stored: its image-size field (offset 20) says
// 8, the two rows of 4 bytes.
Bytes StoredTwoColourDib() {
    Bytes dib = TwoColourDib();
    dib[20] = 8;
    return dib;
}

// One entry record: the class record, the byte count, the DIB, and (from
// build 15159) the use count.
Bytes EntryRecord(const Bytes& dib, const Bytes& useCount) {
    return Cat({ClassRecord("BMPEntry", 0), DWord(static_cast<DWORD>(dib.size())), dib, useCount});
}

std::unique_ptr<BMPEntry> ReadEntry(const Bytes& bytes) {
    return std::unique_ptr<BMPEntry>(zeltest::LoadObject<BMPEntry>(bytes));
}

class BMPArchive : public ::testing::Test {
protected:
    ZelAppContext m_app;
    ZelAppScope m_scope{&m_app};
};

TEST_F(BMPArchive, EntryIsTheCountedDibAndItsUseCount) {
    // 40 + 2 x 4 + 2 x 4 = 56 bytes; a block longer than its DIB stores the
    // DIB only.
    Bytes withTail = TwoColourDib();
    withTail.insert(withTail.end(), {9, 9, 9});
    BMPEntry entry(Block(withTail), TRUE, nullptr, "", 0);
    entry.AddUse();
    entry.AddUse();
    const Bytes expected = EntryRecord(StoredTwoColourDib(), Word(3));
    ASSERT_EQ(expected.size(), 2u + 2 + 2 + 8 + 4 + 56 + 2);
    EXPECT_EQ(zeltest::StoreObject(&entry), expected);

    std::unique_ptr<BMPEntry> pRead = ReadEntry(expected);
    ASSERT_NE(pRead, nullptr);
    ASSERT_NE(pRead->GetBitmap(), nullptr);
    EXPECT_EQ(pRead->GetBitmap()->GetBytes(), StoredTwoColourDib());
    EXPECT_EQ(pRead->GetUseCount(), 3);
    EXPECT_TRUE(pRead->IsStored());
    EXPECT_EQ(pRead->GetOwner(), nullptr);
    EXPECT_TRUE(pRead->GetName().IsEmpty());
}

TEST_F(BMPArchive, RunLengthDibsKeepTheirStoredImageSize) {
    // 2 x 1 pixels of 8 bits, RLE8: "2 pixels of colour 1", "end of bitmap";
    // the header says 4 bytes, and 40 + 8 + 4 = 52 are stored.
    const Bytes rle = Cat({InfoHeader(2, 1, 8, 1, 4, 2), Quad(255, 0, 0), Quad(0, 255, 0), {2, 1, 0, 1}});
    Bytes withTail = rle;
    withTail.insert(withTail.end(), {7, 7, 7, 7});
    BMPEntry entry(Block(withTail), TRUE, nullptr, "", 0);
    EXPECT_EQ(zeltest::StoreObject(&entry), EntryRecord(rle, Word(1)));
}

TEST_F(BMPArchive, ReportsBeforeBuild15159HaveNoUseCount) {
    const Bytes dib = StoredTwoColourDib();
    {
        TestReport report(ZEL_BUILD_BITMAP_USE_COUNT - 1);
        zeltest::ReportBeingRead loading(&report);
        std::unique_ptr<BMPEntry> pRead = ReadEntry(EntryRecord(dib, {}));
        ASSERT_NE(pRead, nullptr);
        EXPECT_EQ(pRead->GetUseCount(), 1);
        EXPECT_TRUE(pRead->IsStored());
        EXPECT_EQ(pRead->GetBitmap()->GetBytes(), dib);
    }
    {
        TestReport report(ZEL_BUILD_BITMAP_USE_COUNT);
        zeltest::ReportBeingRead loading(&report);
        std::unique_ptr<BMPEntry> pRead = ReadEntry(EntryRecord(dib, Word(5)));
        ASSERT_NE(pRead, nullptr);
        EXPECT_EQ(pRead->GetUseCount(), 5);
    }
}

TEST_F(BMPArchive, LibraryStoresTheEntriesInUseOnly) {
    BMPLib lib;
    BMPEntry* pUnused = lib.AddEntry(Block(SolidRgbDib(1, 1, 1, 2, 3)), TRUE, nullptr, "", 0);
    pUnused->RemoveUse();  // stored, but no picture uses it
    BMPEntry* pThree = lib.AddEntry(Block(TwoColourDib()), TRUE, nullptr, "", 0);
    pThree->AddUse();
    pThree->AddUse();
    lib.AddEntry(Block(SolidRgbDib(1, 1, 4, 5, 6)), FALSE, nullptr, "x.bmp", 0);  // transient
    // 1 x 1 at 24 bits: 40 + one row of 4 bytes.
    const Bytes rgb = Cat({InfoHeader(1, 1, 24, 0, 4, 0), {9, 8, 7, 0}});
    lib.AddEntry(Block(SolidRgbDib(1, 1, 7, 8, 9)), TRUE, nullptr, "", 0);

    // Indexes: class BMPLib 1, the library 2, class BMPEntry 3, the first
    // entry 4; the second entry names class 3 by reference (0x8003).
    const Bytes expected = Cat({ClassRecord("BMPLib", 0), Word(2), ClassRecord("BMPEntry", 0), DWord(56),
                                StoredTwoColourDib(), Word(3), Word(0x8003), DWord(44), rgb, Word(1)});
    EXPECT_EQ(zeltest::StoreObject(&lib), expected);

    std::unique_ptr<BMPLib> pRead(zeltest::LoadObject<BMPLib>(expected));
    ASSERT_NE(pRead, nullptr);
    ASSERT_EQ(pRead->GetEntryCount(), 2);
    EXPECT_EQ(pRead->GetEntry(0)->GetUseCount(), 3);
    EXPECT_EQ(pRead->GetEntry(1)->GetBitmap()->GetBytes(), rgb);
    EXPECT_TRUE(pRead->GetEntry(1)->IsStored());
}

TEST_F(BMPArchive, DamagedStoredFormsAreRefused) {
    // A count beyond the block limit or beyond the bytes present: the read
    // stops before anything of that size is allocated.
    for (DWORD count : {DWORD{0xFFFFFFF0}, DWORD{56}}) {
        const Bytes bytes = Cat({ClassRecord("BMPEntry", 0), DWord(count), Bytes(10, 0)});
        EXPECT_THROW(ReadEntry(bytes), CArchiveException) << count;
    }
    // Bytes that are no DIB (300 colours for 8 bits; a 0-wide bitmap): no
    // bitmap, and the rest of the entry is read as usual.
    const Bytes tooManyColours = Cat({InfoHeader(1, 1, 8, 0, 0, 300), Bytes(16, 0)});
    const Bytes zeroWide = InfoHeader(0, 1, 24, 0, 0, 0);
    for (const Bytes& dib : {tooManyColours, zeroWide}) {
        std::unique_ptr<BMPEntry> pRead = ReadEntry(EntryRecord(dib, Word(2)));
        ASSERT_NE(pRead, nullptr);
        EXPECT_EQ(pRead->GetBitmap(), nullptr);
        EXPECT_EQ(pRead->GetUseCount(), 2);
    }
    // A library whose list holds something other than entries: a null, or
    // the library itself (object 2), which must not be freed twice.
    const Bytes withNull = Cat({ClassRecord("BMPLib", 0), Word(2), ClassRecord("BMPEntry", 0), DWord(0), Word(1),
                                Word(0)});
    const Bytes withItself = Cat({ClassRecord("BMPLib", 0), Word(1), Word(2)});
    for (const Bytes& bytes : {withNull, withItself}) {
        try {
            std::unique_ptr<BMPLib> pRead(zeltest::LoadObject<BMPLib>(bytes));
            FAIL() << "a list of " << bytes.size() << " bytes was accepted";
        } catch (CArchiveException& e) {
            // A list that names the library itself is refused by the archive's
            // ownership rule before the library looks at its elements.
            EXPECT_TRUE(e.m_cause == CArchiveException::badClass || e.m_cause == CArchiveException::badIndex)
                << e.m_cause;
        }
    }
}

// Writes the stored forms the fuzz target for DIBs starts from, when asked.
TEST_F(BMPArchive, WritesSeedCorpusWhenAsked) {
    const char* dir = std::getenv("ZEL_FUZZ_SEED_DIR");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "ZEL_FUZZ_SEED_DIR not set";
    BMPLib lib;
    lib.AddEntry(Block(TwoColourDib()), TRUE, nullptr, "", 0)->AddUse();
    lib.AddEntry(Block(SolidRgbDib(3, 2, 1, 2, 3)), TRUE, nullptr, "", 0);
    const Bytes bytes = zeltest::StoreObject(&lib);
    std::ofstream out(std::filesystem::path(dir) / "bitmap-library.bin", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good());
}

}  // namespace
