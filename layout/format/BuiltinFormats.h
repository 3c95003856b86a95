// The process-wide table of built-in formats behind the named formats:
// entries 0 to 11 serve "General" (the locale's natural form of each kind),
// 12 to 23 "BRN_SQL" (values written as SQL literals) and 24 "Currency"
// (the locale's money form). Entries 12 to 23 never change; 0 to 11 and 24
// follow the locale settings (FormatLocale.h).
//
// Start-up calls InitBuiltinFormats once, a change of the international
// settings RebuildLocaleFormats, process exit FreeBuiltinFormats.
// User-interface thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtDataFormat;

// The number of entries of a filled table.
constexpr int kBuiltinFormatCount = 25;
// Entries by role.
constexpr int kBuiltinGeneralFirst = 0;
constexpr int kBuiltinSqlFirst = 12;
constexpr int kBuiltinCurrency = 24;

// Sets entries 12 to 23, then RebuildLocaleFormats.
void InitBuiltinFormats();
// Sets entries 0 to 11 and 24 from the current locale settings.
void RebuildLocaleFormats();
// Replaces the entry at the index with a new format made from the
// non-localized pattern, growing the table when needed.
void SetBuiltinFormat(int nIndex, int nKind, const CString& pattern);
// The entry; null when the table does not hold it (not filled yet, or an
// index outside it).
const AtDataFormat* GetBuiltinFormat(int nIndex);
// Deletes every entry and empties the table.
void FreeBuiltinFormats();

// The index of the built-in entry that a General or BRN_SQL format of the
// kind uses for a value of the database type code and scale.
int GetGeneralBuiltinIndex(int nKind, int nDatabaseType, int nScale);
int GetSqlBuiltinIndex(int nKind, int nDatabaseType, int nScale);

// The four-section currency pattern of the locale settings: positive,
// negative and zero forms, empty missing section.
CString BuildCurrencyPattern(BOOL bLocalized);
