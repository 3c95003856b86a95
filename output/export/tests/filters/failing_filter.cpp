// A filter for the tests that takes every call and then reports a hardware
// error of its output file in Terminate.
#include "platform/support/ExportFilterAbi.h"

#include <cstdio>

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

TEST_EXPORT const ExportVersionEntry Export_VersionBlock[] = {
    {"FilterString", "Failing (*.fail)|*.fail|"},
    {"MandatoryData", "+"},
    {"InternalName", "Testfailing"},
    {nullptr, nullptr},
};

TEST_EXPORT int32_t Export_Initialize(const char* path, int32_t, int32_t* mode, ExportFilterInfo* info) {
    if (FILE* f = std::fopen(path, "w")) {
        std::fputs("half written", f);
        std::fclose(f);
    }
    *mode = 0;
    *info = ExportFilterInfo{8, 0, 0, 0, 0};
    return 1;
}
TEST_EXPORT int32_t Export_ColumnHeader(int32_t, const char*, int32_t, int32_t, int32_t, int32_t) { return 1; }
TEST_EXPORT int32_t Export_ColumnCell(int32_t, const char*) { return 1; }
TEST_EXPORT void Export_Terminate(ExportFilterInfo* info) { info->errors = EXPORT_ERROR_HARDWARE_IO; }
