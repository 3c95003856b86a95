// The main frame's status bar: the toolkit's bar as the surface of the
// program's status bar (app/StatusBarPanes.h), every pane drawn by the
// program through the drawing layer. Its one state has a prompt pane
// (stretched), the open catalog's name and the row count.
#pragma once

#include <wx/statusbr.h>

#include <memory>
#include <string>
#include <vector>

#include "app/StatusBarPanes.h"

class CFont;

constexpr int STATUS_PANE_PROMPT = 0;
constexpr int STATUS_PANE_CATALOG = 1;
constexpr int STATUS_PANE_ROWS = 2;

class StatusBarWindow : public wxStatusBar, public IStatusBarSurface {
public:
    explicit StatusBarWindow(wxWindow* pParent);
    ~StatusBarWindow() override;

    CTavStatusBar& Bar() { return *m_pBar; }
    // The prompt of the shown state's first pane.
    void SetPrompt(const std::string& text);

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
    std::unique_ptr<CFont> m_pFont;
    std::unique_ptr<CTavStatusBar> m_pBar;
};
