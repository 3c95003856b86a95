/*
 * Turns INI text into a list of lines, answers lookups by scanning that list, and edits by
 * replacing, inserting or erasing lines in it. Parse alone decides what a line is, and edits build
 * their new lines through it, so the raw text and the parsed name and value stay in step. A lookup
 * goes from FindSection to a header's index, then searches up to SectionEnd. Such indices hold
 * only until m_lines changes, so each edit looks them up afresh.
 */
#include "ZelIniFile.h"

#include "ZelAtomicFile.h"

namespace {

// The line feed is left out: FromText splits at it, and OneLine has to turn it into a space before
// Trim can remove it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// A value or name must stay on its own line: a line break inside it would let
// the text add sections or keys of its own.
std::string OneLine(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Takes off one pair: ""a"" becomes "a" with its inner quotes. Blanks inside the quotes survive,
// and the size test leaves a lone quote character as it is.
std::string Unquote(const std::string& v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

bool ZelIniNameEquals(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

ZelIniFile::Line ZelIniFile::Parse(std::string raw) {
    Line line;
    line.raw = std::move(raw);
    std::string t = Trim(line.raw);
    // A comment sign counts only at the start of a line: "k=1 ; note" has the value "1 ; note".
    if (t.empty() || t[0] == ';' || t[0] == '#') return line;
    if (t[0] == '[') {
        std::size_t close = t.find(']');
        // A header without its closing bracket still names a section, as the
        // Windows reader takes it.
        line.kind = Kind::Section;
        // "[ Main ] x" gives "Main": the text after the bracket is ignored by lookups but stays in
        // raw.
        line.name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return line;
    }
    // The first '=' splits the line, so "a=b=c" is the key a with the value "b=c". A line with
    // nothing before the '=' stays Kind::Other.
    std::size_t eq = t.find('=');
    if (eq == std::string::npos) return line;
    line.name = Trim(t.substr(0, eq));
    if (line.name.empty()) return line;
    line.kind = Kind::Entry;
    line.value = Trim(t.substr(eq + 1));
    return line;
}

ZelIniFile ZelIniFile::FromText(const std::string& text) {
    ZelIniFile doc;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string raw = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        // Just one carriage return belongs to the line break: "v\r\r\n" keeps "v\r" as raw and CR
        // LF as its ending.
        const bool bCrLf = !raw.empty() && raw.back() == '\r';
        if (bCrLf) {
            raw.pop_back();
            // No line has been stored yet, so this is the first one; it decides the ending of
            // lines added later.
            if (doc.m_lines.empty()) doc.m_crlf = true;
        }
        doc.m_lines.push_back(Parse(std::move(raw)));
        // A last line without its line break takes the document's, unless
        // it ends in a carriage return: that one stays with it.
        if (nl != std::string::npos || bCrLf) doc.m_lines.back().ending = bCrLf ? "\r\n" : "\n";
        if (nl == std::string::npos) break;
        // After a closing line break pos equals the text's size and the loop ends, so "a\n" gives
        // one line and no empty second one.
        pos = nl + 1;
    }
    return doc;
}

ZelIniFile ZelIniFile::Load(const std::string& path, bool* existed) {
    std::string text;
    bool ok = ZelReadWholeFile(path, text);
    if (existed) *existed = ok;
    return ok ? FromText(text) : ZelIniFile();
}

long ZelIniFile::FindSection(const std::string& section) const {
    std::string want = Trim(section);
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Kind::Section && ZelIniNameEquals(m_lines[i].name, want)) return static_cast<long>(i);
    return -1;
}

// Gives the next header's index or the number of lines; for a section without lines that is header
// + 1.
std::size_t ZelIniFile::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section) ++i;
    return i;
}

long ZelIniFile::FindKey(std::size_t header, const std::string& key) const {
    std::string want = Trim(key);
    std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Kind::Entry && ZelIniNameEquals(m_lines[i].name, want)) return static_cast<long>(i);
    return -1;
}

std::optional<std::string> ZelIniFile::Get(const std::string& section, const std::string& key) const {
    long s = FindSection(section);
    if (s < 0) return std::nullopt;
    long k = FindKey(static_cast<std::size_t>(s), key);
    if (k < 0) return std::nullopt;
    return Unquote(m_lines[static_cast<std::size_t>(k)].value);
}

bool ZelIniFile::HasSection(const std::string& section) const { return FindSection(section) >= 0; }

std::vector<std::string> ZelIniFile::SectionNames() const {
    std::vector<std::string> names;
    for (const Line& l : m_lines) {
        if (l.kind != Kind::Section) continue;
        bool seen = false;
        // Compares as FindSection does, so "Main" and "MAIN" are listed once, in the spelling that
        // comes first.
        for (const std::string& n : names) seen = seen || ZelIniNameEquals(n, l.name);
        if (!seen) names.push_back(l.name);
    }
    return names;
}

std::vector<std::pair<std::string, std::string>> ZelIniFile::Entries(const std::string& section) const {
    std::vector<std::pair<std::string, std::string>> out;
    long s = FindSection(section);
    if (s < 0) return out;
    // Stops at the first section of this name. Keys in a later section of the same name are left
    // out here, as they are in Get.
    std::size_t end = SectionEnd(static_cast<std::size_t>(s));
    for (std::size_t i = static_cast<std::size_t>(s) + 1; i < end; ++i) {
        const Line& l = m_lines[i];
        if (l.kind != Kind::Entry) continue;
        bool seen = false;
        for (const auto& e : out) seen = seen || ZelIniNameEquals(e.first, l.name);
        if (!seen) out.emplace_back(l.name, Unquote(l.value));
    }
    return out;
}

std::vector<std::string> ZelIniFile::KeyNames(const std::string& section) const {
    std::vector<std::string> names;
    for (auto& e : Entries(section)) names.push_back(e.first);
    return names;
}

void ZelIniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
    // OneLine has to run before Trim: "Main\n" first becomes "Main " and then "Main", whereas Trim
    // alone would leave the line feed.
    std::string sec = Trim(OneLine(section)), k = Trim(OneLine(key));
    const std::string v = OneLine(value);
    long s = FindSection(sec);
    if (s < 0) {
        // One blank line sets the new section apart, unless the document is empty or already ends
        // in a blank line.
        if (!m_lines.empty() && !Trim(m_lines.back().raw).empty()) m_lines.push_back(Parse(""));
        m_lines.push_back(Parse("[" + sec + "]"));
        m_lines.push_back(Parse(k + "=" + v));
        return;
    }
    long found = FindKey(static_cast<std::size_t>(s), k);
    if (found >= 0) {
        // Keep the key as the file spells it, and the line's ending.
        Line& l = m_lines[static_cast<std::size_t>(found)];
        // Parse returns a fresh Line whose ending is null, so the old ending is saved first and
        // put back afterwards.
        const char* ending = l.ending;
        l = Parse(l.name + "=" + v);
        l.ending = ending;
        return;
    }
    // After the last entry of the section, so that comments and blank lines
    // that lead into the next section stay with it.
    std::size_t at = static_cast<std::size_t>(s) + 1;
    // With the header at 3, entries at 4 and 5, a comment at 6 and the next header at 7, the new
    // line goes in at 6. A section without entries gets it right below its header.
    std::size_t end = SectionEnd(static_cast<std::size_t>(s));
    for (std::size_t i = static_cast<std::size_t>(s) + 1; i < end; ++i)
        if (m_lines[i].kind == Kind::Entry) at = i + 1;
    m_lines.insert(m_lines.begin() + static_cast<long>(at), Parse(k + "=" + v));
}

bool ZelIniFile::DeleteKey(const std::string& section, const std::string& key) {
    long s = FindSection(section);
    if (s < 0) return false;
    long k = FindKey(static_cast<std::size_t>(s), key);
    if (k < 0) return false;
    // Removes the first match. If the section holds the key twice, the second one answers lookups
    // from then on.
    m_lines.erase(m_lines.begin() + k);
    return true;
}

bool ZelIniFile::DeleteSection(const std::string& section) {
    long s = FindSection(section);
    if (s < 0) return false;
    std::size_t end = SectionEnd(static_cast<std::size_t>(s));
    m_lines.erase(m_lines.begin() + s, m_lines.begin() + static_cast<long>(end));
    return true;
}

void ZelIniFile::ReplaceSection(const std::string& section,
                                const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string sec = Trim(OneLine(section));
    long s = FindSection(sec);
    std::vector<Line> body;
    // The new lines are complete before the document is touched, and both branches below use them.
    for (const auto& e : entries) body.push_back(Parse(Trim(OneLine(e.first)) + "=" + OneLine(e.second)));
    if (s < 0) {
        if (!m_lines.empty() && !Trim(m_lines.back().raw).empty()) m_lines.push_back(Parse(""));
        m_lines.push_back(Parse("[" + sec + "]"));
        m_lines.insert(m_lines.end(), body.begin(), body.end());
        return;
    }
    // With the header at 0, entries at 1 and 2, a blank line at 3 and the next header at 4, end
    // moves from 4 to 3 and the blank line survives.
    std::size_t end = SectionEnd(static_cast<std::size_t>(s));
    // Blank lines before the next header stay where they are.
    while (end > static_cast<std::size_t>(s) + 1 && Trim(m_lines[end - 1].raw).empty()) --end;
    // Starts one past the header, which therefore keeps its spelling and its line ending.
    m_lines.erase(m_lines.begin() + s + 1, m_lines.begin() + static_cast<long>(end));
    m_lines.insert(m_lines.begin() + s + 1, body.begin(), body.end());
}

std::string ZelIniFile::Text() const {
    std::string out;
    const char* eol = m_crlf ? "\r\n" : "\n";
    for (const Line& l : m_lines) {
        out += l.raw;
        // Lines built by the edits carry no ending of their own and take the document's here; a
        // replaced key line was given its old one back.
        out += l.ending != nullptr ? l.ending : eol;
    }
    return out;
}

bool ZelIniFile::Save(const std::string& path) const { return ZelWriteFileAtomic(path, Text()); }
