// The bitmap library: sharing transient entries, giving uses back, undo
// holders, entries repaired after reading, and the merged palette.
#include <gtest/gtest.h>

#include "BitmapTestDibs.h"
#include "CFile.h"
#include "layout/bitmaps/BMPEntry.h"
#include "layout/bitmaps/BMPLib.h"

#include <vector>

using namespace bitmaptest;

namespace {

// Stand-ins for the pictures that own query-column entries (never
// dereferenced).
const AtRepBMP* Owner(int n) { return reinterpret_cast<const AtRepBMP*>(static_cast<uintptr_t>(0x1000 * n)); }

// The view: records each palette it was asked to realise.
class FakeView : public IBitmapPaletteView {
public:
    void RealizePalette(const DibPalette* pPalette, BOOL bForeground) override {
        realised.push_back(pPalette);
        foreground.push_back(bForeground);
    }
    std::vector<const DibPalette*> realised;
    std::vector<BOOL> foreground;
};

TEST(BMPLib, TransientEntriesOfOneOwnerAndNameAreShared) {
    BMPLib lib;
    BMPEntry* pFirst = lib.AddEntry(Block(TwoColourDib()), FALSE, Owner(1), "a.bmp", 0);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pFirst->GetBitmap(), nullptr);
    const DibBlock* pBitmap = pFirst->GetBitmap();

    // The same owner and name: the first entry, one use more; its bitmap stays.
    EXPECT_EQ(lib.AddEntry(Block(SolidRgbDib(1, 1, 0, 0, 0)), FALSE, Owner(1), "a.bmp", 7), pFirst);
    EXPECT_EQ(pFirst->GetUseCount(), 2);
    EXPECT_EQ(pFirst->GetBitmap(), pBitmap);
    EXPECT_EQ(pFirst->GetRowKey(), 0);

    // Another name (names compare case-sensitively), another owner, a stored
    // entry, or no owner: each a new entry.
    BMPEntry* pOtherName = lib.AddEntry(Block(TwoColourDib()), FALSE, Owner(1), "A.bmp", 1);
    BMPEntry* pOtherOwner = lib.AddEntry(Block(TwoColourDib()), FALSE, Owner(2), "a.bmp", 1);
    BMPEntry* pStored = lib.AddEntry(Block(TwoColourDib()), TRUE, Owner(1), "a.bmp", 1);
    BMPEntry* pNoOwner = lib.AddEntry(Block(TwoColourDib()), FALSE, nullptr, "a.bmp", 1);
    for (BMPEntry* p : {pOtherName, pOtherOwner, pStored, pNoOwner}) {
        EXPECT_NE(p, pFirst);
        EXPECT_EQ(p->GetUseCount(), 1);
    }
    // A stored entry is never shared by a transient request either.
    EXPECT_NE(lib.AddEntry(Block(TwoColourDib()), FALSE, nullptr, "a.bmp", 1), pNoOwner);
    EXPECT_EQ(lib.GetEntryCount(), 6);
    EXPECT_EQ(lib.GetEntry(0), pFirst);
    EXPECT_EQ(lib.GetEntry(3), pStored);
}

TEST(BMPLib, ReleasingGivesBackUsesAndDeletesAtTheLast) {
    BMPLib lib;
    BMPEntry* pEntry = lib.AddEntry(Block(TwoColourDib()), FALSE, Owner(1), "a.bmp", 0);
    lib.AddEntry(Block(TwoColourDib()), FALSE, Owner(1), "a.bmp", 0);
    ASSERT_EQ(pEntry->GetUseCount(), 2);
    lib.ReleaseEntry(pEntry);
    EXPECT_EQ(pEntry->GetUseCount(), 1);
    EXPECT_TRUE(lib.Contains(pEntry));
    lib.ReleaseEntry(pEntry);
    EXPECT_EQ(lib.GetEntryCount(), 0);  // deleted with its bitmap (ASan sees a leak otherwise)

    // A stored entry in use is kept whatever is released.
    BMPEntry* pStored = lib.AddEntry(Block(TwoColourDib()), TRUE, nullptr, "", 0);
    lib.ReleaseEntry(pStored);
    lib.ReleaseEntry(pStored);
    EXPECT_EQ(pStored->GetUseCount(), 1);
    EXPECT_TRUE(lib.Contains(pStored));
}

TEST(BMPLib, UndoHoldersKeepEntriesUntilTheirSnapshotsGo) {
    BMPLib lib;
    CMemFile snapshot1, snapshot2;
    BMPEntry* pHeld = lib.AddEntry(Block(TwoColourDib()), FALSE, Owner(1), "a.bmp", 0);
    BMPEntry* pUsed = lib.AddEntry(Block(TwoColourDib()), FALSE, Owner(1), "b.bmp", 0);
    pHeld->AddHolder(&snapshot1);
    pHeld->AddHolder(&snapshot2);
    pHeld->AddHolder(&snapshot1);
    pUsed->AddHolder(&snapshot1);

    lib.ReleaseEntry(pHeld);  // held: not released at all
    EXPECT_EQ(pHeld->GetUseCount(), 1);
    pHeld->RemoveUse();       // the last picture let it go while the undo events lived

    lib.RemoveHolder(&snapshot1);  // every occurrence; snapshot 2 still holds it
    EXPECT_TRUE(lib.Contains(pHeld));
    EXPECT_TRUE(lib.Contains(pUsed));  // no holders, but still in use
    lib.RemoveHolder(&snapshot2);
    EXPECT_FALSE(lib.Contains(pHeld));
    EXPECT_EQ(lib.GetEntryCount(), 1);
    EXPECT_EQ(pUsed->GetUseCount(), 1);

    // RemoveHolder answers whether the entry may go.
    BMPEntry entry(Block(TwoColourDib()), FALSE, nullptr, "", 0);
    entry.AddHolder(&snapshot1);
    EXPECT_FALSE(entry.RemoveHolder(&snapshot1));  // still one use
    entry.RemoveUse();
    entry.RemoveUse();  // never below 0
    EXPECT_EQ(entry.GetUseCount(), 0);
    EXPECT_TRUE(entry.RemoveHolder(&snapshot2));
}

TEST(BMPLib, AddExistingEntryAppendsOnlyWhatIsMissing) {
    BMPLib lib;
    BMPEntry* pEntry = lib.AddEntry(Block(TwoColourDib()), TRUE, nullptr, "", 0);
    lib.AddExistingEntry(pEntry);
    EXPECT_EQ(lib.GetEntryCount(), 1);
    auto* pMissing = new BMPEntry(Block(TwoColourDib()), TRUE, nullptr, "", 0);
    lib.AddExistingEntry(pMissing);  // the library owns it now
    EXPECT_EQ(lib.GetEntryCount(), 2);
    EXPECT_EQ(lib.GetEntry(1), pMissing);
}

TEST(BMPLib, BitmapsWithoutPixelsOrDamagedAreNoBitmap) {
    const Bytes zeroWide = Cat({InfoHeader(0, 4, 24, 0, 0, 0)});
    const Bytes zeroHigh = Cat({InfoHeader(4, 0, 24, 0, 0, 0)});
    // 300 colours claimed for 8 bits, and a colour table cut short.
    const Bytes tooManyColours = Cat({InfoHeader(1, 1, 8, 0, 0, 300), Bytes(1200 + 4, 0)});
    const Bytes shortTable = Cat({InfoHeader(1, 1, 8, 0, 0, 2), Quad(1, 2, 3)});
    for (const Bytes& bytes : {zeroWide, zeroHigh, tooManyColours, shortTable, Bytes{40, 0, 0}}) {
        BMPLib lib;
        BMPEntry* pEntry = lib.AddEntry(Block(bytes), TRUE, nullptr, "", 0);
        ASSERT_NE(pEntry, nullptr);
        EXPECT_EQ(pEntry->GetBitmap(), nullptr) << bytes.size();
        lib.BuildPalette(nullptr);
        EXPECT_EQ(lib.GetPalette(), nullptr);
    }
}

TEST(BMPLib, PaletteIsMergedFromTheColourTables) {
    BMPLib lib;
    FakeView view;
    lib.BuildPalette(&view);  // no entries: no palette, still realised
    EXPECT_EQ(lib.GetPalette(), nullptr);

    // Only 24-bit bitmaps: no colour tables, no palette.
    lib.AddEntry(Block(SolidRgbDib(2, 2, 1, 2, 3)), TRUE, nullptr, "", 0);
    lib.BuildPalette(&view);
    EXPECT_EQ(lib.GetPalette(), nullptr);

    // Green is in both tables, so it comes first; then red, then blue.
    const Bytes greenBlue =
        Cat({InfoHeader(1, 1, 8, 0, 0, 2), Quad(0, 255, 0), Quad(0, 0, 255), {0, 0, 0, 0}});
    lib.AddEntry(Block(TwoColourDib()), TRUE, nullptr, "", 0);
    lib.AddEntry(Block(greenBlue), FALSE, nullptr, "", 0);
    lib.BuildPalette(&view);
    const DibPalette* pPalette = lib.GetPalette();
    ASSERT_NE(pPalette, nullptr);
    const std::vector<DibPaletteEntry> expected = {
        {0, 255, 0, kPaletteNoCollapse}, {255, 0, 0, kPaletteNoCollapse}, {0, 0, 255, kPaletteNoCollapse}};
    EXPECT_EQ(pPalette->entries, expected);
    ASSERT_EQ(view.realised.size(), 3u);
    EXPECT_EQ(view.realised[0], nullptr);
    EXPECT_EQ(view.realised[2], pPalette);
    EXPECT_EQ(view.foreground, (std::vector<BOOL>{TRUE, TRUE, TRUE}));
}

}  // namespace
