// An INI file held as its lines, with the lookup rules of Windows profile
// strings: section and key names compare ignoring (ASCII) case, the first of
// several equal sections or keys wins, keys keep their file order, and every
// line the program does not change (comments, blank lines, odd lines) is
// written back exactly as it was read.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class ZelIniFile {
public:
    // An empty document.
    ZelIniFile() = default;

    // Parses a text. Nothing is rejected: lines that are neither a section
    // header nor "key=value" are kept and ignored by lookups.
    static ZelIniFile FromText(const std::string& text);

    // Reads a file (native path). A missing or unreadable file gives an
    // empty document and `*existed` = false.
    static ZelIniFile Load(const std::string& path, bool* existed = nullptr);

    // The value of a key, trimmed of blanks and of one pair of matching
    // quotes ("..." or '...'); nullopt when the section or key is absent.
    std::optional<std::string> Get(const std::string& section, const std::string& key) const;

    bool HasSection(const std::string& section) const;
    // Names as written in the file, in file order, first occurrence only.
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(const std::string& section) const;
    // key and value pairs of a section, in file order (values as Get gives them).
    std::vector<std::pair<std::string, std::string>> Entries(const std::string& section) const;

    // Sets a key: replaces the first matching line (keeping the key's spelling
    // in the file), else appends after the section's last entry, else appends a
    // new section at the end.
    void Set(const std::string& section, const std::string& key, const std::string& value);
    // True when something was removed.
    bool DeleteKey(const std::string& section, const std::string& key);
    // Removes the section header and every line up to the next section.
    bool DeleteSection(const std::string& section);
    // Replaces the entries of a section by "key=value" lines (the section is
    // created when absent); comments inside the old section go with it.
    void ReplaceSection(const std::string& section, const std::vector<std::pair<std::string, std::string>>& entries);

    // The document as text. Every line read ends as it ended in the file (LF
    // or CR LF), so that a file read and written unchanged keeps its bytes
    // (a last line without its line break gains one); lines the program
    // writes end as the file's first line did.
    std::string Text() const;
    bool Save(const std::string& path) const;  // atomic replace

private:
    enum class Kind { Other, Section, Entry };
    struct Line {
        std::string raw;    // the line as read or written, without line ending
        Kind kind = Kind::Other;
        std::string name;   // section or key name, trimmed
        std::string value;  // raw value text after '=', trimmed
        // The line's own ending as read: a carriage return that belongs to
        // the value (a value ending in several) stays apart from the one
        // of the line break. Lines the program writes have none and take
        // the document's.
        const char* ending = nullptr;
    };
    static Line Parse(std::string raw);
    // Index of the first header of the section, or -1.
    long FindSection(const std::string& section) const;
    // One past the last line that belongs to the section starting at header.
    std::size_t SectionEnd(std::size_t header) const;
    long FindKey(std::size_t header, const std::string& key) const;

    std::vector<Line> m_lines;
    bool m_crlf = false;
};

// Case-insensitive comparison of ASCII letters; other bytes compare exactly.
bool ZelIniNameEquals(const std::string& a, const std::string& b);
