/*
 * Holds the state of a catalog logon and decides what may be typed, when OK is available and when
 * the typed values pass. Start comes first: it lists the user classes, preselects one and sets the
 * check boxes, and the typing methods then write into the model's own logon record. The enabling
 * rules are worked out afresh from that record, the mode and the connect box at each call. Ok has
 * the record check itself, counts the try and tells the caller whether to go on, ask again or give
 * up.
 */
#include "CatalogLogon.h"

#include <algorithm>
#include <filesystem>

#include "CString.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/logon/CatalogLogonInfo.h"
#include "catalog/model/AtMeta.h"
#include "platform/brannoc/BrnOdbcConfig.h"

namespace catdlg {

namespace {

// Copies what was typed from one record into another of the same class.
void CopyValues(const CatalogLogonInfo& from, CatalogLogonInfo& to) {
    // A class granted by security is carried over as granted; a plain Reset would lose that state.
    // The texts follow the class because Reset is also how choosing a class makes every part asked
    // again.
    if (from.IsGrantedBySecurity())
        to.GrantUserClassBySecurity(from.GetUserClassName());
    else
        to.Reset(from.GetUserClassName());
    to.SetValues(nullptr, from.GetUserClassPassword(), from.GetDatabaseUserId(), from.GetDatabasePassword());
}

}  // namespace

CatalogLogonModel::CatalogLogonModel(const CatalogLogonInfo& record, const CatalogLogonSetup& setup)
    : m_pWork(std::make_unique<CatalogLogonInfo>(record.GetCatalogAdmin(), record.GetDatabase())),
      m_setup(setup) {
    CopyValues(record, *m_pWork);
}

CatalogLogonModel::~CatalogLogonModel() = default;

bool CatalogLogonModel::IsCreatorClass(const std::string& name) const {
    const AtCatalogAdmin* pAdmin = m_pWork->GetCatalogAdmin();
    const AtUserProfile* pCreator = pAdmin != nullptr ? pAdmin->GetCreatorProfile() : nullptr;
    return pCreator != nullptr && pCreator->GetName() == name.c_str();
}

// Returning false at the confirmation happens before the classes are listed or the boxes set, so
// the caller must not go on to show the dialog with this model.
bool CatalogLogonModel::Start(ICatalogLogonUi& ui) {
    const AtDBase* pDatabase = m_pWork->GetDatabase();
    // The confirmation is needed only where the user's own database logon would be asked for and
    // used.
    if (pDatabase != nullptr && m_pWork->AsksDatabaseUser() && m_pWork->UsesOwnDatabaseLogon() &&
        !ui.ConfirmDatabaseDefinition(pDatabase->GetCode().GetString(), pDatabase->GetPhysical().GetString()))
        return false;
    const int nMode = m_setup.mode;
    // Both tables modes connect whatever the preference says. IsConnectEnabled is false for them,
    // so SetConnect cannot switch it off later.
    const bool bForcedConnect = nMode == kLogonTables || nMode == kLogonTablesActiveClass;
    m_bConnect = bForcedConnect || m_setup.connectPreference;
    m_bAlwaysShow = !m_setup.logonSkipped;

    m_classes.clear();
    if (const CObList* pProfiles = m_pWork->GetUserProfileList()) {
        for (POSITION pos = pProfiles->GetHeadPosition(); pos != nullptr;) {
            const std::string name = static_cast<const AtUserProfile*>(pProfiles->GetNext(pos))->GetName().GetString();
            // For the tables dialog on a distributed catalog only the creator's class is offered.
            if (m_setup.distributed && nMode == kLogonTables && !IsCreatorClass(name)) continue;
            m_classes.push_back(name);
        }
    }
    // A class already in the record stays. Otherwise the recent class is taken if it is listed,
    // else the first one: with classes A and B and recent class C, A is chosen. The active-class
    // mode never gets a substitute.
    if (nMode != kLogonTablesActiveClass && m_pWork->GetUserClassName().IsEmpty()) {
        const bool bRecentListed =
            std::find(m_classes.begin(), m_classes.end(), m_setup.recentClass) != m_classes.end();
        if (bRecentListed)
            m_pWork->Reset(m_setup.recentClass.c_str());
        else if (!m_classes.empty())
            m_pWork->Reset(m_classes.front().c_str());
    }
    // Must follow the preselection, since the option's value depends on the class chosen.
    RefreshMasterOption();
    return true;
}

bool CatalogLogonModel::OkAtStart() const {
    return m_setup.mode == kLogonTablesActiveClass && !m_pWork->NeedsPrompt(TRUE, TRUE);
}

std::string CatalogLogonModel::ClassName() const { return m_pWork->GetUserClassName().GetString(); }

// Ignored where the chooser is disabled, so the fixed class of the active-class mode cannot be
// replaced from here.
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

// With one class or none there is nothing to choose, so the chooser stays disabled.
bool CatalogLogonModel::ClassEnabled() const {
    return m_setup.mode != kLogonTablesActiveClass && m_pWork->AsksUserClass() && m_classes.size() > 1;
}

bool CatalogLogonModel::ClassPasswordEnabled() const {
    return m_setup.mode != kLogonTablesActiveClass && m_pWork->AsksPassword();
}

// A database field is offered where what is typed goes to the sign-on: a
// catalog with a database, whose class takes the user's own logon, and a
// part the definition asks for (or may take: a definition whose security
// text could not be read here).
bool CatalogLogonModel::DatabaseUserIdEnabled() const {
    return m_bConnect && m_pWork->GetDatabase() != nullptr && m_pWork->OffersDatabaseUser();
}

bool CatalogLogonModel::DatabasePasswordEnabled() const {
    return m_bConnect && m_pWork->GetDatabase() != nullptr && m_pWork->UsesOwnDatabaseLogon() &&
           m_pWork->OffersDatabasePassword();
}

// Asks with FALSE where Ok asks with TRUE: the button can be enabled for values that Ok then
// refuses, such as a wrong class password.
bool CatalogLogonModel::OkEnabled() const { return !m_pWork->NeedsPrompt(m_bConnect, FALSE); }

bool CatalogLogonModel::IsConnectEnabled() const {
    return m_setup.mode == kLogonAtOpen || m_setup.mode == kLogonChangeClass;
}

bool CatalogLogonModel::MasterOptionShown() const { return m_setup.distributed && IsConnectEnabled(); }

bool CatalogLogonModel::MasterOptionEnabled() const { return MasterOptionShown() && IsCreatorClass(ClassName()); }

// Switches the option on for a class other than the creator's and off for the creator's.
// MasterOptionEnabled is false in the first case, so SetMasterOption cannot clear it there; the
// creator can still change it. Where the option is not shown, its value is left alone.
void CatalogLogonModel::RefreshMasterOption() {
    // A class other than the creator's always works on a distributed copy.
    if (MasterOptionShown()) m_bMaster = !IsCreatorClass(ClassName());
}

bool CatalogLogonModel::UsesAlternateUserIdControl() const {
    return m_pWork->IsDbmsCodeBT() || m_pWork->IsDbmsCodeBD();
}

LogonDataSource DescribeLogonDataSource(const std::string& code, const std::string& connection) {
    LogonDataSource source;
    if (code != "OD") return source;
    // A text of blanks and semicolons alone names nothing, and the label stays 0.
    const size_t first = connection.find_first_not_of(" \t;");
    if (first == std::string::npos) return source;
    // A bare name is a data source, as the sign-on reads it.
    if (connection.find('=') == std::string::npos) {
        // Trims separators at both ends: " ;SALES; " has its first and last other characters at
        // positions 2 and 6, which gives "SALES".
        const size_t last = connection.find_last_not_of(" \t;");
        source.nLabel = IDS_LOGON_DATA_SOURCE;
        source.name = connection.substr(first, last - first + 1);
        return source;
    }
    // A text naming a driver beside a data source reaches the driver, as the
    // driver check before the logon reads it too.
    if (std::string driver = BrnOdbcAttribute(connection, "DRIVER"); !driver.empty()) {
        // The driver is looked up first, so "DRIVER=X;DSN=Y" is shown as driver X. Only that
        // attribute's value is taken over, not the rest of the connection text. With neither
        // attribute the label stays 0.
        source.nLabel = IDS_LOGON_ODBC_DRIVER;
        source.name = std::move(driver);
    } else if (std::string dsn = BrnOdbcAttribute(connection, "DSN"); !dsn.empty()) {
        source.nLabel = IDS_LOGON_DATA_SOURCE;
        source.name = std::move(dsn);
    }
    return source;
}

LogonDataSource CatalogLogonModel::DataSource() const {
    const AtDBase* pDatabase = m_pWork->GetDatabase();
    if (pDatabase == nullptr) return {};
    return DescribeLogonDataSource(pDatabase->GetCode().GetString(), pDatabase->GetPhysical().GetString());
}

std::string CatalogLogonCaption(const std::string& catalogPath) {
    // Only the last part of the path is used: "data/sales.cat" gives "SALES.CAT" in the caption.
    CString name = std::filesystem::path(catalogPath).filename().string().c_str();
    name.MakeUpper();
    CString caption;
    AfxFormatString1(caption, IDS_CATLOGON_TITLE, name);
    return caption.GetString();
}

// Each call counts as a try and passes on the show-at-every-open choice, also when the values are
// refused.
LogonOkResult CatalogLogonModel::Ok(ICatalogLogonUi& ui) {
    // A class, its password as the class keeps it (letter case counts),
    // and with the connect box the database parts the sign-on asks for.
    const bool bPassed = !m_pWork->NeedsPrompt(m_bConnect, TRUE);
    if (!bPassed) ui.Message(IDS_CATLOGON_REFUSED, MB_ICONEXCLAMATION, "");
    ++m_nAttempts;
    ui.SetShowAtEveryOpen(m_bAlwaysShow);
    // Success is tested before the limit, so a correct third try is still accepted. Two failures
    // give TryAgain twice; a third makes the count 3 and gives Cancelled.
    if (bPassed) return LogonOkResult::Accepted;
    return m_nAttempts >= kCatalogLogonAttempts ? LogonOkResult::Cancelled : LogonOkResult::TryAgain;
}

}  // namespace catdlg
