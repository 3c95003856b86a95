#include "FoldersEditorDialog.h"

#include "SelectTablesDialog.h"
#include "TablesWarningDialogs.h"

#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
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
#include "controls/BitmapButtons.h"
#include "controls/DialogPictures.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/facades/EditFoldersFacade.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtTable.h"
#include "dialogs/catalog/CatalogTrees.h"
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

class FoldersEditorDialog : public wxDialog {
public:
    FoldersEditorDialog(wxWindow* pParent, WindowFoldersUi& ui)
        : wxDialog(pParent, wxID_ANY, Text(IDS_FOLDERS_DIALOG_CAPTION), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_editor(ui) {
        ui.SetParent(this);
        auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
        // The catalog's folder tree as a value source that shows every
        // folder, even one that holds nothing yet, lets folders be dragged
        // and takes drops of its own items (copied with Ctrl held).
        m_pTree = new ValueSourceTreeWindow(this, kFoldersTreeId, wxSize(320, 360));
        m_pTree->SetDragDropOptions(true, true, true);
        m_pTree->Source().SetDeepFolderCheck(false);
        m_pTree->Source().SetFoldersDraggable(true);
        pSizer->Add(m_pTree, 1, wxEXPAND | wxALL, 8);
        auto* pButtons = new wxBoxSizer(wxVERTICAL);
        // Cut, Copy, Paste and Undo are picture buttons in a row, what they
        // do in their tips.
        auto* pEditing = new wxBoxSizer(wxHORIZONTAL);
        const std::tuple<int, UINT, ButtonGlyph> editing[] = {{kFoldersCutId, IDS_FOLDERS_CUT, ButtonGlyph::Cut},
                                                              {kFoldersCopyId, IDS_FOLDERS_COPY, ButtonGlyph::Copy},
                                                              {kFoldersPasteId, IDS_FOLDERS_PASTE, ButtonGlyph::Paste},
                                                              {kFoldersUndoId, IDS_FOLDERS_UNDO, ButtonGlyph::Undo}};
        constexpr int kCell = 24;
        for (const auto& [nId, nText, glyph] : editing) {
            auto* pButton = new TavBitmapButton(this, nId);
            pButton->LoadBitmaps(ZelButtonStrip(glyph, kCell, kCell), kCell, ButtonCells::WithDefaults(0));
            pButton->SizeToContent();
            pButton->SetToolTip(Text(nText));
            pEditing->Add(pButton, 0, wxRIGHT, 4);
            Bind(wxEVT_BUTTON, [this, nId = nId](wxCommandEvent&) { Run(nId); }, nId);
        }
        pButtons->Add(pEditing, 0, wxBOTTOM, 8);
        const std::pair<int, UINT> buttons[] = {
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

        m_pTree->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this](ZelTreeEvent& e) {
            ReadTree();
            e.Skip();
        });
        m_pTree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& e) {
            ReadTree();
            e.Skip();
        });
        // Drag and drop inside the tree: the selection moves onto the item
        // dropped on (copied with Ctrl held, or when it may not be cut).
        // Nothing is dragged that could not be copied.
        m_pTree->Bind(ZEL_EVT_TREE_ITEM_CAN_DRAG, [this](ZelTreeEvent& e) {
            ReadTree(e.GetItem());
            e.SetAnswer(m_editor.GetButtons().copy ? 0 : 1);
        });
        m_pTree->Bind(ZEL_EVT_TREE_ITEM_DROPPED, [this](ZelTreeEvent& e) {
            // A drag that ended outside the tree brings no tree.
            if (e.GetTree() != m_pTree) return;
            TreeItem target = m_pTree->GetDropTargetItem();
            if (target == kNoTreeItem) target = m_pTree->HitItem(e.GetPoint());
            AtNode* pTarget = target != kNoTreeItem ? m_pTree->GetObject(target) : nullptr;
            if (pTarget == nullptr) return;
            ReadTree(e.GetItem());
            const bool bCopy = m_pTree->GetCopyMode() || !m_editor.GetButtons().cut;
            // The tree is refilled after its drag has ended.
            CallAfter([this, pTarget, bCopy] {
                // A step whose service is not built says so, as a command
                // does; the dialog stays usable.
                try {
                    wxBusyCursor busy;
                    m_editor.Drop(pTarget, bCopy);
                } catch (const ZelNotBuiltException& e) {
                    ZelMessageBoxById(IDS_NOT_BUILT, MB_OK | MB_ICONINFORMATION, e.GetFunction().GetString());
                }
                Refill();
            });
        });
        // Delete cuts; other keys move the selection, read once the tree
        // has taken them.
        m_pTree->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
            if (e.GetKeyCode() == WXK_DELETE) {
                ReadTree();
                if (m_editor.GetButtons().cut) {
                    Run(kFoldersCutId);
                    return;
                }
            }
            e.Skip();
            CallAfter([this] { ReadTree(); });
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
        // The tree shows what the active class may use: its access states
        // are worked out for the tree as the editor finds it.
        if (AtCatList* pList = m_editor.GetCatList()) m_editor.Facade().RefreshPermissionCache(pList);
        Refill();
        CentreOnParent();
    }

    // Closed without OK (also by the window's close box): as Cancel.
    ~FoldersEditorDialog() override {
        if (GetReturnCode() != wxID_OK) m_editor.Cancel();
    }

private:
    void Run(int nId) {
        ReadTree();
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

    // The tree again from the catalog: the folders the editor holds open
    // opened (each filled as it opens), then its selection and focus.
    void Refill() {
        m_bFilling = true;
        m_pTree->Freeze();
        m_pTree->SetRoot(m_editor.GetCatList());
        TreeItemBook& book = m_pTree->Book();
        // Each item is opened or closed once at most: an empty folder that
        // opens shows open without changing what is visible.
        std::set<TreeItem> done;
        for (bool bChanged = true; bChanged;) {
            bChanged = false;
            for (TreeItem item : book.VisibleItems()) {
                AtNode* pNode = m_pTree->GetObject(item);
                const bool bOpen = pNode != nullptr && m_editor.IsExpanded(pNode);
                if (bOpen == book.IsExpanded(item) || !book.ItemHasChildren(item) || !done.insert(item).second) continue;
                book.Expand(item, bOpen ? kTreeExpanded : kTreeCollapsed);
                // The visible items changed: walk them again.
                bChanged = true;
                break;
            }
        }
        book.ClearSelection();
        std::vector<TreeItem> selected;
        for (AtNode* pNode : m_editor.GetSelection())
            if (const TreeItem item = book.FindItem(pNode); item != kNoTreeItem) selected.push_back(item);
        // The focused node becomes the caret (the last selected one when the
        // focus is elsewhere), the others are selected beside it.
        TreeItem last = selected.empty() ? kNoTreeItem : selected.back();
        if (const TreeItem focus = book.FindItem(m_editor.GetFocusNode());
            focus != kNoTreeItem && std::find(selected.begin(), selected.end(), focus) != selected.end())
            last = focus;
        if (last != kNoTreeItem) book.SelectItem(last);
        for (TreeItem item : selected) book.SetSelected(item, true);
        m_pTree->Thaw();
        if (last != kNoTreeItem) m_pTree->EnsureVisible(m_pTree->WxItem(last));
        m_bFilling = false;
        UpdateButtons();
    }

    // The tree's selection, focus and open folders into the editor. A drag
    // of an unselected item (dragged) takes only that item.
    void ReadTree(TreeItem dragged = kNoTreeItem) {
        if (m_bFilling) return;
        TreeItemBook& book = m_pTree->Book();
        for (TreeItem item : book.VisibleItems())
            if (auto* pFolder = dynamic_cast<AtFolder*>(m_pTree->GetObject(item)))
                m_editor.SetExpanded(pFolder, book.IsExpanded(item));
        std::vector<AtNode*> nodes;
        m_pTree->GetSelectedObjects(nodes);
        if (dragged != kNoTreeItem && !book.IsSelected(dragged)) {
            nodes.clear();
            if (AtNode* pNode = m_pTree->GetObject(dragged)) nodes.push_back(pNode);
        }
        m_editor.SetSelection(nodes);
        const TreeItem caret = book.GetCaret();
        AtNode* pFocus = caret != kNoTreeItem ? m_pTree->GetObject(caret) : nullptr;
        m_editor.SetFocusNode(pFocus != nullptr ? pFocus : (nodes.empty() ? nullptr : nodes.back()));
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
    ValueSourceTreeWindow* m_pTree = nullptr;
    bool m_bFilling = false;
};

}  // namespace

bool RunFoldersEditor(wxWindow* pParent, IWxModalRunner& runner, FoldersExpressionEditor editExpression,
                      FoldersReportOpener openReport) {
    WindowFoldersUi ui(runner, std::move(editExpression), std::move(openReport));
    FoldersEditorDialog dialog(pParent, ui);
    return runner.Run(dialog, "catalog-folders") == wxID_OK;
}
