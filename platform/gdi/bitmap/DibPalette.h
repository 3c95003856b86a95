// Colour tables of DIBs and the logical palettes built from them.
//
// Palettes are computed as the bitmap functions always did (a screen with a
// palette of its own would realise them); drawing here is in true colour, so
// selecting or realising a palette changes nothing on a surface.
#pragma once

#include "DibBlock.h"

#include <span>
#include <vector>

struct DibColor {
    BYTE red = 0;
    BYTE green = 0;
    BYTE blue = 0;
    bool operator==(const DibColor&) const = default;
};

// Palette entry flags.
constexpr BYTE kPaletteNoCollapse = 4;

struct DibPaletteEntry {
    BYTE red = 0;
    BYTE green = 0;
    BYTE blue = 0;
    BYTE flags = 0;
    bool operator==(const DibPaletteEntry&) const = default;
};

// A logical palette: version 0x300 and its entries.
struct DibPalette {
    WORD version = 0x300;
    std::vector<DibPaletteEntry> entries;
};

// The colour table of a block that passes CheckDib (empty otherwise), in
// table order.
std::vector<DibColor> ReadDibColorTable(const DibBlock& dib);

// With a colour count above 0: the palette holds the colour table (red, green,
// blue of each entry, flags 0); answers true. Otherwise false and the palette
// is left alone.
bool BuildDibPalette(const DibBlock& dib, DibPalette& palette);

// One palette for several DIBs shown together: the colours of all their
// tables, most frequent first (at most 256). A colour counts once for each
// later DIB whose table holds it too; within one DIB a repeated colour is
// another entry. At most 8191 colours are gathered. False (palette left
// alone) when the DIBs hold no colours. Null entries count as no colours.
bool BuildMergedPalette(std::span<const DibBlock* const> dibs, DibPalette& palette);

// The index of the palette colour nearest to the colour (squared distance
// in red, green and blue; the first of equals); 0 for an empty palette.
size_t NearestPaletteIndex(const std::vector<DibColor>& palette, DibColor color);
