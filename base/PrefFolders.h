// Files and folders that the preferences store resolves: temporary folders
// and work-file names, template folders, the search for a program file along
// the installation's folders, help and installation files, the configured
// tool and the marker file that add tool-bar buttons, and the rounding of
// layout coordinates to the grid of the preferences.
#pragma once

#include "CString.h"
#include "Geometry.h"
#include "wintypes.h"

// The base name of the program's work files and the pattern that removes them.
constexpr const char* kTempBaseName = "~zel.tmp";
CString PrefGetTempBaseName();

// The temporary folder (PrefGetTempDirectory of ZelPreferences.h) joined
// with the clean-up pattern "~zel*.tmp".
CString PrefGetTempFilePattern();
// A work-file path in the temporary folder that no file holds yet: the base
// name, then the base name numbered 1, 2, ... (8 characters at most).
CString PrefMakeTempFilePath();
// The same name claimed: the file is made, empty and exclusively, so that no
// other process or caller can take the name before the caller writes it
// (which replaces the empty file). Empty when no name could be claimed.
CString PrefClaimTempFilePath();
// Removes a claimed file that was not used after all (an empty path: nothing).
void PrefDiscardClaimedTempFile(const CString& path);
// The same in the folder of TEMP, else TMP, else the current folder.
CString PrefMakeTempFileName();
// The secondary temporary folder: preference 37138, the current folder when
// that folder does not exist.
CString PrefGetSecondaryTempFolder();

// The template folders: the preference, else the user's template folder
// ($XDG_DATA_HOME, else ~/.local/share, then zelvorant/templates; made only
// when templates are saved there) for the first, and the program's own
// templates for the locale's paper (InstalledTemplates.h) for the second
// when the program has them; a template folder below the current folder
// replaces either. The default template: the preference, else the
// program's list template, else the current folder.
CString PrefGetTemplateFolder();
CString PrefGetSecondTemplateFolder();
CString PrefGetDefaultTemplateFile();

// Looks for the file-name part of rName in the program folder, the search
// folder, then along PATH; 1 with rName the full path, 0 with rName as it
// was.
int PrefFindFileAlongPaths(CString& rName);
// The macro program: found along the paths, else in the folder the product
// INI names for it; rPath holds the path tried last.
int PrefFindProgramFile(CString& rPath);
// The configured tool's folder and whether its program exists there.
CString PrefGetConfiguredToolFolder();
int PrefIsConfiguredToolPresent();
// 1 when the development-tools marker file lies in the program folder.
int PrefIsDevStudioMarkerPresent();

// Files of the installation's documentation folder; "" when missing.
CString PrefFindInstallFile(const CString& name);
CString PrefGetHelpFilePath(const CString& name);
CString PrefGetInstallFileById(UINT nStringId);
CString PrefGetFixedInstallFile();

// The support information file in the support folder; "" when missing.
CString PrefGetSupportFilePath();

// The main window's first position and size (preference 37052, "x, y,
// width, height"), kept on a screen of the size given with the caption
// height of its windows: fewer than four values give all zeros; a negative
// or off-screen corner moves to 0 and the size is cut to the screen.
struct FramePlacement {
    POINT position{0, 0};
    SIZE size{0, 0};
};
FramePlacement ParseFramePlacement(const CString& text, int nScreenWidth, int nScreenHeight, int nCaptionHeight);
FramePlacement PrefGetFramePlacement(int nScreenWidth, int nScreenHeight, int nCaptionHeight);
void PrefSetFramePlacement(const POINT& position, const SIZE& size, BOOL bWriteNow);

// Rounding to the grid size of the preferences (a grid below 2 leaves
// values as they are).
int PrefRoundToGrid(int nValue);
void PrefRoundSizeToGrid(CSize& rSize);
int PrefRoundUpToGrid(int nValue);
// The same for a given grid size.
int RoundToGridOf(int nValue, int nGrid);
int RoundUpToGridOf(int nValue, int nGrid);
