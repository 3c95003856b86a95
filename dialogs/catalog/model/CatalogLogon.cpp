#include "CatalogLogon.h"

#include <algorithm>
#include <filesystem>

#include "CString.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/logon/CatalogLogonInfo.h"

namespace catdlg {

namespace {

// The database layer asks whether to go on with the logon.
constexpr int kAttachAsksToConfirm = -130;
// Codes the logon record has told the user about itself.
constexpr int kLogonRefusedByDatabase = -93;
constexpr int kNoSuchDatabase = -18;

// Copies what was typed from one record into another of the same class.
void CopyValues(const CatalogLogonInfo& from, CatalogLogonInfo& to) {
    if (from.IsGrantedBySecurity())
        to.GrantUserClassBySecurity(from.GetUserClassName());
    else
        to.Reset(from.GetUserClassName());
    to.SetValues(nullptr, from.GetUserClassPassword(), from.GetDatabaseUserId(), from.GetDatabasePassword());
}

}  // namespace

CatalogLogonModel::CatalogLogonModel(CatalogLogonInfo& record, const CatalogLogonSetup& setup)
    : m_record(record),
      m_pWork(std::make_unique<CatalogLogonInfo>(record.GetCatalogAdmin(), record.GetDatabase())),
      m_setup(setup) {
    CopyValues(record, *m_pWork);
}

CatalogLogonModel::~CatalogLogonModel() = default;

bool CatalogLogonModel::IsCreatorClass(const std::string& name) const {
    const AtCatalogAdmin* pAdmin = m_pWork->GetCatalogAdmin();
    const AtUserProfile* pCreator = pAdmin != nullptr ? pAdmin->GetCreatorProfile() : nullptr;
    return pCreator != nullptr && pCreator->GetName() == name.c_str();
}

bool CatalogLogonModel::Start(ICatalogLogonUi& ui) {
    if (m_pWork->AsksDatabaseUser() && m_pWork->UsesOwnDatabaseLogon() && !ui.ConfirmDatabaseDefinition()) return false;
    const int nMode = m_setup.mode;
    const bool bForcedConnect = nMode == kLogonTables || nMode == kLogonTablesActiveClass;
    m_bConnect = bForcedConnect || m_setup.connectPreference;
    m_bAlwaysShow = !m_setup.logonSkipped;

    m_classes.clear();
    if (const CObList* pProfiles = m_pWork->GetUserProfileList()) {
        for (POSITION pos = pProfiles->GetHeadPosition(); pos != nullptr;) {
            const std::string name = static_cast<const AtUserProfile*>(pProfiles->GetNext(pos))->GetName().GetString();
            if (m_setup.distributed && nMode == kLogonTables && !IsCreatorClass(name)) continue;
            m_classes.push_back(name);
        }
    }
    if (nMode != kLogonTablesActiveClass && m_pWork->GetUserClassName().IsEmpty()) {
        const bool bRecentListed =
            std::find(m_classes.begin(), m_classes.end(), m_setup.recentClass) != m_classes.end();
        if (bRecentListed)
            m_pWork->Reset(m_setup.recentClass.c_str());
        else if (!m_classes.empty())
            m_pWork->Reset(m_classes.front().c_str());
    }
    RefreshMasterOption();
    return true;
}

bool CatalogLogonModel::OkAtStart() const {
    return m_setup.mode == kLogonTablesActiveClass && !m_pWork->NeedsPrompt(TRUE, TRUE);
}

std::string CatalogLogonModel::ClassName() const { return m_pWork->GetUserClassName().GetString(); }

void CatalogLogonModel::SelectClass(const std::string& name) {
    if (!ClassEnabled()) return;
    m_pWork->Reset(name.c_str());
    RefreshMasterOption();
}

void CatalogLogonModel::TypeClassPassword(const std::string& text) {
    if (ClassPasswordEnabled()) m_pWork->SetUserClassPassword(text.c_str());
}

void CatalogLogonModel::TypeDatabaseUserId(const std::string& text) { m_pWork->SetDatabaseUserId(text.c_str()); }

void CatalogLogonModel::TypeDatabasePassword(const std::string& text) {
    m_pWork->SetDatabasePassword(text.c_str());
}

std::string CatalogLogonModel::DatabaseUserId() const { return m_pWork->GetDatabaseUserId().GetString(); }

void CatalogLogonModel::SetMasterOption(bool bOn) {
    if (MasterOptionEnabled()) m_bMaster = bOn;
}

bool CatalogLogonModel::ClassEnabled() const {
    return m_setup.mode != kLogonTablesActiveClass && m_pWork->AsksUserClass() && m_classes.size() > 1;
}

bool CatalogLogonModel::ClassPasswordEnabled() const {
    return m_setup.mode != kLogonTablesActiveClass && m_pWork->AsksPassword();
}

bool CatalogLogonModel::DatabaseUserIdEnabled() const {
    return m_bConnect && m_pWork->AsksDatabaseUser() && m_pWork->UsesOwnDatabaseLogon();
}

bool CatalogLogonModel::DatabasePasswordEnabled() const {
    return m_bConnect && m_pWork->AsksDatabasePassword() && m_pWork->UsesOwnDatabaseLogon();
}

bool CatalogLogonModel::OkEnabled() const { return !m_pWork->NeedsPrompt(m_bConnect, FALSE); }

bool CatalogLogonModel::IsConnectEnabled() const {
    return m_setup.mode == kLogonAtOpen || m_setup.mode == kLogonChangeClass;
}

bool CatalogLogonModel::MasterOptionShown() const { return m_setup.distributed && IsConnectEnabled(); }

bool CatalogLogonModel::MasterOptionEnabled() const { return MasterOptionShown() && IsCreatorClass(ClassName()); }

void CatalogLogonModel::RefreshMasterOption() {
    // A class other than the creator's always works on a distributed copy.
    if (MasterOptionShown()) m_bMaster = !IsCreatorClass(ClassName());
}

bool CatalogLogonModel::UsesAlternateUserIdControl() const {
    return m_pWork->IsDbmsCodeBT() || m_pWork->IsDbmsCodeBD();
}

std::string CatalogLogonModel::Caption() const {
    CString name = std::filesystem::path(m_setup.catalogPath).filename().string().c_str();
    name.MakeUpper();
    CString caption;
    AfxFormatString1(caption, IDS_CATLOGON_TITLE, name);
    return caption.GetString();
}

LogonOkResult CatalogLogonModel::Ok(ICatalogLogonUi& ui) {
    bool bSuccess = false;
    if (m_pWork->NeedsPrompt(FALSE, TRUE)) {
        ui.Message(IDS_CATLOGON_REFUSED, MB_ICONEXCLAMATION, "");
    } else {
        bSuccess = true;
        if (m_bConnect) {
            const AtCatalogAdmin* pAdmin = m_pWork->GetCatalogAdmin();
            const AtUserProfile* pProfile = pAdmin != nullptr ? pAdmin->FindUserProfile(m_pWork->GetUserClassName()) : nullptr;
            const BOOL bKeep = pProfile == nullptr || !pProfile->GetClientServer().GetMinimizeConnectTime();
            int nCode = 0;
            if (!m_pWork->AttachDatabase(&nCode, nullptr, bKeep)) {
                if (nCode == LOGON_PART_MISSING) {
                    ui.Message(IDS_CATLOGON_REFUSED, MB_ICONEXCLAMATION, "");
                    bSuccess = false;
                } else if (nCode == kAttachAsksToConfirm) {
                    bSuccess = ui.ConfirmAttach();
                } else {
                    // Every failure is told: the record itself tells only
                    // of a refused logon and a missing database.
                    if (nCode != kLogonRefusedByDatabase && nCode != kNoSuchDatabase)
                        ui.Message(IDS_CATLOGON_ATTACH_FAILED, MB_ICONSTOP, std::to_string(nCode));
                    bSuccess = false;
                }
            }
        }
        // The class becomes active only once the whole logon passed, so a
        // refused connection leaves the class that was active before.
        if (bSuccess) {
            bSuccess = m_pWork->ActivateUserClass() != FALSE;
            if (bSuccess)
                ui.ClassActivated();
            else
                ui.Message(IDS_CATLOGON_REFUSED, MB_ICONEXCLAMATION, "");
        }
    }
    ++m_nAttempts;
    ui.SetShowAtEveryOpen(m_bAlwaysShow);
    if (bSuccess) {
        CopyValues(*m_pWork, m_record);
        ui.RecordRecentCatalog(m_setup.catalogPath, ClassName());
        return LogonOkResult::Accepted;
    }
    return m_nAttempts >= kCatalogLogonAttempts ? LogonOkResult::Cancelled : LogonOkResult::TryAgain;
}

}  // namespace catdlg
