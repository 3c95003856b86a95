// A road of the prompt layer that is not built yet fails loudly: it writes
// what is missing to standard error and throws CNotSupportedException.
#pragma once

[[noreturn]] void PromptNotBuilt(const char* what);
