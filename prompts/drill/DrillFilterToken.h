// The tokens of a drill filter text: the form in which automation clients
// hand a drill-through filter over, and in which a drill-through path writes
// the values of a row.
//
//   [ "Country" = "France", [ "Year" = "1998", "Year" = "1999" ],
//     TRIM ( "Code" ) = "A1", "Region" = NB, "Qty" = ( "1", "9" ) ]
//
// Strings are in double quotes, a double quote inside one written twice.
// Filter texts come from outside: the reader works on the text and its
// length only and never reads past either.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <cstddef>
#include <string_view>

class DrillFilterToken {
public:
    enum Code : int {
        other = 0,               // any other character (not consumed)
        unterminatedString = 1,  // the text ends inside a string
        emptyString = 2,         // two double quotes with nothing between
        openList = 3,            // "["
        closeList = 4,           // "]"
        openParen = 5,           // "("
        closeParen = 6,          // ")"
        comma = 7,               // ","
        equals = 8,              // "="
        string = 9,              // a non-empty string
        nb = 10,                 // "NB" (null or blank)
        null = 11,               // "NULL"
        trim = 12,               // "TRIM"
    };

    // The fixed texts of codes 3 to 8 and 10 to 12.
    static constexpr const char* kOpenList = "[";
    static constexpr const char* kCloseList = "]";
    static constexpr const char* kOpenParen = "(";
    static constexpr const char* kCloseParen = ")";
    static constexpr const char* kComma = ",";
    static constexpr const char* kEquals = "=";
    static constexpr const char* kNB = "NB";
    static constexpr const char* kNull = "NULL";
    static constexpr const char* kTrim = "TRIM";

    int GetCode() const { return m_code; }
    // The contents of a string (its quotes removed, doubled quotes made
    // single); empty for other tokens.
    const CString& GetText() const { return m_text; }

    void Set(int code, const CString& text = CString()) {
        m_code = code;
        m_text = text;
    }

private:
    int m_code = other;
    CString m_text;
};

// Reads the next token from rPosition on (white space first skipped: blank,
// tab, line feed, vertical tab, form feed, carriage return) and moves the
// position behind it. False, with the position at the end, only when nothing
// but white space is left. A character that starts no token gives code
// other and is not consumed.
//
// Two double quotes give the empty string, except when a third follows: then
// they open a string that begins with a quote, so that every text the
// writers produce reads back.
BOOL NextDrillFilterToken(std::string_view text, size_t& rPosition, DrillFilterToken& rToken);
// (The writers quote their strings with QuoteText.)
