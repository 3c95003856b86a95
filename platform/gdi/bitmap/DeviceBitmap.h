// DIBs on drawing surfaces: painting a DIB into a drawing context, and
// device bitmaps, which are the drawing library's true-colour image
// surfaces (cairo).
//
// A device context is a cairo context; a device-dependent bitmap is an image
// surface (RGB24, or ARGB32 where the caller made one). Palettes passed here
// are accepted for the callers' sake and change nothing: the surfaces are
// true colour (see DibPalette.h).
#pragma once

#include "DibBlock.h"
#include "DibPalette.h"
#include "Geometry.h"

#include <cairo.h>

#include <memory>

struct CairoSurfaceRelease {
    void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
};
// A device bitmap the caller owns.
using DeviceBitmap = std::unique_ptr<cairo_surface_t, CairoSurfaceRelease>;

// Stretches the source rectangle of the DIB onto the destination rectangle of
// the context with the DIB's own colours, dropping or repeating whole pixels
// (no smoothing) and copying them plainly. Rectangles are in pixels, origin
// at the top-left corner of the image and of the context's user space; a
// destination with a negative width or height mirrors the image. Answers the
// number of source rows painted: 0 without a block, for a block that does not
// pass CheckDib, or for an empty source rectangle (which is first clipped to
// the image). The context's state is restored afterwards.
int PaintDib(cairo_t* pDC, const RECT& rcDest, const DibBlock* pDib, const RECT& rcSource,
             const DibPalette* pPalette);

// A new DIB with an information header from a device bitmap: bits per pixel
// 0 means the bitmap's own, and anything above 8 becomes 24; 1, 4 and 8 bits
// take their colour table from the palette given (its first 2^bits entries)
// or else from DefaultDibColorTable. Compression 0, or run-length with 8 or 4
// bits. Null for a bitmap that is no image surface of RGB24 or ARGB32 (colours
// of ARGB32 are taken without their alpha), or another combination.
DibBlockPtr ConvertBitmapToDib(cairo_surface_t* pBitmap, DWORD nCompression, WORD nBitsPerPixel,
                               const DibPalette* pPalette);

// A new RGB24 device bitmap with the pixels of a DIB; null for a block that
// does not pass CheckDib.
DeviceBitmap ConvertDibToBitmap(const DibBlock& dib);

// A new bitmap of the same size and format with the same pixels; null for a
// bitmap that is no image surface.
DeviceBitmap DuplicateBitmap(cairo_surface_t* pBitmap);

// A new bitmap no larger than the maxima, each side the smaller of the
// maximum and the bitmap's own, with the bitmap stretched to fit. Null for a
// bitmap that is no image surface or a maximum below 1.
DeviceBitmap DuplicateBitmapScaled(cairo_surface_t* pBitmap, int nMaxWidth, int nMaxHeight);
