/*
 * Parses A + 1, then copies the expression by constructor and by Clone inside a LoadingReportScope
 * whose report gives build 15100, expecting three tokens and no exception.
 */
#include "ExprTestSupport.h"
#include "ZelAppContext.h"
#include <gtest/gtest.h>
namespace { class R : public IZelLoadingReport { public: WORD GetFileBuild() const override { return 15100; } }; }
TEST(Scratch, CopyWhileOldReportLoads) {
    std::unique_ptr<AtExpr> e(MakeExpr(5, {Ref("A", 2), Tok(TokId::Plus), Num("1")}));
    e->Parse();
    R r; LoadingReportScope s(&r);
    try { std::unique_ptr<AtExpr> c(new AtExpr(*e)); EXPECT_EQ(c->GetTokenCount(), 3);
      AtValue* v = e->Clone(); ASSERT_NE(v, nullptr); EXPECT_EQ(v->GetDataType(), 2); v->Release(); }
    catch (...) { ADD_FAILURE() << "threw"; }
}
