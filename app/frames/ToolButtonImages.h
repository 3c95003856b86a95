// The pictures of the tool-bar buttons, one per image of the button strip,
// at the small (16 by 15) and the large (32 by 24) size: the desktop icon
// theme's icon for the commands every program has (open, save, undo, bold,
// ...), our own pictures (resources/toolbar) for the report writer's own
// commands, and a tile of the command's own hue for the few left.
#pragma once

#include <wx/bitmap.h>

#include "wintypes.h"

wxBitmap ToolButtonImage(UINT nCommand, int nWidth, int nHeight);
