/*
 * Checks the preference store against its own table of rows: what each row loads from missing
 * files, how it is stored, and what OK and Cancel do with an edit. Helpers work out a row's
 * default and a fitting new value from its type and rule bits, so a new row is tested without new
 * code. Most tests create separate APref objects that share nothing but the INI files, so a value
 * seen in the second has passed through a file. Raw file access beside the store shows when a key
 * is written and when an edit only waits in memory. Smaller tests cover preferences stored as
 * lists, the raw profile calls and the accessors of the shared store.
 */
#include "PrefStore.h"

#include "PrefAccessors.h"

#include "UtilTestSupport.h"
#include "ZelProduct.h"
#include "ZelProfile.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// Every test gets its own config folder (so both INI files start missing)
// and no TEMP variable.
class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a folder of its own the test would run on other INI files, so a failure here
        // stops it before its body.
        ASSERT_TRUE(m_folder.Ok());
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        if (previous != nullptr) m_previousConfig = previous;
        setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
        const char* temp = std::getenv("TEMP");
        if (temp != nullptr) m_previousTemp = temp;
        // TEMP can fill the secondary temporary folder during a load, which would upset the
        // comparison with the table's default.
        unsetenv("TEMP");
    }
    void TearDown() override {
        if (m_previousConfig) setenv("XDG_CONFIG_HOME", m_previousConfig->c_str(), 1);
        if (m_previousTemp) setenv("TEMP", m_previousTemp->c_str(), 1);
    }

    // The text of a key in the file of its section; nullopt when missing.
    static std::optional<std::string> FileValue(const APref& prefs, UINT nId, UINT nSection) {
        // The file depends on the section, so it is asked from the store. Section and key are then
        // looked up as texts by their ids.
        return ZelProfileRead(prefs.GetIniFileForSection(nSection), ZelGetString(nSection), ZelGetString(nId));
    }
    static void WriteFile(const APref& prefs, UINT nId, UINT nSection, const char* lpszText) {
        // Writes past the store: its members and pending marks do not learn of the change.
        ASSERT_TRUE(ZelProfileWrite(prefs.GetIniFileForSection(nSection), ZelGetString(nSection), ZelGetString(nId),
                                    std::string(lpszText)));
    }

    TempFolder m_folder;
    std::optional<std::string> m_previousConfig;
    std::optional<std::string> m_previousTemp;
};

bool IsNumeric(const PrefRow& row) {
    // Decides whether a row is compared by number or by text. Character rows count as text here,
    // although the store can also return their character code.
    return row.type == PrefType::Int || row.type == PrefType::Flag || row.type == PrefType::U16 ||
           row.type == PrefType::NumberText;
}

// The rules are bits, and either of these two keeps a row from being written. Such rows cannot
// make the trip through a file.
bool IsStored(const PrefRow& row) { return (row.rules & (PrefRule::LoadOnly | PrefRule::NoStore)) == 0; }

// The value a row loads from missing files.
long long ExpectedDefaultNumber(const PrefRow& row) {
    // Rules come before types, since these rows do not load the default in their table entry.
    if (row.rules & PrefRule::ThresholdRule) return 66;
    if (row.rules & PrefRule::DoubleRule) return 150000;  // the default text "-1" is negative
    if (row.type == PrefType::NumberText) {
        // Text that is no number gives 0, just as a stored 0 does, so ZeroReplaced puts the same
        // default in place of both. A missing default text counts as empty.
        const long long n = std::atoll(row.lpszDefault != nullptr ? row.lpszDefault : "");
        return n == 0 && (row.rules & PrefRule::ZeroReplaced) ? row.nDefault : n;
    }
    // Flags are held as 0 or 1, whatever nonzero number the table gives.
    if (row.type == PrefType::Flag) return row.nDefault != 0 ? 1 : 0;
    return row.nDefault;
}

// A value that differs from the row's default and survives its load rules.
void SetEdited(APref& prefs, const PrefRow& row, BOOL bWriteNow, int nVariant = 0) {
    // nVariant picks a second value, different from the first, for tests that edit the same row
    // twice.
    switch (row.type) {
        case PrefType::Flag:
            // With a default of 0, variant 0 gives 1 and variant 1 gives 0; with a default of 1 it
            // is the other way round. So variant 1 is the default again.
            prefs.SetNumber(row.nId, (ExpectedDefaultNumber(row) == 0) != (nVariant != 0) ? 1 : 0, bWriteNow);
            return;
        case PrefType::Int:
            // Only 0 and 1 survive the load of this row, so the variant itself is the value. It
            // may equal what was loaded.
            if (row.rules & PrefRule::MetricRule) {
                prefs.SetNumber(row.nId, nVariant, bWriteNow);
                return;
            }
            // The startup action falls back to 0 outside its range, so 2 and 1 are used in place
            // of 42 and 43.
            prefs.SetNumber(row.nId, (row.rules & PrefRule::StartupRule) ? 2 - nVariant : 42 + nVariant, bWriteNow);
            return;
        case PrefType::U16:
        case PrefType::NumberText:
            prefs.SetNumber(row.nId, 7 + nVariant, bWriteNow);
            return;
        case PrefType::Char:
            prefs.SetText(row.nId, nVariant != 0 ? "%" : "#", bWriteNow);
            return;
        case PrefType::Text:
            prefs.SetText(row.nId, nVariant != 0 ? "other text" : "edited text", bWriteNow);
            return;
        case PrefType::File:
        case PrefType::Folder:
            // Absolute paths, because a relative one is completed on loading and would not come
            // back as written.
            prefs.SetText(row.nId, nVariant != 0 ? "/tmp/zel-other" : "/tmp/zel-edited", bWriteNow);
            return;
    }
}

void ExpectSame(const APref& a, const APref& b, const PrefRow& row) {
    if (IsNumeric(row)) EXPECT_EQ(a.GetNumber(row.nId), b.GetNumber(row.nId)) << row.nId;
    else EXPECT_EQ(std::string(a.GetText(row.nId)), std::string(b.GetText(row.nId))) << row.nId;
}

}  // namespace

TEST_F(PrefStoreTest, SectionsResolveToTheirFileAndUnknownOnesToTheProductIni) {
    APref prefs;
    // Id 0 and an id that belongs to no section both fall back to the product file, so a caller
    // always gets a path.
    EXPECT_EQ(std::string(prefs.GetIniFileForSection(0)), ZelGetProductIniPath());
    EXPECT_EQ(std::string(prefs.GetIniFileForSection(12345)), ZelGetProductIniPath());
    EXPECT_EQ(std::string(prefs.GetIniFileForSection(IDS_SECTION_MACROS)), ZelGetProductIniPath());
    EXPECT_EQ(std::string(prefs.GetIniFileForSection(IDS_SECTION_INSTALLATION)), ZelGetProductIniPath());
    EXPECT_EQ(std::string(prefs.GetIniFileForSection(IDS_SECTION_OPTIONS)), ZelGetProgramsIniPath());
    EXPECT_EQ(std::string(prefs.GetIniFileForSection(IDS_SECTION_QUERY)), ZelGetProgramsIniPath());
}

TEST_F(PrefStoreTest, EveryPreferenceLoadsItsDefaultFromMissingFiles) {
    APref prefs;
    prefs.Reload();
    for (const PrefRow* row = PrefTableBegin(); row != PrefTableEnd(); ++row) {
        // This row has no single default in the table to compare with, so either permitted value
        // passes.
        if (row->rules & PrefRule::MetricRule) {
            EXPECT_TRUE(prefs.GetNumber(row->nId) == 0 || prefs.GetNumber(row->nId) == 1);
        } else if (IsNumeric(*row)) {
            EXPECT_EQ(prefs.GetNumber(row->nId), ExpectedDefaultNumber(*row)) << row->nId;
        } else {
            // A default given by text id comes before the literal one, and a missing literal means
            // an empty text.
            CString expected = row->nDefaultTextId != 0 ? CString(ZelGetString(row->nDefaultTextId))
                                                        : CString(row->lpszDefault ? row->lpszDefault : "");
            // A character row keeps just the first character of its default. Rows with EmptyIsZero
            // are compared uncut.
            if (row->type == PrefType::Char && (row->rules & PrefRule::EmptyIsZero) == 0) expected = expected.Left(1);
            // A file default that is not empty is made absolute.
            if (row->type == PrefType::File && !expected.IsEmpty()) continue;
            EXPECT_EQ(std::string(prefs.GetText(row->nId)), std::string(expected)) << row->nId;
        }
        // Loading is no edit: a mark left here would make a later OK write defaults into the file.
        EXPECT_FALSE(prefs.IsPending(row->nId)) << row->nId;
    }
    // The list-query flag of new list queries starts on.
    EXPECT_EQ(prefs.GetNumber(IDS_KEY_NEW_LIST_QUERY_FLAG), 1);
}

TEST_F(PrefStoreTest, EveryStoredPreferenceRoundTrips) {
    APref writer;
    writer.Reload();
    for (const PrefRow* row = PrefTableBegin(); row != PrefTableEnd(); ++row) {
        // All rows are written before the reader loads any, so two rows that shared a key would
        // overwrite each other and show up below.
        if (IsStored(*row)) SetEdited(writer, *row, TRUE);
    }
    APref reader;
    reader.Reload();
    for (const PrefRow* row = PrefTableBegin(); row != PrefTableEnd(); ++row) {
        if (IsStored(*row)) ExpectSame(writer, reader, *row);
    }
}

TEST_F(PrefStoreTest, OkWritesAndCancelReloadsExactlyTheEditedPreferences) {
    for (const PrefRow* row = PrefTableBegin(); row != PrefTableEnd(); ++row) {
        // Rows that never wait for OK have nothing that OK or Cancel could act on.
        if (!IsStored(*row) || (row->rules & PrefRule::NoPending)) continue;
        // Both files start missing for each row, so a key found later was written in this round.
        std::filesystem::remove(ZelGetProductIniPath());
        std::filesystem::remove(ZelGetProgramsIniPath());
        APref prefs;
        prefs.Reload();

        // OK: the edited preference reaches its file, nothing else is written.
        SetEdited(prefs, *row, FALSE);
        EXPECT_TRUE(prefs.IsPending(row->nId)) << row->nId;
        // These two kinds of rows store a value as soon as their key is found missing. Their key
        // is there before OK, so the check for its absence is left out.
        const bool bWrittenByLoad = (row->rules & (PrefRule::MetricRule | PrefRule::ThresholdRule)) != 0;
        if (!bWrittenByLoad) {
            EXPECT_FALSE(FileValue(prefs, row->nId, row->nSection).has_value()) << row->nId;
        }
        prefs.ProcessPending(TRUE);
        EXPECT_FALSE(prefs.IsPending(row->nId));
        EXPECT_TRUE(FileValue(prefs, row->nId, row->nSection).has_value()) << row->nId;
        // A new store proves that the value is in the file and not just in the members of prefs.
        APref reread;
        reread.Reload();
        ExpectSame(prefs, reread, *row);
        // Only the edited key was written (Reload itself writes the two
        // preferences that a missing key decides at once).
        for (const PrefRow* other = PrefTableBegin(); other != PrefTableEnd(); ++other) {
            if (other == row || (other->rules & (PrefRule::MetricRule | PrefRule::ThresholdRule))) continue;
            EXPECT_FALSE(FileValue(prefs, other->nId, other->nSection).has_value()) << row->nId << " " << other->nId;
        }

        // Cancel: the edit goes, the stored value comes back.
        const APref saved = prefs;
        // The second variant differs from the value just stored, so an edit that Cancel failed to
        // undo would be noticed.
        SetEdited(prefs, *row, FALSE, 1);
        prefs.ProcessPending(FALSE);
        EXPECT_FALSE(prefs.IsPending(row->nId));
        ExpectSame(prefs, saved, *row);
    }
}

TEST_F(PrefStoreTest, CancelLeavesPreferencesThatWereNotEditedAsTheyAreInMemory) {
    APref prefs;
    prefs.Reload();
    // This edit is what Cancel has to work on; its key is not in the file, so the reload gives its
    // default 0.
    prefs.SetNumber(IDS_KEY_NEW_QUERY_OPTION_B, 1, FALSE);
    // Changed behind the store's back: not edited, so Cancel does not reload it.
    WriteFile(prefs, IDS_PREF_SNAP_TO_GRID, IDS_SECTION_OPTIONS, "0");
    // Only marked rows are read again. The edited one returns to 0, while the grid flag keeps its
    // loaded 1 although the file now says 0.
    prefs.ProcessPending(FALSE);
    EXPECT_EQ(prefs.GetNumber(IDS_KEY_NEW_QUERY_OPTION_B), 0);
    EXPECT_EQ(prefs.GetNumber(IDS_PREF_SNAP_TO_GRID), 1);
}

TEST_F(PrefStoreTest, WriteNowLeavesTheMarkAndRowlessIdsDoNothing) {
    APref prefs;
    prefs.Reload();
    prefs.SetNumber(IDS_PREF_SNAP_TO_GRID, 0, FALSE);
    // Writing at once stores the value but does not clear the mark set by the line before;
    // ProcessPending does that.
    prefs.SetNumber(IDS_PREF_SNAP_TO_GRID, 0, TRUE);
    EXPECT_TRUE(prefs.IsPending(IDS_PREF_SNAP_TO_GRID));
    // The status-bar and tool-bar flags never wait for OK.
    prefs.SetNumber(IDS_PREF_SHOW_STATUS_BAR, 0, FALSE);
    EXPECT_FALSE(prefs.IsPending(IDS_PREF_SHOW_STATUS_BAR));
    // The flag is neither marked nor written, so with FALSE it changes in memory alone.
    EXPECT_FALSE(FileValue(prefs, IDS_PREF_SHOW_STATUS_BAR, IDS_SECTION_OPTIONS).has_value());

    for (UINT nId : {37001u, 37002u, 37004u}) {
        // Both directions are tried on ids without a row. They must pass without effect, and the
        // number of such an id reads as 0.
        prefs.Exchange(nId, TRUE);
        prefs.Exchange(nId, FALSE);
        EXPECT_EQ(prefs.GetNumber(nId), 0);
    }
    EXPECT_FALSE(ZelProfileRead(ZelGetProgramsIniPath().c_str(), ZelGetString(IDS_SECTION_OPTIONS),
                                ZelGetString(IDS_KEY_AM_TEXT)));
}

TEST_F(PrefStoreTest, RecentCommandsAreNeverPending) {
    APref prefs;
    prefs.SetRecentCommands({1, 2, 3}, FALSE);
    // Marks the preferences for OK or Cancel, but the recent commands take no mark even here.
    prefs.SetAllPending(1);
    EXPECT_FALSE(prefs.IsPending(APref::kRecentCommandsId));
    WriteFile(prefs, IDS_PREF_RECENT_COMMANDS, IDS_SECTION_RECENT_COMMANDS, "9,8");
    prefs.ProcessPending(FALSE);
    // Cancel passes over the list: it still starts with 1 from memory, not with 9 from the file.
    EXPECT_EQ(prefs.GetRecentCommands()[0], 1u);
    prefs.SetRecentCommands({4, 5}, TRUE);
    // The list is written at full length, ten numbers with zeros behind the two that were set, so
    // older entries do not remain in the file.
    EXPECT_EQ(FileValue(prefs, IDS_PREF_RECENT_COMMANDS, IDS_SECTION_RECENT_COMMANDS), "4,5,0,0,0,0,0,0,0,0");
}

TEST_F(PrefStoreTest, RecentCommandsLoad) {
    struct Case {
        const char* lpszText;
        std::array<DWORD, APref::kRecentCommandCount> expected;
    };
    // Missing numbers load as 0, so three values leave seven zeros. Text without a number gives an
    // empty list, and numbers behind the tenth are dropped.
    const Case cases[] = {
        {"5,6,7", {5, 6, 7}},
        {"NO ENTRY", {}},
        {"1,2,3,4,5,6,7,8,9,10,11,12", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        APref prefs;
        WriteFile(prefs, IDS_PREF_RECENT_COMMANDS, IDS_SECTION_RECENT_COMMANDS, c.lpszText);
        prefs.LoadRecentCommands();
        EXPECT_EQ(prefs.GetRecentCommands(), c.expected) << c.lpszText;
    }
    // With the file gone the load must give the same empty list as a text without numbers.
    std::filesystem::remove(ZelGetProgramsIniPath());
    APref missing;
    missing.LoadRecentCommands();
    EXPECT_EQ(missing.GetRecentCommands(), (std::array<DWORD, APref::kRecentCommandCount>{}));
}

// Stored texts and what they load as, for the rows with rules of their own.
TEST_F(PrefStoreTest, LoadRules) {
    struct Case {
        UINT nId;
        UINT nSection;
        const char* lpszStored;
        long long nLoaded;
    };
    // Startup actions out of range become 0. Metric units are limited to 0 and 1, while the
    // catalog option takes only 1 as on. Where zero is replaced, "0" and "abc" both give 256. A
    // negative memory option gives 150000, one that is too large stops at 4294967295, and a
    // fraction is cut off. Sixteen-bit values wrap: 65537 - 65536 = 1 and 65636 - 65536 = 100.
    const Case cases[] = {
        {IDS_PREF_STARTUP_ACTION, IDS_SECTION_OPTIONS, "7", 0},
        {IDS_PREF_STARTUP_ACTION, IDS_SECTION_OPTIONS, "2", 2},
        {IDS_PREF_METRIC_UNITS, IDS_SECTION_OPTIONS, "5", 1},
        {IDS_PREF_METRIC_UNITS, IDS_SECTION_OPTIONS, "-3", 0},
        {IDS_KEY_CATALOG_EDIT_OPTION, IDS_SECTION_OPTIONS, "2", 0},
        {IDS_KEY_CATALOG_EDIT_OPTION, IDS_SECTION_OPTIONS, "1", 1},
        {IDS_PREF_SNAP_TO_GRID, IDS_SECTION_OPTIONS, "-4", 1},
        {IDS_KEY_TEXT_BLOB_LIMIT, IDS_SECTION_QUERY, "0", 256},
        {IDS_KEY_TEXT_BLOB_LIMIT, IDS_SECTION_QUERY, "abc", 256},
        {IDS_KEY_TEXT_BLOB_LIMIT, IDS_SECTION_QUERY, "300", 300},
        {IDS_PREF_RESULT_MEMORY_BUDGET, IDS_SECTION_QUERY, "x", 2048000},
        {IDS_PREF_RESULT_MEMORY_OPTION_D, IDS_SECTION_QUERY, "-7", 150000},
        {IDS_PREF_RESULT_MEMORY_OPTION_D, IDS_SECTION_QUERY, "99999999999", 4294967295LL},
        {IDS_PREF_RESULT_MEMORY_OPTION_D, IDS_SECTION_QUERY, "1234.9", 1234},
        {IDS_KEY_ROWS_PER_FETCH, IDS_SECTION_QUERY, "65537", 1},
        {IDS_PREF_SQL_LOG_STATEMENTS, IDS_SECTION_SQL_LOG, "", 0},
        {IDS_KEY_MAX_PICKLIST_VALUES, IDS_SECTION_OPTIONS, "65636", 100},
    };
    for (const Case& c : cases) {
        APref prefs;
        WriteFile(prefs, c.nId, c.nSection, c.lpszStored);
        // FALSE loads this one row from its file. A full Reload would also touch the others.
        prefs.Exchange(c.nId, FALSE);
        EXPECT_EQ(prefs.GetNumber(c.nId), c.nLoaded) << c.nId << " " << c.lpszStored;
    }
    APref yes;
    CString on(ZelGetString(IDS_SQL_LOG_ON));
    // The word for "on" is written in capitals to show that case does not matter when it is read.
    on.MakeUpper();
    WriteFile(yes, IDS_PREF_SQL_LOG_STATEMENTS, IDS_SECTION_SQL_LOG, on);
    yes.Exchange(IDS_PREF_SQL_LOG_STATEMENTS, FALSE);
    EXPECT_EQ(yes.GetNumber(IDS_PREF_SQL_LOG_STATEMENTS), 1);
}

TEST_F(PrefStoreTest, LoadsThatWriteAtOnce) {
    APref prefs;
    // The key is missing, so the load settles on 66 and stores it at once, without a pending mark
    // or OK.
    prefs.Exchange(IDS_KEY_COMPACTION_THRESHOLD, FALSE);
    EXPECT_EQ(prefs.GetNumber(IDS_KEY_COMPACTION_THRESHOLD), 66);
    EXPECT_EQ(FileValue(prefs, IDS_KEY_COMPACTION_THRESHOLD, IDS_SECTION_OPTIONS), "66");
    prefs.Exchange(IDS_PREF_METRIC_UNITS, FALSE);
    EXPECT_TRUE(FileValue(prefs, IDS_PREF_METRIC_UNITS, IDS_SECTION_OPTIONS).has_value());
}

TEST_F(PrefStoreTest, SettersApplyTheirRules) {
    APref prefs;
    // The rule works before the value is written, so the file never holds the invalid 5.
    prefs.SetNumber(IDS_PREF_STARTUP_ACTION, 5, TRUE);
    EXPECT_EQ(FileValue(prefs, IDS_PREF_STARTUP_ACTION, IDS_SECTION_OPTIONS), "0");
    // Setting takes any nonzero number as on and stores 1. Loading is stricter: a stored 2 reads
    // as 0.
    prefs.SetNumber(IDS_KEY_CATALOG_EDIT_OPTION, 9, TRUE);
    EXPECT_EQ(FileValue(prefs, IDS_KEY_CATALOG_EDIT_OPTION, IDS_SECTION_OPTIONS), "1");
    prefs.SetNumber(IDS_PREF_SHOW_LOGON_DIALOG, 0x101, TRUE);
    EXPECT_EQ(FileValue(prefs, IDS_PREF_SHOW_LOGON_DIALOG, IDS_SECTION_OPTIONS), "1");
    // The number is stored as unsigned 32 bits, so -1 becomes 4294967295.
    prefs.SetNumber(IDS_PREF_GOVERNOR_LIMIT_A, -1, TRUE);
    EXPECT_EQ(FileValue(prefs, IDS_PREF_GOVERNOR_LIMIT_A, IDS_SECTION_QUERY), "4294967295");
    // Load-only rows never write.
    prefs.SetNumber(IDS_PREF_RESTRICTED_MODE, 1, TRUE);
    // Even a call that asks for writing at once leaves no key for such a row.
    EXPECT_FALSE(FileValue(prefs, IDS_PREF_RESTRICTED_MODE, IDS_SECTION_OPTIONS).has_value());
}

TEST_F(PrefStoreTest, PickListDelimiterDefaultFollowsTheDecimalSeparator) {
    APref comma;
    // Set before the load, because the default is chosen then. Where the comma is the decimal
    // separator it cannot also separate values, so the default is a blank.
    comma.SetDecimalSeparator(",");
    comma.Exchange(IDS_PREF_FILE_PICK_LIST_DELIMITER, FALSE);
    EXPECT_EQ(std::string(comma.GetText(IDS_PREF_FILE_PICK_LIST_DELIMITER)), " ");
    APref point;
    point.Exchange(IDS_PREF_FILE_PICK_LIST_DELIMITER, FALSE);
    EXPECT_EQ(std::string(point.GetText(IDS_PREF_FILE_PICK_LIST_DELIMITER)), ",");
    WriteFile(point, IDS_PREF_FILE_PICK_LIST_DELIMITER, IDS_SECTION_OPTIONS, ";|");
    point.Exchange(IDS_PREF_FILE_PICK_LIST_DELIMITER, FALSE);
    // Only the first character of the stored ";|" is kept.
    EXPECT_EQ(std::string(point.GetText(IDS_PREF_FILE_PICK_LIST_DELIMITER)), ";");
    // The split character loads character 0 from an empty text.
    WriteFile(point, IDS_KEY_ESCAPE_CHARACTER, IDS_SECTION_OPTIONS, "");
    point.Exchange(IDS_KEY_ESCAPE_CHARACTER, FALSE);
    EXPECT_EQ(point.GetNumber(IDS_KEY_ESCAPE_CHARACTER), 0);
}

TEST_F(PrefStoreTest, RelativePathsAreMadeAbsoluteAndTempFillsTheSecondaryFolder) {
    CurrentFolderScope here(m_folder.Path());
    APref prefs;
    WriteFile(prefs, IDS_KEY_CATALOG_DIRECTORY, IDS_SECTION_DIRECTORIES, "cats");
    // Set after SetUp removed the variable and before Reload, which reads it when the secondary
    // folder has no value of its own.
    setenv("TEMP", "/var/tmp", 1);
    prefs.Reload();
    // The stored "cats" is completed with the current folder, so a later change of folder does not
    // move it.
    EXPECT_EQ(std::string(prefs.GetText(IDS_KEY_CATALOG_DIRECTORY)), m_folder.Path() + "/cats");
    EXPECT_EQ(std::string(prefs.GetText(IDS_PREF_SECONDARY_TEMP_DIRECTORY)), "/var/tmp");
}

TEST_F(PrefStoreTest, InitReadsTheInstallationFolders) {
    SetProductIni(ZelGetString(IDS_SECTION_INSTALLATION), ZelGetString(IDS_KEY_WORKING_FOLDER), m_folder.Path().c_str());
    SetProductIni(ZelGetString(IDS_SECTION_INSTALLATION), ZelGetString(IDS_KEY_SEARCH_FOLDER), "/opt/search");
    APref prefs;
    // Both folders must be in the product file before Init, which copies them into the store.
    prefs.Init();
    EXPECT_EQ(std::string(prefs.GetBaseDirectory()), m_folder.Path());
    EXPECT_EQ(std::string(prefs.GetSearchDirectory()), "/opt/search");
}

TEST_F(PrefStoreTest, RawProfileCallsDefaultToTheProgramsIni) {
    APref prefs;
    // A null file name stands for the programs file; the direct read below confirms where the key
    // went.
    prefs.WriteProfileInt("S", "K", -12, nullptr);
    EXPECT_EQ(prefs.ReadProfileInt("S", "K", 0, nullptr), -12);
    EXPECT_EQ(ZelProfileRead(ZelGetProgramsIniPath().c_str(), "S", "K"), "-12");
    // A null default gives an empty text when the key is missing.
    EXPECT_EQ(std::string(prefs.ReadProfileString("S", "missing", nullptr, nullptr)), "");
    // Just large enough for "-12" and its closing zero. The returned length 3 does not count the
    // zero.
    char buffer[4];
    EXPECT_EQ(prefs.ReadProfileStringBuf("S", "K", nullptr, buffer, sizeof buffer, nullptr), 3);
    EXPECT_STREQ(buffer, "-12");
    // A null value removes the key, which differs from storing an empty text.
    prefs.WriteProfileString("S", "K", nullptr, nullptr);
    EXPECT_FALSE(ZelProfileRead(ZelGetProgramsIniPath().c_str(), "S", "K").has_value());
}

TEST_F(PrefStoreTest, AccessorsReachTheOneStore) {
    APref* pStore = &PrefCreate();
    // Both ways in give the same object, so an edit made through an accessor is seen through the
    // other.
    EXPECT_EQ(pStore, GetPrefs());
    EXPECT_EQ(pStore, &PrefCreate());
    PrefSetSnapToGrid(0, FALSE);
    EXPECT_EQ(PrefGetSnapToGrid(), 0);
    EXPECT_TRUE(GetPrefs()->IsPending(IDS_PREF_SNAP_TO_GRID));
    PrefProcessPending(FALSE);  // Cancel: the missing key gives the default again
    EXPECT_EQ(PrefGetSnapToGrid(), 1);
    // A semicolon often starts a comment in INI files. Here it must come back as part of the
    // value.
    PrefSetGraphServer("a;b", TRUE);
    // The section comes from the preference's row, so the test follows the table if the row moves.
    const UINT nSection = PrefFindRow(IDS_PREF_GRAPH_SERVER)->nSection;
    EXPECT_EQ(std::string(PrefReadStringById(IDS_PREF_GRAPH_SERVER, nullptr, nSection)), "a;b");
}

// The six text slots are one preference: a slot set without writing waits for
// OK, writing stores all six keys of their own section, and a reload reads them.
TEST_F(PrefStoreTest, TextSlotsAreOnePreferenceOfSixKeys) {
    const std::string file = ZelGetProgramsIniPath();
    // Reads a slot straight from the file. The key is a common text followed by the slot number,
    // counted from 0.
    auto stored = [&](int nSlot) {
        const std::string key = std::string(ZelGetString(IDS_KEY_TEXT_SLOT)) + std::to_string(nSlot);
        return ZelProfileRead(file.c_str(), ZelGetString(IDS_SECTION_TEXT_SLOTS), key.c_str());
    };
    APref prefs;
    prefs.Reload();
    for (int i = 0; i < APref::kTextSlotCount; ++i) EXPECT_EQ(std::string(prefs.GetTextSlot(i)), "");

    // The mark belongs to the whole group, so editing one slot makes all six wait.
    prefs.SetTextSlot("second", 1, FALSE);
    EXPECT_TRUE(prefs.IsPending(APref::kTextSlotsId));
    EXPECT_FALSE(stored(1).has_value());
    prefs.ProcessPending(TRUE);
    EXPECT_EQ(stored(1), std::optional<std::string>("second"));
    // OK stored the untouched slots too, as empty texts: slot 5 has a key now, where before it had
    // none.
    EXPECT_EQ(stored(5), std::optional<std::string>(""));

    prefs.SetTextSlot("last", 5, TRUE);
    // Slots run from 0 to 5. A number outside is ignored on setting and reads as an empty text, so
    // neighbouring slots stay unharmed.
    prefs.SetTextSlot("ignored", 6, TRUE);
    prefs.SetTextSlot("ignored", -1, TRUE);
    EXPECT_EQ(std::string(prefs.GetTextSlot(6)), "");
    APref reloaded;
    reloaded.Reload();
    // Slot 1 was stored by OK and slot 5 by writing at once; the second write stored the whole
    // group and kept the first value.
    EXPECT_EQ(std::string(reloaded.GetTextSlot(1)), "second");
    EXPECT_EQ(std::string(reloaded.GetTextSlot(5)), "last");
    EXPECT_EQ(std::string(reloaded.GetTextSlot(0)), "");
}
