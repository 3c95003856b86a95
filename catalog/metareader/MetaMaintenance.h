// Maintenance of a catalog's metadata tree against the computer it is
// opened on: its databases checked against the database-definition
// registry, the local result files of local-data levels found again after
// they moved, and the whole tree validated against the database.
//
// The registry is shared by every catalog and program of the user, so a
// catalog never adds or changes a definition in it on its own: an
// interactive run asks the user (No is the default), a run without a user
// follows the setting "bCatalogMayChangeDatabaseDefinitions" under the
// product's UserSettings key (non-zero allows; absent or 0 refuses).
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtRoot;
class AtTblParent;
class CatFile;
class CObject;
class FileLocation;

// The value under the product's UserSettings key that lets runs without a
// user add or change database definitions.
constexpr const char* META_DEFINITION_SETTING = "bCatalogMayChangeDatabaseDefinitions";
// The value that turns the hotfile check on opening off.
constexpr const char* META_NO_HOTFILE_CHECK_SETTING = "bDoNotVerifyAndUpdateHotfileLocationsOnCatalogOpen";

// Whether the registry may take a catalog's definition: the question
// (string nQuestionId with the two inserts) when interactive, else the
// setting.
BOOL MayChangeGlobalDefinition(UINT nQuestionId, const char* lpszInsert1, const char* lpszInsert2 = nullptr);

// Whether the catalog's database (its own definition) is to follow this
// computer's definition of the same name, which reaches another database:
// the user's answer; FALSE without a user.
class ConnectInfo;
BOOL AskToFollowComputerDefinition(const char* lpszName, const ConnectInfo& own, const ConnectInfo& computer);

// Checks the root's databases and local-data databases against the
// registry: a differing registry definition is taken into the catalog (one
// that reaches another database only when the user says so); a
// definition the registry lacks is added to it only with consent. FALSE at
// the first child that is neither, at a database whose definition changed
// between local data and a database, or when two or more databases were
// updated. *pChanged (may be null) tells whether the catalog changed.
BOOL CheckDatabaseDefinitions(AtRoot& root, BOOL* pChanged);

// Gives every table of a local-data level (kind 2 or 3) the name folder +
// "\" + the file-name part of its name. Answers FALSE (nothing fails).
BOOL RelocateTables(AtTblParent& level, const CString& newFolder);

// Finds the local result files of every local-data level again when they
// have moved (searching from the catalog file's location) and relocates the
// level's tables; the catalog in use is saved unless it is read-only. A
// local-data definition in the registry is only changed with consent.
// TRUE when every level was in order or could be relocated.
BOOL VerifyAndUpdateHotfileLocations(AtRoot& root, BOOL bInteractive);
// The same with the catalog to save (may be null) and the location the
// files are searched from (null: nothing is found).
BOOL VerifyAndUpdateHotfileLocations(AtRoot& root, BOOL bInteractive, CatFile* pCatalog, FileLocation* pLocation);
// Whether the hotfile check on opening is turned off for this user.
BOOL IsHotfileCheckOnOpenDisabled();

// Builds the Tables dialog's node tree for the catalog in use, validates
// all its top nodes and answers whether all are valid.
BOOL ValidateTree();

// The definition check in the shape of the catalog file's after-loading
// hook (CatFileModelHooks): a root that is no AtRoot is left alone. It is
// one of the catalog file's default hooks.
void CheckDefinitionsAfterLoading(CatFile& file, CObject& root);
