// The User Classes dialog without a window: the host that edits the open
// catalog's administration object in place (the current class every page
// shows, which tabs may be used, OK that saves the catalog and Cancel that
// puts back the administration as it was when the dialog opened) and its
// first page, the tree of classes with Add, Modify and Remove.
//
// Class passwords are kept as hashes and cannot be read back: the add and
// modify form never shows a stored password. A modified class keeps its
// password unless a new one is typed (and confirmed).
//
// What the dialog asks of the user or of the database connection goes
// through IUserClassesUi.
#pragma once

#include <string>
#include <vector>

#include "catalog/catfile/CatFile.h"
#include "wintypes.h"

class AtCatalogAdmin;
class AtUserProfile;
class CatFile;

namespace catdlg {

// The tabs of the dialog, in their order.
enum UserClassTab : int {
    kTabUserClasses = 10704,
    kTabTableAccess = 10705,
    kTabFolderAccess = 10706,
    kTabFilters = 10707,
    kTabDatabase = 10708,
    kTabGovernor = 10709,
    kTabClientServer = 10710,
};

class IUserClassesUi {
public:
    virtual ~IUserClassesUi() = default;
    // A message box by text id with one insert (style: MB_ICON...).
    virtual void Message(UINT nTextId, UINT nStyle, const std::string& insert) = 0;
    // The connection after OK changed the active class's minimize-connect-
    // time setting.
    virtual bool IsDatabaseAttached() = 0;
    virtual bool IsHotFileAttached() = 0;
    virtual bool IsApplicationConnected() = 0;
    // Open reports fetch their remaining rows, then the database detaches.
    virtual void FetchPendingRowsAndDetach() = 0;
    virtual void Reattach() = 0;
};

// The add and modify form (its three modes).
enum class ClassFormMode { Add = 0, Modify = 1, CreatorPassword = 2 };

struct ClassForm {
    ClassFormMode mode = ClassFormMode::Add;
    std::string parentName;
    std::string name;
    // Empty with passwordChanged false: the class keeps its password.
    std::string password;
    std::string confirmation;
    bool passwordChanged = false;
    // The logged-on class cannot change its password here.
    bool loggedOnClass = false;

    bool NameEnabled() const { return mode != ClassFormMode::CreatorPassword; }
    bool PasswordEnabled() const { return !(mode == ClassFormMode::Modify && loggedOnClass); }
    bool ConfirmationEnabled() const { return PasswordEnabled() && !password.empty(); }
    // OK: a name, and a typed password equal to its confirmation.
    bool CanAccept() const;
    // Typing a password clears the confirmation.
    void TypePassword(const std::string& text);
};

struct ClassButtons {
    bool add = false;
    bool remove = false;
    bool modify = false;
};

enum class UserClassesResult { Saved, StayOpen, SaveFailed };

class UserClassesModel {
public:
    // Over the open catalog's administration object (loaded when missing);
    // the current class starts as the active class.
    explicit UserClassesModel(CatFile& catalog);

    AtCatalogAdmin& Admin() { return *m_pAdmin; }
    AtUserProfile* GetCurrentProfile() const { return m_pCurrent; }
    // The class of that name becomes current (null when none).
    AtUserProfile* SelectProfile(const char* lpszName);

    // The pages that edit a class may be used: the creator is logged on
    // with a class of his own, or some class below the active one can be
    // edited (no class taken over from the master catalog).
    bool CanEditPages() const;
    // Whether a tab may be chosen; bDatabaseNeedsLogon: the catalog's
    // database asks for a logon part (or is attached without feature 0).
    bool IsTabEnabled(int nTab, bool bDatabaseNeedsLogon) const;

    // ---- the class tree page ----
    // The classes the tree shows: the active class and its descendants,
    // depth first.
    std::vector<AtUserProfile*> TreeClasses() const;
    // The buttons for a selection (the first selected becomes current).
    ClassButtons UpdateButtons(const std::vector<AtUserProfile*>& selection);
    // The form of Add under the parent, of Modify of the class.
    ClassForm AddForm(const AtUserProfile& parent) const;
    ClassForm ModifyForm(const AtUserProfile& profile) const;
    // OK of the form. FALSE when refused (a message was shown); for Modify
    // with a name in use the caller opens the form again.
    bool AddClass(AtUserProfile& parent, const ClassForm& form, IUserClassesUi& ui);
    bool ModifyClass(AtUserProfile& profile, const ClassForm& form, IUserClassesUi& ui);
    // Removes the classes with their descendants (never the creator, the
    // active class or one of its ancestors); the active class becomes
    // current. Answers how many were removed.
    int RemoveClasses(const std::vector<AtUserProfile*>& selection);

    // ---- the host ----
    // OK: the current class passes its settings on, the catalog is saved.
    // A failed save keeps the dialog open. pageAccepts: the current page's
    // own check.
    UserClassesResult Ok(IUserClassesUi& ui, bool pageAccepts = true);
    // Cancel: every edit is dropped; the administration is the one copied
    // when the dialog opened. Only the administration is put back: the
    // folders and tables stay the objects that open reports point to.
    void Cancel();

private:
    bool IsMaster(const AtUserProfile* pProfile) const;
    bool HasEditableDescendant(const AtUserProfile& profile) const;
    bool MayChangeClasses() const;

    CatFile& m_catalog;
    AtCatalogAdmin* m_pAdmin = nullptr;
    CatFile::PartCopy m_adminAtOpen;
    AtUserProfile* m_pCurrent = nullptr;
    BOOL m_bMinimizeAtOpen = FALSE;
    // Noted when the page opened.
    bool m_bCreatorLoggedOn = false;
};

}  // namespace catdlg
