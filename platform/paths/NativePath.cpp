/*
 * Turns stored paths into POSIX ones by looking for a drive first, then for a UNC prefix, and
 * otherwise only turning the backslashes; the roots are read from the environment on every call.
 */
#include "NativePath.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }

std::string Slashes(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

// The letter is upper-cased, so "d:" and "D:" share one variable. The result ends in a slash, and
// the caller can append the rest directly.
std::string DriveRoot(char letter) {
    std::string var = "ZEL_DRIVE_";
    var += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    const char* v = std::getenv(var.c_str());
    std::string root = (v && *v) ? v : "/";
    if (root.back() != '/') root += '/';
    return root;
}

bool HasDrive(std::string_view s) {
    return s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':';
}

// Only backslashes count here, so a POSIX "//host/x" is left as it is.
bool IsUnc(std::string_view s) { return s.size() >= 3 && s[0] == '\\' && s[1] == '\\' && !IsSep(s[2]); }

}  // namespace

bool ZelIsWindowsFormPath(std::string_view stored) { return HasDrive(stored) || IsUnc(stored); }

std::string ZelNativePath(std::string_view stored) {
    if (HasDrive(stored)) {
        std::string_view rest = stored.substr(2);
        while (!rest.empty() && IsSep(rest.front())) rest.remove_prefix(1);
        return DriveRoot(stored[0]) + Slashes(rest);
    }
    if (IsUnc(stored)) {
        const char* v = std::getenv("ZEL_UNC_ROOT");
        std::string root = (v && *v) ? v : "/net";
        if (root.back() == '/') root.pop_back();
        return root + "/" + Slashes(stored.substr(2));
    }
    return Slashes(stored);
}

bool ZelIsSamePath(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return a.empty() && b.empty();
    const std::string first = ZelNativePath(a);
    const std::string second = ZelNativePath(b);
    if (first == second) return true;
    std::error_code ec;
    // An error, such as neither file existing, counts as different.
    return std::filesystem::equivalent(first, second, ec) && !ec;
}
