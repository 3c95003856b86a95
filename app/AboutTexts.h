// The texts of the About box, from the program's version information: the
// product line (the name, and " - " with the subtitle when there is one),
// the version line (the version, and " " with the version suffix when there
// is one), the build, the maker and the copyright.
#pragma once

#include <string>

struct ZelVersionInfo;

struct AboutTexts {
    std::string product;
    std::string version;
    std::string build;
    std::string company;
    std::string copyright;
};

AboutTexts MakeAboutTexts(const ZelVersionInfo* pInfo);
