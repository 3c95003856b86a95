/*
 * Keeps the database definitions in memory and moves them between there and an INI file. Loading
 * fills the list from the definition sections and opens their sealed security texts; adding and
 * removing change the list alone. A commit reads the file again, swaps its definition sections for
 * the current list and saves the whole document. Failures are reported by a FALSE result, with the
 * reason in most cases left in lastError_.
 */
#include "DefnEntryManager.h"

#include "ZelAtomicFile.h"
#include "ZelConfigPaths.h"
#include "ZelIniFile.h"
#include "ZelProduct.h"
#include "ZelSecurityCodes.h"
#include "ZelSiteKey.h"

#include <filesystem>

namespace {

const char kSectionPrefix[] = "Connection - ";
// Less one for the terminating null that sizeof counts.
constexpr std::size_t kSectionPrefixLength = sizeof(kSectionPrefix) - 1;
// Far more than any set of definitions; a larger file is not one of ours.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

bool IsIniBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

bool HasOuterBlanks(const std::string& s) { return !s.empty() && (IsIniBlank(s.front()) || IsIniBlank(s.back())); }

// The file holds one value per line, so a line break inside a value would make its remainder read
// as a key or section of its own.
bool IsSafeValue(const std::string& value) { return value.find_first_of("\r\n") == std::string::npos; }

// The sealing takes texts of up to 4 KiB; a security text is far shorter.
constexpr std::size_t kMaxSecurityBytes = 4096;

// The name becomes part of a section header, so brackets would break the header, and outer blanks
// might not survive the reading.
bool IsSafeName(const std::string& name) {
    return !name.empty() && !HasOuterBlanks(name) && name.find_first_of("\r\n[]") == std::string::npos;
}

// The INI reader trims values and drops one pair of enclosing quotes; a
// value it would change is written inside quotes so that it reads back as
// it was given.
std::string StoredValue(const std::string& value) {
    // A value such as "a" with its own quotes is stored as ""a"", and the reader drops the outer
    // pair only. A lone quote character is no pair and is written as it is.
    bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    return quoted || HasOuterBlanks(value) ? "\"" + value + "\"" : value;
}

// The name must be longer than the prefix: a section with nothing after the prefix is no
// definition, so loading skips it and a commit leaves it in place.
bool IsDefinitionSection(const std::string& name) {
    return name.size() > kSectionPrefixLength && ZelIniNameEquals(name.substr(0, kSectionPrefixLength), kSectionPrefix);
}

// The file as a document; a missing file is an empty one.
bool LoadDefinitionFile(const std::string& path, ZelIniFile& doc, std::string& error) {
    doc = ZelIniFile();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        // No error code means the file is really absent. An error means that its existence is
        // unknown; taking that for an empty file would let a commit write a document without the
        // other sections.
        if (!ec) return true;
        error = "cannot read " + path;
        return false;
    }
    auto size = std::filesystem::file_size(path, ec);
    if (ec) { error = "cannot read " + path; return false; }
    if (size > kMaxFileBytes) { error = path + " is too large for a definition file"; return false; }
    std::string text;
    if (!ZelReadWholeFile(path, text)) { error = "cannot open " + path; return false; }
    doc = ZelIniFile::FromText(text);
    return true;
}

}  // namespace

// The first call loads the default file with write access unless Initialize has already run on
// this object. A start-up that calls Initialize through Get replaces that path and reloads.
CDefnEntryManager& CDefnEntryManager::Get() {
    static CDefnEntryManager manager;
    if (!manager.initialized_) manager.Initialize(TRUE, nullptr);
    return manager;
}

std::string CDefnEntryManager::DefaultFilePath() { return ZelGetGlobalIniPath(); }

BOOL CDefnEntryManager::Initialize(BOOL writeAccess, const char* definitionFile, const char* productIni,
                                   const char* installFolder) {
    // Set before the load, so a file that cannot be read is not tried again on each Get.
    initialized_ = true;
    writeAccess_ = writeAccess != FALSE;
    path_ = definitionFile && *definitionFile ? definitionFile : DefaultFilePath();
    productIni_ = productIni ? productIni : "";
    installFolder_ = installFolder ? installFolder : "";
    return Reload();
}

// Starts from an empty list, so changes not yet committed are lost, and a failed load leaves no
// definitions.
BOOL CDefnEntryManager::Reload() {
    entries_.clear();
    ZelIniFile doc;
    if (!LoadDefinitionFile(path_, doc, lastError_)) return FALSE;
    // Cleared before the loop, so that a message about an unopened security text outlasts a
    // successful load.
    lastError_.clear();
    // SectionNames gives the first of several equal names only: the first wins.
    for (const std::string& section : doc.SectionNames()) {
        if (!IsDefinitionSection(section)) continue;
        std::string logical = section.substr(kSectionPrefixLength);
        if (FindEntry(logical.c_str())) continue;
        auto get = [&](const char* key) { return doc.Get(section, key).value_or(std::string()); };
        CDefnEntry entry(logical, get("Physical"), get("Host"), get("Code"), std::string());
        std::string stored = get("Security");
        if (ZelIsSealedSecretForm(stored)) {
            if (ZelOpenSecret(stored, entry.security_) != ZEL_AS_OK) {
                entry.unopenedSecurity_ = stored;
                lastError_ = "the security text of " + logical + " cannot be opened with this site key";
            }
        } else {
            entry.security_ = stored;
        }
        entries_.push_back(std::move(entry));
    }
    return TRUE;
}

// The pointer leads into entries_, so it must not be kept across an add, a removal or a reload.
const CDefnEntry* CDefnEntryManager::FindEntry(const char* logicalName) const {
    std::string name = logicalName ? logicalName : "";
    for (const auto& e : entries_)
        if (ZelIniNameEquals(e.logical_, name)) return &e;
    return nullptr;
}

// Changes the list only, and does so even without write access; the file follows at the next
// Commit.
BOOL CDefnEntryManager::AddEntry(const CDefnEntry& entry) {
    if (!IsSafeName(entry.logical_) ||
        !(IsSafeValue(entry.physical_) && IsSafeValue(entry.host_) && IsSafeValue(entry.code_) &&
          IsSafeValue(entry.security_) && entry.security_.size() <= kMaxSecurityBytes)) {
        lastError_ =
            "the definition cannot be stored: its name or a text has a line break or bracket, or its security "
            "text is too long";
        return FALSE;
    }
    CDefnEntry added = entry;
    added.unopenedSecurity_.clear();   // the caller's text replaces whatever was stored
    // A replaced entry keeps its position, and with it the order of the list.
    for (auto& e : entries_)
        if (ZelIniNameEquals(e.logical_, added.logical_)) { e = std::move(added); return TRUE; }
    entries_.push_back(std::move(added));
    return TRUE;
}

// The section leaves the file at the next Commit, which writes only the entries still listed.
// FALSE means that no entry had the name.
BOOL CDefnEntryManager::RemoveEntry(const char* logicalName) {
    std::string name = logicalName ? logicalName : "";
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (ZelIniNameEquals(it->logical_, name)) { entries_.erase(it); return TRUE; }
    return FALSE;
}

BOOL CDefnEntryManager::Commit(int) {
    if (!writeAccess_) {
        lastError_ = "the definitions are open read-only";
        return FALSE;
    }
    // Read afresh so that the file's other sections are kept as they are now.
    ZelIniFile doc;
    if (!LoadDefinitionFile(path_, doc, lastError_)) return FALSE;
    // All definition sections go first, so removed entries do not linger. The inner loop repeats
    // because a file may hold several sections of the same name, of which loading used one.
    for (const std::string& section : doc.SectionNames())
        if (IsDefinitionSection(section))
            while (doc.DeleteSection(section)) {}
    for (const auto& e : entries_) {
        // Begins with the sealed text that could not be opened, and sealing replaces it only when
        // there is a readable one. With neither, the key is written empty.
        std::string security = e.unopenedSecurity_;
        if (!e.security_.empty() && ZelSealSecret(e.security_, security) != ZEL_AS_OK) {
            lastError_ = "the security text of " + e.logical_ + " cannot be sealed: the site key is not available";
            // Nothing has been saved yet: the edits so far are in doc alone, so the file on disk
            // is untouched.
            return FALSE;
        }
        doc.ReplaceSection(kSectionPrefix + e.logical_, {{"Code", StoredValue(e.code_)},
                                                         {"Host", StoredValue(e.host_)},
                                                         {"Physical", StoredValue(e.physical_)},
                                                         {"Security", security}});
    }
    std::filesystem::path target(path_);
    // A bare file name has no parent folder, so there is nothing to create.
    if (target.has_parent_path() && !ZelEnsureFolder(target.parent_path().string())) {
        lastError_ = "cannot create the folder of " + path_;
        return FALSE;
    }
    if (!doc.Save(path_)) {
        lastError_ = "cannot write " + path_;
        return FALSE;
    }
    lastError_.clear();
    return TRUE;
}
