// The version block of an export filter library, read without the host
// binding any of the library's entry points: the texts the file dialogs and
// the export need ("FilterString", "MandatoryData", "Options", and the
// library's own name). Support ordinals 1022 (open a library file's block),
// 1023, 1017, 1024 and 1028 (the values).
#pragma once

#include <map>
#include <memory>
#include <string>

class ZelFilterVersionInfo {
public:
    // The block of the library file at the path; null when the file is not
    // a loadable library or carries no block.
    static std::unique_ptr<ZelFilterVersionInfo> OpenFile(const std::string& path);

    const std::string& Value(const std::string& key) const;
    const std::string& GetFilterText() const { return Value("FilterString"); }      // 1023
    const std::string& GetNameText() const { return Value("InternalName"); }        // 1017
    bool HasOptions() const { return Value("Options") == "+"; }                     // 1024
    bool NeedsData() const { return Value("MandatoryData") == "+"; }                // 1028

private:
    std::map<std::string, std::string> m_values;
};
