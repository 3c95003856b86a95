// libFuzzer target for the drill filter parser: automation clients hand a
// drill filter over as text. Any text must end in a value list or an error
// code, never read past its length or recurse without bound.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "prompts/drill/DrillFilterParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DrillFilterParser parser;
    std::vector<DrillFilterElement> elements;
    const int nError = parser.Parse(std::string_view(reinterpret_cast<const char*>(data), size), elements);
    if (nError < 0 || nError > DrillFilterParser::noTrimClose) __builtin_trap();
    return 0;
}
