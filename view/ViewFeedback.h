// What the report view draws over the page as feedback: the inversion of
// the selection highlight and the tracker's handles, the dotted band of a
// drag and the focus rectangle of a resize. They are painted after the page
// at every paint (the window cannot draw outside it), so "drawing twice
// erases" becomes showing or hiding state and repainting.
//
// User-interface thread only.
#pragma once

#include "Geometry.h"
#include "wintypes.h"

class CDC;

// The device rectangle inverted with the colour (a pattern inversion: white
// under light grey turns dark grey).
void InvertDeviceRect(CDC& dc, const RECT& device, COLORREF color);
// The logical rectangle inverted on the DC as it is mapped.
void InvertLogicalRect(CDC& dc, const RECT& logical, COLORREF color);
// The rubber band of a drag: a dotted blue outline, logical units.
void DrawBand(CDC& dc, const RECT& logical);
// A focus rectangle in device units.
void DrawFocusDeviceRect(CDC& dc, const RECT& device);
