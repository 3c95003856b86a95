// DrillFilterParser: reads a drill filter text (DrillFilterToken.h) into a
// value list.
//
//   filter        "[" list, then nothing but white space
//   list          any sequence of item, trimmed item, "[" list, ","; then "]"
//   item          string "=" value
//   trimmed item  "TRIM" "(" string ")" "=" value
//   value         string | "NB" | "NULL" | "(" string "," string ")"
//
// The top list and every list at an even depth join their elements with AND,
// the lists at odd depths with OR. A nested list that holds nothing but one
// list hands that list's elements to its own list, so no list consists of a
// single list: three brackets around two items put both into the top list.
//
// Errors stop the parse at the first one; the elements made before it stay.
// Codes (automation reports code N as error 24666 + N):
//   1 the text does not begin with "["
//   2 a token follows the closing "]" of the top list
//   3 a token other than "[", a string, "TRIM", "," or "]" inside a list
//     (also a "[" nested deeper than kMaxDepth)
//   4 the text ends inside a list
//   5 no "=" after an item name
//   6 no value after "=" (or the empty string)
//   7 no non-empty string after the "(" of a range
//   8 no "," after a range's start
//   9 no non-empty string after a range's ","
//  10 no ")" after a range's end
//  11 no "(" after "TRIM"
//  12 no non-empty string after "TRIM" and "("
//  13 no ")" after the item name that follows "TRIM" and "("
#pragma once

#include "DrillFilterElement.h"
#include "DrillFilterToken.h"

#include <string_view>
#include <vector>

class DrillFilterParser {
public:
    // Nesting deeper than this is refused (error 3), so a text cannot
    // exhaust the stack.
    static constexpr int kMaxDepth = 64;

    enum Error : int {
        none = 0,
        noOpeningBracket = 1,
        textAfterFilter = 2,
        unexpectedInList = 3,
        endInsideList = 4,
        noEquals = 5,
        noValue = 6,
        noRangeStart = 7,
        noRangeComma = 8,
        noRangeEnd = 9,
        noRangeClose = 10,
        noTrimOpen = 11,
        noTrimName = 12,
        noTrimClose = 13,
    };

    // Reads the text into the elements (appended); answers 0 or an error
    // code, which GetErrorCode keeps. An empty or white-space-only text gives
    // 0 and no elements.
    int Parse(std::string_view text, std::vector<DrillFilterElement>& rElements);
    int GetErrorCode() const { return m_error; }

private:
    BOOL Next(DrillFilterToken& rToken) { return NextDrillFilterToken(m_text, m_position, rToken); }
    void ParseList(std::vector<DrillFilterElement>& rList, int nDepth);
    void ParseItem(std::vector<DrillFilterElement>& rList, const CString& name, bool bTrim);
    void Fail(int nError) {
        if (m_error == none) m_error = nError;
    }

    std::string_view m_text;
    size_t m_position = 0;
    int m_error = none;
};
