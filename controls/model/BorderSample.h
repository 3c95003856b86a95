// The border sample of the borders page and the partition boxes of the form
// layout page, without a window.
//
// BorderSample: the four sides of the edited border (top, right, bottom,
// left) drawn inside a margin of a tenth of the box's width on each side,
// with tick lines past their ends, arrowheads on the chosen sides, and the
// region of each side that a press hits (the triangle from the box's centre
// to the side and a band outside it). A press chooses a side (with Ctrl it
// adds or removes it); the current line style and colour go to the chosen
// sides of the border at once.
//
// PartitionBox: the areas of one cell of the rows-and-columns grid, raised
// or sunk.
#pragma once

#include <array>
#include <vector>

#include "Geometry.h"
#include "wintypes.h"

class AtBorder;

class BorderSample {
public:
    struct Side {
        bool chosen = false;
        CPoint start, startTick, end, endTick;
        std::vector<CPoint> startArrow, endArrow, hit;
    };

    // The border is the page's (not owned).
    explicit BorderSample(AtBorder& border) : m_border(border) {}

    // Stores the style and colour and lays the sides out in a box of
    // width x height pixels; every side is chosen.
    void Init(int lineStyle, COLORREF colour, int width, int height);
    // Applied to the chosen sides at once.
    void SetLineStyle(int lineStyle);
    void SetLineColour(COLORREF colour);
    // Style 0; every side of the border no line in black; nothing chosen.
    void ClearAll();
    // Every side the current style and colour; all chosen.
    void ApplyToAll();
    // A press at the point (Ctrl: add or remove the side hit); the current
    // style and colour go to the chosen sides, hit or not.
    void Press(const CPoint& point, bool ctrl);
    // The side (0 top, 1 right, 2 bottom, 3 left) whose area holds the
    // point; -1 for none.
    int SideAt(const CPoint& point) const;
    // Marks a side chosen or not, for a page that keeps the choice itself.
    void SetChosen(int index, bool chosen) { m_sides[static_cast<size_t>(index)].chosen = chosen; }

    const Side& GetSide(int index) const { return m_sides[static_cast<size_t>(index)]; }
    const CRect& GetSampleRect() const { return m_sample; }
    int GetLineStyle() const { return m_lineStyle; }
    COLORREF GetLineColour() const { return m_colour; }
    AtBorder& GetBorder() { return m_border; }

private:
    void Apply();

    AtBorder& m_border;
    int m_lineStyle = 0;
    COLORREF m_colour = 0;
    std::array<Side, 4> m_sides;
    CRect m_sample;
};

// A point inside a polygon (the non-zero winding rule).
bool PolygonContains(const std::vector<CPoint>& polygon, const CPoint& point);

// The solid areas of a partition box's cell, in drawing order, and the
// focus rectangle.
struct PartitionArea {
    enum Colour { kWindowFrame, kButtonFace, kButtonShadow, kButtonHighlight };
    Colour colour;
    CRect rect;
};
std::vector<PartitionArea> PartitionBoxAreas(const CRect& item, bool sunk);
CRect PartitionBoxFocusRect(const CRect& item, bool sunk);
