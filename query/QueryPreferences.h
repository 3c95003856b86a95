// The preferences a new query starts from (keys of the options section of
// the product INI, by string number).
#pragma once

#include "ZelTextIds.h"
#include "wintypes.h"

namespace QueryPref {
constexpr UINT OptionB = IDS_KEY_NEW_QUERY_OPTION_WORD_B;    // option word B of a new query
constexpr UINT CompletionSound = IDS_KEY_NEW_QUERY_OPTION_B;  // completion sound of a new query
constexpr UINT ListQueryFlag = IDS_KEY_NEW_LIST_QUERY_FLAG;   // preference flag of a new list query
constexpr UINT TextBlobLimit = IDS_KEY_TEXT_BLOB_LIMIT;       // characters of a text blob (0: 256)
constexpr UINT RowsPerFetch = IDS_KEY_ROWS_PER_FETCH;         // rows of one fetch call (0: 100)
}  // namespace QueryPref

// The preference as a number; nDefault when it is absent or not a number.
int QueryPrefReadInt(UINT nKey, int nDefault);
