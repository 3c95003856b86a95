// Distributed catalogs: the check against the master catalog at every open,
// the update from the master, and the making of a distributed copy of the
// open catalog.
#include "CatalogSession.h"

#include <cstdio>
#include <filesystem>

#include "CatalogDocuments.h"
#include "CatalogSessionUi.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/facades/DistributedCatalog.h"
#include "services/monitor/UsageMonitor.h"

BOOL CatalogSession::CheckMasterCatalogUpdate(BOOL bForce) {
    AtCatalogAdmin* pAdmin = IsCatalogOpen() ? m_pCatalog->GetCatalogAdmin() : nullptr;
    if (pAdmin == nullptr) return FALSE;
    if (!pAdmin->HasMasterCatalog()) return TRUE;
    FeatureMonitor feature(6);  // "Catalog Distributed"
    MonitorScope scope(&feature);
    const BOOL bAuto = pAdmin->IsAutomaticUpdate();
    if (m_pCatalog->IsOpenedReadOnly()) {
        // No update is made on a read-only catalog; with automatic update
        // on, the user decides whether to use it as it is.
        if (bAuto && m_ui.Message(IDS_ASK_OPEN_WITHOUT_MASTER_UPDATE, MB_YESNO | MB_ICONQUESTION, "", "") == IDNO)
            return FALSE;
        return TRUE;
    }
    if (!bForce && !bAuto) return TRUE;
    const int nState = pAdmin->CheckMasterCatalog();
    BOOL bDoUpdate = TRUE;
    if (nState == 0 || nState == 1) {
        if (m_bAutomationClient && !m_bInteractive) return FALSE;
        const FixMasterAnswer answer = m_ui.AskFixMaster(*pAdmin, nState);
        if (!answer.ok) return FALSE;
        if (bAuto && !answer.automaticUpdate) pAdmin->SetAutomaticUpdate(FALSE);
        bDoUpdate = answer.updateNow && answer.automaticUpdate;
    }
    if (!bDoUpdate) return TRUE;
    return UpdateFromMasterCatalog(pAdmin, bForce || nState == 0 || nState == 1) == CATALOG_UPDATE_DONE;
}

int CatalogSession::UpdateFromMasterCatalog(AtCatalogAdmin*& pAdmin, BOOL bForce) {
    if (!bForce && !pAdmin->IsAutomaticUpdate()) return CATALOG_UPDATE_DONE;
    const int nResult = UpdateFromMaster(*m_pCatalog, pAdmin->GetMasterCatalogPath(), bForce);
    if (nResult == CATALOG_UPDATE_DONE) pAdmin = m_pCatalog->GetCatalogAdmin();
    if (nResult == CATALOG_UPDATE_ADMIN_NOT_MERGED) m_pCatalog->Close();
    return nResult;
}

void CatalogSession::OnCatalogUpdateFromMaster() {
    FeatureMonitor feature(3);  // "Catalog"
    MonitorScope scope(&feature);
    CheckMasterCatalogUpdate(TRUE);
}

// Makes the copy at path from the open catalog and opens it in its place.
BOOL CatalogSession::MakeCopyAt(const CString& path, const CString& description) {
    CatFile copy;
    if (!copy.Create(path)) return FALSE;
    const BOOL bCopied = CreateDistributedCopy(copy, *m_pCatalog, description);
    copy.Close();
    if (!bCopied) std::remove(path.GetString());
    m_pCatalog->Close();
    if (!bCopied) return FALSE;
    if (m_pCatalog->OpenFile(path, TRUE) != CATFILE_OPEN_OK) {
        m_ui.ShowCatalogText("");
        return FALSE;
    }
    m_ui.ShowCatalogText(std::string(description));
    return TRUE;
}

BOOL CatalogSession::CreateDistributedCatalog() {
    m_ui.Message(IDS_DISTRIBUTED_COPY_INFO, MB_ICONINFORMATION, std::string(m_pCatalog->GetPathName()), "");
    const NewCatalogAnswer answer =
        m_ui.AskNewCatalog(NEW_CATALOG_FORM_COPY, "", std::string(m_pCatalog->GetDescription()));
    if (!answer.ok) return FALSE;
    if (!MakeCopyAt(answer.path.c_str(), answer.description.c_str())) {
        m_ui.Message(IDS_DISTRIBUTED_COPY_FAILED, MB_ICONSTOP, answer.path, "");
        return FALSE;
    }
    return TRUE;
}
