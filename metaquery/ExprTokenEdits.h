// Small edits of an expression's token list that the meta-query layer
// makes: replacing one token, and reading the column references and
// query-column references of the value-reference tokens.
#pragma once

#include <vector>

#include "wintypes.h"

class AtColumnRef;
class AtExpr;
class AtExprToken;
class AtQCol;
class AtValue;

// The value of a value-reference token (null for other tokens).
AtValue* ValueOfToken(const AtExprToken* pToken);
// The column reference a value-reference token holds, else null.
AtColumnRef* ColumnRefOfToken(const AtExprToken* pToken);
// The query column a value-reference token's query reference names, else null.
AtQCol* QueryColumnOfToken(const AtExprToken* pToken);

// Puts pNew in place of the token at the index and releases the old one.
void ReplaceExprToken(AtExpr& expr, size_t nIndex, AtExprToken* pNew);
// The expression's tokens become the list (the expression owns them; the
// tokens it held and the list does not hold are not released).
void SetExprTokens(AtExpr& expr, const std::vector<AtExprToken*>& tokens);

// A deep copy through an in-memory archive that keeps the raw references
// of column and prompt tokens (archive modes 2 and 2); null on failure.
AtExpr* CloneExpression(const AtExpr* pExpr);
