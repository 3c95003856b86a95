// The catalog items the wizard offers as report columns: every item of
// every folder of the catalog's folder list, in the catalog's order.
#pragma once

#include <string>
#include <vector>

class AtExpr;
class CatFile;

struct WizardCatalogItem {
    std::string folder;
    std::string name;
    AtExpr* pItem = nullptr;  // the catalog's
};

// Empty when the catalog has no folder list.
std::vector<WizardCatalogItem> CollectWizardCatalogItems(CatFile& catalog);
