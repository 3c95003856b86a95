#include "WxPaintBridge.h"

#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "GdiDC.h"

std::unique_ptr<CDC> ZelAttachWindowDC(wxDC& dc) {
    wxGraphicsContext* pContext = dc.GetGraphicsContext();
    if (pContext == nullptr) return nullptr;
    auto* cr = static_cast<cairo_t*>(pContext->GetNativeContext());
    if (cr == nullptr) return nullptr;
    const wxSize size = dc.GetSize();
    return CDC::Attach(cr, size.GetWidth(), size.GetHeight());
}

namespace {

int ShiftOf(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

bool ZelCaptureWindow(wxWindow& window, wxImage& rImage) {
    // Neither a window's own context nor the toolkit's screen context can
    // be read back fresh on GTK 3: the X server's screen is read directly.
    const wxRect rect = window.GetScreenRect();
    if (rect.IsEmpty()) return false;
    // What the window drew may still wait in its own connection's buffer,
    // or in the server's queue for it, which a read on another connection
    // does not wait for (on a loaded machine it is seen half drawn): the
    // window's connection is synced first.
    if (GtkWidget* pWidget = window.GetHandle()) {
        GdkDisplay* pOwn = gtk_widget_get_display(pWidget);
        if (pOwn != nullptr && GDK_IS_X11_DISPLAY(pOwn)) XSync(GDK_DISPLAY_XDISPLAY(pOwn), False);
    }
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr) return false;
    XImage* pImage = XGetImage(pDisplay, DefaultRootWindow(pDisplay), rect.GetX(), rect.GetY(),
                               static_cast<unsigned>(rect.GetWidth()), static_cast<unsigned>(rect.GetHeight()), AllPlanes,
                               ZPixmap);
    bool bRead = pImage != nullptr;
    if (bRead) {
        rImage.Create(rect.GetWidth(), rect.GetHeight(), false);
        const int rs = ShiftOf(pImage->red_mask), gs = ShiftOf(pImage->green_mask), bs = ShiftOf(pImage->blue_mask);
        for (int y = 0; y < rect.GetHeight(); ++y)
            for (int x = 0; x < rect.GetWidth(); ++x) {
                const unsigned long pixel = XGetPixel(pImage, x, y);
                rImage.SetRGB(x, y, static_cast<unsigned char>((pixel & pImage->red_mask) >> rs),
                              static_cast<unsigned char>((pixel & pImage->green_mask) >> gs),
                              static_cast<unsigned char>((pixel & pImage->blue_mask) >> bs));
            }
        XDestroyImage(pImage);
    }
    XCloseDisplay(pDisplay);
    return bRead && rImage.IsOk();
}
