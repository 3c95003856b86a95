/*
 * Runs the page models against a real preference store, with no window. The page tests read a page
 * from m_prefs, change it and store it, which leaves the values pending; CommitPreferences then
 * writes them, and Reread opens a fresh store to show what reached the files. The temporary folder
 * and the data formats wait in a DeferredWrites instead, so the same object has to go to the page
 * and to the commit or cancel. The grid size, browse folder and format table tests call plain
 * functions and need no fixture.
 */
#include <filesystem>

#include "PrefsTestSupport.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/prefs/model/FileLocationPrefs.h"
#include "dialogs/prefs/model/FormatPrefs.h"
#include "dialogs/prefs/model/GeneralPrefs.h"
#include "dialogs/prefs/model/PrefsCommit.h"
#include "dialogs/prefs/model/StartupPrefs.h"

using namespace prefsdlg;

namespace {

// Sizes are stored in hundredths of a centimetre. Typed digits are read as units followed by two
// decimals, so "2" in inches is 2.00 x 254 = 508. The result is then held between 3 and 999, which
// is also why no digits at all give 3.
TEST(GridSizeTest, TypedDigitsBecomeTheStoredSizeWithinItsBounds) {
    struct Case {
        const char* digits;
        bool bMetric;
        DWORD nStored;
    };
    const Case cases[] = {
        {"2", true, 200},    // one digit fills the units: 2.00 cm
        {"2", false, 508},   // 2.00 in
        {"25", true, 250},   // two digits: 2.50
        {"001", true, 3},    // 0.01 is below the least size
        {"999", false, 999}, // 9.99 in is 2537 hundredths of a centimetre: the most
        {"", true, 3},
        {"050", true, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridSizeFromDigits(CString(c.digits), c.bMetric), c.nStored) << c.digits << " metric " << c.bMetric;
}

// The way back from the stored size: 508 / 2.54 is 200, and 25 is padded to three digits. The
// upper bound of 999 shows as 393 in inches, so a typed 9.99 in doesn't come back as typed.
TEST(GridSizeTest, TheStoredSizeShowsInTheChosenUnit) {
    EXPECT_STREQ(GridSizeDigits(200, true).GetString(), "200");
    EXPECT_STREQ(GridSizeDigits(508, false).GetString(), "200");
    EXPECT_STREQ(GridSizeDigits(25, true).GetString(), "025");
    EXPECT_STREQ(GridSizeDigits(999, false).GetString(), "393");
}

TEST_F(PrefsModelTest, GeneralPageIsWrittenByOkWithTheApplicationsCopy) {
    GeneralPage page = ReadGeneralPage(m_prefs);
    // The flags are flipped rather than set, so that the checks after the commit can't pass on
    // values that were there from the start.
    page.bSnapToGrid = !page.bSnapToGrid;
    page.bMetric = true;
    page.nGridSize = 200;
    page.bNewReportUsesTemplate = !page.bNewReportUsesTemplate;
    page.bShowLogonDialog = !page.bShowLogonDialog;
    std::optional<bool> copy;
    // The callback hands the template flag to the application as soon as the page is stored,
    // before any commit; the optional tells a call with false from no call.
    StoreGeneralPage(m_prefs, page, {[&](bool b) { copy = b; }, {}});
    EXPECT_TRUE(m_prefs.IsPending(IDS_PREF_GRID_SIZE));
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(*copy, page.bNewReportUsesTemplate);
    // Nothing reaches the files before OK.
    EXPECT_NE(ReadGeneralPage(Reread()).nGridSize, 200u);
    DeferredWrites writes;
    ASSERT_TRUE(CommitPreferences(m_prefs, writes, true, CString(m_files.Path().c_str())));
    const GeneralPage again = ReadGeneralPage(Reread());
    EXPECT_EQ(again.nGridSize, 200u);
    EXPECT_TRUE(again.bMetric);
    EXPECT_EQ(again.bSnapToGrid, page.bSnapToGrid);
    EXPECT_EQ(again.bShowLogonDialog, page.bShowLogonDialog);
}

TEST_F(PrefsModelTest, StartupPageStoresWhatItsRadiosAndEntriesAllow) {
    const std::string macro = m_files.Write("start.mac");
    StartupPage page = ReadStartupPage(m_prefs);
    // The third action with no catalog named opens nothing.
    page.nAction = kStartupCatalog;
    // The empty catalog turns action 2 into 0 on storing, although the page itself still says 2.
    page.catalog = {CString(), false};
    page.bRunFile = true;
    // Marked as modified, the macro's path is made full and looked up. The file was written above,
    // so no warning appears and the mark is cleared.
    page.file = {CString(macro.c_str()), true};
    ASSERT_TRUE(StoreStartupPage(m_prefs, page));
    EXPECT_EQ(m_prefs.GetInt(IDS_PREF_STARTUP_ACTION), kStartupNothing);
    EXPECT_EQ(m_prefs.GetNumber(IDS_PREF_RUN_STARTUP_FILE), 1);
    EXPECT_STREQ(m_prefs.GetText(IDS_PREF_STARTUP_FILE).GetString(), macro.c_str());
    EXPECT_FALSE(page.file.bModified);
    EXPECT_TRUE(BoxTexts().empty());

    // A file checked but left empty counts as none.
    page.file = {CString(), true};
    // bRunFile is still true from the first store. The empty path switches it off, and 0 and an
    // empty text replace the values just checked.
    StoreStartupPage(m_prefs, page);
    EXPECT_EQ(m_prefs.GetNumber(IDS_PREF_RUN_STARTUP_FILE), 0);
    EXPECT_TRUE(m_prefs.GetText(IDS_PREF_STARTUP_FILE).IsEmpty());
}

TEST_F(PrefsModelTest, AStartupPathWithNoFileIsWarnedAboutAndKeptInFull) {
    const std::string missing = m_files.File("gone.zmc");
    StartupPage page = ReadStartupPage(m_prefs);
    page.nAction = kStartupCatalog;
    // The mark is what triggers the lookup: an unmarked catalog would be neither checked nor
    // stored.
    page.catalog = {CString(missing.c_str()), true};
    StoreStartupPage(m_prefs, page);
    EXPECT_EQ(m_prefs.GetInt(IDS_PREF_STARTUP_ACTION), kStartupCatalog);
    EXPECT_STREQ(m_prefs.GetText(IDS_PREF_STARTUP_CATALOG).GetString(), missing.c_str());
    // One box, because the catalog is the one entry marked here; the macro's entry comes unmarked
    // from ReadStartupPage.
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_NE(BoxTexts()[0].find(missing), std::string::npos);
    // The mask leaves just the icon bits, so the buttons in the style don't matter.
    EXPECT_EQ(m_boxes.Boxes()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
}

TEST_F(PrefsModelTest, CancelTakesTheStartupDialogSettingBackToo) {
    const bool before = ReadStartupPage(m_prefs).bShowStartupDialog;
    StartupPage page = ReadStartupPage(m_prefs);
    page.bShowStartupDialog = !before;
    StoreStartupPage(m_prefs, page);
    DeferredWrites writes;
    CancelPreferences(m_prefs, writes);
    // Checked twice: the store in memory must drop the pending value, and a store read afresh must
    // show that nothing was written.
    EXPECT_EQ(ReadStartupPage(m_prefs).bShowStartupDialog, before);
    EXPECT_EQ(ReadStartupPage(Reread()).bShowStartupDialog, before);
}

// Both kinds of separator count. A name without a folder and an empty entry both give the
// fallback.
TEST(BrowseFolderTest, TheEntrysFolderElseTheFallback) {
    EXPECT_STREQ(BrowseStartFolder(CString("/data/cat/a.zmc"), CString("/fb")).GetString(), "/data/cat");
    EXPECT_STREQ(BrowseStartFolder(CString("C:\\CAT\\A.ZMC"), CString("/fb")).GetString(), "C:\\CAT");
    EXPECT_STREQ(BrowseStartFolder(CString("a.zmc"), CString("/fb")).GetString(), "/fb");
    EXPECT_STREQ(BrowseStartFolder(CString(), CString("/fb")).GetString(), "/fb");
}

TEST_F(PrefsModelTest, AModifiedFolderThatIsNotThereKeepsThePage) {
    DeferredWrites writes;
    FileLocationsPage page(m_prefs, writes);
    // An unmodified entry passes whatever it names.
    page.Entries()[0].entry = {CString("/no/such/folder"), false};
    // Accept returns -1 when the page may be left, else the index of the entry that was refused.
    EXPECT_EQ(page.Accept(m_prefs, writes), -1);

    page.Entries()[1].entry = {CString(m_files.Path().c_str()), true};
    page.Entries()[3].entry = {CString("/no/such/templates"), true};
    // Entries are taken in order, so entry 1 is already stored when entry 3 is refused. The
    // refused one keeps its mark and is therefore checked again at the next Accept.
    EXPECT_EQ(page.Accept(m_prefs, writes), 3);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_NE(BoxTexts()[0].find("/no/such/templates"), std::string::npos);
    EXPECT_TRUE(page.Entries()[3].entry.bModified);
    // The valid one before it is stored and no longer marked.
    EXPECT_FALSE(page.Entries()[1].entry.bModified);
    EXPECT_STREQ(m_prefs.GetText(IDS_KEY_REPORT_DIRECTORY).GetString(), m_files.Path().c_str());
}

TEST_F(PrefsModelTest, TheDefaultTemplateMustBeAFileThatIsThere) {
    DeferredWrites writes;
    FileLocationsPage page(m_prefs, writes);
    LocationEntry& location = page.Entries()[kLocationTemplate];
    location.entry = {CString(m_files.File("none.zmt").c_str()), true};
    // The file is missing but its folder exists, so the warning names the file alone; the next
    // attempt fails on the folder and names that instead.
    EXPECT_EQ(page.Accept(m_prefs, writes), static_cast<int>(kLocationTemplate));
    location.entry = {CString("/no/such/folder/none.zmt"), true};
    EXPECT_EQ(page.Accept(m_prefs, writes), static_cast<int>(kLocationTemplate));
    // Both refusals are read together: texts[0] belongs to the first attempt and texts[1] to the
    // second.
    const std::vector<std::string> texts = BoxTexts();
    ASSERT_EQ(texts.size(), 2u);
    // Its folder is there: the file's name; else the folder.
    EXPECT_NE(texts[0].find("none.zmt"), std::string::npos);
    EXPECT_EQ(texts[0].find(m_files.Path()), std::string::npos);
    EXPECT_NE(texts[1].find("/no/such/folder"), std::string::npos);
    EXPECT_EQ(texts[1].find("none.zmt"), std::string::npos);

    const std::string there = m_files.Write("plain.zmt");
    location.entry = {CString(there.c_str()), true};
    EXPECT_EQ(page.Accept(m_prefs, writes), -1);
    EXPECT_STREQ(m_prefs.GetText(IDS_PREF_DEFAULT_TEMPLATE).GetString(), there.c_str());
}

TEST_F(PrefsModelTest, TheTemporaryFolderWaitsForOk) {
    DeferredWrites writes;
    FileLocationsPage page(m_prefs, writes);
    page.Entries()[kLocationTemp].entry = {CString(m_files.Path().c_str()), true};
    ASSERT_EQ(page.Accept(m_prefs, writes), -1);
    // Reads the key itself rather than the page, because the page also shows a change that is
    // still waiting in writes.
    const auto readTemp = [this] {
        return std::string(m_prefs.ReadStringById(IDS_KEY_TEMP_DIRECTORY, "", IDS_SECTION_DIRECTORIES).GetString());
    };
    EXPECT_EQ(readTemp(), "");
    // The page made again shows the change that waits.
    EXPECT_STREQ(FileLocationsPage(m_prefs, writes).Entries()[kLocationTemp].entry.text.GetString(), m_files.Path().c_str());
    CancelPreferences(m_prefs, writes);
    EXPECT_EQ(readTemp(), "");
    // The entry has to be marked again: the accepted one lost its mark and the cancel emptied
    // writes, so a commit now would have nothing to store.
    page.Entries()[kLocationTemp].entry = {CString(m_files.Path().c_str()), true};
    ASSERT_EQ(page.Accept(m_prefs, writes), -1);
    CommitPreferences(m_prefs, writes, true, CString(m_files.Path().c_str()));
    EXPECT_EQ(readTemp(), m_files.Path());
}

TEST_F(PrefsModelTest, DrillThroughPageCopiesItsOptionIntoTheApplication) {
    DrillThroughPage page = ReadDrillThroughPage(m_prefs);
    page.server = CString("reports.example");
    page.path = CString("/cgi-bin/drill");
    page.bOption = true;
    // Starts at -1, which the flag can't produce, so that 1 proves the callback ran.
    int copy = -1;
    StoreDrillThroughPage(m_prefs, page, [&](int n) { copy = n; });
    EXPECT_EQ(copy, 1);
    DeferredWrites writes;
    CommitPreferences(m_prefs, writes, true, CString(m_files.Path().c_str()));
    const DrillThroughPage again = ReadDrillThroughPage(Reread());
    EXPECT_STREQ(again.server.GetString(), "reports.example");
    EXPECT_STREQ(again.path.GetString(), "/cgi-bin/drill");
    EXPECT_TRUE(again.bOption);
}

// Names and kinds are matched by index, so the two lists must have the same length. Index 3 is the
// one kind with a font, and a preference id of 0 means there is none, as for the pattern of kind 6
// or for data types 6 and -1.
TEST(FormatPrefsTest, EveryKindHasANameAndOnlyTextFramesAFont) {
    EXPECT_EQ(ObjectKindNames().size(), ObjectKinds().size());
    ASSERT_EQ(ObjectKinds().size(), 9u);
    for (size_t i = 0; i < ObjectKinds().size(); ++i) EXPECT_EQ(ObjectKinds()[i].bFont, i == 3) << i;
    EXPECT_EQ(ObjectKinds()[6].nPatternPref, 0u);
    EXPECT_EQ(DataFormatPrefOf(1), static_cast<UINT>(IDS_KEY_DATA_FORMAT_KIND1));
    EXPECT_EQ(DataFormatPrefOf(6), 0u);
    EXPECT_EQ(DataFormatPrefOf(-1), 0u);
}

TEST_F(PrefsModelTest, DataFormatsWaitForOkPerDataType) {
    DeferredWrites writes;
    const CString before = DataFormatText(m_prefs, writes, 2);
    StoreDataFormat(writes, 2, CString("yyyy/mm/dd"));
    // Type 7 has no data format: the call is ignored, and its text still reads empty after the
    // commit.
    StoreDataFormat(writes, 7, CString("ignored"));
    EXPECT_STREQ(DataFormatText(m_prefs, writes, 2).GetString(), "yyyy/mm/dd");
    // An empty DeferredWrites shows the text underneath, which the waiting change must not have
    // touched.
    EXPECT_STREQ(DataFormatText(m_prefs, DeferredWrites(), 2).GetString(), before.GetString());
    CommitPreferences(m_prefs, writes, true, CString(m_files.Path().c_str()));
    EXPECT_STREQ(DataFormatText(Reread(), writes, 2).GetString(), "yyyy/mm/dd");
    EXPECT_TRUE(DataFormatText(m_prefs, writes, 7).IsEmpty());
}

}  // namespace
