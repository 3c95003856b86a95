/*
 * Supplies the start texts of a constant entry, judges what was typed and turns it into stored
 * results. GetInitialText shows numbers with the local decimal separator, and Accept brings them
 * back to the point through Neutral. IsOkEnabled and Accept share IsValueValid, except that a
 * list's lines are judged only on acceptance. Results are stored after all checks have passed, so
 * a refused entry leaves the former ones in place.
 */
#include "expreditor/model/ValueEntryModel.h"

#include "expreditor/model/ValueText.h"

#include "TextUtils.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <sstream>
#include <string>

namespace {

// Reads the point as decimal separator whatever locale the program has set. The locale object is
// created once and kept.
double NeutralNumber(const CString& text) {
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    return strtod_l(text.GetString(), nullptr, cLocale);
}

// Reads a run of min to max digits at pos. One digit too many fails instead of stopping early:
// with max 2, "123" is refused. pos moves only on success, but value may be overwritten on
// failure.
bool ReadNumber(const std::string& text, size_t& pos, size_t min, size_t max, int& value) {
    size_t n = 0;
    value = 0;
    while (pos + n < text.size() && text[pos + n] >= '0' && text[pos + n] <= '9') {
        if (++n > max) return false;
        value = value * 10 + (text[pos + n - 1] - '0');
    }
    if (n < min) return false;
    pos += n;
    return true;
}

}  // namespace

ValueEntryModel::ValueEntryModel(int valueKind, ValueEntryLayout layout, const CString& firstInitial,
                                 const CString& secondInitial, char decimalSeparator)
    : m_kind(valueKind),
      m_layout(layout),
      m_firstInitial(firstInitial),
      m_secondInitial(secondInitial),
      m_separator(decimalSeparator ? decimalSeparator : '.') {}

const char* ValueEntryModel::MaskOf(int valueKind) {
    switch (valueKind) {
    case 4: return "9999-99-99";
    case 5: return "99:99:99";
    case 6: return "9999-99-99 99:99:99";
    case 7: return "999 99:99:99";
    default: return "";
    }
}

UINT ValueEntryModel::GetFirstLabelId() const {
    switch (m_layout) {
    case ValueEntryLayout::Range: return IDS_EXPR_VALUE_LOW_LABEL;
    case ValueEntryLayout::List: return IDS_EXPR_VALUE_LIST_LABEL;
    default: return IDS_EXPR_VALUE_FIRST_LABEL;
    }
}

UINT ValueEntryModel::GetSecondLabelId() const { return m_layout == ValueEntryLayout::Range ? IDS_EXPR_VALUE_HIGH_LABEL : 0; }

// A list gets its first text unchanged and no second one. In the other layouts the date and time
// kinds start from the current time when no text was given.
CString ValueEntryModel::GetInitialText(int which) const {
    CString text = which == 0 ? m_firstInitial : m_secondInitial;
    if (m_layout == ValueEntryLayout::List) return which == 0 ? text : CString();
    switch (m_kind) {
    case 2: {
        const int dot = text.Find('.');
        if (dot >= 0) text.SetAt(dot, m_separator);
        return text;
    }
    case 4:
        return text.IsEmpty() ? FormatCurrentTime(ZelGetString(IDS_SQL_TODAY_FORMAT)) : text;
    case 5:
        return text.IsEmpty() ? FormatCurrentTime(ZelGetString(IDS_EXPR_TIME_FORMAT)) : text;
    case 6:
        return text.IsEmpty() ? FormatCurrentTime(ZelGetString(IDS_EXPR_DATETIME_FORMAT)) : text;
    case 7: {
        if (text.IsEmpty()) return ZelGetString(IDS_EXPR_DEFAULT_INTERVAL);
        // The day count of the pattern has three digits.
        const int blank = text.Find(' ');
        // "5 12:00:00" becomes "005 12:00:00", and "45 12:00:00" becomes "045 12:00:00".
        if (blank == 1) return "00" + text;
        if (blank == 2) return "0" + text;
        return text;
    }
    default: return text;
    }
}

// Pads month and day, so "2024-3-7" becomes "2024-03-07". The text is changed only when TRUE is
// returned.
BOOL ValueEntryModel::NormalizeDateText(CString& text) {
    const std::string date(text.GetString());
    size_t pos = 0;
    int year = 0, month = 0, day = 0;
    // The pos++ inside the test steps over the dash, so the next number starts right behind it.
    if (!ReadNumber(date, pos, 4, 4, year) || pos >= date.size() || date[pos++] != '-') return FALSE;
    if (!ReadNumber(date, pos, 1, 2, month) || pos >= date.size() || date[pos++] != '-') return FALSE;
    // The day must end the text; anything after it is refused.
    if (!ReadNumber(date, pos, 1, 2, day) || pos != date.size()) return FALSE;
    if (month < 1 || month > 12 || day < 1 || day > 31) return FALSE;
    text.Format("%04d-%02d-%02d", year, month, day);
    return TRUE;
}

BOOL ValueEntryModel::IsValidDateTimeText(const CString& text) {
    const int blank = text.Find(' ');
    if (blank < 0) return FALSE;
    // A copy, because the check below rewrites the date it is given.
    CString date = text.Left(blank);
    return NormalizeDateText(date) && IsTimeText(text.Mid(blank + 1).GetString());
}

// Kind 3 accepts any text, even an empty one. Kinds outside 2 to 7 are never valid, so OK stays
// disabled for them except in a list.
BOOL ValueEntryModel::IsValueValid(const CString& text) const {
    switch (m_kind) {
    case 3: return TRUE;
    case 4: {
        CString date = text;
        return NormalizeDateText(date);
    }
    case 6: return IsValidDateTimeText(text);
    case 2:
    case 5:
    case 7: return !text.IsEmpty() && IsValidConstantText(text.GetString(), m_kind, m_separator);
    default: return FALSE;
    }
}

BOOL ValueEntryModel::IsOkEnabled(const CString& first, const CString& second) const {
    if (m_layout == ValueEntryLayout::List) return !first.IsEmpty();
    return IsValueValid(first) && (m_layout != ValueEntryLayout::Range || IsValueValid(second));
}

// With a comma as separator "3,5" becomes "3.5". Kinds other than 2 pass through unchanged.
CString ValueEntryModel::Neutral(const CString& text) const {
    CString value = text;
    if (m_kind == 2 && m_separator != '.') {
        const int at = value.Find(m_separator);
        if (at >= 0) value.SetAt(at, '.');
    }
    return value;
}

ValueEntryModel::OkResult ValueEntryModel::Accept(const CString& first, const CString& second) {
    if (m_layout == ValueEntryLayout::List) {
        std::vector<CString> values;
        std::istringstream lines(std::string(first.GetString()));
        std::string line;
        while (std::getline(lines, line)) {
            // getline splits at the line feed only, so a CR LF ending leaves a carriage return
            // that would count as part of the value.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            const CString value(line.c_str());
            // One invalid line refuses the whole list, and m_list keeps its former values.
            if (!IsValueValid(value)) return OkResult::InvalidLine;
            values.push_back(Neutral(value));
        }
        m_list = std::move(values);
        return OkResult::Accepted;
    }
    if (!IsValueValid(first)) return OkResult::Refused;
    if (m_layout != ValueEntryLayout::Range) {
        m_firstResult = Neutral(first);
        // Clears the upper bound an earlier range may have left.
        m_secondResult.Empty();
        return OkResult::Accepted;
    }
    if (!IsValueValid(second)) return OkResult::Refused;
    const CString low = Neutral(first);
    const CString high = Neutral(second);
    bool swap = false;
    // Numbers are compared by value, since as text "9" would sort after "10" and a correct range
    // would be swapped. An empty upper bound, possible for kind 3, stays second; compared as text
    // it would sort first.
    if (m_kind == 2 && !high.IsEmpty())
        swap = NeutralNumber(high) < NeutralNumber(low);
    else
        swap = !high.IsEmpty() && std::strcmp(low.GetString(), high.GetString()) > 0;
    // Bounds typed in reverse are exchanged, not refused: 10 and 9 are stored as 9 and 10.
    m_firstResult = swap ? high : low;
    m_secondResult = swap ? low : high;
    return OkResult::Accepted;
}
