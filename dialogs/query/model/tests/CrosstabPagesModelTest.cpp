// The crosstab pages and dialogs of the query dialog without windows: the
// crosstab page's lists, drops, placeholders, summaries and completeness,
// the advanced options' calculations and marks, the template page's items
// and their dependants, the summarization of one cell and the progress of
// the crosstab's build.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <cairo.h>

#include "AtPowerQuery.h"
#include "GdiDC.h"
#include "CrosstabMetaQuery.h"
#include "AtQCol.h"
#include "ColumnKinds.h"
#include "ColumnMap.h"
#include "ColumnVisitors.h"
#include "MetaQueryParts.h"
#include "ListMetaQuery.h"
#include "dialogs/query/model/AdvancedCrosstabModel.h"
#include "dialogs/query/model/CrosstabBuildProgress.h"
#include "dialogs/query/model/CrosstabPageModel.h"
#include "dialogs/query/model/CrosstabSummarizationModel.h"
#include "dialogs/query/model/CrosstabTemplatePageModel.h"
#include "dialogs/query/model/PlaceholderColumnEdit.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtTable.h"
#include "query/snapshot/SnapshotServices.h"
#include "metaquery/tests/MetaQueryTestSupport.h"

using namespace querydlg;
using namespace mqtest;

namespace {

// Query column data type of large binary values.
constexpr WORD kBlobColumnType = 17;

// Turns ids into names in list order, so a test can compare an edge or the cells by name where the
// ids are not known beforehand, as with the copies that a drop or a catalog add makes.
std::vector<std::string> Names(const CrosstabMetaQuery& mq, const std::vector<LONG>& ids) {
    std::vector<std::string> names;
    for (LONG nId : ids) names.emplace_back(mq.GetColumn(nId).GetName().GetString());
    return names;
}

// ---------------------------------------------------------------- the crosstab page

class RecordingPageHost : public ICrosstabPageHost {
public:
    // Hands the prepared calculation over, so it serves one run. A test that runs the editor again
    // has to refill pNextCalculation first, otherwise the page receives an empty pointer.
    std::unique_ptr<AtExpr> RunNewCalculation(const AtExpr*) override {
        ++nCalculationRuns;
        return std::move(pNextCalculation);
    }
    // An empty optional stands for a cancelled placement question; the default answer is the
    // cells.
    std::optional<CalculationPlacement> AskPlacement() override { return placement; }
    bool RunEditDefinition(const Column&) override { return bAnswerOk; }
    bool RunAdvanced(CrosstabMetaQuery&) override {
        ++nAdvancedRuns;
        return bAnswerOk;
    }
    bool RunSummarization(CrosstabMetaQuery&, const Column&) override { return bAnswerOk; }
    void EnableOK(bool bEnable) override { bOkEnabled = bEnable; }
    void PostConversion() override { ++nConversions; }
    // Adds up the columns reported, not the number of calls.
    void NoteColumnsChanged(const ColumnList& columns) override { nNotes += static_cast<int>(columns.size()); }

    std::unique_ptr<AtExpr> pNextCalculation;
    std::optional<CalculationPlacement> placement = CalculationPlacement::Cells;
    bool bAnswerOk = true;
    bool bOkEnabled = false;
    int nCalculationRuns = 0;
    int nAdvancedRuns = 0;
    int nConversions = 0;
    int nNotes = 0;
};

// The helpers write straight into the meta-query without going through a page model. A model that
// already exists therefore learns of a new row or cell only when the test calls UpdateCompleteness
// or another page method.
class CrosstabPage : public MetaQueryTest {
protected:
    LONG Row(const char* lpszName, WORD wType = kText) {
        const Column column = DataCol(lpszName, wType);
        // Position -1 appends, so items stand on the edge in the order in which a test adds them.
        mq.AddRowItem(column, -1);
        return column.GetId();
    }
    LONG ColumnItem(const char* lpszName) {
        const Column column = DataCol(lpszName, kText);
        mq.AddColumnItem(column, -1);
        return column.GetId();
    }
    LONG Cell(const char* lpszName, WORD wType = kNumber) {
        const Column column = DataCol(lpszName, wType);
        // The cell can be found again under the id of the column passed in: tests hand the
        // returned id to FindCell and to the page's Cells list.
        mq.AddCell(column);
        return column.GetId();
    }
    // A catalog item the page may add: a single value over a new item.
    AtExpr* CatalogItem(const char* lpszName, WORD wType = kText) {
        AtExpr* pItem = ItemExpr(lpszName, wType);
        pItem->SetKind(AtExpr::KindSingleValue);
        // The fixture owns the item and the caller gets a borrowed pointer, which stays valid
        // until the test ends.
        m_items.emplace_back(pItem);
        return pItem;
    }

    CrosstabMetaQuery mq;
    RecordingPageHost host;
    std::vector<std::unique_ptr<AtExpr>> m_items;
};

TEST_F(CrosstabPage, RowsAndCellsMakeItCompleteWithOrWithoutColumns) {
    // The last argument tells whether the page edits a template; with true the advanced options
    // stay closed.
    CrosstabPageModel page(mq, host, false);
    page.Activate();
    EXPECT_FALSE(host.bOkEnabled);
    Row("Region");
    // Row changed the meta-query behind the page's back, so the page has to be asked to look
    // again. Remove, further down, reports the new state to the host by itself.
    page.UpdateCompleteness();
    EXPECT_FALSE(host.bOkEnabled);  // no cell yet
    const LONG nAmount = Cell("Amount");
    page.UpdateCompleteness();
    EXPECT_TRUE(host.bOkEnabled);
    EXPECT_TRUE(page.IsConvertEnabled());
    EXPECT_TRUE(page.CanOpenAdvanced());
    page.Convert();
    EXPECT_EQ(host.nConversions, 1);

    // Takes away the one cell while the row stays. Rows alone do not make a crosstab, so both OK
    // and the conversion go off.
    page.Remove(CrosstabList::Cells, {nAmount});
    EXPECT_FALSE(host.bOkEnabled);
    EXPECT_FALSE(page.IsConvertEnabled());
    EXPECT_TRUE(mq.IsModified());
}

TEST_F(CrosstabPage, AnUnboundPlaceholderRowIsIncompleteUntilAnAddBindsIt) {
    // The arguments after the prompt are the data type and three flags. The middle flag is TRUE
    // for a placeholder that takes a single column.
    const Column placeholder(CString("Where"), CString("Pick a place"), 3, TRUE, TRUE, FALSE);
    mq.AddRowItem(placeholder, -1);
    Cell("Amount");
    CrosstabPageModel page(mq, host, true);
    page.Activate();
    EXPECT_FALSE(host.bOkEnabled);
    EXPECT_FALSE(page.CanOpenAdvanced());  // a template never opens the advanced options

    // Selecting the placeholder blocks Remove and Edit; Remove leaves it.
    const CrosstabPageButtons buttons = page.ButtonsFor({}, CrosstabList::Rows, {placeholder.GetId()});
    EXPECT_FALSE(buttons.bRemove);
    EXPECT_FALSE(buttons.bEditDefinition);
    page.Remove(CrosstabList::Rows, {placeholder.GetId()});
    EXPECT_EQ(page.Ids(CrosstabList::Rows), std::vector<LONG>{placeholder.GetId()});

    // A button add binds the first placeholder that takes the column.
    const std::vector<LONG> made = page.AddCatalogItems(CrosstabList::Rows, {CatalogItem("City")});
    ASSERT_EQ(made.size(), 1U);
    EXPECT_EQ(page.Ids(CrosstabList::Rows), std::vector<LONG>{placeholder.GetId()});
    EXPECT_TRUE(placeholder.IsBound());
    EXPECT_TRUE(host.bOkEnabled);
    // The bound column shows under its placeholder.
    const std::vector<CrosstabTreeEntry> entries = page.Entries(CrosstabList::Rows);
    // Entries lists what the tree shows, the placeholder and its bound column, while Ids lists the
    // edge items alone. That is why one row item gives two entries here.
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[1].nParentId, placeholder.GetId());

    // Removing the bound column unbinds it; the placeholder stays.
    page.Remove(CrosstabList::Rows, {made.front()});
    EXPECT_FALSE(placeholder.IsBound());
    EXPECT_FALSE(host.bOkEnabled);
}

TEST_F(CrosstabPage, ARowDroppedOnAPlaceholderThatTakesItBindsItElseMovesBeforeTheTarget) {
    const Column where(CString("Where"), CString("Pick a place"), 3, TRUE, TRUE, FALSE);
    mq.AddRowItem(where, -1);
    const LONG nRegion = Row("Region");
    const LONG nCity = Row("City");
    Cell("Amount");
    CrosstabPageModel page(mq, host, true);

    // Drop takes the source list, the dragged ids, the target list, the target item and the Ctrl
    // state. Region is an ordinary column, so Where, Region, City becomes Where, City, Region.
    page.Drop(CrosstabList::Rows, {nCity}, CrosstabList::Rows, nRegion, false);
    EXPECT_EQ(page.Ids(CrosstabList::Rows), (std::vector<LONG>{where.GetId(), nCity, nRegion}));
    // The same drag onto the placeholder binds instead of moving. City leaves the edge and its id
    // leaves the meta-query, so the bound column has to be recognized by its name below.
    page.Drop(CrosstabList::Rows, {nCity}, CrosstabList::Rows, where.GetId(), false);
    EXPECT_EQ(page.Ids(CrosstabList::Rows), (std::vector<LONG>{where.GetId(), nRegion}));
    EXPECT_FALSE(mq.HasColumn(nCity));
    ASSERT_TRUE(where.IsBound());
    EXPECT_EQ(CrosstabColumnKind(where).bound.front().GetName(), CString("City"));
    EXPECT_TRUE(host.bOkEnabled);
}

TEST_F(CrosstabPage, DropsBetweenListsMoveAndCtrlCopies) {
    const LONG nRegion = Row("Region");
    const LONG nYear = ColumnItem("Year");
    const LONG nAmount = Cell("Amount");
    CrosstabPageModel page(mq, host, false);

    // Without Ctrl: a copy in the target, the dragged column gone.
    page.Drop(CrosstabList::Columns, {nYear}, CrosstabList::Rows, -1, false);
    EXPECT_TRUE(page.Ids(CrosstabList::Columns).empty());
    EXPECT_EQ(Names(mq, page.Ids(CrosstabList::Rows)), (std::vector<std::string>{"Region", "Year"}));
    EXPECT_FALSE(mq.HasColumn(nYear));

    // With Ctrl: the dragged column stays, the target gets a duplicate
    // under a name of its own.
    page.Drop(CrosstabList::Rows, {nRegion}, CrosstabList::Columns, -1, true);
    EXPECT_TRUE(mq.HasColumn(nRegion));
    ASSERT_EQ(page.Ids(CrosstabList::Columns).size(), 1U);
    // Had the copy kept Region's id, one id would stand on both edges and a later removal or
    // lookup by id could not tell the two apart.
    EXPECT_NE(page.Ids(CrosstabList::Columns).front(), nRegion);

    // Within one list a drop moves before the target item.
    const LONG nYearRow = page.Ids(CrosstabList::Rows).back();
    page.Drop(CrosstabList::Rows, {nYearRow}, CrosstabList::Rows, nRegion, false);
    EXPECT_EQ(Names(mq, page.Ids(CrosstabList::Rows)), (std::vector<std::string>{"Year", "Region"}));
    // The cells take no part in these drops, and with a row and a cell present throughout, OK ends
    // up enabled.
    EXPECT_EQ(page.Ids(CrosstabList::Cells), std::vector<LONG>{nAmount});
    EXPECT_TRUE(host.bOkEnabled);
}

TEST_F(CrosstabPage, CatalogDropsAppendToEdgesAndGoBeforeATargetCell) {
    const LONG nRegion = Row("Region");
    Row("City");
    const LONG nAmount = Cell("Amount");
    CrosstabPageModel page(mq, host, false);

    // The target Region is passed but has no influence on an edge: Line lands after City, not
    // before Region. In the cells below the target counts, and Units goes in front of Amount.
    page.AddCatalogItems(CrosstabList::Rows, {CatalogItem("Line")}, true, nRegion);
    EXPECT_EQ(Names(mq, page.Ids(CrosstabList::Rows)), (std::vector<std::string>{"Region", "City", "Line"}));
    const std::vector<LONG> made = page.AddCatalogItems(CrosstabList::Cells, {CatalogItem("Units")}, true, nAmount);
    ASSERT_EQ(made.size(), 1U);
    EXPECT_EQ(page.Ids(CrosstabList::Cells), (std::vector<LONG>{made.front(), nAmount}));
}

// A column of a local data file (the folder view of the catalog tree)
// joins any edge: its column reads the file's table, which the edit keeps
// among its own local tables (one table per file) until OK hands them to
// the inner query. A file column outside a file's folder makes nothing.
TEST_F(CrosstabPage, ALocalDataFilesColumnJoinsEveryEdgeOverTheFilesOwnTable) {
    // The static's initializer runs once per process, so the services are installed a single time
    // however often the test is repeated. The comma expression merely yields a value for the
    // static to hold.
    static const bool bInstalled = (InstallSnapshotServices(), true);
    (void)bInstalled;
    const char* const lpszFile = "/tmp/hot/regions.zmb";
    AtHotFileFolder file(nullptr, lpszFile);
    auto* pName = new AtDbCol("region_name", kText);
    auto* pCode = new AtDbCol("region_code", kText);
    // Hanging the columns under the file's folder is what lets the page find the table to read.
    // The stray column at the end of the test has no such parent and is refused.
    file.AddChild(pName);
    file.AddChild(pCode);
    struct Case {
        CrosstabList list;
        AtDbCol* pItem;
        const char* lpszName;
    };
    for (const Case& c : {Case{CrosstabList::Rows, pName, "region_name"},
                          Case{CrosstabList::Columns, pCode, "region_code"},
                          // A text cell counts its values.
                          Case{CrosstabList::Cells, pName, "Count of region_name"}}) {
        // Each case gets a meta-query of its own, so the table made for one list cannot satisfy
        // the table check of the next.
        CrosstabMetaQuery edit;
        CrosstabPageModel page(edit, host, false);
        EXPECT_TRUE(page.ButtonsFor({c.pItem}, CrosstabList::Rows, {}).bAdd);
        const std::vector<LONG> made = page.AddCatalogItems(c.list, {c.pItem});
        ASSERT_EQ(made.size(), 1U) << static_cast<int>(c.list);
        EXPECT_EQ(page.Ids(c.list), made);
        EXPECT_EQ(Names(edit, made), std::vector<std::string>{c.lpszName});
        // A second column of the same file reads the same table.
        page.AddCatalogItems(c.list, {c.pItem == pName ? pCode : pName});
        EXPECT_EQ(page.Ids(c.list).size(), 2U);
        std::vector<std::string> tables;
        CObList& roots = edit.GetQueryRoot().GetChildList();
        // GetNext returns the current root and moves the position on, so the loop ends when the
        // position becomes null. Roots that are not tables are skipped. A table made per column
        // would show up here as the same name twice.
        for (POSITION pos = roots.GetHeadPosition(); pos != nullptr;)
            if (auto* pTable = dynamic_cast<AtTable*>(roots.GetNext(pos))) tables.emplace_back(pTable->GetName());
        EXPECT_EQ(tables, std::vector<std::string>{lpszFile});
        const AtExpr* pExpr = edit.GetColumn(made.front()).GetExpression();
        ASSERT_NE(pExpr, nullptr);
        // The cell's column is a count over the file's column, so the check for a plain column
        // reference is made for the two edges only.
        if (c.list == CrosstabList::Cells) continue;
        // The column reads the table's column, not the tree's node.
        const auto* pRead = dynamic_cast<const AtDbCol*>(pExpr->GetSingleReferencedValue());
        ASSERT_NE(pRead, nullptr);
        // Compares addresses, not names: the query has to refer to a column of its own table even
        // though the catalog node carries the same name.
        EXPECT_NE(pRead, c.pItem);
    }
    // A data-file column that hangs under no file has no table to read.
    AtDbCol stray("region_name", kText);
    CrosstabMetaQuery edit;
    CrosstabPageModel page(edit, host, false);
    EXPECT_TRUE(page.AddCatalogItems(CrosstabList::Rows, {&stray}).empty());
    EXPECT_TRUE(page.Ids(CrosstabList::Rows).empty());
}

TEST_F(CrosstabPage, ABlobColumnBecomesACellButNoEdgeItem) {
    const LONG nRegion = Row("Region");
    CrosstabPageModel page(mq, host, false);
    AtExpr* pPhoto = CatalogItem("Photo", kBlobColumnType);
    // The item was created with column type 17 and its expression reports 8, so the two follow
    // separate numberings. The assertion stops the test if the item is not of the expected type,
    // since the refusals below would then prove nothing about large binary values.
    ASSERT_EQ(pPhoto->GetDataType(), 8);
    // A refused item is reported as an empty result, and both edges keep what they had: Region in
    // the rows, nothing in the columns.
    EXPECT_TRUE(page.AddCatalogItems(CrosstabList::Rows, {pPhoto}).empty());
    EXPECT_TRUE(page.AddCatalogItems(CrosstabList::Columns, {pPhoto}).empty());
    EXPECT_EQ(page.Ids(CrosstabList::Rows), std::vector<LONG>{nRegion});
    EXPECT_TRUE(page.Ids(CrosstabList::Columns).empty());
    const std::vector<LONG> cells = page.AddCatalogItems(CrosstabList::Cells, {pPhoto});
    EXPECT_EQ(cells.size(), 1U);
    EXPECT_EQ(page.Ids(CrosstabList::Cells), cells);
}

TEST_F(CrosstabPage, SummaryBoxesFromIndeterminateSwitchEveryCellOffAndBothMarkTheLayout) {
    const LONG nRegion = Row("Region");
    Row("City");
    const LONG nAmount = Cell("Amount");
    Cell("Units");
    // The flags are kept per cell and keyed by the id of the edge item. Amount now has a subtotal
    // for Region and Units has none, which makes the common box mixed.
    mq.FindCell(nAmount)->itemFlags[nRegion] = 1;  // some cells only
    CrosstabPageModel page(mq, host, false);
    EXPECT_FALSE(mq.HasLayoutChanged());
    // The check values are 0 for off, 1 for on and 2 for mixed.
    ASSERT_EQ(page.RowSummaryCheck(), 2);

    // The tri-state box goes from checked to indeterminate by a click.
    EXPECT_EQ(page.ClickRowSummaries(2), 0);
    EXPECT_EQ(page.RowSummaryCheck(), 0);
    for (const auto& pCell : mq.GetCells()) EXPECT_EQ(pCell->rowTotal, 0);
    EXPECT_TRUE(mq.HasLayoutChanged());

    // Clears the mark left by the row click, so that the check at the end shows that the column
    // click sets it as well.
    mq.SetLayoutChanged(FALSE);
    EXPECT_EQ(page.ClickColumnSummaries(1), 1);
    EXPECT_EQ(page.ColumnSummaryCheck(), 1);
    EXPECT_TRUE(mq.HasLayoutChanged());
}

TEST_F(CrosstabPage, ANewCalculationGoesWhereThePlacementSays) {
    Row("Region");
    const LONG nAmount = Cell("Amount");
    CrosstabPageModel page(mq, host, false);
    host.pNextCalculation.reset(Calc("Double", {ColTok(mq.GetColumn(nAmount)), Tok(TokId::Multiply), Tok(TokId::Plus)}));
    // With the placement cleared, AskPlacement answers with an empty optional. The editor has
    // already run by then and has used up the calculation, so the next attempt needs a new one.
    host.placement.reset();
    page.NewCalculation({});
    EXPECT_EQ(page.Ids(CrosstabList::Cells).size(), 1U);  // placement cancelled: nothing added

    host.pNextCalculation.reset(Calc("Ratio", {ColTok(mq.GetColumn(nAmount))}));
    // Rows differs from the host's default of Cells, so finding Ratio in the rows shows that the
    // answer was followed.
    host.placement = CalculationPlacement::Rows;
    page.NewCalculation({});
    EXPECT_EQ(Names(mq, page.Ids(CrosstabList::Rows)), (std::vector<std::string>{"Region", "Ratio"}));
    EXPECT_TRUE(host.bOkEnabled);
    // The run whose placement was cancelled counts too, because the page opens the editor before
    // it asks for the placement.
    EXPECT_EQ(host.nCalculationRuns, 2);
}

TEST_F(CrosstabPage, SummarizationNeedsOneOrdinaryCellAndAdvancedSyncsTheFlags) {
    Row("Region");
    const LONG nAmount = Cell("Amount");
    const LONG nUnits = Cell("Units");
    CrosstabPageModel page(mq, host, false);
    EXPECT_TRUE(page.ButtonsFor({}, CrosstabList::Cells, {nAmount}).bSummarization);
    // The summarization dialog works on one cell, so a second selected cell disables its button,
    // and a row item does not qualify at all. Remove accepts several cells, whereas Edit
    // Definition, checked below, needs a single one.
    EXPECT_FALSE(page.ButtonsFor({}, CrosstabList::Cells, {nAmount, nUnits}).bSummarization);
    EXPECT_FALSE(page.ButtonsFor({}, CrosstabList::Rows, {page.Ids(CrosstabList::Rows).front()}).bSummarization);
    EXPECT_TRUE(page.ButtonsFor({}, CrosstabList::Cells, {nAmount, nUnits}).bRemove);
    EXPECT_FALSE(page.ButtonsFor({}, CrosstabList::Cells, {nAmount, nUnits}).bEditDefinition);

    // The host answers OK by default, and an accepted dialog counts as a modification.
    page.Advanced();
    EXPECT_EQ(host.nAdvancedRuns, 1);
    EXPECT_TRUE(mq.IsModified());
    // The definition editor's OK marks the definitions changed.
    page.EditDefinition(CrosstabList::Cells, nAmount);
    EXPECT_TRUE(mq.HaveDefinitionsChanged());
}

// ---------------------------------------------------------------- advanced options

class RecordingAdvancedHost : public IAdvancedCrosstabHost {
public:
    // Returns a borrowed pointer: the test keeps ownership of the query. The null default plays a
    // cancelled build, so a test that expects a build to succeed has to set pBuilt first.
    AtQuery* BuildCrosstabQuery(CrosstabMetaQuery&) override {
        ++nBuilds;
        return pBuilt;
    }
    std::unique_ptr<AtExpr> RunNewCalculation(const ColumnList& referable) override {
        nReferable = referable.size();
        return std::move(pNext);
    }
    bool RunEditDefinition(const Column& column, const ColumnList&) override {
        // Keeps the column that was passed, so a test can see which one the model really opened,
        // which for a summary is not the entry that was selected.
        edited = column;
        return true;
    }

    AtQuery* pBuilt = nullptr;
    int nBuilds = 0;
    size_t nReferable = 0;
    std::unique_ptr<AtExpr> pNext;
    Column edited = GetNullColumn();
};

class AdvancedOptions : public MetaQueryTest {
protected:
    // Gives every test the same two query columns in this order: a summary and a calculation over
    // it. With all columns shown, the summary is therefore entry 0 and the calculation entry 1.
    AdvancedOptions() {
        m_summary = DataCol("Sum of Amount");
        mq.AddQueryColumn(m_summary, nullptr);
        m_ratio = Column(Calc("Ratio", {ColTok(m_summary), Tok(TokId::Multiply), ColTok(m_summary)}), "", FALSE);
        // This mark makes Ratio count as a calculation, so it is listed without Show All and may
        // be edited or deleted.
        m_ratio.SetCrosstabCalculation(TRUE);
        mq.AddQueryColumn(m_ratio, nullptr);
    }
    static std::vector<std::string> EntryNames(const AdvancedCrosstabModel& model) {
        std::vector<std::string> names;
        for (const AdvancedEntry& entry : model.Entries()) names.push_back(entry.name);
        return names;
    }

    CrosstabMetaQuery mq;
    RecordingAdvancedHost host;
    // Copies of a Column share one body. The tests rely on this: when Apply drops the crosstab's
    // column, IsDropped becomes true on the copy kept here.
    Column m_summary;
    Column m_ratio;
};

TEST_F(AdvancedOptions, ShowAllListsEveryColumnOtherwiseOnlyCalculations) {
    AdvancedCrosstabModel model(mq, host, AdvancedLaunch::FromCrosstabPage);
    // Start goes straight through because the layout is unchanged. Had it asked for a build, the
    // host's null answer would have ended the run.
    ASSERT_TRUE(model.Start());
    EXPECT_EQ(host.nBuilds, 0);  // no layout change: no build
    EXPECT_EQ(EntryNames(model), std::vector<std::string>{"Ratio"});
    model.SetShowAll(true);
    EXPECT_EQ(EntryNames(model), (std::vector<std::string>{"Sum of Amount", "Ratio"}));
    EXPECT_FALSE(model.CanEditOrDelete({m_summary.GetId()}));
    // One calculation in the selection is enough to enable the commands, even with a summary
    // selected next to it; the summary alone does not enable them.
    EXPECT_TRUE(model.CanEditOrDelete({m_summary.GetId(), m_ratio.GetId()}));
}

TEST_F(AdvancedOptions, ADeletedNewCalculationLeavesNoTraceAndADeletedOldOneIsDiscardedByOkOnly) {
    AdvancedCrosstabModel model(mq, host, AdvancedLaunch::FromCrosstabPage);
    host.pNext.reset(Calc("Twice", {ColTok(m_summary), Tok(TokId::Plus), ColTok(m_summary)}));
    model.NewCalculation();
    // Both fixture columns, the summary and Ratio, are offered to the new calculation.
    EXPECT_EQ(host.nReferable, 2U);
    // The new calculation stands ahead of the existing one, so the front entry is Twice and gives
    // its id.
    ASSERT_EQ(EntryNames(model), (std::vector<std::string>{"Twice", "Ratio"}));
    const LONG nTwice = model.Entries().front().nId;
    model.Delete({nTwice, m_ratio.GetId()});
    EXPECT_TRUE(model.Entries().empty());
    EXPECT_FALSE(m_ratio.IsDropped());  // only OK applies

    model.Apply();
    // The two deletions end differently. Twice existed in the dialog only and is not in the
    // crosstab after OK, while Ratio was there before, so it stays in the meta-query under its id
    // and is marked as dropped.
    EXPECT_FALSE(mq.HasColumn(nTwice));
    EXPECT_TRUE(mq.HasColumn(m_ratio.GetId()));
    EXPECT_TRUE(m_ratio.IsDropped());
    EXPECT_TRUE(mq.IsModified());

    // A new calculation kept to OK joins the crosstab's columns.
    AdvancedCrosstabModel again(mq, host, AdvancedLaunch::FromCrosstabPage);
    host.pNext.reset(Calc("Half", {ColTok(m_summary), Tok(TokId::Plus), ColTok(m_summary)}));
    again.NewCalculation();
    // The id is read before Apply and is still valid after it: the column joins the crosstab under
    // the id it had in the dialog.
    const LONG nHalf = again.Entries().front().nId;
    again.Apply();
    ASSERT_TRUE(mq.HasColumn(nHalf));
    EXPECT_TRUE(mq.GetColumn(nHalf).IsCrosstabMember());
    EXPECT_TRUE(mq.GetColumn(nHalf).IsNew());
}

TEST_F(AdvancedOptions, MarksToggleOnlyWhenOpenedForTheQueryEdit) {
    AdvancedCrosstabModel fromPage(mq, host, AdvancedLaunch::FromCrosstabPage);
    fromPage.SetShowAll(true);
    EXPECT_FALSE(fromPage.CanToggleMark({m_ratio.GetId()}));
    // The model itself ignores the request, so the meta-query is protected even if a caller does
    // not ask CanToggleMark first.
    fromPage.ToggleMark({m_ratio.GetId()});
    EXPECT_FALSE(mq.IsMarked(m_ratio.GetId()));

    AdvancedCrosstabModel fromEdit(mq, host, AdvancedLaunch::FromQueryEdit);
    fromEdit.SetShowAll(true);
    // Toggles both entries in one call. The order of the ids has no effect on the entries, where
    // the summary remains entry 0 and Ratio entry 1.
    fromEdit.ToggleMark({m_ratio.GetId(), m_summary.GetId()});
    EXPECT_EQ(fromEdit.Entries()[0].nImage, AdvancedImage::MarkedColumn);
    EXPECT_EQ(fromEdit.Entries()[1].nImage, AdvancedImage::MarkedCalculation);
    // The page's dialog never shows the marked pictures.
    EXPECT_EQ(fromPage.Entries()[0].nImage, AdvancedImage::Column);
    EXPECT_EQ(fromPage.Entries()[1].nImage, AdvancedImage::Calculation);
    fromEdit.ToggleMark({m_ratio.GetId()});
    EXPECT_FALSE(mq.IsMarked(m_ratio.GetId()));
}

TEST_F(AdvancedOptions, EditingASummaryEditsTheColumnItSummarizes) {
    // The cell's column in the inner query, and the crosstab's summary of
    // it as the crosstab's query columns pair them.
    const Column amount = DataCol("Amount");
    mq.AddPlainColumn(amount);
    // Sets up the chain the model has to follow: the summary's query item leads to the associated
    // amount item, the column map leads from that item to the id of Amount, and the id leads to
    // the column. The unique pointers own both items; the map and the meta-query receive raw
    // pointers.
    auto pAmountItem = std::make_unique<AtQCol>(ItemExpr("Amount"));
    auto pSummaryItem = std::make_unique<AtQCol>(ItemExpr("Sum of Amount"));
    pSummaryItem->SetAssociatedColumn(pAmountItem.get());
    ColumnMap::Instance().Register(amount.GetId(), pAmountItem.get());
    const Column summary = DataCol("Total of Amount");
    mq.AddQueryColumn(summary, pSummaryItem.get());

    AdvancedCrosstabModel model(mq, host, AdvancedLaunch::FromCrosstabPage);
    model.EditDefinition(summary.GetId());
    EXPECT_EQ(host.edited.GetId(), amount.GetId());
    // A calculation is edited as itself.
    model.EditDefinition(m_ratio.GetId());
    EXPECT_EQ(host.edited.GetId(), m_ratio.GetId());
    // The map is shared by the whole process and holds a raw pointer to pAmountItem. It has to be
    // emptied before that item is destroyed at the end of this test, or later tests would find a
    // dangling entry.
    ColumnMap::Instance().Reset();
}

TEST_F(AdvancedOptions, AChangedLayoutBuildsTheQueryFirstAndItsCancelEndsTheRun) {
    mq.SetLayoutChanged(TRUE);
    AdvancedCrosstabModel cancelled(mq, host, AdvancedLaunch::FromCrosstabPage);
    // pBuilt is still null, so the build counts as cancelled: it was attempted once, and Start
    // refuses to go on.
    EXPECT_FALSE(cancelled.Start());
    EXPECT_EQ(host.nBuilds, 1);

    // Declared before the model that will point to it, so the query is destroyed after the model.
    // GetQuery returns this very object, not a copy.
    AtPowerQuery built;
    host.pBuilt = &built;
    AdvancedCrosstabModel model(mq, host, AdvancedLaunch::FromCrosstabPage);
    EXPECT_TRUE(model.Start());
    EXPECT_EQ(model.GetQuery(), &built);
}

// ---------------------------------------------------------------- summarization

class Summarization : public CrosstabPage {};

TEST_F(Summarization, TheInnermostItemIsNeverListedAndEachEdgeEndsWithItsTotal) {
    Row("Region");
    const LONG nAmount = Cell("Amount");
    // With Region as the only row it is also the innermost one and is left out, so the total,
    // whose item id is -1, stands alone. The column edge has no items at all and still offers its
    // total.
    CrosstabSummarizationModel one(mq, mq.GetColumn(nAmount));
    ASSERT_EQ(one.RowEntries().size(), 1U);
    EXPECT_EQ(one.RowEntries()[0].nItemId, -1);
    ASSERT_EQ(one.ColumnEntries().size(), 1U);

    const LONG nCity = Row("City");
    ColumnItem("Year");
    // City is the innermost row now, so Region gets listed: Region and the total make two entries.
    CrosstabSummarizationModel two(mq, mq.GetColumn(nAmount));
    ASSERT_EQ(two.RowEntries().size(), 2U);
    EXPECT_EQ(two.RowEntries()[0].text, "Region");
    EXPECT_NE(two.RowEntries()[0].nItemId, nCity);
    // City is a row item and not a cell, so no model can be made for it.
    EXPECT_THROW(CrosstabSummarizationModel(mq, mq.GetColumn(nCity)), std::invalid_argument);
}

TEST_F(Summarization, TheKindsFollowTheCellsDataType) {
    Row("Region");
    struct Case {
        WORD wType;
        std::vector<int> kinds;
    };
    using namespace CellAggregate;
    // The lists are compared in order as well, because Select takes a position in this list rather
    // than a kind.
    const Case cases[] = {
        {kText, {None, Count}},
        {kDate, {None, Count, Min, Max}},
        {kNumber, {None, Sum, Count, Min, Max, Avg}},
        {kBlobColumnType, {None, Count}},
    };
    for (const Case& c : cases) {
        // A cell as a crosstab query gives it: its column keeps its type.
        auto pCell = std::make_unique<CrosstabCell>();
        // Putting the column into the cell directly avoids AddCell, which makes a count out of a
        // text column, so the kinds would then follow the count's type instead of the original
        // one.
        pCell->column = DataCol("Value", c.wType);
        mq.AddPlainColumn(pCell->column);
        // The column is copied out first, because the move in the next line leaves pCell empty.
        const Column cell = pCell->column;
        mq.AppendBuiltCell(std::move(pCell));
        CrosstabSummarizationModel model(mq, cell);
        EXPECT_EQ(model.Kinds(), c.kinds) << c.wType;
    }
}

TEST_F(Summarization, NoSummaryClearsAndDisablesTheListsAndAnotherKindChecksEverything) {
    Row("Region");
    Row("City");
    const LONG nAmount = Cell("Amount");
    CrosstabSummarizationModel model(mq, mq.GetColumn(nAmount));
    // A numeric cell starts with Sum, so selecting position 0 is a real change to no summary.
    ASSERT_EQ(model.Kind(), CellAggregate::Sum);
    model.Select(0);
    EXPECT_FALSE(model.AreListsEnabled());
    for (const auto& entry : model.RowEntries()) EXPECT_FALSE(entry.bChecked);
    EXPECT_EQ(model.PictureBitmapId(), 320U);
    // Positions for a number are 0 None, 1 Sum, 2 Count, 3 Min, 4 Max and 5 Avg, so 2 selects
    // Count. Coming from None, the model checks every entry of both lists again.
    model.Select(2);
    EXPECT_EQ(model.Kind(), CellAggregate::Count);
    EXPECT_TRUE(model.AreListsEnabled());
    for (const auto& entry : model.RowEntries()) EXPECT_TRUE(entry.bChecked);
    for (const auto& entry : model.ColumnEntries()) EXPECT_TRUE(entry.bChecked);
}

TEST_F(Summarization, OkWritesTheChecksAndTheKindAndThePictureFollowsThem) {
    const LONG nRegion = Row("Region");
    Row("City");
    ColumnItem("Year");
    const LONG nAmount = Cell("Amount");
    // Refers to the cell inside the meta-query, so the checks below see at once what Apply writes
    // and what a model that was not applied leaves alone.
    CrosstabCell& cell = *mq.FindCell(nAmount);
    cell.itemFlags[nRegion] = 1;
    {
        // This model goes out of scope without Apply, which is how a cancelled dialog ends.
        // Neither its changes nor its destruction may reach the cell.
        CrosstabSummarizationModel cancelled(mq, mq.GetColumn(nAmount));
        cancelled.CheckRow(0, false);
        cancelled.Select(4);
    }
    EXPECT_EQ(cell.itemFlags[nRegion], 1);  // never applied

    CrosstabSummarizationModel model(mq, mq.GetColumn(nAmount));
    // City and Year are innermost and not listed. Row entry 0 is therefore Region and row entry 1
    // the row total, while column entry 0 is already the column total.
    model.CheckRow(0, false);
    model.CheckRow(1, true);
    model.CheckColumn(0, true);
    EXPECT_EQ(model.PictureBitmapId(), 332U);  // the two totals only
    // Position 5 is Avg. Going from Sum to another kind keeps the checks, as Region's flag of 0
    // after Apply shows; in the test before, everything was checked because the kind had been
    // None.
    model.Select(5);
    model.Apply();
    EXPECT_EQ(cell.itemFlags[nRegion], 0);
    EXPECT_EQ(cell.rowTotal, 1);
    EXPECT_EQ(cell.columnTotal, 1);
    EXPECT_EQ(cell.summaryAggregate, CellAggregate::Avg);
}

// The colour at the middle of the picture's bottom right cell.
uint32_t BottomRightOf(int nPictureIndex) {
    const std::unique_ptr<CDC> pDC = CDC::CreateImage(40, 40);
    CrosstabSummarizationModel::DrawPicture(*pDC, RECT{0, 0, 40, 40}, nPictureIndex);
    cairo_surface_t* pSurface = pDC->GetSurface();
    // Cairo may still hold drawing back, so the surface has to be flushed before its memory is
    // read directly.
    cairo_surface_flush(pSurface);
    const unsigned char* pData = cairo_image_surface_get_data(pSurface);
    const int nStride = cairo_image_surface_get_stride(pSurface);
    // The stride is in bytes, so the row offset is added to the byte pointer before the cast, and
    // the column is then counted in 32-bit pixels. The mask drops the top byte, which holds no
    // colour.
    return reinterpret_cast<const uint32_t*>(pData + static_cast<size_t>(35) * nStride)[35] & 0x00FFFFFF;
}

TEST(SummarizationPicture, TheBottomRightCellIsATotalWhenEitherEdgeHasItsTotal) {
    constexpr uint32_t kWhite = 0xFFFFFF;
    // The pixel has red in its high colour byte: 64 is 0x40, 112 is 0x70 and 192 is 0xC0. A
    // COLORREF keeps red in the low byte, so the RGB value cannot be compared with the pixel as it
    // is.
    constexpr uint32_t kTotal = 0x4070C0;  // RGB(64, 112, 192)
    EXPECT_EQ(BottomRightOf(0), kWhite);    // nothing
    EXPECT_EQ(BottomRightOf(5), kWhite);    // subtotals only: values end each edge
    // The picture index is a sum of bits: 8 is the row total, 2 the column total, and 1 and 4 are
    // the subtotals. So 10 is 8 + 2, 5 is 4 + 1, 15 has all four, and 99 lies beyond the range.
    EXPECT_EQ(BottomRightOf(10), kTotal);   // the row and column totals
    EXPECT_EQ(BottomRightOf(15), kTotal);   // everything
    EXPECT_EQ(BottomRightOf(99), kWhite);   // outside the pictures: nothing
    EXPECT_NE(BottomRightOf(8), kWhite);    // the row total alone makes a total row
}

// ---------------------------------------------------------------- build progress

class RecordingProgressView : public ICrosstabBuildProgressView {
public:
    void SetProgressPosition(int nPercent) override { positions.push_back(nPercent); }
    void StartTimer(int nMilliseconds) override {
        // The period outlives StopTimer, so a test can still read it after the build has ended.
        nPeriod = nMilliseconds;
        bTimer = true;
    }
    void StopTimer() override { bTimer = false; }
    // The count goes up here and down in EndWait, so 0 after a build means that the wait cursor
    // was put back as often as it was set.
    void BeginWait() override { ++nWaits; }
    void EndWait() override { --nWaits; }

    std::vector<int> positions;
    int nPeriod = 0;
    bool bTimer = false;
    int nWaits = 0;
};

TEST(CrosstabBuildProgress, EstimatesRoundTheMeanRunTimeToWholeSeconds) {
    QueryRunStatistics stats;
    // Without any recorded run there is no mean to take, and the estimate falls back to two
    // seconds.
    EXPECT_EQ(CrosstabBuildProgress::EstimateMilliseconds(stats), 2000);
    // Twelve seconds over 5 runs give 2.4, which rounds down to 2 seconds; five seconds over 2
    // runs give 2.5, and the half rounds up to 3.
    stats.Set(5, 12.0, 0.0);  // 2.4 s
    EXPECT_EQ(CrosstabBuildProgress::EstimateMilliseconds(stats), 2000);
    stats.Set(2, 5.0, 0.0);  // 2.5 s
    EXPECT_EQ(CrosstabBuildProgress::EstimateMilliseconds(stats), 3000);
}

class BuildProgress : public MetaQueryTest {
protected:
    // Declared before the meta-query that points to it, so it is destroyed after it.
    AtPowerQuery query;
    ListMetaQuery mq;
    RecordingProgressView view;
};

TEST_F(BuildProgress, TheBarMovesByTimeWhileTheBuildRunsAndTheQueryBecomesTheReplacement) {
    mq.SetSourceQuery(&query);
    AtPowerQuery built;
    std::vector<int> during;
    // The callback needs the progress object, which does not exist yet when the lambda is written.
    // It captures this pointer by reference, and the pointer is set after construction and before
    // Build calls the lambda.
    CrosstabBuildProgress* pProgress = nullptr;
    CrosstabBuildProgress progress(mq, view, [&](MetaQuery&) {
        // No real timer runs in the test, so the build itself plays the ticks that would arrive
        // while it is working.
        for (int i = 0; i < 4; ++i) pProgress->OnTimer();
        // Copied inside the build, because Build adds the final 100 to the same list after the
        // callback returns.
        during = view.positions;
        return &built;
    });
    pProgress = &progress;
    ASSERT_TRUE(progress.Build());
    // 10 and 40 are set before the build is called. With no statistics the estimate is 2000 ms, so
    // each tick of 500 ms adds 25 percent: 25, 50, 75. The fourth tick would reach 100 and moves
    // nothing, since 100 is shown only once the build is done.
    EXPECT_EQ(during, (std::vector<int>{10, 40, 25, 50, 75}));
    EXPECT_EQ(view.positions.back(), 100);
    EXPECT_EQ(view.nPeriod, 500);
    EXPECT_FALSE(view.bTimer);
    EXPECT_EQ(view.nWaits, 0);
    EXPECT_EQ(progress.GetBuiltQuery(), &built);
    EXPECT_EQ(mq.GetReplacementQuery(), &built);
}

TEST_F(BuildProgress, AFailedBuildRestoresCursorAndTimerAndKeepsNoQuery) {
    mq.SetSourceQuery(&query);
    // Build catches the exception, returns false and keeps its text as the failure. The wait
    // cursor and the timer have to be undone on this path as well.
    CrosstabBuildProgress progress(mq, view, [](MetaQuery&) -> AtQuery* { throw std::runtime_error("no database"); });
    EXPECT_FALSE(progress.Build());
    EXPECT_EQ(progress.GetFailure(), "no database");
    EXPECT_EQ(progress.GetBuiltQuery(), nullptr);
    EXPECT_EQ(mq.GetReplacementQuery(), nullptr);
    EXPECT_FALSE(view.bTimer);
    EXPECT_EQ(view.nWaits, 0);

    // A builder that returns null without throwing is a failure too, and it still has to leave
    // some text to show.
    CrosstabBuildProgress nothing(mq, view, [](MetaQuery&) -> AtQuery* { return nullptr; });
    EXPECT_FALSE(nothing.Build());
    EXPECT_FALSE(nothing.GetFailure().empty());
}

// ---------------------------------------------------------------- template page

class RecordingTemplateHost : public ICrosstabTemplateHost {
public:
    // A cancel comes first, then a prepared answer. Failing both, a null column means that a new
    // placeholder is wanted and gets a default one, while an existing placeholder is returned as
    // it was.
    std::optional<Column> RunPlaceholderEdit(const Column& placeholder) override {
        ++nPlaceholderEdits;
        if (!bOk) return std::nullopt;
        // Unlike pNext, which is moved out, the prepared answer is copied and stays set, so later
        // edits get the same answer until the test changes it.
        if (next) return *next;
        return placeholder.IsNull() ? Column(CString("New"), CString(), 0, TRUE, TRUE, FALSE) : placeholder;
    }
    std::unique_ptr<AtExpr> RunNewCalculation() override { return std::move(pNext); }
    bool RunEditDefinition(const Column&) override {
        ++nDefinitionEdits;
        return bOk;
    }
    void EnableOK(bool bEnable) override { bOkEnabled = bEnable; }
    void PostConversion() override { ++nConversions; }
    void ColumnsChanged(ColumnChange change, const Column& column) override {
        // Stores the id rather than the column, which is enough for counting and does not depend
        // on the column remaining in the crosstab.
        changes.emplace_back(change, column.GetId());
    }
    int Count(ColumnChange change) const {
        int n = 0;
        for (const auto& c : changes) n += c.first == change ? 1 : 0;
        return n;
    }

    bool bOk = true;
    std::unique_ptr<AtExpr> pNext;
    bool bOkEnabled = false;
    int nPlaceholderEdits = 0;
    std::optional<Column> next;  // what the placeholder dialog answers, when set
    int nDefinitionEdits = 0;
    int nConversions = 0;
    std::vector<std::pair<ColumnChange, LONG>> changes;
};

class TemplatePage : public MetaQueryTest {
protected:
    Column Placeholder(const char* lpszName) {
        // The middle flag TRUE makes the placeholder single-valued; the type is 2.
        return Column(CString(lpszName), CString("Pick"), 2, TRUE, TRUE, FALSE);
    }
    // The formula names the placeholder twice, so all its references have to be rewritten when the
    // placeholder is replaced. The column is only created here; each test puts it into an edge or
    // a cell itself.
    Column CalculationOn(const Column& placeholder, const char* lpszName) {
        return Column(Calc(lpszName, {ColTok(placeholder), Tok(TokId::Plus), ColTok(placeholder)}), "", FALSE);
    }

    CrosstabMetaQuery mq;
    RecordingTemplateHost host;
};

TEST_F(TemplatePage, RemovingAPlaceholderRemovesEveryCalculationOnIt) {
    const Column where = Placeholder("Where");
    const Column what = Placeholder("What");
    mq.AddRowItem(where, -1);
    mq.AddCell(what);
    const Column inRows = CalculationOn(where, "Where twice");
    const Column inCells = CalculationOn(where, "Cell on where");
    const Column other = CalculationOn(what, "What twice");
    // The calculation goes into the column edge although its placeholder is a row, so the removal
    // has to search the other lists as well and not just the one it was called for.
    mq.AddColumnItem(inRows, -1);
    mq.AddCell(inCells);
    mq.AddCell(other);
    CrosstabTemplatePageModel page(mq, host);

    page.Remove(CrosstabList::Rows, {where.GetId()});
    EXPECT_TRUE(page.Ids(CrosstabList::Rows).empty());
    EXPECT_TRUE(page.Ids(CrosstabList::Columns).empty());
    // The calculation over What stays, because it does not refer to the removed placeholder. The
    // three removals reported are Where and the two calculations over it.
    EXPECT_EQ(page.Ids(CrosstabList::Cells), (std::vector<LONG>{what.GetId(), other.GetId()}));
    EXPECT_EQ(host.Count(ColumnChange::Removed), 3);
    EXPECT_FALSE(host.bOkEnabled);  // the last row item went
}

TEST_F(TemplatePage, AMoveToAnotherEdgeKeepsTheCalculationsOnTheMovedPlaceholder) {
    const Column where = Placeholder("Where");
    const Column what = Placeholder("What");
    mq.AddRowItem(where, -1);
    // A second row item keeps the row edge filled after Where has moved away, which is why OK is
    // enabled at the end.
    mq.AddRowItem(Placeholder("When"), -1);
    mq.AddCell(what);
    const Column dependant = CalculationOn(where, "Where twice");
    mq.AddCell(dependant);
    CrosstabTemplatePageModel page(mq, host);

    // Ctrl keeps the dragged item.
    page.Drop(CrosstabList::Rows, {where.GetId()}, CrosstabList::Columns, -1, true);
    EXPECT_EQ(page.Ids(CrosstabList::Rows).size(), 2U);
    ASSERT_EQ(page.Ids(CrosstabList::Columns).size(), 1U);
    EXPECT_NE(page.Ids(CrosstabList::Columns).front(), where.GetId());

    // A move: a copy with a new id in the target, the dragged item gone,
    // the calculation kept and on the copy now.
    page.Drop(CrosstabList::Rows, {where.GetId()}, CrosstabList::Columns, page.Ids(CrosstabList::Columns).front(), false);
    EXPECT_FALSE(mq.HasColumn(where.GetId()));
    ASSERT_EQ(page.Ids(CrosstabList::Columns).size(), 2U);
    const LONG nCopy = page.Ids(CrosstabList::Columns).front();  // before the target
    EXPECT_EQ(page.Ids(CrosstabList::Cells), (std::vector<LONG>{what.GetId(), dependant.GetId()}));
    ColumnList refs;
    // The calculation keeps its id and its cell; its expression has been changed to name the copy.
    // The local column shares its body with the one in the crosstab and so shows the new
    // expression.
    CollectColumnReferences(dependant.GetExpression(), refs);
    ASSERT_FALSE(refs.empty());
    EXPECT_EQ(refs.front().GetId(), nCopy);
    EXPECT_TRUE(host.bOkEnabled);
}

TEST_F(TemplatePage, TemplatesBecomeItemsThroughTheirEditorsAndCompleteTheCrosstab) {
    // The cell is there from the start, so a row item is all that is lacking for a complete
    // crosstab.
    mq.AddCell(Placeholder("What"));
    CrosstabTemplatePageModel page(mq, host);
    host.bOk = false;
    // The cancelled dialog adds nothing but still counts as an edit, which makes the accepted one
    // below the second.
    page.AddFromTemplate(ItemTemplate::Placeholder, CrosstabList::Rows);
    EXPECT_TRUE(page.Ids(CrosstabList::Rows).empty());
    EXPECT_FALSE(host.bOkEnabled);
    host.bOk = true;
    page.AddFromTemplate(ItemTemplate::Placeholder, CrosstabList::Rows);
    ASSERT_EQ(page.Ids(CrosstabList::Rows).size(), 1U);
    EXPECT_TRUE(host.bOkEnabled);
    page.Convert();
    EXPECT_EQ(host.nConversions, 1);

    // The calculation refers to no placeholder at all, so it can be added independently of the
    // other items.
    host.pNext.reset(Calc("Fixed", {Tok(TokId::LeftParen), Tok(TokId::RightParen)}));
    page.AddFromTemplate(ItemTemplate::Calculation, CrosstabList::Columns);
    EXPECT_EQ(Names(mq, page.Ids(CrosstabList::Columns)), std::vector<std::string>{"Fixed"});
    EXPECT_EQ(host.nPlaceholderEdits, 2);

    // A placeholder opens the placeholder dialog, anything else the
    // definition editor.
    page.Edit(CrosstabList::Rows, page.Ids(CrosstabList::Rows).front());
    page.Edit(CrosstabList::Columns, page.Ids(CrosstabList::Columns).front());
    EXPECT_EQ(host.nPlaceholderEdits, 3);
    EXPECT_EQ(host.nDefinitionEdits, 1);
    // Each accepted edit reports one change, even though the placeholder came back from the host
    // unaltered.
    EXPECT_EQ(host.Count(ColumnChange::Changed), 2);
}

// The placeholder dialog's answer takes the old placeholder's place under
// its id, in its edge and in the cells, and the calculation over it refers
// to the new placeholder.
TEST_F(TemplatePage, AnEditedPlaceholderKeepsItsIdAndTheCalculationsOverItFollow) {
    const Column where = Placeholder("Where");
    mq.AddRowItem(where, -1);
    const Column what = Placeholder("What");
    mq.AddCell(what);
    const Column twice = CalculationOn(where, "Where twice");
    mq.AddCell(twice);
    CrosstabTemplatePageModel page(mq, host);
    // The one flag that is set allows several columns, so the edited placeholder is no longer
    // single-valued, as the check below confirms.
    const PlaceholderColumnEdit edit{"Place", "Pick a place", 3, false, true, false};
    host.next = edit.MakeColumn(where);
    page.Edit(CrosstabList::Rows, where.GetId());
    // The edit replaces the column object instead of changing it in place. The local copy still
    // holds the old body, so the current column has to be fetched by its id.
    const Column now = mq.GetColumn(where.GetId());
    EXPECT_NE(now.GetBody(), where.GetBody());
    EXPECT_EQ(Names(mq, page.Ids(CrosstabList::Rows)), std::vector<std::string>{"Place"});
    EXPECT_FALSE(ColumnInfoVisitor(now).IsSingleValued());
    EXPECT_TRUE(CalcPlaceHolder::UsesColumn(mq.GetColumn(twice.GetId()), now));
    ColumnList references;
    CollectColumnReferences(mq.GetColumn(twice.GetId()).GetExpression(), references);
    ASSERT_FALSE(references.empty());
    // The old and the new placeholder have the same id, so only the body tells which of them the
    // calculation refers to.
    EXPECT_EQ(references.front().GetBody(), now.GetBody());

    // A cell placeholder is replaced in its cell too.
    host.next = PlaceholderColumnEdit{"Amount", "", 2}.MakeColumn(what);
    page.Edit(CrosstabList::Cells, what.GetId());
    const auto& cells = mq.GetCells();
    ASSERT_FALSE(cells.empty());
    // A cell holds a Column of its own besides the meta-query's entry for the same id. Both have
    // to carry the new body, or the cell would go on showing the old placeholder.
    EXPECT_EQ(cells.front()->column.GetBody(), mq.GetColumn(what.GetId()).GetBody());
    EXPECT_EQ(std::string(cells.front()->column.GetName().GetString()), "Amount");
}

// What the dialog shows of a placeholder and what its meta-query locks:
// a filter locks the type and both flags; a calculation the type, and the
// multiple flag of a single placeholder that a calculation joins to a
// multiple one. Blank names are refused; texts are stored trimmed.
TEST_F(TemplatePage, ThePlaceholderEditLocksWhatItsQueryUsesAndTrimsItsTexts) {
    const Column compared = Placeholder("Compared");
    const Column filtered = Placeholder("Filtered");
    const Column single = Placeholder("Single");
    const Column several(CString("Several"), CString("Pick"), 2, TRUE, FALSE, FALSE);
    for (const Column* pColumn : {&compared, &filtered, &single, &several}) mq.AddRowItem(*pColumn, -1);
    // Joins a single placeholder to a multiple one. Single may then not become multiple too, while
    // Several may still be reduced to one column.
    mq.AddCell(Column(Calc("Sum", {ColTok(single), Tok(TokId::Plus), ColTok(several)}), "", FALSE));
    mq.GetFilterSet().SetFilter(FilterKind::Detail, Calc("", {ColTok(filtered), Tok(TokId::GreaterThan), ColTok(compared)}));
    // Nothing refers to this one, neither a calculation nor the filter, so it is the case with no
    // locks.
    const Column lone = Placeholder("Lone");
    mq.AddRowItem(lone, -1);
    const struct {
        const Column* pColumn;
        bool bType, bOptional, bMultiple;
    } cases[] = {
        {&lone, false, false, false},
        {&filtered, true, true, true},
        {&compared, true, true, true},
        {&single, true, false, true},
        {&several, true, false, false},  // a multiple one may still become single
    };
    for (const auto& c : cases) {
        // The meta-query is passed along because the locks depend on how its calculations and
        // filters use the placeholder, which the column alone cannot tell.
        const PlaceholderColumnEdit edit = PlaceholderColumnEdit::FromColumn(*c.pColumn, &mq);
        SCOPED_TRACE(edit.name.GetString());
        EXPECT_EQ(edit.typeLocked, c.bType);
        EXPECT_EQ(edit.optionalLocked, c.bOptional);
        EXPECT_EQ(edit.multipleLocked, c.bMultiple);
    }
    // Several was built with the single-value flag FALSE, and the dialog shows the opposite of
    // that flag as multiple.
    const PlaceholderColumnEdit shown = PlaceholderColumnEdit::FromColumn(several, &mq);
    EXPECT_EQ(std::string(shown.prompt.GetString()), "Pick");
    EXPECT_TRUE(shown.multiple);
    EXPECT_FALSE(shown.optional);
    EXPECT_EQ(shown.type, 2);

    PlaceholderColumnEdit edit;
    // The name is judged after trimming, so spaces alone count as no name.
    edit.name = "   ";
    EXPECT_FALSE(edit.CanAccept());
    edit.name = "  Region  ";
    edit.prompt = " Pick a region ";
    edit.optional = true;
    ASSERT_TRUE(edit.CanAccept());
    // A null column asks for a new placeholder; an existing one, as with Lone below, hands its id
    // on to the result.
    const Column made = edit.MakeColumn(GetNullColumn());
    EXPECT_FALSE(made.IsNull());
    const ColumnInfoVisitor info(made);
    EXPECT_EQ(std::string(info.GetName().GetString()), "Region");
    EXPECT_EQ(std::string(info.GetPromptText().GetString()), "Pick a region");
    EXPECT_FALSE(info.IsDirectColumn());
    EXPECT_TRUE(info.IsSingleValued());
    EXPECT_EQ(edit.MakeColumn(lone).GetId(), lone.GetId());
}

TEST_F(TemplatePage, AMixedTotalsBoxIsClearedAndSwitchesEveryCellOff) {
    const Column where = Placeholder("Where");
    mq.AddRowItem(Placeholder("Outer"), -1);
    mq.AddRowItem(where, -1);
    mq.AddCell(Placeholder("What"));
    mq.AddCell(Placeholder("Other"));
    // One of the two cells has the row total and the other does not, so the common box starts out
    // mixed.
    mq.GetCells().front()->rowTotal = 1;
    CrosstabTemplatePageModel page(mq, host);
    ASSERT_EQ(page.RowTotalsCheck(), 2);
    // As on the ordinary page, an incoming 2 is answered with 0. The total is cleared in the cell
    // that had it, and the layout counts as changed.
    EXPECT_EQ(page.ClickRowTotals(2), 0);
    EXPECT_EQ(page.RowTotalsCheck(), 0);
    for (const auto& pCell : mq.GetCells()) EXPECT_EQ(pCell->rowTotal, 0);
    EXPECT_TRUE(mq.HasLayoutChanged());
}

}  // namespace
