// The include of a constant text's HTML ("<include=NAME>"): NAME must name
// a regular file inside the report's folder. Absolute names, any ".."
// component, empty names and names that reach outside the folder through a
// link are refused; backslashes of names stored on Windows count as
// separators.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>

// The file's path, or nothing when the name is refused or names no regular
// file inside the folder.
std::optional<std::filesystem::path> ResolveHtmlInclude(const std::filesystem::path& folder, std::string_view name);

// Copies the file's lines (each cut at 4999 characters, a trailing CR
// dropped) into the stream, each followed by "\n"; false when it cannot be
// read.
bool CopyHtmlInclude(const std::filesystem::path& file, std::ostream& out);
