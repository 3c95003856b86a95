// libFuzzer target for the readers of settings files: any byte string is
// read as an INI file (its sections, keys and values looked up, through the
// document and through the profile calls with small buffers, then changed
// and written back) and as the file of the registry stand-in (every key and
// value walked with small buffers, then a value written and read back). A
// damaged file must give answers, never a crash or an over-read; a
// document written and read again must write the same text again, and a
// value written must read back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ZelConfigPaths.h"
#include "ZelIniFile.h"
#include "ZelProfile.h"
#include "ZelRegistry.h"

namespace {

// Enough names and values of one file for the fuzzer to see every road,
// few enough that a file of thousands of keys stays quick.
constexpr size_t kMostLooked = 64;

void CheckIni(const std::string& text) {
    ZelIniFile ini = ZelIniFile::FromText(text);
    // Read and written unchanged, a document writes the text as it was read,
    // but for the line break a last line without one gains.
    const std::string written = ini.Text();
    const bool bEnded = text.empty() || text.back() == '\n';
    if (written.compare(0, text.size(), text) != 0) std::abort();
    const std::string gained = written.substr(text.size());
    if (bEnded ? !gained.empty() : (gained != "\n" && gained != "\r\n")) std::abort();
    if (ZelIniFile::FromText(written).Text() != written) std::abort();
    std::vector<std::string> sections = ini.SectionNames();
    if (sections.size() > kMostLooked) sections.resize(kMostLooked);
    for (const std::string& section : sections) {
        if (!ini.HasSection(section)) std::abort();
        std::vector<std::string> keys = ini.KeyNames(section);
        if (keys.size() > kMostLooked) keys.resize(kMostLooked);
        for (const std::string& key : keys)
            if (!ini.Get(section, key)) std::abort();
        (void)ini.Entries(section);
    }
    // The first section, unless its name holds a carriage return, which a
    // name the program writes never holds (a written name keeps to one line).
    const bool bPlain = !sections.empty() && sections.front().find('\r') == std::string::npos;
    const std::string section = bPlain ? sections.front() : std::string("Fuzz");
    ini.Set(section, "FuzzKey", "value");
    if (ini.Get(section, "FuzzKey") != std::optional<std::string>("value")) std::abort();
    ini.DeleteKey(section, "FuzzKey");
    ini.ReplaceSection(section, {{"a", "1"}, {"b", "2"}});
    if (ini.Get(section, "b") != std::optional<std::string>("2")) std::abort();
    ini.DeleteSection(section);
    (void)ini.Text();
}

void CheckProfile(const std::string& text) {
    const std::string path = ZelResolveIniPath("fuzz.ini");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    const char* file = "fuzz.ini";
    char small[16];
    char big[4096];
    (void)ZelGetPrivateProfileSectionNames(small, sizeof small, file);
    (void)ZelGetPrivateProfileSectionNames(big, sizeof big, file);
    std::vector<std::string> sections = ZelProfileSectionNames(file);
    if (sections.size() > 8) sections.resize(8);
    for (const std::string& section : sections) {
        (void)ZelGetPrivateProfileString(section.c_str(), nullptr, "default", small, sizeof small, file);
        (void)ZelGetPrivateProfileSection(section.c_str(), small, sizeof small, file);
        std::vector<std::string> keys = ZelProfileKeyNames(file, section);
        if (keys.size() > 8) keys.resize(8);
        for (const std::string& key : keys) {
            (void)ZelGetPrivateProfileString(section.c_str(), key.c_str(), "d  ", small, sizeof small, file);
            (void)ZelGetPrivateProfileInt(section.c_str(), key.c_str(), 7, file);
        }
    }
    if (!ZelProfileWrite(file, "Fuzz", "Key", std::string("value"))) return;
    if (ZelProfileReadString(file, "Fuzz", "Key") != "value") std::abort();
}

void WalkKey(HKEY key, int nDepth, size_t& nSeen) {
    char name[32];
    BYTE data[24];
    for (DWORD i = 0; nSeen < kMostLooked; ++i, ++nSeen) {
        DWORD nName = sizeof name;
        DWORD nData = sizeof data;
        DWORD type = 0;
        const LONG rc = ZelRegEnumValue(key, i, name, &nName, nullptr, &type, data, &nData);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc != ERROR_SUCCESS) continue;
        DWORD nNeeded = 0;
        (void)ZelRegQueryValueEx(key, name, nullptr, &type, nullptr, &nNeeded);
        (void)ZelRegQueryValueEx(key, name, nullptr, &type, data, &nData);
    }
    if (nDepth > 8) return;
    for (DWORD i = 0; nSeen < kMostLooked; ++i, ++nSeen) {
        DWORD nName = sizeof name;
        const LONG rc = ZelRegEnumKeyEx(key, i, name, &nName, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc != ERROR_SUCCESS) continue;
        HKEY sub = nullptr;
        if (ZelRegOpenKeyEx(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
        WalkKey(sub, nDepth + 1, nSeen);
        ZelRegCloseKey(sub);
    }
}

void CheckRegistry(const std::string& text) {
    std::ofstream(ZelConfigFolder() + "/registry.txt", std::ios::binary | std::ios::trunc) << text;
    ZelRegResetCache();
    size_t nSeen = 0;
    WalkKey(HKEY_CURRENT_USER, 0, nSeen);
    if (!ZelRegWriteString(HKEY_CURRENT_USER, "Software\\Fuzz", "Name", "value")) return;
    ZelRegResetCache();
    if (ZelRegReadString(HKEY_CURRENT_USER, "Software\\Fuzz", "Name") != std::optional<std::string>("value"))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/zel-configfuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    setenv("XDG_CONFIG_HOME", folder, 1);
    if (!ZelEnsureFolder(ZelConfigFolder())) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckIni(text);
    CheckProfile(text);
    CheckRegistry(text);
    return 0;
}
