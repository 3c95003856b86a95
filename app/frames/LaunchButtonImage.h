// The picture of a launch button: the item's own icon (its icon file, or the
// program it starts when it names none) when it shows one, else the launch
// buttons' common picture. On this desktop a program file carries no icon
// of its own: the icon theme's icon of the program's name stands for it.
// A file that cannot be read as a picture gives the common picture.
#pragma once

#include <wx/bitmap.h>

#include <string>

#include "services/toolbars/LaunchItem.h"
#include "wintypes.h"

// Where the item's own picture comes from: the icon file, or the program's
// path for a program item without one; empty for none.
std::string LaunchIconSource(const toolbars::LaunchItem& item);

// pItem null: the command has no item yet.
wxBitmap LaunchButtonImage(UINT nCommand, const toolbars::LaunchItem* pItem, int nWidth, int nHeight);
