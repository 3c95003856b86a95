// The stored form of the flags of request and SQL nodes: one 16-bit value
// each (1 or 0), read back as TRUE for any value but 0.
#pragma once

#include "MFCArchive.h"

inline void WriteFlag16(MFCArchive& ar, BOOL b) { ar.WriteUInt16(b ? 1u : 0u); }
inline BOOL ReadFlag16(MFCArchive& ar) { return ar.ReadUInt16() != 0 ? TRUE : FALSE; }
