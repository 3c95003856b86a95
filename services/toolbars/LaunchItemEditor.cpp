/*
 * The editor keeps working copies of a launch item, checks the entry typed against the files on
 * disk and builds a new item from the copies. Validate is the centre: the constructor, SetMode and
 * SetEntry call it, and it sets the OK state and may rewrite the entry and the icon file. It reads
 * the picture choice and the own-icon flag, so callers have to set or keep these with its run in
 * mind. The item passed in is only read; changes leave through Result.
 */
#include "services/toolbars/LaunchItemEditor.h"

#include "PathUtils.h"

namespace toolbars {

namespace {

// The path at the start of an entry and what follows it; quoted tells
// whether the path was written between double quotes.
struct SplitEntry {
    std::string path;
    std::string rest;
    bool bQuoted = false;
};

// Leading blanks are skipped. The text "/opt/a b/run" -q, typed with the quotes, gives the path
// /opt/a b/run and the rest " -q", whose blank is kept so that the parts can be joined again.
SplitEntry SplitCommandEntry(const std::string& text) {
    SplitEntry split;
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return split;
    if (text[start] == '"') {
        const size_t close = text.find('"', start + 1);
        split.bQuoted = true;
        // Without a closing quote everything after the opening one is the path and nothing is left
        // over.
        split.path = text.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
        split.rest = close == std::string::npos ? std::string() : text.substr(close + 1);
        return split;
    }
    split.path = ExtractFirstPath(CString(text.c_str())).GetString();
    const size_t at = text.find(split.path, start);
    split.rest = at == std::string::npos ? std::string() : text.substr(at + split.path.size());
    return split;
}

// The file found as given or in the standard folders, with the default
// extension tried when the name has none; empty when it is nowhere.
std::string FindTarget(const std::string& path, const std::string& extension) {
    if (path.empty()) return {};
    CString found(path.c_str());
    if (LocateInStandardFolders(found, TRUE)) return found.GetString();
    // A name that already has an extension gets no second try.
    if (!GetExtensionPart(CString(path.c_str())).IsEmpty() || extension.empty()) return {};
    CString withExtension((path + "." + extension).c_str());
    if (LocateInStandardFolders(withExtension, TRUE)) return withExtension.GetString();
    return {};
}

}  // namespace

LaunchItemEditor::LaunchItemEditor(const LaunchItem* pItem, std::string programExtension, std::string macroExtension,
                                   std::string macroIconSource)
    : m_programExtension(std::move(programExtension)),
      m_macroExtension(std::move(macroExtension)),
      m_macroIconSource(std::move(macroIconSource)) {
    if (pItem == nullptr || pItem->flags == 0 || (pItem->commandLine.empty() && pItem->macroPath.empty())) {
        // An empty item: program mode, the own picture taken from the entry.
        Reset();
        // Has to follow Reset, which sets the entry valid; an empty item starts with OK disabled.
        m_bValid = false;
        return;
    }
    m_commandLine = pItem->commandLine;
    m_macroPath = pItem->macroPath;
    description = pItem->description;
    m_iconFile = pItem->iconFile;
    m_bOwnIcon = (pItem->flags & kLaunchOwnIcon) != 0;
    m_mode = (pItem->flags & kLaunchRunsProgram) != 0 ? Mode::Program : Mode::Macro;
    bMinimize = (pItem->flags & kLaunchMinimize) != 0;
    nStep = pItem->flags & kLaunchStepMask;
    // The mask lets 0 to 15 through, but there are only the steps 0 to 3.
    if (nStep > 3) nStep = 0;
    // Both picture fields are set before Validate runs. With the own-icon flag still false it
    // would replace the item's icon file by the target's.
    m_bOwnIconChoice = !m_iconFile.empty();
    Validate();
}

std::string LaunchItemEditor::IconSourceOfMode() const {
    if (m_mode == Mode::Macro) return m_macroIconSource;
    return SplitCommandEntry(m_commandLine).path;
}

void LaunchItemEditor::SetMode(Mode mode) {
    if (mode == m_mode) return;
    m_mode = mode;
    nStep = 0;
    if (m_bOwnIconChoice && !m_bOwnIcon) m_iconFile = IconSourceOfMode();
    Validate();
}

void LaunchItemEditor::SetEntry(const std::string& text) {
    (m_mode == Mode::Macro ? m_macroPath : m_commandLine) = text;
    // The check comes first, because the own-icon flag depends on its result.
    Validate();
    m_bOwnIcon = m_bValid && m_bOwnIconChoice;
}

void LaunchItemEditor::Validate() {
    // A reference, so the assignments below change the working copy of the current mode; the other
    // mode's entry is not touched.
    std::string& entry = m_mode == Mode::Macro ? m_macroPath : m_commandLine;
    SplitEntry split;
    // A macro entry is a path as a whole, blanks included, and takes no arguments.
    if (m_mode == Mode::Macro) split.path = entry;
    else split = SplitCommandEntry(entry);
    const std::string found = FindTarget(split.path, m_mode == Mode::Macro ? m_macroExtension : m_programExtension);
    m_bValid = !found.empty();
    // An entry that was not found, or one without the picture choice, stays as typed.
    if (!m_bValid || !m_bOwnIconChoice) return;
    if (m_mode == Mode::Macro) entry = found;
    else entry = (split.bQuoted ? "\"" + found + "\"" : found) + split.rest;
    if (!m_bOwnIcon) m_iconFile = m_mode == Mode::Macro ? m_macroIconSource : found;
}

void LaunchItemEditor::ChooseOwnIcon(bool bOwn) {
    if (bOwn == m_bOwnIconChoice) return;
    m_bOwnIconChoice = bOwn;
    if (bOwn) {
        m_iconFile = IconSourceOfMode();
        // This platform draws the buttons' pictures itself: a picture is
        // there when its file is.
        m_bOwnIcon = !m_iconFile.empty() && FileExists(CString(m_iconFile.c_str()));
    } else {
        // The icon file is cleared as well, so an item reopened later comes up with the choice
        // off.
        m_bOwnIcon = false;
        m_iconFile.clear();
    }
}

// The extensions and the macro icon source belong to the editor, not to the item, and stay.
void LaunchItemEditor::Reset() {
    m_mode = Mode::Program;
    m_commandLine.clear();
    m_macroPath.clear();
    description.clear();
    m_iconFile.clear();
    m_bOwnIconChoice = true;
    m_bOwnIcon = false;
    bMinimize = false;
    nStep = 0;
    m_bValid = true;
}

LaunchItem LaunchItemEditor::Result() const {
    LaunchItem item;
    item.commandLine = m_commandLine;
    item.macroPath = m_macroPath;
    item.description = description;
    item.iconFile = m_iconFile;
    // Step 2 with minimizing, a program and an own icon gives 0x02 + 0x10 + 0x20 + 0x80 = 0xB2.
    // Both entries are written, whichever mode is set.
    item.flags = static_cast<WORD>((nStep & kLaunchStepMask) | (bMinimize ? kLaunchMinimize : 0) |
                                   (m_mode == Mode::Macro ? kLaunchRunsMacro : kLaunchRunsProgram) |
                                   (m_bOwnIcon ? kLaunchOwnIcon : 0));
    // Flags of 0 mark an undefined item, which the constructor and DecideLaunch treat like no item
    // at all.
    if (item.commandLine.empty() && item.macroPath.empty()) item.flags = 0;
    return item;
}

}  // namespace toolbars
