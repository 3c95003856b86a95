/*
 * Splits, joins and resolves path texts in Windows and POSIX form, and tests or changes the files
 * they name. The text functions work on the CString as given, most of them through SplitPath;
 * those that reach the disk convert the path with ZelNativePath first. FileExists, DirectoryExists
 * and DeleteFiles share MatchEntries, so they accept wildcards in the last component. The
 * process's current directory is shared state: relative names depend on it, and FileExists may
 * change it through EnsureValidCurrentDirectory.
 */
#include "PathUtils.h"

#include "Mbcs.h"
#include "NativePath.h"
#include "StringUtils.h"
#include "ZelPreferences.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Exclusive limit for IsUsableFileName, applied to the name without folder and extension: 259
// bytes pass, 260 do not.
constexpr int kMaxPath = 260;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasWildcards(std::string_view v) { return v.find_first_of("*?") != std::string_view::npos; }

bool HasDrive(std::string_view v) {
    return v.size() >= 2 && v[1] == ':' &&
           ((v[0] >= 'A' && v[0] <= 'Z') || (v[0] >= 'a' && v[0] <= 'z'));
}

// The separator to join onto a folder text: "/" for POSIX-form folders, "\"
// for Windows-form ones.
char SeparatorFor(std::string_view folder) {
    // A backslash anywhere or a drive decides before any slash is looked at: "C:/out" is joined
    // with "\", "/home/a" with "/". A text with neither sign gets "\".
    if (folder.find('\\') != std::string_view::npos || HasDrive(folder)) return '\\';
    if (folder.find('/') != std::string_view::npos) return '/';
    return '\\';
}

std::string Native(const CString& path) { return ZelNativePath(path.View()); }

bool StatNative(const std::string& native, struct stat& st) { return ::stat(native.c_str(), &st) == 0; }

// The entries of the path's folder that the path's last component names (a
// wildcard pattern or one name). Entries "." and ".." are never matched by a
// pattern.
struct Match {
    std::string path;
    bool isFolder = false;
};

// Expects a native path. Wildcards count in the last component only; a "*" in the folder part is
// taken literally. A path ending in "/" has an empty last component and matches nothing, so
// callers must trim it first.
std::vector<Match> MatchEntries(const std::string& native) {
    std::vector<Match> matches;
    std::string_view v(native);
    size_t slash = v.rfind('/');
    std::string folder = slash == std::string_view::npos ? std::string(".") : std::string(v.substr(0, slash + 1));
    std::string pattern = slash == std::string_view::npos ? native : std::string(v.substr(slash + 1));
    if (pattern.empty()) return matches;
    if (!HasWildcards(pattern)) {
        struct stat st;
        // stat follows links: a link to a folder counts as a folder, and a link whose target is
        // gone gives no match here.
        if (StatNative(native, st)) matches.push_back({native, S_ISDIR(st.st_mode)});
        return matches;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return matches;
    while (dirent* entry = ::readdir(dir)) {
        std::string name(entry->d_name);
        if (name == "." || name == "..") continue;
        if (!ZelWildcardMatch(pattern.c_str(), name.c_str())) continue;
        // Without a slash in the pattern the matches stay bare names, relative to the current
        // directory like the pattern itself.
        std::string full = (slash == std::string_view::npos ? std::string() : folder) + name;
        struct stat st;
        // An entry whose status cannot be read still matches, as a file.
        bool isFolder = StatNative(full, st) && S_ISDIR(st.st_mode);
        matches.push_back({full, isFolder});
    }
    ::closedir(dir);
    return matches;
}

// getcwd fails once the current directory has been removed; statvfs also asks the file system
// behind it for an answer.
bool CurrentFolderUsable() {
    char buf[4096];
    if (::getcwd(buf, sizeof buf) == nullptr) return false;
    struct statvfs sv;
    return ::statvfs(".", &sv) == 0;
}

}  // namespace

// Walks both texts once and remembers only the latest "*"; on a mismatch that star takes one more
// character and matching resumes behind it. With "*ab" and "aab" the first try fails at the second
// "a", the star then takes the first "a", and "ab" fits. Case counts, and "*.*" needs a dot in the
// name.
BOOL ZelWildcardMatch(const char* lpszPattern, const char* lpszName) {
    if (lpszPattern == nullptr || lpszName == nullptr) return FALSE;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(lpszPattern);
    const unsigned char* n = reinterpret_cast<const unsigned char*>(lpszName);
    const unsigned char* starP = nullptr;
    const unsigned char* starN = nullptr;
    while (*n != '\0') {
        if (*p == '*') {
            // Forgetting the earlier star is enough: it took as little as possible, which leaves
            // the new one the most text to choose from.
            starP = ++p;
            starN = n;
        } else if (*p == '?') {
            ++p;
            // "?" takes a whole multibyte character, not one byte.
            n += _mbclen(n);
        } else if (*p != '\0' && *p == *n) {
            ++p;
            ++n;
        } else if (starP != nullptr) {
            p = starP;
            // Moves by whole characters too, so that a retry does not start at the second byte of
            // one.
            starN += _mbclen(starN);
            n = starN;
        } else {
            return FALSE;
        }
    }
    while (*p == '*') ++p;
    // The name is used up, and the stars left in the pattern have matched nothing; any other sign
    // left is a mismatch.
    return *p == '\0';
}

// The four parts joined again give the text unchanged: "C:\dir\a.tar.gz" becomes "C:", "\dir\",
// "a.tar" and ".gz". The folder keeps its last separator and the extension its dot. The server and
// share of a UNC path are part of the folder.
ZelPathParts SplitPath(const CString& path) {
    ZelPathParts parts;
    std::string_view v = path.View();
    if (HasDrive(v)) {
        parts.drive = CString(v.substr(0, 2));
        v.remove_prefix(2);
    }
    size_t lastSep = std::string_view::npos;
    for (size_t i = 0; i < v.size(); ++i)
        if (IsSeparator(v[i])) lastSep = i;
    if (lastSep != std::string_view::npos) {
        parts.folder = CString(v.substr(0, lastSep + 1));
        v.remove_prefix(lastSep + 1);
    }
    // Searched only after the folder is cut off, so the dot in "\a.b\c" starts no extension. A
    // name such as ".profile" is all extension, with an empty name.
    size_t dot = v.rfind('.');
    if (dot != std::string_view::npos) {
        parts.extension = CString(v.substr(dot));
        v = v.substr(0, dot);
    }
    parts.name = CString(v);
    return parts;
}

CString GetDirectoryPart(const CString& path) {
    ZelPathParts p = SplitPath(path);
    return p.drive + p.folder;
}

CString GetFileNamePart(const CString& path) {
    ZelPathParts p = SplitPath(path);
    return p.name + p.extension;
}

CString GetExtensionPart(const CString& path) { return SplitPath(path).extension; }

BOOL HasDirectoryPart(const CString& path) {
    ZelPathParts p = SplitPath(path);
    return !p.drive.IsEmpty() || !p.folder.IsEmpty();
}

BOOL EndsWithBackslash(const CString& text) { return !text.IsEmpty() && text.View().back() == '\\'; }

// Takes only the file name of the path: "C:\out" and "D:\in\a.txt" give "C:\out\a.txt". The result
// is built apart and assigned last, so rResult may be the same object as either argument.
CString CombinePath(const CString& folder, const CString& path, CString& rResult) {
    CString result = folder;
    if (!folder.IsEmpty() && !IsSeparator(folder.View().back())) result += SeparatorFor(folder.View());
    result += GetFileNamePart(path);
    rResult = result;
    return result;
}

// Resolves "." and ".." by text alone; apart from reading the current directory it asks nothing of
// the file system, so links are not followed and the path need not exist. An empty name gives the
// current directory.
CString GetFullPath(const CString& name) {
    CString cwd = GetCurrentDirectory();
    if (name.IsEmpty()) return cwd;
    std::string_view v = name.View();
    std::string prefix;
    std::string_view rest;
    if (IsUNCPath(name)) {
        // \\server\share stays the root; the rest is resolved below it.
        size_t third = v.find_first_of("\\/", 2);
        size_t fourth = third == std::string_view::npos ? third : v.find_first_of("\\/", third + 1);
        // The server and share go into the prefix, out of reach of "..": "\\srv\pub\..\a" gives
        // "\\srv\pub\a".
        prefix = std::string(v.substr(0, fourth == std::string_view::npos ? v.size() : fourth));
        rest = fourth == std::string_view::npos ? std::string_view() : v.substr(fourth);
    } else if (HasDrive(v)) {
        prefix = std::string(v.substr(0, 2));
        // The rest counts from the drive's root even without a separator: "C:a" gives "C:\a".
        rest = v.substr(2);
    } else if (IsSeparator(v[0])) {
        rest = v;
    } else {
        if (cwd.IsEmpty()) return CString("\\") + GetFileNamePart(name);
        std::string joined = cwd.Str();
        joined.push_back(SeparatorFor(cwd.View()));
        joined.append(v);
        // getcwd returns an absolute path, so the second call takes the branch for a leading
        // separator and goes no deeper.
        return GetFullPath(CString(joined));
    }
    // One separator is used throughout: "\" after a drive or share, otherwise the one the path
    // starts with, so "/a\b" gives "/a/b".
    const char sep = prefix.empty() ? (rest.empty() ? '\\' : rest[0]) : '\\';
    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && IsSeparator(rest[i])) ++i;
        size_t start = i;
        while (i < rest.size() && !IsSeparator(rest[i])) ++i;
        std::string_view part = rest.substr(start, i - start);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // A ".." with nothing left to remove is dropped: "/a/../../b" gives "/b".
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out = prefix;
    // A closing separator is kept, except at the root, where the single separator written below
    // already stands for it.
    const bool trailing = !rest.empty() && IsSeparator(rest.back()) && !parts.empty();
    if (parts.empty()) {
        out.push_back(sep);
    } else {
        for (std::string_view part : parts) {
            out.push_back(sep);
            out.append(part);
        }
        if (trailing) out.push_back(sep);
    }
    return CString(out);
}

CString GetShortPath(const CString& path) { return path; }

CString GetCurrentDirectory() {
    char buf[4096];
    if (::getcwd(buf, sizeof buf) == nullptr) return CString();
    return CString(buf);
}

BOOL SetCurrentDirectory(const CString& path) {
    if (path.IsEmpty()) return FALSE;
    return ::chdir(Native(path).c_str()) == 0;
}

// Backslashes only: "//server/share" is not taken for a UNC path.
BOOL IsUNCPath(const CString& path) {
    std::string_view v = path.View();
    return v.size() > 2 && !HasDrive(v) && v[0] == '\\' && v[1] == '\\' && v[2] != '\\';
}

// A UNC root needs its closing backslash: "\\srv\pub\" is one, "\\srv\pub" is not. Elsewhere the
// drive is left out of the comparison, so "C:\" and "/" are roots and "C:" is not.
BOOL IsRootPath(const CString& path) {
    if (IsUNCPath(path)) {
        std::string_view v = path.View();
        int count = 0;
        size_t fourth = std::string_view::npos;
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i] == '\\' && ++count == 4) fourth = i;
        }
        // A share root needs a server and a share name: \\server\share\.
        return count == 4 && fourth == v.size() - 1 && v[fourth - 1] != '\\';
    }
    ZelPathParts p = SplitPath(path);
    CString tail = p.folder + p.name + p.extension;
    return tail == "\\" || tail == "/";
}

// Gives the root with its closing separator: "\\srv\pub\dir" gives "\\srv\pub\", "C:\dir" gives
// "C:\". A relative path has the root of the current directory. On FALSE rRoot is left as it was.
BOOL GetRootOfPath(const CString& path, CString& rRoot) {
    std::string_view v = path.View();
    if (IsUNCPath(path)) {
        size_t third = v.find('\\', 2);
        if (third == std::string_view::npos || third + 1 >= v.size()) return FALSE;  // no share name
        size_t fourth = v.find('\\', third + 1);
        if (fourth == std::string_view::npos) {
            rRoot = path + "\\";
            return TRUE;
        }
        // Refuses an empty share name, as in "\\srv\\dir".
        if (fourth > 4 && fourth > third + 1) {
            rRoot = CString(v.substr(0, fourth + 1));
            return TRUE;
        }
        return FALSE;
    }
    CString full = GetFullPath(path);
    if (!full.IsEmpty() && full[0] == '/') {
        rRoot = "/";
        return TRUE;
    }
    if (full.GetLength() > 2) {
        rRoot = full.Left(3);
        return TRUE;
    }
    return FALSE;
}

// An environment variable that is set but empty counts as not set.
CString ZelGetWindowsFolder() {
    const char* env = std::getenv("ZEL_WINDOWS_FOLDER");
    return CString(env != nullptr && env[0] != '\0' ? env : "/usr/lib");
}

CString ZelGetSystemFolder() {
    const char* env = std::getenv("ZEL_SYSTEM_FOLDER");
    if (env != nullptr && env[0] != '\0') return CString(env);
    return ZelGetWindowsFolder();
}

// Changes the directory for the whole process, and only when the present one cannot be used. The
// second folder is tried when the first cannot be entered; should that fail too, nothing is
// reported.
void EnsureValidCurrentDirectory() {
    if (CurrentFolderUsable()) return;
    if (SetCurrentDirectory(GetDefaultWorkingFolder())) return;
    SetCurrentDirectory(ZelGetWindowsFolder());
}

// A pattern counts as existing only when it matches exactly one entry and that is a file; two
// matches give FALSE.
BOOL FileExists(const CString& path) {
    if (path.IsEmpty()) return FALSE;
    // Must come before the lookup, which resolves relative names against the current directory.
    EnsureValidCurrentDirectory();
    std::vector<Match> matches = MatchEntries(Native(path));
    return matches.size() == 1 && !matches[0].isFolder;
}

// The extension is added to the whole text, even when it has one already: "a.b" is tried as "a.b"
// and then with a second extension behind it.
BOOL FileExistsWithDefaultExtension(const CString& path) {
    if (FileExists(path)) return TRUE;
    if (path.IsEmpty()) return FALSE;
    return FileExists(path + "." + ZelGetString(IDS_SHARED_LIBRARY_EXTENSION));
}

// Finds the path at the start of a command line. A quoted path ends at the next quote, or at the
// end of the text without one. Otherwise the longest existing start wins: for "/opt/my app -v" the
// whole text is tried, then "/opt/my app", then "/opt/my". When none exists the whole text comes
// back, without its leading blanks.
CString ExtractFirstPath(const CString& text) {
    CString rest = text;
    rest.TrimLeft(' ');
    std::string_view v = rest.View();
    if (!v.empty() && v[0] == '"') {
        size_t close = v.find('"', 1);
        return CString(close == std::string_view::npos ? v.substr(1) : v.substr(1, close - 1));
    }
    if (v.find(' ') == std::string_view::npos || FileExistsWithDefaultExtension(rest)) return rest;
    // Cuts at the last blank first, so that a path with blanks wins over a shorter one. The test
    // for 0 keeps blank - 1 from wrapping around.
    for (size_t blank = v.rfind(' '); blank != std::string_view::npos && blank > 0; blank = v.rfind(' ', blank - 1)) {
        CString prefix(v.substr(0, blank));
        // Returned as written, even when the file was found only with the default extension.
        if (FileExistsWithDefaultExtension(prefix)) return prefix;
    }
    return rest;
}

BOOL FileExistsAtPath(const char* lpszText) { return FileExists(ExtractFirstPath(CString(lpszText))); }

BOOL DirectoryExists(const CString& path) {
    if (path.IsEmpty()) return FALSE;
    // A root cannot go through MatchEntries, which finds no last component in "/"; its file system
    // must answer as well.
    if (IsRootPath(path)) {
        std::string native = Native(path);
        struct stat st;
        struct statvfs sv;
        return StatNative(native, st) && S_ISDIR(st.st_mode) && ::statvfs(native.c_str(), &sv) == 0;
    }
    // Closing separators would leave MatchEntries an empty last component, so "/data/out/" is
    // looked up as "/data/out".
    CString trimmed = path;
    while (trimmed.GetLength() > 1 && IsSeparator(trimmed.View().back())) trimmed = trimmed.Left(trimmed.GetLength() - 1);
    std::vector<Match> matches = MatchEntries(Native(trimmed));
    return matches.size() == 1 && matches[0].isFolder;
}

// Bit 2 asks for writing and bit 4 for reading, so 6 asks for both; with neither, only existence
// is tested. access checks with the real user, not the effective one.
BOOL CanAccessFile(const CString& path, int nMode) {
    int mode = F_OK;
    if (nMode & 2) mode |= W_OK;
    if (nMode & 4) mode |= R_OK;
    return ::access(Native(path).c_str(), mode) == 0;
}

// Tests a new name by creating the file, which stays, empty, when bKeep is set. A file that exists
// already is accepted without a test for writing. Names that are all extension, such as
// ".profile", are refused because SplitPath leaves their name empty.
BOOL IsUsableFileName(const CString& path, BOOL bKeep) {
    if (HasWildcards(path.View())) return FALSE;
    ZelPathParts p = SplitPath(path);
    if (p.name.IsEmpty() || p.name.GetLength() >= kMaxPath) return FALSE;
    if (FileExists(path)) return TRUE;
    std::string native = Native(path);
    // With O_EXCL the open fails if anything of that name is there, so the unlink below follows
    // only a creation made here.
    int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return FALSE;
    ::close(fd);
    if (!bKeep) ::unlink(native.c_str());
    return TRUE;
}

// Creates a file and removes it again; an empty folder means the current directory. TRUE needs the
// removal to succeed too.
BOOL CanCreateTempFileIn(const CString& folder) {
    std::string templ = ZelNativePath(folder.View());
    if (templ.empty()) templ = ".";
    if (templ.back() != '/') templ.push_back('/');
    templ += "zelXXXXXX";
    // mkstemp writes the chosen name into templ, which the unlink below relies on.
    int fd = ::mkstemp(templ.data());
    if (fd < 0) return FALSE;
    ::close(fd);
    return ::unlink(templ.c_str()) == 0;
}

void DeleteFiles(const CString& pattern) {
    // The matches are all collected before the first unlink, so the folder does not change while
    // it is read. Folders are skipped and failed removals go unreported.
    for (const Match& m : MatchEntries(Native(pattern)))
        if (!m.isFolder) ::unlink(m.path.c_str());
}

// Looks for the path as given, then for its file name alone in the current, Windows and system
// folders, in that order; the first hit wins. rPath changes only when bUpdate is set and the file
// was found in one of these folders.
BOOL LocateInStandardFolders(CString& rPath, BOOL bUpdate) {
    if (HasWildcards(rPath.View())) return FALSE;
    if (FileExistsAtPath(rPath)) return TRUE;
    CString name = GetFileNamePart(rPath);
    if (name.IsEmpty()) return FALSE;
    // Read after the first lookup, which may have changed the current directory.
    CString cwd = GetCurrentDirectory();
    if (cwd.IsEmpty()) return FALSE;
    const CString folders[] = {cwd, ZelGetWindowsFolder(), ZelGetSystemFolder()};
    for (const CString& folder : folders) {
        CString candidate;
        CombinePath(folder, name, candidate);
        if (FileExists(candidate)) {
            if (bUpdate) rPath = candidate;
            return TRUE;
        }
    }
    return FALSE;
}

// Only a bare name gets the report directory; "sub/sales" keeps its folder and gains just the
// extension. A name ending in a dot counts as having one. Returns whether either step was taken.
BOOL CompleteReportPath(CString& rName) {
    BOOL bChanged = FALSE;
    std::string_view v = rName.View();
    if (v.find_first_of(":\\/") == std::string_view::npos) {
        CString folder = PrefGetReportDirectory();
        CString result = folder;
        if (!folder.IsEmpty() && !IsSeparator(folder.View().back())) result += SeparatorFor(folder.View());
        rName = result + rName;
        bChanged = TRUE;
    }
    if (GetExtensionPart(rName).IsEmpty()) {
        rName += ".";
        rName += ZelGetString(IDS_REPORT_EXTENSION);
        bChanged = TRUE;
    }
    return bChanged;
}

void ReportPathError(const CString& path) {
    CString folder = GetDirectoryPart(path);
    // A path without a folder part lies in the current directory, which is taken to exist, so the
    // message is then about the file.
    BOOL bFolderExists = folder.IsEmpty() ? TRUE : DirectoryExists(folder);
    if (bFolderExists)
        ZelMessageBoxById(IDS_FILE_NOT_WRITABLE, MB_OK | MB_ICONSTOP, path);
    else
        ZelMessageBoxById(IDS_FOLDER_MISSING, MB_OK | MB_ICONSTOP, folder);
}

namespace {
// An empty text contains none of the characters and gives TRUE.
BOOL HasNoneOf(const CString& text, const char* set) { return text.View().find_first_of(set) == std::string_view::npos; }
}  // namespace

// Blanks and the colon are not in the set and pass.
BOOL HasNoDigitsOrPunctuation(const CString& text) {
    return HasNoneOf(text, "0123456789~!#$%^&*()-_+={}[]\\|;'<>,.?/@`\"");
}

// Separators pass, but the colon does not, so "C:\out" gives FALSE. The comma is refused here,
// though HasNoInvalidFileNameChars accepts it.
BOOL HasNoInvalidPathChars(const CString& text) { return HasNoneOf(text, ":*?,|<>\""); }

// Adds the refusal of an empty text, which the character test alone would accept.
BOOL IsValidFileName(const CString& text) { return !text.IsEmpty() && HasNoInvalidFileNameChars(text); }

BOOL HasNoInvalidFileNameChars(const CString& text) { return HasNoneOf(text, "\\/:*?|<>\""); }
