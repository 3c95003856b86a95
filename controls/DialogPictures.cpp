/*
 * Paints the strips of small pictures for buttons, radio buttons and check boxes into 24-bit
 * bitmaps. Cell n of a strip starts at n * cellWidth, and its number alone decides the edge, the
 * ink and the shift of its face. PushButtonStrip and RadioStrip hold the shared loops; the public
 * functions hand them a glyph or a callback for the content, while the grid switches and the
 * crosstab picture draw on their own. Much of the pixel arithmetic rests on wxDC::DrawLine leaving
 * out its end point, whereas DrawRectangle covers its full width and height.
 */
#include "DialogPictures.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <vector>

namespace {

// Fixed colours, so that a dialog looks the same under every theme (and
// its window goldens hold).
const wxColour kFace(212, 208, 200);
const wxColour kShadow(64, 64, 64);
// Also serves as a signal: ZelPictureRadioStrip compares the ink with this colour to tell its
// caller that the face is greyed, so no other face may use it as ink there.
const wxColour kGreyInk(128, 128, 128);
const wxColour kMagenta(255, 0, 255);

// Outlined with the current pen and filled with the current brush, so both have to hold the ink
// for a solid arrow.
void Triangle(wxDC& dc, wxPoint a, wxPoint b, wxPoint c) {
    const wxPoint points[] = {a, b, c};
    dc.DrawPolygon(3, points);
}

// The edge of a cell of a strip: raised, or sunk while pushed.
void DrawCellEdge(wxDC& dc, int x, int cellWidth, int height, bool sunk) {
    // Light falls from the top left: a raised cell is white above and on the left, dark below and
    // on the right, and a sunk one swaps the two.
    dc.SetPen(wxPen(sunk ? kShadow : *wxWHITE));
    dc.DrawLine(x, 0, x + cellWidth - 1, 0);
    dc.DrawLine(x, 0, x, height - 1);
    dc.SetPen(wxPen(sunk ? *wxWHITE : kShadow));
    // The first two lines stop a pixel short, so the shared corners belong to this pair. In a cell
    // 20 wide at x 0 the top line covers 0 to 18 and the right edge stands at 19.
    dc.DrawLine(x + cellWidth - 1, 0, x + cellWidth - 1, height);
    dc.DrawLine(x, height - 1, x + cellWidth, height - 1);
}

// The glyph of a button in a cell whose middle is (cx, cy); pen and brush
// are the ink's.
void DrawGlyph(wxDC& dc, ButtonGlyph glyph, int cx, int cy) {
    // The offsets are fixed pixels, so a glyph does not grow with its cell. The widest, the arrow
    // with what it adds to, reaches from cx - 9 to cx + 10, 20 pixels in all.
    switch (glyph) {
    case ButtonGlyph::DropArrow:
        Triangle(dc, {cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2});
        return;
    case ButtonGlyph::AddToRows:
    case ButtonGlyph::AddToColumns:
    case ButtonGlyph::AddToCells:
    case ButtonGlyph::NewCalculation: {
        // An arrow to the right, then what it adds to.
        dc.DrawRectangle(cx - 9, cy - 1, 6, 3);
        Triangle(dc, {cx - 3, cy - 4}, {cx - 3, cy + 4}, {cx + 1, cy});
        const int x = cx + 3;
        if (glyph == ButtonGlyph::AddToRows) {
            // Three bars, each two pixels high, at cy - 5, cy - 1 and cy + 3.
            for (int n = 0; n < 3; ++n) dc.DrawRectangle(x, cy - 5 + 4 * n, 7, 2);
        } else if (glyph == ButtonGlyph::AddToColumns) {
            for (int n = 0; n < 3; ++n) dc.DrawRectangle(x + 3 * n, cy - 5, 1, 11);
        } else if (glyph == ButtonGlyph::AddToCells) {
            // The brush still holds the ink; it would fill the box solid and hide the cross inside
            // it.
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(x, cy - 5, 8, 11);
            // The end point is left out, so cy + 6 brings the line down to cy + 5, the last row of
            // the box.
            dc.DrawLine(x + 4, cy - 5, x + 4, cy + 6);
            dc.DrawLine(x, cy, x + 8, cy);
        } else {
            dc.DrawRectangle(x + 3, cy - 4, 2, 9);
            dc.DrawRectangle(x, cy - 1, 8, 2);
        }
        return;
    }
    case ButtonGlyph::RemoveFromEdge:
        dc.DrawRectangle(cx - 1, cy - 1, 8, 3);
        Triangle(dc, {cx - 1, cy - 4}, {cx - 1, cy + 4}, {cx - 5, cy});
        return;
    case ButtonGlyph::FirstRow:
    case ButtonGlyph::PreviousRow:
        Triangle(dc, {cx + 3, cy - 4}, {cx + 3, cy + 4}, {cx - 1, cy});
        // Both glyphs share the triangle; the bar beyond its tip marks the very first row.
        if (glyph == ButtonGlyph::FirstRow) dc.DrawRectangle(cx - 4, cy - 4, 2, 9);
        return;
    case ButtonGlyph::Page: {
        // A white sheet with lines of print in the ink.
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(cx - 5, cy - 6, 11, 13);
        for (int y = cy - 3; y <= cy + 3; y += 2) dc.DrawLine(cx - 3, y, cx + 4, y);
        return;
    }
    case ButtonGlyph::Cut:
        dc.DrawLine(cx - 4, cy - 7, cx + 3, cy + 2);
        dc.DrawLine(cx + 4, cy - 7, cx - 3, cy + 2);
        // Cleared so that the handles of the scissors are rings, not discs.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawCircle(cx - 4, cy + 4, 2);
        dc.DrawCircle(cx + 4, cy + 4, 2);
        return;
    case ButtonGlyph::Copy:
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(cx - 6, cy - 6, 8, 10);
        // The second sheet comes later, and its white fill hides the corner of the first that lies
        // beneath it.
        dc.DrawRectangle(cx - 2, cy - 3, 8, 10);
        return;
    case ButtonGlyph::Paste:
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(cx - 6, cy - 5, 10, 12);
        dc.DrawRectangle(cx - 3, cy - 7, 4, 3);
        // The board was left clear to let the face show through; the sheet is white and covers the
        // board's lower right part.
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(cx - 1, cy - 1, 7, 8);
        return;
    case ButtonGlyph::Undo:
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // DrawArc runs counter-clockwise from its first point to its second, here from the right
        // over the top to the left. With a filled brush it would paint the whole half disc.
        dc.DrawArc(cx + 5, cy + 4, cx - 5, cy + 4, cx, cy + 4);
        Triangle(dc, {cx - 8, cy + 3}, {cx - 2, cy + 3}, {cx - 5, cy + 7});
        return;
    case ButtonGlyph::NextRow:
    case ButtonGlyph::LastRow:
        Triangle(dc, {cx - 3, cy - 4}, {cx - 3, cy + 4}, {cx + 1, cy});
        if (glyph == ButtonGlyph::LastRow) dc.DrawRectangle(cx + 3, cy - 4, 2, 9);
        return;
    case ButtonGlyph::ArrowUp:
        Triangle(dc, {cx - 4, cy + 2}, {cx + 4, cy + 2}, {cx, cy - 2});
        return;
    case ButtonGlyph::ArrowDown:
        Triangle(dc, {cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2});
        return;
    case ButtonGlyph::ArrowLeft:
        Triangle(dc, {cx + 2, cy - 4}, {cx + 2, cy + 4}, {cx - 2, cy});
        return;
    case ButtonGlyph::ArrowRight:
        Triangle(dc, {cx - 2, cy - 4}, {cx - 2, cy + 4}, {cx + 2, cy});
        return;
    }
}

// The first cells of a button's strip: up, pushed, focused, disabled.
wxBitmap PushButtonStrip(ButtonGlyph glyph, int cellWidth, int height, int cells) {
    wxBitmap strip(cells * cellWidth, height, 24);
    wxMemoryDC dc(strip);
    dc.SetBackground(wxBrush(kFace));
    dc.Clear();
    for (int cell = 0; cell < cells; ++cell) {
        const int x = cell * cellWidth;
        const bool pushed = cell == 1;
        DrawCellEdge(dc, x, cellWidth, height, pushed);
        const wxColour ink = cell == 3 ? kGreyInk : *wxBLACK;
        dc.SetPen(wxPen(ink));
        dc.SetBrush(wxBrush(ink));
        // The glyph moves a pixel right and down with the sunk edge. In cells of 20 by 16 the
        // pushed one, starting at 20, has its middle at (31, 9) instead of (30, 8).
        const int shift = pushed ? 1 : 0;
        DrawGlyph(dc, glyph, x + cellWidth / 2 + shift, height / 2 + shift);
        if (cell == 2) {
            // Nothing has to be put back afterwards: each round sets its pen and brush again
            // before it draws.
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
            dc.DrawRectangle(x + 2, 2, cellWidth - 4, height - 4);
        }
    }
    // The DC outlives the making of the return value, so the bitmap is taken out of it first; it
    // should not be in use elsewhere while still selected.
    dc.SelectObject(wxNullBitmap);
    return strip;
}

}  // namespace

wxBitmap ZelButtonStrip(ButtonGlyph glyph, int cellWidth, int height) {
    return PushButtonStrip(glyph, cellWidth, height, 4);
}

wxBitmap ZelPushStrip(ButtonGlyph glyph, int cellWidth, int height) {
    // With two cells the loop ends before the focus and grey faces, which are cells 2 and 3.
    return PushButtonStrip(glyph, cellWidth, height, 2);
}

namespace {

// The six faces of a picture radio button, each drawn by the caller's
// content(x of the cell, ink, shift of a sunk face).
template <class Content>
wxBitmap RadioStrip(int cellWidth, int height, Content content) {
    constexpr int kCells = 6;
    wxBitmap strip(kCells * cellWidth, height, 24);
    wxMemoryDC dc(strip);
    dc.SetBackground(wxBrush(kFace));
    dc.Clear();
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    for (int cell = 0; cell < kCells; ++cell) {
        const int x = cell * cellWidth;
        // Cells 0, 2 and 5 come out alike: raised, in black ink and without a shift.
        const bool sunk = cell == 1 || cell == 4;
        DrawCellEdge(dc, x, cellWidth, height, sunk);
        if (cell == 1) {
            // The current one stands out from its neighbours.
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRectangle(x + 2, 2, cellWidth - 4, height - 4);
        }
        // The callback has to set its own pen and brush: the DC still holds those of the edge or,
        // in cell 1, a transparent pen and a white brush.
        content(dc, x, cell == 3 ? kGreyInk : *wxBLACK, sunk ? 1 : 0);
    }
    dc.SelectObject(wxNullBitmap);
    return strip;
}

}  // namespace

wxBitmap ZelLabelRadioStrip(const wxString& label, int cellWidth, int height) {
    return RadioStrip(cellWidth, height, [&](wxDC& dc, int x, const wxColour& ink, int shift) {
        // Measured in the font RadioStrip selected, but not clipped, so the cell has to be wide
        // enough. A label 30 wide in a cell of 50 starts 10 in, or 11 on a sunk face.
        const wxSize extent = dc.GetTextExtent(label);
        dc.SetTextForeground(ink);
        dc.DrawText(label, x + (cellWidth - extent.x) / 2 + shift, (height - extent.y) / 2 + shift);
    });
}

wxBitmap ZelPictureRadioStrip(int cellWidth, int height, const RadioPictureContent& content) {
    // Capturing by reference is enough, since RadioStrip makes its calls before it returns.
    return RadioStrip(cellWidth, height, [&](wxDC& dc, int x, const wxColour& ink, int shift) {
        // A picture stays inside its face's edge.
        const wxRect cell(x + 2 + shift, 2 + shift, cellWidth - 4, height - 4);
        // The clipping ends with each call, so the edge of the next cell is drawn unclipped.
        wxDCClipper clip(dc, cell);
        content(dc, cell, ink == kGreyInk);
    });
}

wxBitmap ZelTextAlignStrip(int align, int cellWidth, int height) {
    // Five lines of text, long and short by turns, set as the alignment
    // sets them.
    return RadioStrip(cellWidth, height, [&](wxDC& dc, int x, const wxColour& ink, int shift) {
        dc.SetPen(wxPen(ink));
        const int left = x + 4 + shift, right = x + cellWidth - 5 + shift;
        // Five lines at steps of two take up 9 rows, which are centred in the height.
        const int top = (height - 9) / 2 + shift;
        for (int n = 0; n < 5; ++n) {
            // In a cell 25 wide at x 0, left is 4 and right 19, so long lines measure 15 and short
            // ones 10. A short line then starts at 4 when set left, at 6 when centred and at 9
            // when set right; any align other than 0 and 1 counts as right.
            const int length = n % 2 == 0 ? right - left : (right - left) * 2 / 3;
            const int start = align == 0 ? left : align == 1 ? left + (right - left - length) / 2 : right - length;
            dc.DrawLine(start, top + 2 * n, start + length, top + 2 * n);
        }
    });
}

wxBitmap ZelGridSwitchStrip(GridGlyph glyph, int cellWidth, int height) {
    constexpr int kCells = 5;
    wxBitmap strip(kCells * cellWidth, height, 24);
    wxMemoryDC dc(strip);
    dc.SetBackground(wxBrush(kFace));
    dc.Clear();
    for (int cell = 0; cell < kCells; ++cell) {
        const int x = cell * cellWidth;
        const bool on = cell == 1;
        const bool sunk = on || cell == 4;
        DrawCellEdge(dc, x, cellWidth, height, sunk);
        // A small list: a white sheet, its part drawn in the switch's ink.
        const wxRect sheet(x + 5, 4, cellWidth - 10, height - 8);
        dc.SetPen(wxPen(kGreyInk));
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(sheet);
        // Grey for disabled, black for on and a paler grey for the rest, so the held-down cell
        // differs from the off one only by its sunk edge.
        const wxColour ink = cell == 3 ? kGreyInk : on ? *wxBLACK : wxColour(160, 160, 160);
        dc.SetPen(wxPen(ink, on ? 2 : 1));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        switch (glyph) {
        case GridGlyph::Frame:
            dc.DrawRectangle(sheet);
            break;
        case GridGlyph::Groups:
            // Multiplying before dividing keeps the second line close to two thirds: in a sheet 14
            // high the lines lie 4 and 9 down, not 4 and 8.
            dc.DrawLine(sheet.x, sheet.y + sheet.height / 3, sheet.GetRight(), sheet.y + sheet.height / 3);
            dc.DrawLine(sheet.x, sheet.y + 2 * sheet.height / 3, sheet.GetRight(), sheet.y + 2 * sheet.height / 3);
            break;
        case GridGlyph::Columns:
            for (int n = 1; n < 3; ++n)
                dc.DrawLine(sheet.x + n * sheet.width / 3, sheet.y, sheet.x + n * sheet.width / 3, sheet.GetBottom());
            break;
        case GridGlyph::Rows:
            // The limit keeps the lines clear of the sheet's lower edge: with the sheet at y 4 and
            // 14 high, GetBottom is 17 and the lines fall at 7, 10 and 13.
            for (int y = sheet.y + 3; y < sheet.GetBottom() - 1; y += 3) dc.DrawLine(sheet.x, y, sheet.GetRight(), y);
            break;
        }
    }
    dc.SelectObject(wxNullBitmap);
    return strip;
}

wxBitmap ZelCrosstabSummaryPicture(bool rowSummaries) {
    // Three columns of 9 by three rows of 7 pixels, the grid's lines
    // between them; the cells stay magenta, so that the dialog shows
    // through.
    constexpr int kCellWidth = 9, kCellHeight = 7, kCells = 3;
    // One line before each cell and one to close the grid: 3 * 10 + 1 makes 31 wide, 3 * 8 + 1
    // makes 25 high.
    constexpr int width = kCells * (kCellWidth + 1) + 1, height = kCells * (kCellHeight + 1) + 1;
    wxBitmap picture(width, height, 24);
    wxMemoryDC dc(picture);
    dc.SetBackground(wxBrush(kMagenta));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kShadow));
    if (rowSummaries)
        dc.DrawRectangle(width - kCellWidth - 1, 0, kCellWidth + 1, height);
    else
        dc.DrawRectangle(0, height - kCellHeight - 1, width, kCellHeight + 1);
    // The grid goes on after the fill, which would otherwise cover the lines around the summary
    // cells.
    dc.SetPen(wxPen(*wxBLACK));
    // Four lines each way for three cells: the upright ones at 0, 10, 20 and 30, the last being
    // the picture's final column.
    for (int n = 0; n <= kCells; ++n) {
        dc.DrawLine(n * (kCellWidth + 1), 0, n * (kCellWidth + 1), height);
        dc.DrawLine(0, n * (kCellHeight + 1), width, n * (kCellHeight + 1));
    }
    dc.SelectObject(wxNullBitmap);
    return picture;
}
