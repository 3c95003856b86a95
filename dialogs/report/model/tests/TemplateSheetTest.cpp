// The template sheet without windows, over folders of its own: the pages the
// template folders give, the base folder's blank entry and default, the
// shortcuts it makes, and the wizard button's rule.
#include "dialogs/report/model/TemplateSheet.h"

#include "ZelTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Builds a template sheet over real files in a temporary folder and checks which pages, items and
// enabled buttons result. Each test writes its files, adjusts the settings and only then
// constructs the sheet, because the sheet gets its folders, default and mode through its
// constructor. What the sheet tells its surroundings goes to a recording host, whose lists and
// counter the tests compare afterwards. A test activates a page before it reads that page's items
// or selection.
class RecordingSheetHost : public ITemplateSheetHost {
public:
    // Judges by the extension alone, so the one-letter files the tests write count as templates
    // while notes.txt and readme.txt do not.
    bool IsUsableTemplate(const std::string& path) override { return fs::path(path).extension() == ".zmt"; }
    // Keeps every call in order; the tests compare the whole list, so a repeated or extra call
    // fails them as well as a wrong path.
    void SetDefaultTemplate(const std::string& path) override { defaults.push_back(path); }
    void FolderNotCreated(const std::string& folder) override { missing.push_back(folder); }
    void BaseFolderMissing() override { ++baseMissing; }

    std::vector<std::string> defaults;
    std::vector<std::string> missing;
    int baseMissing = 0;
};

class TemplateSheetTest : public ::testing::Test {
protected:
    // Leaves the default template and the second template folder unset. Both folders exist when a
    // test body starts, so a test of a missing base folder has to remove it first.
    void SetUp() override {
        ASSERT_TRUE(folder.Ok());
        settings.templateFolder = folder.File("templates");
        settings.baseFolder = folder.File("base");
        fs::create_directories(settings.templateFolder);
        fs::create_directories(settings.baseFolder);
    }
    // Takes a path relative to the temporary folder and makes its parent folders first. The result
    // is compared with the paths the sheet gives.
    std::string Make(const std::string& relative) {
        const fs::path path = fs::path(folder.Path()) / relative;
        fs::create_directories(path.parent_path());
        return folder.Write(relative, "x");
    }
    // Keeps the page order, so a comparison checks the sorting too.
    static std::vector<std::string> Captions(const TemplateSheet& sheet) {
        std::vector<std::string> captions;
        for (const TemplatePage& page : sheet.Pages()) captions.push_back(page.caption);
        return captions;
    }
    static std::vector<std::string> Names(const TemplatePage& page) {
        std::vector<std::string> names;
        for (const TemplateItem& item : page.items) names.push_back(item.name);
        return names;
    }

    // The sheets are locals of the test bodies, so they are gone before the folder, settings and
    // host they were built on.
    zeltest::TempFolder folder{"zel-template-sheet"};
    TemplateSheetSettings settings;
    RecordingSheetHost host;
};

}  // namespace

TEST_F(TemplateSheetTest, PagesComeFromSubfoldersThatHoldTemplatesOnceForFoldersDifferingInCase) {
    Make("templates/Sales/monthly.zmt");
    Make("templates/Sales/notes.txt");
    Make("templates/Other/readme.txt");  // no template: no page
    Make("templates/Finance/ledger.zmt");
    // The same path in capitals: Sales and Finance would appear twice if the two folders were not
    // recognised as one without regard to case.
    settings.secondTemplateFolder = settings.templateFolder;
    for (char& c : settings.secondTemplateFolder) c = static_cast<char>(toupper(c));
    settings.defaultTemplate = folder.File("templates/Sales/monthly.zmt");
    TemplateSheet sheet(settings, host);
    // The base page first (a default is set), then the subfolders by name.
    EXPECT_EQ(Captions(sheet), (std::vector<std::string>{"Templates", "Finance", "Sales"}));
    EXPECT_TRUE(sheet.Pages()[0].bBase);
    // The default kept elsewhere got its shortcut in the base folder, once.
    EXPECT_TRUE(sheet.HasShortcut("monthly"));
    // A second sheet over the same settings meets the shortcut the first one made and must not add
    // another.
    TemplateSheet again(settings, host);
    EXPECT_TRUE(again.HasShortcut("monthly"));
    int nShortcuts = 0;
    // Shortcuts are symbolic links on disk, so counting links counts shortcuts.
    for (const auto& entry : fs::directory_iterator(settings.baseFolder)) nShortcuts += entry.is_symlink() ? 1 : 0;
    EXPECT_EQ(nShortcuts, 1);
    EXPECT_TRUE(host.missing.empty());
    EXPECT_EQ(host.baseMissing, 0);
}

TEST_F(TemplateSheetTest, WithoutADefaultAnEmptyBaseFolderOffersOnlyTheBlankEntryWhichGivesNoPath) {
    TemplateSheet sheet(settings, host);
    ASSERT_EQ(sheet.Pages().size(), 1u);
    sheet.ActivatePage(0);
    const TemplatePage& page = sheet.Pages()[0];
    ASSERT_EQ(page.items.size(), 1u);
    EXPECT_TRUE(page.items[0].bBlank);
    EXPECT_EQ(page.nSelected, 0);
    // OK with an empty path means the blank report. An empty path with OK disabled means that
    // nothing is chosen, as after Deselect.
    EXPECT_TRUE(sheet.IsOkEnabled());
    EXPECT_TRUE(sheet.GetTemplatePath().empty());
    // The blank entry is no template to make the default, nor to add.
    EXPECT_FALSE(sheet.IsMakeDefaultEnabled());
    EXPECT_FALSE(sheet.IsAddToBaseEnabled());
    EXPECT_FALSE(sheet.IsWizardEnabled());
}

TEST_F(TemplateSheetTest, MakingASharedTemplateTheDefaultMakesOneShortcutAndTheBasePageListsIt) {
    const std::string shared = Make("templates/Sales/monthly.zmt");
    Make("templates/Sales/weekly.zmt");
    Make("base/mine.zmt");
    // A default already inside the base folder gets no shortcut: the page lists "mine" once.
    settings.defaultTemplate = folder.File("base/mine.zmt");
    TemplateSheet sheet(settings, host);
    ASSERT_EQ(Captions(sheet), (std::vector<std::string>{"Templates", "Sales"}));
    sheet.ActivatePage(0);
    // "Normal" is the blank entry and comes before the sorted files, so on the base page the first
    // file has index 1.
    EXPECT_EQ(Names(sheet.Pages()[0]), (std::vector<std::string>{"Normal", "mine"}));
    EXPECT_EQ(sheet.Pages()[0].nSelected, 1);  // the default

    sheet.ActivatePage(1);
    // A subfolder page has no blank entry, so index 0 is already the first file by name, monthly
    // before weekly.
    sheet.Select(1, 0);
    EXPECT_EQ(sheet.GetTemplatePath(), shared);
    EXPECT_TRUE(sheet.IsAddToBaseEnabled());
    ASSERT_TRUE(sheet.MakeDefault(1));
    // The host is given the shared template's own path, not that of the new shortcut.
    EXPECT_EQ(host.defaults, (std::vector<std::string>{shared}));
    EXPECT_FALSE(sheet.IsMakeDefaultEnabled());
    // Add is no longer offered: the shortcut is there.
    sheet.Select(1, 0);
    EXPECT_FALSE(sheet.IsAddToBaseEnabled());
    // AddToBase refuses by itself too, and does not rely on the button being disabled.
    EXPECT_FALSE(sheet.AddToBase(1));

    // Back on the base page: the new shortcut is listed and chosen, and
    // leads to the shared template.
    sheet.ActivatePage(0);
    // Taken after the page is activated again, since that is when the new shortcut shows up in the
    // list.
    const TemplatePage& base = sheet.Pages()[0];
    EXPECT_EQ(Names(base), (std::vector<std::string>{"Normal", "mine", "monthly"}));
    ASSERT_EQ(base.nSelected, 2);
    EXPECT_EQ(base.items[2].nKind, TEMPLATE_ITEM_SHORTCUT);
    // A chosen shortcut gives its target with links resolved, hence the canonical path here where
    // the direct choice above compares with the plain one.
    EXPECT_EQ(sheet.GetTemplatePath(), fs::canonical(shared).string());
    EXPECT_EQ(sheet.GetChosenKind(), TEMPLATE_ITEM_SHORTCUT);
}

TEST_F(TemplateSheetTest, AddToBaseMakesAShortcutOnlyForAnExistingTemplateAndOnlyOnce) {
    const std::string weekly = Make("templates/Sales/weekly.zmt");
    TemplateSheet sheet(settings, host);
    // No default: the base page offers the blank report all the same.
    ASSERT_EQ(Captions(sheet), (std::vector<std::string>{"Templates", "Sales"}));
    sheet.ActivatePage(1);
    // Without a default, a subfolder page starts with no selection, and -1 stands for that.
    EXPECT_EQ(sheet.Pages()[1].nSelected, -1);
    EXPECT_FALSE(sheet.IsOkEnabled());
    sheet.Select(1, 0);
    ASSERT_TRUE(sheet.IsAddToBaseEnabled());
    EXPECT_TRUE(sheet.AddToBase(1));
    EXPECT_TRUE(sheet.HasShortcut("weekly"));
    // The shortcut takes the template's name with .lnk in place of .zmt. Resolving both sides
    // proves that it leads to the template.
    EXPECT_EQ(fs::canonical(fs::path(settings.baseFolder) / "weekly.lnk"), fs::canonical(weekly));
    EXPECT_FALSE(sheet.AddToBase(1));
    // Deselected, nothing is chosen.
    sheet.Deselect(1);
    EXPECT_TRUE(sheet.GetTemplatePath().empty());
    EXPECT_FALSE(sheet.IsOkEnabled());
}

TEST_F(TemplateSheetTest, ADanglingShortcutIsNotListedAndTheBaseFolderNeverBecomesASubfolderPage) {
    // Puts the base folder below the template folder. It holds a template, so it would earn a page
    // of its own, "Personal", if it were not left out.
    settings.baseFolder = folder.File("templates/Personal");
    fs::create_directories(settings.baseFolder);
    Make("templates/Personal/kept.zmt");
    // The link can be made although its target never exists.
    fs::create_symlink(folder.File("gone.zmt"), folder.File("templates/Personal/gone.lnk"));
    settings.defaultTemplate = folder.File("templates/Personal/kept.zmt");
    TemplateSheet sheet(settings, host);
    ASSERT_EQ(Captions(sheet), (std::vector<std::string>{"Templates"}));
    sheet.ActivatePage(0);
    EXPECT_EQ(Names(sheet.Pages()[0]), (std::vector<std::string>{"Normal", "kept"}));
}

TEST_F(TemplateSheetTest, InApplyModeOrWhenTheTemplateItselfIsOpenedTheWizardStaysOff) {
    Make("templates/Sales/weekly.zmt");
    for (int nMode : {TEMPLATE_SHEET_NEW, TEMPLATE_SHEET_APPLY}) {
        settings.nMode = nMode;
        // The mode goes in with the settings, so each mode needs a new sheet.
        TemplateSheet sheet(settings, host);
        sheet.ActivatePage(1);
        sheet.Select(1, 0);
        EXPECT_EQ(sheet.IsWizardEnabled(), nMode == TEMPLATE_SHEET_NEW);
        sheet.SetEditTemplate(true);
        EXPECT_FALSE(sheet.IsWizardEnabled());
        // Clearing the flag brings the wizard back for a new report only; in apply mode it stays
        // off whatever the flag says.
        sheet.SetEditTemplate(false);
        EXPECT_EQ(sheet.IsWizardEnabled(), nMode == TEMPLATE_SHEET_NEW);
    }
}

TEST_F(TemplateSheetTest, DeletingTheDefaultOnTheBasePageDropsItAndChoosesTheBlankEntry) {
    Make("base/mine.zmt");
    Make("base/other.zmt");
    settings.defaultTemplate = folder.File("base/mine.zmt");
    TemplateSheet sheet(settings, host);
    sheet.ActivatePage(0);
    ASSERT_EQ(Names(sheet.Pages()[0]), (std::vector<std::string>{"Normal", "mine", "other"}));
    // The file is removed before the sheet is told: FileDeleted reports a deletion already done,
    // by the name shown and without extension.
    fs::remove(folder.File("base/mine.zmt"));
    sheet.FileDeleted(0, "mine");
    // Dropping the default hands the host the base folder's path, not an empty string.
    EXPECT_EQ(host.defaults, (std::vector<std::string>{settings.baseFolder}));
    EXPECT_TRUE(sheet.DefaultName().empty());
    EXPECT_EQ(Names(sheet.Pages()[0]), (std::vector<std::string>{"Normal", "other"}));
    // "other" moves up to index 1, where "mine" was, yet the choice goes to the blank entry and
    // not to that neighbour.
    EXPECT_EQ(sheet.Pages()[0].nSelected, 0);
    EXPECT_TRUE(sheet.GetTemplatePath().empty());
}

TEST_F(TemplateSheetTest, AFolderThatCannotBeMadeIsToldAndAMissingBaseFolderIsMadeAndTold) {
    fs::remove_all(settings.baseFolder);
    Make("blocker");
    settings.secondTemplateFolder = folder.File("blocker/sub");  // below a file: cannot be made
    Make("templates/Sales/weekly.zmt");
    TemplateSheet sheet(settings, host);
    EXPECT_EQ(host.baseMissing, 1);
    EXPECT_TRUE(fs::is_directory(settings.baseFolder));
    // The base folder is absent from this list because it could be made; its absence is told
    // through the separate call only.
    EXPECT_EQ(host.missing, (std::vector<std::string>{settings.secondTemplateFolder}));
    // The second folder's failure does not cost the first folder its pages.
    EXPECT_EQ(Captions(sheet), (std::vector<std::string>{"Templates", "Sales"}));
}
