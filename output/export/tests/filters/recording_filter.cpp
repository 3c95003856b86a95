// A filter for the tests: writes every call it gets, one line each, into
// its output file, and asks for the export mode that ZEL_TEST_FILTER_MODE
// names (0 when unset).
#include "platform/support/ExportFilterAbi.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Builds a transcript of an export that tests search for expected lines. Initialize opens the file
// and takes its settings from the environment, the data calls append through Line, and Terminate
// closes the file. All share one file handle, so a second export must not begin before the first
// has terminated.
#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Null outside a run, when Line drops its text.
FILE* g_out = nullptr;

void Line(const std::string& text) {
    if (g_out) std::fprintf(g_out, "%s\n", text.c_str());
}
// The quotes tell an empty string (\"\") from a null pointer (null); quotes inside the text are
// not escaped.
std::string Text(const char* p) { return p ? std::string("\"") + p + "\"" : std::string("null"); }
}  // namespace

TEST_EXPORT const ExportVersionEntry Export_VersionBlock[] = {
    {"FilterString", "Recorded calls (*.rec)|*.rec|"},
    {"MandatoryData", "+"},
    {"Options", "-"},
    {"InternalName", "Testrecording"},
    {nullptr, nullptr},
};

TEST_EXPORT int32_t Export_Initialize(const char* path, int32_t columns, int32_t* mode, ExportFilterInfo* info) {
    g_out = std::fopen(path, "w");
    if (!g_out) return 0;
    // Read anew on each call, so one test can run several modes in turn.
    const char* wanted = std::getenv("ZEL_TEST_FILTER_MODE");
    *mode = wanted ? std::atoi(wanted) : 0;
    const char* flags = std::getenv("ZEL_TEST_FILTER_FLAGS");
    *info = ExportFilterInfo{flags ? std::atoi(flags) : 8, 0, 0, 0, 0};
    // The limits come after the assignment above, which replaces the whole structure and would
    // wipe them.
    if (const char* length = std::getenv("ZEL_TEST_FILTER_TITLE_LENGTH")) info->titleLengthLimit = std::atoi(length);
    if (const char* cap = std::getenv("ZEL_TEST_FILTER_ROW_CAP")) info->rowLimit = std::atoi(cap);
    Line("Initialize " + std::to_string(columns) + " mode " + std::to_string(*mode));
    return 1;
}

TEST_EXPORT int32_t Export_DatabaseInfo(const char* database, const char* catalog, const char* path) {
    Line("DatabaseInfo " + Text(database) + " " + Text(catalog) + " " + Text(path));
    return 1;
}

TEST_EXPORT int32_t Export_ColumnHeader(int32_t index, const char* title, int32_t type, int32_t a, int32_t b,
                                        int32_t c) {
    Line("ColumnHeader " + std::to_string(index) + " " + Text(title) + " " + std::to_string(type) + " " +
         std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    return 1;
}

TEST_EXPORT int32_t Export_ColumnCell(int32_t index, const char* text) {
    Line("ColumnCell " + std::to_string(index) + " " + Text(text));
    return 1;
}

TEST_EXPORT int32_t Export_ColumnValue(int32_t index, const ExportCellValue* value) {
    std::string v;
    // Raw bytes are logged by size alone, without their contents. A double gets six decimals: 12.5
    // becomes "double 12.500000".
    switch (value->kind) {
        case EXPORT_VALUE_NULL: v = "null"; break;
        case EXPORT_VALUE_TEXT: v = "text " + Text(value->text); break;
        case EXPORT_VALUE_INT32: v = "int " + std::to_string(value->i); break;
        case EXPORT_VALUE_DOUBLE: v = "double " + std::to_string(value->d); break;
        default: v = "bytes " + std::to_string(value->size); break;
    }
    Line("ColumnValue " + std::to_string(index) + " " + v);
    return 1;
}

TEST_EXPORT int32_t Export_SqlText(const char* sql) {
    // A fixed marker replaces any non-empty statement, so the expected line is the same whatever
    // the SQL; null and empty both give "empty".
    Line(std::string("SqlText ") + (sql && *sql ? "SELECT..." : "empty"));
    return 1;
}

TEST_EXPORT void Export_Terminate(ExportFilterInfo* info) {
    // Must come before the close, or the line would be lost.
    Line("Terminate");
    if (g_out) std::fclose(g_out);
    g_out = nullptr;
    info->errors = 0;
}

TEST_EXPORT void Export_GetErrors(int32_t* errors) { *errors = 0; }
