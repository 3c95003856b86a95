// The status bar's states and panes, without its window. A state is a
// complete set of panes; the bar shows one state at a time, and showing
// another replaces every pane at once. A pane is a text pane, an image pane,
// a percent bar or a marker pane (a small mark at a percentage of the
// pane's width). Panes of states that are not shown may change at any time;
// the change shows when their state is shown.
//
// The window (app/frames) gives the bar its surface: the panes' places,
// repainting and updating. Every pane is drawn by DrawItem through the
// drawing layer, so that an image of the bar is what the window shows.
//
// User-interface thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Geometry.h"
#include "wintypes.h"

class CDC;
class CFont;

// Pane style bits (the whole word is the pane's style in the bar).
constexpr DWORD SBPS_TEXT = 0x10000000;
constexpr DWORD SBPS_IMAGE = 0x20000000;
constexpr DWORD SBPS_PERCENT = 0x40000000;
constexpr DWORD SBPS_MARKER = 0x80000000;
constexpr DWORD SBPS_STRETCH = 0x08000000;
constexpr DWORD SBPS_DISABLED = 0x04000000;
constexpr DWORD SBPS_NOBORDERS = 0x00000100;
// Text alignment: at the pane's right end.
constexpr UINT SB_TA_RIGHT = 2;

class CPane {
public:
    // Changing the kind to text or image empties the text and sets the
    // value to -1; to a percent bar or marker (from neither) empties the
    // text and sets 0; otherwise text and value stay.
    BOOL SetStyle(DWORD dwStyle);
    BOOL SetWidth(int nWidth);
    // Percent bars and markers only, 0 to 100.
    BOOL SetValue(int nValue, int nKind);
    BOOL SetText(const std::string& text, UINT nAlign);
    // Image panes only: the picture (StatusPaneImages.h) and the width it
    // gives the pane; FALSE for an id that names no picture.
    BOOL SetImage(UINT nImageId);
    UINT GetImage() const { return m_nImageId; }

    DWORD GetStyle() const { return m_dwStyle; }
    int GetWidth() const { return m_nWidth; }
    int GetValue() const { return m_nValue; }
    int GetMarkerKind() const { return m_nMarkerKind; }
    const std::string& GetText() const { return m_strText; }
    UINT GetTextAlign() const { return m_nTextAlign; }

private:
    DWORD m_dwStyle = SBPS_TEXT;
    int m_nWidth = 100;
    int m_nValue = -1;
    std::string m_strText;
    UINT m_nTextAlign = 0;
    int m_nMarkerKind = 1;
    UINT m_nImageId = 0;
};

class CState {
public:
    // n default panes (at least 1); the first one stretches.
    explicit CState(int nPanes);
    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
    CPane& Pane(int nPane) { return m_panes[static_cast<size_t>(nPane)]; }
    const CPane& Pane(int nPane) const { return m_panes[static_cast<size_t>(nPane)]; }

private:
    std::vector<CPane> m_panes;
};

// What the bar asks of its window.
class IStatusBarSurface {
public:
    virtual ~IStatusBarSurface() = default;
    // The panes of the shown state, in order (style and width each); false
    // when the window refuses them.
    virtual bool SetPanes(const std::vector<std::pair<DWORD, int>>& panes) = 0;
    virtual void SetPane(int nPane, DWORD dwStyle, int nWidth) = 0;
    // The pane's item rectangle (window pixels).
    virtual RECT GetPaneRect(int nPane) = 0;
    // Invalidates (erasing) a rectangle of the bar.
    virtual void Invalidate(const RECT& rect) = 0;
    // Repaints what is invalid at once.
    virtual void Update() = 0;
};

class CTavStatusBar {
public:
    // A bar on its surface: one state of one stretched, empty text pane.
    explicit CTavStatusBar(IStatusBarSurface& surface);

    BOOL SetStateCount(int nStates);
    BOOL SetPaneCount(int nState, int nPanes);
    // The bar shows the state; FALSE when the window refused its panes (the
    // shown state has changed even then).
    BOOL SetState(int nState);
    int GetState() const { return m_nCurrentState; }
    int GetStateCount() const { return static_cast<int>(m_states.size()); }

    void SetPaneStyle(int nState, int nPane, DWORD dwStyle, int nWidth);
    BOOL SetPaneText(int nState, int nPane, const std::string& text, UINT nAlign);
    BOOL SetPanePercent(int nState, int nPane, int nPercent);
    // TRUE also when the value was refused; the old and new marker places
    // are repainted.
    BOOL SetPaneMarker(int nState, int nPane, int nPercent, int nKind);
    // Image panes only: the picture the program draws for the id; the pane
    // is repainted when shown.
    BOOL SetPaneImage(int nState, int nPane, UINT nBitmapId);

    int GetPaneStyle(int nState, int nPane, DWORD& rStyle, int& rWidth) const;
    void GetPaneMarker(int nState, int nPane, int& rValue, int& rKind) const;
    int GetPaneValue(int nState, int nPane) const;
    std::string GetPaneText(int nState, int nPane) const;
    int GetPaneCount(int nState) const { return m_states[static_cast<size_t>(nState)]->GetPaneCount(); }

    // Draws one pane of the shown state into its item rectangle (device
    // pixels of dc, MM_TEXT), the text in font (null: the DC's).
    void DrawItem(CDC& dc, int nPane, const RECT& itemRect, const CFont* pFont) const;

    // The width of the marker (both kinds have the same size).
    static constexpr int kMarkerWidth = 9;
    static constexpr int kMarkerHeight = 9;

private:
    bool IsShown(int nState) const { return nState == m_nCurrentState; }
    void RepaintPane(int nPane);
    RECT MarkerRepaintRect(const RECT& item, int nValue) const;

    IStatusBarSurface& m_surface;
    int m_nCurrentState = -1;
    std::vector<std::unique_ptr<CState>> m_states;
};
