// A new catalog without the New Catalog dialog's window: the checks of the
// file name the user typed, and the creation of the catalog - an empty
// catalog with the default user classes of its kind, the database attached
// and its tables chosen in the tables dialog or taken all at once, the
// Joins dialog offered when no joins were made.
//
// The catalog is built in a temporary file beside the chosen one and takes
// its place only when it is complete: a failure leaves an existing file of
// that name as it was, even after the user agreed to replace it.
#pragma once

#include "CString.h"
#include "TablesEditModel.h"
#include "wintypes.h"

class CatFile;

namespace catdlg {

// What the dialog hands over on OK.
struct NewCatalogRequest {
    CString path;           // the full path of the catalog file
    CString description;
    CString databaseName;   // the definition of the catalog's database
    int nKindIndex = 0;     // 0 to 3: the default user classes of kinds 1 to 4
    BOOL bSelectTables = TRUE;  // FALSE: every table of the database
};

// What the creation asks of the user beyond the tables model's questions.
class INewCatalogUi : public ITablesEditUi {
public:
    // The tables dialog over the attached model; TRUE when it ended with OK
    // (its OK applied the model and saved the catalog).
    virtual BOOL RunTablesDialog(EditTablesModel& model) = 0;
};

// The catalog extension with its point (".zmc").
CString CatalogFileExtension();

// The file name check of OK, on the path in place: the catalog extension
// (asked for when the name has another), the default folder for a bare
// name, and the state of the file (a missing folder, an unreachable or busy
// file refused; an existing one replaced only when the user agrees). TRUE
// when the catalog may be made at the path.
BOOL CheckNewCatalogFileName(CString& path, const CString& defaultFolder);

// OK's checks of a name the user typed (none for a preset name): the
// folder exists, the name is usable, then CheckNewCatalogFileName. The path
// becomes the full path.
BOOL CheckNewCatalogPath(CString& path, const CString& defaultFolder);

// Creates the catalog of the request as the catalog (closed on entry; open
// on the new file after TRUE, with the creator class active). FALSE after
// the failure was shown; no file is left behind then. *pbNeedsJoins (may
// be null) tells whether no joins were made for the new tables: the caller
// then runs the Joins dialog over the new catalog.
BOOL CreateNewCatalog(CatFile& catalog, const NewCatalogRequest& request, INewCatalogUi& ui,
                      BOOL* pbNeedsJoins = nullptr);

}  // namespace catdlg
