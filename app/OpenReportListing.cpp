/*
 * Lists one folder for the open-report dialog and keeps the list in step with the type, the
 * catalog filter and the folder. A change of one of these that is accepted ends in Refresh, which
 * rebuilds the entries from disk, folders first. Choose takes what was typed and either moves to
 * that folder or resolves it to a file. PathOf completes relative names against the current
 * folder, so its result changes when the folder does.
 */
#include "OpenReportListing.h"

#include <fnmatch.h>
#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "OpenReportSelection.h"
#include "ReportFileHeader.h"
#include "ReportOpen.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace fs = std::filesystem;

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && strcasecmp(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

// The type's pattern may list several, separated by ";".
bool MatchesType(const std::string& name, const FileDialogType& type) {
    std::size_t start = 0;
    // With "*.a;*.b" the first pass takes "*.a" and sets start to 4; the second finds no
    // separator, takes the rest and ends. An empty pattern or a closing ";" gives one empty piece,
    // which matches no named file.
    while (start <= type.pattern.size()) {
        const std::size_t end = type.pattern.find(';', start);
        const std::string one = type.pattern.substr(start, end == std::string::npos ? end : end - start);
        // "*.*" lists every file, also one without a dot.
        if (one == "*.*" || one == "*" || fnmatch(one.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

bool IsShortcut(const fs::directory_entry& entry) {
    std::error_code ec;
    return entry.is_symlink(ec) || EndsWithNoCase(entry.path().filename().string(), ".lnk");
}

bool LessNoCase(const OpenReportEntry& a, const OpenReportEntry& b) {
    const int nOrder = strcasecmp(a.name.c_str(), b.name.c_str());
    // Names that differ only in case fall back to an exact comparison, so their order is fixed.
    return nOrder != 0 ? nOrder < 0 : a.name < b.name;
}

}  // namespace

// Files with another extension stay listed, and so do reports whose header gives no kind in the
// known range. Dropped are links whose chain breaks, targets still ending in ".lnk", and reports
// of a known kind whose stamp is turned down or for which there is no check to ask.
bool KeepsUnderCatalogFilter(const std::string& path, const CatalogStampCheck& accepts) {
    std::string target;
    std::error_code ec;
    if (fs::is_symlink(path, ec) && !FollowShortcutChain(path, target)) return false;
    if (target.empty()) target = path;
    // A ".lnk" that is no link resolves to nothing.
    if (EndsWithNoCase(target, ".lnk")) return false;
    if (!EndsWithNoCase(target, std::string(".") + ZelGetString(IDS_REPORT_EXTENSION))) return true;
    ReportFileHeader header;
    const int nKind = ReadReportHeaderFromFile(target.c_str(), header, nullptr);
    if (nKind < REPORT_FILE_KIND_PLAIN || nKind > REPORT_FILE_KIND_SNAPSHOT) return true;
    return accepts && accepts(header.dwCatalogStamp);
}

OpenReportListing::OpenReportListing(const std::string& filter, const std::string& folder, CatalogStampCheck accepts,
                                     bool bCatalogFilter)
    : m_types(ParseFileDialogFilter(filter)), m_accepts(std::move(accepts)), m_bCatalogFilter(bCatalogFilter) {
    std::error_code ec;
    m_folder = !folder.empty() && fs::is_directory(folder, ec) ? folder : fs::current_path(ec).string();
    Refresh();
}

bool OpenReportListing::IsTemplateType() const {
    if (m_nType < 0 || m_nType >= static_cast<int>(m_types.size())) return false;
    return strcasecmp(m_types[static_cast<std::size_t>(m_nType)].Extension().c_str(),
                      ZelGetString(IDS_TEMPLATE_EXTENSION)) == 0;
}

void OpenReportListing::SetType(int nIndex) {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_types.size())) return;
    m_nType = nIndex;
    // The filter stays off when another type is chosen later, until SetCatalogFilter turns it on
    // again.
    if (IsTemplateType()) m_bCatalogFilter = false;
    Refresh();
}

bool OpenReportListing::IsCatalogFilterOffered() const { return m_accepts != nullptr && !IsTemplateType(); }

void OpenReportListing::SetCatalogFilter(bool bOn) {
    if (!IsCatalogFilterOffered()) return;
    m_bCatalogFilter = bOn;
    Refresh();
}

bool OpenReportListing::GoToFolder(const std::string& path) {
    std::error_code ec;
    // Works on the text alone: "/srv/a/../b/" becomes "/srv/b/", and the closing slash is cut
    // further down, except for the root. m_folder is set only after the directory check, so a
    // failure leaves the listing as it was.
    const fs::path full = fs::path(PathOf(path)).lexically_normal();
    if (!fs::is_directory(full, ec)) return false;
    std::string folder = full.string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    m_folder = folder;
    Refresh();
    return true;
}

bool OpenReportListing::GoToFolderUnfiltered(const std::string& path) {
    // Holds for the single Refresh inside GoToFolder; a later one filters again if the filter is
    // on.
    m_bSkipFilterOnce = true;
    const bool bGone = GoToFolder(path);
    m_bSkipFilterOnce = false;
    return bGone;
}

bool OpenReportListing::GoUp() {
    const fs::path parent = fs::path(m_folder).parent_path();
    // The parent of "/" is "/" itself, which ends the climb.
    return !parent.empty() && parent != fs::path(m_folder) && GoToFolder(parent.string());
}

std::string OpenReportListing::PathOf(const std::string& name) const {
    if (name.empty() || name.front() == '/') return name;
    return (fs::path(m_folder) / name).string();
}

void OpenReportListing::Refresh() {
    m_entries.clear();
    std::vector<OpenReportEntry> files;
    const FileDialogType* pType =
        m_nType >= 0 && m_nType < static_cast<int>(m_types.size()) ? &m_types[static_cast<std::size_t>(m_nType)] : nullptr;
    std::error_code ec;
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        // Kept apart from ec, which the loop tests: one entry that cannot be examined must not end
        // the listing.
        std::error_code kind;
        // is_directory follows links, so a link to a folder is listed as a folder. Folders skip
        // the type and both filters below.
        if (entry.is_directory(kind)) {
            m_entries.push_back({name, true});
            continue;
        }
        std::string target;
        // A shortcut is listed when either its own name or the name of its final target fits the
        // type.
        const bool bListed = pType == nullptr || MatchesType(name, *pType) ||
                             (IsShortcut(entry) && FollowShortcutChain(entry.path().string(), target) &&
                              MatchesType(fs::path(target).filename().string(), *pType));
        if (!bListed) continue;
        const bool bFiltered = IsCatalogFilterOn() && !m_bSkipFilterOnce;
        // Comes after the name test because it may have to open the file and read its header.
        if (bFiltered && !KeepsUnderCatalogFilter(entry.path().string(), m_accepts)) continue;
        if (m_entryFilter && !m_entryFilter(m_folder, name)) continue;
        files.push_back({name, false});
    }
    std::sort(m_entries.begin(), m_entries.end(), LessNoCase);
    std::sort(files.begin(), files.end(), LessNoCase);
    m_entries.insert(m_entries.end(), files.begin(), files.end());
}

std::string OpenReportListing::Choose(const std::string& typed) {
    if (typed.empty()) return std::string();
    // An empty result can therefore mean that the listing has moved to the typed folder, not only
    // that nothing was typed or found.
    if (GoToFolder(typed)) return std::string();
    const std::string extension =
        m_nType >= 0 && m_nType < static_cast<int>(m_types.size()) ? m_types[static_cast<std::size_t>(m_nType)].Extension()
                                                                  : std::string();
    const auto isFile = [](const std::string& path) {
        std::error_code ec;
        return fs::is_regular_file(path, ec);
    };
    // A chain that breaks gives an empty string, even if target was already filled with the last
    // file reached.
    const auto resolve = [](const std::string& path) {
        std::string target;
        return FollowShortcutChain(path, target) ? target : std::string();
    };
    return ResolveOpenedFile(PathOf(typed), extension, isFile, resolve);
}
