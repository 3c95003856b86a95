// A filter for the tests with a version block but none of the entry points.
#include "platform/support/ExportFilterAbi.h"

extern "C" __attribute__((visibility("default"))) const ExportVersionEntry Export_VersionBlock[] = {
    {"FilterString", "no entries (*.none)|*.none|"},
    {"MandatoryData", "+"},
    {"InternalName", "Testnoentries"},
    {nullptr, nullptr},
};
