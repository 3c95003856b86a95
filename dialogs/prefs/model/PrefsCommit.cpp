/*
 * Ends the Options dialog: the store's pending changes and the queued key writes are either both
 * written or both dropped. DeferredWrites holds at most one text for each key and section until
 * then. After a commit, a symbolic link to the default template is placed in the base folder
 * unless a check rules it out.
 */
#include "dialogs/prefs/model/PrefsCommit.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "PathUtils.h"
#include "PrefStore.h"
#include "ZelMessageBox.h"
#include "NativePath.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace prefsdlg {

namespace {

bool SameTextNoCase(const std::string& a, const std::string& b) { return CString(a.c_str()).CompareNoCase(b.c_str()) == 0; }

// A file of the folder whose name equals the name, letter case ignored.
bool FolderHoldsNoCase(const std::filesystem::path& folder, const std::string& name) {
    // If the folder cannot be opened, the error code form gives an end iterator, so the answer is
    // false and no exception is thrown.
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
        if (SameTextNoCase(item.path().filename().string(), name)) return true;
    return false;
}

}  // namespace

void DeferredWrites::Add(UINT nKeyId, UINT nSectionId, const CString& text) {
    for (Write& write : m_writes) {
        // Both ids must match, so the same key in two sections waits as two entries. A repeated
        // change replaces the earlier text, and the last one wins.
        if (write.nKeyId == nKeyId && write.nSectionId == nSectionId) {
            write.text = text;
            return;
        }
    }
    m_writes.push_back({nKeyId, nSectionId, text});
}

// The pointer leads into the vector; copy the text before the next Add, WriteAll or Clear, which
// can invalidate it.
const CString* DeferredWrites::Find(UINT nKeyId, UINT nSectionId) const {
    for (const Write& write : m_writes)
        if (write.nKeyId == nKeyId && write.nSectionId == nSectionId) return &write.text;
    return nullptr;
}

void DeferredWrites::WriteAll(const APref& prefs) {
    for (const Write& write : m_writes) prefs.WriteStringById(write.nKeyId, write.text.GetString(), write.nSectionId);
    // Emptying the list keeps a second call from writing the same keys again.
    m_writes.clear();
}

ShortcutOutcome CreateTemplateShortcut(const CString& baseFolder, const CString& defaultTemplate) {
    std::string base(baseFolder.GetString());
    // A lone backslash counts as no base folder.
    if (base == "\\") base.clear();
    if (base.empty() || !DirectoryExists(CString(base.c_str()))) {
        ZelMessageBoxById(IDS_PREFS_NO_BASE_FOLDER, MB_ICONINFORMATION);
        return ShortcutOutcome::NoBaseFolder;
    }
    const ZelPathParts parts = SplitPath(defaultTemplate);
    const std::string templateExtension = std::string(".") + ZelGetString(IDS_TEMPLATE_EXTENSION);
    // The extension is compared with its leading dot, which is why one is put before the resource
    // text above.
    if (parts.name.IsEmpty() || !SameTextNoCase(parts.extension.GetString(), templateExtension))
        return ShortcutOutcome::NotATemplate;
    const std::filesystem::path folder(ZelNativePath(base));
    const std::string linkName = std::string(parts.name.GetString()) + "." + ZelGetString(IDS_SHORTCUT_EXTENSION);
    // Ignoring case stops a second link that differs only in capitals on a file system that tells
    // them apart.
    if (FolderHoldsNoCase(folder, linkName)) return ShortcutOutcome::AlreadyThere;
    // A shell shortcut here is a symbolic link to the template.
    std::error_code error;
    std::filesystem::create_symlink(ZelNativePath(defaultTemplate.GetString()), folder / linkName, error);
    return error ? ShortcutOutcome::Failed : ShortcutOutcome::Made;
}

bool CommitPreferences(APref& prefs, DeferredWrites& writes, bool bPageAccepted, const CString& baseFolder) {
    // A page that keeps the dialog open keeps everything pending: nothing is
    // written before the user can mend it or cancel.
    if (!bPageAccepted) return false;
    prefs.ProcessPending(TRUE);
    writes.WriteAll(prefs);
    // The link is an extra: its outcome is dropped, and the commit reports true even when none was
    // made.
    CreateTemplateShortcut(baseFolder, prefs.GetText(IDS_PREF_DEFAULT_TEMPLATE));
    return true;
}

void CancelPreferences(APref& prefs, DeferredWrites& writes) {
    prefs.ProcessPending(FALSE);
    writes.Clear();
}

}  // namespace prefsdlg
