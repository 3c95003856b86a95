// Picture, OLE and chart instances: where a bitmap goes in its picture
// (stretched, kept in aspect, clipped), the entries that instances share and
// give back, the drawn page against its golden, JPEG pictures read back by
// another reader, and a recorded chart played where its instance lies.
#include "output/instances/InGraph.h"
#include "output/instances/InRepBMP.h"
#include "output/instances/InstanceServices.h"

#include "InstanceHtmlTestSupport.h"
#include "InstanceTestSupport.h"

#include "layout/bitmaps/BMPEntry.h"
#include "layout/bitmaps/BMPLib.h"
#include "layout/model/AtFrame.h"
#include "layout/model/AtOleObject.h"
#include "layout/model/AtRepBMP.h"
#include "layout/model/ReportLayoutServices.h"
#include "layout/model/ReportRoot.h"
#include "layout/props/AtBorder.h"
#include "output/bitmaps/ImagingBinding.h"
#include "platform/gdi/bitmap/DibPixels.h"
#include "query/mediators/ReportQColMediator.h"

#include "ArchiveMode.h"
#include "BitmapTestDibs.h"
#include "CFile.h"
#include "FileLocation.h"
#include "MFCArchive.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using gditest::ExpectMatchesGolden;
using gditest::PixelAt;

// ---- placement ----

TEST(PicturePlacement, StretchKeepAspectAndClip) {
    struct Case {
        const char* what;
        int scale, keep;
        SIZE pixels, logical;
        POINT at;
        SIZE size;
        RECT target;
        BOOL clip;
    } cases[] = {
        {"wide, kept in aspect", 1, 1, {200, 100}, {200, 100}, {0, 0}, {100, 100}, {0, 0, 100, 50}, FALSE},
        {"tall, kept in aspect", 1, 1, {100, 200}, {100, 200}, {0, 0}, {100, 100}, {0, 0, 50, 100}, FALSE},
        {"same aspect", 1, 1, {100, 100}, {100, 100}, {10, 20}, {50, 50}, {10, 20, 60, 70}, FALSE},
        {"wide into wide, kept", 1, 1, {300, 100}, {300, 100}, {5, 5}, {200, 100}, {5, 5, 205, 72}, FALSE},
        {"stretched", 1, 0, {200, 100}, {200, 100}, {0, 0}, {100, 100}, {0, 0, 100, 100}, FALSE},
        {"stretched, offset", 7, 0, {2, 3}, {2, 3}, {30, 40}, {100, 80}, {30, 40, 130, 120}, FALSE},
        {"own size, clipped", 0, 1, {200, 100}, {529, 265}, {10, 20}, {100, 100}, {10, 20, 539, 285}, TRUE},
        {"own size, keep ignored", 0, 0, {2, 2}, {5, 5}, {0, 0}, {100, 100}, {0, 0, 5, 5}, TRUE},
        {"no room to keep an aspect in", 1, 1, {200, 100}, {200, 100}, {3, 4}, {0, 100}, {3, 4, 3, 4}, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RECT target{-1, -1, -1, -1};
        BOOL bClip = 2;
        EXPECT_TRUE(ComputePicturePlacement(c.scale, c.keep, c.pixels, c.logical, c.at, c.size, target, bClip));
        EXPECT_EQ(target.left, c.target.left);
        EXPECT_EQ(target.top, c.target.top);
        EXPECT_EQ(target.right, c.target.right);
        EXPECT_EQ(target.bottom, c.target.bottom);
        EXPECT_EQ(bClip, c.clip);
    }
    // A side of 0 pixels is no bitmap: nothing to divide by.
    for (const SIZE pixels : {SIZE{0, 100}, SIZE{200, 0}, SIZE{0, 0}}) {
        RECT target{};
        BOOL bClip = FALSE;
        EXPECT_FALSE(ComputePicturePlacement(1, 1, pixels, pixels, POINT{1, 2}, SIZE{100, 100}, target, bClip));
        EXPECT_EQ(target.right, 1);
        EXPECT_EQ(target.bottom, 2);
    }
}

// A DIB of w x h pixels in four coloured quarters, so that stretching,
// keeping the aspect and clipping show in the picture.
DibBlockPtr Quarters(LONG w, LONG h) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
    for (LONG y = 0; y < h; ++y)
        for (LONG x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y * w + x)] = x < w / 2 ? (y < h / 2 ? 0xC00000 : 0x00A000)
                                                               : (y < h / 2 ? 0x0000C0 : 0xE0C000);
    return EncodeDib(pixels.data(), w, h, static_cast<size_t>(w), 24, kDibCompressRgb, {});
}

// A report frame with its bitmap library; its pictures are members of the
// test fixture, destroyed before it.
class PictureReport : public AtFrame, public IReportRoot {
public:
    BOOL IsScreenLayout() override { return TRUE; }
    IReportViewState* GetReportView() override { return nullptr; }
    AtRepObj* FindNamedObject(const CString&) override { return nullptr; }
    void AddObjectName(const CString&, AtRepObj*) override {}
    void RemoveObjectName(const CString&, AtRepObj*) override {}
    BOOL IsExcludedByPagePosition(WORD, WORD) override { return FALSE; }
    BOOL IsPageBand(const AtRepObj*) override { return FALSE; }
    BMPLib* GetBitmapLibrary() override { return &library; }
    FileLocation* GetFileLocation() override { return &location; }
    BMPLib library;
    FileLocation location;
};

// A picture whose column values a test gives.
class ValuedPicture : public AtRepBMP {
public:
    void GetColumnValueText(DWORD dwRow, CString& rText) override {
        rText = dwRow < values.size() ? values[dwRow].c_str() : "";
    }
    std::vector<std::string> values;
};

// The preferences' borders of new pictures and OLE objects: none.
class PictureServices : public ReportLayoutServices {
public:
    const AtBorder& GetDefaultPictureBorder() override { return border; }
    const AtBorder& GetDefaultOleObjectBorder() override { return border; }
    AtBorder border;
};

class PictureInstances : public insttest::DrawingTest {
protected:
    void SetUp() override {
        InstallInstanceServices();
        m_dir = fs::temp_directory_path() / ("zel-inpictures-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        fs::remove_all(m_dir);
        CImageGearDll::DestroyInstance();
    }
    // A picture in the report, of the size, without a border.
    template <class T = AtRepBMP>
    std::unique_ptr<T> Picture(SIZE size) {
        auto pPicture = std::make_unique<T>();
        pPicture->SetSize(size);
        pPicture->SetBorder(AtBorder());
        pPicture->SetParent(&m_report);
        return pPicture;
    }
    // A picture of a library entry (one more use of it), of the size.
    std::unique_ptr<AtRepBMP> LibraryPicture(BMPEntry* pEntry, SIZE size) {
        auto pPicture = std::make_unique<AtRepBMP>(pEntry, m_pDC.get());
        pPicture->SetSize(size);
        pPicture->SetParent(&m_report);
        return pPicture;
    }
    std::string WriteBitmap(const char* lpszName, const DibBlock& dib) {
        const fs::path path = m_dir / lpszName;
        EXPECT_TRUE(bitmaptest::WriteBitmapFile(path, dib.GetBytes(), 40));
        return path.string();
    }
    template <class T>
    std::unique_ptr<InRepObj> Instance(T& object, DWORD dwRow, InRepObj* pParent = nullptr) {
        return std::unique_ptr<InRepObj>(object.CreateInstance(m_pDC.get(), SIZE{0, 0}, &dwRow, pParent, 0, 0));
    }
    PictureServices m_services;
    ReportLayoutServicesScope m_servicesScope{&m_services};
    PictureReport m_report;
    std::unique_ptr<CDC> m_pDC = CDC::CreateScreenInformation();
    fs::path m_dir;
};

TEST_F(PictureInstances, PlacementMeasuresTheBitmapOnTheDcAndClipsOwnSize) {
    BMPEntry* pEntry = m_report.library.AddEntry(Quarters(96, 48), TRUE, nullptr, "", 0);
    auto pPicture = LibraryPicture(pEntry, SIZE{100, 100});
    auto pDC = insttest::TenthMmImage(200, 200);
    InRepBMP instance(pDC.get(), pPicture.get(), POINT{10, 20}, 0, nullptr, &m_report.library);
    instance.SetEntry(pEntry);
    RECT source{}, target{};
    pPicture->SetPictureMode(0);
    const int nSaved = pDC->SaveDC();
    ASSERT_TRUE(instance.ComputePlacement(pDC.get(), pEntry->GetBitmap(), source, target, POINT{10, 20}, SIZE{100, 100}));
    EXPECT_EQ(source.right, 96);
    EXPECT_EQ(source.bottom, 48);
    // 96 pixels at 96 dpi are an inch: 254 tenths of a millimetre.
    EXPECT_NEAR(target.right - target.left, 254, 1);
    EXPECT_NEAR(target.bottom - target.top, 127, 1);
    RECT clip{};
    pDC->GetClipBox(&clip);
    EXPECT_NEAR(clip.left, 10, 1);  // whole device pixels
    EXPECT_NEAR(clip.top, 20, 1);
    EXPECT_NEAR(clip.right, 110, 1);
    EXPECT_NEAR(clip.bottom, 120, 1);
    pDC->RestoreDC(nSaved);

    SIZE measured{};
    EXPECT_TRUE(pPicture->MeasureDib(pDC.get(), measured, pEntry->GetBitmap()));
    EXPECT_NEAR(measured.cx, 254, 1);
}

TEST_F(PictureInstances, APageOfStretchedKeptClippedAndMissingPicturesAndAnOleObject) {
    const LOGFONT logFont = gditest::Font("Liberation Sans", -35);
    const CFont font(logFont);
    auto pDC = insttest::TenthMmImage(480, 170);
    pDC->SelectObject(&font);

    BMPEntry* pEntry = m_report.library.AddEntry(Quarters(40, 20), TRUE, nullptr, "", 0);
    auto stretched = LibraryPicture(pEntry, SIZE{240, 300});
    stretched->SetPictureOption(0);
    auto kept = LibraryPicture(pEntry, SIZE{240, 300});
    // At its own size a 200 x 100 pixel bitmap is wider than its picture.
    auto clipped = LibraryPicture(m_report.library.AddEntry(Quarters(200, 100), TRUE, nullptr, "", 0), SIZE{240, 300});
    clipped->SetPictureMode(0);
    auto missing = Picture(SIZE{240, 300});
    missing->ApplySource(TRUE, (m_dir / "none.bmp").string().c_str(), FALSE, ReportQColMediator(), "");
    AtOleObject ole;
    ole.SetSize(SIZE{440, 300});
    ole.SetName("Chart 1");
    ole.SetParent(&m_report);

    auto pageObject = insttest::Rect(1270, 450, 0, 0);
    InFrame page(pDC.get(), pageObject.get(), POINT{0, 0}, 0, nullptr);
    int x = 20;
    for (AtRepBMP* p : {stretched.get(), kept.get(), clipped.get(), missing.get()}) {
        std::unique_ptr<InRepObj> pInstance = Instance(*p, 0, &page);
        ASSERT_NE(pInstance, nullptr);
        pInstance->SetPosition(POINT{x, 20});
        page.AddChild(pInstance.release());
        x += 260;
    }
    std::unique_ptr<InRepObj> pOle = Instance(ole, 0, &page);
    pOle->SetSize(SIZE{440, 100});
    pOle->SetPosition(POINT{20, 335});
    page.AddChild(pOle.release());
    EXPECT_TRUE(page.Draw(pDC.get()));
    pDC->SelectObject(static_cast<const CFont*>(nullptr));
    ExpectMatchesGolden(*pDC, "pictures-page", 0, 0);
}

TEST_F(PictureInstances, ColumnPictureInstancesShareOneEntryPerValueAndGiveItBack) {
    auto pQuarters = Quarters(4, 2);
    WriteBitmap("a.bmp", *pQuarters);
    WriteBitmap("b.bmp", *Quarters(6, 6));
    auto picture = Picture<ValuedPicture>(SIZE{100, 100});
    picture->ApplySource(FALSE, "", FALSE, ReportQColMediator(), m_dir.string().c_str());
    picture->values = {"a", "a", "b", "../a", "missing"};

    std::unique_ptr<InRepObj> rows[5];
    for (DWORD r = 0; r < 5; ++r) rows[r] = Instance(*picture, r);
    auto entry = [&](int r) { return static_cast<InRepBMP*>(rows[r].get())->GetEntry(); };
    ASSERT_NE(entry(0), nullptr);
    EXPECT_EQ(entry(1), entry(0));
    EXPECT_EQ(entry(0)->GetUseCount(), 2);
    EXPECT_EQ(entry(0)->GetName(), CString("a"));
    EXPECT_EQ(entry(0)->GetOwner(), picture.get());
    ASSERT_NE(entry(2), nullptr);
    EXPECT_NE(entry(2), entry(0));
    EXPECT_EQ(entry(2)->GetUseCount(), 1);
    EXPECT_EQ(entry(3), nullptr);  // no file outside the folder
    EXPECT_EQ(entry(4), nullptr);
    EXPECT_EQ(m_report.library.GetEntryCount(), 2);
    EXPECT_TRUE(rows[0]->SupportsContentKind(2));
    EXPECT_FALSE(rows[4]->SupportsContentKind(2));
    EXPECT_EQ(picture->GetEntry(), nullptr);  // entries of column values are the instances'

    // The picture data of an instance: a copy, a device bitmap, no palette
    // for 24 bits.
    DibBlockPtr pCopy;
    DeviceBitmap pBitmap;
    std::unique_ptr<DibPalette> pPalette;
    EXPECT_EQ(static_cast<InRepBMP*>(rows[0].get())->GetPictureData(pCopy, pBitmap, pPalette), 1);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(GetDibWidth(*pCopy), 4);
    EXPECT_NE(pBitmap, nullptr);
    EXPECT_EQ(pPalette, nullptr);
    EXPECT_EQ(static_cast<InRepBMP*>(rows[4].get())->GetPictureData(pCopy, pBitmap, pPalette), 0);
    EXPECT_EQ(pCopy, nullptr);

    BMPEntry* pA = entry(0);
    rows[0].reset();
    EXPECT_EQ(pA->GetUseCount(), 1);
    rows[1].reset();  // the last instance of "a": its entry goes
    EXPECT_EQ(m_report.library.GetEntryCount(), 1);
    EXPECT_FALSE(m_report.library.Contains(pA));
    for (auto& row : rows) row.reset();
    EXPECT_EQ(m_report.library.GetEntryCount(), 0);
}

TEST_F(PictureInstances, AFilePictureLoadsItsFileOnceForAllItsInstances) {
    const std::string path = WriteBitmap("logo.bmp", *Quarters(8, 4));
    auto picture = Picture(SIZE{100, 100});
    picture->ApplySource(TRUE, path.c_str(), FALSE, ReportQColMediator(), "");
    std::unique_ptr<InRepObj> pFirst = Instance(*picture, 0);
    BMPEntry* pEntry = picture->GetEntry();
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(static_cast<InRepBMP*>(pFirst.get())->GetEntry(), pEntry);
    fs::remove(path);  // the next instances reuse what was loaded
    std::unique_ptr<InRepObj> pSecond = Instance(*picture, 1);
    EXPECT_EQ(static_cast<InRepBMP*>(pSecond.get())->GetEntry(), pEntry);
    EXPECT_EQ(pEntry->GetUseCount(), 1);  // the picture's
    pFirst.reset();
    pSecond.reset();
    EXPECT_TRUE(m_report.library.Contains(pEntry));
    // Changing the source gives the entry back.
    EXPECT_TRUE(picture->ApplySource(TRUE, "other.bmp", FALSE, ReportQColMediator(), ""));
    EXPECT_EQ(m_report.library.GetEntryCount(), 0);
}

TEST_F(PictureInstances, SnapshotsHoldTheEntryOfTheirInstances) {
    WriteBitmap("a.bmp", *Quarters(4, 2));
    auto picture = Picture<ValuedPicture>(SIZE{100, 100});
    picture->ApplySource(FALSE, "", FALSE, ReportQColMediator(), m_dir.string().c_str());
    picture->values = {"a"};
    std::unique_ptr<InRepObj> pInstance = Instance(*picture, 0);
    BMPEntry* pEntry = static_cast<InRepBMP*>(pInstance.get())->GetEntry();
    ASSERT_NE(pEntry, nullptr);

    CMemFile snapshot;
    {
        ArchiveModeScope mode(ZEL_ARCHIVE_COPY_SHARED_REFS);
        MFCArchive ar(&snapshot, CArchive::store);
        pInstance->Serialize(ar);
        ar.Close();
    }
    EXPECT_TRUE(pEntry->HasHolders());
    snapshot.SeekToBegin();
    InRepBMP copy;
    {
        ArchiveModeScope mode(ZEL_ARCHIVE_COPY_SHARED_REFS);
        MFCArchive ar(&snapshot, CArchive::load);
        copy.Serialize(ar);
    }
    EXPECT_EQ(copy.GetEntry(), pEntry);
    EXPECT_EQ(copy.GetLibrary(), &m_report.library);
    EXPECT_EQ(copy.GetSourceKind(), PICTURE_SOURCE_COLUMN);
    EXPECT_EQ(pEntry->GetUseCount(), 2);  // the copy holds a use of its own
    m_report.library.RemoveHolder(&snapshot);
    EXPECT_FALSE(pEntry->HasHolders());
    pInstance.reset();
    EXPECT_EQ(pEntry->GetUseCount(), 1);
}

// ---- JPEG pictures of published pages ----

bool HavePil() { return std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") == 0; }

// "WIDTH HEIGHT" of a JPEG file as Python's imaging library reads it.
std::string JpegSizeByPil(const fs::path& path) {
    const std::string command =
        "/usr/bin/python3 -c 'import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
        "print(im.format, im.size[0], im.size[1])' '" + path.string() + "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[128];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        pclose(pipe);
    }
    return out;
}

TEST_F(PictureInstances, PicturesAndOleObjectsAreWrittenAsJpegFiles) {
    BMPEntry* pEntry = m_report.library.AddEntry(Quarters(30, 12), TRUE, nullptr, "", 0);
    auto picture = LibraryPicture(pEntry, SIZE{100, 100});
    InRepBMP withBitmap(m_pDC.get(), picture.get(), POINT{0, 0}, 0, nullptr, &m_report.library);
    withBitmap.SetEntry(pEntry);
    InRepBMP without(m_pDC.get(), picture.get(), POINT{0, 0}, 0, nullptr, &m_report.library);
    AtOleObject ole;
    ole.SetSize(SIZE{254, 127});  // 96 x 48 pixels on the screen
    ole.SetBorder(AtBorder());
    InOleObject oleInstance(m_pDC.get(), &ole, POINT{300, 300}, 0, nullptr);

    const fs::path picturePath = m_dir / "picture.jpg";
    const fs::path olePath = m_dir / "ole.jpg";
    EXPECT_EQ(withBitmap.WriteJpeg(picturePath.string().c_str()), 0);
    EXPECT_EQ(WriteInstanceJpeg(oleInstance, olePath.string().c_str()), 0);
    EXPECT_EQ(oleInstance.GetPosition().x, 300);  // put back after rendering
    // A picture without a bitmap writes nothing and says so.
    CString error;
    EXPECT_EQ(without.WriteJpeg((m_dir / "none.jpg").string().c_str(), &error), kJpegExportFailed);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_FALSE(fs::exists(m_dir / "none.jpg"));
    // A folder that does not exist cannot take the file.
    EXPECT_EQ(withBitmap.WriteJpeg((m_dir / "no" / "such.jpg").string().c_str(), &error), kJpegExportFailed);

    if (!HavePil()) GTEST_SKIP() << "python3-pil is not installed: the JPEG files are not read back";
    EXPECT_EQ(JpegSizeByPil(picturePath), "JPEG 30 12\n");
    EXPECT_EQ(JpegSizeByPil(olePath), "JPEG 96 48\n");
}

// ---- charts ----

// A chart object that records a red left half and a blue right half.
class TwoColourChart : public IGraphChart {
public:
    GdiMetafile RecordChart(CDC& dc, const SIZE& size) override {
        SIZE pixels = size;
        dc.LPtoDP(&pixels);
        ++recorded;
        std::unique_ptr<CDC> pRecording = CDC::CreateRecording(std::abs(static_cast<int>(pixels.cx)),
                                                              std::abs(static_cast<int>(pixels.cy)));
        const int w = std::abs(static_cast<int>(pixels.cx)), h = std::abs(static_cast<int>(pixels.cy));
        pRecording->FillRect(RECT{0, 0, w / 2, h}, CBrush(RGB(0xFF, 0, 0)));
        pRecording->FillRect(RECT{w / 2, 0, w, h}, CBrush(RGB(0, 0, 0xFF)));
        return pRecording->CloseRecording();
    }
    int recorded = 0;
};

TEST_F(PictureInstances, AChartPlaysItsRecordingWhereItsInstanceLies) {
    auto pageObject = insttest::Rect(1000, 500, 0, 0);
    auto frameObject = insttest::Rect(600, 400, 0, 0);
    auto chartObject = insttest::Rect(254, 127, 0, 0);  // 96 x 48 pixels
    auto pDC = insttest::TenthMmImage(380, 190);

    auto pChart = std::make_unique<TwoColourChart>();
    TwoColourChart* pChartObject = pChart.get();
    InFrame page(pDC.get(), pageObject.get(), POINT{0, 0}, 0, nullptr);
    auto* pFrame = new InFrame(pDC.get(), frameObject.get(), POINT{127, 127}, 0, &page);
    page.AddChild(pFrame);
    auto* pGraph = new InGraph(pDC.get(), chartObject.get(), POINT{254, 127}, 0, pFrame, std::move(pChart));
    pFrame->AddChild(pGraph);
    EXPECT_FALSE(pGraph->HasChartPicture());
    EXPECT_TRUE(pGraph->SupportsContentKind(3));
    EXPECT_FALSE(pGraph->AcceptsObjects(frameObject.get()));
    DWORD dwRow = 7;
    EXPECT_FALSE(pGraph->GetRowKey(dwRow));  // no query of its own, no form above

    // Before the chart is recorded nothing is drawn.
    page.Draw(pDC.get());
    EXPECT_EQ(PixelAt(*pDC, 48 + 96 + 10, 48 + 48 + 10), 0xFFFFFFu);
    pGraph->RenderChart(pDC.get());
    ASSERT_TRUE(pGraph->HasChartPicture());
    EXPECT_EQ(pChartObject->recorded, 1);

    // On an image: at the frame's place plus the chart's (48 + 96, 48 + 48
    // pixels), 96 x 48 pixels, red then blue.
    page.Draw(pDC.get());
    const int left = 48 + 96, top = 48 + 48;
    EXPECT_EQ(PixelAt(*pDC, left + 10, top + 10), 0xFF0000u);
    EXPECT_EQ(PixelAt(*pDC, left + 86, top + 38), 0x0000FFu);
    EXPECT_EQ(PixelAt(*pDC, left - 3, top + 10), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(*pDC, left + 10, top + 52), 0xFFFFFFu);

    // Into a recording of the whole page the chart is merged at its place
    // on the page: played back, the page looks the same.
    std::unique_ptr<CDC> pRecording = CDC::CreateRecording(380, 190);
    SetTenthMillimetreMapping(*pRecording);
    page.Draw(pRecording.get());
    const GdiMetafile pagePicture = pRecording->CloseRecording();
    auto pPlayed = insttest::TenthMmImage(380, 190);
    pPlayed->SetMapMode(MM_TEXT);
    pPlayed->PlayMetaFile(pagePicture, RECT{0, 0, 380, 190});
    for (const POINT at : {POINT{left + 10, top + 10}, POINT{left + 86, top + 38}, POINT{left - 3, top + 10},
                           POINT{left + 10, top + 52}, POINT{5, 5}})
        EXPECT_EQ(PixelAt(*pPlayed, at.x, at.y), PixelAt(*pDC, at.x, at.y)) << at.x << "," << at.y;

    // Recording again replaces the picture.
    pGraph->RenderChart(pDC.get());
    EXPECT_EQ(pChartObject->recorded, 2);
}


// The HTML cells of pictures, OLE objects and charts: the entry's image
// (anchored or linked for the column table of contents), an empty cell
// without a bitmap or before the chart was drawn, and a rendered JPEG file
// for an OLE object and a drawn chart.
TEST_F(PictureInstances, PicturesWriteImageCells) {
    BMPEntry* pEntry = m_report.library.AddEntry(Quarters(30, 12), TRUE, nullptr, "", 0);
    auto picture = LibraryPicture(pEntry, SIZE{240, 120});
    InRepBMP withBitmap(m_pDC.get(), picture.get(), POINT{0, 0}, 0, nullptr, &m_report.library);
    withBitmap.SetEntry(pEntry);
    InRepBMP without(m_pDC.get(), picture.get(), POINT{0, 0}, 0, nullptr, &m_report.library);
    struct Case {
        bool bCollecting, bWritingToc;
        const char* cell;
    };
    const Case cases[] = {
        {false, false, "<td>[image][img entry.jpg 240 120]</td>\n"},
        {true, false, "<td>[anchor][image][img entry.jpg 240 120]</td>\n"},
        {false, true, "<td>[link][image][img entry.jpg 240 120]</a></td>\n"},
    };
    for (const Case& c : cases) {
        insttest::RecordingWriter writer;
        writer.bCollecting = c.bCollecting;
        writer.bWritingToc = c.bWritingToc;
        withBitmap.WriteHtmlCell(writer);
        EXPECT_EQ(writer.out.str(), c.cell);
    }
    insttest::RecordingWriter empty;
    without.WriteHtmlCell(empty);
    EXPECT_EQ(empty.out.str(), "<td></td>\n");

    AtOleObject ole;
    ole.SetSize(SIZE{254, 127});
    ole.SetBorder(AtBorder());
    InOleObject oleInstance(m_pDC.get(), &ole, POINT{300, 300}, 0, nullptr);
    auto chartObject = insttest::Rect(254, 127, 0, 0);
    InGraph chart(m_pDC.get(), chartObject.get(), POINT{0, 0}, 0, nullptr, std::make_unique<TwoColourChart>());
    insttest::RecordingWriter writer;
    writer.folder = m_dir;
    chart.WriteHtmlCell(writer);  // not drawn yet
    EXPECT_EQ(writer.out.str(), "<td></td>\n");
    oleInstance.WriteHtmlCell(writer);
    chart.RenderChart(m_pDC.get());
    chart.WriteHtmlCell(writer);
    EXPECT_EQ(writer.out.str(), "<td></td>\n<td>[img picture0.jpg 254 127]</td>\n<td>[img picture1.jpg 254 127]</td>\n");
    for (const char* pName : {"picture0.jpg", "picture1.jpg"}) {
        std::ifstream in(m_dir / pName, std::ios::binary);
        char magic[2] = {};
        in.read(magic, 2);
        EXPECT_EQ(static_cast<unsigned char>(magic[0]), 0xFF) << pName;
        EXPECT_EQ(static_cast<unsigned char>(magic[1]), 0xD8) << pName;
    }
    // A folder that cannot take the file ends the run with the file error.
    writer.folder = m_dir / "missing";
    try {
        oleInstance.WriteHtmlCell(writer);
        ADD_FAILURE() << "no error";
    } catch (const HtmlException& e) {
        EXPECT_EQ(e.GetCode(), HTML_ERROR_FILE);
    }
}

}  // namespace
