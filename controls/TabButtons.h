// The tabs of the tabbed format dialogs, drawn by the program itself:
// TabButton is one tab (a click reaches the dialog as wxEVT_BUTTON with the
// tab's id, and the dialog selects that tab's page), TabFrame surrounds the
// page area with an opening under the current tab, DrawRearTabFrame draws
// the outline a row of tabs behind the front row sits on. They only draw and
// report; the dialog decides which page is current and how rows stack:
//
//     m_tabs[old]->SetCurrent(false);
//     m_tabs[now]->SetCurrent(true);
//     const wxRect tab = m_tabs[now]->GetRect();
//     m_pFrame->SetOpening(tab.x - m_pFrame->GetPosition().x + 1, tab.width - 1);
#pragma once

#include <wx/control.h>

class wxDC;

class TabButton : public wxControl {
public:
    TabButton(wxWindow* pParent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size);
    void SetCurrent(bool current);
    bool IsCurrent() const { return m_current; }
    // The tab's picture in rect (what its paint draws).
    void Draw(wxDC& dc, const wxRect& rect) const;
    static constexpr int kCorner = 4;

private:
    bool m_current = false;
};

class TabFrame : public wxWindow {
public:
    TabFrame(wxWindow* pParent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    // The opening under the current tab, in the frame's coordinates; width 0
    // closes it.
    void SetOpening(int x, int width);
    int GetOpeningX() const { return m_openingX; }
    int GetOpeningWidth() const { return m_openingWidth; }
    void Draw(wxDC& dc, const wxRect& rect) const;

private:
    int m_openingX = 0;
    int m_openingWidth = 0;
};

// The outline of a rear row's frame, drawn by the dialog on its own
// background: a child window there would cover the front row's tabs and the
// page, since the toolkit keeps sibling windows in creation order.
void DrawRearTabFrame(wxDC& dc, const wxRect& rect);
