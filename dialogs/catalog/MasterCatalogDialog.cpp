/*
 * Lets the user point a distributed catalog at a usable master. RunMasterCatalog builds a model
 * over the administration and calls its Start first; the dialog is made and run only when Start
 * returns false. Browse and OK both act on that model, which reaches the user and the candidate
 * file through the IMasterCatalogUi it was given. The answer is read from the model after the
 * dialog has ended with OK, so the model must outlive the dialog.
 */
#include "MasterCatalogDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <string>

#include "PrefAccessors.h"
#include "WxFileDialog.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "dialogs/catalog/model/MasterCatalog.h"

namespace {

using namespace catdlg;

// Program strings are converted explicitly as UTF-8, because wxString's plain char constructor
// would read them in the locale's encoding.
wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }

// The program's answers: the toolkit's file dialog starting in the folder of
// the last catalog, the file opened read-only, message boxes.
class WxMasterCatalogUi : public IMasterCatalogUi {
public:
    WxMasterCatalogUi(IWxModalRunner& runner, wxWindow* pParent) : m_runner(runner), m_pParent(pParent) {}

    // rPath is written only when a file was chosen; after a cancel it keeps its old value.
    bool ChooseFile(std::string& rPath) override {
        ZelFileDialogRequest request;
        request.bOpen = true;
        request.title = ZelGetString(IDS_MASTER_CATALOG_CHOOSE);
        request.filter = ZelGetString(IDS_FILTER_CATALOGS);
        // A last catalog of /data/sales.cat gives the folder /data; an empty preference gives an
        // empty folder.
        request.folder = std::filesystem::path(PrefGetLastCatalog().GetString()).parent_path().string();
        request.bMustExist = true;
        ZelFileDialogAnswer answer;
        if (!ZelRunFileDialog(m_pParent, request, m_runner, "master-catalog-file", answer)) return false;
        rPath = answer.path;
        return true;
    }
    // The file is opened in a CatFile of its own, so the probe does not touch the catalog being
    // worked on. A file that opens but has no administration counts as NotDistributed.
    MasterCandidate ProbeCatalog(const std::string& path) override {
        CatFile candidate;
        if (candidate.Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE) != CATFILE_OPEN_OK)
            return MasterCandidate::CannotOpen;
        auto* pAdmin = candidate.GetCatalogAdmin<AtCatalogAdmin>();
        // Taken before Close, because pAdmin comes from the candidate and must not be used once
        // that is closed.
        const bool bDistributed = pAdmin != nullptr && pAdmin->IsDistributed();
        candidate.Close();
        return bDistributed ? MasterCandidate::Distributed : MasterCandidate::NotDistributed;
    }
    int CheckMaster(AtCatalogAdmin& admin) override { return admin.CheckMasterCatalog(); }
    bool ConfirmMaster(const std::string& path) override {
        return ZelMessageBoxById(IDS_MASTER_CATALOG_CONFIRM, MB_YESNO | MB_ICONQUESTION, path.c_str()) == IDYES;
    }
    void Message(UINT nTextId, const std::string& insert) override {
        ZelMessageBoxById(nTextId, MB_OK | MB_ICONEXCLAMATION, insert.c_str(), "");
    }

private:
    IWxModalRunner& m_runner;
    wxWindow* m_pParent;
};

class MasterCatalogDialog : public wxDialog {
public:
    MasterCatalogDialog(wxWindow* pParent, MasterCatalogModel& model)
        : wxDialog(pParent, wxID_ANY, Text(model.TitleText() != 0 ? model.TitleText() : IDS_MASTER_CATALOG_TITLE)),
          m_model(model) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        // A text id of 0 means the model has no text: the title then falls back to the general
        // one, and the explanation is left out.
        if (model.ExplanationText() != 0) {
            auto* pText = new wxStaticText(this, kMasterTextId, Text(model.ExplanationText()));
            // Wrapped before SetSizerAndFit, so that the dialog is measured with the wrapped
            // height.
            pText->Wrap(360);
            pSizer->Add(pText, 0, wxALL, 8);
        }
        pSizer->Add(new wxStaticText(this, wxID_ANY, Text(IDS_MASTER_CATALOG_PATH)), 0, wxLEFT | wxRIGHT, 8);
        auto* pRow = new wxBoxSizer(wxHORIZONTAL);
        m_pPath = new wxTextCtrl(this, kMasterPathId, wxString::FromUTF8(model.MasterPath()), wxDefaultPosition,
                                 wxSize(300, -1), wxTE_READONLY);
        m_pPath->SelectAll();
        pRow->Add(m_pPath, 1, wxRIGHT, 8);
        pRow->Add(new wxButton(this, kMasterBrowseId, Text(IDS_MASTER_CATALOG_BROWSE)));
        pSizer->Add(pRow, 0, wxEXPAND | wxALL, 8);
        m_pAutomatic = new wxCheckBox(this, kMasterAutomaticId, Text(IDS_MASTER_CATALOG_AUTOMATIC));
        // One answer of the model sets the tick, the visibility and the enabling together. A
        // hidden box is therefore unticked, and OnOk passes false for it.
        m_pAutomatic->SetValue(model.ShowsAutomaticUpdate());
        m_pAutomatic->Show(model.ShowsAutomaticUpdate());
        m_pAutomatic->Enable(model.ShowsAutomaticUpdate());
        pSizer->Add(m_pAutomatic, 0, wxLEFT | wxRIGHT, 8);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizerAndFit(pSizer);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // A master taken ends the dialog as its OK does; a cancelled
            // file dialog leaves it open.
            if (!m_model.Browse()) return;
            m_pPath->ChangeValue(wxString::FromUTF8(m_model.MasterPath()));
            OnOk();
        }, kMasterBrowseId);
        CentreOnParent();
    }

private:
    // The model gets the box's value before the dialog ends. EndModal may be called only during
    // ShowModal, so otherwise the result is left in the return code.
    void OnOk() {
        m_model.Ok(m_pAutomatic->GetValue());
        if (IsModal()) EndModal(wxID_OK);
        else SetReturnCode(wxID_OK);
    }

    MasterCatalogModel& m_model;
    wxTextCtrl* m_pPath = nullptr;
    wxCheckBox* m_pAutomatic = nullptr;
};

}  // namespace

MasterCatalogAnswer RunMasterCatalog(wxWindow* pParent, IWxModalRunner& runner, AtCatalogAdmin& admin, int nMode,
                                     IMasterCatalogUi* pUi) {
    WxMasterCatalogUi programUi(runner, pParent);
    // programUi is always constructed but used only for a null pUi. It is declared before the
    // model, which keeps it alive as long as the model may call it.
    IMasterCatalogUi& ui = pUi != nullptr ? *pUi : programUi;
    MasterCatalogModel model(admin, nMode, ui);
    MasterCatalogAnswer answer;
    // When Start returns true no dialog appears, and the answer is filled as after an OK.
    if (!model.Start()) {
        MasterCatalogDialog dialog(pParent, model);
        // Any result but OK returns the answer with its defaults, all three flags false.
        if (runner.Run(dialog, "master-catalog") != wxID_OK) return answer;
    }
    answer.ok = true;
    answer.automaticUpdate = model.GetAutomaticUpdate();
    answer.masterChanged = model.IsMasterChanged();
    return answer;
}
