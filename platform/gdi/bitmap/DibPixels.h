// The pixels of a DIB as plain colour values, and DIBs made from such
// pixels: the common ground of painting, converting and scaling.
//
// A pixel is 0x00RRGGBB (the layout of the drawing library's true-colour
// surfaces); rows run top first, whatever order the DIB stores them in.
#pragma once

#include "DibBlock.h"
#include "DibPalette.h"

#include <cstdint>
#include <vector>

struct DibPixels {
    LONG width = 0;
    LONG height = 0;
    std::vector<uint32_t> rgb;  // width * height values, row by row

    uint32_t At(LONG x, LONG y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

constexpr uint32_t PackRgb(BYTE r, BYTE g, BYTE b) {
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}
constexpr DibColor UnpackRgb(uint32_t v) {
    return DibColor{static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v)};
}

// Writes the pixels of a block that passes CheckDib into pDst, whose rows
// are nStride pixels apart (at least the width); answers false, writing
// nothing, for any other block. Pixel indexes beyond the colour table, and
// pixels that run-length bits skip, are black.
bool DecodeDib(const DibBlock& dib, uint32_t* pDst, size_t nStride);
bool DecodeDib(const DibBlock& dib, DibPixels& pixels);

// The colour table a DIB of 1, 4 or 8 bits gets when no palette is given:
// black and white; the 16 standard colours; those 16, a 6x6x6 colour cube and
// a ramp of 24 greys.
std::vector<DibColor> DefaultDibColorTable(WORD nBitCount);

// A new DIB with a 40-byte information header, stored bottom-up, from width
// x height pixels whose rows are nStride pixels apart. Bit counts 1, 4 and 8
// take the colour table given (at most 2^bits colours; the table is padded
// with black to the full size) and each pixel becomes the nearest of its
// colours; 24 stores the colours themselves. Compression 0, run-length 8
// with 8 bits or run-length 4 with 4 bits. Null for any other combination,
// an empty or oversized colour table, or dimensions CheckDib would refuse.
DibBlockPtr EncodeDib(const uint32_t* pSrc, LONG width, LONG height, size_t nStride, WORD nBitCount,
                      DWORD nCompression, const std::vector<DibColor>& colorTable);
