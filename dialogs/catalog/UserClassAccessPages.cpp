/*
 * Implements three pages that edit what one user class may see, and a read-only dialog on
 * inherited filters. Load hands a page its class, or null for none; the page passes it to its
 * model, rebuilds its list and works out its buttons. From then on the list only supplies the
 * selected objects: the model decides which buttons apply and takes the changes, and the page
 * repaints the list and asks the model again. The class chooser comes from the host through a
 * factory and is the first control on each page.
 */
#include "UserClassAccessPages.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "AtExpr.h"
#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "controls/HierListBox.h"
#include "controls/model/MetaListModels.h"
#include "dialogs/catalog/model/CatalogListModels.h"

namespace {

wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }

// The objects of a list's selected entries, in list order (the current
// entry of a single-selection list).
template <class T>
std::vector<T*> SelectedObjects(const HierListBox& list) {
    // The list hands out untyped pointers, so the cast is unchecked and T must be the type under
    // which that list's model stored them: CObject for the table lists, AtNode for the folder
    // lists. Entries without an object are left out, so the result can be shorter than the
    // selection.
    std::vector<T*> objects;
    const HierListModel& model = list.Model();
    std::vector<int> indices = model.GetSelectedIndices();
    // A single-selection list is read through its current entry; a negative index means there is
    // none, and the result stays empty.
    if (!model.IsMultiSelect() && model.GetCurSel() >= 0) indices.push_back(model.GetCurSel());
    for (int n : indices)
        if (void* pObject = model.GetItemObject(n)) objects.push_back(static_cast<T*>(pObject));
    return objects;
}

wxButton* AddButton(wxWindow* pPage, wxSizer* pColumn, int nId, UINT nText) {
    auto* pButton = new wxButton(pPage, nId, Text(nText));
    pColumn->Add(pButton, 0, wxEXPAND | wxBOTTOM, 6);
    return pButton;
}

// The root is looked up each time the list model asks, not once, so the list follows a catalog
// that is opened or closed later; a closed one gives null. The catalog is held by reference and
// must outlive the list.
AtMetaListModel::RootSource RootOf(CatFile& catalog) {
    return [&catalog]() -> AtRoot* { return catalog.IsOpen() ? catalog.GetRoot<AtRoot>() : nullptr; };
}

}  // namespace

// ---- Table Access ----------------------------------------------------------------

TableAccessPage::TableAccessPage(wxWindow* pParent, CatFile& catalog, const ClassChooserFactory& makeChooser)
    : wxPanel(pParent) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    // The chooser is made before the other controls because wxWidgets takes the tab order from the
    // order of creation.
    m_pChooser = makeChooser(this, pSizer);
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    m_pList = new HierListBox(this, kTableAccessListId, std::make_unique<TableAccessListModel>(true, RootOf(catalog)),
                              HierListImageStrip(), wxDefaultPosition, wxSize(260, 200));
    pRow->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    auto* pButtons = new wxBoxSizer(wxVERTICAL);
    m_pPermit = AddButton(this, pButtons, kTableAccessPermitId, IDS_USERCLASS_PERMIT);
    m_pDeny = AddButton(this, pButtons, kTableAccessDenyId, IDS_USERCLASS_DENY);
    pRow->Add(pButtons, 0, wxRIGHT, 8);
    pSizer->Add(pRow, 1, wxEXPAND);
    SetSizer(pSizer);
    m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { RefreshButtons(); });
    m_pList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
        // A double click toggles one object only, the first selected one, even when several are
        // selected; Permit and Deny act on the whole selection.
        const std::vector<CObject*> selection = SelectedObjects<CObject>(*m_pList);
        if (selection.empty()) return;
        m_model.Toggle(selection.front());
        // Only the access shown changes, not the entries, so a repaint is enough and Rebuild is
        // not needed.
        m_pList->Refresh();
        RefreshButtons();
    });
    m_pPermit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Grant(true); });
    m_pDeny->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Grant(false); });
}

// The list's model must know the class before Rebuild, since the entries are made for it. The
// buttons come last because they depend on the selection left after the rebuild. With a null class
// the list is disabled.
void TableAccessPage::Load(AtUserProfile* pProfile) {
    m_model.Load(pProfile);
    m_pList->ModelAs<TableAccessListModel>().SetUserClass(pProfile);
    m_pList->Rebuild();
    m_pList->Enable(pProfile != nullptr);
    RefreshButtons();
}

// An empty selection is passed on as an empty vector, so the model also decides what the buttons
// do when nothing is selected.
void TableAccessPage::RefreshButtons() {
    const catdlg::AccessButtons buttons = m_model.Buttons(SelectedObjects<CObject>(*m_pList));
    m_pPermit->Enable(buttons.permit);
    m_pDeny->Enable(buttons.deny);
}

// Permit and Deny both end here. The buttons are worked out anew because the grant itself changes
// which of them still applies to the selection.
void TableAccessPage::Grant(bool bAllowed) {
    m_model.SetAccessible(SelectedObjects<CObject>(*m_pList), bAllowed);
    m_pList->Refresh();
    RefreshButtons();
}

// ---- Folder Access ---------------------------------------------------------------

FolderAccessPage::FolderAccessPage(wxWindow* pParent, CatFile& catalog, const ClassChooserFactory& makeChooser)
    : wxPanel(pParent) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    m_pChooser = makeChooser(this, pSizer);
    auto* pModeRow = new wxBoxSizer(wxHORIZONTAL);
    pModeRow->Add(new wxStaticText(this, wxID_ANY, Text(IDS_USERCLASS_FOLDER_MODE)), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    m_pMode = new wxChoice(this, kFolderAccessModeId);
    // The order of these two entries carries meaning: ApplyMode reads index 1 as the select-values
    // mode and anything else as folder permissions.
    m_pMode->Append(Text(IDS_USERCLASS_FOLDER_PERMISSIONS));
    m_pMode->Append(Text(IDS_USERCLASS_SELECT_VALUES));
    m_pMode->SetSelection(0);
    pModeRow->Add(m_pMode, 1);
    pSizer->Add(pModeRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    // Both lists show the catalog's folder tree; one of them at a time.
    AtCatList* pFolders = catalog.IsOpen() ? catalog.GetCatList<AtCatList>() : nullptr;
    // The two lists get separate models over the same tree, so each has entries and a selection of
    // its own. With a closed catalog both models get a null tree.
    m_pPermissions = new HierListBox(this, kFolderPermissionListId, std::make_unique<catdlg::CatListModel>(true, pFolders),
                                     HierListImageStrip(), wxDefaultPosition, wxSize(260, 200));
    m_pSelectValues = new HierListBox(this, kFolderSelectValuesListId,
                                      std::make_unique<catdlg::CatListModel>(true, pFolders), HierListImageStrip(),
                                      wxDefaultPosition, wxSize(260, 200));
    pRow->Add(m_pPermissions, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    pRow->Add(m_pSelectValues, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    auto* pButtons = new wxBoxSizer(wxVERTICAL);
    m_pPermit = AddButton(this, pButtons, kFolderAccessPermitId, IDS_USERCLASS_PERMIT);
    m_pDeny = AddButton(this, pButtons, kFolderAccessDenyId, IDS_USERCLASS_DENY);
    pRow->Add(pButtons, 0, wxRIGHT, 8);
    pSizer->Add(pRow, 1, wxEXPAND);
    SetSizer(pSizer);
    m_pMode->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ApplyMode(); });
    // pList is captured by value, so each list's double click reads and repaints that list, not
    // the last one of the loop.
    for (HierListBox* pList : {m_pPermissions, m_pSelectValues}) {
        pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { RefreshButtons(); });
        pList->Bind(wxEVT_LISTBOX_DCLICK, [this, pList](wxCommandEvent&) {
            const std::vector<const AtNode*> selection = SelectedObjects<const AtNode>(*pList);
            if (selection.empty()) return;
            m_model.Toggle(selection.front());
            pList->Refresh();
            RefreshButtons();
        });
    }
    m_pPermit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Grant(true); });
    m_pDeny->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Grant(false); });
    // Hides one of the two lists for the starting mode. It must stay last in the constructor,
    // since it uses the mode box, both lists and both buttons.
    ApplyMode();
}

// Goes by the model's mode and not by the mode box, so the answer changes only once ApplyMode has
// set the mode.
HierListBox* FolderAccessPage::Shown() const {
    return m_model.GetMode() == catdlg::FolderAccessModel::kFolderPermissions ? m_pPermissions : m_pSelectValues;
}

void FolderAccessPage::ApplyMode() {
    // The mode is set first because every call of Shown below depends on it. A box without a
    // selection (-1) counts as folder permissions.
    m_model.SetMode(m_pMode->GetSelection() == 1 ? catdlg::FolderAccessModel::kSelectValues
                                                 : catdlg::FolderAccessModel::kFolderPermissions);
    // Each list keeps what it shows and selects; only its visibility
    // follows the mode.
    m_pPermissions->Show(Shown() == m_pPermissions);
    m_pSelectValues->Show(Shown() == m_pSelectValues);
    // Both lists share one row, so the sizer has to be run again for the list now visible to take
    // over the space of the hidden one.
    Layout();
    RefreshButtons();
}

void FolderAccessPage::Load(AtUserProfile* pProfile) {
    m_model.Load(pProfile);
    // The hidden list is rebuilt as well; otherwise a later change of mode would show it as it was
    // for the previous class.
    for (HierListBox* pList : {m_pPermissions, m_pSelectValues}) {
        pList->Rebuild();
        pList->Enable(pProfile != nullptr);
    }
    // The mode box depends on whether the chooser holds any class, not on pProfile, so the host
    // must fill the chooser before it calls Load. The factory must also have returned a real
    // control.
    m_pMode->Enable(m_pChooser->GetCount() > 0);
    RefreshButtons();
}

void FolderAccessPage::RefreshButtons() {
    // Only the visible list counts; a selection left in the hidden one does not affect the
    // buttons.
    const catdlg::AccessButtons buttons = m_model.Buttons(SelectedObjects<const AtNode>(*Shown()));
    m_pPermit->Enable(buttons.permit);
    m_pDeny->Enable(buttons.deny);
}

void FolderAccessPage::Grant(bool bAllowed) {
    // The objects come from the list that belongs to the model's current mode, so the grant and
    // the selection always refer to the same kind of access.
    m_model.SetAllowed(SelectedObjects<const AtNode>(*Shown()), bAllowed);
    Shown()->Refresh();
    RefreshButtons();
}

// ---- Filters ---------------------------------------------------------------------

FiltersPage::FiltersPage(wxWindow* pParent, CatFile& catalog, IWxModalRunner& runner,
                         catdlg::IClassFilterEditor* pEditor, const ClassChooserFactory& makeChooser)
    : wxPanel(pParent), m_catalog(catalog), m_runner(runner), m_pEditor(pEditor) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    m_pChooser = makeChooser(this, pSizer);
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    m_pList = new HierListBox(this, kFiltersListId, std::make_unique<TableAccessListModel>(false, RootOf(catalog)),
                              HierListImageStrip(), wxDefaultPosition, wxSize(260, 160));
    pRow->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* pButtons = new wxBoxSizer(wxVERTICAL);
    m_pEdit = AddButton(this, pButtons, kFiltersEditId, IDS_USERCLASS_FILTER_EDIT);
    m_pRemove = AddButton(this, pButtons, kFiltersRemoveId, IDS_USERCLASS_FILTER_REMOVE);
    m_pParents = AddButton(this, pButtons, kFiltersParentsId, IDS_USERCLASS_PARENT_FILTERS);
    pRow->Add(pButtons, 0, wxRIGHT, 8);
    pSizer->Add(pRow, 1, wxEXPAND);
    pSizer->Add(new wxStaticText(this, wxID_ANY, Text(IDS_USERCLASS_FILTER_LABEL)), 0, wxLEFT | wxTOP, 8);
    m_pText = new wxTextCtrl(this, kFiltersTextId, wxEmptyString, wxDefaultPosition, wxSize(-1, 60),
                             wxTE_MULTILINE | wxTE_READONLY);
    pSizer->Add(m_pText, 0, wxEXPAND | wxALL, 8);
    SetSizer(pSizer);
    m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { RefreshFilter(); });
    m_pEdit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEdit(); });
    m_pRemove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // A null filter means removal. Without a suitable item nothing is written and the page is
        // merely refreshed.
        if (CObject* pItem = SelectedItem()) m_model.SetFilter(pItem, nullptr);
        m_pList->Refresh();
        RefreshFilter();
    });
    m_pParents->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnParentFilters(); });
}

// The page keeps the class pointer besides giving it to the model, because SelectedItem tests it
// and the parent filters dialog needs it. The pointer is not owned, so the host must call Load
// again before that class goes away.
void FiltersPage::Load(AtUserProfile* pProfile) {
    m_pProfile = pProfile;
    m_model.Load(pProfile);
    m_pList->ModelAs<TableAccessListModel>().SetUserClass(pProfile);
    m_pList->Rebuild();
    m_pList->Enable(pProfile != nullptr);
    RefreshFilter();
}

// The common gate for the page's actions: the result is null without a class, without a selection,
// or when the first selected entry is of a kind that takes no filter. A non-null result therefore
// also proves that m_pProfile is set.
CObject* FiltersPage::SelectedItem() const {
    if (m_pProfile == nullptr) return nullptr;
    const std::vector<CObject*> selection = SelectedObjects<CObject>(*m_pList);
    if (selection.empty() || !catdlg::FiltersModel::TakesFilter(selection.front())) return nullptr;
    return selection.front();
}

// Edit needs an item and an editor, Remove needs a filter on the item itself, and Parent Filters
// asks the model about the ancestors, so that button can be enabled while the text box is empty.
void FiltersPage::RefreshFilter() {
    CObject* pItem = SelectedItem();
    m_pEdit->Enable(pItem != nullptr && m_pEditor != nullptr);
    const bool bFilter = pItem != nullptr && m_model.Filter(pItem) != nullptr;
    m_pText->ChangeValue(bFilter ? wxString::FromUTF8(m_model.FilterText(pItem)) : wxString());
    m_pRemove->Enable(bFilter);
    m_pParents->Enable(pItem != nullptr && m_model.HasParentFilters(pItem));
}

void FiltersPage::OnEdit() {
    CObject* pItem = SelectedItem();
    if (pItem == nullptr || m_pEditor == nullptr) return;
    std::unique_ptr<AtExpr> pResult;
    AtCatList* pFolders = m_catalog.GetCatList<AtCatList>();
    // The current filter may be null, when the item has none yet. If the editor is cancelled,
    // pResult is not used and the class keeps its filter.
    if (m_pEditor->EditFilter(this, m_model.Filter(pItem), pFolders, pResult)) {
        // The class's map owns the filter from here; an emptied editor
        // removes it.
        m_model.SetFilter(pItem, pResult.release());
        m_pList->Refresh();
    }
    RefreshFilter();
}

void FiltersPage::OnParentFilters() {
    CObject* pItem = SelectedItem();
    if (pItem == nullptr) return;
    // m_pProfile can be dereferenced because SelectedItem returned an item. The dialog's parent is
    // the top-level window, not this page inside it.
    RunParentFilters(wxGetTopLevelParent(this), m_runner, *m_pProfile, pItem);
}

// ---- Parent Filters --------------------------------------------------------------

void RunParentFilters(wxWindow* pParent, IWxModalRunner& runner, const AtUserProfile& profile, CObject* pItem) {
    // Nothing is bound to the buttons: the standard wxDialog handling closes on OK and on Cancel,
    // and the runner's result is ignored because there is nothing to take over.
    wxDialog dialog(pParent, wxID_ANY, Text(IDS_USERCLASS_PARENT_FILTERS_TITLE), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    // The text control keeps its lines by "\n" alone.
    wxString text = wxString::FromUTF8(catdlg::ParentFiltersText(profile, pItem));
    text.Replace("\r\n", "\n");
    pSizer->Add(new wxTextCtrl(&dialog, kParentFiltersTextId, text, wxDefaultPosition, wxSize(360, 160),
                               wxTE_MULTILINE | wxTE_READONLY),
                1, wxEXPAND | wxALL, 8);
    pSizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
    dialog.SetSizerAndFit(pSizer);
    // Centring uses the dialog's size, so it has to follow SetSizerAndFit.
    dialog.CentreOnParent();
    runner.Run(dialog, "parent-filters");
}
