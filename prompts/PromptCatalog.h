// The catalog as prompts see it: the folder tree of the catalog in use,
// where catalog prompts, catalog pick-list items and catalog prompt
// references are found.
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtExpr;
class AtNode;
class CatListID;

// The folder tree of the catalog in use, loaded in full; null when no
// catalog is in use.
AtNode* GetPromptCatalogFolders();
// The node of the folder tree with that id (any node, then any value), or
// null.
AtNode* FindCatalogNodeById(const CatListID& id);
// The expression at a backslash-separated path of the folder tree, or null.
AtExpr* FindCatalogExpression(const char* path);
// A node's path and qualified name (empty for null).
CString CatalogPathOf(const AtNode* node);
CString CatalogQualifiedNameOf(const AtNode* node);
