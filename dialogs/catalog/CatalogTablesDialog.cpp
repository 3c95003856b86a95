/*
 * Lets the user choose which database tables or local data files a catalog holds, and change their
 * names, qualification and weight. The dialog keeps no data of its own: the buttons call the
 * EditTablesModel, and the lists are then rebuilt or repainted from the model's reader on the
 * source side and its working tree on the catalog side. Edits stay in the working tree until Ok
 * has the model apply them; Cancel tells the model to drop out. WxTablesEditUi serves the model's
 * own questions, and RunCatalogTablesCommand ties ui, model and dialog together for one catalog.
 */
#include "CatalogTablesDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/dirdlg.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <memory>
#include <utility>
#include <vector>

#include "NameEntryDialog.h"
#include "PrefAccessors.h"
#include "TablesWarningDialogs.h"
#include "UserClassesDialog.h"
#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "catalog/model/AtMeta.h"
#include "data/sql/Definitions.h"
#include "dialogs/catalog/model/TextPrompt.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/logon/LogonSqlEnvironment.h"
#include "catalog/metareader/ConnectInfo.h"
#include "controls/HierListBox.h"
#include "controls/model/MetaNodeListModels.h"
#include "dialogs/catalog/model/TablesEditModel.h"

namespace {

wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }

// Every table at or below the node.
void ForTables(MetaTreeNode* pNode, void (*pfn)(MetaTreeNode&, BOOL), BOOL bArgument) {
    // A removed node hides its whole branch: tables below it are not visited.
    if (pNode == nullptr || pNode->IsRemoved()) return;
    // The walk stops at a table, so its columns are not reached. For a schema holding two tables
    // the function is called twice; for a selected table, once.
    if (pNode->GetKind() == META_KIND_TABLE) {
        pfn(*pNode, bArgument);
        return;
    }
    // A node may have no child list, and then there is nothing below it to visit.
    if (MetaNodeList* pChildren = pNode->PeekChildren())
        for (auto& p : *pChildren) ForTables(p.get(), pfn, bArgument);
}

class CatalogTablesDialog : public wxDialog {
public:
    CatalogTablesDialog(wxWindow* pParent, catdlg::EditTablesModel& model, IWxModalRunner& runner)
        : wxDialog(pParent, wxID_ANY, Text(IDS_TABLES_TITLE), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_model(model), m_runner(runner) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pBook = new wxNotebook(this, wxID_ANY);
        // The page order matters: UpdateControls and ShowRestrictedMode address the pages by
        // index, with 0 for editing, 1 for qualification and 2 for weight.
        m_pBook->AddPage(MakeEditPage(), Text(IDS_TABLES_EDIT_PAGE));
        m_pBook->AddPage(MakeListPage(kTablesQualificationPageId, kTablesQualificationListId, kTablesFewerLevelsId,
                                      IDS_TABLES_FEWER_LEVELS, kTablesMoreLevelsId, IDS_TABLES_MORE_LEVELS, m_pQualification),
                         Text(IDS_TABLES_QUALIFICATION_PAGE));
        m_pBook->AddPage(MakeListPage(kTablesWeightPageId, kTablesWeightListId, kTablesLowerWeightId,
                                      IDS_TABLES_LOWER_WEIGHT, kTablesRaiseWeightId, IDS_TABLES_RAISE_WEIGHT, m_pWeight),
                         Text(IDS_TABLES_WEIGHT_PAGE));
        pSizer->Add(m_pBook, 1, wxEXPAND | wxALL, 8);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
        SetSizerAndFit(pSizer);

        // Button events travel up from the pages to the dialog, so the handlers for buttons on the
        // notebook pages can be bound here by id.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Ok(); }, wxID_OK);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // The model is told before the dialog ends, so its edits are given up while its tree
            // and the lists still exist together.
            m_model.Cancel();
            if (IsModal()) EndModal(wxID_CANCEL);
            else SetReturnCode(wxID_CANCEL);
        }, wxID_CANCEL);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Retrieve(); }, kTablesRetrieveId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Add(); }, kTablesAddId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Remove(); }, kTablesRemoveId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Rename(); }, kTablesRenameId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddAs(); }, kTablesAddAsId);
        // The busy cursor lasts until the handler returns, so it covers the check and the repaint.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            wxBusyCursor wait;
            m_model.VerifyNodes(Selected(m_pCatalog));
            RedrawLists();
        }, kTablesVerifyId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { NewLevel(); }, kTablesNewLevelId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveLevel(); }, kTablesRemoveLevelId);
        // A case change is saved at once through Ok, which also closes the dialog if the save
        // succeeds. The lower case command below works the same way.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_model.UpperCaseNames();
            Ok();
        }, kTablesUpperCaseId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_model.LowerCaseNames();
            Ok();
        }, kTablesLowerCaseId);
        m_pDatabases->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ChooseDatabase(); });
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_model.ToggleKeyColumns(Selected(m_pCatalog));
            RedrawLists();
        }, kTablesKeyId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Qualify(FALSE); }, kTablesFewerLevelsId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Qualify(TRUE); }, kTablesMoreLevelsId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Weigh(FALSE); }, kTablesLowerWeightId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Weigh(TRUE); }, kTablesRaiseWeightId);
        // The item's position is its index in kJoinModes, so the choice must be filled in the
        // order of that table.
        m_pJoinMode->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
            m_model.SetJoinMode(kJoinModes[m_pJoinMode->GetSelection()].second);
        });
        // After the lists took the user's selection.
        for (const int nId : {kTablesSourceListId, kTablesCatalogListId, kTablesQualificationListId, kTablesWeightListId})
            Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateControls(); }, nId);
        // What the database offers is dragged into the catalog's list, as Add
        // takes it.
        m_pSource->SetDragSource(true);
        // The handler is asked with bDrop false whether a drop would be taken, and called with
        // bDrop true to carry it out. Only the source list is accepted, and only while Add is
        // enabled, so dragging obeys the same conditions as the button.
        m_pCatalog->SetDropHandler([this](HierListBox& source, int, bool bDrop) {
            if (&source != m_pSource || !m_pAdd->IsEnabled()) return false;
            if (bDrop) Add();
            return true;
        });
        // The lists are filled only now because RefreshLists goes over the three catalog lists,
        // and the last of them is made with the weight page. The restricted mode comes last, to
        // hide controls the earlier steps have set up.
        RebuildSource();
        RefreshLists(true);
        ShowRestrictedMode();
        CentreOnParent();
    }

private:
    // The join-mode items: their texts and values.
    static constexpr std::pair<UINT, int> kJoinModes[] = {{IDS_TABLES_JOIN_KEYS_ONLY, catdlg::TABLES_JOIN_KEYS_ONLY},
                                                          {IDS_TABLES_JOIN_KEYS_OR_NAMES, catdlg::TABLES_JOIN_KEYS_OR_NAMES},
                                                          {IDS_TABLES_JOIN_NONE, catdlg::TABLES_JOIN_NONE},
                                                          {IDS_TABLES_JOIN_NONE_2, catdlg::TABLES_JOIN_NONE_2}};

    // Builds the first page with the source on the left, the commands in the middle and the
    // catalog on the right. ShowSource has to come at the end, since it touches the radio buttons,
    // the folder row, the database row and the Retrieve button.
    wxWindow* MakeEditPage() {
        auto* pPage = new wxPanel(m_pBook, kTablesEditPageId);
        auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
        // The source: the database, or the local data files of a folder.
        auto* pSourceSide = new wxBoxSizer(wxVERTICAL);
        // wxRB_GROUP opens a new group and the next radio button joins it, so the two must be
        // created one after the other.
        m_pDatabaseSource = new wxRadioButton(pPage, kTablesDatabaseSourceId, Text(IDS_TABLES_SOURCE_DATABASE),
                                              wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        m_pFolderSource = new wxRadioButton(pPage, kTablesFolderSourceId, Text(IDS_TABLES_SOURCE_FOLDER));
        // The database definitions the database source may read.
        auto* pDatabaseRow = new wxBoxSizer(wxHORIZONTAL);
        m_pDatabaseCaption = new wxStaticText(pPage, kTablesDatabaseCaptionId, Text(IDS_TABLES_DATABASE_CAPTION));
        m_pDatabases = new wxChoice(pPage, kTablesDatabaseComboId);
        // This can also give the model its database name, and it does so before the source list is
        // made over the model's reader.
        FillDatabases();
        pDatabaseRow->Add(m_pDatabaseCaption, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        pDatabaseRow->Add(m_pDatabases, 1);
        auto* pFolderRow = new wxBoxSizer(wxHORIZONTAL);
        // Read-only: the folder is set through the browse button, so the text mirrors the model
        // and is not read back from here.
        m_pSourceFolder = new wxTextCtrl(pPage, kTablesSourceFolderId, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
        m_pBrowseFolder = new wxButton(pPage, kTablesBrowseFolderId, Text(IDS_TABLES_BROWSE_FOLDER));
        pFolderRow->Add(m_pSourceFolder, 1, wxRIGHT, 4);
        pFolderRow->Add(m_pBrowseFolder, 0);
        pSourceSide->Add(m_pDatabaseSource, 0, wxLEFT | wxRIGHT | wxTOP, 6);
        pSourceSide->Add(pDatabaseRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
        pSourceSide->Add(m_pFolderSource, 0, wxLEFT | wxRIGHT | wxTOP, 6);
        pSourceSide->Add(pFolderRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
        m_pSource = new HierListBox(pPage, kTablesSourceListId, std::make_unique<MetaListModel>(m_model.GetMetaReader()),
                                    HierListImageStrip(), wxDefaultPosition, wxSize(220, 260));
        m_pCatalog = MakeCatalogList(pPage, kTablesCatalogListId, META_DEST_NAMES, wxSize(220, 260));
        auto* pButtons = new wxBoxSizer(wxVERTICAL);
        m_pRetrieve = new wxButton(pPage, kTablesRetrieveId, Text(IDS_TABLES_RETRIEVE_LIST));
        m_pAdd = new wxButton(pPage, kTablesAddId, Text(IDS_TABLES_ADD));
        m_pAddAs = new wxButton(pPage, kTablesAddAsId, Text(IDS_TABLES_ADD_AS));
        m_pRemove = new wxButton(pPage, kTablesRemoveId, Text(IDS_TABLES_REMOVE));
        m_pRename = new wxButton(pPage, kTablesRenameId, Text(IDS_TABLES_RENAME));
        m_pKey = new wxButton(pPage, kTablesKeyId, Text(IDS_TABLES_KEY));
        m_pVerify = new wxButton(pPage, kTablesVerifyId, Text(IDS_TABLES_VERIFY));
        // The restricted mode's structural commands (hidden otherwise).
        m_pNewLevel = new wxButton(pPage, kTablesNewLevelId, Text(IDS_TABLES_NEW_LEVEL));
        m_pRemoveLevel = new wxButton(pPage, kTablesRemoveLevelId, Text(IDS_TABLES_REMOVE_LEVEL));
        m_pUpperCase = new wxButton(pPage, kTablesUpperCaseId, Text(IDS_TABLES_UPPER_CASE));
        m_pLowerCase = new wxButton(pPage, kTablesLowerCaseId, Text(IDS_TABLES_LOWER_CASE));
        for (wxButton* p : {m_pRetrieve, m_pAdd, m_pAddAs, m_pRemove, m_pRename, m_pKey, m_pVerify, m_pNewLevel,
                            m_pRemoveLevel, m_pUpperCase, m_pLowerCase})
            pButtons->Add(p, 0, wxEXPAND | wxBOTTOM, 6);
        m_pJoinMode = new wxChoice(pPage, kTablesJoinModeId);
        for (const auto& mode : kJoinModes) m_pJoinMode->Append(Text(mode.first));
        // Shows the model's present mode. SetSelection sends no event, so the model is not written
        // to; a mode missing from the table leaves the choice without a selection.
        for (size_t i = 0; i < std::size(kJoinModes); ++i)
            if (kJoinModes[i].second == m_model.GetJoinMode()) m_pJoinMode->SetSelection(static_cast<int>(i));
        pButtons->Add(m_pJoinMode, 0, wxEXPAND | wxTOP, 12);
        pSourceSide->Add(m_pSource, 1, wxEXPAND | wxALL, 6);
        pSizer->Add(pSourceSide, 1, wxEXPAND);
        pSizer->Add(pButtons, 0, wxALL, 6);
        pSizer->Add(m_pCatalog, 1, wxEXPAND | wxALL, 6);
        // Laid out now, not when its tab is first chosen: none of its
        // buttons is ever drawn at less than the size it needs.
        pPage->SetSizerAndFit(pSizer);
        m_pDatabaseSource->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ChooseSource(false); });
        m_pFolderSource->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ChooseSource(true); });
        m_pBrowseFolder->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { BrowseFolder(); });
        ShowSource();
        return pPage;
    }
    // The list gets a callback instead of the nodes themselves. Apply has the working tree
    // rebuilt, so a stored node list would go stale, whereas the callback asks the model for the
    // present one.
    HierListBox* MakeCatalogList(wxWindow* pPage, int nId, MetaDestTextMode mode, const wxSize& size) {
        return new HierListBox(pPage, nId,
                               std::make_unique<MetaDestListModel>(true, mode, [this] { return m_model.GetCatalogNodes(); }),
                               HierListImageStrip(), wxDefaultPosition, size);
    }
    // Makes either the qualification or the weight page, which differ in their ids, button texts
    // and the way the list writes its nodes. The new list is handed back through pList, which is
    // the dialog's own member.
    wxWindow* MakeListPage(int nPageId, int nListId, int nFirstId, UINT nFirstText, int nSecondId, UINT nSecondText,
                           HierListBox*& pList) {
        auto* pPage = new wxPanel(m_pBook, nPageId);
        auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
        // Any list id other than the qualification list's gets the weighted text.
        pList = MakeCatalogList(pPage, nListId, nListId == kTablesQualificationListId ? META_DEST_QUALIFIED : META_DEST_WEIGHTED,
                                wxSize(300, 260));
        auto* pButtons = new wxBoxSizer(wxVERTICAL);
        pButtons->Add(new wxButton(pPage, nFirstId, Text(nFirstText)), 0, wxEXPAND | wxBOTTOM, 6);
        pButtons->Add(new wxButton(pPage, nSecondId, Text(nSecondText)), 0, wxEXPAND);
        pSizer->Add(pList, 1, wxEXPAND | wxALL, 6);
        pSizer->Add(pButtons, 0, wxALL, 6);
        pPage->SetSizerAndFit(pSizer);
        return pPage;
    }

    // For the three catalog lists only; the source list holds a MetaListModel and is asked for
    // records instead. The nodes belong to the model's tree, so don't keep the pointers past a
    // removal or an Apply.
    static std::vector<MetaTreeNode*> Selected(HierListBox* pList) {
        return pList->ModelAs<MetaDestListModel>().GetSelectedNodes();
    }
    void RebuildSource() { m_pSource->Rebuild(); }
    // The catalog's lists shown again: from the top (bRebuild: the nodes they
    // list may be gone), else along the open path they show.
    void RefreshLists(bool bRebuild) {
        for (HierListBox* pList : {m_pCatalog, m_pQualification, m_pWeight}) {
            auto& list = pList->ModelAs<MetaDestListModel>();
            MetaTreeNode* pOpen = nullptr;
            // Follows the open rows from the top to the deepest one. With rows 0, 1 and 2 open and
            // row 3 closed, the loop stops at 3 and pOpen is the node of row 2. With bRebuild set
            // the loop doesn't start, so no old node is touched.
            for (int i = 0; !bRebuild && i < list.GetCount() && list.IsItemOpen(i); ++i) pOpen = list.GetItemNode(i);
            while (pOpen != nullptr && (pOpen->IsRemoved() || !list.IsExpandable(pOpen))) pOpen = pOpen->GetParent();
            // By now pOpen has climbed past removed or no longer expandable nodes to the nearest
            // ancestor that can be shown open. If none is left, or nothing was open, the list
            // starts again from the top.
            if (pOpen != nullptr) pList->ShowObject(pOpen, true, false);
            else pList->Rebuild();
        }
        UpdateControls();
    }
    // The texts changed, not the entries.
    void RedrawLists() {
        for (HierListBox* pList : {m_pCatalog, m_pQualification, m_pWeight}) pList->Refresh();
        UpdateControls();
    }
    // Works out what is enabled from the model, the preferences and the selections. Call it after
    // each change to one of them; RefreshLists and RedrawLists already do.
    void UpdateControls() {
        const bool bRestricted = PrefGetRestrictedMode() != 0;
        // In restricted mode OK stays disabled, and the four structural commands save through Ok()
        // themselves.
        const bool bOk = !bRestricted && m_model.HasLiveDatabase();
        FindWindow(wxID_OK)->Enable(bOk);
        m_pBook->GetPage(2)->Enable(bOk && m_model.HasSeveralTables());
        m_pBook->GetPage(1)->Enable(bOk && m_model.HasQualificationLevels());
        m_pJoinMode->Enable(m_model.HasNewTables());
        // A folder's files (the folder source, or a local-data definition
        // as the database) go below a level of their own: any catalog takes
        // them.
        const bool bAdd = m_pSource->Model().GetSelCount() > 0 &&
                          (m_model.GetSourceFolder(nullptr) || m_model.IsSourceCompatible());
        m_pAdd->Enable(bAdd);
        // Add As gives one table a name of its own, so it needs a single selected record, and that
        // record must be a table.
        const std::vector<MetaRecord*> records = m_pSource->ModelAs<MetaListModel>().GetSelectedRecords();
        m_pAddAs->Enable(bAdd && records.size() == 1 && records.front()->kind == META_KIND_TABLE);
        const std::vector<MetaTreeNode*> selected = Selected(m_pCatalog);
        // The first entry's kind stands for the whole selection. With nothing selected the column
        // kind is a mere filler: the tests that use nKind also ask for a selection.
        const int nKind = selected.empty() ? META_KIND_COLUMN : selected.front()->GetKind();
        m_pRemove->Enable(!selected.empty());
        m_pRename->Enable(selected.size() == 1);
        m_pKey->Enable(!selected.empty() && nKind == META_KIND_COLUMN);
        m_pVerify->Enable(!selected.empty() && nKind != META_KIND_COLUMN && CanVerify(selected));
        m_pNewLevel->Enable(!selected.empty() && (nKind == META_KIND_SCHEMA || nKind == META_KIND_TABLE));
        m_pRemoveLevel->Enable(selected.size() == 1 && (nKind == META_KIND_CATALOG || nKind == META_KIND_SCHEMA));
    }
    // Without a database connection only local data files can be checked:
    // folder levels and the tables below them, over the leading run of
    // entries of one level.
    static bool CanVerify(const std::vector<MetaTreeNode*>& selected) {
        // Needs a non-empty selection, since front() is read below; the caller tests that first.
        // With a database attached any selection passes.
        ILogonSqlEnvironment* pEnv = GetLogonSqlEnvironment();
        if (pEnv != nullptr && pEnv->IsDatabaseAttached()) return true;
        const MetaTreeNode* pParent = selected.front()->GetParent();
        for (const MetaTreeNode* pNode : selected) {
            // An entry of another parent ends the check and the entries after it don't count.
            // Without a database, two local folders of one parent give true, while a table below a
            // schema gives false.
            if (pNode->GetParent() != pParent) break;
            const int nKind = pNode->GetKind();
            if (nKind == META_KIND_COLUMN) break;
            const bool bFolderLevel = nKind == META_KIND_LOCAL_DATABASE || nKind == META_KIND_LOCAL_FOLDER;
            const bool bFolderTable = nKind == META_KIND_TABLE && pNode->GetParent() != nullptr &&
                                      (pNode->GetParent()->GetKind() == META_KIND_LOCAL_DATABASE ||
                                       pNode->GetParent()->GetKind() == META_KIND_LOCAL_FOLDER);
            if (!bFolderLevel && !bFolderTable) return false;
        }
        return true;
    }

    // The source choice shown: the folder row serves the folder source.
    void ShowSource() {
        // IsDatabaseSource decides here, not GetSourceFolder: a local-data definition chosen as
        // the database also answers with a folder, yet it is still the database choice that must
        // show.
        const bool bFolder = !m_model.IsDatabaseSource();
        m_pDatabaseSource->SetValue(!bFolder);
        m_pFolderSource->SetValue(bFolder);
        CString folder;
        m_model.GetSourceFolder(&folder);
        m_pSourceFolder->SetValue(bFolder ? wxString::FromUTF8(folder.GetString()) : wxString());
        // The database source names its database, the folder source its
        // folder.
        const bool bRestricted = PrefGetRestrictedMode() != 0;
        // The caption and the folder field take turns, and the restricted mode shows neither. The
        // two controls beside them stay visible and are only enabled or disabled.
        m_pDatabaseCaption->Show(!bFolder && !bRestricted);
        m_pSourceFolder->Show(bFolder && !bRestricted);
        m_pDatabases->Enable(!bFolder);
        m_pBrowseFolder->Enable(bFolder);
        ShowRetrieve();
        // Showing, hiding and the new Retrieve caption change the space the controls need, so the
        // page is laid out again.
        if (m_pSourceFolder->GetParent() != nullptr) m_pSourceFolder->GetParent()->Layout();
    }
    // Retrieve lists the source: not in restricted mode, nor where the
    // auto-retrieve preference lists it by itself, nor for a database
    // source without a database.
    void ShowRetrieve() {
        ILogonSqlEnvironment* pEnv = GetLogonSqlEnvironment();
        // Asked with null, the model only says whether files of a folder are read, which includes
        // a local-data definition. Such a source needs no attached database.
        const BOOL bFolder = m_model.GetSourceFolder(nullptr);
        // With both preferences at 0, a folder source shows the button even without a connection,
        // and a database source only while one is attached. A nonzero value of either preference
        // hides it for both.
        const bool bShown = PrefGetRestrictedMode() == 0 && PrefGetEditOption() == 0 &&
                            (bFolder || (pEnv != nullptr && pEnv->IsDatabaseAttached()));
        wxString caption = Text(IDS_TABLES_RETRIEVE_LIST);
        if (!bFolder) caption += Text(IDS_TABLES_RETRIEVE_DATABASE);
        m_pRetrieve->SetLabel(caption);
        m_pRetrieve->Show(bShown);
    }
    // Every database definition of the computer, then the logged-on user's
    // databases; the model's database selected (the first when it has none).
    void FillDatabases() {
        for (const CString& name : GetDatabaseNames()) m_pDatabases->Append(wxString::FromUTF8(name.GetString()));
        // A model without a name takes the first entry, and the name is written back so that the
        // choice and the model agree. With an empty list the other branch runs and nothing is
        // selected.
        if (m_model.GetDatabaseName().IsEmpty() && m_pDatabases->GetCount() > 0) {
            m_pDatabases->SetSelection(0);
            m_model.SetDatabaseName(m_pDatabases->GetString(0).utf8_string().c_str());
        } else {
            SelectModelDatabase();
        }
    }
    void SelectModelDatabase() {
        // FindString ignores case by default. A name that isn't in the list gives wxNOT_FOUND,
        // which clears the selection.
        m_pDatabases->SetSelection(m_pDatabases->FindString(wxString::FromUTF8(m_model.GetDatabaseName().GetString())));
    }
    // Another definition chosen: the source reads it once the model took it;
    // else the model's database is shown again.
    void ChooseDatabase() {
        // The choice control already shows the new name at this point, so a failure has to put the
        // model's name back.
        const CString name = m_pDatabases->GetStringSelection().utf8_string().c_str();
        std::unique_ptr<ConnectInfo> pDefinition = FindDefinition(name);
        // No node goes along, since only the source changes; Rename passes the node that is to
        // follow the database.
        if (pDefinition && m_model.SelectDatabase(*pDefinition, nullptr)) {
            RebuildSource();
            RefreshLists(true);
        } else {
            // Only a missing definition is reported here. If the model itself turned the database
            // down, the old name simply comes back.
            if (!pDefinition) ZelMessageBoxById(IDS_NO_DEFINITION_NAMED, MB_OK | MB_ICONSTOP, name.GetString());
            SelectModelDatabase();
        }
        // Needed on both paths: the new database may be one of local data files, which changes the
        // Retrieve button and what may be added.
        ShowSource();
        UpdateControls();
    }
    // The restricted mode keeps the catalog's list and its four structural
    // commands; the source and the editing buttons go.
    void ShowRestrictedMode() {
        const bool bRestricted = PrefGetRestrictedMode() != 0;
        // Controls are only hidden here, not shown. Outside the restricted mode their visibility
        // was set by ShowSource and ShowRetrieve, and showing them again would bring back a
        // Retrieve button those had hidden.
        for (wxWindow* p : std::initializer_list<wxWindow*>{
                 m_pDatabaseCaption, m_pSourceFolder, m_pSource, m_pDatabaseSource, m_pDatabases, m_pFolderSource,
                 m_pBrowseFolder, m_pAdd, m_pAddAs, m_pRemove, m_pKey, m_pRename, m_pVerify, m_pJoinMode, m_pRetrieve})
            if (bRestricted) p->Hide();
        for (wxButton* p : {m_pNewLevel, m_pRemoveLevel, m_pUpperCase, m_pLowerCase}) p->Show(bRestricted);
        // The case of the names is changed in the catalog's tables, never in
        // a folder of local data files.
        const bool bCase = bRestricted && !m_model.GetSourceFolder(nullptr);
        m_pUpperCase->Enable(bCase);
        m_pLowerCase->Enable(bCase);
        // The hidden controls give up their space only when the page is laid out again.
        m_pBook->GetPage(0)->Layout();
    }
    void ChooseSource(bool bFolder) {
        const BOOL bChanged = bFolder ? m_model.UseFolderSource() : m_model.UseDatabaseSource();
        if (!bChanged) return;
        // The model has switched by now, so the row, the source list and the enabled buttons can
        // be read from it.
        ShowSource();
        RebuildSource();
        UpdateControls();
        // A folder source without a folder asks for one at once.
        CString folder;
        // GetSourceFolder fills the string as well as answering. If the user cancels the folder
        // dialog, the folder source stays chosen with an empty folder.
        if (bFolder && m_model.GetSourceFolder(&folder) && folder.IsEmpty()) BrowseFolder();
    }
    void BrowseFolder() {
        CString folder;
        // The present folder is where the picker starts; it may be empty.
        m_model.GetSourceFolder(&folder);
        wxDirDialog picker(this, Text(IDS_HOTFILE_FOLDER_CAPTION), wxString::FromUTF8(folder.GetString()),
                           wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        // A cancelled picker leaves the model's folder and the source list as they were.
        if (m_runner.Run(picker, "tables-folder") != wxID_OK) return;
        // The model must have the folder before ShowSource displays it and Retrieve lists its
        // files.
        m_model.SetSourceFolder(picker.GetPath().utf8_string().c_str());
        ShowSource();
        m_pSourceFolder->SelectAll();
        // The files are listed at once, so the user needn't press Retrieve, which may be hidden.
        Retrieve();
    }

    void Retrieve() {
        // If the model could not or did not read the source, the list keeps what it showed.
        if (!m_model.RetrieveSource()) return;
        RebuildSource();
        UpdateControls();
    }
    void Add() {
        // Serves both the button and a drop. Adding leaves the nodes shown valid, so the lists can
        // stay on their open path.
        if (m_model.AddTables(m_pSource->ModelAs<MetaListModel>().GetSelectedRecords())) RefreshLists(false);
    }
    void Remove() {
        const std::vector<MetaTreeNode*> selected = Selected(m_pCatalog);
        CObList columns;
        // Gathers the columns the selected nodes stand for, so the model can ask about the removal
        // before anything is touched.
        catdlg::EditTablesModel::CollectColumns(selected, columns);
        if (!m_model.ConfirmRemoval(columns)) return;
        // New nodes go for good: the lists start again from what is left.
        MetaTreeNode* pLeft = m_model.RemoveNodes(selected);
        // This has to come before ShowObject: until it is rebuilt, a list may still hold nodes
        // that were just deleted. pLeft is the model's pick of a node to show next; null leaves
        // the list at its top.
        RefreshLists(true);
        if (pLeft != nullptr) m_pCatalog->ShowObject(pLeft, true, false);
    }
    // One source table under a name of its own.
    void AddAs() {
        const std::vector<MetaRecord*> records = m_pSource->ModelAs<MetaListModel>().GetSelectedRecords();
        // The button is disabled in this case too, but front() below relies on it, so the handler
        // checks for itself.
        if (records.size() != 1) return;
        catdlg::TextPrompt prompt;
        prompt.caption = ZelGetString(IDS_JOIN_ALIAS_CAPTION);
        prompt.prompt = std::string(ZelGetString(IDS_JOIN_ALIAS_PROMPT)) +
                        MetaDataReader::DisplayNameOf(records.front()).GetString();
        prompt.nEmptyMessageId = IDS_ADD_TABLE_AS_EMPTY;
        prompt.nHelpContext = 942;
        if (!RunTextPrompt(this, m_runner, prompt)) return;
        // The model refuses a name already in use. Nothing was added then, so the lists are left
        // alone after the message.
        if (!m_model.AddTableAs(records.front(), prompt.text.c_str())) {
            ZelMessageBoxById(IDS_OBJECT_NAME_USED, MB_OK | MB_ICONEXCLAMATION, prompt.text.c_str());
            return;
        }
        RefreshLists(false);
    }
    // The name dialog on the one selected node. A database node renamed to
    // a definition's name takes that definition's database as the source.
    void Rename() {
        const std::vector<MetaTreeNode*> selected = Selected(m_pCatalog);
        if (selected.size() != 1) return;
        MetaTreeNode& node = *selected.front();
        // Both are filled by the name dialog. The alias is passed on only for a node that has one;
        // for the others RenameNode gets null.
        CString name, alias;
        if (!RunNameEntry(this, m_runner, node, m_model.GetCatalogNodes(), name, alias)) return;
        const int nKind = node.GetKind();
        // Tells whether the node stands for the database the source reads. A local database node
        // counts only if it bears the model's database name: with the model on SALES, a local node
        // FILES is merely renamed, although it too is checked against the definitions.
        const bool bDatabase = nKind == META_KIND_DATABASE ||
                               (nKind == META_KIND_LOCAL_DATABASE && node.GetName() == m_model.GetDatabaseName());
        if (nKind == META_KIND_DATABASE || nKind == META_KIND_LOCAL_DATABASE) {
            std::unique_ptr<ConnectInfo> pDefinition = FindDefinition(name);
            // Without a definition bLocal is false, but the two tests below also ask for
            // pDefinition, so that false isn't taken for a type.
            const bool bLocal = pDefinition && CString(pDefinition->GetCode()) == AtTblParent::GetLocalDataCode();
            // A node can't change between local data and a real database by renaming. A local
            // database node given the name of a non-local definition has bLocal false against true
            // and is refused.
            if (pDefinition && bLocal != (nKind == META_KIND_LOCAL_DATABASE)) {
                ZelMessageBoxById(IDS_DEFINITION_OTHER_TYPE, MB_OK | MB_ICONSTOP, name.GetString());
                return;
            }
            if (pDefinition && bDatabase) {
                // SelectDatabase gets the node and deals with it along with the source, so
                // RenameNode is not called on this path. The lists are rebuilt from the top
                // afterwards, and node isn't used again.
                if (m_model.SelectDatabase(*pDefinition, &node)) {
                    SelectModelDatabase();
                    RebuildSource();
                    RefreshLists(true);
                }
                return;
            }
        }
        // A database node is made from the definition of its name: one
        // without a definition is refused.
        if (m_model.RenameNode(&node, name, node.HasAlias() ? alias.GetString() : nullptr) ==
            catdlg::TABLES_RENAME_NO_DEFINITION)
            ZelMessageBoxById(IDS_NO_DEFINITION_NAMED, MB_OK | MB_ICONSTOP, name.GetString());
        // A rename changes the texts but not the set of entries, so repainting is enough and the
        // selection stays.
        RedrawLists();
    }
    // Restricted mode: a new level over the selected entries of one parent,
    // of the first or the second qualification level; saved at once.
    void NewLevel() {
        const std::vector<MetaTreeNode*> selected = Selected(m_pCatalog);
        if (selected.empty()) return;
        // Yes stands for the catalog level and No for the schema level; the answer picks both the
        // prompt's text and the level inserted.
        const bool bFirst = ZelMessageBoxById(IDS_TABLES_ASK_LEVEL_KIND, MB_YESNO | MB_ICONQUESTION) == IDYES;
        catdlg::TextPrompt prompt;
        prompt.caption = ZelGetString(IDS_JOIN_ALIAS_CAPTION);
        prompt.prompt = ZelGetString(bFirst ? IDS_CCR_LEVEL_CATALOG : IDS_CCR_LEVEL_SCHEMA);
        if (!RunTextPrompt(this, m_runner, prompt)) return;
        // If the model refuses the level, nothing is saved and the dialog stays as it was.
        if (!m_model.InsertLevel(selected, prompt.text.c_str(), bFirst ? AT_LEVEL_CATALOG : AT_LEVEL_SCHEMA)) return;
        // The entries now hang below a new parent, so the old rows can't be kept; the lists are
        // renewed before Ok applies and saves.
        RefreshLists(true);
        Ok();
    }
    void RemoveLevel() {
        const std::vector<MetaTreeNode*> selected = Selected(m_pCatalog);
        // The count is tested first, so front() is not reached with an empty selection. A refusal
        // by the model ends the command without a save.
        if (selected.size() != 1 || !m_model.RemoveLevel(selected.front())) return;
        RefreshLists(true);
        Ok();
    }
    // Qualification belongs to tables, so a selected level above them passes the change to each
    // table below it. The lambda captures nothing because ForTables takes a plain function
    // pointer; the direction travels as its BOOL argument.
    void Qualify(BOOL bMore) {
        for (MetaTreeNode* pNode : Selected(m_pQualification))
            ForTables(pNode, [](MetaTreeNode& table, BOOL b) { table.ChangeQualification(b); }, bMore);
        RedrawLists();
    }
    // Unlike Qualify, this acts on the selected nodes themselves and does not descend to their
    // tables.
    void Weigh(BOOL bUp) {
        for (MetaTreeNode* pNode : Selected(m_pWeight)) pNode->ChangeWeight(bUp);
        RedrawLists();
    }
    // The common end of the OK button, the two case commands and the two level commands. The
    // dialog closes only if the model's Apply succeeds, and the lists are rebuilt either way.
    void Ok() {
        if (!m_model.Apply()) {
            // Not saved: the edits are in the catalog, and the working tree
            // was rebuilt over them; the dialog stays open for another OK.
            RefreshLists(true);
            return;
        }
        // The working tree was rebuilt over the saved catalog: the lists
        // must not draw the nodes they held while the dialog closes.
        RefreshLists(true);
        // EndModal may be called only while a modal loop runs; otherwise the return code alone
        // carries the result.
        if (IsModal()) EndModal(wxID_OK);
        else SetReturnCode(wxID_OK);
    }

    // Held by reference, so the model and the runner must outlive the dialog. The runner also
    // serves the dialogs opened from here.
    catdlg::EditTablesModel& m_model;
    IWxModalRunner& m_runner;
    // The controls below belong to their parent windows, which destroy them with the dialog; the
    // pointers are not to be deleted.
    wxNotebook* m_pBook = nullptr;
    HierListBox* m_pSource = nullptr;
    HierListBox* m_pCatalog = nullptr;
    HierListBox* m_pQualification = nullptr;
    HierListBox* m_pWeight = nullptr;
    wxButton* m_pRetrieve = nullptr;
    wxButton* m_pAdd = nullptr;
    wxButton* m_pRemove = nullptr;
    wxButton* m_pRename = nullptr;
    wxButton* m_pKey = nullptr;
    wxButton* m_pAddAs = nullptr;
    wxButton* m_pVerify = nullptr;
    wxButton* m_pNewLevel = nullptr;
    wxButton* m_pRemoveLevel = nullptr;
    wxButton* m_pUpperCase = nullptr;
    wxButton* m_pLowerCase = nullptr;
    wxStaticText* m_pDatabaseCaption = nullptr;
    wxChoice* m_pDatabases = nullptr;
    wxChoice* m_pJoinMode = nullptr;
    wxRadioButton* m_pDatabaseSource = nullptr;
    wxRadioButton* m_pFolderSource = nullptr;
    wxTextCtrl* m_pSourceFolder = nullptr;
    wxButton* m_pBrowseFolder = nullptr;
};

}  // namespace

// Asks for the logon to one database under the definition's logical name. The user id passed in is
// offered for editing. On Cancel both strings keep the caller's values; on OK both are
// overwritten, even with empty text.
BOOL WxTablesEditUi::AskDatabaseLogon(const ConnectInfo& definition, CString& user, CString& password) {
    wxDialog dialog(m_pParent, wxID_ANY, wxString::FromUTF8(definition.GetLogical()));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pUser = new wxTextCtrl(&dialog, kLogonUserId, wxString::FromUTF8(user.GetString()));
    // Never prefilled: the password is typed each time.
    auto* pPassword = new wxTextCtrl(&dialog, kLogonPasswordId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxTE_PASSWORD);
    pSizer->Add(pUser, 0, wxEXPAND | wxALL, 8);
    pSizer->Add(pPassword, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    pSizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
    dialog.SetSizerAndFit(pSizer);
    if (m_runner.Run(dialog, "database-logon") != wxID_OK) return FALSE;
    // The fields are children of the local dialog, so their text is copied out before the function
    // returns.
    user = pUser->GetValue().utf8_string().c_str();
    password = pPassword->GetValue().utf8_string().c_str();
    return TRUE;
}

BOOL WxTablesEditUi::EditRetrieveConditions(RetrConditions& conditions, const MetaDataFeatures& features) {
    return RunRetrieveTables(m_pParent, m_runner, conditions, features) ? TRUE : FALSE;
}

// Lets the model open the tables dialog through its ui interface, without knowing the toolkit. The
// result is TRUE only when the dialog ended with OK.
BOOL WxTablesEditUi::RunTablesDialog(catdlg::EditTablesModel& model) {
    return RunCatalogTables(m_pParent, m_runner, model) ? TRUE : FALSE;
}

bool RunCatalogTables(wxWindow* pParent, IWxModalRunner& runner, catdlg::EditTablesModel& model) {
    CatalogTablesDialog dialog(pParent, model, runner);
    return runner.Run(dialog, "catalog-tables") == wxID_OK;
}

// Runs the whole command for one catalog. The order of the locals matters: the model keeps a
// pointer to the ui, so the ui is declared first and destroyed last.
bool RunCatalogTablesCommand(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog, BOOL* pbNeedsJoins) {
    WxTablesEditUi ui(pParent, runner);
    catdlg::EditTablesModel model(catalog, &ui);
    // The dialog needs a model with its tree attached. If attaching fails, the function ends here
    // with false, and *pbNeedsJoins is not written.
    if (!model.AttachDatabase(FALSE, nullptr, catdlg::TABLES_TREE_DIALOG)) return false;
    const bool bOk = RunCatalogTables(pParent, runner, model);
    // The pointer may be null. Joins are reported as needed only after a save, so a cancelled
    // dialog gives FALSE whatever was edited.
    if (pbNeedsJoins != nullptr) *pbNeedsJoins = bOk && model.NeedsJoinDefinition();
    return bOk;
}
