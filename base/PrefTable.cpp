// The preference table: every preference the store moves between memory and
// its INI file, with its section, type, default and load and store rules.
#include "PrefStore.h"

#include "ZelTextIds.h"

#include <iterator>

namespace {

// Columns follow PrefRow: key id, section id, type, default text, default text id, default number,
// rules. A default text id wins over a literal text, and with neither the default is empty. Number
// texts load from the text column, so their number column matters only with ZeroReplaced: text "0"
// with number 256 loads 256 when the key is missing. Int, flag and 16-bit rows take the number
// column and ignore both text columns. The names behind the rows are labels that the code never
// reads.
constexpr PrefRow kRows[] = {
    {IDS_PREF_LAST_CATALOG, IDS_SECTION_OPTIONS, PrefType::File, nullptr, 0, 0, PrefRule::Absolute},  // LastCatalog
    {IDS_PREF_STARTUP_CATALOG, IDS_SECTION_OPTIONS, PrefType::File, nullptr, 0, 0, PrefRule::Absolute},  // StartupCatalog
    {IDS_KEY_NEW_QUERY_OPTION_WORD_B, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 1, PrefRule::None},  // NewQueryOptionA
    {IDS_KEY_MAX_PICKLIST_VALUES, IDS_SECTION_OPTIONS, PrefType::U16, nullptr, 0, 100, PrefRule::None},  // PickListMaxValues
    {IDS_KEY_NEW_QUERY_OPTION_B, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 0, PrefRule::None},  // NewQueryOptionB
    {IDS_KEY_NEW_LIST_QUERY_FLAG, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 1, PrefRule::None},  // NewListQueryOption
    {IDS_PREF_SNAP_TO_GRID, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 1, PrefRule::None},  // SnapToGrid
    {IDS_PREF_SHOW_STATUS_BAR, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 1, PrefRule::NoPending},  // ShowStatusBar
    {IDS_PREF_RUN_STARTUP_FILE, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 0, PrefRule::None},  // RunStartupFile
    {IDS_PREF_LOGON_OPTION, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 1, PrefRule::None},  // LogonOption
    {IDS_PREF_REPORT_WINDOW_MAXIMIZED, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 1, PrefRule::None},  // ReportWindowMaximized
    {IDS_PREF_SHOW_RULERS, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 0, PrefRule::None},  // ShowRulers
    {IDS_PREF_METRIC_UNITS, IDS_SECTION_OPTIONS, PrefType::Int, nullptr, 0, -1, PrefRule::MetricRule},  // MetricUnits
    {IDS_PREF_GRID_SIZE, IDS_SECTION_OPTIONS, PrefType::NumberText, "25", 0, 0, PrefRule::None},  // GridSize
    {IDS_PREF_START_MAXIMIZED, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 0, PrefRule::None},  // StartMaximized
    {IDS_PREF_FRAME_PLACEMENT, IDS_SECTION_OPTIONS, PrefType::Text, nullptr, 0, 0, PrefRule::None},  // FramePlacement
    {IDS_PREF_STARTUP_ACTION, IDS_SECTION_OPTIONS, PrefType::Int, nullptr, 0, 0, PrefRule::StartupRule},  // StartupAction
    {IDS_PREF_STARTUP_FILE, IDS_SECTION_OPTIONS, PrefType::File, nullptr, 0, 0, PrefRule::Absolute},  // StartupFile
    {IDS_PREF_FILE_PICK_LIST_DELIMITER, IDS_SECTION_OPTIONS, PrefType::Char, ",", 0, 0, PrefRule::DelimiterRule},  // FilePickListDelimiter
    {IDS_PREF_TOOL_BAR_OPTION, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 1, PrefRule::NoPending},  // ToolBarOption
    {IDS_PREF_EDIT_OPTION, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 1, PrefRule::None},  // EditOption
    {IDS_KEY_COMPACTION_THRESHOLD, IDS_SECTION_OPTIONS, PrefType::Int, nullptr, 0, -1, PrefRule::ThresholdRule},  // CatalogSpaceThreshold
    {IDS_PREF_RESTRICTED_MODE, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 0, PrefRule::LoadOnly},  // RestrictedMode
    {IDS_PREF_SHOW_STARTUP_DIALOG, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 1, PrefRule::None},  // ShowStartupDialog
    {IDS_PREF_NEW_REPORT_USES_TEMPLATE, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 1, PrefRule::None},  // NewReportUsesTemplate
    {IDS_KEY_AUTO_UPGRADE, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 0, PrefRule::None},  // UpgradeWithoutAsking
    {IDS_PREF_SHOW_QUERY_ACCESS_PAGE, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 1, PrefRule::None},  // ShowQueryAccessPage
    {IDS_PREF_CATALOG_UPGRADE_OPTION, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 1, PrefRule::None},  // CatalogUpgradeOption
    {IDS_PREF_REPORT_UPGRADE_OPTION, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 1, PrefRule::None},  // ReportUpgradeOption
    {IDS_PREF_DRILL_THROUGH_OPTION, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 1, PrefRule::None},  // DrillThroughOption
    {IDS_KEY_DRILL_CATALOG_ONLY, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 1, PrefRule::None},  // DrillBrowseOptionA
    {IDS_KEY_DRILL_MATCHING_COLUMNS, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 1, PrefRule::None},  // DrillBrowseOptionB
    {IDS_PREF_HTML_PUBLISH_OPTION, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 0, PrefRule::NoStore},  // HtmlPublishOption
    {IDS_PREF_REPORT_UPGRADE_CHOICE, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 1, PrefRule::None},  // ReportUpgradeChoice
    {IDS_KEY_CATALOG_EDIT_OPTION, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 0, PrefRule::ExactOne},  // CatalogEditOption
    {IDS_PREF_WARN_READ_ONLY_OPEN, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 1, PrefRule::LoadOnly},  // WarnReadOnlyOpen
    {IDS_KEY_DRILL_FILE_TYPE, IDS_SECTION_OPTIONS, PrefType::Text, nullptr, 0, 0, PrefRule::None},  // DrillBrowseText
    {IDS_PREF_SHOW_LOGON_DIALOG, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 1, PrefRule::Low8Bits},  // ShowLogonDialog
    {IDS_KEY_ESCAPE_CHARACTER, IDS_SECTION_OPTIONS, PrefType::Char, "^", 0, 0, PrefRule::LoadOnly | PrefRule::EmptyIsZero},  // TextSplitCharacter
    {IDS_KEY_STORAGE_RETRY_COUNT, IDS_SECTION_OPTIONS, PrefType::Int, nullptr, 0, 20, PrefRule::LoadOnly},  // StorageOpenRetries
    {IDS_KEY_STORAGE_RETRY_DELAY, IDS_SECTION_OPTIONS, PrefType::Int, nullptr, 0, 100, PrefRule::LoadOnly},  // StorageRetryDelay
    {IDS_PREF_OPEN_REPORTS_READ_ONLY, IDS_SECTION_OPTIONS, PrefType::Flag, nullptr, 0, 0, PrefRule::LoadOnly},  // OpenReportsReadOnly
    {IDS_KEY_CATALOG_DIRECTORY, IDS_SECTION_DIRECTORIES, PrefType::Folder, nullptr, 0, 0, PrefRule::Absolute},  // CatalogDirectory
    {IDS_KEY_REPORT_DIRECTORY, IDS_SECTION_DIRECTORIES, PrefType::Folder, nullptr, 0, 0, PrefRule::Absolute},  // ReportDirectory
    {IDS_PREF_TEMPLATE_DIRECTORY, IDS_SECTION_DIRECTORIES, PrefType::Folder, nullptr, 0, 0, PrefRule::None},  // TemplateDirectory
    {IDS_PREF_SECOND_TEMPLATE_DIRECTORY, IDS_SECTION_DIRECTORIES, PrefType::Folder, nullptr, 0, 0, PrefRule::None},  // SecondTemplateDirectory
    {IDS_PREF_DEFAULT_TEMPLATE, IDS_SECTION_DIRECTORIES, PrefType::File, nullptr, 0, 0, PrefRule::None},  // DefaultTemplate
    {IDS_PREF_SECONDARY_TEMP_DIRECTORY, IDS_SECTION_DIRECTORIES, PrefType::Folder, nullptr, 0, 0, PrefRule::TempFallback},  // SecondaryTempDirectory
    {IDS_PREF_TABLE_BUFFER_SIZE, IDS_SECTION_QUERY, PrefType::NumberText, "0", 0, 0, PrefRule::LoadOnly},  // TableBufferSize
    {IDS_KEY_ROWS_PER_FETCH, IDS_SECTION_QUERY, PrefType::NumberText, "0", 0, 0, PrefRule::LoadOnly | PrefRule::U16Value},  // FetchBatchRows
    {IDS_PREF_GOVERNOR_OPTION_A, IDS_SECTION_QUERY, PrefType::Flag, nullptr, 0, 0, PrefRule::None},  // GovernorOptionA
    {IDS_PREF_GOVERNOR_OPTION_B, IDS_SECTION_QUERY, PrefType::Flag, nullptr, 0, 0, PrefRule::None},  // GovernorOptionB
    {IDS_PREF_GOVERNOR_OPTION_C, IDS_SECTION_QUERY, PrefType::Flag, nullptr, 0, 0, PrefRule::None},  // GovernorOptionC
    {IDS_PREF_GOVERNOR_LIMIT_A, IDS_SECTION_QUERY, PrefType::NumberText, "0", 0, 0, PrefRule::StoreUnsigned},  // GovernorLimitA
    {IDS_PREF_GOVERNOR_LIMIT_B, IDS_SECTION_QUERY, PrefType::NumberText, "0", 0, 0, PrefRule::StoreUnsigned},  // GovernorLimitB
    {IDS_PREF_CATALOG_OPTION, IDS_SECTION_QUERY, PrefType::Flag, nullptr, 0, 0, PrefRule::None},  // CatalogOption
    {IDS_PREF_RESULT_MEMORY_OPTION_A, IDS_SECTION_QUERY, PrefType::NumberText, "0", 0, 0, PrefRule::LoadOnly},  // ResultMemoryOptionA
    {IDS_KEY_TEXT_BLOB_LIMIT, IDS_SECTION_QUERY, PrefType::NumberText, "0", 0, 256, PrefRule::LoadOnly | PrefRule::ZeroReplaced},  // NewQueryOptionC
    {IDS_PREF_RESULT_MEMORY_OPTION_B, IDS_SECTION_QUERY, PrefType::NumberText, "0", 0, 4294967295u, PrefRule::LoadOnly | PrefRule::ZeroReplaced},  // ResultMemoryOptionB
    {IDS_PREF_RESULT_MEMORY_OPTION_C, IDS_SECTION_QUERY, PrefType::NumberText, "0", 0, 49152, PrefRule::LoadOnly | PrefRule::ZeroReplaced},  // ResultMemoryOptionC
    {IDS_PREF_RESULT_MEMORY_BUDGET, IDS_SECTION_QUERY, PrefType::NumberText, "0", 0, 2048000, PrefRule::LoadOnly | PrefRule::ZeroReplaced},  // ResultMemoryBudget
    {IDS_PREF_LARGE_ROW_PAGE_SIZE, IDS_SECTION_QUERY, PrefType::NumberText, "0", 0, 32768, PrefRule::LoadOnly | PrefRule::ZeroReplaced},  // LargeRowPageSize
    {IDS_PREF_RESULT_MEMORY_OPTION_D, IDS_SECTION_QUERY, PrefType::NumberText, "-1", 0, 0, PrefRule::LoadOnly | PrefRule::DoubleRule},  // ResultMemoryOptionD
    {IDS_PREF_SQL_PREPARE_OPTION, IDS_SECTION_QUERY, PrefType::Flag, nullptr, 0, 0, PrefRule::LoadOnly},  // SqlPrepareOption
    {IDS_KEY_ALLOW_DECODE, IDS_SECTION_QUERY, PrefType::Flag, nullptr, 0, 1, PrefRule::LoadOnly},  // SqlGenerationOption
    {IDS_PREF_SQL_NULL_PREDICATE_OPTION, IDS_SECTION_QUERY, PrefType::Flag, nullptr, 0, 1, PrefRule::LoadOnly},  // SqlNullPredicateOption
    {IDS_PREF_RAW_VALUE_TEXT_OPTION, IDS_SECTION_QUERY, PrefType::NumberText, "0", 0, 0, PrefRule::LoadOnly},  // RawValueTextOption
    {IDS_PREF_TEXT_EXPORT_OPTION, IDS_SECTION_DATA_FORMATS, PrefType::Flag, nullptr, 0, 1, PrefRule::None},  // TextExportOption
    {IDS_PREF_GRAPH_SERVER, IDS_KEY_TEMP_DIRECTORY, PrefType::Text, nullptr, 0, 0, PrefRule::None},  // GraphServer
    {IDS_KEY_MACRO_PROGRAM, IDS_SECTION_MACROS, PrefType::File, nullptr, IDS_DEFAULT_MACRO_PROGRAM, 0, PrefRule::Absolute},  // MacroRunnerProgram
    {IDS_PREF_MACRO_EDITOR_PROGRAM, IDS_SECTION_MACROS, PrefType::File, nullptr, IDS_DEFAULT_MACRO_EDITOR, 0, PrefRule::Absolute},  // MacroEditorProgram
    {IDS_KEY_MACRO_EXTENSION, IDS_SECTION_MACROS, PrefType::Text, nullptr, IDS_DEFAULT_MACRO_EXTENSION, 0, PrefRule::None},  // MacroExtension
    {IDS_PREF_SQL_LOG_FILE, IDS_SECTION_SQL_LOG, PrefType::File, nullptr, 0, 0, PrefRule::LoadOnly},  // SqlLogFile
    {IDS_PREF_SQL_LOG_TRANSFORMATIONS, IDS_SECTION_SQL_LOG, PrefType::Flag, nullptr, 0, 0, PrefRule::LoadOnly | PrefRule::YesText},  // SqlLogTransformations
    {IDS_PREF_SQL_LOG_STATEMENTS, IDS_SECTION_SQL_LOG, PrefType::Flag, nullptr, 0, 0, PrefRule::LoadOnly | PrefRule::YesText},  // SqlLogStatements
    {IDS_KEY_DRILL_SERVER, IDS_SECTION_DRILL_THROUGH, PrefType::Text, nullptr, 0, 0, PrefRule::None},  // DrillUrlServer
    {IDS_KEY_DRILL_PATH, IDS_SECTION_DRILL_THROUGH, PrefType::Text, nullptr, 0, 0, PrefRule::None},  // DrillUrlPath
    // Default object formats of new report objects: object texts that the
    // layout parses (layout/props/DefaultObjectFormats.h).
    {IDS_STYLE_KEY_FONT, IDS_SECTION_DEFAULT_OBJECT_FORMATS, PrefType::Text, nullptr, IDS_DEFAULT_FONT_TEXT, 0, PrefRule::FontDefault},  // DefaultFont
    {IDS_PREF_FORM_FRAME_BORDER, IDS_SECTION_DEFAULT_OBJECT_FORMATS, PrefType::Text, nullptr, IDS_DEFAULT_FORM_FRAME_BORDER, 0, PrefRule::None},  // FormFrameBorder
    {IDS_PREF_OBJECT_BORDER, IDS_SECTION_DEFAULT_OBJECT_FORMATS, PrefType::Text, nullptr, IDS_DEFAULT_OBJECT_BORDER, 0, PrefRule::None},  // ObjectBorder
    {IDS_PREF_LIST_FRAME_BORDER, IDS_SECTION_DEFAULT_OBJECT_FORMATS, PrefType::Text, nullptr, IDS_DEFAULT_LIST_FRAME_BORDER, 0, PrefRule::None},  // ListFrameBorder
    {IDS_STYLE_KEY_BORDER, IDS_SECTION_DEFAULT_OBJECT_FORMATS, PrefType::Text, nullptr, IDS_DEFAULT_TEXT_FRAME_BORDER, 0, PrefRule::None},  // TextFrameBorder
    {IDS_PREF_OLE_OBJECT_BORDER, IDS_SECTION_DEFAULT_OBJECT_FORMATS, PrefType::Text, nullptr, IDS_DEFAULT_OLE_OBJECT_BORDER, 0, PrefRule::None},  // OleObjectBorder
    {IDS_PREF_GRAPH_BORDER, IDS_SECTION_DEFAULT_OBJECT_FORMATS, PrefType::Text, nullptr, IDS_DEFAULT_GRAPH_BORDER, 0, PrefRule::None},  // GraphBorder
    {IDS_PREF_PICTURE_BORDER, IDS_SECTION_DEFAULT_OBJECT_FORMATS, PrefType::Text, nullptr, IDS_DEFAULT_PICTURE_BORDER, 0, PrefRule::None},  // PictureBorder
    {IDS_PREF_RECTANGLE_BORDER, IDS_SECTION_DEFAULT_OBJECT_FORMATS, PrefType::Text, nullptr, IDS_DEFAULT_RECTANGLE_BORDER, 0, PrefRule::None},  // RectangleBorder
    {IDS_PREF_TITLE_FRAME_BORDER, IDS_SECTION_DEFAULT_OBJECT_FORMATS, PrefType::Text, nullptr, IDS_DEFAULT_TITLE_FRAME_BORDER, 0, PrefRule::None},  // TitleFrameBorder
    {IDS_PREF_FORM_FRAME_PATTERN, IDS_SECTION_DEFAULT_OBJECT_FORMATS, PrefType::Text, nullptr, IDS_DEFAULT_FORM_FRAME_PATTERN, 0, PrefRule::None},  // FormFramePattern
    {IDS_PREF_OBJECT_PATTERN, IDS_SECTION_DEFAULT_OBJECT_FORMATS, PrefType::Text, nullptr, IDS_DEFAULT_OBJECT_PATTERN, 0, PrefRule::None},  // ObjectPattern
    {IDS_PREF_LIST_FRAME_PATTERN, IDS_SECTION_DEFAULT_OBJECT_FORMATS, PrefType::Text, nullptr, IDS_DEFAULT_LIST_FRAME_PATTERN, 0, PrefRule::None},  // ListFramePattern
    {IDS_STYLE_KEY_PATTERN, IDS_SECTION_DEFAULT_OBJECT_FORMATS, PrefType::Text, nullptr, IDS_DEFAULT_TEXT_FRAME_PATTERN, 0, PrefRule::None},  // TextFramePattern
    {IDS_PREF_RECTANGLE_PATTERN, IDS_SECTION_DEFAULT_OBJECT_FORMATS, PrefType::Text, nullptr, IDS_DEFAULT_RECTANGLE_PATTERN, 0, PrefRule::None},  // RectanglePattern
    {IDS_PREF_TITLE_FRAME_PATTERN, IDS_SECTION_DEFAULT_OBJECT_FORMATS, PrefType::Text, nullptr, IDS_DEFAULT_TITLE_FRAME_PATTERN, 0, PrefRule::None},  // TitleFramePattern
};

}  // namespace

// The table is a constant array that lives as long as the program, so row pointers stay valid and
// need no release. Rows come in the order written above, which is grouped by section and not
// sorted by id, so a walk over the range must not expect rising numbers.
const PrefRow* PrefTableBegin() { return std::begin(kRows); }
// Points one past the last row: a loop runs while its pointer differs from this one and must not
// read through it. Both ends come from the array itself, so an added row is included without a
// count to keep up to date.
const PrefRow* PrefTableEnd() { return std::end(kRows); }

// A plain search from the first row, since the rows are not sorted by id. If two rows had the same
// id, the first would hide the second, so each id needs exactly one row. Loading the pending range
// asks for nearly every number from 37001 to 37147, and many of those have no row, so a miss is an
// ordinary result. A new preference is loaded by Reload only if its id lies in that range;
// otherwise something has to call Exchange for it.
const PrefRow* PrefFindRow(UINT nId) {
    // The loop variable has to be a reference: the address returned below must be that of the row
    // in the table. With a copy, the caller would get a pointer to a local object that is gone
    // after the return.
    for (const PrefRow& row : kRows) {
        // The caller gets the shared row, not a copy. It is constant: a changed value belongs in
        // the store's m_values, and the row keeps supplying section, type, default and rules for
        // every later load and save.
        if (row.nId == nId) return &row;
    }
    // Callers must test for null before using the row. In the store, Exchange and the setters then
    // do nothing, GetNumber gives 0 and GetText gives an empty text.
    return nullptr;
}

// Answers from the table alone and looks neither at the values in memory nor at a file, so it
// works before the store exists and is not affected by a setter. For the current value use
// GetNumber.
long long PrefDefaultNumber(UINT nId) {
    // The row's rules are not applied to the number: the pick-list maximum gives 100 and the
    // storage retry count 20, while the metric units row gives its plain -1 without asking the
    // locale.
    const PrefRow* row = PrefFindRow(nId);
    // A 0 can mean either an unknown id or a row whose number is 0, as with the start maximized
    // flag; a caller that must tell them apart has to use PrefFindRow. The result is a long long
    // because one row holds 4294967295, which a 32-bit signed number could not carry.
    return row != nullptr ? row->nDefault : 0;
}
