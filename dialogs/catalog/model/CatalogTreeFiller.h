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

#include <functional>
#include <memory>
#include <vector>

#include "CString.h"
#include "controls/model/TreeItemBook.h"
#include "dialogs/catalog/model/ZelTreeNode.h"
#include "wintypes.h"

class AtCatList;
class AtNode;

class CatalogTreeUtil : public ITreeListener {
public:
    // Asks for a folder, starting at the given one; false when the user
    // cancelled. The window installs one; without it no folder is chosen.
    using FolderChooser = std::function<bool(const CString& start, CString& chosen)>;

    // Without a folder list (no catalog open) every fill does nothing. The
    // folder is the one the folder view starts with (empty: asked first).
    CatalogTreeUtil(TreeItemBook& tree, AtCatList* pCatalogRoot, const CString& folderPath = CString());
    ~CatalogTreeUtil() override;
    CatalogTreeUtil(const CatalogTreeUtil&) = delete;
    CatalogTreeUtil& operator=(const CatalogTreeUtil&) = delete;

    void SetTypeMask(WORD mask) { m_typeMask = mask; }
    // The top level of the catalog (the owner empties the tree first).
    void FillWholeCatalog();
    // The local data files of a folder on disk as a catalog of their own:
    // the one built before, else the folder's (asked for when none is set).
    void FillFolderView();
    void SetFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }
    // Asks for another folder and shows its files; false (nothing changed)
    // when the user cancelled.
    bool BrowseFolder();
    const CString& GetFolderPath() const { return m_folderPath; }
    // The catalog made of the folder's files (null before the first view).
    AtCatList* GetFolderCatalog() const { return m_pFolderCatalog.get(); }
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
    // The folder's hotfiles, and reports of the open catalog that keep
    // their rows, each a folder of its columns; then shown.
    void BuildFolderCatalog();
    bool IsTopFolder(const AtNode* pNode) const;

    TreeItemBook& m_tree;
    AtCatList* m_pRoot;
    CString m_folderPath;
    std::unique_ptr<AtCatList> m_pFolderCatalog;
    FolderChooser m_chooseFolder;
    WORD m_typeMask;
    std::vector<std::unique_ptr<CZelTreeNode>> m_wrappers;
};
