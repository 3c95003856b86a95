/*
 * Builds a launch button's bitmap by trying sources in turn: a readable picture file, the icon
 * theme, then the common tool button image. An empty source or an invalid image means "try the
 * next one", so no step reports an error.
 */
#include "app/frames/LaunchButtonImage.h"

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/settings.h>

#include "PathUtils.h"
#include "app/frames/ToolButtonImages.h"
#include "services/toolbars/LaunchItemEditor.h"

// The own-icon flag decides first: without it the result is empty even when iconFile is set. An
// icon file wins over the program's path.
std::string LaunchIconSource(const toolbars::LaunchItem& item) {
    if ((item.flags & toolbars::kLaunchOwnIcon) == 0) return {};
    if (!item.iconFile.empty()) return item.iconFile;
    if ((item.flags & toolbars::kLaunchRunsProgram) != 0)
        return ExtractFirstPath(CString(item.commandLine.c_str())).GetString();
    return {};
}

namespace {

// The picture on the bars' own background, stretched to the button.
wxBitmap OnButton(const wxImage& picture, int nWidth, int nHeight) {
    wxBitmap bitmap(nWidth, nHeight);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_SCROLLBAR)));
    dc.Clear();
    dc.DrawBitmap(wxBitmap(picture.Scale(nWidth, nHeight, wxIMAGE_QUALITY_HIGH)), 0, 0, true);
    // The bitmap must be released from the DC before it is returned, since a bitmap still selected
    // into a memory DC can't be used freely elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The source read as a picture file, else the icon theme's icon of its name
// (a program's); an empty image for neither.
wxImage SourcePicture(const std::string& source, int nWidth, int nHeight) {
    const wxString path = wxString::FromUTF8(source);
    if (wxFileName::FileExists(path) && wxImage::CanRead(path)) {
        // Silences wxWidgets' log messages while loading; a file that fails to load falls through
        // to the theme lookup.
        wxLogNull quiet;
        wxImage picture(path);
        if (picture.IsOk()) return picture;
    }
    // GetName drops folder and extension, so "/usr/bin/editor.sh" looks up "editor".
    const wxString name = wxFileName(path).GetName();
    if (name.empty()) return {};
    const wxBitmap themed = wxArtProvider::GetBitmap(name, wxART_TOOLBAR, wxSize(nWidth, nHeight));
    return themed.IsOk() ? themed.ConvertToImage() : wxImage();
}

}  // namespace

wxBitmap LaunchButtonImage(UINT nCommand, const toolbars::LaunchItem* pItem, int nWidth, int nHeight) {
    if (pItem != nullptr) {
        const std::string source = LaunchIconSource(*pItem);
        if (!source.empty()) {
            const wxImage picture = SourcePicture(source, nWidth, nHeight);
            if (picture.IsOk()) return OnButton(picture, nWidth, nHeight);
        }
    }
    return ToolButtonImage(nCommand, nWidth, nHeight);
}
