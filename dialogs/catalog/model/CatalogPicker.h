// The catalog item picker without a window: the catalog's folders and the
// items of the types asked for, in a plain tree whose items carry their
// catalog nodes, with the prompt filters of the expression editor (no
// prompts inside master-catalog items, no pick-list prompts), and the value
// the picker answers for its current item. Catalog columns are never
// offered; a folder is offered when a permitted item of a masked type lies
// below it.
#pragma once

#include "controls/model/TreeItemBook.h"
#include "wintypes.h"

class AtExpr;
class AtFolder;
class AtValue;

namespace catdlg {

// The filters: bit 0 leaves prompts out of items of a master catalog
// (except data-set prompts in a calculation), bit 1 leaves pick-list
// prompts of reports and of the catalog out, directly or inside another
// expression.
constexpr BYTE kPickerNoMasterPrompts = 1;
constexpr BYTE kPickerNoPickListPrompts = 2;

// Whether the filters offer the expression; nodeFlags are the flags of its
// top-level folder (AT_NODE_FROM_MASTER alone: an item of a master
// catalog).
bool PickerOffersExpression(const AtExpr& expr, BYTE filters, WORD nodeFlags);

// Fills the tree from the folder's children; nothing when no permitted item
// of a masked type lies below it.
void FillCatalogPicker(TreeItemBook& tree, AtFolder* pRoot, WORD typeMask, BYTE filters);

// The picker's answer: the value of the current item, null on a folder or
// without one.
AtValue* PickerChoice(const TreeItemBook& tree);

}  // namespace catdlg
