/*
 * Runs the toolkit's folder browser through the modal runner and keeps the result as the path,
 * which changes only when a run ends with wxID_OK and a folder that is not empty.
 */
#include "FolderPicker.h"

#include <wx/dirdlg.h>

#include <unistd.h>

#include <climits>
#include <filesystem>

#include "WxModal.h"

namespace {

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    // getcwd gives null when the path does not fit the buffer or cannot be read; the result is
    // then an empty string.
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

}  // namespace

ZelFolderDialog::ZelFolderDialog(wxWindow* pOwner, const wxString& title, const wxString& startFolder)
    : wxDirDialog(pOwner, title, startFolder, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST), m_start(startFolder) {}

CBrowseFolderDialog::CBrowseFolderDialog(wxWindow* pOwner, const char* startFolder, const char* title,
                                         IWxModalRunner& runner)
    : m_pOwner(pOwner),
      m_path(startFolder != nullptr && *startFolder != '\0' ? startFolder : CurrentDirectory()),
      m_title(title != nullptr ? title : ""),
      m_runner(runner) {}

int CBrowseFolderDialog::DoModal() {
    // A starting folder that does not exist leaves the browser's own first
    // folder in place.
    std::error_code error;
    // The overload with an error code does not throw, so a folder that cannot be examined counts
    // as missing.
    const bool exists = !m_path.empty() && std::filesystem::is_directory(m_path, error);
    ZelFolderDialog dialog(m_pOwner, wxString::FromUTF8(m_title), exists ? wxString::FromUTF8(m_path) : wxString());
    if (m_runner.Run(dialog, "browse-folder") != wxID_OK) return IDCANCEL;
    const std::string chosen(dialog.GetChosenFolder().utf8_str());
    if (chosen.empty()) return IDCANCEL;
    m_path = chosen;
    return IDOK;
}
