#include "WxPaintBridge.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/window.h>

#include "GdiDC.h"

std::unique_ptr<CDC> ZelAttachWindowDC(wxDC& dc) {
    wxGraphicsContext* pContext = dc.GetGraphicsContext();
    if (pContext == nullptr) return nullptr;
    auto* cr = static_cast<cairo_t*>(pContext->GetNativeContext());
    if (cr == nullptr) return nullptr;
    const wxSize size = dc.GetSize();
    return CDC::Attach(cr, size.GetWidth(), size.GetHeight());
}

bool ZelCaptureWindow(wxWindow& window, wxImage& rImage) {
    // A window's own context cannot be read back on GTK 3; the screen can.
    const wxRect rect = window.GetScreenRect();
    if (rect.IsEmpty()) return false;
    wxBitmap bitmap(rect.GetWidth(), rect.GetHeight(), 24);
    {
        wxScreenDC screen;
        wxMemoryDC memory(bitmap);
        if (!memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, rect.GetX(), rect.GetY())) return false;
    }
    rImage = bitmap.ConvertToImage();
    return rImage.IsOk();
}
