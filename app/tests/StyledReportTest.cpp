// A report whose rows change their look through a conditional format and a
// report style, with the product's own services and no window: saved, the
// report carries the style; opened again where the program's style list
// lacks it (another user's machine), the style joins the list and the
// published first page is the one the desktop's window test publishes
// (the same golden).
#include "SampleCatalogReportTest.h"

#include "ApplicationStyles.h"
#include "PublishedPageGolden.h"
#include "ReportOpen.h"
#include "SampleStyledReport.h"
#include "layout/model/AtRepFr.h"

#include <memory>
#include <string>

namespace apptest {
namespace {

using StyledReportTest = SampleCatalogReportTest;

TEST_F(StyledReportTest, AReportOpenedWhereItsStyleIsMissingBringsItAndPublishesTheSamePage) {
    StyleList& styles = ApplicationStyleList();
    ASSERT_TRUE(FindApplicationStyles()->OfferStyle(SampleLargeOrderStyle()) || styles.Find(SAMPLE_LARGE_STYLE));
    std::unique_ptr<AtRepFr> pBuilt;
    std::string why;
    ASSERT_TRUE(BuildSampleStyledReport(m_session->Catalog(), pBuilt, why)) << why;
    const std::string path = Folder() + "/large-orders.zmr";
    {
        CZelDoc doc;
        ASSERT_TRUE(doc.OnNewDocument(m_context));
        doc.SetReport(pBuilt.release());
        m_docUi.saveWithDataAnswers.push_back(IDNO);
        const CString target(path.c_str());
        ASSERT_TRUE(doc.DoSaveAs(&target, m_context));
        doc.OnCloseDocument();
    }
    // Another machine: the program's list does not hold the style.
    styles.Remove(styles.Find(SAMPLE_LARGE_STYLE));
    StyleList::DeleteFromProfile(SAMPLE_LARGE_STYLE);
    ASSERT_EQ(styles.Find(SAMPLE_LARGE_STYLE), nullptr);

    BOOL bCatalogOpened = FALSE;
    std::unique_ptr<CZelDoc> pDoc = OpenReportFile(path.c_str(), *m_session, TRUE, &bCatalogOpened);
    ASSERT_NE(pDoc, nullptr);
    const ZVStyle* pBrought = styles.Find(SAMPLE_LARGE_STYLE);
    ASSERT_NE(pBrought, nullptr);
    EXPECT_TRUE(pBrought->HasFont() && pBrought->HasPattern());
    const std::string pdf = Folder() + "/large-orders.pdf";
    ASSERT_TRUE(pDoc->PublishPdf(pdf.c_str(), m_context));
    ExpectFirstPageMatchesGolden(pdf, "large-order-lines");
}

}  // namespace
}  // namespace apptest
