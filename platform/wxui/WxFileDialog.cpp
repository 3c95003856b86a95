#include "WxFileDialog.h"

#include <wx/event.h>
#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>

#include <memory>

#include "WxModal.h"

std::string ZelWildcardFromFilter(const std::string& filter) {
    std::string wildcard = filter;
    while (!wildcard.empty() && wildcard.back() == '|') wildcard.pop_back();
    return wildcard.empty() ? std::string("*") : wildcard;
}

namespace {

// The caller's controls as the toolkit's customizing hook.
class ControlsHook : public wxFileDialogCustomizeHook {
public:
    ControlsHook(IZelFileDialogControls& controls, wxFileDialog& dialog) : m_controls(controls), m_dialog(dialog) {}
    void AddCustomControls(wxFileDialogCustomize& customizer) override {
        m_controls.SetDialog(&m_dialog);
        m_controls.AddControls(customizer);
    }
    void UpdateCustomControls() override { m_controls.TypeChanged(m_dialog.GetCurrentlySelectedFilterIndex()); }
    void TransferDataFromCustomControls() override { m_controls.TakeValues(); }

private:
    IZelFileDialogControls& m_controls;
    wxFileDialog& m_dialog;
};

}  // namespace

bool ZelRunFileDialog(wxWindow* pParent, const ZelFileDialogRequest& request, IWxModalRunner& runner,
                      const std::string& name, ZelFileDialogAnswer& rAnswer) {
    long style = request.bOpen ? wxFD_OPEN : wxFD_SAVE;
    if (request.bOpen && request.bMustExist) style |= wxFD_FILE_MUST_EXIST;
    if (!request.bOpen && request.bOverwritePrompt) style |= wxFD_OVERWRITE_PROMPT;
    // The hook outlives the dialog it customizes.
    std::unique_ptr<ControlsHook> pHook;
    wxFileDialog dialog(pParent, wxString::FromUTF8(request.title), wxString::FromUTF8(request.folder),
                        wxString::FromUTF8(request.fileName),
                        wxString::FromUTF8(ZelWildcardFromFilter(request.filter)), style);
    dialog.SetFilterIndex(request.nFilterIndex);
    if (request.extraControl != nullptr) dialog.SetExtraControlCreator(request.extraControl);
    if (request.pControls != nullptr) {
        pHook = std::make_unique<ControlsHook>(*request.pControls, dialog);
        dialog.SetCustomizeHook(*pHook);
    }
    if (runner.Run(dialog, name) != wxID_OK) return false;
    rAnswer.path = dialog.GetPath().utf8_string();
    // A save dialog answered without being shown knows its folder and name
    // but not yet the path they make.
    if (rAnswer.path.empty() && !dialog.GetFilename().empty())
        rAnswer.path = (dialog.GetDirectory() + "/" + dialog.GetFilename()).utf8_string();
    rAnswer.nFilterIndex = dialog.GetFilterIndex();
    return !rAnswer.path.empty();
}
