// How a text instance puts its text into its rectangle. On a screen,
// printer or PDF DC the drawing layer's DrawText wraps and aligns it. A
// recorded picture (a metafile DC) is played later at another size, so the
// lines are broken here, each drawn with TabbedTextOut at its own place:
// lines break after the last word that fits, a carriage return (or line
// feed) ends a line and the empty lines after it are skipped, and a single
// word wider than the rectangle is cut, one character at a time, until it
// fits.
#pragma once

#include "Geometry.h"
#include "wintypes.h"

#include <string>
#include <vector>

class CDC;

// DrawText with the frame's flags word, tabs expanded and no prefixes. On
// a printer right-aligned text may run up to 100 units past the rectangle's
// right edge; on a metafile DC the lines of BreakTextLines are drawn.
void DrawTextInRect(CDC& dc, const std::string& text, const RECT& rect, DWORD dwFlags);

// One line of a text broken for a metafile: the bytes it shows and where
// it is drawn (the top-left of the line, also its tab origin).
struct BrokenTextLine {
    size_t start = 0;
    size_t length = 0;
    int x = 0;
    int y = 0;
};

// The lines of the text in the rectangle with the DC's current font, as
// DrawTextInRect draws them on a metafile DC (alignment bits 0-1 of the
// flags word).
std::vector<BrokenTextLine> BreakTextLines(CDC& dc, const std::string& text, const RECT& rect, DWORD dwFlags);
