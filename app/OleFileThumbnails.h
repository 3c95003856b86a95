// The pictures of files as the desktop makes them without windows: a
// thumbnail made by the thumbnailer the desktop lists for the file's type
// (the "*.thumbnailer" entries in the "thumbnailers" folders of the user's
// and the system's data folders), run by its argument vector and given ten
// seconds. The windows add the type's icon from the icon theme
// (app/frames/OleFileIcons.h).
#pragma once

#include "OleFileItem.h"

#include <string>
#include <vector>

// The argument vector of a thumbnailer's Exec line for one file: %i the
// path, %u its URI, %o the output file, %s the size, %% a percent sign.
// Empty when the line cannot be split.
std::vector<std::string> ThumbnailerArguments(const std::string& exec, const std::string& path,
                                              const std::string& output, int nSize);

// The DIB of a PNG file drawn over white (its transparent parts white);
// null when it is no readable PNG.
DibBlockPtr DibFromPngFile(const std::string& path);

// The picture of a bitmap that shows at 96 dots an inch, in hundredths of a
// millimetre.
SIZE HimetricOfDib(const DibBlock& dib);

class DesktopThumbnailer : public OleFilePictureMaker {
public:
    // The thumbnail (at most nSize pixels a side) of the first thumbnailer
    // that takes the type; null when none does or it fails.
    DibBlockPtr MakePicture(const std::string& path, const std::string& contentType, SIZE& rHimetric) override;

    static constexpr int nSize = 128;
};
