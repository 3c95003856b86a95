// The program's own pictures, made by the program and put into the picture
// table (controls/model/DibPictures.h) as 8-bit packed pictures with a
// magenta background: the product's mark of the About box, the three
// pictures that fall over the splash, each in its column text's colour, and
// the start-up choice's background, banners and buttons.
#pragma once

constexpr unsigned kPictureAboutMark = 501;
// The splash's picture n is kPictureSplashFirst + n (n = 0 to 2).
constexpr unsigned kPictureSplashFirst = 511;
// The start-up choice's pictures over the welcome base: the tile of its
// background, the top and bottom pictures, and the four choices' button
// strips (face up, pushed, with the focus and disabled, side by side).
constexpr unsigned kPictureWelcomeBackground = 285;
constexpr unsigned kPictureWelcomeTop = 286;
constexpr unsigned kPictureWelcomeBottom = 287;
constexpr unsigned kPictureWelcomeNewReport = 288;
constexpr unsigned kPictureWelcomeOpenReport = 289;
constexpr unsigned kPictureWelcomeFromTemplate = 290;
constexpr unsigned kPictureWelcomeSupport = 291;

// Puts the pictures into the table (once).
void InstallProgramPictures();
