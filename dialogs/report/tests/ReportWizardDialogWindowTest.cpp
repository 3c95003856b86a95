// The report wizard's sheet on the virtual X server without a catalog: the
// pages follow the kind of report (a list's data and grouping, a crosstab's
// edges, a template's placeholders), Back and Next walk them, a crosstab is
// offered only over a list frame, and Finish waits for a column while
// Cancel hands on nothing. The program's window tests
// (app/frames/tests/ReportWizardWindowTest.cpp) make reports with it.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "ProductServices.h"
#include "WxModal.h"
#include "WxToolkit.h"
#include "ZelStrings.h"
#include "dialogs/report/ReportWizardDialog.h"

namespace {

// The queries the sheet is shown over need the product's services.
class ProductEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallProductServices(); }
};
const ::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new ProductEnvironment);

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

void Press(wxDialog& dialog, int nId) {
    wxCommandEvent click(wxEVT_BUTTON, nId);
    click.SetEventObject(dialog.FindWindow(nId));
    dialog.FindWindow(nId)->GetEventHandler()->ProcessEvent(click);
}

void Choose(wxDialog& dialog, int nId) {
    auto& button = Control<wxRadioButton>(dialog, nId);
    button.SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, nId);
    event.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(event);
}

// The pages Next walks from the first to the last.
std::vector<ReportWizardPage> Walk(wxDialog& dialog) {
    std::vector<ReportWizardPage> pages{ShownReportWizardPage(dialog)};
    while (Control<wxButton>(dialog, ID_REPORT_WIZARD_NEXT).IsEnabled()) {
        Press(dialog, ID_REPORT_WIZARD_NEXT);
        pages.push_back(ShownReportWizardPage(dialog));
        if (pages.size() > 10) break;
    }
    return pages;
}

class ReportWizardDialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        if (!ZelResourcesLoaded()) ZelSupportInit(nullptr);
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
    }
    AnsweringRunner m_runner;
};

using Page = ReportWizardPage;

TEST_F(ReportWizardDialogWindowTest, ThePagesFollowTheKindOfReport) {
    AtPowerQuery query;
    ReportWizardSetup setup;
    setup.pQuery = &query;
    setup.bListFrame = true;
    std::vector<Page> list, crosstab, back;
    bool bFinish = true;
    m_runner.handler = [&](wxDialog& dialog) {
        bFinish = Control<wxButton>(dialog, ID_REPORT_WIZARD_FINISH).IsEnabled();
        list = Walk(dialog);
        // Back to the kind, a crosstab this time.
        while (ShownReportWizardPage(dialog) != Page::Kind) Press(dialog, ID_REPORT_WIZARD_BACK);
        Choose(dialog, ID_REPORT_WIZARD_CROSSTAB);
        Press(dialog, ID_REPORT_WIZARD_NEXT);
        crosstab = {ShownReportWizardPage(dialog)};
        Press(dialog, ID_REPORT_WIZARD_NEXT);
        crosstab.push_back(ShownReportWizardPage(dialog));
        back.push_back(ShownReportWizardPage(dialog));
        Press(dialog, ID_REPORT_WIZARD_BACK);
        back.push_back(ShownReportWizardPage(dialog));
        return static_cast<int>(wxID_CANCEL);
    };
    ReportWizardAnswer answer;
    answer.title = "kept";
    EXPECT_EQ(RunReportWizardDialog(nullptr, m_runner, setup, answer), wxID_CANCEL);
    EXPECT_EQ(m_runner.asked, "report-wizard");
    EXPECT_FALSE(bFinish);  // no column yet
    EXPECT_EQ(list, (std::vector<Page>{Page::Title, Page::Kind, Page::Data, Page::Group, Page::Filter}));
    EXPECT_EQ(crosstab, (std::vector<Page>{Page::Crosstab, Page::Filter}));
    EXPECT_EQ(back, (std::vector<Page>{Page::Filter, Page::Crosstab}));
    EXPECT_EQ(answer.title, "kept");
    EXPECT_TRUE(answer.choices.items.empty());
}

// A template laid out for a crosstab starts the Kind page on Crosstab (the
// user may still take a list); one whose list cannot become a crosstab
// starts on a list whatever it asks.
TEST_F(ReportWizardDialogWindowTest, ACrosstabTemplateStartsOnTheCrosstab) {
    AtPowerQuery query;
    ReportWizardSetup setup;
    setup.pQuery = &query;
    setup.bCrosstabFirst = true;
    for (const bool bListFrame : {true, false}) {
        setup.bListFrame = bListFrame;
        bool bCrosstabChosen = !bListFrame;
        std::vector<Page> pages;
        m_runner.handler = [&](wxDialog& dialog) {
            bCrosstabChosen = Control<wxRadioButton>(dialog, ID_REPORT_WIZARD_CROSSTAB).GetValue();
            pages = Walk(dialog);
            return static_cast<int>(wxID_CANCEL);
        };
        ReportWizardAnswer answer;
        EXPECT_EQ(RunReportWizardDialog(nullptr, m_runner, setup, answer), wxID_CANCEL);
        EXPECT_EQ(bCrosstabChosen, bListFrame);
        const std::vector<Page> crosstab{Page::Title, Page::Kind, Page::Crosstab, Page::Filter};
        const std::vector<Page> list{Page::Title, Page::Kind, Page::Data, Page::Group, Page::Filter};
        EXPECT_EQ(pages, bListFrame ? crosstab : list);
    }
}

TEST_F(ReportWizardDialogWindowTest, ATemplatesPlaceholdersTakeTheDataPagesPlace) {
    AtPowerQuery query;
    auto* pPlace = new AtQCol(3, "PLACE", "Place");
    query.AddColumn(pPlace, -1, FALSE, FALSE);
    ReportWizardSetup setup;
    setup.pQuery = &query;
    setup.bListFrame = true;
    std::vector<Page> pages;
    bool bCrosstabOffered = true, bFinish = true;
    m_runner.handler = [&](wxDialog& dialog) {
        bCrosstabOffered = Control<wxRadioButton>(dialog, ID_REPORT_WIZARD_CROSSTAB).IsEnabled();
        pages = Walk(dialog);
        // The placeholder is required and unbound.
        bFinish = Control<wxButton>(dialog, ID_REPORT_WIZARD_FINISH).IsEnabled();
        return static_cast<int>(wxID_CANCEL);
    };
    ReportWizardAnswer answer;
    EXPECT_EQ(RunReportWizardDialog(nullptr, m_runner, setup, answer), wxID_CANCEL);
    // A template's placeholders may also make a crosstab.
    EXPECT_TRUE(bCrosstabOffered);
    EXPECT_FALSE(bFinish);
    EXPECT_EQ(pages, (std::vector<Page>{Page::Title, Page::Kind, Page::Placeholders, Page::Filter}));
}

TEST_F(ReportWizardDialogWindowTest, WithoutAListFrameNoCrosstabIsOffered) {
    ReportWizardSetup setup;
    bool bOffered = true;
    m_runner.handler = [&](wxDialog& dialog) {
        bOffered = Control<wxRadioButton>(dialog, ID_REPORT_WIZARD_CROSSTAB).IsEnabled();
        Control<wxTextCtrl>(dialog, ID_REPORT_WIZARD_TITLE).SetValue("Not kept");
        return static_cast<int>(wxID_CANCEL);
    };
    ReportWizardAnswer answer;
    EXPECT_EQ(RunReportWizardDialog(nullptr, m_runner, setup, answer), wxID_CANCEL);
    EXPECT_FALSE(bOffered);
    EXPECT_TRUE(answer.title.empty());
}

}  // namespace
