/*
 * Moves pixels between DIB blocks and cairo image surfaces, leaving the packed bytes to DecodeDib
 * and EncodeDib. Painting goes by way of a surface: PaintDib has ConvertDibToBitmap decode the
 * whole block, then lets cairo scale the part that is wanted. The other direction reads a surface
 * into plain 0x00RRGGBB values and hands them to the encoder. Code that touches pixel memory
 * directly flushes the surface first and marks it dirty after writing, as cairo requires. Failures
 * come back as null or 0, and the owning pointers release half-made surfaces on the way out.
 */
#include "DeviceBitmap.h"

#include "DibPixels.h"

#include <algorithm>
#include <vector>

namespace {

// Gate for the functions that take a caller's surface. Both accepted formats store a pixel in 32
// bits, which ReadColors and DuplicateBitmap count on when they step through rows.
bool IsTrueColorImage(cairo_surface_t* p) {
    if (p == nullptr || cairo_surface_status(p) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(p) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(p);
    return format == CAIRO_FORMAT_RGB24 || format == CAIRO_FORMAT_ARGB32;
}

DeviceBitmap NewImage(cairo_format_t format, int width, int height) {
    DeviceBitmap bitmap(cairo_image_surface_create(format, width, height));
    // cairo answers a failed creation with a surface in an error state, never with null, so the
    // status has to be asked. The owner destroys that surface too.
    if (cairo_surface_status(bitmap.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return bitmap;
}

// The colours of an image surface as 0x00RRGGBB, rows top first; alpha is
// divided out of premultiplied pixels.
std::vector<uint32_t> ReadColors(cairo_surface_t* p) {
    cairo_surface_flush(p);
    const int width = cairo_image_surface_get_width(p);
    const int height = cairo_image_surface_get_height(p);
    const int stride = cairo_image_surface_get_stride(p);
    const bool bAlpha = cairo_image_surface_get_format(p) == CAIRO_FORMAT_ARGB32;
    const unsigned char* pData = cairo_image_surface_get_data(p);
    std::vector<uint32_t> colors(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Rows lie stride bytes apart, which can be more than width * 4, while the result is
        // packed without gaps.
        const auto* pRow = reinterpret_cast<const uint32_t*>(pData + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            uint32_t v = pRow[x];
            const uint32_t a = v >> 24;
            if (bAlpha && a != 255) {
                // A stored channel of 64 under alpha 128 becomes 64 * 255 / 128 = 127. Alpha 0
                // gives black instead of a division by zero, and the cap at 255 keeps a channel
                // larger than its alpha from spilling into its neighbour.
                auto channel = [&](int shift) { return a == 0 ? 0u : std::min(255u, ((v >> shift) & 0xFF) * 255 / a); };
                v = (channel(16) << 16) | (channel(8) << 8) | channel(0);
            }
            // cairo leaves the top byte of an RGB24 pixel undefined, so it is cleared for both
            // formats.
            colors[static_cast<size_t>(y) * width + x] = v & 0x00FFFFFF;
        }
    }
    return colors;
}

}  // namespace

int PaintDib(cairo_t* pDC, const RECT& rcDest, const DibBlock* pDib, const RECT& rcSource,
             const DibPalette* /*pPalette: true colour, nothing to realise*/) {
    if (pDC == nullptr || pDib == nullptr) return 0;
    DeviceBitmap image = ConvertDibToBitmap(*pDib);
    if (!image) return 0;
    const LONG width = cairo_image_surface_get_width(image.get());
    const LONG height = cairo_image_surface_get_height(image.get());
    const LONG nSourceWidth = rcSource.right - rcSource.left;
    const LONG nSourceHeight = rcSource.bottom - rcSource.top;
    const LONG nDestWidth = rcDest.right - rcDest.left;
    const LONG nDestHeight = rcDest.bottom - rcDest.top;
    // The clipped rows serve only the empty test and the return value; the drawing keeps the
    // unclipped rectangle so that the scale does not change. Source rows -2 to 5 of a 10-row image
    // answer 5.
    const LONG nTop = std::max<LONG>(rcSource.top, 0);
    const LONG nBottom = std::min<LONG>(rcSource.bottom, height);
    if (nSourceWidth <= 0 || nSourceHeight <= 0 || nDestWidth == 0 || nDestHeight == 0 ||
        rcSource.left >= width || rcSource.right <= 0 || nTop >= nBottom)
        return 0;

    cairo_save(pDC);
    // The clip must be set before the transform, while coordinates are still the caller's; it
    // keeps source pixels beyond rcSource out of the picture.
    cairo_rectangle(pDC, rcDest.left, rcDest.top, nDestWidth, nDestHeight);
    cairo_clip(pDC);
    cairo_translate(pDC, rcDest.left, rcDest.top);
    // A source 50 wide onto a destination from 100 to 200 scales by 2. From 200 to 100 the factor
    // is -2 and the image runs leftwards from 200.
    cairo_scale(pDC, static_cast<double>(nDestWidth) / nSourceWidth, static_cast<double>(nDestHeight) / nSourceHeight);
    cairo_set_source_surface(pDC, image.get(), -rcSource.left, -rcSource.top);
    cairo_pattern_set_filter(cairo_get_source(pDC), CAIRO_FILTER_NEAREST);
    // Where the source rectangle reaches past the image nothing is painted.
    cairo_pattern_set_extend(cairo_get_source(pDC), CAIRO_EXTEND_NONE);
    cairo_paint(pDC);
    cairo_restore(pDC);
    return static_cast<int>(nBottom - nTop);
}

DibBlockPtr ConvertBitmapToDib(cairo_surface_t* pBitmap, DWORD nCompression, WORD nBitsPerPixel,
                               const DibPalette* pPalette) {
    if (!IsTrueColorImage(pBitmap)) return nullptr;
    const WORD nBits = (nBitsPerPixel == 0 || nBitsPerPixel > 8) ? 24 : nBitsPerPixel;
    std::vector<DibColor> table;
    if (nBits <= 8) {
        const size_t nMax = size_t{1} << nBits;
        if (pPalette != nullptr && !pPalette->entries.empty()) {
            // A palette longer than 2^bits is cut off, a shorter one gives a shorter table.
            for (size_t i = 0; i < pPalette->entries.size() && i < nMax; ++i) {
                const DibPaletteEntry& e = pPalette->entries[i];
                table.push_back(DibColor{e.red, e.green, e.blue});
            }
        } else {
            table = DefaultDibColorTable(nBits);
        }
    }
    const int width = cairo_image_surface_get_width(pBitmap);
    const int height = cairo_image_surface_get_height(pBitmap);
    const std::vector<uint32_t> colors = ReadColors(pBitmap);
    return EncodeDib(colors.data(), width, height, static_cast<size_t>(width), nBits, nCompression, table);
}

DeviceBitmap ConvertDibToBitmap(const DibBlock& dib) {
    DibLayout layout;
    if (CheckDib(dib, &layout) != DibCheck::ok) return nullptr;
    DeviceBitmap bitmap = NewImage(CAIRO_FORMAT_RGB24, layout.width, layout.height);
    if (!bitmap) return nullptr;
    cairo_surface_flush(bitmap.get());
    auto* pData = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(bitmap.get()));
    // The stride is counted in pixels here, not in bytes as cairo reports it.
    const size_t nStride = static_cast<size_t>(cairo_image_surface_get_stride(bitmap.get())) / sizeof(uint32_t);
    if (!DecodeDib(dib, pData, nStride)) return nullptr;
    cairo_surface_mark_dirty(bitmap.get());
    return bitmap;
}

DeviceBitmap DuplicateBitmap(cairo_surface_t* pBitmap) {
    if (!IsTrueColorImage(pBitmap)) return nullptr;
    const int width = cairo_image_surface_get_width(pBitmap);
    const int height = cairo_image_surface_get_height(pBitmap);
    DeviceBitmap copy = NewImage(cairo_image_surface_get_format(pBitmap), width, height);
    if (!copy) return nullptr;
    cairo_surface_flush(pBitmap);
    cairo_surface_flush(copy.get());
    const int nFrom = cairo_image_surface_get_stride(pBitmap);
    const int nTo = cairo_image_surface_get_stride(copy.get());
    const unsigned char* pFrom = cairo_image_surface_get_data(pBitmap);
    unsigned char* pTo = cairo_image_surface_get_data(copy.get());
    // Copied row by row because the two strides need not be equal.
    for (int y = 0; y < height; ++y)
        std::copy_n(pFrom + static_cast<size_t>(y) * nFrom, static_cast<size_t>(width) * 4,
                    pTo + static_cast<size_t>(y) * nTo);
    cairo_surface_mark_dirty(copy.get());
    return copy;
}

DeviceBitmap DuplicateBitmapScaled(cairo_surface_t* pBitmap, int nMaxWidth, int nMaxHeight) {
    if (!IsTrueColorImage(pBitmap) || nMaxWidth < 1 || nMaxHeight < 1) return nullptr;
    const int width = cairo_image_surface_get_width(pBitmap);
    const int height = cairo_image_surface_get_height(pBitmap);
    // Each side is limited on its own, so proportions may change: 200 by 100 with maxima 50 and
    // 100 becomes 50 by 100, scaled by 0.25 across and 1 down. Nothing is ever enlarged.
    const int nWidth = std::min(nMaxWidth, width);
    const int nHeight = std::min(nMaxHeight, height);
    if (nWidth < 1 || nHeight < 1) return nullptr;
    DeviceBitmap scaled = NewImage(cairo_image_surface_get_format(pBitmap), nWidth, nHeight);
    if (!scaled) return nullptr;
    cairo_t* pDC = cairo_create(scaled.get());
    cairo_scale(pDC, static_cast<double>(nWidth) / width, static_cast<double>(nHeight) / height);
    cairo_set_source_surface(pDC, pBitmap, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(pDC), CAIRO_FILTER_GOOD);
    // Padding repeats the edge pixels, so the filter does not mix transparent black into the
    // border.
    cairo_pattern_set_extend(cairo_get_source(pDC), CAIRO_EXTEND_PAD);
    cairo_set_operator(pDC, CAIRO_OPERATOR_SOURCE);
    cairo_paint(pDC);
    cairo_destroy(pDC);
    cairo_surface_flush(scaled.get());
    return scaled;
}
