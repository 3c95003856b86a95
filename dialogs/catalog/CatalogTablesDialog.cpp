#include "CatalogTablesDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <utility>
#include <vector>

#include "NameEntryDialog.h"
#include "PrefAccessors.h"
#include "TablesWarningDialogs.h"
#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/metareader/ConnectInfo.h"
#include "dialogs/catalog/model/TablesEditModel.h"

namespace {

wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }
wxString Utf8(const CString& text) { return wxString::FromUTF8(text.GetString()); }

// A list's entries: the nodes of the working tree (or the reader's
// records), indented by their depth.
template <class T>
struct Entries {
    std::vector<T*> items;
    std::vector<T*> Selected(const wxListBox& list) const {
        wxArrayInt chosen;
        list.GetSelections(chosen);
        std::vector<T*> result;
        for (int i : chosen) result.push_back(items[static_cast<size_t>(i)]);
        return result;
    }
};

void FlattenNodes(MetaNodeList* pList, int nDepth, Entries<MetaTreeNode>& entries, std::vector<wxString>& texts,
                  int nView) {
    if (pList == nullptr) return;
    for (auto& p : *pList) {
        if (p->IsRemoved()) continue;
        CString text;
        if (nView == 1) p->GetQualifiedDisplayName(text);
        else if (nView == 2) p->GetWeightedDisplayName(text);
        else p->GetDisplayName(text);
        entries.items.push_back(p.get());
        texts.push_back(wxString(' ', 4 * nDepth) + Utf8(text));
        // Columns only on the edit page (Key works on them).
        if (nView == 0 || p->GetKind() != META_KIND_TABLE) FlattenNodes(p->PeekChildren(), nDepth + 1, entries, texts, nView);
    }
}

void FlattenRecords(MetaDataReader& reader, MetaRecordList* pList, int nDepth, Entries<MetaRecord>& entries,
                    std::vector<wxString>& texts) {
    if (pList == nullptr) return;
    for (auto& p : *pList) {
        if (p->dwSkip != 0 || p->kind == META_KIND_COLUMN) continue;
        entries.items.push_back(p.get());
        texts.push_back(wxString(' ', 4 * nDepth) + Utf8(MetaDataReader::DisplayNameOf(p.get())));
        if (p->kind != META_KIND_TABLE) FlattenRecords(reader, reader.ChildrenOf(p.get()), nDepth + 1, entries, texts);
    }
}

// Every table at or below the node.
void ForTables(MetaTreeNode* pNode, void (*pfn)(MetaTreeNode&, BOOL), BOOL bArgument) {
    if (pNode == nullptr || pNode->IsRemoved()) return;
    if (pNode->GetKind() == META_KIND_TABLE) {
        pfn(*pNode, bArgument);
        return;
    }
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

        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Ok(); }, wxID_OK);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_model.Cancel();
            if (IsModal()) EndModal(wxID_CANCEL);
            else SetReturnCode(wxID_CANCEL);
        }, wxID_CANCEL);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Retrieve(); }, kTablesRetrieveId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Add(); }, kTablesAddId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Remove(); }, kTablesRemoveId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Rename(); }, kTablesRenameId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_model.ToggleKeyColumns(m_catalogEntries.Selected(*m_pCatalog));
            RefreshLists();
        }, kTablesKeyId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Qualify(FALSE); }, kTablesFewerLevelsId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Qualify(TRUE); }, kTablesMoreLevelsId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Weigh(FALSE); }, kTablesLowerWeightId);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Weigh(TRUE); }, kTablesRaiseWeightId);
        m_pJoinMode->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
            m_model.SetJoinMode(kJoinModes[m_pJoinMode->GetSelection()].second);
        });
        for (wxListBox* pList : {m_pSource, m_pCatalog, m_pQualification, m_pWeight})
            pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateControls(); });
        RebuildSource();
        RefreshLists();
        CentreOnParent();
    }

private:
    // The join-mode items: their texts and values.
    static constexpr std::pair<UINT, int> kJoinModes[] = {{IDS_TABLES_JOIN_KEYS_ONLY, catdlg::TABLES_JOIN_KEYS_ONLY},
                                                          {IDS_TABLES_JOIN_KEYS_OR_NAMES, catdlg::TABLES_JOIN_KEYS_OR_NAMES},
                                                          {IDS_TABLES_JOIN_NONE, catdlg::TABLES_JOIN_NONE},
                                                          {IDS_TABLES_JOIN_NONE_2, catdlg::TABLES_JOIN_NONE_2}};

    wxWindow* MakeEditPage() {
        auto* pPage = new wxPanel(m_pBook, kTablesEditPageId);
        auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
        m_pSource = new wxListBox(pPage, kTablesSourceListId, wxDefaultPosition, wxSize(220, 260), 0, nullptr,
                                  wxLB_EXTENDED | wxLB_HSCROLL);
        m_pCatalog = new wxListBox(pPage, kTablesCatalogListId, wxDefaultPosition, wxSize(220, 260), 0, nullptr,
                                   wxLB_EXTENDED | wxLB_HSCROLL);
        auto* pButtons = new wxBoxSizer(wxVERTICAL);
        m_pRetrieve = new wxButton(pPage, kTablesRetrieveId, Text(IDS_TABLES_RETRIEVE));
        m_pAdd = new wxButton(pPage, kTablesAddId, Text(IDS_TABLES_ADD));
        m_pRemove = new wxButton(pPage, kTablesRemoveId, Text(IDS_TABLES_REMOVE));
        m_pRename = new wxButton(pPage, kTablesRenameId, Text(IDS_TABLES_RENAME));
        m_pKey = new wxButton(pPage, kTablesKeyId, Text(IDS_TABLES_KEY));
        for (wxButton* p : {m_pRetrieve, m_pAdd, m_pRemove, m_pRename, m_pKey}) pButtons->Add(p, 0, wxEXPAND | wxBOTTOM, 6);
        m_pJoinMode = new wxChoice(pPage, kTablesJoinModeId);
        for (const auto& mode : kJoinModes) m_pJoinMode->Append(Text(mode.first));
        for (size_t i = 0; i < std::size(kJoinModes); ++i)
            if (kJoinModes[i].second == m_model.GetJoinMode()) m_pJoinMode->SetSelection(static_cast<int>(i));
        pButtons->Add(m_pJoinMode, 0, wxEXPAND | wxTOP, 12);
        pSizer->Add(m_pSource, 1, wxEXPAND | wxALL, 6);
        pSizer->Add(pButtons, 0, wxALL, 6);
        pSizer->Add(m_pCatalog, 1, wxEXPAND | wxALL, 6);
        pPage->SetSizer(pSizer);
        return pPage;
    }
    wxWindow* MakeListPage(int nPageId, int nListId, int nFirstId, UINT nFirstText, int nSecondId, UINT nSecondText,
                           wxListBox*& pList) {
        auto* pPage = new wxPanel(m_pBook, nPageId);
        auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
        pList = new wxListBox(pPage, nListId, wxDefaultPosition, wxSize(300, 260), 0, nullptr, wxLB_EXTENDED | wxLB_HSCROLL);
        auto* pButtons = new wxBoxSizer(wxVERTICAL);
        pButtons->Add(new wxButton(pPage, nFirstId, Text(nFirstText)), 0, wxEXPAND | wxBOTTOM, 6);
        pButtons->Add(new wxButton(pPage, nSecondId, Text(nSecondText)), 0, wxEXPAND);
        pSizer->Add(pList, 1, wxEXPAND | wxALL, 6);
        pSizer->Add(pButtons, 0, wxALL, 6);
        pPage->SetSizer(pSizer);
        return pPage;
    }

    void RebuildSource() {
        m_sourceEntries.items.clear();
        std::vector<wxString> texts;
        FlattenRecords(m_model.GetMetaReader(), m_model.GetSourceEntries(), 0, m_sourceEntries, texts);
        m_pSource->Set(std::vector<wxString>(texts));
    }
    void Fill(wxListBox* pList, Entries<MetaTreeNode>& entries, int nView) {
        entries.items.clear();
        std::vector<wxString> texts;
        FlattenNodes(m_model.GetCatalogNodes(), 0, entries, texts, nView);
        pList->Set(std::vector<wxString>(texts));
    }
    void RefreshLists() {
        Fill(m_pCatalog, m_catalogEntries, 0);
        Fill(m_pQualification, m_qualificationEntries, 1);
        Fill(m_pWeight, m_weightEntries, 2);
        UpdateControls();
    }
    void UpdateControls() {
        const bool bRestricted = PrefGetRestrictedMode() != 0;
        const bool bOk = !bRestricted && m_model.HasLiveDatabase();
        FindWindow(wxID_OK)->Enable(bOk);
        m_pBook->GetPage(2)->Enable(bOk && m_model.HasSeveralTables());
        m_pBook->GetPage(1)->Enable(bOk && m_model.HasQualificationLevels());
        m_pJoinMode->Enable(m_model.HasNewTables());
        wxArrayInt chosen;
        m_pAdd->Enable(m_pSource->GetSelections(chosen) > 0 && m_model.IsSourceCompatible());
        const std::vector<MetaTreeNode*> selected = m_catalogEntries.Selected(*m_pCatalog);
        m_pRemove->Enable(!selected.empty());
        m_pRename->Enable(selected.size() == 1);
        m_pKey->Enable(!selected.empty() && selected.front()->GetKind() == META_KIND_COLUMN);
    }

    void Retrieve() {
        if (!m_model.RetrieveSource()) return;
        RebuildSource();
        UpdateControls();
    }
    void Add() {
        if (m_model.AddTables(m_sourceEntries.Selected(*m_pSource))) RefreshLists();
    }
    void Remove() {
        const std::vector<MetaTreeNode*> selected = m_catalogEntries.Selected(*m_pCatalog);
        CObList columns;
        catdlg::EditTablesModel::CollectColumns(selected, columns);
        if (!m_model.ConfirmRemoval(columns)) return;
        m_model.RemoveNodes(selected);
        RefreshLists();
    }
    // The name dialog on the one selected node.
    void Rename() {
        const std::vector<MetaTreeNode*> selected = m_catalogEntries.Selected(*m_pCatalog);
        if (selected.size() != 1) return;
        MetaTreeNode& node = *selected.front();
        CString name, alias;
        if (!RunNameEntry(this, m_runner, node, m_model.GetCatalogNodes(), name, alias)) return;
        m_model.RenameNode(&node, name, node.HasAlias() ? alias.GetString() : nullptr);
        RefreshLists();
    }
    void Qualify(BOOL bMore) {
        for (MetaTreeNode* pNode : m_qualificationEntries.Selected(*m_pQualification))
            ForTables(pNode, [](MetaTreeNode& table, BOOL b) { table.ChangeQualification(b); }, bMore);
        RefreshLists();
    }
    void Weigh(BOOL bUp) {
        for (MetaTreeNode* pNode : m_weightEntries.Selected(*m_pWeight)) pNode->ChangeWeight(bUp);
        RefreshLists();
    }
    void Ok() {
        if (!m_model.Apply()) {
            // The catalog came back from its file: the lists show it.
            RefreshLists();
            return;
        }
        if (IsModal()) EndModal(wxID_OK);
        else SetReturnCode(wxID_OK);
    }

    catdlg::EditTablesModel& m_model;
    IWxModalRunner& m_runner;
    wxNotebook* m_pBook = nullptr;
    wxListBox* m_pSource = nullptr;
    wxListBox* m_pCatalog = nullptr;
    wxListBox* m_pQualification = nullptr;
    wxListBox* m_pWeight = nullptr;
    wxButton* m_pRetrieve = nullptr;
    wxButton* m_pAdd = nullptr;
    wxButton* m_pRemove = nullptr;
    wxButton* m_pRename = nullptr;
    wxButton* m_pKey = nullptr;
    wxChoice* m_pJoinMode = nullptr;
    Entries<MetaRecord> m_sourceEntries;
    Entries<MetaTreeNode> m_catalogEntries, m_qualificationEntries, m_weightEntries;
};

}  // namespace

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
    user = pUser->GetValue().utf8_string().c_str();
    password = pPassword->GetValue().utf8_string().c_str();
    return TRUE;
}

BOOL WxTablesEditUi::EditRetrieveConditions(RetrConditions& conditions, const MetaDataFeatures& features) {
    return RunRetrieveTables(m_pParent, m_runner, conditions, features) ? TRUE : FALSE;
}

BOOL WxTablesEditUi::RunTablesDialog(catdlg::EditTablesModel& model) {
    return RunCatalogTables(m_pParent, m_runner, model) ? TRUE : FALSE;
}

bool RunCatalogTables(wxWindow* pParent, IWxModalRunner& runner, catdlg::EditTablesModel& model) {
    CatalogTablesDialog dialog(pParent, model, runner);
    return runner.Run(dialog, "catalog-tables") == wxID_OK;
}

bool RunCatalogTablesCommand(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog, BOOL* pbNeedsJoins) {
    WxTablesEditUi ui(pParent, runner);
    catdlg::EditTablesModel model(catalog, &ui);
    if (!model.AttachDatabase(FALSE, nullptr, catdlg::TABLES_TREE_DIALOG)) return false;
    const bool bOk = RunCatalogTables(pParent, runner, model);
    if (pbNeedsJoins != nullptr) *pbNeedsJoins = bOk && model.NeedsJoinDefinition();
    return bOk;
}
