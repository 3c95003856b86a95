// The crosstab dialogs and the crosstab query's sheet on the virtual X
// server: the summarization of a cell, the build of the crosstab's query,
// the advanced options over a crosstab meta-query, and the Crosstab page
// adding a catalog item to a crosstab of the sample catalog, whose query
// then runs, and its folder view making a crosstab of a local data file.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ColumnMap.h"
#include "CrosstabMetaQuery.h"
#include "DetailSpec.h"
#include "WxPaintBridge.h"
#include "controls/BitmapButtons.h"
#include "controls/TransparentBitmaps.h"
#include "platform/wxui/tests/WindowFits.h"
#include "platform/wxui/tests/WindowGoldens.h"
#include "WxToolkit.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/model/AtFolder.h"
#include "dialogs/catalog/CatalogTrees.h"
#include "dialogs/query/CrosstabDialogs.h"
#include "dialogs/query/CrosstabPage.h"
#include "dialogs/query/QueryDialog.h"
#include "dialogs/query/model/CrosstabEditModel.h"
#include "dialogs/query/PlaceholderColumnDialog.h"
#include "dialogs/catalog/tests/ShownRunner.h"
#include "ColumnKinds.h"
#include "ColumnVisitors.h"
#include "metaquery/tests/MetaQueryTestSupport.h"
#include "query/xtab/AtXtabQuery.h"
#include "QueryDialogsTestSupport.h"
#include "QuerySheetFits.h"
#include "RegionsHotFile.h"
#include "query/snapshot/SnapshotServices.h"

using namespace querydlg;
using namespace mqtest;
using querydlgtest::Control;
using querydlgtest::CatalogItem;
using querydlgtest::Press;
using querydlgtest::Send;

namespace {

class CrosstabDialogsWindow : public MetaQueryTest {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
    }
    LONG Row(const char* lpszName) {
        const Column column = DataCol(lpszName, kText);
        mq.AddRowItem(column, -1);
        return column.GetId();
    }

    CrosstabMetaQuery mq;
    querydlgtest::AnsweringRunner runner;
};

TEST_F(CrosstabDialogsWindow, TheSummarizationWritesTheCellOnlyByOk) {
    const LONG nRegion = Row("Region");
    Row("City");
    const Column amount = DataCol("Amount");
    mq.AddCell(amount);
    CrosstabCell& cell = *mq.FindCell(amount.GetId());
    cell.itemFlags[nRegion] = 1;
    runner.handlers["crosstab-summarization"] = [](wxDialog& dialog) {
        auto& rows = Control<wxCheckListBox>(dialog, XtabControl::RowLevels);
        EXPECT_EQ(rows.GetCount(), 2u);  // Region and the total: never the innermost City
        EXPECT_TRUE(rows.IsChecked(0));
        // No summary clears and disables the lists; Maximum checks them all.
        Control<wxChoice>(dialog, XtabControl::SummaryKind).SetSelection(0);
        Send(dialog, XtabControl::SummaryKind, wxEVT_CHOICE, 0);
        EXPECT_FALSE(rows.IsEnabled());
        EXPECT_FALSE(rows.IsChecked(0));
        Control<wxChoice>(dialog, XtabControl::SummaryKind).SetSelection(4);
        Send(dialog, XtabControl::SummaryKind, wxEVT_CHOICE, 4);
        EXPECT_TRUE(rows.IsEnabled());
        EXPECT_TRUE(rows.IsChecked(1));
        // Every level and both totals: the picture ends in a total cell.
        dialog.Show();
        wxWindow& picture = *dialog.FindWindow(XtabControl::SummaryPicture);
        wxImage shot;
        // Until the window server shows the painted picture.
        ZelWxPumpUntil([&] {
            return ZelCaptureWindow(picture, shot) && shot.GetRed(shot.GetWidth() - 4, shot.GetHeight() - 4) != 0;
        }, 3000);
        if (shot.IsOk()) {
            const int x = shot.GetWidth() - 4;
            const int y = shot.GetHeight() - 4;
            EXPECT_EQ(shot.GetRed(x, y), 64);
            EXPECT_EQ(shot.GetGreen(x, y), 112);
            EXPECT_EQ(shot.GetBlue(x, y), 192);
        }
        dialog.Hide();
        return static_cast<int>(wxID_CANCEL);
    };
    EXPECT_FALSE(RunCrosstabSummarization(nullptr, runner, mq, amount));
    EXPECT_EQ(cell.summaryAggregate, CellAggregate::Sum);

    runner.handlers["crosstab-summarization"] = [](wxDialog& dialog) {
        auto& rows = Control<wxCheckListBox>(dialog, XtabControl::RowLevels);
        rows.Check(0, false);
        Send(dialog, XtabControl::RowLevels, wxEVT_CHECKLISTBOX, 0);
        Control<wxChoice>(dialog, XtabControl::SummaryKind).SetSelection(2);
        Send(dialog, XtabControl::SummaryKind, wxEVT_CHOICE, 2);
        Press(dialog, wxID_OK);
        return dialog.GetReturnCode();
    };
    EXPECT_TRUE(RunCrosstabSummarization(nullptr, runner, mq, amount));
    EXPECT_EQ(cell.itemFlags[nRegion], 0);
    EXPECT_EQ(cell.summaryAggregate, CellAggregate::Count);
    // A column without a cell record opens nothing.
    EXPECT_FALSE(RunCrosstabSummarization(nullptr, runner, mq, mq.GetColumn(nRegion)));
}

TEST_F(CrosstabDialogsWindow, TheBuildEndsInNoQueryWhenCancelledOrWhenTheBuildFails) {
    runner.handlers["crosstab-run"] = [](wxDialog&) { return static_cast<int>(wxID_CANCEL); };
    EXPECT_EQ(RunCrosstabBuild(nullptr, runner, mq), nullptr);
    // A meta-query without a query to copy cannot be built: OK ends the
    // dialog with Cancel and leaves no replacement query.
    runner.handlers["crosstab-run"] = [](wxDialog& dialog) {
        Press(dialog, wxID_OK);
        return dialog.GetReturnCode();
    };
    EXPECT_EQ(RunCrosstabBuild(nullptr, runner, mq), nullptr);
    EXPECT_EQ(mq.GetReplacementQuery(), nullptr);
}

TEST_F(CrosstabDialogsWindow, TheAdvancedOptionsListDeleteAndDiscardByOk) {
    const Column summary = DataCol("Sum of Amount");
    mq.AddQueryColumn(summary, nullptr);
    Column ratio(Calc("Ratio", {ColTok(summary), Tok(TokId::Multiply), ColTok(summary)}), "", FALSE);
    ratio.SetCrosstabCalculation(TRUE);
    mq.AddQueryColumn(ratio, nullptr);
    runner.handlers["advanced-crosstab"] = [](wxDialog& dialog) {
        auto& list = Control<wxListBox>(dialog, XtabControl::AdvancedList);
        EXPECT_EQ(list.GetCount(), 1u);
        EXPECT_FALSE(Control<wxButton>(dialog, XtabControl::AdvancedMark).IsShown());
        auto& showAll = Control<wxCheckBox>(dialog, XtabControl::AdvancedShowAll);
        showAll.SetValue(true);
        Send(dialog, XtabControl::AdvancedShowAll, wxEVT_CHECKBOX, 1);
        EXPECT_EQ(list.GetCount(), 2u);
        list.SetSelection(0);
        Send(dialog, XtabControl::AdvancedList, wxEVT_LISTBOX, 0);
        EXPECT_FALSE(Control<wxButton>(dialog, XtabControl::AdvancedDelete).IsEnabled());
        list.SetSelection(wxNOT_FOUND);
        list.SetSelection(1);
        Send(dialog, XtabControl::AdvancedList, wxEVT_LISTBOX, 1);
        EXPECT_TRUE(Control<wxButton>(dialog, XtabControl::AdvancedDelete).IsEnabled());
        Press(dialog, XtabControl::AdvancedDelete);
        EXPECT_EQ(list.GetCount(), 1u);
        Press(dialog, wxID_OK);
        return dialog.GetReturnCode();
    };
    EXPECT_TRUE(RunAdvancedCrosstab(nullptr, runner, mq, AdvancedLaunch::FromCrosstabPage));
    EXPECT_TRUE(ratio.IsDropped());
    EXPECT_FALSE(summary.IsDropped());
}

TEST_F(CrosstabDialogsWindow, ATemplateSheetShowsItsTemplatePageFirstAndRemovesDependants) {
    const Column where(CString("Where"), CString("Pick"), 2, TRUE, TRUE, FALSE);
    mq.AddRowItem(where, -1);
    const Column what(CString("What"), CString("Pick"), 2, TRUE, TRUE, FALSE);
    mq.AddCell(what);
    mq.AddCell(Column(Calc("Twice", {ColTok(where), Tok(TokId::Plus), ColTok(where)}), "", FALSE));
    runner.handlers["crosstab-calculation"] = [](wxDialog&) { return static_cast<int>(wxID_CANCEL); };
    runner.handlers["query-dialog"] = [](wxDialog& dialog) {
        namespace TC = XtabTemplateControl;
        EXPECT_EQ(Control<wxNotebook>(dialog, TC::Sheet).GetPageCount(), 2u);
        auto& templates = Control<ZelTreeWindow>(dialog, TC::Templates);
        EXPECT_EQ(templates.GetCount(), 2u);
        EXPECT_TRUE(Control<wxButton>(dialog, wxID_OK).IsEnabled());
        // A calculation template whose editor is cancelled adds nothing.
        querydlgtest::ChooseTreeRow(templates, 1);
        Press(dialog, TC::AddToColumns);
        EXPECT_EQ(Control<ZelTreeWindow>(dialog, TC::Columns).GetCount(), 0u);
        // The row placeholder removed: the calculation on it goes too, and
        // without a row OK is refused.
        auto& rows = Control<ZelTreeWindow>(dialog, TC::Rows);
        querydlgtest::ChooseTreeRow(rows, 0);
        Press(dialog, TC::Remove);
        EXPECT_EQ(rows.GetCount(), 0u);
        EXPECT_EQ(Control<ZelTreeWindow>(dialog, TC::Cells).GetCount(), 1u);
        EXPECT_FALSE(Control<wxButton>(dialog, wxID_OK).IsEnabled());
        return static_cast<int>(wxID_CANCEL);
    };
    EXPECT_FALSE(RunCrosstabSheet(nullptr, runner, mq, true));
    EXPECT_TRUE(mq.IsModified());
}

// The placeholder dialog from the crosstab template page, by real input: a
// new placeholder through the placeholder template (OK refused while the
// name is blank, the name stored trimmed, "several columns" ticked), then
// the row placeholder a calculation uses edited: its type locked, its new
// name under the same id, the calculation bound to the new placeholder;
// last the placeholder template dragged onto the columns makes one there.
TEST_F(CrosstabDialogsWindow, TheTemplatePageMakesAndEditsPlaceholdersInThePlaceholderDialog) {
    const Column where(CString("Where"), CString("Pick"), 3, TRUE, TRUE, FALSE);
    mq.AddRowItem(where, -1);
    mq.AddCell(Column(CString("What"), CString("Pick"), 2, TRUE, TRUE, FALSE));
    const Column twice(Calc("Twice", {ColTok(where), Tok(TokId::Plus), ColTok(where)}), "", FALSE);
    mq.AddCell(twice);
    ShownRunner shown;
    std::vector<bool> okStates;
    bool bTypeLockedOnEdit = false;
    std::string shownName;
    namespace TC = XtabTemplateControl;
    auto typeName = [](wxDialog& dialog, const char* lpszText) {
        realinput::Click(*dialog.FindWindow(kPlaceholderNameId));
        realinput::Key('a', wxMOD_CONTROL);
        realinput::Type(lpszText);
    };
    shown.scripts["placeholder-column"] = [&](wxDialog& dialog) {
        okStates.push_back(dialog.FindWindow(wxID_OK)->IsEnabled());
        typeName(dialog, "   ");
        okStates.push_back(dialog.FindWindow(wxID_OK)->IsEnabled());
        typeName(dialog, "  Region  ");
        realinput::Click(*dialog.FindWindow(kPlaceholderMultipleId));
        okStates.push_back(dialog.FindWindow(wxID_OK)->IsEnabled());
        realinput::Click(*dialog.FindWindow(wxID_OK));
    };
    shown.scripts["query-dialog"] = [&](wxDialog& sheet) {
        auto& templates = Control<ZelTreeWindow>(sheet, TC::Templates);
        EXPECT_TRUE(realinput::ClickTreeRow(templates, 0));
        realinput::Click(*sheet.FindWindow(TC::AddToRows));
        // The row placeholder the calculation uses.
        shown.scripts["placeholder-column"] = [&](wxDialog& dialog) {
            shownName = Control<wxTextCtrl>(dialog, kPlaceholderNameId).GetValue().utf8_string();
            bTypeLockedOnEdit = !dialog.FindWindow(kPlaceholderTypeId)->IsEnabled();
            typeName(dialog, "Place");
            realinput::Click(*dialog.FindWindow(wxID_OK));
        };
        auto& rows = Control<ZelTreeWindow>(sheet, TC::Rows);
        EXPECT_TRUE(realinput::ClickTreeRow(rows, 0));
        realinput::Click(*sheet.FindWindow(TC::Edit));
        // The placeholder template dragged onto the columns: a new one there.
        shown.scripts["placeholder-column"] = [&](wxDialog& dialog) {
            typeName(dialog, "Period");
            realinput::Click(*dialog.FindWindow(wxID_OK));
        };
        realinput::Pump([] { return false; }, 700);
        auto& columns = Control<ZelTreeWindow>(sheet, TC::Columns);
        EXPECT_TRUE(realinput::DragTreeItem(templates, querydlgtest::ItemLabelled(templates, ZelGetString(IDS_XTAB_TEMPLATE_PLACEHOLDER)),
                                            columns, wxTreeItemId()));
        realinput::Pump([&] { return columns.GetCount() == 1; }, 3000);
        realinput::Click(*sheet.FindWindow(wxID_OK));
    };
    EXPECT_TRUE(RunCrosstabSheet(nullptr, shown, mq, true));
    EXPECT_EQ(okStates, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(shownName, "Where");
    EXPECT_TRUE(bTypeLockedOnEdit);
    const std::vector<LONG>& rowIds = mq.GetRowItemIds();
    ASSERT_EQ(rowIds.size(), 2u);
    EXPECT_EQ(rowIds[0], where.GetId());
    const Column place = mq.GetColumn(rowIds[0]);
    EXPECT_EQ(std::string(place.GetName().GetString()), "Place");
    const ColumnInfoVisitor added(mq.GetColumn(rowIds[1]));
    EXPECT_EQ(std::string(added.GetName().GetString()), "Region");
    EXPECT_FALSE(added.IsSingleValued());
    EXPECT_TRUE(CalcPlaceHolder::UsesColumn(mq.GetColumn(twice.GetId()), place));
    ColumnList references;
    CollectColumnReferences(mq.GetColumn(twice.GetId()).GetExpression(), references);
    ASSERT_FALSE(references.empty());
    EXPECT_EQ(references.front().GetBody(), place.GetBody());
    const std::vector<LONG>& columnIds = mq.GetColumnItemIds();
    ASSERT_EQ(columnIds.size(), 1u);
    EXPECT_EQ(std::string(mq.GetColumn(columnIds[0]).GetName().GetString()), "Period");
}

// ---------------------------------------------------------------- the sheet


class CrosstabSheetWindow : public querydlgtest::QueryWindowTest {
protected:
    // The credit limits by region code (rows), summed.
    std::unique_ptr<AtQuery> MakeLimitByRegion() {
        auto* pList = new AtPowerQuery;
        pList->SetOptionB(1);
        AtQCol* pRegion = AddColumn(*pList, "Customers", "Region Code");
        Group(*pList, pRegion);
        AtQCol* pLimit = AddColumn(*pList, "Customers", "Credit Limit");
        CObList rows, columnItems, cells;
        rows.AddTail(pRegion);
        cells.AddTail(new DetailSpec(pLimit, {1, 1}, 0, XtabAggregate::Sum, FALSE, FALSE, nullptr, 0));
        const CrosstabMakeResult made = AtXtabQuery::MakeCrosstab(pList, rows, columnItems, cells);
        std::unique_ptr<AtQuery> pMade(made.pQuery);
        if (!made.bMade) pMade.reset();
        return pMade;
    }
};

TEST_P(CrosstabSheetWindow, TheCrosstabPageAddsACatalogItemToTheColumnsAndTheQueryRuns) {
    m_catalog.RefreshPermissionCache();
    std::unique_ptr<AtQuery> pCrosstab = MakeLimitByRegion();
    ASSERT_NE(pCrosstab, nullptr);
    auto& crosstab = static_cast<AtXtabQuery&>(*pCrosstab);
    ASSERT_EQ(crosstab.GetColumnItems().GetCount(), 0);
    m_runner.handlers["query-dialog"] = [&](wxDialog& dialog) {
        auto& rows = Control<ZelTreeWindow>(dialog, XtabPageControl::Rows);
        auto& columns = Control<ZelTreeWindow>(dialog, XtabPageControl::Columns);
        EXPECT_EQ(rows.GetCount(), 1u);
        EXPECT_EQ(columns.GetCount(), 0u);
        EXPECT_EQ(Control<ZelTreeWindow>(dialog, XtabPageControl::Cells).GetCount(), 1u);
        // Rows and a cell: complete without columns.
        EXPECT_TRUE(Control<wxButton>(dialog, wxID_OK).IsEnabled());
        auto& tree = Control<CatalogItemTree>(dialog, XtabPageControl::CatalogTree);
        tree.Book().ApplyClick(CatalogItem(tree, "Customers", "City"), false, false);
        Press(dialog, XtabPageControl::AddToColumns);
        EXPECT_EQ(columns.GetCount(), 1u);
        // One selected cell may be summarized.
        querydlgtest::ChooseTreeRow(Control<ZelTreeWindow>(dialog, XtabPageControl::Cells), 0);
        EXPECT_TRUE(Control<wxButton>(dialog, XtabPageControl::Summarization).IsEnabled());
        return static_cast<int>(wxID_OK);
    };
    const QueryEditModel::Applied applied =
        EditCrosstabQuery(nullptr, m_runner, crosstab, {}, m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING));
    EXPECT_EQ(applied, QueryEditModel::Applied::IntoQuery);
    ASSERT_EQ(crosstab.GetColumnItems().GetCount(), 1);
    EXPECT_STREQ(static_cast<AtQCol*>(crosstab.GetColumnItems().GetHead())->GetName(), "City");
    EXPECT_TRUE(crosstab.Execute(FALSE, TRUE));

    // Cancel leaves the crosstab as it is.
    m_runner.handlers["query-dialog"] = [](wxDialog&) { return static_cast<int>(wxID_CANCEL); };
    EXPECT_EQ(EditCrosstabQuery(nullptr, m_runner, crosstab, {}), QueryEditModel::Applied::Nothing);
    EXPECT_EQ(crosstab.GetColumnItems().GetCount(), 1);
}

// A choice's entry chosen as the user does: a click opens its list, the
// arrow keys move to the entry, Return takes it.
bool ChooseByKeys(wxChoice& choice, int nEntry) {
    const int nWas = choice.GetSelection();
    realinput::Click(choice);
    realinput::Pump([] { return false; }, 300);
    for (int n = nWas; n < nEntry; ++n) realinput::Key(WXK_DOWN);
    for (int n = nWas; n > nEntry; --n) realinput::Key(WXK_UP);
    realinput::Key(WXK_RETURN);
    return realinput::Pump([&] { return choice.GetSelection() == nEntry; }, 1000);
}

// The sheet's page of the title.
int PageTitled(wxNotebook& book, UINT nTitle) {
    for (size_t n = 0; n < book.GetPageCount(); ++n)
        if (book.GetPageText(n) == wxString::FromUTF8(ZelGetString(nTitle))) return static_cast<int>(n);
    return -1;
}

// The crosstab page's add buttons are pictures, off until the catalog
// offers something to add; the picture before each summary box hands a
// click on it to the box (the box keeps its state). The faces look as
// their goldens.
TEST_P(CrosstabSheetWindow, TheCrosstabPagesPictureButtonsAddAndItsPicturesHandTheFocusToTheirBoxes) {
    m_catalog.RefreshPermissionCache();
    std::unique_ptr<AtQuery> pCrosstab = MakeLimitByRegion();
    ASSERT_NE(pCrosstab, nullptr);
    auto& crosstab = static_cast<AtXtabQuery&>(*pCrosstab);
    ShownRunner shown;
    bool bOffBeforeChoice = false, bOnAfterChoice = false, bBoxFocused = false, bOtherBoxFocused = false;
    wxCheckBoxState before = wxCHK_UNDETERMINED, after = wxCHK_CHECKED;
    size_t nRows = 0;
    wxImage addFace, summaryPicture;
    shown.scripts["query-dialog"] = [&](wxDialog& sheet) {
        auto& add = Control<TavBitmapButton>(sheet, XtabPageControl::AddToRows);
        bOffBeforeChoice = !add.IsEnabled() && !Control<TavBitmapButton>(sheet, XtabPageControl::AddToCells).IsEnabled();
        auto& tree = Control<CatalogItemTree>(sheet, XtabPageControl::CatalogTree);
        EXPECT_TRUE(realinput::ClickTreeItem(tree, tree.WxItem(CatalogItem(tree, "Customers", "City"))));
        bOnAfterChoice = add.IsEnabled();
        ZelCaptureWindow(add, addFace);
        realinput::Click(add);
        nRows = Control<ZelTreeWindow>(sheet, XtabPageControl::Rows).GetCount();
        auto& box = Control<wxCheckBox>(sheet, XtabPageControl::RowSummaries);
        before = box.Get3StateValue();
        auto& picture = Control<TransBitmapStatic>(sheet, XtabPageControl::RowSummariesPicture);
        ZelCaptureWindow(picture, summaryPicture);
        realinput::Click(picture);
        bBoxFocused = box.HasFocus();
        after = box.Get3StateValue();
        realinput::Click(*sheet.FindWindow(XtabPageControl::ColumnSummariesPicture));
        bOtherBoxFocused = sheet.FindWindow(XtabPageControl::ColumnSummaries)->HasFocus();
        realinput::Click(*sheet.FindWindow(wxID_CANCEL));
    };
    EXPECT_EQ(EditCrosstabQuery(nullptr, shown, crosstab, {}, m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING)),
              QueryEditModel::Applied::Nothing);
    EXPECT_TRUE(bOffBeforeChoice);
    EXPECT_TRUE(bOnAfterChoice);
    EXPECT_EQ(nRows, 2u);  // the region code and the city
    EXPECT_TRUE(bBoxFocused);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(bOtherBoxFocused);
    ASSERT_TRUE(addFace.IsOk());
    ExpectMatchesGolden(addFace, "crosstab-add-to-rows");
    ASSERT_TRUE(summaryPicture.IsOk());
    ExpectMatchesGolden(summaryPicture, "crosstab-row-summaries-picture");
}

// The crosstab's sheet shown, each tab clicked in turn: every page holds
// its controls whole at the default font.
TEST_P(CrosstabSheetWindow, EveryPageShowsItsControlsWhole) {
    m_catalog.RefreshPermissionCache();
    std::unique_ptr<AtQuery> pCrosstab = MakeLimitByRegion();
    ASSERT_NE(pCrosstab, nullptr);
    CrosstabEditModel model(static_cast<AtPowerQuery&>(*pCrosstab));
    std::unique_ptr<MetaQuery> pHeld(&model.GetMetaQuery());
    QuerySheetSetup setup;
    setup.pCatalogRoot = m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING);
    const std::vector<std::string> walked = querydlgtest::WalkTheSheetAndCancel(pHeld, setup);
    ASSERT_EQ(pHeld.release(), &model.GetMetaQuery());
    EXPECT_EQ(walked.size(), 6u);
}

// A crosstab template's sheet (a placeholder on its row edge) as Query >
// Edit Query shows it over the catalog, each tab clicked in turn: every
// page, the template's own first, holds its controls whole.
TEST_P(CrosstabSheetWindow, EveryPageOfATemplatesSheetShowsItsControlsWhole) {
    m_catalog.RefreshPermissionCache();
    std::unique_ptr<AtQuery> pCrosstab = MakeLimitByRegion();
    ASSERT_NE(pCrosstab, nullptr);
    CrosstabEditModel model(static_cast<AtPowerQuery&>(*pCrosstab));
    CrosstabMetaQuery& mq = model.GetMetaQuery();
    mq.SetTemplate(TRUE);
    mq.AddRowItem(Column(CString("Where"), CString("Which city?"), 3, TRUE, TRUE, FALSE), -1);
    std::unique_ptr<MetaQuery> pHeld(&mq);
    const std::vector<std::string> walked = querydlgtest::WalkTheSheetAndCancel(
        pHeld, querydlgtest::ReportQuerySetup(m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING), false));
    ASSERT_EQ(pHeld.release(), &mq);
    ASSERT_FALSE(walked.empty());
    EXPECT_EQ(walked.front(), std::string(ZelGetString(IDS_XTAB_TEMPLATE_TITLE)));
    EXPECT_EQ(walked.size(), 7u);
}

// The query sheet's Filter and Profile pages work on the crosstab as built:
// once the Crosstab page changed the edges, choosing a filter of the
// crosstab's own builds it first in the build dialog (its OK clicked); the
// Profile page, nothing changed since, builds nothing, and its Columns view
// lists the columns of the statement the crosstab reads, as the database
// describes them; after another change of the edges a build cancelled on
// the way into the Profile page leaves it without a query (no SQL, no
// columns, nothing to run).
TEST_P(CrosstabSheetWindow, TheFilterAndProfilePagesBuildAChangedCrosstabWithItsProgress) {
    m_catalog.RefreshPermissionCache();
    std::unique_ptr<AtQuery> pCrosstab = MakeLimitByRegion();
    ASSERT_NE(pCrosstab, nullptr);
    CrosstabEditModel model(static_cast<AtPowerQuery&>(*pCrosstab));
    ShownRunner shown;
    int nBuilds = 0;
    bool bCancelBuild = false;
    shown.scripts["crosstab-run"] = [&](wxDialog& dialog) {
        ++nBuilds;
        realinput::Click(*dialog.FindWindow(bCancelBuild ? wxID_CANCEL : wxID_OK));
    };
    int nAfterFilter = -1, nAfterProfile = -1, nAfterCancel = -1;
    wxString sqlShown, sqlAfterCancel = "?";
    bool bRunAfterCancel = true;
    std::vector<std::vector<std::string>> columnLines;
    long nColumnsAfterCancel = -1;
    auto readColumns = [](wxListCtrl& list) {
        std::vector<std::vector<std::string>> lines;
        for (long n = 0; n < list.GetItemCount(); ++n)
            lines.push_back({list.GetItemText(n, 0).utf8_string(), list.GetItemText(n, 2).utf8_string()});
        return lines;
    };
    shown.scripts["query-dialog"] = [&](wxDialog& sheet) {
        auto& book = Control<wxNotebook>(sheet, kQueryNotebookId);
        auto& tree = Control<CatalogItemTree>(sheet, XtabPageControl::CatalogTree);
        auto add = [&](const char* lpszItem, int nButton) {
            EXPECT_TRUE(realinput::ClickTreeItem(tree, tree.WxItem(CatalogItem(tree, "Customers", lpszItem))));
            realinput::Click(*sheet.FindWindow(nButton));
        };
        EXPECT_TRUE(realinput::ClickTab(book, PageTitled(book, IDS_XTAB_PAGE_TITLE)));
        add("City", XtabPageControl::AddToColumns);
        EXPECT_TRUE(realinput::ClickTab(book, PageTitled(book, IDS_QUERY_PAGE_FILTER)));
        EXPECT_TRUE(ChooseByKeys(Control<wxChoice>(sheet, kFilterKindId), 2));
        nAfterFilter = nBuilds;
        EXPECT_TRUE(realinput::ClickTab(book, PageTitled(book, IDS_QUERY_PAGE_PROFILE)));
        nAfterProfile = nBuilds;
        realinput::Click(*sheet.FindWindow(kProfileViewSqlId));
        sqlShown = Control<wxTextCtrl>(sheet, kProfileSqlId).GetValue();
        realinput::Click(*sheet.FindWindow(kProfileViewColumnsId));
        columnLines = readColumns(Control<wxListCtrl>(sheet, kProfileColumnsId));
        EXPECT_TRUE(realinput::ClickTab(book, PageTitled(book, IDS_XTAB_PAGE_TITLE)));
        add("Company Name", XtabPageControl::AddToRows);
        bCancelBuild = true;
        EXPECT_TRUE(realinput::ClickTab(book, PageTitled(book, IDS_QUERY_PAGE_PROFILE)));
        nAfterCancel = nBuilds;
        realinput::Click(*sheet.FindWindow(kProfileViewSqlId));
        sqlAfterCancel = Control<wxTextCtrl>(sheet, kProfileSqlId).GetValue();
        realinput::Click(*sheet.FindWindow(kProfileViewColumnsId));
        nColumnsAfterCancel = Control<wxListCtrl>(sheet, kProfileColumnsId).GetItemCount();
        bRunAfterCancel = sheet.FindWindow(kProfileRunId)->IsEnabled();
        realinput::Click(*sheet.FindWindow(wxID_CANCEL));
    };
    std::unique_ptr<MetaQuery> pHeld(&model.GetMetaQuery());
    QuerySheetSetup setup;
    setup.pCatalogRoot = m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING);
    setup.describeColumns = [] { return true; };
    const int nResult = RunQuerySheet(nullptr, shown, pHeld, setup);
    ASSERT_EQ(pHeld.release(), &model.GetMetaQuery());
    EXPECT_EQ(nResult, wxID_CANCEL);
    EXPECT_EQ(nAfterFilter, 1);
    // The inner query's columns, the edges and the cell, each described.
    const std::string notDescribed = ZelGetString(IDS_SQL_TYPE_NOT_DESCRIBED);
    std::vector<std::string> names;
    for (const auto& line : columnLines) {
        names.push_back(line[0]);
        EXPECT_NE(line[1], notDescribed) << line[0];
        EXPECT_FALSE(line[1].empty()) << line[0];
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"City", "Credit Limit", "Region Code"}));
    EXPECT_EQ(nColumnsAfterCancel, 0);
    EXPECT_EQ(nAfterProfile, 1);
    // The built crosstab reads its pivot (the local copy the build made).
    EXPECT_NE(sqlShown.Find("SELECT"), wxNOT_FOUND) << sqlShown;
    EXPECT_EQ(nAfterCancel, 2);
    EXPECT_TRUE(sqlAfterCancel.empty()) << sqlAfterCancel;
    EXPECT_FALSE(bRunAfterCancel);
}

// Drags on the Crosstab page by real input: a catalog item dropped on the
// rows joins them, a row dragged onto the columns moves there, and the
// crosstab after OK has the edges the drags made and runs.
TEST_P(CrosstabSheetWindow, TheCrosstabPageTakesDragsFromTheCatalogAndBetweenItsEdges) {
    m_catalog.RefreshPermissionCache();
    std::unique_ptr<AtQuery> pCrosstab = MakeLimitByRegion();
    ASSERT_NE(pCrosstab, nullptr);
    auto& crosstab = static_cast<AtXtabQuery&>(*pCrosstab);
    using Names = std::vector<std::string>;
    Names rowsAfterDrop, rowsAfterMove, columnsAfterMove;
    bool bOkAfterMove = false;
    ShownRunner shown;
    shown.scripts["query-dialog"] = [&](wxDialog& sheet) {
        auto& catalog = Control<CatalogItemTree>(sheet, XtabPageControl::CatalogTree);
        auto& rows = Control<ZelTreeWindow>(sheet, XtabPageControl::Rows);
        auto& columns = Control<ZelTreeWindow>(sheet, XtabPageControl::Columns);
        const TreeItem city = CatalogItem(catalog, "Customers", "City");
        EXPECT_TRUE(realinput::DragTreeItem(catalog, catalog.WxItem(city), rows, wxTreeItemId()));
        rowsAfterDrop = querydlgtest::TreeLabels(rows);
        realinput::Pump([] { return false; }, 700);
        EXPECT_TRUE(realinput::DragTreeItem(rows, querydlgtest::ItemLabelled(rows, "City"), columns, wxTreeItemId()));
        rowsAfterMove = querydlgtest::TreeLabels(rows);
        columnsAfterMove = querydlgtest::TreeLabels(columns);
        bOkAfterMove = sheet.FindWindow(wxID_OK)->IsEnabled();
        realinput::Click(*sheet.FindWindow(wxID_OK));
    };
    const QueryEditModel::Applied applied =
        EditCrosstabQuery(nullptr, shown, crosstab, {}, m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING));
    EXPECT_EQ(rowsAfterDrop, (Names{"Region Code", "City"}));
    EXPECT_EQ(rowsAfterMove, (Names{"Region Code"}));
    EXPECT_EQ(columnsAfterMove, (Names{"City"}));
    EXPECT_TRUE(bOkAfterMove);
    ASSERT_EQ(applied, QueryEditModel::Applied::IntoQuery);
    ASSERT_EQ(crosstab.GetRowItems().GetCount(), 1);
    EXPECT_STREQ(static_cast<AtQCol*>(crosstab.GetRowItems().GetHead())->GetName(), "Region Code");
    ASSERT_EQ(crosstab.GetColumnItems().GetCount(), 1);
    EXPECT_STREQ(static_cast<AtQCol*>(crosstab.GetColumnItems().GetHead())->GetName(), "City");
    EXPECT_TRUE(crosstab.Execute(FALSE, TRUE));
}

// The local data files of a folder for the crosstab page's folder view:
// the regions' file (code and name) beside a file that is no local data.
class CrosstabFolderViewWindow : public CrosstabSheetWindow {
protected:
    void SetUp() override {
        CrosstabSheetWindow::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        static const bool bInstalled = (InstallSnapshotServices(), true);
        (void)bInstalled;
        m_temporaryFiles = std::make_unique<sqlq::TemporaryFilesFolder>("zel-xtab-folderview");
        m_folder = m_temporaryFiles->Path() + "/hot";
        std::filesystem::create_directories(m_folder);
        std::string why;
        ASSERT_TRUE(sqlq::WriteRegionsHotFile(m_catalog, m_folder + "/regions.zmb", why)) << why;
        std::ofstream(m_folder + "/notes.zmb") << "not a local data file";
        m_catalog.RefreshPermissionCache();
    }
    void TearDown() override {
        m_temporaryFiles.reset();
        CrosstabSheetWindow::TearDown();
    }

    // Plain (row label, column label, count) rows pivoted as the crosstab
    // pivots them: a row per label, sorted, then one count per column
    // label in ascending order, NULL where the pair has no row.
    static EngineRows PivotOfCounts(const EngineRows& plain) {
        std::vector<std::string> columnLabels;
        for (const std::vector<std::string>& row : plain) columnLabels.push_back(row[1]);
        std::sort(columnLabels.begin(), columnLabels.end());
        columnLabels.erase(std::unique(columnLabels.begin(), columnLabels.end()), columnLabels.end());
        std::map<std::string, std::vector<std::string>> byRow;
        for (const std::vector<std::string>& row : plain) {
            std::vector<std::string>& pivoted = byRow[row[0]];
            if (pivoted.empty()) pivoted.assign(columnLabels.size(), "NULL");
            const auto at = std::lower_bound(columnLabels.begin(), columnLabels.end(), row[1]);
            pivoted[static_cast<size_t>(at - columnLabels.begin())] = row[2];
        }
        EngineRows rows;
        for (const auto& [label, counts] : byRow) {
            rows.push_back({label});
            rows.back().insert(rows.back().end(), counts.begin(), counts.end());
        }
        return rows;
    }

    std::unique_ptr<sqlq::TemporaryFilesFolder> m_temporaryFiles;
    std::string m_folder;
};

// By real input on the Crosstab page: the folder view asks for its folder
// and lists the folder's local data file (the file that is no local data
// left out); the crosstab's database row and cell removed, a column of the
// file added to the rows, one to the columns and one to the cells; after
// OK the crosstab's edges are the file's columns, its inner query reads
// the file's rows (equal to a plain GROUP BY over the same table) and the
// crosstab pivots the cell added on the page: a row per region name, a
// count per region code, as the plain GROUP BY gives them.
TEST_P(CrosstabFolderViewWindow, TheFolderViewsFileColumnsBecomeTheCrosstabsRowsAndCells) {
    std::unique_ptr<AtQuery> pCrosstab = MakeLimitByRegion();
    ASSERT_NE(pCrosstab, nullptr);
    auto& crosstab = static_cast<AtXtabQuery&>(*pCrosstab);
    int nAsked = 0;
    m_runner.handlers["hotfile-folder"] = [&](wxDialog& dialog) {
        auto& picker = dynamic_cast<wxDirDialog&>(dialog);
        ++nAsked;
        // The toolkit's picker moves its own view on SetPath; the folder it
        // hands out is set as its accept sets it.
        picker.wxDirDialogBase::SetPath(wxString::FromUTF8(m_folder));
        return static_cast<int>(wxID_OK);
    };
    using Names = std::vector<std::string>;
    bool bWholeTextShown = false;
    bool bFolderButtonBefore = true, bFolderButtonAfter = false, bWholeTextAfter = true;
    Names shown, rowsAfter, columnsAfter, cellsAfter;
    std::string path;
    m_runner.handlers["query-dialog"] = [&](wxDialog& sheet) {
        return realinput::RunShown(sheet, [&] {
            auto& view = Control<wxChoice>(sheet, XtabPageControl::CatalogView);
            auto& catalog = Control<CatalogItemTree>(sheet, XtabPageControl::CatalogTree);
            auto& rows = Control<ZelTreeWindow>(sheet, XtabPageControl::Rows);
            auto& cells = Control<ZelTreeWindow>(sheet, XtabPageControl::Cells);
            bFolderButtonBefore = Control<wxButton>(sheet, XtabPageControl::FolderButton).IsEnabled();
            bWholeTextShown = Control<wxStaticText>(sheet, XtabPageControl::WholeCatalogText).IsShown();
            // The database's row and cell go.
            for (ZelTreeWindow* pEdge : {&rows, &cells}) {
                ASSERT_TRUE(realinput::ClickTreeRow(*pEdge, 0));
                realinput::Pump([] { return false; }, 200);
                realinput::Click(*sheet.FindWindow(XtabPageControl::Remove));
                realinput::Pump([&] { return pEdge->GetCount() == 0; }, 2000);
            }
            // The second view taken at the keyboard.
            realinput::Click(view);
            realinput::Key(WXK_DOWN);
            realinput::Key(WXK_RETURN);
            ASSERT_TRUE(realinput::Pump([&] { return view.GetSelection() == 1 && nAsked == 1; }, 30000))
                << view.GetSelection();
            shown = querydlgtest::TreeLabels(catalog);
            path = Control<wxStaticText>(sheet, XtabPageControl::FolderPath).GetLabel().utf8_string();
            bFolderButtonAfter = Control<wxButton>(sheet, XtabPageControl::FolderButton).IsEnabled();
            bWholeTextAfter = Control<wxStaticText>(sheet, XtabPageControl::WholeCatalogText).IsShown();
            // The file's folder opened; its name to the rows, its code to the
            // columns and to the cells.
            ASSERT_TRUE(realinput::ClickTreeItem(catalog, querydlgtest::ItemLabelled(catalog, m_folder + "/regions.zmb"), true));
            realinput::Pump([&] { return querydlgtest::TreeLabels(catalog).size() > 1; }, 2000);
            for (const auto& [lpszColumn, nAdd] : {std::pair{"region_name", XtabPageControl::AddToRows},
                                                   std::pair{"region_code", XtabPageControl::AddToColumns},
                                                   std::pair{"region_code", XtabPageControl::AddToCells}}) {
                ASSERT_TRUE(realinput::ClickTreeItem(catalog, querydlgtest::ItemLabelled(catalog, lpszColumn)));
                auto& add = Control<TavBitmapButton>(sheet, nAdd);
                ASSERT_TRUE(realinput::Pump([&] { return add.IsEnabled(); }, 30000)) << lpszColumn;
                realinput::Click(add);
                realinput::Pump([] { return false; }, 200);
            }
            rowsAfter = querydlgtest::TreeLabels(rows);
            columnsAfter = querydlgtest::TreeLabels(Control<ZelTreeWindow>(sheet, XtabPageControl::Columns));
            cellsAfter = querydlgtest::TreeLabels(cells);
            realinput::Click(*sheet.FindWindow(wxID_OK));
        });
    };
    const QueryEditModel::Applied applied =
        EditCrosstabQuery(nullptr, m_runner, crosstab, {}, m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING));
    EXPECT_FALSE(bFolderButtonBefore);
    EXPECT_TRUE(bWholeTextShown);
    EXPECT_EQ(nAsked, 1);
    EXPECT_EQ(shown, Names{m_folder + "/regions.zmb"});
    EXPECT_EQ(path, m_folder);
    EXPECT_TRUE(bFolderButtonAfter);
    EXPECT_FALSE(bWholeTextAfter);
    EXPECT_EQ(rowsAfter, Names{"region_name"});
    EXPECT_EQ(columnsAfter, Names{"region_code"});
    EXPECT_EQ(cellsAfter, Names{"Count of region_code"});
    ASSERT_EQ(applied, QueryEditModel::Applied::IntoQuery);
    ASSERT_EQ(crosstab.GetRowItems().GetCount(), 1);
    EXPECT_STREQ(static_cast<AtQCol*>(crosstab.GetRowItems().GetHead())->GetName(), "region_name");
    EXPECT_EQ(crosstab.GetCellSpecs().GetCount(), 1);
    // The inner query reads the file: its rows are the file's, grouped by
    // the edges with the cell's count.
    AtQuery* pInner = crosstab.GetInnerQuery();
    ASSERT_NE(pInner, nullptr);
    ASSERT_TRUE(pInner->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pInner));
    EngineRows got = AllRows(*pInner);
    EngineRows want = m_oracle.Rows(
        "SELECT region_code, region_name, COUNT(region_code) FROM regions GROUP BY region_code, region_name");
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(sqlq::SameRows(got, want)) << ::testing::PrintToString(got);
    // The crosstab's rows: one per region name, with the count of every
    // region code in that code's column (NULL where the name has none).
    ASSERT_TRUE(crosstab.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(crosstab));
    EngineRows pivoted = AllRows(crosstab);
    std::sort(pivoted.begin(), pivoted.end());
    EXPECT_TRUE(sqlq::SameRows(pivoted, PivotOfCounts(m_oracle.Rows(
                                            "SELECT region_name, region_code, COUNT(region_code) FROM regions "
                                            "GROUP BY region_name, region_code"))))
        << ::testing::PrintToString(pivoted);
}

INSTANTIATE_TEST_SUITE_P(Engines, CrosstabSheetWindow, ::testing::Values("SQLite", "PostgreSQL"));
INSTANTIATE_TEST_SUITE_P(Engines, CrosstabFolderViewWindow, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
