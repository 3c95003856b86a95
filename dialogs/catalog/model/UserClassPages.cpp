/*
 * Decides what the Client/Server and Database pages offer for one class and writes accepted
 * choices into its profile. Limits set by the parent class are read at each call, while the facts
 * about the database are copied once by Load. The setters repeat the enabling test of their
 * control, so a disabled choice stores nothing. A typed password is held back in the model until
 * CheckLeave finds it confirmed, so CheckLeave has to run before the page is left or another class
 * is loaded.
 */
#include "UserClassPages.h"

#include <algorithm>

#include "CString.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtDbLogIn.h"
#include "catalog/admin/AtGovernor.h"
#include "catalog/admin/AtUserProfile.h"

namespace catdlg {

namespace {

bool IsMaster(const AtUserProfile& profile) { return profile.TestFlags(AtUserProfile::OPTION_FROM_MASTER) != 0; }

// A master class is left out itself, but the search still goes below it, so its own children that
// are not master classes are found. A class comes before its descendants.
void AddEditableDescendants(AtUserProfile& profile, std::vector<AtUserProfile*>& rOut) {
    for (POSITION pos = profile.GetChildList().GetHeadPosition(); pos != nullptr;) {
        auto* pChild = static_cast<AtUserProfile*>(profile.GetChildList().GetNext(pos));
        if (!IsMaster(*pChild)) rOut.push_back(pChild);
        AddEditableDescendants(*pChild, rOut);
    }
}

// Both a class and its parent are read through here. Without it a parent stored as 0 would fail
// the wParent > 1 test in ModeEnabled and block every mode instead of none.
WORD ModeOf(const AtClientServer& options) {
    const WORD wMode = options.GetQueryProcessing();
    return wMode == 0 ? AT_QUERY_PROCESSING_ANY : wMode;
}

int LevelOf(const AtDbLogIn& logon, int nGroup) {
    return nGroup == 0 ? logon.GetReadIsolationLevel() : logon.GetSecondIsolationLevel();
}

}  // namespace

std::vector<AtUserProfile*> EditableClasses(AtCatalogAdmin& admin) {
    std::vector<AtUserProfile*> classes;
    if (!admin.HasActiveProfile()) return classes;
    AtUserProfile* pActive = admin.GetActiveProfile();
    if (pActive == admin.GetCreatorProfile() && !IsMaster(*pActive)) classes.push_back(pActive);
    AddEditableDescendants(*pActive, classes);
    return classes;
}

// ---- Client/Server ----

void ClientServerPageModel::Load(AtUserProfile* pProfile) { m_pProfile = pProfile; }

bool ClientServerPageModel::ModeEnabled(WORD wMode) const {
    if (m_pProfile == nullptr) return false;
    const AtUserProfile* pParent = m_pProfile->GetParent();
    if (pParent == nullptr) return true;
    const WORD wParent = ModeOf(pParent->GetClientServer());
    if (wMode == AT_QUERY_PROCESSING_ANY) return wParent == AT_QUERY_PROCESSING_ANY;
    // With the parent at 1 no mode can be chosen; at 2, modes 1 and 2 can, but not 0xFFFF; at
    // 0xFFFF, or a stored 0, all three can.
    return wParent > 1;
}

bool ClientServerPageModel::MinimizeEnabled() const {
    if (m_pProfile == nullptr) return false;
    const AtUserProfile* pParent = m_pProfile->GetParent();
    // Once the parent minimizes connect time, the class can no longer change its own setting.
    return pParent == nullptr || !pParent->GetClientServer().GetMinimizeConnectTime();
}

WORD ClientServerPageModel::Mode() const {
    return m_pProfile != nullptr ? ModeOf(m_pProfile->GetClientServer()) : AT_QUERY_PROCESSING_ANY;
}

void ClientServerPageModel::SetMode(WORD wMode) {
    // ModeEnabled is false without a profile, so this also guards the pointer used next.
    if (!ModeEnabled(wMode)) return;
    m_pProfile->GetClientServer().SetQueryProcessing(wMode);
}

bool ClientServerPageModel::Minimize() const {
    return m_pProfile != nullptr && m_pProfile->GetClientServer().GetMinimizeConnectTime();
}

void ClientServerPageModel::SetMinimize(bool bOn) {
    if (MinimizeEnabled()) m_pProfile->GetClientServer().SetMinimizeConnectTime(bOn);
}

// ---- Database ----

void DatabasePageModel::Load(AtUserProfile* pProfile, DatabaseLogonNeeds needs, IDatabasePageEnvironment& env) {
    m_pProfile = pProfile;
    m_needs = needs;
    // Drops what was typed for the class loaded before, so that its password cannot be stored into
    // this one.
    m_typedPassword.clear();
    m_bPasswordTyped = false;
    m_confirmation.clear();
    m_bAttached = env.IsDatabaseAttached();
    // Stays empty when no database is attached or it has no isolation levels, and an empty list
    // disables the isolation controls of both groups.
    m_supported.clear();
    m_bFeatureDefault = false;
    m_bSecondInUse = env.SecondLevelInUse();
    // A database without isolation levels (feature 0) offers none.
    if (m_bAttached && !env.HasFeature(0)) {
        for (int n = 1; n <= 6; ++n)
            if (env.HasFeature(n)) m_supported.push_back(n);
        m_bFeatureDefault = env.HasFeature(AT_ISOLATION_DATABASE_DEFAULT);
    }
}

bool DatabasePageModel::AsksAtRunTime() const {
    return m_pProfile != nullptr && m_pProfile->GetDbLogIn().GetUseOwnLogon();
}

void DatabasePageModel::SetAskAtRunTime(bool bAsk) {
    if (!LogonEnabled()) return;
    m_pProfile->GetDbLogIn().SetUseOwnLogon(bAsk);
    // A password typed before the switch must not be stored by a later CheckLeave.
    m_typedPassword.clear();
    m_bPasswordTyped = false;
    m_confirmation.clear();
}

bool DatabasePageModel::UserIdEnabled() const { return LogonEnabled() && !AsksAtRunTime() && m_needs.userId; }

bool DatabasePageModel::PasswordEnabled() const { return LogonEnabled() && !AsksAtRunTime() && m_needs.password; }

std::string DatabasePageModel::UserId() const {
    if (!LogonEnabled()) return {};
    CString value;
    m_pProfile->GetDbLogIn().GetValue(IDS_LOGON_KEY_USER, value);
    return value.GetString();
}

void DatabasePageModel::SetUserId(const std::string& text) {
    if (UserIdEnabled()) m_pProfile->GetDbLogIn().SetValue(IDS_LOGON_KEY_USER, text.c_str());
}

bool DatabasePageModel::HasStoredPassword() const {
    if (!LogonEnabled()) return false;
    CString value;
    // A value that is found but empty counts as no stored password.
    return m_pProfile->GetDbLogIn().GetValue(IDS_LOGON_KEY_PASSWORD, value) && !value.IsEmpty();
}

void DatabasePageModel::TypePassword(const std::string& text) {
    m_typedPassword = text;
    // The flag, not the text, marks a change. A field that was typed in and emptied again
    // therefore passes with an empty confirmation, and CheckLeave stores an empty password.
    m_bPasswordTyped = true;
    m_confirmation.clear();
}

bool DatabasePageModel::HasUserId() const {
    if (!LogonEnabled() || AsksAtRunTime() || !m_needs.userId) return true;
    return !UserId().empty();
}

bool DatabasePageModel::IsPasswordConfirmed() const {
    // An untouched stored password needs no confirmation; it is never
    // shown to be typed again.
    if (!PasswordEnabled() || !m_bPasswordTyped) return true;
    return m_typedPassword == m_confirmation;
}

// The user id is tested first, so when both parts fail only its message is given. A wrong
// confirmation is emptied while the typed password stays, so only the confirmation has to be typed
// again.
UINT DatabasePageModel::CheckLeave() {
    if (!LogonEnabled()) return 0;
    if (!HasUserId()) return IDS_USERCLASS_USER_ID_MISSING;
    if (!IsPasswordConfirmed()) {
        m_confirmation.clear();
        return IDS_USERCLASS_CONFIRM_DIFFERS;
    }
    if (PasswordEnabled() && m_bPasswordTyped) {
        m_pProfile->GetDbLogIn().SetValue(IDS_LOGON_KEY_PASSWORD, m_typedPassword.c_str());
        // With the flag cleared, a second call finds nothing to confirm or store.
        m_bPasswordTyped = false;
        m_typedPassword.clear();
        m_confirmation.clear();
    }
    return 0;
}

// A class without a parent gets the same answer as one whose parent has set no level, which means
// no limit from above.
int DatabasePageModel::ParentLevel(int nGroup) const {
    const AtUserProfile* pParent = m_pProfile != nullptr ? m_pProfile->GetParent() : nullptr;
    return pParent != nullptr ? LevelOf(pParent->GetDbLogIn(), nGroup) : AT_ISOLATION_NONE;
}

bool DatabasePageModel::IsolationEnabled(int nGroup) const {
    if (m_pProfile == nullptr || m_supported.empty()) return false;
    if (nGroup == 1 && !m_bSecondInUse) return false;
    // A parent on the database default leaves the child no choice: this test refuses the levels,
    // and DefaultChoiceEnabled refuses the default.
    return ParentLevel(nGroup) != AT_ISOLATION_DATABASE_DEFAULT;
}

bool DatabasePageModel::DefaultChoiceEnabled(int nGroup) const {
    if (m_pProfile == nullptr || m_supported.empty() || !m_bFeatureDefault) return false;
    if (nGroup == 1 && !m_bSecondInUse) return false;
    // A parent with a level of its own leaves the child no database default.
    return ParentLevel(nGroup) == AT_ISOLATION_NONE;
}

std::vector<int> DatabasePageModel::LevelChoices(int nGroup) const {
    std::vector<int> levels;
    if (!IsolationEnabled(nGroup)) return levels;
    const int nParent = ParentLevel(nGroup);
    // Only a positive parent level is a cap; otherwise 6, the highest level Load collects, lets
    // all supported ones through. With levels 1, 2 and 4 supported and the parent at 3, the
    // choices are 1 and 2.
    const int nHighest = nParent > 0 ? nParent : 6;
    for (int n : m_supported)
        if (n <= nHighest) levels.push_back(n);
    return levels;
}

int DatabasePageModel::Level(int nGroup) const {
    return m_pProfile != nullptr ? LevelOf(m_pProfile->GetDbLogIn(), nGroup) : AT_ISOLATION_NONE;
}

void DatabasePageModel::UseDatabaseDefault(int nGroup) {
    if (!DefaultChoiceEnabled(nGroup)) return;
    AtDbLogIn& logon = m_pProfile->GetDbLogIn();
    if (nGroup == 0)
        logon.SetReadIsolationLevel(AT_ISOLATION_DATABASE_DEFAULT);
    else
        logon.SetSecondIsolationLevel(AT_ISOLATION_DATABASE_DEFAULT);
}

bool DatabasePageModel::ChooseLevel(int nGroup, int nLevel) {
    const std::vector<int> levels = LevelChoices(nGroup);
    // The list is empty for a disabled group or a missing profile, so both end here and the
    // pointer below is not null.
    if (std::find(levels.begin(), levels.end(), nLevel) == levels.end()) return false;
    AtDbLogIn& logon = m_pProfile->GetDbLogIn();
    if (nGroup == 0)
        logon.SetReadIsolationLevel(nLevel);
    else
        logon.SetSecondIsolationLevel(nLevel);
    return true;
}

}  // namespace catdlg
