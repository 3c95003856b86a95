#include "output/html/HtmlButtons.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kSide = 15;
// Palette indices: the ground, an enabled arrow, a disabled arrow, the lit
// edge.
constexpr BYTE kGround = 0;
constexpr BYTE kArrow = 1;
constexpr BYTE kDisabledArrow = 2;
constexpr BYTE kLitEdge = 3;
constexpr BYTE kPalette[4][3] = {{0xC0, 0xC0, 0xC0}, {0x00, 0x00, 0x00}, {0x80, 0x80, 0x80}, {0xFF, 0xFF, 0xFF}};

// Whether (x, y) lies in the arrow that points up, in a square of kSide.
bool InUpArrow(int x, int y) { return y >= 4 && y <= 10 && std::abs(x - 7) <= y - 4; }

BYTE PixelOf(HtmlButton button, bool bEnabled, int x, int y) {
    if (x == 0 || y == 0) return kLitEdge;
    bool bArrow = false;
    switch (button) {
    case HtmlButton::Up: bArrow = InUpArrow(x, y); break;
    case HtmlButton::Down: bArrow = InUpArrow(x, kSide - 1 - y); break;
    case HtmlButton::Left: bArrow = InUpArrow(y, x); break;
    case HtmlButton::Right: bArrow = InUpArrow(y, kSide - 1 - x); break;
    }
    if (!bArrow) return kGround;
    return bEnabled ? kArrow : kDisabledArrow;
}

// Codes of three bits, packed from the low bit up, in sub-blocks of at most
// 255 bytes.
class CodeWriter {
public:
    void Put(unsigned nCode) {
        m_nBits |= nCode << m_nCount;
        m_nCount += 3;
        while (m_nCount >= 8) {
            m_bytes.push_back(static_cast<BYTE>(m_nBits & 0xFF));
            m_nBits >>= 8;
            m_nCount -= 8;
        }
    }
    void AppendBlocksTo(std::vector<BYTE>& out) {
        if (m_nCount > 0) m_bytes.push_back(static_cast<BYTE>(m_nBits & 0xFF));
        for (size_t i = 0; i < m_bytes.size(); i += 255) {
            const size_t n = std::min<size_t>(255, m_bytes.size() - i);
            out.push_back(static_cast<BYTE>(n));
            out.insert(out.end(), m_bytes.begin() + static_cast<long>(i), m_bytes.begin() + static_cast<long>(i + n));
        }
        out.push_back(0);
    }

private:
    std::vector<BYTE> m_bytes;
    unsigned m_nBits = 0;
    int m_nCount = 0;
};

void PutWord(std::vector<BYTE>& out, unsigned n) {
    out.push_back(static_cast<BYTE>(n & 0xFF));
    out.push_back(static_cast<BYTE>(n >> 8));
}

}  // namespace

const std::array<HtmlButtonImage, 8>& HtmlButtonImages() {
    static const std::array<HtmlButtonImage, 8> images = {{
        {HtmlButton::Left, true, "tv47lf.gif"},
        {HtmlButton::Right, true, "tv47rg.gif"},
        {HtmlButton::Up, true, "tv47up.gif"},
        {HtmlButton::Down, true, "tv47dn.gif"},
        {HtmlButton::Left, false, "tv47lfd.gif"},
        {HtmlButton::Right, false, "tv47rgd.gif"},
        {HtmlButton::Up, false, "tv47upd.gif"},
        {HtmlButton::Down, false, "tv47dnd.gif"},
    }};
    return images;
}

std::string_view HtmlButtonFileName(HtmlButton button, bool bEnabled) {
    for (const HtmlButtonImage& image : HtmlButtonImages())
        if (image.button == button && image.bEnabled == bEnabled) return image.fileName;
    return {};
}

std::vector<BYTE> MakeHtmlButtonGif(HtmlButton button, bool bEnabled) {
    std::vector<BYTE> out = {'G', 'I', 'F', '8', '9', 'a'};
    PutWord(out, kSide);
    PutWord(out, kSide);
    out.push_back(0x91);  // a global table of 4 colours, 2 bits of colour resolution
    out.push_back(kGround);
    out.push_back(0);
    for (const auto& colour : kPalette) out.insert(out.end(), colour, colour + 3);
    out.push_back(0x2C);  // the image: at (0, 0), the whole square, no local table
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, kSide);
    PutWord(out, kSide);
    out.push_back(0);
    // The pixels as literal codes, a clear code before every two of them so
    // that the code table never grows past three-bit codes.
    constexpr unsigned kClear = 4;
    constexpr unsigned kEnd = 5;
    out.push_back(2);
    CodeWriter codes;
    int nSinceClear = 2;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            if (nSinceClear == 2) {
                codes.Put(kClear);
                nSinceClear = 0;
            }
            codes.Put(PixelOf(button, bEnabled, x, y));
            ++nSinceClear;
        }
    codes.Put(kEnd);
    codes.AppendBlocksTo(out);
    out.push_back(0x3B);
    return out;
}
