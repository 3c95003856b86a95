// Aggregates of one select at several groupings: the extended SQL grouping
// pair keeps one grouping inside and computes the others over the inner
// result; the local grouping pair lets the program group distinct rows.
#include <gtest/gtest.h>

#include <functional>

#include "CCondExpr.h"
#include "CExprArithmetic.h"
#include "TransformerTestSupport.h"
#include "XformExtendedSqlGrp.h"
#include "XformZelGrp.h"

using namespace xtest;

namespace {

// These texts serve both as columns, through Col, and as grouping names, through List, so a select
// column and the grouping that refers to it are spelled alike.
const char* const kRegion = "T1.\"region_code\"";
const char* const kProduct = "T3.\"product_id\"";
const char* const kQuantity = "T3.\"quantity\"";

// Customers, their orders and the order lines, joined in the WHERE clause.
CRqtSpecSelect* OrderLines(std::initializer_list<CExpr*> columns) {
    // Select gets no table here, so the from list is filled below, one reference per table.
    CRqtSpecSelect* p = Select(nullptr, columns);
    CRqtSpecJoin* pFrom = p->GetFromList();
    // The condition travels with its table reference. In the expected texts the conditions come
    // out in the WHERE clause, joined by AND in the order the tables were added.
    auto add = [&](CRqtSpecNode* pTable, CExpr* pCondition) {
        auto* pReference = new CRqtSpecTableReference;
        pReference->SetJoin(CRqtSpecTableReference::PLAIN, pTable, pCondition, nullptr);
        pFrom->AddChild(pReference);
    };
    add(Table("\"customers\"", "T1"),
        MakeComparison(63, Col("T1.\"customer_id\""), Col("T2.\"customer_id\"")));
    // This condition already names T3, which is added one step later. That works because the
    // conditions are written after the whole list of tables.
    add(Table("\"orders\"", "T2"), MakeComparison(63, Col("T2.\"order_id\""), Col("T3.\"order_id\"")));
    // The last table carries no condition, since two conditions are enough to join three tables.
    add(Table("\"order_lines\"", "T3"), nullptr);
    return p;
}

// This is a string literal, so it joins onto the literal before it; the leading space keeps the
// two apart. It states the same join as OrderLines under the aliases c, o and l, so a change to
// one needs the same change in the other.
#define ORDER_LINES_JOIN                                                                               \
    " FROM customers c, orders o, order_lines l WHERE c.customer_id = o.customer_id AND o.order_id = " \
    "l.order_id"

// One select with the text expected after the transformation. The text test and the engine test
// walk the same list.
struct LevelCase {
    const char* lpszName;
    // A builder rather than a finished tree, because a transformation changes the tree it is given
    // and a case is run more than once.
    std::function<CRqtSpecSelect*()> build;
    const char* lpszSql;
    // Plain SQL that must return the same rows, or null when the case is compared by its text
    // alone.
    const char* lpszPlain;
};

const std::vector<LevelCase>& ExtendedCases() {
    static const std::vector<LevelCase> cases = {
        {"region totals against product totals: the product totals are computed over the inner result",
         [] {
             // The region total stays inside as c3. The product total moves out and needs the raw
             // quantity, which the inner select therefore exports as c5; c4 is already the name of
             // the outer total. The outer select then computes XSUM(c5 for c2).
             return OrderLines({Col(kRegion), Col(kProduct), Sum(Col(kQuantity), List({kRegion})),
                                Sum(Col(kQuantity), List({kProduct}))});
         },
         "SELECT c1 AS c1,\n       c2 AS c2,\n       c3 AS c3,\n       XSUM(c5 for c2) AS c4\nFROM \n(SELECT "
         "T1.\"region_code\" AS c1,\n       T3.\"product_id\" AS c2,\n       XSUM(T3.\"quantity\" for "
         "T1.\"region_code\") AS c3,\n       T3.\"quantity\" AS c5\nFROM \"customers\" T1,\n     \"orders\" "
         "T2,\n     \"order_lines\" T3\nWHERE (T1.\"customer_id\" = T2.\"customer_id\") AND (T2.\"order_id\" "
         "= T3.\"order_id\")\n) D1\n",
         "SELECT c.region_code, l.product_id, SUM(l.quantity) OVER (PARTITION BY c.region_code),"
         " SUM(l.quantity) OVER (PARTITION BY l.product_id)" ORDER_LINES_JOIN},
        {"a grouping of running totals only: the other grouping stays inside",
         [] {
             // The region grouping is used by the running sum alone, so the product total is the
             // one kept inside, as c3. The running sum needs two values that are not selected, and
             // the inner select adds them: the quantity as c4 and the region as c5.
             return OrderLines({Col(kProduct),
                                RunningSum(Col(kQuantity), Ordering({kProduct}), List({kRegion})),
                                Sum(Col(kQuantity), List({kProduct}))});
         },
         "SELECT c1 AS c1,\n       RSUM(c4 for c5)<CExprROrderedBy> [c1 asc] AS c2,\n       c3 AS c3\nFROM "
         "\n(SELECT T3.\"product_id\" AS c1,\n       XSUM(T3.\"quantity\" for T3.\"product_id\") AS c3,\n    "
         "   T3.\"quantity\" AS c4,\n       T1.\"region_code\" AS c5\nFROM \"customers\" T1,\n     "
         "\"orders\" T2,\n     \"order_lines\" T3\nWHERE (T1.\"customer_id\" = T2.\"customer_id\") AND "
         "(T2.\"order_id\" = T3.\"order_id\")\n) D1\n",
         nullptr},
        {"totals that extend one grouping stay in one select",
         [] {
             // The second grouping, region and product, contains the first, region, so no derived
             // table appears and both totals read T3 directly.
             return OrderLines({Col(kRegion), Sum(Col(kQuantity), List({kRegion})),
                                Sum(Col(kQuantity), List({kRegion, kProduct}))});
         },
         "SELECT T1.\"region_code\" AS c1,\n       XSUM(T3.\"quantity\" for T1.\"region_code\") AS c2,\n     "
         "  XSUM(T3.\"quantity\" for T1.\"region_code\",T3.\"product_id\") AS c3\nFROM \"customers\" T1,\n   "
         "  \"orders\" T2,\n     \"order_lines\" T3\nWHERE (T1.\"customer_id\" = T2.\"customer_id\") AND "
         "(T2.\"order_id\" = T3.\"order_id\")\n",
         nullptr},
        {"a column mixing both groupings: the kept grouping's total becomes an inner column of its own",
         [] {
             // The subtraction itself is computed outside, where its two sides meet: c3 is the
             // finished region total and XSUM(c4 for c5) the product total. The product is not a
             // selected column, so it is exported as c5 just for this grouping.
             auto* pMinus = new CExprSubtraction;
             pMinus->Init(Sum(Col(kQuantity), List({kRegion})), Sum(Col(kQuantity), List({kProduct})));
             return OrderLines({Col(kRegion), pMinus});
         },
         "SELECT c1 AS c1,\n       c3 - XSUM(c4 for c5) AS c2\nFROM \n(SELECT T1.\"region_code\" AS c1,\n    "
         "   XSUM(T3.\"quantity\" for T1.\"region_code\") AS c3,\n       T3.\"quantity\" AS c4,\n       "
         "T3.\"product_id\" AS c5\nFROM \"customers\" T1,\n     \"orders\" T2,\n     \"order_lines\" "
         "T3\nWHERE (T1.\"customer_id\" = T2.\"customer_id\") AND (T2.\"order_id\" = T3.\"order_id\")\n) "
         "D1\n",
         "SELECT c.region_code, SUM(l.quantity) OVER (PARTITION BY c.region_code) -"
         " SUM(l.quantity) OVER (PARTITION BY l.product_id)" ORDER_LINES_JOIN},
    };
    return cases;
}

std::string Extended(const LevelCase& c) {
    // The text is read from the handle, so it shows whatever select stands under it once the
    // controller has run.
    CRqtHandle root;
    root.AddChild(c.build());
    RunControllers(root, {new CRqtXCtlrExtendedSqlGrp});
    return Text(root);
}

TEST(ExtendedSqlGrouping, CasesGiveTheirTexts) {
    for (const LevelCase& c : ExtendedCases()) {
        // The run is opened before the tree is built and lasts until its text has been compared.
        sqltest::TestRun run;
        EXPECT_EQ(Extended(c), c.lpszSql) << c.lpszName;
    }
}

class ExtendedGroupingOnEngines : public ::testing::TestWithParam<const char*> {
protected:
    SampleEngine engine;
};

TEST_P(ExtendedGroupingOnEngines, SeparatedLevelsReturnThePlainQuerysRows) {
    ATTACH_ENGINE_OR_RETURN(engine, GetParam());
    for (const LevelCase& c : ExtendedCases()) {
        // The running total and the single select case have no plain query, which leaves the first
        // and the last case to be run.
        if (c.lpszPlain == nullptr) continue;
        sqltest::TestRun run;
        SCOPED_TRACE(c.lpszName);
        ExpectSameRows(engine, Extended(c), c.lpszPlain);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ExtendedGroupingOnEngines, ::testing::Values("SQLite", "PostgreSQL"));

// ---- local grouping ----

// Stands for a query column named by a local grouping.
struct QueryColumnMark : CObject {};

// A template over three columns, each standing for a query column of its own.
class LocalGrouping : public ::testing::Test {
protected:
    // The items and the grouping columns are parallel lists: the mark at position i stands for the
    // item at position i, so region_code is 0, city is 1 and staff_id is 2.
    LocalGrouping() {
        CObList items;
        for (const char* lpszColumn : {"T1.\"region_code\"", "T1.\"city\"", "T1.\"staff_id\""})
            items.AddTail(Col(lpszColumn));
        m_template.SetItems(items);
        // The template holds the addresses of fixture members, so tests can compare the pointers
        // found in a node with these marks.
        for (QueryColumnMark& column : m_queryColumns) m_template.GetGroupingColumns().push_back(&column);
        m_template.GetFilterColumns().push_back(&m_filterColumn);
    }

    std::string Transformed(CRqtSpecSelect* pSelect, const CRqtSpecZelGroupBy* pTemplate) {
        CRqtHandle root;
        root.AddChild(pSelect);
        RunControllers(root, {new CRqtXCtlrZelGrp(pTemplate)});
        // The node is looked up on the select that was passed in, while root is still alive.
        CRqtSpecZelGroupBy* pNode = pSelect->GetLocalGroupBy();
        m_bNode = pNode != nullptr;
        // Cleared because a test may call this several times. The filters and the item count are
        // written only when a node exists, so read them only if m_bNode is true.
        m_nodeColumns.clear();
        if (pNode != nullptr) {
            // The lists are copied out before root goes away. Their pointers lead to the fixture's
            // marks and not into the tree, so they stay valid afterwards.
            m_nodeColumns = pNode->GetGroupingColumns();
            m_nodeFilters = pNode->GetFilterColumns();
            m_nNodeItems = pNode->GetOperandCount();
        }
        return Text(root);
    }

    // Declared first, so the run starts before the template and its expressions are made and ends
    // after the other members are destroyed.
    sqltest::TestRun run;
    CRqtSpecZelGroupBy m_template;
    QueryColumnMark m_queryColumns[3];
    QueryColumnMark m_filterColumn;
    BOOL m_bNode = FALSE;  // the select got a local grouping node
    std::vector<CObject*> m_nodeColumns;
    std::vector<CObject*> m_nodeFilters;
    int m_nNodeItems = 0;
};

CRqtSpecSelect* Customers(std::initializer_list<CExpr*> columns) {
    return Select(Table("\"customers\"", "T1"), columns);
}

TEST_F(LocalGrouping, ASelectOfTwoTemplateColumnsGetsANodeOfThoseTwoInTemplateOrder) {
    // The select keeps its own column order, staff_id before region_code, and gains a DISTINCT,
    // while the node follows the template: marks 0 and 2, with city left out.
    EXPECT_EQ(
        Transformed(Customers({Col("T1.\"staff_id\""), Col("T1.\"region_code\"")}), &m_template),
        "SELECT DISTINCT T1.\"staff_id\" AS c1,\n       T1.\"region_code\" AS c2\nFROM \"customers\" T1\n");
    // An ASSERT, because the fields compared below are filled only when there is a node.
    ASSERT_TRUE(m_bNode);
    EXPECT_EQ(m_nodeColumns, (std::vector<CObject*>{&m_queryColumns[0], &m_queryColumns[2]}));
    EXPECT_EQ(m_nodeFilters, std::vector<CObject*>{&m_filterColumn});
    EXPECT_EQ(m_nNodeItems, 2);
}

TEST_F(LocalGrouping, SelectsThatCannotBeComputedFromTheTemplateAreLeftAlone) {
    CRqtSpecZelGroupBy empty;
    const std::vector<std::function<CRqtSpecSelect*()>> selects = {
        [] {
            // One column that the template lacks, here company_name, is enough to rule the select
            // out, although city is in it.
            return Customers({Col("T1.\"city\""), Col("T1.\"company_name\"")});
        },
        [] {
            // The total reads credit_limit, which is not among the template's columns, even though
            // its grouping, city, is.
            return Customers({Col("T1.\"city\""), Sum(Col("T1.\"credit_limit\""), List({"T1.\"city\""}))});
        },
    };
    for (const auto& build : selects) {
        // The text is ignored here; only the absence of a node matters.
        Transformed(build(), &m_template);
        EXPECT_FALSE(m_bNode);
    }
    // No template, or an empty one.
    for (const CRqtSpecZelGroupBy* pTemplate :
         {static_cast<const CRqtSpecZelGroupBy*>(nullptr), static_cast<const CRqtSpecZelGroupBy*>(&empty)}) {
        // The city alone is a template column, so it is the null or empty template that keeps the
        // node away here.
        Transformed(Customers({Col("T1.\"city\"")}), pTemplate);
        EXPECT_FALSE(m_bNode);
    }
    // A select with a grouping list, even one that writes nothing.
    CRqtSpecSelect* pGrouped = Customers({Col("T1.\"city\"")});
    auto* pGroupBy = new CRqtSpecGroupBy;
    pGrouped->SetSlot(CRqtSpecSelect::GROUP_BY, pGroupBy);
    CObList items;
    items.AddTail(Col("T1.\"city\""));
    // The grouping list repeats the template column that the select reads, so its presence is what
    // rules the select out.
    pGroupBy->SetItems(items);
    Transformed(pGrouped, &m_template);
    EXPECT_FALSE(m_bNode);
}

}  // namespace
