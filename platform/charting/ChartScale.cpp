/*
 * Computes the range, ticks and label decimals of a value axis, then places and labels values on
 * it. MakeChartScale sends logarithmic axes to their own routine, takes a usable manual range as
 * it stands, and otherwise widens the data's range to whole round steps. The step chosen also
 * fixes the decimals, so labels are as fine as the ticks. Fraction divides by the length of the
 * range, so each path that builds a scale has to leave upper above lower.
 */
#include "ChartScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A round step (1, 2 or 5 times a power of ten) for about the intervals
// given over the span.
double RoundStep(double span, int intervals) {
    // The span must be above zero for the logarithm. A span of 1250 over 5 intervals gives raw
    // 250, power 100 and fraction 2.5, so the step is 500.
    const double raw = span / intervals;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / power;
    const double nice = fraction <= 1.0 ? 1.0 : fraction <= 2.0 ? 2.0 : fraction <= 5.0 ? 5.0 : 10.0;
    return nice * power;
}

int DecimalsOf(double step) {
    if (step <= 0 || step >= 1) return 0;
    // A step of 0.02 gives 1.7, rounded up to 2 decimals. The small subtraction keeps rounding
    // noise in the logarithm of an exact power of ten from adding a decimal.
    return std::min(6, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
}

void LinearTicks(ChartScale& scale, double step) {
    scale.ticks.clear();
    const int count = static_cast<int>(std::lround((scale.upper - scale.lower) / step));
    for (int i = 0; i <= std::min(count, kMostScaleIntervals); ++i) {
        // Each tick is computed from the lower end, so rounding errors do not add up along the
        // axis.
        scale.ticks.push_back(scale.lower + i * step);
    }
    scale.decimals = DecimalsOf(step);
}

ChartScale Logarithmic(const ChartValueAxis& axis, double dataMin, double dataMax) {
    ChartScale scale;
    scale.logarithmic = true;
    double lower, upper;
    // A manual range also needs a lower end above zero here, or its logarithm would not exist;
    // otherwise the data decides.
    if (axis.manual && axis.hasRange && axis.lower > 0 && axis.upper > axis.lower) {
        lower = axis.lower, upper = axis.upper;
    } else {
        // Decades around the positive values (none: 1 to 10).
        const double low = dataMin > 0 ? dataMin : (dataMax > 0 ? dataMax / 10 : 1.0);
        const double high = dataMax > 0 ? dataMax : 10.0;
        lower = std::pow(10.0, std::floor(std::log10(low)));
        upper = std::pow(10.0, std::ceil(std::log10(high)));
        // Data lying on a single power of ten, such as 100 to 100, gives equal ends and is widened
        // to 100 to 1000.
        if (upper <= lower) upper = lower * 10;
    }
    scale.lower = lower, scale.upper = upper;
    // Starts at the decade at or below the lower end. With a manual lower end of 50 that is 10,
    // which gets no tick itself but supplies the minor ticks 60 to 90.
    for (double decade = std::pow(10.0, std::floor(std::log10(lower))); decade <= upper * 1.0000001; decade *= 10) {
        if (decade >= lower * 0.9999999) scale.ticks.push_back(decade);
        if (axis.minorGrid) {
            for (int k = 2; k <= 9; ++k) {
                const double v = decade * k;
                if (v > lower && v < upper) scale.minorTicks.push_back(v);
            }
        }
        if (scale.ticks.size() > kMostScaleIntervals) break;
    }
    scale.decimals = DecimalsOf(lower);
    return scale;
}

}  // namespace

double ChartScale::Fraction(double value) const {
    double f;
    if (logarithmic) {
        const double v = value > 0 ? value : lower;
        f = (std::log10(v) - std::log10(lower)) / (std::log10(upper) - std::log10(lower));
    } else {
        f = (value - lower) / (upper - lower);
    }
    return std::clamp(f, -0.05, 1.05);
}

std::string ChartScale::Label(double value) const {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    // A value that rounds to zero shows no sign ("-0.0" would).
    std::string label = text;
    if (label[0] == '-' && label.find_first_not_of("0.", 1) == std::string::npos) label.erase(0, 1);
    return label;
}

ChartScale MakeChartScale(const ChartValueAxis& axis, double dataMin, double dataMax, bool includeZero) {
    if (axis.logarithmic) {
        return Logarithmic(axis, dataMin, dataMax);
    }
    ChartScale scale;
    if (axis.manual && axis.hasRange && axis.upper > axis.lower) {
        scale.lower = axis.lower;
        scale.upper = axis.upper;
        const double span = scale.upper - scale.lower;
        if (axis.divisions > 0) {
            // The inner lines asked for: one interval more than lines.
            const int intervals = std::min(axis.divisions + 1, kMostScaleIntervals);
            LinearTicks(scale, span / intervals);
            scale.decimals = DecimalsOf(span / intervals);
        } else {
            const double step = RoundStep(span, 5);
            scale.ticks.clear();
            // Ticks are multiples of the step, so they need not touch the ends: 50 to 1000 has a
            // step of 200 and its first tick at 200. The slack keeps a last tick that rounding
            // pushed just past the end.
            for (double v = std::ceil(scale.lower / step) * step; v <= scale.upper + step * 1e-9; v += step) {
                scale.ticks.push_back(v);
            }
            scale.decimals = DecimalsOf(step);
        }
        return scale;
    }
    double low = dataMin, high = dataMax;
    if (includeZero) low = std::min(low, 0.0), high = std::max(high, 0.0);
    // A range without length would give a step of zero, so 5 to 5 becomes 5 to 10, and 0 to 0
    // becomes 0 to 1.
    if (!(high > low)) {
        high = low + (low == 0 ? 1.0 : std::abs(low));
    }
    const double step = RoundStep(high - low, 5);
    // The 1e-9 here and below stops a bound already on a step, such as 0.01 with step 0.01, from
    // moving out a whole step through rounding.
    scale.lower = std::floor(low / step + 1e-9) * step;
    scale.upper = std::ceil(high / step - 1e-9) * step;
    if (scale.upper <= scale.lower) scale.upper = scale.lower + step;
    LinearTicks(scale, step);
    return scale;
}
