/*
 * Plays a 16-bit Windows metafile onto a CDC, fitted to a target rectangle. A Player reads the
 * headers, then walks the records in order; each goes as Params to Record, which changes the
 * drawing state, fills or frees a slot of the object table, or draws. With a null DC the same walk
 * only checks the bytes, and PlayWindowsMetafile makes that pass first, so a file it refuses
 * leaves the DC untouched. Points go through Map with the window origin and extent then in force,
 * while pen widths and font sizes stay in metafile units in the state until something is drawn
 * with them.
 */
#include "WindowsMetafile.h"

#include "GdiObjects.h"
#include "bitmap/DibBlock.h"

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <variant>

namespace {

// Opens the optional 22-byte header that carries the picture's bounds; a file without it starts at
// the standard header.
constexpr DWORD kPlaceableKey = 0x9AC6CDD7u;
// Bounds that no picture a server caches comes near; they keep a damaged
// file from asking for unbounded work.
constexpr size_t kMostRecords = 1000000;
// Caps both the size taken from the header and the later growth in AddObject.
constexpr WORD kMostObjects = 4096;
// Each saved level is a whole State with its pen, brush and font, so the depth is capped too.
constexpr int kMostSavedStates = 64;
constexpr int kEllipseSegments = 64;

// The function word of each record, by which Record picks its case. Values not listed here are
// passed over, not refused.
enum Function : WORD {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kSetBkMode = 0x0102,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetTextAlign = 0x012E,
    kRestoreDc = 0x0127,
    kSelectObject = 0x012D,
    kDeleteObject = 0x01F0,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePen = 0x02FA,
    kCreateFont = 0x02FB,
    kCreateBrush = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kRoundRect = 0x061C,
    kExtTextOut = 0x0A32,
    kDibStretchBlt = 0x0B41,
    kStretchDib = 0x0F43,
    // Records that make objects this player does not draw with; each takes
    // a place in the object table all the same.
    kCreatePalette = 0x00F7,
    kDibCreatePatternBrush = 0x0142,
    kCreatePatternBrush = 0x01F9,
    kCreateRegion = 0x06FF,
};

// The alignment values share bits: kTaCenter (6) contains kTaRight (2) and kTaBaseline (24)
// contains kTaBottom (8). The wider value has to be compared whole and tested first, or centred
// text would be taken for right-aligned.
constexpr WORD kTaUpdateCp = 1;
constexpr WORD kTaRight = 2;
constexpr WORD kTaCenter = 6;
constexpr WORD kTaBottom = 8;
constexpr WORD kTaBaseline = 24;
constexpr WORD kEtoOpaque = 2;
constexpr WORD kEtoClipped = 4;

// One record's parameters, read as little-endian words with bounds checks.
class Params {
public:
    // Borrows the bytes; they stay in the vector the Player reads.
    Params(const BYTE* p, size_t n) : m_p(p), m_n(n) {}
    size_t Size() const { return m_n; }
    // The order of the two tests matters: with at beyond m_n the unsigned subtraction would wrap
    // to a huge number and let the read through.
    bool Has(size_t nBytes, size_t at = 0) const { return at <= m_n && nBytes <= m_n - at; }
    // The index counts 16-bit words from the record's first parameter, and the value is signed; a
    // read past the end gives nullopt.
    std::optional<SHORT> Short(size_t nIndex) const {
        if (!Has(2, nIndex * 2)) return std::nullopt;
        return static_cast<SHORT>(m_p[nIndex * 2] | m_p[nIndex * 2 + 1] << 8);
    }
    // The index counts words here as well, not double words: Dword(3) reads bytes 6 to 9, since a
    // colour may start at an odd word.
    std::optional<DWORD> Dword(size_t nIndex) const {
        if (!Has(4, nIndex * 2)) return std::nullopt;
        const BYTE* q = m_p + nIndex * 2;
        return static_cast<DWORD>(q[0]) | static_cast<DWORD>(q[1]) << 8 | static_cast<DWORD>(q[2]) << 16 |
               static_cast<DWORD>(q[3]) << 24;
    }
    // Unlike Short and Dword this checks nothing: the caller asks Has first.
    const BYTE* At(size_t nByte) const { return m_p + nByte; }

private:
    const BYTE* m_p;
    size_t m_n;
};

// Word and the free Dword check no bounds; ReadHeaders and Run compare the remaining size before
// they call them.
WORD Word(const BYTE* p) { return static_cast<WORD>(p[0] | p[1] << 8); }
DWORD Dword(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

// Text of the metafile's code page (the Western one: the pictures servers
// cache name no other) as UTF-8.
std::string TextFromMetafile(const BYTE* p, size_t n) {
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1252");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // Without a converter ASCII is kept and each other byte becomes one question mark, so the
        // text keeps its length.
        for (size_t i = 0; i < n; ++i) out += p[i] < 0x80 ? static_cast<char>(p[i]) : '?';
        return out;
    }
    std::string in(reinterpret_cast<const char*>(p), n);
    // A character of this code page takes at most three bytes in UTF-8, so four per byte leave the
    // output room and a conversion error can only come from the input.
    out.resize(n * 4 + 4);
    char* pIn = in.data();
    size_t nIn = in.size();
    char* pOut = out.data();
    size_t nOut = out.size();
    while (nIn > 0) {
        // On an error iconv has already moved the pointers past what it converted, so pIn stands
        // at the offending byte and the loop resumes behind it.
        if (iconv(cd, &pIn, &nIn, &pOut, &nOut) == static_cast<size_t>(-1)) {
            // A byte the code page leaves undefined.
            ++pIn;
            --nIn;
            if (nOut > 0) {
                *pOut++ = '?';
                --nOut;
            }
        }
    }
    // nOut is the room left over. Three ASCII letters get 16 bytes, leave 13 and keep 3.
    out.resize(out.size() - nOut);
    iconv_close(cd);
    return out;
}

struct PenObject {
    CPen pen;
};
struct BrushObject {
    CBrush brush;
};
struct FontObject {
    LOGFONT logFont;
};
// Keeps the place of an object that is not drawn with, so that the numbers of the objects after it
// still match. Selecting it succeeds and changes nothing.
struct OtherObject {};
using MetaObject = std::variant<PenObject, BrushObject, FontObject, OtherObject>;

// One pass over one metafile. Position, state and object table are used up by Run, so each pass
// takes a new Player.
class Player {
public:
    Player(const std::vector<BYTE>& bytes, CDC* pDC, const RECT& target) : m_bytes(bytes), m_pDC(pDC), m_target(target) {}

    // False comes with a reason in pWhy, if given; true only once the end record is reached. Bytes
    // after that record are not looked at.
    bool Run(std::string* pWhy) {
        if (!ReadHeaders()) return Fail(pWhy, "not a metafile");
        size_t nRecords = 0;
        while (true) {
            if (++nRecords > kMostRecords) return Fail(pWhy, "too many records");
            if (m_bytes.size() - m_pos < 6) return Fail(pWhy, "the records end without the end record");
            const DWORD dwWords = Dword(&m_bytes[m_pos]);
            const WORD wFunction = Word(&m_bytes[m_pos + 4]);
            // The size is in words and includes the record's own 3-word header, so a smaller one
            // could not move the walk on. Halving the remaining bytes, rather than doubling
            // dwWords, keeps a huge size from wrapping in 32 bits: 0x80000001 doubled would pass
            // as 2.
            if (dwWords < 3 || dwWords > (m_bytes.size() - m_pos) / 2) return Fail(pWhy, "a record runs past the end");
            const Params params(&m_bytes[m_pos + 6], static_cast<size_t>(dwWords) * 2 - 6);
            // The position moves on before the record is played, so Record can neither stall nor
            // redirect the walk.
            m_pos += static_cast<size_t>(dwWords) * 2;
            if (wFunction == kEof) return true;
            if (!Record(wFunction, params)) return Fail(pWhy, "a damaged record");
        }
    }

private:
    // What a save record stores and a restore brings back, as one copy. The object table stays
    // outside it, so objects made after a save survive the restore.
    struct State {
        POINT windowOrg{0, 0};
        // Zero on an axis means no extent is known, and that axis is then drawn unscaled.
        SIZE windowExt{0, 0};
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        WORD textAlign = 0;
        // Already in the DC's coordinates: it was mapped when stored, so a later change of the
        // window does not move it.
        POINT position{0, 0};
        CPen pen{PS_SOLID, 0, RGB(0, 0, 0)};
        CBrush brush{RGB(255, 255, 255)};
        LOGFONT font{};
        // Until a font is selected Text leaves the DC's own font in place.
        bool bFont = false;
    };

    static bool Fail(std::string* pWhy, const char* lpszWhy) {
        if (pWhy != nullptr) *pWhy = lpszWhy;
        return false;
    }

    // Leaves m_pos at the first record. Sizes written in the headers are not relied on; the limits
    // come from the number of bytes present.
    bool ReadHeaders() {
        if (m_bytes.size() >= 22 && Dword(m_bytes.data()) == kPlaceableKey) {
            const auto box = [&](size_t at) { return static_cast<SHORT>(Word(&m_bytes[at])); };
            const SHORT left = box(6), top = box(8), right = box(10), bottom = box(12);
            // The bounds serve as the first window, which window records may replace. Their edges
            // are signed words, so the differences are taken as int and cannot overflow.
            m_state.windowOrg = POINT{left, top};
            m_state.windowExt = SIZE{right - left, bottom - top};
            m_pos = 22;
        }
        if (m_bytes.size() - m_pos < 18) return false;
        const WORD wType = Word(&m_bytes[m_pos]);
        const WORD wHeaderWords = Word(&m_bytes[m_pos + 2]);
        // Nine words are the 18 bytes skipped below; types 1 and 2 are the memory and the disk
        // form.
        if ((wType != 1 && wType != 2) || wHeaderWords != 9) return false;
        // The slots start empty and are filled by the create records.
        m_objects.resize(std::min<WORD>(Word(&m_bytes[m_pos + 10]), kMostObjects));
        m_pos += 18;
        return true;
    }

    // Metafile coordinates to the DC's logical ones.
    double ScaleX() const {
        // A target 200 wide and an extent of 2000 give 0.1. A negative extent gives a negative
        // scale and mirrors the axis, which is why the drawing code sorts mapped corners. The
        // factor 1.0 is left for a target of no width, where the division would be 0 by 0.
        const double ext = m_state.windowExt.cx != 0 ? m_state.windowExt.cx : (m_target.right - m_target.left);
        return ext != 0 ? (m_target.right - m_target.left) / ext : 1.0;
    }
    double ScaleY() const {
        const double ext = m_state.windowExt.cy != 0 ? m_state.windowExt.cy : (m_target.bottom - m_target.top);
        return ext != 0 ? (m_target.bottom - m_target.top) / ext : 1.0;
    }
    // Subtracts the origin before scaling and adds the target's corner after. With origin 100,
    // scale 0.1 and a target starting at 20, x = 600 becomes 20 + 50 = 70.
    POINT Map(int x, int y) const {
        return POINT{m_target.left + static_cast<LONG>(std::lround((x - m_state.windowOrg.x) * ScaleX())),
                     m_target.top + static_cast<LONG>(std::lround((y - m_state.windowOrg.y) * ScaleY()))};
    }
    // For sizes, not positions: the sign is dropped, so a mirrored axis or a negative font height
    // still gives a length.
    int MapLength(int n, double scale) const { return static_cast<int>(std::lround(std::abs(n * scale))); }

    // Selects the state's pen (its width scaled) and brush on the DC for a
    // shape; both stay alive while the picture plays.
    void PrepareShape() {
        // One width has to serve both axes, and it takes the horizontal scale: 30 at 0.1 becomes
        // 3. The state's pen keeps its own width, so repeated drawing does not shrink it further.
        m_drawPen = CPen(m_state.pen.GetStyle(), MapLength(m_state.pen.GetWidth(), ScaleX()), m_state.pen.GetColor());
        m_pDC->SelectObject(&m_drawPen);
        m_pDC->SelectObject(&m_state.brush);
        m_pDC->SetBkMode(m_state.bkMode);
        m_pDC->SetBkColor(m_state.bkColor);
        m_pDC->SetTextColor(m_state.textColor);
    }

    // Takes the lowest free slot, because create records carry no number and later records count
    // on this order. With pens in slots 0 and 1, deleting 0 puts the next object into 0.
    bool AddObject(MetaObject object) {
        for (auto& slot : m_objects)
            if (!slot) {
                slot = std::move(object);
                return true;
            }
        // More objects than the header promised: the table grows, bounded.
        if (m_objects.size() >= kMostObjects) return false;
        m_objects.emplace_back(std::move(object));
        return true;
    }

    // nFirst counts words and each point is two of them, x before y. The one size check covers
    // every point, so the dereferences below have values; on failure the output is left as it was.
    bool Points(const Params& p, size_t nFirst, size_t nCount, std::vector<POINT>& out) const {
        if (!p.Has(nCount * 4, nFirst * 2)) return false;
        out.clear();
        for (size_t i = 0; i < nCount; ++i) out.push_back(Map(*p.Short(nFirst + 2 * i), *p.Short(nFirst + 2 * i + 1)));
        return true;
    }

    void Text(int x, int y, const BYTE* pText, size_t nLength) {
        if (m_pDC == nullptr) return;
        std::unique_ptr<CFont> pFont;
        if (m_state.bFont) {
            // Scales a copy, so the state keeps the metafile's units for the next text.
            LOGFONT lf = m_state.font;
            // No glyph larger than twice the picture: a damaged height
            // would otherwise ask the font machinery for huge glyphs.
            const int nMostHeight = std::max(1, 2 * std::abs(static_cast<int>(m_target.bottom - m_target.top)));
            // These limits need the target's size only, so they hold whatever window the metafile
            // sets.
            const int nMostWidth = std::max(1, 2 * std::abs(static_cast<int>(m_target.right - m_target.left)));
            // MapLength drops the sign and the minus sets it anew. In a picture 100 high at scale
            // 0.1, a height of 240 becomes -24 and one of 5000 is held to -200. The lower bound
            // keeps a tiny font from rounding to 0, which GDI reads as a default height.
            lf.lfHeight = -std::clamp(MapLength(lf.lfHeight, ScaleY()), 1, nMostHeight);
            // Has no lower bound on purpose of the value 0, which in a LOGFONT leaves the width to
            // the font.
            lf.lfWidth = std::min(MapLength(lf.lfWidth, ScaleX()), nMostWidth);
            pFont = std::make_unique<CFont>(lf);
            m_pDC->SelectObject(pFont.get());
        }
        m_pDC->SetTextColor(m_state.textColor);
        m_pDC->SetBkColor(m_state.bkColor);
        m_pDC->SetBkMode(m_state.bkMode);
        const std::string text = TextFromMetafile(pText, nLength);
        // With kTaUpdateCp the record's own x and y are ignored and the text starts at the current
        // position.
        POINT at = (m_state.textAlign & kTaUpdateCp) ? m_state.position : Map(x, y);
        // Measured after the font is selected, since the shifts below depend on it. They turn the
        // reference point into the top left corner that TextOut is given.
        const CSize size = m_pDC->GetTextExtent(text);
        if ((m_state.textAlign & kTaBaseline) == kTaBaseline) {
            TEXTMETRIC tm{};
            m_pDC->GetTextMetrics(&tm);
            at.y -= tm.tmAscent;
        } else if (m_state.textAlign & kTaBottom) {
            at.y -= size.cy;
        }
        if ((m_state.textAlign & kTaCenter) == kTaCenter)
            at.x -= size.cx / 2;
        else if (m_state.textAlign & kTaRight)
            at.x -= size.cx;
        m_pDC->TextOut(at.x, at.y, text);
        if (m_state.textAlign & kTaUpdateCp) m_state.position.x += size.cx;
        // pFont dies on return, so it is taken off the DC first.
        m_pDC->SelectObject(static_cast<const CFont*>(nullptr));
    }

    bool Dib(const Params& p, size_t nFirstShort, int xSrc, int ySrc, int nSrcW, int nSrcH, int xDst, int yDst, int nDstW,
             int nDstH) {
        // Word index to bytes; the bitmap runs from there to the end of the record.
        const size_t nAt = nFirstShort * 2;
        if (!p.Has(40, nAt)) return false;
        DibBlock dib(std::vector<BYTE>(p.At(nAt), p.At(p.Size())));
        // Comes before the test for a DC, so the checking pass turns down a bad bitmap too.
        if (CheckDib(dib) != DibCheck::ok) return false;
        if (m_pDC == nullptr) return true;
        // Maps both corners instead of a corner and a size, so bitmaps that share an edge in the
        // metafile share it after rounding.
        const POINT a = Map(xDst, yDst), b = Map(xDst + nDstW, yDst + nDstH);
        m_pDC->StretchDIBits(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y), xSrc, ySrc,
                             nSrcW, nSrcH, dib);
        return true;
    }

    // False means a damaged record and ends the play; a record that is merely not drawn answers
    // true. Parameters are read and checked before the DC is tested, so both passes judge them
    // alike. Most records store their parameters last argument first, hence y before x and bottom
    // before left.
    bool Record(WORD wFunction, const Params& p) {
        std::vector<POINT> points;
        switch (wFunction) {
            case kSaveDc:
                // The 65th nested save ends the play as damage.
                if (m_saved.size() >= kMostSavedStates) return false;
                m_saved.push_back(m_state);
                return true;
            case kRestoreDc: {
                // -1 goes back one level; a count beyond the saved ones is refused.
                const auto n = p.Short(0);
                if (!n) return false;
                const size_t back = *n < 0 ? static_cast<size_t>(-*n) : 1;
                // The state stays as it is and the play goes on; only a record without its count
                // is damage.
                if (back == 0 || back > m_saved.size()) return true;
                // Going back two with three saved takes the second and drops it with the third,
                // leaving one.
                m_state = m_saved[m_saved.size() - back];
                m_saved.resize(m_saved.size() - back);
                return true;
            }
            case kSetBkMode: {
                const auto n = p.Short(0);
                if (!n) return false;
                // Any value but TRANSPARENT counts as opaque.
                m_state.bkMode = *n == TRANSPARENT ? TRANSPARENT : OPAQUE;
                return true;
            }
            case kSetBkColor:
            case kSetTextColor: {
                // The high byte of a COLORREF is no part of the colour and is masked off.
                const auto c = p.Dword(0);
                if (!c) return false;
                (wFunction == kSetBkColor ? m_state.bkColor : m_state.textColor) = *c & 0xFFFFFFu;
                return true;
            }
            case kSetTextAlign: {
                const auto n = p.Short(0);
                if (!n) return false;
                m_state.textAlign = static_cast<WORD>(*n);
                return true;
            }
            case kSetWindowOrg:
            case kSetWindowExt: {
                const auto y = p.Short(0), x = p.Short(1);
                if (!x || !y) return false;
                // An extent with a zero on either axis is passed over and the previous one stays
                // in force.
                if (wFunction == kSetWindowOrg)
                    m_state.windowOrg = POINT{*x, *y};
                else if (*x != 0 && *y != 0)
                    m_state.windowExt = SIZE{*x, *y};
                return true;
            }
            case kCreatePen: {
                const auto style = p.Short(0), width = p.Short(1);
                const auto color = p.Dword(3);
                if (!style || !width || !color) return false;
                // The low byte holds the line style, the bits above it caps and joins. Dashed and
                // dotted pens are drawn solid; only the null pen is kept apart.
                const int nStyle = (*style & 0xFF) == PS_NULL ? PS_NULL : PS_SOLID;
                return AddObject(PenObject{CPen(nStyle, std::max<int>(0, *width), *color & 0xFFFFFFu)});
            }
            case kCreateBrush: {
                const auto style = p.Short(0);
                const auto color = p.Dword(1);
                // Only a hatched brush uses this word, so a record that ends before it is still
                // accepted and the hatch counts as 0.
                const auto hatch = p.Short(3);
                if (!style || !color) return false;
                // Solid is the start for every style; only 1 (hollow) and 2 (hatched) replace it.
                CBrush brush(*color & 0xFFFFFFu);
                if (*style == 1)
                    brush = CBrush::Hollow();
                else if (*style == 2)
                    brush = CBrush::Hatch(hatch.value_or(0), *color & 0xFFFFFFu);
                return AddObject(BrushObject{brush});
            }
            case kCreateFont: {
                // Five words and eight single bytes, 18 in all, so the reads below cannot miss.
                // The face name follows and may be absent.
                if (!p.Has(18)) return false;
                LOGFONT lf{};
                lf.lfHeight = *p.Short(0);
                lf.lfWidth = *p.Short(1);
                lf.lfEscapement = *p.Short(2);
                lf.lfOrientation = *p.Short(3);
                lf.lfWeight = *p.Short(4);
                const BYTE* b = p.At(10);
                lf.lfItalic = b[0];
                lf.lfUnderline = b[1];
                lf.lfStrikeOut = b[2];
                lf.lfCharSet = b[3];
                lf.lfOutPrecision = b[4];
                lf.lfClipPrecision = b[5];
                lf.lfQuality = b[6];
                lf.lfPitchAndFamily = b[7];
                // One place less than the array, so the zeroed LOGFONT keeps its terminator under
                // the longest name.
                const size_t nFace = std::min<size_t>(p.Size() - 18, LF_FACESIZE - 1);
                for (size_t i = 0; i < nFace && p.At(18)[i] != 0; ++i) lf.lfFaceName[i] = static_cast<CHAR>(p.At(18)[i]);
                return AddObject(FontObject{lf});
            }
            case kCreatePalette:
            case kDibCreatePatternBrush:
            case kCreatePatternBrush:
            case kCreateRegion:
                return AddObject(OtherObject{});
            case kSelectObject:
            case kDeleteObject: {
                const auto n = p.Short(0);
                // A number outside the table or an empty slot is damage, so deleting the same
                // object twice ends the play.
                if (!n || *n < 0 || static_cast<size_t>(*n) >= m_objects.size() || !m_objects[*n]) return false;
                auto& object = *m_objects[*n];
                if (wFunction == kDeleteObject) {
                    m_objects[*n].reset();
                } else if (auto* pPen = std::get_if<PenObject>(&object)) {
                    // The state gets a pen of its own rather than a slot number, so deleting the
                    // object afterwards does not take it out of use. Brushes and fonts work the
                    // same way.
                    m_state.pen = pPen->pen;
                } else if (auto* pBrush = std::get_if<BrushObject>(&object)) {
                    m_state.brush = pBrush->brush;
                } else if (auto* pFont = std::get_if<FontObject>(&object)) {
                    m_state.font = pFont->logFont;
                    m_state.bFont = true;
                }
                return true;
            }
            case kMoveTo:
            case kLineTo: {
                const auto y = p.Short(0), x = p.Short(1);
                if (!x || !y) return false;
                const POINT to = Map(*x, *y);
                if (wFunction == kLineTo && m_pDC != nullptr) {
                    PrepareShape();
                    // The start comes from the state, not the DC, because restores and text with
                    // kTaUpdateCp change it without telling the DC.
                    m_pDC->MoveTo(m_state.position.x, m_state.position.y);
                    m_pDC->LineTo(to.x, to.y);
                }
                m_state.position = to;
                return true;
            }
            case kRectangle:
            case kEllipse:
            case kRoundRect: {
                // A rounded rectangle starts with two words for its corners; they are skipped and
                // it is drawn with square ones.
                const size_t nFirst = wFunction == kRoundRect ? 2 : 0;
                const auto bottom = p.Short(nFirst), right = p.Short(nFirst + 1), top = p.Short(nFirst + 2),
                           left = p.Short(nFirst + 3);
                if (!bottom || !right || !top || !left) return false;
                if (m_pDC == nullptr) return true;
                const POINT a = Map(*left, *top), b = Map(*right, *bottom);
                PrepareShape();
                if (wFunction != kEllipse) {
                    // Corners may arrive swapped, from the record or through a negative scale, so
                    // they are put in order.
                    m_pDC->Rectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
                    return true;
                }
                const double cx = (a.x + b.x) / 2.0, cy = (a.y + b.y) / 2.0;
                const double rx = std::abs(b.x - a.x) / 2.0, ry = std::abs(b.y - a.y) / 2.0;
                // Walks once round the ellipse; Polygon closes it. For corners (0, 0) and (200,
                // 100) the centre is (100, 50), point 0 is (200, 50) and point 16 is (100, 100).
                for (int i = 0; i < kEllipseSegments; ++i) {
                    const double t = 2 * M_PI * i / kEllipseSegments;
                    points.push_back(POINT{static_cast<LONG>(std::lround(cx + rx * std::cos(t))),
                                           static_cast<LONG>(std::lround(cy + ry * std::sin(t)))});
                }
                m_pDC->Polygon(points.data(), static_cast<int>(points.size()));
                return true;
            }
            case kPolygon:
            case kPolyline: {
                const auto n = p.Short(0);
                // The count is word 0 and the points start at word 1. A count of 0 is valid and
                // draws nothing.
                if (!n || *n < 0 || !Points(p, 1, static_cast<size_t>(*n), points)) return false;
                if (m_pDC == nullptr || points.empty()) return true;
                PrepareShape();
                if (wFunction == kPolygon)
                    m_pDC->Polygon(points.data(), static_cast<int>(points.size()));
                else
                    m_pDC->Polyline(points.data(), static_cast<int>(points.size()));
                return true;
            }
            case kPolyPolygon: {
                const auto nPolygons = p.Short(0);
                if (!nPolygons || *nPolygons < 0 || !p.Has(static_cast<size_t>(*nPolygons) * 2, 2)) return false;
                // All the counts come first, then all the points. For polygons of 3 and 4 points
                // the first starts at word 3 and the second at 3 + 6 = 9.
                size_t nAt = 1 + static_cast<size_t>(*nPolygons);
                for (SHORT i = 0; i < *nPolygons; ++i) {
                    const SHORT nCount = *p.Short(1 + static_cast<size_t>(i));
                    if (nCount < 0 || !Points(p, nAt, static_cast<size_t>(nCount), points)) return false;
                    nAt += 2 * static_cast<size_t>(nCount);
                    if (m_pDC == nullptr || points.empty()) continue;
                    PrepareShape();
                    m_pDC->Polygon(points.data(), static_cast<int>(points.size()));
                }
                return true;
            }
            case kTextOut: {
                const auto n = p.Short(0);
                if (!n || *n < 0) return false;
                // The text is padded to whole words and the position follows it: 5 characters take
                // 3 words, so y is word 4 and x word 5.
                const size_t nPadded = (static_cast<size_t>(*n) + 1) / 2;
                const auto y = p.Short(1 + nPadded), x = p.Short(2 + nPadded);
                if (!x || !y || !p.Has(static_cast<size_t>(*n), 2)) return false;
                Text(*x, *y, p.At(2), static_cast<size_t>(*n));
                return true;
            }
            case kExtTextOut: {
                const auto y = p.Short(0), x = p.Short(1), n = p.Short(2), options = p.Short(3);
                if (!x || !y || !n || *n < 0 || !options) return false;
                const size_t nText = (*options & (kEtoOpaque | kEtoClipped)) ? 12 : 4;
                if (!p.Has(static_cast<size_t>(*n), nText * 2)) return false;
                Text(*x, *y, p.At(nText * 2), static_cast<size_t>(*n));
                return true;
            }
            case kStretchDib: {
                // Raster operation (2 words), colour use, then the source and
                // destination rectangles, each height first.
                const auto srcH = p.Short(3), srcW = p.Short(4), ySrc = p.Short(5), xSrc = p.Short(6),
                           dstH = p.Short(7), dstW = p.Short(8), yDst = p.Short(9), xDst = p.Short(10);
                if (!srcH || !srcW || !ySrc || !xSrc || !dstH || !dstW || !yDst || !xDst) return false;
                return Dib(p, 11, *xSrc, *ySrc, *srcW, *srcH, *xDst, *yDst, *dstW, *dstH);
            }
            case kDibStretchBlt: {
                const auto srcH = p.Short(2), srcW = p.Short(3), ySrc = p.Short(4), xSrc = p.Short(5),
                           dstH = p.Short(6), dstW = p.Short(7), yDst = p.Short(8), xDst = p.Short(9);
                if (!srcH || !srcW || !ySrc || !xSrc || !dstH || !dstW || !yDst || !xDst) return false;
                // The form without a bitmap paints with the raster operation
                // alone: nothing this player draws.
                if (p.Size() <= 20) return true;
                return Dib(p, 10, *xSrc, *ySrc, *srcW, *srcH, *xDst, *yDst, *dstW, *dstH);
            }
            // Records this player does not know are skipped by their size.
            default:
                return true;
        }
    }

    // A reference, so the caller's bytes have to outlive the Player.
    const std::vector<BYTE>& m_bytes;
    // Null for the checking pass.
    CDC* m_pDC;
    RECT m_target;
    // Never beyond the end of m_bytes, which keeps the unsigned subtractions of it from wrapping.
    size_t m_pos = 0;
    State m_state;
    std::vector<State> m_saved;
    // Indexed by the object numbers of the select and delete records; an empty optional is a free
    // slot.
    std::vector<std::optional<MetaObject>> m_objects;
    CPen m_drawPen;
};

}  // namespace

bool CheckWindowsMetafile(const std::vector<BYTE>& bytes, std::string* pWhy) {
    // Any target that is not empty would do, as nothing is drawn and the size only feeds the
    // scales.
    return Player(bytes, nullptr, RECT{0, 0, 1000, 1000}).Run(pWhy);
}

bool PlayWindowsMetafile(CDC& dc, const std::vector<BYTE>& bytes, const RECT& target) {
    if (!CheckWindowsMetafile(bytes)) return false;
    // Brackets the play whatever its outcome, so the pens, colours and modes a picture sets do not
    // reach the caller's later drawing.
    const int nSaved = dc.SaveDC();
    const bool bPlayed = Player(bytes, &dc, target).Run(nullptr);
    dc.RestoreDC(nSaved);
    return bPlayed;
}
