// The program's entries in the desktop: a menu entry (a .desktop file) that
// opens catalog and report files, and the file types of catalogs (*.zmc) and
// reports (*.zmr) for the shared MIME database. Registering writes them
// under the user's data folder ($XDG_DATA_HOME, else ~/.local/share) and
// rebuilds the MIME cache there; unregistering removes exactly the two files
// that registering wrote (a file of the same name that is not ours stays)
// and rebuilds the cache again.
//
// The start-up calls RunRegistrationSwitches with the application's
// switches before anything else of the start: /RegServer (or -RegServer)
// registers, /UnregServer (or -UnregServer) unregisters, and the start ends
// after either, whatever the result.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kCatalogMimeType = "application/x-zelvorant-catalog";
inline constexpr const char* kReportMimeType = "application/x-zelvorant-report";

struct DesktopRegistrationPaths {
    std::string dataHome;    // the user's data folder
    std::string executable;  // the program the menu entry starts
};

// $XDG_DATA_HOME (else ~/.local/share) and the running program.
DesktopRegistrationPaths DefaultDesktopRegistrationPaths();

std::string DesktopEntryPath(const DesktopRegistrationPaths& paths);
std::string MimePackagePath(const DesktopRegistrationPaths& paths);

// The texts of the two files.
std::string DesktopEntryText(const std::string& executable);
std::string MimePackageText();

// One argument of an Exec line: quoted, with the characters the desktop
// entry format reserves escaped. False for a text no Exec line can carry (a
// line break or another control character).
bool QuoteDesktopExecArgument(const std::string& argument, std::string& quoted);

// 0 on success, non-zero otherwise (why goes to standard error).
int RegisterDesktopEntries(const DesktopRegistrationPaths& paths);
int UnregisterDesktopEntries(const DesktopRegistrationPaths& paths);

// The start-up's look at the switches: true when one of the two was given
// (the start ends then), with the result in rStatus.
bool RunRegistrationSwitches(const std::vector<std::string>& switches, const DesktopRegistrationPaths& paths,
                             int& rStatus);
