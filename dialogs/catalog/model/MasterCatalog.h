// The master catalog dialog without a window: a distributed catalog whose
// master cannot be used shows the master's path, lets the user pick another
// master file and says whether the catalog updates itself from its master.
// A file that cannot be opened as a catalog, or that is not distributed,
// never becomes the master; a master that is not this catalog's is taken
// only when the user confirms it, and a refused one puts the previous path
// back into the administration.
#pragma once

#include <string>

#include "wintypes.h"

class AtCatalogAdmin;

namespace catdlg {

// What the stored master is, as AtCatalogAdmin::CheckMasterCatalog answers.
enum MasterCatalogMode : int {
    kMasterMissing = 0,  // no usable master at the stored path
    kMasterForeign = 1,  // a catalog that is not this catalog's master
};

// What a chosen file is.
enum class MasterCandidate { Distributed, CannotOpen, NotDistributed };

class IMasterCatalogUi {
public:
    virtual ~IMasterCatalogUi() = default;
    // The file dialog of catalog files; false when cancelled.
    virtual bool ChooseFile(std::string& rPath) = 0;
    virtual MasterCandidate ProbeCatalog(const std::string& path) = 0;
    // The administration's check of its stored master (0, 1 or 2).
    virtual int CheckMaster(AtCatalogAdmin& admin) = 0;
    // "Use it as the master all the same?"; true for Yes.
    virtual bool ConfirmMaster(const std::string& path) = 0;
    virtual void Message(UINT nTextId, const std::string& insert) = 0;
};

class MasterCatalogModel {
public:
    MasterCatalogModel(AtCatalogAdmin& admin, int nMode, IMasterCatalogUi& ui);

    // Before the window shows: for a foreign master the user may confirm
    // it at once, which ends the dialog with OK (true) unseen.
    bool Start();
    // The explanation and the window title by text id (0: the dialog's own).
    UINT ExplanationText() const;
    UINT TitleText() const;
    const std::string& MasterPath() const { return m_path; }
    // A catalog that does not update itself shows no automatic-update box.
    bool ShowsAutomaticUpdate() const { return m_bShowsAutomatic; }

    // The file dialog, again until the user cancels or a master is taken;
    // true when one was (the dialog's OK runs then).
    bool Browse();
    // OK with the automatic-update box's state.
    void Ok(bool bAutomaticChecked);

    bool GetAutomaticUpdate() const { return m_bAutomatic; }
    bool IsMasterChanged() const { return m_bChanged; }

private:
    AtCatalogAdmin& m_admin;
    int m_nMode;
    IMasterCatalogUi& m_ui;
    std::string m_path;
    bool m_bShowsAutomatic;
    bool m_bAutomatic;
    bool m_bChanged = false;
};

}  // namespace catdlg
