// Choosing a new report: the File-New sheet or the preferences, and the open
// catalog whose user class must be allowed to create reports.
#include "SessionTestSupport.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "NewReportChoice.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtGovernor.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"

namespace apptest {
namespace {

// Plays the user's side of ChooseNewReport: every call is recorded for the test to check, the
// sheet gives a prepared answer, and the catalog command runs whatever the test put in
// openCatalog.
class FakeNewReportUi : public INewReportUi {
public:
    // The same answer comes back on each call until a test replaces it. A test that sets none gets
    // the default FileNewSheetAnswer, which the sheet test relies on as a cancelled sheet.
    FileNewSheetAnswer RunFileNewSheet(const FileNewSheetRequest& request) override {
        sheets.push_back(request);
        return sheetAnswer;
    }
    void Message(UINT nTextId, UINT nStyle) override { messages.push_back({nTextId, nStyle}); }
    void RunCatalogOpen() override {
        char buffer[PATH_MAX];
        // The current folder is noted before openCatalog runs, so it is the folder the caller
        // chose for the command. It stays empty if getcwd fails.
        folderAtOpen = getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
        ++nCatalogOpens;
        // Without a function set, the command is counted but opens nothing, like a user who
        // cancels it.
        if (openCatalog) openCatalog();
    }

    FileNewSheetAnswer sheetAnswer;
    std::function<void()> openCatalog;
    std::vector<FileNewSheetRequest> sheets;
    std::vector<std::pair<UINT, UINT>> messages;
    std::string folderAtOpen;
    int nCatalogOpens = 0;
};

class NewReportChoiceTest : public CatalogSessionTest {
protected:
    // The class catalog with Analyst refused new reports.
    std::string MakeRefusingCatalog() {
        // The right is changed in the file itself, which is saved and closed before a test uses
        // it, so the session later reads the refusal from disk.
        const std::string path = MakeClassCatalog("refusing.zmc");
        CatFile file;
        // EXPECT and not ASSERT, because the ASSERT macros can only be used in functions that
        // return void.
        EXPECT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
        {
            // The scope refers to file, so the inner block ends it before file is closed.
            OpenCatalogScope inUse(&file);
            // Only Analyst is refused. Manager keeps the right, which lets a test try both classes
            // on one catalog.
            file.GetCatalogAdmin()->FindUserProfile("Analyst")->GetGovernor().SetCanCreateNewReports(FALSE);
            EXPECT_TRUE(file.Save());
        }
        file.Close();
        return path;
    }
    // The Catalog Open command opens path under the class.
    void OpenOnCommand(const std::string& path, const char* lpszClass, const char* lpszPassword) {
        // Runs long after this method has returned, so path is captured by value. The class and
        // password are captured as bare pointers and must outlive the fixture's use of them; the
        // callers pass literals and constants.
        m_newUi.openCatalog = [this, path, lpszClass, lpszPassword] {
            // Queued only when the command runs, so a test in which it never runs leaves no logon
            // answer behind.
            m_ui.logonAnswers.push_back(Logon(lpszClass, lpszPassword));
            m_session->OpenCatalogFile(path.c_str(), FALSE, TRUE);
        };
    }
    static std::string CurrentFolder() {
        char buffer[PATH_MAX];
        return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
    }
    // The common starting point: no File-New sheet, and the test's folder as the catalog folder.
    // Tests change single fields on their own copy.
    NewReportSettings WithoutSheet() const {
        NewReportSettings settings;
        settings.bAskForTemplate = false;
        settings.catalogFolder = Folder();
        return settings;
    }

    FakeNewReportUi m_newUi;
};

TEST_F(NewReportChoiceTest, AClassThatMayNotCreateReportsIsToldAndTheCatalogOpenedForItCloses) {
    const std::string path = MakeRefusingCatalog();
    const std::string before = CurrentFolder();
    OpenOnCommand(path, "Analyst", kAnalystPassword);
    NewReportPlan plan;
    EXPECT_FALSE(ChooseNewReport(WithoutSheet(), *m_session, m_newUi, plan));
    ASSERT_EQ(m_newUi.messages.size(), 1u);
    EXPECT_EQ(m_newUi.messages[0].first, static_cast<UINT>(IDS_REPORT_CLASS_CANNOT_CREATE));
    EXPECT_EQ(m_newUi.messages[0].second, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_FALSE(m_session->IsCatalogOpen());
    // The command ran in the catalog folder; the folder came back.
    EXPECT_EQ(std::filesystem::canonical(m_newUi.folderAtOpen), std::filesystem::canonical(Folder()));
    EXPECT_EQ(CurrentFolder(), before);
}

TEST_F(NewReportChoiceTest, TheRightIsCheckedAlsoOnACatalogAlreadyOpenWhichStaysOpen) {
    const std::string path = MakeRefusingCatalog();
    m_ui.logonAnswers.push_back(Logon("Analyst", kAnalystPassword));
    // The test opens the catalog itself, before ChooseNewReport is called. That is why a refusal
    // must leave it open, unlike in the test above.
    ASSERT_TRUE(m_session->OpenCatalogFile(path.c_str(), FALSE, TRUE));
    EXPECT_FALSE(MayCreateNewReports(*m_session));
    NewReportPlan plan;
    EXPECT_FALSE(ChooseNewReport(WithoutSheet(), *m_session, m_newUi, plan));
    ASSERT_EQ(m_newUi.messages.size(), 1u);
    EXPECT_EQ(m_newUi.messages[0].first, static_cast<UINT>(IDS_REPORT_CLASS_CANNOT_CREATE));
    EXPECT_EQ(m_newUi.nCatalogOpens, 0);
    EXPECT_TRUE(m_session->IsCatalogOpen());
    // Another class of the same catalog may.
    m_session->CloseCatalog(TRUE);
    // Removes the refusal given to Analyst, so that an empty list below speaks for Manager alone.
    m_newUi.messages.clear();
    OpenOnCommand(path, "Manager", kManagerPassword);
    EXPECT_TRUE(ChooseNewReport(WithoutSheet(), *m_session, m_newUi, plan));
    EXPECT_TRUE(m_newUi.messages.empty());
    EXPECT_TRUE(m_session->IsCatalogOpen());
}

TEST_F(NewReportChoiceTest, NoCatalogAfterTheOpenCommandMakesNoReportAndSaysNothingMore) {
    NewReportPlan plan;
    // openCatalog is not set here, so the command runs and the session still has no catalog
    // afterwards.
    EXPECT_FALSE(ChooseNewReport(WithoutSheet(), *m_session, m_newUi, plan));
    EXPECT_EQ(m_newUi.nCatalogOpens, 1);
    EXPECT_TRUE(m_newUi.messages.empty());
    NewReportSettings restricted = WithoutSheet();
    restricted.bRestrictedMode = true;
    EXPECT_FALSE(ChooseNewReport(restricted, *m_session, m_newUi, plan));
    // Still one, from the first call: in restricted mode the choice fails without running the open
    // command at all.
    EXPECT_EQ(m_newUi.nCatalogOpens, 1);
}

TEST_F(NewReportChoiceTest, TheSheetChoosesTheTemplateTheWizardModeAndWhetherACatalogIsNeeded) {
    const std::string path = CopySample("sample.zmc");
    // Only prepared here. The three calls below share one session, and the count of opens shows
    // which of them needed the catalog.
    OpenOnCommand(path, "User", "");
    NewReportSettings settings = WithoutSheet();
    settings.bAskForTemplate = true;
    settings.defaultTemplate = Folder() + "/default.zmt";
    const std::string chosen = Folder() + "/chosen.zmt";
    NewReportPlan plan;
    // Cancelled: nothing, and no catalog asked for.
    EXPECT_FALSE(ChooseNewReport(settings, *m_session, m_newUi, plan));
    ASSERT_EQ(m_newUi.sheets.size(), 1u);
    EXPECT_EQ(m_newUi.sheets[0].title, ZelGetString(IDS_FILE_NEW_TITLE));
    // The sheet starts on the default template from the settings, though that file was never
    // written.
    EXPECT_EQ(m_newUi.sheets[0].templatePath, settings.defaultTemplate);
    EXPECT_EQ(m_newUi.nCatalogOpens, 0);
    // The layout-only option needs no catalog.
    m_newUi.sheetAnswer = FileNewSheetAnswer{IDOK, false, chosen, 1};
    ASSERT_TRUE(ChooseNewReport(settings, *m_session, m_newUi, plan));
    // The path and option come from the sheet's answer, here chosen and 1, and replace the default
    // template.
    EXPECT_EQ(plan.templatePath, chosen);
    EXPECT_EQ(plan.nOption, 1);
    EXPECT_FALSE(plan.bWizardMode);
    EXPECT_EQ(m_newUi.nCatalogOpens, 0);
    // The wizard's end button with the report option opens the catalog.
    m_newUi.sheetAnswer = FileNewSheetAnswer{FILE_NEW_WIZARD_END, true, "", 0};
    ASSERT_TRUE(ChooseNewReport(settings, *m_session, m_newUi, plan));
    EXPECT_TRUE(plan.templatePath.empty());
    EXPECT_TRUE(plan.bWizardMode);
    // The count was zero until now, so this call is the one that opened the catalog.
    EXPECT_EQ(m_newUi.nCatalogOpens, 1);
    EXPECT_TRUE(m_session->IsCatalogOpen());
}

TEST_F(NewReportChoiceTest, WithoutTheSheetTheDefaultTemplateIsKeptAsThePreferencesSay) {
    const std::string path = CopySample("sample.zmc");
    m_ui.logonAnswers.push_back(Logon("User", ""));
    // Opened up front so that no case depends on the open command and only the template rules
    // differ.
    ASSERT_TRUE(m_session->OpenCatalogFile(path.c_str(), FALSE, TRUE));
    const std::string existing = Folder() + "/there.zmt";
    // A single letter is no real template, yet the path is kept in the first case, so the choice
    // goes by the file being there and not by its content.
    std::ofstream(existing) << "x";
    const std::string missing = Folder() + "/missing.zmt";
    struct Case {
        bool bUsesTemplate, bShellNew;
        std::string defaultTemplate, expected;
    };
    const Case cases[] = {
        {false, false, existing, existing},  // there, asked by the user
        {false, false, missing, ""},         // not there
        {false, true, existing, ""},         // from the shell
        {true, true, missing, missing},      // the preference keeps it whatever
    };
    // In the last case the request comes from the shell and the file is missing, and either would
    // empty the path in the cases before; bUsesTemplate outweighs both.
    for (const Case& c : cases) {
        NewReportSettings settings = WithoutSheet();
        settings.bUsesTemplate = c.bUsesTemplate;
        settings.bShellNewRequest = c.bShellNew;
        settings.defaultTemplate = c.defaultTemplate;
        NewReportPlan plan;
        ASSERT_TRUE(ChooseNewReport(settings, *m_session, m_newUi, plan));
        EXPECT_EQ(plan.templatePath, c.expected) << c.defaultTemplate << " " << c.bUsesTemplate << c.bShellNew;
        EXPECT_EQ(plan.bWizardMode, c.bUsesTemplate);
    }
    // Covers all four calls: with bAskForTemplate false the sheet is never shown.
    EXPECT_TRUE(m_newUi.sheets.empty());
}

}  // namespace
}  // namespace apptest
