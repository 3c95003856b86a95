/*
 * Draws the pictures of the value-source tree and connects both tree windows to their fillers.
 * Each window hands its own book to a filler at construction, and later fills go through that
 * filler. The item tree fills itself in its constructor, while the value-source tree waits for
 * SetRoot. FollowToolkitSelection carries the selection the other way, from the toolkit's events
 * into the book.
 */
#include "CatalogTrees.h"

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/pen.h>
#include <wx/utils.h>

#include "dialogs/catalog/model/CatalogNodeRules.h"

namespace {

constexpr int kTreeImageSize = 16;

void DrawFolder(wxDC& dc, bool open) {
    dc.SetPen(wxPen(wxColour(128, 96, 0)));
    dc.SetBrush(wxBrush(wxColour(240, 200, 80)));
    dc.DrawRectangle(1, 3, 6, 3);
    if (open) {
        dc.DrawRectangle(1, 4, 13, 10);
        dc.SetBrush(wxBrush(wxColour(255, 230, 140)));
        const wxPoint front[] = {wxPoint(3, 7), wxPoint(15, 7), wxPoint(13, 14), wxPoint(1, 14)};
        dc.DrawPolygon(4, front);
    } else {
        dc.DrawRectangle(1, 5, 14, 9);
    }
}

// A value: a column of a table, its head shaded.
void DrawValue(wxDC& dc) {
    dc.SetPen(wxPen(wxColour(0, 0, 96)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(4, 1, 8, 14);
    dc.SetBrush(wxBrush(wxColour(40, 90, 200)));
    dc.DrawRectangle(4, 1, 8, 4);
}

// A calculation: a sum sign.
void DrawCalculation(wxDC& dc) {
    dc.SetPen(wxPen(wxColour(0, 0, 96), 2));
    dc.DrawLine(12, 2, 3, 2);
    dc.DrawLine(3, 2, 8, 8);
    dc.DrawLine(8, 8, 3, 14);
    dc.DrawLine(3, 14, 12, 14);
}

// A condition: a tick in a box.
void DrawCondition(wxDC& dc) {
    dc.SetPen(wxPen(wxColour(0, 0, 96)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(1, 2, 13, 12);
    dc.SetPen(wxPen(wxColour(0, 128, 0), 2));
    dc.DrawLine(3, 8, 6, 11);
    dc.DrawLine(6, 11, 12, 4);
}

// A prompt: a question mark in a speech box.
void DrawPrompt(wxDC& dc) {
    dc.SetPen(wxPen(wxColour(0, 0, 96)));
    dc.SetBrush(wxBrush(wxColour(255, 255, 200)));
    dc.DrawRoundedRectangle(1, 1, 14, 11, 2);
    const wxPoint tail[] = {wxPoint(4, 11), wxPoint(4, 15), wxPoint(8, 11)};
    dc.DrawPolygon(3, tail);
    dc.SetPen(wxPen(wxColour(160, 0, 0), 2));
    dc.DrawLine(6, 4, 8, 3);
    dc.DrawLine(8, 3, 10, 5);
    dc.DrawLine(10, 5, 8, 7);
    dc.DrawLine(8, 7, 8, 8);
}

// A node from a master catalog carries a blue corner.
void DrawDistributedMark(wxDC& dc) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(0, 90, 220)));
    // The points at 16 lie one past the last pixel, 15, so the triangle reaches the image's right
    // and bottom edges.
    const wxPoint corner[] = {wxPoint(16, 9), wxPoint(16, 16), wxPoint(9, 16)};
    dc.DrawPolygon(3, corner);
}

// Draws the node's picture first and the mark in a second pass, so the corner lies on top of it. A
// position without a drawing returns before the second pass and keeps the background.
void DrawTreeImage(wxDC& dc, int image) {
    using namespace catdlg;
    switch (image) {
        case kTreeFolder: case kTreeFolderDistributed: DrawFolder(dc, false); break;
        case kTreeFolderOpen: case kTreeFolderOpenDistributed: DrawFolder(dc, true); break;
        case kTreeValue: case kTreeValueDistributed: DrawValue(dc); break;
        case kTreeCalculation: case kTreeCalculationDistributed: DrawCalculation(dc); break;
        case kTreeCondition: case kTreeConditionDistributed: DrawCondition(dc); break;
        case kTreePrompt: case kTreePromptDistributed: DrawPrompt(dc); break;
        default: return;
    }
    switch (image) {
        case kTreeFolderDistributed: case kTreeFolderOpenDistributed: case kTreeValueDistributed:
        case kTreeCalculationDistributed: case kTreeConditionDistributed: case kTreePromptDistributed:
            DrawDistributedMark(dc);
            break;
        default: break;
    }
}

// The value-source tree's pictures at their positions in the tree bitmap,
// drawn by the program; the positions no node uses stay empty.
wxImageList* MakeValueSourceImages() {
    // The loop ends at kTreePromptDistributed, so a picture numbered above it would get no entry
    // until this count is raised.
    const int nCount = catdlg::kTreePromptDistributed + 1;
    auto* pImages = new wxImageList(kTreeImageSize, kTreeImageSize, true, nCount);
    for (int n = 0; n < nCount; ++n) {
        wxBitmap picture(kTreeImageSize, kTreeImageSize, 24);
        {
            // The inner block destroys the memory DC, which lets go of the bitmap, before the mask
            // is made from it.
            wxMemoryDC dc(picture);
            // Magenta marks the transparent pixels; a drawing that used exactly this colour would
            // get holes.
            dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
            dc.Clear();
            DrawTreeImage(dc, n);
        }
        picture.SetMask(new wxMask(picture, wxColour(255, 0, 255)));
        // Pictures are appended in loop order, so the index in the list equals the image position,
        // which is why empty ones are added too.
        pImages->Add(picture);
    }
    return pImages;
}

}  // namespace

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
    // The control takes ownership of the list and deletes it.
    AssignImageList(MakeValueSourceImages());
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

// The handler refers to the tree it is bound to, so the two end together. Whatever changed
// captures must stay valid for as long as the tree can send events.
void FollowToolkitSelection(ZelTreeWindow& tree, std::function<void()> changed) {
    tree.Bind(wxEVT_TREE_SEL_CHANGED, [&tree, changed = std::move(changed)](wxTreeEvent& event) {
        const TreeItem item = tree.BookItem(event.GetItem());
        // The book follows before changed() runs, so the callback can read the new caret. An event
        // without a known item, or for the item that is already the caret, leaves the book alone,
        // yet changed() still runs.
        if (item != kNoTreeItem && item != tree.Book().GetCaret()) tree.Book().SelectItem(item);
        changed();
        event.Skip();
    });
}
