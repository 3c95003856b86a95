// libFuzzer target for the translator of expression text that automation
// clients and report scripts hand the program: any byte string is the text
// of a calculated column and of detail and summary conditions a script adds
// to the sample report's query (its catalog open, so that bracketed names
// reach the catalog's items and the query's columns, and "?name?" its
// prompts); then the query runs with what was added. Every text translates
// or is refused with its error; nothing crashes, leaks or over-reads. The
// seed corpus is fuzz/seeds/expression_text_fuzz.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ReportScriptFuzzInput.h"
#include "SampleReportFuzzSetting.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)FuzzSampleSetting();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    RunScriptCalls({ScriptCall{"query", "add_column", {"", "Fuzzed", text}},
                    ScriptCall{"query", "and_detail", {"", text}},
                    ScriptCall{"query", "or_summary", {"", text}}});
    return 0;
}
