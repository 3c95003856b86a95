/*
 * Finds the folders that hold report templates, turns them into pages of entries and tracks the
 * entry chosen, the buttons it enables and the default template. The constructor looks at the
 * folders and makes the pages, but a page's files are read only at its first ActivatePage. Select
 * and ClearChoice set the button flags together with the chosen path, which belongs to one page at
 * a time, while each page keeps its own selected index. Entries hold just a name and a kind, from
 * which ItemPath rebuilds the file path. An empty default name means that new reports start blank.
 */
#include "TemplateSheet.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>

#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace fs = std::filesystem;

namespace {

bool SameNoCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The fallback compares the normalized texts without regard to letter case, so /t/./Base and
// /T/base count as one folder even when neither can be looked up. An empty path matches nothing,
// not even another empty one.
bool SameFolder(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    return SameNoCase(fs::path(a).lexically_normal().string(), fs::path(b).lexically_normal().string());
}

bool HasExtension(const fs::path& path, const std::string& extension) {
    return SameNoCase(path.extension().string(), extension);
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool MakeFolder(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    // The return value tells only whether something was created, so the folder itself is tested
    // again for the result.
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

// A shortcut's target at the end of its chain; empty when it leads nowhere.
std::string ResolveShortcut(const fs::path& shortcut) {
    std::error_code ec;
    // canonical follows the links to the end and fails on a dangling or circular one. A plain file
    // resolves to itself, so callers still have to test the extension of the result.
    const fs::path target = fs::canonical(shortcut, ec);
    if (ec || !fs::is_regular_file(target, ec)) return std::string();
    return target.string();
}

// The test follows links: a symbolic link counts when its target is a regular file, a dangling one
// does not.
bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

}  // namespace

TemplateSheet::TemplateSheet(const TemplateSheetSettings& settings, ITemplateSheetHost& host)
    : m_settings(settings), m_host(host) {
    m_shortcutExtension = std::string(".") + ZelGetString(IDS_SHORTCUT_EXTENSION);
    m_templateExtension = std::string(".") + ZelGetString(IDS_TEMPLATE_EXTENSION);
    m_blankName = ZelGetString(IDS_RESERVED_TEMPLATE_NAME);
    // The extensions and the default must be set before AddFolderPages runs, which needs them to
    // recognise templates and to make the default's shortcut.
    SetDefault(m_settings.defaultTemplate);
    std::vector<std::string> folders;
    // A lone separator names no folder; folders that differ only in letter
    // case are one.
    for (std::string folder : {m_settings.templateFolder, m_settings.secondTemplateFolder}) {
        if (folder == "\\" || folder == "/") folder.clear();
        if (folder.empty()) continue;
        if (!folders.empty() && SameNoCase(folders.front(), folder)) continue;
        folders.push_back(folder);
    }
    for (const std::string& folder : folders) {
        // A first folder that cannot be made ends the loop, so the second one is then not looked
        // at.
        if (!MakeFolder(folder)) {
            m_host.FolderNotCreated(folder);
            break;
        }
        AddFolderPages(folder);
    }
    if (m_pages.empty() && !folders.empty()) {
        // MakeFolder also makes missing parents, so this tries the first template folder once more
        // if the loop could not make it.
        const std::string user = (fs::path(folders.front()) / "User").string();
        if (!MakeFolder(user)) m_host.FolderNotCreated(folders.front());
        else AddFolderPages(folders.front());
    }
    // A sheet with no page would offer nothing but Cancel: the base folder,
    // or failing that the first template folder, still offers the blank
    // report.
    if (m_pages.empty()) {
        TemplatePage page;
        page.bBase = m_bBaseValid;
        page.bOffersBlank = true;
        page.folder = m_bBaseValid ? m_settings.baseFolder : (folders.empty() ? std::string() : folders.front());
        page.caption = m_bBaseValid ? ZelGetString(IDS_TEMPLATES_SUBFOLDER) : fs::path(page.folder).filename().string();
        // A path that ends in a separator, or an empty one, has no filename part and would leave
        // the page without a caption.
        if (page.caption.empty()) page.caption = ZelGetString(IDS_TEMPLATES_SUBFOLDER);
        m_pages.push_back(page);
        m_bBasePageAdded = m_bBaseValid;
    }
}

// HasDefault goes by the name alone, so an empty path or an existing folder leaves no default
// template, although the path is still kept. That is how the base folder can stand for the blank
// report in the preference.
void TemplateSheet::SetDefault(const std::string& path) {
    m_defaultPath = path;
    m_defaultName.clear();
    if (path.empty() || IsFolder(path)) return;
    m_defaultName = fs::path(path).stem().string();
}

// Runs once per template folder, but m_bBasePageAdded lets only the first run with a usable base
// folder add the base page. Only direct subfolders become pages; templates lying in the folder
// itself are not offered. m_bBaseValid has to be set before HasShortcut is asked, since that
// answers false without a valid base folder.
void TemplateSheet::AddFolderPages(const std::string& folder) {
    const std::string& base = m_settings.baseFolder;
    // Without a base folder configured there are no favourites to offer,
    // and nothing to tell.
    const bool bWasValid = base.empty() || IsFolder(base);
    // bWasValid was taken before this attempt, so the host hears of a missing base folder even
    // when it is made here, and only once per sheet.
    m_bBaseValid = !base.empty() && (bWasValid || MakeFolder(base));
    if (!m_bBaseValid && !base.empty()) m_host.FolderNotCreated(base);
    if (!bWasValid && !m_bBaseMissingTold) {
        m_bBaseMissingTold = true;
        m_host.BaseFolderMissing();
    }
    // The base page also holds the blank report, so it is there with a
    // default template or without one.
    if (!m_bBasePageAdded && m_bBaseValid) {
        // A default template kept elsewhere is reached through a shortcut
        // in the base folder.
        if (HasDefault() && HasExtension(m_defaultPath, m_templateExtension) &&
            !SameFolder(fs::path(m_defaultPath).parent_path().string(), base) && !HasShortcut(m_defaultName))
            MakeShortcut(m_defaultName, m_defaultPath);
        TemplatePage page;
        page.caption = ZelGetString(IDS_TEMPLATES_SUBFOLDER);
        page.folder = base;
        page.bBase = true;
        m_pages.push_back(page);
        m_bBasePageAdded = true;
    }
    std::vector<fs::path> subfolders;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_directory(typeEc)) subfolders.push_back(it->path());
    }
    // Directory iteration has no defined order; sorting keeps the pages in the same order each
    // time.
    std::sort(subfolders.begin(), subfolders.end());
    for (const fs::path& sub : subfolders) {
        // A base folder inside the template folder has its own page and must not appear twice.
        if (SameFolder(sub.string(), base)) continue;
        // Only extensions are looked at here, so a subfolder whose shortcuts all lead nowhere
        // still gets a page, with an empty list.
        bool bHolds = false;
        std::error_code readEc;
        // An unreadable folder is skipped.
        for (fs::directory_iterator it(sub, readEc), end; !readEc && it != end && !bHolds; it.increment(readEc))
            bHolds = HasExtension(it->path(), m_templateExtension) || HasExtension(it->path(), m_shortcutExtension) ||
                     HasExtension(it->path(), ".lnk");
        if (!bHolds) continue;
        TemplatePage page;
        page.caption = sub.filename().string();
        page.folder = sub.string();
        m_pages.push_back(page);
    }
}

// Reads the folder instead of testing two paths, so that sales.lnk is found for Sales on a file
// system that tells case apart. The link is not followed: a dangling one still occupies the name.
bool TemplateSheet::HasShortcut(const std::string& name) const {
    if (!m_bBaseValid) return false;
    const std::string file = name + ".lnk";
    const std::string own = name + m_shortcutExtension;
    std::error_code ec;
    for (fs::directory_iterator it(m_settings.baseFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string present = it->path().filename().string();
        if (SameNoCase(present, file) || SameNoCase(present, own)) return true;
    }
    return false;
}

bool TemplateSheet::MakeShortcut(const std::string& name, const std::string& target) {
    std::error_code ec;
    // The target is made absolute because a relative link would be resolved from the base folder.
    // A name already taken makes the call fail, so nothing is overwritten.
    fs::create_symlink(fs::absolute(target, ec), fs::path(m_settings.baseFolder) / (name + m_shortcutExtension), ec);
    if (ec) return false;
    // Tells ActivatePage that a base page listed earlier may lack this shortcut.
    m_bShortcutMade = true;
    return true;
}

bool TemplateSheet::IsBlankFilePresent() const {
    if (!m_bBaseValid) return false;
    for (const std::string& extension : {m_templateExtension, m_shortcutExtension})
        if (IsRegularFile((fs::path(m_settings.baseFolder) / (m_blankName + extension)).string())) return true;
    return false;
}

// Names are compared without letter case, and the listing code keeps them unique within a page, so
// the first match is the only one.
int TemplateSheet::FindItem(const TemplatePage& page, const std::string& name) const {
    for (size_t i = 0; i < page.items.size(); ++i)
        if (SameNoCase(page.items[i].name, name)) return static_cast<int>(i);
    return -1;
}

// Rebuilds the list from the folder. The blank entry is added only where the page may offer it and
// no real file bears its name.
void TemplateSheet::ListPage(TemplatePage& page) {
    page.bListed = true;
    page.items.clear();
    page.nSelected = -1;
    std::vector<fs::path> files;
    bool bAnyFile = false;
    std::error_code ec;
    for (fs::directory_iterator it(page.folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_directory(typeEc)) continue;
        // Any file counts, not just templates. With only notes.txt in the base folder the blank
        // entry is added below, but it is selected only when there is no default; in an empty
        // folder it is selected either way.
        bAnyFile = true;
        files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        TemplateItem item;
        item.name = file.stem().string();
        if (HasExtension(file, m_templateExtension)) {
            item.nKind = TEMPLATE_ITEM_TEMPLATE;
        } else if (HasExtension(file, m_shortcutExtension) || HasExtension(file, ".lnk")) {
            // A shortcut that leads to no template is not listed.
            if (!HasExtension(ResolveShortcut(file), m_templateExtension)) continue;
            item.nKind = TEMPLATE_ITEM_SHORTCUT;
        } else {
            continue;
        }
        // A template and a shortcut of the same name make one entry, the first in sorted order.
        if (FindItem(page, item.name) >= 0) continue;
        page.items.push_back(item);
        if (HasDefault() && SameNoCase(item.name, m_defaultName)) page.nSelected = static_cast<int>(page.items.size()) - 1;
    }
    if (!page.bOffersBlank && (!page.bBase || !m_bBaseValid)) return;
    TemplateItem blank;
    blank.name = m_blankName;
    blank.nKind = TEMPLATE_ITEM_SHORTCUT;
    blank.bBlank = true;
    if (!bAnyFile) {
        page.items.push_back(blank);
        page.nSelected = 0;
        return;
    }
    if (IsBlankFilePresent()) {
        if (!HasDefault()) page.nSelected = FindItem(page, m_blankName);
        return;
    }
    // The blank entry leads the list.
    page.items.insert(page.items.begin(), blank);
    // The insertion moved the entries down by one: a default found at index 2 is now at 3.
    if (page.nSelected >= 0) ++page.nSelected;
    if (!HasDefault()) page.nSelected = 0;
}

// Appends what is new instead of listing again, so existing entries keep their indexes and the
// page's selection stays right.
void TemplateSheet::AddBaseShortcuts(TemplatePage& page) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(page.folder, ec), end; !ec && it != end; it.increment(ec))
        if (HasExtension(it->path(), m_shortcutExtension) || HasExtension(it->path(), ".lnk")) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        if (FindItem(page, file.stem().string()) >= 0) continue;
        if (!HasExtension(ResolveShortcut(file), m_templateExtension)) continue;
        page.items.push_back(TemplateItem{file.stem().string(), TEMPLATE_ITEM_SHORTCUT, false});
    }
}

// A default on the page replaces the user's last selection. If it is not on the page, only a
// selected blank entry is unmarked; another selection stays.
void TemplateSheet::MarkPage(TemplatePage& page) {
    if (HasDefault()) {
        const int nDefault = FindItem(page, m_defaultName);
        if (nDefault >= 0) page.nSelected = nDefault;
        else if (page.nSelected >= 0 && page.items[static_cast<size_t>(page.nSelected)].bBlank) page.nSelected = -1;
    } else if (page.nSelected < 0 && page.bBase) {
        page.nSelected = FindItem(page, m_blankName);
    }
}

void TemplateSheet::ActivatePage(size_t nPage) {
    if (nPage >= m_pages.size()) return;
    TemplatePage& page = m_pages[nPage];
    if (!page.bListed) {
        ListPage(page);
    } else {
        if (page.bBase && m_bShortcutMade) AddBaseShortcuts(page);
        MarkPage(page);
    }
    const int nSelected = page.nSelected;
    // The old choice may belong to another page, so it is dropped before this page's selection, if
    // it has one, is chosen anew.
    ClearChoice();
    if (nSelected >= 0) Select(nPage, nSelected);
}

void TemplateSheet::ClearChoice() {
    m_chosenPath.clear();
    m_bOkEnabled = m_bAddEnabled = m_bDefaultEnabled = false;
}

// Empty for an index out of range, for the blank entry and for a shortcut that no longer resolves.
std::string TemplateSheet::ItemPath(size_t nPage, int nItem) const {
    if (nPage >= m_pages.size()) return std::string();
    const TemplatePage& page = m_pages[nPage];
    if (nItem < 0 || nItem >= static_cast<int>(page.items.size())) return std::string();
    const TemplateItem& item = page.items[static_cast<size_t>(nItem)];
    if (item.bBlank) return std::string();
    const fs::path file =
        fs::path(page.folder) / (item.name + (item.nKind == TEMPLATE_ITEM_SHORTCUT ? m_shortcutExtension : m_templateExtension));
    if (item.nKind == TEMPLATE_ITEM_TEMPLATE) return file.string();
    std::error_code ec;
    // is_symlink looks at the link itself, so a dangling link with the program's own extension
    // does not fall through to the .lnk name.
    if (!fs::is_symlink(file, ec)) {
        // A shortcut listed through the ".lnk" test under the other name.
        const fs::path other = fs::path(page.folder) / (item.name + ".lnk");
        return ResolveShortcut(other);
    }
    return ResolveShortcut(file);
}

void TemplateSheet::Select(size_t nPage, int nItem) {
    if (nPage >= m_pages.size()) return;
    TemplatePage& page = m_pages[nPage];
    if (nItem < 0 || nItem >= static_cast<int>(page.items.size())) {
        Deselect(nPage);
        return;
    }
    page.nSelected = nItem;
    const TemplateItem& item = page.items[static_cast<size_t>(nItem)];
    m_chosenPath = ItemPath(nPage, nItem);
    m_nChosenKind = item.nKind;
    m_bAddEnabled = m_bBaseValid && !page.bBase && !HasShortcut(item.name);
    m_bDefaultEnabled = m_bBaseValid && (IsBlankFilePresent() || !item.bBlank);
    // The blank entry enables OK too; its empty chosen path stands for a report without a
    // template.
    m_bOkEnabled = true;
}

void TemplateSheet::Deselect(size_t nPage) {
    if (nPage < m_pages.size()) m_pages[nPage].nSelected = -1;
    ClearChoice();
}

// The host is asked last, so it is called only with a path, in the mode for new reports and when
// the template itself is not being edited.
bool TemplateSheet::IsWizardEnabled() const {
    return !m_chosenPath.empty() && m_settings.nMode == TEMPLATE_SHEET_NEW && !m_bEditTemplate &&
           m_host.IsUsableTemplate(m_chosenPath);
}

bool TemplateSheet::AddToBase(size_t nPage) {
    if (nPage >= m_pages.size() || !m_bAddEnabled) return false;
    const TemplatePage& page = m_pages[nPage];
    if (page.nSelected < 0) return false;
    const TemplateItem& item = page.items[static_cast<size_t>(page.nSelected)];
    const std::string target = ItemPath(nPage, page.nSelected);
    // The button goes off before the checks, so a failed attempt is not offered again until an
    // entry is selected. The files may have changed since Select, hence the repeated tests.
    m_bAddEnabled = false;
    if (!m_bBaseValid || HasShortcut(item.name) || !IsRegularFile(target)) return false;
    return MakeShortcut(item.name, target);
}

bool TemplateSheet::MakeDefault(size_t nPage) {
    if (nPage >= m_pages.size() || !m_bDefaultEnabled) return false;
    const TemplatePage& page = m_pages[nPage];
    if (page.nSelected < 0) return false;
    const TemplateItem& item = page.items[static_cast<size_t>(page.nSelected)];
    std::string path;
    if (item.bBlank) {
        // The blank entry as default: the base folder itself names none.
        path = m_settings.baseFolder;
    } else {
        // The default is the shortcut's target, not the link. It is set even if the shortcut in
        // the base folder cannot be made.
        path = ItemPath(nPage, page.nSelected);
        if (!page.bBase && m_bBaseValid && !HasShortcut(item.name)) MakeShortcut(item.name, path);
    }
    m_host.SetDefaultTemplate(path);
    SetDefault(path);
    m_bDefaultEnabled = false;
    return true;
}

// Takes the name without extension and keeps the indexes in step: with entry 4 selected, deleting
// entry 2 leaves 3 selected. On the base page, losing the default's entry also resets the
// preference, and the default or blank entry is then selected again.
void TemplateSheet::FileDeleted(size_t nPage, const std::string& name) {
    if (nPage >= m_pages.size()) return;
    TemplatePage& page = m_pages[nPage];
    const int nItem = FindItem(page, name);
    const bool bDefaultIsTemplate = HasExtension(m_defaultPath, m_templateExtension);
    if (nItem >= 0) {
        page.items.erase(page.items.begin() + nItem);
        if (page.nSelected == nItem) page.nSelected = -1;
        else if (page.nSelected > nItem) --page.nSelected;
    }
    if (page.bBase && bDefaultIsTemplate && SameNoCase(name, m_defaultName)) {
        // The default is gone: new reports start blank again.
        m_host.SetDefaultTemplate(m_settings.baseFolder);
        SetDefault(std::string());
        if (FindItem(page, m_blankName) < 0 && !IsBlankFilePresent())
            page.items.insert(page.items.begin(), TemplateItem{m_blankName, TEMPLATE_ITEM_SHORTCUT, true});
    }
    if (!page.bBase) {
        if (page.nSelected < 0) ClearChoice();
        return;
    }
    const int nMark = HasDefault() ? FindItem(page, m_defaultName) : FindItem(page, m_blankName);
    if (nMark >= 0) Select(nPage, nMark);
    else Deselect(nPage);
}
