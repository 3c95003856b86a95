// The template data page's rules over a list template's placeholders and
// calculations: a column a calculation or a filter uses cannot be removed,
// a new calculation is marked and a new placeholder is not, a Ctrl-drag
// copies a placeholder with its name, prompt text and type while a plain
// drag only reorders, and the crosstab conversion needs a list report of
// two columns or more.
#include "SampleQueryFixture.h"

#include <memory>
#include <vector>

#include "AtExpr.h"
#include "AtExprTokenFactory.h"
#include "ColumnVisitors.h"
#include "ExprTokenIds.h"
#include "ListMetaQuery.h"
#include "MetaQueryParts.h"
#include "MetaQuerySession.h"
#include "dialogs/query/model/QueryEditModel.h"
#include "dialogs/query/model/TemplateDataPageModel.h"

using namespace sqlq;
using querydlg::QueryEditModel;
using querydlg::TemplateDataPageModel;

namespace {

AtExprToken* HandleToken(const Column& column) {
    return CreateExprTokenFromValue(TokId::AtValue, ExprTokenValue(ExprTokenValue::ColumnHandle, column.GetBody()));
}

class TemplateDataPageModelTest : public SampleQueryTest {
protected:
    void SetUp() override {
        SampleQueryTest::SetUp();
        m_pEdit = std::make_unique<QueryEditModel>(m_query);
        m_pModel = std::make_unique<TemplateDataPageModel>(MetaQuery(), true);
        m_region = m_pModel->AddPlaceholder(Column("Region", "Which region?", 3, FALSE, TRUE, FALSE)).added.front();
        m_amount = m_pModel->AddPlaceholder(Column("Amount", "Which amount?", 2, FALSE, TRUE, FALSE)).added.front();
    }
    void TearDown() override {
        m_pModel.reset();
        m_pEdit.reset();
        SampleQueryTest::TearDown();
    }
    ListMetaQuery& MetaQuery() { return m_pEdit->GetMetaQuery(); }
    std::vector<LONG> Ids() {
        std::vector<LONG> ids;
        MetaQuery().GetColumnIds(ids);
        return ids;
    }
    // amount * 2, marked as the page marks new calculations.
    LONG AddDouble() {
        std::unique_ptr<AtExpr> pExpr(MakeExpr(AtExpr::KindCalculation, {HandleToken(m_amount), Tok(TokId::Multiply), Num("2")}));
        return m_pModel->AddCalculation(std::move(pExpr), "Double").added.front().GetId();
    }

    MetaQuerySessionScope m_session;
    AtPowerQuery m_query;
    std::unique_ptr<QueryEditModel> m_pEdit;
    std::unique_ptr<TemplateDataPageModel> m_pModel;
    Column m_region;
    Column m_amount;
};

TEST_F(TemplateDataPageModelTest, AColumnInUseCannotBeRemoved) {
    const LONG nDouble = AddDouble();
    EXPECT_TRUE(MetaQuery().IsMarked(nDouble));
    EXPECT_FALSE(MetaQuery().IsMarked(m_amount.GetId()));
    EXPECT_TRUE(m_pModel->IsInUse(m_amount.GetId()));
    EXPECT_FALSE(m_pModel->GetButtons({m_amount.GetId()}).bRemove);
    EXPECT_FALSE(m_pModel->GetButtons({m_region.GetId(), m_amount.GetId()}).bRemove);
    EXPECT_TRUE(m_pModel->Remove({m_amount.GetId()}).removed.empty());
    EXPECT_TRUE(MetaQuery().HasColumn(m_amount.GetId()));
    // The region is used by a filter.
    MetaQuery().GetFilterSet().SetFilter(
        FilterKind::Detail, MakeExpr(AtExpr::KindFilter, {HandleToken(m_region), Tok(TokId::Equal), Str("NE")}));
    EXPECT_FALSE(m_pModel->GetButtons({m_region.GetId()}).bRemove);
    // The calculation itself is used by nothing.
    ASSERT_TRUE(m_pModel->GetButtons({nDouble}).bRemove);
    EXPECT_EQ(m_pModel->Remove({nDouble}).removed.size(), 1u);
    EXPECT_FALSE(MetaQuery().HasColumn(nDouble));
    EXPECT_FALSE(m_pModel->IsInUse(m_amount.GetId()));
}

TEST_F(TemplateDataPageModelTest, ACopyDragCopiesAPlaceholderAndAPlainDragReorders) {
    const ColumnChangeSet copies = m_pModel->CopyColumns({m_region.GetId()});
    ASSERT_EQ(copies.added.size(), 1u);
    const ColumnInfoVisitor copy(copies.added.front());
    EXPECT_TRUE(copy.IsPlaceHolder());
    EXPECT_EQ(copy.GetName(), CString("Region"));
    EXPECT_EQ(copy.GetPromptText(), CString("Which region?"));
    EXPECT_EQ(copy.GetDataType(), 3);
    EXPECT_NE(copies.added.front().GetId(), m_region.GetId());
    EXPECT_EQ(Ids().size(), 3u);

    m_pModel->MoveColumns({m_amount.GetId()}, m_region.GetId());
    const std::vector<LONG> ids = Ids();
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], m_amount.GetId());
    EXPECT_EQ(ids[1], m_region.GetId());
}

TEST_F(TemplateDataPageModelTest, TheCrosstabIsOfferedForAListReportOfTwoColumnsOrMore) {
    EXPECT_TRUE(m_pModel->GetButtons({}).bConvert);
    EXPECT_FALSE(TemplateDataPageModel(MetaQuery(), false).GetButtons({}).bConvert);
    m_pModel->Remove({m_region.GetId()});
    EXPECT_FALSE(m_pModel->GetButtons({}).bConvert);
}

}  // namespace
