#include "CatalogTreeFiller.h"

#include "AtExpr.h"
#include "NotBuilt.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtFolder.h"
#include "dialogs/catalog/model/CatalogNodeRules.h"

CatalogTreeUtil::CatalogTreeUtil(TreeItemBook& tree, AtCatList* pCatalogRoot)
    : m_tree(tree), m_pRoot(pCatalogRoot), m_typeMask(catdlg::kAllValueTypes) {
    if (m_pRoot != nullptr) m_tree.AddListener(this);
}

CatalogTreeUtil::~CatalogTreeUtil() = default;

void CatalogTreeUtil::FillWholeCatalog() { FillNode(nullptr); }

void CatalogTreeUtil::FillFolderView() {
    // The catalog made of the local data files of a folder needs the
    // column records read from those files.
    ZEL_NOT_BUILT();
}

bool CatalogTreeUtil::Accepts(AtNode& node) const { return catdlg::AcceptsNode(node, m_typeMask, true); }

CZelTreeNode* CatalogTreeUtil::Wrap(AtNode* pNode) {
    m_wrappers.push_back(std::make_unique<CZelTreeNode>(pNode));
    return m_wrappers.back().get();
}

void CatalogTreeUtil::FillNode(CZelTreeNode* pWrapper) {
    if (m_pRoot == nullptr) return;
    AtNode* pNode = pWrapper != nullptr ? pWrapper->GetCatalogNode() : m_pRoot;
    auto* pFolder = dynamic_cast<AtFolder*>(pNode);
    if (pFolder == nullptr || !Accepts(*pFolder)) return;
    for (POSITION pos = pFolder->GetChildren().GetHeadPosition(); pos != nullptr;) {
        auto* pChild = static_cast<AtNode*>(pFolder->GetChildren().GetNext(pos));
        const bool bValue = dynamic_cast<AtExpr*>(pChild) != nullptr || dynamic_cast<AtDbCol*>(pChild) != nullptr;
        auto* pSubfolder = dynamic_cast<AtFolder*>(pChild);
        if (!bValue && (pSubfolder == nullptr || pSubfolder->GetChildren().IsEmpty())) continue;
        if (!Accepts(*pChild)) continue;
        const catdlg::CatalogTreeImages images = catdlg::TreeImagesOf(*pChild);
        TreeInsertSpec insert;
        insert.object = Wrap(pChild);
        insert.parentObject = pWrapper;
        insert.text = pChild->GetName().GetString();
        insert.image = images.image;
        insert.expandedImage = images.expandedImage;
        insert.lazyChildren = !bValue;
        insert.draggable = bValue;
        m_tree.InsertItem(insert);
    }
}

CZelTreeNode* CatalogTreeUtil::GetParentWrapper(const CZelTreeNode* pWrapper) const {
    if (pWrapper == nullptr || pWrapper->GetCatalogNode() == nullptr) return nullptr;
    const AtNode* pParent = pWrapper->GetCatalogNode()->GetParent();
    if (pParent == nullptr || pParent == m_pRoot) return nullptr;
    // The visible items and the childless children of those with children.
    for (TreeItem item : m_tree.VisibleItems()) {
        auto* pObject = static_cast<CZelTreeNode*>(m_tree.GetObject(item));
        if (pObject != nullptr && pObject->GetCatalogNode() == pParent) return pObject;
        for (TreeItem child : m_tree.GetChildren(item)) {
            if (m_tree.ItemHasChildren(child)) continue;
            auto* pChild = static_cast<CZelTreeNode*>(m_tree.GetObject(child));
            if (pChild != nullptr && pChild->GetCatalogNode() == pParent) return pChild;
        }
    }
    return nullptr;
}

std::vector<AtNode*> CatalogTreeUtil::SelectedNodes() const {
    std::vector<AtNode*> nodes;
    for (void* pObject : m_tree.GetSelectedObjects()) {
        auto* pWrapper = static_cast<CZelTreeNode*>(pObject);
        if (pWrapper != nullptr && pWrapper->GetCatalogNode() != nullptr) nodes.push_back(pWrapper->GetCatalogNode());
    }
    return nodes;
}

bool CatalogTreeUtil::OnItemExpanding(TreeItemBook& tree, TreeItem item) {
    if (&tree != &m_tree) return false;
    auto* pWrapper = static_cast<CZelTreeNode*>(tree.GetObject(item));
    if (pWrapper == nullptr) return false;
    FillNode(pWrapper);
    return true;
}
