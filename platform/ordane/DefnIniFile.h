// The small INI form the registry keeps its definitions in: sections of
// key=value lines, read leniently and written whole to a temporary file that
// is renamed over the old one.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct DefnIniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;
    const std::string* Find(const std::string& key) const;   // case-insensitive
};

// Reads a file; a missing file is an empty list. False with a message when
// the file exists but cannot be read, or is too large to be a definition file.
bool DefnReadIni(const std::string& path, std::vector<DefnIniSection>& out, std::string& error);
// Writes the sections atomically (temporary file in the same folder, flushed,
// then renamed); the folder is made when missing. The file is private to the
// user (definitions may carry security texts).
bool DefnWriteIni(const std::string& path, const std::vector<DefnIniSection>& sections, const std::string& header,
                  std::string& error);

// A text that can stand in a section name or value without changing the
// file's structure (no line breaks; names also no brackets).
bool DefnIsSafeValue(const std::string& value);
bool DefnIsSafeName(const std::string& name);
