/*
 * Fills the tree one folder level at a time, either from the open catalog or from a second catalog
 * built out of the data files of a disk folder. FillNode serves both: it is called for the top
 * level and then, through OnItemExpanding, for a folder that is being opened. The tree items point
 * at wrappers that the filler keeps in m_wrappers and does not drop on a refill. The folder view
 * keeps its path and its catalog between calls, so showing it again reads nothing from disk.
 */
#include "CatalogTreeFiller.h"

#include "AtExpr.h"
#include "EnvHelpers.h"
#include "catalog/logon/NodeVisitors.h"
#include "catalog/metareader/MetaDataReader.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtFolder.h"
#include "dialogs/catalog/model/CatalogNodeRules.h"

CatalogTreeUtil::CatalogTreeUtil(TreeItemBook& tree, AtCatList* pCatalogRoot, const CString& folderPath)
    : m_tree(tree), m_pRoot(pCatalogRoot), m_folderPath(folderPath), m_typeMask(catdlg::kAllValueTypes) {
    if (m_pRoot != nullptr) m_tree.AddListener(this);
}

CatalogTreeUtil::~CatalogTreeUtil() = default;

void CatalogTreeUtil::FillWholeCatalog() { FillNode(nullptr); }

void CatalogTreeUtil::FillFolderView() {
    if (m_pRoot == nullptr) return;
    if (m_pFolderCatalog) {
        // This wrapper lives only for the call. That is enough, because FillNode passes no parent
        // object for a top folder and so the tree never gets to hold its address.
        CZelTreeNode top(m_pFolderCatalog.get());
        FillNode(&top);
    } else if (m_folderPath.IsEmpty()) {
        BrowseFolder();
    } else {
        BuildFolderCatalog();
    }
}

bool CatalogTreeUtil::BrowseFolder() {
    if (m_pRoot == nullptr || !m_chooseFolder) return false;
    CString chosen;
    if (!m_chooseFolder(m_folderPath, chosen)) return false;
    // The items go before BuildFolderCatalog replaces the folder catalog, because their wrappers
    // point at nodes of the old one.
    m_tree.DeleteAllItems();
    m_tree.SaveItemStates();
    m_folderPath = chosen;
    if (!m_folderPath.IsEmpty()) BuildFolderCatalog();
    return true;
}

void CatalogTreeUtil::BuildFolderCatalog() {
    ZelWaitCursorScope wait;
    // The assignment destroys the folder catalog built before, so no tree item may still lead to
    // its nodes here.
    m_pFolderCatalog = std::make_unique<AtCatList>();
    // Its items belong to the open catalog: reports check that stamp.
    m_pFolderCatalog->SetTimeStamp(m_pRoot->GetTimeStamp());
    MetaDataReader files;
    if (const MetaRecordList* pFiles = files.ReadLocalFiles(m_folderPath, TRUE)) {
        for (const auto& pFile : *pFiles) {
            auto* pFolder = new AtHotFileFolder(nullptr, pFile->name);
            if (pFile->children)
                for (const auto& pColumn : *pFile->children)
                    pFolder->AddChild(new AtDbCol(pColumn->name, pColumn->wDataType));
            m_pFolderCatalog->AddChild(pFolder);
        }
    }
    // Both walks need the finished tree: they run after the last folder was added and before
    // FillNode tests the nodes. A folder added later would have no part in them.
    DeterminePermissionCacheAtNodeVisitor permissions;
    WalkNodeTree(m_pFolderCatalog.get(), permissions);
    DetermineSelectValuesCacheAtNodeVisitor selectValues;
    WalkNodeTree(m_pFolderCatalog.get(), selectValues);
    CZelTreeNode top(m_pFolderCatalog.get());
    FillNode(&top);
}

bool CatalogTreeUtil::IsTopFolder(const AtNode* pNode) const {
    return pNode == m_pRoot || (m_pFolderCatalog && pNode == m_pFolderCatalog.get());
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
    // A wrapped value, or a folder the type mask does not take, ends here and adds no items.
    if (pFolder == nullptr || !Accepts(*pFolder)) return;
    // The top level's items have no parent item.
    CZelTreeNode* pParentObject = IsTopFolder(pFolder) ? nullptr : pWrapper;
    for (POSITION pos = pFolder->GetChildren().GetHeadPosition(); pos != nullptr;) {
        auto* pChild = static_cast<AtNode*>(pFolder->GetChildren().GetNext(pos));
        const bool bValue = dynamic_cast<AtExpr*>(pChild) != nullptr || dynamic_cast<AtDbCol*>(pChild) != nullptr;
        auto* pSubfolder = dynamic_cast<AtFolder*>(pChild);
        // Passed over are nodes that are neither a value nor a folder, and folders without
        // children. GetNext has already moved pos on, so continue goes to the next child.
        if (!bValue && (pSubfolder == nullptr || pSubfolder->GetChildren().IsEmpty())) continue;
        if (!Accepts(*pChild)) continue;
        const catdlg::CatalogTreeImages images = catdlg::TreeImagesOf(*pChild);
        TreeInsertSpec insert;
        insert.object = Wrap(pChild);
        insert.parentObject = pParentObject;
        insert.text = pChild->GetName().GetString();
        insert.image = images.image;
        insert.expandedImage = images.expandedImage;
        // A folder goes in unfilled and gets its children when it is opened. A value is a leaf,
        // and only values can be dragged.
        insert.lazyChildren = !bValue;
        insert.draggable = bValue;
        m_tree.InsertItem(insert);
    }
}

CZelTreeNode* CatalogTreeUtil::GetParentWrapper(const CZelTreeNode* pWrapper) const {
    // The search goes by catalog node, not by wrapper: after a refill a node can have several
    // wrappers, and only the one the tree holds is of use as a parent object.
    if (pWrapper == nullptr || pWrapper->GetCatalogNode() == nullptr) return nullptr;
    const AtNode* pParent = pWrapper->GetCatalogNode()->GetParent();
    if (pParent == nullptr || IsTopFolder(pParent)) return nullptr;
    // The visible items and the childless children of those with children.
    for (TreeItem item : m_tree.VisibleItems()) {
        auto* pObject = static_cast<CZelTreeNode*>(m_tree.GetObject(item));
        if (pObject != nullptr && pObject->GetCatalogNode() == pParent) return pObject;
        for (TreeItem child : m_tree.GetChildren(item)) {
            // A child that has children itself is not looked at here; it is found by the outer
            // loop when it is visible.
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
    // Events of another tree and items without an object add nothing and answer false.
    if (&tree != &m_tree) return false;
    auto* pWrapper = static_cast<CZelTreeNode*>(tree.GetObject(item));
    if (pWrapper == nullptr) return false;
    FillNode(pWrapper);
    return true;
}
