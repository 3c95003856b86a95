// Device-independent pictures as the program keeps them: packed DIBs (a
// 40-byte information header, the colour table, then the pixel rows from
// the bottom up, each padded to four bytes), by id in the program's picture
// table. The pictures themselves are the program's own, made when it
// installs them (app/frames/ProgramPictures.h).
//
//   LoadDibResource  any picture of 1, 4, 8 or 24 bits: its pixels and, for
//                    up to 8 bits, its colour table (biClrUsed entries, or
//                    all 2^bits when that is 0); a 24-bit one has none
//   DibPicture       a picture of up to 8 bits with a full colour table
//                    (2^(bits x planes) entries, biClrUsed not looked at);
//                    anything else leaves it failed
//
// The colour-keyed statics leave out every pixel whose colour-table entry
// equals the transparent colour (each such entry, however many there are).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DibColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const DibColour& other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
};

// The transparent colour of the pictures: magenta.
constexpr DibColour kDibMagenta{255, 0, 255};

struct DibImage {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::vector<DibColour> palette;  // the colour table; none for 24 bits
    std::vector<DibColour> pixels;   // top row first, width x height
    std::vector<int> indices;        // each pixel's colour-table entry; none for 24 bits
};

// Decodes a packed DIB (uncompressed only). fullColourTable: the table has
// 2^(bits x planes) entries whatever biClrUsed says, and only pictures of up
// to 8 bits are taken. False for a damaged or unsupported picture.
bool DecodePackedDib(const uint8_t* pData, size_t nSize, DibImage& image, bool fullColourTable = false);

// A packed DIB of 8 bits: the colour table and each pixel's entry, top row
// first (how the program makes its pictures).
std::vector<uint8_t> MakePackedDib8(int width, int height, const std::vector<DibColour>& palette,
                                    const std::vector<uint8_t>& indices);

// ---- the picture table ----
void ZelRegisterDibResource(unsigned nId, std::vector<uint8_t> packed);
// Null when the table has no picture of that id.
const std::vector<uint8_t>* ZelFindDibResource(unsigned nId);

// The picture of the id with its colour table; false when there is none or
// it cannot be read.
bool LoadDibResource(unsigned nId, DibImage& image);

class DibPicture {
public:
    // Frees what is held and loads the picture; IsFailed tells the outcome.
    void Load(unsigned nId);
    void Free();
    bool IsFailed() const { return m_bFailed; }
    int GetWidth() const { return m_image.width; }
    int GetHeight() const { return m_image.height; }
    const DibImage& Image() const { return m_image; }
    // The packed picture of the table (null while nothing is loaded).
    const std::vector<uint8_t>* Resource() const { return m_pResource; }

private:
    DibImage m_image;
    const std::vector<uint8_t>* m_pResource = nullptr;
    bool m_bFailed = true;
};

// Per pixel (top row first): true where the picture leaves the background:
// the pixel's colour-table entry is the transparent colour (for 24 bits, the
// pixel's own colour is).
std::vector<bool> DibTransparentPixels(const DibImage& image, DibColour transparent = kDibMagenta);

// Where a picture stands in a window of the client width: at the left,
// centred or at the right; never left of 0.
enum class DibAlign { Left, Centre, Right };
int DibPicturePosition(int nClientWidth, int nPictureWidth, DibAlign align);
