#include "ProgramPictures.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/SplashAnimation.h"
#include "controls/model/DibPictures.h"

namespace {

// A picture drawn entry by entry: entry 0 is the magenta of the background.
struct Canvas {
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
    void Set(int x, int y, uint8_t entry) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y) * width + x] = entry;
    }
    void Fill(int x0, int y0, int x1, int y1, uint8_t entry) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Set(x, y, entry);
    }
    void Disc(int cx, int cy, int r, uint8_t entry) {
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Set(x, y, entry);
    }
    int width, height;
    std::vector<uint8_t> pixels;
};

DibColour Colour(COLORREF c) {
    return DibColour{static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
                     static_cast<uint8_t>((c >> 16) & 0xFF)};
}

// A blue disc with three gold bars on a white base line: a report's chart.
std::vector<uint8_t> AboutMark() {
    Canvas c(48, 48);
    c.Disc(23, 23, 22, 1);
    c.Disc(23, 23, 19, 2);
    c.Fill(12, 34, 35, 35, 3);
    c.Fill(14, 22, 18, 33, 4);
    c.Fill(21, 14, 25, 33, 4);
    c.Fill(28, 26, 32, 33, 4);
    const std::vector<DibColour> palette{kDibMagenta, {0, 0, 96}, {40, 90, 200}, {255, 255, 255}, {240, 190, 30}};
    return MakePackedDib8(c.width, c.height, palette, c.pixels);
}

// The splash's pictures: a ball, a page with lines, a bar chart, with a
// dark outline.
std::vector<uint8_t> SplashPicture(int nPicture) {
    Canvas c(SplashAnimation::kPictureSize, SplashAnimation::kPictureSize);
    switch (nPicture) {
        case 0:
            c.Disc(7, 7, 7, 1);
            c.Disc(7, 7, 6, 2);
            c.Fill(4, 4, 5, 5, 3);
            break;
        case 1:
            c.Fill(2, 0, 13, 15, 1);
            c.Fill(3, 1, 12, 14, 2);
            for (int y = 4; y <= 12; y += 3) c.Fill(5, y, 10, y, 1);
            break;
        default:
            c.Fill(0, 14, 15, 15, 1);
            c.Fill(1, 8, 4, 13, 2);
            c.Fill(6, 3, 9, 13, 2);
            c.Fill(11, 6, 14, 13, 2);
            break;
    }
    const std::vector<DibColour> palette{kDibMagenta, {0, 0, 0}, Colour(SplashAnimation::PictureColour(nPicture)),
                                         {255, 255, 255}};
    return MakePackedDib8(c.width, c.height, palette, c.pixels);
}

}  // namespace

void InstallProgramPictures() {
    static const bool bInstalled = [] {
        ZelRegisterDibResource(kPictureAboutMark, AboutMark());
        for (int n = 0; n < 3; ++n) ZelRegisterDibResource(kPictureSplashFirst + static_cast<unsigned>(n), SplashPicture(n));
        return true;
    }();
    (void)bInstalled;
}
