/*
 * Fills a tree of catalog nodes one folder level at a time. Setting a root refills the tree with
 * that folder's accepted children, and expanding a folder item comes back through the listener
 * call to fill that folder in the same way. One acceptance check, built from the type mask and the
 * folder check, decides about folders and values alike. The drop methods read the selection back
 * and sort out which expressions may go into a query.
 */
#include "ValueSourceTree.h"

#include "AtExpr.h"
#include "ZelStrings.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtFolder.h"
#include "dialogs/catalog/model/CatalogNodeRules.h"

namespace {

constexpr int kConditionType = 1;

// A condition passes only when it is a single value reference; an expression of any other data
// type passes whatever its shape.
bool IsDroppable(const AtExpr& expr) {
    return expr.IsSingleValueReference() || expr.GetDataType() != kConditionType;
}

}  // namespace

CValSrcT::CValSrcT(TreeItemBook& tree) : m_tree(tree), m_typeMask(catdlg::kAllValueTypes) { m_tree.AddListener(this); }

void CValSrcT::SetRoot(AtFolder* pFolder) {
    m_pRoot = pFolder;
    Refill();
}

void CValSrcT::Refill() {
    m_tree.DeleteAllItems();
    m_tree.SaveItemStates();
    m_tree.ClearSelection();
    FillFolder(nullptr);
}

// The mask and the folder check are read at each call, and their setters do not refill, so a
// change shows only in folders filled afterwards.
bool CValSrcT::Accepts(AtNode& node) const { return catdlg::AcceptsNode(node, m_typeMask, m_bDeepFolderCheck); }

void CValSrcT::FillFolder(AtFolder* pFolder) {
    AtFolder* pShown = pFolder != nullptr ? pFolder : m_pRoot;
    // The folder itself must pass too: a root that is not accepted leaves the whole tree empty.
    if (pShown == nullptr || !Accepts(*pShown)) return;
    for (POSITION pos = pShown->GetChildren().GetHeadPosition(); pos != nullptr;) {
        auto* pChild = static_cast<AtNode*>(pShown->GetChildren().GetNext(pos));
        auto* pSubfolder = dynamic_cast<AtFolder*>(pChild);
        const bool bValue = dynamic_cast<AtExpr*>(pChild) != nullptr || dynamic_cast<AtDbCol*>(pChild) != nullptr;
        if ((!bValue && pSubfolder == nullptr) || !Accepts(*pChild)) continue;
        const catdlg::CatalogTreeImages images = catdlg::TreeImagesOf(*pChild);
        TreeInsertSpec insert;
        insert.object = pChild;
        // The root has no item of its own, so its direct children go in with a null parent and
        // become the top level.
        insert.parentObject = pChild->GetParent() != m_pRoot ? pChild->GetParent() : nullptr;
        insert.text = pChild->GetName().GetString();
        insert.image = images.image;
        insert.expandedImage = images.expandedImage;
        insert.draggable = true;
        int nState = kTreeCollapsed;
        if (pSubfolder != nullptr && !pSubfolder->GetChildren().IsEmpty()) {
            // The state stays collapsed unless a saved one is found for this node.
            m_tree.GetSavedExpandState(pChild, &nState);
            insert.lazyChildren = true;
            insert.draggable = m_bFoldersDraggable;
        }
        const TreeItem item = m_tree.InsertItem(insert);
        // A folder open before the refill opens again, filled through the
        // listeners, which restores the folders below it in turn.
        if (item != kNoTreeItem && nState == kTreeExpanded) m_tree.Expand(item, kTreeExpanded);
        if (m_bShowTips && item != kNoTreeItem) {
            TreeItemRecord* pRecord = m_tree.GetRecord(item);
            pRecord->imageTip = pRecord->labelTip = ZelGetString(images.nTipId);
        }
    }
}

bool CValSrcT::OnItemExpanding(TreeItemBook& tree, TreeItem item) {
    if (&tree != &m_tree) return false;
    auto* pNode = static_cast<AtNode*>(tree.GetObject(item));
    if (pNode == nullptr) return false;
    auto* pFolder = dynamic_cast<AtFolder*>(pNode);
    if (pFolder == nullptr) return true;
    // A folder with nothing to show opens empty: the tree takes its button
    // away once it finds no children.
    FillFolder(pFolder);
    return true;
}

bool CValSrcT::CanDropSelection() const {
    const std::vector<void*> selected = m_tree.GetSelectedObjects();
    if (selected.empty()) return false;
    for (void* pObject : selected) {
        // Items were stored as AtNode pointers, so the void pointer must go back to AtNode before
        // the dynamic cast can test the real type.
        auto* pExpr = dynamic_cast<AtExpr*>(static_cast<AtNode*>(pObject));
        if (pExpr == nullptr || !IsDroppable(*pExpr)) return false;
    }
    return true;
}

// Filters where CanDropSelection refuses: with a folder and one number expression selected, that
// one answers false and this one returns the expression.
std::vector<AtExpr*> CValSrcT::GetDroppableSelection() const {
    std::vector<AtExpr*> droppable;
    for (void* pObject : m_tree.GetSelectedObjects()) {
        auto* pExpr = dynamic_cast<AtExpr*>(static_cast<AtNode*>(pObject));
        if (pExpr != nullptr && IsDroppable(*pExpr)) droppable.push_back(pExpr);
    }
    return droppable;
}
