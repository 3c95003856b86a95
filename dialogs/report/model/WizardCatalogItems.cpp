/*
 * Walks the folders directly in the catalog's list and copies folder and item names, while the
 * item pointers stay the catalog's and are valid only as long as it keeps them.
 */
#include "WizardCatalogItems.h"

#include "AtExpr.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtFolder.h"

std::vector<WizardCatalogItem> CollectWizardCatalogItems(CatFile& catalog) {
    std::vector<WizardCatalogItem> items;
    AtCatList* pList = catalog.GetCatList(CATFILE_LOAD_IF_MISSING);
    if (pList == nullptr) return items;
    for (POSITION pos = pList->GetChildren().GetHeadPosition(); pos != nullptr;) {
        // GetNext also advances the position, so it must be called exactly once per pass, even for
        // skipped children.
        auto* pFolder = dynamic_cast<AtFolder*>(pList->GetChildren().GetNext(pos));
        if (pFolder == nullptr) continue;
        for (POSITION p = pFolder->GetChildren().GetHeadPosition(); p != nullptr;) {
            auto* pItem = dynamic_cast<AtExpr*>(pFolder->GetChildren().GetNext(p));
            if (pItem != nullptr)
                items.push_back({pFolder->GetName().GetString(), pItem->GetName().GetString(), pItem});
        }
    }
    return items;
}
