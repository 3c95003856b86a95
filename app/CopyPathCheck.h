// The check of the path where a distributed copy of the open catalog is to
// be made when an automation client names it: the parts of the path, the
// folder (which must exist and take a new file), the catalog extension, and
// no file at the path yet.
//
// A path without a folder goes to the catalog folder; a relative folder is
// taken inside the catalog folder and may not leave it ("../.." is refused
// as a bad folder). Paths are joined with std::filesystem.
#pragma once

#include <string>

#include "wintypes.h"

struct CopyPathCheck {
    UINT error = 0;       // 0, or the automation error (IDS_AUTO_COPY_...)
    std::string insert;   // the part or path the error names
    std::string path;     // the copy path to use when error is 0
};

// catalogExtension without its point ("zmc").
CopyPathCheck CheckCopyPath(const std::string& copyPath, const std::string& catalogFolder,
                            const std::string& catalogExtension);
