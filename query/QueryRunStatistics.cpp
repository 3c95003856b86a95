/*
 * Estimates how widely a query's runs spread around their mean, and carries a report's two records
 * from one program start to the next as comma-separated text. The estimates need just count, sum
 * and sum of squares, so no single sample is kept. Reading, writing and purging share one INI
 * section keyed by report path; they must agree on the field order, and purging relies on the time
 * coming first.
 */
#include "QueryRunStatistics.h"

#include "CString.h"
#include "ZelPreferences.h"
#include "ZelProfile.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

BOOL IsNegligible(double dValue) { return std::fabs(dValue) <= 0.5; }

double QueryRunStatistics::GetMean() const { return nCount == 0 ? 0.0 : dSum / nCount; }

double QueryRunStatistics::GetStandardDeviation() const {
    if (nCount < 2) return 0.0;
    // Works from the running sums: samples 2, 4 and 6 give (56 - 144 / 3) / 2 = 4, so a deviation
    // of 2.
    const double dVariance = (dSumOfSquares - dSum * dSum / nCount) / (nCount - 1);
    // Rounding can push the variance of equal samples slightly below zero; the absolute-value test
    // turns that into 0 before the square root.
    return IsNegligible(dVariance) ? 0.0 : std::sqrt(dVariance);
}

BOOL QueryRunStatistics::EstimateSpread(double& rHalfWidth, double& rConfidence) const {
    if (nCount < 5) return FALSE;
    const double dMean = GetMean();
    const double dDeviation = GetStandardDeviation();
    // The deviation is either 0 or above 0.7, the root of the smallest variance that counts, so
    // the loop below cannot divide by zero.
    if (IsNegligible(dDeviation)) {
        rHalfWidth = 0.0;
        rConfidence = 0.99;
        return TRUE;
    }
    const double dLimit = dMean / 2.0;
    const double dStep = dMean * 0.05;
    rHalfWidth = dStep;
    rConfidence = 0.0;
    // A mean of 0 (or below) has no band to widen.
    if (dStep <= 0.0) return FALSE;
    // The widths are counted steps, so that the k-th width is k steps and a
    // width that reaches the limit by rounding alone counts as reaching it.
    const double dEnd = dLimit * (1.0 - 1e-9);
    for (DWORD k = 1;; ++k) {
        rHalfWidth = dStep * k;
        const double dRatio = rHalfWidth / dDeviation;
        // At least 1 - 1/r^2 of the runs lie within r deviations. With mean 100 and deviation 20
        // the step is 5: six steps give r = 1.5 and 0.56, seven give 1.75 and 0.67, so the
        // half-width is 35. Below r = 1 the bound is negative and fails the test.
        rConfidence = 1.0 - 1.0 / (dRatio * dRatio);
        if (rConfidence > 0.6) return TRUE;
        if (!(dStep * (k + 1) < dEnd)) {
            rHalfWidth = dStep * (k + 1);
            return FALSE;
        }
    }
}

// ---- a report's records between program starts --------------------------------------------------

namespace {

// The whole text as a number of the kind, or FALSE.
BOOL ToLong(const std::string& text, long& rValue) {
    char* pEnd = nullptr;
    errno = 0;
    rValue = std::strtol(text.c_str(), &pEnd, 10);
    // Overflow shows in errno and trailing text in pEnd, but an empty string would pass both,
    // hence three tests.
    return !text.empty() && *pEnd == '\0' && errno == 0;
}

BOOL ToCount(const std::string& text, DWORD& rValue) {
    long n = 0;
    // Parsed as signed first, so that "-1" is refused instead of wrapping to a huge count.
    if (!ToLong(text, n) || n < 0 || static_cast<unsigned long>(n) > 0xFFFFFFFFul) return FALSE;
    rValue = static_cast<DWORD>(n);
    return TRUE;
}

BOOL ToDouble(const std::string& text, double& rValue) {
    char* pEnd = nullptr;
    errno = 0;
    rValue = std::strtod(text.c_str(), &pEnd);
    return !text.empty() && *pEnd == '\0' && errno == 0;
}

// Keeps empty parts: "1,,2" gives three and an empty text one, which the caller's field count
// depends on.
std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

}  // namespace

void ReadReportRunStatistics(const char* lpszReportPath, QueryRunStatistics& rExecutions, QueryRunStatistics& rRows) {
    rExecutions.Clear();
    rRows.Clear();
    if (lpszReportPath == nullptr || *lpszReportPath == '\0') return;
    CString text;
    PrefReadProfileString(text, ZelGetString(IDS_SECTION_REPORT_RUN_STATISTICS), lpszReportPath, "",
                          PrefGetIniFileForSection(IDS_SECTION_REPORT_RUN_STATISTICS));
    const std::vector<std::string> parts = SplitAtCommas(std::string(text));
    if (parts.size() != 7) return;
    long nLeading = 0;
    DWORD nRows = 0, nExecutions = 0;
    double rowTotal = 0, rowSquares = 0, timeTotal = 0, timeSquares = 0;
    // All fields are converted before either record is set, so a bad last field cannot leave one
    // record filled and the other empty.
    if (!ToLong(parts[0], nLeading) || !ToCount(parts[1], nRows) || !ToDouble(parts[2], rowTotal) ||
        !ToDouble(parts[3], rowSquares) || !ToCount(parts[4], nExecutions) || !ToDouble(parts[5], timeTotal) ||
        !ToDouble(parts[6], timeSquares))
        return;
    rRows.Set(nRows, rowTotal, rowSquares);
    rExecutions.Set(nExecutions, timeTotal, timeSquares);
}

namespace {

constexpr size_t kMaxStatisticsEntries = 20;
constexpr long kPurgeAgeSeconds = 30L * 86400L;

// Reports on removable media (mounted below /media or /run/media) keep no
// statistics: the entry would outlive the medium.
BOOL IsOnRemovableMedia(const char* lpszPath) {
    const std::string path(lpszPath);
    for (const char* root : {"/media/", "/run/media/"}) {
        if (path.rfind(root, 0) == 0) return TRUE;
    }
    return FALSE;
}

std::string StatisticsFile() { return std::string(PrefGetIniFileForSection(IDS_SECTION_REPORT_RUN_STATISTICS)); }

}  // namespace

BOOL WriteReportRunStatistics(const char* lpszReportPath, const QueryRunStatistics& executions,
                              const QueryRunStatistics& rows) {
    if (lpszReportPath == nullptr || *lpszReportPath == '\0') return FALSE;
    if (IsOnRemovableMedia(lpszReportPath)) return TRUE;
    char text[2048];  // room for four doubles written in full
    // A double takes at most 317 characters here (sign, 309 digits, point, six decimals), so four
    // need 1268 of the 2048.
    std::snprintf(text, sizeof text, "%ld,%lu,%f,%f,%lu,%f,%f", static_cast<long>(std::time(nullptr)),
                  static_cast<unsigned long>(rows.GetCount()), rows.GetTotal(), rows.GetSumOfSquares(),
                  static_cast<unsigned long>(executions.GetCount()), executions.GetTotal(),
                  executions.GetSumOfSquares());
    const std::string file = StatisticsFile();
    const std::string section = ZelGetString(IDS_SECTION_REPORT_RUN_STATISTICS);
    // Deleted and written again, the entry becomes the last of the section,
    // so that the entries stand from the oldest write to the newest.
    ZelProfileWrite(file.c_str(), section, lpszReportPath, std::nullopt);
    if (!ZelProfileWrite(file.c_str(), section, lpszReportPath, std::string(text))) return FALSE;
    const std::vector<std::string> keys = ZelProfileKeyNames(file.c_str(), section);
    // Deletes from the front, where the oldest stand: with 22 keys, entries 0 and 1 go. Adding to
    // i avoids the unsigned wrap-around that size minus 20 would give for a short section.
    for (size_t i = 0; i + kMaxStatisticsEntries < keys.size(); ++i)
        ZelProfileWrite(file.c_str(), section, keys[i], std::nullopt);
    return TRUE;
}

void PurgeReportRunStatistics() {
    const std::string file = StatisticsFile();
    const std::string section = ZelGetString(IDS_SECTION_REPORT_RUN_STATISTICS);
    const long now = static_cast<long>(std::time(nullptr));
    for (const auto& [key, value] : ZelProfileSection(file.c_str(), section)) {
        const size_t comma = value.find(',');
        BOOL bValid = comma != std::string::npos && comma > 0;
        unsigned long stamp = 0;
        if (bValid) {
            const std::string head = value.substr(0, comma);
            char* end = nullptr;
            errno = 0;
            stamp = std::strtoul(head.c_str(), &end, 10);
            bValid = errno == 0 && end != nullptr && *end == '\0';
        }
        std::error_code ec;
        // The disk is asked last, and just for valid entries past the age limit. The error_code
        // overload does not throw; a path that cannot be examined counts as missing.
        const BOOL bOld = bValid && static_cast<long>(stamp) < now - kPurgeAgeSeconds &&
                          !std::filesystem::exists(std::filesystem::path(key), ec);
        if (!bValid || bOld) ZelProfileWrite(file.c_str(), section, key, std::nullopt);
    }
}
