// The view's sort commands over the three-column list report: positions
// given in selection order after the query's own sorts, an order changed in
// place, nothing (and no undo step) when every column already has the
// order, associated columns put before the grouped column of their level,
// removing the sorts of the selected query alone, Ctrl to the sort page,
// and the enabling rules of sort and group.
#include "view/commands/SortCommands.h"

#include "view/commands/QueryEditCommands.h"

#include "ViewQueryCommandsFixture.h"

#include "ZelTextIds.h"
#include "layout/model/AtListFr.h"

#include <utility>
#include <vector>

namespace vqtest {
namespace {

using namespace viewcmd;

class SortCommandsTest : public QueryCommandsTest {
protected:
    std::pair<int, int> SortOf(int i) { return {columns[i]->GetSortOrder(), columns[i]->GetSortPosition()}; }
};

TEST_F(SortCommandsTest, NewColumnsFollowTheQuerysSortsAndAChangedOrderKeepsItsPosition) {
    columns[2]->SetSort(kSortDown, 1);
    Select({texts[1], texts[0]});
    RunSortCommand(kSortAscending, Target(), host);
    // Selection order: Line 2, Region 3.
    EXPECT_EQ(SortOf(1), std::make_pair(kSortUp, 2));
    EXPECT_EQ(SortOf(0), std::make_pair(kSortUp, 3));
    EXPECT_EQ(SortOf(2), std::make_pair(kSortDown, 1));
    EXPECT_EQ(m_undo.UndoCount(), 1);
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_SORT));
    EXPECT_TRUE(m_selection.IsEmpty());
    EXPECT_EQ(m_document.hints, (std::vector<int>{kHintRebuild}));
    EXPECT_EQ(host.features, (std::vector<std::string>{"+24", "-24"}));

    // Descending on an ascending column keeps its position.
    Select({texts[0]});
    RunSortCommand(kSortDescending, Target(), host);
    EXPECT_EQ(SortOf(0), std::make_pair(kSortDown, 3));
    EXPECT_EQ(host.features.back(), "-23");

    // Every selected column has the order already: nothing, no step.
    Select({texts[0], texts[2]});
    RunSortCommand(kSortDescending, Target(), host);
    EXPECT_EQ(m_undo.UndoCount(), 2);
    EXPECT_EQ(m_document.hints.size(), 2u);
}

TEST_F(SortCommandsTest, AnAssociatedColumnSortsBeforeTheGroupedColumnOfItsLevelUnlessDescending) {
    // Region grouped at level 1 and sorted first; Line associated with it.
    columns[0]->SetLevelMode(QColGrouping::Grouped, 1, FALSE);
    columns[1]->SetLevelMode(QColGrouping::Associated, 1, FALSE);
    columns[0]->SetSort(kSortUp, 1);
    Select({texts[1]});
    RunSortCommand(kSortAscending, Target(), host);
    EXPECT_EQ(SortOf(1), std::make_pair(kSortUp, 1));
    EXPECT_EQ(SortOf(0), std::make_pair(kSortUp, 2));

    // Sorted descending it stays behind.
    columns[1]->SetSort(kSortNone, 0);
    columns[0]->SetSort(kSortUp, 1);
    Select({texts[1]});
    RunSortCommand(kSortDescending, Target(), host);
    EXPECT_EQ(SortOf(1), std::make_pair(kSortDown, 2));
    EXPECT_EQ(SortOf(0), std::make_pair(kSortUp, 1));
}

TEST_F(SortCommandsTest, NothingSelectedAsksAndRemovesTheSortsOfTheSelectedQueryOnly) {
    // Without sorts on a single-query report nothing is asked.
    RunSortCommand(kSortAscending, Target(), host);
    EXPECT_TRUE(host.messages.empty());

    AtTextFr* pInner = nullptr;
    AtFormFr* pSub = AddSubreport("Orders", &pInner);
    auto* pOther = static_cast<AtQCol*>(pSub->GetQueryMediator()->GetBoundQuery()->GetColumnList().GetHead());
    pOther->SetSort(kSortUp, 1);
    columns[1]->SetSort(kSortUp, 1);
    // No: nothing changes.
    host.messageAnswers = {IDNO, IDYES};
    RunSortCommand(kSortAscending, Target(), host);
    EXPECT_EQ(SortOf(1), std::make_pair(kSortUp, 1));
    EXPECT_EQ(m_undo.UndoCount(), 0);
    // Yes: the report's query loses its sorts; the subreport keeps its own.
    RunSortCommand(kSortAscending, Target(), host);
    EXPECT_EQ(host.messages, (std::vector<UINT>{IDS_ASK_REMOVE_SORTS_SEVERAL, IDS_ASK_REMOVE_SORTS_SEVERAL}));
    EXPECT_EQ(SortOf(1), std::make_pair(kSortNone, 0));
    EXPECT_EQ(pOther->GetSortOrder(), kSortUp);
    EXPECT_EQ(m_undo.UndoCount(), 1);
}

TEST_F(SortCommandsTest, CtrlOpensTheSortPageWithoutSortingOrMarkingAFeature) {
    Select({texts[0]});
    RunSortCommand(kSortDescending, Target(true), host);
    ASSERT_EQ(host.edits.size(), 1u);
    EXPECT_EQ(host.edits[0].nPage, 1);
    EXPECT_EQ(SortOf(0), std::make_pair(kSortNone, 0));
    // Only the query dialog's own feature.
    EXPECT_EQ(host.features, (std::vector<std::string>{"+24", "-24"}));
}

TEST_F(SortCommandsTest, SortAndGroupAreEnabledByTheSelectionTheQueryAndTheGovernor) {
    EXPECT_TRUE(IsSortEnabled(Target()));
    EXPECT_TRUE(IsGroupEnabled(Target()));
    Select({texts[0], texts[2]});
    EXPECT_TRUE(IsSortEnabled(Target()));
    // An object without a column, or of another query.
    auto* pTitle = new AtTextFr(SIZE{400, 40}, CString("Sales"));
    m_pReport->GetBodyFrame()->AddChild(pTitle, SIZE{10, 700});
    Select({texts[0], pTitle});
    EXPECT_FALSE(IsSortEnabled(Target()));
    EXPECT_FALSE(IsGroupEnabled(Target()));
    AtTextFr* pInner = nullptr;
    AddSubreport("Orders", &pInner);
    Select({texts[0], pInner});
    EXPECT_FALSE(IsSortEnabled(Target()));
    // A list frame among the selection.
    auto* pList = new AtListFr(SIZE{1000, 500});
    m_pReport->GetBodyFrame()->AddChild(pList, SIZE{10, 900});
    Select({pList});
    EXPECT_FALSE(IsSortEnabled(Target()));
    EXPECT_FALSE(IsGroupEnabled(Target()));
    // A column of the type that cannot be sorted.
    columns[1]->GetExpression()->SetDataType(kUnsortableDataType);
    Select({texts[1]});
    EXPECT_FALSE(IsSortEnabled(Target()));
    Select({texts[0]});
    EXPECT_TRUE(IsSortEnabled(Target()));
    m_document.bEditAllowed = FALSE;
    EXPECT_FALSE(IsSortEnabled(Target()));
    EXPECT_FALSE(IsGroupEnabled(Target()));
}

}  // namespace
}  // namespace vqtest
