// The joins dialog's Edit page driven by real clicks on the virtual X
// server, on a writable copy of the sample catalog: a join made with Add
// join is refused by OK until a column pair gives it a condition, and is
// saved then with its outer-join type; "Create joins automatically" asks
// for its options and makes the join of the selected row again; the
// expression view holds the condition in the expression editor.
#include "SampleQueryFixture.h"

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "platform/wxui/tests/WindowGoldens.h"
#include "WxModal.h"
#include "WxPaintBridge.h"
#include "WxToolkit.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "ShownRunner.h"
#include "app/frames/tests/RealInput.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "controls/HierListBox.h"
#include "controls/model/MetaListModels.h"
#include "dialogs/catalog/JoinsDialog.h"
#include "dialogs/catalog/model/CatalogListModels.h"
#include "expreditor/JoinConditionPanel.h"

namespace {

void ClickButton(wxDialog& dialog, int nId) { realinput::Click(*dialog.FindWindow(nId)); }

HierListBox& Hier(wxDialog& dialog, int nId) { return dynamic_cast<HierListBox&>(*dialog.FindWindow(nId)); }

// A table's column list of the Edit page: the program's list of one
// table's columns.
HierListBox& List(wxDialog& dialog, int nId) {
    HierListBox& list = Hier(dialog, nId);
    EXPECT_NE(dynamic_cast<catdlg::ColumnListModel*>(&list.Model()), nullptr);
    return list;
}

// Clicks (or double-clicks) the entry that shows the text; false when none
// does or it did not become selected.
bool ClickEntryText(HierListBox& list, const char* lpszText, bool bDouble = false) {
    const int nEntry = list.FindText(HierListModel::kFindFromFirst, lpszText);
    if (nEntry < 0) {
        for (int n = 0; n < list.Model().GetCount(); ++n) ADD_FAILURE() << "entry: [" << list.Model().GetItemText(n) << "]";
        return false;
    }
    return realinput::ClickEntry(list, nEntry, bDouble) && list.Model().FindText(HierListModel::kFindFromFirst, lpszText) >= 0;
}

// A column clicked in a column list; false when none shows the text or it
// did not become the list's choice.
bool ClickText(HierListBox& list, const char* lpszText) {
    if (!ClickEntryText(list, lpszText)) return false;
    const int nChosen = list.Model().GetCurSel();
    return nChosen >= 0 && list.Model().GetItemText(nChosen) == lpszText;
}

class JoinsEditPageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
        m_pOldPresenter = ZelSetMessagePresenter(&m_boxes);
    }
    void TearDown() override {
        if (m_pOldPresenter != nullptr) ZelSetMessagePresenter(m_pOldPresenter);
    }
    static AtTable* Table(CatFile& catalog, const char* lpszName) {
        CObList tables;
        catalog.GetRoot<AtRoot>()->CollectTables(tables);
        for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) {
            auto* pTable = static_cast<AtTable*>(tables.GetNext(pos));
            if (pTable->GetName().CompareNoCase(lpszName) == 0) return pTable;
        }
        return nullptr;
    }
    static AtPath* Join(CatFile& catalog, const char* a, const char* b) {
        return catalog.GetMap<AtMap>()->FindEntry(Table(catalog, a), Table(catalog, b));
    }
    // A box showed the text (its %1 filled in).
    bool Shown(UINT nText) const {
        const std::string text = ZelGetString(nText);
        const size_t nArg = text.find("%1");
        const std::string head = text.substr(0, nArg), tail = nArg == std::string::npos ? "" : text.substr(nArg + 2);
        for (const auto& box : m_boxes.Boxes())
            if (box.text.find(head) != std::string::npos && box.text.find(tail) != std::string::npos) return true;
        return false;
    }

    ZelRecordingPresenter m_boxes;
    IZelMessagePresenter* m_pOldPresenter = nullptr;
};

TEST_F(JoinsEditPageWindowTest, AJoinAddedWithoutConditionIsRefusedThenSavedWithItsPairAndOuterType) {
    const sqlq::SampleCatalogCopy copy("joins-edit");
    CString wanted;
    {
        // The catalog starts without the join of order lines and products.
        CatFile catalog;
        ASSERT_EQ(catalog.Open(copy.Path().c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
        AtPath* pJoin = Join(catalog, "order_lines", "products");
        ASSERT_NE(pJoin, nullptr);
        pJoin->GetExpressionText(wanted);
        catalog.GetMap<AtMap>()->RemoveJoin(pJoin, TRUE);
        ASSERT_TRUE(catalog.Save());
        catalog.Close();
    }
    ZelAppContext app;
    ZelAppScope scope(&app);
    CatFile catalog;
    ASSERT_EQ(catalog.Open(copy.Path().c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    app.SetOpenCatalog(&catalog);

    ShownRunner runner;
    bool bStayedOpen = false, bPairsShown = false;
    runner.scripts["catalog-joins"] = [&](wxDialog& dialog) {
        ASSERT_TRUE(ClickEntryText(Hier(dialog, kJoinsJoinListId), "Order Lines"));
        ASSERT_TRUE(ClickEntryText(Hier(dialog, kJoinsTableListId), "Products"));
        ASSERT_TRUE(dialog.FindWindow(kJoinsAddJoinId)->IsEnabled());
        ClickButton(dialog, kJoinsAddJoinId);
        bPairsShown = dialog.FindWindow(kJoinsLeftColumnsId)->IsShownOnScreen() &&
                      List(dialog, kJoinsRightColumnsId).FindText(HierListModel::kFindFromFirst, "product_id") >= 0;
        // OK with the bare join: refused, the dialog stays.
        ClickButton(dialog, wxID_OK);
        realinput::Pump([] { return false; }, 200);
        bStayedOpen = dialog.IsModal();
        ASSERT_TRUE(ClickText(List(dialog, kJoinsLeftColumnsId), "product_id"));
        ASSERT_TRUE(ClickText(List(dialog, kJoinsRightColumnsId), "product_id"));
        ASSERT_TRUE(dialog.FindWindow(kJoinsAddPairId)->IsEnabled());
        ClickButton(dialog, kJoinsAddPairId);
        ASSERT_TRUE(dialog.FindWindow(kJoinsPairOperatorId)->IsShownOnScreen());
        ASSERT_TRUE(dialog.FindWindow(kJoinsRemovePairId)->IsEnabled());  // the new pair is edited
        // Every order line kept, products or not.
        realinput::Click(*dialog.FindWindow(kJoinsLeftOuterId));
        ClickButton(dialog, wxID_OK);
    };
    EXPECT_TRUE(RunJoinsDialog(nullptr, runner, catalog, MakeJoinConditionEditorFactory(runner)));
    EXPECT_TRUE(bPairsShown);
    EXPECT_TRUE(bStayedOpen);
    EXPECT_TRUE(Shown(IDS_JOIN_WITHOUT_CONDITION));
    app.SetOpenCatalog(nullptr);
    catalog.Close();

    CatFile saved;
    ASSERT_EQ(saved.Open(copy.Path().c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    app.SetOpenCatalog(&saved);  // the joins find their tables in it
    AtPath* pJoin = Join(saved, "order_lines", "products");
    ASSERT_NE(pJoin, nullptr);
    ASSERT_TRUE(pJoin->HasJoinExpression());
    CString text;
    pJoin->GetExpressionText(text);
    EXPECT_NE(text.Find("product_id"), -1) << text;
    const bool bOrderLinesFirst = pJoin->GetFirstTable() == Table(saved, "order_lines");
    EXPECT_EQ(pJoin->GetJoinType(), bOrderLinesFirst ? AT_JOIN_OUTER_1 : AT_JOIN_OUTER_2);
    app.SetOpenCatalog(nullptr);
    saved.Close();
}

TEST_F(JoinsEditPageWindowTest, AutomaticJoinsAskTheirOptionsAndTheExpressionViewHoldsTheCondition) {
    const sqlq::SampleCatalogCopy copy("joins-auto");
    ZelAppContext app;
    ZelAppScope scope(&app);
    CatFile catalog;
    ASSERT_EQ(catalog.Open(copy.Path().c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    app.SetOpenCatalog(&catalog);
    AtPath* pOld = Join(catalog, "order_lines", "orders");
    ASSERT_NE(pOld, nullptr);

    ShownRunner runner;
    runner.scripts["catalog-join-options"] = [](wxDialog& options) {
        realinput::Click(*options.FindWindow(kJoinOptionsFirstMatchId + 2));  // key columns only
        ClickButton(options, wxID_OK);
    };
    bool bEditorShown = false, bPairsHidden = false, bRefusedEmpty = false;
    runner.scripts["catalog-joins"] = [&](wxDialog& dialog) {
        HierListBox& joins = Hier(dialog, kJoinsJoinListId);
        ASSERT_TRUE(ClickEntryText(joins, "Order Lines"));
        ClickButton(dialog, kJoinsOpenCloseId);  // its joins shown under it
        const int nRow = joins.FindText(HierListModel::kFindFromFirst, "Order Lines");
        ASSERT_TRUE(realinput::ClickEntry(joins, nRow + 1));
        ASSERT_TRUE(joins.Model().IsSelected(nRow + 1));
        ASSERT_TRUE(dialog.FindWindow(kJoinsCreateAutomaticallyId)->IsEnabled());
        ClickButton(dialog, kJoinsCreateAutomaticallyId);

        // The join shown again, in the expression view.
        realinput::Click(*dialog.FindWindow(kJoinsExpressionViewId));
        bEditorShown = dialog.FindWindow(kJoinsConditionEditorId)->IsShownOnScreen();
        bPairsHidden = !dialog.FindWindow(kJoinsLeftColumnsId)->IsShownOnScreen();
        ClickButton(dialog, wxID_OK);
        realinput::Pump([] { return false; }, 200);
        bRefusedEmpty = dialog.IsModal();  // not refused: the condition stands
    };
    EXPECT_TRUE(RunJoinsDialog(nullptr, runner, catalog, MakeJoinConditionEditorFactory(runner)));
    EXPECT_EQ(runner.ran, (std::vector<std::string>{"catalog-joins", "catalog-join-options"}));
    EXPECT_TRUE(bEditorShown);
    EXPECT_TRUE(bPairsHidden);
    EXPECT_FALSE(bRefusedEmpty);
    AtPath* pNew = Join(catalog, "order_lines", "orders");
    ASSERT_NE(pNew, nullptr);
    EXPECT_TRUE(pNew->HasJoinExpression());
    app.SetOpenCatalog(nullptr);
    catalog.Close();
}

// The pairs view of the join of order lines and orders: a line ties the
// pair to the row of order_id in each list, drawn in black out of the
// lists' facing edges, and nothing else is drawn between them.
TEST_F(JoinsEditPageWindowTest, ThePairsViewTiesEachPairToItsColumnsRowsWithLines) {
    const sqlq::SampleCatalogCopy copy("joins-lines");
    ZelAppContext app;
    ZelAppScope scope(&app);
    CatFile catalog;
    ASSERT_EQ(catalog.Open(copy.Path().c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    app.SetOpenCatalog(&catalog);

    ShownRunner runner;
    wxImage shot;
    bool bLeftLineBlack = false, bRightLineBlack = false, bBackgroundClear = false;
    runner.scripts["catalog-joins"] = [&](wxDialog& dialog) {
        HierListBox& joins = Hier(dialog, kJoinsJoinListId);
        ASSERT_TRUE(ClickEntryText(joins, "Order Lines"));
        ClickButton(dialog, kJoinsOpenCloseId);
        // The join entry of the orders under the table.
        const int nJoinRow = joins.FindText(HierListModel::kFindFromFirst, "Orders");
        ASSERT_GT(nJoinRow, joins.FindText(HierListModel::kFindFromFirst, "Order Lines"));
        ASSERT_TRUE(realinput::ClickEntry(joins, nJoinRow));
        HierListBox& left = List(dialog, kJoinsLeftColumnsId);
        HierListBox& right = List(dialog, kJoinsRightColumnsId);
        ASSERT_TRUE(left.IsShownOnScreen());
        realinput::Pump([] { return false; }, 400);
        wxWindow& panel = *left.GetParent();
        panel.Refresh();
        panel.Update();
        realinput::Pump([] { return false; }, 300);
        ASSERT_TRUE(ZelCaptureWindow(panel, shot));
        // Just outside each list, level with the middle of order_id's row.
        auto rowMiddle = [&](HierListBox& list) {
            const int nRow = list.FindText(HierListModel::kFindFromFirst, "order_id");
            EXPECT_GE(nRow, 0);
            const wxRect row = list.GetItemRect(static_cast<size_t>(std::max(nRow, 0)));
            EXPECT_FALSE(row.IsEmpty());
            const wxRect frame = list.GetRect();
            return frame.GetTop() + (frame.GetHeight() - list.GetClientSize().GetHeight()) / 2 + row.GetTop() +
                   row.GetHeight() / 2;
        };
        auto dark = [&](int x, int y) {
            // The line or the pixel above or below it (rounding of the middle).
            for (int dy = -1; dy <= 1; ++dy)
                if (shot.GetRed(x, y + dy) < 0x40 && shot.GetGreen(x, y + dy) < 0x40) return true;
            return false;
        };
        bLeftLineBlack = dark(left.GetRect().GetRight() + 5, rowMiddle(left));
        bRightLineBlack = dark(right.GetRect().GetLeft() - 5, rowMiddle(right));
        // Between the lists and the pair, away from the lines: nothing drawn.
        bBackgroundClear = !dark(left.GetRect().GetRight() + 5, left.GetRect().GetBottom() - 2);
        ClickButton(dialog, wxID_CANCEL);
    };
    RunJoinsDialog(nullptr, runner, catalog, MakeJoinConditionEditorFactory(runner));
    EXPECT_TRUE(bLeftLineBlack);
    EXPECT_TRUE(bRightLineBlack);
    EXPECT_TRUE(bBackgroundClear);
    ASSERT_TRUE(shot.IsOk());
    ExpectMatchesGolden(shot, "joins-pairs-lines");
    app.SetOpenCatalog(nullptr);
    catalog.Close();
}

// The join list opens a table by a double click to the tables it joins,
// each drawn as a join with or without a condition, and a double click on
// the table closes it again; on the Test page tables dragged from the
// catalog's tables into the chosen ones are tested where they were dropped.
TEST_F(JoinsEditPageWindowTest, TablesOpenToTheirJoinsByDoubleClicksAndTestTablesComeByDrag) {
    const sqlq::SampleCatalogCopy copy("joins-open");
    ZelAppContext app;
    ZelAppScope scope(&app);
    CatFile catalog;
    ASSERT_EQ(catalog.Open(copy.Path().c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    app.SetOpenCatalog(&catalog);
    AtTable* pLines = Table(catalog, "order_lines");
    ASSERT_NE(pLines, nullptr);
    const int nJoins = [&] {
        int n = 0;
        const CObList& joins = catalog.GetMap<AtMap>()->GetJoins();
        for (POSITION pos = joins.GetHeadPosition(); pos != nullptr;)
            if (static_cast<AtPath*>(joins.GetNext(pos))->InvolvesTable(pLines)) ++n;
        return n;
    }();
    ASSERT_GT(nJoins, 0);

    ShownRunner runner;
    int nTablesListed = 0, nJoinedEntries = 0, nAfterClose = 0;
    std::vector<int> joinImages;
    wxString openCloseLabel;
    std::vector<std::string> chosen;
    runner.scripts["catalog-joins"] = [&](wxDialog& dialog) {
        HierListBox& joins = Hier(dialog, kJoinsJoinListId);
        nTablesListed = joins.Model().GetCount();
        ASSERT_TRUE(ClickEntryText(joins, "Order Lines", true));
        auto& model = joins.ModelAs<JoinListModel>();
        for (int n = 0; n < model.GetCount(); ++n)
            if (model.IsJoinedTableEntry(n)) {
                ++nJoinedEntries;
                if (joinImages.empty()) {
                    model.GetObjectImages(model.GetItemObject(n), false, joinImages);
                }
            }
        openCloseLabel = dialog.FindWindow(kJoinsOpenCloseId)->GetLabel();
        ASSERT_TRUE(ClickEntryText(joins, "Order Lines", true));
        nAfterClose = joins.Model().GetCount();

        ASSERT_TRUE(realinput::ClickTab(dynamic_cast<wxNotebook&>(*dialog.FindWindow(kJoinsTabsId)), 2));
        HierListBox& all = Hier(dialog, kJoinsAllTablesId);
        HierListBox& picked = Hier(dialog, kJoinsChosenTablesId);
        for (const char* lpszTable : {"Orders", "Customers"}) {
            ASSERT_TRUE(ClickEntryText(all, lpszTable));
            // Dragged from its entry to the top of the chosen tables.
            const wxRect from = all.GetItemRect(static_cast<size_t>(all.FindText(HierListModel::kFindFromFirst, lpszTable)));
            wxUIActionSimulator user;
            user.MouseMove(all.ClientToScreen(from.GetPosition() + wxPoint(20, from.height / 2)));
            realinput::Pump([] { return false; }, 60);
            user.MouseDown();
            realinput::Pump([] { return false; }, 60);
            const wxPoint start = all.ClientToScreen(from.GetPosition() + wxPoint(20, from.height / 2));
            const wxPoint end = picked.ClientToScreen(wxPoint(20, 4));
            for (int n = 1; n <= 8; ++n) {
                user.MouseMove(start + (end - start) * n / 8);
                realinput::Pump([] { return false; }, 30);
            }
            user.MouseUp();
            realinput::Pump([] { return false; }, 150);
        }
        for (int n = 0; n < picked.Model().GetCount(); ++n) chosen.push_back(picked.Model().GetItemText(n));
        ClickButton(dialog, wxID_CANCEL);
    };
    RunJoinsDialog(nullptr, runner, catalog, MakeJoinConditionEditorFactory(runner));
    EXPECT_GT(nTablesListed, 1);
    EXPECT_EQ(nJoinedEntries, nJoins);
    ASSERT_FALSE(joinImages.empty());
    EXPECT_TRUE(joinImages.front() == kCellJoinedWithCondition || joinImages.front() == kCellJoinedWithoutCondition);
    EXPECT_EQ(openCloseLabel, wxString::FromUTF8(ZelGetString(IDS_JOINS_CLOSE_TABLE)));
    EXPECT_EQ(nAfterClose, nTablesListed);
    // Each dropped on the first entry: the later one first.
    EXPECT_EQ(chosen, (std::vector<std::string>{"Customers", "Orders"}));
    app.SetOpenCatalog(nullptr);
    catalog.Close();
}

}  // namespace
