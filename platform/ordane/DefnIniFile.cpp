/*
 * Reads and writes files of named sections holding key=value lines. The reader goes line by line
 * and drops what it cannot place. The writer builds the whole text in memory and refuses an unfit
 * section name or value before it touches the disk. Sections and keys keep their order and their
 * duplicates both ways. Comment lines are not handed back by the reader, so a caller that wants
 * them in the new file must pass them in as the header.
 */
#include "DefnIniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A file of exactly this size, 16 MiB, is still read; one byte more is refused.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// One write may take fewer bytes than asked, so the loop goes on from where the last one stopped;
// EINTR means nothing was written and is tried again.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// With duplicate keys the earliest wins. The pointer leads into values, so it holds only until
// that vector changes.
const std::string* DefnIniSection::Find(const std::string& key) const {
    for (const auto& [k, v] : values)
        if (EqualsNoCase(k, key)) return &v;
    return nullptr;
}

bool DefnIsSafeValue(const std::string& value) { return value.find_first_of("\r\n") == std::string::npos; }

bool DefnIsSafeName(const std::string& name) {
    // The reader trims section names, so a name with outer blanks would come back changed.
    return !Trim(name).empty() && name.find_first_of("\r\n[]") == std::string::npos && Trim(name) == name;
}

bool DefnReadIni(const std::string& path, std::vector<DefnIniSection>& out, std::string& error) {
    out.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) { error = "cannot read " + path; return false; }
    if (size > kMaxFileBytes) { error = path + " is too large for a definition file"; return false; }
    std::ifstream in(path, std::ios::binary);
    if (!in) { error = "cannot open " + path; return false; }
    std::string line;
    DefnIniSection* current = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t[0] == '[') {
            size_t close = t.find(']');
            // Forgetting the section keeps the keys below a broken header out of the section
            // before it.
            if (close == std::string::npos) { current = nullptr; continue; }
            out.push_back({Trim(t.substr(1, close - 1)), {}});
            // push_back may move the sections, so the pointer is taken anew after each one.
            current = &out.back();
            continue;
        }
        // The first '=' splits the line as read, so " Host = a=b" gives the key "Host" and the
        // value " a=b".
        size_t eq = line.find('=');
        if (!current || eq == std::string::npos) continue;   // stray text is skipped
        current->values.emplace_back(Trim(line.substr(0, eq)), line.substr(eq + 1));
    }
    return true;
}

bool DefnWriteIni(const std::string& path, const std::vector<DefnIniSection>& sections, const std::string& header,
                  std::string& error) {
    std::ostringstream text;
    if (!header.empty()) text << header << "\n";
    for (const auto& s : sections) {
        if (!DefnIsSafeName(s.name)) { error = "a definition name cannot be stored"; return false; }
        text << "\n[" << s.name << "]\n";
        for (const auto& [k, v] : s.values) {
            if (!DefnIsSafeValue(v)) { error = "a value of " + s.name + " holds a line break"; return false; }
            text << k << "=" << v << "\n";
        }
    }
    std::filesystem::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) { error = "cannot create the folder of " + path; return false; }
    }
    std::string tmp = path + ".tmp-XXXXXX";
    // mkstemp writes the chosen name over the X's, so it needs a writable buffer ending in a null.
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) { error = "cannot create a temporary file beside " + path + ": " + std::strerror(errno); return false; }
    ::fchmod(fd, 0600);
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = WriteAll(fd, text.str()) && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(name.data(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::unlink(name.data());
        return false;
    }
    return true;
}
