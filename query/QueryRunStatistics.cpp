#include "QueryRunStatistics.h"

#include <cmath>

BOOL IsNegligible(double dValue) { return std::fabs(dValue) <= 0.5; }

double QueryRunStatistics::GetMean() const { return nCount == 0 ? 0.0 : dSum / nCount; }

double QueryRunStatistics::GetStandardDeviation() const {
    if (nCount < 2) return 0.0;
    const double dVariance = (dSumOfSquares - dSum * dSum / nCount) / (nCount - 1);
    return IsNegligible(dVariance) ? 0.0 : std::sqrt(dVariance);
}

BOOL QueryRunStatistics::EstimateSpread(double& rHalfWidth, double& rConfidence) const {
    if (nCount < 5) return FALSE;
    const double dMean = GetMean();
    const double dDeviation = GetStandardDeviation();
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
        rConfidence = 1.0 - 1.0 / (dRatio * dRatio);
        if (rConfidence > 0.6) return TRUE;
        if (!(dStep * (k + 1) < dEnd)) {
            rHalfWidth = dStep * (k + 1);
            return FALSE;
        }
    }
}
