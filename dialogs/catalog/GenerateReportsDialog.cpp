/*
 * Shows a modal dialog over the catalog's metadata tree and hands the selected entries to a
 * generation run that writes into the current output folder. The folder is held in m_folder: it is
 * read from the preferences when the dialog is built, replaced by the folder picker, used by each
 * run and written back on closing. Generate follows the tree's selection, while the Cancel button
 * and the window's close box share one handler, so both store the folder.
 */
#include "GenerateReportsDialog.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <filesystem>
#include <vector>

#include "WxModal.h"
#include "ZelPreferences.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtMeta.h"
#include "controls/FolderPicker.h"
#include "controls/HierListBox.h"
#include "controls/model/MetaListModels.h"
#include "dialogs/catalog/model/ReportGeneration.h"

namespace {

wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }

class GenerateReportsDialog : public wxDialog {
public:
    GenerateReportsDialog(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog, catdlg::IReportGenerationHost& host)
        : wxDialog(pParent, wxID_ANY, Text(IDS_GENERATE_TITLE), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_runner(runner), m_host(host), m_folder(GenerateReportsStartFolder()) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        // Holds the catalog by reference and tests it at each call, so the model gets null rather
        // than a root while the catalog is closed. The catalog must outlive the dialog.
        auto root = [&catalog]() -> AtRoot* { return catalog.IsOpen() ? catalog.GetRoot<AtRoot>() : nullptr; };
        m_pList = new HierListBox(this, kGenerateListId, std::make_unique<AtMetaListModel>(true, true, root),
                                  HierListImageStrip(), wxDefaultPosition, wxSize(320, 260));
        pSizer->Add(m_pList, 1, wxEXPAND | wxALL, 8);
        m_pFolderLine = new wxStaticText(this, kGenerateFolderLineId, wxEmptyString);
        pSizer->Add(m_pFolderLine, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
        auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
        m_pGenerate = new wxButton(this, kGenerateButtonId, Text(IDS_GENERATE_BUTTON));
        pButtons->Add(m_pGenerate, 0, wxRIGHT, 8);
        pButtons->Add(new wxButton(this, kGenerateBrowseId, Text(IDS_GENERATE_BROWSE)), 0, wxRIGHT, 8);
        m_pClose = new wxButton(this, wxID_CANCEL);
        pButtons->Add(m_pClose);
        pSizer->Add(pButtons, 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizerAndFit(pSizer);
        m_pList->Rebuild();
        ShowFolder();
        // No selection event has arrived yet, so the button starts disabled; from here on the
        // list's event decides.
        m_pGenerate->Enable(false);
        m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { m_pGenerate->Enable(!Selected().empty()); });
        m_pGenerate->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnGenerate(); });
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, kGenerateBrowseId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClose(); }, wxID_CANCEL);
        // The event is not skipped, so the toolkit's own close handling does not run as well and
        // OnClose alone ends the dialog.
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnClose(); });
        CentreOnParent();
    }

private:
    AtMetaListModel& Model() { return m_pList->ModelAs<AtMetaListModel>(); }
    // Builds a new list at each call, so both the button state and the run see the selection as it
    // is at that moment.
    std::vector<catdlg::MetaEntry> Selected() {
        std::vector<catdlg::MetaEntry> entries;
        for (int n : Model().GetSelectedIndices())
            entries.push_back({Model().GetItemKind(n), Model().GetEntry(n)->indent, Model().GetItemMeta(n)});
        return entries;
    }
    void ShowFolder() {
        CString line;
        AfxFormatString1(line, IDS_GENERATE_FOLDER_LINE, m_folder.c_str());
        m_pFolderLine->SetLabel(wxString::FromUTF8(line.GetString()));
    }
    void OnGenerate() {
        const std::vector<catdlg::MetaEntry> selected = Selected();
        if (selected.empty()) return;
        // Declared outside the block because the count is needed after it: the wait cursor and the
        // run both end with the block, before the button is relabelled.
        int nDone = 0;
        {
            wxBusyCursor wait;
            catdlg::ReportGenerationRun run(m_host, m_folder);
            nDone = run.Generate(catdlg::CollectGenerationItems(selected));
        }
        // After the first completion message Cancel has nothing to take
        // back: it closes.
        if (nDone > 0 && !m_bClosing) {
            m_pClose->SetLabel(Text(IDS_GENERATE_CLOSE));
            m_bClosing = true;
        }
    }
    // A cancelled picker leaves the folder and its line as they were. A chosen folder applies to
    // the next run at once, but reaches the preferences only in OnClose.
    void OnBrowse() {
        CBrowseFolderDialog browse(this, m_folder.c_str(), ZelGetString(IDS_GENERATE_FOLDER_TITLE), m_runner);
        if (browse.DoModal() != IDOK) return;
        m_folder = browse.GetPath();
        ShowFolder();
    }
    void OnClose() {
        // Kept even when nothing was generated.
        PrefWriteNumbered(IDS_SECTION_DIRECTORIES, IDS_GENERATE_INI_FOLDER, m_folder.c_str());
        // EndModal is valid only inside a modal loop; otherwise just the return code is set and
        // the window stays as it is.
        if (IsModal()) EndModal(wxID_CANCEL);
        else SetReturnCode(wxID_CANCEL);
    }

    IWxModalRunner& m_runner;
    catdlg::IReportGenerationHost& m_host;
    std::string m_folder;
    HierListBox* m_pList = nullptr;
    wxStaticText* m_pFolderLine = nullptr;
    wxButton* m_pGenerate = nullptr;
    wxButton* m_pClose = nullptr;
    bool m_bClosing = false;
};

}  // namespace

std::string GenerateReportsStartFolder() {
    const CString stored = PrefReadNumbered(IDS_SECTION_DIRECTORIES, IDS_GENERATE_INI_FOLDER, "");
    // With the error code, is_directory answers false instead of throwing when the stored path
    // can't be examined, and the default folder is taken.
    std::error_code ec;
    if (!stored.IsEmpty() && std::filesystem::is_directory(stored.GetString(), ec)) return stored.GetString();
    return PrefGetReportDirectory().GetString();
}

void RunGenerateReports(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog, catdlg::IReportGenerationHost& host) {
    GenerateReportsDialog dialog(pParent, runner, catalog, host);
    runner.Run(dialog, "generate-reports");
}
