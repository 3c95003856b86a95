/*
 * Checks a requested copy path and turns it into the final path, or answers the first error met.
 * The text is split and its characters checked before the disk is touched; then the folder is
 * resolved and tested, and last the finished file name. The order decides which error a path with
 * several faults reports. The file itself is not created here.
 */
#include "CopyPathCheck.h"

#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "ZelTextIds.h"

namespace fs = std::filesystem;

namespace {

// Digits and punctuation are refused as a drive, so letters pass.
constexpr const char* kDriveRefused = "0123456789`\"'~!@#$%^&*()-_+={}[]\\|;<>,.?/";
constexpr const char* kFolderRefused = "\":*?,|<>";
constexpr const char* kNameRefused = "\"\\/:*?|<>";

bool Holds(const std::string& text, const char* lpszRefused) { return text.find_first_of(lpszRefused) != std::string::npos; }

struct PathParts {
    std::string drive, folder, name, extension;
};

// Drive ("C:" of a Windows-form path), folder (up to its last separator),
// file name, extension (from the last point of the file part).
PathParts Split(const std::string& path) {
    PathParts parts;
    std::string rest = path;
    if (rest.size() >= 2 && rest[1] == ':') {
        parts.drive = rest.substr(0, 2);
        rest = rest.substr(2);
    }
    const size_t slash = rest.find_last_of("/\\");
    if (slash != std::string::npos) {
        parts.folder = rest.substr(0, slash + 1);
        rest = rest.substr(slash + 1);
    }
    const size_t dot = rest.rfind('.');
    if (dot != std::string::npos) {
        parts.extension = rest.substr(dot);
        rest = rest.substr(0, dot);
    }
    parts.name = rest;
    return parts;
}

// Compares the text of the paths without resolving links. From "/cat", "/cat/sub" is "sub" and
// stays inside, while "/other" is "../other" and leaves. An empty result means that no relative
// path exists, which counts as leaving.
bool Leaves(const fs::path& inner, const fs::path& outer) {
    const fs::path relative = inner.lexically_normal().lexically_relative(outer.lexically_normal());
    return relative.empty() || *relative.begin() == "..";
}

// Really creates a file and removes it, which also notices a read-only file system. mkstemp writes
// the chosen name into pattern, so unlink gets the real one.
bool CanCreateFileIn(const fs::path& folder) {
    std::string pattern = (folder / "zelXXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return false;
    close(fd);
    unlink(pattern.c_str());
    return true;
}

CopyPathCheck Refuse(UINT nError, const std::string& insert) { return {nError, insert, std::string()}; }

}  // namespace

CopyPathCheck CheckCopyPath(const std::string& copyPath, const std::string& catalogFolder,
                            const std::string& catalogExtension) {
    if (copyPath.empty()) return Refuse(IDS_AUTO_COPY_PATH_EMPTY, copyPath);
    PathParts parts = Split(copyPath);
    if (!parts.drive.empty() && Holds(parts.drive.substr(0, 1), kDriveRefused))
        return Refuse(IDS_AUTO_COPY_PATH_BAD_DRIVE, parts.drive);
    if (Holds(parts.folder, kFolderRefused)) return Refuse(IDS_AUTO_COPY_PATH_BAD_FOLDER, parts.folder);
    if (parts.name.empty() || Holds(parts.name, kNameRefused)) return Refuse(IDS_AUTO_COPY_PATH_BAD_NAME, parts.name);
    if (Holds(parts.extension, kNameRefused)) return Refuse(IDS_AUTO_COPY_PATH_BAD_EXTENSION, parts.extension);

    // The folder: the catalog folder when none is given; a relative one
    // inside it.
    std::string given = parts.drive + parts.folder;
    // Only the copy in given is changed, so errors that name parts.folder show it as typed.
    for (char& c : given)
        if (c == '\\') c = '/';
    fs::path folder;
    if (given.empty()) {
        folder = fs::path(catalogFolder);
    } else if (fs::path(given).is_absolute()) {
        folder = fs::path(given).lexically_normal();
    } else {
        if (catalogFolder.empty()) return Refuse(IDS_AUTO_COPY_FOLDER_MISSING, given);
        folder = (fs::path(catalogFolder) / given).lexically_normal();
        if (Leaves(folder, fs::path(catalogFolder))) return Refuse(IDS_AUTO_COPY_PATH_BAD_FOLDER, parts.folder);
    }
    // With an error code, the file system queries report failure as false instead of throwing.
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec))
        return Refuse(IDS_AUTO_COPY_FOLDER_MISSING, given.empty() ? catalogFolder : given);
    if (!CanCreateFileIn(folder)) return Refuse(IDS_AUTO_COPY_FOLDER_NOT_WRITABLE, folder.string());

    const std::string wanted = "." + catalogExtension;
    // With "zmc", "copy.txt" becomes "copy.zmc", while "copy.ZMC" keeps its spelling.
    if (parts.extension.empty() || strcasecmp(parts.extension.c_str(), wanted.c_str()) != 0) parts.extension = wanted;
    const fs::path path = folder / (parts.name + parts.extension);
    // Tested only now, because the extension may have changed and the final name is the one that
    // must be free.
    if (fs::exists(path, ec)) return Refuse(IDS_AUTO_COPY_FILE_EXISTS, path.string());
    return {0, std::string(), path.string()};
}
