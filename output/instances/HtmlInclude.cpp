/*
 * Turns an include's name into a checked path and copies that file's lines to a stream.
 * ResolveHtmlInclude refuses by the name's form first, then resolves links on disk and compares
 * the real paths. CopyHtmlInclude opens whatever path it gets, so the name must be resolved
 * before.
 */
#include "output/instances/HtmlInclude.h"

#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr size_t kLongestIncludedLine = 4999;

// Whether the path (both made absolute and free of links) lies below the
// folder.
bool LiesInside(const fs::path& folder, const fs::path& file) {
    auto itFolder = folder.begin();
    auto itFile = file.begin();
    for (; itFolder != folder.end(); ++itFolder, ++itFile) {
        if (itFolder->empty()) continue;  // a trailing separator
        // Whole components are compared: with the folder /r/rep, the file /r/report/x fails at rep
        // against report, where a text prefix would match.
        if (itFile == file.end() || *itFile != *itFolder) return false;
    }
    return itFile != file.end();
}

}  // namespace

std::optional<fs::path> ResolveHtmlInclude(const fs::path& folder, std::string_view name) {
    if (folder.empty() || name.empty()) return std::nullopt;
    std::string text(name);
    // Done before the path is parsed: on POSIX "..\x" would otherwise be one component and pass
    // the test for "..".
    for (char& c : text)
        if (c == '\\') c = '/';
    if (text.find('\0') != std::string::npos) return std::nullopt;
    const fs::path relative(text);
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) return std::nullopt;
    for (const fs::path& part : relative)
        if (part == "..") return std::nullopt;
    std::error_code error;
    const fs::path base = fs::canonical(folder, error);
    if (error) return std::nullopt;
    const fs::path file = fs::canonical(base / relative, error);
    if (error || !LiesInside(base, file) || !fs::is_regular_file(file, error)) return std::nullopt;
    return file;
}

bool CopyHtmlInclude(const fs::path& file, std::ostream& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kLongestIncludedLine) line.resize(kLongestIncludedLine);
        out << line << '\n';
    }
    // Reaching the end sets only the eof and fail bits, so an empty file counts as copied.
    return !in.bad();
}
