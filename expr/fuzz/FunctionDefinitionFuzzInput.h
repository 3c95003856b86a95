// Turns arbitrary bytes into the outside input of the function definitions
// for the fuzz target and its test twin: the first byte picks what the rest
// is - automation expression text (translated, then parsed), a definition
// file (read by a built-in and a database table), or a cache file (read in
// place of the definition file's cache).
#pragma once

#include <cstddef>
#include <cstdint>

// Never throws; works in a temporary folder of the process's own.
void RunFunctionDefinitionFuzzInput(const uint8_t* data, size_t size);
