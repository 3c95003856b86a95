// The SQL node base and the structural nodes: constants, equivalence, tree
// size, copies, the stored form and its build gates, the conditional forms,
// lists, group specifications, deferred and failed nodes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ArchiveMode.h"
#include "CollArrays.h"
#include "CollLists.h"
#include "SqlGenerationErrors.h"
#include "SqlTestSupport.h"
#include "ZelAppContext.h"
#include "ZelArchiveTestSupport.h"

using namespace sqltest;

namespace {

TEST(ExprNodeBaseTest, ConstantsAndAggregateFlag) {
    CExprParenthesis empty;
    empty.SetOperandCount(0);
    CExprOpaque leaf;
    EXPECT_FALSE(leaf.IsConstant());  // no operands: never constant
    leaf.SetAggregateFlag(TRUE);
    EXPECT_FALSE(leaf.ContainsAggregate());  // the flag needs an operand
    // Kind 64 is written as >, 63 as =, 66 as < and 68 as <>, as the expected texts in these tests
    // show. With number operands on both sides, 1 > 2 counts as constant.
    std::unique_ptr<CExpr> sum(MakeComparison(64, Num("1"), Num("2")));
    EXPECT_TRUE(sum->IsConstant());
    EXPECT_FALSE(sum->ContainsAggregate());
    // The same call on the leaf above changed nothing that ContainsAggregate reports; here the
    // node has operands, so the flag takes effect.
    sum->SetAggregateFlag(TRUE);
    EXPECT_TRUE(sum->ContainsAggregate());
    // One column operand is enough to make the whole comparison non-constant.
    std::unique_ptr<CExpr> mixed(MakeComparison(64, Col("a"), Num("2")));
    EXPECT_FALSE(mixed->IsConstant());
}

TEST(ExprNodeBaseTest, EquivalenceLooksThroughOneParenthesis) {
    std::unique_ptr<CExpr> a(Col("a")), pa(Paren(Col("a"))), ppa(Paren(Paren(Col("a")))), b(Col("b"));
    // Both argument orders are tried, because the parenthesis may stand on either side.
    EXPECT_TRUE(IsEquivalentExpr(a.get(), pa.get()));
    EXPECT_TRUE(IsEquivalentExpr(pa.get(), a.get()));
    // ((a)) against a: ( a ) is compared with a through the parenthesis rule.
    EXPECT_TRUE(IsEquivalentExpr(ppa.get(), a.get()));
    EXPECT_FALSE(IsEquivalentExpr(a.get(), b.get()));
    // Null is equivalent to null but not to a node, so two absent operands compare as equal.
    EXPECT_TRUE(IsEquivalentExpr(nullptr, nullptr));
    EXPECT_FALSE(IsEquivalentExpr(a.get(), nullptr));
    // c1 and c3 have the same operands and differ only in kind (= against <>), which shows that
    // the kind takes part in the comparison.
    std::unique_ptr<CExpr> c1(MakeComparison(63, Col("a"), Col("b"))), c2(MakeComparison(63, Col("a"), Col("b"))),
        c3(MakeComparison(68, Col("a"), Col("b")));
    EXPECT_TRUE(IsEquivalentExpr(c1.get(), c2.get()));
    EXPECT_FALSE(IsEquivalentExpr(c1.get(), c3.get()));
}

TEST(ExprNodeBaseTest, TreeSizeCountsOperandPairs) {
    std::unique_ptr<CExpr> one(MakeComparison(63, Col("a"), Col("b")));
    EXPECT_EQ(TreeSize(one.get()), 1);
    // Each comparison counts 1 and the AND that pairs them adds 1, so the size is 1 + 1 + 1 = 3.
    // The column leaves add nothing.
    std::unique_ptr<CExpr> two(MakeAnd(MakeComparison(63, Col("a"), Col("b")), MakeComparison(63, Col("c"), Col("d"))));
    EXPECT_EQ(TreeSize(two.get()), 3);
    EXPECT_EQ(TreeSize(nullptr), 0);
}

TEST(ExprNodeBaseTest, CopiesAreIndependentTrees) {
    std::unique_ptr<CExpr> tree(MakeComparison(63, Col("T1.\"A\""), Paren(Num("5"))));
    std::unique_ptr<CExpr> deep(tree->DeepCopy());
    std::unique_ptr<CExpr> cloned(tree->Clone());
    for (CExpr* pCopy : {deep.get(), cloned.get()}) {
        EXPECT_EQ(Text(*pCopy), "T1.\"A\" = (5)");
        // The operands must be new nodes too: the copy and the original sit in separate
        // unique_ptrs, and a shared operand would be reached from both when they are destroyed.
        EXPECT_NE(pCopy->GetOperand(0), tree->GetOperand(0));
        EXPECT_TRUE(IsEquivalentExpr(pCopy, tree.get()));
    }
    // A bare copy keeps the kind and the number of operand slots but leaves the slots null, so
    // code that walks it must expect null operands until they are filled.
    std::unique_ptr<CExpr> bare(tree->BareCopy());
    EXPECT_EQ(bare->GetOperandCount(), 2);
    EXPECT_EQ(bare->GetOperand(0), nullptr);
    EXPECT_EQ(bare->GetKind(), 63);

    // The copy comes back through the reference parameter and the return value tells success, so
    // the test stops here on failure before it uses the pointer.
    CExpr* pRewritten = nullptr;
    ASSERT_TRUE(tree->BuildRewrittenCopy(pRewritten));
    std::unique_ptr<CExpr> rewritten(pRewritten);
    EXPECT_TRUE(IsEquivalentExpr(rewritten.get(), tree.get()));
    // A failed conversion inside cannot be copied back to SQL, but copies
    // of it stay marked.
    std::unique_ptr<CExpr> withFailure(MakeAnd(Col("x"), new CExprFailedConversion));
    std::unique_ptr<CExpr> failureCopy(withFailure->DeepCopy());
    // The failed node is the second operand and not the root, so the check has to search the tree
    // below the node it is given.
    EXPECT_TRUE(IsFailedConversion(failureCopy.get()));
    EXPECT_FALSE(IsFailedConversion(tree.get()));
    EXPECT_THROW(Text(*failureCopy), CSqlGenerationError);
}

TEST(ExprNodeBaseTest, ReplaceEquivalentSwapsMatchingSubtrees) {
    std::unique_ptr<CExpr> tree(MakeAnd(MakeComparison(63, Col("a"), Num("1")), MakeComparison(63, Col("b"), Col("a"))));
    std::unique_ptr<CExpr> target(Col("a")), replacement(Col("z"));
    // The root itself does not match the target, so the same root pointer comes back and the tree
    // is changed in place. Both places that hold a are replaced: (a = 1) and (b = a) becomes (z =
    // 1) and (b = z).
    EXPECT_EQ(ReplaceEquivalent(tree.get(), target.get(), replacement.get()), tree.get());
    EXPECT_EQ(Text(*tree), "(z = 1) and (b = z)");
    // When the root matches, the result is another node that the caller must own. The target and
    // the replacement stay with their own unique_ptrs, so the result has to be a copy of the
    // replacement.
    std::unique_ptr<CExpr> whole(ReplaceEquivalent(target.get(), target.get(), replacement.get()));
    EXPECT_EQ(Text(*whole), "z");
}

TEST(ExprNodeBaseTest, SourceColumnsStayWithTheirQueryInCopies) {
    // The column lives on the stack and is declared before the nodes, so it outlives them. Nodes
    // only point to it and must not delete it.
    FakeQueryColumn column(7);
    std::unique_ptr<CExpr> node(MakeComparison(63, Col("a"), Num("1")));
    node->SetSourceColumn(&column);
    // A deep copy duplicates the operands but keeps the address of the source column; a copy meant
    // for another place needs ClearSourceColumn.
    std::unique_ptr<CExpr> copy(node->DeepCopy());
    EXPECT_EQ(copy->GetSourceColumn(), &column);
    ClearSourceColumn(copy.get());
    EXPECT_EQ(copy->GetSourceColumn(), nullptr);
}

// The bytes of a node stored as a current file holds it, with the source
// column and aggregate flag cut away as older builds wrote them.
zeltest::Bytes OlderBytes(const CExpr& node, bool bKeepAggregateFlag) {
    zeltest::Bytes bytes = zeltest::StoreObject(&node);
    // The last four bytes of an empty list node are the null source column
    // tag and the aggregate flag.
    const size_t nEnd = bytes.size();
    // Keeping the flag removes only the two tag bytes before it, so the flag moves up to the end:
    // of 40 bytes, numbers 36 and 37 go and 38 remain. Otherwise all four go and 36 remain. The
    // offsets hold only for a node without a source column and with nothing stored after the flag.
    if (bKeepAggregateFlag)
        bytes.erase(bytes.begin() + static_cast<long>(nEnd - 4), bytes.begin() + static_cast<long>(nEnd - 2));
    else
        bytes.resize(nEnd - 4);
    return bytes;
}

TEST(ExprNodeBaseTest, OlderFilesLackSourceColumnAndAggregateFlag) {
    std::unique_ptr<CExprColList> node(new CExprColList);
    // The flag is set to TRUE so that a value read from the file can be told from the FALSE of a
    // file that lacks it.
    node->SetAggregateFlag(TRUE);
    {
        zeltest::TestReport report(15163);
        // The loader takes the build number from the report being read, so this object must be
        // alive during the load. The enclosing block ends it before the next case sets another
        // build.
        zeltest::ReportBeingRead loading(&report);
        std::unique_ptr<CExpr> read(zeltest::LoadObject<CExpr>(OlderBytes(*node, true)));
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->GetAggregateFlag());
        EXPECT_EQ(read->GetSourceColumn(), nullptr);
    }
    {
        zeltest::TestReport report(15160);
        zeltest::ReportBeingRead loading(&report);
        std::unique_ptr<CExpr> read(zeltest::LoadObject<CExpr>(OlderBytes(*node, false)));
        ASSERT_NE(read, nullptr);
        // The stored node had the flag set, but these bytes do not hold it, so the loaded node
        // falls back to FALSE.
        EXPECT_FALSE(read->GetAggregateFlag());
        EXPECT_EQ(read->GetKind(), 'S');
    }
    // Current files keep both.
    std::unique_ptr<CExpr> current(zeltest::LoadObject<CExpr>(zeltest::StoreObject(node.get())));
    EXPECT_TRUE(current->GetAggregateFlag());
}

TEST(ExprNodeBaseTest, AnOperandCountThatDisagreesWithTheChildrenIsRefused) {
    std::unique_ptr<CExpr> node(MakeComparison(63, Col("a"), Col("b")));
    zeltest::Bytes bytes = zeltest::StoreObject(node.get());
    // Find the kind word 63 followed by the operand count 2 and damage the count.
    for (size_t i = 0; i + 3 < bytes.size(); ++i)
        if (bytes[i] == 63 && bytes[i + 1] == 0 && bytes[i + 2] == 2 && bytes[i + 3] == 0) {
            bytes[i + 2] = 9;
            break;
        }
    // The unique_ptr frees the node in case the load returns one instead of throwing.
    EXPECT_THROW(std::unique_ptr<CExpr>(zeltest::LoadObject<CExpr>(bytes)), CArchiveException);
}

TEST(ExprNodeBaseTest, ConditionalFormsWriteCase) {
    // The array alternates condition and result, so its entries must come in pairs, in the order
    // in which the WHEN branches are to be written.
    CObArray pairs;
    pairs.Add(MakeComparison(64, Col("a"), Num("0")));
    pairs.Add(Num("1"));
    pairs.Add(MakeComparison(66, Col("a"), Num("0")));
    pairs.Add(Num("-1"));
    CExprIfCase ifCase;
    ifCase.Init(Num("0"), pairs);
    // Two pairs give four operands and the ELSE value is the fifth.
    EXPECT_EQ(ifCase.GetOperandCount(), 5);
    EXPECT_EQ(Text(ifCase), "CASE WHEN a > 0 THEN 1 WHEN a < 0 THEN -1 ELSE 0 END");
    CObArray one;
    one.Add(MakeComparison(64, Col("a"), Num("0")));
    one.Add(Num("1"));
    CExprIfCase noElse;
    // A null default leaves out the ELSE branch altogether.
    noElse.Init(nullptr, one);
    EXPECT_EQ(Text(noElse), "CASE WHEN a > 0 THEN 1 END");

    CObArray map;
    map.Add(Num("1"));
    map.Add(Chars("a"));
    CExprLookupCase lookup;
    lookup.Init(Col("k"), nullptr, map);
    EXPECT_EQ(Text(lookup), "CASE k WHEN 1 THEN 'a' END");
    CObArray map2;
    map2.Add(Num("1"));
    map2.Add(Chars("a"));
    CExprLookupCase withNullDefault;
    // A null literal node is not the same as a null pointer: it writes ELSE NULL, while the
    // pointer in the case above writes no ELSE.
    withNullDefault.Init(Col("k"), new CExprNullLiteral(0), map2);
    EXPECT_EQ(Text(withNullDefault), "CASE k WHEN 1 THEN 'a' ELSE NULL END");
}

TEST(ExprNodeBaseTest, ListsAndStarLists) {
    CObList items;
    items.AddTail(Col("a"));
    items.AddTail(Num("2"));
    CExprColList list;
    list.SetItems(items);
    EXPECT_EQ(Text(list), "a,2");
    EXPECT_FALSE(list.IsScalarValue());
    CExprInValueList values;
    CObList valueItems;
    valueItems.AddTail(Num("1"));
    valueItems.AddTail(Num("2"));
    // The value list writes its own parentheses, (1,2), unlike the column list above, which writes
    // a bare a,2.
    values.Init(valueItems);
    EXPECT_EQ(values.GetKind(), 'U');
    EXPECT_EQ(Text(values), "(1,2)");

    CExprColListStar star;
    EXPECT_FALSE(star.IsResolved());
    EXPECT_FALSE(IsEquivalentExpr(&star, &list));  // not resolved yet
    // Resolve returns null when it takes over the list's items, and the star node itself when it
    // was resolved before.
    EXPECT_EQ(star.Resolve(list), nullptr);
    EXPECT_TRUE(star.IsResolved());
    EXPECT_EQ(Text(star), "a,2");
    EXPECT_TRUE(IsEquivalentExpr(&star, &list));
    // This list is empty, so the text a,2 below proves that the second call did not replace the
    // items.
    CExprColList other;
    EXPECT_EQ(star.Resolve(other), &star);  // a second resolve changes nothing
    EXPECT_EQ(Text(star), "a,2");
}

TEST(ExprNodeBaseTest, GroupSpecificationLevels) {
    CSqlGroupSpec detail;
    EXPECT_FALSE(detail.GetActiveFlag());
    // Without groups or found aggregates the level is 32767; the entry added below, which gives
    // the specification report scope, brings it down to 0.
    EXPECT_EQ(detail.GetLevel(), 32767);
    CExprOpaque aggregate;
    // The entry points to a node on the stack, so the specification must not delete the aggregates
    // it has found.
    detail.AddFoundAtHead({TRUE, &aggregate, TRUE, nullptr});
    EXPECT_TRUE(detail.HasReportScope());
    EXPECT_EQ(detail.GetLevel(), 0);
    CObList items;
    items.AddTail(Col("a"));
    items.AddTail(Col("b"));
    CExprColList list;
    list.SetItems(items);
    CSqlGroupSpec grouped(list);
    // The level is the number of grouping columns, here a and b.
    EXPECT_EQ(grouped.GetLevel(), 2);
    EXPECT_TRUE(grouped.IsGroupLevelSpec());
    EXPECT_NE(grouped.GetOperand(0), list.GetOperand(0));  // copies
    grouped.CopyFoundFrom(detail);
    EXPECT_EQ(grouped.GetFound().size(), 1u);
}

TEST(ExprNodeBaseTest, DeferredNodesStandForTheirQueryColumn) {
    std::unique_ptr<CExpr> columnNode(Col("T1.\"AMT\""));
    FakeQueryColumn column(3, columnNode.get());
    // This column has the same identifier as the first but no node, so the match with its twin
    // below can rest only on the identifier 3.
    FakeQueryColumn sameId(3);
    FakeQueryColumn unresolved(4);
    CExprDeferred deferred(&column);
    EXPECT_EQ(Text(deferred), "T1.\"AMT\"");
    EXPECT_TRUE(deferred.IsColumnReference());
    EXPECT_FALSE(deferred.ContainsAggregate());
    CExprDeferred twin(&sameId);
    EXPECT_TRUE(IsEquivalentExpr(&deferred, &twin));  // same identifier
    EXPECT_TRUE(IsEquivalentExpr(columnNode.get(), &deferred));  // the deferred one answers
    CExprDeferred lost(&unresolved);
    // Without a node behind its column, a deferred node has nothing to compare and matches no
    // ordinary expression.
    EXPECT_FALSE(IsEquivalentExpr(&lost, columnNode.get()));
    EXPECT_THROW(Text(lost), CSqlGenerationError);  // never an empty piece of SQL
}

TEST(ExprNodeBaseTest, OpaqueNodesCompareTheirComparisonTexts) {
    CExprOpaque a, b, c;
    // a and b differ only in the second argument and still match; c differs only in letter case
    // and does not, so the comparison is case-sensitive.
    a.SetSqlText("{NVL(a,b)}", FALSE);
    b.SetSqlText("{NVL(a,b)}", TRUE);
    c.SetSqlText("{nvl(a,b)}", FALSE);
    EXPECT_TRUE(IsEquivalentExpr(&a, &b));
    EXPECT_FALSE(IsEquivalentExpr(&a, &c));
    EXPECT_TRUE(a.IsColumnReference());
    CExprOpaqueSubquery subquery;
    subquery.Init("SELECT 1", "SELECT 1");
    // The parentheses are added on writing; the text given to Init has none.
    EXPECT_EQ(Text(subquery), "(SELECT 1)");
    EXPECT_FALSE(IsEquivalentExpr(&subquery, &a));
}

TEST(ExprNodeBaseTest, ColumnNodesOfOldReportsWriteTheirStoredText) {
    CExprDbCol column;
    column.InitText("T1.\"A\"");
    // FALSE is stored on purpose, so that the TRUE expected after loading can come only from the
    // rule for old files.
    column.SetTextMode(FALSE);
    zeltest::Bytes bytes = zeltest::StoreObject(&column);
    // From the end: text mode, other-type flag, null address, the text (a
    // length byte and 6 characters), then the aggregate flag and the null
    // source column, which that build did not write either.
    bytes.resize(bytes.size() - 2);
    // This counts the other-type flag (2), the null address (2) and the text (1 + 6 = 7), 11 bytes
    // in all. The four bytes before them are erased. The text mode must be cut off first, because
    // these offsets count from the new end.
    const size_t nTail = 2 + 2 + 7;
    bytes.erase(bytes.end() - static_cast<long>(nTail + 4), bytes.end() - static_cast<long>(nTail));
    zeltest::TestReport report(15145);
    zeltest::ReportBeingRead loading(&report);
    std::unique_ptr<CExprDbCol> read(zeltest::LoadObject<CExprDbCol>(bytes));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->GetTextMode());
    EXPECT_EQ(Text(*read), "T1.\"A\"");
}

}  // namespace
