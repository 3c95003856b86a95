// Names that do not clash.
//
// UniqueString is a mix-in through which any list of named items (a
// folder's children, the user classes, the names a save dialog knows)
// offers its names, so that a new item, or an item given a new name, gets a
// name with a numbered suffix: "Total" beside "Total" and "Total_2" becomes
// "Total_3". The suffix text between name and number is resource string
// IDS_UNIQUE_NAME_SUFFIX, read each time it is needed.
//
// MakeNameUniqueInList appends a counter to a name until a list of strings
// no longer holds it, within a length limit; MakeUniqueShortFileName numbers
// a file name in the 8.3 style until no such file exists.
#pragma once

#include "CString.h"
#include "CollLists.h"
#include "wintypes.h"

class UniqueString {
public:
    virtual ~UniqueString() = default;

    // ---- what the list offers ----
    // Number of items.
    virtual int GetCount() const = 0;
    // TRUE for an item that is left out of the comparison; none by default.
    virtual BOOL IsExcluded(int nIndex) const;
    // The name of item nIndex.
    virtual void GetItemName(CString& rName, int nIndex) const = 0;
    // FALSE when names need not be unique; TRUE by default.
    virtual BOOL IsEnabled() const;

    // ---- what it gives ----
    // The name itself when no item that counts has exactly that name
    // (case-sensitive); otherwise its base (the name without its numbered
    // suffix, trimmed) followed by the suffix and the smallest number
    // greater than 1 that no counted item with the same base carries.
    CString MakeUnique(const CString& name);
    // A unique name for the item's own current name: the item itself does
    // not count while it is being named (so renaming an item to its own
    // name keeps the name).
    CString MakeItemNameUnique(int nIndex);
    // While an item is being named: TRUE for that item only. Otherwise
    // IsExcluded.
    BOOL IsSkipped(int nIndex) const;

    // The name without white space around it, split at the rightmost suffix
    // text that has at least one character after it: the base before it and
    // the number after it (leading digits as atoi reads them, 0 when there
    // are none). A name without such a suffix is its own base, number 0.
    static CString SplitNumberedSuffix(const CString& name, int& rNumber);
    // The suffix text (string IDS_UNIQUE_NAME_SUFFIX).
    static CString GetSuffixText();

private:
    int m_nItemBeingNamed = -1;
};

// Cuts rName to nMaxLength bytes first (0: no limit; never inside a
// multi-byte character), then, while the list holds the name (StringsMatch:
// case-sensitive with bCaseSensitive), tries the base followed by 1, 2, 3, ...;
// a candidate longer than the limit costs the base its last character and
// the next counter value is tried. TRUE with rName set to the first free
// name; FALSE, with rName unchanged, when the base would have to lose its
// only character.
BOOL MakeNameUniqueInList(CString& rName, const CStringList& list, int nMaxLength, BOOL bCaseSensitive);

// A path whose file does not exist, in the 8.3 style: the file name loses
// its trailing digits and is cut to at most 8 characters, then a counter
// 1, 2, 3, ... is appended (the name giving up characters when the counter
// needs them) until no file exists at the path. A path whose file does not
// exist is answered unchanged. Paths are in the stored (Windows) form;
// pfnExists tells whether a file exists at one.
using ZelFileExistsFn = BOOL (*)(const char* lpszPath);
CString MakeUniqueShortFileName(const CString& path, ZelFileExistsFn pfnExists);
// The same, asking FileExistsAtPath (the file named at the start of the
// text; mapped to the local file system where it is touched).
CString MakeUniqueShortFileName(const CString& path);
