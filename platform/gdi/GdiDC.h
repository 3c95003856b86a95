// The device context (DC) through which report objects, printing, publishing
// and windows draw: the framework's drawing interface on cairo and Pango.
//
// One class draws on every surface, so that a page in a PNG, a PDF, a chart's
// recorded picture and a window look alike:
//   - CreateImage: an image surface (thumbnails, pictures, PNG output);
//   - CreatePdf: a PDF document, page by page (publishing);
//   - CreateRecording: a recorded picture (TECHNOLOGY answers DT_METAFILE),
//     closed into a GdiMetafile that any DC plays scaled into a rectangle;
//   - Attach: a caller's cairo context (a window's paint or print context);
//   - CreateScreenInformation / CreateReferencePrinter: contexts without
//     output for measuring: a 96-dpi screen and a 600-dpi printer, so that
//     formatting and publishing need neither a display nor a printer.
//
// Coordinates are logical units mapped to device pixels as the framework
// maps them (MM_TEXT, MM_LOMETRIC, MM_ANISOTROPIC with window and viewport
// origins and extents), with its integer rounding: every drawing call turns
// its logical coordinates into whole device pixels first and draws there, so
// a line or rectangle covers exactly the pixels the framework would set.
// Coordinates are plain int: callers that keep 16-bit values convert them.
//
// Text is UTF-8; bytes that are no valid UTF-8 draw as U+FFFD, and nothing
// is measured or cut inside a character.
//
// User-interface thread only; a DC is not shared between threads.
#pragma once

#include "GdiDefs.h"
#include "GdiObjects.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoLayoutLine PangoLayoutLine;
class ShapedTextCache;
class ShapedLine;
class GlyphBatch;
class PdfPageWriter;
typedef struct _PangoFontDescription PangoFontDescription;
class DibBlock;

// Region kinds IntersectClipRect answers.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

// A recorded picture: what a recording DC drew, in its device pixels.
class GdiMetafile {
public:
    GdiMetafile() = default;
    GdiMetafile(cairo_surface_t* pRecording, int nWidth, int nHeight);  // takes a reference
    GdiMetafile(const GdiMetafile& other);
    GdiMetafile& operator=(const GdiMetafile& other);
    ~GdiMetafile();

    bool IsEmpty() const { return m_recording == nullptr; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    cairo_surface_t* GetSurface() const { return m_recording; }

private:
    cairo_surface_t* m_recording = nullptr;
    int m_width = 0;
    int m_height = 0;
};

class CDC {
public:
    // A white image of the size in pixels, at the resolution given.
    static std::unique_ptr<CDC> CreateImage(int nWidth, int nHeight, int nDpi = 96);
    // A PDF document at the path with pages of the paper size (0.1 mm);
    // device pixels are of the resolution given. Null when the file cannot
    // be made. Draw a page, EndPage, and EndDoc at the end. Every write of
    // the document to its file is checked (cairo's own file output takes a
    // failed write on a full disk for a good one).
    static std::unique_ptr<CDC> CreatePdf(const std::string& path, int nPaperWidth, int nPaperHeight, int nDpi = 600);
    // A recording of the size in pixels (TECHNOLOGY is DT_METAFILE).
    static std::unique_ptr<CDC> CreateRecording(int nWidth, int nHeight, int nDpi = 96);
    // A caller's context whose user space is device pixels; the DC restores
    // the context's state when it is destroyed and never owns it.
    static std::unique_ptr<CDC> Attach(cairo_t* pContext, int nWidth, int nHeight, int nDpi = 96,
                                       int nTechnology = DT_RASDISPLAY);
    // A 1920 x 1080 screen of 96 dots per inch, without output.
    static std::unique_ptr<CDC> CreateScreenInformation();
    // A printer of the paper size (0.1 mm; US Letter unless given) and
    // resolution, without output.
    static std::unique_ptr<CDC> CreateReferencePrinter(int nPaperWidth = 2159, int nPaperHeight = 2794, int nDpi = 600);

    ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // ---- device ----
    int GetDeviceCaps(int nIndex) const;
    BOOL IsPrinting() const { return m_technology == DT_RASPRINTER; }
    bool IsMetafile() const { return m_technology == DT_METAFILE; }
    bool HasOutput() const { return m_hasOutput; }

    // ---- mapping ----
    int SetMapMode(int nMapMode);  // answers the previous mode, 0 for an unknown one
    int GetMapMode() const { return m_state.mapMode; }
    CPoint SetWindowOrg(int x, int y);
    CPoint OffsetWindowOrg(int dx, int dy);
    CPoint GetWindowOrg() const { return m_state.windowOrg; }
    CPoint SetViewportOrg(int x, int y);
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const { return m_state.viewportOrg; }
    // Extents change only in MM_ANISOTROPIC; 0 extents are refused. Both
    // answer the previous extent ((0, 0) when refused).
    CSize SetWindowExt(int cx, int cy);
    CSize GetWindowExt() const { return m_state.windowExt; }
    CSize SetViewportExt(int cx, int cy);
    CSize GetViewportExt() const { return m_state.viewportExt; }

    void LPtoDP(POINT* pPoints, int nCount = 1) const;
    void LPtoDP(RECT* pRect) const;
    void LPtoDP(SIZE* pSize) const;  // magnitudes: signs are kept
    void DPtoLP(POINT* pPoints, int nCount = 1) const;
    void DPtoLP(RECT* pRect) const;
    void DPtoLP(SIZE* pSize) const;

    // ---- state ----
    // SaveDC answers the new level (1 for the first); RestoreDC(-1) goes
    // back one level, RestoreDC(n) to the state SaveDC n saved.
    int SaveDC();
    BOOL RestoreDC(int nSavedDC);

    const CPen* SelectObject(const CPen* pPen);
    const CBrush* SelectObject(const CBrush* pBrush);
    const CFont* SelectObject(const CFont* pFont);
    const CPen* GetCurrentPen() const { return m_state.pen; }
    const CBrush* GetCurrentBrush() const { return m_state.brush; }
    const CFont* GetCurrentFont() const { return m_state.font; }

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_state.textColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_state.bkColor; }
    int SetBkMode(int nMode);
    int GetBkMode() const { return m_state.bkMode; }
    // In device pixels.
    CPoint SetBrushOrg(int x, int y);
    CPoint GetBrushOrg() const { return m_state.brushOrg; }
    // Kept for the callers' sake; bounds are not accumulated.
    void SetBoundsRect(const RECT*, UINT) {}

    // ---- clipping: a rectangle less the rectangles excluded from it ----
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const RECT& rect) { return IntersectClipRect(rect.left, rect.top, rect.right, rect.bottom); }
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(const RECT& rect) { return ExcludeClipRect(rect.left, rect.top, rect.right, rect.bottom); }
    // Whether any of the rectangle is inside the clip (a rectangle that
    // several excluded rectangles cover together counts as visible).
    BOOL RectVisible(const RECT& rect) const;
    void GetClipBox(RECT* pRect) const;  // logical; the excluded rectangles ignored

    // ---- drawing ----
    // Fills the rectangle (right and bottom edges excluded) with the brush.
    void FillRect(const RECT& rect, const CBrush& brush);
    // Fills with the selected brush and outlines with the selected pen; the
    // pen's band lies inside the rectangle.
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const RECT& rect) { Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
    // A closed polygon (logical points) filled with the selected brush
    // (solid colour only; the winding rule) and outlined with the selected
    // pen; a polyline is the open path with the pen only. Both lie on the
    // device pixels their points round to.
    void Polygon(const POINT* pPoints, int nCount);
    void Polyline(const POINT* pPoints, int nCount);
    CPoint MoveTo(int x, int y);
    // A line from the current position, its last pixel excluded.
    void LineTo(int x, int y);

    // ---- text ----
    void GetTextMetrics(TEXTMETRIC* pMetrics);
    BOOL GetTextExtentPoint(const char* pText, int nLength, SIZE* pSize);
    CSize GetTextExtent(const std::string& text);
    // The flags of GdiDefs.h; answers the height of the text (logical).
    int DrawText(const char* pText, int nLength, RECT* pRect, UINT nFormat);
    int DrawText(const std::string& text, RECT* pRect, UINT nFormat) {
        return DrawText(text.data(), static_cast<int>(text.size()), pRect, nFormat);
    }
    // DrawText placing the text in its rectangle but clipped to another
    // (logical), as a clip rectangle set around it would; DT_NOCLIP is not
    // looked at.
    int DrawTextClipped(const char* pText, int nLength, RECT* pRect, UINT nFormat, const RECT* pClip);
    int DrawTextClipped(const std::string& text, RECT* pRect, UINT nFormat, const RECT& clip) {
        return DrawTextClipped(text.data(), static_cast<int>(text.size()), pRect, nFormat, &clip);
    }
    // One line, its top-left at the point; opaque background mode fills the
    // text's box with the background colour first.
    BOOL TextOut(int x, int y, const char* pText, int nLength);
    BOOL TextOut(int x, int y, const std::string& text) {
        return TextOut(x, y, text.data(), static_cast<int>(text.size()));
    }
    // Tabs go to the stops given (logical, measured from nTabOrigin): none
    // gives a stop every 8 average character widths, one a stop every that
    // many units. Answer the text's size, width in the low word.
    LONG TabbedTextOut(int x, int y, const char* pText, int nLength, int nTabPositions, const int* pTabStops,
                       int nTabOrigin);
    DWORD GetTabbedTextExtent(const char* pText, int nLength, int nTabPositions, const int* pTabStops);
    // Justification is never set by the callers beyond (0, 0).
    BOOL SetTextJustification(int, int) { return TRUE; }

    // ---- pictures ----
    // Stretches the source rectangle (pixels, top-left origin of the image)
    // of a packed DIB onto the destination (logical), whole pixels dropped or
    // repeated. Answers the rows painted, 0 for a DIB that its own bytes do
    // not hold.
    int StretchDIBits(int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc, int nSrcWidth,
                      int nSrcHeight, const DibBlock& dib);
    // The image of an image DC as a DIB with an information header (24 bits
    // per pixel unless given 1, 4 or 8, which take the default colours);
    // null for other DCs.
    std::unique_ptr<DibBlock> CopyToDib(WORD nBitsPerPixel = 24) const;
    // The picture a recording DC drew so far.
    GdiMetafile CloseRecording() const;
    // Plays the picture scaled into the rectangle (logical).
    void PlayMetaFile(const GdiMetafile& picture, const RECT& rect);

    // ---- surfaces ----
    // A PDF's is the document: its metadata is set before the first page
    // ends (the pages are then written on the document's own thread).
    cairo_surface_t* GetSurface() const { return m_surface; }
    // The cairo context, every text drawn so far on it (a caller that draws
    // on it directly draws after the DC's texts).
    cairo_t* GetContext() const;
    // The image written as PNG (image DCs); false on failure.
    bool WritePng(const std::string& path) const;
    // Ends a page of a PDF (the next drawing starts a new one); the page is
    // written on the document's own thread while the next one is drawn.
    void EndPage();
    // The size (points) of a PDF's pages from the page begun last on, which
    // keeps the size it was begun with once anything is drawn on it.
    void SetPdfPageSize(double width, double height);
    // Finishes a PDF document; false when it could not be written.
    bool EndDoc();

private:
    struct State {
        int mapMode = MM_TEXT;
        CPoint windowOrg = CPoint(0, 0);
        CPoint viewportOrg = CPoint(0, 0);
        CSize windowExt = CSize(1, 1);
        CSize viewportExt = CSize(1, 1);
        const CPen* pen = nullptr;
        const CBrush* brush = nullptr;
        const CFont* font = nullptr;
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        CPoint brushOrg = CPoint(0, 0);
        CPoint position = CPoint(0, 0);
        RECT clip{0, 0, 0, 0};       // device
        std::vector<RECT> excluded;  // device, inside the clip
    };

    CDC(cairo_surface_t* pSurface, cairo_t* pContext, int nWidth, int nHeight, int nDpi, int nTechnology,
        bool bHasOutput, bool bOwnsContext);

    int ToDeviceX(int x) const;
    int ToDeviceY(int y) const;
    int ToLogicalX(int x) const;
    int ToLogicalY(int y) const;
    int DeviceLengthX(int n) const;
    int DeviceLengthY(int n) const;
    int LogicalLengthX(int n) const;
    int LogicalLengthY(int n) const;
    RECT ToDeviceRect(const RECT& rect) const;  // normalised
    int ClipRegionKind() const;

    void SetColor(COLORREF color);
    struct PatternColors {
        uint32_t set, clear;    // 0x00RRGGBB
        bool clearTransparent;  // clear bits leave what is there
    };
    PatternColors PatternColorsOf(const CBrush& brush) const;
    void SetBrushSource(const CBrush& brush);
    void FillDeviceRect(const RECT& rect);
    void FillWithBrush(const CBrush& brush, const RECT& device);
    // Adds every other of nPixels pixels from (x, y) in steps (dx, dy) to the
    // path, the first one set when nPhase is even; answers the phase after.
    int AddDottedRun(int x, int y, int dx, int dy, int nPixels, int nPhase);
    void DrawPenLine(const CPen& pen, POINT from, POINT to);
    // Hands the texts a PDF page collected to cairo: called before anything
    // else reaches the context, so that the drawing order stays the calls'.
    void FlushGlyphs() const;

    // The selected font at the DC's scale, with its metrics.
    void PrepareFont();
    // Makes the layout of one line of measuring or drawing current (the
    // text made valid UTF-8), without wrapping or tab stops.
    void SetLayoutLine(const char* pText, int nLength);
    // Makes current the layout of the text in the prepared font, wrapped at
    // a width (Pango units, -1 for none), in a paragraph mode and with tab
    // stops (-1: Pango's own). A text met before in the same shape reuses
    // the lines already made, so that a text measured and then drawn, or
    // drawn again on another page, is shaped once.
    void SetLayoutText(const std::string& text, int nWrapWidth, bool bSingleParagraph, int nTabWidth);
    int LayoutLineWidth();  // device pixels
    void ShowLayoutLine(int x, int yTop, int nWidth);
    // A line of text to place: a layout's line, or a line shaped without a
    // layout.
    struct TextLine {
        PangoLayoutLine* layoutLine = nullptr;
        const ShapedLine* shaped = nullptr;
    };
    // Draws a line from its top-left, with the font's underline and
    // strike-out.
    void ShowLine(const TextLine& line, int x, int yTop, int nWidth);
    // Whether all that ShowLine (and an opaque background) sets for a line
    // falls inside a device rectangle.
    bool LineInside(const TextLine& line, int x, int yTop, int nWidth, const RECT& box);
    LONG TabbedText(int x, int y, const char* pText, int nLength, int nTabPositions, const int* pTabStops,
                    int nTabOrigin, bool bDraw);

    // The file a PDF document is written to, with the failure of any write.
    struct PdfFile;
    std::unique_ptr<PdfFile> m_pPdfFile;
    // A PDF's pages: each drawn on a recorded page (m_cr's target) that the
    // writer paints into the document on its thread.
    std::unique_ptr<PdfPageWriter> m_pPageWriter;
    cairo_surface_t* m_pPage = nullptr;
    double m_pageWidth = 0, m_pageHeight = 0;  // points
    int m_nPagesWritten = 0;
    // Starts the next recorded page with the clip of the DC's state and of
    // each state saved.
    void StartRecordedPage();
    // The clip of a state on the context.
    void ApplyClip(const State& state);
    bool PageIsBlank() const;

    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    bool m_ownsContext;
    bool m_hasOutput;
    int m_technology;
    int m_width;
    int m_height;
    int m_dpi;
    bool m_pageDirty = false;

    State m_state;
    std::vector<State> m_saved;

    CPen m_stockPen;
    CBrush m_stockBrush;
    std::unique_ptr<CFont> m_stockFont;

    // The DC's own layout, for a text whose mnemonic is underlined; it
    // also holds the Pango context that every layout of the DC shares.
    PangoLayout* m_layout = nullptr;
    std::unique_ptr<ShapedTextCache> m_shaped;
    // The glyphs of a PDF document's text lines, one run per font and colour
    // until something else is drawn (GdiGlyphBatch.h); null on other surfaces.
    std::unique_ptr<GlyphBatch> m_pGlyphs;
    // The text set last, valid until the next is set: its layout, or its
    // line shaped without one (output-less and PDF DCs shape one-line texts
    // directly, where nothing but the glyphs is drawn).
    PangoLayout* m_current = nullptr;
    const ShapedLine* m_currentLine = nullptr;
    // The font the layouts take: which font, at which device size.
    const CFont* m_layoutFont = nullptr;
    int m_layoutEm = 0;
    PangoFontDescription* m_layoutDescription = nullptr;
    std::string m_layoutFontKey;  // the description as text, naming it in the cache
    // What DT_CALCRECT measured (the widest line and the line count in
    // device pixels) by font, format, width and text: report pages measure
    // the same titles again and again.
    struct MeasuredText {
        int widest;
        int lines;
    };
    std::unordered_map<std::string, MeasuredText> m_measured;
    TEXTMETRIC m_deviceMetrics;  // of the layout's font, device pixels
    int m_underlineOffset = 0;   // above the baseline
    int m_underlineThickness = 1;
    int m_strikeOutOffset = 0;
    int m_strikeOutThickness = 1;
};

// The LOGFONT height of a point size on a DC: -MulDiv(points, LOGPIXELSY, 72)
// in MM_TEXT; in MM_ANISOTROPIC (the 0.1 mm mapping) the same in the DC's
// logical units, from the device's physical size and logical resolution; 0
// in any other mode.
LONG PointsToLogicalHeight(const CDC& dc, int nPoints);

// Sets the 0.1 mm mapping: MM_ANISOTROPIC, window extent 100 by 100 and the
// viewport extent the device's pixels per centimetre (times the zoom over
// 100), y growing downward.
void SetTenthMillimetreMapping(CDC& dc, int nZoomPercent = 100);
