// Operations on a list of query execution errors: a framework object list
// that owns its errors. Errors join a list only through
// AddErrorUnlessDuplicate, so a list never holds two errors that IsSame
// calls equal. Elements that are not errors are skipped by every test.
#pragma once

#include "CObject.h"
#include "wintypes.h"

class CObList;
class QueryExeError;

// Appends pError, which the list then owns, unless an error of the list is
// the same (QueryExeError::IsSame): then pError is deleted and set to null.
// A null pError does nothing.
void AddErrorUnlessDuplicate(CObList& errors, QueryExeError*& pError);
// The same for a caller that keeps no pointer: TRUE when the list took the
// error, FALSE when it was a duplicate (and is deleted) or null.
BOOL AddErrorIfNew(CObList& errors, QueryExeError* pError);

// Equal counts, and every error of the first list has one in the second
// that it calls the same.
BOOL SameErrors(const CObList& first, const CObList& second);

BOOL HasErrorOfSeverity(const CObList& errors, int nSeverity);
BOOL HasErrors(const CObList& errors);    // severity 1
BOOL HasWarnings(const CObList& errors);  // severity 0

// An error of class CatalogReportSyncErr or a class derived from it.
BOOL HasCatalogSyncError(const CObList& errors);
// A GovPermissionErr of severity 1.
BOOL HasBlockingPermissionError(const CObList& errors);
// A GovDeniedColumnErr.
BOOL HasDeniedColumnError(const CObList& errors);

// Removes and deletes every error of pClass (or of a class derived from
// it); every error when pClass is null.
void DeleteErrorsOfClass(CObList& errors, const CRuntimeClass* pClass);
