// libFuzzer target for the drill filter's two outside forms: the filter
// text that automation clients hand over, and the stored form read back
// from a report. The first byte chooses the form. Any text must end in a
// value list or an error code, never read past its length or recurse
// without bound; any stored form must read a filter or end in an archive
// (or user) exception, never in a crash, an over-read or a double free.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "BaseServices.h"
#include "CFile.h"
#include "MFCArchive.h"
#include "ZelMessageHook.h"
#include "prompts/drill/DrillFilter.h"
#include "prompts/drill/DrillFilterParser.h"

namespace {

int Silent(const char*, UINT) { return 0; }

void ParseText(const uint8_t* data, size_t size) {
    DrillFilterParser parser;
    std::vector<DrillFilterElement> elements;
    const int nError = parser.Parse(std::string_view(reinterpret_cast<const char*>(data), size), elements);
    if (nError < 0 || nError > DrillFilterParser::noTrimClose) __builtin_trap();
}

void ReadStored(const uint8_t* data, size_t size) {
    ZelSetMessageTextHandler(&Silent);
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    file.SetFilePath("fuzz.rep");
    try {
        MFCArchive ar(&file, CArchive::load);
        delete ar.ReadOwnedObject(RUNTIME_CLASS(DrillFilter));
    } catch (CException&) {
        // Refused input is the expected outcome for most inputs.
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The object base's services, as a run without windows installs them.
    InstallBaseServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if ((data[0] & 1) == 0)
        ParseText(data + 1, size - 1);
    else
        ReadStored(data + 1, size - 1);
    return 0;
}
