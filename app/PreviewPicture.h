// A report's preview picture: a small packed device-independent bitmap of
// its first page and whether the user supplied it (a custom picture is never
// rendered again). The preview stream holds it as:
//   current form (header version 0 or from 15360): 8 reserved bytes, the
//     custom flag, the width and the height (32-bit each);
//   older form (versions 1 to 15359): five 16-bit values (two ignored, the
//     custom flag, the width, the height);
// then, in both, the picture's byte count N (32-bit, 0: none) and N bytes of
// packed bitmap. A count beyond the stream or a bitmap that does not check
// gives no picture.
#pragma once

#include "CFile.h"
#include "wintypes.h"

#include <functional>
#include <vector>

class CDC;

constexpr WORD REPORT_BUILD_PREVIEW_32 = 15360;
// The largest picture a render makes.
constexpr int PREVIEW_MAX_WIDTH = 108;
constexpr int PREVIEW_MAX_HEIGHT = 119;

class PreviewPicture {
public:
    BOOL HasBitmap() const { return !m_dib.empty(); }
    const std::vector<BYTE>& GetPackedBitmap() const { return m_dib; }
    // FALSE (and no picture) for bytes that are no packed bitmap.
    BOOL FromPackedBitmap(const BYTE* pBytes, size_t nBytes);
    void Copy(const PreviewPicture& other) { *this = other; }
    void Clear() { m_dib.clear(), m_nWidth = m_nHeight = 0; }

    LONG GetWidth() const { return m_nWidth; }
    LONG GetHeight() const { return m_nHeight; }
    BOOL IsCustom() const { return m_nCustom != 0; }
    void SetCustom(BOOL bCustom) { m_nCustom = bCustom ? 1 : 0; }

private:
    std::vector<BYTE> m_dib;
    LONG m_nWidth = 0;
    LONG m_nHeight = 0;
    int m_nCustom = 0;
};

// Writes the current form; nothing at all without a bitmap.
void WritePreviewPicture(CFile& file, const PreviewPicture& picture);
// Reads the form the header version chooses; FALSE leaves no picture. File
// exceptions pass on.
BOOL ReadPreviewPicture(CFile& file, WORD wHeaderVersion, PreviewPicture& picture);

// The geometry of a render: a page of nPageWidth by nPageHeight report units
// (tenths of a millimetre) on a device of the given pixels per centimetre.
struct PreviewGeometry {
    int nScale = 0;
    int nViewportX = 0;  // pixels per 100 units
    int nViewportY = 0;
    int nWidth = 0;      // the picture in pixels
    int nHeight = 0;
};
PreviewGeometry ComputePreviewGeometry(int nPageWidth, int nPageHeight, int nPixelsPerCmX, int nPixelsPerCmY);

// Renders a page into the picture (nothing for a custom one): the page is
// filled with the window colour and drawn by draw in report units, its
// origin moved by the left and top margins. FALSE when the page is empty.
using PreviewPageDraw = std::function<void(CDC& dc)>;
BOOL RenderPreviewPicture(PreviewPicture& picture, int nPageWidth, int nPageHeight, int nLeftMargin, int nTopMargin,
                          int nPixelsPerCmX, int nPixelsPerCmY, const PreviewPageDraw& draw);
