// The preferences' default display formats, one pattern per format kind
// (section IDS_SECTION_DATA_FORMATS of the programs INI file, keys
// IDS_KEY_DATA_FORMAT_KIND0 to 5, each "General" when unset). New value
// segments, pick-list values and the data-format page start from them.
// Read on each call, so a change of the preferences shows at once; the
// pick-list worker thread reads them too.
#pragma once

#include "CString.h"
#include "layout/format/AtDataFormat.h"

// The pattern text of the default format of a value type (2 number,
// 3 and 8 string, 4 date, 5 time, 6 date-time, 7 interval); empty for any
// other value type.
void PrefGetDefaultFormatText(int nValueType, CString& out);
// The default format of a value type 2 to 7: the pattern of the type's
// format kind. Other value types get the string kind's General format.
AtDataFormat PrefGetDefaultFormat(int nValueType);
