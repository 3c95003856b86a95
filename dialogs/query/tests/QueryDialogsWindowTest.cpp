// The smaller query dialogs on the virtual X server, over the sample
// catalog on SQLite and PostgreSQL: the sheet's access page limits the rows
// of the query, the error window and the warning box show the problems and
// let the query show a new window once the old one closed, the column
// choice gives the chosen columns, the named conditions' list and editor,
// the add-join dialog and the placement question.
#include "EngineQueryFixture.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "AtExpr.h"
#include "MetaQuerySession.h"
#include "QueryDialogsTestSupport.h"
#include "dialogs/query/model/tests/QueryDialogsModelTestSupport.h"
#include "WxToolkit.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "data/errors/QueryExeError.h"
#include "dialogs/query/AddJoinDialog.h"
#include "dialogs/query/ExpressionEditorDialogs.h"
#include "dialogs/query/QueryAccessPages.h"
#include "dialogs/query/QueryColumnListBox.h"
#include "dialogs/query/CalculationPlacementDialog.h"
#include "dialogs/query/ConditionDialogs.h"
#include "dialogs/query/QueryColumnDialogs.h"
#include "dialogs/query/QueryDialog.h"
#include "dialogs/query/QueryProblemDialogs.h"
#include "query/mediators/ReportQueryMediator.h"
#include "catalog/model/AtFolder.h"
#include "controls/HierListBox.h"
#include "platform/wxui/tests/RealInput.h"

using namespace sqlq;
using namespace querydlg;
using querydlgtest::Control;
using querydlgtest::Press;
using querydlgtest::Send;

namespace {

using querydlgtest::TextError;

// Goes through Control, so an id that is missing or belongs to another kind of window throws with
// the id in its message instead of dereferencing null.
std::string TextOf(wxWindow& window, int nId) { return Control<wxTextCtrl>(window, nId).GetValue().utf8_string(); }

// Each test puts its answers into m_runner.handlers under a dialog's name and then calls the
// function that opens that dialog. A name without a handler is answered with Cancel, so a
// misspelled key looks like a user who cancelled.
class QueryDialogsWindowTest : public querydlgtest::QueryWindowTest {
protected:
    void SetUp() override {
        QueryWindowTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only. Without this
        // second check the columns would be added although the base never finished its setup.
        if (HasFatalFailure() || IsSkipped()) return;
        AddColumn(m_query, "Customers", "Company Name");
        AddColumn(m_query, "Customers", "Credit Limit");
        // The mediator is given the address of m_query, a member of the base class. Members of the
        // derived class are destroyed first, so the query outlives the mediator.
        m_mediator.SetQuery(&m_query);
    }
    void TearDown() override {
        // The result is given up before the base class tears down its part. GoogleTest calls
        // TearDown after a skipped SetUp too, so both calls have to work on a query that never
        // ran.
        m_query.ClearResult();
        m_query.CloseResult();
        QueryWindowTest::TearDown();
    }
    // The caller owns the new condition. Each call builds a separate one, so a test can hand one
    // over and still make another on the same column.
    std::unique_ptr<AtExpr> LimitAtLeast(const char* lpszName, const char* lpszLimit) {
        return querydlgtest::AtLeastCondition(Item("Customers", "Credit Limit"), lpszName, lpszLimit);
    }

    ReportQueryMediator m_mediator;
};

TEST_P(QueryDialogsWindowTest, TheAccessPageLimitsTheRowsOfTheQuery) {
    // The handler runs inside EditListQuery, in place of the modal loop, so everything it captures
    // by reference is still alive.
    m_runner.handlers["query-dialog"] = [&](wxDialog& dialog) {
        SelectSheetPage(dialog, static_cast<size_t>(QueryPage::Access));
        auto& limit = Control<wxCheckBox>(dialog, AccessControl::Option2);
        auto& rows = Control<wxTextCtrl>(dialog, AccessControl::Option2Value);
        // Send delivers the event without toggling the box, so the check that follows passes only
        // if the page's own handler sets it. A box that is already on is left alone, because the
        // event could switch it off.
        if (!limit.GetValue()) Send(dialog, AccessControl::Option2, wxEVT_CHECKBOX);
        EXPECT_TRUE(limit.GetValue());
        EXPECT_TRUE(rows.IsEnabled());
        // ChangeValue raises no text event and the focus never really moves here. The kill-focus
        // event sent by hand is what tells the page that the entry is finished.
        rows.ChangeValue("2");
        wxFocusEvent lost(wxEVT_KILL_FOCUS, AccessControl::Option2Value);
        lost.SetEventObject(&rows);
        rows.GetEventHandler()->ProcessEvent(lost);
        EXPECT_EQ(rows.GetValue(), "2");
        // Mode 3 locks the limit on.
        Send(dialog, AccessControl::Mode3, wxEVT_RADIOBUTTON);
        EXPECT_FALSE(limit.IsEnabled());
        Send(dialog, AccessControl::Mode0, wxEVT_RADIOBUTTON);
        EXPECT_TRUE(Control<wxRadioButton>(dialog, AccessControl::Mode0).GetValue());
        // The sheet is accepted from another page, so the limit typed on the access page has to
        // survive leaving that page.
        SelectSheetPage(dialog, static_cast<size_t>(QueryPage::Data));
        return static_cast<int>(wxID_OK);
    };
    const QueryEditModel::Applied applied =
        EditListQuery(nullptr, m_runner, m_query, QueryPage::Data, [](QueryEditModel&, QueryEditModel::Applied) {});
    ASSERT_EQ(applied, QueryEditModel::Applied::IntoQuery);
    ASSERT_TRUE(m_query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(m_query));
    // The 2 typed into the row field has to come back as two fetched rows, which shows that the
    // limit reached the executed query and not just the dialog.
    EXPECT_EQ(AllRows(m_query).size(), 2u);
}

TEST_P(QueryDialogsWindowTest, TheErrorWindowAndTheWarningBox) {
    // The errors live on the stack and the list holds only their addresses. They are declared
    // before the list and so outlive it.
    TextError error(QueryErrorSeverity::Error, "No table.");
    // The text ends in a line holding a single space and then a line break. The error window's
    // expected text stops at "Many rows.", so lines of mere blanks must be trimmed as well as
    // empty ones.
    TextError warning(QueryErrorSeverity::Warning, "Many rows.\r\n \r\n");
    CObList problems;
    problems.AddTail(&error);
    problems.AddTail(&warning);
    // The warning box: every problem headed as a warning; Yes goes on.
    std::string shown;
    m_runner.handlers["query-warning"] = [&](wxDialog& dialog) {
        // The text is copied out while the handler runs, because the dialog need not exist once
        // the presenter has returned.
        shown = TextOf(dialog, kProblemTextId);
        return static_cast<int>(wxID_YES);
    };
    WxQueryRunPresenter presenter(m_runner, [] { return static_cast<wxWindow*>(nullptr); });
    EXPECT_TRUE(presenter.AskGoOnAfterWarnings(CString("Warning:\r\nMany rows.\r\n\r\n")));
    EXPECT_EQ(shown, "Warning:\r\nMany rows.");
    m_runner.handlers["query-warning"] = [](wxDialog&) { return static_cast<int>(wxID_NO); };
    EXPECT_FALSE(presenter.AskGoOnAfterWarnings(CString("Warning:\r\nMany rows.")));

    // The error window: its text by severity, without blank lines at the
    // end; Cancel closes it and the query forgets it.
    IQueryErrorWindow* pWindow = presenter.OpenErrorWindow(m_query, problems, CString(), nullptr);
    ASSERT_NE(pWindow, nullptr);
    m_query.SetErrorWindow(pWindow);
    // The error window is not run through m_runner: it is already shown when OpenErrorWindow
    // returns, and the test works on the live dialog.
    wxDialog* pDialog = QueryErrorDialogOf(pWindow);
    ASSERT_NE(pDialog, nullptr);
    EXPECT_TRUE(pDialog->IsShown());
    EXPECT_EQ(TextOf(*pDialog, kProblemTextId), std::string(ZelGetString(IDS_QUERY_ERRORS_HEADING)) +
                                                     "\r\nNo table.\r\n\r\n" +
                                                     ZelGetString(IDS_QUERY_WARNINGS_HEADING) + "\r\nMany rows.");
    // wxWidgets puts off deleting a destroyed top-level window until idle time, so the idle pass
    // lets the closing finish. pDialog is not used after this point.
    Press(*pDialog, wxID_CANCEL);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(m_query.GetErrorWindow(), nullptr);
    // A query that goes first closes its window, which forgets the query.
    {
        AtPowerQuery other;
        other.SetErrorWindow(OpenQueryErrorWindow(nullptr, other, "Problem"));
    }
    // By now the query is gone, so this idle pass would bring out a closing window that still
    // reached for it.
    wxTheApp->ProcessIdle();
}

TEST_P(QueryDialogsWindowTest, TheColumnChoiceGivesTheChosenColumnsAfterItsUndoStep) {
    int nUndo = 0;
    m_runner.handlers["query-columns"] = [&](wxDialog& dialog) {
        auto& list = Control<QueryLB>(dialog, kColumnChoiceListId);
        EXPECT_EQ(list.GetCount(), 2);
        // The rows are selected in reverse, second before first, yet chosen[0] must be the head of
        // the query's column list. The result follows the query's order and not the order of
        // selection.
        list.SetSel(1, true);
        list.SetSel(0, true);
        Press(dialog, wxID_OK);
        // The dialog's own return code is passed on, so the outcome depends on what its OK
        // handling did and not on a value made up here.
        return dialog.GetReturnCode();
    };
    const std::vector<AtQCol*> chosen = ChooseQueryColumns(nullptr, m_runner, m_query, false, [&] { ++nUndo; });
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], m_query.GetColumnList().GetHead());
    EXPECT_EQ(nUndo, 1);
    // The number columns of a query without any: an empty list, OK off.
    AtPowerQuery empty;
    // Starts as true so that the later check for false can pass only if the handler really ran.
    bool bOkEnabled = true;
    m_runner.handlers["number-columns"] = [&](wxDialog& dialog) {
        bOkEnabled = dialog.FindWindow(wxID_OK)->IsEnabled();
        return static_cast<int>(wxID_CANCEL);
    };
    EXPECT_TRUE(ChooseQueryColumns(nullptr, m_runner, empty, true, [&] { ++nUndo; }).empty());
    EXPECT_FALSE(bOkEnabled);
    // The count stays at 1 from the first choice: a cancelled choice must not record an undo step.
    EXPECT_EQ(nUndo, 1);
}

// Stands in for the dialogs that make or edit a condition. Both calls hand out pNext and leave it
// null, so it has to be filled before each press; a press without that gets null, the same as no
// condition.
struct AnsweringConditionDialogs : IConditionDialogs {
    std::unique_ptr<AtExpr> AddFromCatalog(ReportQueryMediator&) override { return std::move(pNext); }
    std::unique_ptr<AtExpr> EditCondition(const AtExpr*, const CObList&, const char*, bool) override {
        return std::move(pNext);
    }
    std::unique_ptr<AtExpr> pNext;
};

TEST_P(QueryDialogsWindowTest, TheConditionsListAndTheEditorsNameCheck) {
    ConditionsModel model(m_mediator, nullptr);
    AnsweringConditionDialogs dialogs;
    m_runner.handlers["query-conditions"] = [&](wxDialog& dialog) {
        auto& list = Control<wxListBox>(dialog, kConditionListId);
        // The query starts without conditions, so nothing is selected and there is nothing to
        // edit.
        EXPECT_FALSE(dialog.FindWindow(kConditionEditId)->IsEnabled());
        // Press handles the event before it returns, so the condition must be waiting in pNext
        // beforehand.
        dialogs.pNext = LimitAtLeast("Big", "30000");
        Press(dialog, kConditionNewId);
        dialogs.pNext = LimitAtLeast("Small", "0");
        Press(dialog, kConditionNewId);
        EXPECT_EQ(list.GetCount(), 2u);
        // A new condition becomes the selected one, so Delete below removes "Small" and the
        // selection falls back to "Big".
        EXPECT_EQ(list.GetStringSelection(), "Small");
        EXPECT_TRUE(dialog.FindWindow(kConditionDeleteId)->IsEnabled());
        Press(dialog, kConditionDeleteId);
        EXPECT_EQ(list.GetCount(), 1u);
        EXPECT_EQ(list.GetStringSelection(), "Big");
        return static_cast<int>(wxID_OK);
    };
    RunConditionsDialog(nullptr, m_runner, model, dialogs);
    EXPECT_TRUE(model.IsChanged());
    EXPECT_EQ(model.Names(), std::vector<std::string>{"Big"});

    // The editor refuses the name of another condition, and takes the
    // condition's own.
    ZelRecordingPresenter boxes;
    // Until the scope ends, message boxes are recorded in boxes instead of waiting for an answer.
    // The recorder is declared first so that it outlives the scope.
    ZelScopedMessagePresenter scope(&boxes);
    WxConditionDialogs editors(nullptr, m_runner, nullptr);
    std::unique_ptr<AtExpr> pSmall = LimitAtLeast("Small", "1");
    bool bFirstRefused = false;
    m_runner.handlers["condition-editor"] = [&](wxDialog& dialog) {
        auto& editor = dynamic_cast<CNamedExpressionEditorDlg&>(dialog);
        // "Big" is taken because the first half of this test left that condition in the mediator's
        // list. "Small" passes as the name handed to EditCondition as the condition's own.
        editor.GetNameField().ChangeValue("Big");
        bFirstRefused = !editor.TryOk();
        editor.GetNameField().ChangeValue("Small");
        return editor.TryOk() ? static_cast<int>(wxID_OK) : static_cast<int>(wxID_CANCEL);
    };
    std::unique_ptr<AtExpr> pEdited = editors.EditCondition(pSmall.get(), m_mediator.GetConditions(), "Small", false);
    EXPECT_TRUE(bFirstRefused);
    // Exactly one box means that the refusal spoke once and the accepted name raised none. The
    // assertion also guards the index used next.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, ZelGetString(IDS_CONDITION_NAME_TAKEN));
    ASSERT_NE(pEdited, nullptr);
    EXPECT_EQ(std::string(pEdited->GetNameText()), "Small");
}

// The catalog's conditions offered in the folders that hold them: the
// first one shown in its opened folder and chosen; a click on the folder
// leaves nothing to add, a click on the condition takes it and its name.
TEST_P(QueryDialogsWindowTest, ACatalogConditionIsChosenAmongTheFoldersThatHoldConditions) {
    AtCatList& folders = *m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING);
    // The entries are compared exactly, as one folder and one condition, so conditions already in
    // the catalog would add rows and shift the clicks.
    if (!CatalogConditions(&folders).empty()) GTEST_SKIP() << "the sample catalog has conditions of its own";
    auto* pFolder = new AtFolder(&folders, "Checks", 0);  // a child of the folders from here
    pFolder->SetPermitted(TRUE);
    std::unique_ptr<AtExpr> pMade = querydlgtest::AtLeastCondition(Item("Customers", "Credit Limit"), "Good Credit", "1000");
    // From here the condition is held by a raw pointer and hangs under the folder, so it is taken
    // out and deleted by hand below.
    AtExpr* pCondition = pMade.release();
    ASSERT_TRUE(pCondition->Parse());
    pCondition->SetPermitted(TRUE);
    pFolder->AddChild(pCondition);

    WxConditionDialogs dialogs(nullptr, m_runner, &folders);
    std::vector<std::string> entries;
    // Both flags start opposite to the expected values, so a handler that never ran cannot pass
    // the checks.
    bool bOkOnFolder = true, bOkOnCondition = false;
    std::string nameOnCondition;
    m_runner.handlers["add-condition"] = [&](wxDialog& dialog) -> int {
        auto& list = Control<HierListBox>(dialog, kCatalogConditionListId);
        for (int n = 0; n < list.Model().GetCount(); ++n) entries.push_back(list.Model().GetItemText(n));
        // The runner replaces the modal loop, so nothing else shows the dialog. Real clicks need
        // it on the screen, hence the wait and the short pump before the first one.
        dialog.Show();
        ZelWxPumpUntil([&] { return dialog.IsShownOnScreen(); }, 30000);
        ZelWxPump(150);
        auto clickEntry = [&](int nEntry) {
            const wxRect rect = list.GetItemRect(static_cast<size_t>(nEntry));
            // The click lands 40 pixels in from the row's left edge and at half its height: a row
            // at y 20 with height 16 is hit at y 28.
            realinput::ClickAt(list, wxPoint(rect.x + 40, rect.y + rect.height / 2));
            ZelWxPump(500);  // the next click is no double click
        };
        clickEntry(0);
        bOkOnFolder = dialog.FindWindow(wxID_OK)->IsEnabled();
        clickEntry(1);
        bOkOnCondition = dialog.FindWindow(wxID_OK)->IsEnabled();
        nameOnCondition = TextOf(dialog, kConditionNameId);
        Press(dialog, wxID_OK);
        dialog.Hide();
        return dialog.GetReturnCode();
    };
    std::unique_ptr<AtExpr> pAdded = dialogs.AddFromCatalog(m_mediator);
    // The name is copied before its folder is deleted. The cleanup goes child first, each object
    // unlinked before its delete, and comes before the assertion below, which could otherwise end
    // the test with the additions still in the catalog.
    const std::string folderName(pFolder->GetNameText());
    pFolder->RemoveChild(pCondition);
    delete pCondition;
    folders.RemoveChild(pFolder);
    delete pFolder;
    EXPECT_EQ(entries, (std::vector<std::string>{folderName, "Good Credit"}));
    EXPECT_FALSE(bOkOnFolder);
    EXPECT_TRUE(bOkOnCondition);
    EXPECT_EQ(nameOnCondition, "Good Credit");
    ASSERT_NE(pAdded, nullptr);
    // The catalog's condition is already deleted here, so the one returned has to be an object of
    // its own.
    EXPECT_EQ(std::string(pAdded->GetNameText()), "Good Credit");
}

TEST_P(QueryDialogsWindowTest, TheAddJoinDialogMakesANewJoinOnlyOfAPairNobodyJoins) {
    std::vector<AtTable*> tables = CollectDatabaseTables(m_catalog.GetRoot<AtRoot>());
    // The position in tables is used as the row in both choices, which therefore have to list the
    // tables in this order. Case is ignored, and an unknown name gives -1, which wxChoice takes as
    // no selection.
    auto index = [&](const char* lpszName) {
        for (size_t i = 0; i < tables.size(); ++i)
            if (tables[i]->GetName().CompareNoCase(lpszName) == 0) return static_cast<int>(i);
        return -1;
    };
    // The query brings no joins of its own, so a pair can count as joined only through the
    // catalog's map.
    CObList queryJoins;
    AtPath edited;
    AddJoinModel model(queryJoins, edited, m_catalog.GetMap<AtMap>(), tables);
    m_runner.handlers["add-join"] = [&](wxDialog& dialog) {
        auto& first = Control<wxChoice>(dialog, kJoinFirstTableId);
        auto& second = Control<wxChoice>(dialog, kJoinSecondTableId);
        // SetSelection raises no event. The single choice event sent for the second table has to
        // make the dialog read both choices again.
        first.SetSelection(index("customers"));
        second.SetSelection(index("regions"));
        Send(dialog, kJoinSecondTableId, wxEVT_CHOICE);
        // The catalog joins these two.
        EXPECT_FALSE(dialog.FindWindow(kJoinNewId)->IsEnabled());
        EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
        second.SetSelection(index("products"));
        Send(dialog, kJoinSecondTableId, wxEVT_CHOICE);
        EXPECT_TRUE(dialog.FindWindow(kJoinNewId)->IsEnabled());
        Press(dialog, kJoinNewId);
        EXPECT_TRUE(dialog.FindWindow(wxID_OK)->IsEnabled());
        // OK with an empty condition keeps the dialog open.
        Press(dialog, wxID_OK);
        return static_cast<int>(wxID_CANCEL);
    };
    // Starts as true so that the check after the call shows that cancelling sets it to false. The
    // edited path must likewise be left without an expression.
    bool bNewPath = true;
    EXPECT_FALSE(RunAddJoinDialog(nullptr, m_runner, model, ExprEditContext{}, bNewPath));
    EXPECT_FALSE(bNewPath);
    EXPECT_EQ(edited.GetExpression(), nullptr);
}

TEST_P(QueryDialogsWindowTest, ANewCalculationGoesToTheCellsUnlessAnotherPlaceIsChecked) {
    m_runner.handlers["calculation-placement"] = [](wxDialog&) { return static_cast<int>(wxID_OK); };
    // The handler touches nothing, so this result is the place that is checked when the dialog
    // opens.
    EXPECT_EQ(AskCalculationPlacement(nullptr, m_runner), CalculationPlacement::Cells);
    m_runner.handlers["calculation-placement"] = [](wxDialog& dialog) {
        // SetValue raises no event, so the dialog has to read the button itself when it is
        // answered with OK.
        Control<wxRadioButton>(dialog, PlacementControl::Columns).SetValue(true);
        return static_cast<int>(wxID_OK);
    };
    EXPECT_EQ(AskCalculationPlacement(nullptr, m_runner), CalculationPlacement::Columns);
    m_runner.handlers["calculation-placement"] = [](wxDialog&) { return static_cast<int>(wxID_CANCEL); };
    // Cancel gives an empty optional, which callers can tell apart from the default place, Cells.
    EXPECT_FALSE(AskCalculationPlacement(nullptr, m_runner).has_value());
}

// Each test above runs once per engine, with the engine's name as its parameter.
INSTANTIATE_TEST_SUITE_P(Engines, QueryDialogsWindowTest, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
