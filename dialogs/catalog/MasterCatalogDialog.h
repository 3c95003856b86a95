// The master catalog dialog on the toolkit ("master-catalog", over
// dialogs/catalog/model/MasterCatalog.h): the master path of a distributed
// catalog whose master cannot be used, the Browse button that picks another
// master file ("master-catalog-file", the program's file dialog) and the
// automatic-update box. A chosen file is opened read-only to see whether it
// is a distributed catalog; the new path is stored in the administration
// at once.
#pragma once

#include "wintypes.h"

class AtCatalogAdmin;
class IWxModalRunner;
class wxWindow;

namespace catdlg {
class IMasterCatalogUi;
}

struct MasterCatalogAnswer {
    bool ok = false;
    bool automaticUpdate = false;
    bool masterChanged = false;
};

// nMode: the administration's check of its stored master (0 missing, 1
// foreign). pUi answers the file dialog, the file probe and the questions;
// null takes the program's (the toolkit's file dialog and message boxes,
// the catalog file read-only).
MasterCatalogAnswer RunMasterCatalog(wxWindow* pParent, IWxModalRunner& runner, AtCatalogAdmin& admin, int nMode,
                                     catdlg::IMasterCatalogUi* pUi = nullptr);

enum MasterCatalogControlId {
    kMasterBrowseId = 10909,
    kMasterPathId = 10907,
    kMasterAutomaticId = 10908,
    kMasterTextId = 10910,
};
