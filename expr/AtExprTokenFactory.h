// The token factory: a new token for a token id, empty or with a payload.
#pragma once

#include "wintypes.h"

class AtExprToken;

// What a payload is, for CreateExprTokenFromValue.
struct ExprTokenValue {
    enum Kind {
        None = 0,
        MetaColumn = 1,       // IExprMetaObject* (catalog metadata column)
        CatalogDataItem = 2,  // AtValue* (AtDbCol)
        CatalogRef = 3,       // AtValue* (AtQCatRef)
        QueryColumn = 4,      // AtQCol*
        Text = 5,             // const CString*
        ColumnHandle = 6,     // IExprColumnHandle* (meta-query column)
    };
    int kind = None;
    void* payload = nullptr;
    DWORD extra = 0;   // kind 5 with id 60: 1 = the text is a display name

    ExprTokenValue() = default;
    ExprTokenValue(int k, void* p, DWORD e = 0) : kind(k), payload(p), extra(e) {}
};

// A new default-constructed token of the class that owns the id, or null
// (ids without a class, ids outside 0..155, ids whose class is created by
// its own constructors only). The caller owns the token.
AtExprToken* CreateExprToken(int id);

// A token of that id carrying the payload, or null for a payload of the
// wrong kind, an empty or malformed constant text, a name that no function
// table defines. A value given for id 9 becomes owned by the new token.
AtExprToken* CreateExprTokenFromValue(int id, ExprTokenValue value);

// Token classes that live above this library (prompt tokens, the data-set
// token) register their creation function for their id; null removes it.
// Ids that have a class here are refused.
using ExprTokenCreator = AtExprToken* (*)();
bool RegisterExprTokenCreator(int id, ExprTokenCreator creator);
