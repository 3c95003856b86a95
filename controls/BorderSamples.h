// The border sample of the borders page and the partition boxes of the form
// layout page, on the toolkit; what they know is in
// controls/model/BorderSample.h.
//   CBorderButton  the four sides of the edited border at their real size,
//                  arrowheads on the chosen sides; a press chooses sides
//                  (Ctrl adds or removes one) and the page's line style and
//                  colour go to them at once.
//   PartitionBox   one cell of the rows-and-columns grid, raised or sunk;
//                  a click reaches the page as wxEVT_BUTTON.
#pragma once

#include <wx/control.h>

#include "controls/model/BorderSample.h"

class AtBorder;

class CBorderButton : public wxControl {
public:
    // The border is the page's (not owned).
    CBorderButton(wxWindow* pParent, wxWindowID id, AtBorder& border, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);
    // Lays the sides out in the present size; every side chosen.
    void Init(int lineStyle, COLORREF colour);
    void SetLineStyle(int lineStyle);
    void SetLineColour(COLORREF colour);
    void ClearAll();
    void ApplyToAll();
    const BorderSample& Sample() const { return m_sample; }
    // For a page that keeps the chosen sides itself (it takes the presses
    // before the sample does and shows its choice with this).
    BorderSample& Sample() { return m_sample; }
    void Draw(wxDC& dc) const;

private:
    BorderSample m_sample;
};

class PartitionBox : public wxControl {
public:
    PartitionBox(wxWindow* pParent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);
    void SetPushed(bool pushed);
    bool IsPushed() const { return m_pushed; }
    void Draw(wxDC& dc) const;

private:
    bool m_pushed = false;
    bool m_pressed = false;
};
