// What a report window offers other programs, on the virtual X server the
// test runner starts (scripts/with-xvfb.sh), driven by the X server's own
// key presses: a report that holds an OLE item shows the item's cached
// picture; Edit > Select Report and Edit > Copy put the page's picture on
// the clipboard as PNG and SVG and the report's file as a file URI, which
// another program (xclip) reads; Insert > OLE Object places a chosen file,
// embedded or linked, that shows its picture, opens on a double click in the
// desktop's program (a fake xdg-open on PATH that records its argument) and
// is saved with the report; File >
// Send hands the report to the desktop's mail program (a fake xdg-email on
// PATH that records its arguments).
//
// One start per process, so the tests run on one program.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WxToolkit.h"

#include <wx/menu.h>
#include "app/ReportFile.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/ClipInsertCommands.h"
#include "app/frames/FrameCommands.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/tests/OrderLinesReport.h"
#include "app/frames/tests/RealInput.h"
#include "app/frames/tests/SampleWindowProgram.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "view/ReportViewInput.h"
#include "view/ReportView.h"
#include "output/instances/InRepFr.h"
#include "app/tests/OleItemFixture.h"
#include "app/OleFileItem.h"
#include "app/frames/InsertObjectDialog.h"
#include "app/frames/MainFrame.h"
#include "output/instances/InRepBMP.h"
#include "view/PlacingHandlers.h"
#include "WxPaintBridge.h"
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <cairo.h>
#include "layout/model/AtFormFr.h"
#include "layout/model/AtOleObject.h"
#include "layout/model/AtRepFr.h"
#include "app/ContainerItem.h"
#include "app/frames/EditLinksCommand.h"
#include "dialogs/report/LinksDialog.h"
#include <wx/filedlg.h>
#include <wx/listctrl.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A report of the order lines whose body holds an OLE object of item 1,
// 60 x 30 mm, whose server cached a red bitmap.
bool WriteOleReport(CatFile& catalog, const std::string& path, DWORD dwCatalogStamp, std::string& why) {
    ReportFileContents contents;
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    contents.pReport = pReport;
    auto* pQuery = dynamic_cast<AtPowerQuery*>(pReport->GetQueryOfMediator());
    if (pQuery == nullptr || !BuildOrderLinesQuery(catalog, *pQuery, why)) return false;
    auto* pObject = new AtOleObject(SIZE{600, 300});
    pObject->SetItemNumber(1);
    pReport->GetBodyFrame()->AddChild(pObject, SIZE{100, 50});
    auto pItem = std::make_shared<CZelCntrItem>(1);
    pItem->SetSize(RECT{100, 50, 700, 350});
    contents.items.push_back(pItem);
    if (!WriteReportOverCatalog(contents, catalog, path, dwCatalogStamp, why, 0)) return false;
    if (oletest::AddOleItemStorage(path, 1, oletest::PresentationStream(8, oletest::SolidDib(0, 0, 255)))) return true;
    why = "the item's storage was not written";
    return false;
}

struct OleProgram : SampleWindowProgram {
    OleProgram() : SampleWindowProgram("ole", "ole.zmr", WriteOleReport) {}
};

// Runs a program while the toolkit serves the X server's requests (the
// clipboard is ours: another program reads it only while we answer); its
// exit status, -1 when it did not start or end in time.
int RunWhilePumping(std::vector<std::string> args, const std::string& outputPath = std::string()) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputPath.empty())
        posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int nSpawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (nSpawned != 0) return -1;
    int status = 0;
    bool bEnded = false;
    ZelWxPumpUntil(
        [&] {
            if (!bEnded && waitpid(pid, &status, WNOHANG) == pid) bEnded = true;
            return bEnded;
        },
        10000);
    if (!bEnded) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class OleWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { WindowTestProgram<OleProgram>::Start("the program did not start"); }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<OleProgram>::Get(), nullptr);
        ASSERT_FALSE(P().report.empty()) << P().why;
    }
    OleProgram& P() { return *WindowTestProgram<OleProgram>::Get(); }
    ChildFrame& Window() {
        ChildFrame* pWindow = P().ReportWindow();
        EXPECT_NE(pWindow, nullptr);
        return *pWindow;
    }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<OleProgram>::Ending);

TEST_F(OleWindowTest, CopyOfTheSelectedPageGivesOtherProgramsItsPictureAsPngAndSvg) {
    if (!fs::exists("/usr/bin/xclip")) GTEST_SKIP() << "xclip is missing (scripts/install-deps.sh)";
    ChildFrame& window = Window();
    ASSERT_TRUE(ZelWxPumpUntil([&] { return window.View().HasPage(); }, 10000));
    // Edit > Select Report: its mnemonic "r" is also Redo's and Report
    // Properties'; the menu moves to the next enabled item of the mnemonic
    // at each press.
    wxMenuBar& bar = *window.GetMenuBar();
    wxMenu& edit = *bar.GetMenu(bar.FindMenu("Edit"));
    edit.UpdateUI(&window);
    int nPresses = 0;
    for (wxMenuItem* pItem : edit.GetMenuItems()) {
        const wxString label = pItem->GetItemLabel();
        if (pItem->IsEnabled() && (label.Contains("&R") || label.Contains("&r"))) ++nPresses;
        if (pItem->GetId() == ID_EDIT_SELECT_REPORT) break;
    }
    window.Raise();
    window.SetFocus();
    realinput::Pump([] { return false; }, 300);
    realinput::Key('e', wxMOD_ALT);
    realinput::Pump([] { return false; }, 300);
    for (int i = 0; i < nPresses; ++i) realinput::Key('r');
    realinput::Key(WXK_RETURN);
    ReportViewInput& input = *window.View().Input();
    ASSERT_TRUE(realinput::Pump([&] { return input.Selection().FindRange(window.Document().GetReport()) != nullptr; }));
    realinput::ChooseMenuByKeys(window, 'e', 'c', [] { return false; }, 1000);

    InRepFr* pPage = window.View().Core()->GetCurrentPageInstance();
    ASSERT_NE(pPage, nullptr);
    const RECT page = pPage->GetPageRect();
    const fs::path folder = P().folder;
    const std::string targets = (folder / "targets.txt").string();
    ASSERT_EQ(RunWhilePumping({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"}, targets), 0);
    std::ifstream in(targets);
    const std::string offered((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(offered.find("image/png"), std::string::npos) << offered;
    EXPECT_NE(offered.find("image/svg+xml"), std::string::npos) << offered;
    // The report's saved file, as a file URI.
    EXPECT_NE(offered.find("text/uri-list"), std::string::npos) << offered;
    const std::string uris = (folder / "uris.txt").string();
    ASSERT_EQ(RunWhilePumping({"xclip", "-selection", "clipboard", "-t", "text/uri-list", "-o"}, uris), 0);
    std::ifstream uriIn(uris);
    const std::string uriText((std::istreambuf_iterator<char>(uriIn)), {});
    EXPECT_EQ(uriText, "file://" + fs::absolute(P().report).string() + "\r\n");

    const std::string png = (folder / "page.png").string();
    ASSERT_EQ(RunWhilePumping({"xclip", "-selection", "clipboard", "-t", "image/png", "-o"}, png), 0);
    // A valid image of the page: its size at 96 dpi, with the OLE item's red
    // picture on it.
    const std::string check = (folder / "check.txt").string();
    ASSERT_EQ(RunWhilePumping({"/usr/bin/python3", "-c",
                               "import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGB'); "
                               "w, h = im.size; red = sum(1 for p in im.getdata() if p[0] > 200 and p[1] < 60 "
                               "and p[2] < 60); print(w, h, red)",
                               png},
                              check),
              0);
    std::ifstream result(check);
    int nWidth = 0, nHeight = 0, nRed = 0;
    result >> nWidth >> nHeight >> nRed;
    EXPECT_NEAR(nWidth, (page.right - page.left) * 96 / 254, 1);
    EXPECT_NEAR(nHeight, (page.bottom - page.top) * 96 / 254, 1);
    // 60 x 30 mm at 96 dpi is about 227 x 113 pixels.
    EXPECT_GT(nRed, 20000);

    const std::string svg = (folder / "page.svg").string();
    ASSERT_EQ(RunWhilePumping({"xclip", "-selection", "clipboard", "-t", "image/svg+xml", "-o"}, svg), 0);
    std::ifstream svgIn(svg);
    const std::string svgText((std::istreambuf_iterator<char>(svgIn)), {});
    EXPECT_NE(svgText.find("<svg"), std::string::npos);
    // The item's bitmap goes into the vector picture as an image.
    EXPECT_NE(svgText.find("<image"), std::string::npos);
}

TEST_F(OleWindowTest, FileSendHandsTheReportToTheMailProgram) {
    ChildFrame& window = Window();
    const fs::path bin = P().folder / "bin";
    fs::create_directories(bin);
    const fs::path args = P().folder / "mail-args.txt";
    std::ofstream(bin / "xdg-email") << "#!/bin/sh\n"
                                        "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << args.string() << "'; done\n";
    fs::permissions(bin / "xdg-email", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    realinput::ChooseMenuByKeys(window, 'f', 'e', [&] { return fs::exists(args); }, 10000);
    setenv("PATH", oldPath.c_str(), 1);
    std::ifstream in(args);
    std::vector<std::string> got;
    for (std::string line; std::getline(in, line);) got.push_back(line);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[3], "--attach");
    EXPECT_EQ(fs::path(got[4]).filename(), "ole.zmr");
    EXPECT_TRUE(fs::exists(got[4]));
}

// The count of pixels of an image that are nearly pure green, or magenta
// (green inverted: the object selected).
int GreenPixels(const wxImage& image) {
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const bool bGreen = image.GetGreen(x, y) > 200 && image.GetRed(x, y) < 60 && image.GetBlue(x, y) < 60;
            const bool bMagenta = image.GetGreen(x, y) < 100 && image.GetRed(x, y) > 150 && image.GetBlue(x, y) > 150;
            if (bGreen || bMagenta) ++n;
        }
    return n;
}

TEST_F(OleWindowTest, InsertObjectEmbedsAndLinksAFileThatADoubleClickOpensAndTheReportSaves) {
    if (!fs::exists("/usr/bin/gdk-pixbuf-thumbnailer")) GTEST_SKIP() << "no thumbnailer (scripts/install-deps.sh)";
    ChildFrame& window = Window();
    ReportPageView& view = window.View();
    ASSERT_TRUE(ZelWxPumpUntil([&] { return view.HasPage(); }, 10000));
    const fs::path folder = P().folder;
    // A green picture to embed, a text file to link.
    const std::string png = (folder / "green.png").string();
    {
        cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 160, 80);
        cairo_t* pDC = cairo_create(pSurface);
        cairo_set_source_rgb(pDC, 0, 1, 0);
        cairo_paint(pDC);
        cairo_destroy(pDC);
        cairo_surface_write_to_png(pSurface, png.c_str());
        cairo_surface_destroy(pSurface);
    }
    const std::string text = (folder / "notes.txt").string();
    std::ofstream(text) << "the notes\n";
    // The desktop's handler: records the file it is given.
    const fs::path bin = folder / "open-bin";
    fs::create_directories(bin);
    const fs::path opened = folder / "opened.txt";
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);

    InRepFr* pPage = view.Core()->GetCurrentPageInstance();
    ASSERT_NE(pPage, nullptr);
    std::vector<AtOleObject*> placed;
    auto oleObjects = [&] {
        std::vector<AtOleObject*> found;
        auto* pReport = dynamic_cast<AtRepFr*>(window.Document().GetReport());
        CObList children;
        pReport->GetBodyFrame()->GetChildren(children);
        for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
            if (auto* pObject = dynamic_cast<AtOleObject*>(children.GetNext(pos))) found.push_back(pObject);
        return found;
    };
    const size_t nBefore = oleObjects().size();
    const CRect first(pPage->FindInstance(oleObjects().front(), 0)->GetPageRect());
    int nPlaced = 0;
    for (const bool bLink : {false, true}) {
        SCOPED_TRACE(bLink ? "linked" : "embedded");
        P().runner.handlers["insert-object"] = [&, bLink](wxDialog& dialog) {
            auto* pFile = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(IDC_INSERT_OBJECT_FILE));
            auto* pLink = dynamic_cast<wxCheckBox*>(dialog.FindWindow(IDC_INSERT_OBJECT_LINK));
            if (pFile == nullptr || pLink == nullptr) return static_cast<int>(wxID_CANCEL);
            pFile->SetValue(wxString::FromUTF8(bLink ? text : png));
            pLink->SetValue(bLink);
            return static_cast<int>(wxID_OK);
        };
        realinput::ClickAt(view, wxPoint(4, 4));
        ASSERT_TRUE(realinput::ChooseMenuItemByKeys(window, {P().windows.GetMainFrame(), &window}, 'i',
                                                    ClipInsertMenuId(41020),
                                                    [&] { return dynamic_cast<DropHdlr*>(&view.Input()->Handler()) != nullptr; },
                                                    5000));
        // Placed below the report's own object, one beside the other.
        const CPoint at(first.left + 50 + 700 * nPlaced, first.bottom + 100);
        const CPoint device = view.Input()->ToDevice(at);
        realinput::ClickAt(view, wxPoint(device.x, device.y));
        ASSERT_TRUE(realinput::Pump([&] { return oleObjects().size() == nBefore + nPlaced + 1 && view.HasPage(); }, 10000));
        ++nPlaced;
        AtOleObject* pObject = oleObjects().back();
        placed.push_back(pObject);
        ASSERT_NE(pObject->GetItemPicture(), nullptr);
        EXPECT_EQ(pObject->GetItemPicture()->kind, OleItemPicture::Kind::dib);
        OleFileItem item;
        ASSERT_EQ(ReadOleFileItem(*pObject->GetItemPicture()->pItemStorage, item), OleFileItemRead::ok);
        EXPECT_EQ(item.kind, bLink ? OleFileItem::Kind::linked : OleFileItem::Kind::embedded);
    }
    {
        SCOPED_TRACE("the embedded picture's thumbnail is on screen");
        view.Refresh();
        view.Update();
        ZelWxPump(300);
        wxImage shot;
        ASSERT_TRUE(ZelCaptureWindow(view, shot));
        // A 128 x 64 thumbnail at the view's zoom.
        EXPECT_GT(GreenPixels(shot), 1500);
    }
    P().runner.messages.clear();
    P().runner.handlers["message"] = [](wxDialog&) { return static_cast<int>(wxID_OK); };
    // A double click on an object that no later object covers: the lines
    // the handler recorded reach nLines.
    auto openByDoubleClick = [&](size_t i, std::ptrdiff_t nLines) {
        InRepFr* pNow = view.Core()->GetCurrentPageInstance();
        ASSERT_NE(pNow, nullptr);
        const CRect rect(pNow->FindInstance(placed[i], 0)->GetPageRect());
        CPoint point = rect.CenterPoint();
        if (i + 1 < placed.size()) {
            const CRect later(pNow->FindInstance(placed[i + 1], 0)->GetPageRect());
            if (later.PtInRect(point)) point.x = (later.right + rect.right) / 2;
        }
        const CPoint device = view.Input()->ToDevice(point);
        realinput::ClickAt(view, wxPoint(device.x, device.y));
        ZelWxPump(300);
        realinput::ClickAt(view, wxPoint(device.x, device.y), true);
        ASSERT_TRUE(realinput::Pump(
            [&] {
                std::ifstream in(opened);
                return std::count(std::istreambuf_iterator<char>(in), {}, '\n') == nLines;
            },
            5000))
            << (P().runner.messages.empty() ? std::string("no message") : P().runner.messages.back());
    };
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "the embedded file opens" : "the linked file opens");
        openByDoubleClick(i, std::ptrdiff_t(i + 1));
    }
    {
        SCOPED_TRACE("the embedded file opens again");
        openByDoubleClick(0, 3);
    }
    setenv("PATH", oldPath.c_str(), 1);
    std::ifstream openedIn(opened);
    std::string embeddedCopy, linked, embeddedAgain;
    std::getline(openedIn, embeddedCopy);
    std::getline(openedIn, linked);
    std::getline(openedIn, embeddedAgain);
    EXPECT_EQ(linked, fs::absolute(text).string());
    // Opened again, from the one copy the item has.
    EXPECT_EQ(embeddedAgain, embeddedCopy);
    size_t nCopies = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(embeddedCopy).parent_path().parent_path()))
        if (entry.is_regular_file() && entry.path().filename() == "green.png") ++nCopies;
    EXPECT_EQ(nCopies, 1u);
    EXPECT_EQ(fs::path(embeddedCopy).filename(), "green.png");
    EXPECT_NE(fs::path(embeddedCopy).parent_path(), folder);
    std::ifstream a(embeddedCopy, std::ios::binary), b(png, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));

    // Saved, the report holds three items; another open (of a copy: the
    // window keeps its file open) finds the files.
    ASSERT_TRUE(window.Document().OnSaveDocument(CString(P().report.c_str()), P().windows.Reports().DocumentContext()));
    const std::string copy = (folder / "saved-copy.zmr").string();
    fs::copy_file(P().report, copy, fs::copy_options::overwrite_existing);
    ReportFileHeader header;
    ReportFileContents contents;
    ASSERT_EQ(ReadReportFile(copy.c_str(), header, contents), REPORT_FILE_OK);
    ASSERT_EQ(contents.items.size(), 3u);
    OleFileItem item;
    EXPECT_EQ(ReadOleFileItem(contents.items[0]->GetStorage(), item), OleFileItemRead::notFileItem);
    ASSERT_EQ(ReadOleFileItem(contents.items[1]->GetStorage(), item), OleFileItemRead::ok);
    EXPECT_EQ(item.fileName, "green.png");
    ASSERT_EQ(ReadOleFileItem(contents.items[2]->GetStorage(), item), OleFileItemRead::ok);
    EXPECT_EQ(item.linkPath, fs::absolute(text).string());

    // File > Close: the copy of the embedded file goes with the report,
    // the linked file stays where it is.
    ASSERT_TRUE(realinput::ChooseMenuItemByKeys(window, {P().windows.GetMainFrame(), &window}, 'f', ID_FILE_CLOSE,
                                                [&] { return P().windows.Reports().Windows().empty(); }, 10000));
    ASSERT_TRUE(P().windows.Reports().Windows().empty());
    EXPECT_FALSE(fs::exists(embeddedCopy));
    EXPECT_FALSE(fs::exists(fs::path(embeddedCopy).parent_path().parent_path()));
    EXPECT_TRUE(fs::exists(text));
}


// A report of the order lines whose body holds an object linked to the file
// at linked.
bool WriteLinkedReport(CatFile& catalog, const std::string& path, DWORD dwCatalogStamp, const std::string& linked,
                       std::string& why) {
    ReportFileContents contents;
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    contents.pReport = pReport;
    auto* pQuery = dynamic_cast<AtPowerQuery*>(pReport->GetQueryOfMediator());
    if (pQuery == nullptr || !BuildOrderLinesQuery(catalog, *pQuery, why)) return false;
    std::shared_ptr<StorageSnapshot> pStorage = MakeOleFileItemStorage(linked, TRUE, why);
    if (pStorage == nullptr) return false;
    auto* pObject = new AtOleObject(SIZE{600, 300});
    pObject->SetItemNumber(1);
    pObject->SetItemPicture(PictureOfItemStorage(pStorage));
    pReport->GetBodyFrame()->AddChild(pObject, SIZE{100, 50});
    contents.items.push_back(CZelCntrItem::CopyForObject(pObject->GetItemPicture(), 1, RECT{100, 50, 700, 350}));
    return WriteReportOverCatalog(contents, catalog, path, dwCatalogStamp, why, 0);
}

// The file item of the report's first OLE object.
bool FirstObjectItem(ChildFrame& window, OleFileItem& rItem) {
    auto* pReport = dynamic_cast<AtRepFr*>(window.Document().GetReport());
    CObList children;
    pReport->GetBodyFrame()->GetChildren(children);
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
        if (auto* pObject = dynamic_cast<AtOleObject*>(children.GetNext(pos)))
            return pObject->GetItemPicture() != nullptr && pObject->GetItemPicture()->pItemStorage != nullptr &&
                   ReadOleFileItem(*pObject->GetItemPicture()->pItemStorage, rItem) == OleFileItemRead::ok;
    return false;
}

// Edit > Links is disabled on a report whose items no file is linked to;
// on a report with a linked file it opens the Links dialog, which lists the
// link; Update Now takes the file as it changed, Change Source links another
// file, Break Link embeds it (and saves the report), and the report opened
// again holds the embedded file.
TEST_F(OleWindowTest, EditLinksUpdatesChangesAndBreaksTheLinkOfAReportsFile) {
    CMainFrame& frame = *P().windows.GetMainFrame();
    const fs::path folder = P().folder / "links";
    fs::create_directories(folder);
    std::string why;
    {
        SCOPED_TRACE("no link: another program's item");
        const std::string unlinked = (folder / "unlinked.zmr").string();
        ASSERT_TRUE(WriteOleReport(P().app->Session().Catalog(), unlinked, 1700000000, why)) << why;
        ChildFrame* pWindow = P().windows.Reports().OpenReport(unlinked);
        ASSERT_NE(pWindow, nullptr);
        ASSERT_TRUE(ZelWxPumpUntil([&] { return pWindow->View().HasPage(); }, 10000));
        EXPECT_FALSE(frame.IsCommandEnabled(ID_EDIT_LINKS));
        EXPECT_FALSE(realinput::ChooseMenuItemByKeys(*pWindow, {&frame, pWindow}, 'e', ID_EDIT_LINKS));
        pWindow->Close(true);
        ZelWxPumpUntil([&] { return P().windows.Reports().FindByPath(unlinked) == nullptr; }, 5000);
    }
    const std::string first = (folder / "first.txt").string(), second = (folder / "second.txt").string();
    std::ofstream(first) << "first\n";
    std::ofstream(second) << "the second file\n";
    const std::string path = (folder / "linked.zmr").string();
    ASSERT_TRUE(WriteLinkedReport(P().app->Session().Catalog(), path, 1700000000, first, why)) << why;
    ChildFrame* pWindow = P().windows.Reports().OpenReport(path);
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    ASSERT_TRUE(ZelWxPumpUntil([&] { return window.View().HasPage(); }, 10000));
    ASSERT_TRUE(frame.IsCommandEnabled(ID_EDIT_LINKS));

    P().runner.handlers["links-change-source"] = [&](wxDialog& dialog) {
        static_cast<wxFileDialog&>(dialog).SetPath(wxString::FromUTF8(second));
        return static_cast<int>(wxID_OK);
    };
    std::vector<std::vector<std::string>> shown;  // the rows after each step
    bool bEnded = false;
    P().runner.handlers["edit-links"] = [&](wxDialog& dialog) {
        const int nAnswer = realinput::RunShown(dialog, [&] {
            auto* pList = dynamic_cast<wxListCtrl*>(dialog.FindWindow(IDC_LINKS_LIST));
            ASSERT_NE(pList, nullptr);
            auto rows = [&] {
                std::vector<std::string> texts;
                for (long n = 0; n < pList->GetItemCount(); ++n)
                    texts.push_back((pList->GetItemText(n, 0) + "|" + pList->GetItemText(n, 1) + "|" +
                                     pList->GetItemText(n, 2)).utf8_string());
                return texts;
            };
            shown.push_back(rows());
            // The file changes while the dialog is open: Update Now takes it.
            std::ofstream(first, std::ios::app) << "and a line more\n";
            OleFileItem item;
            ASSERT_TRUE(FirstObjectItem(window, item));
            EXPECT_EQ(item.size, 6u);
            realinput::Click(*dialog.FindWindow(IDC_LINKS_UPDATE_NOW));
            ASSERT_TRUE(FirstObjectItem(window, item));
            EXPECT_EQ(item.size, fs::file_size(first));
            EXPECT_EQ(item.kind, OleFileItem::Kind::linked);
            realinput::Click(*dialog.FindWindow(IDC_LINKS_CHANGE_SOURCE));
            shown.push_back(rows());
            ASSERT_TRUE(FirstObjectItem(window, item));
            EXPECT_EQ(item.linkPath, second);
            realinput::Click(*dialog.FindWindow(IDC_LINKS_BREAK_LINK));
            shown.push_back(rows());
            EXPECT_FALSE(dialog.FindWindow(IDC_LINKS_BREAK_LINK)->IsEnabled());
            realinput::Click(*dialog.FindWindow(wxID_CANCEL));
        });
        bEnded = true;
        return nAnswer;
    };
    P().runner.messages.clear();
    ASSERT_TRUE(realinput::ChooseMenuItemByKeys(window, {&frame, &window}, 'e', ID_EDIT_LINKS, [&] { return bEnded; }));
    P().runner.handlers.erase("edit-links");
    P().runner.handlers.erase("links-change-source");
    EXPECT_TRUE(P().runner.messages.empty()) << P().runner.messages.front();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], std::vector<std::string>{first + "|text/plain|Automatic"});
    EXPECT_EQ(shown[1], std::vector<std::string>{second + "|text/plain|Automatic"});
    EXPECT_TRUE(shown[2].empty());
    // The broken link left the report saved, with no link to list.
    EXPECT_FALSE(window.Document().IsModified());
    EXPECT_FALSE(frame.IsCommandEnabled(ID_EDIT_LINKS));

    const std::string copy = (folder / "linked-copy.zmr").string();
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    ReportFileHeader header;
    ReportFileContents contents;
    ASSERT_EQ(ReadReportFile(copy.c_str(), header, contents), REPORT_FILE_OK);
    ASSERT_EQ(contents.items.size(), 1u);
    OleFileItem item;
    ASSERT_EQ(ReadOleFileItem(contents.items[0]->GetStorage(), item), OleFileItemRead::ok);
    EXPECT_EQ(item.kind, OleFileItem::Kind::embedded);
    EXPECT_EQ(item.fileName, "second.txt");
    EXPECT_EQ(std::string(item.bytes.begin(), item.bytes.end()), "the second file\n");
    window.Document().SetModifiedFlag(FALSE);
    window.Close(true);
}

}  // namespace
