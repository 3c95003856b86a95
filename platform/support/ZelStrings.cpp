#include "ZelStrings.h"

#include "ZelProduct.h"
#include "ZelResourceTable.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kRequiredMajor = 6;
constexpr unsigned kRequiredMinor = 0;
// More texts than any table could hold; a larger count means a damaged table.
constexpr std::uint32_t kMaxStrings = 1u << 20;

struct LoadedTable {
    std::vector<std::pair<UINT, std::string>> entries;  // sorted by number
    DWORD version = 0;

    const std::string* Find(UINT id) const {
        auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                   [](const std::pair<UINT, std::string>& e, UINT v) { return e.first < v; });
        return (it != entries.end() && it->first == id) ? &it->second : nullptr;
    }
};

std::mutex g_loadMutex;
std::atomic<const LoadedTable*> g_current{nullptr};
// Every table ever loaded stays alive, so that text pointers handed out stay
// valid when the resource library is loaded again or freed.
std::vector<std::unique_ptr<LoadedTable>> g_keptTables;
void* g_handle = nullptr;
std::atomic<bool> g_triedImplicitLoad{false};

int Report(int code, const std::string& message) {
    std::fprintf(stderr, "ZelSupport: %s\n", message.c_str());
    return code;
}

void FreeLibraryLocked() {
    g_current.store(nullptr);
    if (g_handle) dlclose(g_handle);
    g_handle = nullptr;
}

const LoadedTable* Table() {
    const LoadedTable* t = g_current.load();
    if (t == nullptr && !g_triedImplicitLoad.exchange(true)) {
        ZelSupportInit(nullptr);
        t = g_current.load();
    }
    return t;
}

}  // namespace

extern "C" int ZelSupportLoadResourceLibrary(const char* absolutePath) {
    if (absolutePath == nullptr || absolutePath[0] != '/')
        return Report(ZEL_SUPPORT_RES_NOT_LOADABLE, std::string("the resource library must be given by an absolute path, not \"") +
                                                        (absolutePath ? absolutePath : "") + "\"");
    std::lock_guard<std::mutex> lock(g_loadMutex);
    g_triedImplicitLoad.store(true);
    FreeLibraryLocked();
    std::string path = absolutePath;
    if (access(path.c_str(), F_OK) != 0) return Report(ZEL_SUPPORT_RES_MISSING, "resource library " + path + " is missing");
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        return Report(ZEL_SUPPORT_RES_NOT_LOADABLE,
                      "resource library " + path + " cannot be loaded: " + (why ? why : "unknown reason"));
    }
    auto entry = reinterpret_cast<ZelGetResourceTableFn>(dlsym(handle, ZEL_RESOURCE_TABLE_ENTRY));
    const ZelResourceTable* table = entry ? entry() : nullptr;
    if (table == nullptr || table->structSize < sizeof(ZelResourceTable) || table->count > kMaxStrings ||
        (table->count > 0 && table->strings == nullptr)) {
        dlclose(handle);
        return Report(ZEL_SUPPORT_RES_NOT_LOADABLE, "resource library " + path + " holds no valid text table");
    }
    if (table->versionMajor != kRequiredMajor || table->versionMinor != kRequiredMinor) {
        std::string found = std::to_string(table->versionMajor) + "." + std::to_string(table->versionMinor);
        dlclose(handle);
        return Report(ZEL_SUPPORT_RES_WRONG_VERSION, "resource library " + path + " has version " + found + "; version " +
                                                         std::to_string(kRequiredMajor) + "." +
                                                         std::to_string(kRequiredMinor) + " is required");
    }
    auto loaded = std::make_unique<LoadedTable>();
    loaded->version = MAKELONG(table->versionMinor, table->versionMajor);
    loaded->entries.reserve(table->count);
    for (std::uint32_t i = 0; i < table->count; ++i)
        if (table->strings[i].text) loaded->entries.emplace_back(table->strings[i].id, table->strings[i].text);
    std::stable_sort(loaded->entries.begin(), loaded->entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The first text of a number counts when a table repeats one.
    loaded->entries.erase(std::unique(loaded->entries.begin(), loaded->entries.end(),
                                      [](const auto& a, const auto& b) { return a.first == b.first; }),
                          loaded->entries.end());
    g_handle = handle;
    g_keptTables.push_back(std::move(loaded));
    g_current.store(g_keptTables.back().get());
    return ZEL_SUPPORT_OK;
}

extern "C" int ZelSupportInit(const char* programFolder) {
    std::string folder = (programFolder && *programFolder) ? std::string(programFolder) : std::string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // A relative folder would depend on the current folder: refused.
    if (!folder.empty() && folder[0] != '/')
        return Report(ZEL_SUPPORT_RES_NOT_LOADABLE, "the program folder must be an absolute path, not \"" + folder + "\"");
    ZelSetProgramFolder(folder);
    folder = ZelGetProgramFolder();
    if (folder.empty() || folder[0] != '/')
        return Report(ZEL_SUPPORT_RES_MISSING, "the program folder is unknown; the resource library cannot be found");
    return ZelSupportLoadResourceLibrary((folder + "/" + ZelGetResourceLibraryName()).c_str());
}

extern "C" void ZelSupportShutdown() {
    std::lock_guard<std::mutex> lock(g_loadMutex);
    FreeLibraryLocked();
}

extern "C" BOOL ZelResourcesLoaded() { return g_current.load() != nullptr ? TRUE : FALSE; }

extern "C" const char* ZelGetString(UINT id) {
    const LoadedTable* t = Table();
    const std::string* s = t ? t->Find(id) : nullptr;
    return s ? s->c_str() : "";
}

extern "C" BOOL ZelHasString(UINT id) {
    const LoadedTable* t = Table();
    return (t && t->Find(id)) ? TRUE : FALSE;
}

extern "C" BOOL ZelLoadString(UINT id, char* buf, int size) {
    if (buf == nullptr || size <= 0) return FALSE;
    buf[0] = '\0';
    const LoadedTable* t = Table();
    const std::string* s = t ? t->Find(id) : nullptr;
    if (s == nullptr) return FALSE;
    std::size_t n = std::min(s->size(), static_cast<std::size_t>(size - 1));
    // Step back over UTF-8 continuation bytes so that no character is cut.
    if (n < s->size())
        while (n > 0 && (static_cast<unsigned char>((*s)[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buf, s->data(), n);
    buf[n] = '\0';
    return TRUE;
}

extern "C" HMODULE ZelGetResourceModule() {
    std::lock_guard<std::mutex> lock(g_loadMutex);
    return g_handle;
}

extern "C" DWORD ZelGetResourceVersion() {
    const LoadedTable* t = g_current.load();
    return t ? t->version : 0;
}
