// Whether the current user may change the open catalog: the catalog as a
// whole, one folder item, one user class. Menu commands, the catalog dialogs
// and the automation objects ask before they allow an edit.
//
// The answers combine the catalog's administration (who is logged on, the
// master-catalog link), the active user class's governor switches as the
// settings-state table evaluates them (entries 13 modify folders and 14
// modify user classes), and the preference that lets catalogs linked to a
// master catalog be edited.
//
// The ...ForAdmin forms answer for a given administration (null: no catalog
// open); the plain forms ask the application's open catalog.
#pragma once

#include "wintypes.h"

class AtCatalogAdmin;
class AtNode;
class AtUserProfile;

// Preference IDS_KEY_CATALOG_EDIT_OPTION (section IDS_SECTION_OPTIONS): 1 lets catalogs linked to a master
// catalog be edited.
BOOL ReadEditLinkedCatalogsPreference();

// The open catalog's administration (loaded when needed), or null.
AtCatalogAdmin* GetOpenCatalogAdmin();

// A catalog is open, its creator class is logged on, and it has no master
// catalog unless the preference allows editing linked catalogs.
BOOL CanEditCatalog();
BOOL CanEditCatalogForAdmin(const AtCatalogAdmin* pAdmin);

// Folders may be modified (entry 13), the item does not come from a master
// catalog (neither it nor a folder above it carries the master mark), and
// the item is permitted to the active class (its cached permission).
BOOL CanEditFolderItem(const AtNode* pNode);

// The class does not come from the master catalog, a catalog is open, and
// either the creator class is logged on, or the class lies strictly below
// the active class and user classes may be modified (entry 14).
BOOL CanEditUserClass(const AtUserProfile* pClass);
BOOL CanEditUserClassForAdmin(const AtCatalogAdmin* pAdmin, const AtUserProfile* pClass);

// Whether a settings-state entry (no query context) holds a 32-bit value
// that is not 0.
BOOL IsSettingStateOn(int nEntry);
