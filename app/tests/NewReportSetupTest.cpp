// The set-up of a new report at its first activation: the report wizard or
// the query dialog, the wizard's title in the title frames, and the new
// report closed again when the set-up is abandoned.
#include "ReportTestSupport.h"

#include <deque>
#include <functional>

#include "AtExpr.h"
#include "AtQCol.h"
#include "InstalledTemplates.h"
#include "NewReportSetup.h"
#include "SampleQuery.h"
#include "SampleReport.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "query/mediators/ReportQueryMediator.h"

namespace apptest {
namespace {

class FakeSetupUi : public INewReportSetupUi {
public:
    int RunReportWizard(CZelDoc&, ReportWizardResult& result) override {
        asked.push_back("wizard");
        result.title = wizardTitle;
        return Next();
    }
    int RunQueryDialog(CZelDoc& document) override {
        asked.push_back("query");
        if (onQuery) onQuery(document);
        return Next();
    }
    std::function<void(CZelDoc&)> onQuery;
    void Message(UINT nTextId, UINT) override { asked.push_back("message " + std::to_string(nTextId)); }
    void PostFileClose() override { asked.push_back("close"); }
    bool HasSelection() override { return false; }
    void ApplySumToSelection() override { asked.push_back("sum"); }
    void ClearSelection() override { asked.push_back("clear-selection"); }
    void ClearUndo() override { asked.push_back("clear-undo"); }
    void UpdateViews(int nHint) override { asked.push_back("update " + std::to_string(nHint)); }

    int Next() {
        if (answers.empty()) return IDCANCEL;
        const int n = answers.front();
        answers.pop_front();
        return n;
    }
    std::deque<int> answers;
    std::string wizardTitle;
    std::vector<std::string> asked;
};

class NewReportSetupTest : public ReportSessionTest {
protected:
    // A new empty report (no data frame, no columns).
    void MakeEmptyReport() {
        int nScreen = 1;
        m_doc.LoadReportFromTemplate("", nScreen);
        ASSERT_TRUE(m_doc.OnNewDocument(m_context));
    }
    // The sample's revenue report (its list the data frame) with a text
    // frame named as the title frame in its header.
    void MakeRevenueReport() {
        m_ui.logonAnswers.push_back(Logon("User", ""));
        ASSERT_TRUE(m_session->OpenCatalogFile(m_catalog.c_str(), FALSE, TRUE));
        SampleReport report;
        std::string why;
        ASSERT_TRUE(BuildSampleReport(m_session->Catalog(), report, why)) << why;
        auto* pTitle = new AtTextFr(SIZE{1200, 100}, CString("Untitled"));
        pTitle->SetName(ZelGetString(IDS_TITLE_FRAME_NAME));
        report.pReport->GetHeaderFrame()->AddChild(pTitle, SIZE{10, 10});
        m_pTitle = pTitle;
        // The list is the report's data frame, as the wizard makes it.
        report.pReport->SetDataFrame(report.pList);
        m_doc.SetReport(report.pBuilt.release());
        ASSERT_TRUE(m_doc.OnNewDocument(m_context));
    }

    CZelDoc m_doc;
    FakeSetupUi m_setup;
    AtTextFr* m_pTitle = nullptr;
};

TEST_F(NewReportSetupTest, AReportFromTheShellOrOneSetUpAlreadyAsksNothing) {
    MakeEmptyReport();
    ASSERT_TRUE(m_doc.m_bFirstActivation);
    RunNewReportSetup(m_doc, true, false, m_setup);
    EXPECT_FALSE(m_doc.m_bFirstActivation);
    RunNewReportSetup(m_doc, false, true, m_setup);
    EXPECT_TRUE(m_setup.asked.empty());
}

TEST_F(NewReportSetupTest, WithoutADataFrameTheQueryDialogRunsAndTheReportStays) {
    MakeEmptyReport();
    ASSERT_NE(m_doc.GetQueryFrame(), nullptr);
    // Starting from the default template without a data frame: told first.
    m_setup.answers = {IDOK};
    RunNewReportSetup(m_doc, false, true, m_setup);
    EXPECT_EQ(m_setup.asked, (std::vector<std::string>{"message " + std::to_string(IDS_TEMPLATE_HAS_NO_DATA_FRAME),
                                                       "query"}));
    EXPECT_FALSE(m_doc.m_bFirstActivation);
    // The report got a list for a data frame, empty while the dialog added
    // nothing.
    ASSERT_NE(m_doc.GetReport()->GetDataFrame(), nullptr);
    EXPECT_EQ(m_doc.GetReport()->GetDataFrame()->GetColumnCount(), 0);
}

// A newcomer's first report: the program's own default template has its
// data frame, so the wizard lays the report out and nothing is told.
TEST_F(NewReportSetupTest, TheProgramsDefaultTemplateGoesThroughTheWizard) {
    const std::string path = InstalledDefaultTemplate();
    ASSERT_FALSE(path.empty()) << "the build writes the program's templates beside it";
    int nScreen = 1;
    m_doc.LoadReportFromTemplate(path.c_str(), nScreen);
    ASSERT_TRUE(m_doc.OnNewDocument(m_context));
    m_setup.answers = {IDCANCEL};
    RunNewReportSetup(m_doc, false, true, m_setup);
    EXPECT_EQ(m_setup.asked, (std::vector<std::string>{"wizard", "close"}));
}

TEST_F(NewReportSetupTest, WithoutADataFrameTheQueryDialogsColumnsGoIntoANewListInTheBody) {
    MakeEmptyReport();
    // While the dialog runs the report has a list for its data frame; the
    // column it adds keeps it there.
    AtFrame* pDuring = nullptr;
    m_setup.onQuery = [&](CZelDoc& document) {
        pDuring = document.GetReport()->GetDataFrame();
        if (pDuring == nullptr) return;
        auto* pColumn = new AtQCol(new AtExpr(AtExpr::KindCalculation));
        CObList added;
        added.AddTail(pColumn);
        document.GetQuery()->AddColumn(pColumn, -1, FALSE, FALSE);
        document.GetReport()->AddColumnFrames(added, nullptr, CString(), nullptr, FALSE);
    };
    m_setup.answers = {IDOK};
    RunNewReportSetup(m_doc, false, false, m_setup);
    ASSERT_NE(pDuring, nullptr);
    EXPECT_TRUE(pDuring->IsListFrame());
    EXPECT_EQ(m_doc.GetReport()->GetDataFrame(), pDuring);
    EXPECT_EQ(pDuring->GetColumnCount(), 1);
}

TEST_F(NewReportSetupTest, ATemplatesPlaceholderColumnsLeftOrCancelledCloseTheNewReportWithoutAsking) {
    MakeRevenueReport();
    // The columns a template described, not yet mapped to the catalog.
    m_doc.GetQuery()->FixColumnList();
    ReportQueryMediator* pMediator = m_doc.GetQueryFrame();
    ASSERT_TRUE(pMediator->HasDescribedColumns());
    struct Case {
        BOOL bFixed;
        int nAnswer;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {FALSE, IDOK, {"query", "close"}},                 // still placeholders
        {TRUE, IDCANCEL, {"query", "close"}},              // cancelled on described columns
        {TRUE, IDOK, {"query", "clear-undo"}},             // a template's own fixed list
    };
    for (const Case& c : cases) {
        pMediator->SetColumnListFixed(c.bFixed);
        m_doc.m_bFirstActivation = TRUE;
        m_doc.SetModifiedFlag(TRUE);
        m_setup.asked.clear();
        m_setup.answers = {c.nAnswer};
        RunNewReportSetup(m_doc, false, false, m_setup);
        EXPECT_EQ(m_setup.asked, c.expected) << c.bFixed << " " << c.nAnswer;
        EXPECT_EQ(m_doc.IsModified(), c.expected.back() != "close");
        EXPECT_FALSE(m_doc.m_bFirstActivation);
    }
}

TEST_F(NewReportSetupTest, TheWizardsTitleGoesIntoTheTitleFramesAndACancelledWizardClosesTheReport) {
    MakeRevenueReport();
    ASSERT_NE(m_doc.GetReport()->GetDataFrame(), nullptr);
    m_setup.answers = {REPORT_WIZARD_FINISH};
    m_setup.wizardTitle = "Revenue 2021";
    RunNewReportSetup(m_doc, false, true, m_setup);
    ASSERT_FALSE(m_setup.asked.empty());
    EXPECT_EQ(m_setup.asked.front(), "wizard");
    EXPECT_EQ(std::count(m_setup.asked.begin(), m_setup.asked.end(), "close"), 0)
        << ::testing::PrintToString(m_setup.asked);
    EXPECT_EQ(m_setup.asked.back(), "update 2");
    CString text;
    m_pTitle->CopyLiteralText(text);
    EXPECT_EQ(std::string(text.GetString()), "Revenue 2021");
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_FALSE(m_doc.m_bFirstActivation);

    // The same report new again, the wizard cancelled.
    m_doc.m_bFirstActivation = TRUE;
    m_setup.asked.clear();
    RunNewReportSetup(m_doc, false, true, m_setup);
    EXPECT_EQ(m_setup.asked, (std::vector<std::string>{"wizard", "close"}));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_FALSE(m_doc.m_bFirstActivation);
}

}  // namespace
}  // namespace apptest
