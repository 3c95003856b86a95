// libFuzzer target for the arguments of report scripts: the input is a
// list of calls (one byte picks the operation, one the number of texts and
// whether a number comes first, each text is a length byte and its bytes),
// run as a client's script on the sample report with its catalog, after
// which the report's query runs with what the script changed. Whatever the
// texts hold, each operation answers or reports its error line; nothing
// crashes, leaks or over-reads. The seed corpus is fuzz/seeds/report_script_fuzz.
#include <cstddef>
#include <cstdint>

#include "ReportScriptFuzzInput.h"
#include "SampleReportFuzzSetting.h"

namespace {
// Enough calls for the operations to meet each other's changes.
constexpr size_t kMostCalls = 24;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)FuzzSampleSetting();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& operations = ScriptOperations();
    std::vector<ScriptCall> calls;
    size_t at = 0;
    while (at + 2 <= size && calls.size() < kMostCalls) {
        const auto& operation = operations[data[at] % operations.size()];
        const uint8_t shape = data[at + 1];
        at += 2;
        ScriptCall call{operation.first, operation.second, {}};
        if ((shape & 0x04) != 0 && at < size) {
            call.hasNumber = true;
            call.nNumber = static_cast<int8_t>(data[at++]);
        }
        for (int i = 0; i < (shape & 0x03) && at < size; ++i) {
            const size_t nLength = data[at++];
            const size_t nTaken = nLength < size - at ? nLength : size - at;
            call.texts.emplace_back(reinterpret_cast<const char*>(data + at), nTaken);
            at += nTaken;
        }
        calls.push_back(std::move(call));
    }
    RunScriptCalls(calls);
    return 0;
}
