/*
 * Checks how the dialog ends: a commit writes the pending preferences and the deferred writes only
 * if the page accepted, a cancel drops both, and the default template gets a shortcut. The
 * shortcut tests work on real files in the fixture's temporary folder and tell the cases apart by
 * the returned outcome and the recorded message boxes.
 */
#include <filesystem>

#include "PrefsTestSupport.h"
#include "ZelTextIds.h"
#include "dialogs/prefs/model/PrefsCommit.h"

using namespace prefsdlg;

namespace {

TEST_F(PrefsModelTest, APageThatRefusesKeepsEveryChangePending) {
    const long long before = m_prefs.GetNumber(IDS_PREF_SNAP_TO_GRID);
    m_prefs.SetNumber(IDS_PREF_SNAP_TO_GRID, !before, FALSE);
    DeferredWrites writes;
    writes.Add(IDS_KEY_TEMP_DIRECTORY, IDS_SECTION_DIRECTORIES, CString(m_files.Path().c_str()));
    // The third argument says whether the page accepted. With false, neither the store's pending
    // value nor the deferred folder may be written or lost, so that the user can correct the page
    // or cancel.
    EXPECT_FALSE(CommitPreferences(m_prefs, writes, false, CString(m_files.Path().c_str())));
    EXPECT_TRUE(m_prefs.IsPending(IDS_PREF_SNAP_TO_GRID));
    EXPECT_FALSE(writes.IsEmpty());
    EXPECT_EQ(Reread().GetNumber(IDS_PREF_SNAP_TO_GRID), before);
    // Cancel then takes it back.
    CancelPreferences(m_prefs, writes);
    EXPECT_EQ(m_prefs.GetNumber(IDS_PREF_SNAP_TO_GRID), before);
    EXPECT_TRUE(writes.IsEmpty());
}

TEST_F(PrefsModelTest, TheDefaultTemplateGetsOneShortcutInTheBaseFolder) {
    const std::string base = m_files.Path();
    const std::string sheet = m_files.Write("Sales.zmt", "template");
    EXPECT_EQ(CreateTemplateShortcut(CString(base.c_str()), CString(sheet.c_str())), ShortcutOutcome::Made);
    // The link takes the template's name with its extension replaced, Sales.zmt giving Sales.lnk,
    // and points to the full path.
    const std::filesystem::path link = std::filesystem::path(base) / "Sales.lnk";
    ASSERT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), sheet);
    // A second OK with the same template, whatever the letter case.
    const std::string upper = m_files.Write("SALES.zmt", "template");
    // SALES would give SALES.lnk, but the existing Sales.lnk counts as the same name, so no second
    // link is made and no message appears.
    EXPECT_EQ(CreateTemplateShortcut(CString(base.c_str()), CString(upper.c_str())), ShortcutOutcome::AlreadyThere);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PrefsModelTest, NoShortcutForAFileThatIsNoTemplateOrWithoutABaseFolder) {
    const std::string base = m_files.Path();
    const std::string report = m_files.Write("Sales.zmr");
    // The base folder is valid here, so a wrong extension or an empty path is passed over without
    // a message.
    EXPECT_EQ(CreateTemplateShortcut(CString(base.c_str()), CString(report.c_str())), ShortcutOutcome::NotATemplate);
    EXPECT_EQ(CreateTemplateShortcut(CString(base.c_str()), CString()), ShortcutOutcome::NotATemplate);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(base) / "Sales.lnk"));
    EXPECT_TRUE(BoxTexts().empty());
    // The file is still no template, yet the outcome is NoBaseFolder: the base is checked first.
    // Clearing the boxes in each round makes the count of one hold per case.
    for (const char* lpszBase : {"\\", "", "/no/such/base"}) {
        m_boxes.Clear();
        EXPECT_EQ(CreateTemplateShortcut(CString(lpszBase), CString(report.c_str())), ShortcutOutcome::NoBaseFolder) << lpszBase;
        ASSERT_EQ(m_boxes.Boxes().size(), 1u);
        EXPECT_EQ(m_boxes.Boxes()[0].style & MB_ICONMASK, MB_ICONINFORMATION);
    }
}

}  // namespace
