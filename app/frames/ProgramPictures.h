// The program's own pictures, made by the program and put into the picture
// table (controls/model/DibPictures.h) as 8-bit packed pictures with a
// magenta background: the product's mark of the About box and the three
// pictures that fall over the splash, each in its column text's colour.
#pragma once

constexpr unsigned kPictureAboutMark = 501;
// The splash's picture n is kPictureSplashFirst + n (n = 0 to 2).
constexpr unsigned kPictureSplashFirst = 511;

// Puts the pictures into the table (once).
void InstallProgramPictures();
