#include "WxFileDialog.h"

#include <wx/event.h>
#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>

#include <gtk/gtk.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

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

// The extension of each type of a filter in the program's form, in order
// ("pdf" of "*.pdf"; empty for a type of several patterns or of any name).
std::vector<std::string> TypeExtensions(const std::string& filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < filter.size()) {
        const std::size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::vector<std::string> extensions;
    for (std::size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
        const std::string& pattern = parts[i + 1];
        const bool bPlain = pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 &&
                            pattern.find_first_of("*?;[", 2) == std::string::npos;
        extensions.push_back(bPlain ? pattern.substr(2) : std::string());
    }
    return extensions;
}

// A save dialog's name follows its type: when the user picks another type
// the name in the name box keeps its file name (a folder typed there is
// dropped) and takes the new type's extension, so that what the chooser
// asks to replace, and answers, is a name of the type the file is written
// in.
struct NameFollowsType {
    std::vector<std::string> extensions;

    static void OnTypeChanged(GObject* pObject, GParamSpec*, gpointer pData) {
        const auto& self = *static_cast<const NameFollowsType*>(pData);
        GtkFileChooser* pChooser = GTK_FILE_CHOOSER(pObject);
        GtkFileFilter* pFilter = gtk_file_chooser_get_filter(pChooser);
        GSList* pFilters = gtk_file_chooser_list_filters(pChooser);
        const int nIndex = pFilter != nullptr ? g_slist_index(pFilters, pFilter) : -1;
        g_slist_free(pFilters);
        if (nIndex < 0 || nIndex >= static_cast<int>(self.extensions.size())) return;
        const std::string& extension = self.extensions[static_cast<std::size_t>(nIndex)];
        gchar* pName = gtk_file_chooser_get_current_name(pChooser);
        const std::string typed = pName != nullptr ? pName : "";
        g_free(pName);
        const std::string named = ZelNameForFileType(typed, extension);
        if (!extension.empty() && !named.empty() && named != typed)
            gtk_file_chooser_set_current_name(pChooser, named.c_str());
    }
};

}  // namespace

std::string ZelNameForFileType(const std::string& typed, const std::string& extension) {
    std::string name = typed.substr(typed.find_last_of('/') == std::string::npos ? 0 : typed.find_last_of('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    if (name.empty() || extension.empty()) return name;
    return name + "." + extension;
}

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
    NameFollowsType follower{TypeExtensions(request.filter)};
    gulong nFollowing = 0;
    if (!request.bOpen && dialog.GetHandle() != nullptr)
        nFollowing = g_signal_connect(dialog.GetHandle(), "notify::filter", G_CALLBACK(NameFollowsType::OnTypeChanged),
                                      &follower);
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
    if (nFollowing != 0) g_signal_handler_disconnect(dialog.GetHandle(), nFollowing);
    return bChosen && !rAnswer.path.empty();
}
