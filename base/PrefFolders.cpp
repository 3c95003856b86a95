/*
 * Turns preference values, environment variables and installed folders into usable paths, and does
 * the arithmetic for the main window's placement and the layout grid. The template and secondary
 * temporary folder lookups test the stored text against the disk and put a fallback into the
 * shared store when it fails, so reading them can change the store. Work-file names are tried
 * through a callback that either looks or creates; a claimed path is then written by the caller or
 * given to PrefDiscardClaimedTempFile. The placement and grid calculations take their limits as
 * arguments, with thin wrappers that fetch the settings.
 */
#include "PrefFolders.h"

#include <fcntl.h>

#include "InstalledTemplates.h"
#include "PathUtils.h"
#include "PrefAccessors.h"
#include "PrefStore.h"
#include "UniqueString.h"
#include "ZelPreferences.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The file-name part of a stored or POSIX path.
CString FileNamePart(const CString& name) {
    const std::string text(name);
    // Both separators count, since stored paths may use either: "C:\work\run.exe" and
    // "/work/run.exe" both give "run.exe". A path that ends in a separator gives an empty name,
    // which PrefFindFileAlongPaths tests for.
    const size_t slash = text.find_last_of("/\\");
    return CString(slash == std::string::npos ? text : text.substr(slash + 1));
}

CString Join(const CString& folder, const CString& name) {
    CString result;
    CombinePath(folder, name, result);
    return result;
}

BOOL IsPlainFile(const CString& path) {
    // With an error code the test does not throw: a missing or unreachable path is simply FALSE. A
    // folder is FALSE too, while a symbolic link to a regular file is TRUE.
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(path.GetString()), ec) ? TRUE : FALSE;
}

// A folder preference that names no existing folder becomes the current
// folder in memory (never in the file).
CString FolderOrCurrent(UINT nId) {
    APref& prefs = PrefCreate();
    CString folder = prefs.GetText(nId);
    if (!DirectoryExists(folder)) {
        folder = GetCurrentDirectory();
        prefs.ReplaceText(nId, folder);
    }
    return folder;
}

// The user's own folder of templates: where templates go when no folder
// is set. (Not the current folder: the template sheet makes folders in it,
// and the program may be started from anywhere.)
CString UserTemplateFolder() {
    const char* lpszData = std::getenv("XDG_DATA_HOME");
    std::string base;
    // Only an absolute path is accepted; a relative one would depend on where the program was
    // started. With XDG_DATA_HOME set to "data" and HOME to "/home/u", the result is
    // "/home/u/.local/share/zelvorant/templates".
    if (lpszData != nullptr && lpszData[0] == '/') {
        base = lpszData;
    } else {
        const char* lpszHome = std::getenv("HOME");
        base = std::string(lpszHome != nullptr ? lpszHome : "") + "/.local/share";
    }
    return CString((std::filesystem::path(base) / "zelvorant" / "templates").string().c_str());
}

// The second template folder is the shared one: unset, it is the folder of
// the templates that come with the program (for the locale's paper), the
// first the user's own.
CString TemplateFolder(UINT nId) {
    APref& prefs = PrefCreate();
    CString folder = prefs.GetText(nId);
    if (!DirectoryExists(folder)) {
        // An empty string stands for both "this is the first folder" and "no installed templates
        // were found", so the next line needs a single test to fall back to the user's folder.
        const std::string installed =
            nId == IDS_PREF_SECOND_TEMPLATE_DIRECTORY ? InstalledTemplateFolder() : std::string();
        folder = installed.empty() ? UserTemplateFolder() : CString(installed.c_str());
        prefs.ReplaceText(nId, folder);
    }
    const CString below = ZelGetString(IDS_TEMPLATE_SUBFOLDER);
    // This runs after the preference is settled, so a matching folder below the current one wins
    // even over a preference that names an existing folder.
    if (!below.IsEmpty()) {
        const CString candidate = Join(GetCurrentDirectory(), below);
        if (DirectoryExists(candidate)) {
            folder = candidate;
            prefs.ReplaceText(nId, folder);
        }
    }
    return folder;
}

// The base name numbered until no file of that name exists in the folder.
CString UniqueTempPath(const CString& folder) {
    // The callback answers TRUE while a name is taken. Nothing is created here, so the name is
    // free only at the moment of the look; a caller that must hold on to it uses
    // PrefClaimTempFilePath.
    return MakeUniqueShortFileName(Join(folder, kTempBaseName), [](const char* lpszPath) -> BOOL {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::path(lpszPath), ec) ? TRUE : FALSE;
    });
}

}  // namespace

CString PrefGetTempBaseName() { return CString(kTempBaseName); }

CString PrefGetTempFilePattern() {
    // Splitting the name puts the star before the extension: "~zel" + "*" + ".tmp". The pattern is
    // built from kTempBaseName, so a change of the base name carries over to the clean-up.
    const std::filesystem::path base(kTempBaseName);
    return Join(PrefGetTempDirectory(), CString(base.stem().string() + "*" + base.extension().string()));
}

CString PrefMakeTempFilePath() { return UniqueTempPath(PrefGetTempDirectory()); }

CString PrefClaimTempFilePath() {
    const CString folder = PrefGetTempDirectory();
    // A name that is free when looked at can be taken before it is made:
    // claiming it by an exclusive create makes the choice and the making one
    // step; "exists" then means "could not be claimed".
    return MakeUniqueShortFileName(Join(folder, kTempBaseName), [](const char* lpszPath) -> BOOL {
        // O_EXCL together with O_CREAT makes the open fail when the name exists, even as a
        // symbolic link. Mode 0600 keeps the file to its owner, and O_CLOEXEC keeps the descriptor
        // out of programs started at the same moment.
        const int fd = ::open(lpszPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // Any failure counts as taken, not just an existing file: in a folder that cannot be
        // written every candidate is refused, and the search ends without a name.
        if (fd < 0) return TRUE;
        ::close(fd);
        // FALSE ends the search with this name. The empty file stays on disk after the close, and
        // that is what holds the claim.
        return FALSE;
    });
}

void PrefDiscardClaimedTempFile(const CString& path) {
    if (path.IsEmpty()) return;
    // The error code is dropped on purpose of the call: a file that is already gone needs no
    // action, and a failed removal must not throw into the caller's clean-up.
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(path.GetString()), ignored);
}

CString PrefMakeTempFileName() {
    CString folder;
    // TEMP is asked before TMP, and a variable set to nothing counts as unset. The first value
    // found is used as it stands, without a test that the folder exists.
    for (const char* lpszVariable : {"TEMP", "TMP"}) {
        const char* lpszValue = std::getenv(lpszVariable);
        if (lpszValue != nullptr && *lpszValue != '\0') {
            folder = lpszValue;
            break;
        }
    }
    if (folder.IsEmpty()) folder = GetCurrentDirectory();
    return UniqueTempPath(folder);
}

CString PrefGetSecondaryTempFolder() { return FolderOrCurrent(IDS_PREF_SECONDARY_TEMP_DIRECTORY); }

CString PrefGetTemplateFolder() { return TemplateFolder(IDS_PREF_TEMPLATE_DIRECTORY); }
CString PrefGetSecondTemplateFolder() { return TemplateFolder(IDS_PREF_SECOND_TEMPLATE_DIRECTORY); }

CString PrefGetDefaultTemplateFile() {
    APref& prefs = PrefCreate();
    CString file = prefs.GetText(IDS_PREF_DEFAULT_TEMPLATE);
    // The fallback below can be a folder, which fails this test on the next call, so the installed
    // template is looked for again then.
    if (!IsPlainFile(file)) {
        // A new report starts from the program's list template, so that its
        // first activation lays the report out through the wizard.
        const std::string installed = InstalledDefaultTemplate();
        file = installed.empty() ? GetCurrentDirectory() : CString(installed.c_str());
        prefs.ReplaceText(IDS_PREF_DEFAULT_TEMPLATE, file);
    }
    return file;
}

int PrefFindFileAlongPaths(CString& rName) {
    // Any folder in rName is dropped; only its last part is searched for. rName itself is assigned
    // only on a hit, which lets PrefFindProgramFile go on using its name after a miss.
    const CString fileName = FileNamePart(rName);
    if (fileName.IsEmpty()) return 0;
    for (const CString& folder : {CString(ZelGetProgramFolder()), PrefCreate().GetSearchDirectory()}) {
        if (folder.IsEmpty()) continue;
        const CString candidate = Join(folder, fileName);
        if (IsPlainFile(candidate)) {
            rName = candidate;
            return 1;
        }
    }
    // The system's own search: the folders of PATH.
    const char* lpszPath = std::getenv("PATH");
    const std::string path = lpszPath != nullptr ? lpszPath : "";
    size_t start = 0;
    // The bound includes path.size() because a trailing colon leaves start exactly there; substr
    // then gives an empty entry, and the loop ends at the missing colon.
    while (start <= path.size()) {
        const size_t colon = path.find(':', start);
        const std::string folder = path.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // An empty entry, as in the middle of "/usr/bin::/bin", traditionally means the current
        // folder. It is skipped here, in line with the rule in PrefFindProgramFile.
        if (!folder.empty()) {
            const CString candidate = Join(CString(folder), fileName);
            if (IsPlainFile(candidate)) {
                rName = candidate;
                return 1;
            }
        }
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return 0;
}

int PrefFindProgramFile(CString& rPath) {
    CString name = ZelGetString(IDS_MACRO_RUNNER_FILE);
    if (PrefFindFileAlongPaths(name)) {
        rPath = name;
        return 1;
    }
    APref& prefs = PrefCreate();
    CString folder = prefs.ReadStringById(IDS_KEY_MACRO_RUNNER_FOLDER, "", IDS_SECTION_INSTALLATION);
    // No folder set is no folder: the current folder is never searched for
    // a program to start.
    if (folder.IsEmpty()) return 0;
    // The folder is cut to 255 bytes before the join. From here on rPath is set even when the
    // result is 0, whereas the return above leaves it as the caller passed it.
    if (folder.GetLength() > 255) folder = folder.Left(255);
    rPath = Join(folder, name);
    return IsPlainFile(rPath) ? 1 : 0;
}

CString PrefGetConfiguredToolFolder() {
    std::string key = ZelGetString(IDS_DEFAULT_SECTION);
    // The key text can contain product placeholders, so they must be filled in before the lookup;
    // the unexpanded text would name a different key.
    ZelReplaceProductPlaceholders(key);
    APref& prefs = PrefCreate();
    return prefs.ReadProfileString(ZelGetString(IDS_SECTION_INSTALLATION), key.c_str(), "",
                                   prefs.GetIniFileForSection(IDS_SECTION_INSTALLATION));
}

int PrefIsConfiguredToolPresent() {
    const CString folder = PrefGetConfiguredToolFolder();
    // Without this test the bare file name would be looked up relative to the current folder.
    if (folder.IsEmpty()) return 0;
    return IsPlainFile(folder + ZelGetString(IDS_CONFIGURED_TOOL_FILE)) ? 1 : 0;
}

int PrefIsDevStudioMarkerPresent() {
    return IsPlainFile(Join(CString(ZelGetProgramFolder()), "xxxDevStudio.exe")) ? 1 : 0;
}

CString PrefFindInstallFile(const CString& name) {
    const CString path = Join(CString(ZelGetDocumentationFolder()), name);
    return IsPlainFile(path) ? path : CString();
}

CString PrefGetHelpFilePath(const CString& name) { return PrefFindInstallFile(name + ".HLP"); }

CString PrefGetInstallFileById(UINT nStringId) {
    std::string name = ZelGetString(nStringId);
    // Placeholders are replaced before the lookup, because the file on disk carries the final
    // name.
    ZelReplaceProductPlaceholders(name);
    return PrefFindInstallFile(CString(name));
}

CString PrefGetFixedInstallFile() { return PrefGetInstallFileById(IDS_FIXED_INSTALL_FILE); }

CString PrefGetSupportFilePath() {
    const CString path = Join(CString(ZelGetSupportFolder()), ZelGetString(IDS_SUPPORT_FILE_NAME));
    return IsPlainFile(path) ? path : CString();
}

FramePlacement ParseFramePlacement(const CString& text, int nScreenWidth, int nScreenHeight, int nCaptionHeight) {
    std::vector<std::string> parts;
    const std::string all(text);
    size_t start = 0;
    // At most four parts are taken, and the fourth also ends at a comma: "1,2,3,4,5" yields 1, 2,
    // 3 and 4.
    while (parts.size() < 4) {
        const size_t comma = all.find(',', start);
        parts.push_back(all.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    FramePlacement placement;
    // A blank fourth value counts as missing, so "10, 20, 300, " gives the all-zero placement
    // instead of a height of 0 beside real values.
    if (parts.size() < 4 || parts[3].find_first_not_of(' ') == std::string::npos) return placement;
    int x = std::atoi(parts[0].c_str());
    int y = std::atoi(parts[1].c_str());
    int cx = std::atoi(parts[2].c_str());
    int cy = std::atoi(parts[3].c_str());
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    // A corner must leave at least two caption heights of screen. On 1024 by 768 with a caption of
    // 20 the limits are 984 and 728, so "1000, 50, 800, 750" gets x = 0 and keeps y = 50.
    if (x >= nScreenWidth - 2 * nCaptionHeight) x = 0;
    if (y >= nScreenHeight - 2 * nCaptionHeight) y = 0;
    // The size is cut after the corner is final, because the room left depends on it: in the same
    // example the width 800 fits in 1024, and the height 750 becomes 768 - 50 = 718.
    if (cx > nScreenWidth - x) cx = nScreenWidth - x;
    if (cy > nScreenHeight - y) cy = nScreenHeight - y;
    placement.position = POINT{x, y};
    placement.size = SIZE{cx, cy};
    return placement;
}

FramePlacement PrefGetFramePlacement(int nScreenWidth, int nScreenHeight, int nCaptionHeight) {
    return ParseFramePlacement(PrefCreate().GetText(IDS_PREF_FRAME_PLACEMENT), nScreenWidth, nScreenHeight,
                               nCaptionHeight);
}

void PrefSetFramePlacement(const POINT& position, const SIZE& size, BOOL bWriteNow) {
    char text[64];
    // The order and commas must match ParseFramePlacement, whose atoi skips the blanks. Four
    // 32-bit numbers of up to 11 characters and three separators need 50 characters plus the
    // terminator, within the 64 bytes.
    std::snprintf(text, sizeof text, "%d, %d, %d, %d", static_cast<int>(position.x), static_cast<int>(position.y),
                  static_cast<int>(size.cx), static_cast<int>(size.cy));
    PrefCreate().SetText(IDS_PREF_FRAME_PLACEMENT, text, bWriteNow);
}

int RoundToGridOf(int nValue, int nGrid) {
    // A grid below 2 cannot round (and 0 would divide by zero).
    if (nGrid < 2) return nValue;
    const int q = nValue / nGrid;
    const int r = nValue % nGrid;
    // A remainder of half the grid goes up: with a grid of 10, 14 leaves 4 and becomes 10, while
    // 15 leaves 5 and becomes 20.
    return r < nGrid / 2 ? nGrid * q : nGrid * (q + 1);
}

int RoundUpToGridOf(int nValue, int nGrid) {
    if (nGrid < 2) return nValue;
    const int q = nValue / nGrid;
    // An exact multiple must be returned as it is, since q + 1 would push it one grid step too
    // far: with a grid of 10, 20 stays 20 and 21 becomes 30.
    return nValue % nGrid == 0 ? nValue : nGrid * (q + 1);
}

int PrefRoundToGrid(int nValue) { return RoundToGridOf(nValue, static_cast<int>(PrefGetGridSize())); }

void PrefRoundSizeToGrid(CSize& rSize) {
    rSize.cx = PrefRoundToGrid(rSize.cx);
    rSize.cy = PrefRoundToGrid(rSize.cy);
}

int PrefRoundUpToGrid(int nValue) { return RoundUpToGridOf(nValue, static_cast<int>(PrefGetGridSize())); }
