// The entry points of the delimited-text export filter plug-in. The host
// binds them by name after loading the library from its filter folder.
//
// The filter's settings and its export state are one object for the whole
// loaded library, made on first use and gone when the library is unloaded,
// so every load starts from the settings at load. No exception leaves an
// entry point: a failure is answered as the entry's failure result.
#include "DelimitedExportFilter.h"
#include "OptionsDialogLoader.h"
#include "platform/support/ExportFilterAbi.h"

#include <new>

#define PLAINTAB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

DelimitedExportFilter& Filter() {
    static DelimitedExportFilter filter;
    return filter;
}

}  // namespace

PLAINTAB_EXPORT const ExportVersionEntry Export_VersionBlock[] = {
    {"FileDescription", "Delimited ASCII Export Filter"},
    {"InternalName", "Plaintab"},
    {"OriginalFilename", "Plaintab.flt"},
    {"FileVersion", PLAINTAB_VERSION_TEXT},
    {"ProductVersion", PLAINTAB_VERSION_TEXT},
    {"FilterString", "Delimited ASCII (*.CSV)|*.csv|"},
    {"MandatoryData", "+"},
    {"Options", "+"},
    {nullptr, nullptr},
};

// The options dialog over the owner window (the host's toolkit window, or
// null): 1 after OK, 0 after Cancel, -1 when no dialog can be made (no
// toolkit started in the host). The settings it commits last while the
// library stays loaded.
PLAINTAB_EXPORT int32_t Export_Options(void* ownerWindow) {
    try {
        return RunOptionsDialogModule(ownerWindow, Filter().Settings());
    } catch (...) {
        return -1;
    }
}

PLAINTAB_EXPORT void Export_Params4Automation(int32_t headings, int32_t quoting, const char* delimiter,
                                              int32_t lineEnd) {
    Filter().SetAutomationParams(headings, quoting, delimiter, lineEnd);
}

PLAINTAB_EXPORT int32_t Export_Initialize(const char* path, int32_t columnCount, int32_t* mode,
                                          ExportFilterInfo* info) {
    try {
        return Filter().Initialize(path, columnCount, mode, info) ? 1 : 0;
    } catch (...) {
        if (info) info->errors |= EXPORT_ERROR_OTHER;
        return 0;
    }
}

PLAINTAB_EXPORT int32_t Export_DatabaseInfo(const char*, const char*, const char*) { return 1; }

PLAINTAB_EXPORT int32_t Export_ColumnHeader(int32_t index, const char* title, int32_t typeCode,
                                            int32_t /*displayWidth*/, int32_t /*precision*/,
                                            int32_t /*summary*/) {
    try {
        return Filter().ColumnHeader(index, title, typeCode) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

PLAINTAB_EXPORT int32_t Export_ColumnCell(int32_t index, const char* text) {
    try {
        return Filter().ColumnCell(index, text) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

PLAINTAB_EXPORT void Export_Terminate(ExportFilterInfo* info) {
    try {
        Filter().Terminate(info);
    } catch (...) {
        if (info) info->errors |= EXPORT_ERROR_OTHER;
    }
}

PLAINTAB_EXPORT void Export_GetErrors(int32_t* errors) {
    if (errors) *errors = Filter().GetErrors();
}
