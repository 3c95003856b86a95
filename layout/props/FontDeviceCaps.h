// What a font needs of a device context to turn a point size into a font
// height: the mapping mode and three device capabilities. The drawing layer's
// device contexts answer it; tests give fixed values.
#pragma once

class IFontDeviceCaps {
public:
    // Mapping modes that font heights know.
    enum MapMode : int {
        mapText = 1,         // one logical unit is one device pixel
        mapAnisotropic = 8,  // the report's tenths of a millimetre (and zoom)
    };

    virtual ~IFontDeviceCaps() = default;

    virtual int GetMapMode() const = 0;
    // Device pixels per logical inch, vertically.
    virtual int GetLogPixelsY() const = 0;
    // The device's height in pixels and in millimetres.
    virtual int GetVertRes() const = 0;
    virtual int GetVertSize() const = 0;

protected:
    IFontDeviceCaps() = default;
    IFontDeviceCaps(const IFontDeviceCaps&) = default;
    IFontDeviceCaps& operator=(const IFontDeviceCaps&) = default;
};

// The (negative, character-height) LOGFONT height of a point size on the
// device; 0 in a mapping mode other than text and anisotropic, or when the
// device reports no size.
int PointsToLogicalHeight(const IFontDeviceCaps& dc, int nPoints);

// a * b / c rounded half away from zero, as the platform's MulDiv; -1 when c
// is 0 or the result does not fit an int.
int ZelMulDiv(int a, int b, int c);
