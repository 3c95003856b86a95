#include "ZelSecurityStore.h"

#include "ZelAtomicFile.h"
#include "ZelConfigPaths.h"
#include "ZelPasswordHash.h"
#include "ZelSiteKey.h"

#include <sodium.h>

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <initializer_list>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr const char* kHeader = "zelvorant-security\t1";
// A security file is small; anything larger is not one.
constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

void AppendEscaped(std::string& out, const std::string& field) {
    static const char kHex[] = "0123456789abcdef";
    for (unsigned char c : field) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 0xf];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Unescape(const std::string& in, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= in.size()) return false;
        switch (in[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'x': {
            if (i + 2 >= in.size()) return false;
            int hi = HexValue(in[i + 1]);
            int lo = HexValue(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default: return false;
        }
    }
    return true;
}

bool SplitFields(const std::string& line, std::vector<std::string>& fields) {
    fields.clear();
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        std::string raw = line.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        std::string value;
        if (!Unescape(raw, value)) return false;
        fields.push_back(std::move(value));
        if (tab == std::string::npos) return true;
        start = tab + 1;
    }
}

// Names are shown in lists and compared; they must be non-empty, fit the
// callers' buffers and hold no control bytes.
bool IsValidName(const std::string& name) {
    if (name.empty() || name.size() > kZelSecurityMaxText) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool ParseId(const std::string& text, int& id) {
    if (text.empty() || text.size() > 10) return false;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > INT_MAX) return false;
    id = static_cast<int>(value);
    return true;
}

// The number after `key` in the hash's parameter list, -1 when it is absent.
long long HashParameter(const std::string& hash, const char* key) {
    std::size_t at = hash.find(key);
    if (at == std::string::npos) return -1;
    at += std::char_traits<char>::length(key);
    long long value = 0;
    std::size_t digits = 0;
    for (; at < hash.size() && hash[at] >= '0' && hash[at] <= '9' && digits < 12; ++at, ++digits)
        value = value * 10 + (hash[at] - '0');
    return digits == 0 ? -1 : value;
}

// An Argon2 hash in the crypto_pwhash_str form whose cost is sane: a file
// that asks for gigabytes per verification is damaged, not obeyed.
bool IsPasswordHashForm(const std::string& hash) {
    if (hash.size() >= crypto_pwhash_STRBYTES) return false;
    if (hash.rfind("$argon2id$", 0) != 0 && hash.rfind("$argon2i$", 0) != 0) return false;
    long long memoryKiB = HashParameter(hash, "$m=");
    long long passes = HashParameter(hash, ",t=");
    return memoryKiB > 0 && memoryKiB <= 1024 * 1024 && passes > 0 && passes <= 64;
}

// One record; false when it is broken or names what is not defined.
bool ApplyRecord(const std::vector<std::string>& f, ZelSecurityStore& store) {
    const std::string& kind = f[0];
    if (kind == "default") {
        if (f.size() != 2 || !IsValidName(f[1]) || !store.defaultNamespace.empty()) return false;
        store.defaultNamespace = f[1];
        return true;
    }
    if (kind == "namespace") {
        if (f.size() != 2 || !IsValidName(f[1]) || store.FindNamespace(f[1])) return false;
        ZelSecNamespace ns;
        ns.name = f[1];
        store.namespaces.push_back(std::move(ns));
        return true;
    }
    if (f.size() < 2) return false;
    ZelSecNamespace* ns = store.FindNamespace(f[1]);
    if (!ns) return false;
    if (kind == "class" || kind == "database") {
        int id = 0;
        if (f.size() != 5 || !ParseId(f[2], id) || !IsValidName(f[3]) || f[4].size() > 4096) return false;
        if (kind == "class") {
            if (ns->FindClass(id) || ns->FindClass(f[3]) || f[4].size() > kZelSecurityMaxText) return false;
            ns->classes.push_back({id, f[3], f[4]});
        } else {
            if (ns->FindDatabase(id) || ns->FindDatabase(f[3])) return false;
            ns->databases.push_back({id, f[3], f[4]});
        }
        return true;
    }
    if (kind == "user") {
        if (f.size() != 4 || !IsValidName(f[2]) || ns->FindUser(f[2]) || !IsPasswordHashForm(f[3])) return false;
        ns->users.push_back({f[2], f[3], {}});
        return true;
    }
    if (kind == "member") {
        int classId = 0;
        if (f.size() != 4 || !ParseId(f[3], classId) || !ns->FindClass(classId)) return false;
        ZelSecUser* user = ns->FindUser(f[2]);
        if (!user) return false;
        for (int id : user->classIds)
            if (id == classId) return false;
        user->classIds.push_back(classId);
        return true;
    }
    if (kind == "signon") {
        int classId = 0, databaseId = 0;
        if (f.size() != 6 || !ParseId(f[2], classId) || !ParseId(f[3], databaseId)) return false;
        if (!ns->FindClass(classId) || !ns->FindDatabase(databaseId)) return false;
        if (f[4].size() > kZelSecurityMaxText || !ZelIsSealedSecretForm(f[5])) return false;
        for (const ZelSecSignon& s : ns->signons)
            if (s.classId == classId && s.databaseId == databaseId && s.userId == f[4]) return false;
        ns->signons.push_back({classId, databaseId, f[4], f[5]});
        return true;
    }
    return false;
}

void AppendRecord(std::string& out, std::initializer_list<std::string> fields) {
    bool first = true;
    for (const std::string& field : fields) {
        if (!first) out += '\t';
        first = false;
        AppendEscaped(out, field);
    }
    out += '\n';
}

}  // namespace

bool ZelSecNamesEqual(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

const ZelSecUserClass* ZelSecNamespace::FindClass(int id) const {
    for (const auto& c : classes)
        if (c.id == id) return &c;
    return nullptr;
}
const ZelSecUserClass* ZelSecNamespace::FindClass(const std::string& className) const {
    for (const auto& c : classes)
        if (ZelSecNamesEqual(c.name, className)) return &c;
    return nullptr;
}
const ZelSecDatabase* ZelSecNamespace::FindDatabase(int id) const {
    for (const auto& d : databases)
        if (d.id == id) return &d;
    return nullptr;
}
const ZelSecDatabase* ZelSecNamespace::FindDatabase(const std::string& databaseName) const {
    for (const auto& d : databases)
        if (ZelSecNamesEqual(d.name, databaseName)) return &d;
    return nullptr;
}
const ZelSecUser* ZelSecNamespace::FindUser(const std::string& userName) const {
    for (const auto& u : users)
        if (ZelSecNamesEqual(u.name, userName)) return &u;
    return nullptr;
}
ZelSecUser* ZelSecNamespace::FindUser(const std::string& userName) {
    return const_cast<ZelSecUser*>(static_cast<const ZelSecNamespace*>(this)->FindUser(userName));
}

const ZelSecNamespace* ZelSecurityStore::FindNamespace(const std::string& nsName) const {
    for (const auto& ns : namespaces)
        if (ZelSecNamesEqual(ns.name, nsName)) return &ns;
    return nullptr;
}
ZelSecNamespace* ZelSecurityStore::FindNamespace(const std::string& nsName) {
    return const_cast<ZelSecNamespace*>(static_cast<const ZelSecurityStore*>(this)->FindNamespace(nsName));
}

std::string ZelSecurityFilePath() {
    if (const char* env = std::getenv("ZEL_SECURITY_FILE"); env && *env) return env;
    return ZelConfigFolder() + "/security.txt";
}

std::string ZelFormatSecurityStore(const ZelSecurityStore& store) {
    std::string out = kHeader;
    out += '\n';
    if (!store.defaultNamespace.empty()) AppendRecord(out, {"default", store.defaultNamespace});
    for (const ZelSecNamespace& ns : store.namespaces) AppendRecord(out, {"namespace", ns.name});
    for (const ZelSecNamespace& ns : store.namespaces) {
        for (const auto& c : ns.classes) AppendRecord(out, {"class", ns.name, std::to_string(c.id), c.name, c.description});
        for (const auto& d : ns.databases)
            AppendRecord(out, {"database", ns.name, std::to_string(d.id), d.name, d.definition});
        for (const auto& u : ns.users) AppendRecord(out, {"user", ns.name, u.name, u.passwordHash});
        for (const auto& u : ns.users)
            for (int id : u.classIds) AppendRecord(out, {"member", ns.name, u.name, std::to_string(id)});
        for (const auto& s : ns.signons)
            AppendRecord(out, {"signon", ns.name, std::to_string(s.classId), std::to_string(s.databaseId), s.userId,
                               s.sealedPassword});
    }
    return out;
}

int ZelParseSecurityStore(const std::string& text, ZelSecurityStore& store) {
    store = ZelSecurityStore{};
    ZelSecurityStore parsed;
    std::size_t pos = 0;
    bool headerSeen = false;
    std::vector<std::string> fields;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // The last line must be complete: a file cut short is damaged.
        if (end == std::string::npos) return ZEL_AS_STORE_DAMAGED;
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!headerSeen) {
            if (line != kHeader) return ZEL_AS_STORE_DAMAGED;
            headerSeen = true;
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        if (!SplitFields(line, fields) || !ApplyRecord(fields, parsed)) return ZEL_AS_STORE_DAMAGED;
    }
    if (!headerSeen) return ZEL_AS_STORE_DAMAGED;
    if (!parsed.defaultNamespace.empty() && !parsed.FindNamespace(parsed.defaultNamespace))
        return ZEL_AS_STORE_DAMAGED;
    store = std::move(parsed);
    return ZEL_AS_OK;
}

int ZelLoadSecurityStore(const std::string& path, ZelSecurityStore& store) {
    store = ZelSecurityStore{};
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno == ELOOP ? ZEL_AS_STORE_UNSAFE : ZEL_AS_STORE_MISSING;
    struct stat st {};
    int result = ZEL_AS_OK;
    if (fstat(fd, &st) != 0) result = ZEL_AS_STORE_MISSING;
    else if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) result = ZEL_AS_STORE_UNSAFE;
    std::string text;
    if (result == ZEL_AS_OK) {
        char buffer[8192];
        for (;;) {
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                result = ZEL_AS_STORE_MISSING;  // a file read only in part is never used
                break;
            }
            if (n == 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
            if (text.size() > kMaxFileBytes) {
                result = ZEL_AS_STORE_DAMAGED;
                break;
            }
        }
    }
    close(fd);
    if (result != ZEL_AS_OK) return result;
    return ZelParseSecurityStore(text, store);
}

int ZelSaveSecurityStore(const std::string& path, const ZelSecurityStore& store) {
    std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) ZelEnsureFolder(path.substr(0, slash));
    return ZelWriteFileAtomic(path, ZelFormatSecurityStore(store)) ? ZEL_AS_OK : ZEL_AS_STORE_WRITE_FAILED;
}

int ZelOpenDatabaseDefinition(const ZelSecDatabase& database, std::string& definition) {
    definition.clear();
    if (!ZelIsSealedSecretForm(database.definition)) {
        definition = database.definition;
        return ZEL_AS_OK;
    }
    return ZelOpenSecret(database.definition, definition);
}

int ZelSealDatabaseDefinitions(ZelSecurityStore& store) {
    for (ZelSecNamespace& ns : store.namespaces)
        for (ZelSecDatabase& db : ns.databases) {
            if (db.definition.empty() || ZelIsSealedSecretForm(db.definition)) continue;
            std::string sealed;
            if (int rc = ZelSealSecret(db.definition, sealed); rc != ZEL_AS_OK) return rc;
            ZelWipeText(db.definition);
            db.definition = sealed;
        }
    return ZEL_AS_OK;
}
