// What the open-report dialog lists of a folder: the decision of the
// catalog filter for each kind of file, and the listing as the type, the
// folder and the filter change.
#include "ReportTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "OpenReportButtons.h"
#include "OpenReportListing.h"
#include "ReportFile.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/model/AtRepFr.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

constexpr DWORD kOpenStamp = 1700000000;
constexpr DWORD kOtherStamp = 1600000000;

void WriteReport(const std::string& path, DWORD dwStamp, bool bTemplate = false, bool bSnapshot = false) {
    ReportFileHeader header;
    header.dwCatalogStamp = dwStamp;
    header.wTemplate = bTemplate ? 1 : 0;
    header.wSnapshot = bSnapshot ? 1 : 0;
    ReportFileContents contents;
    contents.pReport = new AtRepFr(AtRepFr::NewReport{});
    ASSERT_EQ(WriteReportFile(path.c_str(), header, contents), REPORT_FILE_OK);
}

bool AcceptsOpenStamp(DWORD dwStamp) { return dwStamp == kOpenStamp; }

std::vector<std::string> Names(const OpenReportListing& listing) {
    std::vector<std::string> names;
    for (const OpenReportEntry& entry : listing.Entries()) names.push_back(entry.bFolder ? entry.name + "/" : entry.name);
    return names;
}

class OpenReportListingTest : public ReportSessionTest {
protected:
    void SetUp() override {
        ReportSessionTest::SetUp();
        fs::create_directories(Dir());
        const std::string f = Dir() + "/";
        WriteReport(f + "ours.zmr", kOpenStamp);
        WriteReport(f + "theirs.zmr", kOtherStamp);
        WriteReport(f + "their-snapshot.zmr", kOtherStamp, false, true);
        WriteReport(f + "our-snapshot.zmr", kOpenStamp, false, true);
        // A template of the other catalog under the report's extension.
        WriteReport(f + "their-template.zmr", kOtherStamp, true);
        WriteReport(f + "Their.zmt", kOtherStamp, true);
        std::ofstream(f + "damaged.zmr") << "no compound file";
        std::ofstream(f + "notes.txt") << "x";
        std::ofstream(f + "plain.lnk") << "a file of the shortcut's name, no link";
        fs::create_symlink(f + "ours.zmr", f + "to-ours.lnk");
        fs::create_symlink("to-ours.lnk", f + "to-to-ours.lnk");
        fs::create_symlink(f + "theirs.zmr", f + "to-theirs.lnk");
        fs::create_symlink(f + "gone.zmr", f + "broken.lnk");
        fs::create_symlink("loop-b.lnk", f + "loop-a.lnk");
        fs::create_symlink("loop-a.lnk", f + "loop-b.lnk");
        fs::create_directories(f + "Sub");
        fs::create_directories(f + "archive");
        fs::create_directories(f + ".hidden");
        std::ofstream(f + ".hidden.zmr") << "x";
    }
    // The fixture's folder holds the session's own files too.
    std::string Dir() const { return Folder() + "/reports"; }
};

TEST_F(OpenReportListingTest, TheCatalogFilterKeepsTheOpenCatalogsReportsAndWhatItCannotTell) {
    const struct {
        const char* name;
        bool bKept;
    } cases[] = {
        {"ours.zmr", true},
        {"theirs.zmr", false},
        {"our-snapshot.zmr", true},
        {"their-snapshot.zmr", false},
        {"their-template.zmr", false},
        // Only the report extension is checked.
        {"Their.zmt", true},
        {"notes.txt", true},
        // A header that cannot be read stays.
        {"damaged.zmr", true},
        // Shortcuts: judged by the report they lead to, through chains;
        // one that leads nowhere goes, a loop included.
        {"to-ours.lnk", true},
        {"to-to-ours.lnk", true},
        {"to-theirs.lnk", false},
        {"broken.lnk", false},
        {"loop-a.lnk", false},
        {"plain.lnk", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepsUnderCatalogFilter(Dir() + "/" + c.name, AcceptsOpenStamp), c.bKept) << c.name;
    // Without an open catalog no report is accepted.
    EXPECT_FALSE(KeepsUnderCatalogFilter(Dir() + "/ours.zmr", nullptr));
}

TEST_F(OpenReportListingTest, TheListingFollowsTheTypeTheFilterAndTheFolder) {
    // Reports, templates, every file.
    OpenReportListing listing(ZelGetString(IDS_FILTER_REPORTS_AND_TEMPLATES), Dir(), AcceptsOpenStamp, false);
    ASSERT_EQ(listing.Types().size(), 3u);
    EXPECT_TRUE(listing.IsCatalogFilterOffered());
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"archive/", "Sub/", "damaged.zmr", "our-snapshot.zmr",
                                                        "ours.zmr", "their-snapshot.zmr", "their-template.zmr",
                                                        "theirs.zmr", "to-ours.lnk", "to-theirs.lnk",
                                                        "to-to-ours.lnk"}));
    listing.SetCatalogFilter(true);
    EXPECT_TRUE(listing.IsCatalogFilterOn());
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"archive/", "Sub/", "damaged.zmr", "our-snapshot.zmr",
                                                        "ours.zmr", "to-ours.lnk", "to-to-ours.lnk"}));
    // The template type lists every template and turns the filter off.
    listing.SetType(1);
    EXPECT_FALSE(listing.IsCatalogFilterOffered());
    EXPECT_FALSE(listing.IsCatalogFilterOn());
    EXPECT_FALSE(listing.CatalogFilterChoice());
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"archive/", "Sub/", "Their.zmt"}));
    // Back on reports the filter is off until chosen again.
    listing.SetType(0);
    EXPECT_FALSE(listing.IsCatalogFilterOn());
    // A sub-folder, and up again.
    ASSERT_TRUE(listing.GoToFolder("Sub"));
    EXPECT_EQ(fs::path(listing.Folder()), fs::path(Dir()) / "Sub");
    EXPECT_TRUE(listing.Entries().empty());
    EXPECT_FALSE(listing.GoToFolder("nowhere"));
    ASSERT_TRUE(listing.GoUp());
    EXPECT_EQ(fs::path(listing.Folder()), fs::path(Dir()));
    // Without an open catalog the filter is not offered, whatever was kept.
    OpenReportListing closed(ZelGetString(IDS_FILTER_REPORTS_AND_TEMPLATES), Dir(), nullptr, true);
    EXPECT_FALSE(closed.IsCatalogFilterOffered());
    EXPECT_FALSE(closed.IsCatalogFilterOn());
    EXPECT_TRUE(closed.CatalogFilterChoice());
    EXPECT_EQ(closed.Entries().size(), listing.Entries().size());
}

TEST_F(OpenReportListingTest, OkChoosesTheTypedFileGoesIntoATypedFolderAndFindsNothingElse) {
    OpenReportListing listing(ZelGetString(IDS_FILTER_REPORTS_AND_TEMPLATES), Dir(), AcceptsOpenStamp, false);
    EXPECT_EQ(listing.Choose("ours.zmr"), Dir() + "/ours.zmr");
    // The type's extension is tried.
    EXPECT_EQ(listing.Choose("ours"), Dir() + "/ours.zmr");
    EXPECT_EQ(listing.Choose(Dir() + "/theirs"), Dir() + "/theirs.zmr");
    // The shortcut of the name when it leads to a file of the type.
    EXPECT_EQ(listing.Choose("to-ours"), Dir() + "/to-ours.lnk");
    EXPECT_EQ(listing.Choose("missing"), "");
    // A folder typed is gone to, nothing chosen.
    EXPECT_EQ(listing.Choose("archive"), "");
    EXPECT_EQ(fs::path(listing.Folder()), fs::path(Dir()) / "archive");
}

// The base folder lists without the catalog filter; the next folder filters
// again; a lone separator stands for no base folder.
TEST_F(OpenReportListingTest, TheBaseFolderIsListedUnfilteredAndOfferedOnlyElsewhere) {
    const std::string base = Folder() + "/base";
    fs::create_directories(base);
    WriteReport(base + "/shared-theirs.zmr", kOtherStamp);
    OpenReportListing listing(ZelGetString(IDS_FILTER_REPORTS_AND_TEMPLATES), Dir(), AcceptsOpenStamp, true);
    OpenReportButtons buttons(listing, base, {});
    EXPECT_TRUE(buttons.IsBaseFolderButtonEnabled());
    ASSERT_TRUE(buttons.GoToBaseFolder());
    EXPECT_EQ(fs::path(listing.Folder()), fs::path(base));
    EXPECT_EQ(Names(listing), (std::vector<std::string>{"shared-theirs.zmr"}));
    EXPECT_FALSE(buttons.IsBaseFolderButtonEnabled());
    ASSERT_TRUE(listing.GoToFolder(Dir()));
    const std::vector<std::string> filtered = Names(listing);
    EXPECT_EQ(std::count(filtered.begin(), filtered.end(), "theirs.zmr"), 0);
    // Back in the base folder by another way it is filtered.
    ASSERT_TRUE(listing.GoToFolder(base));
    EXPECT_TRUE(listing.Entries().empty());
    for (const char* none : {"/", "", "/no/such/folder"}) {
        OpenReportButtons without(listing, none, {});
        EXPECT_FALSE(without.HasBaseFolder()) << none;
        EXPECT_FALSE(without.IsBaseFolderButtonEnabled()) << none;
        EXPECT_FALSE(without.GoToBaseFolder()) << none;
    }
}

TEST_F(OpenReportListingTest, TheShortcutButtonOffersANewShortcutToTheSelectionsTarget) {
    const std::string base = Folder() + "/base";
    fs::create_directories(base);
    std::ofstream(base + "/THEIRS.LNK") << "x";
    WriteReport(base + "/shared.zmr", kOpenStamp);
    OpenReportListing listing(ZelGetString(IDS_FILTER_REPORTS_AND_TEMPLATES), Dir(), AcceptsOpenStamp, false);
    OpenReportButtons buttons(listing, base, {});
    const struct {
        const char* selected;
        bool bOffered;
        const char* shortcut;  // in the base folder
        std::string target;
    } cases[] = {
        {"ours.zmr", true, "ours.lnk", Dir() + "/ours.zmr"},
        // A shortcut's new shortcut leads to its target, through a chain.
        {"to-to-ours.lnk", true, "ours.lnk", Dir() + "/ours.zmr"},
        // A folder keeps its whole name.
        {"Sub", true, "Sub.lnk", Dir() + "/Sub"},
        // The base folder holds that name already, whatever its case.
        {"theirs.zmr", false, "theirs.lnk", Dir() + "/theirs.zmr"},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        buttons.Select(c.selected);
        EXPECT_EQ(buttons.IsShortcutButtonEnabled(), c.bOffered) << c.selected;
        EXPECT_EQ(buttons.ShortcutFile(), *c.shortcut ? base + "/" + c.shortcut : "") << c.selected;
        EXPECT_EQ(buttons.ShortcutTarget(), c.target) << c.selected;
    }
    // Made once; then the button is off, also for the next dialog.
    buttons.Select("to-ours.lnk");
    ASSERT_TRUE(buttons.AddShortcut());
    EXPECT_FALSE(buttons.IsShortcutButtonEnabled());
    EXPECT_EQ(fs::read_symlink(base + "/ours.lnk"), fs::path(Dir() + "/ours.zmr"));
    OpenReportButtons next(listing, base, {});
    next.Select("ours.zmr");
    EXPECT_FALSE(next.IsShortcutButtonEnabled());
    EXPECT_FALSE(next.AddShortcut());
    // Nothing of the base folder itself.
    ASSERT_TRUE(next.GoToBaseFolder());
    next.Select("shared.zmr");
    EXPECT_FALSE(next.IsShortcutButtonEnabled());
}

TEST_F(OpenReportListingTest, TheTemplatesFolderIsMadeWhenMissingAndAFolderThatCannotBeStaysPut) {
    OpenReportListing listing(ZelGetString(IDS_FILTER_REPORTS_AND_TEMPLATES), Dir(), AcceptsOpenStamp, false);
    OpenReportButtons buttons(listing, "", {});
    const std::string directory = Folder() + "/templates-home";
    ASSERT_TRUE(buttons.GoToTemplatesFolder(directory));
    EXPECT_EQ(fs::path(listing.Folder()), fs::path(directory) / ZelGetString(IDS_TEMPLATES_SUBFOLDER));
    // Below a file no folder can be made.
    ASSERT_TRUE(listing.GoToFolder(Dir()));
    EXPECT_FALSE(buttons.GoToTemplatesFolder(Dir() + "/notes.txt"));
    EXPECT_EQ(fs::path(listing.Folder()), fs::path(Dir()));
}

TEST_F(OpenReportListingTest, TheTemplateButtonAndTheAlternateOpenFollowTheSelectionAndTheType) {
    OpenReportListing listing(ZelGetString(IDS_FILTER_REPORTS_AND_TEMPLATES), Dir(), AcceptsOpenStamp, false);
    const auto acceptsReports = [](const std::string& path) { return path.ends_with(".zmr"); };
    const struct {
        bool bShown, bLocked;
        const char* selected;
        bool bEnabled;
    } templateCases[] = {
        {true, false, "ours.zmr", true},
        {true, false, "to-ours.lnk", true},
        {true, true, "ours.zmr", false},
        {false, false, "ours.zmr", false},
        {true, false, "", false},
        {true, false, "notes.txt", false},
    };
    for (const auto& c : templateCases) {
        OpenReportExtras extras;
        extras.bTemplateButtonShown = c.bShown;
        extras.bTemplateButtonLocked = c.bLocked;
        extras.acceptsTemplate = acceptsReports;
        OpenReportButtons buttons(listing, "", extras);
        buttons.Select(c.selected);
        EXPECT_EQ(buttons.IsTemplateButtonEnabled(), c.bEnabled) << c.selected << c.bShown << c.bLocked;
    }

    OpenReportExtras extras;
    extras.bAlternateOpenAllowed = true;
    OpenReportButtons buttons(listing, "", extras);
    buttons.Select("ours.zmr");
    buttons.SetAlternateOpenChosen(true);
    EXPECT_TRUE(buttons.IsAlternateOpenChosen(Dir() + "/ours.zmr"));
    EXPECT_FALSE(buttons.IsAlternateOpenChosen(""));
    // A template selected, or the template type, takes the box away.
    buttons.Select("Their.zmt");
    EXPECT_FALSE(buttons.IsAlternateOpenOffered());
    EXPECT_FALSE(buttons.AlternateOpenBox());
    listing.SetType(1);
    buttons.Select("");
    EXPECT_FALSE(buttons.IsAlternateOpenOffered());
    listing.SetType(0);
    EXPECT_TRUE(buttons.IsAlternateOpenOffered());
    // Not allowed: never offered.
    OpenReportButtons disallowed(listing, "", {});
    disallowed.Select("ours.zmr");
    disallowed.SetAlternateOpenChosen(true);
    EXPECT_FALSE(disallowed.IsAlternateOpenChosen(Dir() + "/ours.zmr"));
}

}  // namespace
}  // namespace apptest
