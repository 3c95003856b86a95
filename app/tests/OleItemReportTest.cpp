// Reports that hold OLE items, on a system without OLE: the file opens, each
// item's cached picture is drawn in the page, printed and published, a save
// writes the item's storage back as it was read (another compound-file
// reader compares the streams), and a damaged item costs only itself.
#include "ReportTestSupport.h"
#include "app/tests/OleItemFixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ArchiveMode.h"
#include "ContainerItem.h"
#include "OleFileItem.h"
#include "OleFileThumbnails.h"
#include "ZelService.h"
#include "layout/model/ReportRoot.h"
#include "MFCArchive.h"
#include "BuildNumbers.h"
#include "ZelArchiveTestSupport.h"
#include "GdiDC.h"
#include "PagePictures.h"
#include "output/instances/InRepFr.h"
#include "output/instances/PageLayout.h"
#include "ReportFile.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "ReportCommands.h"
#include "ReportDocument.h"
#include "ReportOleLinks.h"
#include "AppToolCommands.h"
#include "Storage.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtOleObject.h"
#include "layout/model/AtRepFr.h"
#include "output/html/HtmlPublisher.h"
#include "output/publish/PublishReport.h"
#include "platform/gdi/tests/GdiTestSupport.h"
#include "platform/gdi/tests/MetafileWriter.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using oletest::PresentationStream;
using oletest::SolidDib;

// Runs a program; its output.
std::string RunProgram(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Every stream below the item's storage, as another reader sees them:
// one line per stream, its path and the hex digest of its bytes.
std::string ItemStreams(const std::string& path, DWORD dwItem) {
    const std::string script =
        "import sys, olefile, hashlib\n"
        "ole = olefile.OleFileIO(sys.argv[1])\n"
        "for entry in sorted(ole.listdir(streams=True, storages=False)):\n"
        "    if entry[0] == sys.argv[2]:\n"
        "        print('/'.join(entry).encode('unicode_escape').decode(), "
        "hashlib.sha1(ole.openstream(entry).read()).hexdigest())\n";
    const std::string scriptPath = path + ".py";
    std::ofstream(scriptPath) << script;
    return RunProgram("/usr/bin/python3 '" + scriptPath + "' '" + path + "' '" +
               CZelCntrItem::GetStorageName(dwItem).GetString() + "' 2>&1");
}

// The count of pixels of a page rendered from a PDF that are nearly pure red.
int RedPixels(cairo_surface_t* pPage) {
    cairo_surface_flush(pPage);
    const int width = cairo_image_surface_get_width(pPage), height = cairo_image_surface_get_height(pPage);
    const int stride = cairo_image_surface_get_stride(pPage);
    const unsigned char* pData = cairo_image_surface_get_data(pPage);
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t px = *reinterpret_cast<const uint32_t*>(pData + y * stride + 4 * x);
            const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
            if (r > 200 && g < 60 && b < 60) ++n;
        }
    return n;
}

class OleItemReportTest : public ReportSessionTest {
protected:
    // A report with one OLE object of item 1 (50 x 30 mm) in its body,
    // its item's storage written through the compound-file layer: the
    // server's own stream, its native data, a sub-storage and the cached
    // presentation (nothing when presentation is empty). bStorage false
    // leaves the item's storage out (a damaged file).
    std::string MakeReport(const std::string& name, const std::vector<BYTE>& presentation, bool bStorage = true) {
        ReportFileHeader header;
        header.SetVersionText("Writer 3.0");
        ReportFileContents contents;
        auto* pReport = new AtRepFr(AtRepFr::NewReport{});
        pReport->SetScreenLayout(FALSE);
        pReport->SetPageSize(SIZE{2159, 2794});
        contents.pReport = pReport;
        auto* pObject = new AtOleObject(SIZE{500, 300});
        pObject->SetItemNumber(1);
        pReport->GetBodyFrame()->AddChild(pObject, SIZE{100, 50});
        auto pItem = std::make_shared<CZelCntrItem>(1);
        pItem->SetSize(RECT{100, 50, 600, 350});
        contents.items.push_back(pItem);
        const std::string path = Folder() + "/" + name;
        EXPECT_EQ(WriteReportFile(path.c_str(), header, contents), REPORT_FILE_OK);
        if (!bStorage) return path;
        EXPECT_TRUE(oletest::AddOleItemStorage(path, 1, presentation));
        return path;
    }

    static AtOleObject* FindOleObject(const ReportFileContents& contents) {
        auto* pFrame = dynamic_cast<AtRepFr*>(contents.pReport);
        if (pFrame == nullptr) return nullptr;
        for (POSITION pos = pFrame->GetBodyFrame()->GetEntries().GetHeadPosition(); pos != nullptr;) {
            auto* pEntry = static_cast<AtFormObj*>(pFrame->GetBodyFrame()->GetEntries().GetNext(pos));
            if (auto* pObject = dynamic_cast<AtOleObject*>(pEntry->GetObject())) return pObject;
        }
        return nullptr;
    }

    std::string PublishPdf(AtRepObj* pReport, const std::string& name) {
        ReportPublishRequest pdf;
        pdf.format = PublishFormat::Pdf;
        pdf.path = Folder() + "/" + name + ".pdf";
        CString error;
        EXPECT_TRUE(PublishReportToFile(*dynamic_cast<AtRepFr*>(pReport), pdf, error)) << error.GetString();
        return pdf.path;
    }
};

TEST_F(OleItemReportTest, ReportWithAnOleItemOpensDrawsItsPictureAndSavesItsStorageUnchanged) {
    const std::string path = MakeReport("ole.zmr", PresentationStream(8, SolidDib(0, 0, 255)));
    const std::string before = ItemStreams(path, 1);
    ASSERT_NE(before.find("CONTENTS"), std::string::npos) << before;
    ASSERT_NE(before.find("ObjectPool/Part"), std::string::npos) << before;

    ReportFileHeader header;
    ReportFileContents contents;
    ASSERT_EQ(ReadReportFile(path.c_str(), header, contents), REPORT_FILE_OK);
    ASSERT_EQ(contents.items.size(), 1u);
    const CZelCntrItem& item = *contents.items[0];
    EXPECT_EQ(item.GetExtent().cx, 5000);
    EXPECT_EQ(item.GetExtent().cy, 3000);
    ASSERT_NE(item.GetPicture(), nullptr);
    EXPECT_EQ(item.GetPicture()->kind, OleItemPicture::Kind::dib);
    AtOleObject* pObject = FindOleObject(contents);
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->GetItemPicture(), item.GetPicture());

    {
        SCOPED_TRACE("the printed page shows the picture");
        const std::string pdf = PublishPdf(contents.pReport, "ole");
        cairo_surface_t* pPage = gditest::RenderPdfPage(pdf, 96);
        ASSERT_NE(pPage, nullptr);
        // 50 x 30 mm at 96 dpi is about 189 x 113 pixels.
        EXPECT_GT(RedPixels(pPage), 15000);
        cairo_surface_destroy(pPage);
    }
    {
        SCOPED_TRACE("the published HTML shows it as an image of the object");
        const fs::path html = fs::path(Folder()) / "ole-html";
        fs::create_directories(html);
        HtmlPublisher publisher(*dynamic_cast<AtRepFr*>(contents.pReport), "OLE", HtmlReportInfo{"ole", "", fs::path()});
        publisher.Publish(html, "ole");
        std::string image;
        for (const auto& entry : fs::directory_iterator(html))
            if (entry.path().extension() == ".jpg") image = entry.path().string();
        ASSERT_FALSE(image.empty());
        const std::string colour = RunProgram("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                                       "im = Image.open(sys.argv[1]).convert('RGB'); w, h = im.size; "
                                       "print(*im.getpixel((w // 2, h // 2)))\" '" + image + "'");
        int r = 0, g = 0, b = 0;
        ASSERT_EQ(std::sscanf(colour.c_str(), "%d %d %d", &r, &g, &b), 3) << colour;
        EXPECT_GT(r, 200);
        EXPECT_LT(g, 60);
        EXPECT_LT(b, 60);
    }
    {
        SCOPED_TRACE("a save under a new name writes the item's storage back unchanged");
        const std::string saved = Folder() + "/ole-saved.zmr";
        ASSERT_EQ(WriteReportFile(saved.c_str(), header, contents), REPORT_FILE_OK);
        EXPECT_EQ(ItemStreams(saved, 1), before);
        ReportFileHeader header2;
        ReportFileContents again;
        ASSERT_EQ(ReadReportFile(saved.c_str(), header2, again), REPORT_FILE_OK);
        ASSERT_EQ(again.items.size(), 1u);
        EXPECT_EQ(again.items[0]->GetExtent().cx, 5000);
        EXPECT_EQ(again.items[0]->GetRect().right, 600);
    }
    {
        SCOPED_TRACE("a save in place keeps it; a deleted object's item goes");
        ASSERT_EQ(WriteReportFile(path.c_str(), header, contents), REPORT_FILE_OK);
        EXPECT_EQ(ItemStreams(path, 1), before);
        auto* pFrame = dynamic_cast<AtRepFr*>(contents.pReport);
        ASSERT_TRUE(pFrame->GetBodyFrame()->RemoveChild(pObject));
        delete pObject;
        ASSERT_EQ(WriteReportFile(path.c_str(), header, contents), REPORT_FILE_OK);
        EXPECT_EQ(ItemStreams(path, 1), "");
        ReportFileContents after;
        ASSERT_EQ(ReadReportFile(path.c_str(), header, after), REPORT_FILE_OK);
        EXPECT_TRUE(after.items.empty());
    }
}

// A report of the old contents layout (below build 15617) keeps each item as
// an object record with its geometry in 16-bit words: read, the items are
// joined to the report's objects of their numbers and draw their cached
// pictures, as the newer layout's do; saved, they are written in the newer
// layout with their geometry whole.
TEST_F(OleItemReportTest, AnOldLayoutsItemsJoinTheirObjectsAndSaveInTheNewerLayout) {
    const std::string path = MakeReport("old-layout.zmr", PresentationStream(8, SolidDib(0, 0, 255)));
    ReportFileHeader header;
    ReportFileContents current;
    ASSERT_EQ(ReadReportFile(path.c_str(), header, current), REPORT_FILE_OK);
    // The old layout of build 15140 (today's object tags) around today's
    // report object: the report, the item count, the item records, the links.
    CMemFile file;
    {
        MFCArchive ar(&file, CArchive::store, 4096);
        ar.WriteObject(current.pReport);
        ar << DWORD(1);
        ar << WORD(0xFFFF) << WORD(0) << WORD(12);
        ar.Write("CZelCntrItem", 12);
        ar << DWORD(1) << DWORD(1);
        for (WORD w : {WORD(100), WORD(50), WORD(600), WORD(350), WORD(5000), WORD(3000)}) ar << w;
        CObList links;
        SerializeObList(ar, links);
        ar.Close();
    }
    const UINT nLength = UINT(file.GetLength());
    BYTE* pBytes = file.Detach();
    std::vector<BYTE> bytes(pBytes, pBytes + nLength);
    std::free(pBytes);
    CMemFile old(bytes.data(), nLength);
    ReportFileContents read;
    const zeltest::TestReport todays(ZEL_CURRENT_BUILD);
    ASSERT_NO_THROW(ReadReportContents(old, 15140, todays, read));
    EXPECT_EQ(old.GetPosition(), nLength);
    ASSERT_EQ(read.items.size(), 1u);
    const CZelCntrItem& item = *read.items[0];
    EXPECT_EQ(item.GetRect().right, 600);
    EXPECT_EQ(item.GetExtent().cx, 5000);
    AtOleObject* pObject = FindOleObject(read);
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(item.GetOwner(), pObject);

    // Its storage is read with the report's root storage, and the object
    // draws its picture.
    IStorage* pRoot = nullptr;
    ASSERT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                             &pRoot),
              S_OK);
    ReadOleItemStorages(pRoot, read);
    pRoot->Release();
    ASSERT_NE(pObject->GetItemPicture(), nullptr);
    EXPECT_EQ(pObject->GetItemPicture()->kind, OleItemPicture::Kind::dib);
    {
        const std::string pdf = PublishPdf(read.pReport, "old-layout");
        cairo_surface_t* pPage = gditest::RenderPdfPage(pdf, 96);
        ASSERT_NE(pPage, nullptr);
        EXPECT_GT(RedPixels(pPage), 15000);
        cairo_surface_destroy(pPage);
    }

    const std::string saved = Folder() + "/old-layout-saved.zmr";
    const std::string streams = ItemStreams(path, 1);
    ASSERT_EQ(WriteReportFile(saved.c_str(), header, read), REPORT_FILE_OK);
    EXPECT_EQ(ItemStreams(saved, 1), streams);
    ReportFileContents again;
    ASSERT_EQ(ReadReportFile(saved.c_str(), header, again), REPORT_FILE_OK);
    ASSERT_EQ(again.items.size(), 1u);
    EXPECT_EQ(again.items[0]->GetRect().left, 100);
    EXPECT_EQ(again.items[0]->GetRect().bottom, 350);
    EXPECT_EQ(again.items[0]->GetExtent().cy, 3000);
    EXPECT_EQ(again.items[0]->GetOwner(), FindOleObject(again));
}

// A damaged item never stops the report: the item shows a placeholder with
// its number, and the report saves what it read of it. (The files are the
// report reader's fuzzing seeds.)
TEST_F(OleItemReportTest, ReportSeedCorpusOfOleItemsDamagedItemsOpenWithAPlaceholder) {
    std::vector<BYTE> badDib = SolidDib(0, 0, 255);
    badDib.resize(60);  // the pixels cut off
    std::vector<BYTE> truncated = PresentationStream(8, SolidDib(0, 0, 255));
    truncated.resize(30);
    struct Case {
        const char* name;
        std::vector<BYTE> presentation;
        bool bStorage;
        OleItemPicture::Kind kind;
    };
    const Case cases[] = {
        {"bitmap", PresentationStream(8, SolidDib(255, 0, 0)), true, OleItemPicture::Kind::dib},
        {"no-storage", {}, false, OleItemPicture::Kind::damaged},
        {"cut-presentation", truncated, true, OleItemPicture::Kind::damaged},
        {"cut-bitmap", PresentationStream(8, badDib), true, OleItemPicture::Kind::damaged},
        {"metafile", PresentationStream(3, std::vector<BYTE>(64, 0x11)), true, OleItemPicture::Kind::metafile},
        {"metafile-picture", PresentationStream(3, gditest::SampleMetafile()), true, OleItemPicture::Kind::metafile},
        {"no-picture", {}, true, OleItemPicture::Kind::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = MakeReport(std::string(c.name) + ".zmr", c.presentation, c.bStorage);
        const std::string before = ItemStreams(path, 1);
        ReportFileHeader header;
        ReportFileContents contents;
        ASSERT_EQ(ReadReportFile(path.c_str(), header, contents), REPORT_FILE_OK);
        ASSERT_EQ(contents.items.size(), 1u);
        EXPECT_EQ(contents.items[0]->GetPicture()->kind, c.kind);
        const std::string pdf = PublishPdf(contents.pReport, c.name);
        const std::string text = RunProgram("pdftotext '" + pdf + "' - 2>&1");
        if (c.kind == OleItemPicture::Kind::damaged) {
            EXPECT_NE(text.find("OLE item 1 could not be read"), std::string::npos) << text;
        }
        if (c.kind == OleItemPicture::Kind::metafile) {
            // A metafile the player reads is drawn (its left half red, over
            // the 50 x 30 mm object); an unreadable one is a placeholder.
            cairo_surface_t* pPage = gditest::RenderPdfPage(pdf, 96);
            ASSERT_NE(pPage, nullptr);
            const bool bPlayed = std::string(c.name) == "metafile-picture";
            EXPECT_EQ(RedPixels(pPage) > 7000, bPlayed);
            cairo_surface_destroy(pPage);
            EXPECT_EQ(text.find("metafile") != std::string::npos, !bPlayed) << text;
        }
        const std::string saved = Folder() + "/" + c.name + "-saved.zmr";
        ASSERT_EQ(WriteReportFile(saved.c_str(), header, contents), REPORT_FILE_OK);
        EXPECT_EQ(ItemStreams(saved, 1), before);
        if (const char* lpszSeeds = std::getenv("ZEL_FUZZ_SEED_DIR"))
            fs::copy_file(path, std::string(lpszSeeds) + "/ole-" + c.name + ".zmr", fs::copy_options::overwrite_existing);
    }
}

// The page's pictures for other programs: a PNG image and an SVG picture
// of the page or of a part of it, the item's bitmap in both.
TEST_F(OleItemReportTest, PagePicturesShowWhatThePageShows) {
    const std::string path = MakeReport("pictures.zmr", PresentationStream(8, SolidDib(0, 0, 255)));
    ReportFileHeader header;
    ReportFileContents contents;
    ASSERT_EQ(ReadReportFile(path.c_str(), header, contents), REPORT_FILE_OK);
    auto pDC = CDC::CreateReferencePrinter();
    SetTenthMillimetreMapping(*pDC, 100);
    std::unique_ptr<InRepFr> pPage(
        FormatReportPage(*dynamic_cast<AtRepFr*>(contents.pReport), pDC.get(), 0, FORM_PAGE_FIRST, nullptr));
    ASSERT_NE(pPage, nullptr);
    ClipboardData data;
    ASSERT_TRUE(PutPagePictures(data, *pPage));
    const ClipboardData::Bytes* pPng = data.Get(GetPngClipboardFormat());
    const ClipboardData::Bytes* pSvg = data.Get(GetSvgClipboardFormat());
    ASSERT_NE(pPng, nullptr);
    ASSERT_NE(pSvg, nullptr);
    const std::string pngPath = Folder() + "/page.png";
    std::ofstream(pngPath, std::ios::binary).write(reinterpret_cast<const char*>(pPng->data()), std::streamsize(pPng->size()));
    cairo_surface_t* pImage = cairo_image_surface_create_from_png(pngPath.c_str());
    ASSERT_EQ(cairo_surface_status(pImage), CAIRO_STATUS_SUCCESS);
    // 50 x 30 mm at 96 dpi.
    EXPECT_GT(RedPixels(pImage), 15000);
    cairo_surface_destroy(pImage);
    const std::string svg(pSvg->begin(), pSvg->end());
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("<image"), std::string::npos);
    // An empty part gives nothing.
    std::vector<BYTE> none;
    EXPECT_FALSE(RenderPagePng(*pPage, RECT{10, 10, 10, 40}, none));
    EXPECT_TRUE(none.empty());
}

// An OLE object copied from one report and pasted into another (the
// clipboard inside this program) takes its item along: the report it is
// pasted into saves a copy of the item's storage under a number of its own,
// beside its own item of the same number, and each object shows its own
// picture when the report is opened again.
TEST_F(OleItemReportTest, AnObjectPastedIntoAnotherReportTakesItsItemAlong) {
    const std::string source = MakeReport("source.zmr", PresentationStream(8, SolidDib(0, 0, 255)));
    const std::string target = MakeReport("target.zmr", PresentationStream(8, SolidDib(255, 0, 0)));
    const std::string sourceStreams = ItemStreams(source, 1);
    const std::string targetStreams = ItemStreams(target, 1);
    ASSERT_NE(sourceStreams, targetStreams);
    ReportFileHeader sourceHeader, targetHeader;
    ReportFileContents from, into;
    ASSERT_EQ(ReadReportFile(source.c_str(), sourceHeader, from), REPORT_FILE_OK);
    ASSERT_EQ(ReadReportFile(target.c_str(), targetHeader, into), REPORT_FILE_OK);

    // The copy as the clipboard carries it, and the paste.
    CMemFile file;
    {
        ArchiveModeScope mode(ZEL_ARCHIVE_TRANSFER);
        MFCArchive ar(&file, CArchive::store, 4096);
        ar.WriteObject(FindOleObject(from));
        ar.Close();
    }
    file.SeekToBegin();
    AtOleObject* pPasted = nullptr;
    {
        ArchiveModeScope mode(ZEL_ARCHIVE_TRANSFER);
        MFCArchive ar(&file, CArchive::load, 4096);
        pPasted = dynamic_cast<AtOleObject*>(ar.ReadObject(AtOleObject::GetThisClass()));
        ar.Close();
    }
    ASSERT_NE(pPasted, nullptr);
    ASSERT_EQ(pPasted->GetItemPicture(), from.items[0]->GetPicture());
    ASSERT_EQ(pPasted->GetItemNumber(), 1u);
    dynamic_cast<AtRepFr*>(into.pReport)->GetBodyFrame()->AddChild(pPasted, SIZE{100, 500});

    TakeInCopiedOleItems(into.pReport, into.items);
    ASSERT_EQ(into.items.size(), 2u);
    EXPECT_EQ(pPasted->GetItemNumber(), 2u);
    EXPECT_EQ(into.items[1]->GetOwner(), pPasted);
    EXPECT_EQ(into.items[1]->GetExtent().cx, 5000);
    // The report's own objects keep their items, and taking in again adds none.
    EXPECT_EQ(FindOleObject(into)->GetItemNumber(), 1u);
    TakeInCopiedOleItems(into.pReport, into.items);
    EXPECT_EQ(into.items.size(), 2u);

    ASSERT_EQ(WriteReportFile(target.c_str(), targetHeader, into), REPORT_FILE_OK);
    EXPECT_EQ(ItemStreams(target, 1), targetStreams);
    std::string renamed = sourceStreams;
    for (size_t at = renamed.find("Embedding 1"); at != std::string::npos; at = renamed.find("Embedding 1", at + 1))
        renamed.replace(at, 11, "Embedding 2");
    EXPECT_EQ(ItemStreams(target, 2), renamed);

    ReportFileContents again;
    ASSERT_EQ(ReadReportFile(target.c_str(), targetHeader, again), REPORT_FILE_OK);
    ASSERT_EQ(again.items.size(), 2u);
    for (const auto& pItem : again.items) {
        ASSERT_NE(pItem->GetOwner(), nullptr);
        EXPECT_EQ(pItem->GetOwner()->GetItemPicture(), pItem->GetPicture());
        EXPECT_EQ(pItem->GetPicture()->kind, OleItemPicture::Kind::dib);
    }
    const std::string pdf = PublishPdf(again.pReport, "pasted");
    cairo_surface_t* pPage = gditest::RenderPdfPage(pdf, 96);
    ASSERT_NE(pPage, nullptr);
    EXPECT_GT(RedPixels(pPage), 15000);
    cairo_surface_destroy(pPage);
}

// An OLE object in the page header draws there on a printed page, as one in
// the body does (in screen layout a report shows no page header at all).
TEST_F(OleItemReportTest, AnObjectInThePageHeaderDrawsItsPicture) {
    const std::string path = MakeReport("header.zmr", PresentationStream(8, SolidDib(0, 0, 255)));
    ReportFileHeader header;
    ReportFileContents contents;
    ASSERT_EQ(ReadReportFile(path.c_str(), header, contents), REPORT_FILE_OK);
    AtOleObject* pObject = FindOleObject(contents);
    ASSERT_NE(pObject, nullptr);
    auto* pFrame = dynamic_cast<AtRepFr*>(contents.pReport);
    ASSERT_TRUE(pFrame->GetBodyFrame()->RemoveChild(pObject));
    pFrame->GetHeaderFrame()->SetHeightOnly(400);
    pFrame->GetHeaderFrame()->AddChild(pObject, SIZE{100, 50});
    const std::string pdf = PublishPdf(contents.pReport, "header");
    cairo_surface_t* pPage = gditest::RenderPdfPage(pdf, 96);
    ASSERT_NE(pPage, nullptr);
    EXPECT_GT(RedPixels(pPage), 15000);
    cairo_surface_destroy(pPage);
}

// Insert > OLE Object placed on a page asks the view for the item (its
// Insert Object dialog); a view that offers none places nothing.
TEST_F(OleItemReportTest, AnInsertedOleObjectAsksTheViewForItsItem) {
    struct View : IReportViewState {
        BOOL IsShowingGuides() override { return FALSE; }
        BOOL IsPrinting() override { return FALSE; }
        BOOL InsertOleObject(AtOleObject* pObject, const RECT& rect) override {
            asked = pObject;
            where = rect;
            return answer;
        }
        AtOleObject* asked = nullptr;
        RECT where{};
        BOOL answer = TRUE;
    } view;
    AtOleObject object(SIZE{100, 100});
    EXPECT_TRUE(object.PromptForQuery(&view, RECT{0, 0, 100, 50}, nullptr));
    EXPECT_EQ(view.asked, &object);
    EXPECT_EQ(view.where.bottom, 50);
    view.answer = FALSE;
    EXPECT_FALSE(object.PromptForQuery(&view, RECT{0, 0, 100, 50}, nullptr));
    EXPECT_FALSE(object.PromptForQuery(nullptr, RECT{0, 0, 100, 100}, nullptr));
}

// A file embedded as a new object's item and another linked: the report's
// save gives both objects items, the reopened report draws their pictures
// in print, and a linked file changed since shows its new picture.
TEST_F(OleItemReportTest, EmbeddedAndLinkedFilesAreSavedReopenedAndDrawn) {
    if (!fs::exists("/usr/bin/gdk-pixbuf-thumbnailer")) GTEST_SKIP() << "no thumbnailer (scripts/install-deps.sh)";
    DesktopThumbnailer thumbnailer;
    ZelServiceScope<OleFilePictureMaker> makerScope(&thumbnailer);
    auto writePng = [](const std::string& path, double r, double g, double b) {
        cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 100);
        cairo_t* pDC = cairo_create(pSurface);
        cairo_set_source_rgb(pDC, r, g, b);
        cairo_paint(pDC);
        cairo_destroy(pDC);
        cairo_surface_write_to_png(pSurface, path.c_str());
        cairo_surface_destroy(pSurface);
    };
    const std::string embeddedPng = Folder() + "/embedded.png", linkedPng = Folder() + "/linked.png";
    writePng(embeddedPng, 1, 0, 0);
    writePng(linkedPng, 0, 0, 1);

    ReportFileHeader header;
    header.SetVersionText("Writer 3.0");
    ReportFileContents contents;
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    pReport->SetScreenLayout(FALSE);
    pReport->SetPageSize(SIZE{2159, 2794});
    contents.pReport = pReport;
    std::vector<AtOleObject*> objects;
    for (const auto& [path, bLink] : {std::pair{embeddedPng, FALSE}, std::pair{linkedPng, TRUE}}) {
        std::string why;
        auto pStorage = MakeOleFileItemStorage(path, bLink, why);
        ASSERT_NE(pStorage, nullptr) << why;
        const OleItemPicturePtr pPicture = PictureOfItemStorage(std::move(pStorage));
        auto* pObject = new AtOleObject(SIZE{pPicture->himetric.cx / 10, pPicture->himetric.cy / 10});
        pObject->SetItemPicture(pPicture);
        // One in the body, the other in the page header.
        if (objects.empty()) {
            pReport->GetBodyFrame()->AddChild(pObject, SIZE{100, 50});
        } else {
            pReport->GetHeaderFrame()->SetHeightOnly(400);
            pReport->GetHeaderFrame()->AddChild(pObject, SIZE{100, 50});
        }
        objects.push_back(pObject);
    }
    {
        SCOPED_TRACE("the new objects draw their pictures before any save");
        cairo_surface_t* pPage = gditest::RenderPdfPage(PublishPdf(pReport, "inserted"), 96);
        ASSERT_NE(pPage, nullptr);
        // A thumbnail of 128 x 64 pixels at 96 dpi.
        EXPECT_GT(RedPixels(pPage), 7000);
        cairo_surface_destroy(pPage);
    }
    // What the document's save does first.
    TakeInCopiedOleItems(contents.pReport, contents.items);
    ASSERT_EQ(contents.items.size(), 2u);
    const DWORD dwEmbedded = objects[0]->GetItemNumber(), dwLinked = objects[1]->GetItemNumber();
    EXPECT_NE(dwEmbedded, 0u);
    EXPECT_NE(dwLinked, 0u);
    EXPECT_NE(dwEmbedded, dwLinked);
    const std::string path = Folder() + "/files.zmr";
    ASSERT_EQ(WriteReportFile(path.c_str(), header, contents), REPORT_FILE_OK);
    // Another reader finds the file's bytes in the embedded item's storage.
    const std::string streams = ItemStreams(path, dwEmbedded);
    EXPECT_NE(streams.find("ZelFileData"), std::string::npos) << streams;
    EXPECT_EQ(ItemStreams(path, dwLinked).find("ZelFileData"), std::string::npos);

    // The linked file changes (now red) before the report opens again.
    writePng(linkedPng, 1, 0, 0);
    struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 10, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, linkedPng.c_str(), times, 0), 0);
    ReportFileHeader header2;
    ReportFileContents again;
    ASSERT_EQ(ReadReportFile(path.c_str(), header2, again), REPORT_FILE_OK);
    ASSERT_EQ(again.items.size(), 2u);
    CZelCntrItem* pEmbeddedItem = nullptr;
    CZelCntrItem* pLinkedItem = nullptr;
    for (const auto& pItem : again.items) {
        (pItem->GetItemNumber() == dwEmbedded ? pEmbeddedItem : pLinkedItem) = pItem.get();
        ASSERT_NE(pItem->GetOwner(), nullptr);
        EXPECT_EQ(pItem->GetPicture()->kind, OleItemPicture::Kind::dib);
        OleFileItem item;
        ASSERT_EQ(ReadOleFileItem(pItem->GetStorage(), item), OleFileItemRead::ok);
        EXPECT_FALSE(HasLinkedFileChanged(item));
    }
    cairo_surface_t* pPage = gditest::RenderPdfPage(PublishPdf(again.pReport, "reopened"), 96);
    ASSERT_NE(pPage, nullptr);
    // Both thumbnails red now.
    EXPECT_GT(RedPixels(pPage), 14000);
    cairo_surface_destroy(pPage);

    // Changed while the report is open: the object and its item take the
    // new picture (blue again) once asked, and only once.
    writePng(linkedPng, 0, 0, 1);
    times[1].tv_sec += 10;
    ASSERT_EQ(utimensat(AT_FDCWD, linkedPng.c_str(), times, 0), 0);
    ASSERT_NE(pEmbeddedItem, nullptr);
    ASSERT_NE(pLinkedItem, nullptr);
    const OleItemPicturePtr pBefore = pLinkedItem->GetPicture();
    EXPECT_TRUE(RefreshLinkedOleItems(again.pReport, again.items));
    EXPECT_NE(pLinkedItem->GetPicture(), pBefore);
    EXPECT_EQ(pLinkedItem->GetOwner()->GetItemPicture(), pLinkedItem->GetPicture());
    EXPECT_EQ(pEmbeddedItem->GetPicture()->pItemStorage->FindStream("ZelFileData")->size(),
              fs::file_size(embeddedPng));
    EXPECT_FALSE(RefreshLinkedOleItems(again.pReport, again.items));
    pPage = gditest::RenderPdfPage(PublishPdf(again.pReport, "refreshed"), 96);
    ASSERT_NE(pPage, nullptr);
    EXPECT_LT(RedPixels(pPage), 10000);
    EXPECT_GT(RedPixels(pPage), 7000);
    cairo_surface_destroy(pPage);
}

// The item's extent is the layout size times 10, and the owner's size the
// extent divided by 10, truncated.
// The Links dialog's operations on a report whose object links a file:
// Edit Links needs a report saved once; a file gone missing, or a new
// source that cannot be read, leaves the link as it was and says why;
// Open Source hands the linked file to the desktop.
TEST_F(OleItemReportTest, LinkOperationsThatFailChangeNothingAndSayWhy) {
    const std::string linked = Folder() + "/linked.txt";
    std::ofstream(linked) << "linked\n";
    ReportFileHeader header;
    header.wVersion = 15972;
    header.strLinkTarget = m_catalog.c_str();
    header.dwCatalogStamp = m_stamp;
    ReportFileContents contents;
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    contents.pReport = pReport;
    std::string why;
    std::shared_ptr<StorageSnapshot> pStorage = MakeOleFileItemStorage(linked, TRUE, why);
    ASSERT_NE(pStorage, nullptr) << why;
    auto* pObject = new AtOleObject(SIZE{500, 300});
    pObject->SetItemPicture(PictureOfItemStorage(pStorage));
    pReport->GetBodyFrame()->AddChild(pObject, SIZE{100, 50});
    TakeInCopiedOleItems(contents.pReport, contents.items);
    const std::string path = Folder() + "/links.zmr";
    ASSERT_EQ(WriteReportFile(path.c_str(), header, contents), REPORT_FILE_OK);

    m_ui.logonAnswers.push_back(Logon(AtCatalogAdmin::CreatorName(), ""));
    ASSERT_TRUE(m_session->OpenCatalogFile(m_catalog.c_str(), FALSE, TRUE));
    CZelDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str(), m_context));
    EXPECT_TRUE(IsReportCommandEnabled(doc, REPORT_CMD_EDIT_LINKS));
    doc.m_bNeverSaved = TRUE;
    EXPECT_FALSE(IsReportCommandEnabled(doc, REPORT_CMD_EDIT_LINKS));
    doc.m_bNeverSaved = FALSE;

    struct Starter : IProgramStarter {
        bool StartCommand(const std::string&) override { return false; }
        bool OpenDocument(const std::string& document) override {
            opened.push_back(document);
            return true;
        }
        std::vector<std::string> opened;
    } starter;
    int nSaves = 0;
    ReportOleLinks links(doc, starter, [&] { return ++nSaves, true; });
    ASSERT_EQ(links.Rows().size(), 1u);
    EXPECT_EQ(links.Rows()[0].source, fs::absolute(linked).string());
    EXPECT_TRUE(links.OpenSource(0, why));
    EXPECT_EQ(starter.opened, std::vector<std::string>{fs::absolute(linked).string()});

    fs::remove(linked);
    const OleItemPicturePtr pBefore = doc.GetOleItems().at(0)->GetPicture();
    struct Case {
        const char* lpszWhat;
        std::function<bool(std::string&)> run;
    };
    for (const Case& c : {Case{"update now", [&](std::string& r) { return links.UpdateNow(0, r); }},
                          Case{"change source", [&](std::string& r) {
                                   return links.ChangeSource(0, Folder() + "/no-such-file.txt", r);
                               }},
                          Case{"break link", [&](std::string& r) { return links.BreakLink(0, r); }},
                          Case{"a row not there", [&](std::string& r) { return links.UpdateNow(3, r); }}}) {
        SCOPED_TRACE(c.lpszWhat);
        why.clear();
        EXPECT_FALSE(c.run(why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(doc.GetOleItems().at(0)->GetPicture(), pBefore);
        EXPECT_EQ(links.Rows().size(), 1u);
        EXPECT_FALSE(doc.IsModified());
    }
    EXPECT_EQ(nSaves, 0);
    EXPECT_NE(why.find("no longer"), std::string::npos) << why;
}

TEST_F(OleItemReportTest, GeometryFollowsTheTenthsOfAMillimetre) {
    CZelCntrItem item(3);
    EXPECT_EQ(item.SetSize(RECT{10, 20, 110, 70}).cx, 1000);
    EXPECT_FALSE(item.IsSizePending());
    // A size of 1005 hundredths gives 100 report units (truncation).
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << DWORD(3) << DWORD(1);
        for (LONG v : {0L, 0L, 100L, 100L, 1005L, 999L}) ar << v;
        ar.Close();
    }
    file.SeekToBegin();
    CZelCntrItem read;
    {
        CArchive ar(&file, CArchive::load);
        read.Serialize(ar, 15972);
        ar.Close();
    }
    AtOleObject object(SIZE{1, 1});
    read.SetOwner(&object);
    read.SyncOwnerSize();
    EXPECT_EQ(object.GetSize().cx, 100);
    EXPECT_EQ(object.GetSize().cy, 99);
}

}  // namespace
}  // namespace apptest
