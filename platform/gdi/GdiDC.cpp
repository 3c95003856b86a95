// The device context: surfaces, mapping, state, clipping, lines and fills,
// pictures. Text is in GdiDCText.cpp.
#include "GdiDC.h"

#include "GdiGlyphBatch.h"
#include "GdiPdfPages.h"
#include "GdiShapedText.h"

#include "platform/gdi/bitmap/DeviceBitmap.h"

#include <cairo-pdf.h>
#include <fcntl.h>
#include <unistd.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

// ---- pictures ----

GdiMetafile::GdiMetafile(cairo_surface_t* pRecording, int nWidth, int nHeight)
    : m_recording(pRecording ? cairo_surface_reference(pRecording) : nullptr), m_width(nWidth), m_height(nHeight) {}

// Copies share one recording by reference count; no drawing is duplicated. An empty picture has a
// null recording and stays empty when copied.
GdiMetafile::GdiMetafile(const GdiMetafile& other)
    : m_recording(other.m_recording ? cairo_surface_reference(other.m_recording) : nullptr),
      m_width(other.m_width),
      m_height(other.m_height) {}

GdiMetafile& GdiMetafile::operator=(const GdiMetafile& other) {
    if (this != &other) {
        // The copy takes its reference first, then the swap hands it the old recording, which its
        // destructor releases at the end of the block.
        GdiMetafile copy(other);
        std::swap(m_recording, copy.m_recording);
        m_width = other.m_width;
        m_height = other.m_height;
    }
    return *this;
}

GdiMetafile::~GdiMetafile() {
    if (m_recording) {
        cairo_surface_destroy(m_recording);
    }
}

// ---- making DCs ----

namespace {

// A pattern bigger than this many pixels is repeated as a tile on documents
// too (a page-sized background of a 600-dpi printer has 33 million pixels).
constexpr int64_t kLargestPatternArea = 1 << 20;

// The texts a PDF document keeps shaped (about 1.5 kB each).
constexpr std::size_t kDocumentShapedTexts = 4096;

// A colour as a pixel of a true-colour image surface.
uint32_t PixelOf(COLORREF c) {
    // A COLORREF has red in its lowest byte, cairo's pixel has blue there, so the two swap:
    // RGB(255, 128, 0) is 0x0080FF and becomes 0xFF8000. The top byte stays 0; whoever needs an
    // opaque pixel adds the alpha.
    return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

// Millimetres of a length in pixels at a resolution (HORZSIZE, VERTSIZE).
int PixelsToMillimetres(int nPixels, int nDpi) {
    // An inch is 254 tenths of a millimetre, so 1920 pixels at 96 dpi give 1920 * 254 / 960 = 508.
    // The result is a rounded whole number, and mappings built on it carry that rounding.
    return MulDiv(nPixels, 254, nDpi * 10);
}

// The default font of a DC: the sans face at 12 points of its device.
LOGFONT StockLogFont() {
    LOGFONT font{};
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    std::snprintf(font.lfFaceName, LF_FACESIZE, "%s", "Arial");
    return font;
}

// Text measures the same on every surface: no hinting of outlines or
// metrics (which would follow the surface), grey antialiasing. Pango
// measures in user space without the context's own scale (a PDF maps
// device pixels to points): metrics are the same on every surface.
void ConfigureTextContext(PangoContext* pContext) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_context_set_matrix(pContext, nullptr);
    pango_cairo_context_set_font_options(pContext, options);
    cairo_font_options_destroy(options);
}

}  // namespace

// With bOwnsContext the DC takes over the caller's references to the surface and the context and
// releases them in the destructor. Without it both are borrowed and must outlive the DC.
// bHasOutput false makes a DC that measures but leaves out its drawing.
CDC::CDC(cairo_surface_t* pSurface, cairo_t* pContext, int nWidth, int nHeight, int nDpi, int nTechnology,
         bool bHasOutput, bool bOwnsContext)
    : m_surface(pSurface),
      m_cr(pContext),
      m_ownsContext(bOwnsContext),
      m_hasOutput(bHasOutput),
      m_technology(nTechnology),
      m_width(nWidth),
      m_height(nHeight),
      m_dpi(std::max(nDpi, 1)),
      m_stockPen(PS_SOLID, 0, RGB(0, 0, 0)),
      m_stockBrush(RGB(255, 255, 255)),
      m_stockFont(std::make_unique<CFont>(StockLogFont())) {
    if (!m_ownsContext) {
        // Paired with the cairo_restore in the destructor, so that a borrowed context gets back
        // its own clip, colour and antialiasing.
        cairo_save(m_cr);
    }
    // The framework's pixels: fills and lines set whole pixels or none.
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    // The state points at objects inside this DC until others are selected. Selecting null comes
    // back to them, so the pointers needn't be tested before use.
    m_state.pen = &m_stockPen;
    m_state.brush = &m_stockBrush;
    m_state.font = m_stockFont.get();
    // The clip is kept in device pixels, so a later change of the mapping doesn't move it.
    m_state.clip = RECT{0, 0, nWidth, nHeight};

    m_layout = pango_cairo_create_layout(m_cr);
    PangoContext* context = pango_layout_get_context(m_layout);
    ConfigureTextContext(context);
    // The layout was made before the font options changed and must be told, or it could go on
    // using measures taken with the old ones.
    pango_layout_context_changed(m_layout);
    // A DC that only measures shapes its one-line texts without layouts:
    // they give the same measures.
    m_shaped = std::make_unique<ShapedTextCache>(context, 1024, nullptr, !bHasOutput);
}

// The order matters: waiting glyphs need the context, the page writer needs the document's
// surface, and the layout goes before the context it was made on.
CDC::~CDC() {
    FlushGlyphs();
    m_pPageWriter.reset();  // the pages handed over are written first
    // m_cr holds its own reference to the page it draws on, so the page can be let go before the
    // context.
    if (m_pPage != nullptr) cairo_surface_destroy(m_pPage);
    m_pGlyphs.reset();
    if (m_layoutDescription) {
        pango_font_description_free(m_layoutDescription);
    }
    m_shaped.reset();
    g_object_unref(m_layout);
    if (m_ownsContext) {
        cairo_destroy(m_cr);
        if (m_surface) {
            // If this is the last reference, a PDF that EndDoc hasn't finished is finished here.
            // cairo then writes through m_pPdfFile, which still exists because members are
            // destroyed after this body.
            cairo_surface_destroy(m_surface);
        }
    } else {
        cairo_restore(m_cr);
    }
}

std::unique_ptr<CDC> CDC::CreateImage(int nWidth, int nHeight, int nDpi) {
    nWidth = std::max(nWidth, 1);
    nHeight = std::max(nHeight, 1);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, nWidth, nHeight);
    cairo_t* cr = cairo_create(surface);
    // A new image surface is all zero, which is black in this format; the page has to start white.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    return std::unique_ptr<CDC>(new CDC(surface, cr, nWidth, nHeight, nDpi, DT_RASDISPLAY, true, true));
}

// The sink cairo writes a PDF into. It owns the descriptor, gathers the pieces in pending and
// remembers the first failure in bFailed, which is never reset, so an error in the middle of a
// document is still reported by Close. Its address is handed to cairo as the closure, so it must
// stay put and outlive the surface.
struct CDC::PdfFile {
    int fd = -1;
    bool bFailed = false;
    // cairo hands the document over in many small pieces (object headers,
    // numbers of the cross-reference table): they reach the file in blocks.
    static constexpr size_t kBlock = 64 * 1024;
    std::vector<unsigned char> pending;

    // Twice the block, because a piece is added before the size is tested: pending can pass 64 kB
    // by the length of that piece.
    PdfFile() { pending.reserve(2 * kBlock); }
    ~PdfFile() {
        if (fd >= 0) {
            WritePending();
            ::close(fd);
        }
    }
    // Writes what is kept; false when this or an earlier write failed.
    bool WritePending() {
        // write may take fewer bytes than offered, so the loop moves on by what was taken until
        // nothing is left.
        const unsigned char* pData = pending.data();
        size_t nLength = pending.size();
        while (nLength > 0 && !bFailed) {
            const ssize_t n = ::write(fd, pData, nLength);
            if (n < 0 && errno == EINTR) continue;
            // A result of 0 counts as a failure too; repeating it could loop for ever.
            if (n <= 0) {
                bFailed = true;
                break;
            }
            pData += n;
            nLength -= static_cast<size_t>(n);
        }
        // Emptied after a failure as well: the bytes are given up, but the buffer doesn't grow
        // while cairo goes on delivering.
        pending.clear();
        return !bFailed;
    }
    // Closes the file; false when a write or the close failed.
    bool Close() {
        if (fd >= 0) {
            WritePending();
            if (::close(fd) != 0) bFailed = true;
        }
        // Keeps the destructor from closing the same number twice, by when it might belong to
        // another file. A second Close just repeats the recorded result.
        fd = -1;
        return !bFailed;
    }
    static cairo_status_t Write(void* pClosure, const unsigned char* pData, unsigned int nLength) {
        auto* pFile = static_cast<PdfFile*>(pClosure);
        pFile->pending.insert(pFile->pending.end(), pData, pData + nLength);
        if (pFile->pending.size() >= kBlock) pFile->WritePending();
        // The error status puts the cairo surface into its error state, which EndDoc also looks
        // at.
        return pFile->bFailed ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
    }
};

// The paper is given in tenths of a millimetre, 254 to the inch. A4 at 600 dpi, 2100 by 2970,
// becomes 4961 by 7016 device pixels and about 595.3 by 841.9 points. A null result means a size
// or resolution below 1, a file that can't be opened or a surface cairo couldn't make.
std::unique_ptr<CDC> CDC::CreatePdf(const std::string& path, int nPaperWidth, int nPaperHeight, int nDpi) {
    if (nDpi < 1 || nPaperWidth < 1 || nPaperHeight < 1) {
        return nullptr;
    }
    auto pFile = std::make_unique<PdfFile>();
    pFile->fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (pFile->fd < 0) return nullptr;
    const double points = 72.0 / 254.0;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(&PdfFile::Write, pFile.get(), nPaperWidth * points,
                                                                   nPaperHeight * points);
    // cairo reports failure through the status and not by a null pointer, so the failed surface is
    // still destroyed. pFile goes after it, at the return, and closes the descriptor.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Each page is drawn on a recorded page of the paper's size: user space
    // is the device's pixels, the page keeps its points.
    const double widthPt = nPaperWidth * points, heightPt = nPaperHeight * points;
    const cairo_rectangle_t extents{0, 0, widthPt, heightPt};
    cairo_surface_t* pPage = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    cairo_t* cr = cairo_create(pPage);
    // One user unit becomes one device pixel, at 600 dpi 0.12 points. StartRecordedPage has to
    // repeat this scale for the pages that follow.
    cairo_scale(cr, 72.0 / nDpi, 72.0 / nDpi);
    const int width = MulDiv(nPaperWidth, nDpi, 254);
    const int height = MulDiv(nPaperHeight, nDpi, 254);
    // The two differ here: m_surface is the PDF, m_cr draws on the recorded page. Tests of
    // m_surface's type therefore see a document, while the drawing reaches it later, through the
    // page writer.
    std::unique_ptr<CDC> pDC(new CDC(surface, cr, width, height, nDpi, DT_RASPRINTER, true, true));
    // The DC now owns this reference; StartRecordedPage or the destructor releases it.
    pDC->m_pPage = pPage;
    pDC->m_pageWidth = widthPt;
    pDC->m_pageHeight = heightPt;
    pDC->m_pPdfFile = std::move(pFile);
    pDC->m_pGlyphs = std::make_unique<GlyphBatch>();
    // A page is vector output: a line's glyphs kept where their advances
    // put them, not each at the nearest device pixel, are written without
    // a correction of each glyph's place (the glyph batch brings them back
    // to their rounded places when they drift by more than a pixel), which
    // shortens a page's text commands. Their lines are measured as the
    // rounded glyphs measure (what the pages were formatted with), and a
    // wrapped text is laid out with rounded glyphs, so that it breaks where
    // it broke when the page was formatted.
    PangoContext* pLines = pango_cairo_create_context(cr);
    ConfigureTextContext(pLines);
    pango_context_set_round_glyph_positions(pLines, FALSE);
    // A document meets a text again pages later (a date, a name between
    // the keys of every row): it keeps more texts shaped than a window.
    // Its one-line texts are shaped without layouts: the page's glyph runs
    // take their glyphs alike.
    pDC->m_shaped = std::make_unique<ShapedTextCache>(pango_layout_get_context(pDC->m_layout), kDocumentShapedTexts,
                                                      pLines, true);
    g_object_unref(pLines);
    pDC->m_pPageWriter = std::make_unique<PdfPageWriter>(surface, widthPt, heightPt);
    return pDC;
}

std::unique_ptr<CDC> CDC::CreateRecording(int nWidth, int nHeight, int nDpi) {
    nWidth = std::max(nWidth, 1);
    nHeight = std::max(nHeight, 1);
    // The extents bound the recording to the picture's size. CloseRecording turns it into a
    // GdiMetafile.
    cairo_rectangle_t extents{0, 0, static_cast<double>(nWidth), static_cast<double>(nHeight)};
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    cairo_t* cr = cairo_create(surface);
    return std::unique_ptr<CDC>(new CDC(surface, cr, nWidth, nHeight, nDpi, DT_METAFILE, true, true));
}

// The target is borrowed together with the context: cairo_get_target adds no reference, and the DC
// releases neither. The caller keeps the context alive for as long as the DC exists.
std::unique_ptr<CDC> CDC::Attach(cairo_t* pContext, int nWidth, int nHeight, int nDpi, int nTechnology) {
    return std::unique_ptr<CDC>(
        new CDC(cairo_get_target(pContext), pContext, nWidth, nHeight, nDpi, nTechnology, true, false));
}

namespace {
// Measuring contexts draw nowhere; Pango still needs a context to measure on.
cairo_t* MeasuringContext(cairo_surface_t** ppSurface) {
    *ppSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    // The caller gets two references, the surface through the pointer and the context as the
    // result, and passes both to a DC that owns them.
    return cairo_create(*ppSurface);
}
}  // namespace

std::unique_ptr<CDC> CDC::CreateScreenInformation() {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = MeasuringContext(&surface);
    // Fixed figures, 1920 by 1080 at 96 dpi, so layouts measured on this DC don't depend on the
    // machine's screen.
    return std::unique_ptr<CDC>(new CDC(surface, cr, 1920, 1080, 96, DT_RASDISPLAY, false, true));
}

std::unique_ptr<CDC> CDC::CreateReferencePrinter(int nPaperWidth, int nPaperHeight, int nDpi) {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = MeasuringContext(&surface);
    // The same conversion as in CreatePdf, so for one paper and resolution both report the same
    // device size and text can be measured here before a document exists.
    return std::unique_ptr<CDC>(new CDC(surface, cr, MulDiv(nPaperWidth, nDpi, 254), MulDiv(nPaperHeight, nDpi, 254),
                                        nDpi, DT_RASPRINTER, false, true));
}

// ---- device ----

int CDC::GetDeviceCaps(int nIndex) const {
    switch (nIndex) {
    case TECHNOLOGY:
        return m_technology;
    case HORZRES:
        return m_width;
    case VERTRES:
        return m_height;
    case HORZSIZE:
        return PixelsToMillimetres(m_width, m_dpi);
    case VERTSIZE:
        return PixelsToMillimetres(m_height, m_dpi);
    case LOGPIXELSX:
    case LOGPIXELSY:
        return m_dpi;
    default:
        return 0;
    }
}

// ---- mapping ----

int CDC::SetMapMode(int nMapMode) {
    // An unknown mode returns 0 from the default case before anything is changed.
    const int previous = m_state.mapMode;
    switch (nMapMode) {
    case MM_TEXT:
        m_state.windowExt = CSize(1, 1);
        m_state.viewportExt = CSize(1, 1);
        break;
    case MM_LOMETRIC:
        // Tenths of a millimetre, y growing upward.
        m_state.windowExt = CSize(GetDeviceCaps(HORZSIZE) * 10, GetDeviceCaps(VERTSIZE) * 10);
        // The negative height turns the y axis round. The 1920-pixel screen is 508 mm wide, so
        // 5080 units cover 1920 pixels and 100 units, one centimetre, come to 38.
        m_state.viewportExt = CSize(m_width, -m_height);
        break;
    case MM_ANISOTROPIC:
        // Keeps the extents of the mode before, as the framework does.
        break;
    default:
        return 0;
    }
    m_state.mapMode = nMapMode;
    return previous;
}

CPoint CDC::SetWindowOrg(int x, int y) {
    const CPoint previous = m_state.windowOrg;
    m_state.windowOrg = CPoint(x, y);
    return previous;
}

CPoint CDC::OffsetWindowOrg(int dx, int dy) {
    return SetWindowOrg(m_state.windowOrg.x + dx, m_state.windowOrg.y + dy);
}

CPoint CDC::SetViewportOrg(int x, int y) {
    const CPoint previous = m_state.viewportOrg;
    m_state.viewportOrg = CPoint(x, y);
    return previous;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    return SetViewportOrg(m_state.viewportOrg.x + dx, m_state.viewportOrg.y + dy);
}

CSize CDC::SetWindowExt(int cx, int cy) {
    // The extents belong to the fixed modes, so just MM_ANISOTROPIC may change them. Zero is
    // refused because the conversions divide by them; a refused call returns (0, 0) and changes
    // nothing.
    if (m_state.mapMode != MM_ANISOTROPIC || cx == 0 || cy == 0) {
        return CSize(0, 0);
    }
    const CSize previous = m_state.windowExt;
    m_state.windowExt = CSize(cx, cy);
    return previous;
}

CSize CDC::SetViewportExt(int cx, int cy) {
    // A zero viewport would pass the logical-to-device direction but be the divisor on the way
    // back.
    if (m_state.mapMode != MM_ANISOTROPIC || cx == 0 || cy == 0) {
        return CSize(0, 0);
    }
    const CSize previous = m_state.viewportExt;
    m_state.viewportExt = CSize(cx, cy);
    return previous;
}

int CDC::ToDeviceX(int x) const {
    // Distance from the window origin, scaled, then moved to the viewport origin. With origins 100
    // and 20 and extents 100 to 38, x = 300 gives 20 + 200 * 38 / 100 = 96. MulDiv rounds to the
    // nearest pixel.
    return m_state.viewportOrg.x + MulDiv(x - m_state.windowOrg.x, m_state.viewportExt.cx, m_state.windowExt.cx);
}
int CDC::ToDeviceY(int y) const {
    return m_state.viewportOrg.y + MulDiv(y - m_state.windowOrg.y, m_state.viewportExt.cy, m_state.windowExt.cy);
}
int CDC::ToLogicalX(int x) const {
    // The inverse, but not without loss: at 100 units to 38 pixels, logical 1 falls on device 0
    // and comes back as 0.
    return m_state.windowOrg.x + MulDiv(x - m_state.viewportOrg.x, m_state.windowExt.cx, m_state.viewportExt.cx);
}
int CDC::ToLogicalY(int y) const {
    return m_state.windowOrg.y + MulDiv(y - m_state.viewportOrg.y, m_state.windowExt.cy, m_state.viewportExt.cy);
}
int CDC::DeviceLengthX(int n) const {
    // A length has no origin and no direction: the origins stay out, and abs drops the sign a
    // turned axis would give.
    return std::abs(MulDiv(n, m_state.viewportExt.cx, m_state.windowExt.cx));
}
int CDC::DeviceLengthY(int n) const {
    return std::abs(MulDiv(n, m_state.viewportExt.cy, m_state.windowExt.cy));
}
int CDC::LogicalLengthX(int n) const {
    return std::abs(MulDiv(n, m_state.windowExt.cx, m_state.viewportExt.cx));
}
int CDC::LogicalLengthY(int n) const {
    return std::abs(MulDiv(n, m_state.windowExt.cy, m_state.viewportExt.cy));
}

void CDC::LPtoDP(POINT* pPoints, int nCount) const {
    for (int i = 0; i < nCount; ++i) {
        pPoints[i] = POINT{ToDeviceX(pPoints[i].x), ToDeviceY(pPoints[i].y)};
    }
}
void CDC::LPtoDP(RECT* pRect) const {
    // A RECT is laid out as two points, left-top and right-bottom. The corners are converted but
    // not sorted, so a turned axis leaves top greater than bottom; ToDeviceRect is the form that
    // sorts.
    LPtoDP(reinterpret_cast<POINT*>(pRect), 2);
}
void CDC::LPtoDP(SIZE* pSize) const {
    // Unlike DeviceLengthX, a SIZE keeps the sign of the extents.
    pSize->cx = MulDiv(pSize->cx, m_state.viewportExt.cx, m_state.windowExt.cx);
    pSize->cy = MulDiv(pSize->cy, m_state.viewportExt.cy, m_state.windowExt.cy);
}
void CDC::DPtoLP(POINT* pPoints, int nCount) const {
    for (int i = 0; i < nCount; ++i) {
        pPoints[i] = POINT{ToLogicalX(pPoints[i].x), ToLogicalY(pPoints[i].y)};
    }
}
void CDC::DPtoLP(RECT* pRect) const {
    DPtoLP(reinterpret_cast<POINT*>(pRect), 2);
}
void CDC::DPtoLP(SIZE* pSize) const {
    pSize->cx = MulDiv(pSize->cx, m_state.windowExt.cx, m_state.viewportExt.cx);
    pSize->cy = MulDiv(pSize->cy, m_state.windowExt.cy, m_state.viewportExt.cy);
}

RECT CDC::ToDeviceRect(const RECT& rect) const {
    const int x1 = ToDeviceX(rect.left), x2 = ToDeviceX(rect.right);
    const int y1 = ToDeviceY(rect.top), y2 = ToDeviceY(rect.bottom);
    // Sorted, so that the clipping and fill code can rely on left <= right and top <= bottom
    // whatever the mapping's direction. In MM_LOMETRIC a rectangle from y 0 down to -100 comes out
    // with top 0 and the bottom below it on the page.
    return RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// ---- state ----

int CDC::SaveDC() {
    // Glyphs still waiting belong to the present clip and must be drawn before the state can
    // change.
    FlushGlyphs();
    // m_saved and cairo's own stack grow and shrink together, one entry each; RestoreDC and
    // StartRecordedPage depend on it.
    m_saved.push_back(m_state);
    cairo_save(m_cr);
    // Levels count from 1, so the result can be passed to RestoreDC as it is.
    return static_cast<int>(m_saved.size());
}

BOOL CDC::RestoreDC(int nSavedDC) {
    const int levels = static_cast<int>(m_saved.size());
    // With three levels saved, -1 leaves 2 and undoes the latest save, while 1 leaves 0 and goes
    // back to the state of the first. Zero, or a level that doesn't exist, is refused before
    // anything is drawn or popped.
    const int target = nSavedDC < 0 ? levels + nSavedDC : nSavedDC - 1;  // levels left afterwards
    if (nSavedDC == 0 || target < 0 || target >= levels) {
        return FALSE;
    }
    FlushGlyphs();
    while (static_cast<int>(m_saved.size()) > target) {
        // Popping one at a time keeps cairo's clip in step with m_state.clip; the state that
        // counts is the last one taken.
        m_state = m_saved.back();
        m_saved.pop_back();
        cairo_restore(m_cr);
    }
    return TRUE;
}

// The DC keeps the bare pointer and doesn't own the pen, so the pen must stay alive while it is
// selected or held in a saved state. The returned pointer can be selected again to undo the
// change; null selects the stock pen.
const CPen* CDC::SelectObject(const CPen* pPen) {
    const CPen* previous = m_state.pen;
    m_state.pen = pPen ? pPen : &m_stockPen;
    return previous;
}

const CBrush* CDC::SelectObject(const CBrush* pBrush) {
    const CBrush* previous = m_state.brush;
    m_state.brush = pBrush ? pBrush : &m_stockBrush;
    return previous;
}

// As for pens and brushes: not owned, and null brings back the stock font.
const CFont* CDC::SelectObject(const CFont* pFont) {
    const CFont* previous = m_state.font;
    m_state.font = pFont ? pFont : m_stockFont.get();
    return previous;
}

COLORREF CDC::SetTextColor(COLORREF color) {
    return std::exchange(m_state.textColor, color);
}

COLORREF CDC::SetBkColor(COLORREF color) {
    return std::exchange(m_state.bkColor, color);
}

int CDC::SetBkMode(int nMode) {
    // Another mode changes nothing and gives 0, which tells the caller it was refused.
    if (nMode != TRANSPARENT && nMode != OPAQUE) {
        return 0;
    }
    return std::exchange(m_state.bkMode, nMode);
}

CPoint CDC::SetBrushOrg(int x, int y) {
    // In device pixels: the fills subtract it from device coordinates, so the mapping doesn't
    // apply to it.
    return std::exchange(m_state.brushOrg, CPoint(x, y));
}

// ---- clipping ----

namespace {

RECT Intersection(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Rectangles that don't meet would give a right edge left of the left one, and cairo would
    // draw a negative width as a real area. Columns 0 to 10 and 20 to 30 collapse to the empty 20
    // to 20 instead.
    r.right = std::max(r.left, r.right);
    r.bottom = std::max(r.top, r.bottom);
    return r;
}

bool IsEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

bool Contains(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

}  // namespace

int CDC::ClipRegionKind() const {
    if (IsEmpty(m_state.clip)) {
        return NULLREGION;
    }
    for (const RECT& excluded : m_state.excluded) {
        // Exclusions are tested one at a time: two that cover the clip just between them still
        // give COMPLEXREGION.
        if (Contains(excluded, m_state.clip)) {
            return NULLREGION;
        }
    }
    return m_state.excluded.empty() ? SIMPLEREGION : COMPLEXREGION;
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    FlushGlyphs();
    m_state.clip = Intersection(m_state.clip, ToDeviceRect(RECT{left, top, right, bottom}));
    const RECT& clip = m_state.clip;
    // cairo's clip can shrink but not grow, just like m_state.clip here. Both get larger again
    // through RestoreDC.
    cairo_rectangle(m_cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip(m_cr);
    std::vector<RECT> inside;
    for (const RECT& excluded : m_state.excluded) {
        const RECT part = Intersection(excluded, clip);
        // Exclusions outside the new clip are dropped, so the region can become simple again and
        // later tests have fewer rectangles to go through.
        if (!IsEmpty(part)) {
            inside.push_back(part);
        }
    }
    m_state.excluded = std::move(inside);
    return ClipRegionKind();
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
    // Cut to the clip first: under the even-odd rule a part that stuck out would be added to the
    // clip instead of taken from it.
    const RECT part = Intersection(ToDeviceRect(RECT{left, top, right, bottom}), m_state.clip);
    if (!IsEmpty(part)) {
        FlushGlyphs();
        m_state.excluded.push_back(part);
        // The clip less the rectangle: the two outlines under the even-odd rule.
        const RECT& clip = m_state.clip;
        cairo_rectangle(m_cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
        cairo_rectangle(m_cr, part.left, part.top, part.right - part.left, part.bottom - part.top);
        // Points in the inner rectangle lie inside both outlines, an even count, and fall outside
        // the clip.
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(m_cr);
        // Put back at once, because later fills would otherwise leave holes where their rectangles
        // overlap.
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    }
    return ClipRegionKind();
}

BOOL CDC::RectVisible(const RECT& rect) const {
    const RECT part = Intersection(ToDeviceRect(rect), m_state.clip);
    if (IsEmpty(part)) {
        return FALSE;
    }
    for (const RECT& excluded : m_state.excluded) {
        // A rectangle hidden by two exclusions together, but by neither alone, is still reported
        // as visible; the caller then draws something the clip cuts away.
        if (Contains(excluded, part)) {
            return FALSE;
        }
    }
    return TRUE;
}

// The bounding box of the clip, without regard to the exclusions. On a turned axis the converted
// box has its top greater than its bottom.
void CDC::GetClipBox(RECT* pRect) const {
    *pRect = m_state.clip;
    DPtoLP(pRect);
}

// ---- drawing ----

void CDC::SetColor(COLORREF color) {
    cairo_set_source_rgb(m_cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

CDC::PatternColors CDC::PatternColorsOf(const CBrush& brush) const {
    // A pattern brush takes the DC's text and background colours; a hatch
    // brush its own colour on the background colour, which the transparent
    // background mode leaves out.
    if (brush.GetKind() == CBrush::Kind::hatch) {
        return PatternColors{PixelOf(brush.GetColor()), PixelOf(m_state.bkColor), m_state.bkMode == TRANSPARENT};
    }
    return PatternColors{PixelOf(m_state.textColor), PixelOf(m_state.bkColor), false};
}

// Sets the source and draws nothing, so the caller fills afterwards. For a solid brush that is the
// colour, for a patterned one a small repeated image.
void CDC::SetBrushSource(const CBrush& brush) {
    if (brush.GetKind() == CBrush::Kind::solid || brush.GetKind() == CBrush::Kind::hollow) {
        SetColor(brush.GetColor());
        return;
    }
    // The 8x8 pattern in its colours, repeated from the brush origin.
    const PatternColors colors = PatternColorsOf(brush);
    cairo_surface_t* tile =
        cairo_image_surface_create(colors.clearTransparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, 8, 8);
    // cairo wants a flush before its pixels are touched directly and mark_dirty afterwards, or it
    // may go on using what it had cached.
    cairo_surface_flush(tile);
    unsigned char* data = cairo_image_surface_get_data(tile);
    const int stride = cairo_image_surface_get_stride(tile);
    const uint32_t opaque = 0xFF000000u;
    // In the ARGB format 0 is a fully transparent pixel, so what lies under a transparent hatch
    // shows between its lines.
    const uint32_t clear = colors.clearTransparent ? 0u : (colors.clear | opaque);
    for (int y = 0; y < 8; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < 8; ++x) {
            // The highest bit is the leftmost column: a row of 0x81 sets columns 0 and 7.
            row[x] = (brush.GetPatternRows()[y] & (0x80 >> x)) ? (colors.set | opaque) : clear;
        }
    }
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_matrix_t matrix;
    // The matrix leads from the page to the pattern, hence the minus signs: the page point at the
    // brush origin is the tile's pixel (0, 0).
    cairo_matrix_init_translate(&matrix, -m_state.brushOrg.x, -m_state.brushOrg.y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_set_source(m_cr, pattern);
    // The context keeps the pattern and the pattern its surface, so both local references can go.
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(tile);
}

// Adds the pixels of even phase to the path; the caller sets the colour and fills. The returned
// phase lets the next run carry on the rhythm: five pixels from phase 0 set the first, third and
// fifth and return 5, so the next run begins with a gap.
int CDC::AddDottedRun(int x, int y, int dx, int dy, int nPixels, int nPhase) {
    for (int i = 0; i < nPixels; ++i, ++nPhase) {
        if (nPhase % 2 == 0) {
            cairo_rectangle(m_cr, x + i * dx, y + i * dy, 1, 1);
        }
    }
    return nPhase;
}

void CDC::FillDeviceRect(const RECT& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    // Glyphs drawn earlier must reach the page before the fill, or they would end up on top of it.
    FlushGlyphs();
    cairo_rectangle(m_cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    cairo_fill(m_cr);
}

void CDC::FillWithBrush(const CBrush& brush, const RECT& device) {
    if (brush.GetKind() == CBrush::Kind::hollow || device.right <= device.left || device.bottom <= device.top) {
        return;
    }
    FlushGlyphs();
    const int width = device.right - device.left, height = device.bottom - device.top;
    const bool patterned = brush.GetKind() == CBrush::Kind::pattern || brush.GetKind() == CBrush::Kind::hatch;
    if (patterned && cairo_surface_get_type(m_surface) != CAIRO_SURFACE_TYPE_IMAGE &&
        static_cast<int64_t>(width) * height <= kLargestPatternArea) {
        // A document keeps the pattern as rectangles of the device's pixels:
        // a repeated tile (or an image) would be resampled by whatever
        // renders the document and no longer meet the device's pixels.
        const PatternColors colors = PatternColorsOf(brush);
        auto setPixel = [&](uint32_t pixel) {
            cairo_set_source_rgb(m_cr, ((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0,
                                 (pixel & 0xFF) / 255.0);
        };
        // The background goes down as one rectangle, and the set pixels are drawn over it. A
        // transparent hatch leaves this step out.
        if (!colors.clearTransparent) {
            setPixel(colors.clear);
            FillDeviceRect(device);
        }
        setPixel(colors.set);
        const auto& rows = brush.GetPatternRows();
        for (int y = device.top; y < device.bottom; ++y) {
            // In C++ the remainder of a negative number is negative; adding 8 and taking it again
            // brings it into 0 to 7. Three rows above the origin, -3 becomes 5.
            const BYTE bits = rows[static_cast<size_t>(((y - m_state.brushOrg.y) % 8 + 8) % 8)];
            int runStart = -1;
            // Goes one column past the edge on purpose: there set is false, which closes a run
            // that reaches the right side.
            for (int x = device.left; x <= device.right; ++x) {
                const int column = ((x - m_state.brushOrg.x) % 8 + 8) % 8;
                const bool set = x < device.right && (bits & (0x80 >> column));
                if (set && runStart < 0) {
                    runStart = x;
                } else if (!set && runStart >= 0) {
                    // Neighbouring set pixels join into one rectangle, which keeps the path short;
                    // the rows are filled together in one go.
                    cairo_rectangle(m_cr, runStart, y, x - runStart, 1);
                    runStart = -1;
                }
            }
        }
        cairo_fill(m_cr);
        return;
    }
    SetBrushSource(brush);
    FillDeviceRect(device);
}

void CDC::FillRect(const RECT& rect, const CBrush& brush) {
    if (m_hasOutput) {
        FillWithBrush(brush, ToDeviceRect(rect));
    }
}

void CDC::Rectangle(int left, int top, int right, int bottom) {
    if (!m_hasOutput) {
        return;
    }
    const RECT device = ToDeviceRect(RECT{left, top, right, bottom});
    // The brush fills the whole rectangle and the pen then covers its edge, so the order can't be
    // turned round.
    FillWithBrush(*m_state.brush, device);
    const CPen& pen = *m_state.pen;
    if (pen.GetStyle() == PS_NULL || device.right <= device.left || device.bottom <= device.top) {
        return;
    }
    FlushGlyphs();
    if (pen.GetStyle() == PS_DOT) {
        // Every other pixel of the outline, going round from the top-left.
        SetColor(pen.GetColor());
        // The last pixels inside the rectangle, as right and bottom of a RECT lie just outside it.
        const int right = device.right - 1, bottom = device.bottom - 1;
        int phase = 0;
        // Each side leaves its end corner to the next one, so no corner is counted twice. A box of
        // 4 by 3 pixels has runs of 3, 2, 3 and 2, the 10 pixels of its outline, and 5 of them are
        // set.
        phase = AddDottedRun(device.left, device.top, 1, 0, right - device.left, phase);
        phase = AddDottedRun(right, device.top, 0, 1, bottom - device.top, phase);
        phase = AddDottedRun(right, bottom, -1, 0, right - device.left, phase);
        AddDottedRun(device.left, bottom, 0, -1, bottom - device.top, phase);
        // A single pixel has four runs of length 0, so it is added here or nothing would show.
        if (right == device.left && bottom == device.top) {
            cairo_rectangle(m_cr, device.left, device.top, 1, 1);
        }
        cairo_fill(m_cr);
        return;
    }
    // The pen's band inside the rectangle, at least one pixel wide.
    const int wx = std::max(1, DeviceLengthX(pen.GetWidth()));
    const int wy = std::max(1, DeviceLengthY(pen.GetWidth()));
    SetColor(pen.GetColor());
    // min and max hold the bands inside a rectangle thinner than the pen; the bands then overlap,
    // which one solid colour doesn't show.
    FillDeviceRect(RECT{device.left, device.top, device.right, std::min(device.bottom, device.top + wy)});
    FillDeviceRect(RECT{device.left, std::max(device.top, device.bottom - wy), device.right, device.bottom});
    FillDeviceRect(RECT{device.left, device.top, std::min(device.right, device.left + wx), device.bottom});
    FillDeviceRect(RECT{std::max(device.left, device.right - wx), device.top, device.right, device.bottom});
}

CPoint CDC::MoveTo(int x, int y) {
    // Kept in logical units and converted by LineTo, so a mapping changed in between applies to
    // the start point as well.
    return std::exchange(m_state.position, CPoint(x, y));
}

void CDC::LineTo(int x, int y) {
    const POINT from{ToDeviceX(m_state.position.x), ToDeviceY(m_state.position.y)};
    const POINT to{ToDeviceX(x), ToDeviceY(y)};
    // Moves on even if nothing is drawn, so that lines after a null pen, or on a measuring DC,
    // start at the right place.
    m_state.position = CPoint(x, y);
    if (m_hasOutput && m_state.pen->GetStyle() != PS_NULL) {
        DrawPenLine(*m_state.pen, from, to);
    }
}

void CDC::DrawPenLine(const CPen& pen, POINT from, POINT to) {
    FlushGlyphs();
    SetColor(pen.GetColor());
    if (pen.GetStyle() == PS_DOT) {
        // One pixel wide, every other pixel from the start, the last pixel
        // excluded; set pixel by pixel, so that every surface shows the
        // same pixels.
        if (from.y == to.y || from.x == to.x) {
            const int dx = to.x > from.x ? 1 : (to.x < from.x ? -1 : 0);
            const int dy = to.y > from.y ? 1 : (to.y < from.y ? -1 : 0);
            // One of the two differences is 0, so the sum is the length. From x 2 to 7 that is
            // five pixels, 2 to 6, of which 2, 4 and 6 are set.
            AddDottedRun(from.x, from.y, dx, dy, std::abs(to.x - from.x) + std::abs(to.y - from.y), 0);
            cairo_fill(m_cr);
            return;
        }
        const double dash[] = {1.0, 1.0};
        // Keeps the dash pattern and the line width away from later strokes.
        cairo_save(m_cr);
        cairo_set_line_width(m_cr, 1.0);
        cairo_set_dash(m_cr, dash, 2, 0);
        // Half a pixel leads from a pixel's corner to its centre, where the stroke has to run.
        cairo_move_to(m_cr, from.x + 0.5, from.y + 0.5);
        cairo_line_to(m_cr, to.x + 0.5, to.y + 0.5);
        cairo_stroke(m_cr);
        cairo_restore(m_cr);
        return;
    }
    const int wx = std::max(1, DeviceLengthX(pen.GetWidth()));
    const int wy = std::max(1, DeviceLengthY(pen.GetWidth()));
    if (from.y == to.y) {
        // A horizontal band centred on the line, the end pixel excluded.
        const int left = to.x >= from.x ? from.x : to.x + 1;
        const int right = to.x >= from.x ? to.x : from.x + 1;
        // A width of 3 at y = 10 covers rows 9, 10 and 11. With an even width the extra row lies
        // above the line.
        FillDeviceRect(RECT{left, from.y - wy / 2, right, from.y - wy / 2 + wy});
    } else if (from.x == to.x) {
        const int top = to.y >= from.y ? from.y : to.y + 1;
        const int bottom = to.y >= from.y ? to.y : from.y + 1;
        FillDeviceRect(RECT{from.x - wx / 2, top, from.x - wx / 2 + wx, bottom});
    } else {
        // A slanted line has a single width, so the wider direction decides. The setting stays in
        // the context, but the strokes here each set their own first.
        cairo_set_line_width(m_cr, std::max(wx, wy));
        cairo_move_to(m_cr, from.x + 0.5, from.y + 0.5);
        cairo_line_to(m_cr, to.x + 0.5, to.y + 0.5);
        cairo_stroke(m_cr);
    }
}

// ---- pictures ----

int CDC::StretchDIBits(int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc, int nSrcWidth,
                       int nSrcHeight, const DibBlock& dib) {
    if (CheckDib(dib) != DibCheck::ok) {
        return 0;
    }
    if (!m_hasOutput) {
        // Without output the answer is still the number of rows that would be drawn: from a
        // picture of 100 rows, 20 rows from row 90 give 10. A start past the end gives 0.
        return std::max(0, std::min<int>(nSrcHeight, GetDibHeight(dib) - ySrc));
    }
    // Both edges are converted, not an edge and a size, so pictures that touch in logical units
    // also touch in pixels. The corners stay unsorted: on a turned axis the second lies before the
    // first.
    const int x1 = ToDeviceX(xDest), x2 = ToDeviceX(xDest + nDestWidth);
    const int y1 = ToDeviceY(yDest), y2 = ToDeviceY(yDest + nDestHeight);
    const RECT dest{x1, y1, x2, y2};
    const RECT source{xSrc, ySrc, xSrc + nSrcWidth, ySrc + nSrcHeight};
    FlushGlyphs();
    return PaintDib(m_cr, dest, &dib, source, nullptr);
}

std::unique_ptr<DibBlock> CDC::CopyToDib(WORD nBitsPerPixel) const {
    // Just an image surface has pixels to read back; documents, recordings and measuring DCs give
    // null.
    if (!m_hasOutput || cairo_surface_get_type(m_surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        return nullptr;
    }
    cairo_surface_flush(m_surface);
    return ConvertBitmapToDib(m_surface, kDibCompressRgb, nBitsPerPixel, nullptr);
}

GdiMetafile CDC::CloseRecording() const {
    if (m_technology != DT_METAFILE) {
        return GdiMetafile();
    }
    cairo_surface_flush(m_surface);
    // The picture takes a reference to the surface, not a copy of the drawing. It can outlive the
    // DC, and what the DC draws afterwards lands in it as well.
    return GdiMetafile(m_surface, m_width, m_height);
}

void CDC::PlayMetaFile(const GdiMetafile& picture, const RECT& rect) {
    if (!m_hasOutput || picture.IsEmpty() || picture.GetWidth() <= 0 || picture.GetHeight() <= 0) {
        return;
    }
    const int x1 = ToDeviceX(rect.left), x2 = ToDeviceX(rect.right);
    const int y1 = ToDeviceY(rect.top), y2 = ToDeviceY(rect.bottom);
    // A scale of 0 can't be inverted and would put the context into an error state that stops
    // later drawing too.
    if (x1 == x2 || y1 == y2) {
        return;
    }
    FlushGlyphs();
    cairo_save(m_cr);
    // The clip needs sorted corners; the translation below takes x1 and y1 as they are, because
    // the sign of the scale carries the direction. A picture 200 wide played from x 300 to 100
    // gets the scale -1 and is mirrored.
    cairo_rectangle(m_cr, std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
    cairo_clip(m_cr);
    cairo_translate(m_cr, x1, y1);
    cairo_scale(m_cr, static_cast<double>(x2 - x1) / picture.GetWidth(),
                static_cast<double>(y2 - y1) / picture.GetHeight());
    cairo_set_source_surface(m_cr, picture.GetSurface(), 0, 0);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
}

// ---- surfaces ----

cairo_t* CDC::GetContext() const {
    // What the caller draws on the context has to come after the waiting glyphs. For a PDF the
    // pointer holds only until the next page is started, when the context is replaced, so it
    // shouldn't be kept across EndPage or SetPdfPageSize.
    FlushGlyphs();
    return m_cr;
}

void CDC::FlushGlyphs() const {
    // CreatePdf sets up the glyph batch; without one the text isn't held back and there is nothing
    // to do.
    if (m_pGlyphs) m_pGlyphs->Flush(m_cr);
}

bool CDC::WritePng(const std::string& path) const {
    if (cairo_surface_get_type(m_surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        return false;
    }
    cairo_surface_flush(m_surface);
    return cairo_surface_write_to_png(m_surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void CDC::EndPage() {
    FlushGlyphs();
    if (m_pPageWriter == nullptr) {
        cairo_show_page(m_cr);
        return;
    }
    // The page is handed over with the size in force now, then counted, and a new recording takes
    // its place. A DC without a page writer leaves the page change to cairo.
    m_pPageWriter->Write(m_pPage, m_pageWidth, m_pageHeight);
    ++m_nPagesWritten;
    StartRecordedPage();
}

// Sizes are in points, and m_width and m_height don't follow. A blank page is started again with
// the new extents; one that has ink keeps its drawing, and the new size goes with it when it is
// written.
void CDC::SetPdfPageSize(double width, double height) {
    if (m_pPageWriter == nullptr || width <= 0 || height <= 0) return;
    m_pageWidth = width;
    m_pageHeight = height;
    if (PageIsBlank()) StartRecordedPage();
}

bool CDC::PageIsBlank() const {
    // Waiting glyphs aren't in the recording yet, so without the flush a page of text could pass
    // for blank. The function needs m_pPage, so it is called just where a page writer exists.
    FlushGlyphs();
    double x = 0, y = 0, width = 0, height = 0;
    cairo_recording_surface_ink_extents(m_pPage, &x, &y, &width, &height);
    return width <= 0 || height <= 0;
}

void CDC::ApplyClip(const State& state) {
    const RECT& clip = state.clip;
    // A clip that covers the whole device cuts nothing off, and leaving it out keeps a needless
    // clip path off the page.
    if (clip.left > 0 || clip.top > 0 || clip.right < m_width || clip.bottom < m_height) {
        cairo_rectangle(m_cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
        cairo_clip(m_cr);
    }
    // The same even-odd cut as in ExcludeClipRect, replayed from the stored rectangles; they
    // already lie inside the clip.
    for (const RECT& part : state.excluded) {
        cairo_rectangle(m_cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
        cairo_rectangle(m_cr, part.left, part.top, part.right - part.left, part.bottom - part.top);
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(m_cr);
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    }
}

void CDC::StartRecordedPage() {
    const cairo_rectangle_t extents{0, 0, m_pageWidth, m_pageHeight};
    cairo_surface_t* pPage = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    cairo_t* cr = cairo_create(pPage);
    cairo_scale(cr, 72.0 / m_dpi, 72.0 / m_dpi);
    // A new cairo context has antialiasing on, so the constructor's setting is repeated for each
    // page.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The old context and page are released after the new ones exist. Pointers got from GetContext
    // before this are no longer valid.
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_pPage);
    m_cr = cr;
    m_pPage = pPage;
    // A page may end inside saved states (a printed page's drawing): the
    // new page starts with their clips, each at its level.
    for (const State& saved : m_saved) {
        ApplyClip(saved);
        // Each saved clip is set before its cairo_save, so the new context has as many levels as
        // m_saved. With two levels, two calls of RestoreDC(-1) bring back the second clip and then
        // the first, as on the old page.
        cairo_save(m_cr);
    }
    ApplyClip(m_state);
}

// Ends the document and tells whether it reached the disk whole. Nothing can be drawn afterwards,
// because the surface is finished.
bool CDC::EndDoc() {
    FlushGlyphs();
    bool bWritten = true;
    if (m_pPageWriter != nullptr) {
        // What was drawn after the last page's end is the last page (and a
        // document that ended no page has one, as cairo would give it).
        if (m_nPagesWritten == 0 || !PageIsBlank()) m_pPageWriter->Write(m_pPage, m_pageWidth, m_pageHeight);
        // The writer's status is asked for before the writer goes, and the writer goes before the
        // surface it writes to is finished.
        bWritten = m_pPageWriter->Status() == CAIRO_STATUS_SUCCESS;
        m_pPageWriter.reset();
    }
    // Finishing makes cairo deliver the rest of the document through PdfFile::Write, so it has to
    // come before Close. A full disk may show just at this last stage.
    cairo_surface_finish(m_surface);
    const bool bClosed = m_pPdfFile == nullptr || m_pPdfFile->Close();
    return bWritten && bClosed && cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS &&
           cairo_status(m_cr) == CAIRO_STATUS_SUCCESS;
}

// ---- helpers on the 0.1 mm mapping ----

LONG PointsToLogicalHeight(const CDC& dc, int nPoints) {
    // The result is negative, which in a LOGFONT means the height of the characters and not of the
    // line. In MM_TEXT 12 points at 96 dpi give -16.
    const int logPixelsY = dc.GetDeviceCaps(LOGPIXELSY);
    switch (dc.GetMapMode()) {
    case MM_TEXT:
        return -MulDiv(nPoints, logPixelsY, 72);
    case MM_ANISOTROPIC: {
        const int vertRes = dc.GetDeviceCaps(VERTRES);
        const int vertSize = dc.GetDeviceCaps(VERTSIZE);
        // On the 1080-pixel screen, 286 mm high, this is 38 pixels per centimetre and the next
        // line gives 96 dpi. Twelve points then come to 1200 * 96 / (72 * 38) = 42 tenths of a
        // millimetre, returned as -42.
        int perCentimetre = MulDiv(10, vertRes, vertSize);
        const int physicalDpi = MulDiv(254, vertRes, vertSize * 10);
        // VERTSIZE is in whole millimetres, so the resolution worked out from it can be one off; a
        // larger difference means that the device reports a logical resolution of its own, and the
        // scale follows that one.
        if (std::abs(logPixelsY - physicalDpi) > 1) {
            perCentimetre = MulDiv(perCentimetre, logPixelsY, physicalDpi);
        }
        return -MulDiv(nPoints * 100, logPixelsY, 72 * perCentimetre);
    }
    default:
        return 0;
    }
}

void SetTenthMillimetreMapping(CDC& dc, int nZoomPercent) {
    // The mode comes first, because the extents are refused in the others.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    // A hundred units are one centimetre, so the viewport extent is the pixels of a centimetre
    // times the zoom. The 1920-pixel screen has 38, and 57 at 150 percent. Both extents are
    // positive, so y grows downward here, unlike in MM_LOMETRIC.
    const int perCentimetreX = MulDiv(10, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(HORZSIZE));
    const int perCentimetreY = MulDiv(10, dc.GetDeviceCaps(VERTRES), dc.GetDeviceCaps(VERTSIZE));
    dc.SetViewportExt(MulDiv(perCentimetreX, nZoomPercent, 100), MulDiv(perCentimetreY, nZoomPercent, 100));
}
