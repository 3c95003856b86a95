// The pages of the User Classes dialog that edit one class, without a
// window: the class chooser they share, the Client/Server page (how the
// class's queries are processed, whether connections are held only while
// needed) and the Database page (the class's database logon and its
// isolation levels). Every change is written into the class at once; a
// child is never offered more than its parent allows.
#pragma once

#include <string>
#include <vector>

#include "wintypes.h"

class AtCatalogAdmin;
class AtUserProfile;

namespace catdlg {

// The classes the chooser offers: the active class when it is the
// creator's, then every class below the active one, depth first; classes
// taken over from the master catalog are left out.
std::vector<AtUserProfile*> EditableClasses(AtCatalogAdmin& admin);

class ClientServerPageModel {
public:
    void Load(AtUserProfile* pProfile);
    // The query-processing modes 1, 2 and 0xFFFF.
    bool ModeEnabled(WORD wMode) const;
    bool MinimizeEnabled() const;
    // 0 (found in older catalogs) reads as 0xFFFF.
    WORD Mode() const;
    void SetMode(WORD wMode);
    bool Minimize() const;
    void SetMinimize(bool bOn);

private:
    AtUserProfile* m_pProfile = nullptr;
};

// What the Database page asks of the database connection.
class IDatabasePageEnvironment {
public:
    virtual ~IDatabasePageEnvironment() = default;
    virtual bool IsDatabaseAttached() = 0;
    // The database's features: isolation levels 1 to 6, -2 a default
    // level, 0 no isolation levels at all.
    virtual bool HasFeature(int nFeature) = 0;
    // The second isolation level is in use (settings-state entry 23).
    virtual bool SecondLevelInUse() = 0;
};

// What the catalog's database asks for at logon.
struct DatabaseLogonNeeds {
    bool userId = false;
    bool password = false;
};

class DatabasePageModel {
public:
    void Load(AtUserProfile* pProfile, DatabaseLogonNeeds needs, IDatabasePageEnvironment& env);

    // ---- logon ----
    // Without any logon part every logon control is disabled and empty.
    bool LogonEnabled() const { return m_pProfile != nullptr && (m_needs.userId || m_needs.password); }
    bool AsksAtRunTime() const;
    // On: the stored user id and password are erased.
    void SetAskAtRunTime(bool bAsk);
    bool UserIdEnabled() const;
    bool PasswordEnabled() const;
    bool ConfirmationEnabled() const { return PasswordEnabled() && !m_typedPassword.empty(); }
    std::string UserId() const;
    // Leaving the user id field stores it.
    void SetUserId(const std::string& text);
    // The stored password is never shown: a class with one shows an empty
    // field and keeps its password until another is typed.
    bool HasStoredPassword() const;
    // Typing a password empties the confirmation.
    void TypePassword(const std::string& text);
    void TypeConfirmation(const std::string& text) { m_confirmation = text; }
    const std::string& Confirmation() const { return m_confirmation; }
    bool HasUserId() const;
    bool IsPasswordConfirmed() const;
    // Leaving the page or choosing another class: 0 when allowed (a typed
    // password is stored then), else the message to show.
    UINT CheckLeave();

    // ---- isolation levels (group 0 the first, 1 the second) ----
    bool IsolationEnabled(int nGroup) const;
    bool DefaultChoiceEnabled(int nGroup) const;
    // The levels the combo offers (supported ones up to the parent's).
    std::vector<int> LevelChoices(int nGroup) const;
    int Level(int nGroup) const;
    void UseDatabaseDefault(int nGroup);
    // FALSE (nothing stored) for a level not offered.
    bool ChooseLevel(int nGroup, int nLevel);

private:
    int ParentLevel(int nGroup) const;

    AtUserProfile* m_pProfile = nullptr;
    DatabaseLogonNeeds m_needs;
    bool m_bAttached = false;
    bool m_bFeatureDefault = false;
    bool m_bSecondInUse = false;
    std::vector<int> m_supported;
    std::string m_typedPassword;
    bool m_bPasswordTyped = false;
    std::string m_confirmation;
};

}  // namespace catdlg
