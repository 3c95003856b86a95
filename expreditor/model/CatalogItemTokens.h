// The tokens an expression gets for the catalog item the catalog picker
// chose. In a query the item stays a reference (a catalog prompt by its
// catalog prompt reference, anything else through a catalog reference
// value), so that the query follows later changes of the catalog. Without
// a query (a catalog calculation, a user class filter) the item itself is
// copied in: a column as a copy of the column, a calculation as its tokens
// (in parentheses when there are several), each prompt among them by its
// catalog reference.
#pragma once

#include <vector>

class AtExprToken;
class AtValue;

// The caller takes the tokens; none for a null item or one that gives no
// token.
std::vector<AtExprToken*> MakeCatalogItemTokens(AtValue* pItem, bool bWithQuery);

// The catalog picker's mode for an editor: 0 with a query; else 1, or 3
// for a filter (the items a filter may name).
unsigned char CatalogPickerModeOf(bool bWithQuery, int nExpressionKind);
