#include "DynamicDll.h"

#include "NativePath.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <strings.h>

namespace {

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The folder of the module that holds this code (the main library, or the
// executable when the code is linked into it).
std::string ModuleFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&FolderOf), &info) == 0 || info.dli_fname == nullptr) return std::string();
    std::string path(info.dli_fname);
    if (path.empty() || path[0] != '/') {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) return std::string();
        path = resolved;
    }
    return FolderOf(path);
}

std::string ExecutableFolder() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    return FolderOf(std::string(buf, static_cast<size_t>(n)));
}

// A printf-style text with one %s: the name goes where the %s is; "%%" is a
// percent sign; any other conversion is kept as it stands.
std::string InsertName(const char* lpszFormat, const char* lpszName) {
    std::string out;
    bool inserted = false;
    for (const char* p = lpszFormat; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's' && !inserted) {
            out.append(lpszName);
            inserted = true;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out.push_back('%');
            ++p;
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

}  // namespace

CDynamicDll::CDynamicDll(const char* lpszFileName) : m_fileName(lpszFileName) {}

CDynamicDll::~CDynamicDll() { Unload(); }

std::vector<std::string> CDynamicDll::CandidatePaths(const CString& fileName) {
    std::vector<std::string> paths;
    const std::string name = fileName.Str();
    if (name.empty()) return paths;
    if (name[0] == '/' || ZelIsWindowsFormPath(name)) {
        paths.push_back(ZelNativePath(name));
        return paths;
    }
    if (name.find_first_of("/\\") != std::string::npos) return paths;  // relative to the current folder: refused
    std::vector<std::string> names{name};
    if (name.size() > 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".dll") == 0)
        names.push_back("lib" + name.substr(0, name.size() - 4) + ".so");
    std::vector<std::string> folders;
    for (const std::string& folder : {ModuleFolder(), ExecutableFolder()}) {
        if (folder.empty()) continue;
        bool known = false;
        for (const std::string& f : folders) known = known || f == folder;
        if (!known) folders.push_back(folder);
    }
    for (const std::string& folder : folders)
        for (const std::string& n : names) paths.push_back(folder + "/" + n);
    return paths;
}

BOOL CDynamicDll::Load() {
    if (m_hInstance == nullptr && !m_fileName.IsEmpty()) {
        for (const std::string& path : CandidatePaths(m_fileName)) {
            if (::access(path.c_str(), F_OK) != 0) continue;
            m_hInstance = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (m_hInstance != nullptr) break;
        }
    }
    if (m_hInstance == nullptr && !m_bQuiet) ReportLoadFailure();
    return m_hInstance != nullptr;
}

BOOL CDynamicDll::Unload() {
    if (m_hInstance == nullptr) return TRUE;
    const BOOL bFreed = ::dlclose(m_hInstance) == 0;
    m_hInstance = nullptr;
    ResetEntryPoints();
    return bFreed;
}

void* CDynamicDll::LookUp(const char* lpszEntryName) const {
    if (m_hInstance == nullptr || lpszEntryName == nullptr) return nullptr;
    return ::dlsym(m_hInstance, lpszEntryName);
}

void CDynamicDll::ReportLoadFailure() const {
    if (!ZelHasString(IDS_LIBRARY_NOT_LOADED)) return;
    // The user is told the file as this system names it: a library asked
    // for by its Windows name is looked for as lib<name>.so.
    std::string shown = m_fileName.Str();
    const std::vector<std::string> candidates = CandidatePaths(m_fileName);
    if (!candidates.empty() && shown.find_first_of("/\\") == std::string::npos)
        shown = candidates.back().substr(candidates.back().rfind('/') + 1);
    const std::string text = InsertName(ZelGetString(IDS_LIBRARY_NOT_LOADED), shown.c_str());
    ZelMessageBoxText(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
}
