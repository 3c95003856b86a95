// A report as a print job's pages: whatever layout the window shows and
// whatever layout the page count hands the report back in, the pages are
// formatted in page layout, and the window's layout comes back at the end.
#include "view/PrintReportPages.h"

#include "GdiDC.h"
#include "ZelTextIds.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/PageTestReport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(PrintReportPages, AReportInScreenLayoutPrintsInPageLayoutAfterThePageCount) {
    InstallInstanceServices();
    insttest::PlainLayoutServices services;
    AtRepFr report(AtRepFr::NewReport{});
    report.SetPageSize(SIZE{1000, 800});
    auto* pFooter = new AtTextFr(SIZE{400, 50}, CString());
    pFooter->AddSegment(new AtTextSys(IDS_SYS_PAGE_COUNT));
    report.GetFooterFrame()->AddChild(pFooter, SIZE{0, 0});
    ASSERT_TRUE(report.ShowsPageCount());
    report.SetScreenLayout(TRUE);

    std::unique_ptr<CDC> pDC = CDC::CreateScreenInformation();
    PrintReportPages pages(report, "report");
    // The program's count runs in the document's page-layout scope, which
    // ends by giving the report the document's screen layout again.
    BOOL bCountedInScreen = TRUE;
    pages.SetPageCounter([&](CDC&) {
        report.SetScreenLayout(FALSE);
        bCountedInScreen = report.IsScreenLayout();
        report.SetScreenLayout(TRUE);
        return WORD{3};
    });
    pages.BeginPrinting(*pDC);
    EXPECT_FALSE(bCountedInScreen);
    EXPECT_FALSE(report.IsScreenLayout());
    pages.EndPrinting();
    EXPECT_TRUE(report.IsScreenLayout());
}

}  // namespace
