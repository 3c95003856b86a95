#include "dialogs/catalog/model/FoldersEditorUndo.h"

#include <algorithm>

#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/facades/EditFoldersFacade.h"
#include "catalog/model/AtFolder.h"
#include "dialogs/catalog/model/FoldersEditor.h"

namespace catdlg {

namespace {

AtNode* NextSiblingNotIn(const AtNode* pNode, const std::vector<AtNode*>& skip) {
    auto* pFolder = pNode != nullptr ? dynamic_cast<AtFolder*>(pNode->GetParent()) : nullptr;
    if (pFolder == nullptr) return nullptr;
    CObList& children = pFolder->GetChildren();
    bool bAfter = false;
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        auto* pChild = static_cast<AtNode*>(children.GetNext(pos));
        if (pChild == pNode) {
            bAfter = true;
        } else if (bAfter && std::find(skip.begin(), skip.end(), pChild) == skip.end()) {
            return pChild;
        }
    }
    return nullptr;
}

}  // namespace

FoldersUndoItem::FoldersUndoItem(FoldersEditor& editor, AtNode* pParent)
    : m_pParent(pParent == static_cast<AtNode*>(editor.GetCatList()) ? nullptr : pParent) {}

// ---- AddUndo --------------------------------------------------------------------

void AddUndo::Undo(FoldersEditor& editor) {
    AtFolder* pParent = editor.ParentOrTop(m_pParent);
    if (pParent == nullptr) return;
    // What is selected afterwards: the sibling after the last node taken
    // away, else the folder.
    AtNode* pFollower = m_nodes.empty() ? nullptr : NextSiblingNotIn(m_nodes.back(), m_nodes);
    if (m_bCreated) {
        AtCatalogAdmin* pAdmin = editor.Facade().GetAdmin();
        for (AtNode* pNode : m_nodes) {
            pParent->RemoveChild(pNode);
            if (pAdmin != nullptr) pAdmin->ClearAccessEntries(pNode);
            editor.ForgetSubtree(pNode);
            delete pNode;
        }
    } else {
        // The copies that the paste left on the clipboard go; the moved
        // nodes take their place, and the next Paste moves them again.
        std::unique_ptr<FolderClipList>& pClipboard = editor.ClipboardSlot();
        editor.FreeClipList(*pClipboard);
        for (AtNode* pNode : m_nodes) {
            pParent->RemoveChild(pNode);
            pClipboard->nodes.push_back(pNode);
        }
        editor.CutLists().insert(editor.CutLists().begin(), pClipboard.get());
    }
    m_nodes.clear();
    editor.TreeChanged();
    if (pFollower != nullptr) {
        editor.SelectNodes({pFollower});
    } else if (m_pParent == nullptr) {
        AtCatList* pList = editor.GetCatList();
        editor.SelectNodes({pList != nullptr && !pList->GetChildren().IsEmpty()
                                ? static_cast<AtNode*>(pList->GetChildren().GetHead())
                                : nullptr});
    } else {
        editor.SetExpanded(pParent, true);
        editor.SelectNodes({pParent});
    }
}

// ---- CutUndo --------------------------------------------------------------------

CutUndo::~CutUndo() {
    if (m_pSaved) m_editor.FreeClipList(*m_pSaved);
}

void CutUndo::SetSavedClipboard(std::unique_ptr<FolderClipList> pList) {
    if (pList) m_pSaved = std::move(pList);
}

void CutUndo::Record(AtNode* pFolder, AtNode* pFollower) { m_places.push_back({pFolder, pFollower}); }

void CutUndo::Undo(FoldersEditor& editor) {
    std::unique_ptr<FolderClipList>& pClipboard = editor.ClipboardSlot();
    std::vector<AtNode*>& nodes = pClipboard->nodes;
    // Each node goes back into its own folder before the sibling that
    // followed it; the last one first, so that a follower cut with it is
    // back in place when its predecessor needs it.
    const size_t n = std::min(nodes.size(), m_places.size());
    for (size_t i = n; i-- > 0;) {
        AtNode* pNode = nodes[i];
        auto* pFolder = dynamic_cast<AtFolder*>(m_places[i].pFolder);
        if (pFolder == nullptr) pFolder = editor.GetCatList();
        AtNode* pFollower = m_places[i].pFollower;
        if (pFollower != nullptr && pFollower->GetParent() == pFolder) {
            pFolder->InsertChildBefore(pFollower, pNode);
        } else {
            pFolder->AddChild(pNode);
        }
        UpdatePromptPathsBelow(pNode);
    }
    std::vector<AtNode*> restored(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(n));
    // Nodes beyond the records (none in practice) are freed with the list.
    nodes.erase(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(n));
    std::vector<FolderClipList*>& cutLists = editor.CutLists();
    cutLists.erase(std::remove(cutLists.begin(), cutLists.end(), pClipboard.get()), cutLists.end());
    editor.FreeClipList(*pClipboard);
    pClipboard = m_pSaved ? std::move(m_pSaved) : std::make_unique<FolderClipList>();
    m_places.clear();
    editor.TreeChanged();
    editor.SelectNodes(restored);
}

// ---- CopyUndo -------------------------------------------------------------------

CopyUndo::~CopyUndo() {
    if (m_pSaved) m_editor.FreeClipList(*m_pSaved);
}

void CopyUndo::SetSavedClipboard(std::unique_ptr<FolderClipList> pList) {
    if (pList) m_pSaved = std::move(pList);
}

void CopyUndo::Undo(FoldersEditor& editor) {
    std::unique_ptr<FolderClipList>& pClipboard = editor.ClipboardSlot();
    editor.FreeClipList(*pClipboard);
    pClipboard = m_pSaved ? std::move(m_pSaved) : std::make_unique<FolderClipList>();
    editor.SelectNodes(m_nodes);
    m_nodes.clear();
}

// ---- RenameUndo -----------------------------------------------------------------

void RenameUndo::Undo(FoldersEditor& editor) {
    for (const Renamed& record : m_records) {
        record.pNode->SetName(record.oldName);
        // Another node may have taken the old name meanwhile, and prompt
        // items below a folder carry the folder's name in their path.
        if (auto* pFolder = dynamic_cast<AtFolder*>(record.pNode->GetParent())) pFolder->MakeChildNameUnique(record.pNode);
        record.pNode->UpdatePromptName();
        UpdatePromptPathsBelow(record.pNode);
    }
    std::vector<AtNode*> nodes;
    for (const Renamed& record : m_records) nodes.push_back(record.pNode);
    m_records.clear();
    editor.TreeChanged();
    editor.SelectNodes(nodes);
}

}  // namespace catdlg
