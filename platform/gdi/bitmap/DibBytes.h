// Little-endian fields of bitmap headers, read and written byte by byte so
// that no field needs to be aligned in its block.
#pragma once

#include "wintypes.h"

#include <cstdint>

namespace dibbytes {

inline WORD U16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
inline DWORD U32(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}
inline LONG I32(const BYTE* p) { return static_cast<LONG>(static_cast<int32_t>(U32(p))); }

inline void PutU16(BYTE* p, WORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}
inline void PutU32(BYTE* p, DWORD v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}

}  // namespace dibbytes
