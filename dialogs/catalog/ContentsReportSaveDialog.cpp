/*
 * Asks for the file of a contents report and for the sections it is to hold. CcrSaveDialogScope
 * installs the dialog for its own lifetime. AskForFile then runs the program's file dialog with an
 * Options button, whose handler opens RunCcrOptions over the same options object the caller passed
 * in. The chosen name gets the text's extension where needed and goes back through rPath.
 */
#include "ContentsReportSaveDialog.h"

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filedlgcustomize.h>
#include <wx/sizer.h>

#include <filesystem>

#include <strings.h>

#include "WxFileDialog.h"
#include "WxModal.h"
#include "ZelPreferences.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"

namespace fs = std::filesystem;

namespace {

wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }

// The Options button below the save dialog's own controls; it may be used
// any number of times before a file is chosen.
class CcrOptionsButton : public IZelFileDialogControls {
public:
    CcrOptionsButton(IWxModalRunner& runner, CcrOptions& options) : m_runner(runner), m_options(options) {}
    void SetDialog(wxWindow* pDialog) override { m_pDialog = pDialog; }
    void AddControls(wxFileDialogCustomize& customizer) override {
        wxFileDialogButton* pButton = customizer.AddButton(Text(IDS_CCR_OPTIONS_BUTTON));
        // The parent is read at the click, not when the button is added, so SetDialog may run
        // before or after AddControls. The handler keeps this object's address, so the object must
        // outlive the file dialog's run.
        pButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunCcrOptions(m_pDialog, m_runner, m_options); });
    }
    void TypeChanged(int) override {}
    // Nothing to collect here: RunCcrOptions has already written the options when its OK was
    // pressed.
    void TakeValues() override {}

private:
    IWxModalRunner& m_runner;
    CcrOptions& m_options;
    wxWindow* m_pDialog = nullptr;
};

}  // namespace

bool RunCcrOptions(wxWindow* pParent, IWxModalRunner& runner, CcrOptions& options) {
    wxDialog dialog(pParent, wxID_ANY, Text(IDS_CCR_OPTIONS_TITLE));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    struct Box {
        int nId;
        UINT nText;
        BOOL* pValue;
    };
    // Each row ties a check box to the field it edits; checks is filled in the same order, so
    // index i means the same option in both.
    const Box boxes[] = {{kCcrOptionsJoinsId, IDS_CCR_OPTIONS_JOINS, &options.bJoins},
                         {kCcrOptionsTablesId, IDS_CCR_OPTIONS_TABLES, &options.bTables},
                         {kCcrOptionsFoldersId, IDS_CCR_OPTIONS_FOLDERS, &options.bFolders},
                         {kCcrOptionsUserClassesId, IDS_CCR_OPTIONS_USER_CLASSES, &options.bUserClasses}};
    std::vector<wxCheckBox*> checks;
    for (const Box& box : boxes) {
        auto* pCheck = new wxCheckBox(&dialog, box.nId, Text(box.nText));
        pCheck->SetValue(*box.pValue != FALSE);
        pSizer->Add(pCheck, 0, wxLEFT | wxRIGHT | wxTOP, 8);
        checks.push_back(pCheck);
    }
    pSizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
    dialog.SetSizerAndFit(pSizer);
    dialog.CentreOnParent();
    if (runner.Run(dialog, "contents-report-options") != wxID_OK) return false;
    for (size_t i = 0; i < checks.size(); ++i) *boxes[i].pValue = checks[i]->GetValue() ? TRUE : FALSE;
    return true;
}

BOOL WxCcrSaveDialog::AskForFile(const CatalogContentsReport& report, CString& rPath, CcrOptions& rOptions) {
    ZelFileDialogRequest request;
    request.bOpen = false;
    request.filter = ZelGetString(IDS_FILTER_CONTENTS_REPORTS);
    request.folder = PrefGetReportDirectory().GetString();
    // Proposes the catalog's own name without folder and extension: /data/sales.cat gives sales.
    // With no catalog the name is left unset.
    if (const CatFile* pCatalog = report.GetCatalog())
        request.fileName = fs::path(pCatalog->GetPathName().GetString()).stem().string();
    // A new file is what the dialog is for: it must not have to exist.
    request.bMustExist = false;
    request.bOverwritePrompt = true;
    CcrOptionsButton options(m_runner, rOptions);
    request.pControls = &options;
    ZelFileDialogAnswer answer;
    if (!ZelRunFileDialog(m_parent != nullptr ? m_parent() : nullptr, request, m_runner, "contents-report-save",
                          answer) ||
        answer.path.empty())
        return FALSE;
    fs::path path(answer.path);
    // A report's or a template's name is never given to the text: it takes
    // the text's extension after it, as a name without one does.
    const std::string extension = path.has_extension() ? path.extension().string().substr(1) : std::string();
    // The comparison ignores case and works without the dot, which substr(1) removed above. An
    // extension that matches neither stays as typed.
    const bool bReportName = !extension.empty() && (strcasecmp(extension.c_str(), ZelGetString(IDS_REPORT_EXTENSION)) == 0 ||
                                                    strcasecmp(extension.c_str(), ZelGetString(IDS_TEMPLATE_EXTENSION)) == 0);
    if (extension.empty() || bReportName) path += std::string(".") + ZelGetString(IDS_CONTENTS_REPORT_EXTENSION);
    rPath = path.string().c_str();
    return TRUE;
}

CcrSaveDialogScope::CcrSaveDialogScope(IWxModalRunner& runner, wxWindow* (*parent)()) : m_dialog(runner, parent) {
    m_pPrevious = SetCcrSaveDialog(&m_dialog);
}

// Runs before m_dialog is destroyed, so the registration does not outlast the dialog it points to.
// Nested scopes must end in reverse order, or an inner scope's dialog would be put back after its
// end.
CcrSaveDialogScope::~CcrSaveDialogScope() { SetCcrSaveDialog(m_pPrevious); }
