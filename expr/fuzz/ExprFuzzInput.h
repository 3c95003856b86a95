// Turns arbitrary bytes into expression work for the fuzz target and its
// test twin: the first byte picks the expression kind and what to do; the
// rest are either token ids to parse or a stored expression to read.
#pragma once

#include <cstddef>
#include <cstdint>

// Parses or reads the input; never throws.
void RunExprFuzzInput(const uint8_t* data, size_t size);
