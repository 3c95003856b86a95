/*
 * Numbers named formats by their position in one shared list. Registering searches and appends
 * under the lock, and looking up a name reverses the same arithmetic.
 */
#include "ClipboardFormats.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

namespace {

constexpr UINT kFirstRegistered = 0xC000;

// Names are appended and never removed or reordered, or numbers already handed out would change
// meaning.
struct FormatRegistry {
    std::mutex lock;
    std::vector<std::string> names;  // index + kFirstRegistered is the number
};

FormatRegistry& Registry() {
    static FormatRegistry registry;
    return registry;
}

bool SameName(const std::string& a, const char* b) {
    const std::string other(b);
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               // The casts matter: tolower is undefined for negative char values.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

UINT ZelRegisterClipboardFormat(const char* lpszName) {
    if (lpszName == nullptr || *lpszName == '\0') return 0;
    FormatRegistry& registry = Registry();
    // Held across search and append, so two threads cannot both add the same name.
    std::lock_guard<std::mutex> hold(registry.lock);
    for (size_t i = 0; i < registry.names.size(); ++i)
        if (SameName(registry.names[i], lpszName)) return kFirstRegistered + static_cast<UINT>(i);
    registry.names.emplace_back(lpszName);
    return kFirstRegistered + static_cast<UINT>(registry.names.size() - 1);
}

std::string ZelGetClipboardFormatName(UINT nFormat) {
    FormatRegistry& registry = Registry();
    std::lock_guard<std::mutex> hold(registry.lock);
    // The lower bound is tested first because the unsigned subtraction would wrap for smaller
    // numbers.
    if (nFormat < kFirstRegistered || nFormat - kFirstRegistered >= registry.names.size()) return std::string();
    return registry.names[nFormat - kFirstRegistered];
}

// Empty names are never registered, so an empty result means an unknown number.
BOOL IsRegisteredClipboardFormat(UINT nFormat) { return ZelGetClipboardFormatName(nFormat).empty() ? FALSE : TRUE; }
