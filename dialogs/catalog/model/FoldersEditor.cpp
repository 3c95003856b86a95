/*
 * Edits the catalog's folder tree for a window: new items, renames, cut, copy, paste, drop, undo
 * and generated folders. Commands act on m_selection, and insertion goes by m_pFocus. Commands
 * that add, move or rename nodes push an undo entry, then call TreeChanged and after it
 * SelectNodes. The clipboard holds nodes outside the tree; m_cutLists tells whether they are cut
 * nodes, which the next Paste moves, or copies, which Paste copies again. Ok commits through the
 * facade, and Cancel reverts when something was changed.
 */
#include "dialogs/catalog/model/FoldersEditor.h"

#include <algorithm>

#include "AtExpr.h"
#include "AtExprToken.h"
#include "ExprTokenIds.h"
#include "StringUtils.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/facades/EditFoldersFacade.h"
#include "catalog/logon/NodeVisitors.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/NodeVisitor.h"
#include "catalog/model/ValueDependencyMap.h"
#include "prompts/AtExprPromptToken.h"
#include "prompts/AtPrompt.h"
#include "prompts/PromptManager.h"
#include "dialogs/catalog/model/FoldersEditorUndo.h"

namespace catdlg {

namespace {

// Select-tables kinds: one folder per table, or one folder of the columns.
constexpr int kTablesKind = 7;
// ChooseTables answers with one of these two numbers; with another one GenerateFromTables adds no
// folder and pushes no undo entry.
constexpr int kColumnsKind = 8;

// Null for a null node, for one without a parent and for a parent that is no folder, so callers
// need only one test.
AtFolder* FolderOf(const AtNode* pNode) {
    return pNode != nullptr ? dynamic_cast<AtFolder*>(pNode->GetParent()) : nullptr;
}

// Null when no catalog is current, so the callers test the map before they use it.
ValueDependencyMap* CatalogDependencies() {
    CatFile* pFile = GetCurrentCatFile();
    return pFile != nullptr ? pFile->GetValueDependencies<ValueDependencyMap>(CATFILE_LOAD_IF_MISSING) : nullptr;
}

// The sibling after the node in its folder, or null when it is the last.
AtNode* NextSibling(const AtNode* pNode) {
    AtFolder* pFolder = FolderOf(pNode);
    if (pFolder == nullptr) return nullptr;
    CObList& children = pFolder->GetChildren();
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        // GetNext returns the current child and moves pos on, so at the match pos already stands
        // on the sibling. With children A, B, C and node B it stands on C; for C it is null.
        if (children.GetNext(pos) == pNode) return pos != nullptr ? static_cast<AtNode*>(children.GetAt(pos)) : nullptr;
    }
    return nullptr;
}

}  // namespace

FolderNodeKind KindOfFolderNode(const AtNode* pNode) {
    if (dynamic_cast<const AtFolder*>(pNode) != nullptr) return FolderNodeKind::Folder;
    const auto* pExpr = dynamic_cast<const AtExpr*>(pNode);
    if (pExpr == nullptr) return FolderNodeKind::Other;
    // The order of the tests matters: a column or prompt item whose data type is 1 is still a
    // column or prompt item. Only what remains is split by type into conditions and calculations.
    if (pExpr->IsSingleValueReference()) return FolderNodeKind::ColumnItem;
    if (pExpr->IsSingleBackslashPrompt()) return FolderNodeKind::PromptItem;
    return pExpr->GetDataType() == 1 ? FolderNodeKind::Condition : FolderNodeKind::Calculation;
}

bool IsDistributedNode(const AtNode* pNode) { return CEditFoldersFacade::IsFromMaster(pNode) != FALSE; }

void UpdatePromptPathsBelow(AtNode* pNode) {
    // The whole subtree is walked, because moving or renaming a folder changes the path of prompts
    // at any depth below it.
    pNode->UpdatePromptPath();
    if (auto* pFolder = dynamic_cast<AtFolder*>(pNode)) {
        CObList& children = pFolder->GetChildren();
        for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
            UpdatePromptPathsBelow(static_cast<AtNode*>(children.GetNext(pos)));
    }
}

FoldersEditor::FoldersEditor(IFoldersEditorUi& ui)
    : m_ui(ui), m_pFacade(std::make_unique<CEditFoldersFacade>()), m_pClipboard(std::make_unique<FolderClipList>()) {}

FoldersEditor::~FoldersEditor() {
    // Entries first: a cut entry's saved list may be one of the cut lists.
    m_undo.clear();
    // Nodes still on the clipboard are not part of the tree, so they are deleted here.
    if (m_pClipboard) FreeClipList(*m_pClipboard);
}

AtCatList* FoldersEditor::GetCatList() const { return m_pFacade->GetCatList(); }

AtFolder* FoldersEditor::ParentOrTop(AtNode* pParent) const {
    // A null parent stands for the top level, while a parent that is no folder gives null.
    return pParent != nullptr ? dynamic_cast<AtFolder*>(pParent) : GetCatList();
}

void FoldersEditor::TreeChanged() {
    // Runs after nodes were added, moved or taken out. m_selection is left as it is, which is why
    // the commands set it anew afterwards.
    ++m_nRevision;
    m_bChanged = true;
    // Nodes that left the tree are no longer open or focused.
    AtCatList* pList = GetCatList();
    for (auto it = m_expanded.begin(); it != m_expanded.end();) {
        // The remembered folders are asked for their place in the tree, so they must still be
        // alive. Nodes about to be deleted go through ForgetSubtree first.
        if (pList == nullptr || !(*it)->IsDescendantOf(pList)) {
            it = m_expanded.erase(it);
        } else {
            ++it;
        }
    }
    if (m_pFocus != nullptr && (pList == nullptr || !m_pFocus->IsDescendantOf(pList))) m_pFocus = nullptr;
}

void FoldersEditor::ForgetSubtree(const AtNode* pNode) {
    // Covers the node itself and everything below it. This must run before the delete, since the
    // test reads the remembered nodes and their parents.
    auto inside = [pNode](const AtNode* p) { return p == pNode || p->IsDescendantOf(pNode); };
    for (auto it = m_expanded.begin(); it != m_expanded.end();) it = inside(*it) ? m_expanded.erase(it) : std::next(it);
    m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(), inside), m_selection.end());
    if (m_pFocus != nullptr && inside(m_pFocus)) m_pFocus = nullptr;
}

void FoldersEditor::FreeClipList(FolderClipList& list) {
    AtCatalogAdmin* pAdmin = m_pFacade->GetAdmin();
    ValueDependencyMap* pMap = CatalogDependencies();
    for (AtNode* pNode : list.nodes) {
        // The access entries and the dependency entry are found through the node and its
        // identifier, so both go before the node is deleted.
        if (pAdmin != nullptr) pAdmin->PurgeAccessEntries(pNode);
        if (pMap != nullptr && dynamic_cast<AtExpr*>(pNode) != nullptr) pMap->RemoveEntry(pNode->GetID());
        ForgetSubtree(pNode);
        delete pNode;
    }
    list.nodes.clear();
}

// ---- what the window tells ------------------------------------------------------

void FoldersEditor::SetSelection(const std::vector<AtNode*>& nodes) { m_selection = nodes; }

void FoldersEditor::SetExpanded(AtNode* pFolder, bool bExpanded) {
    if (bExpanded) {
        m_expanded.insert(pFolder);
    } else {
        m_expanded.erase(pFolder);
    }
}

void FoldersEditor::SelectNodes(const std::vector<AtNode*>& nodes) {
    m_selection.clear();
    AtCatList* pList = GetCatList();
    for (AtNode* pNode : nodes) {
        // Null entries and the catalog list itself cannot be selected. The focus ends on the last
        // node taken; when none is taken it stays where it was.
        if (pNode == nullptr || static_cast<AtNode*>(pList) == pNode) continue;
        m_selection.push_back(pNode);
        m_pFocus = pNode;
    }
}

// ---- buttons --------------------------------------------------------------------

bool FoldersEditor::IsReferencedFromOutside(AtNode* pNode) const {
    ValueDependencyMap* pMap = CatalogDependencies();
    if (pMap == nullptr) return false;
    // Only prompt items and folders can answer true. Column items, conditions and calculations go
    // to the default case and do not hold back Cut.
    switch (KindOfFolderNode(pNode)) {
        case FolderNodeKind::PromptItem: {
            CatListIDSet* pSet = nullptr;
            const BOOL bFound = pMap->CollectDependents(pNode->GetID(), pSet);
            // The set handed out by CollectDependents belongs to the caller. Only whether
            // something was found matters here, and deleting a null set does nothing.
            delete pSet;
            return bFound != FALSE;
        }
        case FolderNodeKind::Folder: {
            SearchExternallyReferencedItemsAtNodeVisitor visitor(GetCatList(), pMap);
            // The whole folder is walked, so a single item at any depth that the visitor reports
            // is enough.
            WalkNodeTree(pNode, visitor);
            return visitor.IsFound() != FALSE;
        }
        default:
            return false;
    }
}

FoldersEditorButtons FoldersEditor::GetButtons() const {
    bool bAllExpanded = true;
    bool bEditable = false;
    bool bInsertable = true;
    bool bReferenced = false;
    AtCatList* pList = GetCatList();
    for (AtNode* pNode : m_selection) {
        if (!IsExpanded(pNode)) bAllExpanded = false;
        const bool bDistributed = pNode->GetParent() != nullptr && !pNode->GetName().IsEmpty() && IsDistributedNode(pNode);
        bEditable = !bDistributed;
        if (bDistributed) {
            AtNode* pParent = pNode->GetParent();
            // This matches GetInsertionPoint. An open distributed folder would take the new node
            // into itself and is refused. With a closed one, or an item, the new node goes beside
            // it, so the folder around it decides: it must be the top level or not distributed.
            bInsertable = !IsExpanded(pNode) && (pParent == static_cast<AtNode*>(pList) || !IsDistributedNode(pParent));
        }
        const FolderNodeKind kind = KindOfFolderNode(pNode);
        if (kind == FolderNodeKind::PromptItem || kind == FolderNodeKind::Folder) bReferenced = IsReferencedFromOutside(pNode);
    }
    const size_t n = m_selection.size();
    FoldersEditorButtons buttons;
    // Copy and Cut need at least one selected node that is not open. An open folder selected
    // together with a closed one leaves bAllExpanded false, so Copy is enabled; the open folder
    // alone disables it.
    buttons.copy = n >= 1 && !bAllExpanded;
    buttons.cut = n >= 1 && bEditable && !bAllExpanded && !bReferenced;
    buttons.properties = n >= 1 && bEditable;
    buttons.insert = bInsertable || n == 0;
    buttons.paste = buttons.insert && !m_pClipboard->nodes.empty();
    buttons.undo = !m_undo.empty();
    return buttons;
}

// ---- insertion ------------------------------------------------------------------

void FoldersEditor::GetInsertionPoint(AtFolder*& rParent, AtNode*& rBefore) const {
    // Without a focus the place is the end of the top level, and with an open folder in focus the
    // end of that folder. Otherwise it is in front of the focused node: with A and B in a folder
    // and the focus on B, a new node lands between them. rParent is null only when there is no
    // folder list.
    rParent = GetCatList();
    rBefore = nullptr;
    if (m_pFocus == nullptr) return;
    if (IsExpanded(m_pFocus) && dynamic_cast<AtFolder*>(m_pFocus) != nullptr) {
        rParent = static_cast<AtFolder*>(m_pFocus);
        return;
    }
    if (AtFolder* pParent = FolderOf(m_pFocus)) {
        rParent = pParent;
        rBefore = m_pFocus;
    }
    if (rBefore == static_cast<AtNode*>(rParent)) rBefore = nullptr;
}

void FoldersEditor::PushUndo(std::unique_ptr<FoldersUndoItem> pEntry) { m_undo.push_back(std::move(pEntry)); }

namespace {
// Into the folder before pBefore (a child of it), else at its end; the
// folder makes the name unique, a prompt item re-derives its path.
void InsertInto(AtFolder* pParent, AtNode* pBefore, AtNode* pNode) {
    // Several nodes inserted one after the other before the same pBefore keep their order: A and
    // then B before X gives A, B, X.
    if (pBefore != nullptr && pBefore->GetParent() == pParent) {
        pParent->InsertChildBefore(pBefore, pNode);
    } else {
        pParent->AddChild(pNode);
    }
}
}  // namespace

// On true the node belongs to the tree. On false nothing was changed and the caller still owns the
// node and must delete it.
bool FoldersEditor::InsertNewItem(AtNode* pNode) {
    AtFolder* pParent = nullptr;
    AtNode* pBefore = nullptr;
    GetInsertionPoint(pParent, pBefore);
    if (pParent == nullptr) return false;
    InsertInto(pParent, pBefore, pNode);
    // The prompt path can be derived only once the node has its place in a folder.
    pNode->UpdatePromptPath();
    // The flag is true for nodes that the command has made, and false in PasteMoved, where
    // existing nodes only change their place.
    auto pEntry = std::make_unique<AddUndo>(*this, pParent, true);
    pEntry->Record(pNode);
    PushUndo(std::move(pEntry));
    m_pFacade->RefreshPermissionCache(pParent);
    m_pFacade->RefreshSelectValuesCache(pParent);
    TreeChanged();
    SelectNodes({pNode});
    return true;
}

bool FoldersEditor::CheckName(CString& rName) {
    // The name is trimmed in place, so the caller goes on with the trimmed text after a true
    // answer.
    rName = TrimWhiteSpace(rName);
    if (CEditFoldersFacade::IsValidName(rName)) return true;
    m_ui.Message(IDS_FOLDERS_NAME_REFUSED, rName);
    return false;
}

void FoldersEditor::CreateFolder(const CString& name) {
    auto* pFolder = new AtFolder(nullptr, name, 0);
    if (!InsertNewItem(pFolder)) delete pFolder;
}

void FoldersEditor::NewFolder() {
    CString name;
    if (!m_ui.AskName(IDS_FOLDERS_NEW_FOLDER, ZelGetString(IDS_FOLDERS_NEW_FOLDER), nullptr, name)) return;
    if (!CheckName(name)) return;
    CreateFolder(name);
}

void FoldersEditor::NewExpression(int nKind) {
    // Kind 3 is a condition, and other kinds are titled as a calculation. The expression handed
    // back is owned here until the tree takes it.
    AtExpr* pExpr = m_ui.EditExpression(nullptr, nKind, nKind == 3 ? IDS_FOLDERS_NEW_CONDITION : IDS_FOLDERS_NEW_CALCULATION);
    if (pExpr == nullptr) return;
    if (!InsertNewItem(pExpr)) {
        delete pExpr;
        return;
    }
    // This comes after the insertion, because the map goes by identifier and an item gets its
    // catalog identifier by going into the tree.
    if (ValueDependencyMap* pMap = CatalogDependencies()) pExpr->UpdateValueDependencies(pMap);
}

void FoldersEditor::NewPrompt() {
    AtCatList* pList = GetCatList();
    if (pList == nullptr) return;
    // The prompt dialogs define the prompt; bound to the folder tree, its
    // name gets the backslash of a catalog prompt.
    PromptManager manager(pList, kAllPromptTypes);
    if (!manager.NewPrompt()) return;
    const AtPromptHolder& prompt = manager.GetSelectedPrompt();
    if (prompt.Get() == nullptr) return;
    CString name = prompt->GetName();
    const int nSlash = name.ReverseFind('\\');
    // Only the part after the last backslash becomes the item's name: "\Sales\Region" gives
    // "Region". The folder part comes back from the item's place in the tree when InsertNewItem
    // updates the prompt path.
    if (nSlash >= 0) name = name.Mid(nSlash + 1);
    auto* pItem = new AtExpr(AtExpr::KindCalculation);
    pItem->AddToken(new AtExprPromptToken(prompt));
    pItem->SetName(name);
    pItem->SetDataType(prompt->GetDataType());
    pItem->Parse();
    if (!InsertNewItem(pItem)) delete pItem;
}

// ---- properties -----------------------------------------------------------------

void FoldersEditor::RenameNode(AtNode* pNode, const CString& name, RenameUndo*& rEntry) {
    // The first rename of a command creates the entry and later ones join it, so one Undo takes
    // them all back. The undo list owns the entry; rEntry only points into it.
    if (rEntry == nullptr) {
        auto pEntry = std::make_unique<RenameUndo>(*this, pNode->GetParent());
        rEntry = pEntry.get();
        PushUndo(std::move(pEntry));
    }
    // The old name must be recorded before SetName overwrites it.
    rEntry->Record(pNode, pNode->GetName());
    pNode->SetName(name);
    // The folder may change the name to keep it unique, so this comes before the prompt name and
    // the paths are updated from it.
    if (AtFolder* pParent = FolderOf(pNode)) pParent->MakeChildNameUnique(pNode);
    pNode->UpdatePromptName();
    UpdatePromptPathsBelow(pNode);
}

namespace {
bool SameDefinition(AtExpr& a, AtExpr& b) {
    // Name, data type and definition text decide. When they agree, EditExpressionNode leaves the
    // node, the dependency map and the changed mark alone.
    if (a.GetName() != b.GetName() || a.GetDataType() != b.GetDataType()) return false;
    CString textA, textB;
    a.GetDefinitionText(textA);
    b.GetDefinitionText(textB);
    return textA == textB;
}
}  // namespace

void FoldersEditor::EditExpressionNode(AtExpr* pExpr) {
    const bool bCondition = pExpr->GetDataType() == 1;
    std::unique_ptr<AtExpr> pEdited(
        m_ui.EditExpression(pExpr, bCondition ? 3 : 5, bCondition ? IDS_FOLDERS_EDIT_CONDITION : IDS_FOLDERS_EDIT_CALCULATION));
    if (!pEdited || SameDefinition(*pExpr, *pEdited)) return;
    // The node keeps its identity (its identifier, access entries and the
    // undo entries that name it) and takes the edited definition.
    pExpr->ClearTokens(TRUE);
    // The tokens are copied, because pEdited is destroyed when the method returns.
    pExpr->AppendTokenCopies(pEdited->GetTokens());
    pExpr->SetKind(pEdited->GetKind());
    pExpr->SetDataType(pEdited->GetDataType());
    pExpr->SetName(pEdited->GetName());
    if (AtFolder* pParent = FolderOf(pExpr)) pParent->MakeChildNameUnique(pExpr);
    pExpr->Parse();
    if (ValueDependencyMap* pMap = CatalogDependencies()) {
        // The node keeps its identifier, so its old entry can be found under it and is removed
        // before the references of the new definition are entered.
        pMap->RemoveEntry(pExpr->GetID());
        pExpr->UpdateValueDependencies(pMap);
    }
    m_bChanged = true;
}

void FoldersEditor::EditPromptItem(AtExpr* pItem) {
    AtCatList* pList = GetCatList();
    AtExprPromptToken* pToken = nullptr;
    for (AtExprToken* pEach : pItem->GetTokens())
        if (pToken == nullptr) pToken = dynamic_cast<AtExprPromptToken*>(pEach);
    // An item without a prompt token, or with a token that holds no prompt, has nothing to edit.
    if (pList == nullptr || pToken == nullptr || pToken->GetHeldPrompt() == nullptr) return;
    const AtPromptHolder old = pToken->GetHolder();
    // The prompt dialogs edit the item's own prompt; a manager bound to the
    // folder tree keeps its name a catalog prompt's.
    PromptManager manager(pList, kAllPromptTypes);
    manager.AddPrompt(old);
    manager.SetCurrentPrompt(old->GetName());
    if (!manager.EditPrompt(TRUE)) return;
    // The prompt is looked up by the name selected after the dialog, since the user may have
    // renamed it there.
    const AtPromptHolder edited = manager.FindPrompt(manager.GetSelectedPromptName());
    if (edited.Get() == nullptr) return;
    // An edit made in the same prompt object already shows through the token. Only a different
    // object needs a new holder.
    if (edited.Get() != old.Get()) pToken->SetHolder(edited);
    CString name = edited->GetName();
    const int nSlash = name.ReverseFind('\\');
    if (nSlash >= 0) name = name.Mid(nSlash + 1);
    pItem->SetName(name);
    if (AtFolder* pParent = FolderOf(pItem)) pParent->MakeChildNameUnique(pItem);
    pItem->SetDataType(edited->GetDataType());
    pItem->Parse();
    m_bChanged = true;
}

void FoldersEditor::Properties() {
    // The loop works on a copy, so it and the closing SelectNodes use the same nodes even if
    // m_selection changes while a dialog is open.
    const std::vector<AtNode*> selected = m_selection;
    // Shared by all renames of this command; it stays null, and no entry is pushed, while nothing
    // is renamed.
    RenameUndo* pRename = nullptr;
    for (AtNode* pNode : selected) {
        if (IsDistributedNode(pNode)) continue;
        switch (KindOfFolderNode(pNode)) {
            case FolderNodeKind::Folder:
            case FolderNodeKind::ColumnItem: {
                CString name;
                // The break leaves only the switch: a cancelled dialog skips this node and the
                // loop goes on with the next. A refused name has the same effect.
                if (!m_ui.AskName(IDS_FOLDERS_RENAME, pNode->GetName(), pNode, name)) break;
                if (CheckName(name)) RenameNode(pNode, name, pRename);
                break;
            }
            case FolderNodeKind::PromptItem:
                EditPromptItem(static_cast<AtExpr*>(pNode));
                break;
            case FolderNodeKind::Condition:
            case FolderNodeKind::Calculation:
                EditExpressionNode(static_cast<AtExpr*>(pNode));
                break;
            case FolderNodeKind::Other:
                break;
        }
    }
    TreeChanged();
    SelectNodes(selected);
}

// ---- cut, copy, paste -----------------------------------------------------------

void FoldersEditor::Cut() {
    // Cut nodes leave the tree but stay alive on the clipboard, and the undo entry notes where
    // each of them stood.
    CutUndo* pEntry = nullptr;
    std::vector<AtNode*> parents;
    const std::vector<AtNode*> selected = m_selection;
    for (AtNode* pNode : selected) {
        AtFolder* pParent = FolderOf(pNode);
        if (pParent == nullptr || IsDistributedNode(pNode)) continue;
        // A node inside a folder cut in the same command goes with it.
        if (!pNode->IsDescendantOf(GetCatList())) continue;
        // Everything is set up at the first node that can really be cut. When none can, the
        // clipboard and the undo list stay as they were.
        if (pEntry == nullptr) {
            auto pNew = std::make_unique<CutUndo>(*this, pParent);
            pEntry = pNew.get();
            // The previous clipboard moves into the undo entry, which can give it back. The new
            // list goes to the front of m_cutLists, and that is how Paste knows it has to move
            // nodes.
            pNew->SetSavedClipboard(std::move(m_pClipboard));
            m_pClipboard = std::make_unique<FolderClipList>();
            m_cutLists.insert(m_cutLists.begin(), m_pClipboard.get());
            PushUndo(std::move(pNew));
        }
        // The sibling must be read before RemoveChild. Cutting A and B out of A, B, C records B as
        // the sibling of A, and then C as the sibling of B.
        pEntry->Record(pParent, NextSibling(pNode));
        pParent->RemoveChild(pNode);
        m_pClipboard->nodes.push_back(pNode);
        if (std::find(parents.begin(), parents.end(), pParent) == parents.end()) parents.push_back(pParent);
    }
    if (pEntry == nullptr) return;
    TreeChanged();
    // In a drop the target gets the focus and the selection, so the folders the nodes came from
    // are not opened or selected.
    if (!m_bDropping) {
        for (AtNode* pParent : parents)
            if (pParent != static_cast<AtNode*>(GetCatList())) SetExpanded(pParent, true);
        SelectNodes(parents);
    }
}

void FoldersEditor::Copy() {
    CopyUndo* pEntry = nullptr;
    CString text;
    ValueDependencyMap* pMap = CatalogDependencies();
    for (AtNode* pNode : m_selection) {
        CString path;
        pNode->GetPath(path);
        // Paths from the folder tree begin with a backslash.
        if (path.GetLength() > 0 && path[0] == '\\') path = path.Mid(1);
        if (!text.IsEmpty()) text += "\n";
        text += "[" + path + "]";
        if (pEntry == nullptr) {
            auto pNew = std::make_unique<CopyUndo>(*this, pNode->GetParent());
            pEntry = pNew.get();
            pNew->SetSavedClipboard(std::move(m_pClipboard));
            // This list is not entered in m_cutLists, so Paste takes it for copies. The old list
            // lives on in the undo entry.
            m_pClipboard = std::make_unique<FolderClipList>();
            PushUndo(std::move(pNew));
        }
        pEntry->Record(pNode);
        // The clipboard gets a clone, so later changes to the node in the tree do not reach it. A
        // node that cannot be cloned is left out, though its path is already in the text.
        AtNode* pCopy = CEditFoldersFacade::CloneNode(pNode);
        if (pCopy == nullptr) continue;
        if (pMap != nullptr) {
            RemoveReferencesAtNodeVisitor visitor(pMap);
            WalkNodeTree(pCopy, visitor);
        }
        m_pClipboard->nodes.push_back(pCopy);
    }
    if (pEntry == nullptr) return;
    m_ui.PutClipboardText(text);
}

void FoldersEditor::Paste() {
    // The clipboard counts as cut only while its own list stands at the front. After a Copy, or
    // once PasteMoved has taken the list out, Paste inserts copies.
    if (m_cutLists.empty() || m_cutLists.front() != m_pClipboard.get()) {
        PasteCopies();
    } else {
        PasteMoved();
    }
}

void FoldersEditor::PasteMoved() {
    AtFolder* pParent = nullptr;
    AtNode* pBefore = nullptr;
    GetInsertionPoint(pParent, pBefore);
    if (pParent == nullptr) return;
    // A folder is never put into itself or one of its own folders.
    for (AtNode* pNode : m_pClipboard->nodes)
        if (pParent == pNode || pParent->IsDescendantOf(pNode)) {
            // The check covers the whole clipboard before the first insertion, so a refusal moves
            // nothing and the cut nodes can still be pasted elsewhere.
            m_ui.Message(IDS_FOLDERS_CUT_REFUSED, pNode->GetName());
            return;
        }
    auto pEntry = std::make_unique<AddUndo>(*this, pParent, false);
    std::vector<AtNode*> pasted;
    for (AtNode* pNode : m_pClipboard->nodes) {
        InsertInto(pParent, pBefore, pNode);
        pEntry->Record(pNode);
        // A moved folder brings its prompts along, so the paths of the whole subtree are derived
        // again.
        UpdatePromptPathsBelow(pNode);
        pasted.push_back(pNode);
    }
    PushUndo(std::move(pEntry));
    m_pFacade->RefreshPermissionCache(pParent);
    m_pFacade->RefreshSelectValuesCache(pParent);
    // The moved nodes belong to the tree now; a further Paste inserts
    // copies of them.
    m_pClipboard->nodes.clear();
    for (AtNode* pNode : pasted)
        if (AtNode* pCopy = CEditFoldersFacade::CloneNode(pNode)) m_pClipboard->nodes.push_back(pCopy);
    // The front entry is this clipboard's list, since Paste has tested for it. Without the entry
    // the next Paste takes the way of PasteCopies.
    m_cutLists.erase(m_cutLists.begin());
    TreeChanged();
    SelectNodes(pasted);
}

void FoldersEditor::PasteCopies() {
    AtFolder* pParent = nullptr;
    AtNode* pBefore = nullptr;
    GetInsertionPoint(pParent, pBefore);
    if (pParent == nullptr || m_pClipboard->nodes.empty()) return;
    auto pEntry = std::make_unique<AddUndo>(*this, pParent, true);
    std::vector<AtNode*> copies;
    for (AtNode* pNode : m_pClipboard->nodes) {
        AtNode* pCopy = nullptr;
        // A node that cannot be copied is skipped and the others still go in.
        if (m_pFacade->CopyItem(pNode, pParent, pCopy, pBefore, TRUE) != EDIT_FOLDERS_DONE || pCopy == nullptr) continue;
        pEntry->Record(pCopy);
        // When the copy came out under another name than its source, the prompt name has to
        // follow.
        if (pCopy->GetName() != pNode->GetName()) pCopy->UpdatePromptName();
        copies.push_back(pCopy);
    }
    PushUndo(std::move(pEntry));
    TreeChanged();
    SelectNodes(copies);
}

void FoldersEditor::Drop(AtNode* pTarget, bool bCopy) {
    // The mark keeps Cut from selecting the source folders. It is cleared before Paste, which
    // selects the pasted nodes as usual.
    m_bDropping = true;
    if (bCopy) {
        Copy();
    } else {
        Cut();
    }
    m_bDropping = false;
    // The target itself may have gone to the clipboard with the selection.
    AtCatList* pList = GetCatList();
    // The test works because cut nodes are still alive on the clipboard. A target that went along
    // with them becomes null, and the place is then the end of the top level.
    if (pTarget != nullptr && pList != nullptr && !pTarget->IsDescendantOf(pList)) pTarget = nullptr;
    // GetInsertionPoint goes by the focus, so the target must be set before Paste.
    m_pFocus = pTarget;
    m_selection.clear();
    if (pTarget != nullptr) m_selection.push_back(pTarget);
    Paste();
}

// ---- undo -----------------------------------------------------------------------

void FoldersEditor::Undo() {
    if (m_undo.empty()) return;
    // The entry comes off the list before it runs, so its Undo finds the list without it, and it
    // is destroyed at the end of the method.
    std::unique_ptr<FoldersUndoItem> pEntry = std::move(m_undo.back());
    m_undo.pop_back();
    pEntry->Undo(*this);
    // An entry can have the one below it undone in the same step. That second entry is not asked
    // for a further one, so at most two go at once.
    if (pEntry->TakesNextAlong() && !m_undo.empty()) {
        std::unique_ptr<FoldersUndoItem> pNext = std::move(m_undo.back());
        m_undo.pop_back();
        pNext->Undo(*this);
    }
}

// ---- generated folders ----------------------------------------------------------

void FoldersEditor::GenerateFolder() {
    const int nChoice = m_ui.ChooseFolderSource(m_nLastFolderSource);
    // A negative answer means cancelled and keeps the remembered source. Otherwise 1 stands for
    // tables and any other number for a report.
    if (nChoice < 0) return;
    m_nLastFolderSource = nChoice;
    if (nChoice == 1) {
        GenerateFromTables();
    } else {
        GenerateFromReport();
    }
}

namespace {

// A catalog copy of a report's query item: the report's references to its
// other query items, and to catalog items, give way to what they stand
// for, so that the copy refers only to the catalog's database columns and
// nothing of the report it outlives. Null when the item holds a prompt, directly or
// through the items it refers to: a catalog item cannot ask the report's
// questions.
AtExpr* CatalogCopyOfQueryItem(const AtExpr* pItem) {
    // A missing item, such as the filter of a report that has none, gives null just like one with
    // a prompt.
    if (pItem == nullptr || pItem->FindPromptTokens(nullptr, FALSE)) return nullptr;
    // The tokens are copied as they stand (a deep copy would copy the query
    // columns they refer to along with them), then the references are
    // replaced while the report still lives.
    auto pCopy = std::make_unique<AtExpr>(pItem->GetKind());
    pCopy->AppendTokenCopies(pItem->GetTokens());
    pCopy->SetName(pItem->GetName());
    pCopy->SetDataType(pItem->GetDataType());
    pCopy->ExpandReferences(nullptr, TRUE);
    for (const AtExprToken* pToken : pCopy->GetTokens()) {
        // Looked at only after ExpandReferences: a query column that is still referred to has not
        // been replaced. The unique_ptr frees the unfinished copy.
        const AtValue* pValue = pToken->GetId() == TokId::AtValue ? pToken->GetReferencedValue() : nullptr;
        // A query column that stands for nothing the catalog has.
        if (pValue != nullptr && pValue->GetValueKind() == AtValueKind::QueryColumnRef) return nullptr;
    }
    return pCopy.release();
}

}  // namespace

void FoldersEditor::GenerateFromReport() {
    FolderReportQuery query;
    switch (m_ui.OpenFolderReport(query)) {
        case FolderReportOutcome::Cancelled:
        // Both cases end without a message, while the next two name the report's path to the user.
        case FolderReportOutcome::NoQuery:
            return;
        case FolderReportOutcome::NotAReport:
            m_ui.Message(IDS_FOLDERS_REPORT_NOT_OPENED, query.path);
            return;
        case FolderReportOutcome::NotListQuery:
            m_ui.Message(IDS_PROMPT_SOURCE_NOT_LIST_QUERY, query.path);
            return;
        case FolderReportOutcome::Opened:
            break;
    }
    // The folder goes into the tree first, so that its items take
    // identifiers of the catalog.
    auto* pFolder = new AtFolder(nullptr, query.catalogName.IsEmpty() ? query.path : query.catalogName, 0);
    // The undo entry pushed here names the folder, so the items added below need no entries of
    // their own.
    if (!InsertNewItem(pFolder)) {
        delete pFolder;
        return;
    }
    struct FilterItem {
        const AtExpr* pExpr;
        UINT nName;
    };
    // The filters go in before the columns, so they stand first in the folder.
    for (const FilterItem& filter : {FilterItem{query.pDetailFilter, IDS_PROMPT_USED_IN_DETAIL_FILTER},
                                     FilterItem{query.pSummaryFilter, IDS_PROMPT_USED_IN_SUMMARY_FILTER}}) {
        AtExpr* pCopy = CatalogCopyOfQueryItem(filter.pExpr);
        if (pCopy == nullptr) continue;
        pCopy->SetName(ZelGetString(filter.nName));
        // Type 1 is what KindOfFolderNode takes for a condition, so both filters are later edited
        // as conditions.
        pCopy->SetDataType(1);
        // The detail filter becomes a condition; the summary filter keeps
        // its kind (it filters groups).
        if (filter.nName == IDS_PROMPT_USED_IN_DETAIL_FILTER) pCopy->SetKind(AtExpr::KindCondition);
        pFolder->AddChild(pCopy);
    }
    for (const AtExpr* pColumn : query.columns)
        if (AtExpr* pCopy = CatalogCopyOfQueryItem(pColumn)) pFolder->AddChild(pCopy);
    // The copies are the catalog's now; the report goes.
    query = FolderReportQuery();
    // InsertNewItem refreshed these caches while the folder was still empty, so they are worked
    // out again now that it has its items. The dependencies are likewise entered only after the
    // last item.
    m_pFacade->RefreshPermissionCache(pFolder);
    m_pFacade->RefreshSelectValuesCache(pFolder);
    if (ValueDependencyMap* pMap = CatalogDependencies()) pFolder->UpdateValueDependencies(pMap);
    SetExpanded(pFolder, true);
    TreeChanged();
    SelectNodes({pFolder});
}

void FoldersEditor::GenerateFromTables() {
    CObList chosen;
    int nKind = 0;
    if (!m_ui.ChooseTables(chosen, nKind)) return;
    if (chosen.IsEmpty()) {
        m_ui.Message(IDS_FOLDERS_NO_TABLES_CHOSEN, CString());
        return;
    }
    AtFolder* pParent = nullptr;
    AtNode* pBefore = nullptr;
    GetInsertionPoint(pParent, pBefore);
    AtCatList* pList = GetCatList();
    if (pParent == nullptr || pList == nullptr) return;
    // The calls below do not tell which folders they made, so the children are noted first and
    // compared afterwards. With A and B before, and A, Sales, B after, Sales is the new one.
    std::vector<AtNode*> before;
    for (POSITION pos = pParent->GetChildren().GetHeadPosition(); pos != nullptr;)
        before.push_back(static_cast<AtNode*>(pParent->GetChildren().GetNext(pos)));
    if (nKind == kTablesKind) {
        pList->AddTableFolders(chosen, pParent, pBefore);
    } else if (nKind == kColumnsKind) {
        pList->AddColumnsFolder(chosen, pParent, pBefore);
    }
    auto pEntry = std::make_unique<AddUndo>(*this, pParent, true);
    std::vector<AtNode*> created;
    for (POSITION pos = pParent->GetChildren().GetHeadPosition(); pos != nullptr;) {
        auto* pChild = static_cast<AtNode*>(pParent->GetChildren().GetNext(pos));
        if (std::find(before.begin(), before.end(), pChild) == before.end()) {
            pEntry->Record(pChild);
            created.push_back(pChild);
        }
    }
    // The undo entry is pushed only after this test; with nothing created it is simply dropped.
    if (created.empty()) return;
    PushUndo(std::move(pEntry));
    for (AtNode* pNode : created) {
        m_pFacade->RefreshPermissionCache(pNode);
        m_pFacade->RefreshSelectValuesCache(pNode);
    }
    TreeChanged();
    // The folder is opened so that the new children show. The top level has no item of its own to
    // open.
    if (pParent != static_cast<AtFolder*>(pList)) SetExpanded(pParent, true);
    SelectNodes(created);
}

// ---- OK and Cancel --------------------------------------------------------------

bool FoldersEditor::Ok() {
    if (m_pFacade->Commit()) return true;
    // A failed Commit keeps the editor going. Attach comes before TreeChanged, which asks the
    // facade for the folder list.
    m_pFacade->Attach();
    TreeChanged();
    return false;
}

void FoldersEditor::Cancel() {
    // Every change counts, edits of conditions and calculations too, which
    // leave no undo entry.
    if (!m_bChanged) return;
    // Undo entries name nodes of the tree that the reload replaces.
    m_undo.clear();
    // The marks point at lists that undo entries may have owned, so they go together with them.
    // What is left on the clipboard now counts as copies.
    m_cutLists.clear();
    m_selection.clear();
    m_pFocus = nullptr;
    m_expanded.clear();
    // A failed Revert is only reported; the revision still rises and the changed mark is cleared
    // either way.
    if (!m_pFacade->Revert()) m_ui.Message(IDS_FOLDERS_NOT_PUT_BACK, CString());
    ++m_nRevision;
    m_bChanged = false;
}

}  // namespace catdlg
