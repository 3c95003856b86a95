// The pictures of the files that OLE items embed or link, as the desktop
// shows them: the thumbnail of the desktop's thumbnailer for the file's type
// when there is one (app/OleFileThumbnails.h), else the type's icon from the
// icon theme, 64 pixels a side, over white. The report windows install it
// while they run.
#pragma once

#include "app/OleFileThumbnails.h"

class DesktopOleFilePictures : public DesktopThumbnailer {
public:
    DibBlockPtr MakePicture(const std::string& path, const std::string& contentType, SIZE& rHimetric) override;

    static constexpr int nIconSize = 64;
};

// The icon theme's picture of the type; null when the theme has none.
DibBlockPtr MakeTypeIconPicture(const std::string& contentType, int nSize);
