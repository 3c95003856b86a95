// Files embedded in or linked to a report as OLE items: the item's storage
// holds the file's bytes and type (or its path) and a picture from the
// desktop's thumbnailer or the installed picture maker; the reader refuses a
// damaged description; a linked item shows its file's new picture once the
// file changed; opening writes an embedded file out under its own name,
// one copy an item, removed with the report (or by the next start when
// the run ended without closing the report).
#include <gtest/gtest.h>

#include <cairo.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "OleFileItem.h"
#include "OleFileThumbnails.h"
#include "ZelService.h"
#include "ZelTestFolder.h"
#include "ContainerItem.h"

namespace {

namespace fs = std::filesystem;

// A PNG file of one colour, w x h pixels.
std::string WritePng(const std::string& path, int w, int h, double r, double g, double b) {
    cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* pDC = cairo_create(pSurface);
    cairo_set_source_rgb(pDC, r, g, b);
    cairo_paint(pDC);
    cairo_destroy(pDC);
    cairo_surface_write_to_png(pSurface, path.c_str());
    cairo_surface_destroy(pSurface);
    return path;
}

// The colour (blue, green, red) of the middle pixel of a 24-bit DIB.
std::vector<BYTE> MiddlePixel(const DibBlock& dib) {
    const LONG w = GetDibWidth(dib), h = GetDibHeight(dib);
    const BYTE* pBits = GetDibPixelBits(dib);
    if (pBits == nullptr) return {};
    const BYTE* p = pBits + (h / 2) * DibRowBytes(24, w) + (w / 2) * 3;
    return {p[0], p[1], p[2]};
}

// A maker whose picture is one colour per call (red, then green, ...), and
// that counts its calls.
class CountingMaker : public OleFilePictureMaker {
public:
    DibBlockPtr MakePicture(const std::string& path, const std::string& type, SIZE& rHimetric) override {
        lastPath = path;
        lastType = type;
        ++nCalls;
        std::vector<BYTE> dib(40, 0);
        auto put32 = [&](size_t at, DWORD v) {
            for (int i = 0; i < 4; ++i) dib[at + i] = BYTE(v >> (8 * i));
        };
        put32(0, 40);
        put32(4, 4);
        put32(8, 4);
        dib[12] = 1;
        dib[14] = 24;
        const BYTE colour[2][3] = {{0, 0, 255}, {0, 255, 0}};
        for (int i = 0; i < 16; ++i) dib.insert(dib.end(), colour[(nCalls - 1) % 2], colour[(nCalls - 1) % 2] + 3);
        rHimetric = SIZE{3000, 2000};
        return std::make_unique<DibBlock>(std::move(dib));
    }
    int nCalls = 0;
    std::string lastPath, lastType;
};

class OleFileItemTest : public ::testing::Test {
protected:
    zeltest::TempFolder m_folder{"zel-ole-file"};
};

TEST_F(OleFileItemTest, AnEmbeddedImageKeepsItsBytesItsTypeAndTheThumbnailersPicture) {
    if (!fs::exists("/usr/bin/gdk-pixbuf-thumbnailer")) GTEST_SKIP() << "no thumbnailer (scripts/install-deps.sh)";
    DesktopThumbnailer thumbnailer;
    ZelServiceScope<OleFilePictureMaker> scope(&thumbnailer);
    const std::string png = WritePng(m_folder.File("red.png"), 300, 150, 1, 0, 0);
    std::string why;
    const std::shared_ptr<StorageSnapshot> pStorage = MakeOleFileItemStorage(png, FALSE, why);
    ASSERT_NE(pStorage, nullptr) << why;

    OleFileItem item;
    ASSERT_EQ(ReadOleFileItem(*pStorage, item), OleFileItemRead::ok);
    EXPECT_EQ(item.kind, OleFileItem::Kind::embedded);
    EXPECT_EQ(item.contentType, "image/png");
    EXPECT_EQ(item.fileName, "red.png");
    std::ifstream in(png, std::ios::binary);
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(item.bytes, bytes);

    // The thumbnail: at most 128 pixels a side, the image's proportions,
    // its colour; shown at its size at 96 dots an inch.
    const OleItemPicturePtr pPicture = PictureOfItemStorage(pStorage);
    ASSERT_EQ(pPicture->kind, OleItemPicture::Kind::dib);
    EXPECT_EQ(GetDibWidth(pPicture->dib), 128);
    EXPECT_EQ(GetDibHeight(pPicture->dib), 64);
    EXPECT_EQ(MiddlePixel(pPicture->dib), (std::vector<BYTE>{0, 0, 255}));
    EXPECT_EQ(pPicture->himetric.cx, 128 * 2540 / 96);
    EXPECT_EQ(pPicture->pItemStorage, pStorage);
}

TEST_F(OleFileItemTest, ALinkedFileShowsItsNewPictureOnceItChanged) {
    CountingMaker maker;
    ZelServiceScope<OleFilePictureMaker> scope(&maker);
    const std::string text = m_folder.Write("notes.txt", "first\n");
    std::string why;
    const std::shared_ptr<StorageSnapshot> pStorage = MakeOleFileItemStorage(text, TRUE, why);
    ASSERT_NE(pStorage, nullptr) << why;
    EXPECT_EQ(maker.lastType, "text/plain");
    EXPECT_EQ(maker.lastPath, fs::absolute(text).string());
    OleFileItem item;
    ASSERT_EQ(ReadOleFileItem(*pStorage, item), OleFileItemRead::ok);
    EXPECT_EQ(item.kind, OleFileItem::Kind::linked);
    EXPECT_EQ(item.linkPath, fs::absolute(text).string());
    EXPECT_TRUE(item.bytes.empty());
    EXPECT_EQ(pStorage->FindStream("ZelFileData"), nullptr);
    EXPECT_EQ(MiddlePixel(PictureOfItemStorage(pStorage)->dib), (std::vector<BYTE>{0, 0, 255}));

    // Unchanged: nothing to refresh.
    EXPECT_FALSE(HasLinkedFileChanged(item));
    EXPECT_EQ(RefreshLinkedOleFileItem(*pStorage), nullptr);
    EXPECT_EQ(maker.nCalls, 1);

    // Changed (other contents, another time): the new picture and the file
    // as it is now.
    m_folder.Write("notes.txt", "second version\n");
    struct timespec times[2] = {{0, UTIME_OMIT}, {item.modifiedNs / 1000000000 + 5, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, text.c_str(), times, 0), 0);
    EXPECT_TRUE(HasLinkedFileChanged(item));
    const std::shared_ptr<StorageSnapshot> pNow = RefreshLinkedOleFileItem(*pStorage);
    ASSERT_NE(pNow, nullptr);
    EXPECT_EQ(MiddlePixel(PictureOfItemStorage(pNow)->dib), (std::vector<BYTE>{0, 255, 0}));
    OleFileItem now;
    ASSERT_EQ(ReadOleFileItem(*pNow, now), OleFileItemRead::ok);
    EXPECT_EQ(now.size, 15u);
    EXPECT_FALSE(HasLinkedFileChanged(now));

    // A file that went away keeps the last picture.
    fs::remove(text);
    EXPECT_EQ(RefreshLinkedOleFileItem(*pNow), nullptr);
}

TEST_F(OleFileItemTest, WithoutAPictureTheFileGetsAPlainOne) {
    ZelServiceScope<OleFilePictureMaker> scope(nullptr);
    std::string why;
    const auto pStorage = MakeOleFileItemStorage(m_folder.Write("data.bin", std::string("\x01\x02\x03", 3)), FALSE, why);
    ASSERT_NE(pStorage, nullptr) << why;
    EXPECT_EQ(PictureOfItemStorage(pStorage)->kind, OleItemPicture::Kind::dib);
}

TEST_F(OleFileItemTest, AFileThatCannotBeReadOrIsTooBigIsRefusedWithItsReason) {
    OleFileItem item;
    std::string why;
    EXPECT_FALSE(LoadFileForOleItem(m_folder.File("missing.txt"), FALSE, item, why));
    EXPECT_NE(why.find("missing.txt"), std::string::npos) << why;
    EXPECT_FALSE(LoadFileForOleItem(m_folder.Path(), TRUE, item, why));
    EXPECT_NE(why.find("not a plain file"), std::string::npos) << why;
    const std::string big = m_folder.Write("big.txt", std::string(100, 'x'));
    EXPECT_FALSE(LoadFileForOleItem(big, FALSE, item, why, 99));
    EXPECT_NE(why.find("link it instead"), std::string::npos) << why;
    // Linked, the size does not matter.
    EXPECT_TRUE(LoadFileForOleItem(big, TRUE, item, why, 99));
}

// Every way a description can be damaged is refused; a storage without one
// is another program's item.
TEST_F(OleFileItemTest, ADamagedItemIsRefused) {
    OleFileItem embedded;
    embedded.contentType = "text/plain";
    embedded.fileName = "a.txt";
    embedded.bytes = {'h', 'i'};
    SIZE himetric{0, 0};
    CountingMaker maker;
    const DibBlockPtr pPicture = maker.MakePicture("", "", himetric);
    const auto pGood = BuildOleFileItemStorage(embedded, *pPicture, himetric);
    OleFileItem read;
    ASSERT_EQ(ReadOleFileItem(*pGood, read), OleFileItemRead::ok);
    EXPECT_EQ(read.bytes, embedded.bytes);

    StorageSnapshot other;
    EXPECT_EQ(ReadOleFileItem(other, read), OleFileItemRead::notFileItem);

    const std::vector<BYTE> description = *pGood->FindStream("ZelFileItem");
    // Offsets: magic 0, kind 4, type length 8, type 12 ("text/plain", 10),
    // name length 22, name 26 ("a.txt", 5), path length 31, time 35, size 43.
    struct Case {
        const char* what;
        std::function<void(std::vector<BYTE>& description, std::vector<BYTE>& data)> damage;
    };
    const std::vector<Case> cases = {
        {"another magic", [](auto& d, auto&) { d[3] = '2'; }},
        {"an unknown kind", [](auto& d, auto&) { d[4] = 7; }},
        {"a type length past the end", [](auto& d, auto&) { d[8] = 0xF0; }},
        {"a type that is none", [](auto& d, auto&) { d[16] = ' '; }},
        {"a name with a folder", [](auto& d, auto&) { d[27] = '/'; }},
        {"a name with a NUL", [](auto& d, auto&) { d[26] = 0; }},
        {"a name that is not UTF-8", [](auto& d, auto&) { d[26] = 0xC3; }},
        {"an embedded file with a path", [](auto& d, auto&) {
             d[31] = 1;
             d.insert(d.begin() + 35, '/');
         }},
        {"a size other than the data's", [](auto& d, auto&) { d[43] = 3; }},
        {"data cut short", [](auto&, auto& data) { data.pop_back(); }},
        {"bytes after the description", [](auto& d, auto&) { d.push_back(0); }},
        {"a description cut short", [](auto& d, auto&) { d.resize(40); }},
        {"a linked file with a relative path", [](auto& d, auto&) {
             d[4] = 2;
             d[31] = 1;
             d.insert(d.begin() + 35, 'x');
         }},
        {"a linked file without a path", [](auto& d, auto&) { d[4] = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StorageSnapshot damaged;
        std::vector<BYTE> d = description;
        std::vector<BYTE> data = embedded.bytes;
        c.damage(d, data);
        damaged.elements.push_back({"ZelFileItem", d, nullptr});
        damaged.elements.push_back({"ZelFileData", data, nullptr});
        EXPECT_EQ(ReadOleFileItem(damaged, read), OleFileItemRead::damaged);
    }
}

// The files in and below a folder (none when it is gone).
size_t FilesBelow(const fs::path& folder) {
    std::error_code ec;
    size_t n = 0;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) ++n;
    return n;
}

TEST_F(OleFileItemTest, AnEmbeddedFileOpensFromOneCopyAnItemWhichLeavesWithTheReport) {
    OleFileItem item;
    item.contentType = "text/plain";
    item.fileName = "report notes.txt";
    item.bytes = {'a', 'b', 'c'};
    auto pStorage = std::make_shared<const StorageSnapshot>();
    OleFileCopies copies(m_folder.Path());
    std::string path, why;
    ASSERT_TRUE(copies.PathToOpen(pStorage, item, path, why)) << why;
    EXPECT_EQ(fs::path(path).filename(), "report notes.txt");
    EXPECT_EQ(fs::path(path).parent_path().parent_path(), fs::path(copies.Folder()));
    EXPECT_EQ(fs::path(copies.Folder()).parent_path(), fs::path(OleFileCopiesFolder(m_folder.Path())));
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "abc");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // Opened again: the same copy, no second one.
    std::string again;
    ASSERT_TRUE(copies.PathToOpen(pStorage, item, again, why)) << why;
    EXPECT_EQ(again, path);
    EXPECT_EQ(FilesBelow(copies.Folder()), 2u) << "the copy and the report's lock";
    // Another item of the same file has a copy of its own; once that item
    // is gone, its copy goes at the next opening.
    auto pOther = std::make_shared<const StorageSnapshot>();
    std::string other;
    ASSERT_TRUE(copies.PathToOpen(pOther, item, other, why)) << why;
    EXPECT_NE(other, path);
    EXPECT_EQ(fs::path(other).filename(), "report notes.txt");
    pOther.reset();
    ASSERT_TRUE(copies.PathToOpen(pStorage, item, again, why)) << why;
    EXPECT_FALSE(fs::exists(other));
    // A copy someone removed is written again.
    fs::remove(path);
    ASSERT_TRUE(copies.PathToOpen(pStorage, item, again, why)) << why;
    EXPECT_TRUE(fs::is_regular_file(again));
    EXPECT_EQ(FilesBelow(copies.Folder()), 2u);
    // The report closes: its copies and its folder go.
    const std::string folder = copies.Folder();
    copies.RemoveAll();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(again));

    OleFileCopies nowhere(m_folder.File("no-such-folder"));
    EXPECT_FALSE(nowhere.PathToOpen(pStorage, item, path, why));
    EXPECT_NE(why.find("no-such-folder"), std::string::npos);

    OleFileItem link;
    link.kind = OleFileItem::Kind::linked;
    link.linkPath = m_folder.Write("linked.txt", "x");
    ASSERT_TRUE(copies.PathToOpen(pStorage, link, path, why));
    EXPECT_EQ(path, link.linkPath);
    EXPECT_TRUE(copies.Folder().empty()) << "a linked file is opened where it is";
    fs::remove(link.linkPath);
    EXPECT_FALSE(copies.PathToOpen(pStorage, link, path, why));
    EXPECT_NE(why.find("linked.txt"), std::string::npos);
}

TEST_F(OleFileItemTest, AStartRemovesOnlyTheCopiesThatNoReportHolds) {
    OleFileItem item;
    item.fileName = "sheet.xlsx";
    item.bytes = {'x'};
    auto pStorage = std::make_shared<const StorageSnapshot>();
    // A report still open keeps its copies.
    OleFileCopies open(m_folder.Path());
    std::string path, why;
    ASSERT_TRUE(open.PathToOpen(pStorage, item, path, why)) << why;
    const fs::path own = OleFileCopiesFolder(m_folder.Path());
    // What a run that ended without closing its report left: the report's
    // folder with its lock file, which nobody holds now.
    const fs::path left = own / "report-Ab12Cd";
    fs::create_directories(left / "1");
    std::ofstream(left / ".lock").put('\0');
    std::ofstream(left / "1" / "sheet.xlsx") << "x";
    // Nothing else there is the program's to remove: a folder without the
    // lock, a file, and a link to a folder elsewhere that holds a lock file.
    fs::create_directories(own / "report-mine");
    std::ofstream(own / "report-mine" / "keep.txt") << "mine";
    std::ofstream(own / "notes.txt") << "mine";
    const fs::path elsewhere = m_folder.File("elsewhere");
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / ".lock").put('\0');
    std::ofstream(elsewhere / "keep.txt") << "mine";
    fs::create_directory_symlink(elsewhere, own / "report-link");

    RemoveLeftOleFileCopies(m_folder.Path());
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_TRUE(fs::exists(own / "report-mine" / "keep.txt"));
    EXPECT_TRUE(fs::exists(own / "notes.txt"));
    EXPECT_TRUE(fs::is_symlink(own / "report-link"));
    EXPECT_TRUE(fs::exists(elsewhere / "keep.txt"));
    // Nothing of a program's own folder that is not there.
    RemoveLeftOleFileCopies(m_folder.File("no-such-folder"));
}

TEST(OleFileThumbnailsTest, TheThumbnailersCodesAreFilledInItsArguments) {
    EXPECT_EQ(ThumbnailerArguments("/usr/bin/thumb -s %s %u %o", "/tmp/a b.png", "/tmp/out.png", 128),
              (std::vector<std::string>{"/usr/bin/thumb", "-s", "128", "file:///tmp/a%20b.png", "/tmp/out.png"}));
    EXPECT_EQ(ThumbnailerArguments("thumb --in=%i 100%% %x", "/tmp/a.png", "/o.png", 64),
              (std::vector<std::string>{"thumb", "--in=/tmp/a.png", "100%", ""}));
    // A line the shell rules cannot split, or a path that is not absolute.
    EXPECT_TRUE(ThumbnailerArguments("thumb \"%i", "/tmp/a.png", "/o.png", 64).empty());
    EXPECT_TRUE(ThumbnailerArguments("thumb %i", "a.png", "/o.png", 64).empty());
}

}  // namespace
