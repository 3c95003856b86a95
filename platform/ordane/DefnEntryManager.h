// The registry of database definitions: found by logical name, added or
// replaced, and committed to the definition file in one atomic write. The
// file is the global INI of database definitions (ZelGetGlobalIniPath:
// <machine config folder>/zeldbdefs.ini) unless the start-up gives another
// path. Each definition is a section "Connection - <logical name>" with the
// keys Code, Host, Physical and Security; other sections of the file are
// kept as they are.
//
// Security texts may carry sign-on details, so they are stored sealed with
// the site key (ZelSiteKey.h); a text still in clear (older files) is read
// as it stands and sealed on the next commit. A sealed text that this site
// key cannot open reads as empty and is written back unchanged.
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
    // A sealed security text that cannot be opened leaves a message in
    // GetLastError but does not fail the load.
    BOOL Initialize(BOOL writeAccess, const char* definitionFile, const char* productIni = nullptr,
                    const char* installFolder = nullptr);
    BOOL Reload();

    // Found by logical name without regard to case; null when absent.
    const CDefnEntry* FindEntry(const char* logicalName) const;
    // Every definition in file order.
    const std::vector<CDefnEntry>& GetEntryList() const { return entries_; }
    // Adds the entry or replaces the one of the same logical name. FALSE for
    // names or texts that the file cannot hold (line breaks; brackets or
    // outer blanks in the name).
    BOOL AddEntry(const CDefnEntry& entry);
    BOOL RemoveEntry(const char* logicalName);
    // Writes the registry (the argument is kept for callers; 1 = write now).
    // FALSE without write access, when a security text cannot be sealed or
    // when the file cannot be read or written; the old file then stays as it
    // was.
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
