/*
 * Asks the user for file paths: a report to open, a name and kind to save under, or a catalog.
 * Each public function returns false when nothing was chosen, and passes its results back through
 * reference arguments. The two report-open questions share RunOpenReportDialog and differ in the
 * filter and in what they remember. Save As is built around one list of shown types: the filter
 * text, the kinds, the option libraries and the extensions all follow its order, so the index the
 * dialog returns fits each of them.
 */
#include "FileDialogs.h"

#include <algorithm>
#include <filesystem>

#include <wx/event.h>
#include <wx/filedlgcustomize.h>

#include "FileLocationPreferences.h"
#include "OpenReportDialog.h"
#include "SaveAsFilterOptions.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/CatalogSession.h"
#include "app/OpenReportSelection.h"
#include "catalog/catfile/CatFile.h"
#include "app/ReportFileDialogRules.h"
#include "app/ZelApp.h"
#include "WxFileDialog.h"
#include "WxModal.h"

namespace {

// "/work/a" gives "/work"; a name without a slash gives an empty text, which callers take as no
// folder known.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// An index outside the filter's types gives an empty extension instead of reading past the list.
std::string TypeExtension(const std::string& filter, int nIndex) {
    const std::vector<FileDialogType> types = ParseFileDialogFilter(filter);
    return nIndex >= 0 && nIndex < static_cast<int>(types.size()) ? types[static_cast<size_t>(nIndex)].Extension()
                                                                   : std::string();
}

// The filter text whose first type stands for a save kind.
UINT SaveKindFilterText(int nKind) {
    // Kinds not named here use the report filter. Export filters bring their own text and are
    // handled by SaveAsShownKinds before this is asked.
    switch (nKind) {
    case REPORT_SAVE_TEMPLATE: return IDS_FILTER_TEMPLATES;
    case REPORT_SAVE_HOT_FILE: return IDS_FILTER_LOCAL_DATA;
    case REPORT_SAVE_SPREADSHEET: return IDS_FILTER_SPREADSHEET;
    case REPORT_SAVE_PDF: return IDS_FILTER_PDF;
    default: return IDS_FILTER_REPORTS;
    }
}

}  // namespace

namespace {

bool RunOpenReportDialog(wxWindow* pParent, IWxModalRunner& runner, const std::string& filter, std::string& rLastFolder,
                         bool& rbCatalogFilter, std::string& rPath, const OpenReportExtras& extras,
                         bool* pbAlternateOpen) {
    CatalogStampCheck accepts;
    if (CZelApp* pApp = GetZelApplication(); pApp != nullptr && pApp->Session().IsCatalogOpen()) {
        // Set only if a catalog is open now; otherwise the listing gets an empty function. The
        // check looks at the session again on each call, so a catalog closed in the meantime
        // accepts no stamp.
        accepts = [pApp](DWORD dwStamp) {
            return pApp->Session().IsCatalogOpen() &&
                   pApp->Session().Catalog().IsCompatibleStamp(CTime(static_cast<time_t>(dwStamp))) != FALSE;
        };
    }
    OpenReportListing listing(filter, rLastFolder, std::move(accepts), rbCatalogFilter);
    OpenReportButtons buttons(listing, PrefGetBaseDirectory().GetString(), extras);
    OpenReportDialog dialog(pParent, ZelGetString(IDS_OPEN_REPORT_TITLE), listing, buttons);
    // The runner's result and the dialog's own return code must both say OK, and a path must be
    // there; anything else counts as cancelled.
    const bool bChosen = runner.Run(dialog, "open-report") == wxID_OK && dialog.GetReturnCode() == wxID_OK &&
                         !dialog.ChosenPath().empty();
    // The filter is kept however the dialog ended.
    rbCatalogFilter = listing.CatalogFilterChoice();
    if (!bChosen) return false;
    const std::string chosen = dialog.ChosenPath();
    // Written only when a file was chosen, and the caller may pass null if it does not care.
    if (pbAlternateOpen != nullptr) *pbAlternateOpen = dialog.IsAlternateOpenChosen();
    // Takes the folder of the file picked, before a shortcut is followed, so the next dialog
    // starts where the user was browsing and not in the shortcut's target folder.
    rLastFolder = FolderOf(chosen);
    // A shortcut opens its target; whether that reads as a report is the
    // document's open to tell.
    std::string target;
    FollowShortcutChain(chosen, target);
    rPath = target.empty() ? chosen : target;
    return true;
}

}  // namespace

bool AskOpenReportPath(wxWindow* pParent, IWxModalRunner& runner, std::string& rLastFolder, bool& rbCatalogFilter,
                       std::string& rPath, const OpenReportExtras& extras, bool* pbAlternateOpen) {
    return RunOpenReportDialog(pParent, runner, ZelGetString(IDS_FILTER_REPORTS_AND_TEMPLATES), rLastFolder,
                               rbCatalogFilter, rPath, extras, pbAlternateOpen);
}

// The folder and catalog filter are locals, so this question starts afresh each time and leaves
// the caller's remembered folder alone.
bool AskReportPath(wxWindow* pParent, IWxModalRunner& runner, std::string& rPath) {
    std::string folder;
    bool bCatalogFilter = false;
    return RunOpenReportDialog(pParent, runner, ZelGetString(IDS_FILTER_REPORTS), folder, bCatalogFilter, rPath, {},
                               nullptr);
}

namespace {

// The export filter of the kinds' entry at that index: the export filters
// follow the kinds' REPORT_SAVE_EXPORT_FILTER entries in order (null for
// another kind, or a filter the request does not list).
const ReportExportFilterType* ExportFilterAt(const ReportSaveAsRequest& request, std::size_t nIndex) {
    // A wrong index or another kind ends here, so the count below is made only for a real export
    // entry.
    if (nIndex >= request.kinds.size() || request.kinds[nIndex] != REPORT_SAVE_EXPORT_FILTER) return nullptr;
    // Counts the export entries before this one. With the kinds template, export, PDF, export,
    // index 3 has one export entry before it and so takes exportFilters[1].
    const auto nFilter = static_cast<std::size_t>(
        std::count(request.kinds.begin(), request.kinds.begin() + static_cast<std::ptrdiff_t>(nIndex), REPORT_SAVE_EXPORT_FILTER));
    return nFilter < request.exportFilters.size() ? &request.exportFilters[nFilter] : nullptr;
}

// The kinds' indices the Save As dialog shows as its types, in order, and
// their filter (a kind without a filter text is left out).
std::vector<std::size_t> SaveAsShownKinds(const ReportSaveAsRequest& request, std::string& rFilter) {
    std::vector<std::size_t> shown;
    rFilter.clear();
    for (std::size_t i = 0; i < request.kinds.size(); ++i) {
        // An export filter's type is its own filter text.
        const int nKind = request.kinds[i];
        const ReportExportFilterType* pFilter = ExportFilterAt(request, i);
        const std::string text = nKind != REPORT_SAVE_EXPORT_FILTER ? ZelGetString(SaveKindFilterText(nKind))
                                 : pFilter != nullptr               ? std::string(pFilter->filterText.GetString())
                                                                    : std::string();
        const std::vector<FileDialogType> types = ParseFileDialogFilter(text);
        // Leaving a kind out shifts the later ones, which is why the kinds' indices are recorded.
        // If the second of three kinds has no text, shown is {0, 2} and the dialog's type 1 means
        // kind 2.
        if (types.empty()) continue;
        // Only the first type of each text is used, so one kind adds exactly one type and the
        // positions in shown and in the filter stay equal.
        rFilter += types.front().description + "|" + types.front().pattern + "|";
        shown.push_back(i);
    }
    rFilter += "|";
    return shown;
}

}  // namespace

std::string SaveAsFilter(const ReportSaveAsRequest& request) {
    std::string filter;
    SaveAsShownKinds(request, filter);
    return filter;
}

namespace {

// Below the Save As dialog's own controls: the save-with-data box and the
// export filter's options button.
class SaveAsControls : public IZelFileDialogControls {
public:
    // Keeps references to all three, so the box, the options and the kinds must outlive the dialog
    // run.
    SaveAsControls(SaveWithDataBox& box, SaveAsFilterOptions& options, const std::vector<int>& kinds)
        : m_box(box), m_options(options), m_kinds(kinds) {}

    void SetDialog(wxWindow* pDialog) override { m_pDialog = pDialog; }
    void AddControls(wxFileDialogCustomize& customizer) override {
        m_pCheck = customizer.AddCheckBox(wxString::FromUTF8(ZelGetString(IDS_SAVE_WITH_DATA)));
        m_pCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) { m_box.SetTicked(event.IsChecked()); });
        m_pOptions = customizer.AddButton(wxString::FromUTF8(ZelGetString(IDS_SAVE_AS_FILTER_OPTIONS)));
        m_pOptions->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_options.Run(m_pDialog); });
        // Sets the new controls to the state the box and options already have.
        Show();
    }
    void TypeChanged(int nFilterIndex) override {
        // The index counts shown types, not the request's kinds. One out of range leaves the box's
        // kind as it is, but the options are still told.
        if (nFilterIndex >= 0 && nFilterIndex < static_cast<int>(m_kinds.size()))
            m_box.SetKind(m_kinds[static_cast<size_t>(nFilterIndex)]);
        m_options.TypeChanged(nFilterIndex);
        Show();
    }
    // The box keeps its state as the user changes it.
    void TakeValues() override {}

private:
    // The null tests let a type change arrive before the controls have been added; AddControls
    // calls this again once they exist.
    void Show() {
        if (m_pCheck != nullptr) {
            m_pCheck->SetValue(m_box.IsTicked());
            m_pCheck->Enable(m_box.IsEnabled());
        }
        if (m_pOptions != nullptr) m_pOptions->Enable(m_options.IsEnabled());
    }

    SaveWithDataBox& m_box;
    SaveAsFilterOptions& m_options;
    const std::vector<int>& m_kinds;
    wxWindow* m_pDialog = nullptr;
    wxFileDialogCheckBox* m_pCheck = nullptr;
    wxFileDialogButton* m_pOptions = nullptr;
};

bool IsCatalogOpen() {
    CZelApp* pApp = GetZelApplication();
    return pApp != nullptr && pApp->Session().IsCatalogOpen();
}

}  // namespace

// Runs the dialog until a name is settled, then fills the answer. On a false return neither
// rAnswer nor rLastFolder has been changed.
bool AskSaveAsPath(wxWindow* pParent, IWxModalRunner& runner, const ReportSaveAsRequest& request,
                   std::string& rLastFolder, ReportSaveAsAnswer& rAnswer) {
    const std::string proposed = request.proposedName.GetString();
    ZelFileDialogRequest dialog;
    dialog.bOpen = false;
    dialog.bOverwritePrompt = true;
    dialog.title = ZelGetString(IDS_SAVE_AS_TITLE);
    const std::vector<std::size_t> shown = SaveAsShownKinds(request, dialog.filter);
    std::vector<int> shownKinds;
    for (std::size_t nIndex : shown) shownKinds.push_back(request.kinds[nIndex]);
    dialog.folder = rLastFolder.empty() ? FolderOf(proposed) : rLastFolder;
    // Keeps what follows the last slash, or the whole text if there is none: "/work/sales"
    // proposes "sales".
    dialog.fileName = proposed.substr(proposed.find_last_of('/') == std::string::npos ? 0 : proposed.find_last_of('/') + 1);
    SaveWithDataBox box(request.bWithData != FALSE, request.bDataChoiceImposed != FALSE, IsCatalogOpen());
    // The first shown type is the one the dialog starts with, so the box begins with that kind.
    if (!shownKinds.empty()) box.SetKind(shownKinds.front());
    std::vector<std::string> optionLibraries;
    for (std::size_t nIndex : shown) {
        const ReportExportFilterType* pFilter = ExportFilterAt(request, nIndex);
        // Types without options still add an empty entry, which keeps this list in step with the
        // dialog's type index.
        optionLibraries.push_back(pFilter != nullptr && pFilter->bHasOptions ? pFilter->library.GetString() : "");
    }
    SaveAsFilterOptions options(std::move(optionLibraries));
    SaveAsControls controls(box, options, shownKinds);
    dialog.pControls = &controls;
    // The extensions of the types offered: a name typed with another type's
    // extension than the one chosen is given the chosen type's.
    std::vector<std::string> offeredExtensions;
    for (std::size_t n = 0; n < shown.size(); ++n) offeredExtensions.push_back(TypeExtension(dialog.filter, static_cast<int>(n)));
    ZelFileDialogAnswer answer;
    std::string path;
    // Goes round again only when the user declines to replace a file; a cancelled dialog leaves
    // the function.
    for (;;) {
        if (!ZelRunFileDialog(pParent, dialog, runner, "save-as", answer)) return false;
        // Guards the lookup in shown below, and also covers a request for which no type could be
        // shown.
        if (answer.nFilterIndex < 0 || answer.nFilterIndex >= static_cast<int>(shown.size())) return false;
        // The completed name can differ from the one the chooser returned, and so can name a file
        // it never asked about.
        path = NameWithTypeExtension(answer.path, TypeExtension(dialog.filter, answer.nFilterIndex), offeredExtensions);
        // The chooser asked about the name as typed; a file of the name
        // completed is asked about here.
        std::error_code ec;
        if (path == answer.path || !std::filesystem::exists(path, ec) ||
            ZelMessageBoxById(IDS_SAVE_AS_REPLACE, MB_YESNO | MB_ICONEXCLAMATION, path.c_str()) == IDYES)
            break;
        // The next round opens on the declined name and the same type, so the user only has to
        // change the name.
        dialog.folder = FolderOf(path);
        dialog.fileName = path.substr(path.find_last_of('/') + 1);
        dialog.nFilterIndex = answer.nFilterIndex;
    }
    // Turns the dialog's type index back into an index of the request's kinds, which can be higher
    // where kinds were left out.
    const std::size_t nChosen = shown[static_cast<std::size_t>(answer.nFilterIndex)];
    rAnswer.nKind = request.kinds[nChosen];
    if (const ReportExportFilterType* pFilter = ExportFilterAt(request, nChosen)) {
        rAnswer.filterLibrary = pFilter->library;
        // The options chosen live in the library the button loaded.
        options.TypeChanged(answer.nFilterIndex);
        rAnswer.filterModule = options.LoadedLibrary();
    }
    rAnswer.path = path.c_str();
    // The kind is set from the final answer before the result is read, so bWithData does not
    // depend on a type change having been reported.
    box.SetKind(rAnswer.nKind);
    rAnswer.bWithData = box.Result() ? TRUE : FALSE;
    rLastFolder = FolderOf(rAnswer.path.GetString());
    return true;
}

// Starts in the preferred catalog directory each time; rPath is changed only when a file was
// chosen.
bool AskCatalogPath(wxWindow* pParent, IWxModalRunner& runner, std::string& rPath) {
    ZelFileDialogRequest request;
    request.bOpen = true;
    request.title = ZelGetString(IDS_CATALOG_OPEN_TITLE);
    request.filter = ZelGetString(IDS_FILTER_CATALOGS);
    request.folder = PrefGetCatalogDirectory().GetString();
    ZelFileDialogAnswer answer;
    if (!ZelRunFileDialog(pParent, request, runner, "open-catalog", answer)) return false;
    rPath = answer.path;
    return true;
}
