// libFuzzer entry for automation expression text, function definition
// files and their caches (built with clang -fsanitize=fuzzer).
#include "FunctionDefinitionFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunFunctionDefinitionFuzzInput(data, size);
    return 0;
}
