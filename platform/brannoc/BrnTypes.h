// Constants and plain records of the database-access layer: status codes,
// SQL type codes of the row layout, feature ids, transaction option bytes and
// the descriptions handed to callers.
#pragma once

#include "wintypes.h"

#include <cstdint>

// ---------------------------------------------------------------------------
// Status codes. Negative is an error; the positive ones are progress answers.
// ---------------------------------------------------------------------------
enum : int {
    BRN_OK = 0,
    BRN_BLOB_END = 1,            // GetBlob: nothing more follows
    BRN_CANCELLED = 258,         // CancelOpen: the open was cancelled
    BRN_RUNNING = 263,           // OpenResult / CancelOpen: still working
    BRN_RESULT_SET = 272,        // Execute: a result set follows (DescribeRequest)
    BRN_NO_LARGE_VALUE = 277,    // OpenBlob: no large value behind the locator

    BRN_ERR_NO_MEMORY = -4,
    BRN_ERR_DEADLOCK = -8,       // roll back and retry
    BRN_ERR_SEQUENCE = -12,      // call out of order (no request, no cursor, ...)
    BRN_ERR_BAD_ARGUMENT = -14,
    BRN_ERR_DISK_FULL = -16,     // disk or temporary space exhausted
    BRN_ERR_DATABASE_NOT_FOUND = -18,
    BRN_ERR_BAD_HANDLE = -20,
    BRN_ERR_CONVERSION = -24,    // a value does not fit its row layout
    BRN_ERR_SQL = -30,           // the database refused the statement
    BRN_ERR_SERIALIZATION = -37, // roll back and retry
    BRN_ERR_NOT_INITIALIZED = -54, // layer unusable
    BRN_ERR_CANCELLED = -55,     // the statement was cancelled
    BRN_ERR_TIME_LIMIT = -57,    // the engine ended the statement at its time limit
    BRN_ERR_LOCK_TIMEOUT = -66,  // roll back and retry
    BRN_ERR_NOT_SUPPORTED = -69, // not offered by this database
    BRN_ERR_TRANSACTION_ABORTED = -74, // roll back and retry
    BRN_ERR_BUSY = -86,          // the database is busy; retry
    BRN_ERR_CONNECTION_LOST = -90,
    BRN_ERR_SERVER_UNREACHABLE = -91,
    BRN_ERR_LOGIN = -93,         // user or password refused
};

// Initialize answers: 1 ready; 2..12 name a failure.
enum : long {
    BRN_INIT_READY = 1,
    BRN_INIT_SQLITE_FAILED = 2,
    BRN_INIT_ALREADY = 3,
};

// ---------------------------------------------------------------------------
// SQL type codes and their layouts in a fetched row (little-endian):
//   1 CHAR       length bytes of text, blank-padded
//   2 VARCHAR    16-bit byte count, then up to length-2 bytes
//   3 LONG TEXT  32-bit byte count, then the bytes (parameters only)
//   4 SMALLINT   16-bit signed
//   5 INTEGER    signed of 1, 2 or 4 bytes by the length (1 byte: booleans)
//   6 DECIMAL    packed decimal: two digits a byte, last nibble the sign (0xD
//                negative, 0xC positive); scale digits are implied decimals
//   7 REAL       32-bit IEEE
//   8 DOUBLE     64-bit IEEE
//  11 BIGINT     64-bit signed
//  12 DATE       32-bit yyyymmdd
//  13 TIME       32-bit hh*10^7 + mm*10^5 + ss*10^3 + milliseconds
//  14 TIMESTAMP  DATE then TIME (8 bytes)
//  15 INTERVAL   32-bit days (floor), then 32-bit TIME of the remainder
//  17 BLOB       64-bit locator (OpenBlob / GetBlob / CloseBlob)
//  18 LONG TEXT  64-bit locator, as 17
// A nullable variable is followed by one indicator byte: nonzero = NULL.
// ---------------------------------------------------------------------------
enum : SHORT {
    BRN_TYPE_NONE = 0,
    BRN_TYPE_CHAR = 1,
    BRN_TYPE_VARCHAR = 2,
    BRN_TYPE_LONGVARCHAR = 3,
    BRN_TYPE_SMALLINT = 4,
    BRN_TYPE_INTEGER = 5,
    BRN_TYPE_DECIMAL = 6,
    BRN_TYPE_REAL = 7,
    BRN_TYPE_DOUBLE = 8,
    BRN_TYPE_BIGINT = 11,
    BRN_TYPE_DATE = 12,
    BRN_TYPE_TIME = 13,
    BRN_TYPE_TIMESTAMP = 14,
    BRN_TYPE_INTERVAL = 15,
    BRN_TYPE_BLOB = 17,
    BRN_TYPE_LONGTEXT = 18,
};

// Bytes a text column without a declared length gets in the row.
constexpr int BRN_UNBOUNDED_TEXT_BYTES = 4000;
// Longest declared CHAR/VARCHAR kept in the row; longer ones become locators.
constexpr int BRN_MAX_INLINE_TEXT_BYTES = 32000;

// ---------------------------------------------------------------------------
// Feature ids (Features). One byte each.
// ---------------------------------------------------------------------------
enum : BYTE {
    BRN_FEAT_ISOLATION_1 = 1,  // read uncommitted
    BRN_FEAT_ISOLATION_2 = 2,  // read committed
    BRN_FEAT_ISOLATION_3 = 3,  // repeatable read
    BRN_FEAT_ISOLATION_4 = 4,  // serializable
    BRN_FEAT_ISOLATION_5 = 5,
    BRN_FEAT_ISOLATION_6 = 17,
    BRN_FEAT_29 = 29,
    BRN_FEAT_LEVELS_SELECTABLE = 44,
    BRN_FEAT_CURSOR_ARGUMENT = 45,
    BRN_FEAT_DEFAULT_LEVEL = 46,
    BRN_FEAT_TRANSACTION_OPTION_55 = 55,
    BRN_FEAT_NATIVE_SQL = 56,  // braces pass typed SQL through natively
    BRN_FEAT_CURSOR_ARGUMENT_2 = 72,
    // Metadata features, asked with their characters.
    BRN_META_CATALOGS = '1',
    BRN_META_SCHEMAS = '2',
    BRN_META_VIEWS = '3',
    BRN_META_SYSTEM_TABLES = '4',
    BRN_META_KEYS_TOGETHER = '5',
    BRN_META_SYNONYMS = '6',
    BRN_META_NO_KEYS = '9',
};

// Transaction option bytes of SqlTeb.
enum : BYTE {
    BRN_TOPT_BEGIN = 1,
    BRN_TOPT_READ_WRITE = 56,
    BRN_TOPT_ISOLATION = 60,       // followed by 61 + level - 1
    BRN_TOPT_LEVEL_BASE = 61,
    BRN_TOPT_DEFAULT_LEVEL = 76,
    BRN_TOPT_55 = 55,
};

// Table-request flags (brnsqlTables).
enum : DWORD {
    BRN_TABLES_SYSTEM = 0x01,
    BRN_TABLES_USER = 0x02,
    BRN_TABLES_QUALIFIED = 0x04,
    BRN_TABLES_TABLES = 0x08,
    BRN_TABLES_VIEWS = 0x10,
    BRN_TABLES_SYNONYMS = 0x20,
};

// Name-list modes of column and index requests.
enum : DWORD {
    BRN_NAMES_ONE = 0,
    BRN_NAMES_SEVERAL = 1,
    BRN_NAMES_EXACT = 2,
};

// Table types of the tables request's fourth column.
enum : SHORT {
    BRN_TABLE_TYPE_SYNONYM = 0,
    BRN_TABLE_TYPE_TABLE = 1,
    BRN_TABLE_TYPE_VIEW = 2,
    BRN_TABLE_TYPE_SYSTEM = 3,
};

// Transaction block of StartTrans.
struct SqlTeb {
    LONG reserved;       // 0
    LONG unused;
    LONG optionLength;   // bytes at options
    const BYTE* options;
};

// A handle of a layer-owned memory block (BrnServLock / BrnServUnlock /
// BrnServFreeHandle).
struct BrnHandleBlock {
    void* data = nullptr;
    size_t size = 0;
    bool owned = false;   // data belongs to the handle (else to a request)
};
using BrnHandle = BrnHandleBlock*;

// Description of one result variable, in the fetched row.
struct BrnVarInfo {
    DWORD offset = 0;            // of the value in the row
    DWORD length = 0;            // bytes of the value
    SHORT sqlType = BRN_TYPE_NONE;
    DWORD indicatorOffset = 0;   // relative to offset; 0 = no indicator
    SHORT scale = 0;
    SHORT precision = 0;
    BOOL nullable = FALSE;
    BrnHandle dataHandle = nullptr;       // single-fetch row: the value
    const BYTE* nullIndicator = nullptr;  // single-fetch row: the indicator
    SHORT declaredTypeCode = 0;           // the code the metadata lists give
};

// Description of one parameter.
struct BrnParmInfo {
    SHORT sqlType = BRN_TYPE_VARCHAR;
    DWORD length = 0;           // bytes of its value buffer
    SHORT scale = 0;
    SHORT precision = 0;
    BOOL nullable = TRUE;
    BOOL output = FALSE;
    BYTE* nullIndicator = nullptr;  // after LockParmVarData
};

// Optional statistics callback of AttachDirect.
using BrnStatisticsCallback = void (*)(const char* event, long value);
