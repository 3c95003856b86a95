// WxClipboard: the program's clipboard (IZelClipboard) on the toolkit's
// clipboard. Text goes as the toolkit's text; a packed DIB (CF_DIB, and
// CF_BITMAP, which the program carries the same way) goes as a BMP image
// ("image/bmp", the DIB behind a file header), which other programs take;
// every registered format goes under its own name, so two instances of the
// program exchange report objects, text segments and expressions. A picture
// (CF_METAFILEPICT) has no counterpart outside the program and goes under a
// private name.
//
// Formats that other programs offer under names this process never
// registered are not seen. User-interface thread, toolkit started.
#pragma once

#include "ZelClipboard.h"

class WxClipboard : public IZelClipboard {
public:
    BOOL CanOpen() override;
    BOOL Put(const ClipboardData& data) override;
    BOOL IsFormatAvailable(UINT nFormat) override;
    std::vector<UINT> GetAvailableFormats() override;
    BOOL Take(UINT nFormat, ClipboardData::Bytes& bytes) override;
    BOOL Empty() override;
};
