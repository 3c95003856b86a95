#include "layout/props/PropertyText.h"

#include <climits>

BOOL PropertyTextCursor::ReadField(std::string_view& field, BOOL& bClosed) {
    if (m_bAtEnd) return FALSE;
    const size_t comma = m_rest.find(',');
    if (comma == std::string_view::npos) {
        field = m_rest;
        bClosed = FALSE;
        m_rest = std::string_view();
        m_bAtEnd = TRUE;
    } else {
        field = m_rest.substr(0, comma);
        bClosed = TRUE;
        m_rest.remove_prefix(comma + 1);
    }
    return TRUE;
}

BOOL PropertyTextCursor::ReadNumber(int& nValue) {
    std::string_view field;
    BOOL bClosed = FALSE;
    if (!ReadField(field, bClosed)) return FALSE;
    const int n = PropertyTextToInt(field);
    nValue = n < 0 ? -1 : n;
    return TRUE;
}

int PropertyTextToInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        bNegative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Held at the limits: nothing a text form holds comes near them.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (bNegative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
}
