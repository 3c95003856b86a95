/*
 * Recursive descent over the token reader, one token at a time and with none put back. Parse
 * checks the opening bracket, ParseList handles one bracket level and calls itself for nested
 * lists, and ParseItem takes over once an item name has been read. They share the read position
 * and m_error; Fail keeps the first code, and each caller stops as soon as one is set.
 */
#include "DrillFilterParser.h"

#include <utility>

namespace {

DrillFilterElement Value(DrillFilterElement::Kind kind, const CString& name, const CString& value = CString(),
                         const CString& end = CString(), bool bTrim = false) {
    DrillFilterElement e;
    e.kind = kind;
    e.name = name;
    e.value = value;
    e.end = end;
    e.trim = bTrim;
    return e;
}

}  // namespace

int DrillFilterParser::Parse(std::string_view text, std::vector<DrillFilterElement>& rElements) {
    // Only a view is kept, so the characters must stay valid during the parse. Position and error
    // start afresh on each call, but rElements is not cleared.
    m_text = text;
    m_position = 0;
    m_error = none;
    DrillFilterToken token;
    if (!Next(token)) return m_error;
    if (token.GetCode() != DrillFilterToken::openList) {
        Fail(noOpeningBracket);
        return m_error;
    }
    ParseList(rElements, 0);
    if (m_error == none && Next(token)) Fail(textAfterFilter);
    return m_error;
}

void DrillFilterParser::ParseList(std::vector<DrillFilterElement>& rList, int nDepth) {
    DrillFilterToken token;
    for (;;) {
        if (!Next(token)) {
            Fail(endInsideList);
            return;
        }
        switch (token.GetCode()) {
            case DrillFilterToken::closeList:
                return;
            // Commas are skipped wherever they stand between elements, so [ , "A" = "1" "B" = "2"
            // ] gives two pairs.
            case DrillFilterToken::comma:
                continue;
            case DrillFilterToken::openList: {
                // The top list has depth 0, so 64 levels may be nested in it; the 65th nested
                // bracket is refused before the recursion.
                if (nDepth + 1 > kMaxDepth) {
                    Fail(unexpectedInList);
                    return;
                }
                DrillFilterElement nested;
                nested.kind = DrillFilterElement::list;
                ParseList(nested.elements, nDepth + 1);
                if (m_error != none) {
                    // After an error the elements read so far are still handed up, level by level,
                    // but an empty partial list is left out.
                    if (!nested.elements.empty()) rList.push_back(std::move(nested));
                    return;
                }
                // The inner list lies two levels below rList and therefore has the same connector,
                // so moving its elements up keeps their meaning. A nested list with no elements
                // does not match and is added as it is.
                if (nested.elements.size() == 1 && nested.elements.front().kind == DrillFilterElement::list) {
                    for (DrillFilterElement& inner : nested.elements.front().elements) rList.push_back(std::move(inner));
                } else {
                    rList.push_back(std::move(nested));
                }
                continue;
            }
            case DrillFilterToken::string:
                ParseItem(rList, token.GetText(), false);
                break;
            case DrillFilterToken::trim: {
                if (!Next(token) || token.GetCode() != DrillFilterToken::openParen) {
                    Fail(noTrimOpen);
                    return;
                }
                if (!Next(token) || token.GetCode() != DrillFilterToken::string) {
                    Fail(noTrimName);
                    return;
                }
                // Copied because the next read overwrites the token's text.
                const CString name = token.GetText();
                if (!Next(token) || token.GetCode() != DrillFilterToken::closeParen) {
                    Fail(noTrimClose);
                    return;
                }
                ParseItem(rList, name, true);
                break;
            }
            default:
                Fail(unexpectedInList);
                return;
        }
        if (m_error != none) return;
    }
}

void DrillFilterParser::ParseItem(std::vector<DrillFilterElement>& rList, const CString& name, bool bTrim) {
    DrillFilterToken token;
    // From here on, a text that ends too early reports the missing piece, not endInsideList: [ "A"
    // = gives noValue.
    if (!Next(token) || token.GetCode() != DrillFilterToken::equals) {
        Fail(noEquals);
        return;
    }
    if (!Next(token)) {
        Fail(noValue);
        return;
    }
    switch (token.GetCode()) {
        case DrillFilterToken::string:
            rList.push_back(Value(DrillFilterElement::pair, name, token.GetText(), CString(), bTrim));
            return;
        case DrillFilterToken::nb:
            // TRIM is recorded for pairs only; with NB, NULL or a range the element keeps trim
            // false.
            rList.push_back(Value(DrillFilterElement::nb, name));
            return;
        case DrillFilterToken::null:
            rList.push_back(Value(DrillFilterElement::null, name));
            return;
        case DrillFilterToken::openParen: {
            // A range that fails part-way is dropped.
            if (!Next(token) || token.GetCode() != DrillFilterToken::string) return Fail(noRangeStart);
            const CString start = token.GetText();
            if (!Next(token) || token.GetCode() != DrillFilterToken::comma) return Fail(noRangeComma);
            if (!Next(token) || token.GetCode() != DrillFilterToken::string) return Fail(noRangeEnd);
            const CString end = token.GetText();
            if (!Next(token) || token.GetCode() != DrillFilterToken::closeParen) return Fail(noRangeClose);
            rList.push_back(Value(DrillFilterElement::range, name, start, end));
            return;
        }
        default:
            Fail(noValue);
            return;
    }
}
