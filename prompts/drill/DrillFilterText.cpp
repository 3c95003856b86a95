/*
 * Writes the values of one row in two notations that differ in brackets, separators and the
 * quoting of values. No items give "[]" or "()".
 */
#include "DrillFilterText.h"

#include "DrillFilterToken.h"
#include "StringUtils.h"

CString WriteDrillFilterText(const std::vector<DrillTextItem>& items) {
    CString text = DrillFilterToken::kOpenList;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += DrillFilterToken::kComma;
        text += QuoteText(items[i].name);
        text += " = ";
        text += items[i].isNull ? CString(DrillFilterToken::kNull) : QuoteText(items[i].value);
    }
    text += DrillFilterToken::kCloseList;
    return text;
}

// The connector goes in as passed, so blanks around it are the caller's. With " AND ", A = O'Neil
// and a null B give (("A" = 'O''Neil') AND ("B" = NULL)).
CString WriteDrillConditionText(const std::vector<DrillTextItem>& items, const CString& connector) {
    CString text = "(";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += connector;
        text += "(";
        text += QuoteText(items[i].name);
        text += " = ";
        if (items[i].isNull) {
            text += DrillFilterToken::kNull;
        } else {
            CString value = items[i].value;
            ReplaceAll(value, "'", "''");
            ReplaceAll(value, "\\", "\\\\");
            text += "'" + value + "'";
        }
        text += ")";
    }
    text += ")";
    return text;
}
