/*
 * Moves the catalog-wide settings between the open catalog and a plain struct that the dialog
 * edits. Reading takes the description and namespace from the catalog and the rest from its
 * administration object. Applying checks the edited values, writes them to the same two objects
 * and saves last. Questions and refusals go through the ui interface, and a StayOpen result comes
 * back before anything is saved.
 */
#include "CatalogProperties.h"

#include <filesystem>

#include "EnvHelpers.h"
#include "ZelDocumentServices.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"

namespace catdlg {

namespace {

// What the status bar shows of a catalog: its description, else its file
// name in lower case.
std::string StatusTextOf(CatFile& catalog) {
    CString text = catalog.GetDescription();
    if (text.IsEmpty()) {
        text = std::filesystem::path(catalog.GetPathName().GetString()).filename().string().c_str();
        text.MakeLower();
    }
    return std::string(text);
}

}  // namespace

CatalogProperties ReadCatalogProperties(CatFile& catalog) {
    CatalogProperties properties;
    const char* lpszDescription = catalog.GetDescription(1);
    properties.description = lpszDescription != nullptr ? lpszDescription : "";
    properties.nameSpace = catalog.GetNameSpace().GetString();
    // Without an administration object the flags keep their false defaults, so the caller sees no
    // master catalog and no creator.
    if (auto* pAdmin = catalog.GetCatalogAdmin<AtCatalogAdmin>()) {
        properties.distributed = pAdmin->IsDistributed() != FALSE;
        properties.hasMaster = pAdmin->HasMasterCatalog() != FALSE;
        properties.creatorLoggedOn = pAdmin->IsCreatorLoggedOn() != FALSE;
        if (properties.hasMaster) {
            properties.masterPath = pAdmin->GetMasterCatalogPath().GetString();
            properties.automaticUpdate = pAdmin->IsAutomaticUpdate() != FALSE;
        }
    }
    return properties;
}

bool BrowseMasterCatalog(std::string& rPath) {
    ZelDocumentServices* pServices = ZelGetDocumentServices();
    if (pServices == nullptr) return false;
    ZelDocumentFileRequest request;
    request.bOpen = TRUE;
    request.nTitleId = IDS_CATPROPS_CHOOSE_MASTER;
    request.filter = ZelGetString(IDS_FILTER_CATALOGS);
    request.initialFolder = pServices->GetLastCatalogDirectory();
    request.flags = ZEL_OFN_FILEMUSTEXIST | ZEL_OFN_HIDEREADONLY | ZEL_OFN_OVERWRITEPROMPT;
    CString path;
    if (!pServices->ChooseFile(request, path)) return false;
    // rPath is assigned only after a file was chosen, so every earlier return leaves the caller's
    // text alone.
    rPath = path.GetString();
    return true;
}

CatalogPropertiesResult ApplyCatalogProperties(CatFile& catalog, const CatalogProperties& edited,
                                               ICatalogPropertiesUi& ui) {
    auto* pAdmin = catalog.GetCatalogAdmin<AtCatalogAdmin>();
    if (pAdmin == nullptr) return CatalogPropertiesResult::SaveFailed;
    // The question comes up only when the mark is being set for the first time on a catalog
    // without several profiles. It stands before the first write, so a No leaves the catalog
    // object untouched.
    if (edited.distributed && !pAdmin->IsDistributed() && !pAdmin->HasSeveralProfiles() && !ui.ConfirmMakeDistributed())
        return CatalogPropertiesResult::StayOpen;

    // Only the creator changes description and namespace (the dialog
    // disables both for anyone else).
    const bool bCreator = pAdmin->IsCreatorLoggedOn() != FALSE;
    const char* lpszStored = catalog.GetDescription();
    // The text is cut before it is compared. With 100 characters stored and 120 typed that begin
    // with the same 100, the two are equal and nothing is written.
    CString description(edited.description.substr(0, kCatalogDescriptionMax).c_str());
    if (bCreator && description != CString(lpszStored != nullptr ? lpszStored : "")) {
        catalog.SetDescription(description);
        ui.ShowCatalogText(StatusTextOf(catalog));
    }

    // The comparison uses the text as typed, the lookup and the write use the trimmed one. An
    // unchanged namespace is not looked up again, so the other settings can be saved without the
    // lookup.
    if (bCreator && CString(edited.nameSpace.c_str()) != catalog.GetNameSpace()) {
        CString nameSpace(edited.nameSpace.c_str());
        nameSpace.Trim();
        if (!IsKnownNamespace(nameSpace)) {
            ui.NamespaceRefused();
            return CatalogPropertiesResult::StayOpen;
        }
        catalog.SetNameSpace(nameSpace);
    }

    if (edited.distributed)
        pAdmin->MakeDistributed();
    else
        pAdmin->ClearDistributed();
    if (pAdmin->HasMasterCatalog()) {
        pAdmin->SetAutomaticUpdate(edited.automaticUpdate);
        if (CString(edited.masterPath.c_str()) != pAdmin->GetMasterCatalogPath())
            pAdmin->SetMasterCatalogPath(edited.masterPath.c_str());
    }
    // The administration object is handed back after the last change to it and before Save.
    catalog.SetCatalogAdmin(pAdmin);
    return catalog.Save() ? CatalogPropertiesResult::Saved : CatalogPropertiesResult::SaveFailed;
}

}  // namespace catdlg
