// The eight navigation buttons of a published HTML report, made by the
// program as small GIF pictures (arrows on a grey ground; the disabled ones
// grey on grey), so that no file of the run depends on anything installed
// beside the program.
#pragma once

#include "wintypes.h"

#include <array>
#include <string_view>
#include <vector>

enum class HtmlButton { Left, Right, Up, Down };

struct HtmlButtonImage {
    HtmlButton button;
    bool bEnabled;
    std::string_view fileName;
};

// The buttons and their file names, in the order they are written.
const std::array<HtmlButtonImage, 8>& HtmlButtonImages();
// The file name of a button.
std::string_view HtmlButtonFileName(HtmlButton button, bool bEnabled);
// The GIF file of a button, byte for byte.
std::vector<BYTE> MakeHtmlButtonGif(HtmlButton button, bool bEnabled);
