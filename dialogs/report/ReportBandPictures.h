// The pictures of the Page page's band list: one picture per kind of band
// row (a page with its header shaded, the report's body, a page with its
// footer shaded) and the check mark drawn in front of a band that is on.
// The program draws them; their order is the band row's kind.
#pragma once

#include <wx/bitmap.h>

#include <vector>

// Pictures of the page header, page footer and report body rows, in that
// order (the row kinds 0, 1 and 2).
std::vector<wxBitmap> ReportBandPictures();
// The mark of a band that is shown.
wxBitmap ReportBandMarker();
