#include "ZelRegistry.h"

#include "ZelAtomicFile.h"
#include "ZelConfigPaths.h"
#include "ZelExitState.h"
#include "ZelIniFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <sys/stat.h>

// The in-memory tree of one scope and the text file it is kept in.
//
// File layout (readable, one line per key or value):
//   ZELREG 1
//   [Software\Maker\Product]          key path, bytes < 0x20 and '%' as %XX
//   "Name"="text"                     REG_SZ (string escapes \\ \" \n \r \t \xHH)
//   @="text"                          the key's default value
//   "Count"=dword:0000000a            REG_DWORD
//   "Blob"=hex:01,ff                  REG_BINARY
//   "Other"=hex(7):61,00,00           any other type, by number
// Unknown or damaged lines are skipped when read.

struct ZelRegKey {
    int scope = 0;
    std::vector<std::string> path;
    bool writable = false;
};

namespace {

struct Value {
    std::string name;
    DWORD type = REG_NONE;
    std::string data;  // raw bytes as stored
};

struct Node {
    std::string name;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<Value> values;

    Node* Child(const std::string& n) {
        for (auto& c : children)
            if (ZelIniNameEquals(c->name, n)) return c.get();
        return nullptr;
    }
    Value* Find(const std::string& n) {
        for (auto& v : values)
            if (ZelIniNameEquals(v.name, n)) return &v;
        return nullptr;
    }
};

struct Scope {
    bool loaded = false;
    std::string file;
    struct stat signature {};
    bool fileExisted = false;
    Node root;
};

std::recursive_mutex g_mutex;
Scope g_scopes[2];

ZelRegKey g_roots[3] = {{0, {"Software", "Classes"}, true}, {0, {}, true}, {1, {}, true}};

// Made after the scopes, so destroyed before them: from here on whatever
// still runs (a handler of a signal raised at the very end) must not read
// the scopes.
struct ScopesEnding {
    ~ScopesEnding() { ZelNoteExitBegun(); }
} g_scopesEnding;

std::string ScopeFile(int scope) {
    return (scope == 0 ? ZelConfigFolder() : ZelMachineConfigFolder()) + "/registry.txt";
}

// --- text form ----------------------------------------------------------

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const char* kHex = "0123456789abcdef";

std::string EncodePath(const std::vector<std::string>& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i) out += '\\';
        for (unsigned char c : path[i]) {
            if (c < 0x20 || c == 0x7F || c == '%') {
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

std::vector<std::string> SplitPath(const std::string& text, bool decode) {
    std::vector<std::string> parts;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else if (decode && c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            cur += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += "\\x";
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// Reads a quoted text starting at s[pos] == '"'; pos ends after the closing
// quote. False when the text is not closed.
bool Unquote(const std::string& s, std::size_t& pos, std::string& out) {
    out.clear();
    if (pos >= s.size() || s[pos] != '"') return false;
    for (++pos; pos < s.size(); ++pos) {
        char c = s[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++pos >= s.size()) return false;
        switch (s[pos]) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'x':
                if (pos + 2 < s.size() && HexDigit(s[pos + 1]) >= 0 && HexDigit(s[pos + 2]) >= 0) {
                    out += static_cast<char>(HexDigit(s[pos + 1]) * 16 + HexDigit(s[pos + 2]));
                    pos += 2;
                } else {
                    return false;
                }
                break;
            default: out += s[pos];
        }
    }
    return false;
}

bool IsPlainString(const Value& v) {
    if (v.type != REG_SZ && v.type != REG_EXPAND_SZ) return false;
    return !v.data.empty() && v.data.back() == '\0' && v.data.find('\0') == v.data.size() - 1;
}

std::string FormatValue(const Value& v) {
    std::string line = v.name.empty() ? std::string("@") : Quote(v.name);
    line += '=';
    if (v.type == REG_SZ && IsPlainString(v)) return line + Quote(v.data.substr(0, v.data.size() - 1));
    if (v.type == REG_EXPAND_SZ && IsPlainString(v)) return line + "expand:" + Quote(v.data.substr(0, v.data.size() - 1));
    if (v.type == REG_DWORD && v.data.size() == 4) {
        DWORD d;
        std::memcpy(&d, v.data.data(), 4);
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x", d);
        return line + buf;
    }
    if (v.type == REG_BINARY) line += "hex:";
    else line += "hex(" + std::to_string(v.type) + "):";
    for (std::size_t i = 0; i < v.data.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(v.data[i]);
        if (i) line += ',';
        line += kHex[c >> 4];
        line += kHex[c & 15];
    }
    return line;
}

bool ParseHexBytes(const std::string& s, std::string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ',' || s[i] == ' ') {
            ++i;
            continue;
        }
        if (i + 1 >= s.size() || HexDigit(s[i]) < 0 || HexDigit(s[i + 1]) < 0) return false;
        out += static_cast<char>(HexDigit(s[i]) * 16 + HexDigit(s[i + 1]));
        i += 2;
    }
    return true;
}

bool ParseValue(const std::string& line, Value& v) {
    std::size_t pos = 0;
    if (line[0] == '@') {
        v.name.clear();
        pos = 1;
    } else if (!Unquote(line, pos, v.name)) {
        return false;
    }
    if (pos >= line.size() || line[pos] != '=') return false;
    std::string rest = line.substr(pos + 1);
    std::string text;
    std::size_t p = 0;
    if (!rest.empty() && rest[0] == '"') {
        if (!Unquote(rest, p, text)) return false;
        v.type = REG_SZ;
        v.data = text + '\0';
        return true;
    }
    if (rest.rfind("expand:", 0) == 0) {
        p = 7;
        if (!Unquote(rest, p, text)) return false;
        v.type = REG_EXPAND_SZ;
        v.data = text + '\0';
        return true;
    }
    if (rest.rfind("dword:", 0) == 0) {
        std::string digits = rest.substr(6);
        if (digits.empty() || digits.size() > 8) return false;
        DWORD d = 0;
        for (char c : digits) {
            if (HexDigit(c) < 0) return false;
            d = d * 16 + static_cast<DWORD>(HexDigit(c));
        }
        v.type = REG_DWORD;
        v.data.assign(reinterpret_cast<const char*>(&d), 4);
        return true;
    }
    if (rest.rfind("hex:", 0) == 0) {
        v.type = REG_BINARY;
        return ParseHexBytes(rest.substr(4), v.data);
    }
    if (rest.rfind("hex(", 0) == 0) {
        std::size_t close = rest.find("):");
        if (close == std::string::npos || close == 4 || close > 14) return false;
        DWORD type = 0;
        for (std::size_t i = 4; i < close; ++i) {
            if (rest[i] < '0' || rest[i] > '9') return false;
            type = type * 10 + static_cast<DWORD>(rest[i] - '0');
        }
        v.type = type;
        return ParseHexBytes(rest.substr(close + 2), v.data);
    }
    return false;
}

Node* Walk(Node& root, const std::vector<std::string>& path, bool create, bool* created = nullptr) {
    Node* n = &root;
    for (const std::string& part : path) {
        Node* c = n->Child(part);
        if (c == nullptr) {
            if (!create) return nullptr;
            n->children.push_back(std::make_unique<Node>());
            c = n->children.back().get();
            c->name = part;
            if (created) *created = true;
        }
        n = c;
    }
    return n;
}

void Parse(const std::string& text, Node& root) {
    Node* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() : nl + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            std::size_t close = line.rfind(']');
            current = close == std::string::npos ? nullptr
                                                 : Walk(root, SplitPath(line.substr(1, close - 1), true), true);
            continue;
        }
        if (current == nullptr || (line[0] != '"' && line[0] != '@')) continue;
        Value v;
        if (!ParseValue(line, v)) continue;
        if (Value* old = current->Find(v.name)) *old = v;
        else current->values.push_back(std::move(v));
    }
}

void Format(const Node& node, std::vector<std::string>& path, std::string& out) {
    if (!path.empty()) {
        out += "\n[" + EncodePath(path) + "]\n";
        for (const Value& v : node.values) out += FormatValue(v) + "\n";
    }
    for (const auto& c : node.children) {
        path.push_back(c->name);
        Format(*c, path, out);
        path.pop_back();
    }
}

bool SameSignature(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Brings the cached tree up to date with its file.
Scope& Refresh(int index) {
    Scope& s = g_scopes[index];
    std::string file = ScopeFile(index);
    struct stat st {};
    bool exists = ::stat(file.c_str(), &st) == 0;
    if (s.loaded && s.file == file && exists == s.fileExisted && (!exists || SameSignature(st, s.signature)))
        return s;
    s.root = Node();
    s.file = file;
    s.fileExisted = exists;
    s.signature = st;
    s.loaded = true;
    std::string text;
    if (exists && ZelReadWholeFile(file, text)) Parse(text, s.root);
    return s;
}

bool Save(int index) {
    Scope& s = g_scopes[index];
    std::string out = index == 0 ? "ZELREG 1\n; settings of the current user\n" : "ZELREG 1\n; settings of this machine\n";
    std::vector<std::string> path;
    Format(s.root, path, out);
    std::size_t slash = s.file.find_last_of('/');
    if (slash != std::string::npos) ZelEnsureFolder(s.file.substr(0, slash));
    if (!ZelWriteFileAtomic(s.file, out)) {
        s.loaded = false;  // re-read what is really on disk next time
        return false;
    }
    struct stat st {};
    s.fileExisted = ::stat(s.file.c_str(), &st) == 0;
    s.signature = st;
    return true;
}

const ZelRegKey* Resolve(HKEY key) {
    if (key == HKEY_CLASSES_ROOT) return &g_roots[0];
    if (key == HKEY_CURRENT_USER) return &g_roots[1];
    if (key == HKEY_LOCAL_MACHINE) return &g_roots[2];
    return key;
}

bool IsPredefined(HKEY key) {
    return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE;
}

bool WantsWrite(REGSAM access) { return (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0; }

// The node a handle names, or null when it was deleted meanwhile. The roots
// always exist (HKEY_CLASSES_ROOT's subtree is made on first use).
Node* NodeOf(const ZelRegKey* k) {
    bool root = k == &g_roots[0] || k == &g_roots[1] || k == &g_roots[2];
    return Walk(Refresh(k->scope).root, k->path, root);
}

std::string NameOf(LPCSTR valueName) { return valueName ? std::string(valueName) : std::string(); }

LONG CopyOut(const std::string& bytes, BYTE* data, DWORD* dataSize) {
    if (data != nullptr && dataSize == nullptr) return ERROR_INVALID_PARAMETER;
    if (dataSize == nullptr) return ERROR_SUCCESS;
    DWORD need = static_cast<DWORD>(bytes.size());
    if (data == nullptr) {
        *dataSize = need;
        return ERROR_SUCCESS;
    }
    if (*dataSize < need) {
        *dataSize = need;
        return ERROR_MORE_DATA;
    }
    if (need) std::memcpy(data, bytes.data(), need);
    *dataSize = need;
    return ERROR_SUCCESS;
}

LONG CopyName(const std::string& name, LPSTR out, DWORD* size) {
    if (out == nullptr || size == nullptr) return ERROR_INVALID_PARAMETER;
    if (name.size() + 1 > *size) {
        *size = static_cast<DWORD>(name.size());
        return ERROR_MORE_DATA;
    }
    std::memcpy(out, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

LONG OpenOrCreate(HKEY key, LPCSTR subKey, REGSAM access, PHKEY result, bool create, DWORD* disposition) {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const ZelRegKey* base = Resolve(key);
    if (base == nullptr) return ERROR_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    std::vector<std::string> path = base->path;
    for (std::string& p : SplitPath(subKey ? subKey : "", false)) path.push_back(std::move(p));
    if (NodeOf(base) == nullptr) return ERROR_KEY_DELETED;
    Scope& s = g_scopes[base->scope];
    bool created = false;
    if (create) {
        if (!base->writable) return ERROR_ACCESS_DENIED;
        Walk(s.root, path, true, &created);
        if (created && !Save(base->scope)) return ERROR_ACCESS_DENIED;
    } else if (Walk(s.root, path, false) == nullptr) {
        return ERROR_FILE_NOT_FOUND;
    }
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = new ZelRegKey{base->scope, std::move(path), WantsWrite(access)};
    return ERROR_SUCCESS;
}

}  // namespace

LONG ZelRegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    return OpenOrCreate(key, subKey, access, result, false, nullptr);
}

LONG ZelRegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, void*, PHKEY result,
                       DWORD* disposition) {
    return OpenOrCreate(key, subKey, access, result, true, disposition);
}

LONG ZelRegCloseKey(HKEY key) {
    if (key == nullptr) return ERROR_INVALID_HANDLE;
    if (!IsPredefined(key)) delete key;
    return ERROR_SUCCESS;
}

LONG ZelRegQueryValueEx(HKEY key, LPCSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize) {
    const ZelRegKey* k = Resolve(key);
    if (k == nullptr) return ERROR_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Node* n = NodeOf(k);
    if (n == nullptr) return ERROR_KEY_DELETED;
    Value* v = n->Find(NameOf(valueName));
    if (v == nullptr) return ERROR_FILE_NOT_FOUND;
    if (type) *type = v->type;
    return CopyOut(v->data, data, dataSize);
}

LONG ZelRegSetValueEx(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    const ZelRegKey* k = Resolve(key);
    if (k == nullptr) return ERROR_INVALID_HANDLE;
    if (!k->writable) return ERROR_ACCESS_DENIED;
    if (data == nullptr && dataSize != 0) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Node* n = NodeOf(k);
    if (n == nullptr) return ERROR_KEY_DELETED;
    std::string bytes = dataSize ? std::string(reinterpret_cast<const char*>(data), dataSize) : std::string();
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // Stored with exactly one terminating NUL, whatever the caller counted.
        while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
        bytes += '\0';
    }
    std::string name = NameOf(valueName);
    if (Value* v = n->Find(name)) {
        v->type = type;
        v->data = std::move(bytes);
    } else {
        n->values.push_back(Value{name, type, std::move(bytes)});
    }
    return Save(k->scope) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG ZelRegDeleteValue(HKEY key, LPCSTR valueName) {
    const ZelRegKey* k = Resolve(key);
    if (k == nullptr) return ERROR_INVALID_HANDLE;
    if (!k->writable) return ERROR_ACCESS_DENIED;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Node* n = NodeOf(k);
    if (n == nullptr) return ERROR_KEY_DELETED;
    std::string name = NameOf(valueName);
    for (auto it = n->values.begin(); it != n->values.end(); ++it) {
        if (!ZelIniNameEquals(it->name, name)) continue;
        n->values.erase(it);
        return Save(k->scope) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    }
    return ERROR_FILE_NOT_FOUND;
}

static LONG DeleteBelow(HKEY key, LPCSTR subKey, bool tree) {
    const ZelRegKey* k = Resolve(key);
    if (k == nullptr) return ERROR_INVALID_HANDLE;
    if (!k->writable) return ERROR_ACCESS_DENIED;
    std::vector<std::string> rel = SplitPath(subKey ? subKey : "", false);
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Node* parent = NodeOf(k);
    if (parent == nullptr) return ERROR_KEY_DELETED;
    if (rel.empty()) {
        if (!tree) return ERROR_INVALID_PARAMETER;
        // Emptying the key itself: its values and sub-keys go, the key stays.
        parent->values.clear();
        parent->children.clear();
        return Save(k->scope) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    }
    std::string last = rel.back();
    rel.pop_back();
    parent = Walk(*parent, rel, false);
    Node* target = parent ? parent->Child(last) : nullptr;
    if (target == nullptr) return ERROR_FILE_NOT_FOUND;
    if (!tree && !target->children.empty()) return ERROR_ACCESS_DENIED;
    for (auto it = parent->children.begin(); it != parent->children.end(); ++it) {
        if (it->get() != target) continue;
        parent->children.erase(it);
        break;
    }
    return Save(k->scope) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG ZelRegDeleteKey(HKEY key, LPCSTR subKey) { return DeleteBelow(key, subKey, false); }
LONG ZelRegDeleteTree(HKEY key, LPCSTR subKey) { return DeleteBelow(key, subKey, true); }

LONG ZelRegEnumKeyEx(HKEY key, DWORD index, LPSTR name, DWORD* nameSize, DWORD*, LPSTR cls, DWORD* clsSize,
                     FILETIME* lastWrite) {
    const ZelRegKey* k = Resolve(key);
    if (k == nullptr) return ERROR_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Node* n = NodeOf(k);
    if (n == nullptr) return ERROR_KEY_DELETED;
    if (index >= n->children.size()) return ERROR_NO_MORE_ITEMS;
    if (cls && clsSize && *clsSize) cls[0] = '\0';
    if (clsSize) *clsSize = 0;
    if (lastWrite) *lastWrite = FILETIME{0, 0};
    return CopyName(n->children[index]->name, name, nameSize);
}

LONG ZelRegEnumValue(HKEY key, DWORD index, LPSTR name, DWORD* nameSize, DWORD*, DWORD* type, BYTE* data,
                     DWORD* dataSize) {
    const ZelRegKey* k = Resolve(key);
    if (k == nullptr) return ERROR_INVALID_HANDLE;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Node* n = NodeOf(k);
    if (n == nullptr) return ERROR_KEY_DELETED;
    if (index >= n->values.size()) return ERROR_NO_MORE_ITEMS;
    const Value& v = n->values[index];
    LONG rc = CopyName(v.name, name, nameSize);
    if (rc != ERROR_SUCCESS) return rc;
    if (type) *type = v.type;
    return CopyOut(v.data, data, dataSize);
}

// --- conveniences -------------------------------------------------------

std::optional<std::string> ZelRegReadString(HKEY root, const std::string& path, const std::string& valueName) {
    HKEY k = nullptr;
    if (ZelRegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return std::nullopt;
    std::optional<std::string> out;
    DWORD type = 0, size = 0;
    if (ZelRegQueryValueEx(k, valueName.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        std::string buf(size, '\0');
        if (ZelRegQueryValueEx(k, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size) ==
            ERROR_SUCCESS) {
            buf.resize(size);
            while (!buf.empty() && buf.back() == '\0') buf.pop_back();
            out = buf;
        }
    }
    ZelRegCloseKey(k);
    return out;
}

std::optional<DWORD> ZelRegReadDword(HKEY root, const std::string& path, const std::string& valueName) {
    HKEY k = nullptr;
    if (ZelRegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0, value = 0, size = sizeof value;
    LONG rc = ZelRegQueryValueEx(k, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    ZelRegCloseKey(k);
    if (rc != ERROR_SUCCESS || type != REG_DWORD || size != 4) return std::nullopt;
    return value;
}

static bool WriteValue(HKEY root, const std::string& path, const std::string& valueName, DWORD type,
                       const BYTE* data, DWORD size) {
    HKEY k = nullptr;
    if (ZelRegCreateKeyEx(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) != ERROR_SUCCESS)
        return false;
    LONG rc = ZelRegSetValueEx(k, valueName.c_str(), 0, type, data, size);
    ZelRegCloseKey(k);
    return rc == ERROR_SUCCESS;
}

bool ZelRegWriteString(HKEY root, const std::string& path, const std::string& valueName, const std::string& value) {
    return WriteValue(root, path, valueName, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                      static_cast<DWORD>(value.size() + 1));
}

bool ZelRegWriteDword(HKEY root, const std::string& path, const std::string& valueName, DWORD value) {
    return WriteValue(root, path, valueName, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

std::vector<std::string> ZelRegSubKeyNames(HKEY root, const std::string& path) {
    std::vector<std::string> names;
    HKEY k = nullptr;
    if (ZelRegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return names;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (Node* n = NodeOf(k))
        for (auto& c : n->children) names.push_back(c->name);
    ZelRegCloseKey(k);
    return names;
}

std::vector<std::string> ZelRegValueNames(HKEY root, const std::string& path) {
    std::vector<std::string> names;
    HKEY k = nullptr;
    if (ZelRegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return names;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (Node* n = NodeOf(k))
        for (auto& v : n->values) names.push_back(v.name);
    ZelRegCloseKey(k);
    return names;
}

void ZelRegResetCache() {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    for (Scope& s : g_scopes) s = Scope();
}
