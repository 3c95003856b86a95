// Pictures and OLE objects in the layout: the file that a column value names
// (a bare file name inside the folder, nothing else), loading and measuring
// bitmap files, the change of source, the size modes, and the stored forms
// with the keep-aspect gate of build 15111.
#include "layout/model/AtOleObject.h"
#include "layout/model/AtRepBMP.h"
#include "layout/model/tests/LayoutModelTestSupport.h"
#include "layout/model/tests/TextFrameTestSupport.h"

#include "layout/bitmaps/BMPEntry.h"
#include "layout/bitmaps/BMPLib.h"
#include "query/mediators/ReportQColMediator.h"

#include "ArchiveMode.h"
#include "BitmapTestDibs.h"
#include "BuildNumbers.h"
#include "Cloning.h"
#include "FileLocation.h"
#include "GdiDC.h"
#include "NativePath.h"
#include "ZelArchiveTestSupport.h"
#include "ZelProduct.h"
#include "ZelTextIds.h"
#include "ZelStrings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using bitmaptest::Block;
using bitmaptest::SolidRgbDib;
using bitmaptest::WriteBitmapFile;
using zeltest::Bytes;
using zeltest::Cat;
using zeltest::Str;
using zeltest::Word;

// The preferences' picture and OLE borders, told apart from the others.
class PictureServices : public laytest::FakeServices {
public:
    PictureServices() {
        pictureBorder.SetAll(3, 0x000007);
        oleBorder.SetAll(4, 0x000008);
    }
    const AtBorder& GetDefaultPictureBorder() override { return pictureBorder; }
    const AtBorder& GetDefaultOleObjectBorder() override { return oleBorder; }
    AtBorder pictureBorder, oleBorder;
};

// A report frame that owns a bitmap library and a file location that has
// never been saved. Its children go before its library.
class PictureReport : public laytest::FakeReportFrame {
public:
    ~PictureReport() override {
        for (AtRepObj* p : children) delete p;
        children.clear();
    }
    BMPLib* GetBitmapLibrary() override { return &library; }
    FileLocation* GetFileLocation() override { return &location; }
    BMPLib library;
    FileLocation location;
};

class Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("zel-pictures-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    // A 24-bit bitmap file of w x h pixels in the test folder.
    std::string WriteBitmap(const char* lpszName, LONG w, LONG h) {
        const fs::path path = m_dir / lpszName;
        EXPECT_TRUE(WriteBitmapFile(path, SolidRgbDib(w, h, 10, 20, 30), 40));
        return path.string();
    }
    PictureServices m_services;
    fs::path m_dir;
};

TEST(PictureFileNames, AColumnValueNamesABareFileInsideTheFolder) {
    const std::string program = ZelGetProgramFolder();
    struct Case {
        const char* value;
        const char* folder;
        const char* path;  // null: refused
    } cases[] = {
        {"logo", "/srv/pics", "/srv/pics/logo.bmp"},
        {"logo.gif", "/srv/pics", "/srv/pics/logo.gif"},
        {"logo", "/srv/pics/", "/srv/pics/logo.bmp"},
        {"two.dots.bmp", "/srv/pics", "/srv/pics/two.dots.bmp"},
        {"..logo", "/srv/pics", "/srv/pics/..logo"},
        {"..", "/srv/pics", nullptr},
        {".", "/srv/pics", nullptr},
        {"", "/srv/pics", nullptr},
        {"../secret", "/srv/pics", nullptr},
        {"..\\secret", "/srv/pics", nullptr},
        {"sub/logo", "/srv/pics", nullptr},
        {"/etc/passwd", "/srv/pics", nullptr},
        {"C:\\Windows\\logo", "/srv/pics", nullptr},
        {"\\\\server\\share\\logo", "/srv/pics", nullptr},
        {"lo\ngo", "/srv/pics", nullptr},
        {"lo\x01go", "/srv/pics", nullptr},
        {"lo\x7Fgo", "/srv/pics", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::string path = "untouched";
        const BOOL bMade = MakeColumnPicturePath(c.value, c.folder, path);
        EXPECT_EQ(bMade, c.path != nullptr);
        EXPECT_EQ(path, c.path != nullptr ? std::string(c.path) : std::string());
    }
    // A stored Windows-form folder is the system's path of that folder; an
    // empty folder is the program's own.
    std::string path;
    ASSERT_TRUE(MakeColumnPicturePath("logo", "C:\\pics", path));
    EXPECT_EQ(path, (fs::path(ZelNativePath("C:\\pics")) / "logo.bmp").string());
    ASSERT_TRUE(MakeColumnPicturePath("logo", "", path));
    EXPECT_EQ(path, (fs::path(program) / "logo.bmp").string());
}

// A picture whose column values a test gives.
class ValuedPicture : public AtRepBMP {
public:
    using AtRepBMP::AtRepBMP;
    void GetColumnValueText(DWORD dwRow, CString& rText) override {
        rText = dwRow < values.size() ? values[dwRow].c_str() : "";
    }
    std::vector<std::string> values;
};

TEST_F(Pictures, ColumnPicturesLoadOnlyFromTheirFolder) {
    WriteBitmap("logo.bmp", 3, 2);
    WriteBitmap("logo.gif", 5, 4);  // a bitmap file whatever its name says
    const fs::path outside = m_dir.parent_path() / ("zel-outside-" + std::to_string(getpid()) + ".bmp");
    ASSERT_TRUE(WriteBitmapFile(outside, SolidRgbDib(7, 7, 1, 1, 1), 40));

    ValuedPicture picture;
    picture.ApplySource(FALSE, "", FALSE, ReportQColMediator(), m_dir.string().c_str());
    ASSERT_EQ(picture.GetSourceKind(), PICTURE_SOURCE_COLUMN);
    // A link in the folder to a file outside it is not followed, and a FIFO
    // there (which no writer opens) is not waited on.
    fs::create_symlink(outside, m_dir / "link.bmp");
    ASSERT_EQ(mkfifo((m_dir / "fifo.bmp").c_str(), 0600), 0);
    picture.values = {"logo", "logo.gif", "missing", "../" + outside.filename().string(), outside.string(), "link",
                      "fifo"};
    const LONG widths[] = {3, 5, 0, 0, 0, 0, 0};
    for (DWORD r = 0; r < picture.values.size(); ++r) {
        SCOPED_TRACE(picture.values[r]);
        DibBlockPtr pLoaded;
        const DibBlock* pDib = picture.GetDib(r, pLoaded);
        EXPECT_EQ(pDib != nullptr ? GetDibWidth(*pDib) : 0, widths[r]);
        EXPECT_EQ(pDib, pLoaded.get());  // loaded for the call, the caller's
        SIZE size{-1, -1};
        picture.GetExtent(nullptr, r, TRUE, TRUE, size);
        EXPECT_EQ(size.cx, widths[r]);
    }
    fs::remove(outside);
}

TEST_F(Pictures, FilePicturesMeasureTheirBitmapOnTheDc) {
    const std::string path = WriteBitmap("wide.bmp", 96, 48);
    AtRepBMP picture(SIZE{300, 300});
    EXPECT_EQ(picture.GetName(), CString("Picture"));
    EXPECT_EQ(picture.GetBorder(nullptr, FALSE).GetSide(0).GetStyle(), 3);
    EXPECT_FALSE(picture.HasBackground());
    EXPECT_EQ(picture.GetPictureMode(), 1);
    EXPECT_EQ(picture.GetPictureOption(), 1);
    picture.ApplySource(TRUE, path.c_str(), FALSE, ReportQColMediator(), "");
    EXPECT_EQ(picture.GetSourceKind(), PICTURE_SOURCE_FILE);

    // Without a DC the size is in pixels (the instances' tests measure on
    // DCs).
    SIZE size{0, 0};
    EXPECT_TRUE(picture.MeasureDib(nullptr, size, nullptr));
    EXPECT_EQ(size.cx, 96);
    EXPECT_EQ(size.cy, 48);
    // A file that is missing, or no bitmap, gives no bitmap and 0 x 0.
    picture.ApplySource(TRUE, (m_dir / "none.bmp").string().c_str(), FALSE, ReportQColMediator(), "");
    EXPECT_FALSE(picture.MeasureDib(nullptr, size, nullptr));
    EXPECT_EQ(size.cx, 0);
    // Nor is a FIFO: it is not waited on.
    ASSERT_EQ(mkfifo((m_dir / "pipe.bmp").c_str(), 0600), 0);
    picture.ApplySource(TRUE, (m_dir / "pipe.bmp").string().c_str(), FALSE, ReportQColMediator(), "");
    EXPECT_FALSE(picture.MeasureDib(nullptr, size, nullptr));
    // A 0 x 2 bitmap is no bitmap either.
    ASSERT_TRUE(WriteBitmapFile(m_dir / "empty.bmp", bitmaptest::InfoHeader(0, 2, 24, 0, 0, 0), 40));
    picture.ApplySource(TRUE, (m_dir / "empty.bmp").string().c_str(), FALSE, ReportQColMediator(), "");
    EXPECT_FALSE(picture.MeasureDib(nullptr, size, nullptr));
}

// The picture chooser's first type names only files a picture loads from
// (a type offered there that no picture loads from would leave the picture
// sheet's OK off for any such file): given a bitmap under each of its
// patterns, the picture loads it.
TEST_F(Pictures, EveryFileTypeThePictureChooserOffersLoads) {
    const std::string filter = ZelGetString(IDS_FILTER_PICTURES);
    const size_t nBar = filter.find('|');
    ASSERT_NE(nBar, std::string::npos) << filter;
    const std::string patterns = filter.substr(nBar + 1, filter.find('|', nBar + 1) - nBar - 1);
    int nOffered = 0;
    for (size_t nStart = 0; nStart <= patterns.size();) {
        const size_t nEnd = std::min(patterns.find(';', nStart), patterns.size());
        const std::string pattern = patterns.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        ASSERT_EQ(pattern.rfind("*.", 0), 0u) << pattern;
        const std::string extension = pattern.substr(2);
        ++nOffered;
        EXPECT_EQ(extension, "bmp") << "the picture chooser offers ." << extension << ", which no picture loads from";
        AtRepBMP picture(SIZE{300, 300});
        picture.ApplySource(TRUE, WriteBitmap(("offered." + extension).c_str(), 8, 4).c_str(), FALSE, ReportQColMediator(), "");
        SIZE size{0, 0};
        EXPECT_TRUE(picture.MeasureDib(nullptr, size, nullptr)) << pattern;
    }
    EXPECT_GT(nOffered, 0);
}

TEST_F(Pictures, ChangingTheSourceGivesBackTheHeldEntry) {
    const std::string path = WriteBitmap("stored.bmp", 4, 4);
    PictureReport report;
    auto* pPicture = report.Add(new AtRepBMP(SIZE{100, 100}));

    // Into the library: a stored entry with the picture's one use.
    EXPECT_FALSE(pPicture->ApplySource(TRUE, path.c_str(), TRUE, ReportQColMediator(), ""));
    EXPECT_EQ(pPicture->GetSourceKind(), PICTURE_SOURCE_LIBRARY);
    ASSERT_EQ(report.library.GetEntryCount(), 1);
    BMPEntry* pStored = report.library.GetEntry(0);
    EXPECT_EQ(pPicture->GetEntry(), pStored);
    EXPECT_TRUE(pStored->IsStored());
    EXPECT_EQ(pStored->GetUseCount(), 1);
    ASSERT_NE(pStored->GetBitmap(), nullptr);
    // The same request again changes nothing.
    EXPECT_FALSE(pPicture->ApplySource(TRUE, path.c_str(), TRUE, ReportQColMediator(), ""));
    EXPECT_EQ(report.library.GetEntryCount(), 1);

    // To the file alone: the entry's use goes back (a stored entry stays in
    // the library, not written once no picture uses it) and the views are
    // told.
    EXPECT_TRUE(pPicture->ApplySource(TRUE, path.c_str(), FALSE, ReportQColMediator(), ""));
    EXPECT_EQ(pPicture->GetSourceKind(), PICTURE_SOURCE_FILE);
    EXPECT_EQ(pPicture->GetEntry(), nullptr);
    EXPECT_EQ(report.library.GetEntryCount(), 1);
    EXPECT_EQ(pStored->GetUseCount(), 1);  // stored entries are never released

    // To a column: the path is emptied and the folder kept.
    pPicture->ApplySource(FALSE, path.c_str(), FALSE, ReportQColMediator(), "C:\\pics");
    EXPECT_EQ(pPicture->GetSourceKind(), PICTURE_SOURCE_COLUMN);
    EXPECT_TRUE(pPicture->GetPath().IsEmpty());
    EXPECT_EQ(pPicture->GetFolder(), CString("C:\\pics"));
    EXPECT_TRUE(pPicture->IsStretchable());
}

TEST_F(Pictures, SizeModesFollowTheSource) {
    laytest::FakeListFrame list;
    auto* pPicture = list.Add(new AtRepBMP(SIZE{100, 100}));
    list.nColumns = 2;
    EXPECT_TRUE(pPicture->IsHorizontalModeAllowed(SIZE_MODE_FIXED));
    EXPECT_FALSE(pPicture->IsHorizontalModeAllowed(SIZE_MODE_PARENT));  // a repeating band of two columns
    EXPECT_TRUE(pPicture->IsHorizontalModeAllowed(SIZE_MODE_CONTENT));
    EXPECT_TRUE(pPicture->IsVerticalModeAllowed(SIZE_MODE_CONTENT));
    EXPECT_FALSE(pPicture->IsHorizontalModeAllowed(SIZE_MODE_GROW));
    EXPECT_FALSE(pPicture->IsHorizontalModeAllowed(SIZE_MODE_CLIENT_WIDTH));
    list.nColumns = 1;
    EXPECT_TRUE(pPicture->IsHorizontalModeAllowed(SIZE_MODE_PARENT));
    pPicture->ApplySource(FALSE, "", FALSE, ReportQColMediator(), "");
    EXPECT_FALSE(pPicture->IsHorizontalModeAllowed(SIZE_MODE_CONTENT));
    EXPECT_FALSE(pPicture->IsVerticalModeAllowed(SIZE_MODE_CONTENT));

    AtOleObject ole(SIZE{50, 40});
    EXPECT_EQ(ole.GetName(), CString("OLE Object"));
    EXPECT_EQ(ole.GetBorder(nullptr, FALSE).GetSide(0).GetStyle(), 4);
    for (int nMode = 1; nMode <= 4; ++nMode) {
        EXPECT_FALSE(ole.IsHorizontalModeAllowed(nMode));
        EXPECT_FALSE(ole.IsVerticalModeAllowed(nMode));
    }
    EXPECT_TRUE(ole.IsHorizontalModeAllowed(SIZE_MODE_FIXED));
}

// ---- stored forms ----

// The picture's own part: scale mode, option (from build 15111), kind, then
// what the kind carries.
Bytes PictureTail(WORD wScale, const WORD* pOption, WORD wKind, const Bytes& rest) {
    return Cat({Word(wScale), pOption != nullptr ? Word(*pOption) : Bytes{}, Word(wKind), rest});
}

// A picture in the oldest report-object form (builds before 15131: inline
// pattern and border, 16-bit size, one flag word), then its own part.
Bytes OldPicture(const Bytes& tail) {
    return Cat({zeltest::ClassRecord("AtRepBMP", 0), Word(0), zeltest::DWord(0), zeltest::DWord(0xFFFFFF),
                Bytes(40, 0), Word(0), Word(0), Word(0), Word(0), Word(0), Word(0), Str("Old"), Word(200),
                Word(100), Word(0), Word(0), Word(0), zeltest::DWord(20), Word(0), Word(0), tail});
}

TEST_F(Pictures, ReportsOfBuild15110HaveNoKeepAspectOption) {
    const WORD wOption = 1;
    const Bytes path = Str("C:\\pics\\logo.bmp");
    auto pOld = laytest::ReadReportObject<AtRepBMP>(OldPicture(PictureTail(2, nullptr, 0, path)),
                                                    ZEL_BUILD_PICTURE_KEEP_ASPECT - 1);
    ASSERT_NE(pOld, nullptr);
    EXPECT_EQ(pOld->GetPictureMode(), 2);
    EXPECT_EQ(pOld->GetPictureOption(), 0);  // stretched to the object
    EXPECT_EQ(pOld->GetSourceKind(), PICTURE_SOURCE_FILE);
    EXPECT_EQ(pOld->GetPath(), CString("C:\\pics\\logo.bmp"));
    EXPECT_EQ(pOld->GetWidth(), 200);

    auto pNew = laytest::ReadReportObject<AtRepBMP>(OldPicture(PictureTail(2, &wOption, 0, path)),
                                                    ZEL_BUILD_PICTURE_KEEP_ASPECT);
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->GetPictureOption(), 1);
    EXPECT_EQ(pNew->GetPath(), CString("C:\\pics\\logo.bmp"));

    // Today's form ends with the picture's part, option included, and reads
    // back to the same bytes.
    const WORD wZero = 0;
    const Bytes bytes = zeltest::StoreObject(pOld.get());
    const Bytes tail = PictureTail(2, &wZero, 0, path);
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(tail.size()), bytes.end()), tail);
    auto pAgain = laytest::ReadReportObject<AtRepBMP>(bytes);
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(pAgain->GetPictureOption(), 0);
    EXPECT_EQ(zeltest::StoreObject(pAgain.get()), bytes);
}

TEST_F(Pictures, LibraryPicturesNameTheirEntryAndCountTheirUse) {
    BMPLib library;
    BMPEntry* pEntry = library.AddEntry(Block(SolidRgbDib(2, 2, 1, 2, 3)), TRUE, nullptr, "", 0);
    AtRepBMP picture(pEntry, nullptr);  // measured in pixels
    EXPECT_EQ(picture.GetSourceKind(), PICTURE_SOURCE_LIBRARY);
    EXPECT_EQ(pEntry->GetUseCount(), 2);
    EXPECT_EQ(picture.GetSize().cx, 2);
    EXPECT_EQ(picture.GetSize().cy, 2);

    // The library, then the picture, as the report writes them: the picture
    // names the entry by reference.
    const Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(&library);
        ar.WriteObject(&picture);
    });
    {
        zeltest::TestReport report(ZEL_CURRENT_BUILD);
        zeltest::ReportBeingRead loading(&report);
        std::unique_ptr<BMPLib> pLibrary;
        std::unique_ptr<AtRepBMP> pPicture;
        zeltest::LoadBytes(bytes, [&](MFCArchive& ar) {
            pLibrary.reset(ReadTypedOwnedObject<BMPLib>(ar));
            pPicture.reset(ReadTypedOwnedObject<AtRepBMP>(ar));
        });
        ASSERT_NE(pLibrary, nullptr);
        ASSERT_NE(pPicture, nullptr);
        ASSERT_EQ(pLibrary->GetEntryCount(), 1);
        EXPECT_EQ(pPicture->GetEntry(), pLibrary->GetEntry(0));
        // The count read (2), and one more for the picture read.
        EXPECT_EQ(pLibrary->GetEntry(0)->GetUseCount(), 3);
        pPicture.reset();  // before its library
    }

    // A picture read without its library owns the entry its record made,
    // until a library takes it; a damaged record frees it.
    {
        const Bytes alone = zeltest::StoreObject(&picture);
        BMPLib other;
        auto pAlone = laytest::ReadReportObject<AtRepBMP>(alone);
        ASSERT_NE(pAlone, nullptr);
        ASSERT_NE(pAlone->GetEntry(), nullptr);
        EXPECT_TRUE(pAlone->OwnsEntry());
        EXPECT_NE(pAlone->GetEntry()->GetBitmap(), nullptr);
        auto pDropped = laytest::ReadReportObject<AtRepBMP>(alone);  // freed with its picture
        pAlone->JoinLibrary(other);
        EXPECT_FALSE(pAlone->OwnsEntry());
        EXPECT_TRUE(other.Contains(pAlone->GetEntry()));
        pAlone.reset();
        const Bytes cut(alone.begin(), alone.end() - 3);
        EXPECT_THROW(laytest::ReadReportObject<AtRepBMP>(cut), CArchiveException);
    }

    // An undo snapshot shares the running report's library: the entry by
    // its address, one more use for the copy.
    std::unique_ptr<AtRepBMP> pCopy(CloneAs(&picture, ZEL_ARCHIVE_UNDO));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetEntry(), pEntry);
    EXPECT_EQ(pEntry->GetUseCount(), 3);
    pCopy.reset();
    EXPECT_EQ(pEntry->GetUseCount(), 2);
}

TEST_F(Pictures, ColumnPicturesKeepTheirFolderAndMediator) {
    AtRepBMP picture(SIZE{100, 50});
    picture.ApplySource(FALSE, "", FALSE, ReportQColMediator(), "C:\\pics");
    picture.SetPictureOption(0);
    const Bytes bytes = zeltest::StoreObject(&picture);
    auto pRead = laytest::ReadReportObject<AtRepBMP>(bytes);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetSourceKind(), PICTURE_SOURCE_COLUMN);
    EXPECT_EQ(pRead->GetFolder(), CString("C:\\pics"));
    EXPECT_EQ(pRead->GetPictureOption(), 0);
    EXPECT_FALSE(pRead->GetColumnMediator().IsBound());
    EXPECT_EQ(zeltest::StoreObject(pRead.get()), bytes);
    // Cut short anywhere, the record is refused and frees what it read.
    for (size_t nCut = bytes.size() - 8; nCut < bytes.size(); ++nCut) {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nCut));
        EXPECT_THROW(laytest::ReadReportObject<AtRepBMP>(cut), CArchiveException) << nCut;
    }
}

TEST_F(Pictures, OleObjectsKeepTheirItemNumber) {
    AtOleObject ole(SIZE{50, 40});
    ole.SetItemNumber(0x01020304);
    const Bytes bytes = zeltest::StoreObject(&ole);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{4, 3, 2, 1}));
    auto pRead = laytest::ReadReportObject<AtOleObject>(bytes);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetItemNumber(), 0x01020304u);
    EXPECT_EQ(zeltest::StoreObject(pRead.get()), bytes);
}

// The item's picture goes with the in-memory copies (undo, the clipboard
// inside the program) while its document keeps it; a file never holds it.
TEST_F(Pictures, OleObjectCopiesInMemoryKeepTheItemsPicture) {
    AtOleObject ole(SIZE{50, 40});
    ole.SetItemNumber(7);
    auto pPicture = std::make_shared<OleItemPicture>();
    pPicture->kind = OleItemPicture::Kind::metafile;
    ole.SetItemPicture(pPicture);
    for (int nMode : {ZEL_ARCHIVE_UNDO, ZEL_ARCHIVE_TRANSFER}) {
        ArchiveModeScope mode(nMode);
        auto pCopy = laytest::ReadReportObject<AtOleObject>(zeltest::StoreObject(&ole));
        ASSERT_NE(pCopy, nullptr);
        EXPECT_EQ(pCopy->GetItemNumber(), 7u);
        EXPECT_EQ(pCopy->GetItemPicture(), ole.GetItemPicture()) << nMode;
    }
    auto pFromFile = laytest::ReadReportObject<AtOleObject>(zeltest::StoreObject(&ole));
    ASSERT_NE(pFromFile, nullptr);
    EXPECT_EQ(pFromFile->GetItemPicture(), nullptr);
    // A picture no one holds any more is not found again.
    ArchiveModeScope undo(ZEL_ARCHIVE_UNDO);
    const Bytes bytes = zeltest::StoreObject(&ole);
    ole.SetItemPicture(nullptr);
    pPicture.reset();
    auto pLate = laytest::ReadReportObject<AtOleObject>(bytes);
    ASSERT_NE(pLate, nullptr);
    EXPECT_EQ(pLate->GetItemPicture(), nullptr);
}

// Seeds of the layout fuzzer: the properties it reads first, then a picture
// of each source kind and an OLE object as its report-object record (the
// first byte, the line's style, picks the report-object kind, 6).
class PictureLayoutSeedCorpus : public Pictures {};

TEST_F(PictureLayoutSeedCorpus, WritesPictureSeeds) {
    const char* lpszFolder = std::getenv("ZEL_FUZZ_SEED_DIR");
    if (lpszFolder == nullptr || *lpszFolder == '\0') GTEST_SKIP() << "ZEL_FUZZ_SEED_DIR not set";
    BMPLib library;
    BMPEntry* pEntry = library.AddEntry(Block(bitmaptest::TwoColourDib()), TRUE, nullptr, "", 0);
    AtRepBMP file, stored(pEntry, nullptr), column;
    file.ApplySource(TRUE, "C:\\pics\\logo.bmp", FALSE, ReportQColMediator(), "");
    column.ApplySource(FALSE, "", FALSE, ReportQColMediator(), "C:\\pics");
    AtOleObject ole;
    ole.SetItemNumber(3);
    const CObject* const records[] = {&file, &stored, &column, &ole};
    for (size_t i = 0; i < sizeof records / sizeof records[0]; ++i) {
        CLine line;
        line.SetStyle(6);
        AtBorder border;
        AtPattrn pattern;
        AtFont font;
        AtAlign align;
        ZVStyle style;
        AtCondFormat format("Big", "Bold");
        AtBreakEvent event;
        const Bytes bytes =
            laytest::LayoutFuzzInput(line, border, pattern, font, align, style, format, event, records[i]);
        std::ofstream out(std::string(lpszFolder) + "/seed-picture-" + std::to_string(i), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(out.good());
    }
}

}  // namespace
