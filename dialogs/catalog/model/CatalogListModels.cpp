/*
 * Feeds hierarchical list boxes from the catalog's folder tree and from a table's child list. The
 * base list calls back for an entry's parent, text, children and images, passing every object as a
 * void pointer to its AtNode or AtMeta part. In the folder-tree lists IncludeObject is the common
 * gate: adding an entry, filling a folder and choosing the sub-folder image all ask it, so a
 * derived list narrows itself by overriding that one method. Setting another list or table stores
 * the pointer first and then rebuilds, because the refill reads the stored pointer.
 */
#include "dialogs/catalog/model/CatalogListModels.h"

#include <string>

#include "AtNode.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "dialogs/catalog/model/CatalogNodeRules.h"

namespace catdlg {

namespace {

// Valid only for a pointer that entered the list as an AtNode*. A void pointer made from another
// class of the same object may hold a different address, and a static_cast from void cannot
// correct that, so FillChildren converts before it adds.
AtNode* Node(void* pObject) { return static_cast<AtNode*>(pObject); }
AtMeta* Meta(void* pObject) { return static_cast<AtMeta*>(pObject); }

// Images of the list bitmap.
constexpr int kColumnImage = 2;
constexpr int kKeyMarkImage = 15;
constexpr int kTableImage = 11;

}  // namespace

// ---- CatListModel ----------------------------------------------------------------------

CatListModel::CatListModel(bool multiSelect, AtCatList* pCatList) : HierListModel(multiSelect), m_pCatList(pCatList) {}

void CatListModel::SetCatList(AtCatList* pCatList) {
    m_pCatList = pCatList;
    Rebuild();
}

bool CatListModel::IncludeObject(AtNode&) const { return true; }

int CatListModel::AddObject(void* pObject, bool open) {
    if (pObject == nullptr || !IncludeObject(*Node(pObject))) return -1;
    return HierListModel::AddObject(pObject, open);
}

// The shown list has no entry of its own, so its direct children report no parent and stand at the
// top level.
void* CatListModel::GetParentObject(void* pObject) const {
    AtNode* pParent = Node(pObject)->GetParent();
    return pParent == nullptr || pParent == static_cast<AtNode*>(m_pCatList) ? nullptr : pParent;
}

std::string CatListModel::GetObjectText(void* pObject) const { return std::string(Node(pObject)->GetName()); }

bool CatListModel::IsExpandable(void* pObject) const { return dynamic_cast<AtFolder*>(Node(pObject)) != nullptr; }

// A null object asks for the top level, which is the content of the shown list. With no list set
// the cast yields null and nothing is added.
void CatListModel::FillChildren(void* pObject) {
    AtNode* pNode = pObject != nullptr ? Node(pObject) : m_pCatList;
    auto* pFolder = dynamic_cast<AtFolder*>(pNode);
    if (pFolder == nullptr || !IncludeObject(*pFolder)) return;
    for (POSITION pos = pFolder->GetChildren().GetHeadPosition(); pos != nullptr;) {
        auto* pChild = dynamic_cast<AtNode*>(pFolder->GetChildren().GetNext(pos));
        if (pChild != nullptr) AddObject(pChild, false);  // AddObject asks IncludeObject
    }
}

void CatListModel::GetObjectImages(void* pObject, bool open, std::vector<int>& images) const {
    AtNode& node = *Node(pObject);
    bool listedSubfolder = false;
    if (auto* pFolder = dynamic_cast<AtFolder*>(&node)) {
        // One listed sub-folder settles the image, so the walk stops at the first. Asking
        // IncludeObject keeps the image in step with what opening the folder would list.
        for (POSITION pos = pFolder->GetChildren().GetHeadPosition(); pos != nullptr && !listedSubfolder;) {
            auto* pSub = dynamic_cast<AtFolder*>(pFolder->GetChildren().GetNext(pos));
            listedSubfolder = pSub != nullptr && IncludeObject(*pSub);
        }
    }
    images = ListImagesOf(node, open, listedSubfolder);
}

// ---- TypeConstrainedCatListModel -------------------------------------------------------

TypeConstrainedCatListModel::TypeConstrainedCatListModel(bool multiSelect, AtCatList* pCatList, WORD typeMask)
    : CatListModel(multiSelect, pCatList), m_typeMask(typeMask) {}

bool TypeConstrainedCatListModel::IncludeObject(AtNode& node) const {
    // The shown list itself is the top, not an entry: its own permission
    // and content decide nothing.
    if (&node == static_cast<AtNode*>(GetCatList())) return true;
    // The deep check leaves out a folder that has nothing of the masked types below it. With mask
    // 0xFC, bits 2 to 7 are set, so a folder holding only conditions (type 1) gets no entry.
    return CatListModel::IncludeObject(node) && AcceptsNode(node, m_typeMask, true);
}

// ---- DragDropCatListModel --------------------------------------------------------------

DragDropCatListModel::DragDropCatListModel(bool multiSelect, AtCatList* pCatList)
    : TypeConstrainedCatListModel(multiSelect, pCatList, kAllValueTypes) {}

bool DragDropCatListModel::CanDragSelection() const {
    for (int index : GetSelectedIndices())
        if (dynamic_cast<AtFolder*>(GetItemNode(index)) != nullptr) return false;
    // A single-selection list also tests its current entry. In a multi-selection list the current
    // entry may be an unselected folder, which does not block the drag.
    const int current = GetCurSel();
    return IsMultiSelect() || current < 0 || dynamic_cast<AtFolder*>(GetItemNode(current)) == nullptr;
}

// ---- ColumnListModel -------------------------------------------------------------------

ColumnListModel::ColumnListModel(bool multiSelect) : HierListModel(multiSelect) {}

// The rebuild must precede the selection, which needs the new entries. A null or empty table
// leaves no entry to select, but the change is still announced.
void ColumnListModel::SetTable(AtParent* pTable) {
    m_pTable = pTable;
    Rebuild();
    if (GetCount() > 0) SelectObject(GetItemObject(0));
    Changed();
}

std::string ColumnListModel::GetObjectText(void* pObject) const { return std::string(Meta(pObject)->GetName()); }

bool ColumnListModel::IsExpandable(void* pObject) const { return dynamic_cast<AtColumn*>(Meta(pObject)) == nullptr; }

void ColumnListModel::FillChildren(void* pObject) {
    auto* pParent = dynamic_cast<AtParent*>(pObject != nullptr ? Meta(pObject) : m_pTable);
    if (pParent == nullptr) return;
    const CObList& children = pParent->GetChildList();
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
        if (auto* pChild = dynamic_cast<AtMeta*>(children.GetNext(pos))) AddObject(pChild, false);
}

void ColumnListModel::GetObjectImages(void* pObject, bool, std::vector<int>& images) const {
    const auto* pColumn = dynamic_cast<const AtColumn*>(Meta(pObject));
    if (pColumn == nullptr) {
        images.push_back(kTableImage);
        return;
    }
    // A key column gets two images, 2 and then 15; any other column gets 2 alone.
    images.push_back(kColumnImage);
    if (pColumn->IsKey()) images.push_back(kKeyMarkImage);
}

}  // namespace catdlg
