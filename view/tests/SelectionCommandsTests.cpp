// The selection commands over a headless view of a report whose body holds
// a number column, a text column and a box: which columns a database
// function wraps and when it is offered, the definition dialog of Ctrl with
// one column (its undo step only after OK), the summaries and their update
// rules inside and outside a list, the summary dialog of Ctrl, and the
// switch of the data source; and the drill spots selected while the drill
// button is held, and the drill-through menu's items.
#include "view/commands/SelectionCommands.h"

#include "view/commands/DataDefinitionCommand.h"

#include "view/commands/DrillSpots.h"
#include "view/commands/DrillThroughMenu.h"

#include "view/ReportView.h"
#include "view/ViewCommandTarget.h"
#include "view/tests/CommandTestSupport.h"

#include "AtExpr.h"
#include "AtExprAggregateTokens.h"
#include "AtExprUserFunctionToken.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "CFunctionDefinitionHolder.h"
#include "ExprTypes.h"
#include "ZelTextIds.h"
#include "ZelStrings.h"
#include "catalog/model/AtDbCol.h"
#include "layout/model/AtDetail.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/PageTestReport.h"
#include "prompts/drill/DrillDownPath.h"
#include "prompts/drill/ReportColumn.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The dialogs and messages of the commands, answered by the test.
class FakeCommandHost : public ISelectionCommandHost {
public:
    // These two entries are the whole function table of the tests. Their names must equal the
    // texts behind IDS_FUNCTION_NAME_ABS and IDS_FUNCTION_NAME_UPPER, or the lookup finds nothing
    // and the commands stay disabled.
    FakeCommandHost() {
        // abs takes numbers only; anything takes any type (bit 0).
        CUIntArray numbers;
        // Argument types are given as ExprMask bits, while a column's own type is an ExprType
        // value; the two are not interchangeable.
        numbers.Add(ExprMask::Number);
        abs.SetName("abs");
        abs.SetArgumentCount(1);
        abs.SetArgumentTypes(numbers);
        CUIntArray any;
        any.Add(1);
        anything.SetName("upper");
        anything.SetArgumentCount(1);
        anything.SetArgumentTypes(any);
    }
    // The result points into the host itself, so it stays valid as long as the host does and the
    // caller must not delete it. Null means the function is unknown, which is how the Trim case
    // ends up disabled.
    CFunctionDefinitionHolder* LookupDatabaseFunction(const CString& name) override {
        if (name == abs.GetName()) return &abs;
        if (name == anything.GetName()) return &anything;
        return nullptr;
    }
    // The run is counted before the answer is given, so a cancelled dialog counts too. Accepting
    // renames the expression to "Changed", the mark by which the tests recognise an edit that went
    // through.
    BOOL EditColumnDefinition(AtQCol& column, ReportQueryMediator&) override {
        ++definitionDialogs;
        if (!acceptDefinition) return FALSE;
        column.GetExpression()->SetName("Changed");
        return TRUE;
    }
    // release() hands the token to the caller and empties the member, so one prepared choice
    // answers one call. With nothing prepared the answer is null, which stands for Cancel.
    AtExprToken* ChooseSummary(const std::vector<AtQRef*>& columns) override {
        summaryColumns = columns.size();
        return chosenSummary.release();
    }
    // The new name is written straight into the column, so the command can judge it only after the
    // dialog has closed. Each run uses up the front name; an empty list cancels and leaves the
    // column alone.
    BOOL EditPlaceholder(AtQCol& column, AtQuery&) override {
        ++placeholderDialogs;
        if (placeholderNames.empty()) return FALSE;
        column.SetDatabaseName(placeholderNames.front());
        placeholderNames.erase(placeholderNames.begin());
        return TRUE;
    }
    // Stop messages and information share one list, so their order is kept; only ShowInformation
    // also adds an insert.
    void ShowStopMessage(UINT nTextId) override { messages.push_back(nTextId); }
    void ShowInformation(UINT nTextId, const CString& insert) override {
        messages.push_back(nTextId);
        inserts.push_back(insert);
    }
    BOOL IsDetachedFromCatalog() override { return FALSE; }
    // Only the kind is kept; the flag passed with it is dropped.
    void SetQueryStateIcon(int nKind, BOOL) override { icons.push_back(nKind); }

    CFunctionDefinitionHolder abs;
    CFunctionDefinitionHolder anything;
    // False at the start, so a definition dialog counts as cancelled until a test sets this.
    bool acceptDefinition = false;
    int definitionDialogs = 0;
    // How many columns the last summary dialog was offered, not how often it ran.
    size_t summaryColumns = 0;
    std::unique_ptr<AtExprToken> chosenSummary;
    std::vector<UINT> messages;
    std::vector<CString> inserts;
    std::vector<int> icons;
    // The names the placeholder dialog is given, one per run; none left:
    // the dialog is cancelled.
    std::vector<const char*> placeholderNames;
    int placeholderDialogs = 0;
};

// Builds a query column over a database column, with the same name as its expression text. The
// type is set after Parse so that the test's choice is the last one made. The returned pointer is
// only for reference; the helpers here do not delete it once the query has the column.
AtQCol* AddColumn(AtQuery& query, const char* lpszName, int nType) {
    auto* pExpr = new AtExpr(new AtDbCol(lpszName, 4), nullptr, lpszName, 0);
    pExpr->Parse();
    pExpr->SetDataType(nType);
    auto* pColumn = new AtQCol(pExpr);
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    return pColumn;
}

// Looks at the first token alone: a wrapped column's expression begins with the function, a plain
// one with something else. The check for an empty list must come first, because front() on an
// empty container is undefined.
bool IsWrapped(const AtQCol* pColumn) {
    const auto& tokens = pColumn->GetExpression()->GetTokens();
    return !tokens.empty() && dynamic_cast<AtExprUserFunctionToken*>(tokens.front()) != nullptr;
}

// Each test gets a fresh report, view, selection and undo list. The members are destroyed in
// reverse order of declaration, so whatever refers to another member has to be declared after it.
class SelectionCommandsTest : public ::testing::Test {
protected:
    // The frames stand side by side on a page without margins: Amount covers 50 to 250, Name 300
    // to 500 and the box 600 to 700, so none overlaps another. The report and its contents are
    // complete before the view is built over them.
    SelectionCommandsTest() {
        InstallInstanceServices();
        m_pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
        m_pReport->SetMargins(RECT{0, 0, 0, 0});
        m_pReport->SetPageSize(SIZE{1000, 800});
        // One row of data, so instance 0 of a text frame is a valid choice in the drill menu test.
        AtPowerQuery* pQuery = insttest::QueryWithRows(1);
        m_pReport->BindQuery(pQuery);
        m_pAmount = AddColumn(*pQuery, "Amount", ExprType::Number);
        m_pName = AddColumn(*pQuery, "Name", ExprType::String);
        m_pAmountText = new AtTextFr(SIZE{200, 50}, ReportQColMediator(m_pAmount), FALSE);
        m_pNameText = new AtTextFr(SIZE{200, 50}, ReportQColMediator(m_pName), FALSE);
        // The box shows no column; it serves as the object without data in the selections below.
        m_pBox = insttest::BorderedBox(100, 50, RGB(0, 0, 0));
        m_pReport->GetBodyFrame()->AddChild(m_pAmountText, SIZE{50, 50});
        m_pReport->GetBodyFrame()->AddChild(m_pNameText, SIZE{300, 50});
        m_pReport->GetBodyFrame()->AddChild(m_pBox, SIZE{600, 50});
        m_defaults.hasDefaultPrinter = true;
        // The view is built over the fixture's own members, which therefore have to outlive it.
        m_pView = std::make_unique<ReportView>(*m_pReport, m_document, m_viewHost, m_printers, m_defaults, CSize(16, 16));
        m_pUndoDocument = std::make_unique<viewtest::ReportUndoDocument>(*m_pReport);
        m_pUndo = std::make_unique<Undo>();
        m_pUndo->SetDocument(m_pUndoDocument.get());
    }

    // A new target is made for each call, but over the same view, selection, undo list and
    // document, so the effects of one command are visible to the next. bCtrl plays the part of the
    // held Ctrl key.
    ViewCommandTarget Target(bool bCtrl = false) {
        return ViewCommandTarget(*m_pView, m_selection, *m_pUndo, m_document, bCtrl);
    }
    // Replaces the selection rather than adding to it. Whole objects are selected, not single
    // rows, which matters to the drill-through menu; an empty list leaves nothing selected.
    void Select(std::initializer_list<AtRepObj*> objects) {
        m_selection.Clear();
        for (AtRepObj* pObject : objects) m_selection.SelectAllOf(pObject);
    }
    // Zero stands for an empty undo list, so the text is asked for only when there is a step.
    UINT LastUndoText() const { return m_pUndo->UndoCount() > 0 ? m_pUndo->GetUndoTextId() : 0; }
    // Counted afresh through the mediator on each call, so tests can compare the number before and
    // after a command.
    int QueryColumnCount() const {
        QMedList columns;
        m_pReport->FindQueryMediator()->GetColumns(columns);
        return static_cast<int>(columns.GetCount());
    }

    // Declared first and so destroyed last, after the view and the report.
    insttest::PlainLayoutServices m_services;
    viewtest::RecordingDocument m_document;
    viewtest::QuietViewHost m_viewHost;
    FakeCommandHost m_host;
    ViewPrinterCache m_printers{ReferencePrinterFactory()};
    ViewPrinterDefaults m_defaults;
    // The raw pointers below lead into this report's query and body and are valid only while it
    // lives.
    std::unique_ptr<AtRepFr> m_pReport;
    AtQCol* m_pAmount = nullptr;
    AtQCol* m_pName = nullptr;
    AtTextFr* m_pAmountText = nullptr;
    AtTextFr* m_pNameText = nullptr;
    AtRepObj* m_pBox = nullptr;
    // Stands after the report, document, host and printers it was built with, so it goes before
    // them.
    std::unique_ptr<ReportView> m_pView;
    InstanceSelection m_selection;
    std::unique_ptr<viewtest::ReportUndoDocument> m_pUndoDocument;
    // Declared after the undo document it was given, so it is destroyed first.
    std::unique_ptr<Undo> m_pUndo;
};

// Offering and applying follow different rules. One fitting column is enough to offer the
// function, provided each selected object shows data; applying it then passes over the columns
// that do not fit.
TEST_F(SelectionCommandsTest, AFunctionIsOfferedWhenOneColumnFitsAndWrapsOnlyTheColumnsThatFit) {
    struct Case {
        std::vector<AtRepObj*> selected;
        UINT nFunction;
        bool bEnabled;
    };
    // In the first case Amount is a number and fits abs while Name does not, and the command is
    // still offered. An empty selection offers nothing.
    const Case cases[] = {
        {{m_pAmountText, m_pNameText}, IDS_FUNCTION_NAME_ABS, true},
        {{m_pNameText}, IDS_FUNCTION_NAME_ABS, false},
        // Bit 0 of the first argument's mask takes any column.
        {{m_pNameText}, IDS_FUNCTION_NAME_UPPER, true},
        // An object without data among the selection.
        {{m_pAmountText, m_pBox}, IDS_FUNCTION_NAME_ABS, false},
        // A function the table does not know.
        {{m_pAmountText}, IDS_FUNCTION_NAME_TRIM, false},
        {{}, IDS_FUNCTION_NAME_ABS, false},
    };
    for (const Case& c : cases) {
        m_selection.Clear();
        for (AtRepObj* pObject : c.selected) m_selection.SelectAllOf(pObject);
        // The cases have no names, so a failure prints the size of the selection and the
        // function's text.
        EXPECT_EQ(CanApplyFunctionToSelection(Target(), m_host, c.nFunction), c.bEnabled)
            << c.selected.size() << " " << ZelGetString(c.nFunction);
    }

    // The mixed pair of the first case again, now run: the text column has to come through
    // untouched.
    Select({m_pAmountText, m_pNameText});
    ApplyFunctionToSelected(Target(), m_host, IDS_FUNCTION_NAME_ABS, IDS_UNDO_FUNCTION_ABS);
    EXPECT_TRUE(IsWrapped(m_pAmount));
    EXPECT_FALSE(IsWrapped(m_pName));
    // One step and one rebuild cover the whole selection, however many columns it holds.
    EXPECT_EQ(m_pUndo->UndoCount(), 1);
    EXPECT_EQ(LastUndoText(), static_cast<UINT>(IDS_UNDO_FUNCTION_ABS));
    EXPECT_EQ(m_document.hints, std::vector<int>{kHintRebuild});
}

// With Ctrl the command no longer wraps anything; it opens the definition dialog, which takes
// exactly one column. The three runs share one undo list and one list of hints, so the final
// counts also vouch for the first two runs.
TEST_F(SelectionCommandsTest, CtrlEditsTheOneColumnsDefinitionAndRecordsAStepOnlyOnOk) {
    // Ctrl with two columns: the stop message, nothing changes.
    Select({m_pAmountText, m_pNameText});
    ApplyFunctionToSelected(Target(true), m_host, IDS_FUNCTION_NAME_ABS, IDS_UNDO_FUNCTION_ABS);
    EXPECT_EQ(m_host.messages, std::vector<UINT>{IDS_SELECT_ONE_DATA_COLUMN});
    EXPECT_EQ(m_host.definitionDialogs, 0);

    // Cancelled: no step and no change.
    Select({m_pAmountText});
    ApplyFunctionToSelected(Target(true), m_host, IDS_FUNCTION_NAME_ABS, IDS_UNDO_FUNCTION_ABS);
    EXPECT_EQ(m_host.definitionDialogs, 1);
    EXPECT_EQ(m_pUndo->UndoCount(), 0);
    EXPECT_TRUE(m_document.hints.empty());
    EXPECT_FALSE(IsWrapped(m_pAmount));

    // OK: one step, the new expression, the selection cleared.
    m_host.acceptDefinition = true;
    // The selection is not set again: the cancelled run must have left Amount selected for this
    // one to work.
    ApplyFunctionToSelected(Target(true), m_host, IDS_FUNCTION_NAME_ABS, IDS_UNDO_FUNCTION_ABS);
    EXPECT_EQ(m_pUndo->UndoCount(), 1);
    // The step carries the text of the data definition, not the abs text that was passed in,
    // because no function was applied.
    EXPECT_EQ(LastUndoText(), static_cast<UINT>(IDS_UNDO_DATA_DEFINITION));
    EXPECT_EQ(CString(m_pAmount->GetExpression()->GetName()), CString("Changed"));
    EXPECT_TRUE(m_selection.IsEmpty());
    // Comparing the whole list shows that the accepted run alone asked for a rebuild.
    EXPECT_EQ(m_document.hints, std::vector<int>{kHintRebuild});
}

// Both limits are covered: two objects are too many, and a single object without a column, or no
// object at all, is too few.
TEST_F(SelectionCommandsTest, DataDefinitionIsOfferedForOneObjectShowingOneColumn) {
    const struct {
        std::vector<AtRepObj*> selected;
        bool bEnabled;
    } cases[] = {{{m_pAmountText}, true}, {{m_pAmountText, m_pNameText}, false}, {{m_pBox}, false}, {{}, false}};
    for (const auto& c : cases) {
        m_selection.Clear();
        for (AtRepObj* pObject : c.selected) m_selection.SelectAllOf(pObject);
        EXPECT_EQ(GetSelectionCommandState(Target(), m_host, kCommandDataDefinition).bEnabled, c.bEnabled)
            << c.selected.size();
    }
    // OK on a calculated column: one step that keeps the redo list.
    Select({m_pAmountText});
    m_host.acceptDefinition = true;
    // The command by itself opens the same dialog that Ctrl opens for a function, so it leaves the
    // same mark and the same undo text.
    RunSelectionCommand(Target(), m_host, kCommandDataDefinition);
    EXPECT_EQ(m_host.definitionDialogs, 1);
    EXPECT_EQ(m_pUndo->UndoCount(), 1);
    EXPECT_EQ(LastUndoText(), static_cast<UINT>(IDS_UNDO_DATA_DEFINITION));
    EXPECT_EQ(CString(m_pAmount->GetExpression()->GetName()), CString("Changed"));
    EXPECT_EQ(m_document.hints, std::vector<int>{kHintRebuild});
}

TEST_F(SelectionCommandsTest, APlaceholderRenamedToAnotherColumnsNameIsAskedAgainUntilTheNameIsFree) {
    // Built from a type and names instead of an expression, which makes it a described column;
    // such a column is edited in the placeholder dialog, not the definition dialog.
    auto* pPlaceholder = new AtQCol(ExprType::String, "Customer", "Customer");
    m_pReport->FindQueryMediator()->GetQuery()->AddColumn(pPlaceholder, -1, FALSE, FALSE);
    auto* pText = new AtTextFr(SIZE{200, 50}, ReportQColMediator(pPlaceholder), FALSE);
    m_pReport->GetBodyFrame()->AddChild(pText, SIZE{50, 200});
    // The rest depends on this: for any other column the command would not reach the placeholder
    // dialog.
    ASSERT_TRUE(pPlaceholder->IsDescribedColumn());
    Select({pText});

    // Cancelled: the column stays, no step.
    RunSelectionCommand(Target(), m_host, kCommandDataDefinition);
    EXPECT_EQ(m_host.placeholderDialogs, 1);
    EXPECT_EQ(m_host.definitionDialogs, 0);
    EXPECT_EQ(m_pUndo->UndoCount(), 0);

    // "amount" names the Amount column in another case: refused, asked
    // again; "Client" is free.
    m_host.placeholderNames = {"amount", "Client"};
    RunSelectionCommand(Target(), m_host, kCommandDataDefinition);
    // Three in all: the cancelled run, the refused "amount" and the accepted "Client".
    EXPECT_EQ(m_host.placeholderDialogs, 3);
    EXPECT_EQ(m_host.messages, std::vector<UINT>{IDS_DATADEF_NAME_TAKEN});
    ASSERT_EQ(m_host.inserts.size(), 1u);
    // The message names the column as it was before the dialog, "Customer", although the fake has
    // already written "amount" into it. The old name therefore has to be kept from before the
    // dialog runs.
    EXPECT_EQ(m_host.inserts.front(), "Customer");
    EXPECT_EQ(pPlaceholder->GetDatabaseName(), "Client");
    // The refused attempt adds no step of its own; the command records one step for the name
    // finally taken.
    EXPECT_EQ(m_pUndo->UndoCount(), 1);
    EXPECT_EQ(LastUndoText(), static_cast<UINT>(IDS_UNDO_DATA_DEFINITION));
}

// Whether a summary is offered depends on where the text stands as well as on its type. Amount is
// a number, yet outside a list it gets the percentage and no Sum; Name, being text, does not get
// the percentage either.
TEST_F(SelectionCommandsTest, SummariesOutsideAListAreOnlyPercentagesRanksAndPercentilesBesideTheColumn) {
    Select({m_pAmountText});
    // A text frame in no list is not a detail cell: the plain aggregates
    // are not offered; the percentage follows the column's type alone.
    EXPECT_TRUE(SelectionHasNonDetailText(Target()));
    EXPECT_FALSE(IsSummaryCommandEnabled(Target(), kCommandSummarySum));
    EXPECT_TRUE(IsSummaryCommandEnabled(Target(), kCommandSummaryPercentage));
    Select({m_pNameText});
    EXPECT_FALSE(IsSummaryCommandEnabled(Target(), kCommandSummaryPercentage));
    Select({m_pBox});
    EXPECT_FALSE(IsSummaryCommandEnabled(Target(), kCommandSummaryPercentage));

    Select({m_pAmountText});
    // Both counts are taken before the command, since a summary adds a query column and also a
    // frame to show it.
    const int nColumns = QueryColumnCount();
    const int nChildren = m_pReport->GetBodyFrame()->GetChildCount();
    RunSummaryCommand(Target(), m_host, kCommandSummaryPercentage);
    EXPECT_EQ(QueryColumnCount(), nColumns + 1);
    EXPECT_EQ(m_pReport->GetBodyFrame()->GetChildCount(), nChildren + 1);
    EXPECT_EQ(LastUndoText(), static_cast<UINT>(IDS_UNDO_ADD_SUMMARY));

    // The wizard's Sum records no step.
    const int nSteps = m_pUndo->UndoCount();
    AtExprAggrSum sum;
    // FALSE as the last argument leaves out the undo step, so the count must stay where the
    // percentage left it.
    ApplyAggregateToSelected(Target(), sum, FALSE);
    EXPECT_EQ(m_pUndo->UndoCount(), nSteps);
}

// The cell shows the same Amount column as the text in the body. Sum is offered here and not
// there, so it is the place in the list that decides, not the column.
TEST_F(SelectionCommandsTest, ASumOfAListColumnGoesIntoTheListsFooter) {
    auto* pList = new AtListFr(SIZE{800, 400});
    m_pReport->GetBodyFrame()->AddChild(pList, SIZE{0, 200});
    auto* pCell = new AtTextFr(SIZE{200, 50}, ReportQColMediator(m_pAmount), FALSE);
    pList->AddColumn(pCell, nullptr);
    Select({pCell});
    EXPECT_FALSE(SelectionHasNonDetailText(Target()));
    EXPECT_TRUE(IsSummaryCommandEnabled(Target(), kCommandSummarySum));

    const int nColumns = QueryColumnCount();
    RunSummaryCommand(Target(), m_host, kCommandSummarySum);
    EXPECT_EQ(QueryColumnCount(), nColumns + 1);
    // Asserted rather than expected, because the next line goes through this pointer.
    ASSERT_NE(pList->GetFooterObject(), nullptr);
    EXPECT_EQ(pList->GetFooterObject()->GetChildCount(), 1);

    // The footer's new summary is not a detail cell: no Sum of it.
    CObList children;
    // The summary was created by the command, so the only way to reach it is through the footer's
    // children.
    pList->GetFooterObject()->GetChildren(children);
    Select({static_cast<AtRepObj*>(children.GetHead())});
    EXPECT_FALSE(IsSummaryCommandEnabled(Target(), kCommandSummarySum));
}

// Ctrl puts the choice in the dialog's hands: the command run is Sum, but the token that comes
// back is what gets added.
TEST_F(SelectionCommandsTest, CtrlWithASummaryAsksTheDialogAndUsesItsChoice) {
    auto* pList = new AtListFr(SIZE{800, 400});
    m_pReport->GetBodyFrame()->AddChild(pList, SIZE{0, 200});
    auto* pCell = new AtTextFr(SIZE{200, 50}, ReportQColMediator(m_pAmount), FALSE);
    pList->AddColumn(pCell, nullptr);
    Select({pCell, m_pBox});
    const int nColumns = QueryColumnCount();

    // Cancelled: nothing recorded, nothing added.
    RunSummaryCommand(Target(true), m_host, kCommandSummarySum);
    // Two objects are selected but one column is offered, as the box has none to give.
    EXPECT_EQ(m_host.summaryColumns, 1u);
    EXPECT_EQ(m_pUndo->UndoCount(), 0);
    EXPECT_EQ(QueryColumnCount(), nColumns);

    // The earlier, cancelled run left the selection alone, so only the answer has to be prepared.
    m_host.chosenSummary = std::make_unique<AtExprAggrMax>();
    RunSummaryCommand(Target(true), m_host, kCommandSummarySum);
    EXPECT_EQ(m_pUndo->UndoCount(), 1);
    EXPECT_EQ(QueryColumnCount(), nColumns + 1);
}

// One command switches both ways, and its check mark follows the current source. The selected text
// only supplies the query to be switched.
TEST_F(SelectionCommandsTest, TheDataSourceSwitchesBetweenTheDatabaseAndTheLocalSnapshot) {
    Select({m_pAmountText});
    CommandState state = GetDataSourceSnapshotState(Target(), m_host);
    EXPECT_TRUE(state.bEnabled);
    EXPECT_FALSE(state.bChecked);
    ToggleDataSourceSnapshot(Target(), m_host);
    EXPECT_TRUE(GetDataSourceSnapshotState(Target(), m_host).bChecked);
    ToggleDataSourceSnapshot(Target(), m_host);
    EXPECT_FALSE(GetDataSourceSnapshotState(Target(), m_host).bChecked);
    // The icon is set once per switch: the snapshot kind first, then 0 on the way back to the
    // database.
    EXPECT_EQ(m_host.icons, (std::vector<int>{kDataSourceLocalSnapshot, 0}));
    EXPECT_EQ(m_pUndo->UndoCount(), 2);
    EXPECT_EQ(LastUndoText(), static_cast<UINT>(IDS_UNDO_DATA_SOURCE));
}

// Never fires by itself: it records the calls, and the test calls DrillSpots::Select where a real
// timer would run out. This keeps the test free of waiting.
class RecordingTimer : public IDrillSpotTimer {
public:
    void StartDrillSpotTimer(UINT nMilliseconds) override { started.push_back(nMilliseconds); }
    void KillDrillSpotTimer() override { ++killed; }
    void RepaintSelection() override { ++repaints; }
    std::vector<UINT> started;
    int killed = 0;
    int repaints = 0;
};

// Follows the button through its two courses: let go before the delay is over, when the old
// selection must survive, and held until the spots are shown, when the release clears everything.
TEST_F(SelectionCommandsTest, HoldingTheDrillButtonSelectsTheObjectsThatShowADrillColumn) {
    auto* pPath = new DrillDownPath;
    pPath->SetTargetPath("/reports/regions/by-amount.zmr");
    // The drill column is "amount" while the query's is "Amount"; the text is still found below,
    // so the names are matched without regard to case.
    pPath->SetDrillColumn(new ReportColumn(CatListID(), "amount", ExprType::Number, 1));
    m_pReport->GetDrillPaths().AddTail(pPath);
    // A text showing the drill column and another column is no drill spot.
    auto* pBoth = new AtTextFr(SIZE{200, 50}, ReportQColMediator(m_pAmount), FALSE);
    pBoth->AddSegment(new AtTextVal(ReportQColMediator(m_pName)));
    m_pReport->GetBodyFrame()->AddChild(pBoth, SIZE{50, 300});
    DrillSpots spots;
    RecordingTimer timer;
    // Something that is no drill spot is selected beforehand, so that a release which keeps the
    // selection can be told from one which clears it.
    Select({m_pNameText});

    // Released before the timer fired: only the timer stops.
    spots.Start(timer);
    EXPECT_EQ(timer.started, std::vector<UINT>{kDrillSpotDelay});
    spots.End(Target(), timer);
    EXPECT_EQ(timer.killed, 1);
    EXPECT_NE(m_selection.FindRange(m_pNameText), nullptr);

    spots.Start(timer);
    // Stands in for the timer running out while the button is still down.
    spots.Select(Target(), timer);
    EXPECT_TRUE(spots.AreShown());
    EXPECT_NE(m_selection.FindRange(m_pAmountText), nullptr);
    EXPECT_EQ(m_selection.FindRange(pBoth), nullptr);
    EXPECT_EQ(m_selection.FindRange(m_pBox), nullptr);
    // Shown: a press starts no timer.
    spots.Start(timer);
    // Two from the presses before the spots were shown; the third press added none.
    EXPECT_EQ(timer.started.size(), 2u);
    // The release clears the whole selection, what was selected before too.
    spots.End(Target(), timer);
    EXPECT_TRUE(m_selection.IsEmpty());
    EXPECT_FALSE(spots.AreShown());
}

// The items come from two sources: the targets from the list in the inputs, and the web drill from
// the report's own drill paths together with the selected row.
TEST_F(SelectionCommandsTest, TheDrillThroughMenuListsTenTargetsByNameAndOffersTheWebForAQueryDefinition) {
    // Two paths for the same column, one to a report and one to a query definition; the second is
    // what the web item needs.
    for (const char* lpszTarget : {"/reports/regions/by-amount.zmr", "C:\\defs\\amount.zqd"}) {
        auto* pPath = new DrillDownPath;
        pPath->SetTargetPath(lpszTarget);
        pPath->SetDrillColumn(new ReportColumn(CatListID(), "Amount", ExprType::Number, 1));
        m_pReport->GetDrillPaths().AddTail(pPath);
    }
    CStringList targets;
    targets.AddTail("C:\\defs\\amount.zqd");
    // With the query definition this makes twelve targets, two more than the menu lists.
    for (int n = 0; n < 11; ++n) targets.AddTail(CString(("/reports/more/target" + std::to_string(n) + ".zmr").c_str()));
    DrillMenuInputs inputs;
    inputs.pTargets = &targets;
    // One cell of one row of the drill column.
    m_selection.SelectInstance(m_pAmountText, 0);
    std::vector<DrillMenuItem> items = BuildDrillThroughMenuItems(Target(), inputs);
    // Ten targets, a separator, the filter item and the web item; Customize is absent because the
    // inputs do not mark the value as a drill column.
    ASSERT_EQ(items.size(), 13u);
    EXPECT_EQ(items[0].command, DrillThroughMenu::FirstTarget);
    // Only the file name is shown, and a backslash path is cut as well as one with slashes.
    EXPECT_EQ(items[0].text, CString("amount.zqd"));
    // The query definition takes place 0, so place 9 holds target8, and target9 and target10 are
    // left out.
    EXPECT_EQ(items[9].text, CString("target8.zmr"));
    EXPECT_TRUE(items[10].separator);
    EXPECT_EQ(items[11].command, DrillThroughMenu::ShowFilter);
    EXPECT_FALSE(items[11].enabled);  // not opened by a drill-through
    EXPECT_EQ(items[12].command, DrillThroughMenu::WebDrill);
    EXPECT_TRUE(items[12].enabled);
    EXPECT_TRUE(IsDrillThroughMenuEnabled(Target(), inputs));

    // A whole column is no one row: no web drill; an unavailable drill
    // lists no targets; customize only for a value that may drill.
    Select({m_pAmountText});
    inputs.bDrillUnavailable = true;
    inputs.bValueIsDrillColumn = true;
    items = BuildDrillThroughMenuItems(Target(), inputs);
    // The target list in the inputs still holds its twelve entries, so it is the unavailable drill
    // that hides them, not an empty list.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[1].enabled);
    EXPECT_EQ(items[2].command, DrillThroughMenu::Customize);
    EXPECT_FALSE(IsDrillThroughMenuEnabled(Target(), inputs));
}

}  // namespace
