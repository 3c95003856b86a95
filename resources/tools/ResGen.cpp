// Turns the text tables of the resource library into a C++ source with a
// sorted array of texts. Input format, one entry per line:
//
//   VERSION 6.0                      first entry of the first file
//   32769<TAB>Text with \n escapes<TAB># optional comment
//   # a comment line
//
// Fields are separated by one TAB; the text may hold the escapes \n \r \t
// \\ \" and \xHH. Every number appears once over all files. Any error stops
// the build with the file and line.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string text;
    std::string where;
};

bool Fail(const std::string& where, const std::string& why) {
    std::cerr << where << ": error: " << why << "\n";
    return false;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Unescape(const std::string& in, std::string& out, const std::string& where) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        if (++i >= in.size()) return Fail(where, "escape at end of text");
        switch (in[i]) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case 'x':
                if (i + 2 >= in.size() || Hex(in[i + 1]) < 0 || Hex(in[i + 2]) < 0 || (in[i + 1] == '0' && in[i + 2] == '0'))
                    return Fail(where, "\\x needs two hex digits (not 00)");
                out += static_cast<char>(Hex(in[i + 1]) * 16 + Hex(in[i + 2]));
                i += 2;
                break;
            default: return Fail(where, std::string("unknown escape \\") + in[i]);
        }
    }
    return true;
}

// C++ literal with every byte outside printable ASCII written in octal, so
// that UTF-8 texts and escapes survive any compiler character set.
std::string Literal(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F && c != '?') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

bool ReadFile(const std::string& path, bool first, int& major, int& minor, std::map<unsigned, Entry>& entries) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path, "cannot open");
    std::string line;
    int lineNo = 0;
    bool sawVersion = false;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string where = path + ":" + std::to_string(lineNo);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNo == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a UTF-8 mark some editors add
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("VERSION ", 0) == 0) {
            int ma = -1, mi = -1;
            char tail = 0;
            if (std::sscanf(line.c_str() + 8, "%d.%d%c", &ma, &mi, &tail) != 2 || ma < 0 || mi < 0 || ma > 65535 ||
                mi > 65535)
                return Fail(where, "VERSION needs the form MAJOR.MINOR");
            if (sawVersion || (!first && (ma != major || mi != minor)))
                return Fail(where, "a second or different VERSION line");
            if (first && !entries.empty()) return Fail(where, "VERSION must come before the texts");
            major = ma;
            minor = mi;
            sawVersion = true;
            continue;
        }
        if (first && !sawVersion) return Fail(where, "the first file must start with VERSION");
        std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0) return Fail(where, "expected NUMBER<TAB>text");
        std::string number = line.substr(0, tab);
        unsigned long id = 0;
        for (char c : number) {
            if (c < '0' || c > '9') return Fail(where, "string number is not a decimal number");
            id = id * 10 + static_cast<unsigned long>(c - '0');
            if (id > 65535) return Fail(where, "string number above 65535");
        }
        std::string text = line.substr(tab + 1);
        std::size_t comment = text.find('\t');
        if (comment != std::string::npos) {
            if (text.size() == comment + 1 || text[comment + 1] != '#')
                return Fail(where, "after the text only a TAB and a # comment may follow");
            text.resize(comment);
        }
        std::string value;
        if (!Unescape(text, value, where)) return false;
        auto [it, added] = entries.emplace(static_cast<unsigned>(id), Entry{value, where});
        if (!added) return Fail(where, "string " + number + " already defined at " + it->second.where);
    }
    if (first && !sawVersion) return Fail(path, "no VERSION line");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: zel_resgen OUTPUT.cpp STRINGS.txt [MORE.txt ...]\n";
        return 2;
    }
    int major = 0, minor = 0;
    std::map<unsigned, Entry> entries;
    for (int i = 2; i < argc; ++i)
        if (!ReadFile(argv[i], i == 2, major, minor, entries)) return 1;

    std::ostringstream out;
    out << "// Generated by zel_resgen from the text tables; edit those instead.\n"
        << "#include \"ZelResourceTable.h\"\n\n"
        << "namespace {\n\nconst ZelResourceString kStrings[] = {\n";
    for (const auto& [id, e] : entries) out << "    {" << id << "u, " << Literal(e.text) << "},\n";
    if (entries.empty()) out << "    {0u, \"\"},\n";
    out << "};\n\nconst ZelResourceTable kTable = {sizeof(ZelResourceTable), " << major << ", " << minor << ", "
        << entries.size() << "u, kStrings};\n\n}  // namespace\n\n"
        << "extern \"C\" __attribute__((visibility(\"default\"))) const ZelResourceTable* ZelGetResourceTable() {\n"
        << "    return &kTable;\n}\n";

    // Write only when changed, so that an unchanged table does not relink.
    std::string text = out.str();
    {
        std::ifstream old(argv[1], std::ios::binary);
        std::stringstream ss;
        ss << old.rdbuf();
        if (old && ss.str() == text) return 0;
    }
    std::ofstream f(argv[1], std::ios::binary | std::ios::trunc);
    f << text;
    return f ? 0 : 1;
}
