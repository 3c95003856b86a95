// The preview picture: its two stored forms and its render.
#include "PreviewPicture.h"

#include "Exceptions.h"
#include "GdiDC.h"
#include "GdiDefs.h"
#include "GdiObjects.h"
#include "platform/gdi/bitmap/DeviceBitmap.h"
#include "platform/gdi/bitmap/DibBlock.h"
#include "platform/gdi/bitmap/DibBytes.h"

using namespace dibbytes;

#include <algorithm>

namespace {

// The window background colour the page is drawn on.
constexpr COLORREF PREVIEW_BACKGROUND = 0x00FFFFFF;

// A short read becomes an end-of-file exception, so callers never work on a partly filled buffer.
void ReadExactly(CFile& file, void* p, UINT n) {
    if (file.Read(p, n) != n) AfxThrowFileException(CFileException::endOfFile);
}

}  // namespace

// The bytes are checked as a whole before they are copied, since the width and height are then
// read at fixed offsets. The custom flag is not touched; callers set it after a successful call.
BOOL PreviewPicture::FromPackedBitmap(const BYTE* pBytes, size_t nBytes) {
    DibLayout layout;
    if (pBytes == nullptr || CheckDib(pBytes, nBytes, &layout) != DibCheck::ok) {
        Clear();
        return FALSE;
    }
    m_dib.assign(pBytes, pBytes + nBytes);
    m_nWidth = I32(pBytes + 4);
    const LONG nHeight = I32(pBytes + 8);
    // A negative height marks a bitmap stored from the top row down; only its size is kept here.
    m_nHeight = nHeight < 0 ? -nHeight : nHeight;
    return TRUE;
}

void WritePreviewPicture(CFile& file, const PreviewPicture& picture) {
    if (!picture.HasBitmap()) return;
    // The first 8 bytes stay zero as the reserved part. The byte count at offset 20 belongs to
    // this block, while the reader takes it separately after a 20-byte head.
    BYTE head[24] = {};
    PutU32(head + 8, picture.IsCustom() ? 1 : 0);
    PutU32(head + 12, static_cast<DWORD>(picture.GetWidth()));
    PutU32(head + 16, static_cast<DWORD>(picture.GetHeight()));
    PutU32(head + 20, static_cast<DWORD>(picture.GetPackedBitmap().size()));
    file.Write(head, sizeof head);
    file.Write(picture.GetPackedBitmap().data(), static_cast<UINT>(picture.GetPackedBitmap().size()));
}

BOOL ReadPreviewPicture(CFile& file, WORD wHeaderVersion, PreviewPicture& picture) {
    picture.Clear();
    int nCustom = 0;
    if (wHeaderVersion == 0 || wHeaderVersion >= REPORT_BUILD_PREVIEW_32) {
        BYTE head[20];
        ReadExactly(file, head, sizeof head);
        // The stored width and height are passed over; FromPackedBitmap takes them from the bitmap
        // itself.
        nCustom = static_cast<int>(I32(head + 8));
    } else {
        BYTE head[10];
        ReadExactly(file, head, sizeof head);
        // The older form has its flag as the third 16-bit value, at offset 4.
        nCustom = static_cast<SHORT>(U16(head + 4));
    }
    BYTE count[4];
    ReadExactly(file, count, sizeof count);
    const ULONGLONG nBytes = U32(count);
    // The count is bounded by what the stream still holds.
    const ULONGLONG nLeft = file.GetLength() - file.GetPosition();
    // Checked before the buffer is allocated, so a damaged count cannot ask for more memory than
    // the stream could fill.
    if (nBytes == 0 || nBytes > nLeft || nBytes > kDibMaxBlockBytes) return FALSE;
    std::vector<BYTE> bytes(static_cast<size_t>(nBytes));
    ReadExactly(file, bytes.data(), static_cast<UINT>(nBytes));
    if (!picture.FromPackedBitmap(bytes.data(), bytes.size())) return FALSE;
    picture.SetCustom(nCustom != 0);
    return TRUE;
}

// Picks the one scale at which both sides fit, and rounds down at each step so that the picture
// never passes 108 by 119 pixels. For a page of 2100 by 2970 at 38 pixels per centimetre the
// scales are 13 and 10; 10 is taken, both viewports become 380 / 100 = 3, and the picture is 63 by
// 89. A page too large for a scale of 1 ends with a size of 0.
PreviewGeometry ComputePreviewGeometry(int nPageWidth, int nPageHeight, int nPixelsPerCmX, int nPixelsPerCmY) {
    PreviewGeometry g;
    if (nPageWidth <= 0 || nPageHeight <= 0 || nPixelsPerCmX <= 0 || nPixelsPerCmY <= 0) return g;
    const long long nScaleX = 1080000LL / (static_cast<long long>(nPixelsPerCmX) * nPageWidth);
    const long long nScaleY = 1190000LL / (static_cast<long long>(nPixelsPerCmY) * nPageHeight);
    g.nScale = static_cast<int>(std::min(nScaleX, nScaleY));
    g.nViewportX = nPixelsPerCmX * g.nScale / 100;
    g.nViewportY = nPixelsPerCmY * g.nScale / 100;
    g.nWidth = static_cast<int>(static_cast<long long>(nPageWidth) * g.nViewportX / 100);
    g.nHeight = static_cast<int>(static_cast<long long>(nPageHeight) * g.nViewportY / 100);
    return g;
}

BOOL RenderPreviewPicture(PreviewPicture& picture, int nPageWidth, int nPageHeight, int nLeftMargin, int nTopMargin,
                          int nPixelsPerCmX, int nPixelsPerCmY, const PreviewPageDraw& draw) {
    if (picture.IsCustom()) return picture.HasBitmap();
    const PreviewGeometry g = ComputePreviewGeometry(nPageWidth, nPageHeight, nPixelsPerCmX, nPixelsPerCmY);
    // Catches bad page or device sizes, which leave the geometry at zero, and pages whose size
    // rounded down to nothing.
    if (g.nWidth < 1 || g.nHeight < 1) return FALSE;
    std::unique_ptr<CDC> pDC = CDC::CreateImage(g.nWidth, g.nHeight);
    if (!pDC) return FALSE;
    // Filled before the mapping is set, because this rectangle is in pixels.
    pDC->FillRect(RECT{0, 0, g.nWidth, g.nHeight}, CBrush(PREVIEW_BACKGROUND));
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(100, 100);
    pDC->SetViewportExt(g.nViewportX, g.nViewportY);
    // The negative origin moves the drawing right and down by the margins: at a viewport of 3, a
    // left margin of 200 units shifts it 6 pixels.
    pDC->SetWindowOrg(-nLeftMargin, -nTopMargin);
    // Without a draw function the picture is an empty page in the background colour.
    if (draw) draw(*pDC);
    DibBlockPtr pDib = ConvertBitmapToDib(pDC->GetSurface(), 0, 24, nullptr);
    if (!pDib) return FALSE;
    const BOOL bCustom = picture.IsCustom();
    if (!picture.FromPackedBitmap(pDib->GetData(), pDib->GetSize())) return FALSE;
    picture.SetCustom(bCustom);
    return TRUE;
}
