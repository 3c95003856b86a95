// What a PDF or spreadsheet run does around its pages: while the pages are
// visited the document is in page layout, the activity controller is
// installed and the view does not draw (the spreadsheet always, the PDF
// for a report shown in screen layout, whose page size is set up first);
// afterwards, also after a failure, all of it is as before and the
// spreadsheet run updates the views. The wait after an automation run ends
// when the view has drawn, when a quit message comes (posted again) or
// when its time is up.
#include "output/publish/PdfPublisher.h"
#include "output/publish/PublishRun.h"
#include "output/publish/XlsxPublisher.h"

#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/PageTestReport.h"

#include "catalog/logon/CatalogArgumentChecks.h"
#include "layout/model/ReportInstanceFactory.h"

#include "ProcessController.h"
#include "ZelMessagePump.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A view that records what the runs ask of it; it draws when the document
// updates it, unless told not to.
class FakeView : public IPublishView {
public:
    void SetDrawingSuppressed(bool b) override {
        bSuppressed = b;
        calls.push_back(b ? "drawing off" : "drawing on");
    }
    bool IsDrawingSuppressed() const override { return bSuppressed; }
    bool IsDrawn() const override { return bDrawn; }
    void ClearDrawn() override { bDrawn = false; }
    void SetupReportPageSize() override { calls.push_back("page size"); }

    bool bSuppressed = false;
    bool bDrawn = false;
    std::vector<std::string> calls;
};

class ViewDocument : public PlainPublishDocument {
public:
    IPublishView* GetPublishView() override { return pView; }
    void UpdateAllViews(int nHint) override {
        hints.push_back(nHint);
        if (pView != nullptr && bDrawOnUpdate) pView->bDrawn = true;
    }
    FakeView* pView = nullptr;
    bool bDrawOnUpdate = true;
    std::vector<int> hints;
};

// The state of the run as a page sees it.
struct SeenAtPage {
    BOOL bScreenLayout = TRUE;
    bool bDrawingOff = false;
    BOOL bActivity = FALSE;
    int nPages = 0;
};

void See(SeenAtPage& seen, const ViewDocument& document) {
    seen.bScreenLayout = document.IsScreenLayout();
    seen.bDrawingOff = document.pView != nullptr && document.pView->bSuppressed;
    seen.bActivity = IsProcessControllerKind(ProcessControllerInfo(1, TRUE, TRUE, TRUE, nullptr, 0));
    ++seen.nPages;
}

class SeeingSpreadsheetVisitor : public XlsxRenderingVisitor {
public:
    SeeingSpreadsheetVisitor(SeenAtPage& seen, const ViewDocument& document, bool bFail)
        : m_seen(seen), m_document(document), m_bFail(bFail) {}
    void VisitPage(InRepFr&) override {
        See(m_seen, m_document);
        if (m_bFail) throw std::runtime_error("the renderer failed");
    }

private:
    SeenAtPage& m_seen;
    const ViewDocument& m_document;
    bool m_bFail;
};

class SeeingSpreadsheetFactory : public SpreadsheetVisitorFactory {
public:
    SeeingSpreadsheetFactory(SeenAtPage& seen, const ViewDocument& document, bool bFail)
        : m_seen(seen), m_document(document), m_bFail(bFail) {}
    std::unique_ptr<SpreadsheetVisitor> GetExcelRenderingVisitor() override {
        return std::make_unique<SeeingSpreadsheetVisitor>(m_seen, m_document, m_bFail);
    }

private:
    SeenAtPage& m_seen;
    const ViewDocument& m_document;
    bool m_bFail;
};

class SeeingPdfVisitor : public PdfRenderingVisitor {
public:
    SeeingPdfVisitor(SeenAtPage& seen, const ViewDocument& document) : PdfRenderingVisitor(96), m_seen(seen), m_document(document) {}
    void VisitPage(InRepFr&) override { See(m_seen, m_document); }

private:
    SeenAtPage& m_seen;
    const ViewDocument& m_document;
};

class SeeingPdfFactory : public RenderingVisitorFactory {
public:
    SeeingPdfFactory(SeenAtPage& seen, const ViewDocument& document) : m_seen(seen), m_document(document) {}
    std::unique_ptr<PdfVisitor> GetPDFRenderingVisitorDefault() override {
        return std::make_unique<SeeingPdfVisitor>(m_seen, m_document);
    }
    std::unique_ptr<PdfVisitor> GetPDFRenderingVisitor(bool, bool, bool, double, double, double) override {
        return GetPDFRenderingVisitorDefault();
    }

private:
    SeenAtPage& m_seen;
    const ViewDocument& m_document;
};

class PublishRun : public ::testing::Test {
protected:
    PublishRun() {
        m_pPrevious = SetTextInstanceFactory(nullptr);
        InstallInstanceServices();
        m_document.pView = &m_view;
        m_document.SetScreenLayout(TRUE);
    }
    ~PublishRun() override { SetTextInstanceFactory(m_pPrevious); }

    static BOOL DefaultControllerIsBack() { return !IsProcessBusy(); }

    insttest::PlainLayoutServices m_layout;
    insttest::DrawingTextServices m_text;
    insttest::PageTestReport m_report{insttest::PageReportOptions{}};
    zeltest::TempFolder m_folder{"publishrun"};
    FakeView m_view;
    ViewDocument m_document;

private:
    TextInstanceFactory* m_pPrevious = nullptr;
};

TEST_F(PublishRun, ASpreadsheetRunHasPageLayoutTheControllerAndNoDrawingAndPutsThemBack) {
    for (bool bFail : {false, true}) {
        SCOPED_TRACE(bFail ? "a failing run" : "a run");
        m_view.calls.clear();
        m_document.hints.clear();
        SeenAtPage seen;
        SeeingSpreadsheetFactory factory(seen, m_document, bFail);
        XlsxPublisher publisher(m_report.report, m_document, factory);
        CString error;
        EXPECT_EQ(publisher.RenderPages(m_folder.File("run.xlsx"), XlsxPublishOptions{}, error), !bFail);
        ASSERT_GE(seen.nPages, 1);
        EXPECT_EQ(seen.bScreenLayout, FALSE);
        EXPECT_TRUE(seen.bDrawingOff);
        EXPECT_TRUE(seen.bActivity);
        EXPECT_EQ(m_document.IsScreenLayout(), TRUE);
        EXPECT_EQ(m_view.calls, (std::vector<std::string>{"drawing off", "drawing on"}));
        EXPECT_TRUE(DefaultControllerIsBack());
        EXPECT_EQ(m_document.hints, std::vector<int>{kPublishUpdateHint});
    }
    // A view the caller had switched off stays off.
    m_view.bSuppressed = true;
    m_view.calls.clear();
    SeenAtPage seen;
    SeeingSpreadsheetFactory factory(seen, m_document, false);
    XlsxPublisher publisher(m_report.report, m_document, factory);
    CString error;
    EXPECT_TRUE(publisher.RenderPages(m_folder.File("off.xlsx"), XlsxPublishOptions{}, error));
    EXPECT_TRUE(m_view.bSuppressed);
    EXPECT_TRUE(m_view.calls.empty());
}

TEST_F(PublishRun, APdfRunSwitchesTheDrawingOffOnlyForAReportShownInScreenLayout) {
    for (BOOL bScreen : {TRUE, FALSE}) {
        SCOPED_TRACE(bScreen ? "screen layout" : "page layout");
        m_document.SetScreenLayout(bScreen);
        m_view.calls.clear();
        SeenAtPage seen;
        SeeingPdfFactory factory(seen, m_document);
        PdfPublisher publisher(m_report.report, factory, &m_document);
        publisher.Reset();
        CString error;
        ASSERT_TRUE(publisher.Publish(m_folder.File("run.pdf"), PdfPublishOptions{}, error)) << error.GetString();
        ASSERT_GE(seen.nPages, 1);
        EXPECT_EQ(seen.bScreenLayout, FALSE);
        EXPECT_EQ(seen.bDrawingOff, bScreen == TRUE);
        EXPECT_TRUE(seen.bActivity);
        EXPECT_EQ(m_document.IsScreenLayout(), bScreen);
        EXPECT_EQ(m_view.calls, bScreen ? (std::vector<std::string>{"page size", "drawing off", "drawing on"})
                                        : std::vector<std::string>{});
        EXPECT_TRUE(DefaultControllerIsBack());
    }
}

// ---- the wait for the view ----

// Messages a test puts in; the idle calls and the posted quits it records.
class QueuePump : public ZelHeadlessMessagePump {
public:
    BOOL PeekMessage(ZelMsg& msg) override {
        if (queue.empty()) return FALSE;
        msg = queue.front();
        queue.pop_front();
        return TRUE;
    }
    void DispatchMessage(const ZelMsg& msg) override {
        ++nDispatched;
        if (onDispatch) onDispatch(msg);
    }
    BOOL WaitForMessageOrDescriptor(int, int nTimeoutMs) override {
        ++nWaits;
        s_dwNow += static_cast<DWORD>(nTimeoutMs > 0 ? nTimeoutMs : 1);
        return FALSE;
    }
    BOOL OnIdle(LONG lCount) override {
        idle.push_back(lCount);
        return FALSE;
    }
    void PostQuitMessage(int nExitCode) override { quits.push_back(nExitCode); }

    static DWORD Now() { return s_dwNow; }
    static inline DWORD s_dwNow = 0;
    std::deque<ZelMsg> queue;
    std::function<void(const ZelMsg&)> onDispatch;
    int nDispatched = 0;
    int nWaits = 0;
    std::vector<LONG> idle;
    std::vector<int> quits;
};

class RedrawWait : public ::testing::Test {
protected:
    RedrawWait() : m_previousClock(ZelSetTickSource(&QueuePump::Now)) { m_document.pView = &m_view; }
    ~RedrawWait() override { ZelSetTickSource(m_previousClock); }

    static ZelMsg Message(UINT nMessage) {
        ZelMsg msg;
        msg.message = nMessage;
        return msg;
    }

    QueuePump m_pump;
    ZelMessagePumpScope m_pumpScope{&m_pump};
    ZelTickSource m_previousClock;
    FakeView m_view;
    ViewDocument m_document;
};

TEST_F(RedrawWait, EndsWhenTheViewHasDrawn) {
    // The view draws while a paint message is handled.
    m_document.bDrawOnUpdate = false;
    m_pump.queue = {Message(WM_TIMER), Message(WM_PAINT)};
    m_pump.onDispatch = [&](const ZelMsg& msg) {
        if (msg.message == WM_PAINT) m_view.bDrawn = true;
    };
    m_view.bDrawn = true;  // a signal of an earlier update is cleared first
    EXPECT_TRUE(WaitForViewRedraw(&m_document));
    EXPECT_EQ(m_document.hints, std::vector<int>{kPublishUpdateHint});
    EXPECT_EQ(m_pump.nDispatched, 2);
    EXPECT_EQ(m_pump.idle, (std::vector<LONG>{0, 1, 0, 1}));
    EXPECT_FALSE(m_view.bDrawn);
    EXPECT_TRUE(m_pump.quits.empty());
}

TEST_F(RedrawWait, ViewThatNeverDrawsAQuitAndNoViewEndTheWait) {
    // A view that never draws: the wait gives up after its time.
    m_document.bDrawOnUpdate = false;
    const DWORD dwStart = QueuePump::Now();
    EXPECT_FALSE(WaitForViewRedraw(&m_document, 300));
    EXPECT_GE(QueuePump::Now() - dwStart, 300u);
    EXPECT_LE(m_pump.nWaits, 2);

    // A quit message is posted again with exit code 18 and ends the wait.
    m_pump.queue = {Message(WM_QUIT), Message(WM_PAINT)};
    EXPECT_FALSE(WaitForViewRedraw(&m_document, 300));
    EXPECT_EQ(m_pump.quits, std::vector<int>{18});
    EXPECT_EQ(m_pump.queue.size(), 1u);

    // No view: no update, no wait.
    ViewDocument without;
    EXPECT_TRUE(WaitForViewRedraw(&without));
    EXPECT_TRUE(without.hints.empty());
    EXPECT_TRUE(WaitForViewRedraw(nullptr));
}

TEST_F(RedrawWait, AnAutomationRunWaitsForTheViewAlsoWhenItFails) {
    insttest::PlainLayoutServices layout;
    insttest::DrawingTextServices text;
    TextInstanceFactory* pPrevious = SetTextInstanceFactory(nullptr);
    InstallInstanceServices();
    {
        insttest::PageTestReport report{insttest::PageReportOptions{}};
        zeltest::TempFolder folder{"publishwait"};
        SeenAtPage seen;
        SeeingSpreadsheetFactory failing(seen, m_document, true);
        XlsxPublisher publisher(report.report, m_document, failing);
        try {
            publisher.PublishFromAutomation(folder.File("failed.xlsx").c_str());
            ADD_FAILURE() << "a failed run answered";
        } catch (const CatalogAutomationError& error) {
            EXPECT_EQ(error.GetNumber(), static_cast<UINT>(IDS_PUBLISH_FAILED));
        }
        // The run's own update, then the wait's.
        EXPECT_EQ(m_document.hints, (std::vector<int>{kPublishUpdateHint, kPublishUpdateHint}));
        EXPECT_FALSE(m_view.bDrawn);  // the wait cleared the signal it saw

        m_document.hints.clear();
        SeeingPdfFactory pdf(seen, m_document);
        PdfPublisher pdfPublisher(report.report, pdf, &m_document);
        pdfPublisher.Reset();
        EXPECT_TRUE(pdfPublisher.PublishFromAutomation(folder.File("done.pdf").c_str()));
        EXPECT_EQ(m_document.hints, std::vector<int>{kPublishUpdateHint});
    }
    SetTextInstanceFactory(pPrevious);
}

}  // namespace
