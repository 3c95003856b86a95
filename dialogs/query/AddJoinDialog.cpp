#include "AddJoinDialog.h"

#include <wx/brush.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/pen.h>
#include <wx/sizer.h>

#include <string>

#include "AtExpr.h"
#include "WxModal.h"
#include "dialogs/query/DialogEnd.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "controls/ZelDialog.h"
#include "controls/ZelTreeCtrl.h"
#include "expreditor/ExprEditCtrl.h"

namespace querydlg {

namespace {

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

// The tables tree's pictures at their numbers: a closed and an open folder,
// a table and a join.
wxImageList* MakeTablesTreeImages() {
    constexpr int kSize = 16;
    auto* pImages = new wxImageList(kSize, kSize, true, PathsTreeUtil::kJoinImage + 1);
    for (int n = 0; n <= PathsTreeUtil::kJoinImage; ++n) {
        wxBitmap picture(kSize, kSize, 24);
        {
            wxMemoryDC dc(picture);
            dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
            dc.Clear();
            dc.SetPen(wxPen(wxColour(0, 0, 96)));
            switch (n) {
                case PathsTreeUtil::kClosedFolderImage:
                case PathsTreeUtil::kOpenFolderImage:
                    dc.SetPen(wxPen(wxColour(128, 96, 0)));
                    dc.SetBrush(wxBrush(wxColour(240, 200, 80)));
                    dc.DrawRectangle(1, 3, 6, 3);
                    dc.DrawRectangle(1, 5, 14, 9);
                    if (n == PathsTreeUtil::kOpenFolderImage) {
                        dc.SetBrush(wxBrush(wxColour(255, 230, 140)));
                        const wxPoint front[] = {wxPoint(3, 8), wxPoint(15, 8), wxPoint(13, 14), wxPoint(1, 14)};
                        dc.DrawPolygon(4, front);
                    }
                    break;
                case PathsTreeUtil::kTableImage:
                    // A grid with its heading row shaded.
                    dc.SetBrush(*wxWHITE_BRUSH);
                    dc.DrawRectangle(1, 2, 14, 12);
                    dc.SetBrush(wxBrush(wxColour(40, 90, 200)));
                    dc.DrawRectangle(1, 2, 14, 4);
                    dc.DrawLine(1, 10, 15, 10);
                    dc.DrawLine(8, 6, 8, 14);
                    break;
                case PathsTreeUtil::kJoinImage:
                    // Two tables tied by a line.
                    dc.SetBrush(*wxWHITE_BRUSH);
                    dc.DrawRectangle(0, 1, 7, 7);
                    dc.DrawRectangle(9, 8, 7, 7);
                    dc.SetPen(wxPen(wxColour(160, 0, 0), 2));
                    dc.DrawLine(6, 5, 10, 11);
                    break;
                default: break;
            }
        }
        picture.SetMask(new wxMask(picture, wxColour(255, 0, 255)));
        pImages->Add(picture);
    }
    return pImages;
}

// The names from the metadata's root down to the node.
std::string MetaPath(const AtMeta* pNode) {
    std::string path;
    for (const AtMeta* p = pNode; p != nullptr; p = p->GetParent())
        path = std::string(p->GetName().GetString()) + "\\" + path;
    return path;
}

// The index of the dialog's table that is the tree's table (the tree holds
// a copy of the catalog's metadata): the same metadata identifier, else the
// same place by name.
int TableIndex(const AddJoinModel& model, const AtTable* pTable) {
    if (pTable == nullptr) return -1;
    const std::vector<AtTable*>& tables = model.Tables();
    for (size_t n = 0; n < tables.size(); ++n)
        if (tables[n]->GetID() == pTable->GetID()) return static_cast<int>(n);
    const std::string path = MetaPath(pTable);
    for (size_t n = 0; n < tables.size(); ++n)
        if (MetaPath(tables[n]) == path) return static_cast<int>(n);
    return -1;
}

}  // namespace

bool RunAddJoinDialog(wxWindow* pParent, IWxModalRunner& runner, AddJoinModel& model, const ExprEditContext& context,
                      bool& rbNewPath, const AddJoinTables& tables) {
    rbNewPath = false;
    CZelDialog dialog(pParent, 1014, Text(model.IsEditingJoin() ? IDS_EDIT_JOIN_TITLE : IDS_ADD_JOIN_TITLE));
    auto* pFirst = new wxChoice(&dialog, kJoinFirstTableId);
    auto* pSecond = new wxChoice(&dialog, kJoinSecondTableId);
    for (AtTable* pTable : model.Tables()) {
        const wxString name = wxString::FromUTF8(static_cast<const char*>(pTable->GetName()));
        pFirst->Append(name);
        pSecond->Append(name);
    }
    auto* pNewJoin = new wxButton(&dialog, kJoinNewId, Text(IDS_ADD_JOIN_NEW));
    auto* pEditor = new ExprEditorPanel(&dialog, runner, context, model.GetShownCondition(), AtExpr::KindJoin, FALSE);
    // The tables the query uses and every table of the catalog, each
    // opening to the catalog's joins of it: a source to drag tables and
    // joins from.
    auto* pTree = new CZelTreeCtrl<PathsTreeNode>(&dialog, kJoinTablesTreeId, wxDefaultPosition, wxSize(200, 260));
    pTree->AssignImageList(MakeTablesTreeImages());
    pTree->SetDragDropOptions(!model.IsEditingJoin(), false);
    PathsTreeUtil tablesTree(tables.pRoot, tables.pMap, tables.queryTables, &pTree->Book());
    tablesTree.Populate();
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    pRow->Add(pFirst, 1, wxRIGHT, 4);
    pRow->Add(pSecond, 1, wxRIGHT, 4);
    pRow->Add(pNewJoin);
    auto* pJoinSide = new wxBoxSizer(wxVERTICAL);
    pJoinSide->Add(pRow, 0, wxEXPAND | wxBOTTOM, 8);
    pJoinSide->Add(pEditor, 1, wxEXPAND);
    auto* pBody = new wxBoxSizer(wxHORIZONTAL);
    pBody->Add(pTree, 0, wxEXPAND | wxRIGHT, 8);
    pBody->Add(pJoinSide, 1, wxEXPAND);
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(pBody, 1, wxEXPAND | wxALL, 8);
    pSizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxALL, 8);
    dialog.SetSizerAndFit(pSizer);

    auto show = [&] {
        pNewJoin->Show(!model.IsEditingJoin());
        pNewJoin->Enable(model.IsNewJoinEnabled() && !model.AreEditorsEnabled());
        pEditor->Enable(model.IsEditingJoin() || model.AreEditorsEnabled());
        dialog.FindWindow(wxID_OK)->Enable(model.CanOk());
    };
    if (model.IsEditingJoin()) {
        pFirst->SetSelection(model.GetFirstSelection());
        pSecond->SetSelection(model.GetSecondSelection());
        pFirst->Disable();
        pSecond->Disable();
    }
    auto tablesChanged = [&](wxCommandEvent&) {
        model.SelectTables(pFirst->GetSelection(), pSecond->GetSelection());
        pEditor->Editor().SetExpression(model.GetShownCondition());
        pEditor->ShowEditorState();
        show();
    };
    pFirst->Bind(wxEVT_CHOICE, tablesChanged);
    pSecond->Bind(wxEVT_CHOICE, tablesChanged);
    // A table or join of the tree chosen into the lists, as the user's
    // choice in them would.
    auto choose = [&](wxChoice& list, const AtTable* pTable) {
        const int nIndex = TableIndex(model, pTable);
        if (nIndex < 0) return false;
        list.SetSelection(nIndex);
        return true;
    };
    auto chooseNode = [&](const PathsTreeNode& node, wxChoice* pList) {
        if (model.IsEditingJoin()) return false;
        bool bChosen = false;
        if (node.kind == PathsTreeNode::kJoin) {
            bChosen = choose(*pFirst, node.pTable) && choose(*pSecond, node.pJoinedTable);

        } else if (node.kind == PathsTreeNode::kTable && pList != nullptr) {
            bChosen = choose(*pList, node.pTable);
        }
        if (!bChosen) return false;
        wxCommandEvent changed(wxEVT_CHOICE, pList != nullptr ? pList->GetId() : kJoinFirstTableId);
        tablesChanged(changed);
        return true;
    };
    // The table list under a window the tree's item is over (the list
    // itself or a part of it); null for any other window.
    auto listAt = [&](wxWindow& window) -> wxChoice* {
        for (wxWindow* p = &window; p != nullptr && p != &dialog; p = p->GetParent())
            if (p == pFirst || p == pSecond) return static_cast<wxChoice*>(p);
        return nullptr;
    };
    pTree->SetWindowDropHandler([&](wxWindow& window, TreeItem dragged, bool bDrop) {
        const PathsTreeNode* pNode = pTree->GetObject(dragged);
        wxChoice* pList = listAt(window);
        if (pNode == nullptr || pList == nullptr || model.IsEditingJoin() || pNode->kind == PathsTreeNode::kFolder)
            return false;
        return !bDrop || chooseNode(*pNode, pList);
    });
    pTree->Bind(ZEL_EVT_TREE_ITEM_DBLCLICKED, [&](ZelTreeEvent& event) {
        if (const PathsTreeNode* pNode = pTree->GetObject(event.GetItem());
            pNode != nullptr && pNode->kind == PathsTreeNode::kJoin)
            chooseNode(*pNode, nullptr);
        event.Skip();
    });
    pNewJoin->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        model.OnNewJoin();
        show();
    });
    dialog.Bind(
        wxEVT_BUTTON,
        [&](wxCommandEvent&) {
            // An invalid or empty condition keeps the dialog open, with the
            // error marked in the editor.
            if (!pEditor->Editor().IsValid(TRUE)) {
                pEditor->ShowEditorState();
                ZelMessageBeep(MB_ICONSTOP);
                return;
            }
            if (model.Ok(std::unique_ptr<AtExpr>(pEditor->Editor().DetachExpression()), rbNewPath))
                EndDialogWith(dialog, wxID_OK);
            else
                ZelMessageBeep(MB_ICONSTOP);
        },
        wxID_OK);
    show();
    const bool bOk = runner.Run(dialog, "add-join") == wxID_OK;
    // The tree's items stand for the tables tree's nodes: the tree goes
    // before them.
    pTree->Destroy();
    return bOk;
}

}  // namespace querydlg
