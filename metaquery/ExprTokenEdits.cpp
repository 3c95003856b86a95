/*
 * Reads value tokens by narrowing from token to value to column or query column, giving null at
 * the first mismatch. Edits a token list by copying it, changing the copy and writing the whole
 * list back, which ReplaceExprToken does through SetExprTokens.
 */
#include "ExprTokenEdits.h"

#include "ArchiveMode.h"
#include "AtColumnRef.h"
#include "AtExpr.h"
#include "AtExprToken.h"
#include "AtValue.h"
#include "Cloning.h"
#include "ExprTokenIds.h"

AtValue* ValueOfToken(const AtExprToken* pToken) {
    return pToken != nullptr && pToken->GetId() == TokId::AtValue ? pToken->GetReferencedValue() : nullptr;
}

AtColumnRef* ColumnRefOfToken(const AtExprToken* pToken) {
    AtValue* pValue = ValueOfToken(pToken);
    return pValue != nullptr && pValue->GetValueKind() == AtValueKind::ColumnRef ? static_cast<AtColumnRef*>(pValue)
                                                                                  : nullptr;
}

AtQCol* QueryColumnOfToken(const AtExprToken* pToken) {
    AtValue* pValue = ValueOfToken(pToken);
    return pValue != nullptr && pValue->GetValueKind() == AtValueKind::QueryColumnRef ? pValue->GetQueryColumn()
                                                                                       : nullptr;
}

void ReplaceExprToken(AtExpr& expr, size_t nIndex, AtExprToken* pNew) {
    std::vector<AtExprToken*> tokens = expr.GetTokens();
    // An index past the end changes nothing, but pNew is released all the same, so the caller
    // gives up its reference on either path.
    if (nIndex >= tokens.size()) {
        if (pNew != nullptr) pNew->Release();
        return;
    }
    AtExprToken* pOld = tokens[nIndex];
    tokens[nIndex] = pNew;
    SetExprTokens(expr, tokens);
    // Released only once the expression holds the new list, so the list never contains a token
    // already given up.
    if (pOld != nullptr) pOld->Release();
}

void SetExprTokens(AtExpr& expr, const std::vector<AtExprToken*>& tokens) {
    expr.ClearTokens(FALSE);
    for (AtExprToken* pToken : tokens) expr.AddToken(pToken);
}

AtExpr* CloneExpression(const AtExpr* pExpr) {
    return CloneAs<AtExpr>(pExpr, ZEL_ARCHIVE_COPY_SHARED_REFS, 2);
}
