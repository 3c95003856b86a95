// The report wizard's window on the virtual X server: Finish waits for a
// chosen column, the grouping offers only the chosen columns (and forgets
// one that is no longer chosen), and Finish hands on the title, the
// columns in catalog order and the grouping; the crosstab page hands on its
// edges; Cancel hands on nothing.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "AtExpr.h"
#include "WxModal.h"
#include "WxToolkit.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "dialogs/report/ReportWizardDialog.h"

namespace {

// Answers the wizard through the handler, without showing it.
class AnsweringRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override {
        asked = name;
        return handler ? handler(dialog) : static_cast<int>(wxID_CANCEL);
    }
    std::function<int(wxDialog&)> handler;
    std::string asked;
};

template <typename T>
T& Control(wxDialog& dialog, int nId) {
    T* pControl = dynamic_cast<T*>(dialog.FindWindow(nId));
    if (pControl == nullptr) throw std::runtime_error("control " + std::to_string(nId) + " is missing");
    return *pControl;
}

// Checks a line as the user does: the list tells the dialog.
void Tick(wxDialog& dialog, int nList, unsigned nLine, bool bOn) {
    auto& list = Control<wxCheckListBox>(dialog, nList);
    list.Check(nLine, bOn);
    wxCommandEvent event(wxEVT_CHECKLISTBOX, nList);
    event.SetInt(static_cast<int>(nLine));
    event.SetEventObject(&list);
    list.GetEventHandler()->ProcessEvent(event);
}

void Press(wxDialog& dialog, int nId) {
    wxCommandEvent click(wxEVT_BUTTON, nId);
    click.SetEventObject(dialog.FindWindow(nId));
    dialog.FindWindow(nId)->GetEventHandler()->ProcessEvent(click);
}

class ReportWizardDialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        if (!ZelResourcesLoaded()) ZelSupportInit(nullptr);
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
        for (const char* lpszName : {"Region Name", "Line Name", "Unit Price"}) {
            m_exprs.push_back(std::make_unique<AtExpr>(AtExpr::KindCalculation));
            m_items.push_back({"Sales", lpszName, m_exprs.back().get()});
        }
    }
    std::vector<std::unique_ptr<AtExpr>> m_exprs;
    std::vector<WizardCatalogItem> m_items;
    AnsweringRunner m_runner;
};

TEST_F(ReportWizardDialogWindowTest, FinishHandsOnTheChosenColumnsAndGrouping) {
    bool bFinishAtStart = true;
    unsigned nGroupLines = 0;
    m_runner.handler = [&](wxDialog& dialog) {
        bFinishAtStart = Control<wxButton>(dialog, ID_REPORT_WIZARD_FINISH).IsEnabled();
        Control<wxTextCtrl>(dialog, ID_REPORT_WIZARD_TITLE).SetValue("Prices by line");
        // Chosen out of order: the columns keep the catalog's order.
        Tick(dialog, ID_REPORT_WIZARD_ITEMS, 2, true);
        Tick(dialog, ID_REPORT_WIZARD_ITEMS, 1, true);
        Tick(dialog, ID_REPORT_WIZARD_ITEMS, 0, true);
        EXPECT_TRUE(Control<wxButton>(dialog, ID_REPORT_WIZARD_FINISH).IsEnabled());
        // Group by Region Name, then by Line Name; Region Name is then given up.
        Tick(dialog, ID_REPORT_WIZARD_GROUPS, 0, true);
        Tick(dialog, ID_REPORT_WIZARD_GROUPS, 1, true);
        Tick(dialog, ID_REPORT_WIZARD_ITEMS, 0, false);
        auto& groups = Control<wxCheckListBox>(dialog, ID_REPORT_WIZARD_GROUPS);
        nGroupLines = groups.GetCount();
        EXPECT_EQ(groups.GetString(0).utf8_string(), "Sales / Line Name");
        EXPECT_TRUE(groups.IsChecked(0));
        EXPECT_FALSE(groups.IsChecked(1));
        Press(dialog, ID_REPORT_WIZARD_FINISH);
        return dialog.GetReturnCode();
    };
    ReportWizardAnswer answer;
    ASSERT_EQ(RunReportWizardDialog(nullptr, m_runner, m_items, answer), wxID_OK);
    EXPECT_EQ(m_runner.asked, "report-wizard");
    EXPECT_FALSE(bFinishAtStart);
    EXPECT_EQ(nGroupLines, 2u);
    EXPECT_EQ(answer.title, "Prices by line");
    EXPECT_EQ(answer.choices.nKind, WizardReportChoices::List);
    EXPECT_EQ(answer.choices.items, (std::vector<AtExpr*>{m_exprs[1].get(), m_exprs[2].get()}));
    EXPECT_EQ(answer.choices.grouped, (std::vector<std::size_t>{0}));
}

// Selects a line as the user does.
void Pick(wxDialog& dialog, int nList, int nLine) {
    auto& list = Control<wxListBox>(dialog, nList);
    list.SetSelection(nLine);
    wxCommandEvent event(wxEVT_LISTBOX, nList);
    event.SetInt(nLine);
    event.SetEventObject(&list);
    list.GetEventHandler()->ProcessEvent(event);
}

void Choose(wxDialog& dialog, int nId) {
    auto& button = Control<wxRadioButton>(dialog, nId);
    button.SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, nId);
    event.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(event);
}

TEST_F(ReportWizardDialogWindowTest, TheCrosstabPageHandsOnTheEdges) {
    m_runner.handler = [&](wxDialog& dialog) {
        Choose(dialog, ID_REPORT_WIZARD_CROSSTAB);
        EXPECT_TRUE(Control<wxListBox>(dialog, ID_REPORT_WIZARD_ROWS).IsShown());
        EXPECT_FALSE(Control<wxCheckListBox>(dialog, ID_REPORT_WIZARD_GROUPS).IsShown());
        auto& finish = Control<wxButton>(dialog, ID_REPORT_WIZARD_FINISH);
        // Nothing selected: nothing to add.
        EXPECT_FALSE(Control<wxButton>(dialog, ID_REPORT_WIZARD_ADD_ROWS).IsEnabled());
        Pick(dialog, ID_REPORT_WIZARD_ITEMS, 0);
        Press(dialog, ID_REPORT_WIZARD_ADD_ROWS);
        // An item on an edge is not offered again.
        EXPECT_FALSE(Control<wxButton>(dialog, ID_REPORT_WIZARD_ADD_COLUMNS).IsEnabled());
        Pick(dialog, ID_REPORT_WIZARD_ITEMS, 2);
        Press(dialog, ID_REPORT_WIZARD_ADD_COLUMNS);
        EXPECT_FALSE(finish.IsEnabled());
        // The price moves from the columns to the cells; the line takes the columns.
        Pick(dialog, ID_REPORT_WIZARD_COLUMNS, 0);
        Press(dialog, ID_REPORT_WIZARD_REMOVE);
        EXPECT_EQ(Control<wxListBox>(dialog, ID_REPORT_WIZARD_COLUMNS).GetCount(), 0u);
        Pick(dialog, ID_REPORT_WIZARD_ITEMS, 2);
        Press(dialog, ID_REPORT_WIZARD_ADD_CELLS);
        Pick(dialog, ID_REPORT_WIZARD_ITEMS, 1);
        Press(dialog, ID_REPORT_WIZARD_ADD_COLUMNS);
        EXPECT_EQ(Control<wxListBox>(dialog, ID_REPORT_WIZARD_CELLS).GetString(0).utf8_string(), "Sales / Unit Price");
        EXPECT_TRUE(finish.IsEnabled());
        // Back to a list: the grouping returns and Finish waits for a column.
        Choose(dialog, ID_REPORT_WIZARD_LIST);
        EXPECT_TRUE(Control<wxCheckListBox>(dialog, ID_REPORT_WIZARD_GROUPS).IsShown());
        EXPECT_FALSE(finish.IsEnabled());
        Choose(dialog, ID_REPORT_WIZARD_CROSSTAB);
        Press(dialog, ID_REPORT_WIZARD_FINISH);
        return dialog.GetReturnCode();
    };
    ReportWizardAnswer answer;
    ASSERT_EQ(RunReportWizardDialog(nullptr, m_runner, m_items, answer), wxID_OK);
    EXPECT_EQ(answer.choices.nKind, WizardReportChoices::Crosstab);
    EXPECT_EQ(answer.choices.items,
              (std::vector<AtExpr*>{m_exprs[0].get(), m_exprs[1].get(), m_exprs[2].get()}));
    EXPECT_EQ(answer.choices.rows, (std::vector<std::size_t>{0}));
    EXPECT_EQ(answer.choices.columns, (std::vector<std::size_t>{1}));
    EXPECT_EQ(answer.choices.cells, (std::vector<std::size_t>{2}));
}

TEST_F(ReportWizardDialogWindowTest, CancelHandsOnNothing) {
    m_runner.handler = [&](wxDialog& dialog) {
        Tick(dialog, ID_REPORT_WIZARD_ITEMS, 0, true);
        return static_cast<int>(wxID_CANCEL);
    };
    ReportWizardAnswer answer;
    answer.title = "kept";
    EXPECT_EQ(RunReportWizardDialog(nullptr, m_runner, m_items, answer), wxID_CANCEL);
    EXPECT_EQ(answer.title, "kept");
    EXPECT_TRUE(answer.choices.items.empty());
}

}  // namespace
