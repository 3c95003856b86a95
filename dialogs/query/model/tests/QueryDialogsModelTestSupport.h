// What the query dialogs' tests share about queries: a problem with a
// message text of its own, and a named condition on a catalog item.
#pragma once

#include <memory>

#include "AtExpr.h"
#include "AtExprStructuralTokens.h"
#include "AtQRef.h"
#include "ExprTokenIds.h"
#include "SampleQueryFixture.h"
#include "data/errors/QueryExeError.h"

namespace querydlgtest {

class TextError : public QueryExeError {
public:
    TextError(int nSeverity, const char* lpszText) : QueryExeError(ObjectID(), 1, 0, nSeverity), m_text(lpszText) {}
    void GetMessageText(CString& text) const override { text = m_text; }

private:
    CString m_text;
};

// "item >= limit" over the catalog item, a condition under the name.
inline std::unique_ptr<AtExpr> AtLeastCondition(AtExpr* pItem, const char* lpszName, const char* lpszLimit) {
    auto pExpr = std::make_unique<AtExpr>(AtExpr::KindCondition);
    pExpr->SetName(lpszName);
    pExpr->AddToken(new AtExprAtValue(new AtQCatRef(pItem)));
    pExpr->AddToken(sqlq::Tok(TokId::GreaterEqual));
    pExpr->AddToken(sqlq::Num(lpszLimit));
    return pExpr;
}

}  // namespace querydlgtest
