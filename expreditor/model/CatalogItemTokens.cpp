/*
 * Turns one catalog item into new expression tokens that the caller takes. With a query the result
 * is a single reference token. Without one, a column is cloned, and an expression has its tokens
 * copied one by one through CopyToken.
 */
#include "CatalogItemTokens.h"

#include "AtExpr.h"
#include "AtExprPromptToken.h"
#include "AtExprStructuralTokens.h"
#include "AtExprTokenFactory.h"
#include "ExprTokenIds.h"
#include "AtQRef.h"
#include "ArchiveMode.h"
#include "Cloning.h"
#include "catalog/model/AtDbCol.h"

namespace {

// A prompt of a copied calculation is named by its catalog reference, so
// that the copy asks the catalog's prompt and not a stray copy of it.
AtExprToken* CopyToken(const AtExprToken& token) {
    // A token that is already a catalog prompt reference is cloned as it stands, so that no
    // reference to a reference comes about.
    if (const auto* pPrompt = dynamic_cast<const AtExprPromptToken*>(&token))
        if (dynamic_cast<const AtExprTokenCatalogPromptRef*>(pPrompt) == nullptr) return new AtExprTokenCatalogPromptRef(*pPrompt);
    return CloneExprToken(token);
}

}  // namespace

std::vector<AtExprToken*> MakeCatalogItemTokens(AtValue* pItem, bool bWithQuery) {
    std::vector<AtExprToken*> tokens;
    if (pItem == nullptr) return tokens;
    auto* pExpression = dynamic_cast<AtExpr*>(pItem);
    if (bWithQuery) {
        if (pExpression != nullptr && pExpression->IsSingleBackslashPrompt())
            tokens.push_back(new AtExprTokenCatalogPromptRef(pExpression));
        else
            tokens.push_back(new AtExprAtValue(new AtQCatRef(pItem)));
        return tokens;
    }
    if (auto* pColumn = dynamic_cast<AtDbCol*>(pItem)) {
        if (auto* pCopy = static_cast<AtValue*>(Clone(pColumn, ZEL_ARCHIVE_COPY_SHARED_REFS))) tokens.push_back(new AtExprAtValue(pCopy));
        return tokens;
    }
    if (pExpression == nullptr) return tokens;
    const std::vector<AtExprToken*>& own = pExpression->GetTokenList();
    // A calculation of one token skips this branch; the loop below copies it, also without
    // parentheses.
    if (own.size() == 1 && pExpression->GetKind() != AtExpr::KindCalculation) {
        if (pExpression->IsSingleBackslashPrompt()) {
            tokens.push_back(new AtExprTokenCatalogPromptRef(pExpression));
        } else if (AtExprToken* pCopy = CopyToken(*own.front())) {
            tokens.push_back(pCopy);
        }
        return tokens;
    }
    // The parentheses keep the copied tokens together: a + b put after c * must give c * (a + b),
    // or the product would take a alone.
    const bool bWrap = own.size() >= 2;
    if (bWrap) tokens.push_back(CreateExprToken(TokId::LeftParen));
    for (const AtExprToken* pToken : own)
        if (AtExprToken* pCopy = CopyToken(*pToken)) tokens.push_back(pCopy);
    if (bWrap) tokens.push_back(CreateExprToken(TokId::RightParen));
    return tokens;
}

unsigned char CatalogPickerModeOf(bool bWithQuery, int nExpressionKind) {
    if (bWithQuery) return 0;
    return nExpressionKind == AtExpr::KindFilter ? 3 : 1;
}
