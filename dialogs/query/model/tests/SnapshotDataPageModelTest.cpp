// The snapshot data page's rules over a list query that has read its rows
// into a local snapshot, on SQLite and PostgreSQL: a column stored in the
// snapshot can be marked but never removed, and defined again only when it
// is a calculation; columns added in the dialog can be removed, several
// only when every one of them was added there.
#include "EngineQueryFixture.h"

#include <memory>

#include "AtExpr.h"
#include "ListMetaQuery.h"
#include "MetaQuerySession.h"
#include "QueryDialogsModelTestSupport.h"
#include "dialogs/query/model/QueryEditModel.h"
#include "dialogs/query/model/SnapshotDataPageModel.h"
#include "query/snapshot/SnapshotServices.h"

using namespace sqlq;
using querydlg::QueryEditModel;
using querydlg::SnapshotDataButtons;
using querydlg::SnapshotDataPageModel;

namespace {

// Runs a three-column query into a snapshot, then puts an edit model over the query and the page
// model over the edit's meta-query. Tests ask the page model for buttons and changes and check the
// result in that meta-query, finding columns by their ColumnMap ids.
class SnapshotDataPageModelTest : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        // A fatal failure or skip in the base SetUp only returns from that function, so it has to
        // be tested here. TearDown still runs afterwards, and resetting the empty pointers does
        // nothing.
        if (HasFatalFailure() || IsSkipped()) return;
        // The snapshot tables' services, after the query model's (the
        // program's environment installs those).
        static const bool bInstalled = (InstallSnapshotServices(), true);
        (void)bInstalled;
        m_temporaryFiles = std::make_unique<TemporaryFilesFolder>("zel-snappage");
        m_pName = AddColumn(m_query, "Customers", "Company Name");
        m_pLimit = AddColumn(m_query, "Customers", "Credit Limit");
        // The second Credit Limit is only a carrier: its expression is replaced by m_pLimit times
        // 2, so a limit of 30000 would give 60000. This provides a stored column that is a
        // calculation.
        m_pDouble = AddColumn(m_query, "Customers", "Credit Limit");
        m_pDouble->SetExpression(MakeExpr(AtExpr::KindCalculation, {ColumnToken(m_pLimit), Tok(TokId::Multiply), Num("2")}),
                                 TRUE);
        // Set before Execute, so that the run fills the snapshot with the columns defined so far.
        // Calculations added later through the page model are not stored in it.
        m_query.SetDataSourceKind(2, FALSE);
        ASSERT_TRUE(m_query.Execute(FALSE, TRUE));
        m_pEdit = std::make_unique<QueryEditModel>(m_query);
        m_pModel = std::make_unique<SnapshotDataPageModel>(m_pEdit->GetMetaQuery(), ColumnMap::Instance());
    }
    void TearDown() override {
        // The order matters: the page model uses the edit's meta-query, and the edit was built on
        // m_query, so both go before the query drops its result. The temporary folder follows, and
        // the base fixture comes last.
        m_pModel.reset();
        m_pEdit.reset();
        m_query.ClearResult();
        m_query.CloseResult();
        m_temporaryFiles.reset();
        EngineQueryTest::TearDown();
    }
    LONG IdOf(const AtQCol* pColumn) const { return ColumnMap::Instance().GetId(pColumn); }
    // Adds the constant calculation 1 + 1, which needs no other column, and returns the new
    // column's id, or -1 when the change set reports nothing added.
    LONG AddCalculation(const char* lpszName) {
        ColumnChangeSet added = m_pModel->AddCalculation(
            std::unique_ptr<AtExpr>(MakeExpr(AtExpr::KindCalculation, {Num("1"), Tok(TokId::Plus), Num("1")})),
            lpszName);
        return added.added.empty() ? -1 : added.added.front().GetId();
    }

    MetaQuerySessionScope m_session;
    std::unique_ptr<TemporaryFilesFolder> m_temporaryFiles;
    AtPowerQuery m_query;
    AtQCol* m_pName = nullptr;
    AtQCol* m_pLimit = nullptr;
    AtQCol* m_pDouble = nullptr;
    std::unique_ptr<QueryEditModel> m_pEdit;
    std::unique_ptr<SnapshotDataPageModel> m_pModel;
};

TEST_P(SnapshotDataPageModelTest, AStoredColumnIsMarkedButNeverRemoved) {
    const LONG nName = IdOf(m_pName);
    const LONG nDouble = IdOf(m_pDouble);
    ASSERT_TRUE(m_pModel->IsStoredInSnapshot(nName));
    ASSERT_TRUE(m_pModel->IsStoredInSnapshot(nDouble));
    // Both columns are stored, so neither can be removed; only the calculation can be edited,
    // since Company Name comes straight from the catalog.
    const SnapshotDataButtons plain = m_pModel->GetButtons({nName});
    EXPECT_TRUE(plain.bNew && plain.bMark);
    EXPECT_FALSE(plain.bEdit);
    EXPECT_FALSE(plain.bRemove);
    const SnapshotDataButtons calculation = m_pModel->GetButtons({nDouble});
    EXPECT_TRUE(calculation.bEdit);
    EXPECT_FALSE(calculation.bRemove);
    // Remove itself refuses a stored column, whatever the button state: the change set is empty
    // and the column stays.
    EXPECT_TRUE(m_pModel->Remove({nName}).removed.empty());
    EXPECT_TRUE(m_pEdit->GetMetaQuery().HasColumn(nName));
    // Marking toggles, the same twice.
    m_pModel->ToggleMarks({nName});
    EXPECT_TRUE(m_pEdit->GetMetaQuery().IsMarked(nName));
    m_pModel->ToggleMarks({nName});
    EXPECT_FALSE(m_pEdit->GetMetaQuery().IsMarked(nName));
    // The flag is set even though the second toggle put the mark back as it was.
    EXPECT_TRUE(m_pEdit->GetMetaQuery().IsModified());
}

TEST_P(SnapshotDataPageModelTest, ColumnsAddedHereAreRemovedOnlyWhenEverySelectedOneWas) {
    const LONG nFirst = AddCalculation("First");
    const LONG nSecond = AddCalculation("Second");
    ASSERT_NE(nFirst, -1);
    ASSERT_NE(nSecond, -1);
    EXPECT_FALSE(m_pModel->IsStoredInSnapshot(nFirst));
    const SnapshotDataButtons one = m_pModel->GetButtons({nFirst});
    EXPECT_TRUE(one.bEdit && one.bRemove && one.bMark);
    EXPECT_FALSE(m_pModel->GetButtons({nFirst, IdOf(m_pName)}).bRemove);
    // One stored column blocks the whole selection. First must survive this call too, or the
    // removal of both calculations below would report one column instead of two.
    EXPECT_TRUE(m_pModel->Remove({nFirst, IdOf(m_pName)}).removed.empty());
    ASSERT_TRUE(m_pModel->GetButtons({nFirst, nSecond}).bRemove);
    EXPECT_EQ(m_pModel->Remove({nFirst, nSecond}).removed.size(), 2u);
    EXPECT_FALSE(m_pEdit->GetMetaQuery().HasColumn(nFirst));
    EXPECT_FALSE(m_pEdit->GetMetaQuery().HasColumn(nSecond));
    EXPECT_TRUE(m_pEdit->GetMetaQuery().HasColumn(IdOf(m_pName)));
}

// Each test runs once per engine name, so the two tests make four runs.
INSTANTIATE_TEST_SUITE_P(Engines, SnapshotDataPageModelTest, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
