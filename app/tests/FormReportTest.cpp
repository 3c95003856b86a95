// The sample's grouped form report (one form per region, a form per product
// line of the region inside it) over the sample database with the product's own
// services and no window: in screen layout the region's form and the line's
// form inside it each keep their row in a record navigator without a window
// and show one region and one of its lines; saved as PDF (page layout)
// every region and every line is on the pages.
#include "SampleCatalogReportTest.h"

#include "GdiDC.h"
#include "SampleFormReport.h"
#include "ZelRunProgram.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/FormController.h"
#include "output/instances/InFormFr.h"
#include "output/instances/InTextFr.h"
#include "query/mediators/ReportQueryMediator.h"

#include <memory>
#include <string>
#include <vector>

namespace apptest {
namespace {

class FormReportTest : public SampleCatalogReportTest {
protected:
    // The regions with their product lines, a form for each region.
    std::unique_ptr<CZelDoc> NewFormReport() {
        SampleFormReport built;
        std::string why;
        EXPECT_TRUE(BuildSampleFormReport(m_session->Catalog(), built, why)) << why;
        m_pRegionForm = built.pRegionForm;
        auto pDoc = std::make_unique<CZelDoc>();
        EXPECT_TRUE(pDoc->OnNewDocument(m_context));
        pDoc->SetReport(built.pReport.release());
        return pDoc;
    }
    static void Collect(InRepObj* pInstance, std::vector<InRepObj*>& out) {
        out.push_back(pInstance);
        std::vector<InRepObj*> children;
        pInstance->GetChildArray(children);
        for (InRepObj* pChild : children) Collect(pChild, out);
    }
    static std::string Texts(InRepObj* pPage) {
        std::vector<InRepObj*> all;
        Collect(pPage, all);
        std::string text;
        for (InRepObj* p : all)
            if (auto* pText = dynamic_cast<InTextFr*>(p)) text += std::string(pText->GetText().GetString()) + "\n";
        return text;
    }

    AtFormFr* m_pRegionForm = nullptr;
    std::unique_ptr<CDC> m_dc = CDC::CreateScreenInformation();
};

TEST_F(FormReportTest, InScreenLayoutTheGroupedFormKeepsItsRowInANavigatorWithoutAWindow) {
    std::unique_ptr<CZelDoc> pDoc = NewFormReport();
    pDoc->SetReportLayout(TRUE);
    ASSERT_EQ(pDoc->RunReportQueries(), 1);
    auto& report = static_cast<AtRepFr&>(*pDoc->GetReport());
    std::unique_ptr<InRepObj> pPage(report.FormatPage(m_dc.get(), 0, 0, nullptr));
    ASSERT_NE(pPage, nullptr);

    IFormController* pNavigator = m_pRegionForm->FindFormController();
    ASSERT_NE(pNavigator, nullptr);
    EXPECT_FALSE(pNavigator->HasWindow());
    DWORD dwRow = 99;
    ASSERT_TRUE(pNavigator->GetCurrentRow(dwRow));
    EXPECT_EQ(dwRow, 0u);
    std::vector<InRepObj*> all;
    Collect(pPage.get(), all);
    int nNavigated = 0;
    for (InRepObj* p : all)
        if (auto* pForm = dynamic_cast<InFormFr*>(p); pForm != nullptr && pForm->HasNavigator()) ++nNavigated;
    EXPECT_EQ(nNavigated, 2);
    // The first region with one of its lines, and no other region.
    const std::string text = Texts(pPage.get());
    EXPECT_NE(text.find("Mid West"), std::string::npos) << text;
    EXPECT_EQ(text.find("Pacific"), std::string::npos) << text;
    int nLines = 0;
    for (const char* lpszLine : {"Fasteners", "Hand Tools", "Power Tools", "Safety Gear"})
        nLines += text.find(lpszLine) != std::string::npos ? 1 : 0;
    EXPECT_EQ(nLines, 1) << text;

    // The same page again shows the navigator's row.
    std::unique_ptr<InRepObj> pAgain(report.FormatPage(m_dc.get(), 0, 3, pPage.get()));
    ASSERT_NE(pAgain, nullptr);
    EXPECT_NE(Texts(pAgain.get()).find("Mid West"), std::string::npos);
}

TEST_F(FormReportTest, SavedAsPdfEveryRegionAndLineIsOnThePages) {
    std::unique_ptr<CZelDoc> pDoc = NewFormReport();
    pDoc->SetReportLayout(TRUE);
    const std::string pdf = Folder() + "/regions.pdf";
    ASSERT_TRUE(pDoc->PublishPdf(pdf.c_str(), m_context));
    // Publishing lays the pages out in page layout and gives the screen
    // layout back.
    EXPECT_TRUE(pDoc->GetScreenMode());
    const zeltest::ProgramRun run = zeltest::RunProgram({"/usr/bin/pdftotext", "-layout", pdf, "-"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* lpszRegion : {"Mid West", "North East", "Pacific", "South West"})
        EXPECT_NE(run.out.find(lpszRegion), std::string::npos) << lpszRegion << "\n" << run.out;
    for (const char* lpszLine : {"Fasteners", "Hand Tools", "Power Tools", "Safety Gear"})
        EXPECT_NE(run.out.find(lpszLine), std::string::npos) << lpszLine;
}

}  // namespace
}  // namespace apptest
