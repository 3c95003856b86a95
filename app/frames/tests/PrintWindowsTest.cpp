// Printing and the print preview on the toolkit, under the virtual X server
// the test runner starts (scripts/with-xvfb.sh): the sample catalog's
// revenue report, run on the SQLite sample database, printed through the
// print dialog to a PDF file gives the PDF publisher's pages (both rendered
// back with pdftoppm), also from screen layout, which it keeps; the
// printer's copies and the
// program's collated copies reach the file; the preview shows the pages,
// turns them with Page Down and Page Up wherever the focus is, closes with
// Esc, and looks as its golden.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>

#include "Exceptions.h"
#include "ProductServices.h"
#include "SampleCatalog.h"
#include "SampleQuery.h"
#include "SampleReport.h"
#include "WxModal.h"
#include "WxPaintBridge.h"
#include "WxPrintSpool.h"
#include "WxToolkit.h"
#include "ZelRunProgram.h"
#include "app/AppPrinter.h"
#include "app/frames/PrintDesktop.h"
#include "app/frames/PrintDialog.h"
#include "app/frames/PrintPreviewDialog.h"
#include "platform/wxui/tests/WindowGoldens.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "output/publish/PdfPublisher.h"
#include "platform/brannoc/tests/BrnTestDb.h"
#include "platform/gdi/tests/GdiTestSupport.h"
#include "view/PrintReportPages.h"

namespace fs = std::filesystem;

namespace {

// Answers the print dialog with the file printer and the range, copies and
// collation it was told; hands the preview to the test.
class PrintRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override {
        asked.push_back(name);
        if (name == "print") {
            auto& printer = *static_cast<wxChoice*>(dialog.FindWindow(ID_PRINT_PRINTER));
            printer.SetStringSelection(kWxFilePrinterName);
            static_cast<wxTextCtrl*>(dialog.FindWindow(ID_PRINT_FILE))->SetValue(wxString::FromUTF8(file));
            static_cast<wxSpinCtrl*>(dialog.FindWindow(ID_PRINT_COPIES))->SetValue(copies);
            static_cast<wxCheckBox*>(dialog.FindWindow(ID_PRINT_COLLATE))->SetValue(collate);
            return wxID_OK;
        }
        if (name == "print-preview" && onPreview) {
            auto& preview = static_cast<PrintPreviewDialog&>(dialog);
            onPreview(preview);
            return preview.GetResult();
        }
        return wxID_CANCEL;
    }
    std::vector<std::string> asked;
    std::string file;
    int copies = 1;
    bool collate = false;
    std::function<void(PrintPreviewDialog&)> onPreview;
};

bool Pump(const std::function<bool()>& done, int nMilliseconds = 5000) { return ZelWxPumpUntil(done, nMilliseconds); }

int PdfPageCount(const std::string& pdf) {
    const zeltest::ProgramRun info = zeltest::RunProgram({"/usr/bin/pdfinfo", pdf});
    std::smatch match;
    const std::regex pages("Pages: *([0-9]+)");
    return std::regex_search(info.out, match, pages) ? std::stoi(match[1].str()) : -1;
}

// The sample report, run, for the whole program: the toolkit and the
// services start once per process.
struct PrintProgram {
    // The product's services come first: the session and the report below
    // already make queries.
    struct ProductServicesInstalled {
        ProductServicesInstalled() { InstallProductServices(); }
    } installed;
    BrnTestDb sqlite;
    fs::path folder;
    SampleQuerySession session;
    SampleReport report;
    std::string why;
    bool bReady = false;

    PrintProgram() {
        folder = fs::path(std::getenv("XDG_CONFIG_HOME")) / "print";
        fs::create_directories(folder);
        std::string error;
        if (!ZelWxStart(error)) {
            why = error;
            return;
        }
        // The goldens are PNG files.
        wxInitAllImageHandlers();
        if (!sqlite.Create("SQLite", why)) return;
        SampleCatalogOptions options;
        options.createTime = 1700000000;
        std::ostringstream log;
        const std::string catalog = BuildSampleCatalog(sqlite.connect, folder.string(), options, log).catalogPath;
        std::string step;
        if (!session.Open(catalog, sqlite.connect, step, why)) return;
        if (!BuildSampleReport(session.GetCatalog(), report, why)) return;
        if (!AnswerSampleQuery(*report.pQuery, {"2021"}, why)) return;
        if (!report.pQuery->Execute(FALSE, TRUE)) {
            why = "the report's query did not run";
            return;
        }
        // A shorter sheet than the report's Letter, and a list of its height:
        // the report takes pages.
        report.pReport->SetPageSize(SIZE{2159, 1300});
        report.pReport->GetBodyFrame()->SetSize(SIZE{report.pList->GetWidth(), 500});
        report.pList->SetSize(SIZE{report.pList->GetWidth(), 500});
        bReady = true;
    }
    ~PrintProgram() {
        report = SampleReport{};
        sqlite.Destroy();
    }
    AtRepFr& Report() { return *report.pReport; }
    PrintPaper Paper() { return ReportPrintPaper(Report(), AppPrinterDefaults{}); }
};

class PrintWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("FONTCONFIG_FILE", ZEL_GDI_FONTS_CONF, 1);
        WindowTestProgram<PrintProgram>::Start("the report did not run");
    }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        if (!fs::exists("/usr/bin/pdftoppm")) GTEST_SKIP() << "pdftoppm is missing (poppler-utils)";
        ASSERT_NE(WindowTestProgram<PrintProgram>::Get(), nullptr);
        ASSERT_TRUE(P().bReady) << P().why;
    }
    PrintProgram& P() { return *WindowTestProgram<PrintProgram>::Get(); }

    // The report published as PDF beside the printed file: the same number
    // of pages, each as the publisher's within the tolerance of the drawn
    // pages' goldens (a blank page would be off by thousands of pixels).
    void ExpectThePublishersPages(const std::string& printed, const PrintJobOutcome& outcome, const std::string& name) {
        ASSERT_TRUE(fs::exists(printed));
        const std::string published = (P().folder / name).string();
        BuiltInRenderingVisitorFactory factory;
        PdfPublisher publisher(P().Report(), factory);
        publisher.Reset();
        CString error;
        ASSERT_TRUE(publisher.Publish(published, PdfPublishOptions{}, error)) << error.GetString();
        const int nPages = PdfPageCount(published);
        ASSERT_GE(nPages, 2);
        EXPECT_EQ(PdfPageCount(printed), nPages);
        EXPECT_EQ(outcome.nSheets, nPages);
        for (int n = 1; n <= nPages; ++n) {
            cairo_surface_t* pPrinted = gditest::RenderPdfPage(printed, 96, n);
            cairo_surface_t* pPublished = gditest::RenderPdfPage(published, 96, n);
            ASSERT_TRUE(pPrinted != nullptr && pPublished != nullptr);
            const int nAllowed =
                cairo_image_surface_get_width(pPublished) * cairo_image_surface_get_height(pPublished) / 100;
            const gditest::PixelDifference diff = gditest::ComparePixels(pPrinted, pPublished, 64);
            std::printf("[%s: printed page %d against the published one] differing pixels %d (allowed %d)\n",
                        name.c_str(), n, diff.differing, nAllowed);
            EXPECT_TRUE(diff.sameSize);
            EXPECT_LE(diff.differing, nAllowed);
            cairo_surface_destroy(pPrinted);
            cairo_surface_destroy(pPublished);
        }
    }

    // File > Print's job into the file through the dialog.
    PrintJobOutcome PrintToFile(PrintRunner& runner, const std::string& file) {
        runner.file = file;
        PrintReportPages pages(P().Report(), "Revenue by region and product line");
        DesktopPrintJobUi ui(nullptr, runner, P().Paper());
        PrintSettings settings = FilePrintSettings();
        PrintJobState state;
        return RunPrintJob(settings, pages, ui, state);
    }
};

// The toolkit ends once the program is gone.
const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<PrintProgram>::Ending([] {
        if (ZelWxIsStarted()) ZelWxEnd();
    }));

}  // namespace

TEST_F(PrintWindowsTest, PrintingToAFileGivesThePagesOfThePdfPublisher) {
    PrintRunner runner;
    const std::string printed = (P().folder / "printed.pdf").string();
    const PrintJobOutcome outcome = PrintToFile(runner, printed);
    ASSERT_EQ(outcome.result, PrintJobResult::Printed);
    EXPECT_EQ(runner.asked, std::vector<std::string>{"print"});
    ExpectThePublishersPages(printed, outcome, "published.pdf");
}

TEST_F(PrintWindowsTest, AReportShownInScreenLayoutPrintsItsPagesAndStaysInScreenLayout) {
    P().Report().SetScreenLayout(TRUE);
    PrintRunner runner;
    const std::string printed = (P().folder / "screen.pdf").string();
    const PrintJobOutcome outcome = PrintToFile(runner, printed);
    EXPECT_TRUE(P().Report().IsScreenLayout());
    P().Report().SetScreenLayout(FALSE);
    ASSERT_EQ(outcome.result, PrintJobResult::Printed);
    ExpectThePublishersPages(printed, outcome, "screen-published.pdf");
}

TEST_F(PrintWindowsTest, ThePrintersCopiesAndTheProgramsCollatedCopiesReachTheFile) {
    PrintRunner once;
    const std::string single = (P().folder / "single.pdf").string();
    ASSERT_EQ(PrintToFile(once, single).result, PrintJobResult::Printed);
    const int nPages = PdfPageCount(single);
    ASSERT_GE(nPages, 1);
    for (const bool bCollate : {false, true}) {
        SCOPED_TRACE(bCollate ? "collated" : "by the printer");
        PrintRunner runner;
        runner.copies = 2;
        runner.collate = bCollate;
        const std::string file = (P().folder / (bCollate ? "collated.pdf" : "copies.pdf")).string();
        const PrintJobOutcome outcome = PrintToFile(runner, file);
        ASSERT_EQ(outcome.result, PrintJobResult::Printed);
        // Collated, the program sends the range twice; else the printer
        // repeats the pages it was sent once.
        EXPECT_EQ(outcome.nSheets, bCollate ? 2 * nPages : nPages);
        EXPECT_EQ(PdfPageCount(file), 2 * nPages);
    }
}

TEST_F(PrintWindowsTest, ThePreviewTurnsPagesAtItsKeysAndLooksAsItsGolden) {
    // The page footer's date would change the pixels every day: hidden.
    CObList footer;
    P().Report().GetFooterFrame()->GetChildren(footer);
    ASSERT_FALSE(footer.IsEmpty());
    auto* pDate = dynamic_cast<AtTextFr*>(footer.GetTail());
    ASSERT_NE(pDate, nullptr);
    pDate->SetHidden(TRUE);
    PrintRunner runner;
    wxImage shot;
    std::vector<std::string> pages;
    runner.onPreview = [&](PrintPreviewDialog& preview) {
        preview.SetSize(640, 480);
        preview.Show();
        Pump([] { return false; }, 500);
        preview.Refresh();
        preview.Update();
        Pump([] { return false; }, 300);
        EXPECT_TRUE(ZelCaptureWindow(preview, shot));
        pages.push_back(preview.GetPageText());
        // The keys reach the preview with the focus on its bar.
        wxWindow* pNext = preview.FindWindow(ID_PREVIEW_NEXT);
        ASSERT_NE(pNext, nullptr);
        pNext->SetFocus();
        Pump([] { return false; }, 200);
        wxUIActionSimulator keys;
        keys.Char(WXK_PAGEDOWN);
        Pump([&] { return preview.Model().CurrentPage() == 2; }, 2000);
        pages.push_back(preview.GetPageText());
        keys.Char(WXK_PAGEUP);
        Pump([&] { return preview.Model().CurrentPage() == 1; }, 2000);
        pages.push_back(preview.GetPageText());
        keys.Char(WXK_ESCAPE);
        Pump([&] { return !preview.IsShown(); }, 2000);
        EXPECT_FALSE(preview.IsShown());
    };
    {
        PrintPreviewDialog preview(nullptr, P().Report(), "Revenue by region and product line", P().Paper(), {});
        EXPECT_FALSE(preview.Run(runner));
        EXPECT_EQ(preview.GetResult(), wxID_CANCEL);
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"Page 1", "Page 2", "Page 1"}));
    ASSERT_TRUE(shot.IsOk());
    ExpectMatchesGolden(shot, "print-preview");
    // The report is back in the layout it had.
    EXPECT_EQ(P().Report().GetPageTotal(), 0);
    pDate->SetHidden(FALSE);
}
