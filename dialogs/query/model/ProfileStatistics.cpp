#include "dialogs/query/model/ProfileStatistics.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "CTime.h"
#include "QueryRunStatistics.h"
#include "TextUtils.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace querydlg {

namespace {

CString Printed(const char* lpszFormat, double dValue) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, lpszFormat, dValue);
    return buffer;
}

CString RowsValue(double dValue) { return Printed("%01.0f", dValue); }

CString TimeValue(double dSeconds) {
    CString text;
    FormatTimeSpanText(CTimeSpan(static_cast<time_t>(std::llround(dSeconds))), text);
    return text;
}

CString StatisticText(const QueryRunStatistics& statistic, CString (*value)(double)) {
    if (!statistic.HasSamples()) return ZelGetString(IDS_PROFILE_STAT_NONE);
    const double dMean = statistic.GetMean();
    double dHalfWidth = 0.0;
    double dConfidence = 0.0;
    if (!statistic.EstimateSpread(dHalfWidth, dConfidence)) {
        CString text;
        AfxFormatString1(text, IDS_PROFILE_STAT_MEAN, value(dMean));
        return text;
    }
    const CString mean = value(dMean);
    const CString percent = Printed("%02.0f", dConfidence * 100.0);
    CString text;
    if (dHalfWidth > 0.5) {
        const CString halfWidth = value(dHalfWidth);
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
        if (nChars++ == nMax) return CString((whole.substr(0, n) + "...").c_str());
    }
    return text;
}

}  // namespace querydlg
