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

// ---- the start-up choice's pictures

// The background tile: pale blue bands across the diagonal.
std::vector<uint8_t> WelcomeBackground() {
    Canvas c(64, 64);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) c.Set(x, y, ((x + y) / 8) % 2 == 0 ? 1 : 2);
    const std::vector<DibColour> palette{kDibMagenta, {236, 243, 252}, {222, 233, 248}};
    return MakePackedDib8(c.width, c.height, palette, c.pixels);
}

// The top picture: the product's mark (a blue disc with three gold bars)
// beside two bands that stand for a title, on the transparent colour.
std::vector<uint8_t> WelcomeTop() {
    Canvas c(320, 56);
    c.Disc(28, 28, 25, 1);
    c.Disc(28, 28, 21, 2);
    c.Fill(14, 40, 42, 42, 3);
    c.Fill(17, 26, 22, 39, 4);
    c.Fill(25, 16, 30, 39, 4);
    c.Fill(33, 30, 38, 39, 4);
    c.Fill(64, 14, 300, 23, 1);
    c.Fill(64, 32, 236, 37, 2);
    const std::vector<DibColour> palette{kDibMagenta, {0, 0, 96}, {40, 90, 200}, {255, 255, 255}, {240, 190, 30}};
    return MakePackedDib8(c.width, c.height, palette, c.pixels);
}

// The bottom picture: a blue line with a gold one beneath, their ends left
// transparent.
std::vector<uint8_t> WelcomeBottom() {
    Canvas c(320, 10);
    c.Fill(8, 2, 311, 4, 1);
    c.Fill(40, 6, 279, 7, 2);
    const std::vector<DibColour> palette{kDibMagenta, {40, 90, 200}, {240, 190, 30}};
    return MakePackedDib8(c.width, c.height, palette, c.pixels);
}

// Entries of the choice buttons' colour table.
enum ButtonInk : uint8_t { kFace = 1, kLight, kShadow, kDark, kPaper, kBlue, kGold, kGrey };
constexpr int kButtonCell = 40;

// The 24-pixel sign of a choice at (x, y); bDisabled draws it in greys.
void DrawChoiceSign(Canvas& c, int nPicture, int x, int y, bool bDisabled) {
    const uint8_t paper = bDisabled ? kFace : kPaper;
    const uint8_t line = bDisabled ? kShadow : kDark;
    const uint8_t blue = bDisabled ? kGrey : kBlue;
    const uint8_t gold = bDisabled ? kGrey : kGold;
    auto page = [&] {
        c.Fill(x + 4, y + 1, x + 19, y + 22, line);
        c.Fill(x + 5, y + 2, x + 18, y + 21, paper);
    };
    switch (nPicture) {
        case kPictureWelcomeNewReport:
            // A blank page with a star in its corner.
            page();
            c.Fill(x + 16, y + 0, x + 18, y + 8, gold);
            c.Fill(x + 13, y + 3, x + 21, y + 5, gold);
            break;
        case kPictureWelcomeFromTemplate:
            // A page of ruled lines.
            page();
            for (int n = 0; n < 4; ++n) c.Fill(x + 7, y + 6 + 4 * n, x + 16, y + 7 + 4 * n, blue);
            break;
        case kPictureWelcomeOpenReport:
            // An open folder.
            c.Fill(x + 1, y + 4, x + 9, y + 7, line);
            c.Fill(x + 1, y + 7, x + 22, y + 20, line);
            c.Fill(x + 2, y + 8, x + 21, y + 19, gold);
            c.Fill(x + 4, y + 11, x + 22, y + 19, paper);
            break;
        default:
            // A blue disc with a question mark.
            c.Disc(x + 12, y + 12, 11, blue);
            c.Fill(x + 8, y + 5, x + 15, y + 7, paper);
            c.Fill(x + 14, y + 7, x + 16, y + 11, paper);
            c.Fill(x + 11, y + 11, x + 14, y + 13, paper);
            c.Fill(x + 11, y + 13, x + 13, y + 15, paper);
            c.Fill(x + 11, y + 18, x + 13, y + 20, paper);
            break;
    }
}

// A choice button's strip: the face up, pushed (its edges turned and its
// sign moved by a pixel), with the focus (a dotted frame) and disabled (the
// sign in greys).
std::vector<uint8_t> ChoiceButton(unsigned nPicture) {
    Canvas c(4 * kButtonCell, kButtonCell);
    for (int cell = 0; cell < 4; ++cell) {
        const int x0 = cell * kButtonCell, x1 = x0 + kButtonCell - 1, y1 = kButtonCell - 1;
        const bool bDown = cell == 1;
        c.Fill(x0, 0, x1, y1, kFace);
        c.Fill(x0, 0, x1, 0, bDown ? kDark : kLight);
        c.Fill(x0, 0, x0, y1, bDown ? kDark : kLight);
        c.Fill(x0, y1, x1, y1, bDown ? kLight : kDark);
        c.Fill(x1, 0, x1, y1, bDown ? kLight : kDark);
        c.Fill(x0 + 1, y1 - 1, x1 - 1, y1 - 1, bDown ? kFace : kShadow);
        c.Fill(x1 - 1, 1, x1 - 1, y1 - 1, bDown ? kFace : kShadow);
        const int nShift = bDown ? 1 : 0;
        DrawChoiceSign(c, static_cast<int>(nPicture), x0 + 8 + nShift, 8 + nShift, cell == 3);
        if (cell == 2)
            for (int n = 4; n < kButtonCell - 4; n += 2) {
                c.Set(x0 + n, 4, kDark);
                c.Set(x0 + n, kButtonCell - 5, kDark);
                c.Set(x0 + 4, n, kDark);
                c.Set(x0 + kButtonCell - 5, n, kDark);
            }
    }
    const std::vector<DibColour> palette{kDibMagenta, {212, 208, 200}, {255, 255, 255}, {128, 128, 128},
                                         {48, 48, 48},  {255, 255, 255}, {40, 90, 200},  {240, 190, 30},
                                         {160, 160, 160}};
    return MakePackedDib8(c.width, c.height, palette, c.pixels);
}

}  // namespace

void InstallProgramPictures() {
    static const bool bInstalled = [] {
        ZelRegisterDibResource(kPictureAboutMark, AboutMark());
        for (int n = 0; n < 3; ++n) ZelRegisterDibResource(kPictureSplashFirst + static_cast<unsigned>(n), SplashPicture(n));
        ZelRegisterDibResource(kPictureWelcomeBackground, WelcomeBackground());
        ZelRegisterDibResource(kPictureWelcomeTop, WelcomeTop());
        ZelRegisterDibResource(kPictureWelcomeBottom, WelcomeBottom());
        for (unsigned nPicture : {kPictureWelcomeNewReport, kPictureWelcomeOpenReport, kPictureWelcomeFromTemplate,
                                  kPictureWelcomeSupport})
            ZelRegisterDibResource(nPicture, ChoiceButton(nPicture));
        return true;
    }();
    (void)bInstalled;
}
