/*
 * Builds packed DIBs, keeps them by id in one process-wide table and decodes them into pixels and
 * colour-table entries. A picture has to be registered before LoadDibResource or DibPicture::Load
 * can find it; both then pass its bytes to DecodePackedDib, which checks the header and sizes
 * before it reads any pixel. The decoded image feeds DibTransparentPixels, which marks the pixels
 * to leave out.
 */
#include "controls/model/DibPictures.h"

#include <algorithm>
#include <map>

namespace {

constexpr size_t kHeaderSize = 40;

uint32_t Read32(const uint8_t* p) {
    // Put together byte by byte, lowest first, so neither the machine's byte order nor the
    // alignment of p matters.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void Write32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void Write16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Created on first use, so it is ready even for a registration made while other statics are being
// initialised. A map leaves its elements in place, so pointers from ZelFindDibResource stay valid
// when further ids are added.
std::map<unsigned, std::vector<uint8_t>>& Table() {
    static std::map<unsigned, std::vector<uint8_t>> table;
    return table;
}

}  // namespace

bool DecodePackedDib(const uint8_t* pData, size_t nSize, DibImage& image, bool fullColourTable) {
    image = DibImage();
    if (pData == nullptr || nSize < kHeaderSize || Read32(pData) != kHeaderSize) return false;
    const auto width = static_cast<int32_t>(Read32(pData + 4));
    const auto height = static_cast<int32_t>(Read32(pData + 8));
    const uint16_t planes = Read16(pData + 12);
    const uint16_t bits = Read16(pData + 14);
    const uint32_t compression = Read32(pData + 16);
    const uint32_t used = Read32(pData + 32);
    // Rows from the top (a negative height) and compressed pictures are not
    // the program's.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || compression != 0 || planes != 1) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return false;
    if (fullColourTable && bits > 8) return false;
    size_t nColours = 0;
    // A 4-bit picture with used 0 has 16 entries, with used 10 only 10, unless the full table is
    // asked for.
    if (bits <= 8) nColours = fullColourTable || used == 0 ? (size_t{1} << bits) : used;
    if (nColours > 256) return false;
    // Rows are rounded up to four bytes: 5 pixels of 8 bits take 8 bytes, and so do 33 pixels of 1
    // bit.
    const size_t nRow = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    const size_t nBits = kHeaderSize + nColours * 4;
    // The first test keeps the unsigned subtraction from wrapping. nRow is at least 4, since the
    // width is positive by now.
    if (nSize < nBits || (nSize - nBits) / nRow < static_cast<size_t>(height)) return false;

    image.width = width;
    image.height = height;
    image.bitCount = bits;
    for (size_t i = 0; i < nColours; ++i) {
        const uint8_t* p = pData + kHeaderSize + i * 4;
        image.palette.push_back(DibColour{p[2], p[1], p[0]});
    }
    image.pixels.reserve(static_cast<size_t>(width) * height);
    if (bits <= 8) image.indices.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // The rows are stored from the bottom up.
        const uint8_t* pRow = pData + nBits + static_cast<size_t>(height - 1 - y) * nRow;
        for (int x = 0; x < width; ++x) {
            if (bits == 24) {
                const uint8_t* p = pRow + static_cast<size_t>(x) * 3;
                image.pixels.push_back(DibColour{p[2], p[1], p[0]});
                continue;
            }
            const size_t nBit = static_cast<size_t>(x) * bits;
            // The leftmost pixel sits in the highest bits of its byte: at 4 bits, pixel 0 is
            // shifted by 4 and pixel 1 by 0.
            const int nShift = 8 - bits - static_cast<int>(nBit % 8);
            const int index = (pRow[nBit / 8] >> nShift) & ((1 << bits) - 1);
            // A table shorter than 2^bits leaves room for indices past its end. The image is
            // partly filled by then, so a caller has to go by the result; DibPicture::Load empties
            // it.
            if (static_cast<size_t>(index) >= nColours) return false;
            image.indices.push_back(index);
            image.pixels.push_back(image.palette[static_cast<size_t>(index)]);
        }
    }
    return true;
}

std::vector<uint8_t> MakePackedDib8(int width, int height, const std::vector<DibColour>& palette,
                                    const std::vector<uint8_t>& indices) {
    std::vector<uint8_t> out;
    const size_t nRow = ((static_cast<size_t>(width) * 8 + 31) / 32) * 4;
    Write32(out, kHeaderSize);
    Write32(out, static_cast<uint32_t>(width));
    Write32(out, static_cast<uint32_t>(height));
    Write16(out, 1);
    Write16(out, 8);
    Write32(out, 0);  // no compression
    Write32(out, static_cast<uint32_t>(nRow * height));
    Write32(out, 2835);  // 72 dots an inch
    Write32(out, 2835);
    // DecodePackedDib reads a count of 0 as 256 entries and refuses more than 256.
    // DibPicture::Load expects a full table whatever is written here, so a picture meant for it
    // needs all 256 entries.
    Write32(out, static_cast<uint32_t>(palette.size()));
    Write32(out, 0);
    for (const DibColour& c : palette) {
        out.push_back(c.blue);
        out.push_back(c.green);
        out.push_back(c.red);
        out.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const size_t n = static_cast<size_t>(y) * width + x;
            // Pixels beyond the end of a short index list get entry 0.
            out.push_back(n < indices.size() ? indices[n] : 0);
        }
        for (size_t pad = static_cast<size_t>(width); pad < nRow; ++pad) out.push_back(0);
    }
    return out;
}

// Registering an id again replaces the bytes a loaded DibPicture points to, while its decoded
// image stays as it was.
void ZelRegisterDibResource(unsigned nId, std::vector<uint8_t> packed) { Table()[nId] = std::move(packed); }

const std::vector<uint8_t>* ZelFindDibResource(unsigned nId) {
    auto it = Table().find(nId);
    return it != Table().end() ? &it->second : nullptr;
}

bool LoadDibResource(unsigned nId, DibImage& image) {
    const std::vector<uint8_t>* pPacked = ZelFindDibResource(nId);
    if (pPacked == nullptr) {
        image = DibImage();
        return false;
    }
    return DecodePackedDib(pPacked->data(), pPacked->size(), image);
}

void DibPicture::Load(unsigned nId) {
    Free();
    const std::vector<uint8_t>* pPacked = ZelFindDibResource(nId);
    if (pPacked == nullptr) return;
    if (!DecodePackedDib(pPacked->data(), pPacked->size(), m_image, true)) {
        m_image = DibImage();
        return;
    }
    // Set only after a complete decode; it points into the table and is not owned.
    m_pResource = pPacked;
    m_bFailed = false;
}

void DibPicture::Free() {
    m_image = DibImage();
    m_pResource = nullptr;
    m_bFailed = true;
}

std::vector<bool> DibTransparentPixels(const DibImage& image, DibColour transparent) {
    std::vector<bool> out(image.pixels.size(), false);
    // Without indices (24 bits) the pixel colours themselves are compared.
    if (image.indices.empty()) {
        for (size_t i = 0; i < image.pixels.size(); ++i) out[i] = image.pixels[i] == transparent;
        return out;
    }
    // Every entry of that colour, however many the table has.
    std::vector<bool> entry(image.palette.size(), false);
    for (size_t i = 0; i < image.palette.size(); ++i) entry[i] = image.palette[i] == transparent;
    for (size_t i = 0; i < image.indices.size(); ++i) out[i] = entry[static_cast<size_t>(image.indices[i])];
    return out;
}

int DibPicturePosition(int nClientWidth, int nPictureWidth, DibAlign align) {
    int x = 0;
    if (align == DibAlign::Centre) x = (nClientWidth - nPictureWidth) / 2;
    else if (align == DibAlign::Right) x = nClientWidth - nPictureWidth;
    // A picture 120 wide, aligned right in a client width of 100, would start at -20 and is put at
    // 0.
    return std::max(0, x);
}
