// The preferences that size the memory of query results: how much of a
// result may stay in memory, how large its page file may grow and how much
// disk it must leave, and the pages of large values.
#pragma once

#include "wintypes.h"

#include <cstdint>

struct ResultMemorySettings {
    // Physical memory a result buffer leaves free; 0 keeps the default.
    std::uint64_t memoryReserveBytes = 0;
    // Longest result page file; 0 for no limit.
    std::uint64_t maxPageFileBytes = 0;
    // Memory a result buffer may hold in pages before pages go to the file.
    DWORD memoryBudgetBytes = 2048000;
    // Free disk a page file must leave (also a page-count limit of the
    // large-value memory).
    DWORD minFreeDiskBytes = 150000;
    DWORD largeValuePageLimit = 0xFFFFFFFFu;
    DWORD largeValueBudgetBytes = 49152;
    // Page size of results with large rows (at least 4096).
    DWORD largeRowPageSize = 32768;

    // The values of the preferences (section "Query" of the preferences INI
    // file), each with its rule for a missing or unreadable value.
    static ResultMemorySettings Read();
};
