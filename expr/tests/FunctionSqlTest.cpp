// Defined and database functions in SQL: the text of pass-through calls,
// the expansion of definitions into nodes, and expressions using the
// shipped SQLite and PostgreSQL definitions run on both engines.
#include "AtExprReferenceTokens.h"
#include "AtExprUserFunctionToken.h"
#include "CExprFunction.h"
#include "ExprTestSupport.h"
#include "ExprTextTranslator.h"
#include "FunctionTestSupport.h"
#include "sqlgen/tests/EngineTestSupport.h"
#include "sqlgen/tests/SqlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Released {
    void operator()(ZelObject* o) const {
        if (o) o->Release();
    }
};
template <class T>
using Owned = std::unique_ptr<T, Released>;

struct Deleted {
    void operator()(CExpr* node) const {
        if (node && node->HasNoParents()) delete node;
    }
};
using NodePtr = std::unique_ptr<CExpr, Deleted>;

std::string SqlOf(CExpr* node) {
    CString text;
    node->GenerateSql(text);
    return std::string(text);
}

// A catalog item that stands for a database column: its node writes the
// column's SQL reference.
class ColumnItem : public TestValue {
public:
    ColumnItem(const char* name, int type, const char* sql) : TestValue(name, type), m_sql(sql) {
        m_kind = AtValueKind::CatalogRef;
    }
    CExpr* BuildRequestExpr() override { return sqltest::Col(m_sql); }

private:
    CString m_sql;
};

// The columns of the sample's customers table, by the names scripts use.
class CustomerColumns : public IExprTranslationNames {
public:
    AtValue* CreateCatalogReference(const CString& name) override {
        if (name == "company") return new ColumnItem(name, 3, "T1.\"company_name\"");
        if (name == "contact") return new ColumnItem(name, 3, "T1.\"contact_name\"");
        if (name == "notes") return new ColumnItem(name, 3, "T1.\"notes\"");
        if (name == "region") return new ColumnItem(name, 3, "T1.\"region_code\"");
        if (name == "limit") return new ColumnItem(name, 2, "T1.\"credit_limit\"");
        return nullptr;
    }
};

class FailingSink : public TranslationErrorSink {
public:
    void SignalError(UINT number, const CString& text) override {
        ADD_FAILURE() << "translation error " << number << ": " << text.GetString();
    }
};

// The SQL of an expression written as automation text; empty when it does
// not parse or convert.
std::string ExpressionSql(const char* text) {
    CustomerColumns names;
    FailingSink sink;
    Owned<AtExpr> expr(new AtExpr(AtExpr::KindCalculation));
    if (!TranslateExpressionText(text, *expr, &names, sink) || !expr->Parse()) return std::string();
    NodePtr node(expr->BuildRequestExpr());
    if (!node || node->IsKindOf(RUNTIME_CLASS(CExprFailedConversion))) return std::string();
    return SqlOf(node.get());
}

CExprFnUpper* Upper(CExpr* operand) {
    auto* node = new CExprFnUpper;
    node->Init(operand);
    return node;
}

}  // namespace

// ---------------------------------------------------------------- pass-through calls

TEST(PassThroughFunctionSql, WritesTheNameAndTheArguments) {
    sqltest::TestRun run;
    AtExprDatabasePassThroughFunctionToken call("nvl");
    CObArray operands;
    operands.Add(sqltest::Col("x"));
    operands.Add(sqltest::Num("3"));
    NodePtr node(call.BuildRequestNode(operands, 0));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(SqlOf(node.get()), "nvl(x,3)");
    EXPECT_EQ(operands.GetSize(), 0);  // the operands are consumed
    EXPECT_FALSE(static_cast<CExprOpaque*>(node.get())->GetContainsFunction());

    CObArray none;
    NodePtr empty(AtExprDatabasePassThroughFunctionToken("now").BuildRequestNode(none, 0));
    EXPECT_EQ(SqlOf(empty.get()), "now()");

    CObArray withFunction;
    withFunction.Add(Upper(sqltest::Col("x")));
    NodePtr upper(call.BuildRequestNode(withFunction, 0));
    EXPECT_EQ(SqlOf(upper.get()), "nvl(upper(x))");
    EXPECT_TRUE(static_cast<CExprOpaque*>(upper.get())->GetContainsFunction());
}

TEST(PassThroughFunctionSql, KeepsTheProjectionBuildAsItWas) {
    sqltest::TestRun run;
    run->SetProjectionBuild(TRUE);
    CObArray operands;
    operands.Add(sqltest::Col("x"));
    NodePtr node(AtExprDatabasePassThroughFunctionToken("f").BuildRequestNode(operands, 0));
    EXPECT_TRUE(run->IsProjectionBuild());
    run->SetProjectionBuild(FALSE);
    CObArray more;
    more.Add(sqltest::Col("x"));
    NodePtr again(AtExprDatabasePassThroughFunctionToken("f").BuildRequestNode(more, 0));
    EXPECT_FALSE(run->IsProjectionBuild());
}

TEST(PassThroughFunctionSql, RefusesNamesThatAreNoIdentifiers) {
    // A stored expression is outside input: its name is never written
    // into SQL unless it is a plain name.
    CObArray operands;
    operands.Add(sqltest::Num("1"));
    AtExprDatabasePassThroughFunctionToken injected("x);delete from t;--");
    EXPECT_EQ(injected.BuildRequestNode(operands, 0), nullptr);
    EXPECT_EQ(operands.GetSize(), 0);
}

TEST(TypeInSql, LeafNodeWritesTheTextUnchanged) {
    AtTypeInSqlToken typed("select * from T");
    std::unique_ptr<CRqtSpecNode> node(typed.BuildLeafRequestNode());
    ASSERT_NE(node, nullptr);
    CString text;
    node->GenerateSql(text);
    EXPECT_EQ(text, "select * from T");
    CObArray none;
    EXPECT_EQ(typed.BuildRequestNode(none, 0), nullptr);  // a leaf of a typed statement only
    std::unique_ptr<CRqtSpecNode> empty(AtTypeInSqlToken().BuildLeafRequestNode());
    CString nothing;
    empty->GenerateSql(nothing);
    EXPECT_EQ(nothing, "");
}

// ---------------------------------------------------------------- defined functions

namespace {

constexpr const char* kSixDefinitions =
    "[Database Functions]\nsix=\npairs=\ntwice=\nnamed=\n"
    "[pairs]\nType=R\nReturns=number\nArguments=3\n1=number\nHelp1=h\n2=number\nHelp2=h\n3=number\nHelp3=h\n"
    "Definition=pairf ( ^1 [ , ^2 , ^3 ]* )\nHelp=h\n"
    "[six]\nType=R\nReturns=number\nArguments=4\n1=number\nHelp1=h\n2=number\nHelp2=h\n3=number\nHelp3=h\n"
    "4=number\nHelp4=h\nDefinition=sixf ( ^1 [ , ^2 , ^3 ]* [ , ^4 ] )\nHelp=h\n"
    "[twice]\nReturns=number\nArguments=1\n1=number\nHelp1=h\nDefinition=^1 + ^1\nHelp=h\n"
    "[named]\nReturns=string\nArguments=1\n1=string\nHelp1=h\nDefinition=twice_name ( ^1 , 'x' )\nHelp=h\n";

}  // namespace

TEST(DefinedFunctionSql, ExpandsOverTheCallsArguments) {
    functest::ProgramFolder folder;
    folder.Write("zelfuncs.ini", "[Built In Functions]\n");
    folder.Write("XYfuncs.ini", kSixDefinitions);
    functest::TestDatabase database("XY");
    SetFunctionTableDatabase(&database);
    sqltest::TestRun run;
    // One fixed argument, two repetitions of a group of two, the optional
    // one (a definition text converts in parentheses).
    EXPECT_EQ(ExpressionSql("six(1, 2, 3, 4, 5, 6)"), "(sixf(1,2,3,4,5,6))");
    EXPECT_EQ(ExpressionSql("six(1, 2, 3, 4, 5)"), "(sixf(1,2,3,4,5))");
    EXPECT_EQ(ExpressionSql("six(1, 2)"), "(sixf(1,2))");
    EXPECT_EQ(ExpressionSql("six(1)"), "(sixf(1))");
    // A repetition left incomplete is refused, never cut short.
    EXPECT_EQ(ExpressionSql("pairs(1, 2, 3, 4, 5)"), "(pairf(1,2,3,4,5))");
    EXPECT_EQ(ExpressionSql("pairs(1, 2, 3, 4)"), "");
    // Placeholders bind wherever they stand; arguments are whole nodes.
    EXPECT_EQ(ExpressionSql("twice([limit] + 1)"), "(T1.\"credit_limit\" + 1 + T1.\"credit_limit\" + 1)");
    EXPECT_EQ(ExpressionSql("named([company])"), "(twice_name(T1.\"company_name\",'x'))");
}

TEST(DefinedFunctionSql, UnboundFunctionsGiveNoNode) {
    functest::ProgramFolder folder;
    folder.Write("zelfuncs.ini", "[Built In Functions]\n");
    folder.Write("XYfuncs.ini", kSixDefinitions);
    functest::TestDatabase database("XY");
    SetFunctionTableDatabase(&database);
    Owned<AtExprUserFunctionToken> call(static_cast<AtExprUserFunctionToken*>(CreateExprToken(TokId::UserFunction)));
    CObArray operands;
    operands.Add(sqltest::Num("1"));
    EXPECT_EQ(call->BuildRequestNode(operands, 0), nullptr);
    EXPECT_EQ(operands.GetSize(), 0);
}

// ---------------------------------------------------------------- on the engines

namespace {

class FunctionsOnEngines : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override {
        SetFunctionTableDatabase(nullptr);
        FreeFunctionTables();
    }
    // The expression's value for one customer of the sample.
    EngineRows Value(const char* expression, int customer) {
        const std::string sql = ExpressionSql(expression);
        EXPECT_FALSE(sql.empty()) << expression;
        if (sql.empty()) return {};
        return engine.Rows("SELECT " + sql + " AS c1 FROM \"customers\" T1 WHERE T1.\"customer_id\" = " +
                           std::to_string(customer));
    }
    SampleEngine engine;
    sqltest::TestRun run;
};

}  // namespace

TEST_P(FunctionsOnEngines, ShippedDefinitionsRun) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    // The program folder of the tests holds the shipped definition files.
    FreeFunctionTables();
    functest::TestDatabase database(engine.IsPg() ? "PG" : "SL");
    SetFunctionTableDatabase(&database);

    // A built-in function the database file defines in its own terms.
    EXPECT_EQ(ExpressionSql("left([company], 3)"), "(substr(T1.\"company_name\",1,3))");
    EXPECT_EQ(Value("left([company], 3)", 1), (EngineRows{{"Har"}}));
    EXPECT_EQ(Value("trim(left([company], 7))", 4), (EngineRows{{"Cobalt"}}));
    // Common functions: a repeating group (customer 3 has no contact, but
    // notes; customer 7 neither), an optional one, a same-type pair.
    EXPECT_EQ(Value("coalesce([contact], 'none')", 3), (EngineRows{{"none"}}));
    EXPECT_EQ(Value("coalesce([contact], [notes], 'none')", 3), (EngineRows{{"Customer Northwind Tooling: standard terms."}}));
    EXPECT_EQ(Value("coalesce([contact], [notes], 'none')", 7), (EngineRows{{"none"}}));
    EXPECT_EQ(Value("ltrim('xxab', 'x')", 1), (EngineRows{{"ab"}}));
    EXPECT_EQ(Value("ltrim('  ab')", 1), (EngineRows{{"ab"}}));
    EXPECT_EQ(Value("nullif([region], 'PC')", 4), (EngineRows{{"NULL"}}));
    EXPECT_EQ(Value("replace([company], 'Freight', 'Air')", 4), (EngineRows{{"Cobalt Air"}}));
    EXPECT_EQ(Value("length(trim(rtrim('ab  ')))", 1), (EngineRows{{"2"}}));
    // A function of this database alone.
    const char* position = engine.IsPg() ? "strpos([company], 'Freight')" : "instr([company], 'Freight')";
    EXPECT_EQ(Value(position, 4), (EngineRows{{"8"}}));
}

INSTANTIATE_TEST_SUITE_P(Engines, FunctionsOnEngines, ::testing::Values("SQLite", "PostgreSQL"));
