/*
 * Cuts one token per call out of a drill filter text. The only state between calls is the caller's
 * position, which must start within the text and is moved on by each call. Strings are tried
 * first, then the fixed words.
 */
#include "DrillFilterToken.h"

#include "StringUtils.h"

namespace {

bool StartsWith(std::string_view text, size_t nPosition, std::string_view word) {
    // The length is compared first; a position beyond the end would make the unsigned subtraction
    // wrap.
    return text.size() - nPosition >= word.size() && text.compare(nPosition, word.size(), word) == 0;
}

}  // namespace

BOOL NextDrillFilterToken(std::string_view text, size_t& rPosition, DrillFilterToken& rToken) {
    size_t p = rPosition;
    while (p < text.size() && IsWhiteSpace(static_cast<unsigned char>(text[p]))) ++p;
    rPosition = p;
    if (p >= text.size()) {
        rToken.Set(DrillFilterToken::other);
        return FALSE;
    }

    if (text[p] == '"') {
        // Exactly two quotes are the empty string. With three or more the scan below runs: """a"""
        // opens, reads a doubled quote, the a and another doubled quote, then closes, giving "a"
        // with its quotes.
        if (StartsWith(text, p, "\"\"") && !StartsWith(text, p, "\"\"\"")) {
            rPosition = p + 2;
            rToken.Set(DrillFilterToken::emptyString);
            return TRUE;
        }
        std::string contents;
        size_t q = p + 1;
        for (;;) {
            if (q >= text.size()) {
                rPosition = q;
                rToken.Set(DrillFilterToken::unterminatedString, CString(contents));
                return TRUE;
            }
            if (text[q] == '"') {
                if (q + 1 < text.size() && text[q + 1] == '"') {
                    contents += '"';
                    q += 2;
                    continue;
                }
                rPosition = q + 1;
                rToken.Set(DrillFilterToken::string, CString(contents));
                return TRUE;
            }
            contents += text[q++];
        }
    }

    struct Fixed {
        std::string_view word;
        int code;
    };
    static constexpr Fixed kFixed[] = {
        {DrillFilterToken::kOpenList, DrillFilterToken::openList},
        {DrillFilterToken::kCloseList, DrillFilterToken::closeList},
        {DrillFilterToken::kOpenParen, DrillFilterToken::openParen},
        {DrillFilterToken::kCloseParen, DrillFilterToken::closeParen},
        {DrillFilterToken::kComma, DrillFilterToken::comma},
        {DrillFilterToken::kEquals, DrillFilterToken::equals},
        {DrillFilterToken::kNB, DrillFilterToken::nb},
        {DrillFilterToken::kNull, DrillFilterToken::null},
        {DrillFilterToken::kTrim, DrillFilterToken::trim},
    };
    // Plain, case-sensitive prefix matches: NBx gives nb and leaves x for the next call. No word
    // here begins another, so their order does not matter.
    for (const Fixed& f : kFixed) {
        if (StartsWith(text, p, f.word)) {
            rPosition = p + f.word.size();
            rToken.Set(f.code);
            return TRUE;
        }
    }
    // The position stays on the character, so a caller that loops must stop at this code or it
    // gets the same token forever.
    rToken.Set(DrillFilterToken::other);
    return TRUE;
}
