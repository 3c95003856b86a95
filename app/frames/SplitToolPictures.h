// The four whole pictures of a tool bar's split button (the filter and the
// drill-through buttons): the command's face left of the split, a drop
// arrow right of it, drawn at rest, with the main part pushed in, with the
// arrow part pushed in, and greyed.
#pragma once

#include <wx/bitmap.h>

struct SplitToolPictures {
    wxBitmap normal;
    wxBitmap mainPressed;
    wxBitmap arrowPressed;
    wxBitmap disabled;
    int nSplit = 0;  // pixels of the main part
};

// The face at the bar's image size; the background is the bar's own.
SplitToolPictures MakeSplitToolPictures(const wxBitmap& face, const wxColour& background);
