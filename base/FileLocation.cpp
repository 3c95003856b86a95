#include "FileLocation.h"

#include "FileLocationPreferences.h"
#include "NativePath.h"
#include "PathUtils.h"
#include "ZelAppContext.h"
#include "ZelDocumentServices.h"
#include "ZelPreferences.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr const char* kTraceCategory = "FileIO";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The separator a folder text uses: "/" for POSIX-form texts, "\" otherwise.
char SeparatorOf(std::string_view text) {
    for (char c : text)
        if (IsSeparator(c)) return c;
    return '\\';
}

// Position of the first occurrence of needle in hay at or after nStart, with
// "\" and "/" counted as equal and every other byte compared exactly; -1 when
// there is none.
int FindPathText(std::string_view hay, std::string_view needle, size_t nStart = 0) {
    if (needle.empty() || needle.size() > hay.size()) return -1;
    for (size_t i = nStart; i + needle.size() <= hay.size(); ++i) {
        size_t j = 0;
        while (j < needle.size() &&
               (hay[i + j] == needle[j] || (IsSeparator(hay[i + j]) && IsSeparator(needle[j]))))
            ++j;
        if (j == needle.size()) return static_cast<int>(i);
    }
    return -1;
}

// A folder joined with a file name: one separator between them, in the style
// of the folder.
CString JoinFolder(const CString& folder, const CString& file) {
    if (folder.IsEmpty()) return file;
    CString result = folder;
    if (!IsSeparator(folder.View().back())) result += SeparatorOf(folder.View());
    return result + file;
}

// A path that names the same file whatever the working folder is: it starts
// with a separator or with a drive letter and a separator.
bool IsAbsolutePath(std::string_view path) {
    if (path.empty()) return false;
    if (IsSeparator(path[0])) return true;
    return path.size() >= 3 && path[1] == ':' && IsSeparator(path[2]);
}

CString WorkingFolder() {
    char buf[4096];
    if (::getcwd(buf, sizeof buf) == nullptr) return CString();
    return CString(buf);
}

// The first folder of the program search path that holds the file: the
// program folder, the working folder, then the folders of PATH.
BOOL SearchProgramPath(const CString& file, CString& rFound) {
    rFound.Empty();
    if (file.IsEmpty()) return FALSE;
    std::string folders = ZelGetProgramFolder();
    folders += ':';
    folders += WorkingFolder().Str();
    if (const char* path = std::getenv("PATH")) {
        folders += ':';
        folders += path;
    }
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty()) continue;
        CString candidate = JoinFolder(CString(folder), file);
        if (FileAccessible(candidate)) {
            rFound = candidate;
            return TRUE;
        }
    }
    return FALSE;
}

void Trace(const char* lpszFormat, const char* a, const char* b = nullptr, const char* c = nullptr) {
    GetZelApp()->TraceCategory(kTraceCategory, lpszFormat, a, b, c);
}

}  // namespace

BOOL FileAccessible(const char* lpszPath) {
    if (lpszPath == nullptr || *lpszPath == '\0') return FALSE;
    return ::access(ZelNativePath(lpszPath).c_str(), F_OK) == 0 ? TRUE : FALSE;
}

BOOL SplitFilePath(const CString& path, CString& rRoot, CString& rFolder, CString& rFile) {
    rRoot.Empty();
    rFolder.Empty();
    rFile.Empty();
    std::string_view v = path.View();
    size_t k = std::string_view::npos;
    for (size_t i = 0; i < v.size(); ++i)
        if (IsSeparator(v[i])) k = i;
    const size_t folderLength = k == std::string_view::npos ? 0 : k + 1;
    rFile = CString(v.substr(folderLength));
    std::string_view folder = v.substr(0, folderLength);
    if (folder.size() > 2) {
        if (IsSeparator(folder[0]) && IsSeparator(folder[1])) {
            // \\server\share: up to the fourth separator, or all but the last
            // character when there are fewer.
            size_t rootLength = folder.size() - 1;
            int seen = 0;
            for (size_t i = 0; i < folder.size(); ++i) {
                if (IsSeparator(folder[i]) && ++seen == 4) {
                    rootLength = i;
                    break;
                }
            }
            rRoot = CString(folder.substr(0, rootLength));
            folder.remove_prefix(rootLength);
        } else if (folder[1] == ':') {
            rRoot = CString(folder.substr(0, 2));
            folder.remove_prefix(2);
        }
    }
    rFolder = CString(folder);
    return TRUE;
}

void RelativeFolderPath(const CString& fromFolder, const CString& toFolder, CString& rResult) {
    std::string_view from = fromFolder.View();
    std::string_view to = toFolder.View();
    size_t i = 0;
    size_t lastSeparator = std::string_view::npos;
    while (i < from.size() && i < to.size() &&
           (from[i] == to[i] || (IsSeparator(from[i]) && IsSeparator(to[i])))) {
        if (IsSeparator(from[i])) lastSeparator = i;
        ++i;
    }
    const size_t common = lastSeparator == std::string_view::npos ? 0 : lastSeparator + 1;
    std::string_view a = from.substr(common);
    std::string_view b = to.substr(common);
    const char sep = SeparatorOf(from.empty() ? to : from);
    std::string up;
    for (char c : a) {
        if (IsSeparator(c)) {
            up += "..";
            up += sep;
        }
    }
    std::string result;
    if (!a.empty()) {
        result = up;
        result += b;
    } else {
        result = ".";
        result += sep;
        result += b;
    }
    rResult = CString(result);
}

BOOL DetermineRelativePath(CString& rFrom, CString& rTo, CString& rFromRoot, CString& rToRoot, CString& rRelative) {
    rToRoot.Empty();
    rRelative = ".\\";
    if (rFrom.GetLength() < 3 || rTo.GetLength() < 3 || rFrom == rTo) return FALSE;
    CString file;
    CString folder;
    SplitFilePath(rFrom, rFromRoot, folder, file);
    rFrom = folder;
    SplitFilePath(rTo, rToRoot, folder, file);
    rTo = folder;
    RelativeFolderPath(rFrom, rTo, rRelative);
    GetZelApp()->TraceCategory(kTraceCategory, "DetermineRelativePath - Relative path from %s to %s = %s\n",
                               (LPCTSTR)rFrom, (LPCTSTR)rTo, (LPCTSTR)rRelative);
    return TRUE;
}

CString LocateFileFilter(int nKind, const CString& name) {
    switch (nKind) {
    case ZEL_LOCATE_PICTURE: return CString(ZelGetString(IDS_FILTER_PICTURES));
    case ZEL_LOCATE_CATALOG: return CString(ZelGetString(IDS_FILTER_CATALOGS));
    case ZEL_LOCATE_REPORT: return CString(ZelGetString(IDS_FILTER_REPORTS));
    case ZEL_LOCATE_MACRO: {
        const CString extension = PrefGetMacroExtension();
        return CString(ZelInsertTexts(ZelGetString(IDS_FILTER_MACROS), extension));
    }
    case ZEL_LOCATE_LOCAL_DATA: return CString(ZelGetString(IDS_FILTER_LOCAL_DATA));
    case ZEL_LOCATE_HTML_TEXT: return CString(ZelGetString(IDS_FILTER_ALL_FILES));
    default: {
        const CString ext = GetExtensionPart(name);
        return "(*" + ext + ")|*" + ext + "|" + ZelGetString(IDS_FILTER_ALL_FILES);
    }
    }
}

FileLocation::FileLocation() : m_relativePath(".\\"), m_bMoved(FALSE) {}

void FileLocation::Set(const CString& savedPath, const CString& currentPath) {
    m_savedPath = savedPath;
    m_currentPath = currentPath;
    m_relativePath = ".\\";
}

BOOL FileLocation::Locate() {
    m_savedFolder = m_savedPath;
    CString root;
    CString folder;
    CString file;
    SplitFilePath(m_currentPath, root, folder, file);
    m_currentFolder = root + folder;
    m_bMoved = DetermineRelativePath(m_savedFolder, m_currentFolder, m_savedRoot, m_currentRoot, m_relativePath);
    return m_bMoved;
}

BOOL FileLocation::FindCommonFolder(const CString& a, const CString& b, CString& rResult) {
    if (a.IsEmpty()) return FALSE;
    std::string_view work = a.View().substr(1);
    while (!work.empty()) {
        size_t k = std::string_view::npos;
        for (size_t i = 0; i < work.size(); ++i) {
            if (IsSeparator(work[i])) {
                k = i;
                break;
            }
        }
        if (k == std::string_view::npos) return FALSE;
        std::string probe(1, SeparatorOf(a.View()));
        probe.append(work.substr(0, k + 1));
        work.remove_prefix(k + 1);
        const int inB = FindPathText(b.View(), probe);
        if (inB < 0) continue;
        const int inA = FindPathText(a.View(), probe);
        if (inA < 0) continue;  // the first segment of a text without a leading separator
        rResult = a.Left(inA + 1) + b.Mid(inB + 1);
        return TRUE;
    }
    return FALSE;
}

BOOL FileLocation::LocateFile(const CString& name, CString& rFound, int nKind, BOOL bAskUser) {
    CString nameRoot;
    CString nameFolder;
    CString nameFile;
    SplitFilePath(name, nameRoot, nameFolder, nameFile);
    rFound.Empty();

    const bool bMacro = nKind == ZEL_LOCATE_MACRO;
    BOOL bFound = FALSE;
    CString candidate;
    // Tests one candidate; macros are never looked for relative to the
    // working folder.
    auto attempt = [&](const char* lpszStep, const CString& path) {
        if (bMacro && !IsAbsolutePath(path.View())) return;
        candidate = path;
        CString format;
        format.Format("LocateFile - %s) Trying %%s\n", lpszStep);
        Trace(format, candidate);
        bFound = FileAccessible(candidate);
    };

    attempt("1", name);
    if (!bFound && !bMacro) {
        const CString cwd = WorkingFolder();
        if (!cwd.IsEmpty()) attempt("2", JoinFolder(cwd, nameFile));
    }
    if (!bFound) attempt("3", m_currentRoot + nameFolder + nameFile);
    if (!bFound && m_bMoved) {
        CString to = name;
        CString fromRoot;
        CString toRoot;
        CString relative;
        DetermineRelativePath(m_savedPath, to, fromRoot, toRoot, relative);
        attempt("4", m_currentRoot + m_currentFolder + relative + nameFile);
    }
    if (!bFound && m_bMoved) {
        CString grafted;
        if (FindCommonFolder(m_savedPath, name, grafted)) attempt("4a", m_currentRoot + grafted);
        if (!bFound && FindCommonFolder(m_currentFolder, name, grafted)) attempt("4a", m_currentRoot + grafted);
    }
    if (!bFound) attempt("5", m_currentRoot + m_currentFolder + nameFile);
    if (!bFound) {
        const CString folder = PrefGetBaseDirectory();
        if (!folder.IsEmpty()) attempt("6", JoinFolder(folder, nameFile));
    }
    if (!bFound && nKind == ZEL_LOCATE_CATALOG) {
        const CString folder = PrefGetCatalogDirectory();
        if (!folder.IsEmpty()) attempt("7", JoinFolder(folder, nameFile));
    }
    if (!bFound) {
        const CString folder = PrefGetReportDirectory();
        if (!folder.IsEmpty()) attempt("8", JoinFolder(folder, nameFile));
    }
    if (!bFound && !bMacro) {
        CString searched;
        if (SearchProgramPath(nameFile, searched)) {
            Trace("LocateFile - 10) Using SearchPath - Found %s\n", searched);
            candidate = searched;
            bFound = TRUE;
        }
    }
    if (!bFound && bAskUser) {
        const UINT nQuestion =
            nKind == ZEL_LOCATE_CATALOG ? IDS_ASK_CATALOG : nKind == ZEL_LOCATE_REPORT ? IDS_ASK_REPORT : IDS_ASK_FILE;
        if (ZelMessageBoxById(nQuestion, MB_YESNO | MB_ICONQUESTION, name) == IDYES) {
            ZelDocumentFileRequest request;
            request.bOpen = TRUE;
            request.filter = LocateFileFilter(nKind, name);
            request.initialFolder = nameRoot + nameFolder;
            request.flags = ZEL_OFN_HIDEREADONLY | ZEL_OFN_FILEMUSTEXIST | ZEL_OFN_OVERWRITEPROMPT;
            CString chosen;
            if (ZelGetDocumentServices()->ChooseFile(request, chosen)) {
                candidate = chosen;
                bFound = FileAccessible(candidate);
            }
        }
    }

    if (bFound) {
        rFound = candidate;
        Trace("LocateFile - File %s located at %s\n", name, rFound);
    } else {
        rFound = name;
        Trace("LocateFile - File %s NOT located\n", name);
    }
    return bFound;
}
