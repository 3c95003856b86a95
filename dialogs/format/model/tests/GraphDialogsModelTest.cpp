// The graph sheet's pages without windows: the graph font dialog's values
// and preview font, the data page's lists, range and swap, and the format
// page's sub-pages, kinds, colours, group labels and preview.
#include "dialogs/format/model/GraphDataModel.h"
#include "dialogs/format/model/GraphFontModel.h"
#include "dialogs/format/model/GraphFormatModel.h"

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "ChartEngine.h"
#include "GdiDC.h"
#include "QueryServices.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "charts/AtGraph.h"
#include "query/mediators/ReportQueryMediator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace fmtdlg;

namespace {

// ---- the graph font dialog

TEST(GraphFontTest, InvalidValuesTakeTheDefaultsAndTheSizeStepsStayInRange) {
    // The stored values come first, then what the dialog must show. A face's entry is its number
    // less one (4 gives 3), and a style's entry is the value divided by 16 (48 gives 3).
    struct Case {
        int nFace, nStyle, nSize;
        int nFaceEntry, nStyleEntry, nSizeAfter;
    };
    // The values are judged one by one: in the last row all three are good and stay. The style -16
    // is a multiple of 16 but below the range, so it becomes 0, as 20 does for not being a
    // multiple.
    const Case cases[] = {
        {7, 20, 12, 1, 0, 0},  // face 2, style 0, size 0
        {4, 48, 3, 3, 3, 3},
        {0, -16, 0, 1, 0, 0},
        {1, 32, 9, 0, 2, 9},
    };
    for (const Case& c : cases) {
        GraphFontState font(c.nFace, c.nStyle, c.nSize);
        EXPECT_EQ(font.FaceEntry(), c.nFaceEntry) << c.nFace;
        EXPECT_EQ(font.StyleEntry(), c.nStyleEntry) << c.nStyle;
        EXPECT_EQ(font.Size(), c.nSizeAfter) << c.nSize;
        // Replacing a bad value by its default does not count as a change, so OK alone will not
        // write the defaults into the item.
        EXPECT_FALSE(font.IsChanged());
    }
    GraphFontState fresh(7, 20, 12);
    // The bad size 12 became 0, and one step up from there gives 1, the lowest size LineDown stops
    // at.
    fresh.LineUp();
    EXPECT_EQ(fresh.Size(), 1);
    GraphFontState largest(2, 0, 9);
    largest.LineUp();
    EXPECT_EQ(largest.Size(), 9);
    EXPECT_TRUE(largest.IsChanged());  // a step that stays still counts
    GraphFontState smallest(2, 0, 1);
    smallest.LineDown();
    EXPECT_EQ(smallest.Size(), 1);
    EXPECT_TRUE(smallest.IsChanged());
}

TEST(GraphFontTest, OkWithoutAChangeKeepsTheItemsFontAndAChangeIsTaken) {
    AtGraphText item;
    item.Set("Revenue", 3, 16, 4, 1);
    GraphFontState untouched(item);
    EXPECT_EQ(untouched.Text(), "Revenue");
    // TakeInto reports whether it wrote to the item; with no choice made it returns false and
    // leaves the item as it was.
    EXPECT_FALSE(untouched.TakeInto(item));
    EXPECT_EQ(item.GetFace(), 3);

    // Entry 0 is face 1 and entry 2 is style 32, while the step down takes the size from 4 to 3.
    // The item must receive the stored values, not the list entries.
    GraphFontState font(item);
    font.ChooseFace(0);
    font.ChooseStyle(2);
    font.LineDown();
    ASSERT_TRUE(font.TakeInto(item));
    EXPECT_EQ(item.GetFace(), 1);
    EXPECT_EQ(item.GetStyle(), 32);
    EXPECT_EQ(item.GetSize(), 3);
}

TEST(GraphFontTest, ThePreviewFontFollowsFaceStyleAndSize) {
    // Style 48 is 16 and 32 together, so the preview is both bold and italic. Both heights tested
    // fit 20 plus twice the size: size 5 gives 30 and size 1 gives 22.
    GraphFontState font(3, 48, 5);
    const LOGFONT plain = font.PreviewFont(false, "ignored");
    EXPECT_STREQ(plain.lfFaceName, "Modern");  // face 3's name in the fresh description
    EXPECT_EQ(plain.lfHeight, 30);
    EXPECT_EQ(plain.lfWeight, 700);
    EXPECT_EQ(plain.lfItalic, 1);
    EXPECT_EQ(plain.lfPitchAndFamily, 0x32);
    // With true the name passed in is used as the face name, while with false it is ignored and
    // the face number decides. The upper four bits of the pitch and family byte match the face in
    // both cases, 3 in 0x32 and 1 in 0x12.
    const LOGFONT multibyte = GraphFontState(1, 0, 1).PreviewFont(true, "Roman");
    EXPECT_STREQ(multibyte.lfFaceName, "Roman");
    EXPECT_EQ(multibyte.lfHeight, 22);
    EXPECT_EQ(multibyte.lfItalic, 0);
    EXPECT_EQ(multibyte.lfPitchAndFamily, 0x12);
}

// ---- the data page

// A new list query: made once the query model's forms are in.
std::unique_ptr<AtPowerQuery> NewQuery() {
    InstallQueryModelForms();
    return std::make_unique<AtPowerQuery>();
}

// A graph over a list query of three number columns and a text column
// (put straight into the query's column list: no prompts are involved).
class GraphDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pGraph->SetDataItems(new AtGraphDataItems);
        // Type 2 is a number column and type 3 a text column. The page lists the number columns
        // only, so its entries 0, 1 and 2 are Sales, Sales Total and Orders, although Region
        // stands second in the query.
        for (const auto& [nType, name] : {std::pair{2, "Sales"}, std::pair{3, "Region"}, std::pair{2, "Sales Total"},
                                          std::pair{2, "Orders"}})
            m_query.GetColumnList().AddTail(new AtQCol(nType, name, name));
        m_mediator.SetQuery(&m_query);
    }
    AtGraphDataItems& Working() { return m_working; }
    // Reduces the columns to their names, so that a list can be compared in one check, order
    // included.
    static std::vector<CString> Names(const std::vector<ReportQColMediator>& columns) {
        std::vector<CString> names;
        for (const ReportQColMediator& column : columns) names.push_back(column.GetName());
        return names;
    }

    std::unique_ptr<AtPowerQuery> m_pQueryStore;
    // The initializer fills m_pQueryStore and then binds to the query. The store must stay
    // declared before this member: declared after it, the store would be initialised later, lose
    // the query and leave this reference without an owner. Being declared first, the query also
    // outlives the mediator and the graph.
    AtPowerQuery& m_query = *(m_pQueryStore = NewQuery());
    ReportQueryMediator m_mediator;
    std::unique_ptr<AtGraph> m_pGraph = std::make_unique<AtGraph>();
    // The data items the page edits. They are separate from the ones the graph received in SetUp,
    // so the tests look here for the page's results.
    AtGraphDataItems m_working;
};

TEST_F(GraphDataTest, NumberColumnsAreAvailableAndAColumnIsChosenOnceWhateverItsName) {
    GraphDataPage page(m_pGraph.get(), Working(), &m_mediator);
    ASSERT_TRUE(page.AreListsEnabled());
    EXPECT_EQ(Names(page.Available()), (std::vector<CString>{"Sales", "Sales Total", "Orders"}));
    // The one text column, Region, goes to the other columns instead of the available list.
    EXPECT_EQ(Working().GetColumns().GetOther().GetCount(), 1);
    EXPECT_TRUE(page.Chosen().empty());

    // "Sales Total" first, then "Sales", whose name begins the other's.
    page.SelectAvailable({1});
    EXPECT_TRUE(page.IsAddEnabled());
    page.Add();
    // A chosen column stays in the available list, so entry 1 is still Sales Total. Adding entries
    // 0 and 1 therefore brings in only Sales, and the chosen order remains the order of adding.
    page.SelectAvailable({0, 1});
    page.Add();
    EXPECT_EQ(Names(page.Chosen()), (std::vector<CString>{"Sales Total", "Sales"}));
    // Adding uses up the selection: both buttons stay off until an entry is selected again.
    EXPECT_FALSE(page.IsAddEnabled());
    EXPECT_FALSE(page.IsRemoveEnabled());

    // Entry 0 of the chosen list is Sales Total, the column added first, not the first column of
    // the query.
    page.SelectChosen({0});
    page.Remove();
    EXPECT_EQ(Names(page.Chosen()), (std::vector<CString>{"Sales"}));
    // Accept writes the chosen columns into the working items and makes their names the series
    // names, one for each column.
    page.Accept();
    EXPECT_EQ(Working().GetColumns().GetChosen().GetCount(), 1);
    ASSERT_EQ(Working().GetLabels().GetSeriesNames().GetSize(), 1);
    EXPECT_EQ(Working().GetLabels().GetSeriesNames()[0], "Sales");
}

TEST_F(GraphDataTest, ChangesOfColumnsRangeOrSwapDropCustomColoursAndExplodedSlices) {
    // Both settings belong to particular series and slices. Every change under test drops them, so
    // they are set afresh before each one; otherwise a later check would pass on the result of the
    // earlier change.
    auto customLook = [this] {
        Working().SetCustomRiserColors(TRUE);
        Working().SetExploded(TRUE);
    };
    auto dropped = [this] { return !Working().HasCustomRiserColors() && !Working().IsExploded(); };
    GraphDataPage page(m_pGraph.get(), Working(), &m_mediator);
    customLook();
    page.SelectAvailable({2});
    page.Add();
    EXPECT_TRUE(dropped());
    customLook();
    // Set directly in the items, because with one column the page offers no swap; choosing the
    // range must still clear it.
    Working().SetSwapped(TRUE);
    page.ChooseRange(0);
    EXPECT_TRUE(dropped());
    EXPECT_TRUE(Working().IsCurrentRow());
    EXPECT_FALSE(Working().IsSwapped());  // the row being formatted never swaps
    EXPECT_FALSE(page.IsSwapEnabled());
    EXPECT_EQ(page.Pictures(), GraphPictureMode::CurrentRow);
    EXPECT_EQ(GraphDataPage::LeftPicture(page.Pictures()), 192u);
    customLook();
    // Entry 1 leaves the current row again, which counts as a change of range and drops the custom
    // look a second time.
    page.ChooseRange(1);
    EXPECT_TRUE(dropped());
    EXPECT_EQ(page.RangeEntry(), 1);
    // One chart column over an ungrouped query: nothing to swap.
    EXPECT_FALSE(page.CanSwap());
    EXPECT_EQ(page.Pictures(), GraphPictureMode::Plain);
    EXPECT_EQ(GraphDataPage::RightPicture(page.Pictures()), 193u);
}

TEST_F(GraphDataTest, OverAGroupedQueryTwoColumnsCanSwapAndRemovingOneClearsTheSwap) {
    // Whether the data is grouped is asked of the graph, which has a query mediator of its own.
    // The page's mediator alone would leave the graph ungrouped.
    m_pGraph->GetOwnQueryMediator().SetQuery(&m_query);
    m_query.GroupColumn(static_cast<AtQCol*>(m_query.GetColumnList().GetHead()), 1, FALSE);
    ASSERT_TRUE(m_pGraph->IsGrouped());
    GraphDataPage page(m_pGraph.get(), Working(), &m_mediator);
    page.SelectAvailable({0});
    page.Add();
    // Grouping is not enough: with a single chart column there is still nothing to swap the groups
    // with.
    EXPECT_FALSE(page.IsSwapEnabled());
    page.SelectAvailable({2});
    page.Add();
    ASSERT_TRUE(page.CanSwap());
    EXPECT_TRUE(page.IsSwapEnabled());
    EXPECT_EQ(page.Pictures(), GraphPictureMode::Swappable);
    Working().SetCustomRiserColors(TRUE);
    // The swap turns series into groups, so colours chosen for the old series no longer fit and
    // are dropped.
    page.ToggleSwap();
    EXPECT_TRUE(Working().IsSwapped());
    EXPECT_TRUE(page.IsSwapChecked());
    EXPECT_FALSE(Working().HasCustomRiserColors());
    EXPECT_EQ(page.Pictures(), GraphPictureMode::Swapped);
    EXPECT_EQ(GraphDataPage::RightPicture(page.Pictures()), 226u);

    // Back to one column, the swap is no longer possible. It must be cleared in the working items
    // as well as in the check box, or the graph would stay swapped with no button to undo it.
    page.SelectChosen({1});
    page.Remove();
    EXPECT_FALSE(page.IsSwapEnabled());
    EXPECT_FALSE(page.IsSwapChecked());
    EXPECT_FALSE(Working().IsSwapped());
    EXPECT_EQ(page.Pictures(), GraphPictureMode::Plain);
    m_pGraph->GetOwnQueryMediator().SetQuery(nullptr);
}

TEST_F(GraphDataTest, WithoutAQueryOrANumberColumnTheListsAreOffAndLeavingWritesNoColumns) {
    // Put in beforehand, so that the empty list after Accept shows that the old columns were
    // cleared and not merely that none were added.
    Working().GetColumns().GetChosen().AddQCol(m_query.GetColumnAt(1));
    // A null mediator is a valid state: the lists are off, and selecting and adding have no
    // effect.
    GraphDataPage none(m_pGraph.get(), Working(), nullptr);
    EXPECT_FALSE(none.AreListsEnabled());
    none.SelectAvailable({0});
    none.Add();
    none.Accept();
    EXPECT_TRUE(Working().GetColumns().GetChosen().IsEmpty());

    std::unique_ptr<AtPowerQuery> pTexts = NewQuery();
    pTexts->GetColumnList().AddTail(new AtQCol(3, "Region", "Region"));
    ReportQueryMediator mediator;
    mediator.SetQuery(pTexts.get());
    GraphDataPage noNumbers(m_pGraph.get(), Working(), &mediator);
    EXPECT_FALSE(noNumbers.AreListsEnabled());
    // The text column is still recorded among the other columns, although the lists are off for
    // want of a number column.
    EXPECT_EQ(Working().GetColumns().GetOther().GetCount(), 1);
}

// ---- the format page

// Group rows of a fake page: one group start every nRowsPerGroup rows.
class FakeGroupRows : public IGraphGroupRows {
public:
    int MaxGroupLevel() override { return nLevel; }
    std::vector<DWORD> Rows() override {
        std::vector<DWORD> rows;
        for (DWORD i = 0; i < nRows; ++i) rows.push_back(i);
        return rows;
    }
    // Rows count from 0, so with two rows a group the starts are 0, 2, 4 and so on, and rows 254
    // and 255 carry the label G127. The level is ignored. nRowsPerGroup must not be 0, since it is
    // the divisor here and in GroupLabel.
    bool IsGroupStart(int, DWORD dwRow) override { return dwRow % nRowsPerGroup == 0; }
    CString GroupLabel(int, DWORD dwRow) override {
        CString label;
        label.Format("G%lu", static_cast<unsigned long>(dwRow / nRowsPerGroup));
        return label;
    }
    int nLevel = 0;
    DWORD nRows = 0;
    DWORD nRowsPerGroup = 1;
};

class GraphFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pGraph->SetDataItems(new AtGraphDataItems);
        // Differs from the kind 4 that Init falls back to, so the change can be seen.
        m_working.SetChartKind(3);
    }
    AtGraphDataItems& Working() { return m_working; }
    GraphFormatPage& Page() { return *m_pPage; }
    // Kept out of SetUp so that a test can first prepare the working items and group rows that
    // Init reads. Page() has nothing to return before this has run.
    void Open() {
        m_pPage = std::make_unique<GraphFormatPage>(*m_pGraph, m_working, m_rows);
        m_pPage->Init();
    }

    std::unique_ptr<AtGraph> m_pGraph = std::make_unique<AtGraph>();
    AtGraphDataItems m_working;
    FakeGroupRows m_rows;
    // Declared last and so destroyed first, while the graph, items and rows it was built on still
    // exist.
    std::unique_ptr<GraphFormatPage> m_pPage;
};

TEST_F(GraphFormatTest, AGraphWithoutChartDataBecomesKindFourAndAKindChoiceClearsTheStyleFlags) {
    Working().GetStyle().SetFlag(2, 1);
    Open();
    EXPECT_EQ(Working().GetChartKind(), 4);
    EXPECT_EQ(Working().GetStyle().GetFlag(2), 0);
    // Sub-page 6 is the page of chart kinds, as the checked page button below confirms.
    EXPECT_EQ(Page().SubPage(), 6);
    EXPECT_TRUE(Page().Control(IDC_GRAPH_PAGE_KIND).bChecked);
    EXPECT_TRUE(Page().Control(IDC_GRAPH_KIND_FIRST + 3).bChecked);
    EXPECT_TRUE(Page().IsPreviewArmed());

    // The current kind again changes nothing; a style flag survives it.
    Page().ClickStyle(IDC_GRAPH_STYLE_FIRST + 1);
    // The style buttons count from 0 and the flags from 1, so the second button sets flag 2.
    EXPECT_EQ(Working().GetStyle().GetFlag(2), 1);
    Page().ClickKind(IDC_GRAPH_KIND_FIRST + 3);
    EXPECT_EQ(Working().GetStyle().GetFlag(2), 1);
    // A pie: flags cleared, only flag 4 offered, the axis pages off.
    Page().ClickKind(IDC_GRAPH_KIND_FIRST + 0);
    EXPECT_EQ(Working().GetChartKind(), 1);
    EXPECT_EQ(Working().GetStyle().GetFlag(2), 0);
    EXPECT_FALSE(Page().Control(IDC_GRAPH_STYLE_FIRST).bEnabled);
    EXPECT_TRUE(Page().Control(IDC_GRAPH_STYLE_FIRST + 3).bEnabled);
    EXPECT_FALSE(Page().Control(IDC_GRAPH_PAGE_Y_AXIS).bEnabled);
    EXPECT_TRUE(Page().Control(IDC_GRAPH_EXPLODE).bShown);
    // The stock chart has no legend page.
    Page().ClickKind(IDC_GRAPH_KIND_FIRST + 11);
    EXPECT_FALSE(Page().Control(IDC_GRAPH_PAGE_LEGEND).bEnabled);
    EXPECT_FALSE(Page().Control(IDC_GRAPH_EXPLODE).bShown);
}

TEST_F(GraphFormatTest, BackgroundAndSeriesColoursReadBackAsTheEntriesChosen) {
    Working().SetBackgroundColorIndex(0);
    Open();
    EXPECT_EQ(Page().Control(IDC_GRAPH_BACKGROUND).nSelection, -1);  // palette index 0 is not offered
    // The list runs against the palette: entries 0, 7 and 14 stand for indexes 15, 8 and 1. That
    // leaves no entry for index 0.
    for (int nEntry : {0, 7, 14}) {
        Page().SelectBackground(nEntry);
        EXPECT_EQ(Working().GetBackgroundColorIndex(), 15 - nEntry);
    }
    // The names are added after Init, so the page learns of them when the legend page opens and
    // gives each series a colour index.
    Working().GetLabels().GetSeriesNames().Add("Revenue");
    Working().GetLabels().GetSeriesNames().Add("Orders");
    Page().ClickPageButton(IDC_GRAPH_PAGE_LEGEND);
    ASSERT_EQ(Working().GetRiserColorIndexes().GetSize(), 2);
    Page().ClickCustomColors();
    EXPECT_TRUE(Page().Control(IDC_GRAPH_SERIES_COLOR).bEnabled);
    Page().SelectSeries(1);
    // Series colours do not follow the background's rule of 15 less the entry: entry 11 is stored
    // as index 6, not 4.
    Page().SelectSeriesColor(11);
    EXPECT_EQ(Page().Control(IDC_GRAPH_SERIES_COLOR).colours[11], 0x008080u);
    EXPECT_EQ(Working().GetRiserColorIndexes()[1], 6);
    // Going to the other series and back makes the page look up the entry from the stored index 6,
    // which tests the mapping in the other direction.
    Page().SelectSeries(0);
    Page().SelectSeries(1);
    EXPECT_EQ(Page().Control(IDC_GRAPH_SERIES_COLOR).nSelection, 11);

    // Custom colours off, away and back: the defaults 9, 10, ...
    Page().ClickCustomColors();
    Page().ClickPageButton(IDC_GRAPH_PAGE_KIND);
    Page().ClickPageButton(IDC_GRAPH_PAGE_LEGEND);
    // The 6 chosen for series 1 is gone: without custom colours each series gets 9 plus its
    // position.
    EXPECT_EQ(Working().GetRiserColorIndexes()[0], 9);
    EXPECT_EQ(Working().GetRiserColorIndexes()[1], 10);
}

TEST_F(GraphFormatTest, APieOverManyGroupsListsAtMostTheLabelsOneChartTakes) {
    m_rows.nLevel = 1;
    m_rows.nRows = 600;
    m_rows.nRowsPerGroup = 2;  // 300 groups
    Working().GetColumns().GetChosen().AddColumn(ReportQColMediator());
    Working().GetColumns().GetChosen().AddColumn(ReportQColMediator());
    Open();  // no chart data: kind 4, whose slice list shows the groups
    EXPECT_TRUE(Page().ShowsGroupLabelsInSlices());
    EXPECT_FALSE(Page().ShowsGroupLabelsInSeries());
    // The 300 groups are cut to 128 labels, numbered 0 to 127, so the last one listed is G127.
    EXPECT_EQ(Page().Control(IDC_GRAPH_SLICE).entries.size(), 128u);
    EXPECT_EQ(Page().Control(IDC_GRAPH_SLICE).entries[127], "G127");
    Page().ClickKind(IDC_GRAPH_KIND_FIRST);  // a pie: its series list shows the groups too
    EXPECT_TRUE(Page().ShowsGroupLabelsInSeries());
    Page().ClickPageButton(IDC_GRAPH_PAGE_LEGEND);
    EXPECT_EQ(Page().Control(IDC_GRAPH_SERIES).entries.size(), 128u);

    // Exploding a slice marks that slice alone.
    Page().ClickPageButton(IDC_GRAPH_PAGE_KIND);
    Page().ClickExplode();
    // With exploding on, selecting a slice is what marks it, so index 5 is set and its neighbour
    // stays 0.
    Page().SelectSlice(5);
    EXPECT_EQ(Working().GetExplodedSlices()[5], 1);
    EXPECT_EQ(Working().GetExplodedSlices()[4], 0);
    // The second click turns exploding off, clears the mark and disables the slice list.
    Page().ClickExplode();
    EXPECT_EQ(Working().GetExplodedSlices()[5], 0);
    EXPECT_FALSE(Page().Control(IDC_GRAPH_SLICE).bEnabled);
}

TEST_F(GraphFormatTest, TitlesScaleAndFontsEditTheWorkingItems) {
    Open();
    Page().ClickPageButton(IDC_GRAPH_PAGE_TITLE);
    // The expected caption is built from the string resource, so the check holds in any language;
    // the page itself adds the colon.
    EXPECT_EQ(Page().Control(IDC_GRAPH_TEXT_CAPTION).text, CString(ZelGetString(IDS_GRAPH_CAPTION_TITLE)) + ":");
    EXPECT_TRUE(Page().Control(IDC_GRAPH_TEXT_EDIT).bShown);
    EXPECT_FALSE(Page().Control(IDC_GRAPH_KIND_FIRST).bShown);
    Page().EditText("Revenue by region");
    EXPECT_EQ(Working().GetText(GRAPH_TEXT_TITLE).GetText(), "Revenue by region");
    EXPECT_EQ(Page().FontItemOf(IDC_GRAPH_TEXT_FONT), GRAPH_TEXT_TITLE);
    Page().ClickPageButton(IDC_GRAPH_PAGE_Y_TITLE);
    EXPECT_EQ(Page().FontItemOf(IDC_GRAPH_TEXT_FONT), GRAPH_TEXT_X_TITLE);  // both axis titles draw in item 1's font
    GraphFontState font(Working().GetText(GRAPH_TEXT_X_TITLE));
    font.ChooseStyle(1);
    // The font goes to the item the button stands for, which on the Y title page is the X title's.
    // Writing it to the Y title's own item would have no effect on the drawing.
    Page().TakeFont(IDC_GRAPH_TEXT_FONT, font);
    EXPECT_EQ(Working().GetText(GRAPH_TEXT_X_TITLE).GetStyle(), 16);

    Page().ClickPageButton(IDC_GRAPH_PAGE_Y_AXIS);
    EXPECT_FALSE(Page().Control(IDC_GRAPH_LOWER).bEnabled);
    Page().ClickManualScale();
    EXPECT_TRUE(Page().Control(IDC_GRAPH_LOWER).bEnabled);
    EXPECT_EQ(Page().Control(IDC_GRAPH_DIVISIONS).text, "5");
    // The count is taken before the edits: typing in the scale boxes must not redraw the preview,
    // and leaving them redraws it once for both.
    const int nBefore = Page().PreviewInvalidations();
    Page().EditScale(IDC_GRAPH_UPPER, "2500.5");
    Page().EditScale(IDC_GRAPH_DIVISIONS, "abc");  // no number: the fewest divisions the chart takes
    EXPECT_EQ(Page().PreviewInvalidations(), nBefore);
    Page().ScaleEditLeft();
    EXPECT_EQ(Page().PreviewInvalidations(), nBefore + 1);
    EXPECT_DOUBLE_EQ(Working().GetValueAxis().GetUpperBound(), 2500.5);
    EXPECT_EQ(Working().GetValueAxis().GetDivisions(), AtGraphAxis::kFewestDivisions);
    // Flag 1 goes with the axis font button: once the click has set it, the font can no longer be
    // chosen.
    Page().ClickValueLabels();
    EXPECT_EQ(Working().GetValueAxis().GetFlag(1), 1);
    EXPECT_FALSE(Page().Control(IDC_GRAPH_YAXIS_FONT).bEnabled);

    // Accept also hides the controls of the open sub-page, besides reporting that the page may be
    // left.
    EXPECT_TRUE(Page().Accept());
    EXPECT_FALSE(Page().Control(IDC_GRAPH_LOWER).bShown);
}

TEST_F(GraphFormatTest, TheStockButtonFollowsTheCountOfWhatTheSwapMakesTheSeries) {
    std::unique_ptr<AtPowerQuery> pQuery = NewQuery();
    for (const auto& [nType, name] : {std::pair{3, "Region"}, std::pair{2, "Revenue"}, std::pair{2, "Orders"}})
        pQuery->GetColumnList().AddTail(new AtQCol(nType, name, name));
    // The head is Region, so the groups come from the text column and both number columns remain
    // for charting.
    pQuery->GroupColumn(static_cast<AtQCol*>(pQuery->GetColumnList().GetHead()), 1, FALSE);
    m_pGraph->GetOwnQueryMediator().SetQuery(pQuery.get());
    // The columns go into the graph's own items, not the working ones, because CanSwapSeries is
    // asked of the graph. GetNext moves pos on, so the loop needs no step of its own.
    for (POSITION pos = pQuery->GetColumnList().GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(pQuery->GetColumnList().GetNext(pos));
        if (pColumn->GetDataType() == 2) m_pGraph->GetDataItems()->GetColumns().GetChosen().AddQCol(pColumn);
    }
    ASSERT_TRUE(m_pGraph->CanSwapSeries());
    // Three labels against two series names: the counts differ on purpose, so the state of the
    // stock button shows which of them was counted. Three are enough for it and two are not.
    for (const char* label : {"East", "West", "North"}) Working().GetLabels().GetGroupLabels().Add(label);
    for (const char* name : {"Revenue", "Orders"}) Working().GetLabels().GetSeriesNames().Add(name);
    const int nStock = IDC_GRAPH_KIND_FIRST + GraphKindIndex(11);
    // Set before Open, so that Init already works out the buttons from the swapped series.
    Working().SetSwapped(TRUE);
    Open();
    EXPECT_TRUE(Page().Control(nStock).bEnabled);   // three group labels become the series
    EXPECT_TRUE(Page().Control(IDC_GRAPH_KIND_FIRST + GraphKindIndex(5)).bEnabled);
    Working().SetSwapped(FALSE);
    // The items were changed without the page knowing, so the kind page is left and opened again
    // to work out its buttons anew.
    Page().ClickPageButton(IDC_GRAPH_PAGE_LEGEND);
    Page().ClickPageButton(IDC_GRAPH_PAGE_KIND);
    EXPECT_FALSE(Page().Control(nStock).bEnabled);  // two series names
    // pQuery belongs to this test and is destroyed before the fixture's graph. The graph must let
    // go of the query, and then of the columns taken from it, while they still exist.
    m_pGraph->GetOwnQueryMediator().SetQuery(nullptr);
    m_pGraph->GetDataItems()->GetColumns().Clear();
}

TEST_F(GraphFormatTest, TheFirstPaintAfterASubPageChangeDrawsNoPreviewAndEveryKindDraws) {
    // The chart library must be started before anything is drawn, and FiniTDGLIB closes it at the
    // end. Zero means success; on failure the test stops here.
    ASSERT_EQ(InitTDGLIB(), 0);
    Open();
    Page().ClickPageButton(IDC_GRAPH_PAGE_LEGEND);
    // Asking uses up the skip: the first call after the change answers false and the next one
    // true, so the same call gives two results.
    EXPECT_FALSE(Page().TakesPreviewPaint());
    EXPECT_TRUE(Page().TakesPreviewPaint());
    std::unique_ptr<CDC> dc = CDC::CreateImage(240, 180);
    for (int i = 0; i < kGraphKindButtons; ++i) {
        Page().ClickKind(IDC_GRAPH_KIND_FIRST + i);
        // The flag is set after ClickKind, since choosing a new kind clears the style flags. Flag
        // 4 and exploding are set for every kind, so kinds that do not offer them must draw too.
        Working().GetStyle().SetFlag(4, 1);
        Working().SetExploded(TRUE);
        EXPECT_TRUE(Page().PaintPreview(dc.get(), CRect(10, 10, 250, 190))) << GraphKindAt(i);
    }
    FiniTDGLIB();
}

}  // namespace
