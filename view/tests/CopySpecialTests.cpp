// Copy Special without a window: the dialog's choices (what enables OK,
// typing a row number, the rows made 0-based) and the command over a list
// report of two columns, its selection proposing columns and rows.
#include "view/CopySpecialCommand.h"
#include "view/CopySpecialModel.h"

#include "view/ReportView.h"
#include "view/ViewCommandTarget.h"
#include "view/tests/CommandTestSupport.h"

#include "AtQCol.h"
#include "Exceptions.h"
#include "ZelTextIds.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/PageTestReport.h"
#include "query/mediators/ReportQColMediator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Year, at index 1, is the one preselected column. The row numbers are 1-based as in the dialog,
// and 0 stands for an empty edit, so the defaults give all rows with both edits empty.
CopySpecialModel ThreeColumns(bool bAllRows = true, LONG nFirst = 0, LONG nLast = 0) {
    return CopySpecialModel({"Region", "Year", "Revenue"}, {false, true, false}, bAllRows, nFirst, nLast);
}

// Each case starts from the preselected Year column with all rows, so an act states just what
// differs from a state in which OK is enabled.
TEST(CopySpecialModelTest, OkNeedsTheWholeReportOrAColumnWithAllRowsOrAValidRange) {
    struct Case {
        const char* what;
        std::function<void(CopySpecialModel&)> act;
        bool bOk;
    };
    const Case cases[] = {
        {"a preselected column, all rows", [](CopySpecialModel&) {}, true},
        {"no column chosen", [](CopySpecialModel& m) { m.SetColumnSelected(1, false); }, false},
        {"no column but the whole report",
         [](CopySpecialModel& m) {
             // Year is the sole preselected column, so taking it out leaves none chosen.
             m.SetColumnSelected(1, false);
             m.OnWholeReport();
         },
         true},
        {"a range whose first row is empty",
         [](CopySpecialModel& m) {
             // Choosing the range fills in no rows: the first row stays 0, and a last row of 4
             // alone does not make the range valid.
             m.OnRowRange();
             m.OnLastRowChanged("4");
         },
         false},
        {"a range whose last row lies before the first",
         [](CopySpecialModel& m) {
             // No OnRowRange is needed here, because typing a row already switches from all rows
             // to the range; 7 to 3 then runs backwards and turns OK off.
             m.OnFirstRowChanged("7");
             m.OnLastRowChanged("3");
         },
         false},
        {"the same bad range with all rows chosen again",
         [](CopySpecialModel& m) {
             m.OnFirstRowChanged("7");
             m.OnLastRowChanged("3");
             // The edits still hold 7 and 3, but they stop counting once all rows are chosen.
             m.OnAllRows();
         },
         true},
        {"the bad range with the whole report",
         [](CopySpecialModel& m) {
             // Row 0 lies below the first valid row, 1, and the last row is empty too; the whole
             // report makes both irrelevant.
             m.OnFirstRowChanged("0");
             m.OnWholeReport();
         },
         true},
        {"a range of one row", [](CopySpecialModel& m) {
             // First and last may be equal: 5 to 5 is one row, not an empty range.
             m.OnFirstRowChanged("5");
             m.OnLastRowChanged("5");
         },
         true},
    };
    for (const Case& c : cases) {
        // A fresh model for every case keeps one case's edits from reaching the next.
        CopySpecialModel model = ThreeColumns();
        c.act(model);
        EXPECT_EQ(model.IsOkEnabled(), c.bOk) << c.what;
    }
}

TEST(CopySpecialModelTest, TypingARowChoosesTheRangeAndOkMakesTheRowsZeroBased) {
    CopySpecialModel model = ThreeColumns();
    EXPECT_TRUE(model.IsAllRows());
    EXPECT_EQ(model.GetInitialFirstRowText(), CString());
    model.OnFirstRowChanged("3");
    EXPECT_FALSE(model.IsAllRows());
    model.OnLastRowChanged("7");
    model.SetColumnSelected(2, true);
    model.OnHeadings(true);
    const CopySpecialChoice choice = model.GetChoice();
    EXPECT_FALSE(choice.bWholeReport);
    // The typed rows 3 and 7 come out as 2 and 6, both ends inclusive. The columns are indexes in
    // ascending order: the preselected 1, then the added 2.
    EXPECT_EQ(choice.dwFirstRow, 2u);
    EXPECT_EQ(choice.dwLastRow, 6u);
    EXPECT_EQ(choice.columns, (std::vector<size_t>{1, 2}));
    EXPECT_TRUE(choice.bHeadings);
    // Emptying an edit leaves the range chosen with row 0: OK goes off.
    model.OnFirstRowChanged("");
    EXPECT_FALSE(model.IsAllRows());
    EXPECT_FALSE(model.IsOkEnabled());
}

TEST(CopySpecialModelTest, TheWholeReportDisablesTheChoicesAndAllRowsGivesEveryRow) {
    CopySpecialModel model = ThreeColumns(false, 2, 4);
    // The constructor's rows reach the edits unchanged, still 1-based; the shift to 0-based
    // happens in GetChoice.
    EXPECT_EQ(model.GetInitialFirstRowText(), CString("2"));
    EXPECT_EQ(model.GetInitialLastRowText(), CString("4"));
    EXPECT_TRUE(model.AreChoiceControlsEnabled());
    model.OnWholeReport();
    EXPECT_FALSE(model.AreChoiceControlsEnabled());
    EXPECT_TRUE(model.GetChoice().bWholeReport);
    model.OnChosenColumns();
    EXPECT_TRUE(model.AreChoiceControlsEnabled());
    // The model still holds the range 2 to 4 from its constructor, so this shows that all rows
    // override it: the choice runs from 0 to kAllRows instead of 1 to 3.
    model.OnAllRows();
    const CopySpecialChoice choice = model.GetChoice();
    EXPECT_EQ(choice.dwFirstRow, 0u);
    EXPECT_EQ(choice.dwLastRow, CopySpecialChoice::kAllRows);
}

// The dialog: records what it was opened with, then lets the test act.
class FakeDialog : public ICopySpecialDialog {
public:
    bool Run(CopySpecialModel& model) override {
        ++runs;
        // The proposal is recorded before act runs, so the fields show what the command passed in
        // and not what the test changed. The list is appended to, so a second run would add its
        // columns behind the first run's.
        for (size_t n = 0; n < model.GetColumnCount(); ++n) preselected.push_back(model.IsColumnSelected(n));
        allRows = model.IsAllRows();
        firstText = model.GetInitialFirstRowText();
        lastText = model.GetInitialLastRowText();
        if (act) act(model);
        // The answer comes from the test and does not depend on IsOkEnabled; false plays Cancel.
        return bOk;
    }
    int runs = 0;
    std::vector<bool> preselected;
    bool allRows = true;
    CString firstText;
    CString lastText;
    // Left empty, the dialog is answered with the model just as the command proposed it.
    std::function<void(CopySpecialModel&)> act;
    bool bOk = true;
};

class FakeHost : public ICopySpecialHost {
public:
    void CopyWholeReport() override {
        // Counted before the throw, so a failed copy still shows as attempted; CopyRows records
        // its choice in the same order.
        ++wholeCopies;
        if (bThrow) throw CException();
    }
    void CopyRows(const CopySpecialChoice& choice) override {
        rows.push_back(choice);
        if (bThrow) throw CException();
    }
    void ShowMessage(UINT nMessageId) override { messages.push_back(nMessageId); }
    int wholeCopies = 0;
    std::vector<CopySpecialChoice> rows;
    std::vector<UINT> messages;
    bool bThrow = false;
};

// The helper's column starts out grouped; the Detail level gives each of the query's values a row
// of its own.
AtQCol* AddValueColumn(AtQuery& query) {
    AtQCol* pColumn = insttest::AddGroupedColumn(query);
    pColumn->SetLevelMode(QColGrouping::Detail, 0, FALSE);
    return pColumn;
}

class CopySpecialCommandTest : public ::testing::Test {
protected:
    CopySpecialCommandTest() {
        InstallInstanceServices();
        m_pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
        m_pReport->SetMargins(RECT{0, 0, 0, 0});
        m_pReport->SetPageSize(SIZE{1000, 800});
        AtPowerQuery* pQuery = insttest::QueryWithValues({5, 13, 7, 30, 3});
        // Five values make rows 0 to 4, enough for a selection of rows 1 to 3 that touches neither
        // end.
        m_pReport->BindQuery(pQuery);
        AtQCol* pFirst = AddValueColumn(*pQuery);
        AtQCol* pSecond = AddValueColumn(*pQuery);
        auto* pList = new AtListFr(SIZE{800, 600});
        m_pReport->GetBodyFrame()->AddChild(pList, SIZE{0, 0});
        // The order of the AddColumn calls sets the indexes the tests expect: this cell is column
        // 0 and m_pSecondCell is column 1.
        pList->AddColumn(new AtTextFr(SIZE{200, 40}, ReportQColMediator(pFirst), FALSE), nullptr);
        m_pSecondCell = new AtTextFr(SIZE{200, 40}, ReportQColMediator(pSecond), FALSE);
        pList->AddColumn(m_pSecondCell, nullptr);
        m_defaults.hasDefaultPrinter = true;
        m_pView = std::make_unique<ReportView>(*m_pReport, m_document, m_viewHost, m_printers, m_defaults, CSize(16, 16));
        m_pView->SetClientRect(CRect(0, 0, 800, 600), 16);
        m_pView->OnInitialUpdate();
        // The view is updated before the selection is attached to it, so the tests select in a
        // view that is already built.
        m_pView->OnUpdate(kHintRebuild);
        m_selection.SetView(m_pView.get());
    }
    ViewCommandTarget Target() { return ViewCommandTarget(*m_pView, m_selection, m_undo, m_document); }

    // Declaration order matters: the view is constructed from the report, document, host, printers
    // and defaults, so it is declared after them and destroyed before them.
    insttest::PlainLayoutServices m_services;
    insttest::DrawingTextServices m_text;
    viewtest::RecordingDocument m_document;
    viewtest::QuietViewHost m_viewHost;
    ViewPrinterCache m_printers{ReferencePrinterFactory()};
    ViewPrinterDefaults m_defaults;
    std::unique_ptr<AtRepFr> m_pReport;
    AtTextFr* m_pSecondCell = nullptr;
    std::unique_ptr<ReportView> m_pView;
    InstanceSelection m_selection;
    Undo m_undo;
    FakeDialog m_dialog;
    FakeHost m_host;
};

TEST_F(CopySpecialCommandTest, SelectedCellsPreselectTheirColumnAndProposeTheirRowsOneBased) {
    // Selection rows are 0-based: 1 to 3 is proposed in the edits as 2 to 4, and the accepted
    // choice turns back into 1 to 3 for the host.
    m_selection.SelectRange(m_pSecondCell, 1, 3);
    m_dialog.act = [](CopySpecialModel& model) { model.OnHeadings(true); };
    OnCopySpecial(Target(), m_dialog, m_host);
    EXPECT_EQ(m_dialog.preselected, (std::vector<bool>{false, true}));
    EXPECT_FALSE(m_dialog.allRows);
    EXPECT_EQ(m_dialog.firstText, CString("2"));
    EXPECT_EQ(m_dialog.lastText, CString("4"));
    ASSERT_EQ(m_host.rows.size(), 1u);
    EXPECT_EQ(m_host.rows[0].columns, (std::vector<size_t>{1}));
    EXPECT_EQ(m_host.rows[0].dwFirstRow, 1u);
    EXPECT_EQ(m_host.rows[0].dwLastRow, 3u);
    EXPECT_TRUE(m_host.rows[0].bHeadings);
    EXPECT_EQ(m_host.wholeCopies, 0);
    // Copying changes nothing of the report.
    EXPECT_EQ(m_undo.UndoCount(), 0);
}

TEST_F(CopySpecialCommandTest, WithoutASelectionAllRowsAreProposedAndNoColumnCopiesTheWholeReport) {
    // No act is set, so the proposal is accepted with neither column chosen; the command then asks
    // for a whole copy although OnWholeReport was never called.
    OnCopySpecial(Target(), m_dialog, m_host);
    EXPECT_EQ(m_dialog.preselected, (std::vector<bool>{false, false}));
    EXPECT_TRUE(m_dialog.allRows);
    EXPECT_EQ(m_host.wholeCopies, 1);
    EXPECT_TRUE(m_host.rows.empty());
}

TEST_F(CopySpecialCommandTest, CancelCopiesNothingAndAFailedCopyIsShown) {
    m_dialog.bOk = false;
    OnCopySpecial(Target(), m_dialog, m_host);
    EXPECT_EQ(m_host.wholeCopies, 0);
    EXPECT_TRUE(m_host.rows.empty());
    m_dialog.bOk = true;
    m_dialog.act = [](CopySpecialModel& model) { model.OnWholeReport(); };
    // The host now throws after counting. The single message shows that the command catches the
    // exception and reports it, and that the cancelled run before showed nothing.
    m_host.bThrow = true;
    OnCopySpecial(Target(), m_dialog, m_host);
    EXPECT_EQ(m_host.wholeCopies, 1);
    EXPECT_EQ(m_host.messages, (std::vector<UINT>{IDS_VIEW_COPY_FAILED}));
}

}  // namespace
