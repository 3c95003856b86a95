// The one place where a path as the system stores it (Windows form: drive
// letters, backslashes, UNC names) becomes a path the operating system opens.
// Stored paths keep their Windows form everywhere else; only code that touches
// a file calls ZelNativePath.
#pragma once

#include <string>
#include <string_view>

// Maps a stored path to a POSIX path:
//   - backslashes become slashes;
//   - "X:" followed by a separator maps to the drive's root folder; every drive
//     maps to "/" unless ZEL_DRIVE_<X> names another folder (e.g.
//     ZEL_DRIVE_D=/srv/data);
//   - "X:name" (drive-relative) maps to the drive root followed by name;
//   - a UNC name "\\host\share\rest" maps below ZEL_UNC_ROOT (default "/net"):
//     "/net/host/share/rest";
//   - a path that is already POSIX (starts with "/" or has no drive) keeps its
//     text, with backslashes turned into slashes.
std::string ZelNativePath(std::string_view stored);

// True when the text has the form of a Windows path with a drive or a UNC
// prefix ("C:\x", "C:x", "\\host\share").
bool ZelIsWindowsFormPath(std::string_view stored);

// Whether two stored paths name the same file: their native paths are the
// same text, letter for letter (file names differ by case here), or the
// file system says both are one existing file (a link, another spelling
// of the folder, or a file system that ignores case).
bool ZelIsSamePath(std::string_view a, std::string_view b);
