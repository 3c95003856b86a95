/*
 * Checks the recent lists, the temporary, template and search folders, and the pure helpers for
 * grid rounding and frame placement. The list tests write raw INI slots, call the function under
 * test and read the raw slots back, so they check the stored format as well as the result. These
 * functions work through the one store that PrefCreate returns, so a changed member outlasts the
 * test, while the fixture gives the files a folder of their own. Folder lookups depend on
 * environment variables and the current folder, which the tests set just before the call.
 */
#include "PrefFolders.h"
#include "PrefRecentLists.h"

#include "PathUtils.h"
#include "PrefStore.h"
#include "UtilTestSupport.h"
#include "ZelProfile.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// The recent lists and folders read and write the INI files of a config
// folder of the test's own.
class PrefRecentFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_CONFIG_HOME", "TEMP", "TMP"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, so that TearDown can unset it again instead of
            // leaving an empty value.
            m_saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
        // Each test starts without catalog slots, whichever file the store uses for the section.
        // Removing a missing file is no error.
        std::filesystem::remove(PrefCreate().GetIniFileForSection(IDS_SECTION_RECENT_CATALOGS).GetString());
    }
    void TearDown() override {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    static void WriteSlot(int nSlot, const char* value) {
        // The section's file is asked from the store, so the raw access and the functions under
        // test meet in the same file. A null value is passed on as nullopt, not as an empty text.
        ASSERT_TRUE(ZelProfileWrite(PrefCreate().GetIniFileForSection(IDS_SECTION_RECENT_CATALOGS),
                                    ZelGetString(IDS_SECTION_RECENT_CATALOGS), "Cat" + std::to_string(nSlot),
                                    value != nullptr ? std::optional<std::string>(value) : std::nullopt));
    }
    static std::string ReadSlot(int nSlot) {
        // A missing slot reads as an empty text, so a search in it simply fails.
        return ZelProfileRead(PrefCreate().GetIniFileForSection(IDS_SECTION_RECENT_CATALOGS),
                              ZelGetString(IDS_SECTION_RECENT_CATALOGS), "Cat" + std::to_string(nSlot))
            .value_or("");
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the next call looks for it.
    static void Touch(const std::filesystem::path& path) { std::ofstream(path) << "x"; }

    TempFolder m_folder;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(PrefRecentFoldersTest, RecordingReplacesTheOwnEntryElseTheOldest) {
    for (int i = 0; i < 10; ++i) {
        // Slot i gets the time 1000 + i, except slot 6 with 1000 - 500 = 500. That puts the oldest
        // entry in the middle, where taking the first or last slot would not find it.
        const std::string value = std::to_string(1000 + (i == 6 ? -500 : i)) + "|/cat/" + std::to_string(i) + "|C";
        WriteSlot(i, value.c_str());
    }
    PrefRecordRecentCatalog("/cat/new", "Sales");
    // The search starts at the first bar and leaves the time in front of it open.
    EXPECT_NE(ReadSlot(6).find("|/cat/new|Sales"), std::string::npos);  // the smallest time
    PrefRecordRecentCatalog("/cat/3", "Admin");                            // own entry, whatever its age
    EXPECT_NE(ReadSlot(3).find("|/cat/3|Admin"), std::string::npos);
    // The lookup gives the new class, so the old entry for this path was replaced and not joined
    // by a second one.
    EXPECT_EQ(PrefFindRecentCatalog("/cat/3"), "Admin");
    EXPECT_EQ(PrefFindRecentCatalog("/cat/none"), "");
    // The same name in other letters is another catalog, with an entry of
    // its own.
    EXPECT_EQ(PrefFindRecentCatalog("/CAT/3"), "");
    PrefRecordRecentCatalog("/CAT/3", "Sales");
    EXPECT_EQ(PrefFindRecentCatalog("/CAT/3"), "Sales");
    EXPECT_EQ(PrefFindRecentCatalog("/cat/3"), "Admin");
}

TEST_F(PrefRecentFoldersTest, AnEmptySlotHidesTheSlotsAfterIt) {
    // Slot 0 is good, slot 1 cannot be read and slot 4 is good again. A lookup stops at slot 1, so
    // "/a" is found and "/b" is not.
    WriteSlot(0, "10|/a|ClassA");
    WriteSlot(1, "not an entry");
    WriteSlot(4, "10|/b|ClassB");
    EXPECT_EQ(PrefFindRecentCatalog("/a"), "ClassA");
    EXPECT_EQ(PrefFindRecentCatalog("/b"), "");
    PrefRecordRecentCatalog("/b", "ClassB2");  // the unreadable slot is written next
    EXPECT_NE(ReadSlot(1).find("|/b|ClassB2"), std::string::npos);
}

TEST_F(PrefRecentFoldersTest, EntryParsing) {
    RecentCatalogEntry entry;
    // An entry needs time, path and class, separated by bars. Two fields are refused, and a fourth
    // is cut off instead of becoming part of the class.
    EXPECT_FALSE(ParseRecentCatalogEntry("12|/only/path", entry));
    ASSERT_TRUE(ParseRecentCatalogEntry("12|/p|Class|extra", entry));
    EXPECT_EQ(entry.nTime, 12);
    EXPECT_EQ(entry.path, "/p");
    EXPECT_EQ(entry.userClass, "Class");
}

TEST_F(PrefRecentFoldersTest, RecentFilesRoundTripInTheirKeyPattern) {
    CStringArray names;
    names.Add("/r/one.zrp");
    names.Add("/r/two.zrp");
    // With 0 as the second argument nothing is stored that a read would find.
    PrefWriteRecentFiles(names, 0);
    CStringArray none;
    PrefReadRecentFiles(none);
    EXPECT_EQ(none.GetSize(), 0);
    PrefWriteRecentFiles(names, 1);
    const std::string key = ZelGetString(IDS_KEY_RECENT_FILE);
    // The key ends in two numbers: the 1 passed to the write and the position of the file counted
    // from 1, so the second file is under "12".
    EXPECT_EQ(ZelProfileRead(PrefCreate().GetIniFileForSection(IDS_SECTION_RECENT_FILES),
                             ZelGetString(IDS_SECTION_RECENT_FILES), key + "12"),
              std::optional<std::string>("/r/two.zrp"));
    CStringArray read;
    PrefReadRecentFiles(read);
    // Stops before read[0] is used on an empty list.
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_EQ(read[0], "/r/one.zrp");
}

TEST_F(PrefRecentFoldersTest, TempNamesAreNumberedUntilFree) {
    const std::filesystem::path temp = std::filesystem::path(m_folder.Path()) / "t";
    std::filesystem::create_directories(temp);
    setenv("TEMP", temp.c_str(), 1);
    // The first name carries no number. The call only looks for a free name and does not make the
    // file, so the test creates the files itself before it asks again.
    EXPECT_EQ(std::string(PrefMakeTempFileName()), (temp / "~zel.tmp").string());
    Touch(temp / "~zel.tmp");
    Touch(temp / "~zel1.tmp");
    // The plain name and number 1 are taken, so the count goes on to 2.
    EXPECT_EQ(std::string(PrefMakeTempFileName()), (temp / "~zel2.tmp").string());

    // With neither variable set, the name is placed in the current folder.
    unsetenv("TEMP");
    unsetenv("TMP");
    CurrentFolderScope here(m_folder.Path());
    EXPECT_EQ(std::filesystem::path(PrefMakeTempFileName().GetString()).parent_path(),
              std::filesystem::current_path());
}

// A missing temporary folder falls back to the current folder; a missing
// template folder to the user's own (never the current folder, which the
// template sheet would make folders in).
TEST_F(PrefRecentFoldersTest, MissingFoldersFallBackToTheCurrentOrTheUsersFolder) {
    // This is the shared store, not a copy, so the replaced texts are seen by the folder functions
    // called below.
    APref& prefs = PrefCreate();
    prefs.ReplaceText(IDS_PREF_SECONDARY_TEMP_DIRECTORY, "/no/such/folder");
    prefs.ReplaceText(IDS_PREF_TEMPLATE_DIRECTORY, "/no/such/folder");
    CurrentFolderScope here(m_folder.Path());
    const CString current = GetCurrentDirectory();
    EXPECT_EQ(PrefGetSecondaryTempFolder(), current);
    EXPECT_EQ(prefs.GetText(IDS_PREF_SECONDARY_TEMP_DIRECTORY), current);  // the member holds it now
    const char* lpszOldData = std::getenv("XDG_DATA_HOME");
    // The text is copied before the variable changes, as setenv may invalidate the pointer. Later
    // the pointer is only compared with null, to choose between restoring and unsetting.
    const std::string oldData = lpszOldData != nullptr ? lpszOldData : "";
    setenv("XDG_DATA_HOME", (std::filesystem::path(m_folder.Path()) / "data").c_str(), 1);
    EXPECT_EQ(std::string(PrefGetTemplateFolder()),
              (std::filesystem::path(m_folder.Path()) / "data" / "zelvorant" / "templates").string());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_folder.Path()) / "data")) << "made only when used";
    if (lpszOldData != nullptr) setenv("XDG_DATA_HOME", oldData.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    // Set again, because a lookup may put its fallback into the member, as the temporary folder
    // above shows, and this part needs a missing folder to start from.
    prefs.ReplaceText(IDS_PREF_TEMPLATE_DIRECTORY, "/no/such/folder");
    // A template folder below the current folder replaces it.
    std::filesystem::create_directories(std::filesystem::path(m_folder.Path()) / ZelGetString(IDS_TEMPLATE_SUBFOLDER));
    EXPECT_EQ(std::string(PrefGetTemplateFolder()),
              (std::filesystem::path(m_folder.Path()) / ZelGetString(IDS_TEMPLATE_SUBFOLDER)).string());
}

TEST_F(PrefRecentFoldersTest, FileSearchFindsTheSearchFolderThenPath) {
    CString missing = "/x/none-such-file.bin";
    // A failed search gives 0 and leaves the caller's path alone.
    EXPECT_EQ(PrefFindFileAlongPaths(missing), 0);
    EXPECT_EQ(missing, "/x/none-such-file.bin");
    CString shell = "C:\\tools\\sh";  // only the file name is searched
    // The folder in front is ignored and "sh" is looked up along the search path, which holds it
    // on a POSIX system. The variable then holds the place found.
    ASSERT_EQ(PrefFindFileAlongPaths(shell), 1);
    EXPECT_TRUE(std::filesystem::exists(shell.GetString()));
}

TEST_F(PrefRecentFoldersTest, GridRounding) {
    struct Case {
        int value, grid, nearest, up;
    };
    // Rounding to the nearest goes up from half the grid, and the half is a whole number: on grid
    // 5 it is 2, so 7 with remainder 2 goes to 10 and 6 with remainder 1 goes to 5. Rounding up
    // leaves multiples alone and moves 11 on grid 10 to 20. Grids of 0 and 1 return the value
    // unchanged.
    const Case cases[] = {
        {0, 10, 0, 0}, {4, 10, 0, 10}, {5, 10, 10, 10}, {10, 10, 10, 10}, {11, 10, 10, 20},
        {7, 5, 10, 10}, {6, 5, 5, 10}, {7, 0, 7, 7},    {7, 1, 7, 7},    {-4, 10, 0, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToGridOf(c.value, c.grid), c.nearest) << c.value << " on " << c.grid;
        EXPECT_EQ(RoundUpToGridOf(c.value, c.grid), c.up) << c.value << " on " << c.grid;
    }
}

TEST_F(PrefRecentFoldersTest, FramePlacementStaysOnTheScreen) {
    struct Case {
        const char* text;
        long x, y, cx, cy;
    };
    // The screen is 800 by 600 with a caption of 19. Fewer than four numbers give all zeros. A
    // position off the screen becomes 0, each axis by itself. A size is cut to the room left: from
    // 100, 50 that is 700 by 550. Two captions are 38, so positions beyond 762 or 562 are too near
    // the edge, as in the last row.
    const Case cases[] = {
        {"", 0, 0, 0, 0},
        {"10, 20, 30", 0, 0, 0, 0},
        {"10, 20, 30, ", 0, 0, 0, 0},
        {"-5, 9000, 800, 600", 0, 0, 800, 600},
        {"100, 50, 900, 700", 100, 50, 700, 550},
        {"790, 590, 100, 100", 0, 0, 100, 100},  // within two captions of the edge
    };
    for (const Case& c : cases) {
        const FramePlacement p = ParseFramePlacement(c.text, 800, 600, 19);
        EXPECT_EQ(p.position.x, c.x) << c.text;
        EXPECT_EQ(p.position.y, c.y) << c.text;
        EXPECT_EQ(p.size.cx, c.cx) << c.text;
        EXPECT_EQ(p.size.cy, c.cy) << c.text;
    }
    // FALSE keeps the new placement in memory only. Text and order are those that
    // ParseFramePlacement reads: position first, then size, with a comma and blank between.
    PrefSetFramePlacement(POINT{10, 20}, SIZE{300, 200}, FALSE);
    EXPECT_EQ(PrefCreate().GetText(IDS_PREF_FRAME_PLACEMENT), "10, 20, 300, 200");
    // Starting at 10, a width of 300 fits into 800 and is returned uncut.
    EXPECT_EQ(PrefGetFramePlacement(800, 600, 19).size.cx, 300);
    // Drops the unsaved placement from the shared store, so no later test meets it.
    PrefCreate().ProcessPending(FALSE);
}

}  // namespace

// A claimed work file exists from the moment its name is handed out, so two
// claims never get one name, even when the first is not written yet.
TEST_F(PrefRecentFoldersTest, ClaimedTempNamesAreMadeAtOnce) {
    const std::filesystem::path temp = std::filesystem::path(m_folder.Path()) / "claims";
    std::filesystem::create_directories(temp);
    const char* lpszOld = std::getenv("TMPDIR");
    // TMPDIR is not among the variables the fixture saves, so this test keeps the old value and
    // puts it back itself.
    const std::string old = lpszOld != nullptr ? lpszOld : "";
    setenv("TMPDIR", temp.c_str(), 1);
    // Nothing is written between the two claims. The second name can only differ because the first
    // claim already left an empty file.
    const CString first = PrefClaimTempFilePath();
    const CString second = PrefClaimTempFilePath();
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::filesystem::exists(first.GetString()));
    EXPECT_TRUE(std::filesystem::exists(second.GetString()));
    EXPECT_EQ(std::filesystem::file_size(first.GetString()), 0u);
    // Discarding removes the file, and with it the claim on the name.
    PrefDiscardClaimedTempFile(first);
    PrefDiscardClaimedTempFile(second);
    EXPECT_FALSE(std::filesystem::exists(first.GetString()));
    // The lowest free name is handed out again, which shows that no counter runs on between
    // claims.
    const CString again = PrefClaimTempFilePath();
    EXPECT_EQ(again, first);  // free again
    PrefDiscardClaimedTempFile(again);
    if (lpszOld != nullptr) setenv("TMPDIR", old.c_str(), 1);
    else unsetenv("TMPDIR");
}
