// The registry of database definitions: found by logical name, added or
// replaced, and committed to the definition file in one atomic write. The
// file lives under the user's configuration folder
// ($XDG_CONFIG_HOME or ~/.config, then zelvorant/databases.ini) unless the
// start-up gives another path.
#pragma once

#include "DefnEntry.h"
#include "wintypes.h"

#include <string>
#include <vector>

class CDefnEntryManager {
public:
    CDefnEntryManager() = default;
    // The process's registry.
    static CDefnEntryManager& Get();
    // The definition file used when the start-up names none.
    static std::string DefaultFilePath();

    // Start-up: write access (FALSE in read-only runs), the definition file
    // (empty: the default), the product INI and the installation folder
    // (kept for callers; not read). Loads the file. FALSE with a message
    // (GetLastError) when the file cannot be read; the registry is then empty.
    BOOL Initialize(BOOL writeAccess, const char* definitionFile, const char* productIni = nullptr,
                    const char* installFolder = nullptr);
    BOOL Reload();

    // Found by logical name without regard to case; null when absent.
    const CDefnEntry* FindEntry(const char* logicalName) const;
    // Every definition in file order.
    const std::vector<CDefnEntry>& GetEntryList() const { return entries_; }
    // Adds the entry or replaces the one of the same logical name. FALSE for
    // names or texts that the file cannot hold.
    BOOL AddEntry(const CDefnEntry& entry);
    BOOL RemoveEntry(const char* logicalName);
    // Writes the registry (the argument is kept for callers; 1 = write now).
    // FALSE without write access or when the file cannot be written; the old
    // file then stays as it was.
    BOOL Commit(int mode = 1);

    const std::string& GetFilePath() const { return path_; }
    const std::string& GetProductIni() const { return productIni_; }
    const std::string& GetInstallFolder() const { return installFolder_; }
    const std::string& GetLastError() const { return lastError_; }

private:
    std::string path_;
    std::string productIni_, installFolder_;
    bool writeAccess_ = true;
    bool initialized_ = false;
    std::vector<CDefnEntry> entries_;
    std::string lastError_;
};
