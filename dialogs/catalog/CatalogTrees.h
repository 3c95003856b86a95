// The catalog trees of the dialogs on the toolkit: the query dialog's item
// tree (the catalog's folders and items as CZelTreeNode items, filled as
// folders open) and the value-source tree of catalog nodes. Both are the
// program's tree control (controls/ZelTreeCtrl.h) with the windowless
// filler of dialogs/catalog/model over its book.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "controls/ZelTreeCtrl.h"
#include "dialogs/catalog/model/CatalogTreeFiller.h"
#include "dialogs/catalog/model/ValueSourceTree.h"
#include "dialogs/catalog/model/ZelTreeNode.h"

class AtCatList;
class AtFolder;
class AtNode;

// Drags items out, takes no drops.
class CatalogItemTree : public CZelTreeCtrl<CZelTreeNode> {
public:
    // Without a folder list (no catalog open) the tree stays empty.
    CatalogItemTree(wxWindow* pParent, wxWindowID id, AtCatList* pCatalogRoot,
                    const wxSize& size = wxDefaultSize);
    ~CatalogItemTree() override;

    CatalogTreeUtil& Filler() { return *m_pFiller; }
    // The catalog's top level again (open folders open again).
    void ShowWholeCatalog();
    // The local data files of the filler's folder (asked for first when it
    // has none), each a folder of its columns.
    void ShowFolderView();
    // Another folder for the folder view; false when none was chosen.
    bool BrowseFolder();
    // The catalog nodes of the selected items, in display order.
    std::vector<AtNode*> SelectedNodes() const { return m_pFiller->SelectedNodes(); }

private:
    std::unique_ptr<CatalogTreeUtil> m_pFiller;
};

// A tree of catalog nodes that offers them as sources of values.
class ValueSourceTreeWindow : public CZelTreeCtrl<AtNode> {
public:
    ValueSourceTreeWindow(wxWindow* pParent, wxWindowID id, const wxSize& size = wxDefaultSize);
    ~ValueSourceTreeWindow() override;

    CValSrcT& Source() { return *m_pSource; }
    // Fills from the folder (the catalog's folder list, for example).
    void SetRoot(AtFolder* pFolder);
    void Refill();

private:
    std::unique_ptr<CValSrcT> m_pSource;
};

// A single-selection tree leaves selecting to the toolkit (mouse and keys):
// its selection becomes the book's caret, then changed() runs.
void FollowToolkitSelection(ZelTreeWindow& tree, std::function<void()> changed);
