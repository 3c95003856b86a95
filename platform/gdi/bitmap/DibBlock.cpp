/*
 * Reads the header at the front of a DIB's bytes and works out where its colour table and pixels
 * lie. ReadHeaderFields brings the short core header and the longer information headers into one
 * set of fields, from which the other functions calculate. CheckDib is the full test: it goes
 * through the block front to back and fills a DibLayout only if everything fits. The width, height
 * and colour getters trust the header alone, so they also answer for blocks that CheckDib refuses,
 * while GetDibPixelBits and GetDibByteSize go through CheckDib first.
 */
#include "DibBlock.h"

#include "DibBytes.h"

namespace {

bool IsInfoHeaderSize(DWORD nSize) {
    // The information header and its later forms, which begin with the same
    // 40 bytes (the 52 and 56 byte forms add masks, 108 and 124 colour space
    // fields).
    return nSize == 40 || nSize == 52 || nSize == 56 || nSize == 108 || nSize == 124;
}

// The header fields that the measures read; false when the bytes do not
// hold a header of a known form.
struct HeaderFields {
    DWORD size = 0;
    bool core = false;
    LONG width = 0;
    // Signed as stored: negative marks a top-down DIB. RowsOf turns it into a count of rows.
    LONG storedHeight = 0;
    WORD bitCount = 0;
    DWORD compression = 0;
    // Consulted for run-length bits only; the size of other images is calculated from their
    // dimensions.
    DWORD storedImageSize = 0;
    DWORD colorsUsed = 0;
};

// The size field comes first and decides the form, so four bytes are needed before anything else.
// On success n is at least h.size, which CheckDib relies on when it subtracts offsets from n.
bool ReadHeaderFields(const BYTE* p, size_t n, HeaderFields& h) {
    if (n < 4) return false;
    h.size = dibbytes::U32(p);
    if (h.size == kDibCoreHeaderSize) {
        if (n < kDibCoreHeaderSize) return false;
        h.core = true;
        // Core dimensions are unsigned 16-bit values, so such a DIB is never top-down. Compression
        // and colorsUsed keep their 0.
        h.width = dibbytes::U16(p + 4);
        h.storedHeight = dibbytes::U16(p + 6);
        h.bitCount = dibbytes::U16(p + 10);
        return true;
    }
    if (!IsInfoHeaderSize(h.size) || n < h.size) return false;
    h.width = dibbytes::I32(p + 4);
    h.storedHeight = dibbytes::I32(p + 8);
    h.bitCount = dibbytes::U16(p + 14);
    h.compression = dibbytes::U32(p + 16);
    h.storedImageSize = dibbytes::U32(p + 20);
    h.colorsUsed = dibbytes::U32(p + 32);
    return true;
}

// A count in an information header wins, unchecked; otherwise the bit depth decides. With 4 bits,
// colorsUsed 10 gives 10 and colorsUsed 0 gives 16, while 24 bits with 0 gives no table.
DWORD ColorCountOf(const HeaderFields& h) {
    if (!h.core && h.colorsUsed != 0) return h.colorsUsed;
    switch (h.bitCount) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        default: return 0;
    }
}

LONG RowsOf(const HeaderFields& h) {
    // The stored height of a top-down DIB is negative; INT_MIN has no
    // positive form and is refused by CheckDib, here it counts as no rows.
    if (h.storedHeight >= 0) return h.storedHeight;
    if (h.storedHeight == INT32_MIN) return 0;
    return -h.storedHeight;
}

bool CompressionFits(DWORD nCompression, WORD nBitCount) {
    switch (nCompression) {
        case kDibCompressRgb: return true;
        case kDibCompressRle8: return nBitCount == 8;
        case kDibCompressRle4: return nBitCount == 4;
        case kDibCompressBitFields: return nBitCount == 16 || nBitCount == 32;
        default: return false;
    }
}

}  // namespace

DibCheck CheckDib(const BYTE* p, size_t n, DibLayout* pLayout) {
    HeaderFields h;
    if (p == nullptr || n < 4) return DibCheck::tooShort;
    if (!ReadHeaderFields(p, n, h)) {
        // At least four bytes are known to be there, so the size can be read again to tell a
        // cut-off header from an unknown one.
        const DWORD nSize = dibbytes::U32(p);
        return (nSize == kDibCoreHeaderSize || IsInfoHeaderSize(nSize)) ? DibCheck::tooShort
                                                                       : DibCheck::unknownHeader;
    }

    DibLayout layout;
    layout.headerSize = h.size;
    layout.coreHeader = h.core;
    layout.width = h.width;
    layout.height = RowsOf(h);
    layout.topDown = !h.core && h.storedHeight < 0;
    layout.bitCount = h.bitCount;
    layout.compression = h.compression;
    layout.colorEntrySize = h.core ? 3 : 4;

    // Zero rows from RowsOf end here as well. The product is taken in 64 bits so that it cannot
    // overflow before the comparison.
    if (layout.width <= 0 || layout.height <= 0 || layout.width > kDibMaxSide || layout.height > kDibMaxSide ||
        static_cast<ULONGLONG>(layout.width) * static_cast<ULONGLONG>(layout.height) > kDibMaxPixels)
        return DibCheck::badDimensions;
    switch (h.bitCount) {
        case 1: case 4: case 8: case 16: case 24: case 32: break;
        default: return DibCheck::badBitCount;
    }
    if (!CompressionFits(h.compression, h.bitCount)) return DibCheck::badCompression;
    // Run-length bits are written bottom-up only.
    if (layout.topDown && (h.compression == kDibCompressRle8 || h.compression == kDibCompressRle4))
        return DibCheck::badCompression;

    layout.colorCount = ColorCountOf(h);
    // With 8 bits the limit is 1 << 8 = 256, so 300 colours are refused. Fewer than the limit
    // pass, and colorCount then holds the smaller number.
    if (h.bitCount <= 8 && layout.colorCount > (1u << h.bitCount)) return DibCheck::badColorCount;
    // A colour table of a deeper DIB only helps palette devices; more than
    // 256 entries would serve no device.
    if (h.bitCount > 8 && layout.colorCount > 256) return DibCheck::badColorCount;

    // nOffset never passes n: each step first compares its need with n - nOffset, so that unsigned
    // difference cannot wrap.
    size_t nOffset = h.size;
    if (h.compression == kDibCompressBitFields) {
        const BYTE* pMasks = nullptr;
        // Only the shortest information header has its three masks behind it, where they push the
        // colour table back by 12 bytes.
        if (h.size == kDibInfoHeaderSize) {
            if (n - nOffset < 12) return DibCheck::colorTableTruncated;
            pMasks = p + nOffset;
            nOffset += 12;
        } else {
            pMasks = p + kDibInfoHeaderSize;  // inside the longer header forms
        }
        for (int i = 0; i < 3; ++i) layout.masks[i] = dibbytes::U32(pMasks + 4 * i);
    } else if (h.bitCount == 16) {
        // Without masks in the block, 16-bit pixels are 5-5-5 with the top bit unused.
        layout.masks[0] = 0x7C00;
        layout.masks[1] = 0x03E0;
        layout.masks[2] = 0x001F;
    } else if (h.bitCount == 32) {
        layout.masks[0] = 0x00FF0000;
        layout.masks[1] = 0x0000FF00;
        layout.masks[2] = 0x000000FF;
    }
    layout.colorTableOffset = nOffset;
    // An 8-bit DIB with a full table needs 256 * 3 = 768 bytes after a core header and 256 * 4 =
    // 1024 after an information header.
    const ULONGLONG nTable = static_cast<ULONGLONG>(layout.colorCount) * layout.colorEntrySize;
    if (nTable > n - nOffset) return DibCheck::colorTableTruncated;
    nOffset += static_cast<size_t>(nTable);
    layout.bitsOffset = nOffset;

    const size_t nLeft = n - nOffset;
    if (h.compression == kDibCompressRle8 || h.compression == kDibCompressRle4) {
        // The stored size, or what the block holds when the writer left 0.
        const size_t nStored = h.storedImageSize;
        if (nStored > nLeft) return DibCheck::bitsTruncated;
        layout.imageSize = nStored != 0 ? nStored : nLeft;
        // Run-length rows have no fixed length; 0 marks that, and GetDibByteSize tests for it.
        layout.rowBytes = 0;
    } else {
        const ULONGLONG nRow = DibRowBytes(h.bitCount, static_cast<ULONGLONG>(layout.width));
        const ULONGLONG nImage = nRow * static_cast<ULONGLONG>(layout.height);
        if (nImage > nLeft) return DibCheck::bitsTruncated;
        layout.rowBytes = static_cast<size_t>(nRow);
        layout.imageSize = static_cast<size_t>(nImage);
    }
    // Written on success only, so after a refusal the caller's layout is as it was.
    if (pLayout != nullptr) *pLayout = layout;
    return DibCheck::ok;
}

// The width is given as stored, without a range check; 0 means the header could not be read.
LONG GetDibWidth(const DibBlock& dib) {
    HeaderFields h;
    return ReadHeaderFields(dib.GetData(), dib.GetSize(), h) ? h.width : 0;
}

LONG GetDibHeight(const DibBlock& dib) {
    HeaderFields h;
    return ReadHeaderFields(dib.GetData(), dib.GetSize(), h) ? RowsOf(h) : 0;
}

DWORD GetDibColorCount(const DibBlock& dib) {
    HeaderFields h;
    return ReadHeaderFields(dib.GetData(), dib.GetSize(), h) ? ColorCountOf(h) : 0;
}

DWORD GetColorTableSize(const DibBlock& dib) {
    HeaderFields h;
    if (!ReadHeaderFields(dib.GetData(), dib.GetSize(), h)) return 0;
    const ULONGLONG nSize = static_cast<ULONGLONG>(ColorCountOf(h)) * (h.core ? 3u : 4u);
    // The colour count is unchecked here, so the product may exceed a DWORD: 0x40000000 entries of
    // 4 bytes make 2^32, answered as 0xFFFFFFFF.
    return nSize > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(nSize);
}

// The pointer leads into the block's own bytes, so it must not be used once the block is gone.
const BYTE* GetDibPixelBits(const DibBlock& dib) {
    DibLayout layout;
    if (CheckDib(dib, &layout) != DibCheck::ok) return nullptr;
    return dib.GetData() + layout.bitsOffset;
}

// Also writes to the block: an uncompressed DIB with an information header gets its calculated
// image size stored at offset 20. Core headers have no such field, and run-length sizes stay as
// they are. Bytes behind the image are not counted: 2 by 2 pixels of 32 bits after a 40-byte
// header, with no table, give 40 + 16 = 56.
DWORD GetDibByteSize(DibBlock& dib) {
    DibLayout layout;
    if (CheckDib(dib, &layout) != DibCheck::ok) return 0;
    if (!layout.coreHeader && layout.rowBytes != 0)
        dibbytes::PutU32(dib.GetData() + 20, static_cast<DWORD>(layout.imageSize));
    // CheckDib keeps the sum within the block, which is at most 4 GiB here.
    return static_cast<DWORD>(layout.bitsOffset + layout.imageSize);
}

// The bytes are handed on without CheckDib, so a block with a damaged header is duplicated too.
DibBlockPtr DuplicateGlobalBlock(const DibBlock* pBlock) {
    if (pBlock == nullptr) return nullptr;
    return std::make_unique<DibBlock>(pBlock->GetBytes());
}
