// Windows metafiles (the picture an OLE server caches for its item, the
// clipboard's metafile picture), played onto a device context of this layer.
//
// The player knows the records such pictures are made of: the window's
// origin and extent, pens, brushes and fonts with the object table, lines,
// rectangles, ellipses, polygons, text and stretched bitmaps, SaveDC and
// RestoreDC. Records it does not know (palettes, regions, clipping, raster
// operations) are passed over. The whole picture is read before anything is
// drawn: a damaged picture draws nothing.
#pragma once

#include "GdiDC.h"
#include "wintypes.h"

#include <string>
#include <vector>

// Whether the bytes hold a metafile the player can read to its end (with or
// without the placeable header); why not, when it cannot.
bool CheckWindowsMetafile(const std::vector<BYTE>& bytes, std::string* pWhy = nullptr);

// Plays the metafile with its window (origin and extent, or the placeable
// header's box) mapped onto the rectangle (logical units of the DC). False,
// and nothing drawn, when the bytes are not a readable metafile.
bool PlayWindowsMetafile(CDC& dc, const std::vector<BYTE>& bytes, const RECT& target);
