// The stored forms of formats and their sections keep every number in 16
// bits, little-endian; reading sign-extends to 32 bits.
#pragma once

#include "MFCArchive.h"

inline void WriteFormatValue(MFCArchive& ar, int n) { ar.WriteWord(static_cast<SHORT>(n)); }

inline int ReadFormatValue(MFCArchive& ar) {
    SHORT n = 0;
    ar.ReadWord(n);
    return n;
}
