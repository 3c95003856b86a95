// libFuzzer entry for the expression parser and the stored-expression
// reader (built with clang -fsanitize=fuzzer).
#include "ExprFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RunExprFuzzInput(data, size);
    return 0;
}
