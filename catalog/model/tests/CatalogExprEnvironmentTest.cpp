// The catalog's expression environment, installed at start-up: metadata ids
// resolve in the catalog in use, expressions keep value-dependency maps with
// the cycle check, tree visitors reach expressions through Accept, and what
// the catalog does not serve goes to the environment installed above it.
#include <gtest/gtest.h>

#include "AtExpr.h"
#include "catalog/model/CatalogExprEnvironment.h"
#include "catalog/testsupport/CatalogTestSupport.h"
#include "catalog/logon/NodeVisitors.h"
#include "catalog/model/ValueDependencyMap.h"

namespace {

TEST(CatalogExprEnvironmentTest, IsInstalledAtStartUp) {
    EXPECT_EQ(&GetExprEnvironment(), &InstallCatalogExprEnvironment());
    // A second install changes nothing.
    InstallCatalogExprEnvironment();
    EXPECT_EQ(&GetExprEnvironment(), &InstallCatalogExprEnvironment());
}

TEST(CatalogExprEnvironmentTest, MetadataIdsResolveInTheCatalogInUse) {
    SampleTree t;
    IExprEnvironment& env = GetExprEnvironment();
    const MetaListID id = t.price->GetID();
    const ExprMetaId metaId{id.GetTableNumber(), id.GetSerial()};
    EXPECT_EQ(env.FindMetaObject(metaId), nullptr);  // no catalog in use
    TestCatalog catalog(15972, t.root.get());
    CatalogBeingReadScope inUse(&catalog);
    EXPECT_EQ(env.FindMetaObject(metaId), static_cast<IExprMetaObject*>(t.price));
    EXPECT_EQ(env.FindMetaObject(ExprMetaId{999, 999}), nullptr);
}

TEST(CatalogExprEnvironmentTest, ValueDependenciesRefuseCycles) {
    IExprEnvironment& env = GetExprEnvironment();
    ValueDependencyMap map;
    const CatListID a(CTime(1000), 1), b(CTime(1000), 2), c(CTime(1000), 3);
    EXPECT_TRUE(env.AddValueDependency(&map, a, b));
    EXPECT_TRUE(env.AddValueDependency(&map, b, c));
    EXPECT_FALSE(env.AddValueDependency(&map, c, a));  // c -> a -> b -> c
    EXPECT_EQ(map.GetStatus(), VALUE_DEPENDENCY_CYCLE);
    EXPECT_EQ(map.Lookup(c), nullptr);
    EXPECT_FALSE(env.AddValueDependency(nullptr, a, b));
    env.RemoveValueDependencies(&map, a);
    EXPECT_EQ(map.Lookup(a), nullptr);
    ASSERT_NE(map.Lookup(b), nullptr);
    env.RemoveValueDependencies(nullptr, b);  // no map: nothing happens
}

class ExpressionCounter : public NodeVisitor {
public:
    void VisitExpression(AtExpr* pExpr) override { seen.push_back(pExpr); }
    std::vector<AtExpr*> seen;
};

TEST(CatalogExprEnvironmentTest, AcceptHandsTheExpressionToTheVisitor) {
    AtExpr expr(AtExpr::KindCalculation);
    ExpressionCounter visitor;
    expr.Accept(&visitor);
    ASSERT_EQ(visitor.seen.size(), 1u);
    EXPECT_EQ(visitor.seen[0], &expr);
    expr.Accept(nullptr);
}

// An environment above the catalog's passes on what it does not serve.
class SeparatorEnvironment : public IExprEnvironment {
public:
    explicit SeparatorEnvironment(IExprEnvironment& next) : m_next(next) {}
    char GetDecimalSeparator() override { return ','; }
    BOOL AddValueDependency(ValueDependencyMap* map, const CatListID& id, const CatListID& used) override {
        return m_next.AddValueDependency(map, id, used);
    }

private:
    IExprEnvironment& m_next;
};

TEST(CatalogExprEnvironmentTest, ChainsWithEnvironmentsAboveAndBelow) {
    SeparatorEnvironment above(GetExprEnvironment());
    ExprEnvironmentScope scope(&above);
    ValueDependencyMap map;
    EXPECT_TRUE(GetExprEnvironment().AddValueDependency(&map, CatListID(CTime(5), 1), CatListID(CTime(5), 2)));
    EXPECT_EQ(GetExprEnvironment().GetDecimalSeparator(), ',');

    // Below: the catalog's environment passes the rest on.
    SeparatorEnvironment below(InstallCatalogExprEnvironment());
    CatalogExprEnvironment chained(&below);
    EXPECT_EQ(chained.GetDecimalSeparator(), ',');
    EXPECT_EQ(CatalogExprEnvironment().GetDecimalSeparator(), '.');
}

}  // namespace
