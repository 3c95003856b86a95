/*
 * Keeps an INI-backed register of local data files and turns a path into its display name. The
 * settings live in one function-local static, filled by the start-up or by the first call that
 * needs them. Resolving a name writes an entry into the third section; trimming goes through all
 * three sections, drops entries whose file no longer opens and cuts long sections down by
 * registration time. Entries are plain text, so the writer and the splitter must agree on the
 * order of the parts.
 */
#include "data/snapfile/SourceNameIndex.h"

#include "PathUtils.h"
#include "ZelPreferences.h"
#include "ZelProfile.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include "NativePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kKinds = 3;
constexpr int kWrittenKind = 2;
constexpr int kDefaultLimit = 10;

struct SourceIndexSettings {
    bool bLoaded = false;
    CString sections[kKinds];
    CString iniFile;
};

SourceIndexSettings& Settings() {
    static SourceIndexSettings settings;
    return settings;
}

// Loads on first use, so callers need not run after InitSourceIndex.
const SourceIndexSettings& LoadedSettings() {
    if (!Settings().bLoaded) InitSourceIndex();
    return Settings();
}

BOOL CanOpenFile(const std::string& key) {
    const int fd = ::open(ZelNativePath(key).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FALSE;
    ::close(fd);
    return TRUE;
}

// The format is %lld followed by a literal letter l: 310 gives "310l".
CString TimeText(long long seconds) {
    CString text;
    text.Format("%lldl", seconds);
    return text;
}

// The value's parts at its first two commas (a display name keeps the
// commas it holds).
std::vector<std::string> SplitValue(const std::string& value) {
    // "1l,310l,North, South 10" gives "1l", "310l" and "North, South 10"; a value without a comma
    // gives one part.
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() < 2) {
        const size_t comma = value.find(',', start);
        if (comma == std::string::npos) break;
        parts.push_back(value.substr(start, comma - start));
        start = comma + 1;
    }
    parts.push_back(value.substr(start));
    return parts;
}

struct OrderedEntry {
    long long order = 0;
    std::string key;
    std::string value;
};

void TrimSection(const char* lpszFile, const std::string& section, int nLimit) {
    std::vector<std::string> kept;
    for (const std::string& key : ZelProfileKeyNames(lpszFile, section)) {
        if (CanOpenFile(key))
            kept.push_back(key);
        else
            ZelProfileWrite(lpszFile, section, key, std::nullopt);
    }
    // Counted after lost files are gone. Below the limit the section is not rewritten, so its
    // order and even unparsable values stay.
    if (static_cast<int>(kept.size()) < nLimit) return;
    std::vector<OrderedEntry> entries;
    for (const std::string& key : kept) {
        const std::string value = ZelProfileReadString(lpszFile, section, key);
        const std::vector<std::string> parts = SplitValue(value);
        // An entry without a registration time cannot be ordered and is lost in the rewrite.
        if (parts.size() < 2) continue;
        // strtoll stops at the letter l, so "310l" is 310; text without leading digits counts as
        // 0, the oldest.
        entries.push_back({std::strtoll(parts[1].c_str(), nullptr, 10), key, value});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const OrderedEntry& a, const OrderedEntry& b) { return a.order < b.order; });
    // Twelve entries with a limit of 10 drop the first two; a limit of zero or less drops them
    // all.
    const size_t nDrop = entries.size() > static_cast<size_t>(std::max(nLimit, 0)) ? entries.size() - nLimit : 0;
    std::vector<std::pair<std::string, std::string>> remaining;
    for (size_t i = nDrop; i < entries.size(); ++i) remaining.emplace_back(entries[i].key, entries[i].value);
    // The values were read beforehand, since this removes them; writing them back in sorted order
    // leaves the oldest first.
    ZelProfileDeleteSection(lpszFile, section);
    for (const auto& [key, value] : remaining) ZelProfileWrite(lpszFile, section, key, value);
}

}  // namespace

void InitSourceIndex() {
    // Uses Settings, not LoadedSettings, which would call back here while bLoaded is still false.
    SourceIndexSettings& settings = Settings();
    settings.sections[0] = ZelGetString(IDS_SECTION_LOCAL_SOURCES_0);
    settings.sections[1] = ZelGetString(IDS_SECTION_LOCAL_SOURCES_1);
    settings.sections[2] = ZelGetString(IDS_SECTION_LOCAL_SOURCES_2);
    settings.iniFile = PrefGetIniFileForSection(IDS_SECTION_LOCAL_SOURCES_0);
    settings.bLoaded = true;
}

CString GetSourceIndexIniFile() { return LoadedSettings().iniFile; }

CString GetSourceIndexSection(int nKind) {
    return nKind >= 0 && nKind < kKinds ? LoadedSettings().sections[nKind] : CString();
}

BOOL ResolveSourceName(const CString& path, CString& rName) {
    rName.Empty();
    const ZelPathParts parts = SplitPath(path);
    rName = parts.name + parts.extension;
    // A path that ends with a separator has an empty base name too.
    if (rName.IsEmpty()) rName = parts.name + "." + ZelGetString(IDS_LOCAL_TABLE_EXTENSION);
    if (rName.IsEmpty()) return FALSE;
    struct stat status {};
    if (::stat(ZelNativePath(path.Str()).c_str(), &status) == 0) {
        const SourceIndexSettings& settings = LoadedSettings();
        // The name goes last because it may hold commas, which SplitValue leaves alone after the
        // second one.
        const CString value = TimeText(static_cast<long long>(status.st_mtime)) + "," +
                              TimeText(static_cast<long long>(std::time(nullptr))) + "," + rName;
        ZelProfileWrite(settings.iniFile, settings.sections[kWrittenKind].Str(), path.Str(), std::string(value.Str()));
    }
    return TRUE;
}

void TrimSourceIndex() {
    const SourceIndexSettings& settings = LoadedSettings();
    const CString limitText = PrefReadNumbered(IDS_SECTION_OPTIONS, IDS_KEY_LOCAL_SOURCE_LIMIT, "");
    // Only an empty setting takes the default; a stored "0" is used as zero.
    const int nLimit = limitText.IsEmpty() ? kDefaultLimit : ZelParseProfileInt(limitText.Str());
    for (int nKind = 0; nKind < kKinds; ++nKind) TrimSection(settings.iniFile, settings.sections[nKind].Str(), nLimit);
}
