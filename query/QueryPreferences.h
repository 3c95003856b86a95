// The preferences a new query starts from (keys of the options section of
// the product INI, by string number).
#pragma once

#include "wintypes.h"

namespace QueryPref {
constexpr UINT OptionB = 37023;          // option word B of a new query
constexpr UINT CompletionSound = 37030;  // completion sound of a new query
constexpr UINT ListQueryFlag = 37031;    // preference flag of a new list query
constexpr UINT TextBlobLimit = 37089;    // characters of a text blob (0: 256)
}  // namespace QueryPref

// The preference as a number; nDefault when it is absent or not a number.
int QueryPrefReadInt(UINT nKey, int nDefault);
