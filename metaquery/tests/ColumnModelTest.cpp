// Meta-query columns: ids from the session, handles, the two factories,
// binding of placeholders, expansion of calculations and what the
// column-information visitor records.
#include "ColumnKinds.h"
#include "ColumnVisitors.h"
#include "MetaQueryTestSupport.h"

using namespace mqtest;

namespace {

std::vector<LONG> IdsOf(const ColumnList& columns) {
    std::vector<LONG> ids;
    for (const Column& c : columns) ids.push_back(c.GetId());
    return ids;
}

std::vector<LONG> ReferencedIds(const Column& column) {
    ColumnList refs;
    // The references are gathered in the order they stand in the expression, which the expansion
    // tests below rely on when they compare whole id lists.
    CollectColumnReferences(column.GetExpression(), refs);
    return IdsOf(refs);
}

class ColumnModel : public MetaQueryTest {};

}  // namespace

TEST_F(ColumnModel, IdsCountFromZeroInASessionAndReferenceColumnsDrawToo) {
    const Column first = DataCol("Amount");
    const Column unset;
    const Column seven(7);
    const Column next = DataCol("Region");
    EXPECT_EQ(first.GetId(), 0);
    EXPECT_EQ(unset.GetId(), -1);
    EXPECT_EQ(seven.GetId(), 7);
    // Amount took 0. The two columns in between show -1 and 7 but used up 1 and 2 of the session's
    // count, so Region gets 3.
    EXPECT_EQ(next.GetId(), 3);
    {
        // A session of its own starts again; the outer one goes on after it.
        MetaQuerySessionScope inner;
        EXPECT_EQ(DataCol("x").GetId(), 0);
    }
    // The inner session drew its 0 from its own count, so the outer one continues from 3 to 4.
    EXPECT_EQ(DataCol("y").GetId(), 4);
}

TEST_F(ColumnModel, HandlesCompareByIdAndSortById) {
    // Equality looks at the id alone: different names under id 5 still compare equal.
    EXPECT_EQ(Column(5, "a"), Column(5, "b"));
    EXPECT_NE(Column(5), Column(6));
    ColumnList columns{Column(9), Column(2), Column(5)};
    std::sort(columns.begin(), columns.end());
    EXPECT_EQ(IdsOf(columns), (std::vector<LONG>{2, 5, 9}));
    Column a = DataCol("a");
    Column& same = a;
    a = same;  // assigning a handle to itself keeps its body
    EXPECT_EQ(a.GetName(), "a");
}

TEST_F(ColumnModel, TheColumnFactoryPicksTheKindAndNamesTheExpression) {
    // A column can be made without an expression; the name then comes from the second argument and
    // the data type is 0.
    const ColumnInfoVisitor sql(Column(nullptr, "Amount", FALSE));
    EXPECT_EQ(sql.GetName(), "Amount");
    EXPECT_EQ(sql.GetDataType(), 0);
    EXPECT_TRUE(sql.IsDirectColumn());

    const Column data(ItemExpr("item"), "Shown", FALSE);
    EXPECT_EQ(data.GetExpression()->GetName(), "Shown");
    EXPECT_FALSE(ColumnInfoVisitor(data).IsCalculation());
    EXPECT_TRUE(ColumnInfoVisitor(Column(ItemExpr("f"), "", TRUE)).IsCalculation());

    const Column region("Region", "Pick a region", 3, TRUE, TRUE, FALSE);
    const Column usesPlaceHolder(Calc("Upper", {ColTok(region)}), "", FALSE);
    // The factory was passed FALSE for a calculation, yet the reference to a placeholder makes the
    // column one.
    EXPECT_TRUE(ColumnInfoVisitor(usesPlaceHolder).IsCalculation());
    // A reference to a calculated placeholder does not make one.
    const Column overCalculation(Calc("Again", {ColTok(usesPlaceHolder)}), "", FALSE);
    EXPECT_FALSE(ColumnInfoVisitor(overCalculation).IsCalculation());
}

TEST_F(ColumnModel, SinglePlaceHoldersBindOneColumnOfTheirType) {
    const Column number("N", "", 2, TRUE, TRUE, FALSE);
    const Column text = DataCol("Name", kText);
    const Column amount = DataCol("Amount", kNumber);
    // The placeholder was made for type 2, which admits the kNumber column and turns the kText one
    // away. Bind applies the same test as CanBind, so a refused column is not bound.
    EXPECT_FALSE(number.CanBind(text));
    EXPECT_FALSE(number.Bind(text));
    EXPECT_TRUE(number.CanBind(amount));
    EXPECT_TRUE(number.Bind(amount));
    EXPECT_EQ(amount.GetLinkedColumn(), number);
    // A single placeholder is full once Amount is bound and refuses another column until Amount is
    // unbound.
    EXPECT_FALSE(number.CanBind(DataCol("Other")));
    EXPECT_FALSE(number.Bind(DataCol("Other")));
    // Unbinding a column that is not the bound one answers FALSE and leaves Amount in place.
    EXPECT_FALSE(number.Unbind(text));
    EXPECT_TRUE(number.Unbind(amount));
    EXPECT_FALSE(number.IsBound());
    // Unbinding leaves the column's link to the placeholder.
    EXPECT_EQ(amount.GetLinkedColumn(), number);
    // Binding through the handle of another kind changes nothing.
    EXPECT_FALSE(amount.Bind(text));
}

TEST_F(ColumnModel, MultiplePlaceHoldersTakeTheSameColumnTwice) {
    const Column many("", "Pick measures", 0, FALSE, FALSE, TRUE);
    // With an empty name, the prompt text serves as the name.
    EXPECT_EQ(many.GetName(), "Pick measures");
    const Column amount = DataCol("Amount");
    EXPECT_FALSE(many.Unbind(amount));
    EXPECT_TRUE(many.Bind(amount));
    // Binding the same column again is accepted and adds a second entry, so the list holds two. A
    // single Unbind takes one of them away and leaves one.
    EXPECT_TRUE(many.Bind(amount));
    ColumnList bound;
    many.GetBoundColumns(bound);
    EXPECT_EQ(bound.size(), 2u);
    EXPECT_TRUE(many.Unbind(amount));
    bound.clear();
    many.GetBoundColumns(bound);
    EXPECT_EQ(bound.size(), 1u);
    const ColumnInfoVisitor info(many);
    EXPECT_TRUE(info.IsPlaceHolder());
    EXPECT_FALSE(info.IsSingleValued());
    EXPECT_FALSE(info.IsDirectColumn());
    EXPECT_TRUE(info.IsPlaceHolderOption());
}

TEST_F(ColumnModel, ACalculationExpandsOncePerNewCombinationOfBoundColumns) {
    const Column single("P1", "", 0, TRUE, TRUE, FALSE);
    const Column many("P2", "", 0, TRUE, FALSE, FALSE);
    const Column a = DataCol("A"), b = DataCol("B"), c = DataCol("C"), d = DataCol("D");
    single.Bind(a);
    many.Bind(b);
    many.Bind(c);
    const Column calc(Calc("P1 plus P2", {ColTok(single), Tok(TokId::Plus), ColTok(many)}), "", FALSE);
    auto* pCalc = dynamic_cast<CalcPlaceHolder*>(calc.GetBody());
    // Stops the test here if the factory made another kind of body, before the pointer is used.
    ASSERT_NE(pCalc, nullptr);
    EXPECT_TRUE(pCalc->Expand());
    // P1 holds A while P2 holds B and C, so the combinations are A with B and A with C, in binding
    // order.
    ASSERT_EQ(pCalc->GetExpansions().size(), 2u);
    EXPECT_EQ(ReferencedIds(pCalc->GetExpansions()[0]), (std::vector<LONG>{a.GetId(), b.GetId()}));
    EXPECT_EQ(ReferencedIds(pCalc->GetExpansions()[1]), (std::vector<LONG>{a.GetId(), c.GetId()}));
    // The placeholder names inside the calculation's name are replaced by those of the bound
    // columns: P1 plus P2 becomes A plus B.
    EXPECT_EQ(pCalc->GetExpansions()[0].GetName(), "A plus B");
    EXPECT_EQ(pCalc->GetExpansions()[0].GetLinkedColumn(), calc);
    // The answer tells whether something new was made; with the same bindings nothing is, and the
    // two expansions stay as they are.
    EXPECT_FALSE(pCalc->Expand());
    many.Bind(d);
    EXPECT_TRUE(pCalc->Expand());
    ASSERT_EQ(pCalc->GetExpansions().size(), 3u);
    // Binding D adds just the pair of A and D at the end, so the earlier expansions keep their
    // places.
    EXPECT_EQ(ReferencedIds(pCalc->GetExpansions()[2]), (std::vector<LONG>{a.GetId(), d.GetId()}));
    ColumnList bound;
    calc.GetBoundColumns(bound);
    // For a calculation the bound columns match its three expansions in number, not the four
    // columns bound to its placeholders.
    EXPECT_EQ(bound.size(), 3u);
}

TEST_F(ColumnModel, ExpansionsPairBoundColumnsOnlyAsFarAsTheShorterList) {
    const Column two("P", "", 0, TRUE, FALSE, FALSE);
    const Column three("Q", "", 0, TRUE, FALSE, FALSE);
    // The handles passed here are temporaries, so the placeholders themselves must keep the bound
    // columns alive for the expansion.
    for (const char* name : {"B1", "B2"}) two.Bind(DataCol(name));
    for (const char* name : {"C1", "C2", "C3"}) three.Bind(DataCol(name));
    const Column calc(Calc("P by Q", {ColTok(two), Tok(TokId::Multiply), ColTok(three)}), "", FALSE);
    auto* pCalc = static_cast<CalcPlaceHolder*>(calc.GetBody());
    EXPECT_TRUE(pCalc->Expand());
    // Two placeholders that both hold several columns are walked side by side and not crossed: B1
    // with C1, then B2 with C2. C3 has no partner and is left out; crossing them would give six
    // expansions.
    ASSERT_EQ(pCalc->GetExpansions().size(), 2u);
    EXPECT_EQ(pCalc->GetExpansions()[1].GetName(), "B2 by C2");
}

TEST_F(ColumnModel, ExpansionNamesTakeTheBoundColumnsNames) {
    const Column sales("Sales", "", 0, TRUE, TRUE, FALSE);
    sales.Bind(DataCol("Revenue"));
    const Column total(Calc("Total Sales", {Tok(TokId::Sum), Tok(TokId::LeftParen), ColTok(sales), Tok(TokId::RightParen)}),
                       "", FALSE);
    const Column other(Calc("Margin", {ColTok(sales)}), "", FALSE);
    static_cast<CalcPlaceHolder*>(total.GetBody())->Expand();
    static_cast<CalcPlaceHolder*>(other.GetBody())->Expand();
    // Total Sales contains the placeholder's name Sales, which turns into Revenue.
    EXPECT_EQ(static_cast<CalcPlaceHolder*>(total.GetBody())->GetExpansions()[0].GetName(), "Total Revenue");
    // Margin does not contain it, so this expansion keeps the calculation's name.
    EXPECT_EQ(static_cast<CalcPlaceHolder*>(other.GetBody())->GetExpansions()[0].GetName(), "Margin");
}

TEST_F(ColumnModel, CalculationsThatWaitForBindingsDoNotExpand) {
    const Column open("P", "", 0, TRUE, TRUE, FALSE);
    const Column calc(Calc("Waits", {ColTok(open)}), "", FALSE);
    // A calculation counts as bound when the placeholders it refers to are bound, and this one is
    // still open.
    EXPECT_FALSE(calc.IsBound());
    EXPECT_FALSE(static_cast<CalcPlaceHolder*>(calc.GetBody())->Expand());
    const Column empty(new AtExpr(AtExpr::KindCalculation), "Empty", TRUE);
    // Without references there is nothing to wait for, so the empty calculation counts as bound,
    // but there is also nothing to combine and Expand makes nothing.
    EXPECT_TRUE(empty.IsBound());
    EXPECT_FALSE(static_cast<CalcPlaceHolder*>(empty.GetBody())->Expand());
}

TEST_F(ColumnModel, TheLastReferenceOfACalculationDecidesDirectAndSingle) {
    const Column calc(Calc("Mixed", {ColTok(DataCol("A")), Tok(TokId::Plus), ColTok(Column(12, "ref"))}), "", TRUE);
    const ColumnInfoVisitor info(calc);
    EXPECT_TRUE(info.IsCalculation());
    // The expression starts with the data column A and ends with the reference column 12; it is
    // the latter that makes the calculation not direct and yet single-valued.
    EXPECT_FALSE(info.IsDirectColumn());
    EXPECT_TRUE(info.IsSingleValued());
}

TEST_F(ColumnModel, BackLinksDoNotKeepTheirColumnsAlive) {
    const Column amount = DataCol("Amount");
    {
        const Column holder("P", "", 0, TRUE, TRUE, FALSE);
        // Binding links both ways. If the link from the column back to the placeholder owned its
        // target, the two would keep each other alive after the last handle was gone.
        holder.Bind(amount);
        EXPECT_EQ(amount.GetLinkedColumn(), holder);
    }
    // The placeholder went with its last handle although the column links
    // to it; the link answers the null column now.
    EXPECT_TRUE(amount.GetLinkedColumn().IsNull());
}
