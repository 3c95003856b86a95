// A user-class change runs the open reports again under the new class: the
// document template walks them for the catalog session, and a report whose
// query holds rows shows them within the new class's row limit; a snapshot
// keeps its stored rows, and a report that never ran waits for its first run.
#include "SampleCatalogReportTest.h"

#include "ReportTemplate.h"
#include "SampleReport.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/logon/CatalogLogonInfo.h"
#include "query/mediators/ReportQueryMediator.h"

#include <memory>

namespace apptest {
namespace {

class ReapplyUserClassTest : public CatalogSessionTest {
protected:
    void SetUp() override {
        CatalogSessionTest::SetUp();
        if (HasFatalFailure()) return;
        // The session walks the open reports of this template.
        m_pReports = std::make_unique<CZelDocTemplate>(CZelDoc::OpenContext{});
        m_pSession = std::make_unique<CatalogSession>(m_ui, *m_pReports);
        m_context.pSession = m_pSession.get();
        m_context.pUi = &m_docUi;
        m_pReports->SetContext(m_context);
        m_ui.logonAnswers.push_back(Logon("Analyst", kAnalystPassword, true));
        ASSERT_TRUE(m_pSession->OpenCatalogFile(MakeClassCatalog("capped.zmc").c_str(), FALSE, TRUE));
        ASSERT_TRUE(m_pSession->IsDatabaseConnected());
        // The manager sees at most five rows.
        m_pSession->Catalog().GetCatalogAdmin()->FindUserProfile("Manager")->GetGovernor().SetMaxRowsRetrieved(5);
    }
    void TearDown() override {
        m_pReports.reset();
        m_pSession.reset();
        CatalogSessionTest::TearDown();
    }

    // The sample report (a row per region and product line of 2021) in an
    // open document; run when bRun.
    CZelDoc& OpenSampleReport(bool bRun) {
        SampleReport report;
        std::string why;
        EXPECT_TRUE(BuildSampleReport(m_pSession->Catalog(), report, why)) << why;
        auto pDoc = std::make_unique<CZelDoc>();
        EXPECT_TRUE(pDoc->OnNewDocument(m_context));
        pDoc->SetReport(report.pBuilt.release());
        EXPECT_TRUE(AnswerSampleQuery(*pDoc->GetQuery(), {"2021"}, why)) << why;
        if (bRun) {
            EXPECT_EQ(pDoc->RunReportQueries(), 1);
            DWORD dwLast = 0;
            pDoc->GetQueryFrame()->FetchAllRows(dwLast);
        }
        return *m_pReports->AddDocument(std::move(pDoc));
    }
    BOOL ChangeTo(const char* lpszClass, const char* lpszPassword) {
        CatalogLogonInfo request(&m_pSession->Catalog(), nullptr);
        request.SetValues(lpszClass, lpszPassword, nullptr, nullptr);
        return m_pSession->ChangeUserProfile(request, TRUE);
    }

    std::unique_ptr<CZelDocTemplate> m_pReports;
    std::unique_ptr<CatalogSession> m_pSession;
    RecordingReportDocumentUi m_docUi;
    CZelDoc::OpenContext m_context;
};

TEST_F(ReapplyUserClassTest, TheOpenReportsRunAgainWithinTheNewClassesRowLimit) {
    CZelDoc& ran = OpenSampleReport(true);
    CZelDoc& waiting = OpenSampleReport(false);
    const DWORD dwAll = ran.GetQueryFrame()->GetFetchedRowCount();
    ASSERT_GT(dwAll, 5u);

    ASSERT_TRUE(ChangeTo("Manager", kManagerPassword));
    EXPECT_EQ(ran.GetQueryFrame()->GetFetchedRowCount(), 5u);
    // Nothing ran it before: the class applies at its first run.
    EXPECT_FALSE(waiting.GetQuery()->IsExecuted());

    // Back to a class without the limit: every row again.
    ASSERT_TRUE(ChangeTo("Analyst", kAnalystPassword));
    EXPECT_EQ(ran.GetQueryFrame()->GetFetchedRowCount(), dwAll);
}

TEST_F(ReapplyUserClassTest, ARefusedClassChangesNoReport) {
    CZelDoc& ran = OpenSampleReport(true);
    const DWORD dwAll = ran.GetQueryFrame()->GetFetchedRowCount();
    EXPECT_FALSE(ChangeTo("Manager", "not the password"));
    EXPECT_EQ(ran.GetQueryFrame()->GetFetchedRowCount(), dwAll);
    EXPECT_TRUE(ran.GetQuery()->IsExecuted());
}

}  // namespace
}  // namespace apptest
