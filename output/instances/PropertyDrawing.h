// Drawing the format properties of report objects on a device context:
// lines as bands of whole device pixels with their joins, borders (and the
// rectangle inside a border), fill patterns from the 8x8 pattern bitmaps,
// and border labels. The property classes themselves are model values of
// layout/props, which knows nothing of drawing; these functions are their
// drawing half, used by every instance.
//
// A line's band lies on the inner side of the segment in drawing direction:
// a border draws top left-to-right, right top-to-bottom, bottom
// right-to-left and left bottom-to-top, so every band grows into the
// rectangle. Coordinates are plain int throughout.
//
// User-interface thread only.
#pragma once

#include "GdiDC.h"
#include "wintypes.h"

#include <array>

class AtBorder;
class AtPattrn;
class CLine;

// ---- lines ----
// 0 for style 0; else the width scaled by viewport over window extent in
// that direction, at least 1, three times that for a double line.
int LineDeviceWidthX(const CLine& line, const CDC& dc);
int LineDeviceWidthY(const CLine& line, const CDC& dc);
// The device widths back in logical units.
int LineLogicalWidthX(const CLine& line, const CDC& dc);
int LineLogicalWidthY(const CLine& line, const CDC& dc);

// Draws one segment from a to b (logical). bStartJoin and bEndJoin tell
// whether the side before and after it is the same line (a double line's
// inner bar is then shortened there so that the corners meet). With
// bGuides a line of style 0 is drawn as the thin mixed-style guide.
void DrawLineSegment(CDC& dc, const CLine& line, POINT a, POINT b, BOOL bStartJoin, BOOL bEndJoin, BOOL bGuides);

// ---- borders ----
// The rectangle (logical) moved inward by the device widths of the sides;
// unchanged when every side has style 0.
void InsetByBorder(const AtBorder& border, const CDC& dc, RECT& rect);
// Draws the four sides inside the rectangle (its right and bottom edges
// excluded); with bGuides and a label, the label at the top-left corner.
void DrawBorder(CDC& dc, const AtBorder& border, const RECT& rect, BOOL bGuides, const char* pLabel);
// The small label of a frame outline at the top-left corner of the
// rectangle, one device pixel in (opaque; the DC's colours are restored).
void DrawBorderLabel(CDC& dc, const RECT& rect, const char* pLabel);

// ---- fill patterns ----
// The 8x8 bitmap of a pattern style (3 to 12, and the mixed style 13) for
// the screen or for a raster printer (bolder strokes: printer pixels are
// small); the rows of the mixed bitmap for any other style.
const std::array<BYTE, 8>& PatternBitmap(int nStyle, bool bPrinter);
// Fills the rectangle (logical) with the pattern, the brush origin at
// (x, y) device pixels; style 0 draws nothing. The DC's colours are
// restored.
void DrawPattern(CDC& dc, const AtPattrn& pattern, const RECT& rect, int x, int y);
