/*
 * Finds catalog nodes by id or path and spells out their names, giving null or an empty string
 * where there is nothing to find; both lookups ask GetPromptCatalogFolders for the tree on each
 * call and keep no copy of it.
 */
#include "PromptCatalog.h"

#include "AtExpr.h"
#include "AtNode.h"
#include "catalog/catfile/CatFile.h"

AtNode* GetPromptCatalogFolders() {
    CatFile* file = GetCurrentCatFile();
    return file != nullptr ? file->GetCatList<AtNode>(CATFILE_LOAD_IF_MISSING) : nullptr;
}

AtNode* FindCatalogNodeById(const CatListID& id) {
    AtNode* folders = GetPromptCatalogFolders();
    if (folders == nullptr || id.IsNull()) return nullptr;
    if (AtNode* node = folders->FindByID(id)) return node;
    return folders->FindValueByID(id);
}

AtExpr* FindCatalogExpression(const char* path) {
    AtNode* folders = GetPromptCatalogFolders();
    if (folders == nullptr || path == nullptr || *path == '\0') return nullptr;
    // The static cast relies on the class argument holding the search to AtExpr nodes.
    return static_cast<AtExpr*>(folders->FindByName(path, RUNTIME_CLASS(AtExpr)));
}

CString CatalogPathOf(const AtNode* node) {
    CString text;
    if (node != nullptr) node->GetPath(text);
    return text;
}

CString CatalogQualifiedNameOf(const AtNode* node) {
    CString text;
    if (node != nullptr) node->GetQualifiedName(text);
    return text;
}
