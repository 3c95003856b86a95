/*
 * Holds the decisions of the master dialog, while questions and file probes go through the UI
 * interface. Start can settle the matter at once by taking the stored foreign master; otherwise
 * Browse may replace the path and Ok takes the state of the box. Browse writes the new path into
 * the administration itself, whereas Ok changes only the model's own flag.
 */
#include "MasterCatalog.h"

#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"

namespace catdlg {

MasterCatalogModel::MasterCatalogModel(AtCatalogAdmin& admin, int nMode, IMasterCatalogUi& ui)
    : m_admin(admin), m_nMode(nMode), m_ui(ui), m_path(admin.GetMasterCatalogPath().GetString()),
      m_bShowsAutomatic(admin.IsAutomaticUpdate() != FALSE), m_bAutomatic(admin.IsAutomaticUpdate() != FALSE) {}

bool MasterCatalogModel::Start() {
    if (m_nMode != kMasterForeign || !m_ui.ConfirmMaster(m_path)) return false;
    m_bChanged = true;
    return true;
}

UINT MasterCatalogModel::ExplanationText() const {
    switch (m_nMode) {
        case kMasterMissing: return IDS_MASTER_CATALOG_MISSING;
        case kMasterForeign: return IDS_MASTER_CATALOG_FOREIGN;
        default: return 0;
    }
}

UINT MasterCatalogModel::TitleText() const { return m_nMode == kMasterForeign ? IDS_MASTER_CATALOG_FOREIGN_TITLE : 0; }

bool MasterCatalogModel::Browse() {
    for (;;) {
        std::string path;
        if (!m_ui.ChooseFile(path)) return false;
        switch (m_ui.ProbeCatalog(path)) {
            case MasterCandidate::CannotOpen: m_ui.Message(IDS_CATALOG_CANNOT_OPEN, path); continue;
            case MasterCandidate::NotDistributed: m_ui.Message(IDS_MASTER_CATALOG_NOT_DISTRIBUTED, path); continue;
            case MasterCandidate::Distributed: break;
        }
        // CheckMaster judges the master stored in the administration, so the candidate must be
        // stored before it can be checked. The saved path undoes this when the user refuses.
        const CString previous = m_admin.GetMasterCatalogPath();
        m_admin.SetMasterCatalogPath(path.c_str());
        if (m_ui.CheckMaster(m_admin) == kMasterForeign && !m_ui.ConfirmMaster(path)) {
            m_admin.SetMasterCatalogPath(previous);
            continue;
        }
        m_path = path;
        m_bChanged = true;
        return true;
    }
}

// When the box is not shown the result stays false, whatever the argument says.
void MasterCatalogModel::Ok(bool bAutomaticChecked) { m_bAutomatic = m_bShowsAutomatic && bAutomaticChecked; }

}  // namespace catdlg
