/*
 * Works out the state of the dialog's extra buttons beside an OpenReportListing that it refers to
 * but does not own. Select finds where the chosen entry leads and what shortcut it would get; the
 * enabled checks combine that with the listing's current folder or type each time they are asked.
 * After the listing changes folder by other means than GoToBaseFolder, Select has to be called
 * with an empty name, or the old selection stays in force.
 */
#include "OpenReportButtons.h"

#include <strings.h>

#include <filesystem>
#include <system_error>

#include "OpenReportSelection.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace fs = std::filesystem;

namespace {

// Compares the folders themselves, so two different paths to one folder match. An error, such as a
// folder that is gone, counts as not the same.
bool IsSameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    return !a.empty() && !b.empty() && fs::equivalent(a, b, ec) && !ec;
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool HasExtensionNoCase(const std::string& path, UINT nExtensionId) {
    const std::string extension = fs::path(path).extension().string();
    return extension.size() > 1 && strcasecmp(extension.c_str() + 1, ZelGetString(nExtensionId)) == 0;
}

}  // namespace

OpenReportButtons::OpenReportButtons(OpenReportListing& listing, const std::string& baseFolder,
                                     OpenReportExtras extras)
    : m_listing(listing), m_extras(std::move(extras)) {
    // A folder of a lone separator stands for none.
    if (baseFolder != "/" && baseFolder != "\\") m_baseFolder = baseFolder;
    m_bBaseFolderExists = !m_baseFolder.empty() && IsFolder(m_baseFolder);
}

std::string OpenReportButtons::TemplatesFolder(const std::string& templateDirectory) {
    const std::string name = ZelGetString(IDS_TEMPLATES_SUBFOLDER);
    if (templateDirectory.empty()) return name;
    return templateDirectory.back() == '/' ? templateDirectory + name : templateDirectory + "/" + name;
}

bool OpenReportButtons::GoToTemplatesFolder(const std::string& templateDirectory) {
    const std::string folder = m_listing.PathOf(TemplatesFolder(templateDirectory));
    std::error_code ec;
    if (!IsFolder(folder) && (!fs::create_directories(folder, ec) || ec)) return false;
    return m_listing.GoToFolder(folder);
}

bool OpenReportButtons::IsBaseFolderButtonEnabled() const {
    return m_bBaseFolderExists && !IsSameFolder(m_listing.Folder(), m_baseFolder);
}

bool OpenReportButtons::GoToBaseFolder() {
    if (!m_bBaseFolderExists || !m_listing.GoToFolderUnfiltered(m_baseFolder)) return false;
    // The old selection belonged to the folder just left.
    Select(std::string());
    return true;
}

// The alternate-open test reads m_selectedPath, so it has to come after the chain is followed.
// Clearing m_bShortcutMade lets the shortcut button be offered again for the new entry.
void OpenReportButtons::Select(const std::string& name) {
    m_selectedName = name;
    m_selectedPath.clear();
    m_shortcutName.clear();
    m_shortcutTarget.clear();
    m_bShortcutMade = false;
    if (!name.empty()) {
        // A chain that breaks leaves the last file it reached.
        FollowShortcutChain(m_listing.PathOf(name), m_selectedPath);
        MakeShortcutTarget(name);
    }
    // A template, or the template type, clears the box.
    if (!IsAlternateOpenOffered()) m_bAlternateOpenChosen = false;
}

void OpenReportButtons::MakeShortcutTarget(const std::string& name) {
    // A selected shortcut makes the new one lead where it leads.
    m_shortcutTarget = m_selectedPath.empty() ? m_listing.PathOf(name) : m_selectedPath;
    const fs::path target(m_shortcutTarget);
    // stem drops only the last extension, so the file "sales.v2.rpt" gives "sales.v2", while a
    // folder "2024.q1" keeps its whole name.
    m_shortcutName = IsFolder(m_shortcutTarget) ? target.filename().string() : target.stem().string();
}

std::string OpenReportButtons::ShortcutFile() const {
    if (m_shortcutName.empty() || m_baseFolder.empty()) return std::string();
    return (fs::path(m_baseFolder) / (m_shortcutName + "." + ZelGetString(IDS_SHORTCUT_EXTENSION))).string();
}

bool OpenReportButtons::IsShortcutButtonEnabled() const {
    if (!m_bBaseFolderExists || m_bShortcutMade || m_selectedName.empty() || m_shortcutName.empty())
        return false;
    if (IsSameFolder(m_listing.Folder(), m_baseFolder)) return false;
    const std::string shortcut = fs::path(ShortcutFile()).filename().string();
    std::error_code ec;
    // Walks the folder rather than asking for one path, because the comparison ignores case and a
    // link whose target is gone must count as well.
    for (fs::directory_iterator it(m_baseFolder, ec), end; !ec && it != end; it.increment(ec))
        if (strcasecmp(it->path().filename().string().c_str(), shortcut.c_str()) == 0) return false;
    return true;
}

bool OpenReportButtons::AddShortcut() {
    // Asked before the flag is set, since IsShortcutButtonEnabled is false once m_bShortcutMade is
    // true.
    const bool bOffered = IsShortcutButtonEnabled();
    m_bShortcutMade = true;
    if (!bOffered) return false;
    std::error_code ec;
    fs::create_symlink(m_shortcutTarget, ShortcutFile(), ec);
    return !ec;
}

// acceptsTemplate is tested before it is called, as calling an empty std::function throws. It runs
// last, only for a selected path that is not a folder.
bool OpenReportButtons::IsTemplateButtonEnabled() const {
    return m_extras.bTemplateButtonShown && !m_extras.bTemplateButtonLocked && !m_selectedPath.empty() &&
           !IsFolder(m_selectedPath) && m_extras.acceptsTemplate && m_extras.acceptsTemplate(m_selectedPath);
}

bool OpenReportButtons::IsAlternateOpenOffered() const {
    if (!m_extras.bAlternateOpenAllowed) return false;
    const std::vector<FileDialogType>& types = m_listing.Types();
    const int nType = m_listing.TypeIndex();
    // An index outside the list skips the type test and leaves the decision to the selection.
    if (nType >= 0 && nType < static_cast<int>(types.size()) &&
        strcasecmp(types[static_cast<std::size_t>(nType)].Extension().c_str(),
                   ZelGetString(IDS_TEMPLATE_EXTENSION)) == 0)
        return false;
    return !HasExtensionNoCase(m_selectedPath, IDS_TEMPLATE_EXTENSION);
}

bool OpenReportButtons::IsAlternateOpenChosen(const std::string& chosen) const {
    std::string target;
    // The extension is judged at the end of the chain, since a shortcut has its own. The chosen
    // path may differ from the selection, so the selection is tested as well through
    // IsAlternateOpenOffered.
    FollowShortcutChain(chosen, target);
    return !chosen.empty() && m_extras.bAlternateOpenAllowed && m_bAlternateOpenChosen &&
           !HasExtensionNoCase(target, IDS_TEMPLATE_EXTENSION) && IsAlternateOpenOffered();
}
