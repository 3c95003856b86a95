// The template data page in the query dialog's sheet of a list template,
// by real input on the virtual X server: a new placeholder through the
// placeholder dialog, a column a calculation uses kept from Remove and the
// Delete key, a drag with Ctrl held copying a placeholder, a plain drag
// reordering, and a placeholder renamed under its id; OK keeps it all.
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "AtExpr.h"
#include "AtExprTokenFactory.h"
#include "ColumnKinds.h"
#include "ColumnVisitors.h"
#include "ExprTokenIds.h"
#include "ListMetaQuery.h"
#include "QueryDialogsTestSupport.h"
#include "QuerySheetFits.h"
#include "controls/ZelTreeCtrl.h"
#include "dialogs/catalog/tests/ShownRunner.h"
#include "dialogs/query/PlaceholderColumnDialog.h"
#include "dialogs/query/QueryDialog.h"
#include "dialogs/query/TemplateDataPage.h"
#include "dialogs/query/model/QueryEditModel.h"

using namespace querydlg;
using querydlgtest::Control;
using querydlgtest::ItemLabelled;
using querydlgtest::TreeLabels;

namespace {

AtExprToken* HandleToken(const Column& column) {
    return CreateExprTokenFromValue(TokId::AtValue, ExprTokenValue(ExprTokenValue::ColumnHandle, column.GetBody()));
}

class TemplateDataPageWindow : public querydlgtest::QueryWindowTest {};

TEST_P(TemplateDataPageWindow, PlaceholdersAreMadeKeptCopiedMovedAndRenamedByRealInput) {
    QueryEditModel model(m_query);
    ListMetaQuery& mq = model.GetMetaQuery();
    mq.SetTemplate(TRUE);
    const Column region("Region", "Which region?", 3, TRUE, TRUE, FALSE);
    const Column amount("Amount", "Which amount?", 2, TRUE, TRUE, FALSE);
    mq.InsertColumn(region, ColumnIds::Null);
    mq.InsertColumn(amount, ColumnIds::Null);
    const Column twice(sqlq::MakeExpr(AtExpr::KindCalculation, {HandleToken(amount), sqlq::Tok(TokId::Multiply), sqlq::Num("2")}),
                      CString("Twice"), TRUE);
    mq.InsertColumn(twice, ColumnIds::Null);
    mq.MarkColumn(twice.GetId());

    ShownRunner shown;
    std::vector<std::string> afterNew, afterDelete, afterCopy, afterMove, afterRename;
    bool bRemoveForUsed = true, bRemoveForFree = false;
    shown.scripts["query-dialog"] = [&](wxDialog& sheet) {
        auto& tree = Control<ZelTreeWindow>(sheet, kTemplateColumnsId);
        // A new placeholder, named in its dialog.
        shown.scripts["placeholder-column"] = [](wxDialog& dialog) {
            realinput::Click(*dialog.FindWindow(kPlaceholderNameId));
            realinput::Type("City");
            realinput::Click(*dialog.FindWindow(wxID_OK));
        };
        realinput::Click(*sheet.FindWindow(kTemplateNewPlaceholderId));
        afterNew = TreeLabels(tree);
        // The amount, which the calculation uses: no Remove, no Delete key.
        EXPECT_TRUE(realinput::ClickTreeItem(tree, ItemLabelled(tree, "Amount")));
        bRemoveForUsed = sheet.FindWindow(kTemplateRemoveId)->IsEnabled();
        realinput::Key(WXK_DELETE);
        afterDelete = TreeLabels(tree);
        EXPECT_TRUE(realinput::ClickTreeItem(tree, ItemLabelled(tree, "City")));
        bRemoveForFree = sheet.FindWindow(kTemplateRemoveId)->IsEnabled();
        // The region copied by a drag with Ctrl, then the city dragged
        // before the first region (a drag of an unselected item takes it
        // alone; a press soon after a click would be a double click).
        realinput::Pump([] { return false; }, 700);
        EXPECT_TRUE(realinput::DragTreeItem(tree, ItemLabelled(tree, "Region"), tree, wxTreeItemId(), true));
        afterCopy = TreeLabels(tree);
        realinput::Pump([] { return false; }, 700);
        EXPECT_TRUE(realinput::DragTreeItem(tree, ItemLabelled(tree, "City"), tree, ItemLabelled(tree, "Region")));
        afterMove = TreeLabels(tree);
        // The first region renamed in its dialog.
        shown.scripts["placeholder-column"] = [](wxDialog& dialog) {
            realinput::Click(*dialog.FindWindow(kPlaceholderNameId));
            realinput::Key('a', wxMOD_CONTROL);
            realinput::Type("Area");
            realinput::Click(*dialog.FindWindow(wxID_OK));
        };
        EXPECT_TRUE(realinput::ClickTreeItem(tree, ItemLabelled(tree, "Region")));
        realinput::Click(*sheet.FindWindow(kTemplateEditId));
        afterRename = TreeLabels(tree);
        realinput::Click(*sheet.FindWindow(wxID_OK));
    };
    std::unique_ptr<MetaQuery> pHeld(&mq);
    QuerySheetSetup setup;
    setup.bAccessPages = false;
    setup.nStartPage = 0;
    const int nResult = RunQuerySheet(nullptr, shown, pHeld, setup);
    ASSERT_EQ(pHeld.release(), &mq);
    EXPECT_EQ(nResult, wxID_OK);
    using Names = std::vector<std::string>;
    EXPECT_EQ(afterNew, (Names{"Region", "Amount", "Twice", "City"}));
    EXPECT_FALSE(bRemoveForUsed);
    EXPECT_EQ(afterDelete, afterNew);
    EXPECT_TRUE(bRemoveForFree);
    EXPECT_EQ(afterCopy, (Names{"Region", "Amount", "Twice", "City", "Region"}));
    EXPECT_EQ(afterMove, (Names{"City", "Region", "Amount", "Twice", "Region"}));
    EXPECT_EQ(afterRename, (Names{"City", "Area", "Amount", "Twice", "Region"}));
    // The renamed placeholder kept its id; the copy is a placeholder of its own.
    const ColumnInfoVisitor area(mq.GetColumn(region.GetId()));
    EXPECT_EQ(std::string(area.GetName().GetString()), "Area");
    EXPECT_EQ(std::string(area.GetPromptText().GetString()), "Which region?");
    EXPECT_EQ(area.GetDataType(), 3);
    std::vector<LONG> ids;
    mq.GetColumnIds(ids);
    ASSERT_EQ(ids.size(), 5u);
    const ColumnInfoVisitor copy(mq.GetColumn(ids[4]));
    EXPECT_NE(ids[4], region.GetId());
    EXPECT_TRUE(copy.IsPlaceHolder());
    EXPECT_EQ(std::string(copy.GetPromptText().GetString()), "Which region?");
    EXPECT_TRUE(mq.IsMarked(twice.GetId()));
    EXPECT_FALSE(mq.IsMarked(ids[0]));
}

// A list template's sheet as Query > Edit Query shows it over the catalog,
// each tab clicked in turn: every page holds its controls whole.
TEST_P(TemplateDataPageWindow, EveryPageShowsItsControlsWhole) {
    m_catalog.RefreshPermissionCache();
    QueryEditModel model(m_query);
    ListMetaQuery& mq = model.GetMetaQuery();
    mq.SetTemplate(TRUE);
    mq.InsertColumn(Column("Region", "Which region?", 3, TRUE, TRUE, FALSE), ColumnIds::Null);
    std::unique_ptr<MetaQuery> pHeld(&mq);
    const std::vector<std::string> walked = querydlgtest::WalkTheSheetAndCancel(
        pHeld, querydlgtest::ReportQuerySetup(m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING), true));
    ASSERT_EQ(pHeld.release(), &mq);
    EXPECT_EQ(walked.size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Engines, TemplateDataPageWindow, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
