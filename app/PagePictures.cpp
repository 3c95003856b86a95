/*
 * Draws a rectangle of a report page twice, once on an image surface for PNG and once on an SVG
 * surface, and puts the bytes into clipboard data. Both renders take their pixel size from
 * PixelSize and draw through DrawPart, so the two pictures cover the same area at the same scale.
 * A selection is first reduced to one rectangle, or to the whole page, and then takes the same
 * path. Output reaches the caller only after a render has succeeded.
 */
#include "PagePictures.h"

#include "ClipboardFormats.h"
#include "GdiDC.h"
#include "layout/model/AtRepFr.h"
#include "output/instances/InRepFr.h"
#include "view/ReportView.h"
#include "view/ReportViewInput.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kScreenDpi = 96;
// Tenths of a millimetre in an inch.
constexpr int kTenthsPerInch = 254;

// cairo calls this repeatedly with successive pieces; pClosure is the byte vector they are
// appended to.
cairo_status_t AppendBytes(void* pClosure, const unsigned char* pData, unsigned int nLength) {
    auto* pBytes = static_cast<std::vector<BYTE>*>(pClosure);
    pBytes->insert(pBytes->end(), pData, pData + nLength);
    return CAIRO_STATUS_SUCCESS;
}

// Sizes are rounded down but never below one pixel: a part of 2100 by 2970 units gives 793 by 1122
// pixels, and one 2 units wide still gives 1.
bool PixelSize(const RECT& part, int& nWidth, int& nHeight) {
    const long cx = part.right - part.left, cy = part.bottom - part.top;
    if (cx <= 0 || cy <= 0) return false;
    nWidth = std::max(1, static_cast<int>(cx * kScreenDpi / kTenthsPerInch));
    nHeight = std::max(1, static_cast<int>(cy * kScreenDpi / kTenthsPerInch));
    // What the image surface takes.
    return nWidth <= 32767 && nHeight <= 32767;
}

// The page drawn on the DC with the part's top left at the DC's origin.
void DrawPart(CDC& dc, InRepFr& page, const RECT& part) {
    SetTenthMillimetreMapping(dc);
    // The part's corner is given in page units, so the mapping to tenths of a millimetre has to be
    // set for it to mean the right place.
    dc.SetWindowOrg(part.left, part.top);
    page.Draw(&dc);
}

}  // namespace

UINT GetPngClipboardFormat() { return ZelRegisterClipboardFormat("image/png"); }
UINT GetSvgClipboardFormat() { return ZelRegisterClipboardFormat("image/svg+xml"); }

BOOL RenderPagePng(InRepFr& page, const RECT& part, std::vector<BYTE>& png) {
    int nWidth = 0, nHeight = 0;
    if (!PixelSize(part, nWidth, nHeight)) return FALSE;
    std::unique_ptr<CDC> pImage = CDC::CreateImage(nWidth, nHeight, kScreenDpi);
    if (pImage == nullptr) return FALSE;
    DrawPart(*pImage, page, part);
    cairo_surface_t* pSurface = cairo_get_target(pImage->GetContext());
    // Pending drawing must reach the surface before its pixels are read.
    cairo_surface_flush(pSurface);
    std::vector<BYTE> bytes;
    if (cairo_surface_write_to_png_stream(pSurface, AppendBytes, &bytes) != CAIRO_STATUS_SUCCESS) return FALSE;
    // The swap comes last, so a failed render leaves the caller's bytes as they were.
    png.swap(bytes);
    return TRUE;
}

BOOL RenderPageSvg(InRepFr& page, const RECT& part, std::vector<BYTE>& svg) {
    int nWidth = 0, nHeight = 0;
    if (!PixelSize(part, nWidth, nHeight)) return FALSE;
    std::vector<BYTE> bytes;
    // The picture's size in points; user space in pixels of 96 dpi.
    cairo_surface_t* pSurface =
        cairo_svg_surface_create_for_stream(AppendBytes, &bytes, nWidth * 72.0 / kScreenDpi, nHeight * 72.0 / kScreenDpi);
    cairo_t* pContext = cairo_create(pSurface);
    // Lets the page be drawn in the same pixels as the PNG: 793 pixels become 594.75 points.
    cairo_scale(pContext, 72.0 / kScreenDpi, 72.0 / kScreenDpi);
    {
        // The DC lives in a block of its own so that it is gone before the context it draws on is
        // destroyed.
        std::unique_ptr<CDC> pDC = CDC::Attach(pContext, nWidth, nHeight, kScreenDpi);
        if (pDC != nullptr) DrawPart(*pDC, page, part);
    }
    // The context's status has to be taken before the context is destroyed.
    const bool bDrawn = cairo_status(pContext) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(pContext);
    // Finishing writes the rest of the SVG through AppendBytes; the bytes are complete only after
    // this, and a write error shows in the status read next.
    cairo_surface_finish(pSurface);
    const bool bWritten = cairo_surface_status(pSurface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pSurface);
    if (!bDrawn || !bWritten || bytes.empty()) return FALSE;
    svg.swap(bytes);
    return TRUE;
}

BOOL PutPagePictures(ClipboardData& data, InRepFr& page, const RECT* pPart) {
    const RECT part = pPart != nullptr ? *pPart : page.GetPageRect();
    std::vector<BYTE> png, svg;
    // Both pictures are made before either is set, so data never receives just one of them from
    // here.
    if (!RenderPagePng(page, part, png) || !RenderPageSvg(page, part, svg)) return FALSE;
    data.Set(GetPngClipboardFormat(), std::move(png));
    data.Set(GetSvgClipboardFormat(), std::move(svg));
    return TRUE;
}

BOOL PutSelectionPictures(ClipboardData& data, ReportViewInput& input) {
    InRepFr* pPage = input.View().GetCurrentPageInstance();
    if (pPage == nullptr) return FALSE;
    std::vector<AtRepObj*> selected;
    input.Selection().GetSelectedObjects(selected);
    const bool bWholePage = selected.empty() || std::any_of(selected.begin(), selected.end(), [](AtRepObj* pObject) {
                                return dynamic_cast<AtRepFr*>(pObject) != nullptr;
                            });
    std::vector<InRepObj*> instances;
    // A selection without instances on this page falls back to the whole page.
    if (bWholePage || !input.Selection().CollectInstances(pPage, instances) || instances.empty())
        return PutPagePictures(data, *pPage);
    // The union starts from a real rectangle, not from zeros, which would pull it to the page's
    // corner: (100,100,300,200) with (250,50,400,150) gives (100,50,400,200).
    RECT part = instances.front()->GetPageRect();
    for (InRepObj* pInstance : instances) {
        const RECT rect = pInstance->GetPageRect();
        part.left = std::min(part.left, rect.left);
        part.top = std::min(part.top, rect.top);
        part.right = std::max(part.right, rect.right);
        part.bottom = std::max(part.bottom, rect.bottom);
    }
    return PutPagePictures(data, *pPage, &part);
}
