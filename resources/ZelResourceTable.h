// The binary interface of the text resource library: one exported function
// that answers a table of texts by string number, with the library's version.
// The support library loads the resource library at start-up, checks the
// version and copies the texts; nothing else calls into it.
#pragma once

#include <cstdint>

extern "C" {

struct ZelResourceString {
    std::uint32_t id;
    const char* text;  // UTF-8, NUL-terminated
};

struct ZelResourceTable {
    std::uint32_t structSize;  // sizeof(ZelResourceTable) of the library that made it
    std::uint16_t versionMajor;
    std::uint16_t versionMinor;
    std::uint32_t count;
    const ZelResourceString* strings;  // sorted by id, ascending, each id once
};

using ZelGetResourceTableFn = const ZelResourceTable* (*)();
}

// The name under which the resource library exports its table.
#define ZEL_RESOURCE_TABLE_ENTRY "ZelGetResourceTable"
