// The interface between the program and an export filter plug-in.
//
// A filter is a shared library with the extension of the filter folder,
// loaded with dlopen and bound by the entry names below. Unlike the 32-bit
// filters this interface grew from, every argument has its own C type: texts
// are NUL-terminated UTF-8, out values are typed pointers, so nothing that
// holds a pointer is squeezed into 32 bits.
//
// A filter describes itself through a version block: an exported, NULL-ended
// table of key and value texts (EXPORT_VERSION_BLOCK_SYMBOL). The host reads
// "FilterString" (a file-dialog pair ending in '|'), "MandatoryData" and
// "Options" ("+" means yes) without calling any of the filter's code.
#pragma once

#include <cstdint>

extern "C" {

// Filled by Export_Initialize and, for errors, by Export_Terminate.
struct ExportFilterInfo {
    int32_t optionFlags;       // EXPORT_OPTION_...
    int32_t titleLengthLimit;  // longest column title passed; 0 = no limit
    int32_t reserved;
    int32_t errors;            // EXPORT_ERROR_... bits
    int32_t rowLimit;          // most rows passed; 0 = all
};

// optionFlags
enum : int32_t {
    EXPORT_OPTION_NEUTRAL_FORMATS = 1,  // cells in the neutral formats with the locale decimal symbol
    EXPORT_OPTION_UNIQUE_TITLES = 2,
    EXPORT_OPTION_TITLE_UNDERSCORES = 4,
    EXPORT_OPTION_KEEP_TITLE_CASE = 8,
};

// Error bits. 1 and 2 are the host's own; 4 to 128 stand each for one cause of
// a file error. EXPORT_ERROR_OTHER stands for every other file failure (a
// folder that does not exist, a file without write access, a failing close),
// so that no failure of the output file reaches the host without a bit.
enum : int32_t {
    EXPORT_ERROR_HOST_1 = 1,
    EXPORT_ERROR_HOST_2 = 2,
    EXPORT_ERROR_END_OF_FILE = 4,
    EXPORT_ERROR_DISK_FULL = 8,
    EXPORT_ERROR_SHARING = 16,
    EXPORT_ERROR_HARDWARE_IO = 32,
    EXPORT_ERROR_DIRECTORY_FULL = 64,
    EXPORT_ERROR_TOO_MANY_FILES = 128,
    EXPORT_ERROR_OTHER = 256,
};
// The bits that mean the written file is not complete.
constexpr int32_t EXPORT_ERROR_FILE_BITS = 4 | 8 | 16 | 32 | 64 | 128 | 256;

// Export modes answered by Export_Initialize.
enum : int32_t {
    EXPORT_MODE_FORMATTED_CELLS = 0,
    EXPORT_MODE_SQL_FULL = 1,
    EXPORT_MODE_SQL_INCLUDED = 2,
    EXPORT_MODE_RAW_VALUES = 3,
    EXPORT_MODE_TYPED_VALUES = 4,
};

struct ExportVersionEntry {
    const char* key;
    const char* value;
};

#define EXPORT_VERSION_BLOCK_SYMBOL "Export_VersionBlock"

// A value of the raw and typed modes (3 and 4), which a filter takes through
// Export_ColumnValue instead of the texts of Export_ColumnCell.
enum : int32_t {
    EXPORT_VALUE_NULL = 0,
    EXPORT_VALUE_TEXT = 1,     // text
    EXPORT_VALUE_INT32 = 2,    // i
    EXPORT_VALUE_DOUBLE = 3,   // d
    EXPORT_VALUE_BYTES = 4,    // bytes, size: the value as the database layer holds it
};
struct ExportCellValue {
    int32_t kind;
    int32_t i;
    double d;
    const char* text;
    const void* bytes;
    uint32_t size;
};

typedef int32_t (*ExportOptionsFn)(void* ownerWindow);
typedef void (*ExportParams4AutomationFn)(int32_t headings, int32_t quoting, const char* delimiter, int32_t lineEnd);
typedef int32_t (*ExportInitializeFn)(const char* path, int32_t columnCount, int32_t* mode, ExportFilterInfo* info);
typedef int32_t (*ExportDatabaseInfoFn)(const char* database, const char* catalog, const char* reportPath);
typedef int32_t (*ExportColumnHeaderFn)(int32_t index, const char* title, int32_t typeCode, int32_t displayWidth,
                                        int32_t precision, int32_t summary);
typedef int32_t (*ExportColumnCellFn)(int32_t index, const char* text);
typedef int32_t (*ExportColumnValueFn)(int32_t index, const ExportCellValue* value);
typedef int32_t (*ExportSqlTextFn)(const char* sql);
typedef void (*ExportTerminateFn)(ExportFilterInfo* info);
typedef void (*ExportGetErrorsFn)(int32_t* errors);

}  // extern "C"
