#include "CatalogTrees.h"

#include <wx/utils.h>

CatalogItemTree::CatalogItemTree(wxWindow* pParent, wxWindowID id, AtCatList* pCatalogRoot, const wxSize& size)
    : CZelTreeCtrl<CZelTreeNode>(pParent, id, wxDefaultPosition, size),
      m_pFiller(std::make_unique<CatalogTreeUtil>(Book(), pCatalogRoot)) {
    SetDragDropOptions(true, false);
    ShowWholeCatalog();
}

CatalogItemTree::~CatalogItemTree() = default;

void CatalogItemTree::ShowWholeCatalog() {
    BeginRefill();
    m_pFiller->FillWholeCatalog();
    EndRefill();
}

void CatalogItemTree::ShowFolderView() {
    BeginRefill();
    m_pFiller->FillFolderView();
    EndRefill();
}

bool CatalogItemTree::BrowseFolder() {
    // The items stay when the user cancels: the filler empties the tree
    // only for a chosen folder.
    const bool bChosen = m_pFiller->BrowseFolder();
    Refresh();
    return bChosen;
}

ValueSourceTreeWindow::ValueSourceTreeWindow(wxWindow* pParent, wxWindowID id, const wxSize& size)
    : CZelTreeCtrl<AtNode>(pParent, id, wxDefaultPosition, size), m_pSource(std::make_unique<CValSrcT>(Book())) {
    SetDragDropOptions(true, false);
}

ValueSourceTreeWindow::~ValueSourceTreeWindow() = default;

void ValueSourceTreeWindow::SetRoot(AtFolder* pFolder) {
    wxBusyCursor wait;
    m_pSource->SetRoot(pFolder);
}

void ValueSourceTreeWindow::Refill() {
    wxBusyCursor wait;
    m_pSource->Refill();
}

void FollowToolkitSelection(ZelTreeWindow& tree, std::function<void()> changed) {
    tree.Bind(wxEVT_TREE_SEL_CHANGED, [&tree, changed = std::move(changed)](wxTreeEvent& event) {
        const TreeItem item = tree.BookItem(event.GetItem());
        if (item != kNoTreeItem && item != tree.Book().GetCaret()) tree.Book().SelectItem(item);
        changed();
        event.Skip();
    });
}
