// The expression editor's catalog picker: the catalog's folders and items
// in a tree, of which the user chooses one value; the editor makes the
// token from it. The picker changes nothing. Run by the name
// "expression-catalog-item" through the program's modal runner.
#pragma once

#include "controls/ZelDialog.h"
#include "wintypes.h"

class AtCatList;
class AtValue;
class CatalogItemTree;
class wxButton;

class CatalogItemPicker : public CZelDialog {
public:
    // typeMask: bit n set for data type n; a value of another type cannot
    // be chosen.
    CatalogItemPicker(wxWindow* pParent, AtCatList* pCatalogRoot, WORD typeMask);

    CatalogItemTree& GetTree() const { return *m_pTree; }
    // The value of the tree's selection when it may be chosen, else null.
    AtValue* GetChosenValue() const;
    // OK as its button does: the dialog ends when a value is chosen.
    bool TryOk();

private:
    CatalogItemTree* m_pTree = nullptr;
    WORD m_typeMask;
};

// The control ids of the picker.
enum CatalogItemPickerControlId { ID_CATALOG_PICKER_TREE = 10334 };
