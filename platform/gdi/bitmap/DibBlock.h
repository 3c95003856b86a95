// Device-independent bitmaps (DIBs) held in memory: one block that starts
// with a bitmap header, followed by its colour table and its pixel bits, as
// report pictures, the bitmap library, the clipboard and bitmap files carry
// them.
//
// Two header forms exist, told apart by the header's first 32-bit word (its
// size):
//   - the core header (12 bytes): 16-bit width and height at offsets 4 and 6,
//     16-bit bit count at offset 10; colour entries of 3 bytes (blue, green,
//     red);
//   - the information header (40 bytes, and its longer later forms of 52, 56,
//     108 and 124 bytes, which begin the same way): 32-bit width and height,
//     16-bit planes and bit count, compression, image size and colour-used
//     count; colour entries of 4 bytes (blue, green, red, reserved).
// A 40-byte information header with bit-field compression (3) is followed by
// three 32-bit colour masks before its colour table.
//
// A block's bytes come from files and the clipboard, so nothing in them is
// trusted: every reader of the colour table or the pixel bits goes through
// CheckDib, which refuses a header whose sizes, bit counts or colour counts
// reach past the bytes present, and caps the dimensions.
#pragma once

#include "wintypes.h"

#include <cstddef>
#include <memory>
#include <vector>

class DibBlock {
public:
    DibBlock() = default;
    explicit DibBlock(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}

    const BYTE* GetData() const { return m_bytes.data(); }
    BYTE* GetData() { return m_bytes.data(); }
    size_t GetSize() const { return m_bytes.size(); }
    const std::vector<BYTE>& GetBytes() const { return m_bytes; }
    std::vector<BYTE>& GetBytes() { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

using DibBlockPtr = std::unique_ptr<DibBlock>;

// Header sizes and compressions.
constexpr DWORD kDibCoreHeaderSize = 12;
constexpr DWORD kDibInfoHeaderSize = 40;
constexpr DWORD kDibCompressRgb = 0;
constexpr DWORD kDibCompressRle8 = 1;
constexpr DWORD kDibCompressRle4 = 2;
constexpr DWORD kDibCompressBitFields = 3;

// Limits of what this program accepts: a side of at most 32767 pixels (the
// largest image surface the drawing library makes), at most 2^26 pixels in
// all (what a compressed block may claim without holding the bytes), and at
// most 256 MiB in one block.
constexpr LONG kDibMaxSide = 32767;
constexpr ULONGLONG kDibMaxPixels = 1ull << 26;
constexpr ULONGLONG kDibMaxBlockBytes = 256ull << 20;

// What CheckDib found.
enum class DibCheck {
    ok,
    tooShort,            // fewer bytes than the header
    unknownHeader,       // a header size that is neither form
    badDimensions,       // a side of 0, a negative width, too large
    badBitCount,         // not 1, 4, 8, 16, 24 or 32 bits per pixel
    badCompression,      // a compression that the bit count cannot have
    badColorCount,       // more colours than the bit count can index
    colorTableTruncated, // the colour table (or the masks) reach past the block
    bitsTruncated,       // the pixel bits reach past the block
};

// The layout of a DIB block as CheckDib read it.
struct DibLayout {
    DWORD headerSize = 0;
    bool coreHeader = false;
    LONG width = 0;
    LONG height = 0;       // rows, always positive
    bool topDown = false;  // an information header with a negative height
    WORD bitCount = 0;
    DWORD compression = kDibCompressRgb;
    DWORD colorCount = 0;       // GetDibColorCount
    DWORD colorEntrySize = 4;   // 3 for the core header
    DWORD masks[3] = {0, 0, 0}; // red, green, blue for bit-field compression
    size_t colorTableOffset = 0;
    size_t bitsOffset = 0;
    size_t imageSize = 0;  // bytes of pixel bits: stored (run-length) or computed
    size_t rowBytes = 0;   // bytes of one uncompressed row (0 for run-length)
};

// Reads and checks the header of the bytes; on ok fills the layout.
DibCheck CheckDib(const BYTE* pBytes, size_t nBytes, DibLayout* pLayout = nullptr);
inline DibCheck CheckDib(const DibBlock& dib, DibLayout* pLayout = nullptr) {
    return CheckDib(dib.GetData(), dib.GetSize(), pLayout);
}

// ---- measures (of a block that holds at least its header; 0 otherwise) ----

// Width and number of rows, from either header form (the rows of a
// top-down DIB are counted positive).
LONG GetDibWidth(const DibBlock& dib);
LONG GetDibHeight(const DibBlock& dib);
// The colour-used count when an information header has one; else 2, 16 or
// 256 for 1, 4 or 8 bits per pixel; 0 otherwise.
DWORD GetDibColorCount(const DibBlock& dib);
// The colour count times 4 (information header) or 3 (core header).
DWORD GetColorTableSize(const DibBlock& dib);
// The pixel bits of a block that passes CheckDib; null otherwise.
const BYTE* GetDibPixelBits(const DibBlock& dib);
// Header size + masks + colour-table size + image size. For an uncompressed
// DIB the image size is computed from the width, bit count and rows and
// stored into an information header; run-length DIBs keep their stored size.
// 0 for a block that does not pass CheckDib.
DWORD GetDibByteSize(DibBlock& dib);

// A new block with the same bytes (null for none).
DibBlockPtr DuplicateGlobalBlock(const DibBlock* pBlock);

// Bytes of one uncompressed row: ((bits * width + 31) / 32) * 4.
constexpr ULONGLONG DibRowBytes(ULONGLONG nBitCount, ULONGLONG nWidth) {
    return ((nBitCount * nWidth + 31) / 32) * 4;
}
