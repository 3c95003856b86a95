// The catalog properties dialog without a window: the catalog-wide settings
// of the header and the administration object (description, security
// namespace, distributed mark, master catalog path and automatic update),
// read into plain values and written back by OK, which saves the catalog.
// What OK asks of the user or shows goes through ICatalogPropertiesUi.
#pragma once

#include <string>

class CatFile;

namespace catdlg {

// The longest description the dialog takes.
constexpr int kCatalogDescriptionMax = 100;

struct CatalogProperties {
    std::string description;
    std::string nameSpace;
    bool distributed = false;
    std::string masterPath;
    bool automaticUpdate = false;
    // Read only: the master section is shown and written only with a
    // master catalog; description and namespace only for the creator.
    bool hasMaster = false;
    bool creatorLoggedOn = false;
};

class ICatalogPropertiesUi {
public:
    virtual ~ICatalogPropertiesUi() = default;
    // Making a catalog of one user class distributed adds a second class:
    // FALSE keeps the dialog open with nothing written.
    virtual bool ConfirmMakeDistributed() = 0;
    // The namespace is not one the security service lists (or the service
    // cannot be started).
    virtual void NamespaceRefused() = 0;
    // The status bar's catalog pane.
    virtual void ShowCatalogText(const std::string& text) = 0;
};

CatalogProperties ReadCatalogProperties(CatFile& catalog);

// The browse button of the master catalog path: the program's file dialog
// for an existing catalog, starting in the folder of the last catalog;
// FALSE when the user cancelled (rPath unchanged).
bool BrowseMasterCatalog(std::string& rPath);

enum class CatalogPropertiesResult { Saved, StayOpen, SaveFailed };

// OK: writes what changed and saves. On StayOpen the dialog stays as it is
// (a changed description may already be written); on SaveFailed the dialog
// refills its controls from the catalog and stays.
CatalogPropertiesResult ApplyCatalogProperties(CatFile& catalog, const CatalogProperties& edited,
                                               ICatalogPropertiesUi& ui);

}  // namespace catdlg
