/*
 * Checks preview pictures and moves them between a report and the clipboard as packed bitmap
 * bytes. Copying offers the same bytes under two formats; pasting takes the first format it can
 * read and tests the bytes before storing them. The preview changes only after that test, so the
 * other outcomes leave its picture and custom flag alone.
 */
#include "dialogs/report/model/ReportPreview.h"

#include "ClipboardData.h"
#include "ClipboardFormats.h"
#include "ZelClipboard.h"
#include "platform/gdi/bitmap/DibBlock.h"

BOOL IsStorablePreviewBitmap(const std::vector<BYTE>& packedBitmap) {
    // The report file's reader refuses a picture above the block limit: a
    // larger one would be saved and then lost at the next opening.
    if (packedBitmap.empty() || packedBitmap.size() > kDibMaxBlockBytes) return FALSE;
    return CheckDib(packedBitmap.data(), packedBitmap.size()) == DibCheck::ok ? TRUE : FALSE;
}

BOOL CanCopyPreview(const ReportPreview& preview) { return preview.HasPicture() ? TRUE : FALSE; }

BOOL CanPastePreview(const ReportPreview& preview, IZelClipboard& clipboard) {
    // This governs the offer alone: PastePreview does not test the flag but sets it.
    if (!preview.custom) return FALSE;
    return clipboard.IsFormatAvailable(CF_DIB) || clipboard.IsFormatAvailable(CF_BITMAP) ? TRUE : FALSE;
}

BOOL CopyPreview(const ReportPreview& preview, IZelClipboard& clipboard) {
    if (!preview.HasPicture()) return FALSE;
    ClipboardData data;
    data.Set(CF_DIB, preview.packedBitmap);
    data.Set(CF_BITMAP, preview.packedBitmap);
    return clipboard.Put(data);
}

PreviewPaste PastePreview(ReportPreview& preview, IZelClipboard& clipboard) {
    for (UINT nFormat : {CF_DIB, CF_BITMAP}) {
        if (!clipboard.IsFormatAvailable(nFormat)) continue;
        ClipboardData::Bytes bytes;
        // A failed read moves on to the next format, while bytes that fail the check below end the
        // paste at once.
        if (!clipboard.Take(nFormat, bytes)) continue;
        if (!IsStorablePreviewBitmap(bytes)) return PreviewPaste::damaged;
        preview.packedBitmap = std::move(bytes);
        preview.custom = TRUE;
        return PreviewPaste::pasted;
    }
    return PreviewPaste::nothing;
}
