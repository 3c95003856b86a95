// The joins dialog without a window, on a writable copy of the sample
// catalog (seven tables, eight joins from its foreign keys, two loops):
// the Edit page's pairs, views and outer-join boxes, the Analyze page's
// problems one at a time, aliases, the Test page's join path, and what OK
// and Cancel leave in the catalog.
#include "WritableSampleCatalog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AtExpr.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "dialogs/catalog/model/JoinAnalyzer.h"
#include "dialogs/catalog/model/JoinEditor.h"

namespace {

using catdlg::JoinAnalysisState;
using catdlg::JoinEditPage;
using catdlg::JoinsEditor;

// Checks the joins editor and its page, analysis and table test through their models, with no
// window. The fixture builds a JoinsEditor on the opened catalog, and the recording class stands
// in for the user interface, keeping what the editor reports so that a test can compare message
// ids. Tests change joins through a JoinEditPage, the editor or the map itself, then read the
// result back by table name. Cancel and Ok end an editing session, so a test that goes on after
// Ok, or edits again after Cancel, calls Reopen first. Pointers to joins and tables are looked up
// again after such a step.
class RecordingJoinsUi : public catdlg::IJoinsEditorUi {
public:
    void Message(UINT nText, const CString& arg) override { messages.push_back({nText, std::string(arg)}); }
    std::vector<std::pair<UINT, std::string>> messages;
};

// A fixture object serves one test, so each test starts with no messages and an editor of its own.
// The helpers go through m_pEditor on each call and keep nothing, which lets them work on the new
// editor after a Reopen.
class JoinEditorTest : public WritableSampleCatalogTest {
protected:
    JoinEditorTest() : WritableSampleCatalogTest("joins") {}
    void Opened() override { m_pEditor = std::make_unique<JoinsEditor>(m_catalog, m_ui); }
    // The editor is built on m_catalog, so it is released here and not left to the fixture's
    // destructor.
    void Closing() override { m_pEditor.reset(); }
    AtMap& Map() { return *m_pEditor->GetMap(); }
    // The table of that name (without case).
    AtTable* Table(const char* lpszName) {
        CObList tables;
        // The tables are collected afresh on each call, so tables added or taken away since the
        // last lookup are seen. If two tables had the same name, the first one collected would be
        // returned.
        m_pEditor->GetRoot()->CollectTables(tables);
        for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) {
            auto* pTable = static_cast<AtTable*>(tables.GetNext(pos));
            if (pTable->GetName().CompareNoCase(lpszName) == 0) return pTable;
        }
        // ADD_FAILURE marks the test as failed but lets it run on. The ASSERT macros cannot be
        // used here, since they return without a value and this function returns a pointer.
        ADD_FAILURE() << "no table " << lpszName;
        return nullptr;
    }
    AtColumn* Column(const char* lpszTable, const char* lpszColumn) {
        AtTable* pTable = Table(lpszTable);
        for (POSITION pos = pTable->GetChildList().GetHeadPosition(); pos != nullptr;) {
            // The const_cast is there to get a column that is not const; the list itself is not
            // changed. The static_cast relies on the children of a table being columns.
            auto* pColumn = static_cast<AtColumn*>(const_cast<CObList&>(pTable->GetChildList()).GetNext(pos));
            if (pColumn->GetName().CompareNoCase(lpszColumn) == 0) return pColumn;
        }
        ADD_FAILURE() << "no column " << lpszTable << "." << lpszColumn;
        return nullptr;
    }
    // The order of the names does not matter to the tests: they find the join of orders and
    // customers without knowing which of the two is stored as its first table. A null result means
    // that the two tables have no join.
    AtPath* Join(const char* a, const char* b) { return Map().FindEntry(Table(a), Table(b)); }
    static std::vector<std::string> Texts(const std::vector<catdlg::JoinResultLine>& lines) {
        std::vector<std::string> texts;
        for (const auto& line : lines) texts.push_back(std::string(line.text));
        return texts;
    }

    // Declared before the editor, which reports to it: members are destroyed in reverse order, so
    // the editor goes first. Messages also pile up across a Reopen, since nothing clears them, and
    // the counts in the tests include earlier ones.
    RecordingJoinsUi m_ui;
    std::unique_ptr<JoinsEditor> m_pEditor;
};

TEST_F(JoinEditorTest, ThePairsViewReadsFromTheLeftTableAndTheOuterBoxesSetTheJoinType) {
    AtPath* pJoin = Join("orders", "customers");
    ASSERT_NE(pJoin, nullptr);
    AtTable* pSecond = pJoin->GetSecondTable();
    AtTable* pFirst = pJoin->GetFirstTable();
    // The tables are set in the reverse of the stored order on purpose. Left and right on the page
    // then differ from first and second in the join, and a mix-up of the two shows in the checks
    // below.
    m_pEditor->SetTables(pSecond, pFirst);
    JoinEditPage page(*m_pEditor);
    ASSERT_EQ(page.GetJoin(), pJoin);
    EXPECT_EQ(page.GetLeftTable(), pSecond);
    EXPECT_EQ(page.GetRightTable(), pFirst);
    ASSERT_TRUE(page.CanShowPairs());
    const std::vector<catdlg::JoinPairView> pairs = page.GetPairs();
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].pLeft->GetTable(), pSecond);
    EXPECT_EQ(pairs[0].pRight->GetTable(), pFirst);

    // With the second table on the left, the left box keeps its rows: 2.
    struct Case {
        bool left, right;
        int type;
    } cases[] = {{true, false, AT_JOIN_OUTER_2}, {false, true, AT_JOIN_OUTER_1}, {true, true, AT_JOIN_FULL_OUTER}, {false, false, AT_JOIN_INNER}};
    for (const Case& c : cases) {
        page.SetOuter(c.left, c.right);
        EXPECT_EQ(pJoin->GetJoinType(), c.type) << c.left << c.right;
    }

    // A less-than set from the reversed side is stored as greater-than.
    page.SetPairOperator(0, 21);
    EXPECT_EQ(page.GetPairs()[0].nOperator, 21);
    const JoinList stored(pFirst, pJoin);
    ASSERT_EQ(stored.GetCount(), 1);
    const auto* pStored = static_cast<const AtJoin*>(const_cast<JoinList&>(stored).GetHead());
    // The list may hold the comparison either way round, so the operator is read as seen from the
    // first table: as it stands if the left column is that table's, reversed if not. The page was
    // given 21 with the second table on the left, so the first table's side must read 19.
    EXPECT_EQ(pStored->GetLeftColumn()->GetTable() == pFirst ? pStored->GetOperator() : pStored->GetReversedOperator(), 19);
}

TEST_F(JoinEditorTest, PairsOfOtherTypesOrTwiceAreRefusedAndFiveComparisonsNeedTheExpressionView) {
    AtPath* pJoin = Join("orders", "customers");
    m_pEditor->SetTables(Table("orders"), Table("customers"));
    JoinEditPage page(*m_pEditor);
    const catdlg::JoinPairView pair = page.GetPairs().at(0);
    // The pair is already in the join, and turning its columns round does not make it a new one.
    // The third refusal is for a date against an id.
    EXPECT_FALSE(page.CanAddPair(pair.pLeft, pair.pRight));
    EXPECT_FALSE(page.CanAddPair(pair.pRight, pair.pLeft));
    EXPECT_FALSE(page.CanAddPair(Column("orders", "order_date"), Column("customers", "customer_id")));
    ASSERT_TRUE(page.AddPair(Column("orders", "staff_id"), Column("customers", "staff_id")));
    EXPECT_EQ(page.GetPairs().size(), 2u);

    // Five comparisons do not fit: the expression view, then back to pairs
    // for the next join that fits.
    for (int i = 0; i < 3; ++i) pJoin->AddComparison(pair.pLeft, pair.pRight, 18);
    // The join was changed without the page, so the page is told to show it again before its view
    // is checked.
    page.ShowJoin(Table("orders"), pJoin);
    EXPECT_FALSE(page.CanShowPairs());
    EXPECT_FALSE(page.IsPairsView());
    page.ShowJoin(Table("orders"), Join("orders", "sales_staff"));
    EXPECT_TRUE(page.IsPairsView());
}

TEST_F(JoinEditorTest, AConditionThatIsNotValidKeepsThePageAndChangesNothing) {
    AtPath* pJoin = Join("orders", "customers");
    CString before;
    pJoin->GetExpressionText(before);
    m_pEditor->SetTables(Table("orders"), Table("customers"));
    JoinEditPage page(*m_pEditor);
    page.SetPairsView(false);
    AtExpr broken;
    broken.SetKind(AtExpr::KindJoin);
    // The tokens are copied into a separate expression, so the extra one added next does not touch
    // the join's own condition.
    broken.AppendTokensOf(*pJoin->GetExpression());
    broken.AddToken(sqlq::Tok(18));  // "a = b =" is not complete
    // SetExpression takes even an incomplete condition, as a user may be halfway through typing.
    // The check comes with CanAccept, which reports the error and leaves the join as it was.
    ASSERT_TRUE(page.SetExpression(broken));
    EXPECT_FALSE(page.CanAccept());
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].first, UINT(IDS_JOIN_CONDITION_INVALID));
    CString after;
    pJoin->GetExpressionText(after);
    EXPECT_EQ(after, before);
}

TEST_F(JoinEditorTest, CancelPutsTheJoinsBackAndOkSavesThem) {
    const int nJoins = Map().GetJoins().GetCount();
    {
        // The inner block ends the page before the editor cancels.
        JoinEditPage page(*m_pEditor);
        page.AddJoins(Table("orders"), {Table("customers"), Table("products")});
        EXPECT_EQ(Map().GetJoins().GetCount(), nJoins + 1);  // orders and customers join already
        ASSERT_NE(page.GetJoin(), nullptr);
        EXPECT_FALSE(page.GetJoin()->HasJoinExpression());
        page.DeleteJoins({Join("order_lines", "orders")});
        // The page was showing the new join of orders and products, not the deleted one, yet after
        // a deletion it shows no join at all.
        EXPECT_EQ(page.GetJoin(), nullptr);
    }
    m_pEditor->Cancel();
    EXPECT_EQ(m_pEditor->GetMap(), m_catalog.GetMap<AtMap>());
    EXPECT_EQ(Map().GetJoins().GetCount(), nJoins);
    // The count alone would prove little: eight joins, one added and one deleted, make eight again
    // even if Cancel did nothing. These two lookups show that the deleted join is back and the
    // added one gone.
    EXPECT_NE(Join("order_lines", "orders"), nullptr);
    EXPECT_EQ(Join("orders", "products"), nullptr);

    Reopen();
    {
        JoinEditPage page(*m_pEditor);
        // This round only deletes, because an added join without a condition would make Ok refuse
        // to save.
        page.DeleteJoins({Join("order_lines", "orders")});
    }
    ASSERT_TRUE(m_pEditor->Ok());
    Reopen();
    EXPECT_EQ(Map().GetJoins().GetCount(), nJoins - 1);
}

TEST_F(JoinEditorTest, AutomaticJoinsWithoutMatchingKeysCreateNothingAndSaySo) {
    JoinEditPage page(*m_pEditor);
    CObList first, second;
    first.AddTail(Table("product_lines"));
    second.AddTail(Table("regions"));
    page.CreateJoinsAutomatically(first, second, AT_MATCH_KEYS_ONLY, true);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].first, UINT(IDS_NO_JOINS_CREATED));
    EXPECT_EQ(Join("product_lines", "regions"), nullptr);
}

TEST_F(JoinEditorTest, TheAnalysisReportsEachLoopThenNoFurtherProblem) {
    catdlg::JoinAnalyzer& analyzer = m_pEditor->Analyzer();
    analyzer.AnalyzeNext();
    ASSERT_EQ(analyzer.GetState(), JoinAnalysisState::Loop);
    EXPECT_EQ(analyzer.GetTitle(), UINT(IDS_JOIN_ANALYSIS_LOOP));
    std::vector<catdlg::JoinResultLine> lines = analyzer.GetLines();
    EXPECT_EQ(lines.size(), 3u);  // a triangle of joins
    EXPECT_TRUE(analyzer.CanCreateAlias(&lines[0]));
    EXPECT_FALSE(analyzer.CanCreateAlias(nullptr));
    int nLoops = 1;
    // The limit of 10 makes an analysis that never runs out of loops fail the checks below and not
    // hang. The count starts at 1 for the loop already found and goes up only if Next stops at
    // another loop.
    while (analyzer.GetState() == JoinAnalysisState::Loop && nLoops < 10) {
        analyzer.Next();
        if (analyzer.GetState() == JoinAnalysisState::Loop) ++nLoops;
    }
    EXPECT_GE(nLoops, 2);
    // NoFurther is the end state after at least one problem was shown. An analysis that finds none
    // from the start ends in NothingFound, which offers no second run.
    EXPECT_EQ(analyzer.GetState(), JoinAnalysisState::NoFurther);
    EXPECT_EQ(Texts(analyzer.GetLines()), std::vector<std::string>{ZelGetString(IDS_JOIN_ANALYSIS_NO_FURTHER)});
    EXPECT_FALSE(analyzer.CanGoNext());
    EXPECT_TRUE(analyzer.CanAnalyzeAgain());
}

TEST_F(JoinEditorTest, AJoinWithoutConditionComesFirstAndItsDeletionReportsTheNextProblem) {
    // A join made directly in the map has no condition. It also closes another loop, through order
    // lines, but the missing condition has to be reported before any loop.
    Map().NewJoin(Table("orders"), Table("products"));
    catdlg::JoinAnalyzer& analyzer = m_pEditor->Analyzer();
    analyzer.AnalyzeNext();
    ASSERT_EQ(analyzer.GetState(), JoinAnalysisState::NoCondition);
    const std::vector<catdlg::JoinResultLine> lines = analyzer.GetLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[1].text.IsEmpty());
    // With no line selected, the analyzer falls back to the join that the current problem is
    // about.
    AtPath* pBare = analyzer.SelectedJoin(nullptr);
    ASSERT_EQ(pBare, Join("orders", "products"));
    m_pEditor->DeleteJoin(pBare);
    // The editor deletes the join first and the analyzer is told afterwards. That call moves it on
    // to the next problem by itself, here a loop of the sample's own joins, with no call to
    // AnalyzeNext.
    analyzer.JoinDeleted(pBare);
    EXPECT_EQ(analyzer.GetState(), JoinAnalysisState::Loop);
}

TEST_F(JoinEditorTest, WithoutLoopsNothingIsFound) {
    // Customers and sales staff share the join that both triangles use, one with orders and one
    // with regions. Deleting it still leaves a ring of four: orders, customers, regions, sales
    // staff. The second deletion opens that ring, and six joins are left for seven tables, as many
    // as a tree has.
    m_pEditor->DeleteJoin(Join("customers", "sales_staff"));
    m_pEditor->DeleteJoin(Join("orders", "sales_staff"));
    catdlg::JoinAnalyzer& analyzer = m_pEditor->Analyzer();
    analyzer.AnalyzeNext();
    EXPECT_EQ(analyzer.GetState(), JoinAnalysisState::NothingFound);
    EXPECT_EQ(Texts(analyzer.GetLines()), std::vector<std::string>{ZelGetString(IDS_JOIN_ANALYSIS_NOTHING_FOUND)});
    EXPECT_FALSE(analyzer.CanGoNext());
    EXPECT_FALSE(analyzer.CanAnalyzeAgain());
}

TEST_F(JoinEditorTest, AliasNamesAreCheckedAndCancelTakesTheAliasAway) {
    AtTable* pStaff = Table("sales_staff");
    const size_t nFolders = m_catalog.GetCatList<AtCatList>()->GetChildren().GetCount();
    for (const char* lpszRefused : {"", "  ", "two words", "x;drop"}) {
        EXPECT_EQ(m_pEditor->CreateAlias(pStaff, lpszRefused), nullptr) << lpszRefused;
        EXPECT_EQ(m_ui.messages.back().first, UINT(IDS_JOIN_ALIAS_NAME_INVALID)) << lpszRefused;
    }
    // A name that is well formed but already taken gets a message of its own, so the user can tell
    // the two cases apart.
    EXPECT_EQ(m_pEditor->CreateAlias(pStaff, pStaff->GetName()), nullptr);
    EXPECT_EQ(m_ui.messages.back().first, UINT(IDS_OBJECT_NAME_USED));

    AtTable* pAlias = m_pEditor->CreateAlias(pStaff, "manager");
    ASSERT_NE(pAlias, nullptr);
    EXPECT_EQ(m_pEditor->GetFirstTable(), pAlias);
    // The alias is in the open catalog at once and does not wait for Ok, which is why Cancel has
    // to take it out again.
    EXPECT_EQ(m_catalog.GetCatList<AtCatList>()->GetChildren().GetCount(), nFolders + 1);

    // The alias has no joins: tested with a joined table, the path splits.
    catdlg::JoinTestTables& test = m_pEditor->TestTables();
    test.Add({pAlias, Table("orders")});
    EXPECT_TRUE(test.IsSplit());

    m_pEditor->Cancel();
    EXPECT_EQ(m_catalog.GetCatList<AtCatList>()->GetChildren().GetCount(), nFolders);
    CObList tables;
    m_catalog.GetRoot<AtRoot>()->CollectTables(tables);
    // Find compares pointer values only, so pAlias is not dereferenced after Cancel has taken the
    // alias away.
    EXPECT_EQ(tables.Find(pAlias), nullptr);
}

TEST_F(JoinEditorTest, TheTestShowsThePathOfTheChosenTables) {
    catdlg::JoinTestTables& test = m_pEditor->TestTables();
    EXPECT_TRUE(test.Add({Table("orders")}));
    EXPECT_FALSE(test.IsSplit());  // one table alone
    EXPECT_TRUE(test.Add({Table("regions")}, 0));
    // A table already chosen is not added twice, and Add returns false when nothing was added.
    EXPECT_FALSE(test.Add({Table("orders")}));
    EXPECT_EQ(test.GetTables().front(), Table("regions"));
    EXPECT_FALSE(test.IsSplit());
    // Orders reach regions through customers: two conditions.
    const CString text = test.GetConditionText();
    const int nAnd = text.Find("\r\nAND ");
    ASSERT_GT(nAnd, 0) << text;
    EXPECT_EQ(text.Find("\r\nAND ", nAnd + 1), -1);
    EXPECT_EQ(text.Left(2), "( ");
    EXPECT_EQ(text.Right(2), " )");
    const std::vector<catdlg::JoinResultLine> lines = test.GetPathLines();
    ASSERT_EQ(lines.size(), 3u);  // two links, then the group's empty line
    EXPECT_NE(lines[0].pJoin, nullptr);
    EXPECT_TRUE(lines[2].text.IsEmpty());

    // Without the joins of regions, the tables fall apart.
    m_pEditor->DeleteJoin(Join("customers", "regions"));
    // Both joins of regions have to go. With only the one to customers deleted, orders would still
    // reach regions through sales staff.
    m_pEditor->DeleteJoin(Join("sales_staff", "regions"));
    test.RebuildPath(true);
    EXPECT_TRUE(test.IsSplit());
    // Removing a table brings the path up to date by itself; RebuildPath was needed above because
    // the joins had changed outside the test tables.
    EXPECT_TRUE(test.Remove({Table("regions")}));
    EXPECT_FALSE(test.IsSplit());
}

TEST_F(JoinEditorTest, OkRefusesAJoinWithoutConditionAndSavesOnceItHasOne) {
    const int nJoins = Map().GetJoins().GetCount();
    JoinEditPage page(*m_pEditor);
    page.AddJoins(Table("orders"), {Table("products")});
    AtPath* pBare = Join("orders", "products");
    ASSERT_NE(pBare, nullptr);
    ASSERT_FALSE(m_pEditor->Ok());
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].first, UINT(IDS_JOIN_WITHOUT_CONDITION));
    // The editor points at the join so that the Edit page shows it.
    EXPECT_TRUE((m_pEditor->GetFirstTable() == Table("orders") && m_pEditor->GetSecondTable() == Table("products")) ||
                (m_pEditor->GetFirstTable() == Table("products") && m_pEditor->GetSecondTable() == Table("orders")));
    Reopen();
    EXPECT_EQ(Map().GetJoins().GetCount(), nJoins);  // nothing was saved

    // A new page is made because the first one was built on the editor that Reopen replaced.
    JoinEditPage again(*m_pEditor);
    again.AddJoins(Table("orders"), {Table("products")});
    ASSERT_TRUE(again.AddPair(Column("orders", "order_id"), Column("products", "product_id")));
    EXPECT_EQ(again.GetEditedPair(), 0);  // the new pair's operator is being chosen
    ASSERT_TRUE(m_pEditor->Ok());
    Reopen();
    ASSERT_NE(Join("orders", "products"), nullptr);
    EXPECT_TRUE(Join("orders", "products")->HasJoinExpression());
}

TEST_F(JoinEditorTest, AConditionNamingAThirdTableIsRefusedWithItsColumn) {
    AtPath* pJoin = Join("orders", "customers");
    CString before;
    pJoin->GetExpressionText(before);
    m_pEditor->SetTables(Table("orders"), Table("customers"));
    JoinEditPage page(*m_pEditor);
    page.SetPairsView(false);
    // The condition of order lines and orders names order_lines' column.
    ASSERT_TRUE(page.SetExpression(*Join("order_lines", "orders")->GetExpression()));
    // The condition is complete, so it is refused only for the table it names. The message carries
    // the offending column's text, which lets the user find it.
    EXPECT_FALSE(page.CommitExpression());
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].first, UINT(IDS_JOIN_CONDITION_OTHER_TABLE));
    EXPECT_NE(m_ui.messages[0].second.find("order_lines"), std::string::npos) << m_ui.messages[0].second;
    CString after;
    pJoin->GetExpressionText(after);
    EXPECT_EQ(after, before);

    // Its own condition, of the two tables, is taken again.
    const AtExpr own(*pJoin->GetExpression());
    ASSERT_TRUE(page.SetExpression(own));
    EXPECT_TRUE(page.CommitExpression());
    // Still the one message from the refusal above, so taking a valid condition reports nothing.
    EXPECT_EQ(m_ui.messages.size(), 1u);

    // An empty condition is taken (OK asks for one later).
    AtExpr empty;
    ASSERT_TRUE(page.SetExpression(empty));
    EXPECT_TRUE(page.CommitExpression());
    EXPECT_FALSE(pJoin->HasJoinExpression());
}

TEST_F(JoinEditorTest, TheJoinListOpensTablesToTheirJoinsAndTheButtonsFollowTheSelections) {
    JoinEditPage page(*m_pEditor);
    AtTable* pOrders = Table("orders");
    // Gives the join rows listed under one table, leaving out the table's own row. It asks the
    // page on each call, so the result follows SetOpen; a closed table gives an empty list.
    const auto rowsOf = [&](AtTable* pTable) {
        std::vector<catdlg::JoinListEntry> joins;
        for (const auto& row : page.GetJoinList())
            if (row.pTable == pTable && row.IsJoin()) joins.push_back(row);
        return joins;
    };
    page.SetOpen(pOrders, false);
    EXPECT_TRUE(rowsOf(pOrders).empty());
    page.SetOpen(pOrders, true);
    const std::vector<catdlg::JoinListEntry> joins = rowsOf(pOrders);
    // A fatal check, since the cases below use joins[0] and joins[1].
    ASSERT_GE(joins.size(), 2u);  // customers, order lines, sales staff

    const catdlg::JoinListEntry table{pOrders, nullptr};
    // Each case pairs the rows selected in the join list with the number of tables selected beside
    // it. One join row and one table, for example, allow adding and deleting but not automatic
    // creation, while a table row mixed with a join row turns all four buttons off.
    struct Case {
        std::vector<catdlg::JoinListEntry> selected;
        size_t nTables;
        bool addJoin, deleteJoins, automatic, openClose;
    } cases[] = {
        {{table}, 0, false, false, false, true},
        {{table}, 1, true, false, true, true},
        {{joins[0]}, 0, false, true, true, false},
        {{joins[0], joins[1]}, 0, false, true, true, false},
        {{joins[0]}, 1, true, true, false, false},
        {{table, joins[0]}, 1, false, false, false, false},
        {{}, 1, false, false, false, false},
    };
    for (const Case& c : cases) {
        const catdlg::JoinEditButtons buttons = page.GetButtons(c.selected, c.nTables, nullptr, nullptr);
        EXPECT_EQ(buttons.addJoin, c.addJoin) << c.selected.size() << " " << c.nTables;
        EXPECT_EQ(buttons.deleteJoins, c.deleteJoins) << c.selected.size() << " " << c.nTables;
        EXPECT_EQ(buttons.createAutomatically, c.automatic) << c.selected.size() << " " << c.nTables;
        EXPECT_EQ(buttons.openClose, c.openClose) << c.selected.size() << " " << c.nTables;
    }

    // A selected join shows with its row's table on the left.
    page.SelectEntries({joins[0]});
    EXPECT_EQ(page.GetLeftTable(), pOrders);
    EXPECT_EQ(page.GetJoin(), joins[0].pJoin);
    page.SelectEntries({table, joins[0]});
    EXPECT_EQ(page.GetJoin(), nullptr);
}

TEST_F(JoinEditorTest, AutomaticJoinsOverTheSelectionsReplaceTheSelectedJoin) {
    JoinEditPage page(*m_pEditor);
    AtPath* pOld = Join("order_lines", "orders");
    ASSERT_NE(pOld, nullptr);
    // This form of CreateJoinsAutomatically takes no matching rule as an argument; the rule is set
    // in the editor's options before the call.
    m_pEditor->options = {AT_MATCH_KEYS_ONLY, true};
    page.CreateJoinsAutomatically({catdlg::JoinListEntry{Table("order_lines"), pOld}}, {});
    // The old join is replaced, so the new one is looked up by its tables and pOld is not used
    // again.
    AtPath* pNew = Join("order_lines", "orders");
    ASSERT_NE(pNew, nullptr);
    EXPECT_TRUE(pNew->HasJoinExpression());
    EXPECT_EQ(page.GetJoin(), pNew);
    EXPECT_TRUE(page.IsOpen(pNew->GetFirstTable()));
    EXPECT_TRUE(m_ui.messages.empty());
}

}  // namespace
