// Column references to meta-query columns: what they forward to the
// column's expression, and their stored forms by archive mode.
#include "ArchiveMode.h"
#include "AtColumnRef.h"
#include "ExprColumnHandle.h"
#include "ExprTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A stub column whose name and data type are fixed, while the id, expression and both flags are
// chosen per test. The expression is a plain pointer that may be null and is not released here, so
// its owner has to outlive the column.
class Column : public IExprColumnHandle {
public:
    Column(LONG id, AtExpr* expression, BOOL placeholder = FALSE, BOOL dataColumn = FALSE)
        : m_id(id), m_expression(expression), m_placeholder(placeholder), m_dataColumn(dataColumn) {}
    LONG GetColumnId() const override { return m_id; }
    BOOL IsCalculation() const override { return FALSE; }
    AtExpr* GetColumnExpression() const override { return m_expression; }
    CString GetColumnName() const override { return "Amount"; }
    int GetColumnDataType() const override { return 2; }
    BOOL IsPlaceHolderColumn() const override { return m_placeholder; }
    BOOL GetDataColumnFlag() const override { return m_dataColumn; }

    LONG m_id;
    AtExpr* m_expression;
    BOOL m_placeholder;
    BOOL m_dataColumn;
};

// These objects are given up through Release, so the default delete of unique_ptr must not be used
// on them.
struct Released {
    void operator()(ZelObject* o) const { o->Release(); }
};
template <class T>
using Owned = std::unique_ptr<T, Released>;

}  // namespace

// The sum in the expression is what makes the reference report an aggregate. Expression, column
// and reference are declared in that order, so they are destroyed in reverse and no pointer
// outlives its target.
TEST(AtColumnRef, AnswersWithTheColumnsExpression) {
    Owned<AtExpr> expression(MakeExpr(5, {Tok(TokId::Sum), Tok(TokId::LeftParen), Ref("x", 2), Tok(TokId::RightParen)}));
    Column column(7, expression.get());
    Owned<AtColumnRef> ref(new AtColumnRef(&column, nullptr, "Amount", 0));
    EXPECT_EQ(ref->GetDataType(), 2);
    EXPECT_TRUE(ref->ContainsAggregate());
    EXPECT_EQ(ref->GetReferencedExpression(), expression.get());
    EXPECT_EQ(ref->FindValueByID(ref->GetID()), nullptr);
    EXPECT_EQ(ref->BuildRequestExpr(), nullptr);
    EXPECT_FALSE(ref->UsesDatabaseColumn());
    // Column level unless the column is a data column with its flag.
    EXPECT_TRUE(ref->IsColumnLevelReference());
    Column data(8, expression.get(), FALSE, TRUE);
    EXPECT_FALSE(AtColumnRef(&data, nullptr, "d", 0).IsColumnLevelReference());

    // Without a column: defined answers.
    Owned<AtColumnRef> empty(new AtColumnRef);
    // Starts non-empty, so the check fails if GetDisplayText leaves the string untouched.
    CString text = "x";
    empty->GetDisplayText(text);
    EXPECT_EQ(text, "");
    EXPECT_FALSE(empty->ContainsAggregate());
    EXPECT_FALSE(empty->Validate(nullptr, TRUE));
    EXPECT_FALSE(empty->RefersToDescribedColumn());
}

TEST(AtColumnRef, EqualityAndPlaceholders) {
    // Columns a and b share id 3 but differ in the placeholder flag, and their references differ
    // in name, so the equality below shows that neither difference counts. The expressions are
    // null because these answers do not need one.
    Column a(3, nullptr, TRUE), b(3, nullptr), c(4, nullptr);
    AtColumnRef first(&a, nullptr, "a", 0), second(&b, nullptr, "b", 0), third(&c, nullptr, "c", 0);
    EXPECT_TRUE(first == second);  // the same column id
    EXPECT_FALSE(first == third);
    EXPECT_TRUE(first.RefersToDescribedColumn());
    EXPECT_FALSE(second.RefersToDescribedColumn());
}

// Each stored form is read back in the mode that wrote it. The inner braces end the transfer mode
// before the copy mode is set.
TEST(AtColumnRef, StoredFormsByArchiveMode) {
    Owned<AtExpr> expression(MakeExpr(5, {Num("1")}));
    Column column(7, expression.get());
    Owned<AtColumnRef> ref(new AtColumnRef(&column, nullptr, "Amount", 0x10));

    // A file keeps the value part only.
    const zeltest::Bytes file = StoreObject(ref.get());
    Owned<AtColumnRef> read(LoadObject<AtColumnRef>(file));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetName(), "Amount");
    EXPECT_EQ(read->GetFlags(), 0x10);
    // The type survives although there is no column left to ask, so it comes from the stored
    // value.
    EXPECT_EQ(read->GetDataType(), 2);
    EXPECT_EQ(read->GetColumn(), nullptr);

    // The transfer form carries name, expression and type for the column.
    zeltest::Bytes transfer;
    {
        ArchiveModeScope mode(ZEL_ARCHIVE_TRANSFER);
        transfer = StoreObject(ref.get());
        Owned<AtColumnRef> moved(LoadObject<AtColumnRef>(transfer));
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->GetColumn(), nullptr);
        EXPECT_EQ(moved->GetColumnNameText(), "Amount");
        ASSERT_NE(moved->GetStoredExpression(), nullptr);
        // One token, matching the single number the expression was made from.
        EXPECT_EQ(moved->GetStoredExpression()->GetTokenCount(), 1);
        EXPECT_EQ(moved->GetStoredDataType(), 2);
    }
    // A memory copy keeps the column.
    ArchiveModeScope mode(ZEL_ARCHIVE_COPY_SHARED_REFS);
    // This compares addresses: the copy refers to the very same column object, not to an equal
    // one, so that column has to outlive the copy.
    Owned<AtColumnRef> copy(LoadObject<AtColumnRef>(StoreObject(ref.get())));
    EXPECT_EQ(copy->GetColumn(), &column);
}
