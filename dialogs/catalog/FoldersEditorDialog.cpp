#include "FoldersEditorDialog.h"

#include "SelectTablesDialog.h"
#include "TablesWarningDialogs.h"

#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include <map>
#include <vector>

#include "AtExpr.h"
#include "AtExprToken.h"
#include "ClipboardData.h"
#include "NotBuilt.h"
#include "WxModal.h"
#include "ZelClipboard.h"
#include "ZelMessageBox.h"
#include "ZelService.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtTable.h"
#include "dialogs/catalog/model/FoldersEditor.h"

namespace {

wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }

// The database column behind a column item (an item that is one
// reference to a catalog column), or null.
const AtColumn* DatabaseColumnOf(const AtNode* pItem) {
    const auto* pExpr = dynamic_cast<const AtExpr*>(pItem);
    if (pExpr == nullptr || !pExpr->IsSingleValueReference() || pExpr->GetFirstToken() == nullptr) return nullptr;
    const auto* pColumn = dynamic_cast<const AtDbCol*>(pExpr->GetFirstToken()->GetReferencedValue());
    return pColumn != nullptr ? pColumn->GetMetaColumn() : nullptr;
}

// What the editor asks, as the toolkit's boxes through the modal runner.
class WindowFoldersUi : public catdlg::IFoldersEditorUi {
public:
    WindowFoldersUi(IWxModalRunner& runner, FoldersExpressionEditor editExpression, FoldersReportOpener openReport)
        : m_runner(runner), m_editExpression(std::move(editExpression)), m_openReport(std::move(openReport)) {}
    void SetParent(wxWindow* pParent) { m_pParent = pParent; }

    bool AskName(UINT nCaption, const CString& initial, const AtNode* pItem, CString& rName) override {
        // A column item is renamed beside the database column behind it.
        if (const AtColumn* pColumn = DatabaseColumnOf(pItem)) {
            rName = initial;
            return RunColumnName(m_pParent, m_runner, rName, *pColumn);
        }
        wxTextEntryDialog box(m_pParent, Text(IDS_FOLDERS_NAME_PROMPT), Text(nCaption), wxString::FromUTF8(initial.GetString()));
        if (m_runner.Run(box, "catalog-folders-name") != wxID_OK) return false;
        rName = box.GetValue().utf8_string().c_str();
        return true;
    }
    void Message(UINT nText, const CString& arg) override {
        ZelMessageBoxById(nText, MB_OK | MB_ICONINFORMATION, arg.GetString());
    }
    AtExpr* EditExpression(const AtExpr* pExisting, int nKind, UINT) override {
        if (!m_editExpression) ZEL_NOT_BUILT();
        return m_editExpression(m_pParent, pExisting, nKind);
    }
    int ChooseFolderSource(int nLast) override {
        wxArrayString choices;
        choices.Add(Text(IDS_FOLDERS_SOURCE_REPORT));
        choices.Add(Text(IDS_FOLDERS_SOURCE_TABLES));
        wxSingleChoiceDialog box(m_pParent, Text(IDS_FOLDERS_SOURCE_PROMPT), Text(IDS_FOLDERS_DIALOG_CAPTION), choices);
        box.SetSelection(nLast);
        // The toolkit sizes the list to its two short rows, less than its
        // scroll bars need: it gets room for a few more.
        for (wxWindow* pChild : box.GetChildren()) {
            auto* pList = dynamic_cast<wxListBox*>(pChild);
            if (pList == nullptr) continue;
            pList->SetMinSize(wxSize(-1, 5 * (pList->GetCharHeight() + 8)));
            box.Fit();
        }
        if (m_runner.Run(box, "catalog-folders-source") != wxID_OK) return -1;
        return box.GetSelection();
    }
    bool ChooseTables(CObList& rChosen, int& rKind) override {
        CatFile* pCatalog = GetCurrentCatFile();
        return pCatalog != nullptr && RunSelectTables(m_pParent, m_runner, *pCatalog, rChosen, rKind);
    }
    catdlg::FolderReportOutcome OpenFolderReport(catdlg::FolderReportQuery& rQuery) override {
        if (!m_openReport) ZEL_NOT_BUILT();
        return m_openReport(m_pParent, rQuery);
    }
    void PutClipboardText(const CString& text) override {
        ClipboardData data;
        data.SetText(text.GetString());
        ZelService<IZelClipboard>::Get().Put(data);
    }

private:
    IWxModalRunner& m_runner;
    FoldersExpressionEditor m_editExpression;
    FoldersReportOpener m_openReport;
    wxWindow* m_pParent = nullptr;
};

class TreeItemNode : public wxTreeItemData {
public:
    explicit TreeItemNode(AtNode* pNode) : m_pNode(pNode) {}
    AtNode* Node() const { return m_pNode; }

private:
    AtNode* m_pNode;
};

class FoldersEditorDialog : public wxDialog {
public:
    FoldersEditorDialog(wxWindow* pParent, WindowFoldersUi& ui)
        : wxDialog(pParent, wxID_ANY, Text(IDS_FOLDERS_DIALOG_CAPTION), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_editor(ui) {
        ui.SetParent(this);
        auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
        m_pTree = new wxTreeCtrl(this, kFoldersTreeId, wxDefaultPosition, wxSize(320, 360),
                                 wxTR_DEFAULT_STYLE | wxTR_MULTIPLE | wxTR_HIDE_ROOT);
        pSizer->Add(m_pTree, 1, wxEXPAND | wxALL, 8);
        auto* pButtons = new wxBoxSizer(wxVERTICAL);
        const std::pair<int, UINT> buttons[] = {
            {kFoldersCutId, IDS_FOLDERS_CUT},           {kFoldersCopyId, IDS_FOLDERS_COPY},
            {kFoldersPasteId, IDS_FOLDERS_PASTE},       {kFoldersUndoId, IDS_FOLDERS_UNDO},
            {kFoldersNewFolderId, IDS_FOLDERS_NEW_FOLDER}, {kFoldersPropertiesId, IDS_FOLDERS_PROPERTIES},
            {kFoldersNewConditionId, IDS_FOLDERS_NEW_CONDITION}, {kFoldersNewCalculationId, IDS_FOLDERS_NEW_CALCULATION},
            {kFoldersNewPromptId, IDS_FOLDERS_NEW_PROMPT}, {kFoldersGenerateId, IDS_FOLDERS_GENERATE},
        };
        for (const auto& [nId, nText] : buttons) {
            pButtons->Add(new wxButton(this, nId, Text(nText)), 0, wxEXPAND | wxBOTTOM, 4);
            Bind(wxEVT_BUTTON, [this, nId = nId](wxCommandEvent&) { Run(nId); }, nId);
        }
        pButtons->AddStretchSpacer();
        pButtons->Add(new wxButton(this, wxID_OK), 0, wxEXPAND | wxBOTTOM, 4);
        pButtons->Add(new wxButton(this, wxID_CANCEL), 0, wxEXPAND);
        pSizer->Add(pButtons, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 8);
        SetSizerAndFit(pSizer);

        m_pTree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) { ReadSelection(); });
        m_pTree->Bind(wxEVT_TREE_ITEM_EXPANDED, [this](wxTreeEvent& e) { ReadExpanded(e.GetItem(), true); });
        m_pTree->Bind(wxEVT_TREE_ITEM_COLLAPSED, [this](wxTreeEvent& e) { ReadExpanded(e.GetItem(), false); });
        // Drag and drop inside the tree: the selection moves onto the item
        // dropped on (copied with Ctrl held, or when it may not be cut).
        m_pTree->Bind(wxEVT_TREE_BEGIN_DRAG, [this](wxTreeEvent& e) {
            ReadSelection();
            if (m_editor.GetButtons().copy) e.Allow();
        });
        m_pTree->Bind(wxEVT_TREE_END_DRAG, [this](wxTreeEvent& e) {
            const wxTreeItemId target = e.GetItem();
            auto* pData = target.IsOk() ? dynamic_cast<TreeItemNode*>(m_pTree->GetItemData(target)) : nullptr;
            if (pData == nullptr) return;
            const bool bCopy = wxGetKeyState(WXK_CONTROL) || !m_editor.GetButtons().cut;
            AtNode* pTarget = pData->Node();
            // The tree is refilled after the drag has ended.
            CallAfter([this, pTarget, bCopy] {
                wxBusyCursor busy;
                m_editor.Drop(pTarget, bCopy);
                Refill();
            });
        });
        m_pTree->Bind(wxEVT_TREE_KEY_DOWN, [this](wxTreeEvent& e) {
            if (e.GetKeyCode() == WXK_DELETE && m_editor.GetButtons().cut) Run(kFoldersCutId);
            else e.Skip();
        });
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            if (!m_editor.Ok()) {
                Refill();
                return;
            }
            if (IsModal()) EndModal(wxID_OK);
            else SetReturnCode(wxID_OK);
        }, wxID_OK);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            m_editor.Cancel();
            if (IsModal()) EndModal(wxID_CANCEL);
            else SetReturnCode(wxID_CANCEL);
        }, wxID_CANCEL);
        Refill();
        CentreOnParent();
    }

    // Closed without OK (also by the window's close box): as Cancel.
    ~FoldersEditorDialog() override {
        if (GetReturnCode() != wxID_OK) m_editor.Cancel();
    }

private:
    void Run(int nId) {
        // A command whose dialogs are not built yet says so and changes
        // nothing more; the dialog stays usable.
        try {
            RunCommand(nId);
        } catch (const ZelNotBuiltException& e) {
            ZelMessageBoxById(IDS_NOT_BUILT, MB_OK | MB_ICONINFORMATION, e.GetFunction().GetString());
        }
        Refill();
    }

    void RunCommand(int nId) {
        wxBusyCursor busy;
        switch (nId) {
            case kFoldersCutId: m_editor.Cut(); break;
            case kFoldersCopyId: m_editor.Copy(); break;
            case kFoldersPasteId: m_editor.Paste(); break;
            case kFoldersUndoId: m_editor.Undo(); break;
            case kFoldersNewFolderId: m_editor.NewFolder(); break;
            case kFoldersPropertiesId: m_editor.Properties(); break;
            case kFoldersNewConditionId: m_editor.NewCondition(); break;
            case kFoldersNewCalculationId: m_editor.NewCalculation(); break;
            case kFoldersNewPromptId: m_editor.NewPrompt(); break;
            case kFoldersGenerateId: m_editor.GenerateFolder(); break;
            default: break;
        }
    }

    void AddChildren(const wxTreeItemId& parent, AtFolder& folder) {
        for (POSITION pos = folder.GetChildren().GetHeadPosition(); pos != nullptr;) {
            auto* pNode = static_cast<AtNode*>(folder.GetChildren().GetNext(pos));
            const wxTreeItemId item = m_pTree->AppendItem(parent, wxString::FromUTF8(pNode->GetName().GetString()), -1, -1,
                                                         new TreeItemNode(pNode));
            m_items[pNode] = item;
            if (auto* pFolder = dynamic_cast<AtFolder*>(pNode)) AddChildren(item, *pFolder);
        }
    }

    // The tree again from the catalog, with the editor's open folders,
    // selection and focus.
    void Refill() {
        m_bFilling = true;
        m_pTree->Freeze();
        m_pTree->DeleteAllItems();
        m_items.clear();
        const wxTreeItemId root = m_pTree->AddRoot(wxEmptyString);
        if (AtCatList* pList = m_editor.GetCatList()) AddChildren(root, *pList);
        for (const auto& [pNode, item] : m_items)
            if (m_editor.IsExpanded(pNode)) m_pTree->Expand(item);
        for (AtNode* pNode : m_editor.GetSelection()) {
            auto it = m_items.find(pNode);
            if (it == m_items.end()) continue;
            m_pTree->SelectItem(it->second);
            m_pTree->EnsureVisible(it->second);
        }
        m_pTree->Thaw();
        m_bFilling = false;
        UpdateButtons();
    }

    void ReadSelection() {
        if (m_bFilling) return;
        wxArrayTreeItemIds ids;
        m_pTree->GetSelections(ids);
        std::vector<AtNode*> nodes;
        for (size_t i = 0; i < ids.size(); ++i)
            if (auto* pData = dynamic_cast<TreeItemNode*>(m_pTree->GetItemData(ids[i]))) nodes.push_back(pData->Node());
        m_editor.SetSelection(nodes);
        const wxTreeItemId focus = m_pTree->GetFocusedItem();
        auto* pFocus = focus.IsOk() ? dynamic_cast<TreeItemNode*>(m_pTree->GetItemData(focus)) : nullptr;
        m_editor.SetFocusNode(pFocus != nullptr ? pFocus->Node() : (nodes.empty() ? nullptr : nodes.back()));
        UpdateButtons();
    }

    void ReadExpanded(const wxTreeItemId& item, bool bExpanded) {
        if (m_bFilling) return;
        if (auto* pData = dynamic_cast<TreeItemNode*>(m_pTree->GetItemData(item))) m_editor.SetExpanded(pData->Node(), bExpanded);
        UpdateButtons();
    }

    void UpdateButtons() {
        const catdlg::FoldersEditorButtons buttons = m_editor.GetButtons();
        FindWindow(kFoldersCutId)->Enable(buttons.cut);
        FindWindow(kFoldersCopyId)->Enable(buttons.copy);
        FindWindow(kFoldersPasteId)->Enable(buttons.paste);
        FindWindow(kFoldersUndoId)->Enable(buttons.undo);
        FindWindow(kFoldersPropertiesId)->Enable(buttons.properties);
        for (int nId : {kFoldersNewFolderId, kFoldersNewConditionId, kFoldersNewCalculationId, kFoldersNewPromptId, kFoldersGenerateId})
            FindWindow(nId)->Enable(buttons.insert);
    }

    catdlg::FoldersEditor m_editor;
    wxTreeCtrl* m_pTree = nullptr;
    std::map<AtNode*, wxTreeItemId> m_items;
    bool m_bFilling = false;
};

}  // namespace

bool RunFoldersEditor(wxWindow* pParent, IWxModalRunner& runner, FoldersExpressionEditor editExpression,
                      FoldersReportOpener openReport) {
    WindowFoldersUi ui(runner, std::move(editExpression), std::move(openReport));
    FoldersEditorDialog dialog(pParent, ui);
    return runner.Run(dialog, "catalog-folders") == wxID_OK;
}
