/*
 * Runs the User Classes dialog over the admin part of a catalog, from opening through adding,
 * changing and removing classes to OK or Cancel. The constructor keeps a copy of the admin part,
 * and edits then go straight into the live classes. Ok saves the catalog and adjusts the database
 * connection if the active class's minimize setting has changed; Cancel puts the copy back and
 * fetches the admin and the current class anew. The current class follows the selection and is the
 * one Ok propagates to its children.
 */
#include "UserClasses.h"

#include <algorithm>

#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"

namespace catdlg {

namespace {

AtUserProfile* AsProfile(CObject* p) { return static_cast<AtUserProfile*>(p); }

// Master classes are included. Each class is added before its descendants, so a tree filled in
// this order already holds the parent.
void AddDescendants(AtUserProfile& profile, std::vector<AtUserProfile*>& rOut) {
    for (POSITION pos = profile.GetChildList().GetHeadPosition(); pos != nullptr;) {
        AtUserProfile* pChild = AsProfile(profile.GetChildList().GetNext(pos));
        rOut.push_back(pChild);
        AddDescendants(*pChild, rOut);
    }
}

std::string Trimmed(const std::string& text) {
    CString trimmed(text.c_str());
    trimmed.Trim();
    return trimmed.GetString();
}

bool SameIgnoringCase(const CString& a, const std::string& b) { return a.CompareNoCase(b.c_str()) == 0; }

}  // namespace

// The name is tested untrimmed, so one made of blanks passes here and is refused later by AddClass
// or ModifyClass. The confirmation counts only once a password has been typed.
bool ClassForm::CanAccept() const {
    if (name.empty()) return false;
    if (!PasswordEnabled() || !passwordChanged) return true;
    return password == confirmation;
}

void ClassForm::TypePassword(const std::string& text) {
    password = text;
    passwordChanged = true;
    // The old confirmation was typed for the old password and must not confirm the new one.
    confirmation.clear();
}

UserClassesModel::UserClassesModel(CatFile& catalog) : m_catalog(catalog) {
    m_pAdmin = catalog.GetCatalogAdmin<AtCatalogAdmin>(CATFILE_LOAD_IF_MISSING);
    m_adminAtOpen = catalog.CopyPart(CATFILE_PART_ADMIN);
    if (m_pAdmin != nullptr && m_pAdmin->HasActiveProfile()) {
        m_pCurrent = m_pAdmin->GetActiveProfile();
        // Ok compares this with the value at closing to see whether the connection has to change.
        m_bMinimizeAtOpen = m_pCurrent->GetClientServer().GetMinimizeConnectTime();
    }
    // Taken once at opening; MayChangeClasses relies on it from then on.
    m_bCreatorLoggedOn = m_pAdmin != nullptr && m_pAdmin->IsCreatorLoggedOn();
}

AtUserProfile* UserClassesModel::SelectProfile(const char* lpszName) {
    // An unknown name leaves no current class, which Ok allows for.
    m_pCurrent = m_pAdmin->FindUserProfile(lpszName);
    return m_pCurrent;
}

bool UserClassesModel::IsMaster(const AtUserProfile* pProfile) const {
    return pProfile != nullptr && pProfile->TestFlags(AtUserProfile::OPTION_FROM_MASTER) != 0;
}

bool UserClassesModel::HasEditableDescendant(const AtUserProfile& profile) const {
    for (POSITION pos = profile.GetChildList().GetHeadPosition(); pos != nullptr;) {
        const AtUserProfile* pChild = AsProfile(profile.GetChildList().GetNext(pos));
        // A master child does not end the search, since a class below it may still be editable.
        if (!IsMaster(pChild) || HasEditableDescendant(*pChild)) return true;
    }
    return false;
}

bool UserClassesModel::CanEditPages() const {
    if (!m_pAdmin->HasActiveProfile()) return false;
    const AtUserProfile* pActive = m_pAdmin->GetActiveProfile();
    if (m_pAdmin->IsCreatorLoggedOn() && !IsMaster(pActive)) return true;
    // A master class cannot be edited itself, nor can the active class when the creator is not
    // logged on, but classes below it may still give the pages something to edit.
    return HasEditableDescendant(*pActive);
}

bool UserClassesModel::IsTabEnabled(int nTab, bool bDatabaseNeedsLogon) const {
    switch (nTab) {
    case kTabUserClasses:
        return true;
    case kTabDatabase:
        return CanEditPages() && bDatabaseNeedsLogon;
    default:
        return CanEditPages();
    }
}

std::vector<AtUserProfile*> UserClassesModel::TreeClasses() const {
    std::vector<AtUserProfile*> classes;
    if (!m_pAdmin->HasActiveProfile()) return classes;
    AtUserProfile* pActive = m_pAdmin->GetActiveProfile();
    classes.push_back(pActive);
    AddDescendants(*pActive, classes);
    return classes;
}

bool UserClassesModel::MayChangeClasses() const {
    // Unless the creator is logged on, the active profile is used without a test, so there must be
    // one.
    return m_bCreatorLoggedOn || m_pAdmin->GetActiveProfile()->GetGovernor().CanAddOrModifyUserClasses();
}

// Besides working out the buttons, this makes the first selected class the current one; an empty
// selection leaves the current class as it was. If the logged-on creator selects the creator class
// and one ordinary class, Add is off because there are two, Remove is off because of the creator
// class, and Modify is on.
ClassButtons UserClassesModel::UpdateButtons(const std::vector<AtUserProfile*>& selection) {
    ClassButtons buttons;
    if (selection.empty()) return buttons;
    const AtUserProfile* pCreator = m_pAdmin->GetCreatorProfile();
    const AtUserProfile* pActive = m_pAdmin->GetActiveProfile();
    const bool bAnyMaster = std::any_of(selection.begin(), selection.end(), [&](auto* p) { return IsMaster(p); });
    const bool bCreatorOrActive = std::any_of(selection.begin(), selection.end(),
                                              [&](auto* p) { return p == pCreator || p == pActive; });
    // The governor's right to change classes gates every change, not only
    // Add: a class without it must not rename or remove its subclasses.
    const bool bMay = MayChangeClasses();
    buttons.add = selection.size() == 1 && bMay;
    buttons.remove = bMay && !bAnyMaster && !bCreatorOrActive;
    buttons.modify = bMay && !bAnyMaster && (!bCreatorOrActive || m_pAdmin->IsCreatorLoggedOn());
    m_pCurrent = selection.front();
    return buttons;
}

ClassForm UserClassesModel::AddForm(const AtUserProfile& parent) const {
    ClassForm form;
    form.mode = ClassFormMode::Add;
    form.parentName = parent.GetName().GetString();
    return form;
}

ClassForm UserClassesModel::ModifyForm(const AtUserProfile& profile) const {
    ClassForm form;
    // Compared by address, so the profile has to be the admin's own object and not a copy.
    const bool bCreator = &profile == m_pAdmin->GetCreatorProfile();
    form.mode = bCreator ? ClassFormMode::CreatorPassword : ClassFormMode::Modify;
    form.name = profile.GetName().GetString();
    if (profile.GetParent() != nullptr) form.parentName = profile.GetParent()->GetName().GetString();
    // Not set for the creator class, even when it is the active one.
    form.loggedOnClass = !bCreator && profile.GetName() == m_pAdmin->GetActiveProfileName();
    return form;
}

bool UserClassesModel::AddClass(AtUserProfile& parent, const ClassForm& form, IUserClassesUi& ui) {
    if (!MayChangeClasses()) return false;
    const std::string name = Trimmed(form.name);
    if (name.empty()) {
        ui.Message(IDS_USERCLASS_INVALID_NAME, MB_ICONEXCLAMATION, "");
        return false;
    }
    auto* pProfile = new AtUserProfile(name.c_str(), nullptr);
    // A new class gets no password when the field was typed in and emptied again, whereas
    // ModifyClass sets the empty password in that case.
    if (form.passwordChanged && !form.password.empty()) pProfile->SetPassword(form.password.c_str());
    // On success the admin keeps the new class; on refusal it still belongs to this method and is
    // deleted.
    if (!m_pAdmin->AddUserProfile(pProfile, &parent)) {
        delete pProfile;
        ui.Message(IDS_USERCLASS_NAME_TAKEN, MB_ICONEXCLAMATION, name);
        return false;
    }
    return true;
}

bool UserClassesModel::ModifyClass(AtUserProfile& profile, const ClassForm& form, IUserClassesUi& ui) {
    if (!MayChangeClasses() || IsMaster(&profile)) return false;
    const bool bSetPassword = form.PasswordEnabled() && form.passwordChanged;
    // For the creator class only the password can change, so the method returns before the name is
    // looked at.
    if (form.mode == ClassFormMode::CreatorPassword) {
        if (bSetPassword) profile.SetPassword(form.password.c_str());
        return true;
    }
    const std::string name = Trimmed(form.name);
    if (name.empty()) {
        ui.Message(IDS_USERCLASS_INVALID_NAME, MB_ICONEXCLAMATION, "");
        return false;
    }
    // A change of letter case only is no new name.
    if (!SameIgnoringCase(profile.GetName(), name)) {
        const AtUserProfile* pOther = m_pAdmin->FindUserProfile(name.c_str());
        // The search may find the class being changed, which is no clash.
        if (pOther != nullptr && pOther != &profile) {
            ui.Message(IDS_USERCLASS_NAME_USED, MB_ICONEXCLAMATION, name);
            return false;
        }
    }
    // Reached only when all checks have passed, so a refused name leaves both name and password
    // untouched. Changing "Sales" to "SALES" skips the search above but is still written here.
    profile.SetName(name.c_str());
    if (bSetPassword) profile.SetPassword(form.password.c_str());
    return true;
}

// Returns how many removals were made, not how many classes went, since descendants go uncounted
// with their ancestor. Pointers in the selection may be dangling afterwards, so the caller must
// not use them again.
int UserClassesModel::RemoveClasses(const std::vector<AtUserProfile*>& selection) {
    if (!MayChangeClasses()) return 0;
    const AtUserProfile* pActive = m_pAdmin->GetActiveProfile();
    int nRemoved = 0;
    // Names first: removing a class deletes its descendants, which may be
    // selected too.
    std::vector<CString> names;
    for (const AtUserProfile* p : selection) names.push_back(p->GetName());
    for (const CString& name : names) {
        // Each name is looked up afresh. If a parent and then its child are selected, removing the
        // parent deletes the child too, the second search finds nothing, and the count is 1.
        AtUserProfile* pFound = m_pAdmin->FindUserProfile(name);
        // The last test protects the active class and all its ancestors, because removing an
        // ancestor would delete the active class with it.
        if (pFound == nullptr || pFound == m_pAdmin->GetCreatorProfile() || IsMaster(pFound) ||
            pActive->IsSameOrDescendantOf(pFound))
            continue;
        if (AtUserProfile* pRemoved = m_pAdmin->RemoveUserProfile(pFound->GetName(), FALSE)) {
            // The removed class is handed over to this method, which has to delete it; null means
            // that nothing was removed.
            delete pRemoved;
            ++nRemoved;
        }
    }
    // The current class may be among those deleted, so it goes back to the active one, which the
    // loop never removes.
    m_pCurrent = m_pAdmin->HasActiveProfile() ? m_pAdmin->GetActiveProfile() : nullptr;
    return nRemoved;
}

UserClassesResult UserClassesModel::Ok(IUserClassesUi& ui, bool pageAccepts) {
    if (m_pAdmin->IsDistributed() && !m_pAdmin->HasSeveralProfiles()) {
        ui.Message(IDS_USERCLASS_DISTRIBUTED_ONE, MB_ICONSTOP, "");
        return UserClassesResult::StayOpen;
    }
    // Runs before the page's answer is looked at, so the children are updated even when the dialog
    // then stays open.
    if (m_pCurrent != nullptr) m_pCurrent->PropagateToChildren();
    if (!pageAccepts) return UserClassesResult::StayOpen;
    // Saved before the dialog closes, so that a failed save is not taken
    // for success and nothing typed is lost.
    m_catalog.SetCatalogAdmin(m_pAdmin);
    // After a failed save the edits remain in the live classes and the connection is left alone.
    if (!m_catalog.Save()) return UserClassesResult::SaveFailed;

    const BOOL bMinimize = m_pAdmin->GetActiveProfile()->GetClientServer().GetMinimizeConnectTime();
    // Both sides are reduced to true or false first, because two BOOL values can both mean true
    // and still differ as numbers. An unchanged setting leaves the connection as it is.
    if ((bMinimize != FALSE) != (m_bMinimizeAtOpen != FALSE)) {
        if (bMinimize && ui.IsDatabaseAttached())
            ui.FetchPendingRowsAndDetach();
        else if (ui.IsApplicationConnected() && !ui.IsDatabaseAttached() && !ui.IsHotFileAttached())
            ui.Reattach();
    }
    return UserClassesResult::Saved;
}

void UserClassesModel::Cancel() {
    // Reading the whole catalog again would free the folder items that the
    // open reports' queries point to.
    m_catalog.RestorePart(m_adminAtOpen);
    // The admin and current class held so far belong to the state being dropped, so both are
    // fetched again; without an admin there is no current class.
    m_pAdmin = m_catalog.GetCatalogAdmin<AtCatalogAdmin>(CATFILE_LOAD_NEVER);
    m_pCurrent = m_pAdmin != nullptr && m_pAdmin->HasActiveProfile() ? m_pAdmin->GetActiveProfile() : nullptr;
}

}  // namespace catdlg
