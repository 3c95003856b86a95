// The accessors of the preferences by name: getters answer the value in
// memory (loaded by PrefReload), setters take the value and the write-now flag
// (without it the change waits for the preferences dialog's OK or Cancel).
// Load-only preferences have no setter. Readers that reread the file on every
// call keep their own functions (ZelPreferences.h, FileLocationPreferences.h).
#pragma once

#include "PrefStore.h"
#include "ZelTextIds.h"

// clang-format off
inline CString PrefGetLastCatalog() { return PrefCreate().GetText(IDS_PREF_LAST_CATALOG); }
// The text is taken by reference and handed on in the same call together with the flag, so nothing
// is kept here. Getter and setter reach the store through separate PrefCreate() calls and share
// nothing but the identifier. Both must name the same one, because a different but existing
// identifier would still compile and the pair would silently stop matching.
inline void PrefSetLastCatalog(const CString& value, BOOL bWriteNow) { PrefCreate().SetText(IDS_PREF_LAST_CATALOG, value, bWriteNow); }
inline CString PrefGetStartupCatalog() { return PrefCreate().GetText(IDS_PREF_STARTUP_CATALOG); }
// A setter returns nothing, so a caller that passes TRUE for bWriteNow gets no word here of
// whether the write succeeded.
inline void PrefSetStartupCatalog(const CString& value, BOOL bWriteNow) { PrefCreate().SetText(IDS_PREF_STARTUP_CATALOG, value, bWriteNow); }
// The letter in the accessor name does not follow the identifier: option A lives under the key
// ending in WORD_B, and option B below under a separate key ending in OPTION_B. When tracing a
// stored value, search for the identifier and not for the accessor name.
inline int PrefGetNewQueryOptionA() { return static_cast<int>(PrefCreate().GetNumber(IDS_KEY_NEW_QUERY_OPTION_WORD_B)); }
// Value and flag are both integer types, so swapped arguments compile without complaint. A call
// with (TRUE, 5) would store 1 and treat the 5 as a request to write at once.
inline void PrefSetNewQueryOptionA(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_KEY_NEW_QUERY_OPTION_WORD_B, value, bWriteNow); }
// The number comes through without a clamp, so zero or a negative count reaches the caller as it
// stands. Code that uses it as a limit or an array size has to check the range itself.
inline int PrefGetPickListMaxValues() { return static_cast<int>(PrefCreate().GetNumber(IDS_KEY_MAX_PICKLIST_VALUES)); }
inline void PrefSetPickListMaxValues(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_KEY_MAX_PICKLIST_VALUES, value, bWriteNow); }
inline int PrefGetNewQueryOptionB() { return static_cast<int>(PrefCreate().GetNumber(IDS_KEY_NEW_QUERY_OPTION_B)); }
inline void PrefSetNewQueryOptionB(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_KEY_NEW_QUERY_OPTION_B, value, bWriteNow); }
// The slot number goes to the store unchecked, so the caller answers for its range. This pair
// picks its entry by number where the other accessors pick theirs by a fixed identifier.
inline CString PrefGetTextSlot(int nSlot) { return PrefCreate().GetTextSlot(nSlot); }
// The text comes first and the slot second. Slot and flag are both integers, so exchanging them
// compiles: (text, 1, 3) addresses slot 1 with a nonzero flag, while (text, 3, 1) addresses slot
// 3.
inline void PrefSetTextSlot(const CString& text, int nSlot, BOOL bWriteNow) { PrefCreate().SetTextSlot(text, nSlot, bWriteNow); }
inline int PrefGetNewListQueryOption() { return static_cast<int>(PrefCreate().GetNumber(IDS_KEY_NEW_LIST_QUERY_FLAG)); }
inline void PrefSetNewListQueryOption(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_KEY_NEW_LIST_QUERY_FLAG, value, bWriteNow); }
inline int PrefGetSnapToGrid() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_SNAP_TO_GRID)); }
inline void PrefSetSnapToGrid(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_SNAP_TO_GRID, value, bWriteNow); }
// The on/off preferences travel as int, not BOOL, and are not reduced to 0 or 1. A stored 2 is
// answered as 2, so test such a value against zero and do not compare it with TRUE.
inline int PrefGetShowStatusBar() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_SHOW_STATUS_BAR)); }
inline void PrefSetShowStatusBar(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_SHOW_STATUS_BAR, value, bWriteNow); }
// Whether to run a startup file, which file it is and the startup action are three independent
// entries. Setting one here leaves the others alone, so a caller must be ready for a nonzero flag
// beside an empty file name.
inline int PrefGetRunStartupFile() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_RUN_STARTUP_FILE)); }
inline void PrefSetRunStartupFile(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_RUN_STARTUP_FILE, value, bWriteNow); }
inline int PrefGetLogonOption() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_LOGON_OPTION)); }
inline void PrefSetLogonOption(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_LOGON_OPTION, value, bWriteNow); }
// Kept under its own key, apart from the start-maximized preference further down; changing one
// does not touch the other.
inline int PrefGetReportWindowMaximized() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_REPORT_WINDOW_MAXIMIZED)); }
inline void PrefSetReportWindowMaximized(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_REPORT_WINDOW_MAXIMIZED, value, bWriteNow); }
inline int PrefGetShowRulers() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_SHOW_RULERS)); }
inline void PrefSetShowRulers(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_SHOW_RULERS, value, bWriteNow); }
inline int PrefGetMetricUnits() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_METRIC_UNITS)); }
inline void PrefSetMetricUnits(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_METRIC_UNITS, value, bWriteNow); }
// The cast to DWORD makes the result unsigned, so a stored -1 would appear as 4294967295. Zero
// also passes through, which matters to any caller that divides by the grid size.
inline DWORD PrefGetGridSize() { return static_cast<DWORD>(PrefCreate().GetNumber(IDS_PREF_GRID_SIZE)); }
inline void PrefSetGridSize(DWORD value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_GRID_SIZE, value, bWriteNow); }
inline int PrefGetStartMaximized() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_START_MAXIMIZED)); }
inline void PrefSetStartMaximized(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_START_MAXIMIZED, value, bWriteNow); }
inline int PrefGetStartupAction() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_STARTUP_ACTION)); }
inline void PrefSetStartupAction(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_STARTUP_ACTION, value, bWriteNow); }
inline CString PrefGetStartupFile() { return PrefCreate().GetText(IDS_PREF_STARTUP_FILE); }
inline void PrefSetStartupFile(const CString& value, BOOL bWriteNow) { PrefCreate().SetText(IDS_PREF_STARTUP_FILE, value, bWriteNow); }
// The delimiter is answered as a whole text and its length is not checked. A caller that wants a
// single character must allow for an empty text and for a longer one.
inline CString PrefGetFilePickListDelimiter() { return PrefCreate().GetText(IDS_PREF_FILE_PICK_LIST_DELIMITER); }
inline void PrefSetFilePickListDelimiter(const CString& value, BOOL bWriteNow) { PrefCreate().SetText(IDS_PREF_FILE_PICK_LIST_DELIMITER, value, bWriteNow); }
inline int PrefGetToolBarOption() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_TOOL_BAR_OPTION)); }
inline void PrefSetToolBarOption(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_TOOL_BAR_OPTION, value, bWriteNow); }
inline int PrefGetEditOption() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_EDIT_OPTION)); }
inline void PrefSetEditOption(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_EDIT_OPTION, value, bWriteNow); }
// Stored under the compaction threshold key. The value has no range check in either direction, and
// neither accessor says what unit it is in, so a new caller should follow the code that already
// compares against it.
inline int PrefGetCatalogSpaceThreshold() { return static_cast<int>(PrefCreate().GetNumber(IDS_KEY_COMPACTION_THRESHOLD)); }
inline void PrefSetCatalogSpaceThreshold(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_KEY_COMPACTION_THRESHOLD, value, bWriteNow); }
// Load-only: the value can be read here but not changed, so callers should treat it as given by
// the stored preferences.
inline int PrefGetRestrictedMode() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_RESTRICTED_MODE)); }
inline int PrefGetShowStartupDialog() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_SHOW_STARTUP_DIALOG)); }
inline void PrefSetShowStartupDialog(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_SHOW_STARTUP_DIALOG, value, bWriteNow); }
inline int PrefGetNewReportUsesTemplate() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_NEW_REPORT_USES_TEMPLATE)); }
inline void PrefSetNewReportUsesTemplate(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_NEW_REPORT_USES_TEMPLATE, value, bWriteNow); }
inline int PrefGetUpgradeWithoutAsking() { return static_cast<int>(PrefCreate().GetNumber(IDS_KEY_AUTO_UPGRADE)); }
inline void PrefSetUpgradeWithoutAsking(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_KEY_AUTO_UPGRADE, value, bWriteNow); }
inline int PrefGetShowQueryAccessPage() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_SHOW_QUERY_ACCESS_PAGE)); }
inline void PrefSetShowQueryAccessPage(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_SHOW_QUERY_ACCESS_PAGE, value, bWriteNow); }
inline int PrefGetCatalogUpgradeOption() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_CATALOG_UPGRADE_OPTION)); }
inline void PrefSetCatalogUpgradeOption(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_CATALOG_UPGRADE_OPTION, value, bWriteNow); }
// Separate from the report upgrade choice further down, which has a key of its own. The names are
// close and the types equal, so using one for the other compiles and reads an unrelated entry.
inline int PrefGetReportUpgradeOption() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_REPORT_UPGRADE_OPTION)); }
inline void PrefSetReportUpgradeOption(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_REPORT_UPGRADE_OPTION, value, bWriteNow); }
inline int PrefGetDrillThroughOption() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_DRILL_THROUGH_OPTION)); }
inline void PrefSetDrillThroughOption(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_DRILL_THROUGH_OPTION, value, bWriteNow); }
// Options A and B of this group map to the catalog-only and matching-columns keys, and the browse
// text further down to the file type key. They are stored one by one, and no rule between them is
// enforced here.
inline int PrefGetDrillBrowseOptionA() { return static_cast<int>(PrefCreate().GetNumber(IDS_KEY_DRILL_CATALOG_ONLY)); }
inline void PrefSetDrillBrowseOptionA(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_KEY_DRILL_CATALOG_ONLY, value, bWriteNow); }
inline int PrefGetDrillBrowseOptionB() { return static_cast<int>(PrefCreate().GetNumber(IDS_KEY_DRILL_MATCHING_COLUMNS)); }
inline void PrefSetDrillBrowseOptionB(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_KEY_DRILL_MATCHING_COLUMNS, value, bWriteNow); }
inline int PrefGetHtmlPublishOption() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_HTML_PUBLISH_OPTION)); }
inline void PrefSetHtmlPublishOption(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_HTML_PUBLISH_OPTION, value, bWriteNow); }
inline int PrefGetReportUpgradeChoice() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_REPORT_UPGRADE_CHOICE)); }
inline void PrefSetReportUpgradeChoice(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_REPORT_UPGRADE_CHOICE, value, bWriteNow); }
inline int PrefGetCatalogEditOption() { return static_cast<int>(PrefCreate().GetNumber(IDS_KEY_CATALOG_EDIT_OPTION)); }
inline void PrefSetCatalogEditOption(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_KEY_CATALOG_EDIT_OPTION, value, bWriteNow); }
inline int PrefGetWarnReadOnlyOpen() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_WARN_READ_ONLY_OPEN)); }
inline CString PrefGetDrillBrowseText() { return PrefCreate().GetText(IDS_KEY_DRILL_FILE_TYPE); }
inline void PrefSetDrillBrowseText(const CString& value, BOOL bWriteNow) { PrefCreate().SetText(IDS_KEY_DRILL_FILE_TYPE, value, bWriteNow); }
inline int PrefGetShowLogonDialog() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_SHOW_LOGON_DIALOG)); }
inline void PrefSetShowLogonDialog(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_SHOW_LOGON_DIALOG, value, bWriteNow); }
// Reads the escape character key. It is a text and may be empty, so check its length before taking
// the first character.
inline CString PrefGetTextSplitCharacter() { return PrefCreate().GetText(IDS_KEY_ESCAPE_CHARACTER); }
// The sign is kept and nothing is clamped, so the count may be zero or negative. A loop that has
// to make at least one attempt must not take its number of passes straight from this value.
inline int PrefGetStorageOpenRetries() { return static_cast<int>(PrefCreate().GetNumber(IDS_KEY_STORAGE_RETRY_COUNT)); }
inline int PrefGetOpenReportsReadOnly() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_OPEN_REPORTS_READ_ONLY)); }
inline CString PrefGetTemplateDirectory() { return PrefCreate().GetText(IDS_PREF_TEMPLATE_DIRECTORY); }
inline void PrefSetTemplateDirectory(const CString& value, BOOL bWriteNow) { PrefCreate().SetText(IDS_PREF_TEMPLATE_DIRECTORY, value, bWriteNow); }
// An entry of its own, not a fallback: when it is empty, this getter does not turn to the first
// template directory. Any order of search between the two belongs to the caller.
inline CString PrefGetSecondTemplateDirectory() { return PrefCreate().GetText(IDS_PREF_SECOND_TEMPLATE_DIRECTORY); }
inline void PrefSetSecondTemplateDirectory(const CString& value, BOOL bWriteNow) { PrefCreate().SetText(IDS_PREF_SECOND_TEMPLATE_DIRECTORY, value, bWriteNow); }
inline CString PrefGetDefaultTemplate() { return PrefCreate().GetText(IDS_PREF_DEFAULT_TEMPLATE); }
inline void PrefSetDefaultTemplate(const CString& value, BOOL bWriteNow) { PrefCreate().SetText(IDS_PREF_DEFAULT_TEMPLATE, value, bWriteNow); }
inline CString PrefGetSecondaryTempDirectory() { return PrefCreate().GetText(IDS_PREF_SECONDARY_TEMP_DIRECTORY); }
inline void PrefSetSecondaryTempDirectory(const CString& value, BOOL bWriteNow) { PrefCreate().SetText(IDS_PREF_SECONDARY_TEMP_DIRECTORY, value, bWriteNow); }
inline DWORD PrefGetTableBufferSize() { return static_cast<DWORD>(PrefCreate().GetNumber(IDS_PREF_TABLE_BUFFER_SIZE)); }
inline DWORD PrefGetFetchBatchRows() { return static_cast<DWORD>(PrefCreate().GetNumber(IDS_KEY_ROWS_PER_FETCH)); }
// The three governor options are int with setters, while the two limits below are DWORD. Option C
// has no limit of the same letter, and setting an option neither changes nor checks a limit.
inline int PrefGetGovernorOptionA() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_GOVERNOR_OPTION_A)); }
inline void PrefSetGovernorOptionA(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_GOVERNOR_OPTION_A, value, bWriteNow); }
inline int PrefGetGovernorOptionB() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_GOVERNOR_OPTION_B)); }
inline void PrefSetGovernorOptionB(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_GOVERNOR_OPTION_B, value, bWriteNow); }
inline int PrefGetGovernorOptionC() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_GOVERNOR_OPTION_C)); }
inline void PrefSetGovernorOptionC(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_GOVERNOR_OPTION_C, value, bWriteNow); }
inline DWORD PrefGetGovernorLimitA() { return static_cast<DWORD>(PrefCreate().GetNumber(IDS_PREF_GOVERNOR_LIMIT_A)); }
// Large limits survive the round trip even through a signed 32-bit number: 3000000000 would be
// held as -1294967296, and the getter's cast to DWORD turns that back into 3000000000.
inline void PrefSetGovernorLimitA(DWORD value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_GOVERNOR_LIMIT_A, value, bWriteNow); }
inline DWORD PrefGetGovernorLimitB() { return static_cast<DWORD>(PrefCreate().GetNumber(IDS_PREF_GOVERNOR_LIMIT_B)); }
inline void PrefSetGovernorLimitB(DWORD value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_GOVERNOR_LIMIT_B, value, bWriteNow); }
inline int PrefGetCatalogOption() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_CATALOG_OPTION)); }
inline void PrefSetCatalogOption(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_CATALOG_OPTION, value, bWriteNow); }
inline DWORD PrefGetResultMemoryOptionA() { return static_cast<DWORD>(PrefCreate().GetNumber(IDS_PREF_RESULT_MEMORY_OPTION_A)); }
// Unlike new query options A and B, this one is unsigned, has no setter, and reads the text blob
// limit key.
inline DWORD PrefGetNewQueryOptionC() { return static_cast<DWORD>(PrefCreate().GetNumber(IDS_KEY_TEXT_BLOB_LIMIT)); }
inline DWORD PrefGetResultMemoryOptionB() { return static_cast<DWORD>(PrefCreate().GetNumber(IDS_PREF_RESULT_MEMORY_OPTION_B)); }
inline DWORD PrefGetResultMemoryOptionC() { return static_cast<DWORD>(PrefCreate().GetNumber(IDS_PREF_RESULT_MEMORY_OPTION_C)); }
// Unsigned, so compare before subtracting: with a budget of 100 and 150 in use, budget minus use
// wraps to 4294967246 instead of going below zero.
inline DWORD PrefGetResultMemoryBudget() { return static_cast<DWORD>(PrefCreate().GetNumber(IDS_PREF_RESULT_MEMORY_BUDGET)); }
inline DWORD PrefGetLargeRowPageSize() { return static_cast<DWORD>(PrefCreate().GetNumber(IDS_PREF_LARGE_ROW_PAGE_SIZE)); }
inline DWORD PrefGetResultMemoryOptionD() { return static_cast<DWORD>(PrefCreate().GetNumber(IDS_PREF_RESULT_MEMORY_OPTION_D)); }
inline int PrefGetSqlPrepareOption() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_SQL_PREPARE_OPTION)); }
// Reads the allow-decode key, which the accessor name does not show.
inline int PrefGetSqlGenerationOption() { return static_cast<int>(PrefCreate().GetNumber(IDS_KEY_ALLOW_DECODE)); }
inline int PrefGetSqlNullPredicateOption() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_SQL_NULL_PREDICATE_OPTION)); }
// A DWORD among int neighbours. Compared with a negative int, the int is converted to unsigned
// first, so a test such as greater than -1 is false for every value.
inline DWORD PrefGetRawValueTextOption() { return static_cast<DWORD>(PrefCreate().GetNumber(IDS_PREF_RAW_VALUE_TEXT_OPTION)); }
inline int PrefGetTextExportOption() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_TEXT_EXPORT_OPTION)); }
inline void PrefSetTextExportOption(int value, BOOL bWriteNow) { PrefCreate().SetNumber(IDS_PREF_TEXT_EXPORT_OPTION, value, bWriteNow); }
inline CString PrefGetGraphServer() { return PrefCreate().GetText(IDS_PREF_GRAPH_SERVER); }
inline void PrefSetGraphServer(const CString& value, BOOL bWriteNow) { PrefCreate().SetText(IDS_PREF_GRAPH_SERVER, value, bWriteNow); }
inline CString PrefGetMacroRunnerProgram() { return PrefCreate().GetText(IDS_KEY_MACRO_PROGRAM); }
inline void PrefSetMacroRunnerProgram(const CString& value, BOOL bWriteNow) { PrefCreate().SetText(IDS_KEY_MACRO_PROGRAM, value, bWriteNow); }
inline CString PrefGetMacroEditorProgram() { return PrefCreate().GetText(IDS_PREF_MACRO_EDITOR_PROGRAM); }
inline void PrefSetMacroEditorProgram(const CString& value, BOOL bWriteNow) { PrefCreate().SetText(IDS_PREF_MACRO_EDITOR_PROGRAM, value, bWriteNow); }
// The log file name and the two log switches below are read separately. A nonzero switch does not
// imply that a file name is set, so the caller has to look at both.
inline CString PrefGetSqlLogFile() { return PrefCreate().GetText(IDS_PREF_SQL_LOG_FILE); }
inline int PrefGetSqlLogTransformations() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_SQL_LOG_TRANSFORMATIONS)); }
inline int PrefGetSqlLogStatements() { return static_cast<int>(PrefCreate().GetNumber(IDS_PREF_SQL_LOG_STATEMENTS)); }
inline CString PrefGetDrillUrlServer() { return PrefCreate().GetText(IDS_KEY_DRILL_SERVER); }
// Server and path are set by two calls. Between them the store pairs the new server with the old
// path, so make both calls before anything builds an address from the two getters.
inline void PrefSetDrillUrlServer(const CString& value, BOOL bWriteNow) { PrefCreate().SetText(IDS_KEY_DRILL_SERVER, value, bWriteNow); }
inline CString PrefGetDrillUrlPath() { return PrefCreate().GetText(IDS_KEY_DRILL_PATH); }
// The path is stored as given: no slash is added or removed here, so whoever joins it to the
// server must take care of the separator.
inline void PrefSetDrillUrlPath(const CString& value, BOOL bWriteNow) { PrefCreate().SetText(IDS_KEY_DRILL_PATH, value, bWriteNow); }
// clang-format on
