/*
 * Draws the picture buttons of the graph format page: the parts of a small chart and the chart
 * kinds. The two functions at the end hand ZelPictureRadioStrip a callback, which picks the inks
 * for the plain or greyed face, shrinks the cell and passes it to DrawPart or DrawKind. The
 * drawing functions work in whole pixels inside that rectangle and share no state but the pen and
 * brush left set in the dc, so they set their own before drawing. Later shapes cover earlier ones,
 * so the order of the calls matters.
 */
#include "dialogs/format/GraphSheetPictures.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include <algorithm>
#include <array>
#include <vector>

#include "controls/DialogPictures.h"

namespace {

// Fixed colours, as the dialogs' other pictures have them, so that the
// page looks the same under every theme. The disabled face draws the same
// picture in greys.
struct Inks {
    wxColour line;
    // Indexed by series number, so a drawing here can have at most three series.
    std::array<wxColour, 3> series;
};

Inks InksFor(bool greyed) {
    if (greyed) return {wxColour(128, 128, 128), {wxColour(150, 150, 150), wxColour(176, 176, 176), wxColour(120, 120, 120)}};
    return {wxColour(0, 0, 0), {wxColour(0, 0, 192), wxColour(208, 0, 0), wxColour(0, 144, 0)}};
}

// Halfway to white: blue (0, 0, 192) gives (127, 127, 223). The sums are made as int, so they
// don't wrap at 255.
wxColour Lighter(const wxColour& colour) {
    return wxColour(static_cast<unsigned char>((colour.Red() + 255) / 2), static_cast<unsigned char>((colour.Green() + 255) / 2),
                    static_cast<unsigned char>((colour.Blue() + 255) / 2));
}

// For solid shapes: without the transparent pen they would get an outline in whatever pen was set
// last.
void Fill(wxDC& dc, const wxColour& colour) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
}

void Ink(wxDC& dc, const wxColour& colour, int width = 1) {
    dc.SetPen(wxPen(colour, width));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
}

void Polygon(wxDC& dc, std::initializer_list<wxPoint> points) {
    const std::vector<wxPoint> list(points);
    dc.DrawPolygon(static_cast<int>(list.size()), list.data());
}

// The value axis on the left and the category axis at the bottom.
void Axes(wxDC& dc, const wxRect& r, const Inks& inks) {
    Ink(dc, inks.line);
    // DrawLine leaves out its end point. This line therefore stops above the corner, which the
    // category axis fills, and that one ends at GetRight() + 1 to reach the last column.
    dc.DrawLine(r.x, r.y, r.x, r.GetBottom());
    dc.DrawLine(r.x, r.GetBottom(), r.GetRight() + 1, r.GetBottom());
}

// A row of print: words as short strokes, centred in the rectangle, along
// it or (upright) across it.
void Words(wxDC& dc, const wxRect& r, const wxColour& ink, int thickness, bool upright) {
    Fill(dc, ink);
    const int length = upright ? r.height : r.width;
    // Two words and a gap of 3, centred: a length of 50 gives words of 10 starting at 13 and 26.
    const int word = std::max(3, length / 5);
    const int start = (length - (2 * word + 3)) / 2;
    for (int n = 0; n < 2; ++n) {
        const int at = start + n * (word + 3);
        if (upright)
            dc.DrawRectangle(r.x + (r.width - thickness) / 2, r.y + at, thickness, word);
        else
            dc.DrawRectangle(r.x + at, r.y + (r.height - thickness) / 2, word, thickness);
    }
}

// ---- the chart's parts

void DrawPart(wxDC& dc, GraphPagePart part, const wxRect& r, const Inks& inks) {
    switch (part) {
    case GraphPagePart::Title:
        Words(dc, r, inks.line, 4, false);
        return;
    case GraphPagePart::CategoryTitle:
        Words(dc, r, inks.line, 2, false);
        return;
    case GraphPagePart::ValueTitle:
        Words(dc, r, inks.line, 2, true);
        return;
    case GraphPagePart::ValueAxis: {
        // The axis at the plot's side, its ticks and their numbers.
        Ink(dc, inks.line);
        const int x = r.GetRight();
        dc.DrawLine(x, r.y, x, r.GetBottom() + 1);
        for (int n = 0; n < 4; ++n) {
            // Multiplied before dividing, so the ticks spread evenly: a height of 36 puts them at
            // 3, 13, 23 and 33.
            const int y = r.y + 3 + n * (r.height - 6) / 3;
            dc.DrawLine(x - 3, y, x, y);
            dc.DrawLine(r.x + 2, y, x - 5, y);
        }
        return;
    }
    case GraphPagePart::CategoryAxis: {
        Ink(dc, inks.line);
        dc.DrawLine(r.x, r.y, r.GetRight() + 1, r.y);
        for (int n = 0; n < 3; ++n) {
            // The middle of each third: a width of 60 gives 10, 30 and 50.
            const int x = r.x + (2 * n + 1) * r.width / 6;
            dc.DrawLine(x, r.y, x, r.y + 3);
            dc.DrawLine(x - 4, r.y + 6, x + 5, r.y + 6);
        }
        return;
    }
    case GraphPagePart::Plot: {
        // Three groups of three bars.
        const int bar = std::max(2, (r.width - 8) / 12);
        // A group takes four bar widths, three bars and a gap. The heights run from 3 to 7 ninths
        // of the rectangle: the first group has 3, 5 and 7, the second 4, 6 and, as the remainder
        // wraps to 0, 3.
        for (int g = 0; g < 3; ++g) {
            for (int s = 0; s < 3; ++s) {
                const int h = r.height * (3 + (g + 2 * s) % 5) / 9;
                Fill(dc, inks.series[static_cast<size_t>(s)]);
                dc.DrawRectangle(r.x + 4 + (g * 4 + s) * bar, r.GetBottom() + 1 - h, bar, h);
            }
        }
        return;
    }
    case GraphPagePart::Legend:
        for (int s = 0; s < 3; ++s) {
            // Rows 8 apart around the middle, from 10 pixels above it to 10 below. These sizes are
            // fixed, so a lower rectangle would be overrun.
            const int y = r.y + r.height / 2 - 10 + s * 8;
            Fill(dc, inks.series[static_cast<size_t>(s)]);
            dc.DrawRectangle(r.x + 2, y, 5, 5);
            Fill(dc, inks.line);
            dc.DrawRectangle(r.x + 9, y + 2, std::max(2, r.width - 12), 1);
        }
        return;
    }
}

// ---- the kinds

void Pie(wxDC& dc, const wxRect& r, const Inks& inks, bool ring) {
    const int d = std::min(r.width, r.height) - 2;
    const wxRect circle(r.x + (r.width - d) / 2, r.y + (r.height - d) / 2, d, d);
    // Degrees, counter-clockwise from three o'clock; neighbouring entries bound one slice, so
    // there is one entry more than slices.
    const double cuts[] = {0, 140, 250, 360};
    for (int s = 0; s < 3; ++s) {
        const wxColour& colour = inks.series[static_cast<size_t>(s)];
        if (ring) {
            // A thick arc around the hole, which shows the face.
            dc.SetPen(wxPen(colour, 5, wxPENSTYLE_SOLID));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            // The pen is 5 wide and centred on the arc, so the arc moves in by 2 to keep the ring
            // within the circle.
            const wxRect middle = wxRect(circle).Deflate(2);
            dc.DrawEllipticArc(middle.x, middle.y, middle.width, middle.height, cuts[s], cuts[s + 1]);
        } else {
            Fill(dc, colour);
            dc.DrawEllipticArc(circle.x, circle.y, circle.width, circle.height, cuts[s], cuts[s + 1]);
        }
    }
}

void Bars(wxDC& dc, const wxRect& r, const Inks& inks, bool depth) {
    Axes(dc, r, inks);
    const int bar = (r.width - 6) / 5;
    for (int s = 0; s < 3; ++s) {
        // The bars reach 2, 3 and 4 quarters of the usable height. With depth, 4 pixels are held
        // back so that the tallest bar's top face, 3 pixels higher, just touches the rectangle's
        // top: of 24 pixels the bars get 10, 15 and 20.
        const int h = (r.height - (depth ? 4 : 1)) * (2 + s) / 4;
        const int x = r.x + 3 + s * (bar + bar / 2 + 1);
        const int top = r.GetBottom() - h;
        const wxColour& colour = inks.series[static_cast<size_t>(s)];
        if (depth) {
            // The top and the side, receding up and to the right.
            Fill(dc, Lighter(colour));
            Polygon(dc, {{x, top}, {x + 3, top - 3}, {x + bar + 3, top - 3}, {x + bar, top}});
            Fill(dc, colour.ChangeLightness(70));
            Polygon(dc, {{x + bar, top}, {x + bar + 3, top - 3}, {x + bar + 3, r.GetBottom() - 3}, {x + bar, r.GetBottom()}});
        }
        Fill(dc, colour);
        // Drawn after the top and side so that the front covers their shared edges. It ends one
        // pixel above the bottom, leaving the axis visible.
        dc.DrawRectangle(x, top, bar, h);
    }
}

void Areas(wxDC& dc, const wxRect& r, const Inks& inks, bool depth) {
    Axes(dc, r, inks);
    const int b = r.GetBottom();
    const int w = r.width;
    if (depth) {
        // The back area stands 4 pixels higher and further right, and goes first so that the front
        // one overlaps it.
        Fill(dc, inks.series[1]);
        Polygon(dc, {{r.x + 4, b - 4}, {r.x + 4, r.y + 2}, {r.x + w / 2, r.y + 6}, {r.x + w - 1, r.y}, {r.x + w - 1, b - 4}});
        Fill(dc, inks.series[0]);
        Polygon(dc, {{r.x + 1, b}, {r.x + 1, r.y + 10}, {r.x + w / 3, r.y + 6}, {r.x + 2 * w / 3, r.y + 12}, {r.x + w - 5, r.y + 8},
                     {r.x + w - 5, b}});
        return;
    }
    // The second series runs 8 pixels above the first at every point. Drawn first, it stays
    // visible as a band over it.
    Fill(dc, inks.series[1]);
    Polygon(dc, {{r.x + 1, b}, {r.x + 1, r.y + 4}, {r.x + w / 3, r.y + 1}, {r.x + 2 * w / 3, r.y + 6}, {r.x + w, r.y + 2}, {r.x + w, b}});
    Fill(dc, inks.series[0]);
    Polygon(dc, {{r.x + 1, b}, {r.x + 1, r.y + 12}, {r.x + w / 3, r.y + 9}, {r.x + 2 * w / 3, r.y + 14}, {r.x + w, r.y + 10}, {r.x + w, b}});
}

void Lines(wxDC& dc, const wxRect& r, const Inks& inks, bool points) {
    Axes(dc, r, inks);
    const int w = r.width, b = r.GetBottom();
    // Heights in sixteenths of the usable height: in a rectangle 34 high, 4 becomes 8 pixels above
    // the base.
    const std::array<std::array<int, 4>, 2> heights = {{{4, 10, 7, 14}, {10, 6, 13, 11}}};
    for (size_t s = 0; s < heights.size(); ++s) {
        std::array<wxPoint, 4> at;
        for (size_t n = 0; n < at.size(); ++n)
            at[n] = wxPoint(r.x + 3 + static_cast<int>(n) * (w - 6) / 3, b - 1 - heights[s][n] * (r.height - 2) / 16);
        if (points) {
            Fill(dc, inks.series[s]);
            for (const wxPoint& p : at) dc.DrawRectangle(p.x - 1, p.y - 1, 3, 3);
        } else {
            Ink(dc, inks.series[s], 2);
            dc.DrawLines(static_cast<int>(at.size()), at.data());
        }
    }
}

void LogLine(wxDC& dc, const wxRect& r, const Inks& inks) {
    // Grid lines that close up towards the top, and a curve that flattens.
    Ink(dc, Lighter(inks.line));
    for (int step = r.height / 2, y = r.GetBottom() - step; step > 1 && y > r.y; step /= 2, y -= step)
        dc.DrawLine(r.x + 1, y, r.GetRight() + 1, y);
    Axes(dc, r, inks);
    std::array<wxPoint, 6> curve;
    for (size_t n = 0; n < curve.size(); ++n) {
        const int x = static_cast<int>(n) * (r.width - 4) / 5;
        // n * (10 - n) runs 0, 9, 16, 21, 24, 25, so the climb slows to nothing and the last point
        // gets the full height.
        const int rise = (r.height - 3) * (static_cast<int>(n) * (10 - static_cast<int>(n))) / 25;
        curve[n] = wxPoint(r.x + 2 + x, r.GetBottom() - 1 - rise);
    }
    Ink(dc, inks.series[0], 2);
    dc.DrawLines(static_cast<int>(curve.size()), curve.data());
}

void LineDepth(wxDC& dc, const wxRect& r, const Inks& inks) {
    // A ribbon: the line with its depth behind it.
    Axes(dc, r, inks);
    const int w = r.width, b = r.GetBottom();
    // Fixed pixels, not scaled: the highest point is 15 above the bottom and its back edge 18.
    const std::array<int, 4> ys = {b - 5, b - 12, b - 8, b - 15};
    for (int n = 0; n < 3; ++n) {
        const int x0 = r.x + 2 + n * (w - 6) / 3, x1 = r.x + 2 + (n + 1) * (w - 6) / 3;
        const wxPoint front0(x0, ys[static_cast<size_t>(n)]), front1(x1, ys[static_cast<size_t>(n) + 1]);
        // Alternate shades let the folds of the ribbon show.
        Fill(dc, n % 2 == 0 ? inks.series[0] : Lighter(inks.series[0]));
        Polygon(dc, {front0, front1, front1 + wxPoint(3, -3), front0 + wxPoint(3, -3)});
    }
}

void Gantt(wxDC& dc, const wxRect& r, const Inks& inks) {
    Axes(dc, r, inks);
    const int h = std::max(2, (r.height - 4) / 4);
    const std::array<std::pair<int, int>, 3> spans = {{{1, 5}, {3, 9}, {6, 11}}};
    for (size_t s = 0; s < spans.size(); ++s) {
        Fill(dc, inks.series[s]);
        // Spans are in twelfths of the usable width: in a width of 40, {1, 5} runs from 5 to 17.
        const int x0 = r.x + 2 + spans[s].first * (r.width - 4) / 12, x1 = r.x + 2 + spans[s].second * (r.width - 4) / 12;
        dc.DrawRectangle(x0, r.y + 2 + static_cast<int>(s) * (h + 1), x1 - x0, h);
    }
}

void Radar(wxDC& dc, const wxRect& r, const Inks& inks) {
    const wxPoint c(r.x + r.width / 2, r.y + r.height / 2);
    const int rad = std::min(r.width, r.height) / 2 - 1;
    // Five spokes, the web at their ends, and one series inside.
    const std::array<wxPoint, 5> unit = {{{0, -100}, {95, -31}, {59, 81}, {-59, 81}, {-95, -31}}};
    // The unit points are hundredths of the radius, clockwise from the top as y grows downwards;
    // the values are per cent along the spokes.
    std::array<wxPoint, 5> web, series;
    const std::array<int, 5> values = {90, 55, 80, 40, 70};
    for (size_t n = 0; n < unit.size(); ++n) {
        web[n] = c + wxPoint(unit[n].x * rad / 100, unit[n].y * rad / 100);
        // Divided once at the end, so that only one rounding is lost: with a radius of 12 and a
        // value of 90 the first point lies 10 above the centre.
        series[n] = c + wxPoint(unit[n].x * rad * values[n] / 10000, unit[n].y * rad * values[n] / 10000);
    }
    Fill(dc, Lighter(inks.series[0]));
    // Fill has set a transparent pen, so the outline's pen must come after it.
    dc.SetPen(wxPen(inks.series[0]));
    dc.DrawPolygon(static_cast<int>(series.size()), series.data());
    // The web has no fill, so it can go over the series without hiding it.
    Ink(dc, inks.line);
    dc.DrawPolygon(static_cast<int>(web.size()), web.data());
    for (const wxPoint& end : web) dc.DrawLine(c, end);
}

void Stock(wxDC& dc, const wxRect& r, const Inks& inks) {
    Axes(dc, r, inks);
    // High to low, the opening tick left and the closing tick right.
    const std::array<std::array<int, 4>, 4> days = {{{3, 12, 5, 10}, {6, 15, 9, 13}, {4, 11, 10, 6}, {8, 16, 9, 14}}};
    Ink(dc, inks.series[0]);
    for (size_t n = 0; n < days.size(); ++n) {
        const int x = r.x + 4 + static_cast<int>(n) * (r.width - 6) / 4;
        // Prices are in seventeenths of the usable height, and a day holds low, high, opening and
        // closing in that order. In a height of 36, a low of 3 lies 6 pixels above the base.
        auto y = [&](int v) { return r.GetBottom() - 1 - v * (r.height - 2) / 17; };
        // One pixel further, since the end point is not drawn and the high would be missing.
        dc.DrawLine(x, y(days[n][0]), x, y(days[n][1]) - 1);
        dc.DrawLine(x - 2, y(days[n][2]), x, y(days[n][2]));
        dc.DrawLine(x + 1, y(days[n][3]), x + 3, y(days[n][3]));
    }
}

void Bubbles(wxDC& dc, const wxRect& r, const Inks& inks) {
    Axes(dc, r, inks);
    const std::array<std::array<int, 3>, 3> bubbles = {{{25, 60, 3}, {55, 30, 5}, {80, 65, 4}}};
    for (size_t n = 0; n < bubbles.size(); ++n) {
        Fill(dc, inks.series[n]);
        // The places are per cent of the rectangle, y from the top; the radii are fixed pixels.
        dc.DrawCircle(r.x + bubbles[n][0] * r.width / 100, r.y + bubbles[n][1] * r.height / 100, bubbles[n][2]);
    }
}

// Kinds 0 to 13 have a picture, and another number leaves the face empty. A new case also needs
// kGraphKindPictures raised.
void DrawKind(wxDC& dc, int kind, const wxRect& r, const Inks& inks) {
    switch (kind) {
    case 0: Pie(dc, r, inks, false); return;
    case 1: Pie(dc, r, inks, true); return;
    case 2: Bars(dc, r, inks, false); return;
    case 3: Bars(dc, r, inks, true); return;
    case 4: Areas(dc, r, inks, false); return;
    case 5: Areas(dc, r, inks, true); return;
    case 6: LineDepth(dc, r, inks); return;
    case 7: Gantt(dc, r, inks); return;
    case 8: Lines(dc, r, inks, false); return;
    case 9: LogLine(dc, r, inks); return;
    case 10: Radar(dc, r, inks); return;
    case 11: Stock(dc, r, inks); return;
    case 12: Lines(dc, r, inks, true); return;
    case 13: Bubbles(dc, r, inks); return;
    default: return;
    }
}

}  // namespace

wxBitmap GraphPagePartStrip(GraphPagePart part, int cellWidth, int height) {
    return ZelPictureRadioStrip(cellWidth, height, [part](wxDC& dc, const wxRect& cell, bool greyed) {
        // The cell is const, and Deflate changes the rectangle it is called on, hence the copy.
        DrawPart(dc, part, wxRect(cell).Deflate(1), InksFor(greyed));
    });
}

wxBitmap GraphKindStrip(int kindButton, int cellWidth, int height) {
    return ZelPictureRadioStrip(cellWidth, height, [kindButton](wxDC& dc, const wxRect& cell, bool greyed) {
        DrawKind(dc, kindButton, wxRect(cell).Deflate(2), InksFor(greyed));
    });
}
