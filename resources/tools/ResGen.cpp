// Turns the text tables of the resource library into a C++ source with a
// sorted array of texts and, with --header, a header of the texts' named ids.
// Input format, one entry per line:
//
//   VERSION 6.0                                  first entry of the first file
//   IDS_SECOND_CLASS_NAME<TAB>IDS_NAME<TAB>Text with \n escapes<TAB># optional comment
//   # a comment line
//
// Fields are separated by one TAB; the text may hold the escapes \n \r \t
// \\ \" and \xHH. A name is IDS_ followed by capitals, digits and
// underscores. Every number and every name appears once over all files; with
// --header every text must have a name (a table of test texts need not). Any
// error stops the build with the file and line.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string name;
    std::string text;
    std::string where;
};

bool IsTextName(const std::string& s) {
    if (s.size() <= 4 || s.compare(0, 4, "IDS_") != 0) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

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

bool ReadFile(const std::string& path, bool first, bool needNames, int& major, int& minor,
              std::map<unsigned, Entry>& entries, std::map<std::string, std::string>& names) {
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
        std::string name;
        std::size_t nameEnd = text.find('\t');
        if (nameEnd != std::string::npos && IsTextName(text.substr(0, nameEnd))) {
            name = text.substr(0, nameEnd);
            text.erase(0, nameEnd + 1);
        } else if (needNames) {
            return Fail(where, "expected NUMBER<TAB>IDS_NAME<TAB>text (every text has a name)");
        }
        std::size_t comment = text.find('\t');
        if (comment != std::string::npos) {
            if (text.size() == comment + 1 || text[comment + 1] != '#')
                return Fail(where, "after the text only a TAB and a # comment may follow");
            text.resize(comment);
        }
        std::string value;
        if (!Unescape(text, value, where)) return false;
        auto [it, added] = entries.emplace(static_cast<unsigned>(id), Entry{name, value, where});
        if (!added) return Fail(where, "string " + number + " already defined at " + it->second.where);
        if (!name.empty()) {
            auto [named, fresh] = names.emplace(name, where);
            if (!fresh) return Fail(where, "name " + name + " already defined at " + named->second);
        }
    }
    if (first && !sawVersion) return Fail(path, "no VERSION line");
    return true;
}

// Writes text to path unless the file already holds it, so that an unchanged
// table or header does not rebuild what depends on it.
bool WriteIfChanged(const std::string& path, const std::string& text) {
    {
        std::ifstream old(path, std::ios::binary);
        std::stringstream ss;
        ss << old.rdbuf();
        if (old && ss.str() == text) return true;
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    return static_cast<bool>(f);
}

std::string Header(const std::map<unsigned, Entry>& entries) {
    std::ostringstream out;
    out << "// Generated by zel_resgen from resources/strings*.txt; edit those instead.\n"
        << "// The named ids of the texts of the user interface (see resources/README.md).\n"
        << "#pragma once\n\n#include \"wintypes.h\"\n\n";
    for (const auto& [id, e] : entries) out << "inline constexpr UINT " << e.name << " = " << id << "u;\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string header;
    if (args.size() >= 2 && args[0] == "--header") {
        header = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() < 2) {
        std::cerr << "usage: zel_resgen [--header IDS.h] OUTPUT.cpp STRINGS.txt [MORE.txt ...]\n";
        return 2;
    }
    int major = 0, minor = 0;
    std::map<unsigned, Entry> entries;
    std::map<std::string, std::string> names;
    for (std::size_t i = 1; i < args.size(); ++i)
        if (!ReadFile(args[i], i == 1, !header.empty(), major, minor, entries, names)) return 1;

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

    if (!header.empty() && !WriteIfChanged(header, Header(entries))) {
        Fail(header, "cannot write");
        return 1;
    }
    return WriteIfChanged(args[0], out.str()) ? 0 : 1;
}
