#include "RecentFileMenu.h"

#include <wx/menu.h>

#include "FrameCommands.h"
#include "app/RecentFileLabel.h"

int RecentFileIndexOf(int nCommand) {
    return nCommand >= ID_FILE_MRU_FIRST && nCommand <= ID_FILE_MRU_LAST ? nCommand - ID_FILE_MRU_FIRST : -1;
}

void ShowRecentFiles(wxMenuBar& bar, const std::vector<std::string>& files) {
    if (bar.GetMenuCount() == 0) return;
    wxMenu& file = *bar.GetMenu(0);
    // The items shown before go, with the separator behind them.
    for (int nId = ID_FILE_MRU_FIRST; nId <= ID_FILE_MRU_LAST; ++nId)
        if (wxMenuItem* pItem = file.FindChildItem(nId)) file.Destroy(pItem);
    size_t nExit = 0;
    if (file.FindChildItem(ID_APP_EXIT, &nExit) == nullptr) return;
    // Without the files two separators meet above Exit: the list's own
    // goes.
    const wxMenuItem* pAboveExit = nExit > 0 ? file.FindItemByPosition(nExit - 1) : nullptr;
    const wxMenuItem* pAboveThat = nExit > 1 ? file.FindItemByPosition(nExit - 2) : nullptr;
    if (pAboveExit != nullptr && pAboveExit->IsSeparator() && pAboveThat != nullptr && pAboveThat->IsSeparator()) {
        file.Destroy(const_cast<wxMenuItem*>(pAboveExit));
        --nExit;
    }
    if (files.empty()) return;
    // Right above Exit, behind the menu's last separator: the files, then a
    // separator of their own.
    size_t nAt = nExit;
    for (size_t n = 0; n < files.size() && ID_FILE_MRU_FIRST + static_cast<int>(n) <= ID_FILE_MRU_LAST; ++n)
        file.Insert(nAt++, ID_FILE_MRU_FIRST + static_cast<int>(n), wxString::FromUTF8(RecentFileMenuLabel(n, files[n])));
    file.InsertSeparator(nAt);
}
