/*
 * Offers INI settings through two sets of functions over ZelIniFile: one with std::string, and one
 * shaped like the Windows profile calls, which fills the caller's buffer. Each read resolves the
 * name and loads the file anew, so nothing is cached between calls. Writes go through Modify,
 * which loads, changes and saves under one mutex. Reads take no lock: saving renames a finished
 * file into place, so a reader opens either the old file or the new one.
 */
#include "ZelProfile.h"

#include "ZelConfigPaths.h"
#include "ZelIniFile.h"

#include <cstring>
#include <mutex>

namespace {

// Makes load, change and save one step among the threads of this process. Without it two writers
// could start from the same text, and the later save would drop the other's key.
std::mutex g_writeMutex;

ZelIniFile LoadIni(const char* file) { return ZelIniFile::Load(ZelResolveIniPath(file)); }

// Writes back a changed document; the config folder is created on first use.
template <class Change>
bool Modify(const char* file, Change change) {
    std::lock_guard<std::mutex> lock(g_writeMutex);
    std::string path = ZelResolveIniPath(file);
    bool existed = false;
    ZelIniFile doc = ZelIniFile::Load(path, &existed);
    // `change` tells whether it altered the document. If not, the call succeeds without a save, so
    // deleting a key from a missing file creates neither file nor folder.
    if (!change(doc)) return true;  // nothing to change
    std::size_t slash = path.find_last_of('/');
    if (!existed && slash != std::string::npos && slash > 0) ZelEnsureFolder(path.substr(0, slash));
    return doc.Save(path);
}

DWORD CopyValue(const std::string& v, LPSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) return 0;
    std::size_t n = v.size();
    // The value ends at an embedded NUL, as a C string would.
    std::size_t nul = v.find('\0');
    if (nul != std::string::npos) n = nul;
    // The result leaves out the NUL. "abc" with size 4 fits and gives 3; with size 3 the buffer
    // gets "ab" and the result is 2. A result of size - 1 can thus mean an exact fit or a cut
    // value.
    if (n + 1 <= size) {
        std::memcpy(buffer, v.data(), n);
        buffer[n] = '\0';
        return static_cast<DWORD>(n);
    }
    std::memcpy(buffer, v.data(), size - 1);
    buffer[size - 1] = '\0';
    return size - 1;
}

DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) return 0;
    std::string all;
    for (const std::string& s : items) {
        all.append(s.c_str());  // stops at an embedded NUL
        all.push_back('\0');
    }
    // The items a and b become "a\0b\0" plus one closing NUL, and the result is 4: the NUL of each
    // item counts, the closing one does not.
    if (all.size() + 1 <= size) {
        std::memcpy(buffer, all.data(), all.size());
        buffer[all.size()] = '\0';
        // An empty list also ends in two NULs where there is room, for callers that look for a
        // double NUL.
        if (all.empty() && size >= 2) buffer[1] = '\0';
        return static_cast<DWORD>(all.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    // A cut list still ends in two NULs: "ab\0cd\0" with size 4 gives "ab" and two NULs, result 2.
    // The cut may fall inside an item.
    std::memcpy(buffer, all.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

}  // namespace

std::optional<std::string> ZelProfileRead(const char* file, const std::string& section, const std::string& key) {
    return LoadIni(file).Get(section, key);
}

std::string ZelProfileReadString(const char* file, const std::string& section, const std::string& key,
                                 const std::string& defaultValue) {
    std::optional<std::string> v = ZelProfileRead(file, section, key);
    return v ? *v : defaultValue;
}

int ZelParseProfileInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // Takes a single sign; in "--5" the second one is no digit, so the result is 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    unsigned base = 10;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Wraps like the 32-bit conversion it stands for, without overflow in C++.
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        unsigned d;
        if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
        else break;
        // Parsing stops at the first other character: "12abc" gives 12, "0x1F" gives 1 * 16 + 15 =
        // 31, and "4294967297" wraps round to 1.
        value = value * base + d;
    }
    if (negative) value = 0u - value;
    return static_cast<int>(value);
}

int ZelProfileReadInt(const char* file, const std::string& section, const std::string& key, int defaultValue) {
    std::optional<std::string> v = ZelProfileRead(file, section, key);
    // The default stands in for an absent key only; a value without leading digits, such as "yes"
    // or an empty one, gives 0.
    return v ? ZelParseProfileInt(*v) : defaultValue;
}

std::vector<std::string> ZelProfileSectionNames(const char* file) { return LoadIni(file).SectionNames(); }

std::vector<std::string> ZelProfileKeyNames(const char* file, const std::string& section) {
    return LoadIni(file).KeyNames(section);
}

std::vector<std::pair<std::string, std::string>> ZelProfileSection(const char* file, const std::string& section) {
    return LoadIni(file).Entries(section);
}

bool ZelProfileWrite(const char* file, const std::string& section, const std::string& key,
                     const std::optional<std::string>& value) {
    return Modify(file, [&](ZelIniFile& doc) {
        if (!value) return doc.DeleteKey(section, key);
        // An absent key gives nullopt, which differs even from an empty string, so an empty value
        // is still written. Get strips quotes, so a line k="a" is left alone when a is set.
        if (doc.Get(section, key) == *value) return false;
        doc.Set(section, key, *value);
        return true;
    });
}

bool ZelProfileDeleteSection(const char* file, const std::string& section) {
    return Modify(file, [&](ZelIniFile& doc) { return doc.DeleteSection(section); });
}

DWORD ZelGetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                                 LPCSTR file) {
    if (buffer == nullptr || size == 0) return 0;
    ZelIniFile doc = LoadIni(file);
    // The null tests go in this order: a null section lists the sections whatever the key is, and
    // a null key lists the section's keys.
    if (section == nullptr) return CopyList(doc.SectionNames(), buffer, size);
    if (key == nullptr) return CopyList(doc.KeyNames(section), buffer, size);
    std::optional<std::string> v = doc.Get(section, key);
    if (v) return CopyValue(*v, buffer, size);
    // A null default counts as empty. Trailing spaces are dropped from the default, while a stored
    // value in quotes keeps those inside them.
    std::string def = defaultValue ? defaultValue : "";
    while (!def.empty() && def.back() == ' ') def.pop_back();
    return CopyValue(def, buffer, size);
}

UINT ZelGetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file) {
    if (section == nullptr || key == nullptr) return static_cast<UINT>(defaultValue);
    return static_cast<UINT>(ZelProfileReadInt(file, section, key, defaultValue));
}

DWORD ZelGetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR file) {
    if (buffer == nullptr || size == 0) return 0;
    std::vector<std::string> items;
    // A null section leaves the list empty, so the caller gets an empty string and 0.
    if (section != nullptr)
        for (const auto& e : LoadIni(file).Entries(section)) items.push_back(e.first + "=" + e.second);
    return CopyList(items, buffer, size);
}

DWORD ZelGetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR file) {
    if (buffer == nullptr || size == 0) return 0;
    return CopyList(LoadIni(file).SectionNames(), buffer, size);
}

BOOL ZelWritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    // With three null arguments the Windows call asks for its cache to be flushed; nothing is
    // cached here, so it succeeds at once.
    if (section == nullptr) return (key == nullptr && value == nullptr) ? TRUE : FALSE;
    if (key == nullptr) return ZelProfileDeleteSection(file, section) ? TRUE : FALSE;
    std::optional<std::string> v;
    if (value) v = std::string(value);
    return ZelProfileWrite(file, section, key, v) ? TRUE : FALSE;
}

BOOL ZelWritePrivateProfileSection(LPCSTR section, LPCSTR data, LPCSTR file) {
    if (section == nullptr) return FALSE;
    if (data == nullptr) return ZelProfileDeleteSection(file, section) ? TRUE : FALSE;
    std::vector<std::pair<std::string, std::string>> entries;
    // The data is a run of NUL-terminated strings closed by an empty one: "a=1\0b=2\0\0" gives two
    // entries. If it starts with the empty string there are none, and the section is left with its
    // header but no entries.
    for (const char* p = data; *p; p += std::strlen(p) + 1) {
        std::string item = p;
        std::size_t eq = item.find('=');
        // An item without '=' becomes a key with an empty value, written as "item=".
        if (eq == std::string::npos) entries.emplace_back(item, "");
        else entries.emplace_back(item.substr(0, eq), item.substr(eq + 1));
    }
    return Modify(file, [&](ZelIniFile& doc) {
               doc.ReplaceSection(section, entries);
               return true;
           })
               ? TRUE
               : FALSE;
}
