// The pictures of the status bar's image panes, drawn by the program (the
// text resource holds no bitmaps): the query-state pictures of a report's
// query, 16 by 16 pixels each: not connected (123), connected to its
// database (125), local data (131), a snapshot (132), a remote snapshot
// (133) and a typed-in statement (138).
#pragma once

#include "Geometry.h"
#include "wintypes.h"

class CDC;

// The picture's size; 0 by 0 for an id that names no picture.
SIZE StatusPaneImageSize(UINT nImageId);
// Draws the picture with its top left corner at (x, y) (device pixels,
// MM_TEXT); the background around it stays as it was.
void DrawStatusPaneImage(CDC& dc, UINT nImageId, int x, int y);
