// The pages of the User Classes dialog that decide what a class may see, on
// the toolkit (over dialogs/catalog/model/UserClassAccess.h): Table Access
// (the database tables and columns the class may use), Folder Access (the
// folder items it may see, or whose values it may list) and Filters (a
// filter per table or column, edited in the expression editor), with the
// Parent Filters dialog ("parent-filters") that shows what the ancestors
// filter on the same item. Every grant, denial and filter is written into
// the class at once; the host's OK saves, its Cancel reads the catalog back.
//
// Each page gets its class chooser from the host (it sits at the page's
// top) and shows the class the host hands to Load.
#pragma once

#include <wx/panel.h>

#include <functional>
#include <memory>

#include "dialogs/catalog/model/UserClassAccess.h"

class AtCatList;
class AtExpr;
class AtRoot;
class CatFile;
class HierListBox;
class IWxModalRunner;
class wxButton;
class wxChoice;
class wxSizer;
class wxTextCtrl;

namespace catdlg {

// The expression editor of the Filters page (it sits above the catalog
// dialogs): true when it ended with OK; rResult then holds the edited
// filter, null when the editor was emptied.
class IClassFilterEditor {
public:
    virtual ~IClassFilterEditor() = default;
    virtual bool EditFilter(wxWindow* pParent, const AtExpr* pCurrent, AtCatList* pFolders,
                            std::unique_ptr<AtExpr>& rResult) = 0;
};

}  // namespace catdlg

// Makes a page's class chooser in its sizer (the host's combo).
using ClassChooserFactory = std::function<wxChoice*(wxWindow* pPage, wxSizer* pSizer)>;

class TableAccessPage : public wxPanel {
public:
    TableAccessPage(wxWindow* pParent, CatFile& catalog, const ClassChooserFactory& makeChooser);
    void Load(AtUserProfile* pProfile);
    wxChoice* Chooser() const { return m_pChooser; }

private:
    void RefreshButtons();
    void Grant(bool bAllowed);

    catdlg::TableAccessModel m_model;
    wxChoice* m_pChooser = nullptr;
    HierListBox* m_pList = nullptr;
    wxButton* m_pPermit = nullptr;
    wxButton* m_pDeny = nullptr;
};

class FolderAccessPage : public wxPanel {
public:
    FolderAccessPage(wxWindow* pParent, CatFile& catalog, const ClassChooserFactory& makeChooser);
    void Load(AtUserProfile* pProfile);
    wxChoice* Chooser() const { return m_pChooser; }

private:
    HierListBox* Shown() const;
    void ApplyMode();
    void RefreshButtons();
    void Grant(bool bAllowed);

    catdlg::FolderAccessModel m_model;
    wxChoice* m_pChooser = nullptr;
    wxChoice* m_pMode = nullptr;
    HierListBox* m_pPermissions = nullptr;
    HierListBox* m_pSelectValues = nullptr;
    wxButton* m_pPermit = nullptr;
    wxButton* m_pDeny = nullptr;
};

class FiltersPage : public wxPanel {
public:
    // Without an editor the Edit button stays disabled.
    FiltersPage(wxWindow* pParent, CatFile& catalog, IWxModalRunner& runner, catdlg::IClassFilterEditor* pEditor,
                const ClassChooserFactory& makeChooser);
    void Load(AtUserProfile* pProfile);
    wxChoice* Chooser() const { return m_pChooser; }

private:
    // The selected table or column, else null.
    CObject* SelectedItem() const;
    void RefreshFilter();
    void OnEdit();
    void OnParentFilters();

    CatFile& m_catalog;
    IWxModalRunner& m_runner;
    catdlg::IClassFilterEditor* m_pEditor;
    catdlg::FiltersModel m_model;
    AtUserProfile* m_pProfile = nullptr;
    wxChoice* m_pChooser = nullptr;
    HierListBox* m_pList = nullptr;
    wxTextCtrl* m_pText = nullptr;
    wxButton* m_pEdit = nullptr;
    wxButton* m_pRemove = nullptr;
    wxButton* m_pParents = nullptr;
};

// The Parent Filters dialog: read-only, OK and Cancel only close it.
void RunParentFilters(wxWindow* pParent, IWxModalRunner& runner, const AtUserProfile& profile, CObject* pItem);

// Control ids, for the tests that answer the dialogs.
enum UserClassAccessControlId {
    kTableAccessComboId = 10803,
    kTableAccessListId = 10179,
    kTableAccessPermitId = 10180,
    kTableAccessDenyId = 10181,
    kFolderAccessComboId = 10804,
    kFolderAccessModeId = 11047,
    kFolderPermissionListId = 10712,
    kFolderSelectValuesListId = 10192,
    kFolderAccessPermitId = 10277,
    kFolderAccessDenyId = 10278,
    kFiltersComboId = 10805,
    kFiltersListId = 10182,
    kFiltersTextId = 10713,
    kFiltersEditId = 10183,
    kFiltersRemoveId = 10714,
    kFiltersParentsId = 10715,
    kParentFiltersTextId = 10756,
};
