// The print job's loop and its page cache against a fake printer and a fake
// report whose page rows have as many panels as each test says: which pages
// reach the printer in which order, what each formats, how a job ends.
#include "PrintJob.h"
#include "PrintPreviewModel.h"

#include "GdiDC.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A page names its row and panel ("2.1"); drawing it logs that name and
// where the page's origin lay.
struct FakeLog {
    std::vector<std::string> drawn;
    std::vector<CPoint> origins;
    std::vector<std::string> formatted;
    std::vector<std::string> wrongBases;  // next rows asked from a panel other than the first
    int alive = 0;
    int mostAlive = 0;
};

class FakePage : public IPrintPage {
public:
    FakePage(FakeLog& log, int row, int panel, bool moreDown, bool moreAcross)
        : m_log(log), row(row), panel(panel), m_down(moreDown), m_across(moreAcross) {
        m_log.mostAlive = std::max(m_log.mostAlive, ++m_log.alive);
    }
    ~FakePage() override { --m_log.alive; }
    bool HasMoreDown() const override { return m_down; }
    bool HasMoreAcross() const override { return m_across; }
    void Draw(CDC& dc) override {
        m_log.drawn.push_back(Name());
        CPoint origin(0, 0);
        dc.LPtoDP(&origin);
        m_log.origins.push_back(origin);
    }
    std::string Name() const { return std::to_string(row) + "." + std::to_string(panel); }

    FakeLog& m_log;
    int row;
    int panel;

private:
    bool m_down;
    bool m_across;
};

// A report of page rows with the given numbers of panels.
class FakeReport : public IPrintJobReport {
public:
    explicit FakeReport(std::vector<int> panels, std::string title = "Quarterly") : m_panels(std::move(panels)), m_title(std::move(title)) {}

    std::unique_ptr<IPrintPage> FormatFirst() override { return m_panels.empty() ? nullptr : Make(0, 0); }
    std::unique_ptr<IPrintPage> FormatNextDown(IPrintPage& base) override {
        auto& page = static_cast<FakePage&>(base);
        if (page.panel != 0) log.wrongBases.push_back(page.Name());
        return Make(page.row + 1, 0);
    }
    std::unique_ptr<IPrintPage> FormatNextAcross(IPrintPage& base) override {
        auto& page = static_cast<FakePage&>(base);
        return Make(page.row, page.panel + 1);
    }
    std::string GetTitle() const override { return m_title; }
    CRect GetMargins() const override { return CRect(318, 254, 318, 254); }
    void BeginPrinting(CDC&) override { ++begun; }
    void EndPrinting() override { ++ended; }

    FakeLog log;
    int begun = 0;
    int ended = 0;

private:
    std::unique_ptr<IPrintPage> Make(int row, int panel) {
        auto page = std::make_unique<FakePage>(log, row, panel, row + 1 < static_cast<int>(m_panels.size()),
                                               panel + 1 < m_panels[static_cast<size_t>(row)]);
        log.formatted.push_back(page->Name());
        return page;
    }
    std::vector<int> m_panels;
    std::string m_title;
};

// A printer of 100 dots per inch on US Letter; `border` unprintable pixels
// on each side. It records the job's calls.
class FakePrinter : public IPrinter {
public:
    explicit FakePrinter(int border = 0) : m_border(border) {
        m_info = CDC::CreateReferencePrinter(2159, 2794, 100);
    }
    DeviceMetrics GetMetrics() const override {
        DeviceMetrics m;
        m.logPixelsX = m.logPixelsY = 100;
        m.physicalWidth = 850;
        m.physicalHeight = 1100;
        m.horzRes = 850 - 2 * m_border;
        m.vertRes = 1100 - 2 * m_border;
        m.horzSize = m.horzRes * 254 / 1000;
        m.vertSize = m.vertRes * 254 / 1000;
        return m;
    }
    CDC& GetInformationDC() override { return *m_info; }
    bool StartDoc(const std::string& name) override {
        calls.push_back("StartDoc " + name);
        return startDocWorks;
    }
    CDC* StartPage() override {
        calls.push_back("StartPage");
        m_page = CDC::CreateImage(850 - 2 * m_border, 1100 - 2 * m_border, 100);
        return m_page.get();
    }
    bool EndPage() override {
        calls.push_back("EndPage");
        return --pagesThatWork >= 0;
    }
    bool EndDoc() override {
        calls.push_back("EndDoc");
        return true;
    }
    void AbortDoc() override { calls.push_back("AbortDoc"); }

    std::vector<std::string> calls;
    bool startDocWorks = true;
    int pagesThatWork = 1000;

private:
    int m_border;
    std::unique_ptr<CDC> m_info;
    std::unique_ptr<CDC> m_page;
};

// The job's hold on a printer the test keeps.
class PrinterHandle : public IPrinter {
public:
    explicit PrinterHandle(IPrinter& printer) : m_printer(printer) {}
    DeviceMetrics GetMetrics() const override { return m_printer.GetMetrics(); }
    CDC& GetInformationDC() override { return m_printer.GetInformationDC(); }
    bool StartDoc(const std::string& name) override { return m_printer.StartDoc(name); }
    CDC* StartPage() override { return m_printer.StartPage(); }
    bool EndPage() override { return m_printer.EndPage(); }
    bool EndDoc() override { return m_printer.EndDoc(); }
    void AbortDoc() override { m_printer.AbortDoc(); }

private:
    IPrinter& m_printer;
};

// Answers the dialog as told; the printer it opens is `printer`.
class FakeUi : public IPrintJobUi {
public:
    bool AskPrintDialog(bool bShown, PrintDialogData& data) override {
        shown = bShown;
        offeredFrom = data.fromPage;
        offeredTo = data.toPage;
        if (!answer) return false;
        if (bShown) {
            data.fromPage = from;
            data.toPage = to;
            data.copies = copies;
            data.collate = collate;
        }
        data.printer = "Fake";
        return true;
    }
    std::unique_ptr<IPrinter> OpenPrinter(const PrintDialogData& data) override {
        driverCopies = data.copies;
        opened = true;
        return std::make_unique<PrinterHandle>(*printer);
    }
    void BeginStatus(const std::string&, const std::string& printerName, const std::string&) override { statusPrinter = printerName; }
    void ShowStatusPage(int nPage) override { statusPages.push_back(nPage); }
    bool IsCancelled() override { return static_cast<int>(statusPages.size()) >= cancelAfter; }
    void EndStatus() override { ++statusEnded; }
    void EnableMainWindow(bool bEnable) override { mainEnabled = bEnable; }
    void ShowMessage(UINT nTextId) override { messages.push_back(nTextId); }

    std::unique_ptr<FakePrinter> printer = std::make_unique<FakePrinter>();
    bool answer = true;
    int from = 1, to = kPrintAllPages, copies = 1;
    bool collate = false;
    int cancelAfter = 1 << 30;
    bool shown = false, opened = false, mainEnabled = true;
    int offeredFrom = 0, offeredTo = 0, driverCopies = 0, statusEnded = 0;
    std::string statusPrinter;
    std::vector<int> statusPages;
    std::vector<UINT> messages;
};

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : " ") + item;
    return text;
}

struct LoopCase {
    const char* name;
    std::vector<int> panels;  // per page row
    int from, to, copies;
    bool collate;
    const char* printed;    // the pages in the printer's order
    int driverCopies;
    const char* formatted;  // every page formatted, in order
};

class PrintLoop : public ::testing::TestWithParam<LoopCase> {};

}  // namespace

TEST_P(PrintLoop, SendsThePagesOfTheRangeInOrder) {
    const LoopCase& c = GetParam();
    FakeReport report(c.panels);
    FakeUi ui;
    ui.from = c.from;
    ui.to = c.to;
    ui.copies = c.copies;
    ui.collate = c.collate;
    FakePrinter* pPrinter = ui.printer.get();
    PrintSettings settings = FilePrintSettings();
    PrintJobState state;
    const PrintJobOutcome outcome = RunPrintJob(settings, report, ui, state);
    EXPECT_EQ(outcome.result, PrintJobResult::Printed);
    EXPECT_EQ(Joined(report.log.drawn), c.printed);
    EXPECT_EQ(ui.driverCopies, c.driverCopies);
    EXPECT_EQ(Joined(report.log.formatted), c.formatted);
    EXPECT_TRUE(report.log.wrongBases.empty()) << Joined(report.log.wrongBases);
    // One StartPage per printed page, never one for a page beyond the end.
    EXPECT_EQ(std::count(pPrinter->calls.begin(), pPrinter->calls.end(), "StartPage"),
              static_cast<long>(report.log.drawn.size()));
    EXPECT_EQ(pPrinter->calls.back(), "EndDoc");
    EXPECT_EQ(report.begun, 1);
    EXPECT_EQ(report.ended, 1);
    EXPECT_EQ(report.log.alive, 0);
    EXPECT_FALSE(state.output || state.printing);
    EXPECT_TRUE(ui.mainEnabled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintLoop,
    ::testing::Values(
        // Pages 3 to 2 print pages 2 and 3; nothing past page 3 is formatted.
        LoopCase{"ReversedRange", {1, 1, 1, 1, 1}, 3, 2, 1, false, "1.0 2.0", 1, "0.0 1.0 2.0"},
        // All pages print until the report ends, with no blank page after.
        LoopCase{"AllPages", {1, 1, 1}, 1, kPrintAllPages, 1, false, "0.0 1.0 2.0", 1, "0.0 1.0 2.0"},
        // Rows of 2, 1 and 3 panels: each row continues from its own first
        // panel, and panels count one after another.
        LoopCase{"RowsOfDifferentPanels", {2, 1, 3, 1}, 1, kPrintAllPages, 1, false,
                 "0.0 0.1 1.0 2.0 2.1 2.2 3.0", 1, "0.0 0.1 1.0 2.0 2.1 2.2 3.0"},
        LoopCase{"RangeInsideAWideRow", {1, 3, 1}, 3, 4, 1, false, "1.1 1.2", 1, "0.0 1.0 1.1 1.2"},
        // Collate with 3 copies: the job prints the range three times, the
        // printer each page once, every page formatted once.
        LoopCase{"CollatedCopies", {1, 1, 1}, 1, 2, 3, true, "0.0 1.0 0.0 1.0 0.0 1.0", 1, "0.0 1.0"},
        // Without Collate the printer makes the copies.
        LoopCase{"DriverCopies", {1, 1, 1}, 1, 2, 3, false, "0.0 1.0", 3, "0.0 1.0"},
        // A range past the report's end prints nothing.
        LoopCase{"RangeBeyondTheEnd", {1, 1}, 5, 7, 1, false, "", 1, "0.0 1.0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintJob, PrintingPagesFromAutomationTakesTheRangeInEitherOrderAndKeepsItsPages) {
    FakeReport report({1, 1, 1, 1, 1, 1});
    FakeUi ui;
    PrintSettings settings = PrintPagesSettings(2, 5, 2);
    EXPECT_TRUE(settings.keepPages);
    PrintJobState state;
    EXPECT_EQ(RunPrintJob(settings, report, ui, state).result, PrintJobResult::Printed);
    EXPECT_FALSE(ui.shown);
    EXPECT_EQ(ui.offeredFrom, 2);
    EXPECT_EQ(ui.offeredTo, 5);
    EXPECT_EQ(Joined(report.log.drawn), "1.0 2.0 3.0 4.0 1.0 2.0 3.0 4.0");
    EXPECT_EQ(Joined(report.log.formatted), "0.0 1.0 2.0 3.0 4.0");
}

TEST(PrintJob, WithoutKeptPagesOnlyTheRowBeingPrintedIsHeld) {
    FakeReport report({2, 2, 2, 2, 2, 2, 2, 2});
    FakeUi ui;
    PrintSettings settings = FilePrintSettings();
    PrintJobState state;
    EXPECT_EQ(RunPrintJob(settings, report, ui, state).nSheets, 16);
    // A row's two panels, and the row above it while its successor is made.
    EXPECT_LE(report.log.mostAlive, 3);

    // A page of a row already let go is formatted again from the start.
    FakeReport again({1, 2, 1});
    PrintPageCache cache(again, false);
    ASSERT_NE(cache.GetPage(4), nullptr);
    EXPECT_EQ(cache.DroppedPages(), 3);
    EXPECT_EQ(cache.RowStarts(), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(static_cast<FakePage*>(cache.GetPage(2))->Name(), "1.0");
    EXPECT_EQ(Joined(again.log.formatted), "0.0 1.0 1.1 2.0 0.0 1.0 1.1");
    EXPECT_EQ(cache.GetPage(9), nullptr);
    EXPECT_TRUE(cache.IsComplete());
    EXPECT_EQ(cache.KnownPages(), 4);
}

TEST(PrintJob, ACancelledOrFailingJobIsEndedOnThePrinter) {
    struct Case {
        const char* name;
        int cancelAfter;
        int pagesThatWork;
        const char* printed;
    };
    for (const Case& c : {Case{"cancelled after page 2", 2, 1000, "0.0 1.0"}, Case{"page 2 failed", 1 << 30, 1, "0.0 1.0"}}) {
        SCOPED_TRACE(c.name);
        FakeReport report({1, 1, 1, 1});
        FakeUi ui;
        ui.cancelAfter = c.cancelAfter;
        ui.printer->pagesThatWork = c.pagesThatWork;
        FakePrinter* pPrinter = ui.printer.get();
        PrintSettings settings = FilePrintSettings();
        PrintJobState state;
        EXPECT_EQ(RunPrintJob(settings, report, ui, state).result, PrintJobResult::Aborted);
        EXPECT_EQ(Joined(report.log.drawn), c.printed);
        EXPECT_EQ(pPrinter->calls.back(), "AbortDoc");
        EXPECT_EQ(std::count(pPrinter->calls.begin(), pPrinter->calls.end(), "EndDoc"), 0);
        EXPECT_EQ(report.ended, 1);
        EXPECT_EQ(ui.statusEnded, 1);
        EXPECT_TRUE(ui.mainEnabled);
        EXPECT_FALSE(state.output || state.printing);
    }
}

TEST(PrintJob, ARefusedDocumentIsToldAndACancelledDialogPrintsNothing) {
    FakeReport report({1, 1});
    FakeUi ui;
    ui.printer->startDocWorks = false;
    PrintSettings settings = FilePrintSettings();
    PrintJobState state;
    EXPECT_EQ(RunPrintJob(settings, report, ui, state).result, PrintJobResult::NotStarted);
    EXPECT_EQ(ui.messages, std::vector<UINT>{IDS_PRINT_START_FAILED});
    EXPECT_TRUE(report.log.formatted.empty());
    EXPECT_FALSE(state.output);

    FakeReport other({1});
    FakeUi cancelled;
    cancelled.answer = false;
    settings = FilePrintSettings();
    EXPECT_EQ(RunPrintJob(settings, other, cancelled, state).result, PrintJobResult::Cancelled);
    EXPECT_FALSE(cancelled.opened);
    EXPECT_EQ(other.begun, 0);
}

TEST(PrintJob, ThePageIsPlacedAtTheMarginsLessTheUnprintableOffset) {
    for (int border : {0, 25}) {
        FakeReport report({1});
        FakeUi ui;
        ui.printer = std::make_unique<FakePrinter>(border);
        PrintSettings settings = FilePrintSettings();
        PrintJobState state;
        RunPrintJob(settings, report, ui, state);
        ASSERT_EQ(report.log.origins.size(), 1u);
        // 25 pixels at 100 dpi are 63 tenths of a millimetre; the margins
        // 318 and 254 tenths lie 125 and 100 pixels in from the paper's edge.
        const CPoint offset = PrinterOffset(ui.printer->GetMetrics());
        EXPECT_EQ(offset, border == 0 ? CPoint(0, 0) : CPoint(63, 63));
        EXPECT_NEAR(report.log.origins[0].x, 125 - border, 1);
        EXPECT_NEAR(report.log.origins[0].y, 100 - border, 1);
    }
}

TEST(PrintJob, TheDocumentNameIsTheTitleCutTo31Characters) {
    EXPECT_EQ(PrintDocumentName("Revenue by region and product line"), "Revenue by region and product l");
    EXPECT_EQ(PrintDocumentName("Short"), "Short");
    // Characters, not bytes: "ü" is two bytes and one character.
    const std::string title = std::string(30, 'a') + "\xC3\xBC" + "zzzz";
    EXPECT_EQ(PrintDocumentName(title), std::string(30, 'a') + "\xC3\xBC");
    FakeReport report({1}, std::string(40, 'T'));
    FakeUi ui;
    FakePrinter* pPrinter = ui.printer.get();
    PrintSettings settings = FilePrintSettings();
    PrintJobState state;
    RunPrintJob(settings, report, ui, state);
    EXPECT_EQ(pPrinter->calls.front(), "StartDoc " + std::string(31, 'T'));
}

TEST(PrintPreview, StepsFormatOnlyWhatIsShownAndTheNextPageItAsksFor) {
    FakeReport report({1, 2, 1, 1});
    PrintPreviewModel preview(report);
    ASSERT_NE(preview.ShownPage(0), nullptr);
    EXPECT_EQ(Joined(report.log.formatted), "0.0");
    EXPECT_TRUE(preview.CanGoNext());
    EXPECT_EQ(Joined(report.log.formatted), "0.0 1.0 1.1");
    EXPECT_FALSE(preview.CanGoPrevious());
    EXPECT_TRUE(preview.NextPage());
    EXPECT_TRUE(preview.NextPage());
    EXPECT_EQ(static_cast<FakePage*>(preview.ShownPage(0))->Name(), "1.1");
    // Two pages side by side: the button offers one page again.
    EXPECT_EQ(preview.NumPageTextId(), static_cast<UINT>(IDS_PREVIEW_TWO_PAGES));
    preview.ToggleTwoPages();
    EXPECT_EQ(preview.ShownPages(), 2);
    EXPECT_EQ(preview.NumPageTextId(), static_cast<UINT>(IDS_PREVIEW_ONE_PAGE));
    EXPECT_EQ(static_cast<FakePage*>(preview.ShownPage(1))->Name(), "2.0");
    EXPECT_TRUE(preview.CanGoNext());
    EXPECT_TRUE(preview.NextPage());
    EXPECT_FALSE(preview.CanGoNext());
    EXPECT_FALSE(preview.NextPage());
    // Zoomed in, one page shows and the button is off; so when only one fits.
    EXPECT_TRUE(preview.ZoomIn());
    EXPECT_EQ(preview.ShownPages(), 1);
    EXPECT_FALSE(preview.IsNumPageEnabled());
    EXPECT_TRUE(preview.ZoomIn());
    EXPECT_FALSE(preview.ZoomIn());
    EXPECT_TRUE(preview.ZoomOut());
    EXPECT_TRUE(preview.ZoomOut());
    EXPECT_TRUE(preview.IsNumPageEnabled());
    preview.SetCanShowTwo(false);
    EXPECT_FALSE(preview.IsNumPageEnabled());
    EXPECT_EQ(preview.ShownPages(), 1);
    // Going back needs no formatting.
    const size_t nFormatted = report.log.formatted.size();
    EXPECT_TRUE(preview.GoToPage(1));
    EXPECT_EQ(report.log.formatted.size(), nFormatted);
}

TEST(PrintPreview, TheBarPassesEscapeAndThePageKeysOn) {
    EXPECT_EQ(PreviewActionForKey(PreviewKey::Escape), PreviewKeyAction::Close);
    EXPECT_EQ(PreviewActionForKey(PreviewKey::PageUp), PreviewKeyAction::PreviousPage);
    EXPECT_EQ(PreviewActionForKey(PreviewKey::PageDown), PreviewKeyAction::NextPage);
    EXPECT_EQ(PreviewActionForKey(PreviewKey::F1), PreviewKeyAction::Help);
    EXPECT_EQ(PreviewActionForKey(PreviewKey::Other), PreviewKeyAction::None);
}
