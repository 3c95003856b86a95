// The builds of the program whose files a later build still reads, each
// named for what it introduced (where a build brought several changes, the
// comment lists them). Readers pass these names to the build gates
// (BuildGates.h); a stored version is compared with them, never with a bare
// number.
#pragma once

#include "wintypes.h"

// Administration: the master catalog stored as a link object.
constexpr WORD ZEL_BUILD_MASTER_LINK = 15106;
// Administration: the compatible catalog stamps.
constexpr WORD ZEL_BUILD_CATALOG_STAMPS = 15107;
// Reports: the keep-aspect option of pictures (reports of build 15110 and
// older have none: their pictures stretch to the object).
constexpr WORD ZEL_BUILD_PICTURE_KEEP_ASPECT = 15111;
// Reports: the query's use; catalogs: the snapshot column's layout; catalog
// pick lists store their item ids as paths (before: one 32-bit number).
constexpr WORD ZEL_BUILD_QUERY_USE = 15113;
// Reports: values keep their catalog-list identifier (before it, only the
// serial); catalogs: retrieval patterns store their case switch.
constexpr WORD ZEL_BUILD_VALUE_LIST_IDS = 15114;
// Reports: the column item's resolve switch and the column address's bound
// value.
// Reports: the query's snapshot table; the query column's described
// expression.
constexpr WORD ZEL_BUILD_RESOLVE_SWITCH = 15115;
// The oldest catalogs this program reads. Reports: table weights.
constexpr WORD ZEL_BUILD_FIRST_CATALOG = 15116;
// Catalogs: the addition operator's mode word (reports: from
// ZEL_BUILD_REPORT_ADDITION_MODE).
// Reports: the query column's SQL-groupable switch.
constexpr WORD ZEL_BUILD_ADDITION_MODE = 15117;
// Reports: the query's data-source kind; catalogs: snapshot columns without
// an expression.
constexpr WORD ZEL_BUILD_SOURCE_KIND = 15118;
// Catalogs: single streams use 32-bit object tags.
// Reports: the query's source SQL, the grouped query's saved parts, the
// query column's placements.
constexpr WORD ZEL_BUILD_32BIT_TAGS = 15119;
// Catalogs: the column item's snapshot switch (reports: from
// ZEL_BUILD_REPORT_SNAPSHOT_SWITCH).
constexpr WORD ZEL_BUILD_SNAPSHOT_SWITCH = 15120;
// Catalogs: the placeholder's result types (reports: from
// ZEL_BUILD_REPORT_PLACEHOLDER_TYPES).
constexpr WORD ZEL_BUILD_PLACEHOLDER_TYPES = 15121;
// Reports: the query column's object identifier and the snapshot column's
// layout.
constexpr WORD ZEL_BUILD_COLUMN_OBJECT_ID = 15122;
// Reports: the query column's full object identifier and the snapshot
// column's identifier.
constexpr WORD ZEL_BUILD_FULL_OBJECT_ID = 15123;
// Reports: the grouped query's saved order.
constexpr WORD ZEL_BUILD_SAVED_ORDER = 15124;
// Reports: the typed-in query's unwrapped statement text.
constexpr WORD ZEL_BUILD_UNWRAPPED_TEXT = 15126;
// Reports: tree nodes and metadata objects carry their identifiers; tables
// and columns lose an unused member.
constexpr WORD ZEL_BUILD_NODE_IDS = 15127;
// Reports: the SQL column node's resolved flag.
constexpr WORD ZEL_BUILD_RESOLVED_FLAG = 15129;
// Reports: the override value of a catalog reference.
constexpr WORD ZEL_BUILD_CATALOG_REF_OVERRIDE = 15132;
// Reports: identifiers hold a random part.
constexpr WORD ZEL_BUILD_RANDOM_ID_PART = 15133;
// Reports: the grouped query's reuse flag.
constexpr WORD ZEL_BUILD_REUSE_FLAG = 15134;
// The oldest reports this program reads. Reports: column texts and the
// column item's own column copy.
// Reports: the query's catalog binding.
constexpr WORD ZEL_BUILD_FIRST_REPORT = 15135;
// Reports: the addition operator's mode word.
constexpr WORD ZEL_BUILD_REPORT_ADDITION_MODE = 15136;
// Reports: the query's creation time.
constexpr WORD ZEL_BUILD_CREATION_TIME = 15137;
// Reports: the SQL text node's complete flag.
constexpr WORD ZEL_BUILD_SQL_COMPLETE_FLAG = 15139;
// Reports: the query column's links.
constexpr WORD ZEL_BUILD_QCOL_LINKS = 15141;
// Reports: the query's use as a word.
constexpr WORD ZEL_BUILD_QUERY_USE_WORD = 15142;
// Reports: snapshot columns without an expression.
constexpr WORD ZEL_BUILD_COLUMN_WITHOUT_EXPR = 15143;
// Reports: the SQL literal's text mode.
constexpr WORD ZEL_BUILD_SQL_TEXT_MODE = 15146;
// Reports: display formats store their parsed sections (before it, the
// pattern text) and a section's grouping flag (before it, five separator
// texts).
constexpr WORD ZEL_BUILD_FORMAT_GROUPING_FLAG = 15148;
// Reports: the column item's snapshot switch.
constexpr WORD ZEL_BUILD_REPORT_SNAPSHOT_SWITCH = 15149;
// Reports: the placeholder's result types.
constexpr WORD ZEL_BUILD_REPORT_PLACEHOLDER_TYPES = 15150;
// Reports: the query column's association.
constexpr WORD ZEL_BUILD_QCOL_ASSOCIATION = 15151;
// Reports: the query column's detail flag (before it, crosstabs kept it on
// the crosstab column only).
constexpr WORD ZEL_BUILD_DETAIL_FLAG = 15153;
// Expressions: the push-down switch.
constexpr WORD ZEL_BUILD_PUSH_DOWN = 15154;
// Value references keep their name text.
constexpr WORD ZEL_BUILD_VALUE_NAME_TEXT = 15155;
// Reports: the query column's only-in-detail switch.
constexpr WORD ZEL_BUILD_ONLY_IN_DETAIL = 15156;
// Reports: the use count of a stored bitmap-library entry.
constexpr WORD ZEL_BUILD_BITMAP_USE_COUNT = 15159;
// The SQL column node's aggregate flag.
constexpr WORD ZEL_BUILD_AGGREGATE_FLAG = 15161;
// The SQL column node's source column.
// Reports: the query column's groupable byte.
constexpr WORD ZEL_BUILD_SOURCE_COLUMN = 15164;
// Reports: the query column's key SQL types.
constexpr WORD ZEL_BUILD_KEY_SQL_TYPES = 15165;
// Reports: the query's prompt holders.
constexpr WORD ZEL_BUILD_PROMPT_HOLDERS = 15166;
// The SQL text node's own compare text.
constexpr WORD ZEL_BUILD_COMPARE_TEXT = 15167;
// Administration: the master catalog's path.
constexpr WORD ZEL_BUILD_MASTER_PATH = 15169;
// Expressions: the prefilter switch.
constexpr WORD ZEL_BUILD_PREFILTER = 15170;
// Catalog header: the reserved field.
constexpr WORD ZEL_BUILD_HEADER_RESERVED = 15173;
// Catalogs: the contents as a storage of one stream per part (the join map
// no longer inside the metadata stream); joins name their tables by
// identifier; metadata references by identifier; the governor's two
// switches; the logon record's two isolation levels.
constexpr WORD ZEL_BUILD_CONTENTS_STORAGE = 15360;
// Administration: the folders' select-values permissions.
constexpr WORD ZEL_BUILD_SELECT_VALUES = 15877;
// Reports: the query's batched-result switch.
constexpr WORD ZEL_BUILD_BATCHED_RESULT = 15882;
// Reports: the report-query mediator's report object.
constexpr WORD ZEL_BUILD_MEDIATOR_REPORT_OBJECT = 15883;
// Reports: the crosstab query's column items and cells.
constexpr WORD ZEL_BUILD_XTAB_CELLS = 15884;
// Reports: the query column's template flags.
constexpr WORD ZEL_BUILD_TEMPLATE_FLAGS = 15885;
// Catalogs: the value-dependency stream.
constexpr WORD ZEL_BUILD_VALUE_DEPENDENCIES = 15887;
// Reports: the report-query mediator's conditions.
constexpr WORD ZEL_BUILD_MEDIATOR_CONDITIONS = 15891;
// Reports: the HTML publish options store the suppress-duplicates flag.
constexpr WORD ZEL_BUILD_HTML_SUPPRESS_DUPLICATES = 15892;
// Reports: the query column's placeholder option.
constexpr WORD ZEL_BUILD_PLACEHOLDER_OPTION = 15895;
// Reports: graph frames store the frame part (the default-format list)
// before their chart options; older graphs store the report-object part
// alone.
constexpr WORD ZEL_BUILD_GRAPH_FRAME_PART = 15896;
// Catalog prompt references store a local name.
constexpr WORD ZEL_BUILD_CATALOG_REF_LOCAL_NAME = 15897;
// Reports: the report-query mediator's prompt list.
constexpr WORD ZEL_BUILD_MEDIATOR_PROMPT_LIST = 15898;
// Catalog prompt references store their path text (before: only a local
// name).
constexpr WORD ZEL_BUILD_CATALOG_REF_PATH = 15899;
// Reports: the query's prompts have unique names.
constexpr WORD ZEL_BUILD_UNIQUE_PROMPT_NAMES = 15901;
// Pick lists store whether they sort their values.
constexpr WORD ZEL_BUILD_PICK_LIST_SORT_FLAG = 15921;
// Catalog header: the lock mark.
constexpr WORD ZEL_BUILD_HEADER_LOCK_MARK = 15922;
// Flags stored as bytes (before: 16-bit words); catalogs no longer store the
// names they rebuild from their tree.
constexpr WORD ZEL_BUILD_BYTE_FLAGS = 15923;
// Catalog prompt references store no local name (up to
// ZEL_BUILD_CATALOG_REF_LOCAL_NAME_AGAIN).
constexpr WORD ZEL_BUILD_CATALOG_REF_WITHOUT_LOCAL_NAME = 15926;
// Logon values under the current mask.
// Reports: prompt expressions are collected with the query's own tables
// (before: the item root's).
constexpr WORD ZEL_BUILD_CURRENT_MASK = 15927;
// Prompts store their statement parameter type and length.
constexpr WORD ZEL_BUILD_PROMPT_PARAMETER_TYPE = 15929;
// Joins: the edited and option words; join paths and join graphs stored.
// Reports: the query's join path.
constexpr WORD ZEL_BUILD_JOIN_OPTIONS = 15930;
// Pick lists store the positions of their selected values.
constexpr WORD ZEL_BUILD_SELECTED_INDEXES = 15932;
// Prompts store whether they are never asked.
constexpr WORD ZEL_BUILD_NEVER_ASKED = 15933;
// Catalog header: the name-space field.
constexpr WORD ZEL_BUILD_HEADER_NAMESPACE = 15934;
// Reports: the typed-in query's procedure-call flag.
constexpr WORD ZEL_BUILD_PROCEDURE_CALL = 15935;
// Catalogs: the ids-map stream.
constexpr WORD ZEL_BUILD_IDS_MAP = 15936;
// Prompts store scale, precision and the parameter flag.
constexpr WORD ZEL_BUILD_PROMPT_PARAMETER_PRECISION = 15937;
// Catalog pick lists no longer store a time before their item paths.
constexpr WORD ZEL_BUILD_PICK_LIST_WITHOUT_TIME = 15938;
// Catalog header: the scrambled form.
constexpr WORD ZEL_BUILD_SCRAMBLED_HEADER = 15969;
// Prompts store their catalog id and no longer a spare word after the data
// type; prompt tokens read their holder into their own.
constexpr WORD ZEL_BUILD_PROMPT_CATALOG_ID = 15970;
// Catalog prompt references store their local name again.
constexpr WORD ZEL_BUILD_CATALOG_REF_LOCAL_NAME_AGAIN = 15971;

// The build this program writes into every catalog and report it saves.
constexpr WORD ZEL_CURRENT_BUILD = 15972;

// ---- Report layout: format properties ----
// Reports: the font's italic byte (before it, italic was 0).
constexpr WORD ZEL_BUILD_FONT_ITALIC = 15138;
// Reports: break events store their column's mediator (before it, the query
// column itself).
constexpr WORD ZEL_BUILD_BREAK_EVENT_MEDIATOR = 15883;

// ---- Report layout objects ----
// Report objects: the horizontal and vertical size modes (before: one flag
// word).
constexpr WORD ZEL_BUILD_OBJECT_SIZE_MODES = 15131;
// Report objects: the pattern and the border as object references after the
// conditional formats (before: both inline, ahead of the alignment).
constexpr WORD ZEL_BUILD_OBJECT_FORMAT_REFERENCES = 15152;
// Report objects: the object's own query mediator.
constexpr WORD ZEL_BUILD_OBJECT_QUERY_MEDIATOR = 15872;
// Report objects: the kind code and the group flag.
constexpr WORD ZEL_BUILD_OBJECT_KIND_CODE = 15879;
// Report objects: the crosstab format role.
constexpr WORD ZEL_BUILD_OBJECT_FORMAT_ROLE = 15881;
// Frames: the table of default formats.
constexpr WORD ZEL_BUILD_FRAME_DEFAULT_FORMATS = 15886;
// Report objects: width and height as 32-bit values (before: 16-bit).
constexpr WORD ZEL_BUILD_OBJECT_32BIT_SIZE = 15890;
// Default formats: their conditional formats.
constexpr WORD ZEL_BUILD_DEFAULT_FORMAT_CONDITIONS = 15900;
// Default formats: the one early build that already stored their size,
// size modes and sample rows (the builds after it did not, up to
// ZEL_BUILD_DEFAULT_FORMAT_SIZE).
constexpr WORD ZEL_BUILD_DEFAULT_FORMAT_EARLY_SIZE = 15901;
// Default formats: the size, the size modes and the sample rows.
constexpr WORD ZEL_BUILD_DEFAULT_FORMAT_SIZE = 15968;
// Form frames: repeat-on-new-page of group headers.
constexpr WORD ZEL_BUILD_FORM_REPEAT_ON_NEW_PAGE = 15925;
// Form frames: child offsets as 32-bit values (before: 16-bit).
constexpr WORD ZEL_BUILD_FORM_32BIT_OFFSETS = 15928;

// ---- Report layout: list frames and column titles ----
// List frames: the two retired words (files older than this hold them).
constexpr WORD ZEL_BUILD_LIST_RETIRED_WORDS = 15106;
// List frames: the page-restart column (an AtQCol record until the mediator
// record of ZEL_BUILD_MEDIATOR_REPORT_OBJECT) and the break events.
constexpr WORD ZEL_BUILD_LIST_BREAK_EVENTS = 15110;
// List frames: the four grid flags (before: all on).
constexpr WORD ZEL_BUILD_LIST_GRID_FLAGS = 15111;
// List frames: page-after-header and page-before-footer.
constexpr WORD ZEL_BUILD_LIST_PAGE_OPTIONS = 15121;
// List frames: the detail-rows option.
constexpr WORD ZEL_BUILD_LIST_DETAIL_ROWS = 15360;
// List columns: the fixed-name flag (before: fixed).
constexpr WORD ZEL_BUILD_DETAIL_FIXED_NAME = 15880;
// List columns: the repeat-copy flag and the repeat source.
constexpr WORD ZEL_BUILD_DETAIL_REPEAT_COPY = 15884;
// Column-title bands: the level formats of crosstab bands.
constexpr WORD ZEL_BUILD_TITLE_LEVEL_FORMATS = 15889;
// List frames: the query-order option.
constexpr WORD ZEL_BUILD_LIST_QUERY_ORDER = 15893;
// Crosstab titles: the value format pattern.
constexpr WORD ZEL_BUILD_XTITLE_VALUE_PATTERN = 15894;
// List frames: the header object's down suppression holds its middle and
// last bits the right way round (older files have them swapped in meaning).
constexpr WORD ZEL_BUILD_LIST_HEADER_SUPPRESSION = 15924;
// List frames: keep-with-next and keep-together.
constexpr WORD ZEL_BUILD_LIST_KEEP_OPTIONS = 15925;

// ---- Report layout: text frames and segments ----
// Title frames: the titled list column (before it, a title had none).
constexpr WORD ZEL_BUILD_TITLE_ENTRY = 15107;
// Value segments: the stored display format (before it, its pattern text).
constexpr WORD ZEL_BUILD_TEXT_VALUE_FORMAT = 15120;
// Value segments: their column's mediator (before it, the query column).
constexpr WORD ZEL_BUILD_TEXT_VALUE_MEDIATOR = 15883;
// Prompt segments: the prompt holder (before it, the prompt itself).
constexpr WORD ZEL_BUILD_TEXT_PROMPT_HOLDER = 15970;

// ---- Report layout: the report frame ----
// Report frames: the page size and paper code (before: US Letter, code 1).
constexpr WORD ZEL_BUILD_REPORT_PAGE_SIZE = 15108;
// Report frames: the screen page extent.
constexpr WORD ZEL_BUILD_REPORT_SCREEN_EXTENT = 15130;
// Report frames: the page-follows-printer flag.
constexpr WORD ZEL_BUILD_REPORT_FOLLOWS_PRINTER = 15157;
// Report frames: builds 15158 up to 15165 hold an old prompt list at the end.
constexpr WORD ZEL_BUILD_REPORT_OLD_PROMPTS_FIRST = 15158;
constexpr WORD ZEL_BUILD_REPORT_OLD_PROMPTS_END = 15166;
// Report frames: the old query object is gone (before: stored ahead of the
// parts).
constexpr WORD ZEL_BUILD_REPORT_QUERY_IN_MEDIATOR = 15872;
// Report frames: the full-width flag.
constexpr WORD ZEL_BUILD_REPORT_FULL_WIDTH = 15879;
// Report frames: objects' query mediators know their objects.
constexpr WORD ZEL_BUILD_REPORT_LINKED_MEDIATORS = 15881;
// Report frames: the drill paths.
constexpr WORD ZEL_BUILD_REPORT_DRILL_PATHS = 15888;
// Report frames: the drill option.
constexpr WORD ZEL_BUILD_REPORT_DRILL_OPTION = 15889;
// Report frames: the old prompt-holder list at the start is gone.
constexpr WORD ZEL_BUILD_REPORT_NO_OLD_HOLDERS = 15891;
