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
//
// Whether a format is there is answered from the clipboard's list of
// formats as last heard, never by waiting for the owner: the menus and tool
// bars ask on every idle pass, and the toolkit's wait for an answer holds
// back every other event, so a dialog that showed meanwhile (the file
// chooser's question whether to replace a file) could be neither drawn nor
// answered. What this process puts is known at once; another owner's list
// is asked for when the clipboard changes hands (and again when the last
// answer is more than a second old) and arrives through the main loop,
// after which the menus are updated again.
#pragma once

#include <memory>

#include "ZelClipboard.h"

class WxClipboard : public IZelClipboard {
public:
    WxClipboard();
    ~WxClipboard() override;
    WxClipboard(const WxClipboard&) = delete;
    WxClipboard& operator=(const WxClipboard&) = delete;

    BOOL CanOpen() override;
    BOOL Put(const ClipboardData& data) override;
    BOOL IsFormatAvailable(UINT nFormat) override;
    std::vector<UINT> GetAvailableFormats() override;
    BOOL Take(UINT nFormat, ClipboardData::Bytes& bytes) override;
    BOOL Empty() override;

    struct Targets;

private:
    std::shared_ptr<Targets> m_pTargets;
    unsigned long m_nOwnerChange = 0;
};
