// The catalog items of the query dialog's item tree, without a window: the
// catalog's folder list in a tree of CZelTreeNode items, folders filled as
// they are first opened, every value draggable. It shows only what the
// type mask takes (permitted items of those types, and folders holding
// one at some depth); empty folders are left out. It owns the tree nodes
// it makes; they live as long as the filler, over every refill.
//
//     CatalogTreeUtil filler(tree.Book(), session.Catalog().GetCatList(...));
//     filler.FillWholeCatalog();            // the top level; folders open lazily
#pragma once

#include <memory>
#include <vector>

#include "controls/model/TreeItemBook.h"
#include "dialogs/catalog/model/ZelTreeNode.h"
#include "wintypes.h"

class AtCatList;
class AtNode;

class CatalogTreeUtil : public ITreeListener {
public:
    // Without a folder list (no catalog open) every fill does nothing.
    CatalogTreeUtil(TreeItemBook& tree, AtCatList* pCatalogRoot);
    ~CatalogTreeUtil() override;
    CatalogTreeUtil(const CatalogTreeUtil&) = delete;
    CatalogTreeUtil& operator=(const CatalogTreeUtil&) = delete;

    void SetTypeMask(WORD mask) { m_typeMask = mask; }
    // The top level of the catalog (the owner empties the tree first).
    void FillWholeCatalog();
    // The local data files of a folder on disk as a catalog of their own.
    void FillFolderView();
    // The children of a wrapped folder (null: the catalog's top level).
    void FillNode(CZelTreeNode* pWrapper);
    bool Accepts(AtNode& node) const;

    // The wrapper of the wrapped node's folder among the visible items and
    // their childless children; null at the top level or when not shown.
    CZelTreeNode* GetParentWrapper(const CZelTreeNode* pWrapper) const;

    // The catalog nodes of the tree's selected items, in display order.
    std::vector<AtNode*> SelectedNodes() const;

    bool OnItemExpanding(TreeItemBook& tree, TreeItem item) override;

private:
    CZelTreeNode* Wrap(AtNode* pNode);

    TreeItemBook& m_tree;
    AtCatList* m_pRoot;
    WORD m_typeMask;
    std::vector<std::unique_ptr<CZelTreeNode>> m_wrappers;
};
