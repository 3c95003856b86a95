/*
 * Builds and runs three modal forms: the user class dialog with its tabbed pages, the add and
 * modify form it opens for a class, and a one-line text prompt. The windows hold little state of
 * their own: handlers pass each change to a model or form object, then redraw the controls from
 * what that object reports. The class pages share one current profile kept by the classes model,
 * so picking a class on one page reloads them all. Typed limits and the database logon are checked
 * before a page change or OK goes through. Models must be loaded before their pages are refreshed,
 * and the choosers filled before either.
 */
#include "UserClassesDialog.h"

#include "UserClassAccessPages.h"
#include "UserClassDatabasePage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <vector>

#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtGovernor.h"
#include "catalog/admin/AtUserProfile.h"
#include "controls/Edits.h"
#include "controls/HierListBox.h"
#include "controls/model/MetaListModels.h"
#include "dialogs/catalog/model/GovernorPage.h"
#include "dialogs/catalog/model/TextPrompt.h"
#include "dialogs/catalog/model/UserClassPages.h"
#include "dialogs/catalog/model/UserClasses.h"

namespace {

using namespace catdlg;

// Models and string tables are read as UTF-8 and converted only here at the edge of the controls;
// text typed by the user goes back through utf8_string().
wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }
wxString Utf8(const CString& text) { return wxString::FromUTF8(text.GetString()); }

// The label text of a page control.
wxString LabelOf(int nId) {
    switch (nId) {
    case kGovCrossProduct: return Text(IDS_GOVERNOR_CROSS_PRODUCT);
    case kGovOuterJoin: return Text(IDS_GOVERNOR_OUTER_JOIN);
    case kGovNonIndexSorting: return Text(IDS_GOVERNOR_NON_INDEX_SORT);
    case kGovSelectDistinct: return Text(IDS_GOVERNOR_SELECT_DISTINCT);
    case kGovCreateReports: return Text(IDS_GOVERNOR_CREATE_REPORTS);
    case kGovChangeFolders: return Text(IDS_GOVERNOR_CHANGE_FOLDERS);
    case kGovChangeClasses: return Text(IDS_GOVERNOR_CHANGE_CLASSES);
    case kGovDirectSql: return Text(IDS_GOVERNOR_DIRECT_SQL);
    case kGovRowsWarn: return Text(IDS_GOVERNOR_ROWS_WARN);
    case kGovRowsMax: return Text(IDS_GOVERNOR_ROWS_MAX);
    case kGovTimeWarn: return Text(IDS_GOVERNOR_TIME_WARN);
    case kGovTimeMax: return Text(IDS_GOVERNOR_TIME_MAX);
    case kGovTextBlobMax: return Text(IDS_GOVERNOR_TEXT_BLOB_MAX);
    case kGovTablesWarn: return Text(IDS_GOVERNOR_TABLES_WARN);
    case kGovTablesMax: return Text(IDS_GOVERNOR_TABLES_MAX);
    case kClientServerMode1Id: return Text(IDS_CLIENT_SERVER_MODE_1);
    case kClientServerMode2Id: return Text(IDS_CLIENT_SERVER_MODE_2);
    case kClientServerAnyId: return Text(IDS_CLIENT_SERVER_MODE_ANY);
    case kClientServerMinimizeId: return Text(IDS_CLIENT_SERVER_MINIMIZE);
    // An id without a case yields an empty label rather than an error, so a new control needs its
    // own case here to show any text.
    default: return wxEmptyString;
    }
}

// Any code other than allowed or warn is shown as denied, so an unexpected value reads as the
// strictest setting.
wxString PermissionText(int nCode) {
    switch (nCode) {
    case AT_PERMISSION_ALLOWED: return Text(IDS_GOVERNOR_ALLOWED);
    case AT_PERMISSION_WARN: return Text(IDS_GOVERNOR_WARN);
    default: return Text(IDS_GOVERNOR_DENIED);
    }
}


// The add and modify form over ClassForm.
class ClassFormDialog : public wxDialog {
public:
    // The form is held by reference and written on every keystroke, so it must outlive the dialog
    // and holds the typed text even after Cancel. Callers therefore act on it only when the run
    // returned wxID_OK.
    ClassFormDialog(wxWindow* pParent, ClassForm& form)
        : wxDialog(pParent, wxID_ANY,
                   Text(form.mode == ClassFormMode::Add      ? IDS_USERCLASS_ADD_TITLE
                        : form.mode == ClassFormMode::Modify ? IDS_USERCLASS_MODIFY_TITLE
                                                             : IDS_USERCLASS_CREATOR_TITLE)),
          m_form(form) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        auto* pGrid = new wxFlexGridSizer(2, wxSize(8, 6));
        pGrid->AddGrowableCol(1);
        m_pName = AddField(pGrid, IDS_USERCLASS_NAME, kClassFormNameId, 0);
        m_pPassword = AddField(pGrid, IDS_USERCLASS_PASSWORD, kClassFormPasswordId, wxTE_PASSWORD);
        m_pConfirm = AddField(pGrid, IDS_USERCLASS_CONFIRM, kClassFormConfirmId, wxTE_PASSWORD);
        pSizer->Add(pGrid, 0, wxEXPAND | wxALL, 8);
        // The parent line appears only when the form carries a parent name.
        if (!form.parentName.empty())
            pSizer->Add(new wxStaticText(this, wxID_ANY, Text(IDS_USERCLASS_PARENT_LINE) + wxString::FromUTF8(form.parentName)),
                        0, wxLEFT | wxRIGHT, 8);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizerAndFit(pSizer);
        // ChangeValue raises no text event, so showing the initial name does not run the handler
        // that writes the name back. The password fields are left blank even when the form is for
        // an existing class.
        m_pName->ChangeValue(wxString::FromUTF8(form.name));
        m_pName->Enable(form.NameEnabled());
        m_pPassword->Enable(form.PasswordEnabled());
        m_pName->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            m_form.name = m_pName->GetValue().utf8_string();
            UpdateControls();
        });
        m_pPassword->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            m_form.TypePassword(m_pPassword->GetValue().utf8_string());
            // A confirmation belongs to one exact password, so each edit of the password blanks
            // the confirm field. ChangeValue sends no event, so the confirm handler below does not
            // run for this.
            m_pConfirm->ChangeValue(wxEmptyString);
            UpdateControls();
        });
        m_pConfirm->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            m_form.confirmation = m_pConfirm->GetValue().utf8_string();
            UpdateControls();
        });
        // This handler does not skip the event, so the default OK handling never closes the form
        // behind the CanAccept test. EndModal is valid only while the dialog runs modally;
        // otherwise the return code is just stored for whoever runs the dialog.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            if (!m_form.CanAccept()) return;
            if (IsModal()) EndModal(wxID_OK);
            else SetReturnCode(wxID_OK);
        }, wxID_OK);
        UpdateControls();
        CentreOnParent();
    }

private:
    // Adds exactly two cells, label and edit, which matches the two-column grid. The controls are
    // children of the dialog, which destroys them, so the returned pointer is for use and not for
    // deletion.
    wxTextCtrl* AddField(wxFlexGridSizer* pGrid, UINT nLabel, int nId, long style) {
        pGrid->Add(new wxStaticText(this, wxID_ANY, Text(nLabel)), 0, wxALIGN_CENTER_VERTICAL);
        auto* pEdit = new wxTextCtrl(this, nId, wxEmptyString, wxDefaultPosition, wxSize(220, -1), style);
        pGrid->Add(pEdit, 1, wxEXPAND);
        return pEdit;
    }
    // Runs after each edit and once at the end of the constructor, since both the confirm field
    // and OK depend on the form's state as a whole.
    void UpdateControls() {
        m_pConfirm->Enable(m_form.ConfirmationEnabled());
        if (wxWindow* pOk = FindWindow(wxID_OK)) pOk->Enable(m_form.CanAccept());
    }

    ClassForm& m_form;
    wxTextCtrl* m_pName = nullptr;
    wxTextCtrl* m_pPassword = nullptr;
    wxTextCtrl* m_pConfirm = nullptr;
};

// Ties the page controls to the class, governor and client/server models. The constructor builds
// all pages first, then binds the notebook events, then fills the tree and loads the pages,
// because LoadPages uses pointers to controls on every page.
class UserClassesDialog : public wxDialog {
public:
    UserClassesDialog(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog, IUserClassesUi& ui,
                      const UserClassesPages& pages)
        : wxDialog(pParent, wxID_ANY, Text(IDS_USERCLASS_TITLE), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_runner(runner), m_model(catalog), m_ui(ui) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pBook = new wxNotebook(this, wxID_ANY);
        m_pBook->AddPage(MakeClassPage(), Text(IDS_USERCLASS_TAB_CLASSES));
        m_pBook->AddPage(MakeGovernorPage(), Text(IDS_USERCLASS_TAB_GOVERNOR));
        m_pBook->AddPage(MakeClientServerPage(), Text(IDS_USERCLASS_TAB_CLIENT_SERVER));
        AddRightsPages(catalog, pages);
        pSizer->Add(m_pBook, 1, wxEXPAND | wxALL, 8);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizerAndFit(pSizer);
        m_pBook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& event) {
            // The governor's field that has the focus is checked first, and
            // the database logon before the Database page is left.
            if (!ValidateChangedLimits(0)) event.Veto();
            else if (m_pDatabase != nullptr && m_pBook->GetPage(event.GetOldSelection()) == m_pDatabase &&
                     !m_pDatabase->CanLeave())
                event.Veto();
        });
        // Each page change reloads all pages from the current profile, so a page coming into view
        // shows what was changed elsewhere, including classes added, renamed or removed in the
        // tree.
        m_pBook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent&) { LoadPages(); });
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // The model is told of the cancel before the window ends, so it can act while the
            // dialog still exists. No limit or logon check is made on this way out.
            m_model.Cancel();
            EndDialog(wxID_CANCEL);
        }, wxID_CANCEL);
        FillTree();
        UpdatePageAvailability();
        LoadPages();
        CentreOnParent();
    }

private:
    // Closes a modal run with the code, or only records the code when the dialog is not modal,
    // where EndModal would be invalid.
    void EndDialog(int nCode) {
        if (IsModal()) EndModal(nCode);
        else SetReturnCode(nCode);
    }

    // ---- the class tree ----
    wxWindow* MakeClassPage() {
        auto* pPage = new wxPanel(m_pBook);
        auto* pRow = new wxBoxSizer(wxHORIZONTAL);
        // The logged-on class and its descendants, opened a level at a time.
        m_pTree = new HierListBox(pPage, kUserClassTreeId, std::make_unique<UserClassListModel>(true, nullptr),
                                  HierListImageStrip(), wxDefaultPosition, wxSize(240, 200));
        pRow->Add(m_pTree, 1, wxEXPAND | wxALL, 8);
        auto* pButtons = new wxBoxSizer(wxVERTICAL);
        m_pAdd = new wxButton(pPage, kUserClassAddId, Text(IDS_USERCLASS_ADD));
        m_pModify = new wxButton(pPage, kUserClassModifyId, Text(IDS_USERCLASS_MODIFY));
        m_pRemove = new wxButton(pPage, kUserClassRemoveId, Text(IDS_USERCLASS_REMOVE));
        for (wxButton* pButton : {m_pAdd, m_pModify, m_pRemove}) pButtons->Add(pButton, 0, wxEXPAND | wxBOTTOM, 6);
        pRow->Add(pButtons, 0, wxTOP | wxRIGHT, 8);
        pPage->SetSizer(pRow);
        // Raised when the user changes the selection; FillTree calls UpdateButtons itself, so the
        // buttons do not depend on an event after a rebuild.
        m_pTree->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
        m_pAdd->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
        m_pModify->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnModify(); });
        m_pRemove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); });
        return pPage;
    }
    // The tree rebuilt from the logged-on class; with pOpen, down to that
    // class opened and selected.
    void FillTree(AtUserProfile* pOpen = nullptr) {
        const std::vector<AtUserProfile*> classes = m_model.TreeClasses();
        auto& model = m_pTree->ModelAs<UserClassListModel>();
        // Only the first class of the list is handed over, as the root. An empty list gives a null
        // root.
        model.SetRoot(classes.empty() ? nullptr : classes.front(), true);
        if (pOpen != nullptr) m_pTree->ShowObject(pOpen, true, true);
        UpdateButtons();
    }
    // Gives the selected classes in the order of their indices and leaves out entries without an
    // object. The cast from void* relies on the tree holding nothing but AtUserProfile objects.
    // The pointers are borrowed, so the list should not be kept across a removal.
    std::vector<AtUserProfile*> Selection() const {
        std::vector<AtUserProfile*> profiles;
        const HierListModel& model = m_pTree->Model();
        for (int n : model.GetSelectedIndices())
            if (void* pObject = model.GetItemObject(n)) profiles.push_back(static_cast<AtUserProfile*>(pObject));
        return profiles;
    }
    void UpdateButtons() {
        const ClassButtons buttons = m_model.UpdateButtons(Selection());
        m_pAdd->Enable(buttons.add);
        m_pModify->Enable(buttons.modify);
        m_pRemove->Enable(buttons.remove);
    }
    void OnAdd() {
        const std::vector<AtUserProfile*> selection = Selection();
        // A new class needs one definite parent, so nothing happens with no selection or with
        // several.
        if (selection.size() != 1) return;
        AtUserProfile* pParent = selection.front();
        ClassForm form = m_model.AddForm(*pParent);
        ClassFormDialog dialog(this, form);
        if (m_runner.Run(dialog, "user-class-form") == wxID_OK) m_model.AddClass(*pParent, form, m_ui);
        // Done after Cancel as well: the tree is rebuilt with the parent opened and selected,
        // which also shows the new class under it when one was added.
        FillTree(pParent);
        UpdatePageAvailability();
    }
    void OnModify() {
        // The selection is copied once, before the first form opens, so later changes to the tree
        // do not alter which classes are visited.
        for (AtUserProfile* pClass : Selection()) {
            ClassForm form = m_model.ModifyForm(*pClass);
            // A name in use opens the form again with what was typed.
            for (;;) {
                ClassFormDialog dialog(this, form);
                // Cancel leaves only the inner loop. With three classes selected, cancelling the
                // second form still opens the third.
                if (m_runner.Run(dialog, "user-class-form") != wxID_OK) break;
                if (m_model.ModifyClass(*pClass, form, m_ui) || form.name.empty()) break;
                form = m_model.ModifyForm(*pClass);
            }
        }
        // The classes stay: their entries show the new names.
        m_pTree->RefreshOpenPath();
        m_pTree->Refresh();
        UpdateButtons();
    }
    void OnRemove() {
        const std::vector<AtUserProfile*> selection = Selection();
        // Listed again down to the first removed class's parent, which stays.
        AtUserProfile* pParent = selection.empty() ? nullptr : selection.front()->GetParent();
        // The parent was fetched above because the selected profiles may no longer be used once
        // this call returns. After it the tree is rebuilt, so no entry is left that points to a
        // removed class.
        m_model.RemoveClasses(selection);
        FillTree(pParent);
        UpdatePageAvailability();
    }
    void UpdatePageAvailability() {
        const bool bEdit = m_model.CanEditPages();
        // Starts at 1 because page 0 is the class tree, which must stay usable: it is where a
        // class can be added to make the other pages editable again.
        for (size_t n = 1; n < m_pBook->GetPageCount(); ++n) m_pBook->GetPage(n)->Enable(bEdit);
    }

    // ---- the class chooser of the other pages ----
    wxChoice* MakeClassChooser(wxWindow* pPage, wxSizer* pSizer, int nId) {
        // Each page has its own chooser, but all of them set the one current profile. An entry's
        // position is used as an index into m_editable, so both must keep the same order.
        auto* pRow = new wxBoxSizer(wxHORIZONTAL);
        pRow->Add(new wxStaticText(pPage, wxID_ANY, Text(IDS_USERCLASS_CLASS)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
        auto* pChoice = new wxChoice(pPage, nId);
        pRow->Add(pChoice, 1);
        pSizer->Add(pRow, 0, wxEXPAND | wxALL, 8);
        pChoice->Bind(wxEVT_CHOICE, [this, pChoice](wxCommandEvent&) {
            const int n = pChoice->GetSelection();
            // Covers a chooser with no selection, which reports a negative index, as well as an
            // index beyond the list.
            if (n < 0 || static_cast<size_t>(n) >= m_editable.size()) return;
            // The database logon of the class shown must hold first.
            if (m_pDatabase != nullptr && pChoice == m_pDatabase->Chooser() && !m_pDatabase->CanLeave()) {
                // The control already shows the new choice when this event arrives, so a refusal
                // has to put the entry of the current class back. SetSelection sends no choice
                // event, so this does not come round again.
                for (size_t i = 0; i < m_editable.size(); ++i)
                    if (m_editable[i] == m_model.GetCurrentProfile()) pChoice->SetSelection(static_cast<int>(i));
                return;
            }
            // The class being left passes its settings on to its children before the current
            // profile changes; after SelectProfile this pointer could no longer be had from the
            // model.
            if (AtUserProfile* pOld = m_model.GetCurrentProfile()) pOld->PropagateToChildren();
            // The name must be taken from m_editable before LoadPages, which rebuilds that list.
            m_model.SelectProfile(m_editable[n]->GetName());
            LoadPages();
        });
        return pChoice;
    }
    void FillChooser(wxChoice* pChoice) {
        // Rebuilt for each chooser from the same source, so that an index from any of them fits
        // the list.
        m_editable = EditableClasses(m_model.Admin());
        pChoice->Clear();
        // The first class is the fallback. With three classes and the third one current, the loop
        // sets 2 and the model is left alone. If the current class is not listed, the index stays
        // 0 and the first class becomes current below. With no classes it is -1, which selects
        // nothing.
        int nCurrent = m_editable.empty() ? -1 : 0;
        for (size_t i = 0; i < m_editable.size(); ++i) {
            pChoice->Append(Utf8(m_editable[i]->GetName()));
            if (m_editable[i] == m_model.GetCurrentProfile()) nCurrent = static_cast<int>(i);
        }
        pChoice->SetSelection(nCurrent);
        if (nCurrent >= 0 && m_editable[nCurrent] != m_model.GetCurrentProfile())
            m_model.SelectProfile(m_editable[nCurrent]->GetName());
        if (nCurrent < 0) m_model.SelectProfile("");
        // With one class or none there is nothing to choose between.
        pChoice->Enable(m_editable.size() > 1);
    }
    void LoadPages() {
        // The choosers come first because filling one may change the current profile, and
        // everything below loads from that profile. The first call settles it, and the later ones
        // find it in their list.
        FillChooser(m_pGovernorClass);
        FillChooser(m_pClientClass);
        for (wxChoice* pChooser : RightsChoosers()) FillChooser(pChooser);
        m_governor.Load(m_model.GetCurrentProfile());
        m_clientServer.Load(m_model.GetCurrentProfile());
        RefreshGovernor();
        RefreshClientServer();
        AtUserProfile* pCurrent = m_model.GetCurrentProfile();
        if (m_pDatabase != nullptr) m_pDatabase->Load(pCurrent);
        m_pTableAccess->Load(pCurrent);
        m_pFolderAccess->Load(pCurrent);
        m_pFilters->Load(pCurrent);
    }

    // ---- database, access and filter pages ----
    void AddRightsPages(CatFile& catalog, const UserClassesPages& pages) {
        // Returns a function that already carries the dialog and the control id, so the pages in
        // other classes can have a chooser built in their own sizer without knowing this dialog.
        // Both values are copied into the inner function, which therefore does not depend on this
        // one's locals.
        auto chooser = [this](int nId) {
            return [this, nId](wxWindow* pPage, wxSizer* pSizer) { return MakeClassChooser(pPage, pSizer, nId); };
        };
        // The Database page exists only when the caller supplies an environment for it; otherwise
        // m_pDatabase stays null and each use tests for that. Table access is then page 3 instead
        // of page 4, so code should compare page pointers rather than fixed numbers.
        if (pages.database != nullptr) {
            m_pDatabase = new DatabasePage(m_pBook, *pages.database, pages.logonNeeds, chooser(kDatabaseComboId));
            m_pBook->AddPage(m_pDatabase, Text(IDS_USERCLASS_TAB_DATABASE));
        }
        m_pTableAccess = new TableAccessPage(m_pBook, catalog, chooser(kTableAccessComboId));
        m_pBook->AddPage(m_pTableAccess, Text(IDS_USERCLASS_TAB_TABLE_ACCESS));
        m_pFolderAccess = new FolderAccessPage(m_pBook, catalog, chooser(kFolderAccessComboId));
        m_pBook->AddPage(m_pFolderAccess, Text(IDS_USERCLASS_TAB_FOLDER_ACCESS));
        m_pFilters = new FiltersPage(m_pBook, catalog, m_runner, pages.filterEditor, chooser(kFiltersComboId));
        m_pBook->AddPage(m_pFilters, Text(IDS_USERCLASS_TAB_FILTERS));
    }
    // Leaves out the governor and client/server choosers, which LoadPages fills by itself.
    std::vector<wxChoice*> RightsChoosers() const {
        std::vector<wxChoice*> choosers;
        if (m_pDatabase != nullptr) choosers.push_back(m_pDatabase->Chooser());
        for (wxChoice* pChooser : {m_pTableAccess->Chooser(), m_pFolderAccess->Chooser(), m_pFilters->Chooser()})
            choosers.push_back(pChooser);
        return choosers;
    }

    // ---- governor ----
    wxWindow* MakeGovernorPage() {
        auto* pPage = new wxPanel(m_pBook);
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pGovernorClass = MakeClassChooser(pPage, pSizer, kUserClassComboId);
        auto* pGrid = new wxFlexGridSizer(2, wxSize(8, 4));
        for (int nId : {kGovCrossProduct, kGovOuterJoin, kGovNonIndexSorting, kGovSelectDistinct}) {
            pGrid->Add(new wxStaticText(pPage, wxID_ANY, LabelOf(nId)), 0, wxALIGN_CENTER_VERTICAL);
            auto* pChoice = new wxChoice(pPage, nId);
            pGrid->Add(pChoice, 1, wxEXPAND);
            pChoice->Bind(wxEVT_CHOICE, [this, nId, pChoice](wxCommandEvent&) {
                // The list offers only the codes the model allows for this setting, so a position
                // is not a code. It is translated through the same list, in the same order, that
                // RefreshGovernor used to fill the control.
                const std::vector<int> codes = m_governor.PermissionChoices(nId);
                const int n = pChoice->GetSelection();
                if (n >= 0 && static_cast<size_t>(n) < codes.size()) m_governor.SetPermission(nId, codes[n]);
                RefreshGovernor();
            });
        }
        for (int nId : {kGovCreateReports, kGovChangeFolders, kGovChangeClasses, kGovDirectSql}) {
            auto* pCheck = new wxCheckBox(pPage, nId, LabelOf(nId));
            pGrid->Add(pCheck);
            // A check box carries its own label, so an empty spacer takes the second column and
            // keeps the following rows aligned.
            pGrid->AddSpacer(0);
            pCheck->Bind(wxEVT_CHECKBOX, [this, nId, pCheck](wxCommandEvent&) {
                m_governor.SetRight(nId, pCheck->GetValue());
                RefreshGovernor();
            });
        }
        for (int nId : {kGovRowsWarn, kGovRowsMax, kGovTimeWarn, kGovTimeMax, kGovTextBlobMax, kGovTablesWarn,
                        kGovTablesMax}) {
            pGrid->Add(new wxStaticText(pPage, wxID_ANY, LabelOf(nId)), 0, wxALIGN_CENTER_VERTICAL);
            // Digits only; where the focus went decides what is checked.
            auto* pEdit = new CFocusEdit(pPage, nId, false, false);
            pEdit->SetMinSize(wxSize(100, -1));
            // Ten characters hold any unsigned 32-bit number, the largest being 4294967295.
            pEdit->SetMaxLength(10);
            pGrid->Add(pEdit);
            pEdit->Bind(wxEVT_KILL_FOCUS, [this, nId](wxFocusEvent& event) {
                // The native control must also see the loss of focus, or its caret and focus state
                // may go wrong.
                event.Skip();
                // Cancel closes without a check; another window decides
                // whether the warning and its maximum are compared.
                wxWindow* pTo = event.GetWindow();
                // There is no target window when the focus goes outside the program, for example
                // on switching to another application. The text then stays as typed, and
                // ValidateChangedLimits picks it up at the next page change or OK.
                if (pTo == nullptr || pTo->GetId() == wxID_CANCEL) return;
                ValidateLimit(nId, pTo->GetId());
            });
        }
        pSizer->Add(pGrid, 0, wxALL, 8);
        pPage->SetSizer(pSizer);
        return pPage;
    }
    // FALSE when refused: the stored value shows again and the focus stays.
    bool ValidateLimit(int nId, int nFocusTo) {
        // Looks the field up by id among all descendants of the dialog, so limit ids must be
        // unique across the pages.
        auto* pEdit = dynamic_cast<wxTextCtrl*>(FindWindow(nId));
        if (pEdit == nullptr) return true;
        const LimitCheck check = m_governor.ValidateField(nId, pEdit->GetValue().utf8_string(), nFocusTo);
        if (check == LimitCheck::Stored) {
            // Shows the model's own text for the value. This also matters for
            // ValidateChangedLimits, which takes any difference from that text as an unchecked
            // edit.
            pEdit->ChangeValue(wxString::FromUTF8(m_governor.LimitText(nId)));
            return true;
        }
        ZelMessageBeep(MB_ICONINFORMATION);
        if (check == LimitCheck::Refused) {
            pEdit->ChangeValue(wxString::FromUTF8(m_governor.LimitText(nId)));
            // Delayed until the current event is finished: this may run inside the focus change
            // itself, and a focus set there would be overridden when the change completes.
            CallAfter([pEdit] { pEdit->SetFocus(); });
        } else {
            // The remaining result concerns a maximum and its warning, so the focus goes to the
            // warning: from the rows maximum to the rows warning, for instance. The typed text is
            // left in the field.
            int nWarn = nId == kGovRowsMax ? kGovRowsWarn : nId == kGovTimeMax ? kGovTimeWarn : kGovTablesWarn;
            if (wxWindow* pWarn = FindWindow(nWarn)) CallAfter([pWarn] { pWarn->SetFocus(); });
        }
        return false;
    }
    // Before OK or another page: a limit typed but not yet left is checked
    // as if its field were left, so that nothing typed is lost unseen.
    bool ValidateChangedLimits(int nFocusTo) {
        // A field counts as changed when its text differs from the model's. With 500 stored, a
        // typed 900 is checked and an untouched 500 is skipped. The loop stops at the first
        // refusal, so one call reports one problem.
        for (int nId : {kGovRowsWarn, kGovRowsMax, kGovTimeWarn, kGovTimeMax, kGovTextBlobMax, kGovTablesWarn,
                        kGovTablesMax}) {
            auto* pEdit = dynamic_cast<wxTextCtrl*>(FindWindow(nId));
            if (pEdit != nullptr && pEdit->GetValue().utf8_string() != m_governor.LimitText(nId) &&
                !ValidateLimit(nId, nFocusTo))
                return false;
        }
        return true;
    }
    // Redraws the whole page from the governor model, since changing one setting may alter what
    // the others allow. Limit text not yet stored is overwritten here, so a limit has to pass
    // ValidateLimit first to be kept. Without a current class everything is disabled.
    void RefreshGovernor() {
        const bool bClass = m_model.GetCurrentProfile() != nullptr;
        for (int nId : {kGovCrossProduct, kGovOuterJoin, kGovNonIndexSorting, kGovSelectDistinct}) {
            auto* pChoice = dynamic_cast<wxChoice*>(FindWindow(nId));
            pChoice->Clear();
            const std::vector<int> codes = m_governor.PermissionChoices(nId);
            for (int nCode : codes) {
                pChoice->Append(PermissionText(nCode));
                // The entry just appended is the last, so its index is the count less one: after
                // the third append the count is 3 and index 2 is selected. If no code matches, the
                // list shows no selection.
                if (nCode == m_governor.Permission(nId)) pChoice->SetSelection(static_cast<int>(pChoice->GetCount()) - 1);
            }
            pChoice->Enable(bClass);
        }
        for (int nId : {kGovCreateReports, kGovChangeFolders, kGovChangeClasses, kGovDirectSql}) {
            auto* pCheck = dynamic_cast<wxCheckBox*>(FindWindow(nId));
            pCheck->SetValue(m_governor.Right(nId));
            pCheck->Enable(bClass && m_governor.RightEnabled(nId));
        }
        for (int nId : {kGovRowsWarn, kGovRowsMax, kGovTimeWarn, kGovTimeMax, kGovTextBlobMax, kGovTablesWarn,
                        kGovTablesMax}) {
            auto* pEdit = dynamic_cast<wxTextCtrl*>(FindWindow(nId));
            pEdit->ChangeValue(wxString::FromUTF8(m_governor.LimitText(nId)));
            pEdit->Enable(bClass);
        }
    }

    // ---- client/server ----
    wxWindow* MakeClientServerPage() {
        auto* pPage = new wxPanel(m_pBook);
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pClientClass = MakeClassChooser(pPage, pSizer, kUserClassClientComboId);
        // Pairs each radio button with the mode it stands for. RefreshClientServer holds the same
        // table, and the two must be changed together, or a button would set one mode and display
        // another.
        const struct {
            int nId;
            WORD wMode;
        } modes[] = {{kClientServerMode1Id, 1}, {kClientServerMode2Id, 2}, {kClientServerAnyId, AT_QUERY_PROCESSING_ANY}};
        for (const auto& mode : modes) {
            // Only the first button starts a group; those created after it join that group, so the
            // order of creation makes the three exclude one another.
            auto* pRadio = new wxRadioButton(pPage, mode.nId, LabelOf(mode.nId),
                                             wxDefaultPosition, wxDefaultSize, mode.nId == kClientServerMode1Id ? wxRB_GROUP : 0);
            pSizer->Add(pRadio, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
            // Copied because the handler outlives the local table, so a reference into it would
            // dangle.
            const WORD wMode = mode.wMode;
            pRadio->Bind(wxEVT_RADIOBUTTON, [this, wMode](wxCommandEvent&) {
                m_clientServer.SetMode(wMode);
                // Setting a mode can change which modes and whether the minimize box are
                // available, so the page is read back from the model.
                RefreshClientServer();
            });
        }
        auto* pMinimize = new wxCheckBox(pPage, kClientServerMinimizeId, LabelOf(kClientServerMinimizeId));
        pSizer->Add(pMinimize, 0, wxALL, 8);
        pMinimize->Bind(wxEVT_CHECKBOX, [this, pMinimize](wxCommandEvent&) {
            m_clientServer.SetMinimize(pMinimize->GetValue());
            RefreshClientServer();
        });
        pPage->SetSizer(pSizer);
        return pPage;
    }
    void RefreshClientServer() {
        const bool bClass = m_model.GetCurrentProfile() != nullptr;
        const struct {
            int nId;
            WORD wMode;
        } modes[] = {{kClientServerMode1Id, 1}, {kClientServerMode2Id, 2}, {kClientServerAnyId, AT_QUERY_PROCESSING_ANY}};
        for (const auto& mode : modes) {
            auto* pRadio = dynamic_cast<wxRadioButton*>(FindWindow(mode.nId));
            pRadio->SetValue(m_clientServer.Mode() == mode.wMode);
            // A button needs both a current class and the model's consent for its mode; the
            // selected mode is still shown when its button is disabled.
            pRadio->Enable(bClass && m_clientServer.ModeEnabled(mode.wMode));
        }
        auto* pMinimize = dynamic_cast<wxCheckBox*>(FindWindow(kClientServerMinimizeId));
        pMinimize->SetValue(m_clientServer.Minimize());
        pMinimize->Enable(bClass && m_clientServer.MinimizeEnabled());
    }

    // Limits are checked first, on whichever page is shown. The logon needs a check only while its
    // page is in front, because leaving that page has already required it to hold.
    void OnOk() {
        if (!ValidateChangedLimits(0)) return;
        if (m_pDatabase != nullptr && m_pBook->GetCurrentPage() == m_pDatabase && !m_pDatabase->CanLeave()) return;
        switch (m_model.Ok(m_ui)) {
            case UserClassesResult::Saved: EndDialog(wxID_OK); break;
            // Returns to the class tree with the dialog still open. SetSelection raises the page
            // events, so the checks for leaving a page and the reload run here as for a click on
            // the tab. A failed save instead stays on the page that was in front.
            case UserClassesResult::StayOpen: m_pBook->SetSelection(0); break;
            case UserClassesResult::SaveFailed: break;
        }
    }

    IWxModalRunner& m_runner;
    UserClassesModel m_model;
    IUserClassesUi& m_ui;
    GovernorPageModel m_governor;
    ClientServerPageModel m_clientServer;
    // The classes behind the chooser entries, position for position, refilled by FillChooser. The
    // profiles are borrowed and never deleted here.
    std::vector<AtUserProfile*> m_editable;
    wxNotebook* m_pBook = nullptr;
    HierListBox* m_pTree = nullptr;
    wxButton* m_pAdd = nullptr;
    wxButton* m_pModify = nullptr;
    wxButton* m_pRemove = nullptr;
    wxChoice* m_pGovernorClass = nullptr;
    wxChoice* m_pClientClass = nullptr;
    DatabasePage* m_pDatabase = nullptr;
    TableAccessPage* m_pTableAccess = nullptr;
    FolderAccessPage* m_pFolderAccess = nullptr;
    FiltersPage* m_pFilters = nullptr;
};

// Asks for one line of text and leaves the judgement of it to the prompt object, which is held by
// reference and must outlive the dialog.
class TextPromptDialog : public wxDialog {
public:
    TextPromptDialog(wxWindow* pParent, TextPrompt& prompt)
        : wxDialog(pParent, wxID_ANY, wxString::FromUTF8(prompt.caption)), m_prompt(prompt) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        pSizer->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(prompt.prompt)), 0, wxALL, 8);
        m_pEdit = new wxTextCtrl(this, kTextPromptEditId, wxString::FromUTF8(prompt.text), wxDefaultPosition,
                                 wxSize(260, -1), prompt.hideCharacters ? wxTE_PASSWORD : 0);
        pSizer->Add(m_pEdit, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizerAndFit(pSizer);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // Zero means the text was accepted. Any other value is the id of a message to show,
            // after which the prompt stays open with the typed text so that it can be corrected.
            const UINT nMessage = m_prompt.Accept(m_pEdit->GetValue().utf8_string());
            if (nMessage != 0) {
                ZelMessageBoxById(nMessage, MB_OK | MB_ICONINFORMATION);
                return;
            }
            if (IsModal()) EndModal(wxID_OK);
            else SetReturnCode(wxID_OK);
        }, wxID_OK);
        CentreOnParent();
    }

private:
    TextPrompt& m_prompt;
    wxTextCtrl* m_pEdit = nullptr;
};

}  // namespace

// Blocks until the runner returns. The dialog lives on the stack and keeps references to the
// runner and the ui object, so both must last for the whole call. True means OK led to a save;
// Cancel gives false.
bool RunUserClasses(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog, IUserClassesUi& ui,
                    const UserClassesPages& pages) {
    UserClassesDialog dialog(pParent, runner, catalog, ui, pages);
    return runner.Run(dialog, "user-classes") == wxID_OK;
}

// On true the prompt object has accepted the text; on any other end the caller gets false.
bool RunTextPrompt(wxWindow* pParent, IWxModalRunner& runner, TextPrompt& prompt) {
    TextPromptDialog dialog(pParent, prompt);
    return runner.Run(dialog, "text-prompt") == wxID_OK;
}
