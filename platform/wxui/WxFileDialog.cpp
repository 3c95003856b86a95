#include "WxFileDialog.h"

#include <wx/event.h>
#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>

#include <gtk/gtk.h>

#include <chrono>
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

// The toolkit's chooser widget inside a file dialog's window.
GtkWidget* FindChooserWidget(GtkWidget* pWidget) {
    if (pWidget == nullptr || GTK_IS_FILE_CHOOSER_WIDGET(pWidget)) return pWidget;
    if (!GTK_IS_CONTAINER(pWidget)) return nullptr;
    GtkWidget* pFound = nullptr;
    gtk_container_forall(
        GTK_CONTAINER(pWidget),
        [](GtkWidget* pChild, gpointer pData) {
            auto& rFound = *static_cast<GtkWidget**>(pData);
            if (rFound == nullptr) rFound = FindChooserWidget(pChild);
        },
        &pFound);
    return pFound;
}

// GTK's chooser answers a change of its name box from a timer it starts then
// (a fifth of a second later). Destroying the chooser leaves that timer
// running whenever the chooser's own folder reads still hold it, and fired
// after that the timer works on the chooser's destroyed file list: a
// toolkit critical, at whatever window runs the event loop next. A dialog
// closed before the timer came (a name typed and Enter pressed at once, or
// answered without being shown) has it run now, while the chooser is whole.
void RunChoosersPendingTimers(wxFileDialog& dialog) {
    GtkWidget* pChooser = FindChooserWidget(dialog.GetHandle());
    if (pChooser == nullptr) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (GSource* pTimer = g_main_context_find_source_by_funcs_user_data(nullptr, &g_timeout_funcs, pChooser)) {
        if (std::chrono::steady_clock::now() > deadline) return;
        g_source_set_ready_time(pTimer, 0);
        g_main_context_iteration(nullptr, FALSE);
    }
}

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
    const bool bChosen = runner.Run(dialog, name) == wxID_OK;
    if (bChosen) {
        rAnswer.path = dialog.GetPath().utf8_string();
        // A save dialog answered without being shown knows its folder and
        // name but not yet the path they make.
        if (rAnswer.path.empty() && !dialog.GetFilename().empty())
            rAnswer.path = (dialog.GetDirectory() + "/" + dialog.GetFilename()).utf8_string();
        rAnswer.nFilterIndex = dialog.GetFilterIndex();
    }
    // After the answer is read: the timers may change the chooser's selection.
    RunChoosersPendingTimers(dialog);
    return bChosen && !rAnswer.path.empty();
}
