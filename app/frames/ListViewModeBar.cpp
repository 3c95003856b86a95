/*
 * Draws the two mode buttons' pictures in memory, builds the tool bar from them and keeps their
 * checked states opposite. The scroll bar's constructor stores only which list it serves.
 */
#include "ListViewModeBar.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "DialogSupport.h"
#include "ZelTextIds.h"

namespace {

constexpr int kGlyph = 16;

// The two images of the bar: four squares for large icons, three lines for
// a list.
wxBitmap Glyph(bool bIcons) {
    // A picture is 16 by 16. The squares start at 2 and 9 and are 5 wide, so they cover 2 to 6 and
    // 9 to 13.
    wxBitmap bitmap(kGlyph, kGlyph);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxGREY_BRUSH);
    if (bIcons) {
        for (int x : {2, 9})
            for (int y : {2, 9}) dc.DrawRectangle(x, y, 5, 5);
    } else {
        for (int y : {3, 7, 11}) {
            dc.DrawRectangle(2, y, 2, 2);
            dc.DrawLine(6, y + 1, 14, y + 1);
        }
    }
    // The bitmap must leave the device context before it is handed out and used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

}  // namespace

ListViewModeBar::ListViewModeBar(wxWindow* pParent, const wxPoint& at, const wxSize& size)
    : wxToolBar(pParent, ID_LIST_BAR, at, size, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER | wxBORDER_SIMPLE) {
    SetToolBitmapSize(wxSize(kGlyph, kGlyph));
    // The space pushes the two buttons to the bar's right end.
    AddStretchableSpace();
    AddCheckTool(ID_LIST_BAR_ICONS, wxString(), Glyph(true), wxNullBitmap, DialogText(IDS_LIST_BAR_ICONS));
    AddCheckTool(ID_LIST_BAR_LIST, wxString(), Glyph(false), wxNullBitmap, DialogText(IDS_LIST_BAR_LIST));
    Realize();
}

// Check tools are independent of each other, so both are set here; toggling one alone could leave
// both pressed.
void ListViewModeBar::ShowIconMode(bool bIcons) {
    ToggleTool(ID_LIST_BAR_ICONS, bIcons);
    ToggleTool(ID_LIST_BAR_LIST, !bIcons);
}

ListScrollBarWindow::ListScrollBarWindow(wxWindow* pView, InListFr& list, bool bVertical)
    : wxScrollBar(pView, 0, wxDefaultPosition, wxDefaultSize, bVertical ? wxSB_VERTICAL : wxSB_HORIZONTAL),
      m_list(list) {}
