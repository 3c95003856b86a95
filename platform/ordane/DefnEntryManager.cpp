#include "DefnEntryManager.h"

#include "DefnIniFile.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace {

const char kSectionPrefix[] = "Connection - ";

bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

CDefnEntryManager& CDefnEntryManager::Get() {
    static CDefnEntryManager manager;
    if (!manager.initialized_) manager.Initialize(TRUE, nullptr);
    return manager;
}

std::string CDefnEntryManager::DefaultFilePath() {
    // XDG: a relative XDG_CONFIG_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base;
    if (xdg && *xdg == '/') base = xdg;
    else if (home && *home) base = std::filesystem::path(home) / ".config";
    else base = std::filesystem::current_path();
    return (base / "zelvorant" / "databases.ini").string();
}

BOOL CDefnEntryManager::Initialize(BOOL writeAccess, const char* definitionFile, const char* productIni,
                                   const char* installFolder) {
    initialized_ = true;
    writeAccess_ = writeAccess != FALSE;
    path_ = definitionFile && *definitionFile ? definitionFile : DefaultFilePath();
    productIni_ = productIni ? productIni : "";
    installFolder_ = installFolder ? installFolder : "";
    return Reload();
}

BOOL CDefnEntryManager::Reload() {
    entries_.clear();
    std::vector<DefnIniSection> sections;
    if (!DefnReadIni(path_, sections, lastError_)) return FALSE;
    const std::string prefix = kSectionPrefix;
    for (const auto& s : sections) {
        if (s.name.size() <= prefix.size() || !EqualsNoCase(s.name.substr(0, prefix.size()), prefix)) continue;
        std::string logical = s.name.substr(prefix.size());
        if (FindEntry(logical.c_str())) continue;   // the first of two equal names wins
        auto get = [&](const char* key) {
            const std::string* v = s.Find(key);
            return v ? *v : std::string();
        };
        entries_.emplace_back(logical, get("Physical"), get("Host"), get("Code"), get("Security"));
    }
    lastError_.clear();
    return TRUE;
}

const CDefnEntry* CDefnEntryManager::FindEntry(const char* logicalName) const {
    std::string name = logicalName ? logicalName : "";
    for (const auto& e : entries_)
        if (EqualsNoCase(e.logical_, name)) return &e;
    return nullptr;
}

BOOL CDefnEntryManager::AddEntry(const CDefnEntry& entry) {
    if (!DefnIsSafeName(entry.logical_) ||
        !(DefnIsSafeValue(entry.physical_) && DefnIsSafeValue(entry.host_) && DefnIsSafeValue(entry.code_) &&
          DefnIsSafeValue(entry.security_))) {
        lastError_ = "the definition cannot be stored: its name or a text has a line break or bracket";
        return FALSE;
    }
    for (auto& e : entries_)
        if (EqualsNoCase(e.logical_, entry.logical_)) { e = entry; return TRUE; }
    entries_.push_back(entry);
    return TRUE;
}

BOOL CDefnEntryManager::RemoveEntry(const char* logicalName) {
    std::string name = logicalName ? logicalName : "";
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (EqualsNoCase(it->logical_, name)) { entries_.erase(it); return TRUE; }
    return FALSE;
}

BOOL CDefnEntryManager::Commit(int) {
    if (!writeAccess_) {
        lastError_ = "the definitions are open read-only";
        return FALSE;
    }
    std::vector<DefnIniSection> sections;
    for (const auto& e : entries_) {
        sections.push_back({kSectionPrefix + e.logical_,
                            {{"Code", e.code_}, {"Host", e.host_}, {"Physical", e.physical_}, {"Security", e.security_}}});
    }
    return DefnWriteIni(path_, sections, "; Database definitions", lastError_) ? TRUE : FALSE;
}
