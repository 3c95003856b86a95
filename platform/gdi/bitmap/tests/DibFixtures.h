// DIB fixtures written byte by byte from pixel rows, so that the expected
// pixels of every test are the rows themselves.
#pragma once

#include "platform/gdi/bitmap/DibPalette.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dibtest {

using Bytes = std::vector<BYTE>;
using IndexRows = std::vector<std::vector<int>>;       // top row first
using ColorRows = std::vector<std::vector<DibColor>>;  // top row first

// Stores the low byte first and drops anything above 16 bits. The buffer must already reach past
// at + 1, as nothing here grows it.
inline void Put16(Bytes& b, size_t at, unsigned v) {
    b[at] = static_cast<BYTE>(v);
    b[at + 1] = static_cast<BYTE>(v >> 8);
}
// Low byte first as well: 40 becomes 28 00 00 00 in hexadecimal. Negative values arrive cast to
// unsigned and so keep their two's complement bits.
inline void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

// IndexedDib and RgbDib take a copy and overwrite width and height from the rows, so setting those
// two matters only when Header is called directly.
struct HeaderSpec {
    bool core = false;
    WORD bits = 8;
    LONG width = 0;
    LONG height = 0;   // rows
    bool topDown = false;
    DWORD compression = 0;
    DWORD colorsUsed = 0;
    DWORD imageSize = 0;
};

// The header and the colour table.
inline Bytes Header(const HeaderSpec& s, const std::vector<DibColor>& table) {
    // A core header is 12 bytes with 3-byte colour entries; an information header is 40 bytes with
    // 4-byte entries, whose last byte stays 0.
    const size_t nHeader = s.core ? 12 : 40;
    const size_t nEntry = s.core ? 3 : 4;
    Bytes b(nHeader + table.size() * nEntry, 0);
    Put32(b, 0, static_cast<uint32_t>(nHeader));
    if (s.core) {
        Put16(b, 4, static_cast<unsigned>(s.width));
        Put16(b, 6, static_cast<unsigned>(s.height));
        Put16(b, 8, 1);
        Put16(b, 10, s.bits);
    } else {
        Put32(b, 4, static_cast<uint32_t>(s.width));
        // A negative height marks rows stored from the top down; a positive one means the bottom
        // row comes first.
        Put32(b, 8, static_cast<uint32_t>(s.topDown ? -s.height : s.height));
        Put16(b, 12, 1);
        Put16(b, 14, s.bits);
        Put32(b, 16, s.compression);
        Put32(b, 20, s.imageSize);
        Put32(b, 32, s.colorsUsed);
    }
    for (size_t i = 0; i < table.size(); ++i) {
        b[nHeader + nEntry * i] = table[i].blue;
        b[nHeader + nEntry * i + 1] = table[i].green;
        b[nHeader + nEntry * i + 2] = table[i].red;
    }
    return b;
}

// An uncompressed DIB of 1, 4 or 8 bits with the indexes of the rows.
inline Bytes IndexedDib(HeaderSpec s, const std::vector<DibColor>& table, const IndexRows& rows) {
    // The size comes from the rows, so there must be at least one, and none may be longer than the
    // first, which sets the packed row's length.
    s.height = static_cast<LONG>(rows.size());
    s.width = static_cast<LONG>(rows.front().size());
    Bytes b = Header(s, table);
    // Rows are padded to whole 4-byte units: 3 pixels of 8 bits give (24 + 31) / 32 = 1 unit, or 4
    // bytes.
    const size_t nRow = ((static_cast<size_t>(s.bits) * s.width + 31) / 32) * 4;
    for (size_t k = 0; k < rows.size(); ++k) {
        const std::vector<int>& row = s.topDown ? rows[k] : rows[rows.size() - 1 - k];
        Bytes packed(nRow, 0);
        for (size_t x = 0; x < row.size(); ++x) {
            const int v = row[x];
            if (s.bits == 8) packed[x] = static_cast<BYTE>(v);
            // The left pixel of a pair takes the high half: indexes 1, 2 pack to 0x12. An index
            // above 15 would spill out of its half.
            if (s.bits == 4) packed[x / 2] |= static_cast<BYTE>(v << (x % 2 ? 0 : 4));
            // The leftmost pixel is the top bit, so 1, 0, 1 packs to 0xA0.
            if (s.bits == 1) packed[x / 8] |= static_cast<BYTE>(v << (7 - x % 8));
        }
        b.insert(b.end(), packed.begin(), packed.end());
    }
    return b;
}

// An uncompressed 24-bit DIB of the rows.
inline Bytes RgbDib(HeaderSpec s, const ColorRows& rows) {
    s.bits = 24;
    s.height = static_cast<LONG>(rows.size());
    s.width = static_cast<LONG>(rows.front().size());
    Bytes b = Header(s, {});
    // One pixel takes 3 bytes and is padded to 4; two take 6 and are padded to 8.
    const size_t nRow = ((24u * s.width + 31) / 32) * 4;
    for (size_t k = 0; k < rows.size(); ++k) {
        const std::vector<DibColor>& row = s.topDown ? rows[k] : rows[rows.size() - 1 - k];
        Bytes packed(nRow, 0);
        for (size_t x = 0; x < row.size(); ++x) {
            packed[3 * x] = row[x].blue;
            packed[3 * x + 1] = row[x].green;
            packed[3 * x + 2] = row[x].red;
        }
        b.insert(b.end(), packed.begin(), packed.end());
    }
    return b;
}

// A bitmap file holding the DIB.
inline Bytes BitmapFile(const Bytes& dib) {
    // Only the signature and the file size are filled in; bytes 6 to 13 stay 0.
    Bytes b(14, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(14 + dib.size()));
    b.insert(b.end(), dib.begin(), dib.end());
    return b;
}

// Red is in the high byte, so {255, 0, 0} gives 0xFF0000.
inline uint32_t Rgb(DibColor c) { return (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue; }

// The expected pixels of index rows under a table.
inline std::vector<uint32_t> Expected(const std::vector<DibColor>& table, const IndexRows& rows) {
    // Pixels run left to right from the top row, whichever way the DIB stores its rows. Each index
    // must lie inside the table.
    std::vector<uint32_t> v;
    for (const auto& row : rows)
        for (int i : row) v.push_back(Rgb(table[static_cast<size_t>(i)]));
    return v;
}
inline std::vector<uint32_t> Expected(const ColorRows& rows) {
    std::vector<uint32_t> v;
    for (const auto& row : rows)
        for (const DibColor& c : row) v.push_back(Rgb(c));
    return v;
}

const DibColor kRed{255, 0, 0};
const DibColor kGreen{0, 255, 0};
const DibColor kBlue{0, 0, 255};
const DibColor kWhite{255, 255, 255};
const DibColor kBlack{0, 0, 0};
const DibColor kGrey{128, 128, 128};

}  // namespace dibtest
