// The templates that come with the program (written by the build beside
// the test programs, as beside the program): the set of the locale's paper
// is the shared template folder and its list the default template while
// the user has set neither; each template opens as a new report with a
// list for its data frame, a title frame, and its paper's page.
#include "ReportTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "InstalledTemplates.h"
#include "PrefAccessors.h"
#include "PrefFolders.h"
#include "ReportDocument.h"
#include "ReportOpen.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "query/mediators/ReportQueryMediator.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// The locale variables of the paper set for one scope, and put back.
class PaperLocale {
public:
    explicit PaperLocale(const char* lpszLocale) {
        for (const char* lpszName : {"LC_ALL", "LC_PAPER", "LANG"}) {
            const char* lpszValue = std::getenv(lpszName);
            m_saved.push_back(lpszValue != nullptr ? std::optional<std::string>(lpszValue) : std::nullopt);
            unsetenv(lpszName);
        }
        setenv("LANG", lpszLocale, 1);
    }
    ~PaperLocale() {
        const char* names[] = {"LC_ALL", "LC_PAPER", "LANG"};
        for (size_t n = 0; n < m_saved.size(); ++n) {
            if (m_saved[n]) setenv(names[n], m_saved[n]->c_str(), 1);
            else unsetenv(names[n]);
        }
    }
    PaperLocale(const PaperLocale&) = delete;
    PaperLocale& operator=(const PaperLocale&) = delete;

private:
    std::vector<std::optional<std::string>> m_saved;
};

AtTextFr* TitleFrame(AtRepObj& report) {
    CObList frames;
    report.CollectFrames(frames);
    for (POSITION pos = frames.GetHeadPosition(); pos != nullptr;)
        if (auto* pText = dynamic_cast<AtTextFr*>(static_cast<CObject*>(frames.GetNext(pos)));
            pText != nullptr && pText->GetName() == ZelGetString(IDS_TITLE_FRAME_NAME))
            return pText;
    return nullptr;
}

TEST(TemplatePaperTest, TheLocalesPaperPicksTheSet) {
    const struct {
        const char* locale;
        TemplatePaper paper;
    } cases[] = {
        {"en_US.UTF-8", TemplatePaper::Letter}, {"fr_CA.UTF-8", TemplatePaper::Letter},
        {"es_MX", TemplatePaper::Letter},       {"de_DE.UTF-8", TemplatePaper::A4},
        {"en_GB.UTF-8@euro", TemplatePaper::A4}, {"ja_JP", TemplatePaper::A4},
        // Locales this system may not have: their country's paper.
        {"xx_US", TemplatePaper::Letter},       {"xx_FR.UTF-8", TemplatePaper::A4},
        // No country: the program's default paper.
        {"C", TemplatePaper::Letter},           {"C.UTF-8", TemplatePaper::Letter},
        {"POSIX", TemplatePaper::Letter},       {"", TemplatePaper::Letter},
    };
    for (const auto& c : cases) EXPECT_EQ(PaperOfLocale(c.locale), c.paper) << c.locale;
    PaperLocale german("de_DE.UTF-8");
    setenv("LC_PAPER", "en_US.UTF-8", 1);
    EXPECT_EQ(PaperLocaleName(), "en_US.UTF-8") << "LC_PAPER comes before LANG";
    setenv("LC_ALL", "de_AT.UTF-8", 1);
    EXPECT_EQ(PaperLocaleName(), "de_AT.UTF-8") << "LC_ALL comes first";
}

class InstalledTemplatesTest : public ReportSessionTest {};

TEST_F(InstalledTemplatesTest, TheLocalesSetIsTheSharedFolderAndItsListTheDefault) {
    const fs::path templates = fs::path(ZelGetProgramFolder()) / kInstalledTemplatesFolder;
    for (const auto& [locale, folder] : {std::pair{"de_DE.UTF-8", "A4"}, std::pair{"en_US.UTF-8", "Letter"}}) {
        PaperLocale paper(locale);
        EXPECT_EQ(InstalledTemplateFolder(), (templates / folder).string());
        EXPECT_EQ(InstalledDefaultTemplate(), (templates / folder / "Standard" / "List.zmt").string());
        // Neither preference set: the user's folder first, the program's
        // set second; the default template its list.
        PrefSetTemplateDirectory("", FALSE);
        PrefSetSecondTemplateDirectory("", FALSE);
        PrefSetDefaultTemplate("", FALSE);
        EXPECT_EQ(std::string(PrefGetSecondTemplateFolder()), (templates / folder).string());
        EXPECT_NE(std::string(PrefGetTemplateFolder()), (templates / folder).string());
        EXPECT_EQ(std::string(PrefGetDefaultTemplateFile()), InstalledDefaultTemplate());
    }
    // A default the user set stays theirs.
    const std::string own = Folder() + "/own.zmt";
    std::ofstream(own) << "x";
    PrefSetDefaultTemplate(own.c_str(), FALSE);
    EXPECT_EQ(std::string(PrefGetDefaultTemplateFile()), own);
    PrefSetDefaultTemplate("", FALSE);
}

TEST_F(InstalledTemplatesTest, EachTemplateMakesANewReportWithItsDataFrameOnItsPaper) {
    const fs::path templates = fs::path(ZelGetProgramFolder()) / kInstalledTemplatesFolder;
    const struct {
        const char* paper;
        const char* name;
        SIZE page;
    } cases[] = {
        {"Letter", "List", {2159, 2794}}, {"Letter", "Crosstab", {2794, 2159}},
        {"A4", "List", {2100, 2970}},     {"A4", "Crosstab", {2970, 2100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.paper) + "/" + c.name);
        const fs::path path = templates / c.paper / "Standard" / (std::string(c.name) + ".zmt");
        EXPECT_TRUE(IsTemplateFile(path.c_str()));
        CZelDoc doc;
        int nScreen = -1;
        ASSERT_EQ(doc.LoadReportFromTemplate(path.c_str(), nScreen), REPORT_FILE_KIND_TEMPLATE);
        EXPECT_EQ(nScreen, 0) << "a template of pages";
        auto* pReport = dynamic_cast<AtRepFr*>(doc.GetReport());
        ASSERT_NE(pReport, nullptr);
        EXPECT_EQ(pReport->GetPageSize().cx, c.page.cx);
        EXPECT_EQ(pReport->GetPageSize().cy, c.page.cy);
        auto* pList = dynamic_cast<AtListFr*>(pReport->GetDataFrame());
        ASSERT_NE(pList, nullptr);
        EXPECT_EQ(pList->GetColumnCount(), 0);
        // The crosstab's list is named for the wizard to start on a crosstab.
        EXPECT_EQ(pList->GetName() == ZelGetString(IDS_CROSSTAB_FRAME_NAME), std::string(c.name) == "Crosstab");
        EXPECT_NE(TitleFrame(*pReport), nullptr);
        // Its query is the new report's own to fill: no fixed column list.
        ASSERT_NE(doc.GetQueryFrame(), nullptr);
        EXPECT_FALSE(doc.GetQueryFrame()->IsColumnListFixed());
        ASSERT_TRUE(doc.OnNewDocument(m_context));
    }
}

}  // namespace
}  // namespace apptest
