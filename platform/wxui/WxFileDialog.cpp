#include "WxFileDialog.h"

#include <wx/filedlg.h>

#include "WxModal.h"

std::string ZelWildcardFromFilter(const std::string& filter) {
    std::string wildcard = filter;
    while (!wildcard.empty() && wildcard.back() == '|') wildcard.pop_back();
    return wildcard.empty() ? std::string("*") : wildcard;
}

bool ZelRunFileDialog(wxWindow* pParent, const ZelFileDialogRequest& request, IWxModalRunner& runner,
                      const std::string& name, ZelFileDialogAnswer& rAnswer) {
    long style = request.bOpen ? wxFD_OPEN : wxFD_SAVE;
    if (request.bOpen && request.bMustExist) style |= wxFD_FILE_MUST_EXIST;
    if (!request.bOpen && request.bOverwritePrompt) style |= wxFD_OVERWRITE_PROMPT;
    wxFileDialog dialog(pParent, wxString::FromUTF8(request.title), wxString::FromUTF8(request.folder),
                        wxString::FromUTF8(request.fileName),
                        wxString::FromUTF8(ZelWildcardFromFilter(request.filter)), style);
    dialog.SetFilterIndex(request.nFilterIndex);
    if (request.extraControl != nullptr) dialog.SetExtraControlCreator(request.extraControl);
    if (runner.Run(dialog, name) != wxID_OK) return false;
    rAnswer.path = dialog.GetPath().utf8_string();
    // A save dialog answered without being shown knows its folder and name
    // but not yet the path they make.
    if (rAnswer.path.empty() && !dialog.GetFilename().empty())
        rAnswer.path = (dialog.GetDirectory() + "/" + dialog.GetFilename()).utf8_string();
    rAnswer.nFilterIndex = dialog.GetFilterIndex();
    return !rAnswer.path.empty();
}
