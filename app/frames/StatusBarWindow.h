// The toolkit's bar as the surface of the program's status bar
// (app/StatusBarPanes.h), every pane drawn by the program through the
// drawing layer. The main frame's bar (ViewStatusBarWindow) gives it its
// states and panes.
#pragma once

#include <wx/statusbr.h>

#include <memory>
#include <string>
#include <vector>

#include "app/StatusBarPanes.h"

class CFont;

class StatusBarWindow : public wxStatusBar, public IStatusBarSurface {
public:
    explicit StatusBarWindow(wxWindow* pParent);
    ~StatusBarWindow() override;

    CTavStatusBar& Bar() { return *m_pBar; }

    // IStatusBarSurface
    bool SetPanes(const std::vector<std::pair<DWORD, int>>& panes) override;
    void SetPane(int nPane, DWORD dwStyle, int nWidth) override;
    RECT GetPaneRect(int nPane) override;
    void Invalidate(const RECT& rect) override;
    void Update() override;

private:
    void OnPaint(wxPaintEvent& event);
    void ApplyWidths();

    std::vector<std::pair<DWORD, int>> m_panes;
    // The toolkit's own margin inside a field's width; -1 until measured.
    int m_nFieldMargin = -1;
    std::unique_ptr<CFont> m_pFont;
    std::unique_ptr<CTavStatusBar> m_pBar;
};
