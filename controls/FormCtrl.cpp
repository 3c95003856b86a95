/*
 * Draws and runs the navigation panel of a form frame. A click goes through OnButton to
 * FormNavigation, which asks an IFormRowSource for rows; FormFrameRows answers from the frame's
 * nested rows, or the source given to the second constructor does. After a step the buttons are
 * enabled anew from the navigation, and a step that yields kRedraw then calls the redraw callback.
 * SetRow and SerializeState also change the navigation and refresh the buttons.
 */
#include "FormCtrl.h"

#include <wx/dcmemory.h>
#include <wx/utils.h>

#include "BitmapButtons.h"
#include "layout/model/AtFormFr.h"

namespace {

// The faces of one button: up, down, focus and disabled cells of 16 x 16,
// an arrow up or down with a bar for first and last.
wxBitmap NavigationStrip(bool up, bool bar) {
    constexpr int n = FormCtrl::kButtonSize;
    // Four 16-pixel cells side by side make a strip of 64 x 16; cell 2, the focus face, starts at
    // x = 32.
    wxBitmap strip(4 * n, n, 24);
    wxMemoryDC dc(strip);
    dc.SetBackground(wxBrush(wxColour(212, 208, 200)));
    dc.Clear();
    for (int cell = 0; cell < 4; ++cell) {
        const int x = cell * n;
        const wxColour ink = cell == 3 ? wxColour(128, 128, 128) : *wxBLACK;
        // Light comes from the upper left: white above and dark below looks raised, and cell 1
        // swaps the two to look pressed.
        dc.SetPen(wxPen(cell == 1 ? wxColour(64, 64, 64) : *wxWHITE));
        dc.DrawLine(x, 0, x + n - 1, 0);
        dc.DrawLine(x, 0, x, n - 1);
        dc.SetPen(wxPen(cell == 1 ? *wxWHITE : wxColour(64, 64, 64)));
        dc.DrawLine(x + n - 1, 0, x + n - 1, n);
        dc.DrawLine(x, n - 1, x + n, n - 1);
        dc.SetPen(wxPen(ink));
        dc.SetBrush(wxBrush(ink));
        // y grows downward, so an upward arrow has its tip at 4 and its base at 10, a downward one
        // its tip at 11 and its base at 5. The bar lies beyond the tip, at 2 or 12.
        const int tip = up ? 4 : 11, base = up ? 10 : 5;
        const wxPoint arrow[] = {{x + 8, tip}, {x + 4, base}, {x + 12, base}};
        dc.DrawPolygon(3, arrow);
        if (bar) dc.DrawRectangle(x + 4, up ? 2 : 12, 9, 2);
        if (cell == 2) {
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
            dc.DrawRectangle(x + 2, 2, n - 4, n - 4);
        }
    }
    // The bitmap must leave the DC before it is returned, since a bitmap still selected into one
    // cannot be used freely elsewhere.
    dc.SelectObject(wxNullBitmap);
    return strip;
}

}  // namespace

// ---- FormFrameRows ---------------------------------------------------------------------

bool FormFrameRows::GetRowBefore(DWORD key, DWORD& before) {
    BOOL interrupted = FALSE;
    // A search that was interrupted counts as no row, even if the frame reported one.
    return m_pFrame != nullptr && m_pFrame->PreviousNestedRow(key, before, interrupted) && !interrupted;
}

bool FormFrameRows::GetRowAfter(DWORD key, DWORD& after, bool& error) {
    BOOL interrupted = FALSE;
    const bool found = m_pFrame != nullptr && m_pFrame->NextNestedRow(key, after, interrupted);
    // Tells a real end of the rows (false, no error) from a search that could not finish or had no
    // frame (false, with error set).
    error = m_pFrame == nullptr || interrupted;
    return found && !interrupted;
}

bool FormFrameRows::GetLastRow(DWORD from, DWORD& last, bool& ranToEnd) {
    BOOL interrupted = FALSE;
    // Unlike the two searches above, an interrupted one still succeeds here with the row reached,
    // and ranToEnd is false. When this returns false, ranToEnd is left unwritten.
    if (m_pFrame == nullptr || !m_pFrame->LastNestedRow(from, last, interrupted)) return false;
    ranToEnd = !interrupted;
    return true;
}

// ---- FormCtrl --------------------------------------------------------------------------

FormCtrl::FormCtrl(wxWindow* pView, AtFormFr& frame, std::function<void()> redrawViews)
    : wxPanel(pView, wxID_ANY, wxDefaultPosition, wxSize(kButtonSize, 4 * kButtonSize), wxBORDER_NONE),
      m_rows(&frame),
      m_pRows(&m_rows),
      m_redrawViews(std::move(redrawViews)) {
    MakeButtons();
}

FormCtrl::FormCtrl(wxWindow* pView, IFormRowSource& rows, std::function<void()> redrawViews)
    : wxPanel(pView, wxID_ANY, wxDefaultPosition, wxSize(kButtonSize, 4 * kButtonSize), wxBORDER_NONE),
      m_rows(nullptr),
      m_pRows(&rows),
      m_redrawViews(std::move(redrawViews)) {
    // m_rows has no frame here, but IsDetached also compares m_pRows with &m_rows, so the panel
    // does not count as detached.
    MakeButtons();
}

void FormCtrl::MakeButtons() {
    // Both tables are in button order: first is up with a bar, previous up, next down, last down
    // with a bar.
    const bool upward[4] = {true, true, false, false};
    const bool bar[4] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = new TavBitmapButton(this, kFirstId + i, wxPoint(0, kButtonSize * i), wxSize(kButtonSize, kButtonSize));
        m_buttons[i]->LoadBitmaps(NavigationStrip(upward[i], bar[i]), kButtonSize, ButtonCells::WithDefaults(0));
        m_buttons[i]->SizeToContent();
        m_buttons[i]->Move(0, kButtonSize * i);
    }
    // Button commands travel up from the child buttons, so one handler on the panel serves ids
    // 11026 to 11029.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { OnButton(event.GetId()); });
    UpdateButtons();
}

BOOL FormCtrl::GetCurrentRow(DWORD& rdwRow) { return m_navigation.GetCurrentKey(rdwRow) ? TRUE : FALSE; }

void FormCtrl::SetRow(DWORD dwRow) {
    m_navigation.Reset(dwRow);
    UpdateButtons();
}

void FormCtrl::MoveWindowTo(const POINT& lowerRight) {
    // The point is the panel's lower right corner: (200, 100) puts the 16 x 64 panel at (184, 36).
    SetSize(lowerRight.x - kButtonSize, lowerRight.y - 4 * kButtonSize, kButtonSize, 4 * kButtonSize);
    Refresh();
}

void FormCtrl::SerializeState(MFCArchive& ar) {
    m_navigation.Serialize(ar);
    UpdateButtons();
}

void FormCtrl::UpdateButtons() {
    m_buttons[0]->Enable(m_navigation.CanGoFirst());
    m_buttons[1]->Enable(m_navigation.CanGoPrevious());
    m_buttons[2]->Enable(m_navigation.CanGoNext());
    m_buttons[3]->Enable(m_navigation.CanGoLast());
}

void FormCtrl::OnButton(int id) {
    // The inner block ends the busy cursor once the step is found, before the views redraw. An id
    // outside the four leaves the function at once, without touching buttons, views or focus.
    FormNavigation::Step step = FormNavigation::Step::kNothing;
    {
        wxBusyCursor wait;
        switch (id - kFirstId) {
            case 0: step = m_navigation.First(); break;
            case 1: step = m_navigation.Previous(*m_pRows); break;
            case 2: step = m_navigation.Next(*m_pRows); break;
            case 3: step = m_navigation.Last(*m_pRows); break;
            default: return;
        }
    }
    UpdateButtons();
    if (step == FormNavigation::Step::kRedraw && m_redrawViews) m_redrawViews();
    // The focus goes back to the report view after every button.
    if (GetParent() != nullptr) GetParent()->SetFocus();
}
