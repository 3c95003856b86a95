// The folder picker: the toolkit's folder browser opened on a starting
// folder; the chosen folder comes back when the user confirms. Dialogs that
// ask for a folder make one on the stack with a title of their own:
//
//     CBrowseFolderDialog picker(this, m_folder.c_str(), title, runner);
//     if (picker.DoModal() == IDOK) m_folder = picker.GetPath();
//
// It runs through the modal runner (WxModal.h) under the name
// "browse-folder", so that a test can answer it.
#pragma once

#include <wx/dirdlg.h>

#include <string>

#include "wintypes.h"

class IWxModalRunner;

// The folder browser the picker runs: the toolkit's own, which knows its
// path only once the user accepted; a runner that answers it without
// showing it names the folder with ChooseFolder.
class ZelFolderDialog : public wxDirDialog {
public:
    ZelFolderDialog(wxWindow* pOwner, const wxString& title, const wxString& startFolder);
    const wxString& GetStartFolder() const { return m_start; }
    void ChooseFolder(const wxString& folder) { m_chosen = folder; }
    // The folder chosen: named by the runner, else the one the user accepted.
    wxString GetChosenFolder() const { return m_chosen.empty() ? GetPath() : m_chosen; }

private:
    wxString m_start;
    wxString m_chosen;
};

class CBrowseFolderDialog {
public:
    // Without a starting folder the browser opens on the current directory
    // (an empty path when that cannot be had).
    CBrowseFolderDialog(wxWindow* pOwner, const char* startFolder, const char* title, IWxModalRunner& runner);

    // IDOK with the chosen folder as the path, or IDCANCEL with the path
    // left at the starting folder.
    int DoModal();
    const std::string& GetPath() const { return m_path; }

private:
    wxWindow* m_pOwner;
    std::string m_path;
    std::string m_title;
    IWxModalRunner& m_runner;
};
