/*
 * Draws a file type's themed icon onto an opaque white ground and turns it into a DIB.
 * DesktopOleFilePictures falls back on that icon when its base class yields no thumbnail, and then
 * sets the size itself from the DIB.
 */
#include "app/frames/OleFileIcons.h"

#include "platform/gdi/bitmap/DeviceBitmap.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

DibBlockPtr MakeTypeIconPicture(const std::string& contentType, int nSize) {
    GtkIconTheme* pTheme = gtk_icon_theme_get_default();
    if (pTheme == nullptr) return nullptr;
    // The conversion may give null for a type the platform does not know; the MIME string is then
    // used as the content type itself.
    gchar* pType = g_content_type_from_mime_type(contentType.c_str());
    GIcon* pIcon = g_content_type_get_icon(pType != nullptr ? pType : contentType.c_str());
    g_free(pType);
    DibBlockPtr pDib;
    GtkIconInfo* pInfo =
        pIcon != nullptr ? gtk_icon_theme_lookup_by_gicon(pTheme, pIcon, nSize, GTK_ICON_LOOKUP_FORCE_SIZE) : nullptr;
    GdkPixbuf* pPixbuf = pInfo != nullptr ? gtk_icon_info_load_icon(pInfo, nullptr) : nullptr;
    if (pPixbuf != nullptr) {
        const int nWidth = gdk_pixbuf_get_width(pPixbuf), nHeight = gdk_pixbuf_get_height(pPixbuf);
        cairo_surface_t* pFlat = cairo_image_surface_create(CAIRO_FORMAT_RGB24, nWidth, nHeight);
        cairo_t* pDC = cairo_create(pFlat);
        // An RGB24 surface keeps no alpha, so the white must be painted first for the icon's
        // transparent pixels to blend into.
        cairo_set_source_rgb(pDC, 1, 1, 1);
        cairo_paint(pDC);
        gdk_cairo_set_source_pixbuf(pDC, pPixbuf, 0, 0);
        cairo_paint(pDC);
        cairo_destroy(pDC);
        // Pending drawing has to reach the surface's memory before its pixels are converted.
        cairo_surface_flush(pFlat);
        if (nWidth > 0 && nHeight > 0) pDib = ConvertBitmapToDib(pFlat, 0, 24, nullptr);
        cairo_surface_destroy(pFlat);
        g_object_unref(pPixbuf);
    }
    if (pInfo != nullptr) g_object_unref(pInfo);
    if (pIcon != nullptr) g_object_unref(pIcon);
    return pDib;
}

DibBlockPtr DesktopOleFilePictures::MakePicture(const std::string& path, const std::string& contentType,
                                                SIZE& rHimetric) {
    // A thumbnail comes with its size already in rHimetric; only the icon needs it worked out from
    // the DIB.
    if (DibBlockPtr pThumbnail = DesktopThumbnailer::MakePicture(path, contentType, rHimetric)) return pThumbnail;
    DibBlockPtr pIcon = MakeTypeIconPicture(contentType, nIconSize);
    if (pIcon != nullptr) rHimetric = HimetricOfDib(*pIcon);
    return pIcon;
}
