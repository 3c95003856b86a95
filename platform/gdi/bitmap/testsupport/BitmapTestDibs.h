// DIBs written out byte by byte for the bitmap library's tests.
#pragma once

#include "ZelArchiveTestBytes.h"
#include "platform/gdi/bitmap/DibBlock.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>

namespace bitmaptest {

using zeltest::Bytes;
using zeltest::Cat;
using zeltest::DWord;
using zeltest::Word;

// A 40-byte information header.
inline Bytes InfoHeader(LONG width, LONG height, WORD bits, DWORD compression, DWORD imageSize, DWORD colorsUsed) {
    return Cat({DWord(40), DWord(static_cast<DWORD>(width)), DWord(static_cast<DWORD>(height)), Word(1), Word(bits),
                DWord(compression), DWord(imageSize), DWord(0), DWord(0), DWord(colorsUsed), DWord(0)});
}

// Colour entries of an information header: blue, green, red, 0.
inline Bytes Quad(BYTE red, BYTE green, BYTE blue) { return {blue, green, red, 0}; }

// 2 x 2 pixels of 8 bits with two colours (red, then green) and rows
// "0 1" (bottom) and "1 0": 40 + 8 + 8 = 56 bytes. Its image-size field is
// left 0, as many writers leave it.
inline Bytes TwoColourDib() {
    return Cat({InfoHeader(2, 2, 8, 0, 0, 2), Quad(255, 0, 0), Quad(0, 255, 0), {0, 1, 0, 0}, {1, 0, 0, 0}});
}

// width x height pixels of 24 bits, all of one colour, bottom-up.
inline Bytes SolidRgbDib(LONG width, LONG height, BYTE red, BYTE green, BYTE blue) {
    const size_t rowBytes = static_cast<size_t>(DibRowBytes(24, static_cast<ULONGLONG>(width)));
    Bytes bits(rowBytes * static_cast<size_t>(height), 0);
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) {
            BYTE* p = &bits[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * 3];
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    return Cat({InfoHeader(width, height, 24, 0, 0, 0), bits});
}

inline DibBlockPtr Block(const Bytes& bytes) { return std::make_unique<DibBlock>(bytes); }

// Writes the DIB as a bitmap file: "BM", the file size, 0, the offset of
// the bits (header plus colour table), then the DIB. TRUE when written.
inline bool WriteBitmapFile(const std::filesystem::path& path, const Bytes& dib, DWORD nBitsOffset) {
    const Bytes file = Cat({{'B', 'M'}, DWord(static_cast<DWORD>(14 + dib.size())), DWord(0), DWord(14 + nBitsOffset), dib});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return out.good();
}

}  // namespace bitmaptest
