/*
 * Finds the report templates that suit the user's paper. The environment gives a locale name, the
 * name gives a paper, and the paper gives a folder under the program folder; the default template
 * is then looked up inside that folder. No result is kept between calls, so each call follows the
 * environment and the disk as they are at that moment, and a missing folder or file gives an empty
 * string.
 */
#include "InstalledTemplates.h"

#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

// The countries whose locales print on US Letter (those of the C library's
// locale sources that take their paper from en_US).
bool CountryUsesLetter(const std::string& country) {
    static const std::set<std::string> letter = {"US", "CA", "MX", "PH", "CL", "CO", "CR",
                                                 "GT", "NI", "PA", "PR", "SV", "VE", "BO"};
    return letter.count(country) != 0;
}

// "de_DE.UTF-8@euro" gives "DE"; empty without a country.
std::string CountryOf(const std::string& locale) {
    const size_t underscore = locale.find('_');
    if (underscore == std::string::npos) return std::string();
    const size_t end = locale.find_first_of(".@", underscore + 1);
    return locale.substr(underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1);
}

bool IsFile(const fs::path& path) {
    // The error_code overload answers false for a path that cannot be examined instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

TemplatePaper PaperOfLocale(const std::string& locale) {
    const std::string country = CountryOf(locale);
    if (country.empty()) return TemplatePaper::Letter;
    // The locale's own paper, when this system has the locale.
    if (locale_t loc = newlocale(LC_PAPER_MASK, locale.c_str(), static_cast<locale_t>(nullptr))) {
        // The C library answers the paper's width in millimetres in the
        // pointer's bits.
        const auto nWidth = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, loc)));
        freelocale(loc);
        // Letter is 215.9 mm wide, which rounds to 216, and A4 is 210 mm. Another width, such as
        // 297 for A3, goes on to the country table.
        if (nWidth == 216) return TemplatePaper::Letter;
        if (nWidth == 210) return TemplatePaper::A4;
    }
    return CountryUsesLetter(country) ? TemplatePaper::Letter : TemplatePaper::A4;
}

std::string PaperLocaleName() {
    for (const char* lpszName : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* lpszValue = std::getenv(lpszName);
        // A variable set to nothing counts as unset: with LC_ALL empty, LC_PAPER unset and
        // LANG=de_DE the answer is "de_DE".
        if (lpszValue != nullptr && *lpszValue != '\0') return lpszValue;
    }
    return std::string();
}

const char* TemplatePaperFolderName(TemplatePaper paper) { return paper == TemplatePaper::A4 ? "A4" : "Letter"; }

void TemplatePaperSize(TemplatePaper paper, int& nWidth, int& nHeight) {
    if (paper == TemplatePaper::A4) {
        nWidth = 2100;
        nHeight = 2970;
    } else {
        // Letter is 8.5 by 11 inches, and an inch is 254 tenths of a millimetre: 8.5 * 254 = 2159
        // and 11 * 254 = 2794.
        nWidth = 2159;
        nHeight = 2794;
    }
}

std::string InstalledTemplateFolder() {
    const fs::path folder = fs::path(ZelGetProgramFolder()) / kInstalledTemplatesFolder /
                            TemplatePaperFolderName(PaperOfLocale(PaperLocaleName()));
    std::error_code ec;
    return fs::is_directory(folder, ec) ? folder.string() : std::string();
}

std::string InstalledDefaultTemplate() {
    const std::string folder = InstalledTemplateFolder();
    if (folder.empty()) return std::string();
    const fs::path path = fs::path(folder) / kInstalledTemplateGroup /
                          (std::string(kInstalledListTemplate) + "." + ZelGetString(IDS_TEMPLATE_EXTENSION));
    return IsFile(path) ? path.string() : std::string();
}
