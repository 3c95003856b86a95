// Reading the text forms of the format properties (the styles profile):
// decimal numbers separated by ",". A cursor stands after the last field
// read; once the last field of the text has been read it is at its end, and
// reading a further field fails.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <string_view>

class PropertyTextCursor {
public:
    explicit PropertyTextCursor(std::string_view text) : m_rest(text) {}

    // No field is left: the last one was read (an empty text still holds one
    // empty field).
    BOOL IsAtEnd() const { return m_bAtEnd; }

    // The characters up to the next "," (or the end of the text) as a decimal
    // integer: leading blanks, an optional sign, then digits; what follows
    // the digits is ignored and no digits read as 0. A negative value answers
    // -1. The cursor moves past the "," or, without one, to the end. FALSE
    // (and nothing read) when the cursor is at its end.
    BOOL ReadNumber(int& nValue);

    // The characters up to the next "," as they stand, and whether a ","
    // closed them. FALSE when the cursor is at its end.
    BOOL ReadField(std::string_view& field, BOOL& bClosed);

    // What is left after the cursor (empty at the end).
    std::string_view Rest() const { return m_bAtEnd ? std::string_view() : m_rest; }

private:
    std::string_view m_rest;
    BOOL m_bAtEnd = FALSE;
};

// The C library's atoi for a field of a text form, without its undefined
// cases: leading blanks, an optional sign, decimal digits; values beyond the
// range of int are held at its limits.
int PropertyTextToInt(std::string_view text);
