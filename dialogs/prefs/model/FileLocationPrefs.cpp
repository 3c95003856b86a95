/*
 * Loads the seven location entries and, on Accept, checks and stores the changed ones. Six go
 * through the preferences store, while the temporary folder is read from its section and its
 * change is parked in DeferredWrites. Accept works in array order and stops at the first failure,
 * so the array's order is also the order of the messages and of the returned index.
 */
#include "dialogs/prefs/model/FileLocationPrefs.h"

#include "PathUtils.h"
#include "PrefStore.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "dialogs/prefs/model/PrefsCommit.h"

namespace prefsdlg {

FileLocationsPage::FileLocationsPage(const APref& prefs, const DeferredWrites& writes)
    : m_entries{{
          {IDS_KEY_CATALOG_DIRECTORY, IDS_PREFS_BAD_CATALOG_FOLDER, false, {}},
          {IDS_KEY_REPORT_DIRECTORY, IDS_PREFS_BAD_REPORT_FOLDER, false, {}},
          {IDS_KEY_TEMP_DIRECTORY, IDS_PREFS_BAD_TEMP_FOLDER, false, {}},
          {IDS_PREF_TEMPLATE_DIRECTORY, IDS_PREFS_BAD_TEMPLATE_FOLDER, false, {}},
          {IDS_PREF_SECONDARY_TEMP_DIRECTORY, IDS_PREFS_BAD_SECOND_TEMP_FOLDER, false, {}},
          {IDS_PREF_SECOND_TEMPLATE_DIRECTORY, IDS_PREFS_BAD_SECOND_TEMPLATE_FOLDER, false, {}},
          {IDS_PREF_DEFAULT_TEMPLATE, IDS_PREFS_BAD_TEMPLATE_FOLDER_PART, true, {}},
      }} {
    for (LocationEntry& location : m_entries) {
        if (location.nKeyId != IDS_KEY_TEMP_DIRECTORY) {
            location.entry.text = prefs.GetText(location.nKeyId);
        } else if (const CString* pWaiting = writes.Find(IDS_KEY_TEMP_DIRECTORY, IDS_SECTION_DIRECTORIES)) {
            // A waiting change comes before the file's text; otherwise a page made again before OK
            // would show the old folder.
            location.entry.text = *pWaiting;
        } else {
            location.entry.text = prefs.ReadStringById(IDS_KEY_TEMP_DIRECTORY, "", IDS_SECTION_DIRECTORIES);
        }
    }
}

int FileLocationsPage::Accept(APref& prefs, DeferredWrites& writes) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        LocationEntry& location = m_entries[i];
        // Untouched entries are not checked, so an old folder that has since vanished does not
        // block OK.
        if (!location.entry.bModified) continue;
        // The lookup works on a copy, which leaves the text as typed for the messages below.
        CString value = location.entry.text;
        if (location.bTemplate) {
            if (!LocateInStandardFolders(value, TRUE)) {
                const CString folder = GetDirectoryPart(location.entry.text);
                // A template typed without a folder part counts as a missing folder and gets the
                // folder message; the file message needs a folder that exists.
                const bool bFolderThere = !folder.IsEmpty() && DirectoryExists(folder);
                if (bFolderThere)
                    ZelMessageBoxById(IDS_PREFS_BAD_TEMPLATE_FILE, MB_ICONEXCLAMATION,
                                      GetFileNamePart(location.entry.text).GetString());
                else
                    ZelMessageBoxById(location.nInvalidTextId, MB_ICONEXCLAMATION, folder.GetString());
                return static_cast<int>(i);
            }
        } else if (!DirectoryExists(value)) {
            ZelMessageBoxById(location.nInvalidTextId, MB_ICONEXCLAMATION, value.GetString());
            return static_cast<int>(i);
        }
        if (location.nKeyId == IDS_KEY_TEMP_DIRECTORY)
            writes.Add(IDS_KEY_TEMP_DIRECTORY, IDS_SECTION_DIRECTORIES, value);
        else
            prefs.SetText(location.nKeyId, value, FALSE);
        location.entry.text = value;
        // Clearing the mark means a retry after a later entry's failure does not check this one
        // again. If entry 4 fails, changed entries 0 to 3 are already pending.
        location.entry.bModified = false;
    }
    return -1;
}

}  // namespace prefsdlg
