// The two rulers of a report view, without their windows: a horizontal one
// along the top and a vertical one along the left edge. Each shows inches
// or centimetres of the report at the view's zoom and scroll position and a
// dotted mark that follows the mouse.
//
// What a ruler shows: its scale (device pixels per inch of the report at the
// current zoom), its offset (the ruler position of report coordinate 0,
// before the shift by the screen origin), the screen origin (where the view
// window's origin lies in the ruler's client coordinates) and the cursor
// mark. The view feeds them from its prepared DC (UpdateRulersFromDC); the
// window (app/frames) gives each ruler its surface and paints it with
// DoPaint through the drawing layer.
//
// User-interface thread only.
#pragma once

#include "Geometry.h"
#include "wintypes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDC;
class CFont;

// What a ruler asks of its window.
class IRulerSurface {
public:
    virtual ~IRulerSurface() = default;
    virtual RECT GetClientRect() const = 0;
    virtual POINT ScreenToClient(POINT point) const = 0;
    virtual POINT ClientToScreen(POINT point) const = 0;
    // Marks the rectangle (client pixels; null: the whole ruler) for
    // repainting, erasing it first.
    virtual void Invalidate(const RECT* pRect) = 0;
    // Repaints what is marked at once.
    virtual void Update() = 0;
};

// The system colours a ruler paints with.
struct RulerColours {
    COLORREF face = RGB(240, 240, 240);
    COLORREF highlight = RGB(255, 255, 255);
    COLORREF shadow = RGB(160, 160, 160);
    COLORREF text = RGB(0, 0, 0);
};

// One tick of the scale: its place along the ruler (pixels from the view
// window's origin), its length in pixels, and the unit number drawn beside
// it when it carries one.
struct RulerTick {
    int position = 0;
    int length = 0;
    std::optional<int> label;
    bool operator==(const RulerTick&) const = default;
};

// The ticks of a scale: pixelsPerInch at the zoom, the ruler position of
// coordinate 0, inches or centimetres, and the ruler's extent (the larger
// of its client rectangle's right and bottom). None at a scale of 7 or less.
std::vector<RulerTick> ComputeRulerTicks(int nPixelsPerInch, int nOffset, bool bInches, int nExtent);

class CRuler {
public:
    CRuler(IRulerSurface& surface, int nThickness);
    virtual ~CRuler();
    CRuler(const CRuler&) = delete;
    CRuler& operator=(const CRuler&) = delete;

    // The size the frame's layout gives the bar before stretching it along
    // its edge.
    virtual CSize CalcFixedLayout() const = 0;

    virtual void SetCursorMark(int nScreenCoord) = 0;
    virtual void SetScreenOrigin(int nScreenCoord) = 0;
    // Each stores its value when it differs, then repaints the ruler.
    virtual void SetOffset(int nOffset);
    virtual void SetScale(int nPixelsPerInch);
    virtual void InvalidateCursorMark() = 0;
    virtual void DrawCursorMark(CDC& dc) const = 0;
    virtual void DrawTick(CDC& dc, int nPosition, int nLength) const = 0;
    virtual void DrawLabel(CDC& dc, int nPosition, int nLength, const std::string& text) const = 0;
    // The mouse moved over the ruler (client coordinates): its own mark
    // follows.
    virtual void OnRulerMouse(UINT nFlags, int x, int y) = 0;

    void SetUnitInches(bool bInches);
    // The unit numbers' font: (thickness - 5) / 2 points on the screen, the
    // face cut to 31 characters.
    void SetLabelFont(const std::string& faceName);
    int GetThickness() const { return m_nThickness; }

    // Paints the whole ruler into its client rectangle (device pixels).
    void DoPaint(CDC& dc, const RulerColours& colours) const;

    int GetScale() const { return m_nScale; }
    int GetOffset() const { return m_nOffset; }
    int GetScreenOrigin() const { return m_nScreenOrigin; }
    int GetCursorMark() const { return m_nCursorMark; }
    bool IsUnitInches() const { return m_bInches; }
    const CFont* GetLabelFont() const { return m_pLabelFont.get(); }

protected:
    // The top ruler runs along x, the left one along y.
    virtual bool IsHorizontal() const = 0;
    void Repaint();

    IRulerSurface& m_surface;
    std::unique_ptr<CFont> m_pLabelFont;
    int m_nScreenOrigin = 0;
    int m_nOffset = 0;
    int m_nScale = 42;
    int m_nThickness;
    int m_nCursorMark = -1;
    bool m_bInches = true;
    // The cursor mark's colour over the face: the face changed as the
    // dotted pen of 0xC0C0C0 changes it.
    mutable COLORREF m_markColour = RGB(0, 0, 0);
};

class CTopRuler : public CRuler {
public:
    using CRuler::CRuler;
    CSize CalcFixedLayout() const override { return CSize(32767, m_nThickness); }
    bool IsHorizontal() const override { return true; }
    void SetCursorMark(int nScreenX) override;
    void SetScreenOrigin(int nScreenX) override;
    void InvalidateCursorMark() override;
    void DrawCursorMark(CDC& dc) const override;
    void DrawTick(CDC& dc, int nPosition, int nLength) const override;
    void DrawLabel(CDC& dc, int nPosition, int nLength, const std::string& text) const override;
    void OnRulerMouse(UINT nFlags, int x, int y) override;
};

class CLeftRuler : public CRuler {
public:
    using CRuler::CRuler;
    CSize CalcFixedLayout() const override { return CSize(m_nThickness, 32767); }
    bool IsHorizontal() const override { return false; }
    void SetCursorMark(int nScreenY) override;
    void SetScreenOrigin(int nScreenY) override;
    void InvalidateCursorMark() override;
    void DrawCursorMark(CDC& dc) const override;
    void DrawTick(CDC& dc, int nPosition, int nLength) const override;
    void DrawLabel(CDC& dc, int nPosition, int nLength, const std::string& text) const override;
    void OnRulerMouse(UINT nFlags, int x, int y) override;
};

// What the view hands its rulers whenever its DC is prepared for the
// screen: the scale of each direction (|254 x viewport extent / window
// extent|), the offset (the page origin in device pixels plus the viewport
// origin) and the screen origin (the view window's top-left corner on the
// screen).
void UpdateRulersFromDC(CRuler& top, CRuler& left, const CDC& dc, POINT pageOrigin, POINT viewScreenTopLeft);

// The view's side: the mouse at a point of the view (screen coordinates)
// moves both marks.
void TrackRulerCursor(CRuler& top, CRuler& left, POINT screenPoint);
