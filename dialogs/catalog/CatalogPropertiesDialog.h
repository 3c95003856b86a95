// The catalog properties dialog on the toolkit (dialogs/catalog/model/
// CatalogProperties.h): description, security namespace and the distributed
// switch, and, for a catalog linked to a master catalog, the master's path
// with its browse button and the automatic update. Only the creator edits
// description and namespace. OK writes and saves the catalog; a refusal or
// a failed save keeps the dialog open. Run by the name "catalog-properties"
// through the program's modal runner; its questions and messages go through
// the support library's message boxes.
#pragma once

#include <functional>
#include <string>

class CatFile;
class IWxModalRunner;
class wxWindow;

// TRUE when OK saved the catalog. showCatalogText: the status bar's
// catalog pane (may be empty).
bool RunCatalogProperties(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog,
                          std::function<void(const std::string&)> showCatalogText);

// Control ids, for the tests that answer the dialog.
enum CatalogPropertiesControlId {
    kCatPropsDescriptionId = 10694,
    kCatPropsDistributedId = 10695,
    kCatPropsMasterPathId = 10696,
    kCatPropsAutomaticUpdateId = 10697,
    kCatPropsBrowseId = 10698,
    kCatPropsNamespaceId = 10789,
};
