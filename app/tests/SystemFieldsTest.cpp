// The sample report with a text frame of every system value of the catalog,
// the sign-on and the report's document, saved, opened again from its file
// and published to PDF with no window and the product's own services (no
// test form of the text frames' services): each value the PDF shows is the
// real one, read from the catalog, the database sign-on and the file, and
// the sign-on's password is nowhere in it. On SQLite as the creator and on
// PostgreSQL as a class with its own database user.
#include "SampleCatalogReportTest.h"

#include "AtExpr.h"
#include "output/publish/PdfPublisher.h"
#include "output/publish/PdfRenderingVisitor.h"
#include "output/publish/PublishReport.h"
#include "layout/format/DisplayValueFormat.h"
#include "SampleReport.h"
#include "ZelRunProgram.h"
#include "ZelTextIds.h"
#include "catalog/model/AtMeta.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/TextSystemValues.h"

#include <cstdint>
#include <map>
#include <sstream>
#include <string>

namespace apptest {
namespace {

// Every system value whose source lies outside the layout.
constexpr UINT kKinds[] = {IDS_SYS_CATALOG_PATH,   IDS_SYS_REPORT_PATH,        IDS_SYS_DATABASE_NAME,
                           IDS_SYS_REPORT_CATALOG, IDS_SYS_CATALOG_DESCRIPTION, IDS_SYS_USER_CLASS,
                           IDS_SYS_DATABASE_USER,  IDS_SYS_DATA_TIME,          IDS_SYS_DETAIL_FILTER,
                           IDS_SYS_SUMMARY_FILTER, IDS_SYS_DRILL_FILTER};

class SystemFields : public SampleCatalogReportTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        CatalogSessionTest::SetUp();
        if (HasFatalFailure()) return;
        OpenSampleCatalog(GetParam());
    }

    // The font at 6 points (the point size is the fourth field of its text).
    static AtFont SmallFont(const AtFont& font) {
        std::string text(font.ToText().GetString());
        size_t start = 0;
        for (int n = 0; n < 3; ++n) start = text.find(',', start) + 1;
        text.replace(start, text.find(',', start) - start, " 6");
        AtFont small;
        small.FromText(text.c_str());
        return small;
    }
    // One line per kind in the page header, its value between markers that
    // the PDF's text is read by; a small font keeps long paths on one line.
    static void AddSystemFields(AtRepFr& report) {
        AtFormFr& header = *report.GetHeaderFrame();
        int nTop = header.GetSize().cy;
        for (UINT nKind : kKinds) {
            auto* pText = new AtTextFr(SIZE{report.GetSize().cx, 30}, CString());
            pText->AddSegment(new AtTextTxt(CString("<") + std::to_string(nKind).c_str() + "|"));
            pText->AddSegment(new AtTextSys(nKind));
            pText->AddSegment(new AtTextTxt("|>"));
            pText->SetFont(SmallFont(pText->GetFont()));
            header.AddChild(pText, SIZE{0, nTop});
            nTop += 32;
        }
        header.SetSize(SIZE{header.GetSize().cx, nTop + 10});
    }

    static std::string OneBlank(std::string text) {
        for (size_t at = text.find("  "); at != std::string::npos; at = text.find("  ")) text.erase(at, 1);
        return text;
    }
    static std::string PdfText(const std::string& pdf) {
        const zeltest::ProgramRun run = zeltest::RunProgram({"/usr/bin/pdftotext", "-layout", pdf, "-"});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }
    // The value of each kind in the PDF's text.
    static std::map<UINT, std::string> ShownValues(const std::string& text) {
        std::map<UINT, std::string> values;
        for (UINT nKind : kKinds) {
            const std::string start = "<" + std::to_string(nKind) + "|";
            const size_t at = text.find(start);
            const size_t end = at == std::string::npos ? at : text.find("|>", at);
            if (end != std::string::npos) values[nKind] = text.substr(at + start.size(), end - at - start.size());
        }
        return values;
    }
};

TEST_P(SystemFields, APublishedReportShowsTheValuesOfItsCatalogSignOnAndFile) {
    SampleReport report;
    std::string why;
    ASSERT_TRUE(BuildSampleReport(m_session->Catalog(), report, why)) << why;
    AddSystemFields(*report.pReport);
    const std::string path = Folder() + "/fields.zmr";
    ASSERT_TRUE(SaveAndReopenSampleReport(*m_session, path, report, why)) << why;
    ASSERT_TRUE(AnswerSampleQuery(*report.pQuery, {"2021"}, why)) << why;
    ASSERT_EQ(report.pDocument->RunReportQueries(), 1);
    // The catalog name the report keeps (Report Properties sets it).
    report.pDocument->SetCatalogName("Sales figures");

    const std::string pdf = Folder() + "/fields.pdf";
    BuiltInRenderingVisitorFactory factory;
    PdfPublisher publisher(*report.pReport, factory);
    publisher.Reset();
    CString error;
    ASSERT_TRUE(publisher.Publish(pdf, PdfPublishOptions(), error)) << error.GetString();
    const std::string text = PdfText(pdf);
    const std::map<UINT, std::string> shown = ShownValues(text);

    CatFile& catalog = m_session->Catalog();
    EXPECT_EQ(shown.at(IDS_SYS_CATALOG_PATH), m_catalog);
    EXPECT_EQ(shown.at(IDS_SYS_REPORT_PATH), path);
    EXPECT_EQ(shown.at(IDS_SYS_DATABASE_NAME), std::string(catalog.GetRoot()->GetDatabase()->GetName()));
    EXPECT_EQ(shown.at(IDS_SYS_REPORT_CATALOG), "Sales figures");
    EXPECT_EQ(shown.at(IDS_SYS_CATALOG_DESCRIPTION), std::string(catalog.GetDescription()));
    const bool bPostgres = std::string(GetParam()) == "PostgreSQL";
    EXPECT_EQ(shown.at(IDS_SYS_USER_CLASS), bPostgres ? std::string("Analyst") : std::string(AtCatalogAdmin::CreatorName()));
    // SQLite signs on without a user.
    EXPECT_EQ(shown.at(IDS_SYS_DATABASE_USER), bPostgres ? m_pg.user : std::string());
    if (bPostgres) {
        EXPECT_EQ(text.find(m_pg.password), std::string::npos);
    }
    // The stamp the report's query took when it was made, kept in the file.
    const CTime& created = report.pQuery->GetCreationTime();
    const LONG stamp[2] = {DateInteger(created), TimeInteger(created)};
    CString dataTime;
    SqlValueToText(dataTime, 14, 8, 0, 0, stamp, DisplayValueFormat(4, "General"));
    EXPECT_EQ(shown.at(IDS_SYS_DATA_TIME), std::string(dataTime));
    // The order year's prompt filters the rows; nothing filters the groups
    // and no drill-through led here.
    CString detail;
    report.pQuery->GetDetailFilter()->BuildText(detail, reinterpret_cast<const void*>(std::uintptr_t{1}));
    // (The PDF's text runs blanks together.)
    EXPECT_EQ(shown.at(IDS_SYS_DETAIL_FILTER), OneBlank(std::string(detail)));
    EXPECT_FALSE(shown.at(IDS_SYS_DETAIL_FILTER).empty());
    EXPECT_EQ(shown.at(IDS_SYS_SUMMARY_FILTER), "");
    EXPECT_EQ(shown.at(IDS_SYS_DRILL_FILTER), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, SystemFields, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace apptest
