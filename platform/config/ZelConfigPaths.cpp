/*
 * Derives the settings, cache and machine folders from environment variables, turns INI names into
 * full paths below them, and creates missing folders. The path functions touch no files; a caller
 * about to write has to call ZelEnsureFolder itself.
 */
#include "ZelConfigPaths.h"

#include "NativePath.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// The program's folder below an XDG base folder: the variable's value when
// it is absolute (the XDG rules ignore a relative one), else the fallback
// below $HOME.
std::string XdgProgramFolder(const char* variable, const char* homeFallback) {
    const char* xdg = std::getenv(variable);
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = (home && *home) ? std::string(home) : std::string("/tmp");
        base += homeFallback;
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/zelvorant";
}

}  // namespace

std::string ZelConfigFolder() { return XdgProgramFolder("XDG_CONFIG_HOME", "/.config"); }

std::string ZelCacheFolder() { return XdgProgramFolder("XDG_CACHE_HOME", "/.cache"); }

std::string ZelMachineConfigFolder() {
    const char* machine = std::getenv("ZEL_MACHINE_CONFIG");
    if (machine && machine[0] == '/') {
        std::string folder = machine;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return folder;
    }
    return ZelConfigFolder() + "/machine";
}

std::string ZelResolveIniPath(const char* name) {
    std::string n = (name && *name) ? std::string(name) : std::string("win.ini");
    // This test comes before the backslashes are changed, so the mapping gets a Windows path as
    // written. A relative "sub\a.ini" ends up as sub/a.ini below the config folder.
    if (ZelIsWindowsFormPath(n)) return ZelNativePath(n);
    if (n[0] == '/') return n;
    for (char& c : n)
        if (c == '\\') c = '/';
    return ZelConfigFolder() + "/" + n;
}

bool ZelEnsureFolder(const std::string& folder) {
    if (folder.empty()) return false;
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::size_t slash = folder.find_last_of('/');
    // Parents come first: "/a/b/c" asks for "/a/b", which asks for "/a"; there the slash is at
    // index 0 and the recursion stops.
    if (slash != std::string::npos && slash > 0 && !ZelEnsureFolder(folder.substr(0, slash))) return false;
    if (mkdir(folder.c_str(), 0700) == 0) return true;
    // Another process may have made the folder since the stat above. A trailing slash also leads
    // here: for "/a/b/" the recursion has already created "/a/b".
    return errno == EEXIST && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
