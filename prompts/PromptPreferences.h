// The preferences the prompt layer reads (section "Options" of the product
// INI file).
#pragma once

#include "wintypes.h"

// Preference 37028: the most values a pick list loads (default 100).
int PrefGetMaxPickListValues();
// The pick-list value delimiter of data files: the first character of the
// preference; default ",", or a blank when the user's list separator is ",".
char PrefGetPickListDelimiter();
