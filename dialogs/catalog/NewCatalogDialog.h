// The New Catalog dialog on the toolkit ("new-catalog", over
// dialogs/catalog/model/NewCatalogModel.h): the catalog file (typed or
// chosen through the save dialog, "new-catalog-file"), a description, the
// database definition, whether its tables are chosen in the tables dialog
// or all taken, and the kind of catalog. OK checks the file name and makes
// the catalog; a refusal keeps the dialog open with its entries. The
// database logon is asked in "database-logon", the retrieval conditions in
// "retrieve-tables".
#pragma once

#include "CString.h"
#include "wintypes.h"

class CatFile;
class IWxModalRunner;
class wxWindow;

// TRUE when the catalog was made: it is then open on its file as the
// catalog. presetPath: a file name the caller chose (no file-name checks);
// defaultFolder: where a bare name goes. *pbNeedsJoins (may be null):
// no joins were made, and the caller runs the Joins dialog.
bool RunNewCatalog(wxWindow* pParent, IWxModalRunner& runner, CatFile& catalog, const CString& presetPath,
                   const CString& defaultFolder, BOOL* pbNeedsJoins = nullptr);

enum NewCatalogControlId {
    kNewCatFileId = 10586,
    kNewCatBrowseId = 10587,
    kNewCatDescriptionId = 10588,
    kNewCatDatabaseId = 10589,
    kNewCatSelectTablesId = 10591,
    kNewCatAllTablesId = 10592,
    kNewCatKindId = 10593,
};
