// The grammar of format patterns: splitting a pattern into its sections and
// the four section parsers (number, string, date and time, interval). Used
// by AtDataFormat and AtDataFormatUnit; not part of their public face.
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtDataFormatUnit;

// Splits at the first four ";" outside quotes and escapes: positive,
// negative, zero, missing (text after a fourth ";" is dropped). An empty
// positive section leaves the other three empty.
void SplitPatternSections(const CString& pattern, CString sections[4]);

// Parses the text into the unit (already cleared, kind and section set) by
// the grammar of the unit's kind.
void ParseFormatSection(AtDataFormatUnit& unit, BOOL bLocalized, const CString& text);
