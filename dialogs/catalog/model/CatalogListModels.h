// The catalog list boxes of the dialogs, without a window: hierarchical
// lists (controls/model/HierListModel.h) of the catalog's folder tree and of
// a table's columns. A dialog shows one in a HierListBox
// (controls/HierListBox.h) and reads its choices with GetItemObject.
//   CatListModel                the folder tree: folders open one level at
//                               a time, items beside them;
//   TypeConstrainedCatListModel the same, only permitted items of the types
//                               in a mask, and folders that hold such an
//                               item at some depth (the add-condition
//                               dialog: conditions; the prompt editor: 0xFC);
//   DragDropCatListModel        all types, and no drag while a folder is
//                               selected (the report wizard's data page);
//   ColumnListModel             the columns of one table, flat (the join
//                               editor's edit page).
#pragma once

#include <vector>

#include "controls/model/HierListModel.h"
#include "wintypes.h"

class AtCatList;
class AtNode;
class AtParent;

namespace catdlg {

class CatListModel : public HierListModel {
public:
    CatListModel(bool multiSelect, AtCatList* pCatList);
    // Stores the folder list and lists it again.
    void SetCatList(AtCatList* pCatList);
    AtCatList* GetCatList() const { return m_pCatList; }
    AtNode* GetItemNode(int index) const { return static_cast<AtNode*>(GetItemObject(index)); }

    // Only objects the list includes get an entry (-1 for the others).
    int AddObject(void* pObject, bool open) override;
    void* GetParentObject(void* pObject) const override;
    std::string GetObjectText(void* pObject) const override;
    bool IsExpandable(void* pObject) const override;
    void FillChildren(void* pObject) override;
    void GetObjectImages(void* pObject, bool open, std::vector<int>& images) const override;
    // Whether a node is listed (every node here).
    virtual bool IncludeObject(AtNode& node) const;

private:
    AtCatList* m_pCatList;  // not owned
};

class TypeConstrainedCatListModel : public CatListModel {
public:
    // typeMask: bit N for data type N (1 boolean ... 8 large value).
    TypeConstrainedCatListModel(bool multiSelect, AtCatList* pCatList, WORD typeMask);
    bool IncludeObject(AtNode& node) const override;
    WORD GetTypeMask() const { return m_typeMask; }

private:
    WORD m_typeMask;
};

class DragDropCatListModel : public TypeConstrainedCatListModel {
public:
    DragDropCatListModel(bool multiSelect, AtCatList* pCatList);
    // False while any selected entry is a folder.
    bool CanDragSelection() const;
};

class ColumnListModel : public HierListModel {
public:
    explicit ColumnListModel(bool multiSelect);
    // Stores the table, lists its columns and selects the first one.
    void SetTable(AtParent* pTable);
    AtParent* GetTable() const { return m_pTable; }

    void* GetParentObject(void*) const override { return nullptr; }
    std::string GetObjectText(void* pObject) const override;
    bool IsExpandable(void* pObject) const override;
    void FillChildren(void* pObject) override;
    void GetObjectImages(void* pObject, bool open, std::vector<int>& images) const override;

private:
    AtParent* m_pTable = nullptr;  // not owned
};

}  // namespace catdlg
