// The Edit Definition dialog's level list without windows: the entries a
// summary and a plain column get, the list following the expression while
// the dialog is open, and OK filing the column at the chosen level.
#include "EngineQueryFixture.h"

#include <string>

#include "ListMetaQuery.h"
#include "MetaQuerySession.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/query/model/EditDefinitionLevels.h"
#include "dialogs/query/model/QueryEditModel.h"

using namespace sqlq;
using querydlg::EditDefinitionLevels;
using querydlg::QueryEditModel;

namespace {

std::vector<std::string> Texts(const EditDefinitionLevels& levels) {
    std::vector<std::string> texts;
    for (const CString& entry : levels.GetEntries()) texts.emplace_back(entry.GetString());
    return texts;
}

std::string Text(UINT nId) { return ZelGetString(nId); }

std::string TextWith(UINT nId, const char* lpszArgument) {
    CString text;
    AfxFormatString1(text, nId, lpszArgument);
    return text.GetString();
}

class EditDefinitionLevelsTest : public SampleQueryTest {
protected:
    void SetUp() override {
        SampleQueryTest::SetUp();
        m_pRegion = AddColumn(m_query, "Regions", "Region Name");
        m_pLine = AddColumn(m_query, "Product Lines", "Line Name");
        m_pQuantity = AddColumn(m_query, "Order Lines", "Quantity");
    }
    LONG IdOf(QueryEditModel& model, const char* lpszName) {
        for (const auto& entry : model.Columns())
            if (entry.name == lpszName) return entry.nId;
        ADD_FAILURE() << "no column " << lpszName;
        return -1;
    }
    // The summary's id: the column that is none of the three.
    LONG SummaryId(QueryEditModel& model) {
        for (const auto& entry : model.Columns())
            if (entry.nId != IdOf(model, "Region Name") && entry.nId != IdOf(model, "Line Name") &&
                entry.nId != IdOf(model, "Quantity"))
                return entry.nId;
        ADD_FAILURE() << "no summary";
        return -1;
    }
    AtPowerQuery m_query;
    MetaQuerySessionScope m_session;
    AtQCol* m_pRegion = nullptr;
    AtQCol* m_pLine = nullptr;
    AtQCol* m_pQuantity = nullptr;
};

TEST_F(EditDefinitionLevelsTest, ASummaryOffersItsNaturalLevelTheReportAndEachLevelAndOkFilesItThere) {
    Group(m_query, m_pRegion);
    Group(m_query, m_pLine);
    // Placed in the detail rows, the sum follows the innermost level as the
    // query associates it by itself (a sum left unassociated would total
    // the whole report).
    AtQCol* pSum = AddAggregate(m_query, Tok(TokId::Sum), m_pQuantity);
    pSum->SetLevelMode(QColGrouping::Detail, 0, TRUE);
    ASSERT_EQ(pSum->GetAssociationMode(), QColAssociation::Automatic);
    ASSERT_EQ(pSum->GetLevel(), 2);
    QueryEditModel edit(m_query);
    ListMetaQuery& metaQuery = edit.GetMetaQuery();
    const LONG nTotal = SummaryId(edit);
    const LONG nRegion = IdOf(edit, "Region Name");
    ASSERT_EQ(metaQuery.GetLevelOf(nTotal), IdOf(edit, "Line Name"));

    EditDefinitionLevels levels(metaQuery, nTotal);
    ASSERT_TRUE(levels.IsUsed());
    levels.OnExpressionChanged(true, false);
    EXPECT_EQ(Texts(levels), (std::vector<std::string>{TextWith(IDS_DATADEF_LEVEL_NATURAL_AT, "Line Name"),
                                                       Text(IDS_QCOL_LEVEL_REPORT), "Region Name", "Line Name"}));
    // Where smart grouping put it: its natural level.
    EXPECT_EQ(levels.GetSelection(), 0);
    // OK without a choice leaves it there, and smart grouping on.
    levels.Apply();
    EXPECT_EQ(metaQuery.GetLevelOf(nTotal), IdOf(edit, "Line Name"));
    EXPECT_TRUE(metaQuery.IsSmartGrouping());

    levels.OnLevelChanged(2);
    levels.Apply();
    EXPECT_EQ(metaQuery.GetLevelOf(nTotal), nRegion);
    EXPECT_TRUE(metaQuery.IsModified());
    // Opened again, the list shows the level chosen by hand.
    EditDefinitionLevels again(metaQuery, nTotal);
    again.OnExpressionChanged(true, false);
    EXPECT_EQ(again.GetSelection(), 2);
}

TEST_F(EditDefinitionLevelsTest, ThePlainEntriesFollowTheExpressionAndAQueryWithoutLevelsSaysSo) {
    {
        QueryEditModel edit(m_query);
        EditDefinitionLevels levels(edit.GetMetaQuery(), IdOf(edit, "Quantity"));
        ASSERT_TRUE(levels.IsUsed());
        levels.OnExpressionChanged(false, false);
        EXPECT_EQ(Texts(levels),
                  (std::vector<std::string>{Text(IDS_DATADEF_LEVEL_DETAIL), Text(IDS_DATADEF_LEVEL_NO_LEVELS)}));
        // An aggregate typed in: the summary's entries.
        levels.OnExpressionChanged(true, false);
        ASSERT_EQ(levels.GetEntries().size(), 2u);
        EXPECT_EQ(Texts(levels)[1], Text(IDS_QCOL_LEVEL_REPORT));
    }
    Group(m_query, m_pRegion);
    QueryEditModel edit(m_query);
    // A grouping level has no list; a plain column lists the level.
    EXPECT_FALSE(EditDefinitionLevels(edit.GetMetaQuery(), IdOf(edit, "Region Name")).IsUsed());
    EditDefinitionLevels levels(edit.GetMetaQuery(), IdOf(edit, "Quantity"));
    levels.OnExpressionChanged(false, false);
    EXPECT_EQ(Texts(levels), (std::vector<std::string>{Text(IDS_DATADEF_LEVEL_DETAIL), "Region Name"}));
}

}  // namespace
