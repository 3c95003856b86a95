// Creation of query execution errors by code. Each function answers a new
// error that the caller owns (normally handed straight to
// AddErrorUnlessDuplicate), or null for a code it does not make; null is
// never added to a list. The classes with fixed codes are made through
// their constructors (BadSqlError, QueryBrnError, SqlOverflowError,
// LostCatalogColumnErr, LostCatalogReferenceErr, GovDeniedColumnErr).
#pragma once

#include "CString.h"
#include "ObjectID.h"
#include "wintypes.h"

class AtExprToken;
class AtValue;
class QueryExeError;

// Codes 500 (message IDS_QUERY_EXECUTION_FAILED) and 501 (IDS_QUERY_ROWS_TO_RETRIEVE_REACHED); severity 2;
// one argument.
QueryExeError* MakeRunTimeError(const ObjectID& queryId, int nCode, const CString& text);

// Codes 107, 108, 113, 114, 502, 503; severity 1; the second text is added
// when given.
QueryExeError* MakeSubQueryError(const ObjectID& queryId, int nCode, const CString& text,
                                 const CString* pSecondText = nullptr);

// Codes 307 to 311 with the caller's severity; two arguments.
QueryExeError* MakeXtabQueryError(const ObjectID& queryId, int nCode, const CString& first, const CString& second,
                                  int nSeverity);

// Code 110, severity 1. Kind 0 (message IDS_EXPR_INVALID) and 1 (IDS_EXPR_UNUSABLE_REFERENCE) take the
// expression's path; kind 2 (IDS_EXPR_UNDEFINED_FUNCTION) needs the user-function token and adds
// its text. Null without an expression, and for kind 2 without a token.
QueryExeError* MakeInvalidQueryExprError(const ObjectID& queryId, int nKind, const AtValue* pExpression,
                                         const AtExprToken* pFunctionToken);

// Codes 109 (IDS_QUERY_TOO_MANY_TABLES_REFUSED, severity 1), 300 (IDS_QUERY_TOO_MANY_TABLES_WARNING), 301
// (IDS_QUERY_ROW_LIMIT_REACHED) and 302 (IDS_QUERY_ESTIMATED_TIME_EXCEEDED), the last three warnings; two
// arguments.
QueryExeError* MakeGovLimitError(const ObjectID& queryId, int nCode, const CString& first, const CString& second);

// Codes 100, 104, 105, 106 (severity 1) and 111, 303, 304, 305, 306
// (warnings); no arguments.
QueryExeError* MakeGovPermissionError(const ObjectID& queryId, int nCode);
