// The pictures of the tool-bar buttons, drawn by the program (the text
// resource holds no bitmaps): one picture per image of the button strip, at
// the small (16 by 15) and the large (32 by 24) size.
#pragma once

#include <wx/bitmap.h>

#include "wintypes.h"

wxBitmap ToolButtonImage(UINT nCommand, int nWidth, int nHeight);
