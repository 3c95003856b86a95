// libFuzzer target for the metafile player: any byte string is checked as a
// Windows metafile and, when accepted, played onto a small image, once into
// a rectangle of its own and once mirrored. A damaged record must be refused
// before anything is drawn, never read past its bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "GdiDC.h"
#include "WindowsMetafile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<BYTE> bytes(data, data + size);
    const bool bReadable = CheckWindowsMetafile(bytes);
    auto dc = CDC::CreateImage(48, 32);
    const bool bPlayed = PlayWindowsMetafile(*dc, bytes, RECT{2, 2, 46, 30});
    if (bPlayed != bReadable) __builtin_trap();
    if (bReadable) PlayWindowsMetafile(*dc, bytes, RECT{46, 30, 2, 2});
    return 0;
}
