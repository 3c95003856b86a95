// The grammar of format patterns: splitting a pattern into its sections and
// the four section parsers (number, string, date and time, interval). Used
// by AtDataFormat and AtDataFormatUnit; not part of their public face.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <string_view>

class AtDataFormatUnit;

// Splits at the first four ";" outside quotes and escapes: positive,
// negative, zero, missing (text after a fourth ";" is dropped). An empty
// positive section leaves the other three empty.
void SplitPatternSections(const CString& pattern, CString sections[4]);

// The position after the quoted run that opens at nQuote (a double quote):
// past its closing quote, or the text's length when it never closes.
size_t QuotedRunEnd(std::string_view text, size_t nQuote);

// Parses the text into the unit (already cleared, kind and section set) by
// the grammar of the unit's kind.
void ParseFormatSection(AtDataFormatUnit& unit, BOOL bLocalized, const CString& text);
