// What a list frame measures of lines and borders on a device context when
// it computes the width its columns need. The drawing of lines lives in the
// instance layer above this library, which installs the service at
// start-up (InstallInstanceServices); tests give fakes.
//
// Process-wide because the measuring rules are those of the one drawing
// layer. User-interface thread only.
#pragma once

class AtBorder;
class CDC;
class CLine;

class IListLineMetrics {
public:
    virtual ~IListLineMetrics() = default;
    // The line's width in logical units along x on the device context.
    virtual int LineLogicalWidthX(const CLine& line, CDC& dc) = 0;
    // The width that the border's left and right lines take from a
    // rectangle of the given logical width (its inset measured in logical
    // units).
    virtual int BorderInsetWidthX(const AtBorder& border, CDC& dc, int nWidth) = 0;
};
