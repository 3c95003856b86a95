// The wizard's query-column trees without windows: which columns show where,
// with which text, picture, tips and bold state, and what a refill keeps of
// the expand states the user left.
#include "dialogs/report/model/QueryColumnTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AtExpr.h"
#include "AtExprConstantTokens.h"
#include "AtExprReferenceTokens.h"
#include "AtExprTokenFactory.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "CollLists.h"
#include "ExprTokenIds.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {

// Objects for the columns to stand for.
class Objects {
public:
    CObject* Make() {
        m_objects.push_back(std::make_unique<CObList>());
        return m_objects.back().get();
    }

private:
    std::vector<std::unique_ptr<CObList>> m_objects;
};

QueryTreeColumn Placeholder(CObject* pObject, const char* lpszName, int nType, bool bOptional, bool bSeveral) {
    QueryTreeColumn c;
    c.pObject = pObject;
    c.name = lpszName;
    c.bPlaceholder = true;
    c.bExpression = true;
    c.bOptional = bOptional;
    c.bMultiple = bSeveral;
    c.bDatabaseName = true;
    c.nDataType = nType;
    return c;
}

QueryTreeColumn Plain(CObject* pObject, const char* lpszName, CObject* pBoundTo = nullptr) {
    QueryTreeColumn c;
    c.pObject = pObject;
    c.name = lpszName;
    c.bExpression = true;
    c.bDatabaseName = pBoundTo != nullptr;
    c.pPlaceholder = pBoundTo;
    return c;
}

// The visible items as "text" indented under their parents, "(bold)" and the
// picture's number after.
std::vector<std::string> Shown(const TreeItemBook& book) {
    std::vector<std::string> lines;
    for (TreeItem item : book.VisibleItems())
        lines.push_back(std::string(book.GetParent(item) != kNoTreeItem ? "  " : "") + book.GetItemText(item) +
                        (book.IsBold(item) ? " (bold)" : "") + " #" + std::to_string(book.GetImage(item)));
    return lines;
}

TEST(QueryColumnTreeTest, PlaceholdersComeFirstBoundColumnsUnderThemAndPlainOnesAfter) {
    Objects objects;
    CObject* pLine = objects.Make();
    CObject* pAmount = objects.Make();
    CObject* pNote = objects.Make();
    CObject* pTotal = objects.Make();
    CObject* pRatio = objects.Make();
    CObject* pCode = objects.Make();
    CObject* pPrice = objects.Make();
    std::vector<QueryTreeColumn> columns = {Placeholder(pLine, "Line", 3, false, false),
                                            Placeholder(pAmount, "Amount", 2, false, true),
                                            Placeholder(pNote, "Note", 3, true, false)};
    // A calculation over the amount (at the top), one over plain columns
    // that is its own associated column (closed), a plain column, and an
    // item bound to the amount.
    QueryTreeColumn total = Plain(pTotal, "Total Amount");
    total.bCalculation = total.bRefersToPlaceholder = true;
    QueryTreeColumn ratio = Plain(pRatio, "Ratio");
    ratio.bCalculation = ratio.bOwnAssociate = true;
    ratio.usedColumns = {"Code", "Unit Price"};
    columns.insert(columns.end(), {total, ratio, Plain(pCode, "Code"), Plain(pPrice, "Unit Price", pAmount)});
    TreeItemBook book;
    EXPECT_EQ(FillQueryColumnTree(book, columns), 1);
    // The required line without a bound column is bold; the optional note
    // never is; the amount's bound price opened it.
    EXPECT_EQ(Shown(book), (std::vector<std::string>{"Line (bold) #10", "Amount #10", "  Unit Price #6", "Note #10",
                                                     "Total Amount #6", "Ratio #33", "Code #6"}));
    const TreeItem ratioItem = FindItemByObject(book, pRatio);
    EXPECT_FALSE(book.IsExpanded(ratioItem));
    EXPECT_EQ(book.GetRecord(ratioItem)->labelTip, std::string(ZelGetString(IDS_CATTREE_TIP_CALCULATION)) + " " +
                                                       ZelGetString(IDS_QTREE_TIP_USING) + " Code, Unit Price");
    const TreeItemRecord& amount = *book.GetRecord(FindItemByObject(book, pAmount));
    EXPECT_EQ(amount.imageTip, ZelGetString(IDS_QTREE_TIP_PLACEHOLDER));
    EXPECT_EQ(amount.labelTip, std::string(ZelGetString(IDS_QTREE_TIP_REQUIRED)) + " for several number columns");
    EXPECT_EQ(book.GetRecord(FindItemByObject(book, pNote))->labelTip,
              std::string(ZelGetString(IDS_QTREE_TIP_OPTIONAL)) + " for one text column");
    EXPECT_EQ(book.GetRecord(FindItemByObject(book, pCode))->labelTip, ZelGetString(IDS_CATTREE_TIP_VALUE));

    // A selected placeholder gives its bound columns.
    book.SetSelected(FindItemByObject(book, pAmount), true);
    book.SetSelected(FindItemByObject(book, pCode), true);
    EXPECT_EQ(GetSelectedColumns(book), (std::vector<CObject*>{pPrice, pCode}));
    book.ClearSelection();

    // Collapsed by the user, the amount stays so through a refill; the line
    // takes a bound column and opens, no longer bold.
    book.Expand(FindItemByObject(book, pAmount), kTreeCollapsed);
    CObject* pLineName = objects.Make();
    columns.push_back(Plain(pLineName, "Line Name", pLine));
    EXPECT_EQ(FillQueryColumnTree(book, columns), 0);
    EXPECT_EQ(Shown(book), (std::vector<std::string>{"Line #10", "  Line Name #6", "Amount #10", "Note #10",
                                                     "Total Amount #6", "Ratio #33", "Code #6"}));
    // A column whose placeholder does not show stands at the top.
    columns.erase(columns.begin());
    FillQueryColumnTree(book, columns);
    EXPECT_EQ(Shown(book).back(), "Line Name #6");
}

TEST(QueryColumnTreeTest, AnAssociatedColumnNamesItsGroupUnlessItsNameDoes) {
    const struct {
        const char* name;
        const char* group;
        const char* text;
    } cases[] = {{"Revenue", "Region", "Revenue [for Region]"}, {"Region Revenue", "Region", "Region Revenue"},
                 {"Revenue", "", "Revenue"}};
    for (const auto& c : cases) {
        QueryTreeColumn column;
        column.name = c.name;
        column.groupName = c.group;
        EXPECT_EQ(QueryTreeText(column), c.text);
    }
}

// The columns of a query as the tree describes them: a placeholder of
// several numbers, an optional one, a calculation over the first (which
// uses it), and an associated sum of the grouped region's level.
TEST(QueryColumnTreeTest, AQuerysColumnsAreDescribedFromTheirOwnMarks) {
    AtPowerQuery query;
    auto* pAmount = new AtQCol(2, "Amount", "Amount");
    pAmount->SetMultiValued(TRUE);
    auto* pNote = new AtQCol(3, "Note", "Note");
    pNote->SetIndirect(TRUE);
    query.AddColumn(pAmount, -1, FALSE, FALSE);
    query.AddColumn(pNote, -1, FALSE, FALSE);
    auto* pExpr = new AtExpr(AtExpr::KindCalculation);
    pExpr->AddToken(new AtExprAtValue(new AtQRef(pAmount)));
    pExpr->AddToken(CreateExprToken(TokId::Multiply));
    pExpr->AddToken(new AtExprNumberConstant("2"));
    ASSERT_TRUE(pExpr->Parse());
    auto* pTwice = new AtQCol(pExpr);
    pTwice->SetName("Twice");
    query.AddColumn(pTwice, -1, FALSE, FALSE);

    const std::vector<QueryTreeColumn> described = DescribeQueryColumns(query);
    ASSERT_EQ(described.size(), 3u);
    EXPECT_TRUE(described[0].bPlaceholder);
    EXPECT_TRUE(described[0].bMultiple);
    EXPECT_EQ(described[0].nDataType, 2);
    EXPECT_TRUE(described[1].bOptional);
    EXPECT_FALSE(described[2].bPlaceholder);
    EXPECT_TRUE(described[2].bCalculation);
    EXPECT_TRUE(described[2].bRefersToPlaceholder);
    EXPECT_EQ(described[2].usedColumns, std::vector<std::string>{"Amount"});
    TreeItemBook book;
    // The amount is required and unbound.
    EXPECT_EQ(FillQueryColumnTree(book, described), 1);
    EXPECT_EQ(Shown(book), (std::vector<std::string>{"Amount (bold) #10", "Note #10", "Twice #6"}));
    // The given columns stand in for the query's own.
    EXPECT_EQ(DescribeQueryColumns(query, {pTwice}).size(), 1u);
}

}  // namespace
