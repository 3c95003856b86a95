// The typed value entry without its window: one value, a range of two or a
// list of values of one data type (2 number, 3 string, 4 date, 5 time,
// 6 date-time, 7 interval), the texts its edits start with, whether OK may
// be pressed, and the values OK hands back in the program's neutral
// notation (numbers with a point, in the order entered for a list).
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <vector>

enum class ValueEntryLayout { Single = 290, Range = 257, List = 258 };

class ValueEntryModel {
public:
    enum class OkResult { Accepted, Refused, InvalidLine };

    ValueEntryModel(int valueKind, ValueEntryLayout layout, const CString& firstInitial,
                    const CString& secondInitial, char decimalSeparator);

    int GetValueKind() const { return m_kind; }
    ValueEntryLayout GetLayout() const { return m_layout; }
    // The picture mask of the kind's edit (empty for numbers and strings).
    static const char* MaskOf(int valueKind);
    // The labels of the first and second value.
    UINT GetFirstLabelId() const;
    UINT GetSecondLabelId() const;
    // What the first (0) or second (1) edit starts with.
    CString GetInitialText(int which) const;

    // Whether one value text is acceptable for the kind.
    BOOL IsValueValid(const CString& text) const;
    // Whether OK may be pressed; in the list layout first is the whole text.
    BOOL IsOkEnabled(const CString& first, const CString& second) const;
    // OK: checks and keeps the results.
    OkResult Accept(const CString& first, const CString& second);

    const CString& GetFirstValue() const { return m_firstResult; }
    const CString& GetSecondValue() const { return m_secondResult; }
    const std::vector<CString>& GetValueList() const { return m_list; }

    // yyyy-m-d with the month 1 to 12 and the day 1 to 31, rewritten with
    // two-digit month and day; FALSE when the text is no such date.
    static BOOL NormalizeDateText(CString& text);
    static BOOL IsValidDateTimeText(const CString& text);

private:
    CString Neutral(const CString& text) const;

    int m_kind;
    ValueEntryLayout m_layout;
    CString m_firstInitial;
    CString m_secondInitial;
    char m_separator;
    CString m_firstResult;
    CString m_secondResult;
    std::vector<CString> m_list;
};
