// The report's preview picture as the Report Properties dialog edits it:
// the small picture that the template sheet and the open-report dialog
// show, drawn from the report's first page or pasted by the user (a pasted
// picture is kept as it is and never drawn again).
//
// The clipboard carries the picture as a packed device-independent bitmap
// (CF_DIB, and CF_BITMAP, which the program carries the same way). What
// the clipboard holds may come from any program, so a paste checks the
// bytes first and refuses a damaged picture, leaving the one there was.
#pragma once

#include "wintypes.h"

#include <vector>

class IZelClipboard;

struct ReportPreview {
    std::vector<BYTE> packedBitmap;  // empty: no picture
    BOOL custom = FALSE;             // pasted by the user, not drawn from the report

    bool HasPicture() const { return !packedBitmap.empty(); }
};

// Whether the bytes are a picture the report file can keep and read back.
BOOL IsStorablePreviewBitmap(const std::vector<BYTE>& packedBitmap);

// Copy is offered while there is a picture; Paste while the picture is the
// user's own and the clipboard holds a bitmap.
BOOL CanCopyPreview(const ReportPreview& preview);
BOOL CanPastePreview(const ReportPreview& preview, IZelClipboard& clipboard);

// Empties the clipboard and puts the picture on it in both bitmap formats;
// FALSE when there is no picture or the clipboard could not be taken.
BOOL CopyPreview(const ReportPreview& preview, IZelClipboard& clipboard);

enum class PreviewPaste {
    pasted,    // the picture is the clipboard's now
    nothing,   // the clipboard held no bitmap: nothing changed
    damaged,   // the clipboard's bitmap is damaged or too large: nothing changed
};
// Takes the clipboard's device-independent bitmap, else its plain bitmap.
PreviewPaste PastePreview(ReportPreview& preview, IZelClipboard& clipboard);
