// libFuzzer target for the bitmap readers: any byte string is read as a
// bitmap file, and as a DIB stored in an archive. A damaged header must be
// refused, never read past its bytes; an accepted DIB is measured, decoded,
// turned into a palette and a device bitmap, and painted.
#include <cstddef>
#include <cstdint>

#include "CArchive.h"
#include "CFile.h"
#include "platform/gdi/bitmap/DeviceBitmap.h"
#include "platform/gdi/bitmap/DibFile.h"
#include "platform/gdi/bitmap/DibPalette.h"
#include "platform/gdi/bitmap/DibPixels.h"
#include "Exceptions.h"

namespace {

// Decoding and painting a large DIB is slow, not dangerous: small ones only.
constexpr ULONGLONG kMaxFuzzPixels = 1u << 16;

void Exercise(DibBlock& dib) {
    GetDibWidth(dib);
    GetDibHeight(dib);
    GetColorTableSize(dib);
    GetDibByteSize(dib);
    DibPalette palette;
    BuildDibPalette(dib, palette);
    const DibBlock* dibs[] = {&dib, &dib};
    BuildMergedPalette(dibs, palette);
    DibLayout layout;
    if (CheckDib(dib, &layout) != DibCheck::ok ||
        static_cast<ULONGLONG>(layout.width) * static_cast<ULONGLONG>(layout.height) > kMaxFuzzPixels)
        return;
    DibPixels pixels;
    DecodeDib(dib, pixels);
    DeviceBitmap bitmap = ConvertDibToBitmap(dib);
    if (bitmap) DuplicateBitmapScaled(bitmap.get(), 7, 5);
    DeviceBitmap canvas(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 16, 16));
    cairo_t* dc = cairo_create(canvas.get());
    PaintDib(dc, RECT{0, 0, 16, 16}, &dib, RECT{0, 0, layout.width, layout.height}, nullptr);
    cairo_destroy(dc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (DibBlockPtr dib = LoadDibFromBitmapBytes(data, size)) Exercise(*dib);

    // The same bytes as a stored DIB: a count and the block.
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    try {
        CArchive ar(&file, CArchive::load);
        if (DibBlockPtr stored = LoadDib(ar)) Exercise(*stored);
    } catch (CException&) {
        // refused: the archive ended or the count was beyond the limit
    }
    return 0;
}
