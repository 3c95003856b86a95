// The two national-language facts the program reads once per process: whether
// multi-byte text handling is on, and the font new objects start with.
// Both come from the "NLS INFO" section of the product INI file ("MULTIBYTE",
// "CHARACTER SET") and, for the font, from the installed fonts (fontconfig).
//
// User-interface thread; loaded on first use and never reloaded (tests reset
// it with ZelResetNlsInfo).
#pragma once

#include "LogFont.h"
#include "wintypes.h"

#include <functional>
#include <optional>
#include <string>

// Where the font choice comes from. The default source is fontconfig: the
// printable families are the installed scalable fonts and the display maps a
// family name to the family fontconfig really gives for it.
class IZelFontSource {
public:
    virtual ~IZelFontSource() = default;
    // The system font's description.
    virtual LOGFONT SystemFont() = 0;
    // FALSE when there is no printer to ask (the default font then stays the
    // system font). Otherwise calls visit for every family, in the printer's
    // order, with its description (lfCharSet is nCharSet when the family
    // covers that character set) and whether it is a scalable outline font,
    // until visit answers FALSE.
    virtual BOOL EnumeratePrinterFamilies(BYTE nCharSet,
                                          const std::function<BOOL(const LOGFONT&, BOOL bOutline)>& visit) = 0;
    // The face name the display really uses for the description.
    virtual std::string DisplayFaceName(const LOGFONT& font) = 0;
};

// The fontconfig source (process-wide).
IZelFontSource& ZelFontconfigSource();

// Multi-byte mode; loads first when not loaded.
BOOL IsMultiByteEnabled();
// Copies the default font; loads first when not loaded.
void GetDefaultLogFont(LOGFONT* pFont);
// The load itself.
void LoadNlsInfo();

// What the system answers when "MULTIBYTE" is neither ON nor OFF: TRUE when
// the user's locale uses a double-byte East Asian language.
BOOL ZelSystemIsMultiByte();

// Tests: forget the loaded values and take the fonts from pSource (null: the
// fontconfig source) at the next load.
void ZelResetNlsInfo(IZelFontSource* pSource = nullptr);
