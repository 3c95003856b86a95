// Finding a file that another file names by its absolute path, after files
// have been copied or moved together to another folder, drive or machine.
//
// A FileLocation holds where the referring document was when it was last
// saved and where it is now. LocateFile tries a fixed, numbered sequence of
// candidate paths built from the stored name, from those two locations, from
// the working folder, the folders of the preferences and the program search
// path, and as a last resort asks the user (see LocateFile below).
//
// Owners: the application keeps one that is never given paths (files looked
// up outside any document); every report document and every open catalog
// keeps one, filled with Set and Locate when it has been opened.
//
// Paths are texts in the form the system stores them: Windows form (drive
// letters, backslashes, UNC names) or POSIX form; "\" and "/" both separate
// folders. Only the existence test maps a text to the path the operating
// system opens (ZelNativePath). User-interface thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

// The kinds of file LocateFile looks for: they decide whether the catalog
// folder is searched, which question is asked and which filter the file
// dialog shows. Other values are allowed (any file; the dialog filter is
// built from the name's extension).
enum ZelLocateKind : int {
    ZEL_LOCATE_ANY = 0,
    ZEL_LOCATE_PICTURE = 1,     // bitmap pictures of report objects
    ZEL_LOCATE_CATALOG = 2,     // catalogs
    ZEL_LOCATE_REPORT = 3,      // reports opened from other reports
    ZEL_LOCATE_MACRO = 4,       // macro files
    ZEL_LOCATE_LOCAL_DATA = 5,  // local snapshot data files
    ZEL_LOCATE_HTML_TEXT = 6,   // text files included in published HTML
};

// TRUE when the path exists as a file or a folder.
BOOL FileAccessible(const char* lpszPath);

// Splits a path into root, folder and file name; always TRUE. The file is the
// text after the last separator, the folder the text up to and including it.
// When the folder is longer than 2 characters, a UNC folder gives its
// "\\server\share" as the root (\\srv\share\dir\ -> \\srv\share and \dir\)
// and a drive folder its "C:" (C:\dir\ -> C: and \dir\); otherwise the root is
// empty.
BOOL SplitFilePath(const CString& path, CString& rRoot, CString& rFolder, CString& rFile);

// The relative path from one folder to another, both beginning and ending
// with a separator: \a\b\ to \a\c\ gives ..\c\, \a\ to \a\b\ gives .\b\,
// \a\b\c\ to \a\ gives ..\..\, \a\ to \a\ gives .\. The common part ends at
// the last separator both share (bytes compared case-sensitively, "\" and "/"
// equal). POSIX-form folders give POSIX-form results (../c/).
void RelativeFolderPath(const CString& fromFolder, const CString& toFolder, CString& rResult);

// Empties rToRoot and sets rRelative to ".\". When both texts have at least 3
// characters and differ ignoring case: reduces rFrom and rTo to their folders
// (no root, no file name), puts their roots into rFromRoot and rToRoot, sets
// rRelative to the relative path from the one folder to the other and answers
// TRUE. Otherwise FALSE and nothing else changes.
BOOL DetermineRelativePath(CString& rFrom, CString& rTo, CString& rFromRoot, CString& rToRoot, CString& rRelative);

// The filter text of the file dialog that LocateFile shows for a kind
// ("|"-separated).
CString LocateFileFilter(int nKind, const CString& name);

class FileLocation {
public:
    FileLocation();

    // Stores both paths (the document's path when it was last saved and the
    // path it was opened from) and resets the relative path to ".\". The
    // owner calls Locate right after it.
    void Set(const CString& savedPath, const CString& currentPath);
    // Compares the two and answers whether the document moved (TRUE whenever
    // both are known, because the saved path holds a file name): see the
    // fields below for what they hold afterwards.
    BOOL Locate();

    // Grafts b onto a at the first folder name they share: a "\Reports\Sales\"
    // and b "C:\Data\Sales\orders.dat" give "\Reports\Sales\orders.dat".
    // FALSE when they share none.
    static BOOL FindCommonFolder(const CString& a, const CString& b, CString& rResult);

    // Looks for the file the name names. TRUE when it was found: rFound then
    // holds the path it was found at; otherwise rFound = the name. Candidates,
    // each tried only while none was found:
    //   1  the name itself
    //   2  the working folder + the file name
    //   3  the current root + the name's folder + the file name
    //   4  (moved only) the file at the same place relative to the document as
    //      when it was saved; the first run leaves the saved path reduced to
    //      its folder
    //   4a (moved only) the name grafted onto the saved folder, then onto the
    //      current folder, at the first folder name they share
    //   5  the document's current folder + the file name
    //   6  the base directory + the file name
    //   7  (catalogs only) the default catalog folder + the file name
    //   8  the default report folder + the file name
    //   10 the program search path (the program folder, the working folder,
    //      then the folders of PATH)
    //   11 (bAskUser only) a question of the kind, and on Yes a file dialog.
    // Steps 6 to 8 are skipped while their preference is empty.
    //
    // Macro files (ZEL_LOCATE_MACRO) are looked for only at absolute
    // candidates: the working folder, the search path and any candidate that
    // would be taken relative to the working folder are never tried for them,
    // so that a stored macro name cannot pick up a file planted there.
    BOOL LocateFile(const CString& name, CString& rFound, int nKind, BOOL bAskUser);

    const CString& GetSavedPath() const { return m_savedPath; }
    const CString& GetSavedRoot() const { return m_savedRoot; }
    const CString& GetSavedFolder() const { return m_savedFolder; }
    const CString& GetCurrentPath() const { return m_currentPath; }
    const CString& GetCurrentRoot() const { return m_currentRoot; }
    const CString& GetCurrentFolder() const { return m_currentFolder; }
    const CString& GetRelativePath() const { return m_relativePath; }
    BOOL IsMoved() const { return m_bMoved; }

private:
    // After Locate:          moved                        not moved
    CString m_savedPath;      // full saved path (step 4 may reduce it to its folder)
    CString m_savedRoot;      // root of the saved path       unchanged
    CString m_savedFolder;    // folder, no root, no file     the saved path unsplit
    CString m_currentPath;    // full current path
    CString m_currentRoot;    // root of the current path     empty
    CString m_currentFolder;  // folder, no root              root + folder
    CString m_relativePath;   // saved folder -> current      ".\"
    BOOL m_bMoved;
};
