// Paths and files. Paths are texts in the form the system stores them:
// Windows form (drive letters, backslashes, UNC names) or POSIX form; both
// "\" and "/" separate folders, as the run-time library's _splitpath has it.
// The text algebra below works on that form; only the functions that touch a
// file map the text to the path the operating system opens (ZelNativePath).
#pragma once

#include "CString.h"
#include "wintypes.h"

// The four parts that _splitpath gives: drive ("C:"), folder (with its
// trailing separator), file name, extension (with its point).
struct ZelPathParts {
    CString drive;
    CString folder;
    CString name;
    CString extension;
};
ZelPathParts SplitPath(const CString& path);

CString GetDirectoryPart(const CString& path);   // drive and folder
CString GetFileNamePart(const CString& path);    // file name and extension
CString GetExtensionPart(const CString& path);   // extension, point included
BOOL HasDirectoryPart(const CString& path);      // a drive or a folder
BOOL EndsWithBackslash(const CString& text);     // last character "\"

// The folder, a separator unless the folder is empty or ends with one, then
// the file name and extension of the path; also stored in rResult.
CString CombinePath(const CString& folder, const CString& path, CString& rResult);

// The full path of the name (the current folder for the empty name), with
// "." and ".." resolved; "\" and the file name when none can be formed.
CString GetFullPath(const CString& name);
// The short form of the path; this platform has none, so the path itself.
CString GetShortPath(const CString& path);

// The current folder (empty on failure); sets it (TRUE on success).
CString GetCurrentDirectory();
BOOL SetCurrentDirectory(const CString& path);

// TRUE for "\\server..." (longer than 2, no drive, third character not "\").
BOOL IsUNCPath(const CString& path);
// A share root (\\server\share\), a drive root (C:\) or a root alone (\ or /).
BOOL IsRootPath(const CString& path);
// The root of the path: the share root of a network path, "C:\" of a drive
// path, "/" of a POSIX path. FALSE when the path has none.
BOOL GetRootOfPath(const CString& path, CString& rRoot);

// The folders that stand for the Windows folder and its system folder:
// $ZEL_WINDOWS_FOLDER (default /usr/lib) and $ZEL_SYSTEM_FOLDER (default the
// Windows folder).
CString ZelGetWindowsFolder();
CString ZelGetSystemFolder();

// Makes the default working folder, else the Windows folder, current when the
// current folder is gone.
void EnsureValidCurrentDirectory();

// TRUE when the path (which may hold * and ?) matches exactly one entry and
// that entry is not a folder.
BOOL FileExists(const CString& path);
// FileExists of the path, or of the path with "." and the default extension
// (string IDS_SHARED_LIBRARY_EXTENSION) appended.
BOOL FileExistsWithDefaultExtension(const CString& path);
// The file path at the start of a command text (see the .cpp for the rules).
CString ExtractFirstPath(const CString& text);
// FileExists of ExtractFirstPath of the text.
BOOL FileExistsAtPath(const char* lpszText);
// TRUE for an existing folder (a trailing separator is allowed).
BOOL DirectoryExists(const CString& path);
// The run-time library's access check: mode 0 exists, 2 write, 4 read, 6 both.
BOOL CanAccessFile(const CString& path, int nMode);
// FALSE for wildcards or a file name that is empty or 260 characters or
// longer; TRUE when the file exists or can be created (the probe file is
// removed again unless bKeep).
BOOL IsUsableFileName(const CString& path, BOOL bKeep);
// TRUE when a temporary file can be made (and removed) in the folder.
BOOL CanCreateTempFileIn(const CString& folder);
// Deletes every file (not folder) matching the pattern in its folder (the
// current folder when the pattern has none).
void DeleteFiles(const CString& pattern);
// Finds the file at its path or, by its file name, in the current folder, the
// Windows folder or the system folder; with bUpdate the path becomes where it
// was found. FALSE for wildcards and when it is nowhere.
BOOL LocateInStandardFolders(CString& rPath, BOOL bUpdate);
// Puts a bare name into the default report folder and gives a name without
// extension the report extension (string IDS_REPORT_EXTENSION); TRUE when anything was added.
BOOL CompleteReportPath(CString& rName);
// Tells the user why the path cannot be written: message IDS_FILE_NOT_WRITABLE with the path
// when its folder exists, else IDS_FOLDER_MISSING with the folder.
void ReportPathError(const CString& path);

// Name checks: TRUE when the text holds none of the characters listed.
BOOL HasNoDigitsOrPunctuation(const CString& text);   // digits and ~!#$%^&*()-_+={}[]\|;'<>,.?/@`"
BOOL HasNoInvalidPathChars(const CString& text);      // : * ? , | < > "
BOOL IsValidFileName(const CString& text);            // \ / : * ? | < > "; FALSE for the empty text
BOOL HasNoInvalidFileNameChars(const CString& text);  // the same set; TRUE for the empty text

// Windows-style wildcard match of one file name (* any run, ? one character).
BOOL ZelWildcardMatch(const char* lpszPattern, const char* lpszName);
