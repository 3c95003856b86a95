// The query dialog on the virtual X server, over the sample catalog: the
// pages' controls edit the query as the user does them, the SQL page shows
// the SQL of the edit, OK ends in the rows the plain statement gives, and
// Cancel leaves the query as it was.
#include "EngineQueryFixture.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "AtTypeInQuery.h"
#include "ColumnMap.h"
#include "MetaQueryBuilder.h"
#include "MetaQuerySession.h"
#include "SQLMetaQuery.h"
#include "ZelTextIds.h"
#include "WxModal.h"
#include "WxToolkit.h"
#include "ZelStrings.h"
#include "catalog/model/AtFolder.h"
#include "dialogs/catalog/CatalogTrees.h"
#include "dialogs/query/QueryColumnListBox.h"
#include "dialogs/query/AddJoinDialog.h"
#include "dialogs/query/QueryDialog.h"
#include "dialogs/catalog/tests/ShownRunner.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "dialogs/query/model/AddJoinModel.h"
#include "expreditor/ExprEditCtrl.h"
#include "expreditor/model/ExprEditCommands.h"
#include "QueryDialogsTestSupport.h"
#include "QuerySheetFits.h"
#include "WxPaintBridge.h"
#include "controls/ZelTreeCtrl.h"
#include "controls/model/JoinPageTablesTree.h"
#include "platform/wxui/tests/WindowFits.h"
#include "platform/wxui/tests/WindowGoldens.h"

#include <wx/uiaction.h>

using namespace sqlq;
using namespace querydlg;

namespace {

using querydlgtest::Control;
using querydlgtest::CatalogItem;
using querydlgtest::Press;


class QueryDialogWindowTest : public querydlgtest::CustomersQueryWindowTest {};

TEST_P(QueryDialogWindowTest, ThePagesEditTheQueryAndOkGivesTheRowsOfThePlainStatement) {
    std::string sql;
    m_runner.handlers["query-dialog"] = [&](wxDialog& dialog) {
        // Data page: the city out.
        auto& data = Control<ZelTreeWindow>(dialog, kDataListId);
        data.Book().SelectItem(data.BookItem(querydlgtest::ItemLabelled(data, "City")));
        Press(dialog, kDataRemoveId);
        EXPECT_EQ(data.GetCount(), 2u);
        // Sort page: the name descending.
        SelectSheetPage(dialog, static_cast<size_t>(QueryPage::Sort));
        auto& sorts = Control<ZelTreeWindow>(dialog, kSortListId);
        sorts.Book().SelectItem(sorts.Book().GetRoot());
        Press(dialog, kSortDescendingId);
        // Profile page: the SQL of the edit.
        SelectSheetPage(dialog, static_cast<size_t>(QueryPage::Profile));
        sql = Control<wxTextCtrl>(dialog, kProfileSqlId).GetValue().utf8_string();
        return static_cast<int>(wxID_OK);
    };
    std::unique_ptr<AtQuery> pCopy;
    const QueryEditModel::Applied applied =
        EditListQuery(nullptr, m_runner, m_query, QueryPage::Data, [&](QueryEditModel& model, QueryEditModel::Applied) {
            pCopy = model.TakeWorkingCopy();
        });
    EXPECT_EQ(sql,
              "SELECT T1.\"company_name\" AS c1,\n       T1.\"credit_limit\" AS c2\nFROM \"customers\" T1\n"
              "ORDER BY c1 DESC");
    ASSERT_EQ(applied, QueryEditModel::Applied::IntoWorkingCopy);
    ASSERT_NE(pCopy, nullptr);
    ASSERT_TRUE(pCopy->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pCopy));
    EXPECT_TRUE(SameRows(AllRows(*pCopy), m_oracle.Rows("SELECT company_name, credit_limit FROM customers "
                                                        "ORDER BY company_name DESC")));
}


TEST_P(QueryDialogWindowTest, TheDataPageAddsCatalogItemsToAnEmptyQuery) {
    m_catalog.RefreshPermissionCache();
    AtPowerQuery empty;
    std::string sql;
    m_runner.handlers["query-dialog"] = [&](wxDialog& dialog) {
        auto& tree = Control<CatalogItemTree>(dialog, kDataItemTreeId);
        auto& add = Control<wxButton>(dialog, kDataAddId);
        auto& data = Control<ZelTreeWindow>(dialog, kDataListId);
        EXPECT_EQ(tree.Book().VisibleItems().size(), 7u);
        EXPECT_FALSE(add.IsEnabled());
        // Two items chosen with Ctrl, then Add: they come in the tree's
        // order, Customers before Regions.
        tree.Book().ApplyClick(CatalogItem(tree, "Regions", "Region Name"), false, false);
        tree.Book().ApplyClick(CatalogItem(tree, "Customers", "Company Name"), false, true);
        Press(dialog, kDataAddId);
        EXPECT_EQ(data.GetCount(), 2u);
        EXPECT_EQ(querydlgtest::TreeLabels(data).at(0), "Company Name");
        EXPECT_EQ(tree.GetSelectedCount(), 0);
        // Add with nothing chosen adds nothing.
        Press(dialog, kDataAddId);
        EXPECT_EQ(data.GetCount(), 2u);
        SelectSheetPage(dialog, static_cast<size_t>(QueryPage::Profile));
        sql = Control<wxTextCtrl>(dialog, kProfileSqlId).GetValue().utf8_string();
        return static_cast<int>(wxID_OK);
    };
    std::unique_ptr<AtQuery> pCopy;
    const QueryEditModel::Applied applied = EditListQuery(
        nullptr, m_runner, empty, QueryPage::Data,
        [&](QueryEditModel& model, QueryEditModel::Applied) { pCopy = model.TakeWorkingCopy(); },
        m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING));
    EXPECT_EQ(sql,
              "SELECT T1.\"company_name\" AS c1,\n       T2.\"region_name\" AS c2\n"
              "FROM \"customers\" T1,\n     \"regions\" T2\n"
              "WHERE (T1.\"region_code\" = T2.\"region_code\")");
    ASSERT_EQ(applied, QueryEditModel::Applied::IntoWorkingCopy);
    ASSERT_NE(pCopy, nullptr);
    ASSERT_TRUE(pCopy->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pCopy));
    EXPECT_TRUE(SameRows(AllRows(*pCopy), m_oracle.Rows("SELECT c.company_name, r.region_name FROM customers c, "
                                                        "regions r WHERE c.region_code = r.region_code")));
}

TEST_P(QueryDialogWindowTest, TheColumnListBoxesGiveTheChosenColumns) {
    wxDialog parent(nullptr, wxID_ANY, "columns");
    QueryLB all(&parent, wxID_ANY, &m_query, true);
    all.Fill();
    ASSERT_EQ(all.GetCount(), 3);
    EXPECT_EQ(all.GetText(1), "Credit Limit");
    EXPECT_TRUE(all.GetSelectedObjects().empty());
    all.SetSel(2, true);
    all.SetSel(0, true);
    const std::vector<AtQCol*> chosen = all.GetSelectedObjects();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(all.FindObject(chosen[1]), 2);
    // The report dialogs' list: the number columns only.
    RPTQueryLB numbers(&parent, wxID_ANY, &m_query, true);
    numbers.Fill();
    ASSERT_EQ(numbers.GetCount(), 1);
    EXPECT_EQ(numbers.GetText(0), "Credit Limit");
    EXPECT_EQ(numbers.FindObject(chosen[0]), -1);
    AtPowerQuery empty;
    QueryLB none(&parent, wxID_ANY, &empty, true);
    none.Fill();
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.FindObject(chosen[0]), -1);
}

TEST_P(QueryDialogWindowTest, CancelLeavesTheQueryAsItWas) {
    m_runner.handlers["query-dialog"] = [&](wxDialog& dialog) {
        auto& data = Control<ZelTreeWindow>(dialog, kDataListId);
        data.Book().SelectItem(data.Book().GetRoot());
        Press(dialog, kDataRemoveId);
        return static_cast<int>(wxID_CANCEL);
    };
    bool bStepRan = false;
    EXPECT_EQ(EditListQuery(nullptr, m_runner, m_query, QueryPage::Data,
                            [&](QueryEditModel&, QueryEditModel::Applied) { bStepRan = true; }),
              QueryEditModel::Applied::Nothing);
    EXPECT_FALSE(bStepRan);
    EXPECT_EQ(m_query.GetColumnList().GetCount(), 3);
    EXPECT_EQ(Sql(m_query),
              "SELECT T1.\"company_name\" AS c1,\n       T1.\"credit_limit\" AS c2,\n       T1.\"city\" AS c3\n"
              "FROM \"customers\" T1\n");
}

// The first window of the kind below the window.
template <class T>
T* FindChildOfKind(wxWindow& window) {
    for (wxWindow* pChild : window.GetChildren()) {
        if (auto* pFound = dynamic_cast<T*>(pChild)) return pFound;
        if (T* pFound = FindChildOfKind<T>(*pChild)) return pFound;
    }
    return nullptr;
}

// A choice's entry chosen as the user does: a click opens its list, the
// arrow keys move to the entry, Return takes it.
bool ChooseByKeys(wxChoice& choice, int nEntry) {
    const int nWas = choice.GetSelection();
    realinput::Click(choice);
    realinput::Pump([] { return false; }, 300);
    for (int n = std::max(nWas, 0); n < nEntry; ++n) realinput::Key(WXK_DOWN);
    for (int n = nWas; n > nEntry; --n) realinput::Key(WXK_UP);
    realinput::Key(WXK_RETURN);
    return realinput::Pump([&] { return choice.GetSelection() == nEntry; }, 1000);
}

// The Data page's Add Join opens the add-join dialog over the catalog's
// tables: customers and products, which the catalog does not join, chosen
// in its lists by keys, New Join clicked, their condition given and OK
// clicked; the query keeps the join as one of its own (marked so). Opened
// again, the dialog finds the pair joined by the query: no second join.
TEST_P(QueryDialogWindowTest, TheDataPagesAddJoinGivesTheQueryAJoinOfItsOwn) {
    std::vector<AtTable*> tables = CollectDatabaseTables(m_catalog.GetRoot<AtRoot>());
    auto index = [&](const char* lpszName) {
        for (size_t i = 0; i < tables.size(); ++i)
            if (tables[i]->GetName().CompareNoCase(lpszName) == 0) return static_cast<int>(i);
        return -1;
    };
    auto column = [&](const char* lpszTable, const char* lpszColumn) -> AtColumn* {
        const CObList& columns = tables[static_cast<size_t>(index(lpszTable))]->GetChildList();
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
            if (auto* pColumn = dynamic_cast<AtColumn*>(columns.GetNext(pos)))
                if (pColumn->GetName().CompareNoCase(lpszColumn) == 0) return pColumn;
        return nullptr;
    };
    AtPath condition;
    condition.AddComparison(column("customers", "customer_id"), column("products", "product_id"), 18);
    ASSERT_NE(condition.GetExpression(), nullptr);
    int nOpened = 0;
    bool bNewJoinOffered = false, bNewJoinOfferedAgain = true;
    ShownRunner shown;
    auto choosePair = [&](wxDialog& dialog) {
        EXPECT_TRUE(ChooseByKeys(Control<wxChoice>(dialog, kJoinFirstTableId), index("customers")));
        EXPECT_TRUE(ChooseByKeys(Control<wxChoice>(dialog, kJoinSecondTableId), index("products")));
    };
    shown.scripts["add-join"] = [&](wxDialog& dialog) {
        ++nOpened;
        choosePair(dialog);
        wxWindow& newJoin = *dialog.FindWindow(kJoinNewId);
        if (nOpened == 1) {
            bNewJoinOffered = newJoin.IsEnabled();
            realinput::Click(newJoin);
            ExprEditorPanel* pEditor = FindChildOfKind<ExprEditorPanel>(dialog);
            ASSERT_NE(pEditor, nullptr);
            pEditor->Editor().SetExpression(condition.GetExpression());
            pEditor->ShowEditorState();
            realinput::Click(*dialog.FindWindow(wxID_OK));
        } else {
            bNewJoinOfferedAgain = newJoin.IsEnabled() && newJoin.IsShown();
            realinput::Click(*dialog.FindWindow(wxID_CANCEL));
        }
    };
    shown.scripts["query-dialog"] = [&](wxDialog& sheet) {
        wxWindow& addJoin = *sheet.FindWindow(kDataJoinId);
        EXPECT_TRUE(addJoin.IsEnabled());
        realinput::Click(addJoin);
        realinput::Click(addJoin);
        realinput::Click(*sheet.FindWindow(wxID_OK));
    };
    std::unique_ptr<AtQuery> pCopy;
    const QueryEditModel::Applied applied =
        EditListQuery(nullptr, shown, m_query, QueryPage::Data,
                      [&](QueryEditModel& model, QueryEditModel::Applied) { pCopy = model.TakeWorkingCopy(); });
    EXPECT_EQ(nOpened, 2);
    EXPECT_TRUE(bNewJoinOffered);
    EXPECT_FALSE(bNewJoinOfferedAgain);
    ASSERT_NE(applied, QueryEditModel::Applied::Nothing);
    // Written back into the query itself, or into its working copy when a
    // page made one.
    AtQuery& edited = pCopy != nullptr ? *pCopy : m_query;
    ASSERT_EQ(edited.GetJoinObjects().GetCount(), 1);
    auto* pJoin = dynamic_cast<AtPath*>(edited.GetJoinObjects().GetHead());
    ASSERT_NE(pJoin, nullptr);
    EXPECT_TRUE(pJoin->ConnectsTables(tables[static_cast<size_t>(index("customers"))],
                                      tables[static_cast<size_t>(index("products"))]));
    EXPECT_EQ(pJoin->GetQueryEdited(), 1);
    ASSERT_NE(pJoin->GetExpression(), nullptr);
    CString text;
    pJoin->GetExpressionText(text);
    EXPECT_NE(std::string(text.GetString()).find("product_id"), std::string::npos) << text.GetString();
}

// An item of a tree dragged by the mouse onto the middle of a window.
void DragTreeItemOnto(ZelTreeWindow& tree, TreeItem item, wxWindow& target) {
    wxRect from;
    ASSERT_TRUE(tree.GetBoundingRect(tree.WxItem(item), from, true));
    const wxPoint start = tree.ClientToScreen(from.GetPosition() + wxPoint(std::min(from.GetWidth() / 2, 20), from.GetHeight() / 2));
    const wxPoint end = target.ClientToScreen(wxPoint(target.GetClientSize().GetWidth() / 2, target.GetClientSize().GetHeight() / 2));
    wxUIActionSimulator user;
    user.MouseMove(start);
    realinput::Pump([] { return false; }, 100);
    user.MouseDown();
    realinput::Pump([] { return false; }, 150);
    for (int n = 1; n <= 12; ++n) {
        user.MouseMove(start + (end - start) * n / 12);
        realinput::Pump([] { return false; }, 60);
    }
    user.MouseUp();
    realinput::Pump([] { return false; }, 300);
}

// The add-join dialog's tables tree: "Query Tables" opens at once on the
// query's tables; the catalog's tables dragged onto the two table lists
// choose them there (a pair the catalog does not join: New Join offered);
// a catalog join double-clicked chooses both its tables (joined already: no
// New Join). The tree is drawn with its pictures.
TEST_P(QueryDialogWindowTest, TheAddJoinTablesTreeChoosesTablesDraggedOntoTheListsAndJoinsDoubleClicked) {
    const std::vector<AtTable*> tables = CollectDatabaseTables(m_catalog.GetRoot<AtRoot>());
    auto nameAt = [&](int n) {
        return n >= 0 && static_cast<size_t>(n) < tables.size() ? std::string(tables[static_cast<size_t>(n)]->GetName()) : std::string();
    };
    std::vector<std::string> queryTables;
    std::string draggedFirst, draggedSecond, joinFirst, joinSecond, joinedFirst, joinedSecond;
    bool bNewJoinAfterDrag = false, bNewJoinAfterJoin = true;
    wxImage shot;
    ShownRunner shown;
    shown.scripts["add-join"] = [&](wxDialog& dialog) {
        auto& tree = Control<CZelTreeCtrl<PathsTreeNode>>(dialog, kJoinTablesTreeId);
        auto& first = Control<wxChoice>(dialog, kJoinFirstTableId);
        auto& second = Control<wxChoice>(dialog, kJoinSecondTableId);
        TreeItemBook& book = tree.Book();
        const TreeItem queryFolder = book.GetRoot();
        for (TreeItem table : book.GetChildren(queryFolder)) queryTables.push_back(book.GetItemText(table));
        const TreeItem catalogFolder = book.GetNextSibling(queryFolder);
        ASSERT_NE(catalogFolder, kNoTreeItem);
        tree.Expand(tree.WxItem(catalogFolder));
        realinput::Pump([] { return false; }, 100);
        auto table = [&](const char* lpszName) {
            for (TreeItem item : book.GetChildren(catalogFolder))
                if (CString(book.GetItemText(item).c_str()).CompareNoCase(lpszName) == 0) return item;
            return kNoTreeItem;
        };
        ASSERT_NE(table("customers"), kNoTreeItem);
        ASSERT_NE(table("products"), kNoTreeItem);
        DragTreeItemOnto(tree, table("customers"), first);
        DragTreeItemOnto(tree, table("products"), second);
        draggedFirst = nameAt(first.GetSelection());
        draggedSecond = nameAt(second.GetSelection());
        bNewJoinAfterDrag = dialog.FindWindow(kJoinNewId)->IsEnabled();
        // The first catalog table with a join opened to it.
        TreeItem join = kNoTreeItem;
        for (TreeItem item : book.GetChildren(catalogFolder)) {
            tree.Expand(tree.WxItem(item));
            realinput::Pump([] { return false; }, 60);
            if (!book.GetChildren(item).empty()) {
                join = book.GetChildren(item).front();
                break;
            }
        }
        ASSERT_NE(join, kNoTreeItem);
        const PathsTreeNode* pJoin = tree.GetObject(join);
        ASSERT_NE(pJoin, nullptr);
        joinFirst = std::string(pJoin->pTable->GetName());
        joinSecond = std::string(pJoin->pJoinedTable->GetName());
        // The join's text runs past the tree's edge: a double click near
        // its start.
        tree.EnsureVisible(tree.WxItem(join));
        realinput::Pump([] { return false; }, 60);
        wxRect label;
        ASSERT_TRUE(tree.GetBoundingRect(tree.WxItem(join), label, true));
        realinput::ClickAt(tree, wxPoint(label.GetX() + std::min(label.GetWidth() / 2, 20), label.GetY() + label.GetHeight() / 2), true);
        realinput::Pump([] { return false; }, 200);
        joinedFirst = nameAt(first.GetSelection());
        joinedSecond = nameAt(second.GetSelection());
        bNewJoinAfterJoin = dialog.FindWindow(kJoinNewId)->IsEnabled();
        tree.Book().ClearSelection();
        // The pointer off the tree, so that no tip covers it.
        wxUIActionSimulator().MouseMove(dialog.ClientToScreen(wxPoint(dialog.GetClientSize().GetWidth() - 4, 4)));
        realinput::Pump([] { return false; }, 600);
        tree.ScrollTo(tree.WxItem(queryFolder));
        tree.Refresh();
        tree.Update();
        realinput::Pump([] { return false; }, 300);
        EXPECT_TRUE(ZelCaptureWindow(tree, shot));
        realinput::Click(*dialog.FindWindow(wxID_CANCEL));
    };
    shown.scripts["query-dialog"] = [&](wxDialog& sheet) {
        realinput::Click(*sheet.FindWindow(kDataJoinId));
        realinput::Click(*sheet.FindWindow(wxID_CANCEL));
    };
    EditListQuery(nullptr, shown, m_query, QueryPage::Data, [](QueryEditModel&, QueryEditModel::Applied) {});
    CObList used;
    m_query.GetTables(used);
    std::vector<std::string> expected;
    for (POSITION pos = used.GetHeadPosition(); pos != nullptr;)
        if (auto* pTable = dynamic_cast<AtTable*>(used.GetNext(pos))) expected.push_back(std::string(pTable->GetName()));
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(queryTables, expected);
    EXPECT_EQ(CString(draggedFirst.c_str()).CompareNoCase("customers"), 0) << draggedFirst;
    EXPECT_EQ(CString(draggedSecond.c_str()).CompareNoCase("products"), 0) << draggedSecond;
    EXPECT_TRUE(bNewJoinAfterDrag);
    EXPECT_FALSE(joinFirst.empty());
    EXPECT_EQ(joinedFirst, joinFirst);
    EXPECT_EQ(joinedSecond, joinSecond);
    EXPECT_FALSE(bNewJoinAfterJoin);
    ASSERT_TRUE(shot.IsOk());
    ExpectMatchesGolden(shot, "add-join-tables-tree");
}

// The sheet shown as Query > Edit Query shows it, over the catalog: each
// page, its tab clicked, holds its controls whole at the default font.
TEST_P(QueryDialogWindowTest, EveryPageShowsItsControlsWhole) {
    m_catalog.RefreshPermissionCache();
    std::vector<std::string> walked;
    ShownRunner shown;
    shown.scripts["query-dialog"] = [&](wxDialog& sheet) {
        walked = querydlgtest::ExpectEveryTabShowsItsControlsWhole(sheet);
        realinput::Click(*sheet.FindWindow(wxID_CANCEL));
    };
    EditListQuery(nullptr, shown, m_query, QueryPage::Data, [](QueryEditModel&, QueryEditModel::Applied) {},
                  m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING));
    EXPECT_EQ(walked.size(), 7u);
}

// A typed-in statement's sheet as Query > Edit Query shows it over the
// catalog, each tab clicked in turn: every page, the SQL page first, holds
// its controls whole.
TEST_P(QueryDialogWindowTest, EveryPageOfATypedInStatementsSheetShowsItsControlsWhole) {
    m_catalog.RefreshPermissionCache();
    Governor().SetCanDirectEnterSQL(TRUE);
    AtTypeInQuery typed;
    typed.SetOptionB(1);
    typed.SetSqlText("SELECT company_name, city FROM customers", TRUE);
    MetaQueryBuildRequest request;
    request.pQuery = &typed;
    std::unique_ptr<MetaQuery> pHeld(MetaQueryBuilder::Instance().BuildMetaQuery(request));
    ASSERT_NE(dynamic_cast<SQLMetaQuery*>(pHeld.get()), nullptr);
    const std::vector<std::string> walked = querydlgtest::WalkTheSheetAndCancel(
        pHeld, querydlgtest::ReportQuerySetup(m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING), false));
    // The working copy a prepare made is the caller's to delete.
    delete pHeld->GetReplacementQuery();
    pHeld.reset();
    DiscardedQueryColumns::Instance().DeleteAll();
    ASSERT_FALSE(walked.empty());
    EXPECT_EQ(walked.front(), std::string(ZelGetString(IDS_QUERY_PAGE_SQL)));
    EXPECT_EQ(walked.size(), 4u);
}

// The sheet opened at a page a command opens it at: before it shows,
// every page is already laid out at the room the notebook gives it (the
// toolkit draws a page's controls at the sizes they hold as it first shows
// them, and one laid out at a page's default size gets no room at all);
// shown, the toolkit lays it out without a critical (scripts/with-xvfb.sh
// ends the program at one).
TEST_P(QueryDialogWindowTest, TheSheetIsLaidOutAtItsFittedSizeBeforeItShows) {
    m_catalog.RefreshPermissionCache();
    struct LayoutBeforeShowRunner : IWxModalRunner {
        int Run(wxDialog& sheet, const std::string&) override {
            auto& book = Control<wxNotebook>(sheet, kQueryNotebookId);
            for (size_t nPage = 0; nPage < book.GetPageCount(); ++nPage)
                ExpectFitsItsControls(*book.GetPage(nPage),
                                      "page \"" + book.GetPageText(nPage).utf8_string() + "\" before the sheet shows");
            nShown += 1;
            return realinput::RunShown(sheet, [&sheet] { realinput::Click(*sheet.FindWindow(wxID_CANCEL)); });
        }
        int nShown = 0;
    };
    // Edit Query's page, a page that lays itself out as it comes to the
    // front, and one that shows or hides controls as it is made.
    for (QueryPage start : {QueryPage::Data, QueryPage::Filter, QueryPage::Profile}) {
        SCOPED_TRACE("start page " + std::to_string(static_cast<int>(start)));
        LayoutBeforeShowRunner runner;
        EditListQuery(nullptr, runner, m_query, start, [](QueryEditModel&, QueryEditModel::Applied) {},
                      m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING));
        EXPECT_EQ(runner.nShown, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryDialogWindowTest, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
