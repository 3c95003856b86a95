// The Options dialog's end without its windows. OK writes every pending
// preference (and the keys that wait beside them) only when the page shown
// accepts; Cancel reloads the pending ones and drops the waiting keys.
// After OK the default template gets a shortcut in the base folder, which
// the File-New sheet lists.
#pragma once

#include <vector>

#include "CString.h"
#include "wintypes.h"

class APref;

namespace prefsdlg {

// Keys without a row in the store (the temporary folder) that a page
// changed: written by OK beside the pending preferences, dropped by Cancel.
class DeferredWrites {
public:
    void Add(UINT nKeyId, UINT nSectionId, const CString& text);
    // The text waiting for the key; null when none is.
    const CString* Find(UINT nKeyId, UINT nSectionId) const;
    void WriteAll(const APref& prefs);
    void Clear() { m_writes.clear(); }
    bool IsEmpty() const { return m_writes.empty(); }

private:
    struct Write {
        UINT nKeyId;
        UINT nSectionId;
        CString text;
    };
    std::vector<Write> m_writes;
};

enum class ShortcutOutcome { Made, NoBaseFolder, NotATemplate, AlreadyThere, Failed };

// The template's shortcut "<name>.<shortcut extension>" in the base folder
// (a link to the template file). A base that is not a folder shows its
// message; a file that is not a template, or a shortcut of that name
// already there, makes none.
ShortcutOutcome CreateTemplateShortcut(const CString& baseFolder, const CString& defaultTemplate);

// OK: with the page's consent, writes the pending preferences and the
// waiting keys, then the template shortcut; false (nothing written) when
// the page refused.
bool CommitPreferences(APref& prefs, DeferredWrites& writes, bool bPageAccepted, const CString& baseFolder);
// Cancel: the pending preferences come back from their files.
void CancelPreferences(APref& prefs, DeferredWrites& writes);

}  // namespace prefsdlg
