// The catalog item picker on the toolkit: the catalog's folders and the
// items of the types asked for (dialogs/catalog/model/CatalogPicker.h); OK,
// or a double click on an item, answers the item. OK stays disabled while
// no item is chosen. Run by the name "catalog-picker" through the program's
// modal runner.
#pragma once

#include "wintypes.h"

class AtFolder;
class AtValue;
class IWxModalRunner;
class wxWindow;

// The chosen value, or null when the user cancelled.
AtValue* RunCatalogPicker(wxWindow* pParent, IWxModalRunner& runner, AtFolder* pRoot, WORD typeMask, BYTE filters);

// Control ids, for the tests that answer the dialog.
enum CatalogPickerControlId { kCatalogPickerTreeId = 10334 };
