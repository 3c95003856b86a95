/*
 * Turns filter strings into description and pattern pairs, and works out from typed text which
 * file to open or what name to save under. The extension taken from a pattern is what the name
 * functions expect as the type's extension: without a dot, and empty when the type accepts every
 * file. Disk access comes in only through the two callbacks of the open case, so the rest is plain
 * string work.
 */
#include "ReportFileDialogRules.h"

#include <strings.h>

#include "ReportDocumentUi.h"

std::string FileDialogType::Extension() const {
    // The last dot decides: "*.htm;*.html" gives "html". The cut at ';' matters when a pattern
    // without a dot follows, as in "*.zmr;*".
    const std::size_t dot = pattern.rfind('.');
    if (dot == std::string::npos) return std::string();
    std::string extension = pattern.substr(dot + 1);
    const std::size_t end = extension.find(';');
    if (end != std::string::npos) extension.resize(end);
    return extension == "*" ? std::string() : extension;
}

std::vector<FileDialogType> ParseFileDialogFilter(const std::string& filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < filter.size()) {
        const std::size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::vector<FileDialogType> types;
    // Entries are taken in twos, so a description without a pattern is dropped. "A|*.a||" splits
    // into "A", "*.a" and "", which gives one type.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty()) break;  // the empty entries that end the list
        types.push_back({parts[i], parts[i + 1]});
    }
    return types;
}

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& end) {
    // The size test must come first, or the pointer would start before the text.
    return text.size() >= end.size() && strcasecmp(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

std::string FileNamePart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string ResolveOpenedFile(const std::string& typed, const std::string& typeExtension,
                              const std::function<bool(const std::string&)>& exists,
                              const std::function<std::string(const std::string&)>& resolveShortcut) {
    if (typed.empty()) return std::string();
    if (exists(typed)) return typed;
    if (!typeExtension.empty() && exists(typed + "." + typeExtension)) return typed + "." + typeExtension;
    const std::string shortcut = typed + ".lnk";
    if (exists(shortcut)) {
        const std::string target = resolveShortcut(shortcut);
        // The answer is the shortcut's own path, not its target, so the caller still has to follow
        // it. The dot in the comparison keeps a target such as "xzmr" from passing as type "zmr".
        if (!target.empty() && (typeExtension.empty() || EndsWithNoCase(target, "." + typeExtension))) return shortcut;
    }
    return std::string();
}

std::string NameWithTypeExtension(const std::string& path, const std::string& typeExtension,
                                  const std::vector<std::string>& otherTypeExtensions) {
    if (typeExtension.empty()) return path;
    // Only the last path part is searched, so a dot in a folder name is not taken for an
    // extension.
    const std::string name = FileNamePart(path);
    const std::size_t dot = name.rfind('.');
    // A leading dot starts a name, not an extension: ".zmr" becomes ".zmr.zmr".
    if (dot == std::string::npos || dot == 0) return path + "." + typeExtension;
    const std::string extension = name.substr(dot + 1);
    // The type's extension in any letter case names the type.
    if (strcasecmp(extension.c_str(), typeExtension.c_str()) == 0) return path;
    // The extension of another type the program writes gives way to the
    // type's; any other stays part of the name.
    for (const std::string& other : otherTypeExtensions)
        if (!other.empty() && strcasecmp(extension.c_str(), other.c_str()) == 0)
            return path.substr(0, path.size() - extension.size()) + typeExtension;
    return path + "." + typeExtension;
}

std::string NameForChangedType(const std::string& typed, const std::string& typeExtension) {
    std::string name = FileNamePart(typed);
    const std::size_t dot = name.rfind('.');
    // Whatever follows the last dot goes, known extension or not: "out/q1.final" with "htm" gives
    // "q1.htm". A name such as ".zmr" leaves nothing and is answered as empty.
    if (dot != std::string::npos) name.resize(dot);
    if (name.empty() || typeExtension.empty()) return name;
    return name + "." + typeExtension;
}

// While this is false SetTicked changes nothing, which is how the user's tick survives a switch to
// another kind and back.
bool SaveWithDataBox::IsEnabled() const { return !m_bImposed && m_bCatalogOpen && m_nKind == REPORT_SAVE_REPORT; }
