/*
 * Converts DIB blocks to rows of packed 32-bit pixels, top row first, and back. For decoding,
 * DecodeDib checks the block, clears the destination and hands a PixelWriter to either the
 * uncompressed or the run-length reader; the writer hides row order and colour lookup from both.
 * For encoding, EncodeDib writes an information header and colour table, then appends rows from
 * the bottom up, with one IndexMapper shared by all rows so that a colour is matched against the
 * table once.
 */
#include "DibPixels.h"

#include "DibBytes.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

namespace {

// One colour channel of a bit-field pixel, scaled to 8 bits.
class MaskChannel {
public:
    // A zero mask leaves the bit count at 0, which Extract answers with 0. For 0x07E0 the shift is
    // 5 and the bit count 6.
    explicit MaskChannel(DWORD dwMask) : m_mask(dwMask) {
        if (dwMask == 0) return;
        m_shift = std::countr_zero(dwMask);
        m_bits = std::popcount(dwMask);
    }
    BYTE Extract(DWORD dwPixel) const {
        if (m_bits == 0) return 0;
        const DWORD v = (dwPixel & m_mask) >> m_shift;
        // Wide channels keep their top 8 bits: a 10-bit 1023 becomes 1023 >> 2 = 255. Taking this
        // path for 8 bits and up also keeps the shift by m_bits below from reaching 32.
        if (m_bits >= 8) return static_cast<BYTE>(v >> (m_bits - 8));
        const DWORD nMax = (1u << m_bits) - 1;
        // Scaling by 255 / nMax maps the full value to 255, which a plain shift would not: with 5
        // bits, 31 gives 255 and 16 gives 131. The clamp keeps the result within a byte when a
        // mask has gaps, since the shifted value can then exceed nMax.
        return static_cast<BYTE>(std::min<DWORD>(v, nMax) * 255 / nMax);
    }

private:
    DWORD m_mask;
    int m_shift = 0;
    int m_bits = 0;
};

// Where decoded pixels go. It keeps a reference to the layout and a bare pointer to the
// destination, so both must outlive it; the colours are packed once here rather than for each
// pixel.
class PixelWriter {
public:
    PixelWriter(const DibLayout& layout, uint32_t* pDst, size_t nStride, const std::vector<DibColor>& colors)
        : m_layout(layout), m_pDst(pDst), m_nStride(nStride) {
        m_colors.reserve(colors.size());
        for (const DibColor& c : colors) m_colors.push_back(PackRgb(c.red, c.green, c.blue));
    }
    // nRow counts stored rows from the first one in the block.
    uint32_t* Row(LONG nRow) const {
        // Bottom-up blocks store the last row first: with 10 rows, stored row 0 lands in
        // destination row 9.
        const LONG nTopRow = m_layout.topDown ? nRow : m_layout.height - 1 - nRow;
        return m_pDst + static_cast<size_t>(nTopRow) * m_nStride;
    }
    // A colour table may be shorter than the bit count can index, so an index past its end gives 0
    // instead of reading beyond it.
    uint32_t Color(DWORD nIndex) const { return nIndex < m_colors.size() ? m_colors[nIndex] : 0; }
    const DibLayout& Layout() const { return m_layout; }

private:
    const DibLayout& m_layout;
    uint32_t* m_pDst;
    size_t m_nStride;
    std::vector<uint32_t> m_colors;
};

void DecodeUncompressed(const BYTE* pBits, const PixelWriter& out) {
    const DibLayout& layout = out.Layout();
    const MaskChannel red(layout.masks[0]);
    const MaskChannel green(layout.masks[1]);
    const MaskChannel blue(layout.masks[2]);
    for (LONG y = 0; y < layout.height; ++y) {
        const BYTE* pSrc = pBits + static_cast<size_t>(y) * layout.rowBytes;
        uint32_t* pRow = out.Row(y);
        for (LONG x = 0; x < layout.width; ++x) {
            switch (layout.bitCount) {
                // The leftmost pixel sits in the highest bit: x = 10 reads byte 1, shifted right
                // by 5.
                case 1: pRow[x] = out.Color((pSrc[x >> 3] >> (7 - (x & 7))) & 1); break;
                // Even pixels are in the high half of the byte, odd ones in the low half.
                case 4: pRow[x] = out.Color((x & 1) ? (pSrc[x >> 1] & 0x0F) : (pSrc[x >> 1] >> 4)); break;
                case 8: pRow[x] = out.Color(pSrc[x]); break;
                case 16: {
                    const DWORD v = dibbytes::U16(pSrc + 2 * x);
                    pRow[x] = PackRgb(red.Extract(v), green.Extract(v), blue.Extract(v));
                    break;
                }
                case 24: {
                    const BYTE* p = pSrc + 3 * static_cast<size_t>(x);
                    pRow[x] = PackRgb(p[2], p[1], p[0]);
                    break;
                }
                case 32: {
                    const DWORD v = dibbytes::U32(pSrc + 4 * static_cast<size_t>(x));
                    pRow[x] = PackRgb(red.Extract(v), green.Extract(v), blue.Extract(v));
                    break;
                }
                default: break;
            }
        }
    }
}

// Run-length bits: pairs of a count and a value, or an escape (count 0)
// followed by 0 end of row, 1 end of bitmap, 2 a move by two bytes, or a
// count of literal values padded to a 16-bit boundary. Every step is checked
// against the stored size and the bitmap's bounds.
void DecodeRunLength(const BYTE* pBits, const PixelWriter& out) {
    const DibLayout& layout = out.Layout();
    const bool bFour = layout.compression == kDibCompressRle4;
    const BYTE* p = pBits;
    // The stored image size bounds the reading; CheckDib has already placed it inside the block.
    const BYTE* const pEnd = pBits + layout.imageSize;
    LONG x = 0;
    LONG y = 0;
    // x never passes the width, so no run of moves can make it overflow.
    auto put = [&](DWORD nIndex) {
        // Pixels past the right edge are dropped, not wrapped onto the next row; only an escape
        // changes the row.
        if (x >= layout.width) return;
        out.Row(y)[x] = out.Color(nIndex);
        ++x;
    };
    while (pEnd - p >= 2 && y < layout.height) {
        const BYTE nCount = p[0];
        const BYTE nValue = p[1];
        p += 2;
        if (nCount > 0) {
            for (int k = 0; k < nCount; ++k)
                put(bFour ? ((k & 1) ? (nValue & 0x0F) : (nValue >> 4)) : nValue);
            continue;
        }
        if (nValue == 0) {
            x = 0;
            ++y;
        } else if (nValue == 1) {
            break;
        } else if (nValue == 2) {
            if (pEnd - p < 2) break;
            x = std::min<LONG>(x + p[0], layout.width);
            // This may carry y past the last row; the loop condition then ends decoding before
            // another pixel is written.
            y += p[1];
            p += 2;
        } else {
            // Literals in the 4-bit form are packed two to a byte: 5 pixels take 3 bytes and are
            // padded to 4.
            const size_t nBytes = bFour ? (static_cast<size_t>(nValue) + 1) / 2 : nValue;
            const size_t nPadded = (nBytes + 1) & ~static_cast<size_t>(1);
            if (static_cast<size_t>(pEnd - p) < nBytes) break;
            for (int k = 0; k < nValue; ++k)
                put(bFour ? ((k & 1) ? (p[k >> 1] & 0x0F) : (p[k >> 1] >> 4)) : p[k]);
            // The last literal run may lack its padding byte, so the step is limited to the bytes
            // left and p never passes pEnd.
            p += std::min(nPadded, static_cast<size_t>(pEnd - p));
        }
    }
}

}  // namespace

bool DecodeDib(const DibBlock& dib, uint32_t* pDst, size_t nStride) {
    DibLayout layout;
    // The stride is counted in pixels, not bytes. The caller must provide room for height rows of
    // that stride, as the buffer's size cannot be checked here.
    if (pDst == nullptr || CheckDib(dib, &layout) != DibCheck::ok || nStride < static_cast<size_t>(layout.width))
        return false;
    const PixelWriter out(layout, pDst, nStride, ReadDibColorTable(dib));
    // Run-length data may skip pixels or stop early, and those pixels must read as 0. Anything
    // between the width and the stride is left untouched.
    for (LONG y = 0; y < layout.height; ++y) std::fill_n(out.Row(y), layout.width, 0u);
    const BYTE* pBits = dib.GetData() + layout.bitsOffset;
    if (layout.compression == kDibCompressRle8 || layout.compression == kDibCompressRle4)
        DecodeRunLength(pBits, out);
    else
        DecodeUncompressed(pBits, out);
    return true;
}

// Checks first to learn the size, so a refused block leaves the caller's pixels unchanged.
bool DecodeDib(const DibBlock& dib, DibPixels& pixels) {
    DibLayout layout;
    if (CheckDib(dib, &layout) != DibCheck::ok) return false;
    pixels.width = layout.width;
    pixels.height = layout.height;
    pixels.rgb.assign(static_cast<size_t>(layout.width) * layout.height, 0);
    return DecodeDib(dib, pixels.rgb.data(), static_cast<size_t>(layout.width));
}

std::vector<DibColor> DefaultDibColorTable(WORD nBitCount) {
    static const DibColor kStandard[16] = {
        {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
        {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    std::vector<DibColor> colors;
    switch (nBitCount) {
        case 1:
            colors = {{0, 0, 0}, {255, 255, 255}};
            break;
        case 4:
            colors.assign(std::begin(kStandard), std::end(kStandard));
            break;
        case 8: {
            colors.assign(std::begin(kStandard), std::end(kStandard));
            // 16 standard colours, 6 x 6 x 6 = 216 colour steps and 24 greys from 8 to 238 fill
            // exactly 256 entries.
            for (int r = 0; r < 6; ++r)
                for (int g = 0; g < 6; ++g)
                    for (int b = 0; b < 6; ++b)
                        colors.push_back(DibColor{static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51),
                                                  static_cast<BYTE>(b * 51)});
            for (int i = 0; i < 24; ++i) {
                const BYTE v = static_cast<BYTE>(8 + i * 10);
                colors.push_back(DibColor{v, v, v});
            }
            break;
        }
        default: break;
    }
    return colors;
}

namespace {

// Maps pixels to colour-table indexes, remembering the colours seen.
class IndexMapper {
public:
    explicit IndexMapper(const std::vector<DibColor>& table) : m_table(table) {}
    BYTE Index(uint32_t rgb) {
        auto it = m_cache.find(rgb);
        if (it != m_cache.end()) return it->second;
        // The index fits a byte because EncodeDib refuses tables of more than 256 colours.
        const BYTE n = static_cast<BYTE>(NearestPaletteIndex(m_table, UnpackRgb(rgb)));
        m_cache.emplace(rgb, n);
        return n;
    }

private:
    const std::vector<DibColor>& m_table;
    std::unordered_map<uint32_t, BYTE> m_cache;
};

void EncodeRow(std::vector<BYTE>& out, const uint32_t* pRow, LONG width, WORD nBitCount, IndexMapper& mapper) {
    const size_t nStart = out.size();
    // The new row must start as zeros, since the 1-bit and 4-bit cases OR their pixels in; this
    // also clears the padding. Five 24-bit pixels need 15 bytes and get 16.
    out.resize(nStart + static_cast<size_t>(DibRowBytes(nBitCount, static_cast<ULONGLONG>(width))), 0);
    BYTE* p = out.data() + nStart;
    for (LONG x = 0; x < width; ++x) {
        switch (nBitCount) {
            case 1: p[x >> 3] |= static_cast<BYTE>((mapper.Index(pRow[x]) & 1) << (7 - (x & 7))); break;
            case 4: p[x >> 1] |= static_cast<BYTE>((mapper.Index(pRow[x]) & 0x0F) << ((x & 1) ? 0 : 4)); break;
            case 8: p[x] = mapper.Index(pRow[x]); break;
            case 24: {
                const DibColor c = UnpackRgb(pRow[x]);
                p[3 * x] = c.blue;
                p[3 * x + 1] = c.green;
                p[3 * x + 2] = c.red;
                break;
            }
            default: break;
        }
    }
}

// Runs of one index (at most 255 pixels each), an end-of-row escape after
// each row but the last, and the end-of-bitmap escape.
void EncodeRunLengthRow(std::vector<BYTE>& out, const uint32_t* pRow, LONG width, bool bFour, IndexMapper& mapper) {
    LONG x = 0;
    while (x < width) {
        const BYTE nIndex = mapper.Index(pRow[x]);
        LONG nRun = 1;
        while (x + nRun < width && nRun < 255 && mapper.Index(pRow[x + nRun]) == nIndex) ++nRun;
        // 300 equal pixels become runs of 255 and 45.
        out.push_back(static_cast<BYTE>(nRun));
        // Both halves carry the same index, as the reader alternates between them: index 5 is
        // written as 0x55.
        out.push_back(bFour ? static_cast<BYTE>((nIndex << 4) | (nIndex & 0x0F)) : nIndex);
        x += nRun;
    }
}

}  // namespace

DibBlockPtr EncodeDib(const uint32_t* pSrc, LONG width, LONG height, size_t nStride, WORD nBitCount,
                      DWORD nCompression, const std::vector<DibColor>& colorTable) {
    if (pSrc == nullptr || width <= 0 || height <= 0 || width > kDibMaxSide || height > kDibMaxSide ||
        static_cast<ULONGLONG>(width) * static_cast<ULONGLONG>(height) > kDibMaxPixels ||
        nStride < static_cast<size_t>(width))
        return nullptr;
    const bool bIndexed = nBitCount == 1 || nBitCount == 4 || nBitCount == 8;
    if (!bIndexed && nBitCount != 24) return nullptr;
    if (nCompression != kDibCompressRgb && !(nCompression == kDibCompressRle8 && nBitCount == 8) &&
        !(nCompression == kDibCompressRle4 && nBitCount == 4))
        return nullptr;
    const size_t nColors = bIndexed ? (size_t{1} << nBitCount) : 0;
    // A table shorter than nColors is accepted: the unused entries stay zero, and no pixel refers
    // to them because the mapper searches just the given colours.
    if (bIndexed && (colorTable.empty() || colorTable.size() > nColors)) return nullptr;

    std::vector<BYTE> bytes(kDibInfoHeaderSize + nColors * 4, 0);
    BYTE* h = bytes.data();
    dibbytes::PutU32(h, kDibInfoHeaderSize);
    dibbytes::PutU32(h + 4, static_cast<DWORD>(width));
    dibbytes::PutU32(h + 8, static_cast<DWORD>(height));
    dibbytes::PutU16(h + 12, 1);
    dibbytes::PutU16(h + 14, nBitCount);
    dibbytes::PutU32(h + 16, nCompression);
    for (size_t i = 0; i < colorTable.size() && bIndexed; ++i) {
        BYTE* e = h + kDibInfoHeaderSize + 4 * i;
        e[0] = colorTable[i].blue;
        e[1] = colorTable[i].green;
        e[2] = colorTable[i].red;
    }

    IndexMapper mapper(colorTable);
    const size_t nBitsStart = bytes.size();
    // The height was stored positive, which means bottom-up, so the last source row goes first.
    for (LONG y = height - 1; y >= 0; --y) {
        const uint32_t* pRow = pSrc + static_cast<size_t>(y) * nStride;
        if (nCompression == kDibCompressRgb) {
            EncodeRow(bytes, pRow, width, nBitCount, mapper);
        } else {
            EncodeRunLengthRow(bytes, pRow, width, nCompression == kDibCompressRle4, mapper);
            if (y > 0) bytes.insert(bytes.end(), {0, 0});
        }
    }
    if (nCompression != kDibCompressRgb) bytes.insert(bytes.end(), {0, 1});
    // The image size is known only now, as run-length rows vary in length. The address is fetched
    // again because appending rows may have moved the block, leaving h stale.
    dibbytes::PutU32(bytes.data() + 20, static_cast<DWORD>(bytes.size() - nBitsStart));
    return std::make_unique<DibBlock>(std::move(bytes));
}
