/*
 * Turns run statistics, cell values and SQL type codes into display texts. Both statistics lines
 * go through StatisticText, which chooses among four texts by how much the samples can tell. The
 * caller passes it the formatter for the unit, and mean and half-width both go through that one,
 * so they read alike. The cell and type texts stand apart and share nothing with it.
 */
#include "dialogs/query/model/ProfileStatistics.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "BrnTypes.h"
#include "CTime.h"
#include "QueryRunStatistics.h"
#include "TextUtils.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace querydlg {

namespace {

CString Printed(const char* lpszFormat, double dValue) {
    // snprintf ends the text within the buffer, so a longer one is cut at 63 characters.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, lpszFormat, dValue);
    return buffer;
}

CString RowsValue(double dValue) { return Printed("%01.0f", dValue); }

CString TimeValue(double dSeconds) {
    // llround takes halves away from zero: 2.5 seconds show as 3, and 2.4 as 2.
    CString text;
    FormatTimeSpanText(CTimeSpan(static_cast<time_t>(std::llround(dSeconds))), text);
    return text;
}

CString StatisticText(const QueryRunStatistics& statistic, CString (*value)(double)) {
    if (!statistic.HasSamples()) return ZelGetString(IDS_PROFILE_STAT_NONE);
    const double dMean = statistic.GetMean();
    double dHalfWidth = 0.0;
    double dConfidence = 0.0;
    // Without an estimate of the spread the mean stands alone, with no band and no percentage.
    if (!statistic.EstimateSpread(dHalfWidth, dConfidence)) {
        CString text;
        AfxFormatString1(text, IDS_PROFILE_STAT_MEAN, value(dMean));
        return text;
    }
    const CString mean = value(dMean);
    const CString percent = Printed("%02.0f", dConfidence * 100.0);
    CString text;
    // A half-width of 0.4 would print as a band of 0 in either unit, so a band this narrow gives
    // the text with only the mean and the percentage.
    if (dHalfWidth > 0.5) {
        const CString halfWidth = value(dHalfWidth);
        // The array keeps bare pointers into the three strings, which must live until the call
        // returns. Their order is the order of the placeholders in the text.
        const char* const arguments[] = {mean, halfWidth, percent};
        AfxFormatStrings(text, IDS_PROFILE_STAT_RANGE, arguments, 3);
    } else {
        AfxFormatString2(text, IDS_PROFILE_STAT_EXACT, mean, percent);
    }
    return text;
}

}  // namespace

CString ProfileRowsText(const QueryRunStatistics& rows) { return StatisticText(rows, RowsValue); }

CString ProfileTimeText(const QueryRunStatistics& executions) { return StatisticText(executions, TimeValue); }

CString ProfileCellText(const CString& text, size_t nMax) {
    const std::string whole = text.GetString();
    size_t nChars = 0;
    for (size_t n = 0; n < whole.size(); ++n) {
        // A character starts at every byte that is not a continuation byte.
        if ((static_cast<unsigned char>(whole[n]) & 0xC0) == 0x80) continue;
        // The cut comes at the start of the character after the last one kept. With nMax 3, "abcd"
        // reaches the fourth start at n = 3 and gives "abc...", while "abc" never gets there and
        // is returned unchanged. The dots come on top of nMax.
        if (nChars++ == nMax) return CString((whole.substr(0, n) + "...").c_str());
    }
    return text;
}

CString ProfileSqlTypeName(int nSqlType) {
    // The names the prompt definition offers for the same codes: the
    // layer's 8 is an eight-byte float and its 11 an eight-byte integer.
    static const struct {
        int nCode;
        UINT nText;
    } kNames[] = {{BRN_TYPE_NONE, IDS_SQL_TYPE_NOT_DESCRIBED},
                  {BRN_TYPE_CHAR, IDS_PROMPT_SQL_TYPE_CHAR},
                  {BRN_TYPE_VARCHAR, IDS_PROMPT_SQL_TYPE_VARCHAR},
                  {BRN_TYPE_LONGVARCHAR, IDS_PROMPT_SQL_TYPE_LONG_VARCHAR},
                  {BRN_TYPE_SMALLINT, IDS_PROMPT_SQL_TYPE_SMALLINT},
                  {BRN_TYPE_INTEGER, IDS_PROMPT_SQL_TYPE_INTEGER},
                  {BRN_TYPE_DECIMAL, IDS_PROMPT_SQL_TYPE_DECIMAL},
                  {BRN_TYPE_REAL, IDS_PROMPT_SQL_TYPE_REAL},
                  {BRN_TYPE_DOUBLE, IDS_PROMPT_SQL_TYPE_FLOAT},
                  {BRN_TYPE_BIGINT, IDS_PROMPT_SQL_TYPE_BIGINT},
                  {BRN_TYPE_DATE, IDS_PROMPT_SQL_TYPE_DATE},
                  {BRN_TYPE_TIME, IDS_PROMPT_SQL_TYPE_TIME},
                  {BRN_TYPE_TIMESTAMP, IDS_PROMPT_SQL_TYPE_TIMESTAMP},
                  {BRN_TYPE_INTERVAL, IDS_PROMPT_SQL_TYPE_INTERVAL},
                  {BRN_TYPE_BLOB, IDS_SQL_TYPE_LARGE_BINARY},
                  {BRN_TYPE_LONGTEXT, IDS_SQL_TYPE_LONG_TEXT}};
    // The first entry with the code wins; a code not in the table falls through to the text that
    // carries its number.
    for (const auto& name : kNames)
        if (name.nCode == nSqlType) return ZelGetString(name.nText);
    CString text;
    AfxFormatString1(text, IDS_SQL_TYPE_OTHER, std::to_string(nSqlType).c_str());
    return text;
}

}  // namespace querydlg
