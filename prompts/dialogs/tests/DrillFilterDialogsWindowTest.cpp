// The drill filter dialogs on the virtual X server, through the flows that
// show them: a drill-through with dropped values warns, its details show
// the dropped values as a list and the applied ones as text, and clearing
// the box there turns the report's warning off; a report's filter with
// applied values only shows the text without any box.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "WxModal.h"
#include "WxToolkit.h"
#include "ZelStrings.h"
#include "prompts/dialogs/DrillFilterDialogs.h"
#include "prompts/dialogs/tests/PromptDialogDoubles.h"

namespace {

using prompt_dialogs_test::AnsweringRunner;

void Fill(CStringList& lines, std::initializer_list<const char*> texts) {
    for (const char* text : texts) lines.AddTail(text);
}

class DrillFilterDialogsWindowTest : public prompt_dialogs_test::WindowTest {
protected:
    AnsweringRunner m_runner;
    DesktopDrillFilterDialogs m_dialogs{m_runner, [] { return static_cast<wxWindow*>(nullptr); }};
};

TEST_F(DrillFilterDialogsWindowTest, DroppedValuesWarnAndTheDetailsBoxTurnsTheWarningOff) {
    DrillFilterSummary filter;
    filter.hasConditions = TRUE;
    filter.hasDropped = TRUE;
    Fill(filter.applied, {"Region = 'Pacific'", " AND ", "Year = 2021"});
    Fill(filter.dropped, {"Line Name", "Unit Price"});
    m_runner.handlers["drill-dropped-warning"] = [](wxDialog& dialog) {
        prompt_dialogs_test::Press(dialog, ID_DRILL_WARNING_DETAILS);
        return dialog.GetReturnCode();
    };
    std::vector<std::string> dropped;
    std::string applied;
    m_runner.handlers["drill-dropped-details"] = [&](wxDialog& dialog) {
        auto* pList = dynamic_cast<wxListBox*>(dialog.FindWindow(ID_DRILL_DETAILS_DROPPED));
        for (unsigned i = 0; pList != nullptr && i < pList->GetCount(); ++i) dropped.push_back(pList->GetString(i).utf8_string());
        auto* pApplied = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ID_DRILL_DETAILS_APPLIED));
        applied = pApplied != nullptr ? pApplied->GetValue().utf8_string() : "";
        auto* pKeep = dynamic_cast<wxCheckBox*>(dialog.FindWindow(ID_DRILL_DETAILS_KEEP));
        EXPECT_TRUE(pKeep != nullptr && pKeep->GetValue());
        if (pKeep != nullptr) pKeep->SetValue(false);
        return static_cast<int>(wxID_OK);
    };
    EXPECT_FALSE(WarnAboutDroppedDrillValues(m_dialogs, filter, TRUE));
    EXPECT_EQ(m_runner.asked, (std::vector<std::string>{"drill-dropped-warning", "drill-dropped-details"}));
    EXPECT_EQ(dropped, (std::vector<std::string>{"Line Name", "Unit Price"}));
    EXPECT_EQ(applied, "Region = 'Pacific' AND Year = 2021");

    // Closed without the details: the warning stays on.
    m_runner.asked.clear();
    m_runner.handlers.erase("drill-dropped-warning");
    EXPECT_TRUE(WarnAboutDroppedDrillValues(m_dialogs, filter, TRUE));
    EXPECT_EQ(m_runner.asked, (std::vector<std::string>{"drill-dropped-warning"}));
}

TEST_F(DrillFilterDialogsWindowTest, AReportsFilterShowsItsAppliedValuesAndItsOption) {
    DrillFilterSummary filter;
    filter.hasConditions = TRUE;
    Fill(filter.applied, {"Region = 'Pacific'"});
    std::string applied;
    bool bBox = true;
    m_runner.handlers["drill-report-filter"] = [&](wxDialog& dialog) {
        auto* pApplied = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ID_DRILL_FILTER_APPLIED));
        applied = pApplied != nullptr ? pApplied->GetValue().utf8_string() : "";
        bBox = dialog.FindWindow(ID_DRILL_REPORT_KEEP) != nullptr;
        return static_cast<int>(wxID_OK);
    };
    EXPECT_TRUE(ShowReportDrillFilter(m_dialogs, &filter, TRUE));
    EXPECT_EQ(applied, "Region = 'Pacific'");
    EXPECT_FALSE(bBox);

    // With dropped values the option shows in its box; cancelled, it stays.
    filter.hasDropped = TRUE;
    Fill(filter.dropped, {"Line Name"});
    bool bShown = false;
    m_runner.handlers["drill-report-filter-dropped"] = [&](wxDialog& dialog) {
        auto* pKeep = dynamic_cast<wxCheckBox*>(dialog.FindWindow(ID_DRILL_REPORT_KEEP));
        bShown = pKeep != nullptr && !pKeep->GetValue();
        if (pKeep != nullptr) pKeep->SetValue(true);
        return static_cast<int>(wxID_CANCEL);
    };
    EXPECT_FALSE(ShowReportDrillFilter(m_dialogs, &filter, FALSE));
    EXPECT_TRUE(bShown);
}

}  // namespace
