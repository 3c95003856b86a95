// The File locations page of the Options dialog without its windows: the
// six folders and the default template, each checked and stored only when
// it was changed; the first entry that fails keeps the page open.
#pragma once

#include <array>

#include "CString.h"
#include "dialogs/prefs/model/StartupPrefs.h"
#include "wintypes.h"

class APref;

namespace prefsdlg {

struct LocationEntry {
    UINT nKeyId;         // its preference (or, for the temporary folder, its key)
    UINT nInvalidTextId; // the message when it names no folder (or no template)
    bool bTemplate;      // the default template, a file; the others are folders
    PathEntry entry;
};

// The temporary folder (no row of the store: its key in the directories
// section), the catalog, report and two template folders, the second
// temporary folder and the default template, in the order they are checked.
constexpr size_t kLocationCount = 7;
constexpr size_t kLocationTemp = 2;
constexpr size_t kLocationTemplate = 6;

class DeferredWrites;

class FileLocationsPage {
public:
    // The temporary folder shows a change that waits for OK.
    FileLocationsPage(const APref& prefs, const DeferredWrites& writes);
    std::array<LocationEntry, kLocationCount>& Entries() { return m_entries; }
    // Checks the modified entries in order and stores the valid ones
    // (pending; the temporary folder's key waits in the writes for OK). The
    // index of the first that fails, after its message; -1 when all pass.
    int Accept(APref& prefs, DeferredWrites& writes);

private:
    std::array<LocationEntry, kLocationCount> m_entries;
};

}  // namespace prefsdlg
