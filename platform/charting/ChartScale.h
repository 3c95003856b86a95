// The scale of a value axis: its range and ticks, automatic (round steps
// that hold the data), manual (the range and divisions given) or
// logarithmic (decades, with the steps between them as minor ticks).
#pragma once


#include <string>
#include <vector>

// A value axis's settings (attributes 39/40 and 92/93).
struct ChartValueAxis {
    bool logarithmic = false;
    bool manual = false;
    bool grid = true;
    bool minorGrid = false;
    int divisions = 0;        // inner lines of a manual scale, 0 = chosen
    double upper = 0.0;
    double lower = 0.0;
    bool hasRange = false;
};

struct ChartScale {
    double lower = 0.0;
    double upper = 1.0;
    bool logarithmic = false;
    std::vector<double> ticks;       // labelled, lower to upper
    std::vector<double> minorTicks;  // logarithmic only
    int decimals = 0;                // of the labels

    // Where a value lies: 0 at the lower end, 1 at the upper (clamped a
    // little beyond, so that a line leaving the range stays in sight).
    double Fraction(double value) const;
    std::string Label(double value) const;
};

// The most labelled intervals a scale has, however many were asked for.
constexpr int kMostScaleIntervals = 100;

// dataMin and dataMax are the values drawn (NaN-free); includeZero keeps 0
// in an automatic linear range (bars and areas stand on it).
ChartScale MakeChartScale(const ChartValueAxis& axis, double dataMin, double dataMax, bool includeZero);
