// The File menu's recent reports: one item per file of the program's list,
// most recent first, named as app/RecentFileLabel.h says, placed above Exit
// behind a separator of their own.
#pragma once

#include <string>
#include <vector>

#include <wx/defs.h>

class wxMenuBar;

constexpr int ID_FILE_MRU_FIRST = wxID_FILE1;
constexpr int ID_FILE_MRU_LAST = wxID_FILE4;

// Puts the files into the bar's File menu in place of the ones it showed.
void ShowRecentFiles(wxMenuBar& bar, const std::vector<std::string>& files);
// The list's place of an item's id; -1 for other ids.
int RecentFileIndexOf(int nCommand);
