#include "ZelProduct.h"

#include "ZelConfigPaths.h"
#include "ZelRegistry.h"
#include "ZelStrings.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

constexpr const char* kProductName = "Zelvorant";
constexpr const char* kMakerName = "Tavrin";
constexpr const char* kVersionText = "6.0.15972";
constexpr const char* kFileSignature = "ZELVORANT 6";
constexpr WORD kMajor = 6;
constexpr WORD kMinor = 0;

std::mutex g_folderMutex;
std::string g_programFolder;  // empty: the executable's folder
std::atomic<int> g_startMode{0};
std::mutex g_logMutex;

std::string ExecutableFolder() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    std::string path(buf, static_cast<std::size_t>(n));
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
}

}  // namespace

struct ZelVersionInfo {
    bool resource = false;
};

extern "C" const char* ZelGetProductName() { return kProductName; }
extern "C" const char* ZelGetVersionText() { return kVersionText; }
extern "C" const char* ZelGetFileSignatureText() { return kFileSignature; }
extern "C" const char* ZelGetMakerName() { return kMakerName; }

ZelVersionInfo* ZelVersionInfoCreate(HMODULE module) {
    auto* info = new ZelVersionInfo;
    info->resource = module != nullptr && module == ZelGetResourceModule();
    return info;
}

void ZelVersionInfoDelete(ZelVersionInfo* info) { delete info; }

DWORD ZelVersionInfoGetVersion(const ZelVersionInfo* info) {
    if (info == nullptr) return 0;
    if (info->resource) return ZelGetResourceVersion();
    return MAKELONG(kMinor, kMajor);
}

const char* ZelVersionInfoGetText(const ZelVersionInfo* info, UINT which) {
    if (info == nullptr) return "";
    switch (which) {
        case ZEL_VI_PRODUCT_NAME: return kProductName;
        case ZEL_VI_COMPANY: return kMakerName;
        case ZEL_VI_COPYRIGHT: return "Copyright (C) Tavrin";
        case ZEL_VI_VERSION: return kVersionText;
        case ZEL_VI_FILE_SIGNATURE: return kFileSignature;
        case ZEL_VI_BUILD: return "Build 15972";
        case ZEL_VI_SUBTITLE: return "Query and Reporting";
        case ZEL_VI_VERSION_SUFFIX: return "";
        default: return "";
    }
}

void ZelReplaceProductPlaceholders(std::string& text) {
    ReplaceAll(text, "%PRODUCT%", kProductName);
    ReplaceAll(text, "%VERSION%", kVersionText);
    ReplaceAll(text, "%COMPANY%", kMakerName);
}

void ZelSetProgramFolder(const std::string& folder) {
    std::lock_guard<std::mutex> l(g_folderMutex);
    g_programFolder = folder;
}

std::string ZelGetProgramFolder() {
    {
        std::lock_guard<std::mutex> l(g_folderMutex);
        if (!g_programFolder.empty()) return g_programFolder;
    }
    return ExecutableFolder();
}

std::string ZelGetProgramsFolderSlash() {
    std::string f = ZelGetProgramFolder();
    if (f.empty() || f.back() != '/') f += '/';
    return f;
}

std::string ZelGetProductIniPath() { return ZelConfigFolder() + "/zelvorant.ini"; }
std::string ZelGetProgramsIniPath() { return ZelConfigFolder() + "/zelprog.ini"; }
std::string ZelGetGlobalIniPath() { return ZelMachineConfigFolder() + "/zeldbdefs.ini"; }
std::string ZelGetDocumentationFolder() { return ZelGetProgramFolder() + "/doc"; }
std::string ZelGetSupportFolder() { return ZelGetProgramFolder() + "/support"; }
std::string ZelGetHelpFileBaseName() { return kProductName; }
std::string ZelGetResourceLibraryName() { return "libZelvorantRes.so"; }
std::string ZelGetSupportLogPath() { return ZelConfigFolder() + "/ZelSupport.log"; }

std::string ZelGetMakerRegistryKey() { return std::string("Software\\") + kMakerName; }
std::string ZelGetProductRegistryKey() { return ZelGetMakerRegistryKey() + "\\" + kProductName; }
std::string ZelGetProductRegistrySubKey() { return "6.0"; }
std::string ZelGetProductFullRegistryKey() { return ZelGetProductRegistryKey() + "\\" + ZelGetProductRegistrySubKey(); }

std::string ZelClsidToText(const CLSID& c) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", c.Data1, c.Data2, c.Data3,
                  c.Data4[0], c.Data4[1], c.Data4[2], c.Data4[3], c.Data4[4], c.Data4[5], c.Data4[6], c.Data4[7]);
    return buf;
}

BOOL ZelAllowsMultipleInstances(const CLSID& appClsid) {
    std::optional<std::string> progId =
        ZelRegReadString(HKEY_CLASSES_ROOT, "CLSID\\" + ZelClsidToText(appClsid) + "\\ProgID", "");
    if (!progId || progId->empty()) return FALSE;
    std::optional<DWORD> v = ZelRegReadDword(HKEY_CLASSES_ROOT, *progId + "\\Settings", "Multiple Instances");
    return (v && *v != 0) ? TRUE : FALSE;
}

void ZelSetStartMode(int mode) { g_startMode.store(mode); }
int ZelGetStartMode() { return g_startMode.load(); }

extern "C" void ZelSupportLog(const char* text) {
    std::string line;
    std::time_t now = std::time(nullptr);
    struct tm tm {};
    char stamp[32] = "";
    if (localtime_r(&now, &tm)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    line = std::string(stamp) + " [" + std::to_string(getpid()) + "] ";
    for (const char* p = text ? text : ""; *p; ++p) line += (*p == '\n' || *p == '\r') ? ' ' : *p;
    line += '\n';

    std::lock_guard<std::mutex> l(g_logMutex);
    ZelEnsureFolder(ZelConfigFolder());
    int fd = open(ZelGetSupportLogPath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    // One write per line keeps lines of several processes apart.
    ssize_t ignored = write(fd, line.data(), line.size());
    (void)ignored;
    close(fd);
}
